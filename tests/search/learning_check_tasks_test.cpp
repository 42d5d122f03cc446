// Judging the learning check's tasks.
#include "search/learning_check_tasks.h"

#include <gtest/gtest.h>

namespace {

TEST(LearningCheckTasks, AnswerLineSplitsSolutionAndOptions)
{
    // The part before the first "|" is the solution and loses its blanks, so " a c " becomes "ac".
    // The rest is split at each "|", and the empty piece between "eins" and "drei" is kept,
    // because dropping it would shift the letters of the options after it.
    const TLzkAntwort a = LzkAntwortZerlegen(QStringLiteral(" a c |eins||drei"));
    EXPECT_EQ(a.Loesung, QStringLiteral("ac"));
    EXPECT_EQ(a.Optionen, (QStringList{QStringLiteral("eins"), QString(), QStringLiteral("drei")}));
    EXPECT_TRUE(LzkAntwortZerlegen(QStringLiteral("b")).Optionen.isEmpty());
}

TEST(LearningCheckTasks, SingleChoice)
{
    // Options count from 1, so "c" is option 3; 0 stands for no choice.
    EXPECT_TRUE(LzkEinfachRichtig(QStringLiteral("c"), 3));
    EXPECT_FALSE(LzkEinfachRichtig(QStringLiteral("c"), 2));
    EXPECT_FALSE(LzkEinfachRichtig(QStringLiteral("c"), 0));
    // No solution, or a letter that names no option: never right.
    EXPECT_FALSE(LzkEinfachRichtig(QString(), 0));
    // A letter that cannot be resolved must not be treated as option 0, or an unanswered question
    // would count as right.
    EXPECT_FALSE(LzkEinfachRichtig(QStringLiteral("?"), 0));
}

TEST(LearningCheckTasks, MultipleChoiceNeedsExactlyTheNamedBoxes)
{
    // Twelve boxes counted from 0: "a" is index 0, "c" index 2 and "f" index 5.
    QList<bool> an(12, false);
    an[0] = an[2] = true;
    EXPECT_TRUE(LzkMehrfachRichtig(QStringLiteral("ac"), an));
    // The order of the letters in the solution does not matter, only the set of boxes they name.
    EXPECT_TRUE(LzkMehrfachRichtig(QStringLiteral("ca"), an));
    // Box "c" is ticked but not named: one box too many is as wrong as one missing.
    EXPECT_FALSE(LzkMehrfachRichtig(QStringLiteral("a"), an));
    an[5] = true;
    EXPECT_FALSE(LzkMehrfachRichtig(QStringLiteral("ac"), an));
    // "m" is beyond the twelve boxes.
    EXPECT_FALSE(LzkMehrfachRichtig(QStringLiteral("acfm"), an));
    // An empty solution is never right, even though no box named and no box ticked would match.
    EXPECT_FALSE(LzkMehrfachRichtig(QString(), QList<bool>(12, false)));
}

TEST(LearningCheckTasks, OrderingComparesEveryRow)
{
    const QStringList optionen{QStringLiteral("Ham"), QStringLiteral("Japheth"),
                               QStringLiteral("Shem")};
    const QStringList recht{QStringLiteral("Shem"), QStringLiteral("Ham"),
                            QStringLiteral("Japheth")};
    // Each letter picks an option for its row: "c" is Shem, "a" is Ham and "b" is Japheth, which
    // is exactly the order in `recht`.
    EXPECT_TRUE(LzkOrdnenRichtig(QStringLiteral("cab"), optionen, recht));
    EXPECT_FALSE(LzkOrdnenRichtig(QStringLiteral("cab"), optionen, optionen));
    // A fourth letter has no row to go with it, so the solution cannot match three rows.
    EXPECT_FALSE(LzkOrdnenRichtig(QStringLiteral("cabd"), optionen, recht));
    EXPECT_FALSE(LzkOrdnenRichtig(QString(), optionen, recht));
    // The last argument holds the present rows, which remain where a letter gives nothing. For
    // "czba" below, "c" puts Shem in row 1, "z" leaves Japheth in row 2, "b" puts Japheth in row
    // 3, and "a" has no row left.
    EXPECT_EQ(LzkOrdnenLoesung(QStringLiteral("cab"), optionen, optionen), recht);
    // Letters that name nothing leave their row alone.
    EXPECT_EQ(LzkOrdnenLoesung(QStringLiteral("czba"), optionen, optionen),
              (QStringList{QStringLiteral("Shem"), QStringLiteral("Japheth"),
                           QStringLiteral("Japheth")}));
}

TEST(LearningCheckTasks, GapComparison)
{
    // In a solution "%" separates alternatives and "§" separates the shortest accepted form from
    // the full one. The input loses blanks and full stops and is folded first: "1 Kor." becomes
    // "1kor". Starts of the full form from the short one onwards count, so "1korinth" is right,
    // while "1korintherbrief" runs past the full form.
    struct Fall {
        const char16_t *loesung;
        const char16_t *eingabe;
        bool richtig;
    } faelle[] = {
        {u"1kor§1korinther", u"1 Kor.", true},
        {u"1kor§1korinther", u"1korinth", true},
        {u"1kor§1korinther", u"1korinther", true},
        {u"1kor§1korinther", u"1Korinther", true},
        {u"1kor§1korinther", u"1korintherbrief", false},
        {u"1kor§1korinther", u"korinther", false},
        {u"a%b", u"B", true},
        {u"a%b", u"a", true},
        {u"a%b", u"c", false},
        {u"7", u"7 ", true},
        {u"7", u"77", false},
        {u"Son", u"son.", true},
        {u"Son", u"", false},
        {u"Ähre", u"ähre", false}, // only A to Z are folded
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(LueckeVergleichen(QString::fromUtf16(f.loesung), QString::fromUtf16(f.eingabe)),
                  f.richtig)
            << QString::fromUtf16(f.loesung).toStdString() << " / "
            << QString::fromUtf16(f.eingabe).toStdString();
}

TEST(LearningCheckTasks, GapSolutionShownAndWidth)
{
    // Shows the full form of the first alternative: everything from "%" on is dropped, then
    // everything up to "§".
    EXPECT_EQ(LueckeLoesungAnzeigen(QStringLiteral("1kor§1korinther%1co")),
              QStringLiteral("1korinther"));
    EXPECT_EQ(LueckeLoesungAnzeigen(QStringLiteral("a%b")), QStringLiteral("a"));
    // Digits and blanks alone get the narrow field, a solution with letters the wide one.
    EXPECT_EQ(LueckenBreite(QStringLiteral("7")), 30);
    EXPECT_EQ(LueckenBreite(QStringLiteral("3 16")), 30);
    EXPECT_EQ(LueckenBreite(QStringLiteral("Son")), 80);
}

TEST(LearningCheckTasks, GapLinePieces)
{
    // Puts "{" before the text of a gap, so that one string shows both the kind and the content of
    // a piece.
    auto stuecke = [](const QString &z) {
        QStringList r;
        for (const TLueckenStueck &s : LueckentextZerlegen(z))
            r.append((s.Luecke ? QStringLiteral("{") : QString()) + s.Text);
        return r;
    };
    // Text breaks after each blank, which stays with the word before it. A full stop followed by a
    // blank stays with its word as well ("light. "), while the comma after the gap forms a piece
    // of its own.
    EXPECT_EQ(
        stuecke(QStringLiteral("And God {said}, Let there be light. Amen")),
        (QStringList{QStringLiteral("And "), QStringLiteral("God "), QStringLiteral("{said"),
                     QStringLiteral(", "), QStringLiteral("Let "), QStringLiteral("there "),
                     QStringLiteral("be "), QStringLiteral("light. "), QStringLiteral("Amen")}));
    // A full stop without a blank after it stands alone; a stray "}" too.
    EXPECT_EQ(stuecke(QStringLiteral("1.Mose}x")),
              (QStringList{QStringLiteral("1"), QStringLiteral("."), QStringLiteral("Mose"),
                           QStringLiteral("}"), QStringLiteral("x")}));
    // An open gap runs to the end; an empty one ends the line.
    EXPECT_EQ(stuecke(QStringLiteral("Vers {16")),
              (QStringList{QStringLiteral("Vers "), QStringLiteral("{16")}));
    // Even the text after the empty gap, " nach", is not returned.
    EXPECT_EQ(stuecke(QStringLiteral("Vor {} nach")), (QStringList{QStringLiteral("Vor ")}));
    EXPECT_TRUE(stuecke(QString()).isEmpty());
}

TEST(LearningCheckTasks, ScoreTexts)
{
    // 2 of 3 is 66.67 percent; the fraction is cut off, not rounded.
    EXPECT_EQ(LzkAbschlussMeldung(2, 3),
              QStringLiteral(
                  "Sie haben 66 Prozent der bearbeiteten Aufgaben vollständig richtig gelöst."));
    // With no task worked on there is no percentage to state, so the text is empty.
    EXPECT_TRUE(LzkAbschlussMeldung(0, 0).isEmpty());
    EXPECT_EQ(LzkErgebnisText(4, 5), QStringLiteral("Richtig: 4 von 5"));
}

} // namespace
