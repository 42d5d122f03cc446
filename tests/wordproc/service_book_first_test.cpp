// The first service book's choice: the part lists of the base forms and the
// special forms, the postfixes of the occasion, the enabling rules of the
// parts, the theme and the planner record.

#include "tests/wordproc/service_book_calendar_fixture.h"
#include "wordproc/planner/planner_record.h"
#include "wordproc/planner/service_book_first.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace ziv_test {

using service_book_test::Kalender;

// An occasion with its number (field 8), preaching texts by series and the
// three readings.
std::map<int, QString> anlass(const QString &Name, const QString &Id)
{
    // Fields 7, 16 and 21 carry the name with their own number behind it, so an expected record
    // shows which field a word came from: "Erntedank-16" is field 16, not the name in field 6.
    std::map<int, QString> f{{6, Name},          {7, Name + "-7"}, {8, Id},    {16, Name + "-16"},
                             {21, Name + "-21"}, {17, "Ev"},       {18, "Ep"}, {19, "AT"}};
    // Fields 10 to 15 become P1 to P6, so series index n reads field 10 + n: index 1 gives field
    // 11, which holds "P2".
    for (int n = 10; n <= 15; ++n)
        f[n] = QStringLiteral("P%1").arg(n - 9);
    return f;
}

// 29 theme lines: line 0 for none, the rest with their words by TABs.
QStringList themen()
{
    QStringList r{QStringLiteral("<kein Thema>")};
    for (int i = 1; i <= 28; ++i)
        r << QStringLiteral("Thema %1\tBez %1\tT1\tT2\tT3\tT4\tT5\tT6\t\t-\tEvT\tEpT\tAtT").arg(i);
    return r;
}

// k stands before c because members are built in this order and c is given k's address. The two
// occasions lie in different calendar years, which the test that searches a date by its occasion
// relies on. The constructor writes the date first and then calls DatumGeaendert, which takes over
// the occasion of that day.
struct Wahl {
    Kalender k;
    FirstServiceBookChoice c{&k, themen()};
    Wahl()
    {
        k.amTag(QDate(2025, 10, 5), k.item(anlass(QStringLiteral("Erntedank"), "25")));
        k.amTag(QDate(2026, 4, 2), k.item(anlass(QStringLiteral("Gründonnerstag"), "29")));
        c.Datum = QDate(2025, 10, 5);
        c.DatumGeaendert();
    }
    // The panels of page 0 as the user sets them.
    void setze(int Tag, int Nummer) { c.PanelGesetzt(0, Tag, Nummer); }
};

// With the standard choice no part has to be picked: base form, form and communion alone give the
// four parts. Communion accounts for 321 and for 330 in place of 340.
TEST(ServiceBookFirst, BaseFormOneWithCommunionGivesItsPartsAndFiles)
{
    Wahl w;
    EXPECT_EQ(w.c.Anlass, QStringLiteral("Erntedank"));
    EXPECT_EQ(w.c.Akt_Id, 25);
    w.setze(zpGrundform, 0);
    w.setze(zpGF1Form, 0);
    w.setze(zpStandardAuswahl, 0);
    w.setze(zpAbendmahl, 1);
    EXPECT_EQ(w.c.FormulareTeile, QStringLiteral("300a,310p,321,330"));
    w.c.Fertigstellen();
    // Fertigstellen rewrites the same field, from part numbers with commas to file names with
    // semicolons, so the numbers can only be read before it is called.
    EXPECT_EQ(w.c.FormulareTeile, QStringLiteral("F300a.txt;F310p.txt;F321.txt;F330.txt"));
    EXPECT_EQ(ZivTeileAlsDateien(QStringLiteral("300a,313p,321,340")),
              QStringLiteral("F300a.txt;F313p.txt;F321.txt;F340.txt"));
    // An empty list must stay empty and not turn into a lone "F.txt".
    EXPECT_EQ(ZivTeileAlsDateien(QString()), QString());
}

// The numbers are a base plus the chosen index. In the second row A 3 gives 300 + 3, B 7 gives 310
// + 7 and D 4 gives 330 + 4. Without communion the third part is missing and D counts from 340.
// The second form has 309 as its A part, and its C part is 326. B also acts on C: B 3 comes with
// 323, B 7 with 321.
TEST(ServiceBookFirst, ThePartChoicesOfBothBaseFormsMakeTheirNumbers)
{
    struct Fall {
        int Grundform, Form, Abendmahl, A, B, D;
        const char *Teile;
    };
    // Occasion 25: A takes "a", B takes "p".
    const Fall faelle[] = {
        {0, 1, 0, 0, 0, 0, "309a,310p,340"},     {0, 0, 1, 3, 7, 4, "303a,317p,321,334"},
        {0, 1, 1, 0, 4, 2, "309a,314p,326,332"}, {0, 0, 1, 0, 3, 3, "300a,313p,323,333"},
        {0, 1, 0, 0, 6, 3, "309a,316p,343"},     {0, 1, 0, 0, 6, 2, "309a,316p,342"},
        {1, 0, 0, 0, 0, 0, "201a,203p,209"},     {1, 0, 1, 1, 1, 0, "202a,204p,205,207"},
        {1, 0, 1, 0, 0, 1, "201a,203p,205,208"},
    };
    for (const Fall &f : faelle) {
        Wahl w;
        // The value 1 leaves the standard choice; with 0 the part buttons stay disabled.
        w.setze(zpStandardAuswahl, 1);
        w.setze(zpGrundform, f.Grundform);
        w.setze(zpGF1Form, f.Form);
        w.setze(zpAbendmahl, f.Abendmahl);
        const int seite = f.Grundform == 0 ? 1 : 2;
        w.c.Weiter();
        EXPECT_EQ(w.c.Seite, seite);
        w.c.PanelGesetzt(seite, f.Grundform == 0 ? zpGF1TeilA : zpGF2TeilA, f.A);
        w.c.PanelGesetzt(seite, zpTeilB, f.B);
        w.c.PanelGesetzt(seite, zpTeilD, f.D);
        EXPECT_EQ(w.c.FormulareTeile, QString::fromLatin1(f.Teile)) << f.Teile;
    }
}

TEST(ServiceBookFirst, ChoosingCommunionAndFormOneResetsThePartsItDoesNotAllow)
{
    Wahl w;
    w.setze(zpGrundform, 0);
    w.setze(zpGF1Form, 0);
    w.setze(zpStandardAuswahl, 1);
    w.setze(zpAbendmahl, 0);
    w.c.Weiter();
    w.c.PanelGesetzt(1, zpTeilB, 2);
    // Communion decides which B parts are allowed: without it index 2 is open and index 1 closed,
    // with it the reverse.
    EXPECT_TRUE(w.c.Anzeige.GF1B[2]);
    EXPECT_FALSE(w.c.Anzeige.GF1B[1]);
    EXPECT_FALSE(w.c.Anzeige.GF1D[1]);
    EXPECT_FALSE(w.c.Anzeige.GF1C);
    EXPECT_EQ(w.c.FormulareTeile, QStringLiteral("300a,312p,340"));

    // The page is an argument of its own, so a panel of page 0 can be set while page 1 is showing.
    w.c.PanelGesetzt(0, zpAbendmahl, 1);
    EXPECT_FALSE(w.c.Anzeige.GF1B[2]);
    EXPECT_TRUE(w.c.Anzeige.GF1B[1]);
    EXPECT_TRUE(w.c.Anzeige.GF1C);
    // B was 2, which communion no longer allows, so the choice falls back to 0 instead of keeping
    // a part whose button is disabled.
    EXPECT_EQ(w.c.Inhalt(zpTeilB), 0);

    // Form 2 without communion allows no A1 to A3.
    w.c.PanelGesetzt(1, zpGF1TeilA, 2);
    // The choice of A 2 must survive until both conditions hold: only the second form together
    // with no communion closes it and sets it back to 0.
    w.c.PanelGesetzt(0, zpGF1Form, 1);
    w.c.PanelGesetzt(0, zpAbendmahl, 0);
    EXPECT_FALSE(w.c.Anzeige.GF1A[2]);
    EXPECT_EQ(w.c.Inhalt(zpGF1TeilA), 0);
    EXPECT_TRUE(w.c.Anzeige.GF1B[6]);

    // Standard enables no part button.
    w.c.PanelGesetzt(1, zpStandardAuswahl, 0);
    EXPECT_FALSE(w.c.Anzeige.GF1A[0]);
    EXPECT_FALSE(w.c.Anzeige.GF1B[0]);
    EXPECT_FALSE(w.c.Anzeige.GF2Teile);
}

TEST(ServiceBookFirst, APartChosenOnThePageChangesThePartListAtOnce)
{
    Wahl w;
    w.setze(zpGrundform, 0);
    w.setze(zpStandardAuswahl, 1);
    w.c.Weiter();
    w.c.PanelGesetzt(1, zpGF1TeilA, 2);
    EXPECT_TRUE(w.c.FormulareTeile.startsWith(QStringLiteral("302a,")));
    // The pages keep their own part choices.
    w.c.Zurueck();
    w.setze(zpGrundform, 1);
    EXPECT_EQ(w.c.FormulareTeile, QStringLiteral("201a,203p,209"));
    w.setze(zpGrundform, 0);
    EXPECT_TRUE(w.c.FormulareTeile.startsWith(QStringLiteral("302a,")));
}

TEST(ServiceBookFirst, TheSpecialFormsHaveTheirOwnParts)
{
    struct Fall {
        int Form;
        bool Abendmahl;
        const char *Datei;
    };
    // Forms 17 and 18 have a file for each communion choice, the lower number being the one with
    // communion: 501 against 502, 503 against 504.
    const Fall faelle[] = {{17, false, "F502.txt"}, {17, true, "F501.txt"},
                           {18, false, "F504.txt"}, {18, true, "F503.txt"},
                           {10, false, "F451.txt"}, {1, true, "F401.txt"},
                           {16, false, "F522.txt"}};
    for (const Fall &f : faelle) {
        Wahl w;
        w.setze(zpGrundform, 0);
        w.setze(zpAbendmahl, f.Abendmahl ? 1 : 0);
        // Form is an index into ZivBesondereFormen, whose entry must come back as field 11 of the
        // record. With 19 entries the last valid index is 18.
        w.c.Form = f.Form;
        w.c.FormGeaendert();
        // A special form has no part pages, so it is finished from page 0 and Weiter is hidden.
        EXPECT_TRUE(w.c.Anzeige.FertigSichtbar);
        EXPECT_FALSE(w.c.Anzeige.WeiterSichtbar);
        w.c.Fertigstellen();
        EXPECT_EQ(w.c.FormulareTeile, QString::fromLatin1(f.Datei));
        EXPECT_EQ(TerminFeld(w.c.Rueckgabe, 11), ZivBesondereFormen().value(f.Form));
    }
    EXPECT_EQ(ZivBesondereFormen().size(), 19);
    // The blank at the end belongs to the expected title; trimming the list would break this
    // comparison.
    EXPECT_EQ(ZivBesondereFormen().last(),
              QStringLiteral("Besondere Form für den Gottesdienst am Buß- und Bettag "));
}

TEST(ServiceBookFirst, TheOccasionNumberGivesThePostfixes)
{
    struct Fall {
        const char *Id;
        const char *A, *B;
    };
    // PostFixA goes behind part A and PostFixB behind part B, as in "300a,310p". Numbers 28 to 32
    // lie side by side and still differ, so the rule can't be a single range. An empty number
    // gives the same result as 2.
    const Fall faelle[] = {{"29", "p", "p"}, {"28", "k", "p"}, {"30", "k", "p"}, {"72", "a", "p"},
                           {"5", "", ""},    {"", "a", ""},    {"2", "a", ""},   {"19", "", "p"},
                           {"31", "", "p"},  {"32", "", ""}};
    for (const Fall &f : faelle) {
        // Each row needs a calendar of its own because the rows put their occasions on the same
        // day.
        Kalender k;
        k.amTag(QDate(2025, 10, 5), k.item(anlass(QStringLiteral("Tag"), f.Id)));
        FirstServiceBookChoice c(&k, themen());
        c.Datum = QDate(2025, 10, 5);
        c.DatumGeaendert();
        EXPECT_EQ(c.PostFixA, QString::fromLatin1(f.A)) << f.Id;
        EXPECT_EQ(c.PostFixB, QString::fromLatin1(f.B)) << f.Id;
    }
}

TEST(ServiceBookFirst, AThemeGivesTheReadingsAndTheRecordItsNames)
{
    Wahl w;
    w.setze(zpGrundform, 0);
    w.c.Reihe = 1;
    w.c.ReiheGeaendert();
    EXPECT_EQ(w.c.Predigttext, QStringLiteral("P2"));
    EXPECT_EQ(w.c.Evangelium, QStringLiteral("Ev"));
    w.c.Thema = 3;
    w.c.ThemaGeaendert();
    // The series stays at index 1 when the theme is set, so the theme's second text is taken, T2
    // in place of P2.
    EXPECT_EQ(w.c.Predigttext, QStringLiteral("T2"));
    EXPECT_EQ(w.c.Evangelium, QStringLiteral("EvT"));
    EXPECT_EQ(w.c.Epistel, QStringLiteral("EpT"));
    EXPECT_EQ(w.c.AltesTestament, QStringLiteral("AtT"));
    // A theme clears both postfixes, and the part numbers then stand bare: 300, 310, 340.
    EXPECT_TRUE(w.c.PostFixA.isEmpty());
    EXPECT_TRUE(w.c.PostFixB.isEmpty());
    EXPECT_EQ(w.c.FormulareTeile, QStringLiteral("300,310,340"));
    w.c.Fertigstellen();
    // Field 3 is the series index plus one. The theme replaces the occasion's name and field 7,
    // while "Erntedank-16" and "Erntedank-21" still come from the occasion. Field 11 is a blank
    // because no special form is chosen.
    EXPECT_EQ(w.c.Rueckgabe, QStringLiteral("05.10.2025|So|2|Thema 3|T2|Bez 3|Erntedank-16|Thema "
                                            "3|ZIv|Erntedank-21| "));
}

TEST(ServiceBookFirst, ThemesAndFormsLockTheBaseFormAndTheCommunion)
{
    struct Fall {
        int Thema, Form;
        bool Grundform, Abendmahl, Vorschlaege;
    };
    // Theme 26 locks both choices, 27 and 28 only the base form. Of the special forms listed, 17
    // and 18 leave communion open. Text suggestions show for 2, 17 and 18, but not for 4 and 10.
    const Fall faelle[] = {
        {0, 0, true, true, false},   {26, 0, false, false, false}, {27, 0, false, true, false},
        {28, 0, false, true, false}, {0, 17, false, true, true},   {0, 18, false, true, true},
        {0, 2, false, false, true},  {0, 4, false, false, false},  {0, 10, false, false, false},
    };
    for (const Fall &f : faelle) {
        Wahl w;
        w.c.Thema = f.Thema;
        w.c.Form = f.Form;
        // Theme and form are both written before this one call, which must work out the locks from
        // the two together.
        w.c.FormGeaendert();
        EXPECT_EQ(w.c.Anzeige.GrundformAktiv, f.Grundform) << f.Thema << "/" << f.Form;
        EXPECT_EQ(w.c.Anzeige.AbendmahlAktiv, f.Abendmahl) << f.Thema << "/" << f.Form;
        EXPECT_EQ(w.c.Anzeige.TextvorschlaegeSichtbar, f.Vorschlaege) << f.Thema << "/" << f.Form;
    }
    // Special form 3 follows base form II.
    Wahl w;
    w.c.Form = 3;
    w.c.FormGeaendert();
    EXPECT_EQ(w.c.Inhalt(zpGrundform), 1);
}

TEST(ServiceBookFirst, WeiterNeedsABaseFormAndFinishingAFormOfBaseFormOne)
{
    Wahl w;
    EXPECT_TRUE(w.c.Anzeige.GrundformHervorheben);
    EXPECT_FALSE(w.c.Anzeige.WeiterAktiv);
    EXPECT_FALSE(w.c.Anzeige.FertigSichtbar);
    // Without a base form Weiter does nothing: the page stays 0 and no part list is made.
    w.c.Weiter();
    EXPECT_EQ(w.c.Seite, 0);
    EXPECT_EQ(w.c.FormulareTeile, QString());

    // The value -1 stands for no button pressed. It keeps FertigAktiv false on page 1 until a form
    // is set there.
    w.setze(zpGF1Form, -1);
    w.setze(zpGrundform, 0);
    EXPECT_TRUE(w.c.Anzeige.WeiterAktiv);
    EXPECT_FALSE(w.c.Anzeige.GrundformHervorheben);
    w.c.Weiter();
    EXPECT_TRUE(w.c.Anzeige.FertigSichtbar);
    EXPECT_FALSE(w.c.Anzeige.FertigAktiv);
    EXPECT_TRUE(w.c.Anzeige.ZurueckAktiv);
    w.c.PanelGesetzt(1, zpGF1Form, 0);
    EXPECT_TRUE(w.c.Anzeige.FertigAktiv);
    EXPECT_TRUE(w.c.Anzeige.TextvorschlaegeSichtbar);
}

TEST(ServiceBookFirst, TheOccasionMovesTheDateOnlyWhenItIsFoundAndSynchronised)
{
    Wahl w;
    w.c.Anlass = QStringLiteral("Gründonnerstag");
    w.c.AnlassGeaendert();
    // The search covers the calendar year of Datum. Only after the date moves to January 2026 is 2
    // April found, and Akt_Id changes with it from 25 to 29.
    EXPECT_EQ(w.c.Datum, QDate(2025, 10, 5)); // none in 2025
    w.c.Datum = QDate(2026, 1, 4);
    w.c.AnlassGeaendert();
    EXPECT_EQ(w.c.Datum, QDate(2026, 4, 2));
    EXPECT_EQ(w.c.Akt_Id, 29);

    w.c.Anlass.clear();
    w.c.AnlassGeaendert();
    EXPECT_EQ(w.c.Datum, QDate(2026, 4, 2));

    // Synchronising off cuts both directions: the occasion no longer moves the date, and the date
    // no longer replaces the occasion, although 5 October has one of its own.
    w.c.Synchronisieren = false;
    w.c.Datum = QDate(2026, 1, 4);
    w.c.Anlass = QStringLiteral("Gründonnerstag");
    w.c.AnlassGeaendert();
    EXPECT_EQ(w.c.Datum, QDate(2026, 1, 4));
    // Without synchronising the date keeps the occasion.
    w.c.Datum = QDate(2025, 10, 5);
    w.c.DatumGeaendert();
    EXPECT_EQ(w.c.Anlass, QStringLiteral("Gründonnerstag"));
}

TEST(ServiceBookFirst, AnEmptyPreachingTextIsWrittenAsADash)
{
    Kalender k;
    std::map<int, QString> f = anlass(QStringLiteral("Erntedank"), "25");
    // Field 14 is the text of series index 4, the series this date gets, so the record has to
    // write "-" as its fifth field.
    f[14].clear();
    k.amTag(QDate(2025, 10, 5), k.item(f));
    FirstServiceBookChoice c(&k, themen());
    c.Datum = QDate(2025, 10, 5);
    c.DatumGeaendert();
    EXPECT_EQ(c.Reihe, 4);
    c.Fertigstellen();
    EXPECT_EQ(c.Rueckgabe,
              QStringLiteral("05.10.2025|So|5|Erntedank|-|Erntedank-7|Erntedank-16|<kein "
                             "Thema>|ZIv|Erntedank-21| "));
    EXPECT_EQ(c.TerminWahl, QDate(2025, 10, 5));

    // With form index 0 field 11 takes NurDatumForm instead of the blank. A second Fertigstellen
    // builds the record anew.
    c.NurDatumForm = QStringLiteral("Thomasmesse");
    c.Form = 0;
    c.Fertigstellen();
    EXPECT_EQ(TerminFeld(c.Rueckgabe, 11), QStringLiteral("Thomasmesse"));
}

} // namespace ziv_test
