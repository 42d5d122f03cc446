/*
 * Exercises the conversion of HTML into a text control, checking both what the control then holds
 * and the bytes the conversion returns. HtmlTransform fills the fixture's control and hands back
 * data in the control's own format; several tests load these bytes into a second control and
 * compare the texts. Fonts and table widths are read through the first control, by moving its
 * selection or by table number.
 */
#include "wordproc/ui/html_to_text_control.h"

#include "core/code_pages.h"
#include "wordproc/ui/text_control.h"

#include "tests/support/test_application.h"

#include <gtest/gtest.h>

namespace {

class HtmlToTextControl : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so the application is requested before
    // the control is constructed.
    QCoreApplication &app = testApplication("wordproc_tests");
    TTXTextControl tx;

    // The font of the n characters from Von on; empty when mixed.
    QString schrift(int Von, int n)
    {
        // Moves the selection and leaves it there, so a check of SelStart or SelLength has to come
        // before this call.
        tx.SetSelStart(Von);
        tx.SetSelLength(n);
        return tx.FontName();
    }
};

TEST_F(HtmlToTextControl, APlainPageKeepsItsTextInTheOwnFormat)
{
    const QByteArray daten = HtmlTransform(
        tx, QStringLiteral("<html><head><meta charset=\"utf-8\"></head>"
                           "<body><p>Im Anfang schuf Gott Himmel und Erde, für alle.</p></body></html>"));
    EXPECT_EQ(tx.Text(), QStringLiteral("Im Anfang schuf Gott Himmel und Erde, für alle."));
    EXPECT_EQ(tx.SelStart(), 0);
    EXPECT_EQ(tx.SelLength(), 0);
    // The data is the control's own format: it loads back as the same text.
    TTXTextControl zurueck;
    zurueck.LoadFromMemory(daten, txfEigen, false);
    EXPECT_EQ(zurueck.Text(), tx.Text());
}

TEST_F(HtmlToTextControl, GreekRunsTakeTheirFontAndPlaceholdersTheirCharacters)
{
    HtmlTransform(tx, QStringLiteral("<p>Am Anfang <font face=\"SIL Galatia\">logos</font><!--G--> "
                                     "war [[142]]iv[[158]] und [[129]].</p>"));
    // The placeholder numbers are decimal code page values: 142 is 0x8e, 158 is 0x9e and 129 is
    // 0x81.
    const QString erwartet = QStringLiteral("Am Anfang logos war ") + ansiToUnicode("\x8e") + QStringLiteral("iv")
                             + ansiToUnicode("\x9e") + QStringLiteral(" und ")
                             + ansiToUnicode("\x81") + QLatin1Char('.');
    EXPECT_EQ(tx.Text(), erwartet);
    EXPECT_EQ(ansiToUnicode("\x8e"), QStringLiteral("\u017d"));
    // "Am Anfang " fills positions 0 to 9, so "logos" is 10 to 14 and "war " starts at 16.
    EXPECT_EQ(schrift(10, 5), QStringLiteral("SIL Galatia"));
    EXPECT_NE(schrift(0, 9), QStringLiteral("SIL Galatia"));
    EXPECT_NE(schrift(16, 4), QStringLiteral("SIL Galatia"));
}

TEST_F(HtmlToTextControl, CharactersOutsideTheAnsiCodePageKeepTheirText)
{
    // Greek and Hebrew set in Unicode fonts, an arrow, a character beyond
    // the basic plane, beside umlauts and a sign the code page has.
    const QString texte[] = {
        QStringLiteral("\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7"),
        QStringLiteral("\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9"
                       "\u05EA"),
        QStringLiteral("Gen 1,1 \u2192 Joh 1,1 \u2026 \u20AC f\u00FCr"),
        QStringLiteral("Zeichen \U0001D11E Ende"),
    };
    for (const QString &t : texte) {
        // The same control serves all passes, so the comparison also needs each call to replace
        // the previous text completely.
        const QByteArray daten =
            HtmlTransform(tx, QStringLiteral("<p>") + t + QStringLiteral("</p>"));
        EXPECT_EQ(tx.Text(), t) << t.toStdString();
        TTXTextControl zurueck;
        zurueck.LoadFromMemory(daten, txfEigen, false);
        EXPECT_EQ(zurueck.Text(), t) << t.toStdString();
    }
}

TEST_F(HtmlToTextControl, AnOpeningGreekMarkWithoutItsEndStaysDeleted)
{
    // Without the <!--G--> comment behind the closing tag the word stays and the tags go, but the
    // font is not applied.
    HtmlTransform(tx, QStringLiteral("<p>eins <font face=\"SIL Galatia\">zwei</font> drei</p>"));
    EXPECT_EQ(tx.Text(), QStringLiteral("eins zwei drei"));
    EXPECT_NE(schrift(0, 14), QStringLiteral("SIL Galatia"));
}

TEST_F(HtmlToTextControl, OnlyTheFirstTableIsWidenedToThePage)
{
    HtmlTransform(tx, QStringLiteral("<table><tr><td>a</td><td>b</td><td>c</td></tr>"
                                     "<tr><td>d</td><td>e</td><td>f</td></tr></table><p>x</p>"
                                     "<table><tr><td>g</td><td>h</td></tr></table>"));
    const int erste = tx.TableNext(0);
    ASSERT_NE(erste, 0);
    const int zweite = tx.TableNext(erste);
    ASSERT_NE(zweite, 0);
    // The width between the margins, shared by the three columns of the first table. Integer
    // division drops a remainder, hence the tolerance of 1 below.
    const int breite = (tx.PageWidth() - tx.PageMarginL() - tx.PageMarginR()) / 3;
    ASSERT_GT(breite, 0);
    for (int spalte = 1; spalte <= 3; ++spalte)
        EXPECT_NEAR(tx.TableCellAttribute(erste, 1, spalte, 1), breite, 1) << spalte;
    // The second table keeps 0 as its cell width.
    EXPECT_EQ(tx.TableCellAttribute(zweite, 1, 1, 1), 0);
    EXPECT_EQ(tx.TableCellAttribute(zweite, 1, 2, 1), 0);
}

TEST_F(HtmlToTextControl, TheStandAloneCallGivesTheSameData)
{
    const QString seite = QStringLiteral("<p>Selig sind, die <b>Frieden</b> stiften.</p>");
    const QByteArray daten = HtmlInTextControl(seite);
    TTXTextControl zurueck;
    zurueck.LoadFromMemory(daten, txfEigen, false);
    EXPECT_EQ(zurueck.Text(), QStringLiteral("Selig sind, die Frieden stiften."));
}

} // namespace
