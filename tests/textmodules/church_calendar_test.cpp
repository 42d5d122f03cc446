// The church-year calendar: date helpers, Easter and the dates and marked
// days of every year from 1600 to 3999 against an independent computation
// (Python's dateutil), the occasion list and the year table of a calendar
// work.

#include "textmodules/church_calendar.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks the calendar functions on single dates first, then on whole years, then through a
// calendar work that turns an occasion list into year tables. kd builds the expected dates and
// alsText turns dates into text that can be compared with Python's output.
// FeiertageImJahrBerechnen leaves its dates in GlobalFesttagsDaten and its day codes in the table
// it is handed, so both must be read before the next year is computed. The CalendarWork fixture
// swaps the global file loader for one that serves text from memory and puts the old one back
// after each test.
TDateTime kd(int j, int m, int t) { return KalenderDatum(j, m, t); }

// Gives the year-month-day form of Python's isoformat, such as 2024-03-31, with zeros filled in. A
// date that cannot be resolved becomes "?", which equals no Python date and so fails the
// comparison visibly.
std::string alsText(TDateTime d)
{
    int j = 0, m = 0, t = 0;
    if (!DatumAufloesen(d, j, m, t))
        return "?";
    return QStringLiteral("%1-%2-%3")
        .arg(j, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(t, 2, 10, QLatin1Char('0'))
        .toStdString();
}

TEST(ChurchCalendar, LeapYearsAndMonthLengths)
{
    for (int j : {2000, 2024, 1600, 2400})
        EXPECT_TRUE(IstSchaltjahr(j)) << j;
    // 4000 and 8000 are divisible by 400 and still must not count as leap years, unlike 1600, 2000
    // and 2400 above.
    for (int j : {1900, 2100, 4000, 8000, 2023})
        EXPECT_FALSE(IstSchaltjahr(j)) << j;
    struct Fall {
        int m, j, pivot, tage;
    };
    // A result of 0 means there is no such month. Year 24 with pivot 0 is taken literally and lies
    // outside the calendar, but with pivot 1950 it becomes 2024, so February has 29 days. In the
    // same way 61 becomes 1961 with 28 days.
    for (const Fall &f :
         {Fall{2, 2024, 0, 29}, Fall{2, 1599, 0, 0}, Fall{13, 2024, 0, 0}, Fall{2, 24, 0, 0},
          Fall{2, 24, 1950, 29}, Fall{2, 60, 1950, 29}, Fall{2, 61, 1950, 28}, Fall{4, 3999, 0, 30},
          Fall{1, 4000, 0, 0}, Fall{0, 2024, 0, 0}, Fall{12, 1600, 0, 31}})
        EXPECT_EQ(TageImMonat(f.m, f.j, f.pivot), f.tage) << f.m << "/" << f.j << "/" << f.pivot;
    // The pivot opens a window of a hundred years: 60 stays in the pivot's century, 24 lies before
    // 50 and goes to the next one. A year with four digits passes unchanged.
    EXPECT_EQ(JahrAufloesen(60, 1950), 1960);
    EXPECT_EQ(JahrAufloesen(24, 1950), 2024);
    EXPECT_EQ(JahrAufloesen(1999, 1950), 1999);
}

TEST(ChurchCalendar, DayOfYearAndAddingToDates)
{
    EXPECT_EQ(TagImJahr(kd(2024, 1, 1)), 1);
    EXPECT_EQ(TagImJahr(kd(2024, 12, 31)), 366);
    // The fraction is the time of day, here 18:00, and must not push the date into the next day.
    EXPECT_EQ(TagImJahr(kd(2023, 12, 31) + 0.75), 365);
    // Day zero of TDateTime is 30 December 1899. The same value 0 is returned for impossible
    // dates, so a caller cannot tell the two apart.
    EXPECT_EQ(kd(1899, 12, 30), 0);
    EXPECT_EQ(KalenderDatum(2023, 2, 29), 0);
    EXPECT_EQ(KalenderDatum(2023, 13, 1), 0);
    TDateTime d = kd(2024, 1, 31);
    MonateAddieren(d, 1);
    // 31 January plus one month has no counterpart in February, so the day is cut to the month's
    // last one, 29 or 28 depending on the year.
    EXPECT_EQ(d, kd(2024, 2, 29));
    d = kd(2023, 1, 31);
    MonateAddieren(d, 1);
    EXPECT_EQ(d, kd(2023, 2, 28));
    d = kd(2024, 1, 15);
    MonateAddieren(d, -1);
    EXPECT_EQ(d, kd(2023, 12, 15));
    d = kd(2024, 12, 15);
    MonateAddieren(d, 1);
    EXPECT_EQ(d, kd(2025, 1, 15));
    d = kd(2024, 2, 29);
    JahreAddieren(d, 1);
    EXPECT_EQ(d, kd(2025, 2, 28));
    JahreAddieren(d, -1);
    // The cut is not undone: 29 February 2024 became 28 February 2025, and going back a year keeps
    // the 28th.
    EXPECT_EQ(d, kd(2024, 2, 28));
    // Beyond the calendar's years the date stays.
    d = kd(3999, 12, 15);
    MonateAddieren(d, 1);
    // One month on would be January 4000, so the date is left alone instead of being set to 0 or
    // to the last valid day.
    EXPECT_EQ(d, kd(3999, 12, 15));
    d = kd(1600, 3, 1);
    JahreAddieren(d, -1);
    EXPECT_EQ(d, kd(1600, 3, 1));
    d = kd(2024, 3, 1);
    TageAddieren(d, -1);
    EXPECT_EQ(d, kd(2024, 2, 29));
    EXPECT_EQ(WochentagskuerzelZu(kd(2024, 3, 31)), QStringLiteral("So"));
    EXPECT_EQ(WochentagskuerzelZu(kd(2024, 4, 1)), QStringLiteral("Mo"));
    EXPECT_EQ(WochentagskuerzelZu(kd(2024, 4, 6)), QStringLiteral("Sa"));
}

TEST(ChurchCalendar, EasterExamples)
{
    // For 1981 and 1954 the plain Gauss formula gives 26 and 25 April. Its exception rules take
    // both back a week, so these two years fail if an exception is lost.
    EXPECT_EQ(Ostersonntag(1981), kd(1981, 4, 19));
    EXPECT_EQ(Ostersonntag(1954), kd(1954, 4, 18));
    EXPECT_EQ(Ostersonntag(2024), kd(2024, 3, 31));
    EXPECT_EQ(Ostersonntag(2025), kd(2025, 4, 20));
    EXPECT_EQ(Ostersonntag(1818), kd(1818, 3, 22)); // the earliest date
    EXPECT_EQ(Ostersonntag(2038), kd(2038, 4, 25)); // the latest date
}

// --- every year against an independent computation ---------------------------------------------

// year → Easter, first Sunday of Advent, Sunday after 25 December, Sunday
// after 6 January, Sunday after 29 September, second Sunday of May (a week
// earlier at Pentecost), last Sunday before Advent, all from Python.
std::map<int, std::vector<std::string>> pythonDaten()
{
    // The checks in this function are EXPECT and not ASSERT, because ASSERT can only be used in
    // functions that return void. A failure therefore runs on to the end and hands back an empty
    // or short map, which the caller's size check stops.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    EXPECT_FALSE(python.isEmpty()) << "python3 is needed (tools/install-deps.sh)";
    // weekday() is 6 on Sundays. Advent is the last Sunday up to 24 December less 21 days: in 2022
    // that is 18 December, giving 27 November. The May date is the last Sunday up to 30 April plus
    // 14 days: in 2008 that is 27 April, giving 11 May, which is Easter (23 March) plus 49, so it
    // moves to 4 May.
    const char *skript = R"(
import datetime as dt
from dateutil.easter import easter, EASTER_WESTERN
def sonntag_ab(d):
    while d.weekday() != 6: d += dt.timedelta(days=1)
    return d
def sonntag_bis(d):
    while d.weekday() != 6: d -= dt.timedelta(days=1)
    return d
for j in range(1600, 4000):
    o = easter(j, EASTER_WESTERN)
    advent = sonntag_bis(dt.date(j, 12, 24)) - dt.timedelta(days=21)
    w1 = sonntag_ab(dt.date(j, 12, 26))
    jk = sonntag_ab(dt.date(j, 1, 7))
    mi = sonntag_ab(dt.date(j, 9, 30))
    mai = sonntag_bis(dt.date(j, 4, 30)) + dt.timedelta(days=14)
    if mai == o + dt.timedelta(days=49): mai -= dt.timedelta(days=7)
    ewig = advent - dt.timedelta(days=7)
    print(j, o.isoformat(), advent.isoformat(), w1.isoformat(), jk.isoformat(), mi.isoformat(),
          mai.isoformat(), ewig.isoformat())
)";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(skript)});
    // A generous bound for a run that takes well under a second.
    EXPECT_TRUE(p.waitForFinished(120000)) << "python3 did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::map<int, std::vector<std::string>> daten;
    for (const QByteArray &zeile : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> t = zeile.trimmed().split(' ');
        // A good line has the year and seven dates. The empty piece after the last line break is
        // dropped here.
        if (t.size() != 8)
            continue;
        std::vector<std::string> &v = daten[t[0].toInt()];
        // The year is the key, so the dates move down by one: v[0] is Easter and v[6] the last
        // Sunday before Advent.
        for (int i = 1; i < 8; ++i)
            v.push_back(t[i].toStdString());
    }
    return daten;
}

TEST(ChurchCalendar, EveryYearMatchesAnIndependentComputation)
{
    const auto daten = pythonDaten();
    // 1600 to 3999 makes 2400 years. Without this check a failed Python run would leave nothing to
    // loop over and the test would pass.
    ASSERT_EQ(daten.size(), 2400u);
    TFeiertage tage{};
    for (const auto &[j, v] : daten) {
        // ASSERT ends the test at the first wrong year, where EXPECT could report the same error
        // thousands of times.
        ASSERT_EQ(alsText(Ostersonntag(uint16_t(j))), v[0]) << j;
        FeiertageImJahrBerechnen(uint16_t(j), &tage);
        const TFesttagsDaten &f = GlobalFesttagsDaten;
        ASSERT_EQ(alsText(f.DatumOstern), v[0]) << j;
        ASSERT_EQ(alsText(f.Datum1Advent), v[1]) << j;
        ASSERT_EQ(alsText(f.DatumWeihnacht1S), v[2]) << j;
        ASSERT_EQ(alsText(f.DatumJahreskreis), v[3]) << j;
        ASSERT_EQ(alsText(f.DatumMichaelis1S), v[4]) << j;
        ASSERT_EQ(alsText(f.DatumWeihnacht), alsText(kd(j, 12, 25))) << j;
        // The marked days of the year.
        auto code = [&](TDateTime d) { return tage[size_t(TagImJahr(d) - 1)]; };
        // Days count from 1 and the table from 0, hence the minus 1 in code(). The offsets from
        // Easter are Good Friday at -2, Pentecost at +49 and Whit Monday at +50.
        ASSERT_EQ(code(f.DatumOstern), 10) << j;
        ASSERT_EQ(code(f.DatumOstern - 2), 9) << j;
        ASSERT_EQ(code(f.DatumOstern + 49), 13) << j;
        ASSERT_EQ(code(f.DatumOstern + 50), 14) << j;
        ASSERT_EQ(code(f.Datum1Advent), 240) << j;
        ASSERT_EQ(code(kd(j, 12, 25)), 7) << j;
        ASSERT_EQ(code(kd(j, 1, 6)), 16) << j;
        ASSERT_EQ(alsText(f.Datum1Advent - 7), v[6]) << j;
        ASSERT_EQ(code(f.Datum1Advent - 7), 5) << j;
        // The second Sunday of May, a week earlier when it is Pentecost.
        ASSERT_EQ(tage[size_t(TagImJahr(KalenderDatum(std::stoi(v[5].substr(0, 4)),
                                                      std::stoi(v[5].substr(5, 2)),
                                                      std::stoi(v[5].substr(8, 2))))
                              - 1)],
                  246)
            << j;
    }
}

TEST(ChurchCalendar, MarkedDaysOfChosenYears)
{
    TFeiertage tage{};
    // 25 December 2022 was a Sunday: the fourth Sunday of Advent is 18
    // December and the last Sunday before Advent 20 November.
    FeiertageImJahrBerechnen(2022, &tage);
    // When 25 December is a Sunday it must not be taken for the fourth Sunday of Advent. Counting
    // back from 24 December gives 18 December and, three weeks earlier, 27 November.
    EXPECT_EQ(GlobalFesttagsDaten.Datum1Advent, kd(2022, 11, 27));
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2022, 12, 18)) - 1)], 237);
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2022, 11, 20)) - 1)], 5);
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2022, 11, 13)) - 1)], 6);
    // The second Sunday after Christmas is the one in January of the year asked for, so it belongs
    // to the Christmas of the year before.
    EXPECT_EQ(GlobalFesttagsDaten.DatumWeihnacht2S, kd(2022, 1, 2));
    // 2008: the second Sunday of May was Pentecost; 246 moves to 4 May.
    FeiertageImJahrBerechnen(2008, &tage);
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2008, 5, 4)) - 1)], 246);
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2008, 5, 11)) - 1)], 13);
    // Carnival days and Ash Wednesday 2024 (Easter 31 March).
    FeiertageImJahrBerechnen(2024, &tage);
    // Counted back from Easter on 31 March, 8 February is 52 days before, 12 February 48 and 14
    // February 46.
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2024, 2, 8)) - 1)], 253);
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2024, 2, 12)) - 1)], 252);
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2024, 2, 14)) - 1)], 250); // replaces 254
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2024, 10, 6)) - 1)], 243);
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2024, 1, 1)) - 1)], 1);
    // Code 0 is a day without a mark. 3 March 2024 is a Sunday, so being a Sunday alone gives no
    // code.
    EXPECT_EQ(tage[size_t(TagImJahr(kd(2024, 3, 3)) - 1)], 0);
    EXPECT_EQ(GlobalFesttagsDaten.Datum16November, kd(2024, 11, 16));
    // Without a day table only the dates.
    FeiertageImJahrBerechnen(2023, nullptr);
    // 8 January is what the plain calculation gives. The year table of a work holds 0 for the same
    // year, as the test ItemDates shows.
    EXPECT_EQ(GlobalFesttagsDaten.DatumWeihnacht2S, kd(2023, 1, 8));
}

// --- the occasion list and the year table ---------------------------------------------------------

TEST(ChurchCalendar, OccasionListFields)
{
    TTerminliste l;
    l.LadeAusDaten(QByteArray("\xa7#\r\n"
                              "A|O+0|1|G|Mt 28,1-10|Ostersonntag|Ost|os|\"02\"|a|b|c|d|e|f|K\n"
                              "B|24.12|3|V|Lk 2|Heiligabend|HA|ha|10\n"
                              "\n"
                              "C|A+0||X|Mt 21|1. Advent|Adv|a1|9\n"));
    // The heading and the blank line count as items too, so the rows keep their line positions:
    // heading 0, then 1 and 2, blank 3, last row 4. The final line break adds no sixth item.
    ASSERT_EQ(l.Count(), 5);
    l.SetItem(1);
    EXPECT_EQ(l.AktLeseJahr(), QLatin1Char('A'));
    EXPECT_EQ(l.AktDatum(), QStringLiteral("O+0"));
    EXPECT_EQ(l.AktPrio(), QLatin1Char('1'));
    // Fields count from 1, and the quotation marks around a value are removed.
    EXPECT_EQ(l.HoleFeld(9), QStringLiteral("02"));
    EXPECT_EQ(l.HoleFeld(16), QStringLiteral("K"));
    l.SetItem(4);
    // An empty priority field gives the null character and not a digit, so callers have to expect
    // it.
    EXPECT_EQ(l.AktPrio(), QChar(char16_t(0)));
    // An index past the end clears the current item, and fields read from it are then empty.
    l.SetItem(9);
    EXPECT_TRUE(l.AktItem.isEmpty());
    EXPECT_EQ(l.HoleFeld(2), QString());
    QString vorlage, lj, bib, bez;
    // The item is named by its index, so this works although nothing is selected after SetItem(9).
    l.HoleGvDaten(2, vorlage, lj, bib, bez);
    EXPECT_EQ(vorlage, QStringLiteral("V"));
    EXPECT_EQ(lj, QStringLiteral("B"));
    EXPECT_EQ(bib, QStringLiteral("Lk 2"));
    EXPECT_EQ(bez, QStringLiteral("Heiligabend"));
    QStringList sortiert;
    // Field 9 is the sort key and is compared as text: "02", "10", "9". By number the last two
    // would change places. The heading and the blank line do not appear in the result.
    l.HoleListeSortiertNachOrdnung(sortiert, 6);
    EXPECT_EQ(sortiert, (QStringList{QStringLiteral("Ostersonntag"), QStringLiteral("Heiligabend"),
                                     QStringLiteral("1. Advent")}));
    l.SetItemAnhandFeld(8, QStringLiteral("ha"));
    EXPECT_EQ(l.HoleFeld(6), QStringLiteral("Heiligabend"));
    l.SetItemAnhandFeld(8, QStringLiteral("HA")); // case counts: unchanged
    EXPECT_EQ(l.HoleFeld(6), QStringLiteral("Heiligabend"));
    EXPECT_EQ(TTerminliste::ItemBauen(QStringLiteral("A"), QStringLiteral("O+0"), {}, {}, {}, {},
                                      {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("K")),
              QStringLiteral("A|O+0||||||||||||||K"));
    // The text is split at tabs, each part is trimmed and an empty part becomes "-". The row is
    // then filled up to a fixed width of 40 separators, however few parts were given.
    const QString s = TTerminliste::ItemBauenS(QStringLiteral(" a \t\tb"));
    EXPECT_TRUE(s.startsWith(QStringLiteral("a|-|b|-|")));
    EXPECT_EQ(s.count(QLatin1Char('|')), 40);
}

TEST(ChurchCalendar, OccasionFilesInUnicode)
{
    TTerminliste l;
    // The byte order mark makes the list read as UTF-8, where \xc2\xa7 is the section sign that
    // the other lists write as the single byte \xa7. The mark itself must not end up in the first
    // line, and a last row without a line break still counts.
    l.LadeAusDaten(QByteArray("\xef\xbb\xbf\xc2\xa7#\nA|01.01|1|-|-|Neujahr\xc3\xa4"));
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Zeilen[0], QString(QChar(0xA7)) + QLatin1Char('#'));
    l.SetItem(1);
    EXPECT_EQ(l.HoleFeld(6), QStringLiteral("Neujahrä"));
}

// Gives each test a calendar work whose occasion file comes from memory. The work keeps a pointer
// to desc, so desc is declared before it and is destroyed after it.
class CalendarWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        desc.Kompname = QStringLiteral("Kalender");
        desc.BibNr = 136;
        werk.FDesc = &desc;
        alterLader = GlobalLadeModulDateiInStream;
    }
    // The loader set by laden captures this fixture, so it must not stay in the global once the
    // fixture is gone.
    void TearDown() override { GlobalLadeModulDateiInStream = alterLader; }
    void laden(const QByteArray &Text)
    {
        // Text is captured by value because the loader outlives this call. It also notes the name
        // it was asked for, so a test can check it.
        GlobalLadeModulDateiInStream = [this, Text](const QString &Name, IWerk *, QByteArray &S) {
            geladen = Name;
            S = Text;
            return true;
        };
        werk.TerminListeHolenUndUeberarbeiten();
    }
    TBibDesc desc;
    TTerminTxkp werk;
    TLadeModulDateiInStream alterLader;
    QString geladen;
};

TEST_F(CalendarWork, TheOccasionFileIsLoadedByItsName)
{
    laden("\xa7#\nA|O+0|1|G|Mt 28|Ostern\n");
    EXPECT_EQ(geladen, QStringLiteral("Kalender_Termine.txt"));
    EXPECT_EQ(werk.Terminliste.Count(), 2);
    GlobalLadeModulDateiInStream = [](const QString &, IWerk *, QByteArray &) { return false; };
    werk.TerminListeHolenUndUeberarbeiten();
    // When the loader reports failure the list is emptied, and the rows of the earlier load do not
    // stay behind.
    EXPECT_EQ(werk.Terminliste.Count(), 0);
}

TEST_F(CalendarWork, ItemDates)
{
    laden("\xa7#\n");
    PFeiertageJahresFeld f = werk.HoleFeiertagfeld(2024);
    ASSERT_EQ(f->Jahr, 2024);
    struct Fall {
        const char *code;
        TDateTime datum;
    };
    // A letter names a feast and the number is added in days: F is Ash Wednesday, 14 February
    // 2024, so F+1 is the 15th; A is 1 December, so A-7 is 24 November. An impossible day, an
    // unknown letter and an empty field all give 0.
    for (const Fall &c :
         {Fall{"O+49", kd(2024, 5, 19)}, Fall{"A-7", kd(2024, 11, 24)},
          Fall{"F+1", kd(2024, 2, 15)}, Fall{"P+7", kd(2024, 5, 26)}, Fall{"W+1", kd(2024, 12, 26)},
          Fall{"M+0", kd(2024, 10, 6)}, Fall{"X+0", kd(2024, 12, 29)},
          Fall{"24.12", kd(2024, 12, 24)}, Fall{"31.02", 0}, Fall{"Q+1", 0}, Fall{"", 0},
          Fall{"J+0", kd(2024, 1, 7)}, Fall{"J+7", kd(2024, 1, 14)}}) {
        // The row is set directly as the current item, since DatumAusRohliste takes its date code
        // from there and the loaded list holds only a heading.
        werk.Terminliste.AktItem = QStringLiteral("A|%1|1").arg(QLatin1String(c.code));
        EXPECT_EQ(werk.DatumAusRohliste(*f), c.datum)
            << c.code << " " << alsText(werk.DatumAusRohliste(*f));
    }
    // The ordinary time skips the Easter cycle: its 34 weeks run on after
    // Pentecost.
    werk.Terminliste.AktItem = QStringLiteral("A|J+%1|1").arg(f->TageJahreskreisVorOstern);
    // 238 is 34 weeks of 7 days. What the span including the Easter cycle has beyond that is the
    // time to skip, and it is added as soon as the offset reaches the days before Easter. Smaller
    // offsets such as J+7 are not shifted.
    EXPECT_EQ(werk.DatumAusRohliste(*f), f->DatumJahreskreis + f->TageJahreskreisVorOstern
                                             + f->TageJahreskreisMitOsterzyklus - 238);
    // 2023 has no second Sunday after Christmas (8 January), 2022 has (2 January).
    EXPECT_EQ(werk.HoleFeiertagfeld(2023)->DatumWeihnacht2S, 0);
    EXPECT_EQ(werk.HoleFeiertagfeld(2022)->DatumWeihnacht2S, kd(2022, 1, 2));
}

TEST_F(CalendarWork, YearSpecificFixesOf2011And2012)
{
    laden("\xa7#\n");
    // The year tables are filled first: filling one walks the list.
    const PFeiertageJahresFeld j2011 = werk.HoleFeiertagfeld(2011);
    werk.Terminliste.AktItem = QStringLiteral("A|X+0|1");
    // 25 December 2011 was a Sunday, so the next Sunday would already be 1 January 2012. The
    // occasion falls on Friday, 30 December instead.
    EXPECT_EQ(werk.DatumAusRohliste(*j2011), kd(2011, 12, 30));
    const PFeiertageJahresFeld j2012 = werk.HoleFeiertagfeld(2012);
    werk.Terminliste.AktItem = QStringLiteral("A|25.03|1");
    // 25 March 2012 was a Sunday and the occasion moves to Monday. In 2013 the same code keeps its
    // day.
    EXPECT_EQ(werk.DatumAusRohliste(*j2012), kd(2012, 3, 26));
    const PFeiertageJahresFeld j2013 = werk.HoleFeiertagfeld(2013);
    werk.Terminliste.AktItem = QStringLiteral("A|25.03|1");
    EXPECT_EQ(werk.DatumAusRohliste(*j2013), kd(2013, 3, 25));
}

TEST_F(CalendarWork, ReadingYears)
{
    EXPECT_EQ(werk.LesejahrGross(kd(2023, 6, 1)), QLatin1Char('A'));
    // The capital letter changes on the first Sunday of Advent and not on 1 January: 2 December
    // 2023 is still A, the next day is B.
    EXPECT_EQ(werk.LesejahrGross(kd(2023, 12, 3)), QLatin1Char('B')); // first Sunday of Advent
    EXPECT_EQ(werk.LesejahrGross(kd(2023, 12, 2)), QLatin1Char('A'));
    EXPECT_EQ(werk.LesejahrGross(kd(2025, 1, 1)), QLatin1Char('C'));
    EXPECT_EQ(werk.LesejahrKlein(kd(2023, 6, 1)), QLatin1Char('a'));
    EXPECT_EQ(werk.LesejahrKlein(kd(2024, 6, 1)), QLatin1Char('b'));
}

// A heading decides for which years the rows below it count: "#" for every year, "B/b" only for a
// matching one. Rows above the first heading are ignored. The literals are split after \xa7
// because B and C are hex digits and would otherwise be read as part of the escape.
TEST_F(CalendarWork, OccasionsByDayAndPriority)
{
    // 2024 is church year B with weekday cycle b on 1 January.
    laden("A|01.01|1|-|-|vor jeder Kategorie\n"
          "\xa7#\n"
          "A|24.12|3|-|-|erste\n"
          "A|24.12|3|-|-|zweite\n"
          "A|24.12|3|-|-|dritte\n"
          "A|24.12|2|-|-|kleinere Zahl\n"
          "A|24.12|4|-|-|groessere Zahl\n"
          "A|31.12|0|-|-|Null\n"
          "A|31.12|x|-|-|fuenf\n"
          "\xa7"
          "B/b\n"
          "A|06.01|1|-|-|B/b\n"
          "\xa7"
          "C/a\n"
          "A|07.01|1|-|-|C/a\n");
    const PFeiertageJahresFeld f = werk.HoleFeiertagfeld(2024);
    const TTagesEintrag &heilig = f->Liste[size_t(TagImJahr(kd(2024, 12, 24)) - 1)];
    // Items count from 0 with headings included, so 5 is the row with priority 2. The smaller
    // number takes first place, and among equal ones the later row wins. The row with priority 4
    // reaches neither place.
    EXPECT_EQ(heilig[TAnlassAmTag::erst].Index, 5);
    EXPECT_EQ(heilig[TAnlassAmTag::erst].Prio, 2);
    EXPECT_EQ(heilig[TAnlassAmTag::zweit].Index, 4); // the third of priority 3
    EXPECT_EQ(heilig[TAnlassAmTag::zweit].Art, 1);
    EXPECT_EQ(heilig[TAnlassAmTag::erst].Tag, TagImJahr(kd(2024, 12, 24)));
    const TTagesEintrag &silvester = f->Liste[size_t(TagImJahr(kd(2024, 12, 31)) - 1)];
    EXPECT_EQ(silvester[TAnlassAmTag::erst].Index, 8); // priority 0 never blocks
    // The priority "x" is not a digit and is read as 5.
    EXPECT_EQ(silvester[TAnlassAmTag::erst].Prio, 5);
    EXPECT_EQ(f->Liste[0][TAnlassAmTag::erst].Art, 0);
    // Index 5 is 6 January, whose heading B/b fits 2024. Index 6 is 7 January under C/a and stays
    // empty.
    EXPECT_EQ(f->Liste[5][TAnlassAmTag::erst].Art, 1);
    EXPECT_EQ(f->Liste[6][TAnlassAmTag::erst].Art, 0);
    // The two kept years: asking again gives the same table, a third year
    // replaces the one used less recently.
    EXPECT_EQ(werk.HoleFeiertagfeld(2024), f);
    const PFeiertageJahresFeld g = werk.HoleFeiertagfeld(2025);
    EXPECT_NE(g, f);
    EXPECT_EQ(werk.HoleFeiertagfeld(2024), f);
    // 2024 was asked for last, so 2026 takes the place of 2025 at the same address. A kept pointer
    // can therefore come to show another year, which is why f is checked for its year next.
    EXPECT_EQ(werk.HoleFeiertagfeld(2026), g);
    EXPECT_EQ(f->Jahr, 2024);
    // The day codes must belong to this year table alone. 2024 is a leap year, so this index is 25
    // December here but 26 December in 2026.
    EXPECT_EQ((*f->Feiertage)[size_t(TagImJahr(kd(2024, 12, 25)) - 1)], 7);
}

} // namespace
