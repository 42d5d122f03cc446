/*
 * Shows and edits the address cards: a list, a page for the single entry and a page for the
 * captions. The current entry is kept in FAktuell as an index into the source model, since rows in
 * the sorted and filtered list change. Uebernehmen writes the input fields back before the entry,
 * the order or the dialog is left, and GeheZu then selects a row and fills the fields. Captions,
 * column widths and sort order travel from the settings through the caption boxes to labels and
 * headers, and back on a page change or at the end. exec prepares the view with Zeigen, and done
 * stores entries and captions.
 */
#include "wordproc/ui/address_card_dialog.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "shell/ui/address_card_hook.h"
#include "wordproc/addresscard/address_card_module.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kHilfeAdresskartei = 12070;
constexpr int kHilfeAuswahl = 12071;

// Field captions 1..10, then marking captions 1..10, per set.
const char16_t *const kStandard[3][20] = {
    {u"Anrede",
     u"&Nachname",
     u"Vorname",
     u"Position",
     u"Straße",
     u"&Ort",
     u"Telefon",
     u"<frei>",
     u"Pfarrei",
     u"<frei>",
     u"Ort/Pfarrei",
     u"Gottesdienstvorsteher",
     u"Diakon",
     u"Ministrant/in",
     u"Mesner/in",
     u"Lektor/in",
     u"Kommunionhelfer/in",
     u"Kantor/in",
     u"&Chorleiter/in",
     u"Organist/in"},
    {u"Anr&ede",
     u"&Nachname",
     u"Vorname",
     u"Position",
     u"Straße",
     u"&Ort",
     u"Telefon",
     u"<frei>",
     u"Kirchengemeinde",
     u"<frei>",
     u"Ort/&Gemeinde",
     u"Kirchengemeinde-/Gemeindekirchenräte, Kirchenvorsteher, Presbyter",
     u"Diakon/in",
     u"Pastor/in, Pfarrer/in",
     u"Küster/in / Mesner/in",
     u"Lektoren/innen",
     u"<frei>",
     u"Kantor/in",
     u"Chorleiter/in",
     u"Organist/in"},
    {u"Anr&ede",         u"&Nachname",
     u"Vorname",         u"Position",
     u"Straße",          u"&Ort",
     u"Telefon",         u"<frei>",
     u"Kirchengemeinde", u"<frei>",
     u"Ort/&Gemeinde",   u"Kirchengemeinderat/rätin",
     u"<frei>",          u"Liturg/in (Pfarrer/in, Lektor/in)",
     u"Mesner/in",       u"<frei>",
     u"<frei>",          u"<frei>",
     u"<frei>",          u"Kirchenmusiker/in"},
};

// The marking columns of the list, in the list's order.
constexpr std::array<int, 10> kMarkierungsFolge = {1, 4, 2, 3, 5, 6, 7, 8, 9, 10};

// Default widths, used as long as the settings hold no width above 0.
constexpr int kBreiteFeld1 = 50;
constexpr int kBreiteFeld = 100;
constexpr int kBreiteMarkierung = 64;
constexpr int kMaxBezeichnung = 255;

// Removes the shortcut mark for places that have no shortcut, such as column headers and the
// window title: "Ort/&Gemeinde" becomes "Ort/Gemeinde". Only the first "&" goes.
QString ohneErstesUnd(QString s)
{
    const qsizetype i = s.indexOf(u'&');
    if (i >= 0)
        s.remove(i, 1);
    return s;
}

// A stored "#" counts as no caption, just like an empty text; both lead to the standard caption.
bool nichtGesetzt(const QString &s) { return s.isEmpty() || s == QLatin1String("#"); }

// Gives nullptr while no configuration is loaded. Callers then show the defaults and store
// nothing.
TKfgAdresskartei *einstellungen()
{
    return GlobalState.FKfg ? &GlobalState.FKfg->Adresskartei : nullptr;
}

bool werkGeladen(int32_t BibNr)
{
    return GlobalBibHandler && GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(BibNr) != 0;
}

// Fields and markings are numbered from 1, columns from 0. These are logical columns, which stay
// the same when the header shows the sections in another order.
int spalteFeld(int n) { return n - 1; }
int spalteMarkierung(int n) { return kAddressTextColumns + n - 1; }

} // namespace

// n runs from 1 to 10 and is not checked.
QString AdressStandardFeld(TAdressBezeichnungen Satz, int n)
{
    return QString::fromUtf16(kStandard[Satz][n - 1]);
}

QString AdressStandardMarkierung(TAdressBezeichnungen Satz, int n)
{
    // The markings are the second half of each row, so marking 1 is element 10.
    return QString::fromUtf16(kStandard[Satz][10 + n - 1]);
}

// Without a module of its own the dialog works on the shared one from DmAdresskartei, so a filter
// or order set there can outlast a dialog.
TAdresskarteiDlg::TAdresskarteiDlg(QWidget *AOwner, TDataModuleAdresskartei *ADm)
    : TDialogForm(AOwner), Dm(ADm ? ADm : &DmAdresskartei())
{
    setObjectName(QStringLiteral("AdresskarteiDlg"));
    setWindowTitle(QStringLiteral("Adresskartei"));
    HelpContext = kHilfeAdresskartei;
    setMinimumSize(638, 460);
    resize(638, 522);

    auto *haupt = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    haupt->addWidget(PageControl, 1);

    // Page "Liste"
    TabListe = new QWidget;
    TabListe->setObjectName(QStringLiteral("TabListe"));
    GridListe = new QTableView(TabListe);
    GridListe->setObjectName(QStringLiteral("GridListe"));
    // The list shows the sorted and filtered Dataset. Its row numbers differ from those of
    // ClientDataSetAdresskartei, so code has to map between the two.
    GridListe->setModel(Dm->Dataset);
    GridListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridListe->setSelectionMode(QAbstractItemView::SingleSelection);
    GridListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridListe->verticalHeader()->setDefaultSectionSize(20);
    GridListe->verticalHeader()->setVisible(false);
    QHeaderView *kopf = GridListe->horizontalHeader();
    // Moves the headers only; the logical columns keep their numbers. Going from left to right,
    // each step fills one place: for i = 1 marking 4 moves to the second marking place, and later
    // steps do not disturb it.
    for (int i = 0; i < 10; ++i)
        kopf->moveSection(kopf->visualIndex(spalteMarkierung(kMarkierungsFolge[size_t(i)])),
                          kAddressTextColumns + i);
    (new QVBoxLayout(TabListe))->addWidget(GridListe);
    PageControl->addTab(TabListe, QStringLiteral("&Liste"));

    // Page "Adresse"
    TabAdresse = new QWidget;
    TabAdresse->setObjectName(QStringLiteral("TabAdresse"));
    {
        auto *g = new QGridLayout(TabAdresse);
        LabelAdressdaten = new QLabel(QStringLiteral("Adressdaten"), TabAdresse);
        LabelFunktionen = new QLabel(QStringLiteral("Funktionen"), TabAdresse);
        QFont fett = LabelAdressdaten->font();
        fett.setBold(true);
        LabelAdressdaten->setFont(fett);
        LabelFunktionen->setFont(fett);
        g->addWidget(LabelAdressdaten, 0, 0, 1, 2);
        g->addWidget(LabelFunktionen, 0, 2);
        for (int i = 0; i < 10; ++i) {
            LabelFeld[size_t(i)] = new QLabel(TabAdresse);
            EditFeld[size_t(i)] = new QLineEdit(TabAdresse);
            EditFeld[size_t(i)]->setObjectName(QStringLiteral("EditFeld%1").arg(i + 1));
            EditFeld[size_t(i)]->setMaxLength(kAddressTextWidth);
            // The "&" in a field's caption thereby becomes a shortcut that leads into the input
            // field.
            LabelFeld[size_t(i)]->setBuddy(EditFeld[size_t(i)]);
            CheckMarkierung[size_t(i)] = new QCheckBox(TabAdresse);
            CheckMarkierung[size_t(i)]->setObjectName(
                QStringLiteral("CheckMarkierung%1").arg(i + 1));
            // Long captions are cut rather than squeezing the field captions.
            CheckMarkierung[size_t(i)]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            g->addWidget(LabelFeld[size_t(i)], i + 1, 0);
            g->addWidget(EditFeld[size_t(i)], i + 1, 1);
            g->addWidget(CheckMarkierung[size_t(i)], i + 1, 2);
        }
        g->setColumnStretch(1, 1);
        g->setColumnStretch(2, 1);
        g->setRowStretch(11, 1);
    }
    PageControl->addTab(TabAdresse, QStringLiteral("&Adresse"));

    // Page "Bezeichnungen"
    TabBezeichnungen = new QWidget;
    TabBezeichnungen->setObjectName(QStringLiteral("TabBezeichnungen"));
    {
        auto *g = new QGridLayout(TabBezeichnungen);
        for (int i = 0; i < 10; ++i) {
            EditBezeichnung[size_t(i)] = new QLineEdit(TabBezeichnungen);
            EditBezeichnung[size_t(i)]->setMaxLength(kMaxBezeichnung);
            EditMarkierung[size_t(i)] = new QLineEdit(TabBezeichnungen);
            EditMarkierung[size_t(i)]->setMaxLength(kMaxBezeichnung);
            g->addWidget(new QLabel(QStringLiteral("Bezeichnung %1").arg(i + 1), TabBezeichnungen),
                         i, 0);
            g->addWidget(EditBezeichnung[size_t(i)], i, 1);
            g->addWidget(new QLabel(QStringLiteral("Markierung %1").arg(i + 1), TabBezeichnungen),
                         i, 2);
            g->addWidget(EditMarkierung[size_t(i)], i, 3);
        }
        auto *zeile = new QHBoxLayout;
        zeile->addWidget(
            new QLabel(QStringLiteral("Bezeichnungen zurücksetzen auf"), TabBezeichnungen));
        BtnPeriodikum = new QPushButton(QStringLiteral("&Periodikum"), TabBezeichnungen);
        BtnAgende1 = new QPushButton(QStringLiteral("Agende &1"), TabBezeichnungen);
        BtnAgende2 = new QPushButton(QStringLiteral("Agende &2"), TabBezeichnungen);
        for (QPushButton *b : {BtnPeriodikum, BtnAgende1, BtnAgende2}) {
            // Return in a caption box does not reset the captions.
            b->setAutoDefault(false);
            zeile->addWidget(b);
        }
        zeile->addStretch(1);
        g->addLayout(zeile, 10, 0, 1, 4);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        g->setRowStretch(11, 1);
        connect(BtnPeriodikum, &QPushButton::clicked, this,
                [this] { ZuruecksetzenClick(abPeriodikum); });
        connect(BtnAgende1, &QPushButton::clicked, this, [this] { ZuruecksetzenClick(abAgende1); });
        connect(BtnAgende2, &QPushButton::clicked, this, [this] { ZuruecksetzenClick(abAgende2); });
    }
    PageControl->addTab(TabBezeichnungen, QStringLiteral("&Bezeichnungen"));

    // Bottom bar
    auto *leiste = new QHBoxLayout;
    const char16_t *const symbole[9] = {u"|\u25C0", u"\u25C0", u"\u25B6", u"\u25B6|", u"+",
                                        u"\u2212",  u"\u270E", u"\u2714", u"\u2716"};
    const char16_t *const hinweise[9] = {
        u"Erster Eintrag",     u"Voriger Eintrag",       u"Nächster Eintrag",
        u"Letzter Eintrag",    u"Eintrag einfügen",      u"Eintrag löschen",
        u"Eintrag bearbeiten", u"Änderungen übernehmen", u"Änderungen verwerfen"};
    // Symbols, hints and commands belong together by position, so a change to one of the three
    // arrays must be made in all of them.
    const std::array<void (TAdresskarteiDlg::*)(), 9> befehle = {
        &TAdresskarteiDlg::Erster,     &TAdresskarteiDlg::Voriger,
        &TAdresskarteiDlg::Naechster,  &TAdresskarteiDlg::Letzter,
        &TAdresskarteiDlg::Einfuegen,  &TAdresskarteiDlg::Loeschen,
        &TAdresskarteiDlg::Bearbeiten, &TAdresskarteiDlg::Uebernehmen,
        &TAdresskarteiDlg::Abbrechen};
    for (size_t i = 0; i < 9; ++i) {
        Navigator[i] = new QToolButton(this);
        Navigator[i]->setText(QString::fromUtf16(symbole[i]));
        Navigator[i]->setToolTip(QString::fromUtf16(hinweise[i]));
        Navigator[i]->setAutoRaise(true);
        connect(Navigator[i], &QToolButton::clicked, this, befehle[i]);
        leiste->addWidget(Navigator[i]);
    }
    leiste->addSpacing(16);
    RadioSort1 = new QRadioButton(this);
    RadioSort2 = new QRadioButton(this);
    auto *sortierung = new QButtonGroup(this);
    // The button ids are the values of Sortierung: 0 sorts by field 2, 1 by field 6.
    sortierung->addButton(RadioSort1, 0);
    sortierung->addButton(RadioSort2, 1);
    // idClicked comes from the user's clicks, not from setChecked, so LadeBezeichnungen can set
    // the button without starting a sort through this connection.
    connect(sortierung, &QButtonGroup::idClicked, this, [this](int id) { sortieren(id); });
    leiste->addWidget(RadioSort1);
    leiste->addWidget(RadioSort2);
    leiste->addStretch(1);
    haupt->addLayout(leiste);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    BtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    // Keeps Return in an input field from opening the help or closing the dialog.
    BtnHilfe->setAutoDefault(false);
    BtnSchliessen->setAutoDefault(false);
    knoepfe->addWidget(BtnHilfe);
    knoepfe->addWidget(BtnOk);
    knoepfe->addWidget(BtnSchliessen);
    haupt->addLayout(knoepfe);
    connect(BtnHilfe, &QPushButton::clicked, this, [this] { HilfeBtnClick(BtnHilfe); });
    connect(BtnOk, &QPushButton::clicked, this, &TAdresskarteiDlg::OkClick);
    connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);

    // The page "Adresse" shows the entry current in the list.
    connect(GridListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aktuell) {
                // Nothing to do if the row is already the current entry; otherwise the fields
                // would be written back and filled again without need.
                if (!aktuell.isValid() || aktuell.row() == AktuelleZeile())
                    return;
                // Remembered as a source index before Uebernehmen, because writing back may
                // re-sort or filter the list and move the clicked entry to another row.
                const QPersistentModelIndex ziel = Dm->Dataset->mapToSource(aktuell);
                Uebernehmen();
                GeheZu(Dm->Dataset->mapFromSource(ziel).row());
            });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { seitenwechsel(); });

    // Needs the three reset buttons created above, since it shows or hides them.
    SetzeEditionen(werkGeladen(133), werkGeladen(136), werkGeladen(310));
    Dm->Initialisieren();
}

void TAdresskarteiDlg::SetzeEditionen(bool Periodikum, bool Agende1, bool Agende2)
{
    IstPeriodikum = Periodikum;
    IstAgende1 = Agende1;
    IstAgende2 = Agende2;
    BtnPeriodikum->setVisible(IstPeriodikum);
    BtnAgende1->setVisible(IstAgende1);
    BtnAgende2->setVisible(IstAgende2);
}

// With several works loaded the first match counts: Agende 2, then the periodical. Agende 1 is
// also the fallback when none of them is loaded.
TAdressBezeichnungen TAdresskarteiDlg::StandardSatz() const
{
    if (IstAgende2)
        return abAgende2;
    if (IstPeriodikum)
        return abPeriodikum;
    return abAgende1;
}

// Runs the preparation first, because it may find that there is nothing to open. In that case done
// is not called either, so nothing is stored.
int TAdresskarteiDlg::exec()
{
    Zeigen();
    if (ZuMachen) {
        // Nothing to show: the dialog never appears.
        setResult(Rejected);
        return Rejected;
    }
    return TDialogForm::exec();
}

void TAdresskarteiDlg::Zeigen()
{
    Dm->PruefenUndOeffnen(ZuMachen);
    if (ZuMachen)
        return;
    // Hiding a tab or changing the page would otherwise trigger seitenwechsel. The caption boxes
    // are still empty on the first call, and their empty texts would overwrite the captions in the
    // settings.
    const QSignalBlocker sperre(PageControl);
    if (Auswahl) {
        PageControl->setTabVisible(PageControl->indexOf(TabBezeichnungen), false);
        PageControl->setTabEnabled(PageControl->indexOf(TabBezeichnungen), false);
        BtnOk->setVisible(true);
        BtnOk->setDefault(true);
        BtnSchliessen->setVisible(false);
        bool zahl = false;
        const int n = FilterMarkierung.trimmed().toInt(&zahl);
        // Only a number from 1 to 10 names a marking; with other text the selection offers all
        // entries.
        if (zahl && n >= 1 && n <= 10) {
            // Loaded early because the title below takes the marking's caption from its box.
            LadeBezeichnungen();
            setWindowTitle(QStringLiteral("Adresskartei - Auswahl von ")
                           + ohneErstesUnd(EditMarkierung[size_t(n - 1)]->text()));
            // For marking 5 the expression is "Markierung5 = 'true'".
            Dm->Dataset->SetFilter(QStringLiteral("Markierung") + QString::number(n)
                                   + QStringLiteral(" = 'true'"));
            Dm->Dataset->SetFiltered(true);
        } else {
            setWindowTitle(QStringLiteral("Adresskartei - Auswahl"));
            Dm->Dataset->SetFiltered(false);
        }
        HelpContext = kHilfeAuswahl;
        PageControl->setCurrentWidget(TabListe);
    } else {
        BtnOk->setVisible(false);
        BtnSchliessen->setVisible(true);
        PageControl->setCurrentWidget(TabAdresse);
        // Removes a filter that an earlier selection may have left in the shared module.
        Dm->Dataset->SetFiltered(false);
        Dm->Dataset->SetFilter(QString());
    }
    LadeBezeichnungen();
    SetzeBezeichnungen();
    // The first entry in the sort order becomes current; an empty list has none (-1), which
    // empties and disables the fields.
    GeheZu(Dm->Dataset->rowCount() > 0 ? 0 : -1);
    if (!Auswahl) {
        EditFeld[0]->setFocus();
        EditFeld[0]->setCursorPosition(0);
    }
}

// Fills the caption boxes, widths and sort order from the settings, with defaults where nothing is
// set. Labels and headers follow only with SetzeBezeichnungen.
void TAdresskarteiDlg::LadeBezeichnungen()
{
    const TKfgAdresskartei *k = einstellungen();
    const TAdressBezeichnungen satz = StandardSatz();
    for (int i = 1; i <= 10; ++i) {
        const QString f = k ? k->Eingabefelder[size_t(i - 1)] : QString();
        const QString m = k ? k->Markierungen[size_t(i - 1)] : QString();
        EditBezeichnung[size_t(i - 1)]->setText(nichtGesetzt(f) ? AdressStandardFeld(satz, i) : f);
        EditMarkierung[size_t(i - 1)]->setText(nichtGesetzt(m) ? AdressStandardMarkierung(satz, i)
                                                               : m);
    }
    QHeaderView *kopf = GridListe->horizontalHeader();
    for (int i = 1; i <= 10; ++i) {
        const int ef = k ? k->EfBreite[size_t(i - 1)] : 0;
        // The field columns are not moved, so the logical column can be used directly.
        kopf->resizeSection(spalteFeld(i), ef > 0 ? ef : (i == 1 ? kBreiteFeld1 : kBreiteFeld));
        const int mf = k ? k->MfBreite[size_t(i - 1)] : 0;
        // Marking widths are kept by place in the header, not by marking number: i is the position
        // from the left, and logicalIndex finds the column shown there. SpeichereBezeichnungen
        // reads them the same way.
        kopf->resizeSection(kopf->logicalIndex(kAddressTextColumns + i - 1),
                            mf > 0 ? mf : kBreiteMarkierung);
    }
    const int s = k ? k->Sortierung : 0;
    (s == 1 ? RadioSort2 : RadioSort1)->setChecked(true);
    // Applies the order as well; sortieren first writes back an edit in progress and keeps the
    // same entry current.
    sortieren(s);
}

// Passes the texts of the caption boxes on to labels, check boxes, column headers and sort
// buttons. It does not read the settings, so LadeBezeichnungen comes first.
void TAdresskarteiDlg::SetzeBezeichnungen()
{
    TAdresskarteiModell *modell = Dm->ClientDataSetAdresskartei;
    for (int i = 1; i <= 10; ++i) {
        const QString t = EditBezeichnung[size_t(i - 1)]->text();
        // The label keeps its "&" because it serves as the field's shortcut; the column header
        // gets the text without it.
        LabelFeld[size_t(i - 1)]->setText(t);
        modell->setHeaderData(spalteFeld(i), Qt::Horizontal, ohneErstesUnd(t));
    }
    // The marking of each column comes from its field name, not its place.
    QHeaderView *kopf = GridListe->horizontalHeader();
    // Goes through the marking columns as shown and finds the marking number from the column's
    // field name. The column shown second carries marking 4, for instance, and so gets the text of
    // EditMarkierung[3].
    for (int v = kAddressTextColumns; v < kAddressColumns; ++v) {
        const int spalte = kopf->logicalIndex(v);
        const int n = TAdresskarteiModell::SpalteVon(addressColumnName(spalte))
                      - kAddressTextColumns + 1;
        if (n < 1 || n > 10)
            continue;
        const QString t = EditMarkierung[size_t(n - 1)]->text();
        CheckMarkierung[size_t(n - 1)]->setText(t);
        CheckMarkierung[size_t(n - 1)]->setToolTip(ohneErstesUnd(t));
        modell->setHeaderData(spalte, Qt::Horizontal, ohneErstesUnd(t));
    }
    // Captions 2 and 6 belong to Feld2 and Feld6, the two fields by which sortieren can order.
    RadioSort1->setText(QStringLiteral("&1.Sort: ") + ohneErstesUnd(EditBezeichnung[1]->text()));
    RadioSort2->setText(QStringLiteral("&2.Sort: ") + ohneErstesUnd(EditBezeichnung[5]->text()));
}

// Writes the boxes to the settings as they stand. A standard caption shown there is therefore
// stored as ordinary text and no longer depends on StandardSatz.
void TAdresskarteiDlg::SpeichereBezeichnungen()
{
    TKfgAdresskartei *k = einstellungen();
    const int s = RadioSort2->isChecked() ? 1 : 0;
    if (k) {
        QHeaderView *kopf = GridListe->horizontalHeader();
        for (int i = 1; i <= 10; ++i) {
            k->Eingabefelder[size_t(i - 1)] = EditBezeichnung[size_t(i - 1)]->text().left(
                kMaxBezeichnung);
            k->Markierungen[size_t(i - 1)] = EditMarkierung[size_t(i - 1)]->text().left(
                kMaxBezeichnung);
            k->EfBreite[size_t(i - 1)] = kopf->sectionSize(spalteFeld(i));
            k->MfBreite[size_t(i - 1)] = kopf->sectionSize(
                kopf->logicalIndex(kAddressTextColumns + i - 1));
        }
        k->Sortierung = s;
    }
    // Runs without settings too, so the list still follows the radio buttons.
    sortieren(s);
}

void TAdresskarteiDlg::sortieren(int Sortierung)
{
    // Written back before the rows are reordered, so the input belongs to the right entry and
    // counts for its new place.
    Uebernehmen();
    // The current row is taken after Uebernehmen, which may itself have moved the entry. The
    // source index found from it is not affected by the sorting.
    const int zeile = AktuelleZeile();
    const QModelIndex quelle = zeile >= 0 ? Dm->Dataset->mapToSource(Dm->Dataset->index(zeile, 0))
                                          : QModelIndex();
    if (TKfgAdresskartei *k = einstellungen())
        k->Sortierung = Sortierung;
    Dm->SetzeIndex(Sortierung == 1 ? QStringLiteral("Feld6") : QStringLiteral("Feld2"));
    // The same entry stays current in its new place.
    GeheZu(quelle.isValid() ? Dm->Dataset->mapFromSource(quelle).row() : -1);
}

// Saving and loading again brings the standard caption back for a box the user has emptied: the
// empty text is stored, counts as not set on loading and is replaced.
void TAdresskarteiDlg::seitenwechsel()
{
    SpeichereBezeichnungen();
    LadeBezeichnungen();
    SetzeBezeichnungen();
}

void TAdresskarteiDlg::ZuruecksetzenClick(TAdressBezeichnungen Satz)
{
    if (FrageJaNeinText(this, QStringLiteral("Damit werden die Bezeichnungen zurückgesetzt. Alle "
                                             "ggf. durchgeführten Änderungen gehen damit "
                                             "verloren. Weitermachen?"))
        != mrYes)
        return;
    // Changes only the boxes. The settings follow on the next page change or when the dialog ends.
    for (int i = 1; i <= 10; ++i) {
        EditBezeichnung[size_t(i - 1)]->setText(AdressStandardFeld(Satz, i));
        EditMarkierung[size_t(i - 1)]->setText(AdressStandardMarkierung(Satz, i));
    }
}

// The row in the sorted and filtered list, or -1 when there is no current entry or the filter
// hides it.
int TAdresskarteiDlg::AktuelleZeile() const
{
    if (!FAktuell.isValid())
        return -1;
    return Dm->Dataset->mapFromSource(FAktuell).row();
}

// Makes a row of the shown list current and fills the fields. It writes nothing back, so pending
// input is lost unless Uebernehmen ran before; Loeschen and Abbrechen rely on that. A row outside
// the list means no entry.
void TAdresskarteiDlg::GeheZu(int Zeile)
{
    // Keeps the currentRowChanged handler from treating this move as one made by the user and
    // writing the fields back.
    const QSignalBlocker sperre(GridListe->selectionModel());
    if (Zeile < 0 || Zeile >= Dm->Dataset->rowCount()) {
        FAktuell = QPersistentModelIndex();
        GridListe->selectionModel()->clear();
    } else {
        const QModelIndex i = Dm->Dataset->index(Zeile, 0);
        // Kept as a persistent source index, so it follows its entry through sorting and filtering
        // and through added or removed rows.
        FAktuell = Dm->Dataset->mapToSource(i);
        GridListe->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect
                                                            | QItemSelectionModel::Rows);
        GridListe->scrollTo(i);
    }
    zeigeEintrag();
}

void TAdresskarteiDlg::zeigeEintrag()
{
    const bool da = FAktuell.isValid();
    // FAktuell.row() is a source row and fits Zeilen(), not the shown list.
    const AddressCardRow r = da ? Dm->ClientDataSetAdresskartei->Zeilen()[FAktuell.row()]
                                : AddressCardRow{};
    for (size_t i = 0; i < 10; ++i) {
        EditFeld[i]->setText(r.texts[i].value_or(QString()));
        EditFeld[i]->setCursorPosition(0);
        EditFeld[i]->setEnabled(da);
        // A marking without a value looks the same as one set to false; Uebernehmen keeps the
        // difference.
        CheckMarkierung[i]->setChecked(r.marks[i].value_or(false));
        CheckMarkierung[i]->setEnabled(da);
    }
}

// Hands the current entry to the caller in Adresse. Pending input is written back first, since the
// values are read from the model and not from the fields.
void TAdresskarteiDlg::OkClick()
{
    Uebernehmen();
    // Stays empty if there is no current entry, although the dialog still ends with mrOk.
    Adresse = {};
    const int z = AktuelleZeile();
    if (z >= 0) {
        const QModelIndex quelle = Dm->Dataset->mapToSource(Dm->Dataset->index(z, 0));
        const AddressCardRow &r = Dm->ClientDataSetAdresskartei->Zeilen()[quelle.row()];
        for (size_t i = 0; i < 10; ++i) {
            Adresse.Eingabefelder[i] = r.texts[i].value_or(QString());
            Adresse.Markierungen[i] = TAdresskarteiModell::MarkierungText(r.marks[i]);
        }
    }
    done(mrOk);
}

void TAdresskarteiDlg::Erster()
{
    Uebernehmen();
    GeheZu(Dm->Dataset->rowCount() > 0 ? 0 : -1);
}

void TAdresskarteiDlg::Voriger()
{
    Uebernehmen();
    // The inner min gives 0 for a filled list and -1 for an empty one. From row 0 the result is
    // max(-1, 0) = 0, so the first entry stays; with no entries it is max(-2, -1) = -1.
    GeheZu(std::max(AktuelleZeile() - 1, std::min(0, Dm->Dataset->rowCount() - 1)));
}

void TAdresskarteiDlg::Naechster()
{
    Uebernehmen();
    // On the last of five entries this is min(5, 4) = 4. In an empty list it is min(0, -1) = -1,
    // no entry.
    GeheZu(std::min(AktuelleZeile() + 1, Dm->Dataset->rowCount() - 1));
}

void TAdresskarteiDlg::Letzter()
{
    Uebernehmen();
    GeheZu(Dm->Dataset->rowCount() - 1);
}

// Appends an empty row to the source model and makes it current. It counts as new until
// Uebernehmen or Abbrechen ends that state.
void TAdresskarteiDlg::Einfuegen()
{
    Uebernehmen();
    TAdresskarteiModell *m = Dm->ClientDataSetAdresskartei;
    const int quelle = m->rowCount();
    if (!m->insertRows(quelle, 1))
        return;
    // Set before the row is looked up, so that the proxy treats the empty entry as new; it joins
    // the order and the filter when Uebernehmen resets the mark.
    Dm->Dataset->SetzeNeueZeile(quelle);
    GeheZu(Dm->Dataset->mapFromSource(m->index(quelle, 0)).row());
    if (!Auswahl)
        PageControl->setCurrentWidget(TabAdresse);
    EditFeld[0]->setFocus();
}

void TAdresskarteiDlg::Loeschen()
{
    const int z = AktuelleZeile();
    if (z < 0 || FrageJaNeinText(this, QStringLiteral("Datensatz löschen?")) != mrYes)
        return;
    // The source row is noted before FAktuell is emptied, as removeRows needs it.
    const int quelle = FAktuell.row();
    Dm->Dataset->SetzeNeueZeile(-1);
    // With no current entry, the fields of the deleted card can no longer be written back.
    FAktuell = QPersistentModelIndex();
    Dm->ClientDataSetAdresskartei->removeRows(quelle, 1);
    // The next entry moves up into the same row. After deleting the last of five, min(4, 3) = 3
    // selects the one before it.
    GeheZu(std::min(z, Dm->Dataset->rowCount() - 1));
}

void TAdresskarteiDlg::Bearbeiten()
{
    if (AktuelleZeile() < 0)
        return;
    if (!Auswahl)
        PageControl->setCurrentWidget(TabAdresse);
    EditFeld[0]->setFocus();
}

// Writes the input fields to the current entry and lets it take its place in the list. Moving,
// sorting, inserting and closing all call it first. The current entry may have another row
// afterwards, so callers must ask for the row again.
void TAdresskarteiDlg::Uebernehmen()
{
    if (!FAktuell.isValid()) {
        // Without a current entry there is nothing to write, but a leftover mark for a new row is
        // removed.
        if (Dm->Dataset->NeueZeile() >= 0)
            Dm->Dataset->SetzeNeueZeile(-1);
        return;
    }
    const int z = AktuelleZeile();
    TAdresskarteiModell *m = Dm->ClientDataSetAdresskartei;
    // Works on a copy and replaces the row in one step with SetzeZeile. A text without a value
    // becomes an empty text here, unlike the markings.
    AddressCardRow r = m->Zeilen()[FAktuell.row()];
    for (size_t i = 0; i < 10; ++i) {
        r.texts[i] = EditFeld[i]->text();
        // A marking without a value stays so while it is left unchecked.
        if (CheckMarkierung[i]->isChecked() || r.marks[i])
            r.marks[i] = CheckMarkierung[i]->isChecked();
    }
    m->SetzeZeile(FAktuell.row(), r);
    // Now the entry takes its place in the order and the filter.
    Dm->Dataset->SetzeNeueZeile(-1);
    const int neu = AktuelleZeile();
    // If the changed entry no longer passes the filter it has no row, and the one now in its old
    // place is taken. If it was the last of three, min(2, 1) = 1 selects the new last one.
    GeheZu(neu >= 0 ? neu : std::min(z, Dm->Dataset->rowCount() - 1));
}

void TAdresskarteiDlg::Abbrechen()
{
    const int neu = Dm->Dataset->NeueZeile();
    // For an existing entry, discarding means showing the stored values again. An inserted one is
    // removed altogether.
    if (neu < 0) {
        zeigeEintrag();
        return;
    }
    const int z = AktuelleZeile();
    Dm->Dataset->SetzeNeueZeile(-1);
    // Emptied before the removal so that no current entry points to the discarded row; neu is
    // already its source row.
    FAktuell = QPersistentModelIndex();
    Dm->ClientDataSetAdresskartei->removeRows(neu, 1);
    GeheZu(std::min(z, Dm->Dataset->rowCount() - 1));
}

// The common end for OK and Close: QDialog::reject also goes through done, so closing stores the
// changes as well.
void TAdresskarteiDlg::done(int r)
{
    // When ZuMachen is set the data were not opened for use, so neither entries nor captions may
    // be written.
    if (!ZuMachen) {
        // The entry must be in the model before Speichern writes it out.
        Uebernehmen();
        SpeichereBezeichnungen();
        Dm->Speichern();
    }
    TDialogForm::done(r);
}

void AdresskarteiBearbeiten(QWidget *Owner)
{
    TAdresskarteiDlg dlg(Owner);
    dlg.exec();
}

// Hands the shell a function pointer, so it can open the card index without knowing this dialog
// class.
void RegistriereAdresskartei() { GlobalAdresskarteiZeigen = AdresskarteiBearbeiten; }
