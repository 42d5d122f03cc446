/*
 * Checks the DOCX files that DocxSchreiben makes from a QTextDocument. The written bytes are
 * opened again as a zip archive, split into their parts, and the main document part is reduced to
 * its text, field commands, element counts and attributes. The tests compare that summary, and in
 * places the raw XML, with the content of a shared fixture document. A second group starts from an
 * empty document and then adds a field whose data needs quoting.
 */
#include "wordproc/ui/docx_writer.h"

#include "tests/support/test_application.h"
#include "tests/wordproc/word_document_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <zip.h>

#include <map>

namespace {

// Every part of a DOCX archive by name.
std::map<QString, QByteArray> docxTeile(const QByteArray &docx)
{
    std::map<QString, QByteArray> teile;
    zip_error_t fehler;
    zip_error_init(&fehler);
    // The zero tells libzip not to free the buffer. It reads straight from docx, which therefore
    // has to live until the archive is closed.
    zip_source_t *q = zip_source_buffer_create(docx.constData(), zip_uint64_t(docx.size()), 0,
                                               &fehler);
    zip_t *za = q ? zip_open_from_source(q, ZIP_RDONLY, &fehler) : nullptr;
    zip_error_fini(&fehler);
    // An archive that opens takes over the source, and zip_close frees it later. When opening
    // fails the source still belongs to this function. The empty map then makes the callers'
    // checks fail.
    if (!za) {
        zip_source_free(q);
        return teile;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        // st.size is the uncompressed size, so one read fetches the whole part.
        QByteArray daten(qsizetype(st.size), '\0');
        zip_fread(f, daten.data(), st.size);
        zip_fclose(f);
        teile[QString::fromUtf8(st.name)] = daten;
    }
    zip_close(za);
    return teile;
}

// Keys are local names without their namespace prefix, so elements of the drawing namespaces are
// counted here too. An attribute that occurs repeatedly keeps its last value, which suits those
// that occur once, such as the page size.
struct DocxInhalt {
    QString text;                         // every w:t, a line per paragraph
    QString befehle;                      // every w:instrText
    std::map<QString, int> elemente;      // count of each w: element
    std::map<QString, QString> attribute; // "element/attribute" -> last value
    QStringList bilder;                   // r:embed ids
};

// Walks the XML once and keeps the open elements in pfad, so that the meaning of an element can
// depend on its parent.
DocxInhalt lesen(const QByteArray &xml)
{
    DocxInhalt d;
    QXmlStreamReader r(xml);
    QStringList pfad;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString element = r.name().toString();
            // Taken before the element itself is pushed, so last() is the parent. A tab inside a
            // run is a tab character, while one inside a paragraph's tab list merely defines a
            // stop and adds no text.
            const bool imLauf = !pfad.isEmpty() && pfad.last() == QLatin1String("r");
            pfad << element;
            ++d.elemente[element];
            for (const QXmlStreamAttribute &a : r.attributes())
                d.attribute[element + u'/' + a.name().toString()] = a.value().toString();
            if (element == QLatin1String("t")) {
                d.text += r.readElementText();
                // readElementText has already consumed the end tag, so the end branch below will
                // not see it. Without this the path would keep a stale entry and imLauf would go
                // wrong for later elements.
                pfad.removeLast();
            } else if (element == QLatin1String("instrText")) {
                d.befehle += r.readElementText();
                pfad.removeLast();
            } else if (element == QLatin1String("tab") && imLauf) {
                d.text += u'\t';
            }
            if (element == QLatin1String("blip"))
                d.bilder << r.attributes().value(QStringLiteral("r:embed")).toString();
        } else if (r.isEndElement()) {
            pfad.removeLast();
            if (r.name() == QLatin1String("p"))
                d.text += u'\n';
        }
    }
    // Malformed XML also ends the loop, so it would otherwise pass as a short document.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return d;
}

class DocxWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        fixtureDokumentFuellen(quelle);
        // A fatal failure in SetUp keeps the test body from running on an empty archive.
        ASSERT_TRUE(DocxSchreiben(quelle, docx));
        teile = docxTeile(docx);
    }
    QTextDocument quelle;
    QByteArray docx;
    std::map<QString, QByteArray> teile;
};

TEST_F(DocxWriter, ThePackageHasItsParts)
{
    for (const char *name :
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
          "word/_rels/document.xml.rels", "word/media/bild1.png"})
        EXPECT_TRUE(teile.count(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(teile[QStringLiteral("[Content_Types].xml")].contains(
        "wordprocessingml.document.main+xml"));
    EXPECT_TRUE(teile[QStringLiteral("_rels/.rels")].contains("Target=\"word/document.xml\""));
    const QImage bild = QImage::fromData(teile[QStringLiteral("word/media/bild1.png")], "PNG");
    EXPECT_EQ(bild.size(), QSize(8, 6));
}

TEST_F(DocxWriter, TheDocumentHoldsTextFormatsTableFieldsPictureAndPage)
{
    const DocxInhalt d = lesen(teile[QStringLiteral("word/document.xml")]);
    // Field texts appear in the middle of ordinary text, so a field's visible result must be
    // written as normal runs. Each table cell ends its own paragraph, hence one line per cell, row
    // by row.
    for (const QString &teil :
         {QStringLiteral("Predigt über Röm 8\n"),
          QStringLiteral("Normal, kursiv grün, unterstrichen \u03bb{x}\\ café €.\tAdressfeld und "
                         "Joh 3,16\n"),
          QStringLiteral("Gerahmt\n"), QStringLiteral("Zelle A1\nZelle B1\nZelle A2\nZelle B2\n"),
          QStringLiteral("Bild:  Ende\n")})
        EXPECT_TRUE(d.text.contains(teil)) << teil.toStdString() << " in " << d.text.toStdString();
    EXPECT_EQ(d.elemente.at(QStringLiteral("tbl")), 1);
    EXPECT_EQ(d.elemente.at(QStringLiteral("tr")), 2);
    EXPECT_EQ(d.elemente.at(QStringLiteral("tc")), 4);
    EXPECT_EQ(d.elemente.at(QStringLiteral("gridCol")), 2);
    // A lower bound, since one format may be spread over several runs.
    EXPECT_GE(d.elemente.at(QStringLiteral("b")), 1);
    EXPECT_GE(d.elemente.at(QStringLiteral("i")), 1);
    EXPECT_GE(d.elemente.at(QStringLiteral("u")), 1);
    // Page measures are in twentieths of a point: 12240 is 612 pt or 8.5 inches, and 15840 is 11
    // inches.
    EXPECT_EQ(d.attribute.at(QStringLiteral("pgSz/w")), QStringLiteral("12240"));
    EXPECT_EQ(d.attribute.at(QStringLiteral("pgSz/h")), QStringLiteral("15840"));
    EXPECT_EQ(d.attribute.at(QStringLiteral("pgMar/left")), QStringLiteral("1134"));
    EXPECT_EQ(d.attribute.at(QStringLiteral("pgMar/top")), QStringLiteral("567"));
    EXPECT_EQ(d.attribute.at(QStringLiteral("pgMar/right")), QStringLiteral("850"));
    EXPECT_EQ(d.attribute.at(QStringLiteral("pgMar/bottom")), QStringLiteral("1000"));
    // A twentieth of a point is 635 EMU (914400 per inch / 1440), so a picture 480 units or 24 pt
    // wide gives 304800.
    EXPECT_EQ(d.attribute.at(QStringLiteral("extent/cx")), QString::number(480 * 635));
    // Two fields, each with a begin, a separate and an end mark.
    EXPECT_EQ(d.elemente.at(QStringLiteral("fldChar")), 6);
    EXPECT_TRUE(
        d.befehle.contains(QStringLiteral(" VESKFELD 3 0 19 \"adress:Kopf\u00fe1|2|3\" \"\" ")))
        << d.befehle.toStdString();
    EXPECT_TRUE(d.befehle.contains(QStringLiteral(" HYPERLINK \"text://Joh3,16\" ")));
    ASSERT_EQ(d.bilder.size(), 1);
    // The id used by the picture in the document must be the one that the relationships part maps
    // to the image file, otherwise the picture cannot be found.
    EXPECT_TRUE(teile[QStringLiteral("word/_rels/document.xml.rels")].contains(
        "Id=\"" + d.bilder[0].toUtf8()
        + "\" Type=\"http://schemas.openxmlformats.org/"
          "officeDocument/2006/relationships/image\" "
          "Target=\"media/bild1.png\""));
    EXPECT_EQ(d.elemente.at(QStringLiteral("pBdr")), 1);
    EXPECT_TRUE(teile[QStringLiteral("word/document.xml")].contains(
        "<w:pBdr><w:top w:val=\"double\" w:sz=\"16\" w:space=\"3\" w:color=\"auto\"/>"
        "<w:left w:val=\"double\""));
}

TEST(DocxWriterEdges, FieldDataIsQuotedAndAnEmptyDocumentIsValid)
{
    testApplication();
    QTextDocument d;
    QByteArray docx;
    ASSERT_TRUE(DocxSchreiben(d, docx));
    auto teile = docxTeile(docx);
    const DocxInhalt leer = lesen(teile[QStringLiteral("word/document.xml")]);
    // A document without text still gets one paragraph.
    EXPECT_EQ(leer.elemente.at(QStringLiteral("p")), 1);
    // 11906 twentieths of a point are 210 mm, the width of A4. The fixture document sets a
    // different page, so this is what comes out when none is set.
    EXPECT_EQ(leer.attribute.at(QStringLiteral("pgSz/w")), QStringLiteral("11906"));

    QTextCursor c(&d);
    c.insertText(QStringLiteral("x<&>"),
                 fixtureFeld(4, 0, QStringLiteral("info:a\"b\\c\u00fe<d>"), QString()));
    ASSERT_TRUE(DocxSchreiben(d, docx));
    teile = docxTeile(docx);
    const DocxInhalt f = lesen(teile[QStringLiteral("word/document.xml")]);
    EXPECT_EQ(f.text, QStringLiteral("x<&>\n"));
    // Quotes and backslashes inside the quoted argument get a backslash in front. The angle
    // brackets are escaped at the XML level instead and are plain again after parsing.
    EXPECT_TRUE(f.befehle.contains(QStringLiteral("\"info:a\\\"b\\\\c\u00fe<d>\"")))
        << f.befehle.toStdString();
}

} // namespace
