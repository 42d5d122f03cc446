// The second service book's choice: series and special periods of a date,
// the baptism and creed rules, the part files and the planner record.

#include "tests/wordproc/service_book_calendar_fixture.h"
#include "wordproc/planner/planner_record.h"
#include "wordproc/planner/service_book_second.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace rur_test {

using service_book_test::Kalender;

// Series, preaching text and readings all told apart by their field numbers.
std::map<int, QString> lesungen(const QString &Anlass)
{
    std::map<int, QString> f{
        {6, Anlass}, {7, Anlass + "-7"}, {16, Anlass + "-16"}, {21, Anlass + "-21"}};
    // The loop also writes over fields 16 and 21, so a record shows "F21" and not "Erntedank-21".
    // Fields 6 and 7 lie outside it and keep their names.
    for (int n = 10; n <= 40; ++n)
        f[n] = QStringLiteral("F%1").arg(n);
    return f;
}

// DatumGeaendert comes first because it derives the series and the special periods, then
// SetzeAlles applies the rules and builds the part list. k is taken by reference because the
// choice is given its address, and a copy would be gone before the caller used the result.
TTerminRur gewaehlt(Kalender &k, QDate Datum, int Form, int Taufe = 0, int Bekenntnis = 1)
{
    TTerminRur r(&k);
    r.Datum = Datum;
    r.IdxForm = Form;
    r.IdxTaufe = Taufe;
    r.IdxBekenntnis = Bekenntnis;
    r.DatumGeaendert();
    r.SetzeAlles();
    return r;
}

// Teile is the whole expected list. Here each file name ends with a semicolon, the last one too,
// and a form without parts gives an empty string.
struct TeileFall {
    QDate Datum;
    int Form, Taufe, Bekenntnis;
    const char *Teile;
};

TEST(ServiceBookSecond, TheFormDateBaptismAndCreedGiveThePartFiles)
{
    // In form 0 without baptism creed 1 gives B1, 0 gives B2 and 2 gives B5. Baptism 1 and 2 give
    // B4 and B3 whatever creed the row passes. Easter 2026 is 5 April, so 29 March is E - 7 and
    // takes the "-K" opening, while 22 February takes "-P". Form 12 has no files.
    const TeileFall faelle[] = {
        {QDate(2025, 10, 5), 0, 0, 1, "PG-A.txt;PG-B1-oT-GnP.txt;PG-D.txt;"},
        {QDate(2025, 10, 5), 0, 0, 0, "PG-A.txt;PG-B2-oT-GnS.txt;PG-D.txt;"},
        {QDate(2025, 10, 5), 0, 0, 2, "PG-A.txt;PG-B5-oT-oG.txt;PG-D.txt;"},
        {QDate(2025, 10, 5), 0, 1, 0, "PG-A.txt;PG-B4-mTvP.txt;PG-D.txt;"},
        {QDate(2025, 10, 5), 0, 2, 0, "PG-A.txt;PG-B3-mTnP.txt;PG-D.txt;"},
        // Form 1 has no omitted creed: it becomes the creed after the reading.
        {QDate(2025, 10, 5), 1, 0, 2, "Ao-A.txt;Ao-B2-oT-GnS.txt;Ao-C.txt;Ao-D.txt;"},
        {QDate(2026, 3, 29), 1, 2, 0, "Ao-A-K.txt;Ao-B3-mTnP.txt;Ao-C.txt;Ao-D.txt;"},
        // Palm Sunday.
        {QDate(2026, 3, 29), 2, 0, 0, "AM-A-K.txt;AM-B1-oT.txt;AM-C.txt;AM-D.txt;"},
        {QDate(2026, 2, 22), 2, 1, 0, "AM-A-P.txt;AM-B3-mTvP.txt;AM-C.txt;AM-D.txt;"},
        {QDate(2025, 11, 16), 2, 2, 0, "AM-A-P.txt;AM-B2-mTnP.txt;AM-C.txt;AM-D.txt;"},
        {QDate(2025, 10, 5), 3, 0, 0, "Ao-kurz.txt;"},
        // The first Sunday of Lent (E - 42) and Maundy Thursday (E - 3).
        {QDate(2026, 2, 22), 4, 0, 0, "AM-kurz-P.txt;"},
        {QDate(2026, 4, 2), 4, 0, 0, "AM-kurz.txt;"},
        {QDate(2025, 12, 7), 4, 0, 0, "AM-kurz-P.txt;"},
        {QDate(2025, 10, 5), 5, 1, 0, "PG-mA.txt;"},
        {QDate(2025, 10, 5), 6, 0, 0, "Krankensegnung.txt;"},
        {QDate(2025, 10, 5), 7, 0, 0, "Kindersegnung.txt;"},
        {QDate(2025, 10, 5), 8, 0, 0, "Friedensgebet.txt;"},
        {QDate(2026, 4, 4), 9, 0, 0, "Osternacht1-A-M1.txt;Osternacht1-B.txt;Osternacht-D-PG.txt;"},
        {QDate(2026, 4, 4), 10, 0, 0,
         "Osternacht2-A.txt;Osternacht2-B-M1.txt;Osternacht-D-PG.txt;"},
        {QDate(2025, 10, 5), 11, 0, 0, "Agape.txt;"},
        {QDate(2025, 10, 5), 12, 0, 0, ""},
    };
    Kalender k;
    for (const TeileFall &f : faelle) {
        const TTerminRur r = gewaehlt(k, f.Datum, f.Form, f.Taufe, f.Bekenntnis);
        EXPECT_EQ(r.FormulareTeile, QString::fromLatin1(f.Teile))
            << f.Datum.toString(Qt::ISODate).toStdString() << " form " << f.Form;
    }
}

TEST(ServiceBookSecond, BaptismTakesTheCreedChoiceAndTheShortFormsTakeBoth)
{
    Kalender k;
    TTerminRur r = gewaehlt(k, QDate(2025, 10, 5), 0, 0, 1);
    EXPECT_TRUE(r.BekenntnisAuswahlMoeglich);
    EXPECT_TRUE(r.BekenntnisNachLesungMoeglich);
    EXPECT_TRUE(r.BekenntnisEntfaelltMoeglich);
    EXPECT_TRUE(r.TaufeAuswahlMoeglich);

    // Any baptism closes the creed choice and sets it to 2, omitted, even though 1 was chosen
    // before.
    r.IdxTaufe = 1;
    r.SetzeAlles();
    EXPECT_FALSE(r.BekenntnisAuswahlMoeglich);
    EXPECT_EQ(r.IdxBekenntnis, 2);

    // The three values are written together and judged by one SetzeAlles. Form 1 can't omit the
    // creed, so the 2 becomes 0, and the choice itself stays open.
    r.IdxTaufe = 0;
    r.IdxBekenntnis = 2;
    r.IdxForm = 1;
    r.SetzeAlles();
    EXPECT_TRUE(r.BekenntnisAuswahlMoeglich);
    EXPECT_FALSE(r.BekenntnisEntfaelltMoeglich);
    EXPECT_EQ(r.IdxBekenntnis, 0);

    // Form 2 fixes the creed at 1 and closes the choice.
    r.IdxForm = 2;
    r.SetzeAlles();
    EXPECT_FALSE(r.BekenntnisAuswahlMoeglich);
    EXPECT_EQ(r.IdxBekenntnis, 1);

    // Form 5 allows neither choice, so the baptism set just before is put back to 0 and the creed
    // goes to 2.
    r.IdxForm = 5;
    r.IdxTaufe = 2;
    r.SetzeAlles();
    EXPECT_FALSE(r.TaufeAuswahlMoeglich);
    EXPECT_FALSE(r.BekenntnisAuswahlMoeglich);
    EXPECT_EQ(r.IdxTaufe, 0);
    EXPECT_EQ(r.IdxBekenntnis, 2);
}

TEST(ServiceBookSecond, TheSeriesFollowsTheChurchYearAndTheWeeksBeforeEaster)
{
    struct Fall {
        QDate Datum;
        int Reihe;
        bool O;
    };
    // Reihe is an index: 4 is "V" and 5 is "VI". Easter 2014 is 20 April, so the special period
    // runs from 16 March to 21 April, with 17 April left out. The days just outside, 15 March and
    // 22 April, fall back to the normal series. In 2017 the period gives "Wb", and in 2026 it only
    // lengthens the list while the series stays 5.
    const Fall faelle[] = {
        {QDate(2025, 10, 5), 4, false},
        {QDate(2025, 11, 29), 4, false},
        {QDate(2025, 11, 30), 5, false}, // first Sunday of Advent: church year 2026
        // 2014: from E - 35 to E + 1, but not on Maundy Thursday, "Wa".
        {QDate(2014, 3, 16), 6, true},
        {QDate(2014, 4, 21), 6, true},
        {QDate(2014, 4, 17), 5, false},
        {QDate(2014, 3, 15), 5, false},
        {QDate(2014, 4, 22), 5, false},
        {QDate(2017, 4, 9), 7, true},
        {QDate(2026, 3, 29), 5, true},
    };
    Kalender k;
    for (const Fall &f : faelle) {
        TTerminRur r(&k);
        r.Datum = f.Datum;
        r.DatumGeaendert();
        EXPECT_EQ(r.IdxReihe, f.Reihe) << f.Datum.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.SonderdatumO, f.O) << f.Datum.toString(Qt::ISODate).toStdString();
        // Index 6 means "W" in the list of seven and "Wa" in the list of eight, so an index has a
        // meaning only together with SonderdatumO.
        EXPECT_EQ(r.ReiheText, f.O ? QStringLiteral("I\nII\nIII\nIV\nV\nVI\nWa\nWb")
                                   : QStringLiteral("I\nII\nIII\nIV\nV\nVI\nW"));
    }
}

TEST(ServiceBookSecond, TheSeriesChoosesThePreachingTextAndTheReadings)
{
    struct Fall {
        QDate Datum;
        int Reihe;
        const char *Predigt, *Lesung1, *Lesung2;
    };
    // Series n from 0 to 5 takes text field 10 + n and reading fields 25 + 2n and 26 + 2n: n = 5
    // gives 15, 35 and 36. Index 6 reads field 22 on a normal date but 23 in the special period,
    // where there is one reading and the second stays empty.
    const Fall faelle[] = {
        {QDate(2025, 10, 5), 0, "F10", "F25", "F26"}, {QDate(2025, 10, 5), 5, "F15", "F35", "F36"},
        {QDate(2025, 10, 5), 6, "F22", "F37", "F38"}, {QDate(2014, 3, 16), 6, "F23", "F39", ""},
        {QDate(2014, 3, 16), 7, "F24", "F40", ""},
    };
    for (const Fall &f : faelle) {
        Kalender k;
        k.amTag(f.Datum, k.item(lesungen(QStringLiteral("Sonntag"))));
        TTerminRur r(&k);
        r.Datum = f.Datum;
        r.DatumGeaendert();
        r.SynchronisiereDatumZuAnlass();
        // The series is set after DatumGeaendert, which would otherwise put the date's own series
        // in its place.
        r.IdxReihe = f.Reihe;
        r.SetzeAlles();
        EXPECT_EQ(r.Anlass, QStringLiteral("Sonntag"));
        EXPECT_EQ(r.Predigttext, QString::fromLatin1(f.Predigt)) << f.Reihe;
        EXPECT_EQ(r.Lesung1, QString::fromLatin1(f.Lesung1)) << f.Reihe;
        EXPECT_EQ(r.Lesung2, QString::fromLatin1(f.Lesung2)) << f.Reihe;
    }
}

TEST(ServiceBookSecond, AnOccasionIsFoundInTheYearOfTheDate)
{
    Kalender k;
    const int ostern = k.item(lesungen(QStringLiteral("Ostersonntag")));
    const int zweites = k.item(lesungen(QStringLiteral("Gedenktag")));
    k.amTag(QDate(2026, 4, 5), ostern);
    // The second item on the same day must be found as well as the first; "Gedenktag" is searched
    // for below.
    k.amTag(QDate(2026, 6, 7), k.item(lesungen(QStringLiteral("Trinitatis"))), zweites);
    // This item is given no day, so its name is known but no date in 2026 belongs to it.
    k.item(lesungen(QStringLiteral("Nicht in diesem Jahr")));
    TTerminRur r(&k);
    r.Datum = QDate(2026, 1, 10);
    r.Anlass = QStringLiteral("Ostersonntag");
    EXPECT_EQ(r.AnlassZuDatum(), QDate(2026, 4, 5));
    r.Anlass = QStringLiteral("Gedenktag");
    EXPECT_EQ(r.AnlassZuDatum(), QDate(2026, 6, 7));
    r.Anlass.clear();
    EXPECT_FALSE(r.AnlassZuDatum().isValid());

    // An occasion missing from the year brings its own readings.
    r.Anlass = QStringLiteral("Nicht in diesem Jahr");
    // The invalid date tells the caller that the year lacks the occasion. The record still takes
    // field 7 of that item.
    EXPECT_FALSE(r.AnlassZuDatum().isValid());
    r.IdxReihe = 0;
    r.SetzeAlles();
    r.UebernehmenOK();
    EXPECT_EQ(TerminFeld(r.Rueckgabe, 6), QStringLiteral("Nicht in diesem Jahr-7"));

    QStringList liste;
    r.FuelleAnlass(liste);
    // The list begins with an empty line, the choice of no occasion.
    EXPECT_EQ(liste.value(0), QString());
    EXPECT_EQ(liste.value(1), QStringLiteral("Ostersonntag"));
}

TEST(ServiceBookSecond, TheRecordHasTwelveFieldsAndNoGap)
{
    Kalender k;
    std::map<int, QString> f = lesungen(QStringLiteral("Erntedank"));
    // The emptied field 16 has to appear as "-" in the seventh place.
    f[16].clear();
    k.amTag(QDate(2025, 10, 5), k.item(f));
    TTerminRur r = gewaehlt(k, QDate(2025, 10, 5), 0);
    r.SynchronisiereDatumZuAnlass();
    r.AnlassZuDatum();
    r.SetzeAlles();
    r.UebernehmenOK();
    EXPECT_EQ(r.Rueckgabe,
              QStringLiteral("05.10.2025|So|5|Erntedank|F14|Erntedank-7|-|-|RuR|F21|F33|F34|"))
        << r.Rueckgabe.toStdString();
    EXPECT_EQ(r.TerminWahl, QDate(2025, 10, 5));
    // An empty word must not occur because readers that skip empty words would take the fields
    // behind it one place too early.
    EXPECT_FALSE(r.Rueckgabe.contains(QStringLiteral("||")));

    // Without an occasion no heading line of the list is taken.
    TTerminRur ohne = gewaehlt(k, QDate(2025, 10, 6), 0);
    ohne.UebernehmenOK();
    EXPECT_EQ(TerminFeld(ohne.Rueckgabe, 4), QStringLiteral("-"));
    EXPECT_EQ(TerminFeld(ohne.Rueckgabe, 9), QStringLiteral("RuR"));
}

TEST(ServiceBookSecond, WithoutTheWorkTheChoiceStillGivesPartsAndARecord)
{
    // A null calendar is allowed. The series then stays at index 0, written as 1, where the
    // calendar gives 5 for the same date, and creed index 0 leads to the B2 file.
    TTerminRur r(nullptr);
    QStringList liste;
    r.FuelleAnlass(liste);
    EXPECT_EQ(liste, QStringList{QString()});
    r.Datum = QDate(2025, 10, 5);
    r.DatumGeaendert();
    r.SetzeAlles();
    r.UebernehmenOK();
    EXPECT_EQ(r.FormulareTeile, QStringLiteral("PG-A.txt;PG-B2-oT-GnS.txt;PG-D.txt;"));
    EXPECT_TRUE(r.Rueckgabe.startsWith(QStringLiteral("05.10.2025|So|1|-|")));
}

TEST(ServiceBookSecond, TheNextSundayIsTodayOnASunday)
{
    EXPECT_EQ(NaechsterSonntagAb(QDate(2025, 10, 5)), QDate(2025, 10, 5));
    // Monday is the longest way, six days ahead, and Saturday the shortest, one day.
    EXPECT_EQ(NaechsterSonntagAb(QDate(2025, 10, 6)), QDate(2025, 10, 12));
    EXPECT_EQ(NaechsterSonntagAb(QDate(2025, 10, 11)), QDate(2025, 10, 12));
    // This call depends on the day the test runs, so only the weekday is checked; Qt counts Sunday
    // as 7.
    EXPECT_EQ(TTerminRur::NaechsterSonntag().dayOfWeek(), 7);
}

} // namespace rur_test
