/*
 * Checks that a text document survives being written as RTF and read back. The tests with a
 * fixture fill a source document, write it with RtfSchreiben and read the bytes into a second
 * document through a cursor; the free tests build their own input, from broken RTF to small
 * documents with lists or merged cells. The helpers find a format, paragraph or table again,
 * mostly by a piece of its text. Fields are gathered in a map keyed by id, because a field here is
 * just text whose character format carries that id.
 */
#include "wordproc/ui/rtf_document.h"

#include "tests/support/test_application.h"
#include "tests/wordproc/word_document_fixture.h"
#include "wordproc/ui/text_fields.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTextBlock>
#include <QTextList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <map>

namespace {

struct RtfFeld {
    QString text;
    int typ = 0;
    QString daten;
    QString typDaten;
    int attr = 0;
};

// Walks every fragment of every block and merges those with the same field id. Text is appended,
// while the other properties are overwritten, so the last fragment's values stay. The map is
// ordered, so begin() is the field with the lowest id.
std::map<int, RtfFeld> rtfFelder(const QTextDocument &d)
{
    std::map<int, RtfFeld> felder;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const int id = FeldIdVon(f);
            // Id 0 marks text outside any field; without this skip all plain text would show up as
            // one more field.
            if (id == 0)
                continue;
            RtfFeld &feld = felder[id];
            // Qt splits text into fragments at format changes and block ends, so one field can
            // arrive in pieces: "erste" and "zweite" with id 9 become "erstezweite", with no sign
            // of the paragraph break.
            feld.text += it.fragment().text();
            feld.typ = f.intProperty(FeldTypProperty);
            feld.daten = f.stringProperty(FeldDataProperty);
            feld.typDaten = f.stringProperty(FeldTypeDataProperty);
            feld.attr = f.intProperty(FeldEditAttrProperty);
        }
    return felder;
}

// The format of the character at a position of the plain text.
QTextCharFormat formatBei(const QTextDocument &d, const QString &teil)
{
    const int pos = int(d.toPlainText().indexOf(teil));
    // QTextCursor takes a non-const document; the cursor is only used to read here.
    QTextCursor c(const_cast<QTextDocument *>(&d));
    // A cursor's charFormat() is that of the character before it, hence the + 1: for text found at
    // 0 the cursor goes to 1. The text must occur in the document, since a miss gives -1 and so
    // the format at position 0.
    c.setPosition(pos + 1);
    return c.charFormat();
}

QTextBlockFormat absatzMit(const QTextDocument &d, const QString &teil)
{
    // An index in the plain text can serve as a document position because toPlainText() gives one
    // character for each position, block ends included.
    return d.findBlock(int(d.toPlainText().indexOf(teil))).blockFormat();
}

// Looks at the direct children of the root frame, so a table inside another table is not found.
// Returns null if there is none; callers assert on that before using it.
const QTextTable *ersteTabelle(const QTextDocument &d)
{
    for (QTextFrame *f : d.rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f))
            return t;
    return nullptr;
}

// Reads at the end of the document, so existing text would stay in front, and passes on the
// reader's verdict.
bool lies(const QByteArray &rtf, QTextDocument &d)
{
    QTextCursor c(&d);
    c.movePosition(QTextCursor::End);
    return RtfLesen(rtf, c);
}

class RtfDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        fixtureDokumentFuellen(quelle);
        // Written once per test from the filled source, so every test compares against the same
        // bytes.
        rtf = RtfSchreiben(quelle);
    }
    QTextDocument quelle;
    QByteArray rtf;
};

TEST_F(RtfDocument, TheWriterUsesTheCommonControlWords)
{
    for (const char *teil : {"{\\rtf1\\ansi\\ansicpg1252",
                             "\\paperw12240\\paperh15840\\margl1134\\margr850"
                             "\\margt567\\margb1000",
                             "\\qc",
                             "\\b",
                             "\\fs32",
                             "\\i",
                             "\\ul",
                             "\\cf1",
                             "\\li600",
                             "\\tqr\\tx1800",
                             "\\u955?",
                             "caf\\'e9 \\'80.",
                             "\\{x\\}\\\\",
                             "\\tab",
                             "\\trowd",
                             "\\cell",
                             "\\row",
                             "\\intbl",
                             "{\\pict\\pngblip\\picw8\\pich6\\picwgoal480\\pichgoal360",
                             "HYPERLINK \"text://Joh3,16\"",
                             "{\\fldrslt",
                             "\\brdrl\\brdrdb\\brdrw40\\brsp60",
                             "\\veskrahmen69"})
        EXPECT_TRUE(rtf.contains(teil)) << teil << "\n" << rtf.toStdString();
    // The framed paragraph has a line on the left but none on the right, so each side must be
    // written for itself.
    EXPECT_FALSE(rtf.contains("\\brdrr"));
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
}

TEST_F(RtfDocument, WhatIsWrittenReadsBackTheSame)
{
    QTextDocument ziel;
    ASSERT_TRUE(lies(rtf, ziel));
    EXPECT_EQ(fixtureText(ziel), fixtureText(quelle));

    EXPECT_EQ(formatBei(ziel, QStringLiteral("Predigt")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatBei(ziel, QStringLiteral("Predigt")).fontPointSize(), 16);
    EXPECT_TRUE(formatBei(ziel, QStringLiteral("kursiv")).fontItalic());
    EXPECT_EQ(formatBei(ziel, QStringLiteral("kursiv")).foreground().color(), QColor(0, 128, 0));
    EXPECT_TRUE(formatBei(ziel, QStringLiteral("unterstrichen")).fontUnderline());
    EXPECT_FALSE(formatBei(ziel, QStringLiteral("Normal")).fontItalic());
    // The mask drops the vertical alignment bits, which would otherwise spoil the comparison.
    EXPECT_EQ(absatzMit(ziel, QStringLiteral("Predigt")).alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    const QTextBlockFormat einzug = absatzMit(ziel, QStringLiteral("Normal"));
    EXPECT_EQ(einzug.leftMargin(), 40);
    ASSERT_EQ(einzug.tabPositions().size(), 1);
    EXPECT_EQ(einzug.tabPositions()[0].position, 120);
    EXPECT_EQ(einzug.tabPositions()[0].type, QTextOption::RightTab);
    const QTextBlockFormat gerahmt = absatzMit(ziel, QStringLiteral("Gerahmt"));
    // The three bits add up to 69, the number the writer puts after \veskrahmen. Width and
    // distance below come back as the 40 and 60 of \brdrw and \brsp, without the pixel conversion
    // used for margins.
    EXPECT_EQ(gerahmt.intProperty(AbsatzRahmenProperty), 1 | 4 | 64);
    EXPECT_EQ(gerahmt.intProperty(AbsatzRahmenBreiteProperty), 40);
    EXPECT_EQ(gerahmt.intProperty(AbsatzRahmenAbstandProperty), 60);

    const auto felder = rtfFelder(ziel);
    // The target had no fields before, so ids 3 and 7 are free and must come back unchanged.
    ASSERT_EQ(felder.size(), 2u);
    EXPECT_EQ(felder.at(3).text, QStringLiteral("Adressfeld"));
    EXPECT_EQ(felder.at(3).typ, 0);
    EXPECT_EQ(felder.at(3).daten, QStringLiteral("adress:Kopf\u00fe1|2|3"));
    EXPECT_EQ(felder.at(3).typDaten, QString());
    EXPECT_EQ(felder.at(3).attr, 19);
    EXPECT_EQ(felder.at(7).text, QStringLiteral("Joh 3,16"));
    EXPECT_EQ(felder.at(7).typ, 1);
    // The link address is held with a leading U+00FE, which is absent from the HYPERLINK
    // instruction in the RTF; the reader has to put it back.
    EXPECT_EQ(felder.at(7).typDaten, QStringLiteral("\u00fetext://Joh3,16"));

    const QTextTable *t = ersteTabelle(ziel);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    QTextCursor zelle = t->cellAt(1, 1).firstCursorPosition();
    // Selecting from the first to the last position of the cell takes in its whole content, so
    // stray text or an extra paragraph would show.
    zelle.setPosition(t->cellAt(1, 1).lastPosition(), QTextCursor::KeepAnchor);
    EXPECT_EQ(zelle.selectedText(), QStringLiteral("Zelle B2"));

    // U+FFFC is the character that stands for an inline picture in the text; its format holds the
    // display size and the resource name.
    const QTextCharFormat bild = formatBei(ziel, QStringLiteral("\uFFFC"));
    ASSERT_TRUE(bild.isImageFormat());
    EXPECT_EQ(bild.toImageFormat().width(), 32);
    EXPECT_EQ(bild.toImageFormat().height(), 24);
    // The pixels must be registered in the target document under the name in the format. They keep
    // their own 8 by 6 size, whatever the 32 by 24 display size.
    const QImage img = ziel.resource(QTextDocument::ImageResource,
                                     QUrl(bild.toImageFormat().name()))
                           .value<QImage>();
    EXPECT_EQ(img.size(), QSize(8, 6));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::blue));

    EXPECT_EQ(ziel.property(kSeitenBreite).toInt(), 12240);
    EXPECT_EQ(ziel.property(kSeitenHoehe).toInt(), 15840);
    EXPECT_EQ(ziel.property(kRandLinks).toInt(), 1134);
    EXPECT_EQ(ziel.property(kRandOben).toInt(), 567);
    EXPECT_EQ(ziel.property(kRandRechts).toInt(), 850);
    EXPECT_EQ(ziel.property(kRandUnten).toInt(), 1000);

    // Written again, the document gives the same RTF.
    EXPECT_EQ(RtfSchreiben(ziel).toStdString(), rtf.toStdString());
}

TEST_F(RtfDocument, ASelectionIsWrittenAlone)
{
    const QString text = quelle.toPlainText();
    const int von = int(text.indexOf(QStringLiteral("kursiv")));
    const int bis = int(text.indexOf(QStringLiteral(", unter")));
    // The range starts at "kursiv" and ends before the comma, so just the two words are written.
    // The table lies outside it and must leave no \trowd.
    const QByteArray teil = RtfSchreiben(quelle, von, bis);
    QTextDocument ziel;
    ASSERT_TRUE(lies(teil, ziel));
    EXPECT_EQ(ziel.toPlainText(), QStringLiteral("kursiv grün"));
    EXPECT_TRUE(formatBei(ziel, QStringLiteral("grün")).fontItalic());
    EXPECT_FALSE(teil.contains("\\trowd"));

    // A field cut by the selection keeps its data.
    const int feld = int(text.indexOf(QStringLiteral("ressfeld")));
    QTextDocument ziel2;
    // Four of the ten letters of "Adressfeld" are written, yet the field must return with id 3 and
    // its complete data.
    ASSERT_TRUE(lies(RtfSchreiben(quelle, feld, feld + 4), ziel2));
    EXPECT_EQ(ziel2.toPlainText(), QStringLiteral("ress"));
    ASSERT_EQ(rtfFelder(ziel2).size(), 1u);
    EXPECT_EQ(rtfFelder(ziel2).at(3).daten, QStringLiteral("adress:Kopf\u00fe1|2|3"));
}

TEST_F(RtfDocument, InsertingReplacesTheSelectionAndGivesClashingFieldsNewIds)
{
    QTextDocument ziel;
    // Gives the target a page of its own, whose width of 11906 must outlast both the inserted
    // fixture and the \paperw100 below.
    StandardSeiteSetzen(ziel);
    QTextCursor c(&ziel);
    c.insertText(QStringLiteral("Anfang XXX Schluss"));
    ASSERT_TRUE(RtfLesen(RtfSchreiben(quelle), c)); // cursor at the end
    c.setPosition(7);
    // "Anfang " is seven characters long, so 7 to 10 selects exactly "XXX", which the reader has
    // to replace.
    c.setPosition(10, QTextCursor::KeepAnchor);
    ASSERT_TRUE(RtfLesen(QByteArrayLiteral("{\\rtf1\\paperw100 {\\b neu}}"), c));
    EXPECT_TRUE(ziel.toPlainText().startsWith(QStringLiteral("Anfang neu Schluss")));
    // The page of a document with text stays as it was.
    EXPECT_EQ(ziel.property(kSeitenBreite).toInt(), 11906);
    // Pasted twice, the fields stay apart.
    QTextCursor ende(&ziel);
    ende.movePosition(QTextCursor::End);
    // The target already holds fields 3 and 7 from the first insertion, so this copy needs new
    // ids. Had they been kept, the map would have two entries instead of four, one with the text
    // "AdressfeldAdressfeld", and the count of address fields below would be 0.
    ASSERT_TRUE(RtfLesen(rtf, ende));
    const auto felder = rtfFelder(ziel);
    ASSERT_EQ(felder.size(), 4u);
    int adressen = 0;
    for (const auto &[id, f] : felder)
        adressen += f.text == QStringLiteral("Adressfeld");
    EXPECT_EQ(adressen, 2);
}

// A failed read must return false and leave no trace, even where good text such as "Hallo" comes
// before the error.
TEST(RtfReader, MalformedInputLeavesTheDocumentUnchanged)
{
    testApplication();
    // The braces balance, so nesting depth is the one reason for this input to be refused.
    const QByteArray tief = QByteArray("{\\rtf1 ") + QByteArray(2000, '{') + "x"
                            + QByteArray(2000, '}') + "}";
    const struct {
        const char *name;
        QByteArray rtf;
    } faelle[] = {
        {"empty", ""},
        {"no RTF", "Hallo"},
        {"not closed", "{\\rtf1 Hallo"},
        {"closed twice", "{\\rtf1 Hallo}}"},
        {"bin past the end", "{\\rtf1 {\\pict\\bin99 ab}}"},
        {"negative bin", "{\\rtf1 \\bin-3 abc}"},
        {"too deep", tief},
        {"backslash at the end", "{\\rtf1 a\\"},
    };
    for (const auto &f : faelle) {
        // Each case gets a fresh document, so a failure cannot spill over into the next one.
        QTextDocument d;
        QTextCursor c(&d);
        c.insertText(QStringLiteral("bleibt"));
        EXPECT_FALSE(RtfLesen(f.rtf, c)) << f.name;
        EXPECT_EQ(d.toPlainText(), QStringLiteral("bleibt")) << f.name;
    }
}

TEST(RtfReader, ReadsWhatOtherProgramsWrite)
{
    testApplication();
    const struct {
        const char *name;
        QByteArray rtf;
        QString text;
    } faelle[] = {
        {"unknown destinations are skipped",
         "{\\rtf1 a{\\*\\unbekannt geheim}b{\\info{\\title T}}c}", QStringLiteral("abc")},
        {"binary data is skipped", "{\\rtf1 a{\\*\\blob\\bin4 }{\\x}b}", QStringLiteral("ab")},
        {"Unicode with its stand-in", "{\\rtf1 \\u955?\\uc2\\u8364\\'80\\'80 x\\u-3913?}",
         QStringLiteral("\u03bb\u20ac x\uf0b7")},
        {"a pair for a character above 16 bits", "{\\rtf1 \\u-10179?\\u-8704?}",
         QString::fromUcs4(U"\U0001F600")},
        {"Windows-1252 bytes", "{\\rtf1\\ansi \\'80\\'e4\\'df}", QStringLiteral("€äß")},
        {"symbols", "{\\rtf1 a\\~b\\emdash c\\{\\}\\\\\\ldblquote}",
         QStringLiteral("a\u00a0b\u2014c{}\\\u201c")},
        {"paragraphs", "{\\rtf1 eins\\par zwei\\line drei\\par}",
         QStringLiteral("eins\nzwei\u2028drei")},
        {"list text", "{\\rtf1 {\\listtext \\bullet\\tab}Punkt}", QStringLiteral("\u2022\tPunkt")},
        {"field without data keeps its result",
         "{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 4}}}", QStringLiteral("4")},
        {"nested tables are flattened",
         "{\\rtf1 \\trowd\\cellx100 \\intbl a\\nestcell b\\cell\\row \\pard x}",
         QStringLiteral("\na\nb\nx")},
    };
    for (const auto &f : faelle) {
        QTextDocument d;
        ASSERT_TRUE(lies(f.rtf, d)) << f.name;
        EXPECT_EQ(fixtureText(d), f.text) << f.name;
    }
}

TEST(RtfReader, AHyperlinkBecomesAnExternalLinkField)
{
    testApplication();
    QTextDocument d;
    ASSERT_TRUE(lies("{\\rtf1 Siehe {\\field{\\*\\fldinst { HYPERLINK \"https://example.org/a\" }}"
                     "{\\fldrslt {\\ul Beispiel}}} hier.}",
                     d));
    EXPECT_EQ(d.toPlainText(), QStringLiteral("Siehe Beispiel hier."));
    const auto felder = rtfFelder(d);
    ASSERT_EQ(felder.size(), 1u);
    // The RTF names no id for a foreign link, so the reader picks one; the test takes the first
    // entry instead of relying on a number.
    const RtfFeld &f = felder.begin()->second;
    EXPECT_EQ(f.text, QStringLiteral("Beispiel"));
    EXPECT_EQ(f.typ, 1);
    EXPECT_EQ(f.typDaten, QStringLiteral("\u00fehttps://example.org/a"));
    EXPECT_EQ(f.attr, 19);
}

// Within one RTF a repeated id means the same field, unlike an id that clashes with one already in
// the target. Were the second paragraph given a new id, the map would hold two fields.
TEST(RtfReader, AFieldOverTwoParagraphsStaysOneField)
{
    testApplication();
    QTextDocument q;
    QTextCursor c(&q);
    const QTextCharFormat feld = fixtureFeld(9, 0, QStringLiteral("abschnitt:_1_0\u00fe"),
                                             QString());
    c.insertText(QStringLiteral("erste"), feld);
    c.insertBlock();
    c.insertText(QStringLiteral("zweite"), feld);
    QTextDocument d;
    ASSERT_TRUE(lies(RtfSchreiben(q), d));
    const auto felder = rtfFelder(d);
    ASSERT_EQ(felder.size(), 1u);
    EXPECT_EQ(felder.at(9).text, QStringLiteral("erstezweite"));
}

TEST(RtfReader, ListsTravelAsTextAndJpegPicturesAreRead)
{
    testApplication();
    QTextDocument q;
    QTextCursor c(&q);
    c.insertText(QStringLiteral("Punkt"));
    c.createList(QTextListFormat::ListDisc);
    const QByteArray rtf = RtfSchreiben(q);
    // Byte 95 hex is the bullet in Windows-1252. The list mark is written as ordinary text with a
    // tab, so reading gives U+2022 and a tab in front of the item.
    EXPECT_TRUE(rtf.contains("\\'95\\tab}")) << rtf.toStdString();
    QTextDocument d;
    ASSERT_TRUE(lies(rtf, d));
    EXPECT_EQ(fixtureText(d), QStringLiteral("\u2022\tPunkt"));

    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(fixtureBild().save(&puffer, "JPEG"));
    QTextDocument b;
    // The picture data is hex text inside the group. The goal size of 150 twips affects display
    // alone; the stored image keeps its 8 by 6 pixels. Just the size is compared, as JPEG does not
    // keep colours exactly.
    ASSERT_TRUE(lies("{\\rtf1 {\\pict\\jpegblip\\picwgoal150\\pichgoal150 " + jpeg.toHex()
                         + "}{\\pict\\wmetafile8 0102}}",
                     b));
    const QTextCharFormat f = formatBei(b, QStringLiteral("\uFFFC"));
    ASSERT_TRUE(f.isImageFormat());
    EXPECT_EQ(fixtureText(b), QStringLiteral("\uFFFC")); // the metafile is left out
    EXPECT_EQ(b.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()))
                  .value<QImage>()
                  .size(),
              QSize(8, 6));
}

TEST(RtfReader, MergedTableCellsReadBackMerged)
{
    testApplication();
    QTextDocument q;
    QTextCursor c(&q);
    QTextTable *t = c.insertTable(3, 3);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("breit"));
    t->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("hoch"));
    // The first call joins two columns in row 0, the second two rows in column 2. The grid must
    // still count 3 by 3 after reading, with the spans on the top left cell of each merged area.
    t->mergeCells(0, 0, 1, 2);
    t->mergeCells(1, 2, 2, 1);
    QTextDocument d;
    ASSERT_TRUE(lies(RtfSchreiben(q), d));
    const QTextTable *u = ersteTabelle(d);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->rows(), 3);
    EXPECT_EQ(u->columns(), 3);
    EXPECT_EQ(u->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(u->cellAt(1, 2).rowSpan(), 2);
    EXPECT_EQ(fixtureText(d), fixtureText(q));
}

} // namespace
