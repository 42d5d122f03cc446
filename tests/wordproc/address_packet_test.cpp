/*
 * Checks how address card rows travel to and from the XML data packet. Rows go through
 * writeAddressPacket to bytes and back through readAddressPacket, or through a file with
 * saveAddressPacket and loadAddressPacket. The expected bytes are spelled out here, because the
 * layout, the Windows-1252 text and the escapes must match exactly and not just parse. Hand-made
 * packets cover input that the writer does not produce: other encodings, row states and broken
 * XML. A Python script reads a saved file as a second opinion.
 */
#include "wordproc/addresscard/address_packet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A wrong result is reported with EXPECT and the rows are still returned, so callers that index
// into them check the size first where a missing row would matter.
QList<AddressCardRow> read(const QByteArray &packet, bool expectOk = true)
{
    QList<AddressCardRow> rows;
    QString error;
    EXPECT_EQ(readAddressPacket(packet, rows, &error), expectOk) << error.toStdString();
    return rows;
}

// Builds on the real empty packet by text replacement. If the literal `<PARAMS/>` or the empty
// ROWDATA pair were no longer in it, replace would change nothing and the tests would run on a
// packet without rows.
QByteArray packetWithRows(const QByteArray &rowData, const QByteArray &params = "<PARAMS/>")
{
    QByteArray p = emptyAddressPacket();
    p.replace("<PARAMS/>", params);
    p.replace("<ROWDATA></ROWDATA>", "<ROWDATA>" + rowData + "</ROWDATA>");
    return p;
}

TEST(AddressPacketTest, EmptyPacketExactly)
{
    // The two blanks between the declaration and DATAPACKET belong to the expected bytes.
    QByteArray expected = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET "
                          "Version=\"2.0\"><METADATA><FIELDS>";
    for (int i = 1; i <= 10; ++i)
        expected += "<FIELD attrname=\"Feld" + QByteArray::number(i)
                    + "\" fieldtype=\"string\" WIDTH=\"50\"/>";
    for (int i = 1; i <= 10; ++i)
        expected += "<FIELD attrname=\"Markierung" + QByteArray::number(i)
                    + "\" fieldtype=\"boolean\"/>";
    expected += "</FIELDS><PARAMS/></METADATA><ROWDATA></ROWDATA></DATAPACKET>";
    EXPECT_EQ(emptyAddressPacket(), expected);
    EXPECT_TRUE(read(expected).isEmpty());
}

TEST(AddressPacketTest, TheProgramDataArchiveShipsTheEmptyPacket)
{
    // The comparison is byte for byte, so reformatting the data file or adding a final line break
    // makes this fail.
    QFile f(QStringLiteral(VESK_TEST_DATA "/../../core/data/Adresskartei.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), emptyAddressPacket());
}

TEST(AddressPacketTest, SpecialCharactersAreEscapedAndSurvive)
{
    AddressCardRow row;
    row.texts[0] = QString("a\"b&c<d>e\\f\r\n\t'");
    row.texts[1] = QString::fromUtf8("Müller – Straße €");
    row.texts[2] = QString::fromUtf8("Ελλάς ש 😀");
    // A control character that XML 1.0 does not allow even as a reference. Writer and reader must
    // both accept it, whereas character 0 is refused further down.
    row.texts[3] = QString(QChar(1)) + "x";
    // An empty text differs from a missing one: it is written as an empty attribute and must come
    // back as an empty string, not as null.
    row.texts[4] = QString("");
    row.marks[0] = true;
    row.marks[9] = false;
    const QByteArray packet = writeAddressPacket({row});
    EXPECT_TRUE(
        packet.contains("Feld1=\"a&quot;b&amp;c&lt;d&gt;e&#092;f&#013;&#010;&#009;&apos;\""));
    // Windows-1252 where it has the character, references elsewhere.
    EXPECT_TRUE(packet.contains("Feld2=\"M\xfcller \x96 Stra\xdf"
                                "e \x80\""));
    EXPECT_TRUE(packet.contains("&#1513;"));
    // The emoji takes two UTF-16 units in the QString but must become one reference, U+1F600 =
    // 128512, not one for each surrogate.
    EXPECT_TRUE(packet.contains("&#128512;"));
    EXPECT_TRUE(packet.contains("Feld4=\"&#1;x\""));
    EXPECT_TRUE(packet.contains("Feld5=\"\""));
    // False is written out, while the eight unset marks between the two leave no attribute at all.
    EXPECT_TRUE(packet.contains("Markierung1=\"TRUE\" Markierung10=\"FALSE\"/>"));
    EXPECT_FALSE(packet.endsWith('\n'));
    const QList<AddressCardRow> back = read(packet);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0], row);
}

TEST(AddressPacketTest, MissingAttributesAreNull)
{
    // Attribute numbers start at 1 and array indexes at 0, so Markierung2 arrives in marks[1]. A
    // ROW without attributes still counts as a row.
    const QList<AddressCardRow> rows = read(
        packetWithRows("<ROW Feld1=\"Herr\" Feld2=\"Meier\" Markierung2=\"TRUE\"/>"
                       "<ROW/>"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].texts[0], QString("Herr"));
    EXPECT_EQ(rows[0].texts[2], std::nullopt);
    EXPECT_EQ(rows[0].marks[0], std::nullopt);
    EXPECT_EQ(rows[0].marks[1], true);
    EXPECT_EQ(rows[1], AddressCardRow{});
}

TEST(AddressPacketTest, DeclarationsAndEncodings)
{
    // The two bytes c3 bc are "ü" in UTF-8. The declaration has to name that encoding, since the
    // packet without one is read as Windows-1252, where the single byte fc below is "ü".
    QByteArray utf8 = packetWithRows("<ROW Feld1=\"M\xc3\xbcller\"/>");
    utf8.replace("<?xml version=\"1.0\" standalone=\"yes\"?>",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    ASSERT_EQ(read(utf8).size(), 1);
    EXPECT_EQ(read(utf8)[0].texts[0], QString::fromUtf8("Müller"));
    const QByteArray ansi = packetWithRows("<ROW Feld1=\"M\xfcller\"/>");
    EXPECT_EQ(read(ansi)[0].texts[0], QString::fromUtf8("Müller"));
    // A packet from another writer: line breaks between elements, numeric
    // references in hexadecimal, single quotes.
    const QByteArray other =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATAPACKET Version=\"2.0\">\n"
        "<METADATA><FIELDS><FIELD attrname='Feld1' fieldtype='string' WIDTH='50'/></FIELDS>"
        "<PARAMS/></METADATA>\n<ROWDATA>\n  <ROW "
        "Feld1='&#x41;&#66;'/>\n</ROWDATA>\n</DATAPACKET>\n";
    EXPECT_EQ(read(other)[0].texts[0], QString("AB"));
}

TEST(AddressPacketTest, ChangeLogRowsAndDeletedRowsNeverShown)
{
    // The row with state 2 is dropped, those with 4, 8 or no state stay in file order. So rows[1]
    // is the third ROW of the packet.
    const QByteArray packet = packetWithRows(
        "<ROW RowState=\"4\" Feld1=\"neu\"/>"
        "<ROW RowState=\"2\" Feld1=\"weg\"/>"
        "<ROW Feld1=\"alt\"/>"
        "<ROW RowState=\"8\" Feld1=\"geaendert\"/>",
        "<PARAMS CHANGE_LOG=\"1 0 4 2 0 2\" DEFAULT_ORDER=\"\"/>");
    const QList<AddressCardRow> rows = read(packet);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].texts[0], QString("neu"));
    EXPECT_EQ(rows[1].texts[0], QString("alt"));
    EXPECT_EQ(rows[2].texts[0], QString("geaendert"));
}

TEST(AddressPacketTest, BrokenPacketsAreRefused)
{
    // One defect each: no content, no XML, an unclosed root, a foreign root, a mark that is no
    // truth value, an unknown entity, character 0, a repeated attribute, a row state that is no
    // number, and a DOCTYPE.
    for (const QByteArray &bad :
         {QByteArray(""), QByteArray("kein xml"), QByteArray("<DATAPACKET Version=\"2.0\">"),
          QByteArray("<OTHER/>"), packetWithRows("<ROW Markierung1=\"vielleicht\"/>"),
          packetWithRows("<ROW Feld1=\"&unbekannt;\"/>"), packetWithRows("<ROW Feld1=\"&#0;\"/>"),
          packetWithRows("<ROW Feld1=\"a\" Feld1=\"b\"/>"), packetWithRows("<ROW RowState=\"x\"/>"),
          QByteArray("<!DOCTYPE x [<!ENTITY a \"b\">]><DATAPACKET/>")}) {
        // Starting with one row lets the size check below tell an untouched list from a cleared
        // one.
        QList<AddressCardRow> rows{AddressCardRow{}};
        QString error;
        EXPECT_FALSE(readAddressPacket(bad, rows, &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(rows.size(), 1); // untouched on failure
    }
}

TEST(AddressPacketTest, SaveReplacesAtomicallyAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Adresskartei.xml");
    AddressCardRow row;
    row.texts[1] = "Schmidt";
    ASSERT_TRUE(saveAddressPacket(path, {}));
    // Saving over the file just written must replace it: two rows afterwards, with nothing left of
    // the first version.
    ASSERT_TRUE(saveAddressPacket(path, {row, row}));
    QList<AddressCardRow> rows;
    ASSERT_TRUE(loadAddressPacket(path, rows));
    EXPECT_EQ(rows.size(), 2);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Adresskartei.xml"});
    QString error;
    EXPECT_FALSE(saveAddressPacket(dir.filePath("fehlt/Adresskartei.xml"), {row}, &error));
    // The error names the file and the system's reason.
    EXPECT_EQ(error, dir.filePath("fehlt/Adresskartei.xml")
                         + QStringLiteral(": Datei oder Ordner nicht vorhanden"));
    EXPECT_FALSE(loadAddressPacket(dir.filePath("fehlt.xml"), rows, &error));
}

// An independent XML reader must see the same values.
TEST(AddressPacketTest, ReadableByAGeneralXmlReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Adresskartei.xml");
    AddressCardRow row;
    // An XML parser turns raw line breaks and tabs in attribute values into blanks. They reach the
    // script unchanged only if they were written as character references.
    row.texts[0] = QString::fromUtf8("a\"b&c<d>\\ \r\n\tÄ€");
    row.marks[2] = true;
    ASSERT_TRUE(saveAddressPacket(path, {row}));
    QProcess py;
    // The script decodes the bytes itself and cuts off the declaration, because a parser given no
    // encoding would assume UTF-8 and fail on the Windows-1252 bytes.
    py.start("python3", {"-c",
                         "import sys, json, xml.etree.ElementTree as E\n"
                         "data = open(sys.argv[1], 'rb').read().decode('cp1252')\n"
                         "root = E.fromstring(data.split('?>', 1)[1])\n"
                         "print(json.dumps({'fields': len(root.findall('./METADATA/FIELDS/FIELD')),"
                         " 'rows': [r.attrib for r in root.findall('./ROWDATA/ROW')]}))\n",
                         path});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    // Ten text fields and ten marks are declared, however few of them the row uses.
    EXPECT_EQ(o["fields"].toInt(), 20);
    const QJsonArray rows = o["rows"].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["Feld1"].toString(), *row.texts[0]);
    EXPECT_EQ(rows[0].toObject()["Markierung3"].toString(), QString("TRUE"));
    // Two attributes for the two values set: the unset ones must not appear, not even empty.
    EXPECT_EQ(rows[0].toObject().size(), 2);
}

} // namespace
