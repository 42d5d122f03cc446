/*
 * Checks the string containers: a table of texts looked up by number, hash tables from string to
 * integer, and line lists with their file and stream functions. The hash tables shorten long keys
 * and report an absent key as -1. The lists accept several line endings and encodings when reading
 * and write CR LF after each line. The checks use small inputs in memory or files in a temporary
 * folder, so the tests do not depend on each other.
 */
#include "core/int_str.h"
#include "core/string_hash_table.h"
#include "core/string_lists.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened looks like an empty one here, so compare with text that is not
// empty.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(IntStr, LookupByNumber)
{
    TIntStr t;
    // Each line begins with a nine-digit number and the text follows at once. The lines need not
    // be sorted, and "<nl>" stays as it is.
    t.SetText("000000005five\r\n000000001one\r\n000000007a<nl>b\n000000001%s");
    EXPECT_EQ(t.Strings(5), "five");
    EXPECT_EQ(t.Strings(2), "");
    EXPECT_EQ(t.Strings(7), "a<nl>b");
    // Two lines with number 1: either may come back.
    EXPECT_TRUE(t.Strings(1) == "one" || t.Strings(1) == "%s");
    // Numbers that do not fit into nine digits, negative ones included, give an empty text like a
    // missing number.
    EXPECT_EQ(t.Strings(-1), "");
    EXPECT_EQ(t.Strings(1000000000), "");
    t.SetText("999999999last\r\n000000000first");
    EXPECT_EQ(t.Strings(999999999), "last");
    EXPECT_EQ(t.Strings(0), "first");
    // The text comes back sorted by number, and the last line gains the line end it lacked.
    EXPECT_EQ(t.Text(), "000000000first\r\n999999999last\r\n");
}

TEST(HashTable, KeysCutTo60Characters)
{
    TStrIntHashTable t(17);
    const QString a = QString(60, u'k') + "0123456789";
    const QString b = QString(60, u'k') + "abcdefghij";
    t.nhtSetNode(a, 5);
    // The keys differ after character 60 only, so both name the same node, and setting the second
    // overwrites the first.
    EXPECT_EQ(t.nhtGetNode(b), 5);
    EXPECT_EQ(t.Count(), 1);
    t.nhtSetNode(b, 6);
    EXPECT_EQ(t.nhtGetNode(a), 6);
    EXPECT_EQ(t.Count(), 1);
    QString key;
    EXPECT_TRUE(t.NodeFind(6, key));
    // The table stores the shortened key, so the original cannot be recovered from it.
    EXPECT_EQ(key, QString(60, u'k'));
    EXPECT_EQ(t.nhtGetNode(QString(59, u'k')), -1);
}

TEST(HashTable, CaseRulesAndAbsentKeys)
{
    TStrIntHashTable ci(7);
    TStrCSIntHashTable cs(7);
    // Called through the base pointer to show that the case rule belongs to the object and not to
    // the static type.
    for (TStrIntHashTable *t :
         {static_cast<TStrIntHashTable *>(&ci), static_cast<TStrIntHashTable *>(&cs)}) {
        EXPECT_EQ(t->nhtGetNode("Abc"), -1);
        EXPECT_TRUE(t->NodeAdd("Abc", 1));
        // NodeAdd refuses an existing key and keeps its value, while nhtSetNode adds or
        // overwrites. "ABC" therefore replaces the value in the first table and becomes a second
        // node in the other.
        EXPECT_FALSE(t->NodeAdd("Abc", 2));
        t->nhtSetNode("ABC", 3);
    }
    EXPECT_EQ(ci.Count(), 1);
    EXPECT_EQ(ci.nhtGetNode("abc"), 3);
    EXPECT_EQ(cs.Count(), 2);
    EXPECT_EQ(cs.nhtGetNode("Abc"), 1);
    EXPECT_EQ(cs.nhtGetNode("ABC"), 3);
    EXPECT_EQ(cs.nhtGetNode("abc"), -1);

    ci.nhtSetNode(QStringView(u"\u00e4rger").toString(), -1); // a stored -1 looks absent
    EXPECT_EQ(ci.nhtGetNode(QStringView(u"\u00c4RGER").toString()), -1);
    int32_t v = 0;
    // NodeExists tells a stored -1 from an absent key, which nhtGetNode cannot. The lookup also
    // shows that case is ignored for umlauts.
    EXPECT_TRUE(ci.NodeExists(QStringView(u"\u00c4RGER").toString(), v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(ci.NodeDelete("aBc"));
    EXPECT_FALSE(ci.NodeExists("abc", v));
    EXPECT_FALSE(ci.NodeUpdate("abc", 1));
}

TEST(HashTable, HashFunction)
{
    // Byte i rotated left by i mod 32, combined by xor.
    EXPECT_EQ(HashAnsiStr("A"), 0x41u);
    // 0x42 rotated by one is 0x84, and 0x41 xor 0x84 is 0xC5. The shift makes the order of the
    // bytes count.
    EXPECT_EQ(HashAnsiStr("AB"), 0x41u ^ (0x42u << 1));
    EXPECT_EQ(HashAnsiStrNoCase("ab"), HashAnsiStr("AB"));
    uint32_t expected = 0;
    // 33 bytes take the rotation once round: from byte 25 on the bit wraps to the low end, and
    // byte 32 is not rotated and cancels byte 0. The condition avoids a shift by 32, which is
    // undefined.
    for (int i = 0; i < 33; ++i)
        expected ^= (0x80u << (i % 32)) | (i % 32 ? 0x80u >> (32 - i % 32) : 0);
    EXPECT_EQ(HashAnsiStr(QString(33, QChar(0x20AC))), expected); // the euro sign is byte 0x80
}

TEST(TavStringList, UniqKeepsCaseVariantsAndDropsAllDuplicates)
{
    TTavStringList l({"b", "a", "b"});
    l.uniq();
    EXPECT_EQ(l, QStringList({"a", "b"}));
    TTavStringList m({"b", "B", "b", "a", "B"});
    m.uniq();
    // The order of "b" and "B" is left open, so just the number of each is checked.
    EXPECT_EQ(m.size(), 3);
    EXPECT_EQ(m.count("b"), 1);
    EXPECT_EQ(m.count("B"), 1);
}

TEST(TavStringList, LineHelpers)
{
    TTavStringList l;
    EXPECT_EQ(l.Last(), "");
    // On an empty list SetLast adds a line; otherwise it replaces the last one.
    l.SetLast("x");
    EXPECT_EQ(l, QStringList({"x"}));
    l.SetLast("y");
    EXPECT_EQ(l, QStringList({"y"}));
    TTavStringList m({" a\t", "", "@", " @", "b", ""});
    // Removes lines whose first character is "@". " @" begins with a blank and stays, so trimming
    // before this call would change the result.
    m.LoescheZeilenMitKlammeraffe();
    EXPECT_EQ(m, QStringList({" a\t", "", " @", "b", ""}));
    m.LoescheLeerzeilen();
    m.Trim();
    EXPECT_EQ(m, QStringList({"a", "@", "b"}));
}

TEST(TavStringList, FilesAndStreams)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("list.txt");
    // A missing file gives an empty list and not a null pointer, so the result can be used at
    // once.
    EXPECT_TRUE(TTavStringList::CreateFromFile(name)->isEmpty());
    auto l = std::make_unique<TTavStringList>(
        QStringList{QStringView(u"Pr\u00fcfen").toString(), "b"});
    EXPECT_TRUE(TTavStringList::SaveToFileAndFree(l, name));
    // The list is given up by the call; the caller's pointer is null afterwards.
    EXPECT_FALSE(l);
    // The literal is split because "f" and "e" would otherwise be read as further digits of \xfc.
    EXPECT_EQ(readAll(name), "Pr\xfc"
                             "fen\r\nb\r\n");

    auto r = TTavStringList::CreateFromFile(name);
    EXPECT_EQ(r->Last(), "b");
    EXPECT_EQ(r->first(), QStringView(u"Pr\u00fcfen").toString());
    r->AddFromFile(name);
    r->AddFromFile(dir.filePath("missing.txt"));
    // Two lines plus two from the same file; the missing file adds nothing.
    EXPECT_EQ(r->size(), 4);

    // The byte order mark selects UTF-8 and is not part of the first line. A lone CR ends a line
    // as LF does.
    QByteArray utf8("\xEF\xBB\xBF\xC3\xA4\rx\n");
    QBuffer buf(&utf8);
    buf.open(QIODevice::ReadOnly);
    auto s = TTavStringList::CreateFromStream(buf);
    EXPECT_EQ(*s, QStringList({QStringView(u"\u00e4").toString(), "x"}));
}

TEST(VStringList, TextAndFiles)
{
    IStringList l = NewStringList();
    l->SetText("a\r\nb\nc\r");
    // CR LF, LF and CR each end one line, and the final CR does not open an empty fourth one.
    EXPECT_EQ(*l, QStringList({"a", "b", "c"}));
    EXPECT_EQ(l->Text(), "a\r\nb\r\nc\r\n");
    IStringList m = NewStringList();
    m->AddStringList(l);
    m->AddStrings({"d"});
    EXPECT_EQ(m->size(), 4);
    m->Assign({"z"});
    EXPECT_EQ(*m, QStringList({"z"}));

    QTemporaryDir dir;
    const QString name = dir.filePath("v.txt");
    ASSERT_TRUE(l->SaveToFile(name, TextEncoding::Utf16LE));
    // The first four bytes are the byte order mark and "a" as two bytes. The explicit length keeps
    // the zero byte in the comparison.
    EXPECT_EQ(readAll(name).left(4), QByteArray("\xFF\xFE"
                                                "a\0",
                                                4));
    VStringList back;
    ASSERT_TRUE(back.LoadFromFile(name));
    EXPECT_EQ(back, *l);
    // A failed load also empties the list, which held three lines before.
    EXPECT_FALSE(back.LoadFromFile(dir.filePath("none")));
    EXPECT_TRUE(back.isEmpty());
}

TEST(AsciiStringList, OrdinalOrder)
{
    TAsciiStringList l;
    l << "b"
      << "B"
      << "a"
      << "A";
    // Find expects the order made by Sort, in which all capitals come before the small letters.
    l.Sort();
    EXPECT_EQ(l, QStringList({"A", "B", "a", "b"}));
    qsizetype i = -1;
    EXPECT_TRUE(l.Find("a", i));
    EXPECT_EQ(i, 2);
    // When nothing is found, i is the place for inserting: "C" belongs behind "A" and "B", at
    // index 2.
    EXPECT_FALSE(l.Find("C", i));
    EXPECT_EQ(i, 2);
}

} // namespace
