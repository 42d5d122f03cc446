// The text processing behind the display's hand-overs: the reference
// stretches of a selection, the marker pairs, the word of the text
// information.

#include "bibhandler/display/reference_actions.h"

#include "tests/bibhandler/display_fixture.h"

#include <gtest/gtest.h>

namespace {

// Character 4 opens a stretch, which runs to the next 29, the next 4 or the end of the text. The
// results are joined with ";" and blanks at the end are cut, so "Joh 3,16 " gives "Joh 3,16". An
// empty stretch still counts as an entry: 4, 29, 4, "Ps 2,1" gives ";Ps 2,1".
TEST(ReferenceActions, ReferenceStretchesAreCollected)
{
    const QChar c4(char16_t(4)), c15(char16_t(15)), c29(char16_t(29)), c1(char16_t(1));
    struct Fall {
        QString text;
        QString erwartet;
    } faelle[] = {
        {c4 + QStringLiteral("Mt 27,46") + c29 + c4 + QStringLiteral("Mk 15,34") + c29,
         QStringLiteral("Mt 27,46;Mk 15,34")},
        {c4 + QStringLiteral("Joh 3,16 ") + c4 + QStringLiteral("Röm 5,8"),
         QStringLiteral("Joh 3,16;Röm 5,8")},
        // A stretch that runs into control information is no reference.
        {c4 + QStringLiteral("x") + c15 + QStringLiteral("info") + c4 + QStringLiteral("Ps 1,1"),
         QStringLiteral("Ps 1,1")},
        {c1 + QStringLiteral("Nur Text"), QString()},
        {QString(c4) + c29 + c4 + QStringLiteral("Ps 2,1"), QStringLiteral(";Ps 2,1")},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(VerweisstellenSammeln(f.text), f.erwartet) << sichtbar(f.text).toStdString();
    const QChar c31(char16_t(31));
    // A marker is character 31 plus the one behind it, and both go when that one is 0xC1 or 0xC7.
    // The pair 31, "<" has to survive.
    EXPECT_EQ(MarkierungenEntfernen(QStringLiteral("a") + c31 + QChar(0xC1) + QStringLiteral("b")
                                    + c31 + QChar(0xC7) + c31 + QStringLiteral("<")),
              QStringLiteral("ab") + c31 + QStringLiteral("<"));
}

TEST(ReferenceActions, TextInformationOnAVerseNumberAsksWithoutAWord)
{
    // A text of digits alone gives an empty word for 9, 8 and 4. For 4 the text decides as well:
    // "27" gives nothing, "Mt 27" is kept.
    struct Fall {
        char art;
        QString text;
        QString wort;
    } faelle[] = {
        {char(9), QStringLiteral("16"), QString()},
        {char(8), QStringLiteral("3"), QString()},
        {char(4), QStringLiteral("27"), QString()},
        {char(4), QStringLiteral("Mt 27"), QStringLiteral("Mt 27")},
        {char(1), QStringLiteral("Hirte"), QStringLiteral("Hirte")},
    };
    for (const auto &f : faelle) {
        TVerweisInfo i;
        i.TextArt = f.art;
        i.FText = f.text;
        EXPECT_EQ(TextinfoWort(i), f.wort) << int(f.art);
    }
}

} // namespace
