/*
 * Checks the map that converts verses from one numbering to another. Import() turns a
 * tab-separated table into items sorted by source, Save() writes them in binary form and
 * LoadFromStream() reads them back, while StelleWandeln() looks a passage up in the items. That
 * search needs the sorted order, which binary data must already have. Failures differ by path: a
 * missing table gives an empty map, whereas an unreadable device or an unwritable target throws.
 */
#include "textengine/format/bib_stream.h"
#include "textengine/format/text_import.h"
#include "textengine/format/verse_number_map.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each int must fit a byte, as it is narrowed to char.
QByteArray bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        b.append(char(x));
    return b;
}

// Returns void because ASSERT_TRUE needs that; a failure leaves only this helper, not the calling
// test. The file is closed on return, so the data is complete before it is read.
void schreibe(const QString &name, const QByteArray &data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing file and an empty one both give an empty array, so a test that must tell them apart
// asks QFile::exists() as well.
QByteArray lies(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// An item takes six bytes and an incomplete rest is ignored: 17 bytes give 2 items, 18 give 3.
TEST(VerseNumberMap, LoadCountsWholeItemsOnly)
{
    struct Row {
        int size;
        int count;
    } rows[] = {{0, 0}, {5, 0}, {6, 1}, {12, 2}, {13, 2}, {17, 2}, {18, 3}};
    for (const Row &r : rows) {
        TSyncListe m(QStringLiteral("x"));
        m.Feld.push_back({{1, 1, 1}, {2, 2, 2}}); // cleared by the load
        m.LoadFromStream(QByteArray(r.size, '\x01'));
        EXPECT_EQ(m.Count(), r.count) << r.size;
    }
}

TEST(VerseNumberMap, ItemsAreSourceThenTarget)
{
    TSyncListe m;
    m.LoadFromStream(bytes({19, 2, 1, 19, 1, 5, 19, 3, 17, 19, 3, 16}));
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.Feld[0], (TSyncItem{{19, 2, 1}, {19, 1, 5}}));
    EXPECT_EQ(m.Feld[1], (TSyncItem{{19, 3, 17}, {19, 3, 16}}));
}

TEST(VerseNumberMap, StelleWandelnFindsByBinarySearchAndKeepsSlot)
{
    TSyncListe m;
    QByteArray data;
    // 200 sorted items: book 10 + i/100, chapter i%100+1, verse 1 -> verse 2.
    for (int i = 0; i < 200; ++i)
        data += bytes({10 + i / 100, i % 100 + 1, 1, 40, i % 100 + 1, 2});
    m.LoadFromStream(data);
    for (int i = 0; i < 200; ++i) {
        // For i = 150 this is 11:51:1, which must become 40:51:2. Slot 7 is not part of the items
        // and has to come through unchanged.
        TStelle st = TStelle::Create(7, uint8_t(10 + i / 100), uint8_t(i % 100 + 1), 1);
        ASSERT_TRUE(m.StelleWandeln(st)) << i;
        EXPECT_EQ(st, TStelle::Create(7, 40, uint8_t(i % 100 + 1), 2));
    }
    // Misses on every side: between two items, before the first and, twice, behind the last, which
    // is 11:100:1. The passage must then stay as it was.
    const TStelle fehlt[] = {TStelle::Create(7, 10, 1, 2), TStelle::Create(7, 9, 1, 1),
                             TStelle::Create(7, 12, 1, 1), TStelle::Create(7, 11, 101, 1)};
    for (TStelle st : fehlt) {
        const TStelle vorher = st;
        EXPECT_FALSE(m.StelleWandeln(st));
        EXPECT_EQ(st, vorher);
    }
    TSyncListe leer;
    TStelle st = TStelle::Create(1, 1, 1, 1);
    EXPECT_FALSE(leer.StelleWandeln(st));
}

TEST(VerseNumberMap, DeviceLoadReadsToTheEnd)
{
    QByteArray data = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    QBuffer buf(&data);
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    TSyncListe m;
    m.LoadFromStream(buf);
    EXPECT_EQ(m.Count(), 2);

    QBuffer zu; // not open: reading fails
    EXPECT_THROW(m.LoadFromStream(zu), EReadError);
}

TEST(VerseNumberMap, ImportNormalisesSwapsAndDrops)
{
    // Columns 1 to 3 hold the source and 5 to 7 the target; 0 and 4 are ignored. Text, negative
    // and missing numbers count as 0, so "5 ab -3" gives 5:0:0, and blanks around a number do no
    // harm. A row is dropped if all its numbers are 0 or one exceeds a byte.
    struct Row {
        const char *zeile;
        bool swap;
        bool item;
        TSyncItem erwartet;
    } rows[] = {
        {"x\t19\t2\t1\ty\t19\t1\t5", false, true, {{19, 2, 1}, {19, 1, 5}}},
        {"x\t19\t2\t1\ty\t19\t1\t5", true, true, {{19, 1, 5}, {19, 2, 1}}},
        {"\t0\t0\t0\t\t0\t0\t0", false, false, {}},
        {"\t\t\t\t\t\t\t", false, false, {}},
        {"nur ein Feld", false, false, {}},
        {"\t5\tab\t-3\t\t6\t7", false, true, {{5, 0, 0}, {6, 7, 0}}},
        {"\t 3\t4 \t5", false, true, {{3, 4, 5}, {0, 0, 0}}},
        {"\t1\t300\t1\t\t1\t1\t1", false, false, {}}, // does not fit a byte
    };
    QTemporaryDir dir;
    for (const Row &r : rows) {
        const QString name = dir.filePath(QStringLiteral("t.txt"));
        // Import() skips the first two lines whatever they contain, so the row under test has to
        // be the third.
        schreibe(name, QByteArray("Kopf 1\nKopf 2\n") + r.zeile + "\n");
        TSyncListe m;
        m.Import(name, r.swap);
        ASSERT_EQ(m.Count(), r.item ? 1 : 0) << r.zeile;
        if (r.item) {
            EXPECT_EQ(m.Feld[0], r.erwartet) << r.zeile;
        }
    }
}

TEST(VerseNumberMap, ImportSortsAndWritesLog)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tab.txt"));
    schreibe(name, "A\tB\r\n"
                   "\t1\t19\t2\t1\r\n" // a heading: dropped although it has numbers
                   "x\t19\t3\t17\tx\t19\t3\t16\r\n"
                   "x\t2\t10\t1\tx\t2\t9\t30\r\n"
                   "x\t19\t2\t1\tx\t19\t1\t5\r\n");
    TSyncListe m;
    m.Import(name, false);
    ASSERT_EQ(m.Count(), 3);
    // The order is numeric by book, chapter and verse of the source: 2 comes before 19, although
    // the table lists it later.
    EXPECT_EQ(m.Feld[0].Quelle, (TSyncEinzelItem{2, 10, 1}));
    EXPECT_EQ(m.Feld[1].Quelle, (TSyncEinzelItem{19, 2, 1}));
    EXPECT_EQ(m.Feld[2].Quelle, (TSyncEinzelItem{19, 3, 17}));
    // The log shows the items after sorting, with three-digit numbers and empty text columns.
    EXPECT_EQ(lies(name + QStringLiteral(".norm.log")),
              QByteArray("\t002\t010\t001\t\t002\t009\t030\r\n"
                         "\t019\t002\t001\t\t019\t001\t005\r\n"
                         "\t019\t003\t017\t\t019\t003\t016\r\n"));

    // A second import replaces the items instead of adding to them. With the sides swapped, the
    // former target 2:9:30 becomes the first source, and the log gets its own name.
    m.Import(name, true);
    ASSERT_EQ(m.Count(), 3);
    EXPECT_EQ(m.Feld[0].Quelle, (TSyncEinzelItem{2, 9, 30}));
    EXPECT_TRUE(QFile::exists(name + QStringLiteral(".swap.log")));
}

TEST(VerseNumberMap, ImportOfMissingFileGivesEmptyMap)
{
    TSyncListe m;
    m.Feld.push_back({{1, 1, 1}, {1, 1, 2}});
    m.Import(QStringLiteral("/nonexistent/folder/tab.txt"), false);
    EXPECT_EQ(m.Count(), 0);
}

TEST(VerseNumberMap, SaveAndLoadRoundTrip)
{
    QTemporaryDir dir;
    const QString tab = dir.filePath(QStringLiteral("tab.txt"));
    QByteArray text = "h1\nh2\n";
    // Source and target differ by one verse: k = 1 gives 19:1:2 to 19:1:3, the first six bytes of
    // the saved file. Forty items make 240 bytes.
    for (int k = 1; k <= 40; ++k)
        text += "\t19\t" + QByteArray::number(k) + "\t" + QByteArray::number(k % 7 + 1) + "\t\t19\t"
                + QByteArray::number(k) + "\t" + QByteArray::number(k % 7 + 2) + "\n";
    schreibe(tab, text);
    TSyncListe m(QStringLiteral("Test-Spz2Std.scn"));
    m.Import(tab, false);
    ASSERT_EQ(m.Count(), 40);

    const QString scn = dir.filePath(syncDateinameSpz2Std(QStringLiteral("Test")));
    m.Save(scn);
    const QByteArray file = lies(scn);
    ASSERT_EQ(file.size(), 240);
    EXPECT_EQ(file.left(6), bytes({19, 1, 2, 19, 1, 3}));

    TSyncListe n;
    n.LoadFromStream(file);
    EXPECT_EQ(n.Feld, m.Feld);
    // For k = 17 the remainder by 7 is 3, so source verse 4 maps to verse 5.
    TStelle st = TStelle::Create(3, 19, 17, 4);
    ASSERT_TRUE(n.StelleWandeln(st));
    EXPECT_EQ(st, TStelle::Create(3, 19, 17, 5));

    TSyncListe leer;
    // Saving an empty map must cut the existing 240-byte file down to nothing, or the old items
    // would be loaded again.
    leer.Save(scn);
    EXPECT_TRUE(QFile::exists(scn));
    EXPECT_EQ(lies(scn).size(), 0);
}

TEST(VerseNumberMap, SaveToUnwritablePlaceRaises)
{
    TSyncListe m;
    m.Feld.push_back({{1, 1, 1}, {1, 1, 2}});
    // The caller has to learn that nothing was written, so this throws, unlike the import of a
    // missing file.
    EXPECT_THROW(m.Save(QStringLiteral("/nonexistent/folder/x.scn")), EDateiFehler);
}

TEST(VerseNumberMap, FileNamesOfAComponent)
{
    EXPECT_EQ(syncDateinameStd2Spz(QStringLiteral("Elb")), QStringLiteral("Elb-Std2Spz.scn"));
    EXPECT_EQ(syncDateinameSpz2Std(QStringLiteral("Elb")), QStringLiteral("Elb-Spz2Std.scn"));
}

} // namespace
