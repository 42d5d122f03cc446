/*
 * Pins the conversion of source texts with bar escapes into coded bytes, and the scrambling of
 * those bytes. The converters and the scrambler are first checked in memory against literal bytes;
 * the file functions then run in a temporary folder, where their output is compared with such
 * literals or with the scrambler's own result. Import converts and scrambles in one call, while
 * conversion and scrambling can also run as two steps with a file in between. Detection of byte
 * order marks on streams is tested separately.
 */
#include "textengine/format/text_import.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Takes the codes as int so that values above 127 and zeros can be listed; a string literal
// without a length would end at its first 0.
QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray r;
    for (int c : codes)
        r.append(char(c));
    return r;
}

// Sixteen zeros are sixteen empty verses, so each output byte there is the bare mask of a freshly
// seeded state.
TEST(TextScrambler, GoldenBytesPinTheConstants)
{
    // Written once with the constants fixed for good; never change them.
    EXPECT_EQ(verwuerfeln(QByteArray(16, '\0'), false).toHex(),
              QByteArray("9ecaf723507da9d6022f5b88b5e10e3a"));
    // The length 19 is given because of the zeros inside. The first 0x1a is still scrambled (to
    // 0x20), and what follows stays plain: the output ends in 1a 58 59, the same as the input.
    EXPECT_EQ(verwuerfeln(QByteArray("Am Anfang\0Gott\0\x1a\x1aXY", 19), false).toHex(),
              QByteArray("df11aea468257de8e61a1c2b0d70f3201a5859"));
    // In wide mode the byte order mark stays readable, and scrambling starts after it.
    EXPECT_EQ(verwuerfeln(QByteArray("\xff\xfe"
                                     "A\0\0\0B\0",
                                     8),
                          true)
                  .toHex(),
              QByteArray("fffeb67124ebeb5b"));
    EXPECT_EQ(VerwuerfelSchritt(0), kVerwuerfelSummand);
}

TEST(TextScrambler, EachVerseIsSeededFromItsOwnOffset)
{
    // "Vers eins" and its 0 take bytes 0 to 9, so the second verse starts at 10. Because the state
    // restarts at each verse, a reader can jump to one without decoding those before it.
    const QByteArray plain("Vers eins\0Zweiter Vers\0Drei\0\x1a", 29);
    const QByteArray coded = verwuerfeln(plain, false);
    EXPECT_NE(coded, plain);
    // Undo from the start of the second verse alone.
    const int start = 10;
    uint32_t state = start;
    QByteArray back;
    for (int i = start; i < coded.size(); ++i) {
        // The state is stepped before its mask is used; the offset itself never serves as a mask
        // state.
        state = VerwuerfelSchritt(state);
        // The mask is applied by XOR, so the same operation undoes it. The 0 that ends the verse
        // is scrambled too and can be recognised only after this.
        const char c = char(uint8_t(coded[i]) ^ verwuerfelMaske(state));
        if (c == 0)
            break;
        back.append(c);
    }
    EXPECT_EQ(back, QByteArray("Zweiter Vers"));
    // Scrambling is its own inverse only through the reader; twice is not the text.
    EXPECT_NE(verwuerfeln(coded, false), plain);
}

// Here a line feed becomes 18, 0xa4 ends a verse with 0, and the output closes with 0 and 26.
// "Joh|N1", line feed, "Text" and 0xa4 thus give 13 bytes: Joh, 1, "1", 18, Text, 0, 0, 26. A bar
// before 0xa4 makes it a literal 164, and a bar before a letter without a meaning, as in "|q",
// just disappears.
TEST(TextImport, EscapeConverter)
{
    struct Row {
        QByteArray in;
        QByteArray out;
    } rows[] = {
        {"Joh|N1\nText\xa4", QByteArray("Joh\x01"
                                        "1\x12Text\0\0\x1a",
                                        13)},
        {"a\n", QByteArray("a\0\x1a", 3)},       // a held line break is dropped at the end
        {"a\n\xa4", QByteArray("a\0\0\x1a", 4)}, // and before the verse end
        {"a\r\nb", QByteArray("a\x12"
                              "b\0\x1a",
                              5)},
        {"|U2|U3|U4|UA|U1", QByteArray("\x13\x14\x15\x06\x02\0\x1a", 7)},
        {"|-|||\xa4|#|C|F|I|c|s|u",
         bytes({'-', 155, '|', 164, 164, 28, 27, 23, 25, 31, 22, 0, 26})},
        {"|&|E|@|A|B|H|K|M|P|S|V|W|Z|g|r|w",
         bytes({15, 15, 30, 16, 7, 3, 8, 4, 4, 14, 9, 6, 5, 11, 24, 10, 0, 26})},
        {"x\ty|q", bytes({'x', 17, 'y', 'q', 0, 26})},
        {"ab\x1a"
         "cd",
         QByteArray("ab\0\x1a", 4)},     // the source ends at byte 26
        {"|\nN", bytes({18, 1, 0, 26})}, // a line feed after the bar keeps the bar state
    };
    for (const Row &r : rows)
        EXPECT_EQ(konvertiereEscapeText(r.in).toHex(' '), r.out.toHex(' ')) << r.in.toStdString();
}

// The codes differ from those of the escape converter: a line feed becomes 29 instead of 18, and
// "|U2" gives 17 instead of 19. Escapes without a meaning, such as "|U9" and "|Q", leave nothing
// at all, not even their letter.
TEST(TextImport, TableConverter)
{
    struct Row {
        QByteArray in;
        QByteArray out;
    } rows[] = {
        {"Version=1\n|pA|U2b\xa4", QByteArray("Version=1\x1d\x1f"
                                              "1A\x11"
                                              "b\0\0\x1a",
                                              18)},
        {"a\n\xa4"
         "b",
         QByteArray("a\0b\0\x1a", 5)}, // a line feed right before the verse end is skipped
        {"a\r\nb", QByteArray("a\x1d"
                              "b\0\x1a",
                              5)},
        {"|+|-|.|C|F|I|c|u|~|\xa7|\xac|\xb1|\xbf|\xfe",
         bytes({31,  '+', '-', '>', 31,  '.', 30,  '3', 31,  'b', 31, 'i', 30, '2', 31,
                'u', 31,  '~', 31,  167, 31,  172, 31,  177, 31,  31, 222, 0,  26})},
        {"|U1|U2|U3|U4|U9|Q|#", bytes({2, 17, 18, 19, 164, 0, 26})},
    };
    for (const Row &r : rows)
        EXPECT_EQ(konvertiereTabellenText(r.in).toHex(' '), r.out.toHex(' ')) << r.in.toStdString();
}

TEST(TextImport, UnicodeConverter)
{
    // Follows the table rules: the line feed before the verse end is dropped and "|U3" gives 18.
    // Unlike the byte converters it adds no closing 0 and 26.
    const QString in = QStringLiteral("Ἐν|N1\n\u00a4x|U3");
    const QByteArray out = konvertiereUnicodeText(in);
    QByteArray expected("\xff\xfe", 2);
    for (char16_t c : {u'Ἐ', u'ν', char16_t(1), u'1', char16_t(0), u'x', char16_t(18)}) {
        // Low byte first, to match the FF FE mark at the front.
        expected.append(char(c & 0xFF));
        expected.append(char(c >> 8));
    }
    EXPECT_EQ(out.toHex(' '), expected.toHex(' '));
    // Table bytes come out as characters of the ANSI code page: "¤" itself.
    const QByteArray hash = konvertiereUnicodeText(QStringLiteral("|#"));
    EXPECT_EQ(hash.toHex(), QByteArray("fffea400"));
}

// Each test gets a new folder, which is removed with the fixture.
class TextImportFiles : public ::testing::Test {
protected:
    QString path(const QString &n) const { return dir.path() + QLatin1Char('/') + n; }
    void write(const QString &n, const QByteArray &d)
    {
        // The file is closed, and so written out, when f goes out of scope. A failed ASSERT leaves
        // only this helper, not the test that called it.
        QFile f(path(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d);
    }
    QByteArray read(const QString &n)
    {
        QFile f(path(n));
        // A missing file reads as empty, just like an empty one, so the tests ask QFileInfo where
        // existence matters.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(TextImportFiles, ImportPicksTheConverterAndScrambles)
{
    // The three sources lead to three converters: plain escape text, a text opening with
    // "Version=1" that comes out in table codes, and one with a UTF-8 mark that comes out as
    // UTF-16.
    write(QStringLiteral("esc.txt"), "Joh|N1\nText\xa4");
    write(QStringLiteral("tab.txt"), "Version=1\n|pA\xa4");
    write(QStringLiteral("utf8.txt"), "\xEF\xBB\xBF"
                                      "a|Nb");

    TextDateiImportieren(path(QStringLiteral("esc.txt")), path(QStringLiteral("esc.evt")));
    EXPECT_EQ(read(QStringLiteral("esc.evt")), verwuerfeln(QByteArray("Joh\x01"
                                                                      "1\x12Text\0\0\x1a",
                                                                      13),
                                                           false));
    // Import leaves no unscrambled file beside its result.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("esc.ebt"))));

    TextDateiKonvertieren(path(QStringLiteral("tab.txt")), path(QStringLiteral("tab.ebt")));
    EXPECT_EQ(read(QStringLiteral("tab.ebt")), QByteArray("Version=1\x1d\x1f"
                                                          "1A\0\0\x1a",
                                                          16));

    TextDateiKonvertieren(path(QStringLiteral("utf8.txt")), path(QStringLiteral("u.ebt")));
    // Lines are joined with CR LF after each: the final CR LF becomes 29.
    EXPECT_EQ(read(QStringLiteral("u.ebt")).toHex(), QByteArray("fffe6100010062001d00"));
    // The call is not told that the file is wide, yet the mark at its front has to come through
    // unscrambled, since a reader recognises the format by it.
    DateiVerwuerfeln(path(QStringLiteral("u.ebt")), path(QStringLiteral("u.evt")));
    const QByteArray coded = read(QStringLiteral("u.evt"));
    EXPECT_TRUE(coded.startsWith("\xff\xfe"));
    EXPECT_NE(coded, read(QStringLiteral("u.ebt")));

    EXPECT_THROW(
        TextDateiImportieren(path(QStringLiteral("fehlt.txt")), path(QStringLiteral("x.evt"))),
        EDateiFehler);
    // A failed import must not leave an empty target behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.evt"))));
}

TEST(TextImport, ByteOrderMarksOnStreams)
{
    QByteArray d("\xff\xfe"
                 "ab");
    QBuffer b(&d);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Starts away from the beginning on purpose: the check has to look at the first bytes wherever
    // the stream stands, and it leaves the position at 0.
    b.seek(3);
    EXPECT_TRUE(HatUnicodeBom(b));
    EXPECT_EQ(b.pos(), 0);
    EXPECT_FALSE(HatUtf8BomStream(b));
    QByteArray u("\xEF\xBB\xBFx");
    QBuffer bu(&u);
    ASSERT_TRUE(bu.open(QIODevice::ReadOnly));
    EXPECT_TRUE(HatUtf8BomStream(bu));
    EXPECT_FALSE(HatUnicodeBom(bu));
}

} // namespace
