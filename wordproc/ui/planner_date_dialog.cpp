/*
 * Lists calendar days with their liturgical occasions and turns the chosen row into a planner
 * record. TagListeBauen picks the rows from a start date on, TagDatenHolen looks up what one row
 * shows, and TTerminDlg pages through the dates by moving TopDatum and building the list afresh.
 * Each change of the current row passes through ZeileUebernehmen, which keeps the result fields up
 * to date, so closing the dialog needs no further collecting. Zeigen must run before the dialog is
 * shown, which exec sees to, and TerminDlgAusfuehren wraps the whole for a caller.
 */
#include "wordproc/ui/planner_date_dialog.h"

#include "bibhandler/export/calendar_texts.h"
#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_record.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "core/message_dialogs.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/service_form_hook.h"
#include "wordproc/planner/planner_record.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t kBibNrLeseordnungDlg = 133;
constexpr int kTageHoechstens = 1001;
constexpr int kZeilenGelistet = 21;
constexpr int kZeilenHoehe = 18;
constexpr int kZeilenSichtbar = 14;

TDateTime alsTDateTime(QDate D) { return KalenderDatum(D.year(), D.month(), D.day()); }

// Gives an invalid QDate when the value cannot be split into a date; Blaettern_ relies on that to
// refuse a step.
QDate alsQDate(TDateTime T)
{
    int j = 0, m = 0, t = 0;
    return DatumAufloesen(T, j, m, t) ? QDate(j, m, t) : QDate();
}

// Just A to Z count. The null character that lesejahrBuchstabe returns for a day without an
// occasion therefore fails the test, as a weekday's small letter does.
bool istGross(QChar C) { return C >= u'A' && C <= u'Z'; }

// The first occasion's reading-year letter of a day; 0 for a day without one.
QChar lesejahrBuchstabe(TTerminTxkp &Werk, QDate Datum)
{
    const int tag = TagImJahr(alsTDateTime(Datum));
    if (tag < 1 || tag > 366)
        return {};
    const TAnlass &a =
        Werk.HoleFeiertagfeld(Datum.year())->Liste[size_t(tag - 1)][TAnlassAmTag::erst];
    if (a.Art == 0)
        return {};
    // AktLeseJahr reads the list's current item, so SetItem has to come first. The position in the
    // shared Terminliste stays moved afterwards.
    Werk.Terminliste.SetItem(a.Index);
    return Werk.Terminliste.AktLeseJahr();
}

// The lowest byte is red: 0xC0C0FF gives red 255, green 192, blue 192, a light red.
QColor ausBgr(int Farbe) { return QColor(Farbe & 0xFF, (Farbe >> 8) & 0xFF, (Farbe >> 16) & 0xFF); }

TTerminTxkp *geladenesPeriodikum()
{
    if (!GlobalBibHandler)
        return nullptr;
    // An index of 0 means that no such work was found. The cast also gives null when the work
    // found is of another class.
    const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(kBibNrLeseordnungDlg);
    return u ? dynamic_cast<TTerminTxkp *>(GlobalBibHandler->GetBibel(u)) : nullptr;
}

} // namespace

TTagListe TagListeBauen(TTerminTxkp &Werk, QDate TopDatum, bool NurFeiertage)
{
    TTagListe liste;
    QDate d = TopDatum;
    // The row limit is tested per day, not per row. With 20 rows listed, a day with two occasions
    // still adds both, which makes 22, the value of kTagListeMax. The day limit ends the search
    // when the filter finds too few feast days.
    for (int i = 0; i < kTageHoechstens && int(liste.size()) < kZeilenGelistet && d.isValid();
         ++i, d = d.addDays(1)) {
        const int tag = TagImJahr(alsTDateTime(d));
        if (tag < 1 || tag > 366)
            break; // outside the calendar's years
        // The first occasion alone decides whether a day passes the filter; a second occasion of a
        // passing day is listed whatever its own letter is.
        if (NurFeiertage && !istGross(lesejahrBuchstabe(Werk, d)))
            continue;
        liste.push_back({d, d.year(), tag - 1, TAnlassAmTag::erst});
        const TTagesEintrag &e = Werk.HoleFeiertagfeld(d.year())->Liste[size_t(tag - 1)];
        if (e[TAnlassAmTag::zweit].Art != 0)
            liste.push_back({d, d.year(), tag - 1, TAnlassAmTag::zweit});
    }
    return liste;
}

// Looks the occasion up again from the year, day number and occasion kept in the row. A day number
// outside 0 to 365 or an empty occasion gives a default result: empty texts and no feast day.
TTagDaten TagDatenHolen(TTerminTxkp &Werk, const TTagEintrag &Eintrag)
{
    TTagDaten r;
    if (Eintrag.Nr < 0 || Eintrag.Nr >= 366)
        return r;
    const TAnlass &a =
        Werk.HoleFeiertagfeld(Eintrag.Jahr)->Liste[size_t(Eintrag.Nr)][Eintrag.AnlassAmTag];
    if (a.Art == 0)
        return r;
    QString lj;
    Werk.Terminliste.HoleGvDaten(a.Index, r.Vorlage, lj, r.Stellen, r.Bezeichnung);
    // The raw letter must be tested here, because LesejahrAnzeige turns it into display text in
    // the next step, "z" into "ab" for instance.
    r.Feiertag = !lj.isEmpty() && istGross(lj.at(0));
    r.Lesejahr = LesejahrAnzeige(lj);
    // Only Sundays and feast days have templates; and a template names a
    // file, so only a letter or digit can end it.
    if (!r.Feiertag || r.Vorlage.isEmpty() || !r.Vorlage.back().isLetterOrNumber()
        || r.Vorlage.back().unicode() > 127)
        r.Vorlage.clear();
    return r;
}

int TagHintergrund(const TTagEintrag &Eintrag, const TTagDaten &Daten)
{
    // The weekday goes before the feast: a feast on a Saturday keeps the Saturday colour, and just
    // Monday to Friday ask for Feiertag.
    switch (Eintrag.Datum.dayOfWeek()) {
    case Qt::Sunday:
        return 0xC0C0FF;
    case Qt::Saturday:
        return 0xC0FFC0;
    default:
        return Daten.Feiertag ? 0xE0FFFF : 0xFFFFFF;
    }
}

TTerminDlg::TTerminDlg(QWidget *AOwner, TTerminTxkp *Werk) : TDialogForm(AOwner)
{
    setObjectName(QStringLiteral("TerminDlg"));
    setWindowTitle(QStringLiteral("Termine Katholische Leseordnung"));
    TerminTxkp = Werk ? Werk : geladenesPeriodikum();
    // A work handed in by the caller is used as it stands; the list is fetched and revised just
    // for a work found here.
    if (TerminTxkp && !Werk)
        TerminTxkp->TerminListeHolenUndUeberarbeiten();

    auto *layout = new QVBoxLayout(this);
    auto *blaettern = new QHBoxLayout;
    const char *namen[] = {"Jahr", "Monat", "Woche", "Tag"};
    // Buttons 0 to 3 go back and 4 to 7 forward, and i % 4 is the step. Button 6 is thus "Woche
    // >", named ButtonVorWoche, and calls Blaettern_(2, true).
    for (int i = 0; i < 8; ++i) {
        const bool vor = i >= 4;
        const QString name = QString::fromLatin1(namen[i % 4]);
        auto *b = new QPushButton(vor ? name + QStringLiteral(" >") : QStringLiteral("< ") + name,
                                  this);
        b->setObjectName((vor ? QStringLiteral("ButtonVor") : QStringLiteral("ButtonZurueck"))
                         + name);
        // The step comes at the press, again after 500 ms, then every 100 ms.
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(500);
        b->setAutoRepeatInterval(100);
        connect(b, &QPushButton::pressed, this, [this, b, i, vor] {
            DownButton = b;
            Blaettern_(i % 4, vor);
        });
        // Auto-repeat emits released and pressed again at each repeat while the button stays down.
        // Testing isDown keeps DownButton set until the real release.
        connect(b, &QPushButton::released, this, [this, b] {
            if (!b->isDown() && DownButton == b)
                DownButton = nullptr;
        });
        Blaettern[size_t(i)] = b;
    }
    for (int i = 0; i < 4; ++i)
        blaettern->addWidget(Blaettern[size_t(i)]);
    blaettern->addStretch();
    for (int i = 4; i < 8; ++i)
        blaettern->addWidget(Blaettern[size_t(i)]);
    layout->addLayout(blaettern);

    Grid = new QTableWidget(0, 4, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Wt"),
                                     QStringLiteral("Lj"), QStringLiteral("Bezeichnung")});
    const int breiten[] = {70, 25, 35, 393};
    for (int i = 0; i < 4; ++i)
        Grid->setColumnWidth(i, breiten[i]);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(kZeilenHoehe);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setMinimumHeight(kZeilenHoehe * kZeilenSichtbar
                           + Grid->horizontalHeader()->sizeHint().height() + 4);
    // The choice follows the selection, whether or not the row is painted.
    connect(Grid, &QTableWidget::currentCellChanged, this,
            [this](int Zeile, int, int, int) { ZeileUebernehmen(Zeile); });
    layout->addWidget(Grid, 1);

    EditStellen = new QLineEdit(this);
    EditStellen->setObjectName(QStringLiteral("EditStellen"));
    EditStellen->setReadOnly(true);
    layout->addWidget(EditStellen);

    auto *checks = new QHBoxLayout;
    CheckNurFeiertage = new QCheckBox(QStringLiteral("Nur &Sonn- und Feiertage"), this);
    CheckNurFeiertage->setObjectName(QStringLiteral("CheckNurFeiertage"));
    // While Zeigen loads the stored setting, a rebuild would work with a TopDatum not set yet;
    // Zeigen builds the list itself afterwards.
    connect(CheckNurFeiertage, &QCheckBox::toggled, this, [this] {
        if (!FZeigen)
            ListeNeuAufbauen();
    });
    CheckVorlageAusgefuellt = new QCheckBox(QStringLiteral("&Vorlage ausgefüllt"), this);
    CheckVorlageAusgefuellt->setObjectName(QStringLiteral("CheckVorlageAusgefuellt"));
    checks->addWidget(CheckNurFeiertage);
    checks->addWidget(CheckVorlageAusgefuellt);
    checks->addStretch();
    layout->addLayout(checks);

    auto *knoepfe = new QHBoxLayout;
    ButtonEucharistie = new QPushButton(QStringLiteral("&Eucharistiefeier "), this);
    ButtonEucharistie->setObjectName(QStringLiteral("ButtonEucharistie"));
    ButtonWortGottes = new QPushButton(QStringLiteral("&Wort-Gottes-Feier "), this);
    ButtonWortGottes->setObjectName(QStringLiteral("ButtonWortGottes"));
    ButtonWochentage = new QPushButton(QStringLiteral("W&ochentage"), this);
    ButtonWochentage->setObjectName(QStringLiteral("ButtonWochentage"));
    for (QPushButton *b : {ButtonEucharistie, ButtonWortGottes, ButtonWochentage}) {
        connect(b, &QPushButton::clicked, this, [this, b] { VorlageGewaehlt(b); });
        knoepfe->addWidget(b);
    }
    knoepfe->addStretch();
    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(1); });
    auto *abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("ButtonAbbruch"));
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    knoepfe->addWidget(ButtonOk);
    knoepfe->addWidget(abbruch);
    layout->addLayout(knoepfe);
    resize(560, 420);
}

// Both settings are stored whichever way the dialog was closed, by Abbruch too. The check boxes
// can still be read here, as child widgets are deleted later, in the base class destructor.
TTerminDlg::~TTerminDlg()
{
    // A dialog that never showed leaves the settings as they were.
    if (TKnfLowData *k = GlobalState.FKfg; k && FGezeigt) {
        k->Termine.NurFeiertage = CheckNurFeiertage->isChecked();
        k->Termine.VorlageAusgefuellt = CheckVorlageAusgefuellt->isChecked();
    }
}

// Loads the stored settings, sets the start date and shows the buttons that fit the mode. FZeigen
// holds back the check box handler meanwhile, and FGezeigt allows the destructor to store the
// settings.
void TTerminDlg::Zeigen()
{
    FZeigen = true;
    FGezeigt = true;
    if (const TKnfLowData *k = GlobalState.FKfg) {
        CheckNurFeiertage->setChecked(k->Termine.NurFeiertage);
        CheckVorlageAusgefuellt->setChecked(k->Termine.VorlageAusgefuellt);
    }
    if (!Termin.isValid())
        Termin = QDate::currentDate();
    AktDatum = TopDatum = Termin;
    CheckVorlageAusgefuellt->setVisible(IsVorlagen);
    ButtonWochentage->setVisible(IsVorlagen && IsWochentage);
    ButtonOk->setVisible(!IsVorlagen);
    // Hidden before the list is built: ListeNeuAufbauen selects a row, and ZeileUebernehmen shows
    // both buttons again when that row has a template.
    ButtonEucharistie->setVisible(false);
    ButtonWortGottes->setVisible(false);
    ListeNeuAufbauen();
    FZeigen = false;
}

int TTerminDlg::exec()
{
    if (!TerminTxkp) {
        SetzeFehlerMitText(feKeinWerk, windowTitle());
        ZeigeUndLoescheFehler(parentWidget());
        return QDialog::Rejected;
    }
    Zeigen();
    return TDialogForm::exec();
}

void TTerminDlg::Blaettern_(int Art, bool Vor)
{
    if (!TopDatum.isValid())
        return;
    const int r = Vor ? 1 : -1;
    // The step works on a copy, so TopDatum keeps its old value when the new date turns out to lie
    // outside the calendar.
    TDateTime t = alsTDateTime(TopDatum);
    switch (Art) {
    case 0:
        JahreAddieren(t, r);
        break;
    case 1:
        MonateAddieren(t, r);
        break;
    case 2:
        TageAddieren(t, 7 * r);
        break;
    default: {
        TageAddieren(t, r);
        // With the filter on, a day step goes on to the next feast day. Forward from a Sunday it
        // passes Monday and the other weekdays up to the next day with a capital letter, otherwise
        // the list would start with the same feast day several times.
        if (TerminTxkp && CheckNurFeiertage->isChecked())
            for (int i = 0;
                 i < kTageHoechstens && !istGross(lesejahrBuchstabe(*TerminTxkp, alsQDate(t))); ++i)
                TageAddieren(t, r);
        break;
    }
    }
    const QDate neu = alsQDate(t);
    // The calendar knows its years only; beyond them the list stays.
    if (!neu.isValid() || neu.year() < kKalenderErstesJahr || neu.year() > kKalenderLetztesJahr)
        return;
    TopDatum = neu;
    ListeNeuAufbauen();
}

void TTerminDlg::ListeNeuAufbauen()
{
    // The selection keeps its row number, not its date. If row 18 was current and just 5 rows are
    // left, row 4 is chosen; without a current row it is row 0.
    const int alt = std::max(0, Grid->currentRow());
    TagListe = TerminTxkp ? TagListeBauen(*TerminTxkp, TopDatum, CheckNurFeiertage->isChecked())
                          : TTagListe();
    // Emptying and filling the grid would otherwise report row changes halfway through and call
    // ZeileUebernehmen. Since the signal is blocked for the selection below as well, that method
    // is called directly.
    const QSignalBlocker sperre(Grid);
    Grid->clearContents();
    Grid->setRowCount(int(TagListe.size()));
    for (int z = 0; z < int(TagListe.size()); ++z)
        zeileZeichnen(z);
    if (!TagListe.empty()) {
        const int zeile = std::min(alt, int(TagListe.size()) - 1);
        Grid->setCurrentCell(zeile, 0);
        ZeileUebernehmen(zeile);
    } else {
        ZeileUebernehmen(-1);
    }
}

// Needs TerminTxkp, which is certain here because TagListe stays empty without a work. The grid
// takes ownership of the items.
void TTerminDlg::zeileZeichnen(int Zeile)
{
    const TTagEintrag &e = TagListe[size_t(Zeile)];
    const TTagDaten d = TagDatenHolen(*TerminTxkp, e);
    const QString texte[] = {TerminDatumText(e.Datum), TerminWochentag(e.Datum), d.Lesejahr,
                             TerminTextVorZusatz(d.Bezeichnung)};
    const QColor hintergrund = ausBgr(TagHintergrund(e, d));
    for (int s = 0; s < 4; ++s) {
        auto *item = new QTableWidgetItem(texte[s]);
        item->setBackground(hintergrund);
        Grid->setItem(Zeile, s, item);
    }
}

void TTerminDlg::ZeileUebernehmen(int Zeile)
{
    // An empty list arrives here as -1. The result texts are cleared so that no earlier row is
    // handed over, while AktDatum keeps its value.
    if (Zeile < 0 || Zeile >= int(TagListe.size()) || !TerminTxkp) {
        Rueckgabe.clear();
        Tageszeit.clear();
        EditStellen->clear();
        ButtonEucharistie->setVisible(false);
        ButtonWortGottes->setVisible(false);
        return;
    }
    const TTagEintrag &e = TagListe[size_t(Zeile)];
    const TTagDaten d = TagDatenHolen(*TerminTxkp, e);
    Tageszeit = TerminTageszeit(d.Bezeichnung);
    Rueckgabe = TerminKathBauen(e.Datum, d.Lesejahr, d.Bezeichnung, d.Stellen);
    AktDatum = e.Datum;
    // Rueckgabe keeps the "+" between the passages; the replacement changes this copy for display
    // alone.
    QString stellen = d.Stellen;
    EditStellen->setText(stellen.replace(u'+', u';'));
    const bool vorlagen = IsVorlagen && !d.Vorlage.isEmpty();
    ButtonEucharistie->setText(QStringLiteral("&Eucharistiefeier ") + d.Vorlage);
    ButtonWortGottes->setText(QStringLiteral("&Wort-Gottes-Feier ") + d.Vorlage);
    ButtonEucharistie->setVisible(vorlagen);
    ButtonWortGottes->setVisible(vorlagen);
}

void TTerminDlg::VorlageGewaehlt(QPushButton *Knopf)
{
    if (Knopf == ButtonWochentage) {
        Vorlage = QStringLiteral("E9");
    } else {
        // The code is read from the caption that ZeileUebernehmen set: "&Wort-Gottes-Feier 3"
        // gives "W3". The "&" has to go first, or it would be taken as the first letter.
        const QString text = Knopf->text().remove(u'&');
        Vorlage = text.left(1) + text.right(1);
    }
    done(1);
}

bool TerminDlgAusfuehren(QWidget *Owner, TTerminDlgErgebnis &Ergebnis)
{
    TTerminDlg d(Owner);
    d.Termin = Ergebnis.Termin.isValid() ? Ergebnis.Termin : QDate::currentDate();
    d.IsVorlagen = Ergebnis.IsVorlagen;
    if (!d.TerminTxkp) {
        d.exec(); // reports the missing work
        return false;
    }
    // Results are copied after code 1 alone, which both OK and the template buttons give. After a
    // cancel, Ergebnis is left as the caller passed it.
    if (GlobalDialogAusfuehren(d) != 1)
        return false;
    Ergebnis.Rueckgabe = d.Rueckgabe;
    Ergebnis.TerminWahl = d.AktDatum;
    Ergebnis.Vorlage = d.Vorlage;
    Ergebnis.Tageszeit = d.Tageszeit;
    Ergebnis.VorlageAusgefuellt = d.CheckVorlageAusgefuellt->isChecked();
    return true;
}
