/*
 * Runs the conversion of an address table into an XML packet from end to end. A test describes the
 * table in a tw::TableDesign, lets the tw helpers produce its bytes, calls
 * NorvexConversion::convert on the folder and checks rows, XML text, error text or the files left
 * behind. In the fixture, convertAndRead does these steps and loads the packet back from disk; the
 * tests without it call convert themselves and mostly look at packetRows. The design has to be
 * complete before the table is written, because the conversion sees only the files.
 */
#include "converter/program/norvex_conversion.h"
#include "table_writer.h"
#include "wordproc/addresscard/address_packet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a row from leading values only: positions that are not listed, or hold no value, stay
// null. {"Herr", "Meier", std::nullopt, "Pfarrer"} sets texts 0, 1 and 3. The texts are taken as
// UTF-8, unlike the narrow table fields, which hold Windows-1252 bytes.
AddressCardRow expectedRow(const std::vector<tw::Value> &texts,
                           const std::vector<std::optional<bool>> &marks)
{
    AddressCardRow row;
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i])
            row.texts[i] = QString::fromUtf8(*texts[i]);
    for (size_t i = 0; i < marks.size(); ++i)
        row.marks[i] = marks[i];
    return row;
}

// GoogleTest makes a new fixture object for each test, so every test starts with an empty folder
// of its own.
class ConversionTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString xmlPath() const { return dir.filePath("Adresskartei.xml"); }

    tw::TableDesign addressDesign(int textType = tw::ShortAnsiStr)
    {
        tw::TableDesign design;
        design.fields = tw::addressCardFields(textType);
        return design;
    }

    // Returns the rows as loaded from the XML file, not those the conversion holds in memory, so
    // writing and reading the packet are both covered. The checks in here do not stop the test, so
    // callers must assert the number of rows before they index them.
    QList<AddressCardRow> convertAndRead(const tw::TableDesign &design)
    {
        EXPECT_TRUE(tw::writeTable(folder(), "Adresskartei", design));
        NorvexConversion conversion;
        QString error;
        EXPECT_TRUE(conversion.convert(folder(), &error)) << error.toStdString();
        QList<AddressCardRow> rows;
        EXPECT_TRUE(loadAddressPacket(xmlPath(), rows, &error)) << error.toStdString();
        return rows;
    }
};

TEST_F(ConversionTest, EmptyTableGivesPacketWithFieldsAndNoRows)
{
    const QList<AddressCardRow> rows = convertAndRead(addressDesign());
    EXPECT_TRUE(rows.isEmpty());
    // Compared byte for byte: with no records, the packet has to be exactly the empty one.
    EXPECT_EQ(readAll(xmlPath()), emptyAddressPacket());
}

TEST_F(ConversionTest, RecordsDeletedAndNullsFieldByField)
{
    tw::TableDesign design = addressDesign();
    design.records.push_back(
        tw::addressRecord({"Herr", "Meier", std::nullopt, "Pfarrer"}, {true, false}));
    // Stands between two live records, so the rows checked below also show that the one after it
    // moves up to index 1.
    design.records.push_back(tw::addressRecord({"Frau", "Gelöscht"}, {true}));
    design.records.back().deleted = true;
    design.records.push_back(
        tw::addressRecord({"Frau", "Schulz", "Anna", {}, "Kirchweg 1", "Ulm"}, {{}, true}));
    // Umlauts arrive as Windows-1252 bytes, as the old table stores them.
    design.records[1].values[1] = QByteArray("Gel\xf6scht");
    const QList<AddressCardRow> rows = convertAndRead(design);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], expectedRow({"Herr", "Meier", std::nullopt, "Pfarrer"}, {true, false}));
    EXPECT_EQ(rows[1],
              expectedRow({"Frau", "Schulz", "Anna", {}, "Kirchweg 1", "Ulm"}, {{}, true}));
    // A null text is no attribute at all, not an empty one.
    const QByteArray xml = readAll(xmlPath());
    EXPECT_TRUE(
        xml.contains("<ROW Feld1=\"Herr\" Feld2=\"Meier\" Feld4=\"Pfarrer\" Markierung1=\"TRUE\" "
                     "Markierung2=\"FALSE\"/>"))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains("Feld3=\"\""));
}

TEST_F(ConversionTest, SpecialCharactersLineBreaksAndBackslashes)
{
    tw::TableDesign design = addressDesign(tw::NullAnsiStr);
    // The literal is split after \xdf because a hex escape swallows every hex digit that follows,
    // and the e of the word is one. Byte \x80 is the euro sign in Windows-1252.
    design.records.push_back(
        tw::addressRecord({"a\"b&c<d>e'f", "Zeile 1\r\nZeile 2\tTab", "C:\\Daten\\x",
                           QByteArray("Stra\xdf"
                                      "e \x80"),
                           ""},
                          {false}));
    const QList<AddressCardRow> rows = convertAndRead(design);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].texts[0], QString("a\"b&c<d>e'f"));
    EXPECT_EQ(rows[0].texts[1], QString("Zeile 1\r\nZeile 2\tTab"));
    EXPECT_EQ(rows[0].texts[2], QString("C:\\Daten\\x"));
    EXPECT_EQ(rows[0].texts[3], QString::fromUtf8("Straße €"));
    // The empty text must come back as a value: a null entry would not compare equal to an empty
    // string.
    EXPECT_EQ(rows[0].texts[4], QString(""));
    // The raw text is checked too, since a parser turns an unescaped line break or tab in an
    // attribute into a space. They are therefore written as decimal character references: 13 and
    // 10 for the line break, 9 for the tab, and 92 for the backslash.
    const QByteArray xml = readAll(xmlPath());
    EXPECT_TRUE(xml.contains("Feld1=\"a&quot;b&amp;c&lt;d&gt;e&apos;f\""));
    EXPECT_TRUE(xml.contains("Feld2=\"Zeile 1&#013;&#010;Zeile 2&#009;Tab\""));
    EXPECT_TRUE(xml.contains("Feld3=\"C:&#092;Daten&#092;x\""));
}

TEST_F(ConversionTest, ManyRecordsOverSeveralBlocksInReferenceOrder)
{
    tw::TableDesign design = addressDesign();
    design.reverseDataBlockChain = true; // chain order differs from block order
    design.indexFanout = 5;              // a B-tree with inner nodes
    for (int i = 0; i < 200; ++i) {
        design.records.push_back(tw::addressRecord({QByteArray::number(i)}, {i % 2 == 0}));
        // Marks records 3, 10, 17 and so on up to 199 as deleted, 29 of the 200, so the gaps are
        // spread over the whole table.
        design.records.back().deleted = i % 7 == 3;
    }
    tw::BuiltTable built;
    ASSERT_TRUE(tw::writeTable(folder(), "Adresskartei", design, &built));
    // Guards the test itself: with only a few blocks, the reversed chain would prove little.
    ASSERT_GT(built.dataBlocks.size(), 20u);
    // Pairs each reference number with its record index. Records whose number is 0 are left out,
    // and sorting by the number gives the order the packet must have, whatever the order of the
    // block chain.
    std::vector<std::pair<uint64_t, int>> expected;
    for (int i = 0; i < 200; ++i)
        if (built.refNrs[i])
            expected.emplace_back(built.refNrs[i], i);
    std::sort(expected.begin(), expected.end());

    NorvexConversion conversion;
    QString error;
    ASSERT_TRUE(conversion.convert(folder(), &error)) << error.toStdString();
    QList<AddressCardRow> rows;
    ASSERT_TRUE(loadAddressPacket(xmlPath(), rows, &error));
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        // Row k belongs to record i, whose first text is i itself and whose first mark is set for
        // even i.
        const int i = expected[k].second;
        EXPECT_EQ(rows[k].texts[0], QString::number(i));
        EXPECT_EQ(rows[k].marks[0], i % 2 == 0);
    }
}

TEST_F(ConversionTest, BlobFieldsAreRead)
{
    tw::TableDesign design = addressDesign();
    design.fields[8] = {"Feld9", tw::BlobMemo, 0};   // a memo in place of a text field
    design.fields.push_back({"Notiz", tw::Blob, 0}); // a BLOB the packet has no column for
    design.blobChunk = 7;
    design.records.push_back(tw::addressRecord({"x"}, {}));
    design.records.back().values[8] = QByteArray("Gemeinde St. Nikolai, Nord");
    // Values stand in the order of the fields, so the value for the appended Notiz field is
    // appended as well. It must not disturb the row, although the packet has no place for it.
    design.records.back().values.push_back(QByteArray(3000, 'n'));
    design.records.push_back(tw::addressRecord({"y"}, {}));
    design.records.back().values.push_back(std::nullopt);
    const QList<AddressCardRow> rows = convertAndRead(design);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].texts[8], QString("Gemeinde St. Nikolai, Nord"));
    // The second record sets no memo, which must read as null and not as an empty text.
    EXPECT_EQ(rows[1].texts[8], std::nullopt);
}

TEST_F(ConversionTest, FieldsTheTableLacksStayNullAndNamesMatchCaseBlind)
{
    // Places in the row follow from the field names, not from the order in the table: feld2 fills
    // texts[1], MARKIERUNG3 fills marks[2], and Anderes is dropped.
    tw::TableDesign design;
    design.fields = {
        {"feld2", tw::ShortString, 50}, {"MARKIERUNG3", tw::Boolean, 0}, {"Anderes", tw::Int32, 0}};
    design.records.push_back({{QByteArray("Name"), QByteArray("1"), QByteArray("7")}});
    const QList<AddressCardRow> rows = convertAndRead(design);
    ASSERT_EQ(rows.size(), 1);
    AddressCardRow expected;
    expected.texts[1] = "Name";
    expected.marks[2] = true;
    // Comparing whole rows also proves that all the fields the table lacks stayed null.
    EXPECT_EQ(rows[0], expected);
}

class TextTypeTest : public ::testing::TestWithParam<int> {};

TEST_P(TextTypeTest, EveryNarrowAndWideStringTypeConverts)
{
    QTemporaryDir dir;
    tw::TableDesign design;
    design.fields = tw::addressCardFields(GetParam());
    // The wide type is given its text as UTF-8 and the narrow ones as Windows-1252 bytes. Both
    // spellings must end up as the same text.
    const bool wide = GetParam() == tw::WideString;
    const QByteArray name = wide ? QByteArray("M\xc3\xbcller \xe2\x82\xac")
                                 : QByteArray("M\xfcller \x80");
    design.records.push_back(tw::addressRecord({name, "", QByteArray(50, 'x')}, {}));
    ASSERT_TRUE(tw::writeTable(dir.path(), "Adresskartei", design));
    NorvexConversion conversion;
    QString error;
    ASSERT_TRUE(conversion.convert(dir.path(), &error)) << error.toStdString();
    // Looks at the rows kept by the conversion object, without going through the XML file.
    ASSERT_EQ(conversion.packetRows().size(), 1);
    const AddressCardRow &row = conversion.packetRows()[0];
    EXPECT_EQ(row.texts[0], QString::fromUtf8("Müller €"));
    EXPECT_EQ(row.texts[1], QString(""));
    EXPECT_EQ(row.texts[2], QString(50, u'x'));
}

INSTANTIATE_TEST_SUITE_P(Types, TextTypeTest,
                         ::testing::Values(tw::ShortString, tw::ShortAnsiStr, tw::NullString,
                                           tw::NullAnsiStr, tw::WideString));

// damage changes the finished bytes of a valid table, and text is the complete message expected.
// name becomes part of the test name, so it may hold only letters and digits.
struct EngineFailure {
    const char *name;
    std::function<void(QByteArray &)> damage;
    const char *text;
};

class ConversionFailureTest : public ::testing::TestWithParam<EngineFailure> {};

// The table is built in memory and damaged there before it reaches the disk, so the change is the
// only thing wrong with it.
TEST_P(ConversionFailureTest, ReportsTheEngineTextAndWritesNoPacket)
{
    QTemporaryDir dir;
    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    design.records.push_back(tw::addressRecord({"a"}, {true}));
    tw::BuiltTable built = tw::buildTable(design);
    GetParam().damage(built.base);
    QFile f(dir.filePath("Adresskartei.ff2"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(built.base);
    // Closing writes out the buffered bytes; the conversion opens the file by itself and must find
    // all of them.
    f.close();
    NorvexConversion conversion;
    QString error;
    EXPECT_FALSE(conversion.convert(dir.path(), &error));
    EXPECT_EQ(error, QString::fromUtf8(GetParam().text));
    EXPECT_FALSE(QFile::exists(dir.filePath("Adresskartei.xml")));
    // Nothing but the table may remain, so a half-written packet under another name would be
    // noticed too.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{"Adresskartei.ff2"});
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConversionFailureTest,
    ::testing::Values(
        EngineFailure{"DamagedHeader", [](QByteArray &b) { tw::putU32(b, 16, 12288); },
                      "Cannot open file."},
        EngineFailure{"NotATable", [](QByteArray &b) { b.fill('x'); }, "Cannot open file."},
        EngineFailure{"Truncated", [](QByteArray &b) { b.truncate(5000); }, "Cannot open file."},
        EngineFailure{"OlderFormat", [](QByteArray &b) { b[2] = 'F'; },
                      "The file could not be opened because it is a FlashFiler 1.0 file."},
        EngineFailure{"NewerVersion", [](QByteArray &b) { tw::putU32(b, 120, 21301); },
                      "The table cannot be opened because it was created with a newer version of "
                      "FlashFiler."},
        EngineFailure{"DamagedDataBlock",
                      [](QByteArray &b) {
                          // The value read at offset 68 is a block number, and blocks are 4096
                          // bytes long. Block 2, for example, would start at 8192, and the byte
                          // changed would be 8194.
                          const uint32_t first = tw::getU32(b, 68);
                          b[first * 4096 + 2] = 'X';
                      },
                      "FF SERVER ERROR: Block read from file is not a data block"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ConversionFolderTest, MissingTableAndTrailingSlash)
{
    QTemporaryDir dir;
    NorvexConversion conversion;
    QString error;
    // The object that fails here is used again below, so a failure must not spoil later
    // conversions.
    EXPECT_FALSE(conversion.convert(dir.path(), &error));
    EXPECT_EQ(error, QString("Table does not exist."));
    EXPECT_FALSE(QFile::exists(dir.filePath("Adresskartei.xml")));

    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    design.records.push_back(tw::addressRecord({"a"}, {}));
    ASSERT_TRUE(tw::writeTable(dir.path(), "Adresskartei", design));
    for (const QString &arg : {dir.path(), dir.path() + "/"}) {
        // Removes the packet of the previous round, so that its existence afterwards proves that
        // this round wrote it.
        QFile::remove(dir.filePath("Adresskartei.xml"));
        ASSERT_TRUE(conversion.convert(arg, &error)) << error.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath("Adresskartei.xml")));
    }
    // A second conversion with the same object starts afresh.
    EXPECT_EQ(conversion.packetRows().size(), 1);
}

TEST(ConversionFolderTest, FurtherFileThatCannotBeOpened)
{
    QTemporaryDir dir;
    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    design.fields.push_back({"Bild", tw::Blob, 0});
    design.blobsInSeparateFile = true;
    design.records.push_back(tw::addressRecord({"a"}, {}));
    ASSERT_TRUE(tw::writeTable(dir.path(), "Adresskartei", design));
    // The record has no value for Bild, yet the missing file must still stop the conversion: every
    // file the table names has to open.
    ASSERT_TRUE(QFile::remove(dir.filePath("Adresskartei.BLB")));
    NorvexConversion conversion;
    QString error;
    EXPECT_FALSE(conversion.convert(dir.path(), &error));
    EXPECT_EQ(
        error,
        QString(
            "FF SERVER ERROR: File could not be opened. File may be in use by another process."));
    EXPECT_FALSE(QFile::exists(dir.filePath("Adresskartei.xml")));
}

TEST(ConversionFolderTest, ReadOnlyTableFileIsConvertedAndLeftUnchanged)
{
    QTemporaryDir dir;
    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    design.records.push_back(tw::addressRecord({"a", "b"}, {true}));
    ASSERT_TRUE(tw::writeTable(dir.path(), "Adresskartei", design));
    const QString table = dir.filePath("Adresskartei.ff2");
    const QByteArray before = readAll(table);
    // With write permission gone, an ordinary user can open the table only for reading, so the
    // conversion must not ask for more.
    QFile::setPermissions(table, QFileDevice::ReadOwner);
    NorvexConversion conversion;
    QString error;
    EXPECT_TRUE(conversion.convert(dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(readAll(table), before);
    EXPECT_EQ(conversion.packetRows().size(), 1);
}

TEST(ConversionFolderTest, TableFoundWhateverTheCaseOfItsName)
{
    QTemporaryDir dir;
    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    design.records.push_back(tw::addressRecord({"a"}, {}));
    ASSERT_TRUE(tw::writeTable(dir.path(), "ADRESSKARTEI", design));
    // writeTable gives the extension in lower case, so it is changed here to have both name and
    // extension in capitals. The packet keeps its usual spelling.
    QFile::rename(dir.filePath("ADRESSKARTEI.ff2"), dir.filePath("ADRESSKARTEI.FF2"));
    NorvexConversion conversion;
    QString error;
    EXPECT_TRUE(conversion.convert(dir.path(), &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("Adresskartei.xml")));
}

} // namespace
