/*
 * Shows the list of note topics and lets the user choose, create, rename, delete and save them.
 * Row 0 stands for the general notes, and row z for topic z - 1 of GlobalThemenListe. One store,
 * GlobalThemenNotizen, holds the notes of the topic loaded last, while GlobalNotizen refers to
 * whichever store is current, that one or GlobalAnmerkungen. List and store report failures
 * through a global last error, so the handlers clear it before a call and check it afterwards.
 * After a change they rebuild the rows with MakeListe.
 */
#include "bibhandler/ui/topic_dialogs.h"

#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/notes/topics.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/vocabulary/last_error.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t kFehlerKeinThema = 241;
constexpr int32_t kFehlerAktThemaFehlt = 242;
constexpr int32_t kFehlerUmbenennen = 243;
constexpr int32_t kFehlerAnlegen = 244;
constexpr int32_t kFehlerDoppelt = 245;
constexpr int32_t kFrageLoeschen = 13000200;
constexpr int32_t kTextAllgemeineZeile = 13040499;

// The handlers ask this before they dereference any of the three globals, which may be null.
bool notesReady() { return GlobalThemenListe && GlobalThemenNotizen && GlobalAnmerkungen; }

// The store of the topic file Pfad is GlobalThemenNotizen.
bool isTopicLoaded(const QString &Pfad)
{
    // The empty path is ruled out first: it would otherwise equal the empty file name of a store
    // that has no topic loaded. The comparison is exact, so Pfad should come from ThemaPfad.
    return !Pfad.isEmpty() && GlobalThemenNotizen && GlobalThemenNotizen->FNotizDateiname == Pfad;
}

// A negative number stands for an unknown count: -1 gives "?", 0 gives "0".
QString countText(int32_t n) { return n < 0 ? QStringLiteral("?") : QString::number(n); }

} // namespace

// --- the name dialog

TThemenBezDlg::TThemenBezDlg(QWidget *parent) : THandlerDialog(parent)
{
    setObjectName(QStringLiteral("ThemenBezDlg"));
    setWindowTitle(QStringLiteral("Bezeichnung des Themas"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The file name is limited in length while typing; the description has no limit of its own
    // here.
    Edit1->setMaxLength(kThemaNameMaxLaenge);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    BitBtnOk = DlgKnopf(this, "BitBtnOk", QStringLiteral("OK"));
    BitBtnOk->setDefault(true);
    BitBtnAbbruch = DlgKnopf(this, "BitBtnAbbruch", QStringLiteral("Abbruch"));
    BitBtnHilfe = DlgKnopf(this, "BitBtnHilfe", QStringLiteral("&Hilfe"));

    auto *felder = new QGridLayout;
    felder->addWidget(new QLabel(QStringLiteral("Dateiname"), this), 0, 0);
    felder->addWidget(Edit1, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Beschreibung"), this), 1, 0);
    felder->addWidget(Edit2, 1, 1);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(felder);
    haupt->addLayout(DlgOkAbbruchHilfe(this, BitBtnOk, BitBtnAbbruch, BitBtnHilfe));
    resize(400, 120);
    Lokalisieren();
}

void TThemenBezDlg::showEvent(QShowEvent *Event)
{
    THandlerDialog::showEvent(Event);
    Edit1->setFocus();
}

TThemenBezFrage GlobalThemenBezFrage;

bool ThemenBezFragen(QWidget *Owner, QString &Datei, QString &Beschreibung)
{
    // An installed function replaces the dialog completely and has to keep the same contract: true
    // for OK, with both texts updated.
    if (GlobalThemenBezFrage)
        return GlobalThemenBezFrage(Owner, Datei, Beschreibung);
    TThemenBezDlg dlg(Owner);
    dlg.Edit1->setText(Datei);
    dlg.Edit2->setText(Beschreibung);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The arguments are written only on OK. The callers ask in a loop, so after a failed attempt
    // the dialog opens again with what was typed last.
    Datei = dlg.Edit1->text();
    Beschreibung = dlg.Edit2->text();
    return true;
}

// --- the topics dialog

TTThemenDlg::TTThemenDlg(QWidget *parent) : THandlerDialog(parent)
{
    setObjectName(QStringLiteral("TThemenDlg"));
    setWindowTitle(QStringLiteral("Themen"));

    GroupBox1 = new QGroupBox(QStringLiteral("Aktuelles Thema:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    LabelAktThema = new QLabel(GroupBox1);
    LabelAktThema->setObjectName(QStringLiteral("LabelAktThema"));
    (new QVBoxLayout(GroupBox1))->addWidget(LabelAktThema);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    LabelDatei = new QLabel(QStringLiteral("Dateiname"), GroupBox2);
    LabelDatei->setObjectName(QStringLiteral("LabelDatei"));
    LabelBeschreibung = new QLabel(QStringLiteral("Beschreibung"), GroupBox2);
    LabelBeschreibung->setObjectName(QStringLiteral("LabelBeschreibung"));
    LabelAnzahl = new QLabel(QStringLiteral("Anzahl Notizen"), GroupBox2);
    LabelAnzahl->setObjectName(QStringLiteral("LabelAnzahl"));
    LabelAnzahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ListBox = new QTreeWidget(GroupBox2);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setColumnCount(3);
    // The three labels above the list serve as its header; spaltenAnordnen aligns the columns with
    // them.
    ListBox->setHeaderHidden(true);
    ListBox->setRootIsDecorated(false);
    ListBox->setUniformRowHeights(true);
    // Otherwise Qt would stretch the last column to the edge and override the width calculated for
    // it.
    ListBox->header()->setStretchLastSection(false);
    LabelDatei->setMinimumWidth(120);
    auto *spalten = new QHBoxLayout;
    spalten->addWidget(LabelDatei);
    spalten->addWidget(LabelBeschreibung, 1);
    spalten->addWidget(LabelAnzahl);
    auto *liste = new QVBoxLayout(GroupBox2);
    liste->addLayout(spalten);
    liste->addWidget(ListBox, 1);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    BitBtnAuswaehlen = DlgKnopf(panel, "BitBtnAuswaehlen", QStringLiteral("Auswählen"));
    BitBtnAuswaehlen->setDefault(true);
    BitBtnNeu = DlgKnopf(panel, "BitBtnNeu", QStringLiteral("&Neu ..."));
    BitBtnUmbenennen = DlgKnopf(panel, "BitBtnUmbenennen", QStringLiteral("&Umben."));
    BitBtnLoeschen = DlgKnopf(panel, "BitBtnLoeschen", QStringLiteral("&Löschen"));
    BitBtnSpeichern = DlgKnopf(panel, "BitBtnSpeichern", QStringLiteral("&Speichern"));
    BitBtnAbbruch = DlgKnopf(panel, "BitBtnAbbruch", QStringLiteral("Abbruch"));
    BitBtnHilfe = DlgKnopf(panel, "BitBtnHilfe", QStringLiteral("&Hilfe"));
    auto *knoepfe = new QVBoxLayout(panel);
    for (QPushButton *b :
         {BitBtnAuswaehlen, BitBtnNeu, BitBtnUmbenennen, BitBtnLoeschen, BitBtnSpeichern})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    knoepfe->addWidget(BitBtnAbbruch);
    knoepfe->addWidget(BitBtnHilfe);

    auto *links = new QVBoxLayout;
    links->addWidget(GroupBox1);
    links->addWidget(GroupBox2, 1);
    auto *haupt = new QHBoxLayout(this);
    haupt->addLayout(links, 1);
    haupt->addWidget(panel);
    resize(640, 400);

    connect(BitBtnAuswaehlen, &QPushButton::clicked, this, &TTThemenDlg::BitBtnAuswaehlenClick);
    // The signal carries the item and the column; the slot takes no arguments, so Qt drops them.
    // It works on the current row, just like the button.
    connect(ListBox, &QTreeWidget::itemDoubleClicked, this, &TTThemenDlg::BitBtnAuswaehlenClick);
    connect(BitBtnNeu, &QPushButton::clicked, this, &TTThemenDlg::BitBtnNeuClick);
    connect(BitBtnUmbenennen, &QPushButton::clicked, this, &TTThemenDlg::BitBtnUmbenennenClick);
    connect(BitBtnLoeschen, &QPushButton::clicked, this, &TTThemenDlg::BitBtnLoeschenClick);
    connect(BitBtnSpeichern, &QPushButton::clicked, this, &TTThemenDlg::BitBtnSpeichernClick);
    // This only closes the dialog. Topics already created, renamed or deleted in it stay that way.
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeZeigen(); });
    Lokalisieren();
    // Comes last because it fills controls made above. It may already show an error message if the
    // current topic is missing from the list.
    MakeListe();
}

void TTThemenDlg::resizeEvent(QResizeEvent *Event)
{
    THandlerDialog::resizeEvent(Event);
    spaltenAnordnen();
}

void TTThemenDlg::showEvent(QShowEvent *Event)
{
    THandlerDialog::showEvent(Event);
    // The layout has placed the labels by now, so the columns are aligned here as well as on each
    // change of size.
    spaltenAnordnen();
}

void TTThemenDlg::spaltenAnordnen()
{
    QWidget *vp = ListBox->viewport();
    // The labels are positioned relative to GroupBox2, the columns relative to the viewport, so
    // the positions are converted first.
    const int datei = vp->mapFrom(GroupBox2, LabelDatei->geometry().topLeft()).x();
    const int besch = vp->mapFrom(GroupBox2, LabelBeschreibung->geometry().topLeft()).x();
    const int anzahlRechts = vp->mapFrom(GroupBox2, LabelAnzahl->geometry().topRight()).x();
    ListBox->setIndentation(0);
    // A label may start left of the viewport and give a negative x, which counts as 0. With the
    // second label at 125, the right edge of the third at 580 and its width 90, the columns become
    // 125, 365 and 90, together 580. No column gets narrower than 20.
    ListBox->setColumnWidth(0, std::max(besch - std::max(datei, 0), 20));
    ListBox->setColumnWidth(2, std::max(LabelAnzahl->width(), 20));
    ListBox->setColumnWidth(1, std::max(anzahlRechts - besch - LabelAnzahl->width(), 20));
}

int TTThemenDlg::zeile() const
{
    QTreeWidgetItem *item = ListBox->currentItem();
    // A row can be current without being selected; that counts as no choice, like an empty list,
    // and gives -1.
    return item && item->isSelected() ? ListBox->indexOfTopLevelItem(item) : -1;
}

void TTThemenDlg::MakeListe()
{
    ListBox->clear();
    if (!notesReady())
        return;
    TThemenListe &liste = *GlobalThemenListe;
    // The loaded store may hold notes that are not saved yet, so its own count is passed on before
    // the rows are written.
    liste.SetAnzahlAktuellesThema(GlobalThemenNotizen->Count());
    // A current topic that the list no longer knows is dropped with a message; the general notes
    // are then marked below.
    if (!liste.AktThema.isEmpty() && liste.Suchen(liste.AktThema) < 0) {
        liste.AktThema.clear();
        ZeigeFehlerNr(this, kFehlerAktThemaFehlt, QString());
    }
    const int akt = liste.AktThema.isEmpty() ? -1 : liste.Suchen(liste.AktThema);
    // The index -1 yields the entry of the general notes, so this also works when no topic is
    // current.
    const IThemaPtr aktuell = liste.HoleThema(akt);
    LabelAktThema->setText(aktuell->GetDatei() + u' ' + aktuell->GetBezeichnung());

    // Row 0 is the general notes, then one row per topic.
    const IThemaPtr allgemein = liste.HoleThema(-1);
    allgemein->SetAnzahl(GlobalAnmerkungen->Count());
    // Creating an item with the tree as parent appends it, so the order of creation is the order
    // of the rows. The tree owns the items, and clear() above deletes them.
    auto *erste = new QTreeWidgetItem(ListBox);
    // This text goes to the accessibility role and not into a column. The count is padded to five
    // places, so 12 becomes "   12".
    erste->setData(
        0, Qt::AccessibleTextRole,
        DlgText(kTextAllgemeineZeile, QStringLiteral("-------- <<< Allgemeine Notizen >>>"))
            + QStringLiteral("%1").arg(uint32_t(GlobalAnmerkungen->Count()), 5));
    // Starts at -1 so that the general notes run through the same code; they use the item already
    // created, the topics get new ones.
    for (int i = -1; i < liste.Count(); ++i) {
        const IThemaPtr t = i < 0 ? allgemein : liste.HoleThema(i);
        QTreeWidgetItem *item = i < 0 ? erste : new QTreeWidgetItem(ListBox);
        item->setText(0, t->GetDatei());
        item->setText(1, t->GetBezeichnung());
        item->setText(2, countText(t->GetAnzahl()));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Index and row differ by one: akt = -1 selects row 0, akt = 2 selects row 3.
    QTreeWidgetItem *gewaehlt = ListBox->topLevelItem(akt + 1);
    ListBox->setCurrentItem(gewaehlt);
    // zeile() accepts a row only if it is selected, so the buttons can work on it straight away.
    if (gewaehlt)
        gewaehlt->setSelected(true);
}

void TTThemenDlg::BitBtnAuswaehlenClick()
{
    const int z = zeile();
    if (z < 0) {
        ZeigeFehlerNr(this, kFehlerKeinThema, QString());
        return;
    }
    if (!notesReady())
        return;
    TThemenListe &liste = *GlobalThemenListe;
    // The topic store keeps its content here, so returning to the same topic later needs no
    // reading.
    if (z == 0) {
        liste.AktThema.clear();
        GlobalNotizen = GlobalAnmerkungen;
    } else {
        const IThemaPtr t = liste.HoleThema(z - 1);
        LoescheFehler();
        const QString pfad = liste.ThemaPfad(t->GetDatei());
        if (pfad.isEmpty()) {
            ZeigeUndLoescheFehler(this);
            return;
        }
        // A topic that is already loaded must not be read again, since the file would replace
        // notes changed in memory.
        if (!isTopicLoaded(pfad)) {
            // A store that could not be read is never written back; it must
            // not keep the user from choosing another topic.
            if (!GlobalThemenNotizen->FNotizDateiname.isEmpty()
                && !GlobalThemenNotizen->Ungueltig) {
                GlobalThemenNotizen->Export();
                // If saving fails, the change of topic stops here; going on would overwrite the
                // notes that could not be saved.
                if (ZeigeUndLoescheFehler(this))
                    return;
            }
            // The new topic is read into a store of its own, so that a
            // damaged file leaves the previous topic and its notes current.
            const QString vorher = liste.AktThema;
            liste.AktThema.clear();
            // The temporary store takes over the work manager and StdU from the present one. After
            // a good import its content is assigned to the existing object, so whoever refers to
            // GlobalThemenNotizen sees the new notes.
            TNotizen neu(GlobalThemenNotizen->FWerkMgr);
            neu.StdU = GlobalThemenNotizen->StdU;
            neu.Import(pfad);
            // Failure shows in two ways, as a global error or as the flag of the store. If just
            // the flag is set, an error is supplied so that there is something to display.
            if (HoleFehler() != 0 || neu.Ungueltig) {
                if (HoleFehler() == 0)
                    SetzeFehlerMitText(feDateiDefekt, pfad);
                // Restored before MakeListe runs, so that the list marks the previous topic again.
                // The dialog stays open for another choice.
                liste.AktThema = vorher;
                ZeigeUndLoescheFehler(this);
                MakeListe();
                return;
            }
            *GlobalThemenNotizen = neu;
        }
        // Reached only when the store really holds this topic, so name, count and current store
        // change together.
        liste.AktThema = t->GetDatei();
        t->SetAnzahl(GlobalThemenNotizen->Count());
        GlobalNotizen = GlobalThemenNotizen;
    }
    AnzeigenNeuZeichnen();
    accept();
}

void TTThemenDlg::BitBtnNeuClick()
{
    if (!notesReady())
        return;
    TThemenListe &liste = *GlobalThemenListe;
    // Starts with the last confirmed input, even if creating that topic failed.
    QString datei = FLetzteDatei;
    QString beschreibung = FLetzteBeschreibung;
    while (ThemenBezFragen(this, datei, beschreibung)) {
        // Names are lower-cased before the search, so "Gebet" and "gebet" count as the same topic.
        datei = datei.toLower();
        FLetzteDatei = datei;
        FLetzteBeschreibung = beschreibung;
        if (liste.Suchen(datei) >= 0) {
            ZeigeFehlerNr(this, kFehlerDoppelt, QString());
            continue;
        }
        // An old error left standing would look like a failure of the following call.
        LoescheFehler();
        liste.Neu(datei, beschreibung);
        if (HoleFehler() != 0) {
            // The message uses the error text, so the error is cleared after it and not before.
            ZeigeFehlerNr(this, kFehlerAnlegen, GlobalFehlerText.get());
            LoescheFehler();
            continue;
        }
        MakeListe();
        break;
    }
    ZeigeUndLoescheFehler(this);
}

void TTThemenDlg::BitBtnUmbenennenClick()
{
    const int z = zeile();
    // Row 0, the general notes, has no file and cannot be renamed.
    if (z <= 0 || !notesReady()) {
        ZeigeFehlerNr(this, kFehlerKeinThema, QString());
        return;
    }
    TThemenListe &liste = *GlobalThemenListe;
    const IThemaPtr t = liste.HoleThema(z - 1);
    const QString alt = t->GetDatei();
    const int32_t anzahl = t->GetAnzahl();
    QString datei = alt;
    QString beschreibung = t->GetBezeichnung();
    while (ThemenBezFragen(this, datei, beschreibung)) {
        datei = datei.toLower();
        LoescheFehler();
        // The old path is needed after the renaming to recognise the loaded store. The second
        // clearing keeps an error from this lookup from passing as a failed rename.
        const QString altPfad = liste.ThemaPfad(alt);
        LoescheFehler();
        liste.Umbenennen(z - 1, alt, anzahl, beschreibung, datei);
        if (HoleFehler() != 0) {
            ZeigeFehlerNr(this, kFehlerUmbenennen, QString());
            LoescheFehler();
            continue;
        }
        // Without this MakeListe would not find the current topic under its old name, would report
        // it as missing and drop it.
        if (alt == liste.AktThema)
            liste.AktThema = datei;
        // The loaded store follows its file, so that saving it later does
        // not bring the old file back.
        if (isTopicLoaded(altPfad))
            GlobalThemenNotizen->FNotizDateiname = liste.ThemaPfad(datei);
        MakeListe();
        break;
    }
    ZeigeUndLoescheFehler(this);
}

void TTThemenDlg::BitBtnLoeschenClick()
{
    const int z = zeile();
    // As with renaming, row 0 is refused: the general notes cannot be deleted.
    if (z <= 0 || !notesReady()) {
        ZeigeFehlerNr(this, kFehlerKeinThema, QString());
        return;
    }
    TThemenListe &liste = *GlobalThemenListe;
    const QString datei = liste.HoleThema(z - 1)->GetDatei();
    if (FrageJaNeinNrFormat(this, kFrageLoeschen, u'"' + datei + u'"') == mrYes) {
        LoescheFehler();
        // Fetched before the topic is removed, as it is compared with the loaded store afterwards.
        const QString pfad = liste.ThemaPfad(datei);
        liste.Loesche(z - 1, datei);
        // The notes of a deleted topic go with its file: the loaded store is
        // emptied and the general notes become current.
        if (HoleFehler() == 0 && isTopicLoaded(pfad)) {
            GlobalThemenNotizen->NotizenDaten.Clear();
            // The empty name also prevents later saving: choosing a topic and "Speichern" both
            // skip a store without a file name, so the deleted file is not written again.
            GlobalThemenNotizen->FNotizDateiname.clear();
            // If the general notes or another store are current, that choice remains.
            if (GlobalNotizen == GlobalThemenNotizen)
                GlobalNotizen = GlobalAnmerkungen;
            AnzeigenNeuZeichnen();
        }
        MakeListe();
    }
    ZeigeUndLoescheFehler(this);
}

void TTThemenDlg::BitBtnSpeichernClick()
{
    if (!notesReady())
        return;
    LoescheFehler();
    // The list is saved first; if that fails, the error is shown and the notes are not written.
    GlobalThemenListe->Export(NotizenVerzeichnis(), QStringLiteral("vesk"));
    if (ZeigeUndLoescheFehler(this))
        return;
    if (!GlobalThemenNotizen->FNotizDateiname.isEmpty())
        GlobalThemenNotizen->Export();
    ZeigeUndLoescheFehler(this);
}

bool ThemenDlgZeigen(QWidget *Owner)
{
    {
        // The block destroys the dialog before a remaining error is shown with Owner as its
        // parent.
        TTThemenDlg dlg(Owner);
        dlg.exec();
    }
    // The result says whether an error was shown, not whether a topic was chosen.
    return ZeigeUndLoescheFehler(Owner);
}
