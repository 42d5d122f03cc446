/*
 * Checks the word processor's own binary format from three sides: round trips through the control,
 * damaged data, and byte streams built by hand. The fixture fills one control with rich content,
 * saves it to memory and loads the bytes into a second control, whose getters must report the same
 * values. Bad data must raise the control's error and leave its document as it was. The hand-made
 * streams go directly to EigenformatLesen, which answers with a bool and a reason instead.
 */
#include "wordproc/ui/own_format.h"

#include "core/vocabulary/last_error.h"
#include "wordproc/ui/text_control.h"
#include "wordproc/ui/text_fields.h"

#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>

namespace {

class OwnFormat : public ::testing::Test {
protected:
    QCoreApplication &app = testApplication("wordproc_tests");
    TTXTextControl tx;
    // Holds the picture files of a test and removes them with the fixture, so a document that
    // refers to a file by name has to be loaded within the same test.
    QTemporaryDir dir;

    // A document with every kind of content the form keeps.
    void reichesDokument()
    {
        tx.SetText(QStringLiteral("Überschrift\nfett kursiv "));
        tx.SetSelStart(0);
        tx.SetSelLength(11);
        tx.SetFontSize(18);
        tx.SetAlignment(2);
        // "Überschrift" takes positions 0 to 10 and the paragraph break 11, so "fett" is 12 to 15.
        // The tests below rely on these offsets.
        tx.SetSelStart(12);
        tx.SetSelLength(4);
        tx.SetFontBold(1);
        tx.SetForeColor(0x0000ff);
        tx.SetFrameStyle(1 | 2 | 4 | 8);
        tx.SetFrameLineWidth(40);
        tx.SetSelStart(tx.Text().size());
        // The setters that follow take no id: they work on the current field, which is the one
        // just inserted.
        const int id = tx.FieldInsert(QStringLiteral("Feld"));
        tx.SetFieldType(2);
        tx.SetFieldData(QStringLiteral("daten"));
        tx.SetFieldTypeData(QStringLiteral("ziel\u00feinhalt"));
        tx.SetFieldEditAttr(19);
        (void)id;
        tx.SetSelStart(tx.Text().size());
        tx.SetSelText(QStringLiteral("\nPunkt eins\nPunkt zwei\n"));
        // Searched for rather than counted, because the field's text stands in front of it. Only
        // the paragraph with the cursor becomes a list item.
        tx.SetSelStart(int(tx.Text().indexOf(QStringLiteral("Punkt zwei"))));
        tx.SetListType(2);
        // A failed ASSERT leaves just this helper; the test that called it runs on with a partly
        // filled document.
        ASSERT_EQ(tx.ListType(), 2);
        tx.SetSelStart(tx.Text().size());
        tx.SetTabCurrent(1);
        tx.SetTabPos(1134);
        tx.SetTabType(2);
        // Two rows and three columns under the number 10, by which the tests find the table again.
        ASSERT_TRUE(tx.TableInsert(2, 3, -1, 10));
        tx.SetSelText(QStringLiteral("Zelle"));
        tx.SetTableCellAttribute(10, 1, 2, 4, 0x00ff00);
        QImage bild(8, 6, QImage::Format_RGB32);
        bild.fill(Qt::red);
        const QString datei = dir.filePath(QStringLiteral("b.png"));
        ASSERT_TRUE(bild.save(datei));
        tx.SetSelStart(tx.Text().size());
        ASSERT_GT(tx.ObjectInsertAsChar(1, datei, -1, 100, 100), 0);
        tx.SetPageMarginT(2000);
        // The flags 1 and 8 add up to the 9 that is expected after loading. SetText then writes
        // into the part activated last, and activating 0 returns to the body.
        tx.SetHeaderFooter(1 | 8);
        tx.HeaderFooterActivate(1);
        tx.SetText(QStringLiteral("Kopf"));
        tx.HeaderFooterActivate(8);
        tx.SetText(QStringLiteral("Fuß der ersten Seite"));
        tx.HeaderFooterActivate(0);
    }
};

// Takes one number per byte and swaps nothing, so the caller lists the lowest byte first: ff ff ff
// 7f stands for 0x7fffffff.
QByteArray bytesLe(std::initializer_list<int> Werte)
{
    QByteArray b;
    for (int v : Werte)
        b.append(char(v));
    return b;
}

} // namespace

TEST_F(OwnFormat, ADocumentReopensExactly)
{
    reichesDokument();
    const QByteArray daten = tx.SaveToMemory(txfEigen);
    ASSERT_TRUE(daten.startsWith("VTXD"));
    TTXTextControl zwei;
    zwei.LoadFromMemory(daten, txfEigen, false);
    EXPECT_EQ(zwei.Text(), tx.Text());
    // Holds only if loading loses nothing and writing the same content always gives the same order
    // of formats and parts.
    EXPECT_EQ(zwei.SaveToMemory(txfEigen), daten) << "a second save gives the same bytes";
    EXPECT_EQ(zwei.PageMarginT(), 2000);
    EXPECT_EQ(zwei.HeaderFooter(), 9);
    ASSERT_NE(KopfFussteil(*zwei.Dokument(), 1), nullptr);
    EXPECT_EQ(KopfFussteil(*zwei.Dokument(), 1)->toPlainText(), QStringLiteral("Kopf"));
    EXPECT_EQ(KopfFussteil(*zwei.Dokument(), 8)->toPlainText(),
              QStringLiteral("Fuß der ersten Seite"));

    const int id = zwei.FieldNext(0, 0);
    ASSERT_NE(id, 0);
    // The field getters read the current field, so it must be chosen first.
    zwei.SetFieldCurrent(id);
    EXPECT_EQ(zwei.FieldText(), QStringLiteral("Feld"));
    EXPECT_EQ(zwei.FieldType(), 2);
    EXPECT_EQ(zwei.FieldData(), QStringLiteral("daten"));
    EXPECT_EQ(zwei.FieldTypeData(), QStringLiteral("ziel\u00feinhalt"));
    EXPECT_EQ(zwei.FieldEditAttr(), 19);

    // Position 13 lies between the first two letters of "fett", so the characters on both sides
    // carry the format.
    zwei.SetSelStart(13);
    EXPECT_EQ(zwei.FontBold(), 1);
    EXPECT_EQ(zwei.ForeColor(), 0x0000ff);
    EXPECT_EQ(zwei.FrameStyle(), 15);
    EXPECT_EQ(zwei.FrameLineWidth(), 40);
    zwei.SetSelStart(1);
    EXPECT_EQ(zwei.FontSize(), 18);
    EXPECT_EQ(zwei.Alignment(), 2);
    EXPECT_EQ(zwei.TableNext(0), 10);
    EXPECT_EQ(zwei.TableRows(10), 2);
    EXPECT_EQ(zwei.TableColumns(10), 3);
    EXPECT_EQ(zwei.TableCellAttribute(10, 1, 2, 4), 0x00ff00);
    EXPECT_TRUE(zwei.Text().contains(QStringLiteral("Zelle")));
    const int punkt = int(zwei.Text().indexOf(QStringLiteral("Punkt zwei")));
    zwei.SetSelStart(punkt);
    EXPECT_EQ(zwei.ListType(), 2);
    // The picture came along in the file.
    bool bild = false;
    for (QTextBlock b = zwei.Dokument()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                // The text holds just the picture's name; the pixels are a resource of the
                // document stored under that name.
                const QVariant r = zwei.Dokument()->resource(
                    QTextDocument::ImageResource,
                    QUrl(it.fragment().charFormat().toImageFormat().name()));
                bild = r.value<QImage>().pixelColor(1, 1) == QColor(Qt::red);
            }
    EXPECT_TRUE(bild);
}

TEST_F(OwnFormat, APartGoesIntoTheSelection)
{
    reichesDokument();
    tx.SetSelStart(12);
    tx.SetSelLength(4);
    const QByteArray teil = tx.SaveToMemory(txfEigen, true);
    TTXTextControl zwei;
    zwei.SetText(QStringLiteral("A-B"));
    zwei.SetSelStart(1);
    zwei.SetSelLength(1);
    zwei.LoadFromMemory(teil, txfEigen, true);
    // The four bold letters take the place of the selected "-". Position 2 then lies behind the
    // "f", inside the bold run.
    EXPECT_EQ(zwei.Text(), QStringLiteral("AfettB"));
    zwei.SetSelStart(2);
    EXPECT_EQ(zwei.FontBold(), 1);
    EXPECT_EQ(zwei.PageMarginT(), 1440) << "a part keeps the page as it was";
}

TEST_F(OwnFormat, DamagedDataFailCleanlyAndChangeNothing)
{
    reichesDokument();
    const QByteArray gut = tx.SaveToMemory(txfEigen);
    TTXTextControl zwei;
    zwei.SetText(QStringLiteral("bleibt"));
    // True when the data loaded, false when they were refused with feDateiDefekt. An exception of
    // another type is not caught and fails the test.
    auto versuch = [&](const QByteArray &Daten) {
        try {
            zwei.LoadFromMemory(Daten, txfEigen, false);
        } catch (const ETXTextControl &e) {
            EXPECT_EQ(e.Nr(), feDateiDefekt);
            return false;
        }
        return true;
    };
    // Every cut through the data.
    for (qsizetype n = 0; n < gut.size(); n += std::max<qsizetype>(1, gut.size() / 200)) {
        EXPECT_FALSE(versuch(gut.left(n))) << n;
        ASSERT_EQ(zwei.Text(), QStringLiteral("bleibt")) << n;
    }
    // Counts and lengths beyond the data, unknown kinds and versions.
    QByteArray grosseAnzahl = gut;
    // Four bytes of signature and four of version come first, so byte 8 is the tag of the first
    // section and bytes 9 to 12 are its length.
    grosseAnzahl.replace(8 + 1, 4, bytesLe({0xff, 0xff, 0xff, 0x7f}));
    QByteArray version = gut;
    // The lowest byte of the version, which is 1 in valid data.
    version[4] = 9;
    struct Fall {
        const char *Name;
        QByteArray Daten;
    } faelle[] = {
        {"Abschnitt zu lang", grosseAnzahl},
        {"Version", version},
        {"Kennung", QByteArray("VTXX") + gut.mid(4)},
        {"nur Kopf", gut.left(8)},
    };
    for (const Fall &f : faelle) {
        EXPECT_FALSE(versuch(f.Daten)) << f.Name;
        EXPECT_EQ(zwei.Text(), QStringLiteral("bleibt")) << f.Name;
    }
    // Flipped bytes never crash; whatever loads is a document.
    for (qsizetype i = 8; i < gut.size(); i += 7) {
        // Each pass changes a single byte of a fresh copy, and XOR with a value other than 0
        // always alters it. The text is not compared here, since a changed byte may still give
        // loadable data that replace the document.
        QByteArray b = gut;
        b[i] = char(b[i] ^ 0x5a);
        versuch(b);
    }
}

TEST_F(OwnFormat, HandMadeStructuresAreChecked)
{
    // Header, then a format table with one block and one char format, then
    // a body whose table has cells that overlap.
    auto u32 = [](quint32 v) {
        QByteArray b;
        for (int i = 0; i < 4; ++i)
            b.append(char(quint8(v >> (8 * i))));
        return b;
    };
    auto abschnitt = [&](char Tag, const QByteArray &Inhalt) {
        return QByteArray(1, Tag) + u32(quint32(Inhalt.size())) + Inhalt;
    };
    // The count, then for each format its type and number of properties. The bodies refer to the
    // formats by position: 0 is the block format, 1 the char format, and 2 the frame format whose
    // ObjectType makes it a table.
    const QByteArray formate = u32(3) + u32(QTextFormat::BlockFormat) + u32(0)
                               + u32(QTextFormat::CharFormat) + u32(0)
                               + u32(QTextFormat::FrameFormat) + u32(1)
                               + u32(QTextFormat::ObjectType) + QByteArray(1, 2)
                               + u32(QTextFormat::TableObject);
    // The leading byte 1 marks a paragraph, followed by block format 0 and char format 1. The last
    // number counts its pieces of text, here none; the separator case below sets it to 1 and adds
    // a piece holding U+2029, lowest byte first.
    const QByteArray absatz = QByteArray(1, 1) + u32(0) + u32(1) + u32(0xffffffff) + u32(0);
    // The version is passed with its length, as the zero bytes would otherwise end the string
    // after the first byte.
    auto mitRumpf = [&](const QByteArray &Rumpf) {
        return QByteArray("VTXD") + QByteArray("\x01\x00\x00\x00", 4) + abschnitt('F', formate)
               + abschnitt('B', Rumpf);
    };
    // Row 0, column 0, two rows high, two columns wide, char format 1 and an empty body. One such
    // cell fills the whole 2 by 2 table, so the second one in the next structure must overlap it.
    const QByteArray zelle = u32(0) + u32(0) + u32(2) + u32(2) + u32(1) + u32(0);
    const QByteArray ueberlappt = QByteArray(1, 2) + u32(2) + u32(2) + u32(2) + u32(2) + zelle
                                  + zelle;
    const QByteArray tief = [&] {
        QByteArray r = u32(1) + absatz;
        // Each round makes the body so far the content of the only cell of a new 1 by 1 table, so
        // the paragraph ends up 40 tables deep.
        for (int i = 0; i < 40; ++i)
            r = u32(1) + QByteArray(1, 2) + u32(2) + u32(1) + u32(1) + u32(1) + u32(0) + u32(0)
                + u32(1) + u32(1) + u32(1) + r;
        return r;
    }();
    // Gut is the expected answer. The two format cases differ from the valid paragraph in the
    // block format alone: 1 exists but is a char format, and 7 lies beyond the three formats of
    // the table.
    struct Fall {
        const char *Name;
        QByteArray Daten;
        bool Gut;
    } faelle[] = {
        {"ein Absatz", mitRumpf(u32(1) + absatz), true},
        {"Tabelle",
         mitRumpf(u32(2) + absatz + QByteArray(1, 2) + u32(2) + u32(2) + u32(2) + u32(1) + zelle),
         true},
        {"überlappende Zellen", mitRumpf(u32(2) + absatz + ueberlappt), false},
        {"Format der falschen Art",
         mitRumpf(u32(1) + QByteArray(1, 1) + u32(1) + u32(1) + u32(0xffffffff) + u32(0)), false},
        {"unbekanntes Format",
         mitRumpf(u32(1) + QByteArray(1, 1) + u32(7) + u32(1) + u32(0xffffffff) + u32(0)), false},
        {"zu tief", mitRumpf(tief), false},
        {"Trennzeichen im Text",
         mitRumpf(u32(1) + QByteArray(1, 1) + u32(0) + u32(1) + u32(0xffffffff) + u32(1) + u32(1)
                  + u32(1) + QByteArray("\x29\x20", 2)),
         false},
    };
    for (const Fall &f : faelle) {
        // A new document for each case, so that nothing left by one can influence the next.
        QTextDocument dok;
        QTextCursor c(&dok);
        QString grund;
        EXPECT_EQ(EigenformatLesen(f.Daten, c, true, &grund), f.Gut)
            << f.Name << " " << grund.toStdString();
        if (!f.Gut) {
            EXPECT_FALSE(grund.isEmpty()) << f.Name;
        }
    }
}

TEST_F(OwnFormat, APictureKeptAsAFileNameIsReadFromThatFile)
{
    QImage bild(8, 6, QImage::Format_RGB32);
    bild.fill(Qt::green);
    const QString datei = dir.filePath(QStringLiteral("verweis.png"));
    ASSERT_TRUE(bild.save(datei));
    tx.SetText(QStringLiteral("x"));
    // With mode 0 the saved data carry the file's name, with mode 1, set further down, the picture
    // itself.
    tx.SetImageSaveMode(0);
    ASSERT_GT(tx.ObjectInsertAsChar(1, datei, 1, 100, 100), 0);
    const QByteArray mitName = tx.SaveToMemory(txfEigen);
    // PNG data have these letters in their signature, so finding them shows that a picture is
    // embedded.
    EXPECT_FALSE(mitName.contains("PNG")) << "no picture data";
    const QString name = QStringLiteral("verweis.png");
    // The name is stored as UTF-16, two bytes for each unit, so the search compares the raw bytes
    // of the string.
    EXPECT_TRUE(mitName.contains(QByteArray(reinterpret_cast<const char *>(name.utf16()), name.size() * 2)))
        << "the file's name";
    tx.SetImageSaveMode(1);
    tx.SetSelStart(0);
    ASSERT_GT(tx.ObjectInsertAsChar(1, datei, 0, 100, 100), 0);
    EXPECT_TRUE(tx.SaveToMemory(txfEigen).contains("PNG"));

    TTXTextControl zwei;
    zwei.LoadFromMemory(mitName, txfEigen, false);
    // The saved data hold no pixels, so the green can only come from the file, which still lies in
    // dir.
    const QVariant r = zwei.Dokument()->resource(QTextDocument::ImageResource, QUrl(datei));
    EXPECT_EQ(r.value<QImage>().pixelColor(1, 1), QColor(Qt::green));
}
