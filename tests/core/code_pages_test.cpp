/*
 * Compares the Windows and DOS code page conversions with Python's codecs over all 256 byte
 * values, then checks the way back and the replacement of characters a page lacks. The last test
 * covers integer parsing by Delphi's rules. The two comparisons need python3 on the path and fail
 * without it.
 */
#include "core/code_pages.h"
#include "core/int_parse.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// The tables must agree with Python's codecs byte for byte.
QString pythonDecode(const char *codec)
{
    // The script decodes byte by byte. A byte the codec leaves undefined is ignored, which gives
    // an empty string, and "or chr(b)" then puts in the character of the same number: 0x81 in
    // cp1252 becomes U+0081.
    QProcess p;
    p.start(
        "python3",
        {"-c",
         QString(
             "import sys\n"
             "s=''.join(bytes([b]).decode('%1', errors='ignore') or chr(b) for b in range(256))\n"
             "sys.stdout.buffer.write(s.encode('utf-16-le'))")
             .arg(codec)});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    const QByteArray out = p.readAllStandardOutput();
    // The output is UTF-16 in little-endian order without a mark, so its bytes are used as QChars
    // directly: 512 bytes give 256 characters. This presumes a little-endian machine.
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size() / 2);
}

QByteArray allBytes()
{
    QByteArray b(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        b[i] = static_cast<char>(i);
    return b;
}

TEST(CodePages, AnsiMatchesPythonCp1252)
{
    const QString expected = pythonDecode("cp1252");
    if (expected.isEmpty())
        FAIL() << "python3 not available";
    EXPECT_EQ(ansiToUnicode(allBytes()), expected);
}

TEST(CodePages, OemMatchesPythonCp850)
{
    const QString expected = pythonDecode("cp850");
    if (expected.isEmpty())
        FAIL() << "python3 not available";
    EXPECT_EQ(oemToUnicode(allBytes()), expected);
}

TEST(CodePages, RoundTripEveryByte)
{
    // Can hold only if no two bytes of a page share a character.
    EXPECT_EQ(unicodeToAnsi(ansiToUnicode(allBytes())), allBytes());
    EXPECT_EQ(unicodeToOem(oemToUnicode(allBytes())), allBytes());
}

TEST(CodePages, UnmappableCharactersBecomeReplacement)
{
    EXPECT_EQ(unicodeToAnsi(u"a\u05D0b"), QByteArray("a?b"));
    // Code page 850 has no euro sign, so the caller's replacement is used.
    EXPECT_EQ(unicodeToOem(u"\u20AC", '_'), QByteArray("_"));
    EXPECT_EQ(unicodeToAnsi(u"\u20AC\u00FC"), QByteArray("\x80\xFC"));
    EXPECT_EQ(ansiToOem("\xFC\xDF"), QByteArray("\x81\xE1"));
    EXPECT_EQ(oemToAnsi("\x81\xE1"), QByteArray("\xFC\xDF"));
}

struct IntCase {
    const char *text;
    std::optional<int32_t> value;
};

TEST(IntParse, DelphiRules)
{
    // Hex takes the full 32 bits, so $FFFFFFFF is -1, while decimal must fit the signed range.
    // Leading blanks are skipped, but a tab or a trailing blank is refused.
    const IntCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"+7", 7},
        {"-7", -7},
        {"$FF", 255},
        {"$ff", 255},
        {"0x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"12 ", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"\t1", std::nullopt},
        {"FF", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(parseDelphiInt(QString::fromLatin1(c.text)), c.value) << c.text;
        EXPECT_EQ(parseDelphiInt(QByteArrayView(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(parseDelphiIntDef(u"x", -3), -3);
    EXPECT_EQ(parseDelphiIntDef(QByteArrayView("17"), -3), 17);
}

} // namespace
