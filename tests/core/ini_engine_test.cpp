/*
 * Exercises the INI engine through whole round trips: text is loaded from a file or string, read
 * or changed through the current section, and compared with the bytes or lines that come out.
 * Calls such as ReadString and WriteString act on the section chosen last with SetCurSubKey, so
 * that call has to come first. Changes stay in memory behind a changed mark until FlushFile or the
 * destructor writes them. The file tests work in a temporary folder of their own and inspect the
 * result on disk with plain file access.
 */
#include "core/ini_engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened and an empty one both give an empty array, so tests that care about
// existence ask QFile::exists.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper but does not
// stop the calling test.
void writeAll(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QByteArray kBom("\xEF\xBB\xBF");

class IniFile : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(IniFile, UntouchedLinesKeptByteForByte)
{
    // The text already has the form the engine writes: BOM, CRLF and one blank line after each
    // section. Any other difference after the flush would therefore be a line the engine altered.
    // The literal is split after \xBC because the following "fe" would otherwise be taken as more
    // hex digits.
    const QByteArray original = kBom
                                + "[Pfade]\r\n"
                                  "; a comment = with equals\r\n"
                                  "ExeVerz = /opt/x \r\n"
                                  "no equals sign here\r\n"
                                  "Datei=Pr\xC3\xBC"
                                  "fen\r\n"
                                  "\r\n"
                                  "[Verschiedenes]\r\n"
                                  "A=1\r\n"
                                  "\r\n";
    writeAll(path("vesk.ini"), original);
    {
        TFileIni ini(path("vesk.ini"));
        EXPECT_FALSE(ini.HasChanged());
        ini.SetCurSubKey("Verschiedenes");
        ini.WriteString("A", "2");
        EXPECT_TRUE(ini.HasChanged());
        ini.FlushFile();
        EXPECT_FALSE(ini.HasChanged());
    }
    QByteArray expected = original;
    expected.replace("A=1", "A=2");
    EXPECT_EQ(readAll(path("vesk.ini")), expected);
}

TEST_F(IniFile, EmptyLinesAndLinesBeforeTheFirstSectionDoNotSurvive)
{
    // Loading drops the line before the first header, the blank lines and the line holding just
    // the control character 0x1A, without stopping there. "[]" is a proper section whose name is
    // empty.
    writeAll(path("a.ini"), "orphan=1\n\n[S]\n\nk=v\n\x1a\n[Empty]\n[]\nx=y\n");
    auto ini = CreateFileIni(path("a.ini"));
    QStringList all;
    ini->ReadAll(all);
    // ReadAll closes each section it lists with an empty string and leaves out sections without
    // lines, while ReadSections still names them.
    EXPECT_EQ(all, QStringList({"[S]", "k=v", "", "[]", "x=y", ""}));
    QStringList names;
    ini->ReadSections(names);
    EXPECT_EQ(names, QStringList({"S", "Empty", ""}));
    ini->SetCurSubKey("");
    EXPECT_EQ(ini->ReadString("x", "-"), "y");
}

TEST(Ini, CaseInsensitiveLookupAndFirstMatchWins)
{
    // Blanks around a key belong to the key, so " Spaced " is found with its blanks but not
    // without them. Case is ignored, and of two equal keys the upper one answers.
    TStringIni ini("[Pfade]\nExeVerz=/a\nexeverz=/b\nEmpty=\n Spaced =s\n");
    ini.SetCurSubKey("PFADE");
    EXPECT_EQ(ini.ReadString("EXEVERZ", "-"), "/a");
    // A key that is present with nothing after the equals sign returns the empty value, not the
    // default.
    EXPECT_EQ(ini.ReadString("Empty", "-"), "");
    EXPECT_EQ(ini.ReadString("Spaced", "-"), "-");
    EXPECT_EQ(ini.ReadString(" spaced ", "-"), "s");
    EXPECT_EQ(ini.ReadString("Missing", "-"), "-");
    ini.SetCurSubKey("Nowhere");
    EXPECT_EQ(ini.ReadString("ExeVerz", "-"), "-");
    QStringList names;
    ini.ReadSections(names);
    EXPECT_EQ(names.size(), 1); // reading never creates a section
}

TEST_F(IniFile, DuplicateSectionsKeepTheFirst)
{
    writeAll(path("d.ini"), "[Pfade]\na=1\n[Other]\nb=2\n[pfade]\na=9\nc=3\n");
    TFileIni ini(path("d.ini"));
    EXPECT_FALSE(ini.HasChanged()); // dropped duplicates do not count after a load
    QStringList names;
    ini.ReadSections(names);
    // The later [pfade] is dropped as a whole and not merged, which is why its key c cannot be
    // found below.
    EXPECT_EQ(names, QStringList({"Pfade", "Other"}));
    ini.SetCurSubKey("pfade");
    EXPECT_EQ(ini.ReadString("a", ""), "1");
    EXPECT_EQ(ini.ReadString("c", "-"), "-");

    // Appended text whose sections exist already loses them.
    ini.AppendFromStringList({"[OTHER]", "b=5", "[New]", "n=1"});
    EXPECT_TRUE(ini.HasChanged());
    ini.SetCurSubKey("Other");
    EXPECT_EQ(ini.ReadString("b", ""), "2");
    ini.SetCurSubKey("New");
    EXPECT_EQ(ini.ReadString("n", ""), "1");
}

TEST_F(IniFile, EncodingsAreRecognised)
{
    // The sample has a letter and three signs whose single-byte codes lie at 0x80 and above, so a
    // wrong choice of encoding shows up at once. The ANSI rows carry no BOM and are read as
    // Windows-1252, where 0x80 is the euro sign. The last row also mixes a lone CR and a lone LF
    // as line ends.
    const QString text = QStringView(u"[S]\r\nk=Pr\u00fcfen \u201e\u20ac\u201c\r\n").toString();
    struct Row {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"ansi.ini", QByteArray("[S]\r\nk=Pr\xFC"
                                "fen \x84\x80\x93\r\n")},
        {"utf8.ini", kBom + text.toUtf8()},
        {"le.ini", encodeText(text, TextEncoding::Utf16LE)},
        {"be.ini", encodeText(text, TextEncoding::Utf16BE)},
        {"mixed-ends.ini", QByteArray("[S]\rk=Pr\xFC"
                                      "fen \x84\x80\x93\n")},
    };
    for (const Row &r : rows) {
        writeAll(path(r.name), r.bytes);
        TFileIni ini(path(r.name));
        ini.SetCurSubKey("s");
        EXPECT_EQ(ini.ReadString("K", ""),
                  QStringView(u"Pr\u00fcfen \u201e\u20ac\u201c").toString())
            << r.name;
    }
}

TEST_F(IniFile, WrittenAsUtf8WithBomAndCrLf)
{
    {
        TFileIni ini(path("new.ini"));
        ini.SetCurSubKey("S");
        ini.WriteString("k", QStringView(u"\u00e4").toString());
        ini.SetCurSubKey("T");
        ini.WriteInteger("n", -5);
        ini.WriteBool("b", true);
    } // destroying flushes
    // Booleans are stored as 1, and sections appear in the order in which they were first written
    // to.
    EXPECT_EQ(readAll(path("new.ini")),
              kBom + "[S]\r\nk=\xC3\xA4\r\n\r\n[T]\r\nn=-5\r\nb=1\r\n\r\n");
}

TEST_F(IniFile, WrittenOnlyWhenChanged)
{
    writeAll(path("w.ini"), "[S]\nk=v\nK2=x\n");
    TFileIni ini(path("w.ini"));
    // With the file gone, any write would create it again, so its absence after the flush proves
    // that nothing was written.
    QFile::remove(path("w.ini"));
    ini.SetCurSubKey("S");
    ini.WriteString("k", "v"); // same line: no change
    ini.DeleteValue("absent");
    ini.FlushFile();
    EXPECT_FALSE(QFile::exists(path("w.ini")));
    // The key is found as K2, but the new line reads k2=x and differs from the stored one, so the
    // line is replaced.
    ini.WriteString("k2", "x"); // the key's case counts as a change
    EXPECT_TRUE(ini.HasChanged());
    ini.FlushFile();
    EXPECT_EQ(readAll(path("w.ini")), kBom + "[S]\r\nk=v\r\nk2=x\r\n\r\n");

    // A change undone before the flush: the file is not replaced.
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(QFile::encodeName(path("w.ini")).constData(), &before), 0);
    ini.WriteString("k", "other");
    ini.WriteString("k", "v");
    // The mark records that a change took place and does not notice that the text is back to its
    // old state. The flush finds that out and clears the mark.
    EXPECT_TRUE(ini.HasChanged());
    ini.FlushFile();
    EXPECT_FALSE(ini.HasChanged());
    ASSERT_EQ(::stat(QFile::encodeName(path("w.ini")).constData(), &after), 0);
    // Replacing the file would bring in a new inode; an equal number shows that the old file was
    // left in place.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(IniFile, ReplacedAtomicallyAndFailuresKeepTheData)
{
    writeAll(path("vesk.ini"), "[S]\nk=old\n");
    // The second name shares the inode, so writing into the file in place would show through it.
    // It also keeps the 0640 mode, against which the new file's permissions are compared further
    // down.
    ASSERT_EQ(::link(QFile::encodeName(path("vesk.ini")).constData(),
                     QFile::encodeName(path("hardlink")).constData()),
              0);
    ::chmod(QFile::encodeName(path("vesk.ini")).constData(), 0640);
    {
        TFileIni ini(path("vesk.ini"));
        ini.SetCurSubKey("S");
        ini.WriteString("k", "new");
        ini.FlushFile();
    }
    // A new file took the old one's place: the old inode is untouched.
    EXPECT_EQ(readAll(path("hardlink")), "[S]\nk=old\n");
    EXPECT_EQ(readAll(path("vesk.ini")), kBom + "[S]\r\nk=new\r\n\r\n");
    EXPECT_EQ(QFileInfo(path("vesk.ini")).permissions(), QFileInfo(path("hardlink")).permissions());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left behind

    // A target that cannot be replaced: the write raises, data and mark stay.
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.ini"));
    // A directory stands where the file should go, so the new file cannot take its place.
    TFileIni ini(path("blocked.ini"));
    ini.SetCurSubKey("S");
    ini.WriteString("k", "v");
    EXPECT_THROW(ini.FlushFile(), EIniFileError);
    EXPECT_TRUE(ini.HasChanged());
    EXPECT_EQ(ini.ReadString("k", ""), "v");
    // Clears the mark so that the destructor does not try the blocked write again.
    ini.SetHasChanged(false);
}

TEST_F(IniFile, FileNameFoundIgnoringCase)
{
    writeAll(path("Vesk.INI"), "[S]\nk=v\n");
    TFileIni ini(path("vesk.ini"));
    ini.SetCurSubKey("S");
    EXPECT_EQ(ini.ReadString("k", ""), "v");
    ini.WriteString("k", "w");
    ini.FlushFile();
    // The existing spelling is kept; on a case-sensitive file system a second file named vesk.ini
    // would otherwise appear beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Vesk.INI"}));
    EXPECT_EQ(readAll(path("Vesk.INI")), kBom + "[S]\r\nk=w\r\n\r\n");
}

TEST(Ini, Numbers)
{
    TStringIni ini(
        "[N]\nhex=0x1F\nHEX2=0X1f\ndollar=$1F\nempty=\nbad=12abc\ntwo=2\nno=no\nneg= -3\n");
    ini.SetCurSubKey("N");
    // 0x, 0X and $ introduce hexadecimal, and a leading blank before the sign is accepted. Text
    // that is empty or not a number throughout, like 12abc, gives the default instead of its
    // leading digits.
    EXPECT_EQ(ini.ReadInteger("hex", 7), 31);
    EXPECT_EQ(ini.ReadInteger("hex2", 7), 31);
    EXPECT_EQ(ini.ReadInteger("dollar", 7), 31);
    EXPECT_EQ(ini.ReadInteger("empty", 7), 7);
    EXPECT_EQ(ini.ReadInteger("bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("neg", 7), -3);
    EXPECT_EQ(ini.ReadInteger("missing", 7), 7);
    // A bool is read as a number and any value other than 0 counts as true, so 2 is true. The word
    // "no" is not a number and falls back to the default.
    EXPECT_TRUE(ini.ReadBool("two", false));
    EXPECT_TRUE(ini.ReadBool("no", true));
    EXPECT_FALSE(ini.ReadBool("no", false));
}

TEST(Ini, SectionOperations)
{
    TStringIni ini("[A]\n;comment\nk=v\nx=1=2\n[B]\ny=2\n");
    QStringList keys{"pre"};
    // ReadSection takes the section by name and appends to the list. A line without an equals sign
    // contributes an empty key name, and x=1=2 is split at the first sign.
    ini.ReadSection("a", keys);
    EXPECT_EQ(keys, QStringList({"pre", "", "k", "x"}));
    // For an unknown section the returned pointer can still be dereferenced and leads to an empty
    // list.
    EXPECT_EQ(*ini.ReadSection("missing"), QStringList());

    ini.SetCurSubKey("a");
    QStringList values{"pre"};
    ini.ReadSectionValues(values);
    EXPECT_EQ(values, QStringList({"pre", ";comment", "k=v", "x=1=2"}));
    EXPECT_EQ(ini.ReadString("x", ""), "1=2");

    ini.SetHasChanged(false);
    // Writing lines equal to the stored ones leaves the mark alone; a different value or an extra
    // line sets it.
    ini.WriteSectionValues("B", {"y=2"});
    EXPECT_FALSE(ini.HasChanged());
    ini.WriteSectionValues("B", {"y=3"});
    EXPECT_TRUE(ini.HasChanged());
    ini.SetHasChanged(false);
    ini.WriteSectionValues("b", {"y=3", "z=4"});
    EXPECT_TRUE(ini.HasChanged());
    ini.SetHasChanged(false);
    // Creating a section counts as a change even when it has no lines.
    ini.WriteSectionValues("C", {});
    EXPECT_TRUE(ini.HasChanged());

    ini.SetHasChanged(false);
    ini.EraseSection("nothing");
    EXPECT_FALSE(ini.HasChanged());
    ini.EraseSection("A");
    EXPECT_TRUE(ini.HasChanged());
    QStringList all;
    ini.ReadAll(all);
    // The header keeps its first spelling B although the last write used b.
    EXPECT_EQ(all, QStringList({"[B]", "y=3", "z=4", ""})); // C has no lines

    ini.SetCurSubKey("B");
    ini.DeleteValue("Y");
    EXPECT_EQ(ini.ReadString("y", "-"), "-");
    ini.Clear();
    // ReadAll replaces the contents of the list, unlike ReadSection and ReadSectionValues, so the
    // old entries must be gone.
    ini.ReadAll(all);
    EXPECT_TRUE(all.isEmpty());
}

TEST(Ini, EmptyKeyNeverErasesASection)
{
    TStringIni ini("[S]\nk=v\n");
    ini.SetCurSubKey("S");
    ini.SetHasChanged(false);
    // An empty key is ignored inside a named section, with or without a value; neither call may
    // remove the section or set the mark.
    ini.WriteString("", "value");
    ini.WriteString("", "");
    EXPECT_EQ(ini.ReadString("k", ""), "v");
    EXPECT_FALSE(ini.HasChanged());
}

TEST_F(IniFile, EmptyKeyAndValueInUnnamedSectionFlushes)
{
    TFileIni ini(path("f.ini"));
    ini.SetCurSubKey("S");
    ini.WriteString("k", "v");
    ini.SetCurSubKey("");
    // In the unnamed section, an empty key with an empty value acts as a command to flush. The
    // file is therefore complete while the object still exists.
    ini.WriteString("", "");
    EXPECT_FALSE(ini.HasChanged());
    EXPECT_EQ(readAll(path("f.ini")), kBom + "[S]\r\nk=v\r\n\r\n");
}

TEST_F(IniFile, SectionWithoutLinesIsNotWritten)
{
    {
        TFileIni ini(path("e.ini"));
        ini.SetCurSubKey("Gone");
        ini.WriteString("k", "v");
        ini.SetCurSubKey("Kept");
        ini.WriteString("k", "v");
        ini.SetCurSubKey("Gone");
        // Removing the last key leaves an empty section in memory, which is skipped when the block
        // ends and the file is written.
        ini.DeleteValue("k");
    }
    TFileIni again(path("e.ini"));
    QStringList names;
    again.ReadSections(names);
    EXPECT_EQ(names, QStringList({"Kept"}));
}

TEST(Ini, NumberedLists)
{
    TStringIni ini("[L]\nother=x\n");
    ini.SetCurSubKey("L");
    ini.WriteNumberedList({"a", "b", "c"});
    EXPECT_TRUE(ini.HasChanged());
    QStringList lines;
    ini.ReadSectionValues(lines);
    // Items are numbered from 1 after a Count line, and keys that do not belong to the list stay
    // where they are.
    EXPECT_EQ(lines, QStringList({"other=x", "Count=3", "1=a", "2=b", "3=c"}));

    ini.SetHasChanged(false);
    ini.WriteNumberedList({"a", "b", "c"});
    EXPECT_FALSE(ini.HasChanged());

    // Going from three items to one must also remove the surplus numbers, or old entries would
    // linger in the section.
    ini.WriteNumberedList({"z"});
    EXPECT_TRUE(ini.HasChanged());
    QStringList read{"keep"};
    ini.ReadNumberedList(read, "-");
    EXPECT_EQ(read, QStringList({"keep", "z"}));
    EXPECT_EQ(ini.ReadString("2", "-"), "-");

    TStringIni gaps("[L]\nCount=3\n1=a\n3=c\n");
    gaps.SetCurSubKey("L");
    QStringList withDefault;
    gaps.ReadNumberedList(withDefault, "?");
    // Count decides how many items are read. Number 2 is missing, so the default takes its place
    // and c stays third.
    EXPECT_EQ(withDefault, QStringList({"a", "?", "c"}));
}

TEST(Ini, StringIniNeverWrites)
{
    auto ini = CreateStringIni("[S]\nk=v\n");
    ini->SetCurSubKey("S");
    ini->WriteString("k", "w");
    // There is no file behind this object, so the change lives in memory and the mark stays set.
    EXPECT_TRUE(ini->HasChanged());
    EXPECT_EQ(ini->ReadString("k", ""), "w");
}

} // namespace
