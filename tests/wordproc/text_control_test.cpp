/*
 * Exercises a Qt-based text control by setting state through its calls and reading it back from
 * the control, from the QTextDocument and editor underneath, or from saved bytes and printed
 * pages. Many calls act on something chosen earlier: the selection, the current field, tab stop or
 * object, or the active header or footer. The order of calls within a test therefore matters.
 * Failures come in two forms, a plain 0 or false and a thrown ETXTextControl, and fehlerNr turns
 * the second into a number that can be compared. Signals are recorded by mitschreiben, and dialogs
 * are answered by timers queued before the dialog opens.
 */
#include "wordproc/ui/text_control.h"

#include "core/vocabulary/last_error.h"
#include "wordproc/ui/text_control_dialogs.h"
#include "wordproc/ui/text_fields.h"

#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>

namespace {

// GoogleTest builds a new fixture for each test, so text, fields and settings never carry over
// from one test to the next.
class TextControl : public ::testing::Test {
protected:
    // Must stay declared before tx: members are constructed in declaration order, and a widget can
    // only be created once the application object exists.
    QCoreApplication &app = testApplication("wordproc_tests");
    TTXTextControl tx;
};

// Inserts a field with the text at the end and returns its id.
int feldAmEnde(TTXTextControl &T, const QString &Text)
{
    // Selection positions count from 0, so the length of the text is the place behind its last
    // character.
    T.SetSelStart(T.Text().size());
    return T.FieldInsert(Text);
}

// Reading goes through the current field, so the call has a side effect: Id stays the current
// field afterwards.
QString feldText(TTXTextControl &T, int Id)
{
    T.SetFieldCurrent(Id);
    return T.FieldText();
}

// Counts the page objects in the raw bytes of a PDF, or gives -1 if the file cannot be opened.
// Reading as Latin-1 turns each byte into one character, so binary parts do no harm. The lookahead
// keeps out "/Type /Pages", the node of the page tree, which would otherwise count as a page too
// many.
int pdfSeiten(const QString &Datei)
{
    QFile f(Datei);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll())
                   .count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// The values a signal carried, one for each emission.
template<typename Signal>
std::shared_ptr<std::vector<int>> mitschreiben(TTXTextControl &T, Signal S)
{
    // The connected lambda holds its own share of the vector, so a signal that arrives after the
    // caller has dropped the result still writes to living memory.
    auto werte = std::make_shared<std::vector<int>>();
    // The fold adds up all arguments starting from 0: a signal with one number records that
    // number, and one without arguments records 0, so the size is still the count of emissions.
    QObject::connect(&T, S, [werte](auto... a) { werte->push_back((0 + ... + int(a))); });
    return werte;
}

// Gives the number of the ETXTextControl that Tun throws, or 0 if it throws nothing. Other
// exceptions pass through and fail the test.
int fehlerNr(const std::function<void()> &Tun)
{
    try {
        Tun();
    } catch (const ETXTextControl &e) {
        return e.Nr();
    }
    return 0;
}

} // namespace

TEST_F(TextControl, TextSelectionAndFind)
{
    tx.SetText(QStringLiteral("Im Anfang war das Wort"));
    // "war" begins at 10, behind "Im " (3), "Anfang" (6) and a space (1). A hit also becomes the
    // selection, which the next three checks rely on.
    EXPECT_EQ(tx.Find(QStringLiteral("war"), 0, 16), 10);
    EXPECT_EQ(tx.SelStart(), 10);
    EXPECT_EQ(tx.SelLength(), 3);
    EXPECT_EQ(tx.SelText(), QStringLiteral("war"));
    EXPECT_EQ(tx.Find(QStringLiteral("fehlt"), 0, 16), -1);
    EXPECT_EQ(tx.Find(QStringLiteral("WORT"), 0, 16), 18);
    // Bit 1 makes the search case-sensitive: with 16 alone "WORT" finds "Wort" at 18, with 17 it
    // finds nothing.
    EXPECT_EQ(tx.Find(QStringLiteral("WORT"), 0, 16 | 1), -1);
    EXPECT_EQ(tx.Find(QStringLiteral("Im"), 1, 16), -1) << "search starts at the start position";
    tx.SetSelStart(3);
    // A length of -1 selects from the start position to the end of the text.
    tx.SetSelLength(-1);
    EXPECT_EQ(tx.SelText(), QStringLiteral("Anfang war das Wort"));
    tx.SetSelText(QStringLiteral("Ende"));
    EXPECT_EQ(tx.Text(), QStringLiteral("Im Ende"));
}

TEST_F(TextControl, UndoAndRedo)
{
    tx.SetText(QStringLiteral("eins"));
    // 4 is the end of "eins" and nothing is selected, so SetSelText inserts here instead of
    // replacing.
    tx.SetSelStart(4);
    tx.SetSelText(QStringLiteral(" zwei"));
    ASSERT_EQ(tx.Text(), QStringLiteral("eins zwei"));
    ASSERT_TRUE(tx.CanUndo());
    tx.Undo();
    EXPECT_EQ(tx.Text(), QStringLiteral("eins"));
    ASSERT_TRUE(tx.CanRedo());
    tx.Redo();
    EXPECT_EQ(tx.Text(), QStringLiteral("eins zwei"));
}

TEST_F(TextControl, ClipCutsCopiesPastesAndDeletes)
{
    tx.SetText(QStringLiteral("Alpha Beta"));
    tx.SetSelStart(0);
    tx.SetSelLength(5);
    // The argument picks the action: 1 cuts, 2 copies, 3 pastes and 4 deletes. Copying leaves the
    // text as it is, so only the paste below shows that it worked.
    tx.Clip(2);
    EXPECT_EQ(tx.Text(), QStringLiteral("Alpha Beta"));
    tx.SetSelStart(10);
    tx.Clip(3);
    EXPECT_EQ(tx.Text(), QStringLiteral("Alpha BetaAlpha"));
    tx.SetSelStart(0);
    // Six characters take the space along: cutting "Alpha " from "Alpha BetaAlpha" leaves
    // "BetaAlpha".
    tx.SetSelLength(6);
    tx.Clip(1);
    EXPECT_EQ(tx.Text(), QStringLiteral("BetaAlpha"));
    tx.SetSelStart(4);
    tx.SetSelLength(5);
    tx.Clip(4);
    EXPECT_EQ(tx.Text(), QStringLiteral("Beta"));
    EXPECT_EQ(fehlerNr([&] { tx.Clip(7); }), feNichtDefiniert);
}

TEST_F(TextControl, FieldsKeepTheirFivePropertiesAndPositionsCountFromOne)
{
    tx.SetText(QStringLiteral("ab "));
    const int id = feldAmEnde(tx, QStringLiteral("Feld"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(tx.FieldCurrent(), id);
    EXPECT_EQ(tx.FieldText(), QStringLiteral("Feld"));
    // Field positions count from 1 and include the last character. Behind "ab " the four letters
    // of "Feld" are the characters 4 to 7, while the selection counts the same place as 3.
    EXPECT_EQ(tx.FieldStart(), 4);
    EXPECT_EQ(tx.FieldEnd(), 7);
    // Converts from field to selection positions: the start is 4 - 1 = 3 and the length 7 - 4 + 1
    // = 4.
    tx.SetSelStart(tx.FieldStart() - 1);
    tx.SetSelLength(tx.FieldEnd() - tx.FieldStart() + 1);
    EXPECT_EQ(tx.SelText(), QStringLiteral("Feld"));

    tx.SetFieldType(4);
    tx.SetFieldData(QStringLiteral("daten"));
    tx.SetFieldTypeData(QStringLiteral("Marke\u00fe"));
    tx.SetFieldEditAttr(19);
    EXPECT_EQ(tx.FieldType(), 4);
    EXPECT_EQ(tx.FieldData(), QStringLiteral("daten"));
    EXPECT_EQ(tx.FieldTypeData(), QStringLiteral("Marke\u00fe"));
    EXPECT_EQ(tx.FieldEditAttr(), 19);

    tx.SetFieldText(QStringLiteral("Neuer Text"));
    EXPECT_EQ(tx.FieldText(), QStringLiteral("Neuer Text"));
    EXPECT_EQ(tx.FieldType(), 4) << "a new text keeps the field's data";
    EXPECT_EQ(tx.Text(), QStringLiteral("ab Neuer Text"));

    const int zweites = feldAmEnde(tx, QStringLiteral("Zwei"));
    ASSERT_GT(zweites, 0);
    EXPECT_NE(zweites, id);
    // Starting from 0 gives the first field, and 0 as the answer means there are no more, so a
    // loop over the fields can begin and end with 0.
    EXPECT_EQ(tx.FieldNext(0, 0), id);
    EXPECT_EQ(tx.FieldNext(id, 0), zweites);
    EXPECT_EQ(tx.FieldNext(zweites, 0), 0);

    tx.SetSelStart(0);
    // The type data must match as a whole: "Marke" without its last character finds nothing below.
    // A hit moves the caret to the start of the field, position 3, and that edge already counts as
    // inside the field.
    EXPECT_TRUE(tx.FieldGoto(4, QStringLiteral("Marke\u00fe")));
    EXPECT_EQ(tx.FieldAtInputPos(), id);
    EXPECT_EQ(tx.SelStart(), 3);
    EXPECT_FALSE(tx.FieldGoto(4, QStringLiteral("Marke")));

    tx.SetSelStart(1);
    EXPECT_EQ(tx.FieldAtInputPos(), 0);
    EXPECT_EQ(fehlerNr([&] { tx.SetFieldCurrent(999); }), feNichtDefiniert);
}

TEST_F(TextControl, FieldInsertEdgeCases)
{
    tx.SetText(QStringLiteral("Wort und mehr"));
    // An empty field without a selection still has a place.
    tx.SetSelStart(13);
    const int leer = tx.FieldInsert(QString());
    ASSERT_GT(leer, 0);
    EXPECT_EQ(tx.FieldText(), QString());
    // The field sits behind the 13 characters of the text, which is 14 when counted from 1.
    EXPECT_EQ(tx.FieldStart(), 14);
    // With a selection the selected text becomes the field.
    tx.SetSelStart(5);
    tx.SetSelLength(3);
    const int und = tx.FieldInsert(QString());
    ASSERT_GT(und, 0);
    EXPECT_EQ(tx.FieldText(), QStringLiteral("und"));
    // No field inside a field.
    tx.SetSelStart(6);
    // Position 6 lies within "und", which covers 5 to 7. The refusal is a 0 and not an exception.
    EXPECT_EQ(tx.FieldInsert(QStringLiteral("x")), 0);
    // Text typed right behind a field stays outside it.
    tx.SetSelStart(8);
    // Goes straight to the editor, as typing would, with the caret at 8 right behind the "d". If
    // the new text took over the format of the character before it, the field would grow to
    // "undZ".
    tx.Editor()->insertPlainText(QStringLiteral("Z"));
    tx.SetFieldCurrent(und);
    EXPECT_EQ(tx.FieldText(), QStringLiteral("und"));
    // Deleting keeps the text by default.
    EXPECT_TRUE(tx.FieldDelete());
    EXPECT_EQ(tx.FieldCurrent(), 0);
    // With "und" no longer a field, the empty one is the first that FieldNext finds, though the
    // text of the deleted field is still there.
    EXPECT_EQ(tx.FieldNext(0, 0), leer);
    EXPECT_EQ(tx.Text().left(9), QStringLiteral("Wort undZ"));
    tx.SetFieldCurrent(leer);
    // With false the text goes along with the field.
    EXPECT_TRUE(tx.FieldDelete(false));
    EXPECT_EQ(tx.FieldNext(0, 0), 0);
    // Edit mode 1 makes the text read-only. The two calls answer differently: FieldInsert gives 0,
    // SetSelText throws.
    tx.SetEditMode(1);
    EXPECT_EQ(tx.FieldInsert(QStringLiteral("x")), 0);
    EXPECT_EQ(fehlerNr([&] { tx.SetSelText(QStringLiteral("x")); }), feNichtDefiniert);
}

// Copying a field copies its format too, so without a new id the original and the copy would be
// one field to FieldNext and SetFieldCurrent.
TEST_F(TextControl, PastedFieldsGetIdsOfTheirOwn)
{
    tx.SetText(QStringLiteral("a "));
    const int id = feldAmEnde(tx, QStringLiteral("Feld"));
    tx.SetSelStart(tx.FieldStart() - 1);
    tx.SetSelLength(4);
    tx.Clip(2);
    tx.SetSelStart(tx.Text().size());
    tx.Clip(3);
    ASSERT_EQ(tx.Text(), QStringLiteral("a FeldFeld"));
    const int kopie = tx.FieldNext(id, 0);
    ASSERT_NE(kopie, 0);
    EXPECT_NE(kopie, id);
    EXPECT_EQ(feldText(tx, kopie), QStringLiteral("Feld"));
    EXPECT_EQ(tx.FieldNext(kopie, 0), 0);
}

TEST_F(TextControl, FieldClicksComeAsSignals)
{
    tx.resize(600, 400);
    // The clicks below are aimed at points computed from the layout, so the control is shown at a
    // fixed size first.
    tx.show();
    tx.SetText(QStringLiteral("vor "));
    const int id = feldAmEnde(tx, QStringLiteral("Klickfeld"));
    tx.SetFieldType(1);
    // No type is set here, so this is the plain field to compare with the link field of type 1.
    const int einfach = feldAmEnde(tx, QStringLiteral("Zweites"));
    auto link = mitschreiben(tx, &TTXTextControl::OnFieldLinkClicked);
    auto klick = mitschreiben(tx, &TTXTextControl::OnFieldClicked);
    auto doppel = mitschreiben(tx, &TTXTextControl::OnFieldDblClicked);
    auto punkt = [&](int Pos) {
        QTextCursor c(tx.AktivesDokument());
        c.setPosition(Pos);
        // The caret rectangle lies on the border between two characters. Two pixels to the right
        // put the point inside the character that follows Pos.
        return tx.Editor()->cursorRect(c).center() + QPoint(2, 0);
    };
    // The events go to the viewport, the child widget in which a QTextEdit receives its mouse
    // input and whose coordinates cursorRect uses. A click is a press followed by a release at the
    // same point.
    auto klicken = [&](QPoint P) {
        QWidget *v = tx.Editor()->viewport();
        QMouseEvent druck(QEvent::MouseButtonPress, P, v->mapToGlobal(P), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &druck);
        QMouseEvent los(QEvent::MouseButtonRelease, P, v->mapToGlobal(P), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &los);
    };
    // "vor " takes the positions 0 to 3, "Klickfeld" 4 to 12 and "Zweites" 13 to 19, so 6 hits the
    // link field and 15 the plain one.
    klicken(punkt(6));
    ASSERT_EQ(int(link->size()), 1);
    EXPECT_EQ(link->at(0), id);
    EXPECT_EQ(int(klick->size()), 0) << "a link field's click comes as the link signal alone";
    klicken(punkt(15));
    ASSERT_EQ(int(klick->size()), 1);
    EXPECT_EQ(klick->at(0), einfach);
    QWidget *v = tx.Editor()->viewport();
    const QPoint p = punkt(6);
    QMouseEvent dk(QEvent::MouseButtonDblClick, p, v->mapToGlobal(p), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &dk);
    ASSERT_EQ(int(doppel->size()), 1);
    EXPECT_EQ(doppel->at(0), id);
    // The double click makes the field under the pointer the current one, although the other field
    // was inserted last.
    EXPECT_EQ(tx.FieldCurrent(), id);
}

TEST_F(TextControl, ChangeAndPositionEvents)
{
    auto aenderung = mitschreiben(tx, &TTXTextControl::OnChange);
    auto lage = mitschreiben(tx, &TTXTextControl::OnPosChange);
    tx.SetText(QStringLiteral("abc"));
    EXPECT_GE(int(aenderung->size()), 1);
    // Counted after SetText, which may move the caret itself, so that the comparison below sees
    // only the move to 2.
    const int vorher = int(lage->size());
    tx.SetSelStart(2);
    EXPECT_GT(int(lage->size()), vorher);
}

TEST_F(TextControl, CharacterFormats)
{
    tx.SetText(QStringLiteral("fett normal"));
    tx.SetSelStart(0);
    tx.SetSelLength(4);
    EXPECT_EQ(tx.FontBold(), 0);
    tx.SetFontBold(1);
    EXPECT_EQ(tx.FontBold(), 1);
    tx.SetFontItalic(1);
    tx.SetFontUnderline(1);
    tx.SetFontSize(17);
    tx.SetFontName(QStringLiteral("DejaVu Serif"));
    tx.SetForeColor(0x0000ff); // red as 0x00BBGGRR
    EXPECT_EQ(tx.FontItalic(), 1);
    EXPECT_EQ(tx.FontUnderline(), 1);
    EXPECT_EQ(tx.FontSize(), 17);
    EXPECT_EQ(tx.FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(tx.ForeColor(), 0x0000ff);
    QTextCursor c(tx.Dokument());
    c.setPosition(2);
    // In 0x00BBGGRR red is the lowest byte, so 0x0000ff has to reach the document as red 255 and
    // blue 0.
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    tx.SetTextBkColor(0x00ff00);
    EXPECT_EQ(tx.TextBkColor(), 0x00ff00);
    tx.SetSelStart(2);
    // Selects "tt nor": two characters with the new formats and four without. Bold then reads 0 as
    // for plain text, size reads 0 and the colours read -1.
    tx.SetSelLength(6);
    EXPECT_EQ(tx.FontBold(), 0);
    EXPECT_EQ(tx.FontSize(), 0) << "mixed";
    EXPECT_EQ(tx.TextBkColor(), -1) << "mixed";
    EXPECT_EQ(tx.ForeColor(), -1);
    // 0 is the answer for a mixed size and cannot be set as a size.
    EXPECT_EQ(fehlerNr([&] { tx.SetFontSize(0); }), feNichtDefiniert);
}

TEST_F(TextControl, ParagraphFormatsListsAndFrames)
{
    tx.SetText(QStringLiteral("eins\nzwei\ndrei"));
    tx.SetSelStart(0);
    // Ends on 0, so that each pass changes the value and the paragraph has alignment 0 for the
    // rest of the test.
    for (int a : {1, 2, 3, 0}) {
        tx.SetAlignment(a);
        EXPECT_EQ(tx.Alignment(), a);
    }
    EXPECT_EQ(tx.ListType(), 1);
    tx.SetListType(2);
    EXPECT_EQ(tx.ListType(), 2);
    EXPECT_EQ(tx.BulletAttribute(0), 183);
    tx.SetListType(1);
    EXPECT_EQ(tx.ListType(), 1) << "bullets twice leave no list";
    // These are set while the paragraph has no list, so the control has to keep them until type 4
    // creates one. The first item then reads "1.".
    tx.SetNumberingAttribute(1, 3);
    tx.SetNumberingAttribute(2, 32);
    tx.SetNumberingAttribute(3, 1);
    tx.SetListType(4);
    EXPECT_EQ(tx.ListType(), 4);
    EXPECT_EQ(tx.NumberingAttribute(3), 1);
    EXPECT_EQ(tx.Editor()->textCursor().currentList()->itemText(tx.Dokument()->begin()),
              QStringLiteral("1."));

    // Frame bits: set bits, "off" values clear, 128 follows the value.
    tx.SetSelStart(5);
    // Position 5 is the start of "zwei", behind "eins" and its line break, so only the second
    // paragraph gets a frame.
    tx.SetFrameStyle(1 | 4 | 128);
    EXPECT_EQ(tx.FrameStyle(), 1 | 4 | 128);
    // Starting from 1, 4 and 128, this leaves 4 and 8: the 4 stays because nothing clears it, the
    // 8 is added, and 1 and 128 are gone. The value read back is thus not simply the value set
    // last.
    tx.SetFrameStyle(8 | 256);
    EXPECT_EQ(tx.FrameStyle(), 4 | 8);
    tx.SetFrameStyle(64);
    tx.SetFrameStyle(32 | 2);
    EXPECT_EQ(tx.FrameStyle(), 2 | 4 | 8);
    tx.SetFrameLineWidth(40);
    tx.SetFrameDistance(100);
    EXPECT_EQ(tx.FrameLineWidth(), 40);
    EXPECT_EQ(tx.FrameDistance(), 100);
    tx.SetSelStart(0);
    // The selection now covers all three paragraphs, of which one has a frame, so there is no
    // common value.
    tx.SetSelLength(-1);
    EXPECT_EQ(tx.FrameStyle(), -1) << "mixed";
}

TEST_F(TextControl, TabStops)
{
    tx.SetText(QStringLiteral("a\tb"));
    // Tab stops are numbered from 1 to 14. SetTabCurrent picks the one that position and type
    // refer to from then on, and 15 is refused.
    tx.SetTabCurrent(1);
    tx.SetTabPos(283);
    tx.SetTabType(1);
    for (int n = 2; n <= 14; ++n) {
        tx.SetTabCurrent(n);
        tx.SetTabPos((n - 1) * 567);
    }
    tx.SetTabCurrent(3);
    tx.SetTabType(2);
    tx.SetTabCurrent(1);
    EXPECT_EQ(tx.TabPos(), 283);
    EXPECT_EQ(tx.TabType(), 1);
    tx.SetTabCurrent(3);
    // Stop 3 was set to (3 - 1) * 567 = 1134. The tolerance of 15 twips is one pixel at 96 dots
    // per inch, which leaves room for rounding.
    EXPECT_NEAR(tx.TabPos(), 1134, 15);
    EXPECT_EQ(tx.TabType(), 2);
    tx.SetTabCurrent(14);
    EXPECT_NEAR(tx.TabPos(), 13 * 567, 15);
    EXPECT_EQ(fehlerNr([&] { tx.SetTabCurrent(15); }), feNichtDefiniert);
}

TEST_F(TextControl, Tables)
{
    tx.SetText(QStringLiteral("vor"));
    tx.SetSelStart(3);
    // Three rows and two columns with the id 10, where -1 puts the table at the caret. The caret
    // is then inside the table, which is why the calls without an id find it.
    ASSERT_TRUE(tx.TableInsert(3, 2, -1, 10));
    EXPECT_EQ(tx.TableRows(), 3);
    EXPECT_EQ(tx.TableColumns(), 2);
    EXPECT_TRUE(tx.TableCanChangeAttr());
    EXPECT_TRUE(tx.TableCanDeleteLines());
    EXPECT_FALSE(tx.TableInsert(2, 2, -1, 10)) << "no table inside a table";
    // Row and column 0 address all cells, so the value set here can be read from row 1, column 2.
    // Single cells count from 1.
    tx.SetTableCellAttribute(10, 0, 0, 1, 2000);
    EXPECT_NEAR(tx.TableCellAttribute(10, 1, 2, 1), 2000, 15);
    tx.SetTableCellAttribute(10, 2, 1, 4, 0x00ffff);
    EXPECT_EQ(tx.TableCellAttribute(10, 2, 1, 4), 0x00ffff);
    // Only the cell in row 2 was coloured. A cell without a background colour gives -1.
    EXPECT_EQ(tx.TableCellAttribute(10, 1, 1, 4), -1);
    // Nothing is selected, so the row with the caret goes and 3 rows become 2.
    ASSERT_TRUE(tx.TableDeleteLines());
    EXPECT_EQ(tx.TableRows(10), 2);
    ASSERT_TRUE(tx.TableDeleteColumn());
    EXPECT_EQ(tx.TableColumns(10), 1);
    tx.SetSelStart(0);
    EXPECT_FALSE(tx.TableCanDeleteLines());
    EXPECT_FALSE(tx.TableDeleteColumn());
    ASSERT_TRUE(tx.TableInsert(1, 4, 0, 10));
    EXPECT_EQ(tx.TableNext(0), 11) << "a taken id gives the next free one";
    // Tables follow each other by their place in the text and not by id: 11 was inserted at the
    // start, before 10.
    EXPECT_EQ(tx.TableNext(11), 10);
    EXPECT_EQ(tx.TableNext(10), 0);
    EXPECT_EQ(fehlerNr([&] { tx.TableCellAttribute(99, 1, 1, 1); }), feNichtDefiniert);
}

TEST_F(TextControl, PageLayoutInTwips)
{
    // 1440 twips are an inch. The defaults are an A4 page, 16840 / 20 = 842 points high, with
    // margins of one inch all round.
    EXPECT_EQ(tx.PageWidth(), 11906);
    EXPECT_EQ(tx.PageHeight(), 16840);
    for (int r : {tx.PageMarginL(), tx.PageMarginT(), tx.PageMarginR(), tx.PageMarginB()})
        EXPECT_EQ(r, 1440);
    tx.SetPageWidth(12240);
    tx.SetPageHeight(15840);
    tx.SetPageMarginL(1000);
    tx.SetPageMarginT(567);
    tx.SetPageMarginR(800);
    tx.SetPageMarginB(700);
    // The page values are stored as properties of the document itself, so code that has only the
    // QTextDocument can read them.
    EXPECT_EQ(tx.Dokument()->property(kSeitenBreite).toInt(), 12240);
    EXPECT_EQ(tx.Dokument()->property(kRandOben).toInt(), 567);
    EXPECT_EQ(tx.PageMarginB(), 700);
    EXPECT_EQ(fehlerNr([&] { tx.SetPageWidth(0); }), feNichtDefiniert);
    tx.SetViewMode(2);
    EXPECT_EQ(tx.ViewMode(), 2);
    // View mode 2 wraps lines at a fixed width, mode 0 at the width of the window.
    EXPECT_EQ(tx.Editor()->lineWrapMode(), QTextEdit::FixedPixelWidth);
    tx.SetViewMode(0);
    EXPECT_EQ(tx.Editor()->lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST_F(TextControl, ZoomScalesTheWholeLayout)
{
    QString t;
    for (int i = 0; i < 40; ++i)
        t += QStringLiteral("Eine Zeile Text mit einigen Worten.\n");
    tx.SetText(t);
    QTextBlockFormat einzug;
    einzug.setLeftMargin(50);
    tx.Editor()->textCursor().mergeBlockFormat(einzug);
    // Wide enough that no line wraps, so the height depends on the size of the lines alone. At
    // zoom 200 the width is doubled as well, so an evenly scaled layout gives a ratio of 2 in both
    // directions.
    tx.Dokument()->setTextWidth(100000);
    const double hoehe = tx.Dokument()->documentLayout()->documentSize().height();
    const double rand =
        tx.Dokument()->documentLayout()->blockBoundingRect(tx.Dokument()->begin()).width();
    tx.SetZoomFactor(200);
    tx.Dokument()->setTextWidth(200000);
    EXPECT_NEAR(tx.Dokument()->documentLayout()->documentSize().height() / hoehe, 2.0, 0.15);
    EXPECT_NEAR(tx.Dokument()->documentLayout()->blockBoundingRect(tx.Dokument()->begin()).width()
                    / rand,
                2.0, 0.15);
    // Values out of range are not an error. They are brought to the nearest limit, 400 above and
    // 10 below.
    tx.SetZoomFactor(1000);
    EXPECT_EQ(tx.ZoomFactor(), 400);
    tx.SetZoomFactor(1);
    EXPECT_EQ(tx.ZoomFactor(), 10);
}

TEST_F(TextControl, ViewSwitches)
{
    tx.SetControlChars(true);
    EXPECT_TRUE(tx.ControlChars());
    EXPECT_TRUE(tx.Dokument()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
    tx.SetEditMode(1);
    EXPECT_TRUE(tx.Editor()->isReadOnly());
    tx.SetEditMode(0);
    EXPECT_FALSE(tx.Editor()->isReadOnly());
    EXPECT_TRUE(tx.InsertionMode());
    tx.SetInsertionMode(false);
    EXPECT_TRUE(tx.Editor()->overwriteMode());
}

TEST_F(TextControl, HeaderAndFooterAreas)
{
    tx.SetText(QStringLiteral("Rumpf"));
    auto an = mitschreiben(tx, &TTXTextControl::OnHeaderFooterActivated);
    auto aus = mitschreiben(tx, &TTXTextControl::OnHeaderFooterDeactivated);
    // 1 is the header and 4 the footer. An area that is not switched on gives false and sends no
    // signal.
    EXPECT_FALSE(tx.HeaderFooterActivate(1)) << "the header is not switched on";
    tx.SetHeaderFooter(1 | 4);
    EXPECT_EQ(tx.HeaderFooter(), 5);
    ASSERT_TRUE(tx.HeaderFooterActivate(1));
    ASSERT_EQ(int(an->size()), 1);
    EXPECT_EQ(an->at(0), 1);
    // While an area is active, SetText and Text work on the area's own document, while Dokument
    // still gives the body.
    EXPECT_NE(tx.AktivesDokument(), tx.Dokument());
    tx.SetText(QStringLiteral("Kopfzeile"));
    ASSERT_TRUE(tx.HeaderFooterActivate(4));
    // Going straight from the header to the footer also leaves the header, so the first
    // deactivation arrives here, without a step through the body.
    EXPECT_EQ(int(aus->size()), 1);
    tx.SetText(QStringLiteral("Fußzeile "));
    ASSERT_TRUE(tx.HeaderFooterActivate(0));
    EXPECT_EQ(int(aus->size()), 2);
    EXPECT_EQ(aus->at(1), 4);
    EXPECT_EQ(tx.Text(), QStringLiteral("Rumpf"));
    ASSERT_NE(KopfFussteil(*tx.Dokument(), 1), nullptr);
    EXPECT_EQ(KopfFussteil(*tx.Dokument(), 1)->toPlainText(), QStringLiteral("Kopfzeile"));
    EXPECT_EQ(KopfFussteil(*tx.Dokument(), 4)->toPlainText(), QStringLiteral("Fußzeile "));
    EXPECT_EQ(KopfFussteil(*tx.Dokument(), 2), nullptr);
    // Switching an area off while it is edited returns to the body.
    ASSERT_TRUE(tx.HeaderFooterActivate(4));
    tx.SetHeaderFooter(1);
    EXPECT_EQ(tx.AktivesKopfFussteil(), 0);
    EXPECT_EQ(tx.AktivesDokument(), tx.Dokument());
    // 3 names no single area, so it throws, unlike the valid but switched-off area above, which
    // gives false.
    EXPECT_EQ(fehlerNr([&] { tx.HeaderFooterActivate(3); }), feNichtDefiniert);
}

TEST_F(TextControl, PrintsPagesToAPdfWithTheirCount)
{
    QString t;
    for (int i = 1; i <= 150; ++i)
        t += QStringLiteral("Zeile %1 des Dokuments\n").arg(i);
    tx.SetText(t);
    const int seiten = tx.CurrentPages();
    EXPECT_GE(seiten, 3);
    // The height left for text shrinks from 16840 - 2 * 1440 = 13960 twips to 16840 - 8000 = 8840,
    // so the same 150 lines need more pages.
    tx.SetPageMarginT(4000);
    tx.SetPageMarginB(4000);
    EXPECT_GT(tx.CurrentPages(), seiten) << "bigger margins give more pages";

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("druck.pdf"));
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);
    // Puts the origin at the corner of the paper instead of the printable area, so that the
    // control's own margins are not added to those of the printer.
    drucker.setFullPage(true);
    // The page size is wanted in points, and a point is 20 twips: 11906 / 20 = 595.3.
    drucker.setPageSize(
        QPageSize(QSizeF(tx.PageWidth() / 20.0, tx.PageHeight() / 20.0), QPageSize::Point));
    QPainter maler(&drucker);
    tx.SetPrintDevice(&maler);
    // Counted once the print device is set, so the loop runs over the pages that PrintPage knows
    // for this device.
    const int n = tx.CurrentPages();
    for (int kopie = 0; kopie < 2; ++kopie)
        for (int s = 1; s <= n; ++s) {
            tx.PrintPage(s);
            // Starts a page between two printed ones but not after the very last, which would add
            // an empty page and break the count of 2 * n.
            if (!(kopie == 1 && s == n))
                drucker.newPage();
        }
    // Ending the painter completes the PDF, so the file can only be counted after this.
    maler.end();
    EXPECT_EQ(pdfSeiten(pdf), 2 * n);
    EXPECT_EQ(fehlerNr([&] { tx.PrintPage(n + 1); }), feNichtDefiniert);
}

TEST_F(TextControl, PrintedPagesShowHeaderFooterAndPageNumbers)
{
    tx.SetText(QStringLiteral("Text"));
    tx.SetHeaderFooter(1 | 4);
    tx.HeaderFooterActivate(1);
    tx.SetText(QStringLiteral("KOPF KOPF KOPF"));
    tx.HeaderFooterActivate(4);
    tx.SetSelStart(0);
    const int nummer = tx.FieldInsert(QStringLiteral("0"));
    ASSERT_GT(nummer, 0);
    // The checks below look for dark pixels only, so they prove that the footer draws something
    // but not which number it shows.
    tx.SetFieldType(3);
    tx.HeaderFooterActivate(0);

    QImage seite(595, 842, QImage::Format_RGB32); // A4 at 72 dpi
    // At 72 dots per inch one pixel is one point, so the default margin of 1440 twips takes
    // exactly 72 rows at the top and at the bottom.
    seite.setDotsPerMeterX(int(72 / 0.0254));
    seite.setDotsPerMeterY(int(72 / 0.0254));
    seite.fill(Qt::white);
    QPainter maler(&seite);
    tx.SetPrintDevice(&maler);
    tx.PrintPage(1);
    maler.end();
    // Counts the pixels darker than medium grey in the rows from Von up to but not including Bis.
    auto dunkel = [&](int Von, int Bis) {
        int n = 0;
        for (int y = Von; y < Bis; ++y)
            for (int x = 0; x < seite.width(); ++x)
                n += qGray(seite.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(dunkel(0, 72), 0) << "header in the top margin";
    EXPECT_GT(dunkel(842 - 72, 842), 0) << "footer in the bottom margin";
    EXPECT_GT(dunkel(72, 120), 0) << "text below the top margin";
}

TEST_F(TextControl, PlainTextFormats)
{
    tx.SetText(QStringLiteral("Größe\nzwei"));
    // A line break is saved as "\r\n". The literal is split because a hex escape takes in every
    // hex digit that follows, and the "e" would become part of "\xdf".
    EXPECT_EQ(tx.SaveToMemory(txfAnsiText), QByteArray("Gr\xf6\xdf"
                                                       "e\r\nzwei"));
    const QByteArray uni = tx.SaveToMemory(txfUnicodeText);
    ASSERT_GE(uni.size(), 4);
    // The output begins with the byte order mark FF FE, followed by "G" with its low byte first.
    // The explicit length of 4 is needed because the last byte is a zero, which would otherwise
    // end the array early.
    EXPECT_EQ(uni.left(4), QByteArray("\xff\xfeG\x00", 4));
    // Two bytes for the mark, then two for each of 11 characters: 5 for "Größe", 2 for "\r\n" and
    // 4 for "zwei".
    EXPECT_EQ(uni.size(), 2 + 2 * 11);

    TTXTextControl zwei;
    zwei.LoadFromMemory(QByteArray("Gr\xf6\xdf"
                                   "e\r\nzwei"),
                        txfAnsiText, false);
    EXPECT_EQ(zwei.Text(), QStringLiteral("Größe\nzwei"));
    zwei.LoadFromMemory(uni, txfUnicodeText, false);
    EXPECT_EQ(zwei.Text(), QStringLiteral("Größe\nzwei"));
    // Into the selection.
    zwei.SetSelStart(0);
    zwei.SetSelLength(5);
    // With true the loaded text replaces the selection, here the five letters of "Größe", and the
    // rest of the text stays.
    zwei.LoadFromMemory(QByteArray("Ma\xdf"), txfAnsiText, true);
    EXPECT_EQ(zwei.Text(), QStringLiteral("Maß\nzwei"));
    // Behind the mark there is a single byte, half a character, so the data counts as damaged.
    EXPECT_EQ(fehlerNr([&] {
                  zwei.LoadFromMemory(QByteArray("\xff\xfe"
                                                 "a",
                                                 3),
                                      txfUnicodeText, false);
              }),
              feDateiDefekt);
}

TEST_F(TextControl, HtmlThroughQt)
{
    tx.LoadFromMemory(QByteArray("<html><body><p><b>fett</b> und <i>schräg</i></p></body></html>"),
                      txfHtml, false);
    EXPECT_EQ(tx.Text(), QStringLiteral("fett und schräg"));
    // Character formats are read from the character before the caret, here the bold "f".
    tx.SetSelStart(1);
    EXPECT_EQ(tx.FontBold(), 1);
    const QByteArray html = tx.SaveToMemory(txfHtml);
    TTXTextControl zwei;
    zwei.LoadFromMemory(html, txfHtml, false);
    EXPECT_EQ(zwei.Text(), QStringLiteral("fett und schräg"));
    // Without a declared character set, bytes that are no UTF-8 are ANSI.
    zwei.LoadFromMemory(QByteArray("<p>sch\xf6n</p>"), txfHtml, false);
    EXPECT_EQ(zwei.Text(), QStringLiteral("schön"));
    // Pictures named by outside documents are not fetched.
    zwei.LoadFromMemory(QByteArray("<p>x<img src=\"/dev/zero\">y</p>"), txfHtml, false);
    EXPECT_FALSE(zwei.Dokument()
                     ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("/dev/zero")))
                     .isValid());
}

TEST_F(TextControl, FormatsThatCannotBeReadHere)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("a.doc"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xd0\xcf\x11\xe0");
    f.close();
    tx.SetText(QStringLiteral("bleibt"));
    // The refused formats must leave the text alone, which the check for "bleibt" confirms after
    // all three.
    for (int format : {txfHed, txfDoc, txfDocx})
        EXPECT_EQ(fehlerNr([&] { tx.Load(datei, 0, format, false); }), feNichtDefiniert) << format;
    EXPECT_EQ(tx.Text(), QStringLiteral("bleibt"));
    EXPECT_EQ(fehlerNr([&] {
                  tx.Load(dir.filePath(QStringLiteral("fehlt.txt")), 0, txfAnsiText, false);
              }),
              feDateiFehlt);
    // The file has four bytes, so an offset of 99 lies behind its end. That is a read error,
    // unlike the missing file above.
    EXPECT_EQ(fehlerNr([&] { tx.Load(datei, 99, txfAnsiText, false); }), feLesefehler);
    EXPECT_EQ(fehlerNr([&] { tx.SaveToMemory(txfDoc); }), feNichtDefiniert);
}

TEST_F(TextControl, LoadAndSaveFilesWithAnOffset)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("a.txt"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("KOPFText");
    f.close();
    // The offset skips the four bytes of "KOPF".
    tx.Load(datei, 4, txfAnsiText, false);
    EXPECT_EQ(tx.Text(), QStringLiteral("Text"));
    tx.SetText(QStringLiteral("Neu"));
    tx.Save(datei, 4, txfAnsiText, false);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Saving at an offset keeps the bytes before it and ends the file behind the new text: had the
    // old tail remained, the "t" of "KOPFText" would follow "KOPFNeu".
    EXPECT_EQ(f.readAll(), QByteArray("KOPFNeu"));
    f.close();
    tx.Save(datei, 0, txfAnsiText, false);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Neu"));
}

TEST_F(TextControl, PicturesAsCharactersAndFixed)
{
    QTemporaryDir dir;
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    const QString datei = dir.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(bild.save(datei));
    tx.SetText(QStringLiteral("ab"));
    tx.SetSelStart(1);
    const int id = tx.ObjectInsertAsChar(1, datei, -1, 100, 100);
    ASSERT_GT(id, 0);
    // A picture inserted as a character counts as one character of the text, so "ab" grows to 3.
    EXPECT_EQ(tx.Text().size(), 3);
    tx.SetObjectCurrent(id);
    EXPECT_EQ(tx.ObjectCurrent(), id);
    EXPECT_EQ(tx.ObjectTextflow(), 0);
    EXPECT_EQ(tx.ImageSaveMode(), 1);
    tx.SetObjectDistance(2, 120);
    EXPECT_EQ(tx.ObjectDistance(2), 120);
    const int fest = tx.ObjectInsertFixed(1, datei, 1000, 0, 50, 50);
    ASSERT_GT(fest, id);
    tx.SetObjectCurrent(fest);
    EXPECT_EQ(tx.ObjectTextflow(), 1);
    // A picture file that does not exist gives the id 0 and not an exception.
    EXPECT_EQ(tx.ObjectInsertAsChar(1, dir.filePath(QStringLiteral("fehlt.png")), -1, 100, 100), 0);
    // Moving the caret away leaves no object current, and the distance of no object cannot be set.
    tx.SetSelStart(0);
    EXPECT_EQ(tx.ObjectCurrent(), 0);
    EXPECT_EQ(fehlerNr([&] { tx.SetObjectDistance(1, 10); }), feNichtDefiniert);
}

TEST_F(TextControl, FindAndReplaceDialog)
{
    tx.SetText(QStringLiteral("Haus und Haus und haus"));
    TTXFindReplaceDialog dlg(tx, true);
    dlg.Suchen->setText(QStringLiteral("Haus"));
    dlg.ErsetzenDurch->setText(QStringLiteral("Hof"));
    // With case respected only the two "Haus" are replaced and "haus" stays, which leaves it at
    // position 16 for the search below.
    dlg.GrossKlein->setChecked(true);
    EXPECT_EQ(dlg.alleErsetzen(), 2);
    EXPECT_EQ(tx.Text(), QStringLiteral("Hof und Hof und haus"));
    dlg.GrossKlein->setChecked(false);
    // Puts the caret back to the start, so that the single search does not depend on where
    // replacing left it.
    tx.SetSelStart(0);
    dlg.Suchen->setText(QStringLiteral("HAUS"));
    ASSERT_TRUE(dlg.weitersuchen());
    EXPECT_EQ(dlg.Gefunden, 16);
    dlg.ersetzen();
    EXPECT_EQ(tx.Text(), QStringLiteral("Hof und Hof und Hof"));
}

TEST_F(TextControl, FontDialogAppliesWhatTheUserChose)
{
    tx.SetText(QStringLiteral("Wort"));
    tx.SetSelStart(0);
    tx.SetSelLength(4);
    // FontDialog returns only when its dialog is closed, so the answer has to be queued before the
    // call. The timer fires in the dialog's own event loop and finds it among the top-level
    // windows.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = dynamic_cast<TTXFontDialog *>(w)) {
                d->Fett->setChecked(true);
                d->accept();
            }
    });
    ASSERT_TRUE(tx.FontDialog());
    EXPECT_EQ(tx.FontBold(), 1);
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = dynamic_cast<TTXFontDialog *>(w))
                d->reject();
    });
    EXPECT_FALSE(tx.FontDialog());
}

TEST_F(TextControl, RulerSetsTabsOfTheButtonBarsType)
{
    TTXRuler lineal;
    TTXButtonBar knoepfe;
    knoepfe.TabTypAnfrage = [] { return 3; };
    tx.SetRulerHandle(&lineal);
    tx.SetButtonBarHandle(&knoepfe);
    tx.SetText(QStringLiteral("x"));
    // Emitted by hand in place of a click on the ruler. The control takes the position from the
    // signal and the type from the button bar's TabTypAnfrage, which answers 3.
    emit lineal.TabGesetzt(2000);
    tx.SetTabCurrent(1);
    EXPECT_NEAR(tx.TabPos(), 2000, 15);
    EXPECT_EQ(tx.TabType(), 3);
    TTXStatusBar status;
    tx.SetStatusBarHandle(&status);
    // The status bar has its text as soon as it is attached, without waiting for a caret move.
    EXPECT_TRUE(status.Anzeige().contains(QStringLiteral("Absatz 1")));
}

TEST_F(TextControl, ParagraphTabAndTableDialogsApplyTheirValues)
{
    tx.SetText(QStringLiteral("Absatz"));
    // Queues Tun for the next dialog that opens. It is copied into the timer's lambda because it
    // runs after nimm has returned. The static_casts in the callbacks hold only if the dialog of
    // that type is the one opened next.
    auto nimm = [](auto Tun) {
        QTimer::singleShot(0, [Tun] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    Tun(d);
        });
    };
    nimm([](QDialog *d) {
        auto *p = static_cast<TTXParagraphDialog *>(d);
        p->Ausrichtung->setCurrentIndex(3);
        p->EinzugLinks->setValue(2.54);
        d->accept();
    });
    ASSERT_TRUE(tx.ParagraphDialog());
    EXPECT_EQ(tx.Alignment(), 3);
    nimm([](QDialog *d) {
        auto *t = static_cast<TTXTabDialog *>(d);
        t->Position->setValue(2.54);
        // The list counts from 0 and the tab types from 1, so index 1 gives type 2.
        t->Art->setCurrentIndex(1);
        // The button takes the position and type into the dialog's list of tabs, so it is pressed
        // before the dialog is accepted.
        t->Setzen->click();
        d->accept();
    });
    ASSERT_TRUE(tx.TabDialog());
    tx.SetTabCurrent(1);
    EXPECT_NEAR(tx.TabPos(), 1440, 15);
    EXPECT_EQ(tx.TabType(), 2);
    // No answer is queued, since the call must return without opening a dialog. An open one would
    // wait here for good.
    EXPECT_FALSE(tx.TableAttrDialog()) << "no table at the caret";
    tx.SetSelStart(6);
    ASSERT_TRUE(tx.TableInsert(2, 2, -1, 10));
    nimm([](QDialog *d) {
        auto *t = static_cast<TTXTableAttrDialog *>(d);
        t->Innenabstand->setValue(6);
        t->MitHintergrund->setChecked(true);
        t->Hintergrund->setText(QStringLiteral("#ff0000"));
        d->accept();
    });
    ASSERT_TRUE(tx.TableAttrDialog());
    // The padding is entered in points and read in twips: 6 * 20 = 120. The colour changes its
    // order as well, from #ff0000 to 0x0000ff.
    EXPECT_NEAR(tx.TableCellAttribute(10, 1, 1, 3), 120, 15);
    EXPECT_EQ(tx.TableCellAttribute(10, 1, 1, 4), 0x0000ff);
}

TEST_F(TextControl, RtfAndDocxThroughTheWritersOfTheWordProcessor)
{
    tx.SetText(QStringLiteral("Vers "));
    const int id = feldAmEnde(tx, QStringLiteral("Joh 3,16"));
    tx.SetFieldType(1);
    tx.SetFieldTypeData(QStringLiteral("J\u00fetext://Joh3,16"));
    const QByteArray rtf = tx.SaveToMemory(txfRtf);
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));
    TTXTextControl zwei;
    zwei.LoadFromMemory(rtf, txfRtf, false);
    EXPECT_EQ(zwei.Text(), QStringLiteral("Vers Joh 3,16"));
    // Looked up afresh, because the id the field had in tx need not be its id in the control that
    // loaded it.
    const int neu = zwei.FieldNext(0, 0);
    ASSERT_NE(neu, 0);
    zwei.SetFieldCurrent(neu);
    EXPECT_EQ(zwei.FieldType(), 1);
    EXPECT_EQ(zwei.FieldTypeData(), QStringLiteral("J\u00fetext://Joh3,16"));
    // The selection as RTF, into another place.
    tx.SetFieldCurrent(id);
    tx.SetSelStart(0);
    tx.SetSelLength(4);
    // Nothing is selected in the target, so the four letters of "Vers" are inserted at the start
    // and replace nothing.
    zwei.SetSelStart(0);
    zwei.SetRTFSelText(tx.RTFSelText());
    EXPECT_EQ(zwei.Text(), QStringLiteral("VersVers Joh 3,16"));
    // The groups are never closed, so the data counts as damaged, and the text that was there
    // before must survive the failed load.
    EXPECT_EQ(fehlerNr([&] { zwei.LoadFromMemory(QByteArray("{\\rtf1 {"), txfRtf, false); }),
              feDateiDefekt);
    EXPECT_EQ(zwei.Text(), QStringLiteral("VersVers Joh 3,16"));
    // A DOCX file is a ZIP archive, and those begin with "PK".
    EXPECT_TRUE(tx.SaveToMemory(txfDocx).startsWith("PK"));
}
