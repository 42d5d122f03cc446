/*
 * Lets the user set up imported text editions in a fixed range of work numbers. The list dialog
 * shows one row per number and opens the edit dialog for the selected one, which changes the
 * descriptor in GlobalDescHandler and generates the data file, the index file and the
 * concordances. These depend on each other in that order, and the files found on disk decide which
 * buttons are enabled. Generation steps run between Start and Ende of the protocol and report
 * through the last error. The list dialog writes the descriptors to the configuration when it
 * closes, and the works are reloaded after each dialog.
 */
#include "modules/ui/text_generation_dialogs.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "core/ui/history_combo.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "modules/protocol.h"
#include "modules/text_generation_generator.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/window_communication.h"
#include "textengine/format/file_access.h"
#include "textengine/format/text_extraction.h"
#include "textengine/wordindex/word_index_work.h"
#include "textengine/works/text_editions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kOlbProtokollTitel = QStringLiteral("Protokoll - Online-Bibel");

struct OlbVorgabe {
    const char16_t *Titel;
    const char *Zeile; // type digit, blank, short name
};
// The position counts: the constructor puts the titles into the combo box and the lines into
// VorgabeZeilen in this order, and VorgabeGewaehlt uses one index for both. The digit is an index
// into ComboBoxTyp, so "1 OLBBYZ" means "Griechischer Text" with the short name OLBBYZ. The first
// entry is blank, for a name of the user's own.
const OlbVorgabe kOlbVorgaben[] = {
    {u"", "0"},
    {u"Unrevidierte Elberfelder", "0 OLBUELB"},
    {u"Authorized Version", "0 OLBAV"},
    {u"Alexandrinus", "1 OLBALX"},
    {u"Byzantinischer Mehrheitstext", "1 OLBBYZ"},
    {u"NEG 1979", "0 OLBNEG"},
    {u"Treasury of Scripture Knowledge", "2 OLBTSK"},
    {u"Textus Receptus (erste Ausgabe)", "1 OLBTR1"},
    {u"Textus Receptus (zweite Ausgabe)", "1 OLBTR2"},
    {u"Deutsche Übersetzung (ältere)", "0 OLBDEU1"},
    {u"Deutsche Übersetzung (neuere)", "0 OLBDEU2"},
    {u"Französische Übersetzung", "0 OLBFRZ"},
};

// The book range of an import type.
void olbBuchBereich(int Typ, uint8_t &Min, uint8_t &Max)
{
    Min = Typ == kOlbTypGriechisch || Typ == kOlbTypTags ? 50 : 1;
    Max = 76;
}

// Finds the parent for the protocol window. As a child of the main window it is not destroyed
// together with the dialogs here. The search goes by object name, so renaming the main form would
// silently lead to the substitute.
QWidget *olbHauptfenster(QWidget *Ersatz)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VollMainForm"))
            return w;
    return Ersatz;
}

// The labels are name, date and size in this order; the reference to an array of three makes the
// compiler refuse any other length. A missing file still shows its name, so the user sees what
// would be generated.
void olbDateiZustand(QLabel *const (&L)[3], const QString &Datei)
{
    const QFileInfo fi(resolveFileName(Datei));
    L[0]->setText(fi.fileName());
    if (fi.isFile()) {
        L[1]->setText(QStringLiteral("Datum: ")
                      + fi.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        L[2]->setText(QStringLiteral("Größe: ") + QString::number(fi.size()));
    } else {
        L[1]->setText(QStringLiteral("Datum: existiert nicht"));
        L[2]->setText(QStringLiteral("Größe: "));
    }
}

// A folder of the same name does not count as the file. The name is resolved in the same way as
// for deleting, so both look at the same place.
bool olbDa(const QString &Datei) { return QFileInfo(resolveFileName(Datei)).isFile(); }

} // namespace

// Builds one row in fixed columns that fit the heading in LabelKopf: 4 characters for the number,
// 8 and a blank for the short name, 30 and a blank for the long name, so the state starts after 44
// characters. Longer names are cut and shorter ones padded; a number without descriptor gets blank
// names. The first number of the range is shown as 01.
QString OnlineBibelZeile(int32_t BibNr, bool Angelegt)
{
    const TBibDesc *d = GlobalDescHandler->HoleBibDescAnhandBibNr(BibNr);
    const QString komp = d ? d->Kompname : QString();
    const QString lang = d ? d->LName : QString();
    return QStringLiteral("%1. %2 %3 %4")
        .arg(BibNr - (kOlbErsteBibNr - 1), 2, 10, QLatin1Char('0'))
        .arg(komp.left(8), -8)
        .arg(lang.left(30), -30)
        .arg(Angelegt ? QStringLiteral("angelegt") : QStringLiteral("nicht angelegt"));
}

QString OnlineBibelOrdnertext()
{
    const QString pfad = GlobalState.FKfg ? GlobalState.FKfg->Get_BibPfade(exOLB) : QString();
    QStringList teile = pfad.split(QLatin1Char(';'));
    // Relative folders are completed from the data folder. Empty parts are kept, so "a;;b" still
    // has three parts and the order stays; without a configuration the result is empty.
    for (QString &t : teile)
        if (!t.isEmpty())
            t = AbsoluterDateiname(t, GlobalState.GetDataVerz());
    return teile.join(QLatin1Char(';'));
}

// --- the edit dialog ----------------------------------------------------------------

TOnlineBibel2Dlg::TOnlineBibel2Dlg(QWidget *AOwner, const QString &AOrdner, int32_t ABibNr)
    : TDialogForm(AOwner), BibNr(ABibNr)
{
    setObjectName(QStringLiteral("OnlineBibel2Dlg"));
    setWindowTitle(QStringLiteral("Textausgabe der Zuveri Riroz anlegen"));
    // Only numbers of the import range may be changed; for any other, DescriptorSpeichern does
    // nothing.
    Frei = BibNr >= kOlbErsteBibNr && BibNr <= kOlbLetzteBibNr;
    // Of several folders only the first is used: "a;b" gives "a". If it is empty, the data file
    // cannot be generated.
    Ordner = AOrdner.section(QLatin1Char(';'), 0, 0);
    // This replaces an earlier protocol window, so the lines of a previous edit dialog are gone.
    if (GlobalProtokoll)
        GlobalProtokoll->CreateDialog(olbHauptfenster(AOwner));

    auto *haupt = new QVBoxLayout(this);
    auto *oben = new QGridLayout;
    EditOrdner = new QLineEdit(Ordner, this);
    EditOrdner->setObjectName(QStringLiteral("EditOrdner"));
    EditOrdner->setReadOnly(true);
    oben->addWidget(new QLabel(QStringLiteral("Verzeichnis"), this), 0, 0);
    oben->addWidget(EditOrdner, 0, 1, 1, 2);

    ComboBoxBezeichnung = new QComboBox(this);
    ComboBoxBezeichnung->setObjectName(QStringLiteral("ComboBoxBezeichnung"));
    ComboBoxBezeichnung->setEditable(true);
    for (const OlbVorgabe &v : kOlbVorgaben) {
        ComboBoxBezeichnung->addItem(QString::fromUtf16(v.Titel));
        VorgabeZeilen << QString::fromLatin1(v.Zeile);
    }
    auto *l1 = new QLabel(QStringLiteral("&1. Bezeichnung"), this);
    l1->setBuddy(ComboBoxBezeichnung);
    oben->addWidget(l1, 1, 0);
    oben->addWidget(ComboBoxBezeichnung, 1, 1, 1, 2);

    EditKurzname = new QLineEdit(this);
    EditKurzname->setObjectName(QStringLiteral("EditKurzname"));
    EditKurzname->setMaxLength(kKompnameMax);
    auto *l2 = new QLabel(QStringLiteral("&2. Kurzname"), this);
    l2->setBuddy(EditKurzname);
    oben->addWidget(l2, 2, 0);
    oben->addWidget(EditKurzname, 2, 1, 1, 2);

    ComboBoxTyp = new QComboBox(this);
    ComboBoxTyp->setObjectName(QStringLiteral("ComboBoxTyp"));
    // The index in this list is used as the type number when the descriptor is read and written,
    // so the order must not change.
    ComboBoxTyp->addItems({QStringLiteral("Normaler Text"), QStringLiteral("Griechischer Text"),
                           QStringLiteral("Treasury of Scripture K."), QStringLiteral("Import NT")});
    // The generation finds the type in the source.
    ComboBoxTyp->setEnabled(false);
    ComboBoxTyp->setToolTip(QStringLiteral("Typ der Textausgabe. Wird automatisch bestimmt."));
    auto *l3 = new QLabel(QStringLiteral("&3. Typ"), this);
    l3->setBuddy(ComboBoxTyp);
    oben->addWidget(l3, 3, 0);
    oben->addWidget(ComboBoxTyp, 3, 1, 1, 2);

    BtnAuswaehlen = new QPushButton(QStringLiteral("&4. Auswählen"), this);
    BtnAuswaehlen->setObjectName(QStringLiteral("BtnAuswaehlen"));
    EditQuelle = new QLineEdit(this);
    EditQuelle->setObjectName(QStringLiteral("EditQuelle"));
    EditQuelle->setReadOnly(true);
    oben->addWidget(BtnAuswaehlen, 4, 0);
    oben->addWidget(EditQuelle, 4, 1, 1, 2);
    haupt->addLayout(oben);

    // Builds one file group and hands its labels and buttons back through the references. It
    // returns the grid so that the concordance group can add its number field and the button for
    // all numbers in rows 2 and 3.
    auto gruppe = [this, haupt](const QString &Titel, QLabel *(&L)[3], QPushButton *&Erzeugen,
                                const QString &ErzeugenText, QPushButton *&Loeschen,
                                const QString &Name) {
        auto *g = new QGroupBox(Titel, this);
        g->setObjectName(Name);
        auto *gl = new QGridLayout(g);
        for (int i = 0; i < 3; ++i) {
            L[i] = new QLabel(g);
            L[i]->setObjectName(Name + QStringLiteral("Label%1").arg(i));
            gl->addWidget(L[i], i, 0);
        }
        Erzeugen = new QPushButton(ErzeugenText, g);
        Erzeugen->setObjectName(Name + QStringLiteral("Erzeugen"));
        Loeschen = new QPushButton(QStringLiteral("Löschen"), g);
        Loeschen->setObjectName(Name + QStringLiteral("Loeschen"));
        gl->addWidget(Erzeugen, 0, 1);
        gl->addWidget(Loeschen, 1, 1);
        haupt->addWidget(g);
        return gl;
    };
    gruppe(QStringLiteral("Datendatei"), LabelEvt, BtnErzeugen5, QStringLiteral("&5. Erzeugen"),
           BtnLoeschenEvt, QStringLiteral("Datendatei"));
    gruppe(QStringLiteral("Indexdatei"), LabelBax, BtnErzeugen6, QStringLiteral("&6. Erzeugen"),
           BtnLoeschenBax, QStringLiteral("Indexdatei"));
    QGridLayout *kl = gruppe(QStringLiteral("Konkordanz"), LabelBaw, BtnErzeugen7,
                             QStringLiteral("&7. Erzeugen"), BtnLoeschenBaw,
                             QStringLiteral("Konkordanz"));
    SpinKonkordanz = new QSpinBox(this);
    SpinKonkordanz->setObjectName(QStringLiteral("SpinKonkordanz"));
    BtnAlle = new QPushButton(QStringLiteral("Alle"), this);
    BtnAlle->setObjectName(QStringLiteral("BtnAlle"));
    kl->addWidget(SpinKonkordanz, 2, 1);
    kl->addWidget(BtnAlle, 3, 1);

    auto *unten = new QHBoxLayout;
    BtnProtokoll = new QPushButton(QStringLiteral("Protokoll"), this);
    BtnProtokoll->setObjectName(QStringLiteral("BtnProtokoll"));
    BtnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    BtnSchliessen->setObjectName(QStringLiteral("BtnSchliessen"));
    unten->addWidget(BtnProtokoll);
    unten->addStretch();
    unten->addWidget(BtnSchliessen);
    haupt->addLayout(unten);

    FLaedt = true;
    // A number without descriptor is allowed here and leaves the fields blank.
    const TBibDesc *d = GlobalDescHandler->BibDescOderNull(BibNr);
    if (d) {
        ComboBoxBezeichnung->setEditText(d->LName);
        EditKurzname->setText(d->Kompname);
        ComboBoxTyp->setCurrentIndex(HoleFremdtextTyp(*d));
    }
    // At least number 1 is offered, also when the descriptor counts no concordance yet. The range
    // is set once and stays for the life of the dialog.
    SpinKonkordanz->setRange(1, std::max<int>(1, d ? d->BawAnz : 1));
    FLaedt = false;

    connect(ComboBoxBezeichnung, &QComboBox::activated, this, &TOnlineBibel2Dlg::VorgabeGewaehlt);
    // This signal also comes when a preset is chosen, not only on typing, so the long name is
    // saved in both cases.
    connect(ComboBoxBezeichnung, &QComboBox::editTextChanged, this, [this] {
        DescriptorSpeichern();
        Aktualisieren();
    });
    // textEdited comes only from typing. A short name set by the program does not save itself,
    // which is why VorgabeGewaehlt calls DescriptorSpeichern on its own.
    connect(EditKurzname, &QLineEdit::textEdited, this, [this] {
        DescriptorSpeichern();
        Aktualisieren();
    });
    // The number only selects which concordance file is looked at; it is not part of the
    // descriptor, so nothing is saved.
    connect(SpinKonkordanz, &QSpinBox::valueChanged, this, [this] { Aktualisieren(); });
    connect(BtnAuswaehlen, &QPushButton::clicked, this, [this] {
        QString datei;
        DateiDialog(15, Ordner, QString(), datei, nullptr, this);
        // An empty name leaves the source chosen before in place.
        if (!datei.isEmpty())
            EditQuelle->setText(datei);
        Aktualisieren();
    });
    connect(BtnErzeugen5, &QPushButton::clicked, this, &TOnlineBibel2Dlg::Erzeugen5Click);
    connect(BtnErzeugen6, &QPushButton::clicked, this, &TOnlineBibel2Dlg::Erzeugen6Click);
    connect(BtnErzeugen7, &QPushButton::clicked, this, &TOnlineBibel2Dlg::Erzeugen7Click);
    connect(BtnAlle, &QPushButton::clicked, this, &TOnlineBibel2Dlg::AlleClick);
    // The file names are built at the click, not here, so they follow a short name or number
    // changed in the meantime.
    connect(BtnLoeschenEvt, &QPushButton::clicked, this, [this] { LoeschenClick(EvtDatei()); });
    connect(BtnLoeschenBax, &QPushButton::clicked, this, [this] { LoeschenClick(BaxDatei()); });
    connect(BtnLoeschenBaw, &QPushButton::clicked, this, [this] { LoeschenClick(BawDatei()); });
    connect(BtnProtokoll, &QPushButton::clicked, this, &TOnlineBibel2Dlg::ProtokollClick);
    connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    Aktualisieren();
}

// The name comes from the field and not from the descriptor: folder "x" and short name OLBAV give
// x/OLBAV.evt. Changing the short name therefore makes the dialog look at other files.
QString TOnlineBibel2Dlg::EvtDatei() const
{
    return Ordner + QLatin1Char('/') + EditKurzname->text() + QStringLiteral(".evt");
}

QString TOnlineBibel2Dlg::BaxDatei() const
{
    return Ordner + QLatin1Char('/') + EditKurzname->text() + QStringLiteral(".bax");
}

// The ending depends on the descriptor and on the selected number, so Aktualisieren judges the
// concordance of that number alone.
QString TOnlineBibel2Dlg::BawDatei() const
{
    return Ordner + QLatin1Char('/') + EditKurzname->text() + QLatin1Char('.')
           + BawEndung(GlobalDescHandler->BibDescOderNull(BibNr), uint8_t(SpinKonkordanz->value()));
}

// Sets the file labels and enables the buttons from what is on disk. Files are generated in the
// order data, index, concordance and deleted in the reverse order, so that none loses the file it
// was built from. With data and index present but no concordance, the index can be deleted or a
// concordance generated, while the data file is locked. It must be called after each change to the
// files, the short name, the source or the number.
void TOnlineBibel2Dlg::Aktualisieren()
{
    olbDateiZustand(LabelEvt, EvtDatei());
    olbDateiZustand(LabelBax, BaxDatei());
    olbDateiZustand(LabelBaw, BawDatei());
    const bool evt = olbDa(EvtDatei()), bax = olbDa(BaxDatei()), baw = olbDa(BawDatei());
    // Without a module folder the files would land in the root folder.
    BtnErzeugen5->setEnabled(!evt && !bax && !baw && !Ordner.isEmpty()
                             && !EditKurzname->text().isEmpty() && !EditQuelle->text().isEmpty());
    BtnLoeschenEvt->setEnabled(evt && !bax && !baw);
    BtnErzeugen6->setEnabled(evt && !bax && !baw);
    BtnLoeschenBax->setEnabled(bax && !baw);
    BtnErzeugen7->setEnabled(evt && bax && !baw);
    BtnAlle->setEnabled(evt && bax && !baw);
    BtnLoeschenBaw->setEnabled(baw);
}

// Copies the fields into the descriptor in memory. It does nothing while the program itself fills
// the fields, for numbers outside the import range, or when the number has no descriptor.
void TOnlineBibel2Dlg::DescriptorSpeichern()
{
    if (FLaedt || !Frei)
        return;
    const int nr = GlobalDescHandler->SucheDescNrAnhandBibNr(BibNr);
    if (nr <= 0)
        return;
    GlobalDescHandler->BibDescInData(nr);
    TBibDesc &d = *GlobalDescHandler->HoleBibDesc(nr);
    const QString komp = EditKurzname->text();
    // The short name serves as both abbreviation and component name, each cut to its own length
    // limit.
    d.Textkuerzel = komp.left(kTextkuerzelMax);
    d.Kompname = komp.left(kKompnameMax);
    d.LName = ComboBoxBezeichnung->currentText().left(kLangnameMax);
    // No selection gives index -1, which counts as type 0, the normal text.
    const int typ = std::max(0, ComboBoxTyp->currentIndex());
    olbBuchBereich(typ, d.BMin, d.BMax);
    SetzeFremdtextTyp(typ, d);
    // This only marks the configuration as changed; the descriptors are written when the list
    // dialog closes.
    if (GlobalState.FKfg)
        GlobalState.FKfg->KfgChanged = true;
}

void TOnlineBibel2Dlg::VorgabeGewaehlt(int Index)
{
    // Index 0 is the blank entry and leaves the fields alone. The upper limit matters because an
    // editable combo box can append a typed name as a new item, which has no line in
    // VorgabeZeilen.
    if (Index <= 0 || Index >= VorgabeZeilen.size())
        return;
    const QString zeile = VorgabeZeilen.at(Index);
    // The flag keeps a half-filled state out of the descriptor; it is saved once, after both
    // fields are set.
    FLaedt = true;
    // Character 0 is the type and the name starts at 2: "0 OLBDEU1" gives type 0 and OLBDEU1.
    EditKurzname->setText(zeile.mid(2, 9));
    ComboBoxTyp->setCurrentIndex(zeile.left(1).toInt());
    FLaedt = false;
    DescriptorSpeichern();
    Aktualisieren();
}

// Runs one generation step inside the protocol. Without a protocol service the work is still done,
// just without a log. Ende comes before the error message, so that the message appears with the
// wait cursor removed and the protocol buttons usable again. The buttons here are refreshed last,
// since the step may have created files even if it failed.
template<class F> void TOnlineBibel2Dlg::schritt(const QString &Titel, F &&Arbeit)
{
    if (GlobalProtokoll) {
        GlobalProtokoll->SetVerzeichnis(Ordner);
        GlobalProtokoll->Start(kOlbProtokollTitel, true);
        GlobalProtokoll->SetProtokollTitel(Titel);
    }
    Arbeit();
    if (GlobalProtokoll)
        GlobalProtokoll->Ende();
    ZeigeUndLoescheFehler(this);
    Aktualisieren();
}

void TOnlineBibel2Dlg::Erzeugen5Click()
{
    if (EditQuelle->text().isEmpty()) {
        ZeigeFehlerNrMitFehlertext(this, 231);
        return;
    }
    // An older error would otherwise be shown as the result of this step.
    LoescheFehler();
    schritt(QStringLiteral("Generierung der Datendatei"), [this] {
        TOlbGen gen;
        int typ = std::max(0, ComboBoxTyp->currentIndex());
        const QString exe = GlobalState.folder(vt1Exe);
        gen.GenerierenDaten(exe, EditQuelle->text(), typ, EvtDatei());
        FLaedt = true;
        // DescriptorSpeichern reads the type from the combo box, so typ must be put there first.
        // The type also decides the book range in the descriptor.
        ComboBoxTyp->setCurrentIndex(typ);
        FLaedt = false;
        DescriptorSpeichern();
    });
}

void TOnlineBibel2Dlg::Erzeugen6Click()
{
    // The pass text "123" stands in the title and in the call below; both must be changed together
    // or the protocol names a different pass from the one run.
    schritt(QStringLiteral("Generierung der Index-Datei Nummer:") + QString::number(BibNr)
                + QStringLiteral("  Durchgang:") + QStringLiteral("123"),
            [this] {
                TOlbGen gen;
                gen.IndexErzeugen(Ordner, QStringLiteral("123"), 0, BibNr);
            });
}

void TOnlineBibel2Dlg::konkordanz(int KonNr)
{
    schritt(QStringLiteral("Generierung der Konkordanz Nummer:") + QString::number(BibNr),
            [this, KonNr] {
                TOlbGen gen;
                // The number is narrowed to 8 bits, so it must lie between 0 and 255.
                gen.KonkordanzErzeugen(Ordner, BibNr, false, uint8_t(KonNr));
            });
}

void TOnlineBibel2Dlg::Erzeugen7Click()
{
    if (FrageJaNeinText(
            this, holeTextOder(13000490, QStringLiteral("Soll die Konkordanz jetzt erzeugt "
                                                        "werden? Das kann einige Zeit dauern.")))
        != mrYes)
        return;
    konkordanz(SpinKonkordanz->value());
}

void TOnlineBibel2Dlg::AlleClick()
{
    // One question for the whole run, not one per concordance.
    if (FrageJaNeinText(
            this, holeTextOder(13000490, QStringLiteral("Soll die Konkordanz jetzt erzeugt "
                                                        "werden? Das kann einige Zeit dauern.")))
        != mrYes)
        return;
    // Runs through the whole range of the number field, whichever number is selected. The protocol
    // calls are written out instead of using schritt, because schritt would show errors and
    // refresh the buttons after each number.
    for (int n = SpinKonkordanz->minimum(); n <= SpinKonkordanz->maximum(); ++n) {
        // Emptying the protocol first makes each saved log hold the lines of one concordance only.
        if (GlobalProtokoll)
            GlobalProtokoll->Clear();
        if (GlobalProtokoll) {
            GlobalProtokoll->SetVerzeichnis(Ordner);
            GlobalProtokoll->Start(kOlbProtokollTitel, true);
            GlobalProtokoll->SetProtokollTitel(QStringLiteral("Generierung der Konkordanz Nummer:")
                                               + QString::number(BibNr));
        }
        TOlbGen gen;
        gen.KonkordanzErzeugen(Ordner, BibNr, false, uint8_t(n));
        if (GlobalProtokoll) {
            GlobalProtokoll->Ende();
            // Saved after Ende, so that the end mark is included, and before the error check, so
            // that a failed concordance also leaves its log. Number 2 goes to baw-2.log in the
            // module folder.
            GlobalProtokoll->SaveToFile(Ordner + QStringLiteral("/baw-") + QString::number(n)
                                        + QStringLiteral(".log"));
        }
        // The first error ends the run, including one from saving the log; it is shown once after
        // the loop.
        if (HoleFehler() != 0)
            break;
    }
    ZeigeUndLoescheFehler(this);
    Aktualisieren();
}

void TOnlineBibel2Dlg::LoeschenClick(const QString &Datei)
{
    const QString text = SprachtextFormat(
        holeTextOder(13000060, QStringLiteral("Datei %s löschen?")), Datei);
    if (FrageJaNeinText(this, text) != mrYes)
        return;
    const QString name = resolveFileName(Datei);
    // A failed removal is an error only if the file is still there; one that had already
    // disappeared counts as deleted.
    if (!QFile::remove(name) && QFileInfo::exists(name))
        SetzeFehlerMitText(feDateiDefekt, name);
    ZeigeUndLoescheFehler(this);
    Aktualisieren();
}

void TOnlineBibel2Dlg::ProtokollClick()
{
    if (!GlobalProtokoll)
        return;
    GlobalProtokoll->Start(kOlbProtokollTitel, false);
    // The window is hidden so that it can be shown again as a modal one. That showing raises
    // showEvent, which enables the buttons that Start has just locked.
    GlobalProtokoll->Invisible();
    GlobalProtokoll->ShowModal();
}

// --- the list -----------------------------------------------------------------------------

TOnlineBibelDlg::TOnlineBibelDlg(QWidget *AOwner) : TDialogForm(AOwner)
{
    setObjectName(QStringLiteral("OnlineBibelDlg"));
    setWindowTitle(QStringLiteral("Textausgaben der Zuveri Riroz"));
    auto *haupt = new QVBoxLayout(this);
    // The rows are aligned with blanks, so heading and list need the same fixed-width font.
    const QFont fest = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    LabelKopf = new QLabel(QStringLiteral("Nr. Kurzname Bezeichnung                    Zustand"),
                           this);
    LabelKopf->setObjectName(QStringLiteral("LabelKopf"));
    LabelKopf->setFont(fest);
    haupt->addWidget(LabelKopf);
    ListBoxPlaetze = new QListWidget(this);
    ListBoxPlaetze->setObjectName(QStringLiteral("ListBoxPlaetze"));
    ListBoxPlaetze->setFont(fest);
    ListBoxPlaetze->setMinimumWidth(520);
    haupt->addWidget(ListBoxPlaetze);

    auto *intern = new QHBoxLayout;
    CheckBoxIntern = new QCheckBox(QStringLiteral("Intern"), this);
    CheckBoxIntern->setObjectName(QStringLiteral("CheckBoxIntern"));
    HistoryComboInternNr = new THistoryCombo(this);
    HistoryComboInternNr->setObjectName(QStringLiteral("HistoryComboInternNr"));
    HistoryComboInternVerzeichnis = new THistoryCombo(this);
    HistoryComboInternVerzeichnis->setObjectName(QStringLiteral("HistoryComboInternVerzeichnis"));
    intern->addWidget(CheckBoxIntern);
    intern->addWidget(HistoryComboInternNr);
    intern->addWidget(HistoryComboInternVerzeichnis, 1);
    haupt->addLayout(intern);

    auto *unten = new QHBoxLayout;
    BtnBearbeiten = new QPushButton(QStringLiteral("&Anlegen"), this);
    BtnBearbeiten->setObjectName(QStringLiteral("BtnBearbeiten"));
    BtnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    BtnSchliessen->setObjectName(QStringLiteral("BtnSchliessen"));
    unten->addWidget(BtnBearbeiten);
    unten->addStretch();
    unten->addWidget(BtnSchliessen);
    haupt->addLayout(unten);

    QString nr = QStringLiteral("96"), verzeichnis;
    bool internAn = false;
    // Without a configuration file the defaults above stay. Section and key names must match those
    // in Speichern, or the values are lost between two openings.
    if (GlobalKfgObjekt && GlobalKfgObjekt->KfgIni()) {
        IVeskIni &ini = *GlobalKfgObjekt->KfgIni();
        ini.SetCurSubKey(QStringLiteral("Verschiedenes"));
        internAn = ini.ReadBool(QStringLiteral("CheckBoxIntern"), false);
        nr = ini.ReadString(QStringLiteral("HistoryComboInternNr"), nr);
        verzeichnis = ini.ReadString(QStringLiteral("HistoryComboInternVerzeichnis"), QString());
    }
    CheckBoxIntern->setChecked(internAn);
    HistoryComboInternNr->setEditText(nr);
    HistoryComboInternVerzeichnis->setEditText(verzeichnis);

    connect(ListBoxPlaetze, &QListWidget::currentRowChanged, this,
            &TOnlineBibelDlg::AuswahlGeaendert);
    connect(ListBoxPlaetze, &QListWidget::itemDoubleClicked, this,
            &TOnlineBibelDlg::BearbeitenClick);
    connect(BtnBearbeiten, &QPushButton::clicked, this, &TOnlineBibelDlg::BearbeitenClick);
    connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    ListeAktualisieren();
}

// Rebuilds the rows from the works that are loaded at this moment, so it must run after a reload
// to show the new state. Without a handler, each number appears as not created.
void TOnlineBibelDlg::ListeAktualisieren()
{
    // clear() drops the selection, so the row is remembered first. The number of rows is constant,
    // so the old index still means the same work.
    const int zeile = ListBoxPlaetze->currentRow();
    ListBoxPlaetze->clear();
    for (int32_t n = kOlbErsteBibNr; n <= kOlbLetzteBibNr; ++n) {
        const bool angelegt = GlobalBibHandler && GlobalBibHandler->SucheUebersAnhandBibNr(n) != 0;
        ListBoxPlaetze->addItem(OnlineBibelZeile(n, angelegt));
    }
    if (zeile >= 0)
        ListBoxPlaetze->setCurrentRow(zeile);
    // Called directly as well, because without a selected row no signal would set the button.
    AuswahlGeaendert();
}

// Row 0 stands for kOlbErsteBibNr, row 3 for that number plus 3. The button caption tells whether
// the work already exists, and without a row the button is disabled.
void TOnlineBibelDlg::AuswahlGeaendert()
{
    const int zeile = ListBoxPlaetze->currentRow();
    const bool angelegt = zeile >= 0 && GlobalBibHandler
                          && GlobalBibHandler->SucheUebersAnhandBibNr(kOlbErsteBibNr + zeile) != 0;
    BtnBearbeiten->setText(angelegt ? QStringLiteral("&Bearbeiten") : QStringLiteral("&Anlegen"));
    BtnBearbeiten->setEnabled(zeile >= 0);
}

void TOnlineBibelDlg::BearbeitenClick()
{
    const int zeile = ListBoxPlaetze->currentRow();
    // A double click and the queued call from showEvent arrive here too, without passing through
    // the button that is disabled when no row is selected.
    if (zeile < 0)
        return;
    {
        // The inner block destroys the edit dialog before the works are reloaded below.
        TOnlineBibel2Dlg dlg(this, OnlineBibelOrdnertext(), kOlbErsteBibNr + zeile);
        dlg.move(ListBoxPlaetze->mapToGlobal(QPoint(-10, 0)));
        GlobalDialogAusfuehren(dlg);
    }
    // The generation steps leave no works loaded.
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkInitBib(true);
    ListeAktualisieren();
}

void TOnlineBibelDlg::showEvent(QShowEvent *e)
{
    TDialogForm::showEvent(e);
    // A row must be selected before the automatic opening below, since BearbeitenClick returns
    // without one.
    if (ListBoxPlaetze->currentRow() < 0 && ListBoxPlaetze->count() > 0)
        ListBoxPlaetze->setCurrentRow(0);
    if (FErstesZeigen && GlobalState.FunktionenX) {
        FErstesZeigen = false;
        // Queued, so that the list has finished showing before the modal edit dialog opens on top
        // of it.
        QMetaObject::invokeMethod(this, &TOnlineBibelDlg::BearbeitenClick, Qt::QueuedConnection);
    }
    // Cleared in the other case too, so that a later showing never opens the edit dialog by
    // itself.
    FErstesZeigen = false;
}

void TOnlineBibelDlg::Speichern()
{
    if (!GlobalKfgObjekt || !GlobalKfgObjekt->KfgIni())
        return;
    IVeskIni &ini = *GlobalKfgObjekt->KfgIni();
    // If writing is disabled, neither the descriptors nor the three fields are stored.
    if (ini.WriteDisabled())
        return;
    WriteTextausgaben(ini);
    // The section is chosen after WriteTextausgaben, so the values do not depend on the section
    // that call leaves selected.
    ini.SetCurSubKey(QStringLiteral("Verschiedenes"));
    ini.WriteBool(QStringLiteral("CheckBoxIntern"), CheckBoxIntern->isChecked());
    ini.WriteString(QStringLiteral("HistoryComboInternNr"), HistoryComboInternNr->currentText());
    ini.WriteString(QStringLiteral("HistoryComboInternVerzeichnis"),
                    HistoryComboInternVerzeichnis->currentText());
}

// Accepting, rejecting and closing a Qt dialog all end here, so the descriptors are saved
// whichever way the user leaves; there is no way out that discards the changes.
void TOnlineBibelDlg::done(int r)
{
    Speichern();
    TDialogForm::done(r);
}

void OnlineBibelDialogZeigen(QWidget *Owner)
{
    {
        // The dialog writes the configuration in done(), so it must have finished, and is already
        // destroyed, when the reload below starts.
        TOnlineBibelDlg dlg(Owner);
        if (Owner) {
            const QRect r = Owner->window()->frameGeometry();
            dlg.move(r.left() + 10, r.top());
        }
        GlobalDialogAusfuehren(dlg);
    }
    // The descriptors written on closing reach the works only by a reload.
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkInitBib(true);
    // Redrawing follows the reload, so that the displays are drawn from the works as they are now.
    AnzeigenNeuZeichnen();
    GlobalSymboleNeu = true;
}
