// The two service-book form-choice dialogs on a calendar work made from a
// small date list: what they show, what they hand over on OK, the settings
// they keep, and the calendar work behind them.

#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/service_form_hook.h"
#include "tests/support/test_application.h"
#include "textmodules/church_calendar.h"
#include "wordproc/planner/planner_record.h"
#include "wordproc/ui/service_book_choice_dialog.h"
#include "wordproc/ui/service_book_first_dialog.h"
#include "wordproc/ui/service_book_second_dialog.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace servicebuch_test {

// An item of the date list: designation, date code, number and order key;
// the other fields tell their numbers.
QByteArray item(const char *Anlass, const char *Datum, const char *Id, const char *Ordnung)
{
    // Builds one line of 40 fields joined by '|'. Fields count from 1 in the calendar, so field n
    // sits at f[n - 1]: the occasion in f[5] is field(6).
    QList<QByteArray> f(40);
    f[0] = "A";
    // The code is either a distance from Easter or a fixed day and month: "O-7" falls on 29 March
    // in 2026, when Easter is 5 April, and "05.10" on 5 October in any year.
    f[1] = Datum;
    f[2] = "1";
    f[5] = Anlass;
    f[6] = QByteArray(Anlass) + "-7";
    f[7] = Id;
    f[8] = Ordnung;
    // Fields 10 to 15 become P1 to P6, one sermon text per series, so the text shown by a dialog
    // tells which series it picked. Fields 22 to 40 carry their own number instead, as in L35.
    for (int n = 10; n <= 15; ++n)
        f[n - 1] = "P" + QByteArray::number(n - 9);
    f[15] = QByteArray(Anlass) + "-16";
    f[16] = "Ev";
    f[17] = "Ep";
    f[18] = "AT";
    f[20] = QByteArray(Anlass) + "-21";
    for (int n = 22; n <= 40; ++n)
        f[n - 1] = "L" + QByteArray::number(n);
    return f.join('|');
}

// Looks at direct children alone, so buttons of a panel nested inside are left out.
QStringList radioTexte(TTavRadioPanel *P)
{
    QStringList r;
    for (TTavRadioButton *b : P->findChildren<TTavRadioButton *>(Qt::FindDirectChildrenOnly))
        r << b->text();
    return r;
}

// Finds a button by its Nummer, not by its place. Returns null if there is none, and the tests use
// the result at once, so the number has to exist in that panel.
TTavRadioButton *knopf(TTavRadioPanel *P, int Nummer)
{
    for (TTavRadioButton *b : P->findChildren<TTavRadioButton *>(Qt::FindDirectChildrenOnly))
        if (b->Nummer == Nummer)
            return b;
    return nullptr;
}

// Swaps the global loader, settings and message dialogs for its own and puts loader and settings
// back afterwards. The calendar is built on werk and declared after it, so it is destroyed first.
class ServiceBookDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        alterLader = GlobalLadeModulDateiInStream;
        alteKfg = GlobalState.FKfg;
        // The global pointer now refers to a member of this fixture, so it has to be reset before
        // the fixture goes away.
        GlobalState.FKfg = &kfg;
        // Messages are recorded instead of shown, so no test waits for a click and the text can be
        // checked later.
        meldungen = RegistriereAufzeichnendeTaskDialoge();
        desc.Kompname = QStringLiteral("Agende");
        desc.BibNr = 310;
        werk.FDesc = &desc;
        // Two items share 5 October on purpose: the first is what a dialog offers for that day,
        // the other is reached by asking for the day's second item.
        const QByteArray termine = "\xa7#\n" + item("Palmsonntag", "O-7", "20", "005") + "\n"
                                   + item("Ostersonntag", "O+0", "29", "010") + "\n"
                                   + item("Erntedank", "05.10", "25", "050") + "\n"
                                   + item("Erntedank zweit", "05.10", "5", "060") + "\n";
        // One line for no theme and 28 numbered ones make the 29 entries that the tests count.
        QByteArray themen = "<kein Thema>\n";
        for (int i = 1; i <= 28; ++i)
            themen += "Thema " + QByteArray::number(i)
                      + "\tBez\tT1\tT2\tT3\tT4\tT5\tT6\t-\t-\tEvT\n";
        // The texts are captured by value, because the local variables end with SetUp while the
        // loader stays in use for the whole test. Any other file name counts as not found.
        GlobalLadeModulDateiInStream = [termine, themen](const QString &Name, IWerk *,
                                                         QByteArray &S) {
            if (Name == u"Agende_Termine.txt")
                S = termine;
            else if (Name == u"Agende_Gottesdienstinhalt.txt")
                S = themen;
            else
                return false;
            return true;
        };
        // Comes after the loader is replaced, so the calendar can get its list from the texts
        // above.
        kalender = std::make_unique<TTerminKalenderWerk>(werk);
    }
    void TearDown() override
    {
        // The dialog runner goes back to a plain exec(), and the two service-book hooks are
        // cleared, so that nothing set by one test reaches the next.
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalTerminZivDlgAusfuehren = nullptr;
        GlobalTerminRurDlgAusfuehren = nullptr;
        GlobalLadeModulDateiInStream = alterLader;
        GlobalState.FKfg = alteKfg;
    }

    TKnfLowData kfg;
    TKnfLowData *alteKfg = nullptr;
    TLadeModulDateiInStream alterLader;
    std::shared_ptr<TTskDlgAufzeichnung> meldungen;
    TBibDesc desc;
    TTerminTxkp werk;
    std::unique_ptr<TTerminKalenderWerk> kalender;
};

TEST_F(ServiceBookDialogs, TheCalendarWorkGivesTheItemsOfADayAndTheYearsDates)
{
    TTerminKalenderWerk &k = *kalender;
    EXPECT_TRUE(k.selectDayItem(QDate(2026, 4, 5), false));
    EXPECT_EQ(k.field(6), QStringLiteral("Ostersonntag"));
    // Easter Sunday has no second item. The failed call must leave the current item alone, which
    // the unchanged field 6 shows.
    EXPECT_FALSE(k.selectDayItem(QDate(2026, 4, 5), true));
    EXPECT_EQ(k.field(6), QStringLiteral("Ostersonntag"));
    EXPECT_TRUE(k.selectDayItem(QDate(2025, 10, 5), true));
    EXPECT_EQ(k.field(6), QStringLiteral("Erntedank zweit"));
    EXPECT_FALSE(k.selectDayItem(QDate(2025, 10, 6), false));
    // The list starts with an empty entry, the choice of no occasion.
    EXPECT_EQ(AnlassListe(k),
              (QStringList{QString(), QStringLiteral("Palmsonntag"), QStringLiteral("Ostersonntag"),
                           QStringLiteral("Erntedank"), QStringLiteral("Erntedank zweit")}));
    const ServiceBookYearDates j = k.yearDates(2026);
    EXPECT_EQ(j.Easter, QDate(2026, 4, 5));
    EXPECT_EQ(j.FirstAdvent, QDate(2026, 11, 29));
    EXPECT_EQ(j.November16, QDate(2026, 11, 16));
    // The given date supplies the year: Easter 2025 is 20 April, so "O-7" gives 13 April.
    EXPECT_EQ(AnlassDatumImJahr(k, QDate(2025, 1, 1), QStringLiteral("Palmsonntag")),
              QDate(2025, 4, 13));
    // The 28 themes plus the line for none.
    EXPECT_EQ(ThemenDateiLesen(werk).size(), 29);
}

TEST_F(ServiceBookDialogs, TheSecondBookFollowsDateOccasionAndFormAndKeepsItsForm)
{
    // Both settings are made before the dialog exists, and it must open with them: the third form
    // selected and the box for text suggestions ticked.
    kfg.SetInt(kiAgendeBForm, 2);
    kfg.Termine.VorlageAusgefuellt = true;
    TTerminRurDlg d(nullptr, kalender.get());
    // The start date has to be set before Zeigen, which fills the dialog from it.
    d.Startdatum = QDate(2026, 3, 29); // Palm Sunday
    d.Zeigen();
    EXPECT_TRUE(d.CheckTextvorschlaege->isChecked());
    EXPECT_EQ(d.ComboForm->currentIndex(), 2);
    EXPECT_EQ(d.ComboAnlass->currentText(), QStringLiteral("Palmsonntag"));
    EXPECT_EQ(d.TerminRur->FormulareTeile,
              QStringLiteral("AM-A-K.txt;AM-B1-oT.txt;AM-C.txt;AM-D.txt;"));
    // 2026 is the church year of series VI; from E - 35 on, "Wa" and "Wb" are offered.
    EXPECT_EQ(d.ComboReihe->count(), 8);
    EXPECT_EQ(d.ComboReihe->currentText(), QStringLiteral("VI"));
    // Series VI takes the sixth sermon text, P6, which is field 15 of the item.
    EXPECT_EQ(d.LabelPredigttext->text(), QStringLiteral(" P6"));
    EXPECT_EQ(d.LabelLesungen->text(), QStringLiteral(" L35 / L36"));
    EXPECT_TRUE(d.LabelLesungen->toolTip().contains(u"Die Stelle ohne * ist der Hauptvorschlag."));
    EXPECT_EQ(d.LabelSync->text(), QStringLiteral("="));
    // isVisibleTo asks whether the button would show if the dialog did, so the check does not
    // depend on a window being on screen.
    EXPECT_FALSE(d.BtnOk->isVisibleTo(&d));

    // The occasion moves the date to its day of the year; the series follows.
    d.ComboAnlass->setCurrentIndex(d.ComboAnlass->findText(QStringLiteral("Erntedank")));
    EXPECT_EQ(d.DateEditDatum->date(), QDate(2026, 10, 5));
    // In October the list is one entry shorter than before Easter, and the first form part changes
    // from AM-A-K to AM-A.
    EXPECT_EQ(d.ComboReihe->count(), 7);
    EXPECT_EQ(d.TerminRur->FormulareTeile,
              QStringLiteral("AM-A.txt;AM-B1-oT.txt;AM-C.txt;AM-D.txt;"));

    // Baptism takes the creed choice away.
    d.ComboForm->setCurrentIndex(0);
    // The click also sets the creed panel to its entry 2 while locking it, so an earlier choice
    // cannot reach the form parts.
    knopf(d.PanelTaufe, 1)->click();
    EXPECT_FALSE(d.PanelBekenntnis->isEnabled());
    EXPECT_EQ(d.PanelBekenntnis->ItemIndex(), 2);
    EXPECT_EQ(d.TerminRur->FormulareTeile, QStringLiteral("PG-A.txt;PG-B4-mTvP.txt;PG-D.txt;"));

    d.BtnFertigstellen->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.FormulareTeile, QStringLiteral("PG-A.txt;PG-B4-mTvP.txt;PG-D.txt;"));
    EXPECT_EQ(d.TerminWahl, QDate(2026, 10, 5));
    // The result joins date, weekday, series, occasion, sermon text and fields 7 and 16 of the
    // item, then a dash, the mark RuR, field 21 and the two readings. 5 October 2026 is a Monday
    // in series 6, hence "Mo|6" and P6.
    EXPECT_EQ(d.Rueckgabe,
              QStringLiteral("05.10.2026|Mo|6|Erntedank|P6|Erntedank-7|Erntedank-16|-|RuR|"
                             "Erntedank-21|L35|L36|"));
    // Finishing stores the chosen form, so the 2 set at the start has become 0.
    EXPECT_EQ(kfg.GetInt(kiAgendeBForm), 0);

    // A form of index 3 or more leaves the setting as it is.
    d.ComboForm->setCurrentIndex(6);
    d.BtnFertigstellen->click();
    EXPECT_EQ(d.FormulareTeile, QStringLiteral("Krankensegnung.txt;"));
    EXPECT_EQ(kfg.GetInt(kiAgendeBForm), 0);
}

TEST_F(ServiceBookDialogs, TheSecondBookInDateOnlyModeAsksForTheDateAlone)
{
    TTerminRurDlg d(nullptr, kalender.get());
    d.NurDatum = true;
    // In this mode the dialog takes its date from NurDatumTermin; Startdatum is not set here.
    d.NurDatumTermin = QDate(2025, 10, 5);
    d.Zeigen();
    EXPECT_FALSE(d.PanelForm->isVisibleTo(&d));
    EXPECT_FALSE(d.BtnFertigstellen->isVisibleTo(&d));
    EXPECT_TRUE(d.BtnOk->isVisibleTo(&d));
    EXPECT_EQ(d.DateEditDatum->date(), QDate(2025, 10, 5));
    EXPECT_EQ(d.ComboAnlass->currentText(), QStringLiteral("Erntedank"));
    // Without synchronising the occasion leaves the date alone.
    d.BtnSyncAus->click();
    EXPECT_FALSE(d.TerminRur->isDatumSynchonisiert);
    d.ComboAnlass->setCurrentIndex(d.ComboAnlass->findText(QStringLiteral("Ostersonntag")));
    EXPECT_EQ(d.DateEditDatum->date(), QDate(2025, 10, 5));
    d.BtnOk->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_TRUE(d.Rueckgabe.startsWith(QStringLiteral("05.10.2025|So|5|Ostersonntag|")));
}

TEST_F(ServiceBookDialogs, TheFirstBookAsksForABaseFormAndBuildsItsParts)
{
    // A value of -1 means that no base form has been chosen yet. The dialog then reports it on
    // opening and keeps the button for the next page locked until a choice is made.
    kfg.SetInt(kiAgendeAFaGrundform, -1);
    TTerminZivDlg d(nullptr, kalender.get(), ThemenDateiLesen(werk));
    d.Startdatum = QDate(2025, 10, 5);
    d.Zeigen();
    ASSERT_FALSE(meldungen->Aufrufe.empty());
    EXPECT_EQ(meldungen->Aufrufe.back().Msg,
              QStringLiteral("Sie müssen zwischen Grundform I und Grundform II wählen bevor Sie "
                             "weiterarbeiten können"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Auswahl eines Formulars zu einem Gottesdienst"));
    EXPECT_EQ(d.ComboAnlass->currentText(), QStringLiteral("Erntedank"));
    EXPECT_EQ(d.ComboReihe->currentText(), QStringLiteral("V"));
    // 2025 belongs to series V, so the fifth sermon text is shown, from field 14.
    EXPECT_EQ(d.LabelPredigttext->text(), QStringLiteral(" P5"));
    EXPECT_EQ(d.ComboThema->count(), 29);
    EXPECT_EQ(d.ComboForm->count(), 19);
    EXPECT_EQ(radioTexte(d.PanelGF1B), ZivGF1TeilB());
    EXPECT_FALSE(d.BtnWeiter->isEnabled());
    EXPECT_FALSE(d.BtnFertigstellen->isVisibleTo(&d));

    knopf(d.PanelGrundform, 0)->click();
    knopf(d.PanelAbendmahl, 1)->click();
    EXPECT_TRUE(d.BtnWeiter->isEnabled());
    d.BtnWeiter->click();
    EXPECT_EQ(d.Seiten->currentIndex(), 1);
    EXPECT_EQ(d.PanelGF1C->ItemIndex(), 0);
    EXPECT_TRUE(d.BtnFertigstellen->isVisibleTo(&d));
    EXPECT_TRUE(d.BtnZurueck->isEnabled());
    // Standard: the part buttons are locked.
    EXPECT_FALSE(knopf(d.PanelGF1A, 2)->isEnabled());
    // Leaving the standard unlocks the buttons of part A, but button 2 of part B stays locked, so
    // the parts are not released all together.
    knopf(d.PanelGF1Standard, 1)->click();
    EXPECT_TRUE(knopf(d.PanelGF1A, 2)->isEnabled());
    EXPECT_FALSE(knopf(d.PanelGF1B, 2)->isEnabled());
    knopf(d.PanelGF1A, 2)->click();
    // While choosing, the parts are bare numbers with commas. Button 2 of part A gives 302a; going
    // back to button 0 gives 300a, and finishing turns each number into a file name, 300a into
    // F300a.txt, joined by semicolons.
    EXPECT_EQ(d.Wahl->FormulareTeile, QStringLiteral("302a,310p,321,330"));
    knopf(d.PanelGF1A, 0)->click();

    d.CheckTextvorschlaege->setChecked(true);
    d.BtnFertigstellen->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.FormulareTeile, QStringLiteral("F300a.txt;F310p.txt;F321.txt;F330.txt"));
    EXPECT_TRUE(d.VorlageAusgefuellt);
    EXPECT_EQ(d.TerminWahl, QDate(2025, 10, 5));
    // This book has eleven fields where the second has more: the theme is the eighth, the mark ZIv
    // the ninth, and the last one, for the form's name, is blank here.
    EXPECT_EQ(d.Rueckgabe,
              QStringLiteral("05.10.2025|So|5|Erntedank|P5|Erntedank-7|Erntedank-16|<kein "
                             "Thema>|ZIv|Erntedank-21| "));
    EXPECT_EQ(kfg.GetInt(kiAgendeAFaGrundform), 0);
}

TEST_F(ServiceBookDialogs, TheFirstBookKeepsTheFormOfADateField)
{
    kfg.SetInt(kiAgendeAFaGrundform, 1);
    TTerminZivDlg d(nullptr, kalender.get(), ThemenDateiLesen(werk));
    d.NurDatum = true;
    d.NurDatumTermin = QDate(2026, 4, 5);
    // The name of the form comes in from the date field. The dialog offers no form choice in this
    // mode and must hand the name back unchanged in field 11.
    d.NurDatumForm = QStringLiteral("Thomasmesse");
    d.Zeigen();
    // With a base form stored in the settings there is nothing to ask, so no message may appear.
    EXPECT_TRUE(meldungen->Aufrufe.empty());
    EXPECT_FALSE(d.Seite0Unten->isVisibleTo(&d));
    EXPECT_TRUE(d.BtnOk->isVisibleTo(&d));
    EXPECT_FALSE(d.BtnWeiter->isVisibleTo(&d));
    EXPECT_EQ(d.ComboAnlass->currentText(), QStringLiteral("Ostersonntag"));
    d.BtnOk->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_TRUE(d.VorlageAusgefuellt);
    EXPECT_EQ(TerminFeld(d.Rueckgabe, 11), QStringLiteral("Thomasmesse"));
    EXPECT_EQ(TerminFeld(d.Rueckgabe, 4), QStringLiteral("Ostersonntag"));
}

TEST_F(ServiceBookDialogs, TheMainWindowsHooksRunTheDialogs)
{
    RegistriereServicebuchDialoge();
    ASSERT_TRUE(GlobalTerminZivDlgAusfuehren);
    ASSERT_TRUE(GlobalTerminRurDlgAusfuehren);
    // Stands in for the modal loop: it works out which dialog it was given, opens and finishes it
    // as a user would, and returns its result. Zeigen is called by hand because exec() never runs.
    GlobalDialogAusfuehren = [](QDialog &D) {
        if (auto *r = dynamic_cast<TTerminRurDlg *>(&D)) {
            r->Zeigen();
            r->BtnFertigstellen->click();
        } else if (auto *z = dynamic_cast<TTerminZivDlg *>(&D)) {
            z->Zeigen();
            // Entry 10 is a form of its own: it yields the single file F451.txt and its name
            // Thomasmesse in field 11.
            z->ComboForm->setCurrentIndex(10);
            z->BtnFertigstellen->click();
        }
        return D.result();
    };
    TTerminDlgErgebnis e;
    e.Termin = QDate(2025, 10, 5);
    ASSERT_TRUE(GlobalTerminRurDlgAusfuehren(nullptr, e));
    EXPECT_EQ(e.TerminWahl, QDate(2025, 10, 5));
    EXPECT_EQ(TerminFeld(e.Rueckgabe, 9), QStringLiteral("RuR"));
    EXPECT_FALSE(e.FormulareTeile.isEmpty());

    TTerminDlgErgebnis z;
    // No item of the date list falls on 12 October 2025, so the dialog must also finish for a day
    // without an occasion.
    z.Termin = QDate(2025, 10, 12);
    ASSERT_TRUE(GlobalTerminZivDlgAusfuehren(nullptr, z));
    EXPECT_EQ(z.FormulareTeile, QStringLiteral("F451.txt"));
    EXPECT_EQ(TerminFeld(z.Rueckgabe, 11), QStringLiteral("Thomasmesse"));

    // A cancelled dialog makes the hook return false, and the caller's result must stay empty.
    GlobalDialogAusfuehren = [](QDialog &) { return int(QDialog::Rejected); };
    TTerminDlgErgebnis nein;
    EXPECT_FALSE(GlobalTerminRurDlgAusfuehren(nullptr, nein));
    EXPECT_TRUE(nein.Rueckgabe.isEmpty());
}

} // namespace servicebuch_test
