/*
 * Tests planner records, lines of text whose fields are separated by "|". Builders write them,
 * TerminFeld and its relatives read them back, and the date-field helpers put a number in front to
 * form a field's content. Reading skips empty fields, so the service-book builders write a dash
 * where a value is missing to keep later positions stable.
 */
#include "wordproc/planner/planner_record.h"

#include <gtest/gtest.h>

namespace planner_record_test {

TEST(PlannerRecord, FieldsCountLikeWordsSoEmptyFieldsShiftTheRest)
{
    const QString r = QStringLiteral("24.12.2025N|Mi|ABC||Jes 9,1-6");
    EXPECT_EQ(TerminFeld(r, 1), QStringLiteral("24.12.2025N"));
    // The empty slot is skipped, so the readings count as field 4 though they stand fifth; past
    // the end the result is empty.
    EXPECT_EQ(TerminFeld(r, 4), QStringLiteral("Jes 9,1-6"));
    EXPECT_EQ(TerminFeld(r, 5), QString());
    EXPECT_EQ(TerminFeldAnzahl(r), 4);
    // The letter after the date is ignored; the year-first format and impossible days below give
    // an invalid date.
    EXPECT_EQ(TerminDatum(r), QDate(2025, 12, 24));
    EXPECT_FALSE(TerminDatum(QStringLiteral("2025-12-24|x")).isValid());
    EXPECT_FALSE(TerminDatumAusText(QStringLiteral("31.02.2025")).isValid());
}

TEST(PlannerRecord, PeriodicalRecordCarriesTheTimeOfDayAndKeepsEmptyFields)
{
    // Z expands to ABC and z to ab, while the title supplies the letter after the date. A missing
    // reading leaves the closing bar.
    EXPECT_EQ(TerminKathBauen(QDate(2025, 12, 24), QStringLiteral("Z"),
                              QStringLiteral("Weihnachten\\In der Heiligen Nacht"),
                              QStringLiteral("Jes 9,1-6+Lk 2,1-14")),
              QStringLiteral(
                  "24.12.2025N|Mi|ABC|Weihnachten\\In der Heiligen Nacht|Jes 9,1-6+Lk 2,1-14"));
    EXPECT_EQ(TerminKathBauen(QDate(2025, 12, 25), QStringLiteral("z"), QStringLiteral("Am Morgen"),
                              QString()),
              QStringLiteral("25.12.2025M|Do|ab|Am Morgen|"));
    EXPECT_EQ(TerminTageszeit(QStringLiteral("Sonntag")), QString());
    EXPECT_EQ(LesejahrAnzeige(QStringLiteral("B")), QStringLiteral("B"));
}

TEST(PlannerRecord, ServiceBookRecordsWriteEmptyFieldsAsDash)
{
    TTerminZivDaten z;
    z.Datum = QDate(2026, 12, 20);
    // Reihe counts from zero, the record from one: 2 is written as 3, and 7 below as 8.
    z.Reihe = 2;
    z.Anlass = QStringLiteral("4. Advent");
    z.Feld7 = QStringLiteral("Advent");
    z.Feld16 = QStringLiteral("violett");
    z.Feld21 = QStringLiteral("x");
    z.Form = QStringLiteral(" ");
    const QString ziv = TerminZivBauen(z);
    EXPECT_EQ(ziv, QStringLiteral("20.12.2026|So|3|4. Advent|-|Advent|violett|-|ZIv|x| "));
    EXPECT_EQ(TerminTexttypAusTermin(ziv), tttZIv);

    TTerminRuRDaten r;
    r.Datum = QDate(2026, 12, 19);
    r.Reihe = 7;
    r.Anlass = QStringLiteral("A");
    r.Lesung1 = QStringLiteral("L1");
    const QString rur = TerminRuRBauen(r);
    EXPECT_EQ(rur, QStringLiteral("19.12.2026|Sa|8|A|-|-|-|-|RuR|-|L1|-|"));
    // The type is recognised by its marker, which both builders write as field 9; a record without
    // one counts as tttKath.
    EXPECT_EQ(TerminTexttypAusTermin(rur), tttRuR);
    EXPECT_EQ(TerminFeld(rur, 12), QStringLiteral("-"));
    EXPECT_EQ(TerminLueckenFuellen(QStringLiteral("a||||b")), QStringLiteral("a|-|-|-|b"));
    EXPECT_EQ(TerminTexttypAusTermin(QStringLiteral("01.01.2026|Do|A|x|y")), tttKath);
}

TEST(PlannerRecord, PlaceholdersAndDateFieldContents)
{
    // Field numbers match the records above: Lesung1 is field 11, where "L1" stands. An unknown
    // name gives 0.
    const std::pair<const char *, int> faelle[] = {
        {"[Variable-Predigtreihe]", 3}, {"[Variable-Predigttext]", 5}, {"[Variable-Anlass]", 6},
        {"[Variable-Tag]", 6},          {"[Variable-Kirchenjahr]", 7}, {"[Variable-Thema]", 8},
        {"[Variable-Lesung1]", 11},     {"[Variable-Lesung2]", 12},    {"[Variable-Sonst]", 0},
    };
    for (const auto &[name, feld] : faelle)
        EXPECT_EQ(TerminFeldFuerVariable(QString::fromLatin1(name)), feld) << name;

    const QString leer = LeererDatumsfeldInhalt(QStringLiteral("RuR"));
    EXPECT_EQ(DatumsfeldArt(leer), 12);
    EXPECT_EQ(TerminTexttypAusTermin(DatumsfeldTermin(leer)), tttRuR);
    EXPECT_EQ(DatumsfeldInhalt(4, QStringLiteral("a|b")), QStringLiteral("4|a|b"));
    EXPECT_EQ(DatumsfeldTermin(QStringLiteral(" 7 |a|b")), QStringLiteral("a|b"));
    // A prefix that is no number gives 0, and content without a bar has no record.
    EXPECT_EQ(DatumsfeldArt(QStringLiteral("x|a")), 0);
    EXPECT_EQ(DatumsfeldTermin(QStringLiteral("7")), QString());
    EXPECT_EQ(TerminOhneLeereFelder(QStringLiteral("|a||b|")), QStringLiteral("a|b"));
}

} // namespace planner_record_test
