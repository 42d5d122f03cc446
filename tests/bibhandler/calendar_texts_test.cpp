/*
 * Checks how calendar dates become text, how an entry's text divides at a backslash into main part
 * and addition, and how HoleTerminFeld picks one field out of a record separated by vertical bars.
 * The field depends on both the requested kind and the number of the caller. HoleTerminFeld
 * answers through its string argument, so the tests inspect that string after each call.
 */
#include "bibhandler/export/calendar_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarTexts, Dates)
{
    EXPECT_EQ(DatumAlsText(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(DatumAlsIsoText(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    EXPECT_EQ(DatumAlsText(QDate(2024, 12, 31)), QStringLiteral("31.12.2024"));
    // A three-digit year is padded with a blank, not a zero, while day and month do get zeros.
    EXPECT_EQ(DatumAlsIsoText(QDate(987, 1, 2)), QStringLiteral(" 987-01-02"));
    EXPECT_EQ(DatumstextZuIso(QStringLiteral("05.03.2024")), QStringLiteral("2024-03-05"));
    EXPECT_EQ(DatumstextZuIso(QStringLiteral("05")), QStringLiteral("--05")); // no check, no crash
    EXPECT_EQ(DatumstextZuIso(QString()), QStringLiteral("--"));
}

TEST(CalendarTexts, TextBeforeAndInTheAddition)
{
    struct Fall {
        const char16_t *s, *vor, *im;
    };
    // Without a backslash the whole text also counts as the addition, unless braces pick out a
    // part. Braces in the addition win over the words around them; braces before a backslash only
    // vanish.
    const Fall faelle[] = {
        {u"Sonntag", u"Sonntag", u"Sonntag"},
        {u"Sonntag\\Kantate", u"Sonntag", u"Kantate"},
        {u"{Kantate} Sonntag", u"Kantate Sonntag", u"Kantate"},
        {u"Sonntag\\{Kantate} mit Chor", u"Sonntag", u"Kantate"},
        {u"Ostern {1}\\Zusatz", u"Ostern 1", u"Zusatz"},
        {u"", u"", u""},
    };
    for (const Fall &f : faelle) {
        const QString s = QString::fromUtf16(f.s);
        EXPECT_EQ(TerminTextVorZusatz(s), QString::fromUtf16(f.vor)) << s.toStdString();
        EXPECT_EQ(TerminTextImZusatz(s), QString::fromUtf16(f.im)) << s.toStdString();
    }
}

TEST(CalendarTexts, FieldNumbersByCaller)
{
    const QString e = QStringLiteral("f1|f2|f3|f4|f5|f6|f7|f8|f9|f10|f11|f12|f13|f14|f15");
    struct Fall {
        int kind, aufruf;
        const char *s;
    };
    // For caller 2 the kind is the field number itself; callers 0 and 1 read the high kinds two
    // fields lower, so 15 gives f13.
    const Fall faelle[] = {
        {2, 0, "f2"}, {15, 0, "f13"}, {14, 0, "f12"}, {14, 1, "f12"}, {8, 1, "f6"},
        {8, 2, "f8"}, {15, 2, "f15"}, {2, 3, ""},     {16, 2, ""},    {0, 0, ""},
    };
    for (const Fall &f : faelle) {
        // Old content shows that a miss empties the string instead of leaving it untouched.
        QString s = QStringLiteral("alt");
        HoleTerminFeld(f.kind, e, false, s, f.aufruf);
        EXPECT_EQ(s, QString::fromLatin1(f.s)) << f.kind << "/" << f.aufruf;
    }
}

TEST(CalendarTexts, ReadingGroups)
{
    const QString e = QStringLiteral(
        "Datum|Name|x|Sonntag\\Kantate| Mt 1,1; 2; Lk 3,4+5; Joh 1 |f6");
    struct Fall {
        int kind, aufruf;
        const char16_t *s;
    };
    // A part without a book name stays with the group before it, so "2" belongs to Mt, and "+"
    // turns into ";".
    const Fall faelle[] = {
        {5, 0, u"Mt 1,1; 2"}, {6, 0, u"Lk 3,4;5"}, {7, 0, u"Joh 1"}, {8, 0, u"Joh 1"},
        {13, 0, u"Joh 1"},    {6, 1, u"Lk 3,4;5"}, {6, 2, u"f6"}, // the raw field, no groups
    };
    for (const Fall &f : faelle) {
        QString s;
        HoleTerminFeld(f.kind, e, false, s, f.aufruf);
        EXPECT_EQ(s, QString::fromUtf16(f.s)) << f.kind << "/" << f.aufruf;
    }
    QString s;
    // The flag selects the side of the backslash: true the main part, false the addition.
    HoleTerminFeld(4, e, true, s, 0);
    EXPECT_EQ(s, QStringLiteral("Sonntag"));
    HoleTerminFeld(4, e, false, s, 0);
    EXPECT_EQ(s, QStringLiteral("Kantate"));
    HoleTerminFeld(6, QStringLiteral("a|b|c|d|1/2; x; 3"), false, s, 0);
    EXPECT_EQ(s, QStringLiteral("1/2; x; 3")); // one group: the last group to the end
    HoleTerminFeld(5, QStringLiteral("a|b"), false, s, 0);
    EXPECT_EQ(s, QString());
}

TEST(CalendarTexts, TextInfoDefaults)
{
    TTextinfoKfg k;
    k.AnzeigeLang = true;
    k.KapitelImmer = true;
    k.Schriftgroesse = 11;
    k.TiFarbeNormal = 0x123456;
    // Init is no full reset: font size and colour survive, while KapitelImmer is switched off.
    k.Init();
    EXPECT_TRUE(k.AnzeigeLang);
    EXPECT_EQ(k.KompAnzeige, tikaLang);
    EXPECT_TRUE(k.Perikopentitel);
    EXPECT_TRUE(k.TitelStellen);
    EXPECT_FALSE(k.KapitelImmer);
    EXPECT_TRUE(k.Farben);
    EXPECT_EQ(k.MinAnzahl, 3);
    EXPECT_EQ(k.Schriftgroesse, 11);
    EXPECT_EQ(k.TiFarbeNormal, 0x123456u);
}

} // namespace
