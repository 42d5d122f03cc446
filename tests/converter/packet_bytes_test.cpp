// The packet a conversion writes, byte for byte, against packets kept from an
// earlier build: a faster conversion must write exactly the same file.

#include "converter/program/norvex_conversion.h"
#include "table_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns an empty array for a file that can't be opened as well as for an empty one, so callers
// must check for emptiness before they take two results as equal.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Texts that exercise every escape, the code page, the width limit, empty
// and null values; marks null, true and false; some records deleted.
tw::TableDesign variedDesign(int textType, int count)
{
    // Single bytes as an ANSI field stores them. The split literals end a hex escape early:
    // without the split, the e after \xdf and the A after \x84 would be read as further hex
    // digits.
    static const QByteArray narrow[] = {
        "Herr",
        "M\xfcller & S\xf6hne <GmbH>",
        "\"Zitat\" und 'Apostroph'",
        "Zeile1\r\nZeile2\tTab",
        "C:\\Pfad\\Datei",
        "",
        "Stra\xdf"
        "e 7 \x80 \x84"
        "Anf\x93",
        QByteArray(50, 'x'),
        QByteArray(70, 'y'),
        "Steuer\x01zeichen\x1f",
    };
    // The same kinds of text in UTF-8, because the table writer decodes the values of a WideString
    // field from UTF-8. One entry has Greek, Hebrew and the euro sign instead of the code page
    // characters.
    static const QByteArray wide[] = {
        "Herr",
        "M\xc3\xbcller & S\xc3\xb6hne <GmbH>",
        "\"Zitat\" und 'Apostroph'",
        "Zeile1\r\nZeile2\tTab",
        "C:\\Pfad\\Datei",
        "",
        "\xce\x95\xce\xbb\xce\xbb\xce\xac\xcf\x82 \xd7\xa9 \xe2\x82\xac",
        QByteArray(50, 'x'),
        QByteArray(60, 'y'),
        "Steuer\x01zeichen\x1f",
    };
    const QByteArray *texts = textType == tw::WideString ? wide : narrow;
    tw::TableDesign design;
    design.fields = tw::addressCardFields(textType);
    // A wider field than the packet's 50 characters, cut on the way.
    design.fields[1].units = 80;
    // At most 7 entries per page give the index several levels with few records: 150 records leave
    // 136 live ones, which need three levels, as two hold only 63. The reversed chain makes the
    // order of the data blocks differ from the order of their numbers.
    design.indexFanout = 7;
    design.reverseDataBlockChain = true;
    for (int i = 0; i < count; ++i) {
        std::vector<tw::Value> values;
        std::vector<std::optional<bool>> marks;
        for (int c = 0; c < 10; ++c) {
            // 7 and 13 have no common factor, so in each column 13 records in a row meet every k
            // once: the ten texts and three nulls. The number i added to the text tells the
            // records apart.
            const int k = (i * 7 + c * 3) % 13;
            values.push_back(k >= 10 ? tw::Value() : tw::Value(texts[k] + QByteArray::number(i)));
            // The remainders 0, 1 and 2 stand for null, true and false; adding c shifts the
            // pattern from column to column.
            const int m = (i + c) % 3;
            marks.push_back(m == 0 ? std::nullopt : std::optional<bool>(m == 1));
        }
        design.records.push_back(tw::addressRecord(values, marks));
        // Records 4, 15, 26 and so on are deleted, which leaves free slots between live records.
        design.records.back().deleted = i % 11 == 4;
    }
    return design;
}

// The name is both the file with the kept packet and the source of the test's name; textType and
// count must be those the kept packet was made with.
struct Case {
    const char *name;
    int textType;
    int count;
};

class PacketBytesTest : public ::testing::TestWithParam<Case> {};

TEST_P(PacketBytesTest, SameBytesAsTheKeptPacket)
{
    const Case c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(tw::writeTable(dir.path(), "Adresskartei", variedDesign(c.textType, c.count)));
    const QByteArray kept = fileBytes(QStringLiteral(VESK_TEST_DATA "/converter/")
                                      + QLatin1String(c.name));
    // Without this check, a missing reference file would read as an empty array and the test would
    // have nothing to compare.
    ASSERT_FALSE(kept.isEmpty()) << c.name;
    // The window keeps the rows; the command line streams them.
    for (const bool keepRows : {true, false}) {
        SCOPED_TRACE(keepRows ? "rows kept" : "rows streamed");
        // The packet of the first round must not pass for the result of the second. In the first
        // round there is nothing to remove, so the return value is ignored.
        QFile::remove(dir.filePath("Adresskartei.xml"));
        NorvexConversion conversion;
        conversion.setKeepRows(keepRows);
        QString error;
        ASSERT_TRUE(conversion.convert(dir.path(), &error)) << error.toStdString();
        EXPECT_EQ(conversion.packetRows().isEmpty(), !keepRows);
        const QByteArray got = fileBytes(dir.filePath("Adresskartei.xml"));
        EXPECT_EQ(got.size(), kept.size());
        qsizetype at = 0;
        // Finds the first differing position instead of printing two whole files. If the new
        // packet is merely longer, at still reaches kept.size(), and only the size check above
        // reports it.
        while (at < got.size() && at < kept.size() && got[at] == kept[at])
            ++at;
        EXPECT_EQ(at, kept.size()) << "first difference at byte " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PacketBytesTest,
    ::testing::Values(Case{"packet_ansi.xml", tw::ShortAnsiStr, 150},
                      Case{"packet_null_ansi.xml", tw::NullAnsiStr, 40},
                      Case{"packet_wide.xml", tw::WideString, 40}),
    [](const auto &info) {
        // Cuts the 7 characters of "packet_" and the 4 of ".xml", so packet_ansi.xml becomes
        // "ansi". GoogleTest doesn't accept a dot in a test name.
        return std::string(info.param.name).substr(7, std::string(info.param.name).size() - 11);
    });

TEST(PacketBytesFailureTest, ConversionFailingHalfwayLeavesTheOldPacket)
{
    QTemporaryDir dir;
    tw::BuiltTable built = tw::buildTable(variedDesign(tw::ShortAnsiStr, 300));
    // Makes sure that there are blocks on both sides of the damaged one, so that the conversion
    // has already read rows when it fails.
    ASSERT_GT(built.dataBlocks.size(), 10u);
    // A data block in the middle of the walk is damaged.
    built.base[qsizetype(built.dataBlocks[built.dataBlocks.size() / 2]) * 4096 + 2] = 'X';
    QFile table(dir.filePath("Adresskartei.ff2"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(built.base);
    table.close();
    const QString packet = dir.filePath("Adresskartei.xml");
    for (const bool keepRows : {true, false}) {
        SCOPED_TRACE(keepRows ? "rows kept" : "rows streamed");
        QFile old(packet);
        // The old packet is written anew for each round, so the second mode is tested from the
        // same state as the first.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        NorvexConversion conversion;
        conversion.setKeepRows(keepRows);
        QString error;
        EXPECT_FALSE(conversion.convert(dir.path(), &error));
        EXPECT_EQ(error,
                  QStringLiteral("FF SERVER ERROR: Block read from file is not a data block"));
        EXPECT_EQ(fileBytes(packet), QByteArray("alt"));
        // Just the table and the old packet may remain; a partly written file under another name
        // would show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  (QStringList{"Adresskartei.ff2", "Adresskartei.xml"}));
    }
}

} // namespace
