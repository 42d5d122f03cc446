/*
 * Tests an ini object that stores values as text and converts them on reading and writing. Calls
 * work on a current section, which must be chosen first; the list functions take a section name
 * and switch to it themselves. A changed flag and a write lock decide whether flushing or
 * releasing the object writes the file. Tests without a file name work purely in memory.
 */
#include "core/vesk_ini.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The flag is cleared after loading, so HasChanged later reports only what the test itself did.
std::shared_ptr<IVeskIni> scratch(const QString &content)
{
    auto ini = CreateVeskIni(QString());
    ini->AppendFromStringList(splitLines(content));
    ini->SetHasChanged(false);
    return ini;
}

TEST(VeskIni, ByteArrays)
{
    auto ini = CreateVeskIni(QString());
    const uint8_t two[] = {0, 171};
    EXPECT_EQ(ini->BytesToString(two, 2), "00AB");
    EXPECT_EQ(ini->BytesToString(two, 0), "");

    uint8_t out[3] = {9, 9, 9};
    // The size counts bytes, so the text needs at least twice as many characters.
    EXPECT_TRUE(ini->StringToBytes("00AB", out, 2));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 171);
    EXPECT_TRUE(ini->StringToBytes("0102x", out, 2)); // one surplus character is ignored
    EXPECT_EQ(out[1], 2);
    // The 7 is a sentinel: the failing calls below must leave the buffer alone, even where the
    // first digits were valid, as in 00AB for three bytes.
    out[0] = 7;
    EXPECT_FALSE(ini->StringToBytes("00AB", out, 3));
    EXPECT_FALSE(ini->StringToBytes("0G", out, 1));
    EXPECT_FALSE(ini->StringToBytes("1 ", out, 1));
    EXPECT_EQ(out[0], 7);
    EXPECT_TRUE(ini->StringToBytes("", out, 0));

    ini->SetCurSubKey("B");
    const uint8_t data[] = {1, 2, 254};
    ini->WriteBinaryData("Data", data, 3);
    EXPECT_EQ(ini->ReadString("Data", ""), "0102FE");
    uint8_t back[3] = {};
    const uint8_t def[] = {5, 5, 5};
    ini->ReadBinaryData("Data", def, 3, back);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(back), 3), QByteArray("\x01\x02\xFE", 3));
    // The length fits three bytes but the digits do not, so the whole default is delivered, with
    // no mix of read and default bytes.
    ini->WriteString("Bad", "zz0000");
    ini->ReadBinaryData("Bad", def, 3, back);
    EXPECT_EQ(back[0], 5);
    ini->ReadBinaryData("Missing", def, 3, back);
    EXPECT_EQ(back[2], 5);

    // The limit is 127 bytes, or 254 hex digits. One byte more throws before the key is created.
    uint8_t big[128] = {};
    EXPECT_NO_THROW(ini->WriteBinaryData("Max", big, 127));
    try {
        ini->WriteBinaryData("Big", big, 128);
        ADD_FAILURE();
    } catch (const EStRegIniError &e) {
        EXPECT_STREQ(e.what(), "Size of byte array exceeds limit");
    }
    EXPECT_EQ(ini->ReadString("Big", "-"), "-");
}

TEST(VeskIni, TriggerAndBoundedIntegers)
{
    auto ini = scratch("[T]\nGo=1\nA=0\nB=10\nC=\nD=x\nE=9\n");
    ini->SetCurSubKey("T");
    // Reading a trigger also resets it to 0, which counts as a change, so it fires once.
    EXPECT_TRUE(ini->ReadTrigger("Go"));
    EXPECT_EQ(ini->ReadString("Go", ""), "0");
    EXPECT_TRUE(ini->HasChanged());
    EXPECT_FALSE(ini->ReadTrigger("Go"));
    EXPECT_FALSE(ini->ReadTrigger("Absent"));
    // Values outside the limits are not clamped: 0 and 10 both become the default 3, as do empty
    // and non-numeric texts. The limits themselves are allowed, as the 9 shows below.
    for (const char *k : {"A", "B", "C", "D", "Absent"})
        EXPECT_EQ(ini->ReadIntegerMinMax(k, 1, 9, 3), 3) << k;
    EXPECT_EQ(ini->ReadIntegerMinMax("E", 1, 9, 3), 9);
    EXPECT_TRUE(ini->ReadBoolDefTrue("Absent"));
    EXPECT_FALSE(ini->ReadBoolDefFalse("Absent"));
    EXPECT_EQ(ini->ReadStringNDef("Absent"), "");
}

TEST(VeskIni, WordsAndLongWords)
{
    auto ini = scratch("");
    ini->SetCurSubKey("W");
    // Hex values are padded to the full width, four digits for a word and eight for a long word.
    ini->WriteWordHex("H", 10);
    ini->WriteLongWordHex("L", 10);
    ini->WriteWord("D", 65535);
    ini->WriteLongWordHex("Max", 0xFFFFA7FF);
    EXPECT_EQ(ini->ReadString("H", ""), "0x000A");
    EXPECT_EQ(ini->ReadString("L", ""), "0x0000000A");
    EXPECT_EQ(ini->ReadString("D", ""), "65535");
    EXPECT_EQ(ini->ReadString("Max", ""), "0xFFFFA7FF");
    EXPECT_EQ(ini->ReadInteger("H", 0), 10);
    EXPECT_EQ(ini->ReadInteger("L", 0), 10);
    EXPECT_EQ(ini->ReadLongWord("Max", 0), 0xFFFFA7FFu);

    // Odd texts are read leniently instead of falling back to 77. A letter counts as a digit even
    // in decimal, so 1A gives 1 * 10 + 10 = 20. An x or $ switches to hex, so x10 is 16. After a
    // space counting starts afresh, and 4294967296 wraps round to 0.
    struct Row {
        const char *value;
        uint32_t expected;
    } rows[] = {{"0x1F", 31}, {"$FFFFFFFF", 4294967295u}, {"12 3", 3},
                {"1A", 20},   {"4294967296", 0},          {"x10", 16},
                {"-5", 5}};
    for (const Row &r : rows) {
        ini->WriteString("V", r.value);
        EXPECT_EQ(ini->ReadLongWord("V", 77), r.expected) << r.value;
    }
    ini->WriteString("V", "");
    EXPECT_EQ(ini->ReadLongWord("V", 77), 77u);
}

TEST(VeskIni, RecentEntryLists)
{
    auto ini = scratch("[H]\nHistory0=a\nHistory1=\nHistory2=c\nHistory7=late\n");
    QStringList l{"old"};
    // Loading replaces the old contents and skips the empty entry without stopping there. The 5
    // limits the key numbers to 0 to 4, so History7 is not reached.
    ini->LoadMruStringsFromIni(l, "H", 5);
    EXPECT_EQ(l, QStringList({"a", "c"}));
    EXPECT_EQ(ini->CurSubKey(), "H");

    ini->SaveMruStringsToIni({"x", "y"}, "Other");
    EXPECT_EQ(ini->CurSubKey(), "Other");
    ini->LoadMruStringsFromIni(l, "Other", 10);
    EXPECT_EQ(l, QStringList({"x", "y"}));

    // Writes only History0. Reading three keys then finds z, the empty History1 and the old c.
    ini->SaveMruStringsToIni({"z"}, "H");
    ini->LoadMruStringsFromIni(l, "H", 3);
    EXPECT_EQ(l, QStringList({"z", "c"})); // later keys stay as they were

    // The lock also covers changes in memory: not even the section appears.
    ini->SetWriteDisabled(true);
    ini->SaveMruStringsToIni({"no"}, "None");
    QStringList sections;
    ini->ReadSections(sections);
    EXPECT_FALSE(sections.contains("None"));
}

TEST(VeskIni, SongLayoutTextKeptUnchanged)
{
    auto ini = scratch(QStringView(u"[Lied]\nDarstellung=1,2,Arial, 16834,\u00e4\n").toString());
    ini->SetCurSubKey("Lied");
    TDimensions d;
    ini->ReadDimension(d);
    // The text comes back as ANSI bytes, with the umlaut as the single byte E4 and the blank
    // before 16834 kept.
    EXPECT_EQ(d.DimensionGetAsString(), QByteArray("1,2,Arial, 16834,\xE4"));
    ini->SetHasChanged(false);
    // Writing back an identical text does not set the flag, so merely reading and storing a layout
    // causes no file write.
    ini->WriteDimension(d);
    EXPECT_FALSE(ini->HasChanged());
    d.DimensionSetAsString("9,9");
    ini->WriteDimension(d);
    EXPECT_EQ(ini->ReadString("Darstellung", ""), "9,9");
}

TEST(VeskIni, WriteLockIsEnforced)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("vesk.ini");
    {
        auto ini = CreateVeskIni(name);
        EXPECT_FALSE(ini->WriteDisabled());
        ini->SetCurSubKey("S");
        ini->WriteString("k", "v");
        // Set after the write, so a change is pending. The flush must drop neither the change nor
        // its flag, only refrain from writing.
        ini->SetWriteDisabled(true);
        ini->FlushFile();
        EXPECT_TRUE(ini->HasChanged());
        EXPECT_FALSE(QFile::exists(name));
    } // nor does releasing the object write
    EXPECT_FALSE(QFile::exists(name));

    {
        // The same steps without the lock: releasing the object writes the file although FlushFile
        // was not called.
        auto ini = CreateVeskIni(name);
        ini->SetCurSubKey("S");
        ini->WriteString("k", "v");
    }
    EXPECT_TRUE(QFile::exists(name));
}

TEST(VeskIni, ReadOnlyFileIsNeverTouched)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("vesk.ini");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[S]\nk=v\n");
    }
    // Permissions are withdrawn before the object is created, since it sets its own lock when it
    // finds the file not writable.
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    {
        auto ini = CreateVeskIni(name);
        EXPECT_TRUE(ini->WriteDisabled());
        ini->SetCurSubKey("S");
        EXPECT_EQ(ini->ReadString("k", ""), "v");
        ini->WriteString("k", "changed");
        ini->FlushFile();
    }
    // Checked after the inner scope has ended, so a write on release would be noticed as well.
    EXPECT_EQ(readAll(name), "[S]\nk=v\n");
}

} // namespace
