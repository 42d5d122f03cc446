// The reference works with their own numbering: units typed and labelled
// (paragraphs, lettered blocks, dates), the works' missing Testaments, and
// the clean-up of the Bible references in their texts.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/reference_works.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <gtest/gtest.h>

namespace {

// Checks how works with units of their own turn typed numbers, letters and dates into book,
// chapter and verse, and how they print them again. The helper builds such a passage in work 1,
// and the expected readings are written as "book chapter,verse" ranges. An empty list means that
// nothing was found without an error, while an "error" entry carries the error number. The last
// test covers the functions that strip reference texts of words and brackets.
TStelle rw(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

TEST(ReferenceWorks, GrammarParagraphs)
{
    TabellenWerk<TParagraphGrammar> t(720, 30);
    // Each decimal digit plus one gives a part of the passage: 245 is 2+1, 4+1, 5+1, so book 3,
    // chapter 5, verse 6. The added one keeps the parts from being zero, and 12 is read as 012,
    // giving 1 2,3.
    EXPECT_EQ(gelesen(t.werk, "245"), QStringList{QStringLiteral("3 5,6-3 5,6")});
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(rw(3, 5, 6)), QStringLiteral("245"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(rw(1, 1, 1)), QStringLiteral("0"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(3), QString());
    // Zero is refused when typed, although the passage 1 1,1 is labelled "0".
    for (const char *keine : {"0", "Satz", "12a", "99999999"})
        EXPECT_EQ(gelesen(t.werk, keine), QStringList{}) << keine;
    EXPECT_EQ(gelesen(t.werk, "245; 12"),
              (QStringList{QStringLiteral("3 5,6-3 5,6"), QStringLiteral("1 2,3-1 2,3")}));
}

TEST(ReferenceWorks, LetteredAndSermonLabels)
{
    TabellenWerk<TSermonDatabase> p(722, 60);
    // Up to book 26 one letter follows the "B"; book 27 starts over with a second letter, "BBA".
    const std::pair<uint8_t, const char *> namen[] = {
        {1, "BA"}, {26, "BZ"}, {27, "BBA"}, {52, "BC@"}, {53, "BCA"}};
    for (const auto &[b, name] : namen)
        EXPECT_EQ(p.werk.HoleBuchbezeichnung(b), QString::fromLatin1(name)) << int(b);
    EXPECT_EQ(p.werk.HoleBuchLangname(27), QStringLiteral("BBA"));
    EXPECT_EQ(p.werk.HoleStelleBezeichnung(rw(1, 3, 4)), QStringLiteral("BA 3,4"));
    TabellenWerk<TBibleWordDictionary> d(725, 26);
    EXPECT_EQ(d.werk.HoleBuchbezeichnung(3), QStringLiteral("C"));
    EXPECT_EQ(d.werk.HoleBuchLangname(26), QStringLiteral("Z"));
}

TEST(ReferenceWorks, DatedStudyDays)
{
    TabellenWerk<TDatedStudyWork> t(724, 40);
    // The year counts from 1991, so 2006 is book 15; month and day are chapter and verse. Both
    // typed orders are read, but the label has the day first.
    EXPECT_EQ(gelesen(t.werk, "2006/10/03"), QStringList{QStringLiteral("15 10,3-15 10,3")});
    EXPECT_EQ(gelesen(t.werk, "03.10.2006"), QStringList{QStringLiteral("15 10,3-15 10,3")});
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(rw(15, 10, 3)), QStringLiteral("03.10.2006"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(15), QStringLiteral("2006"));
    // A day of 1991 (book 0) or beyond the work's years is none; without a
    // work manager the Bible reference cannot be read, which is an error.
    for (const char *keine : {"1991/05/01", "01.05.2300", "2006-10-03"})
        EXPECT_EQ(gelesen(t.werk, keine), QStringList{QStringLiteral("error 12")}) << keine;
}

TEST(ReferenceWorks, NoTestaments)
{
    TabellenWerk<TParagraphGrammar> g(720, 30);
    TabellenWerk<TPictureTopicWork> b(721, 26);
    TabellenWerk<TSermonDatabase2> p(723, 60);
    TabellenWerk<TDatedStudyWork> d(724, 40);
    TabellenWerk<TBibleWordDictionary> w(725, 26);
    TEigeneEinheitenWerk *werke[] = {&g.werk, &b.werk, &p.werk, &d.werk, &w.werk};
    for (TEigeneEinheitenWerk *werk : werke) {
        // Zeroed first, so that the 255s found below must have been written by the call.
        TStellenBereich bereich{};
        LoescheFehler();
        werk->HoleTestament(tmtNT, bereich);
        EXPECT_EQ(HoleFehler(), feNichtDefiniert);
        EXPECT_EQ(bereich.Von, TStelle::Create(255, 255, 255, 255));
        EXPECT_EQ(werk->Symbole(rw(1, 1, 1)), 4);
    }
    LoescheFehler();
}

TEST(ReferenceWorks, ReferenceCleanUps)
{
    // "und" becomes a semicolon, while "auch" and "Aus" vanish and leave their blanks behind,
    // hence the three spaces.
    EXPECT_EQ(GrammatikVerweisSaeubern("Mt 5;.Lk 6 und auch Aus Joh 3"),
              QByteArray("Mt 5;Lk 6 ;   Joh 3"));
    // Round brackets go together with their content, square ones leave theirs standing: "(Teil 1)"
    // disappears, "[Mk 2]" stays as "Mk 2".
    EXPECT_EQ(StudientageVerweisSaeubern(
                  QStringLiteral("Mt 5 und Lk 6 (Teil 1) [Mk 2], dazu Joh 3 u.a bzw. Ps 1 (2)")),
              QStringLiteral("Mt 5 ; Lk 6  Mk 2;; Joh 3  ;Ps 1 "));
    // A bracket that holds a reference is opened into a semicolon and its content kept, as with
    // "(2Mo 3)"; remarks and translation marks such as "(hier frei)" or "[GN]" are dropped whole.
    const std::pair<const char16_t *, const char16_t *> woerterbuch[] = {
        {u"Mt 5,3 (vgl. Lk 6,20)", u"Mt 5,3 ;vgl. Lk 6,20"},
        {u"Joh 3,16 (hier frei) Ps 23", u"Joh 3,16  Ps 23"},
        {u"Ps 23 [GN] Ps 24 (Einh)", u"Ps 23  Ps 24"},
        {u"Röm 8,28f. (Zürc)", u"Röm 8,28f ."},
        {u"1Mo 1 (2Mo 3) u.ö.", u"1Mo 1 ;2Mo 3  "},
        {u"Hi 1 *", u"Hi 1 "},
    };
    for (const auto &[vor, nach] : woerterbuch)
        EXPECT_EQ(WoerterbuchVerweisSaeubern(QString::fromUtf16(vor)), QString::fromUtf16(nach))
            << QString::fromUtf16(vor).toStdString();
}

} // namespace
