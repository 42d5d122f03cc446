/*
 * Checks the library of small string functions, from number parsing and searching to words, file
 * names and escaping. Many functions exist for Unicode text, byte strings and short strings of at
 * most 255 bytes, and the tests run the same cases through several of them where the results must
 * agree. Positions are counted from 1. Functions that change their argument return whether they
 * changed it or found something, so the tests look at both result and text.
 */
#include "core/string_routines.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(StringRoutines, NumbersTolerant)
{
    struct Row {
        const char *text;
        // 0 stands for an invalid number as well as for a real zero, so a caller cannot tell them
        // apart. White space at the ends is skipped but not between digits, "$" introduces
        // hexadecimal, and one above the 32-bit range already gives 0.
        int32_t value;
    } rows[] = {{"", 0},
                {"abc", 0},
                {"99999999999", 0},
                {" 42 ", 42},
                {"\t-5\r\n", -5},
                {"$1F", 31},
                {"12 34", 0},
                {"2147483647", 2147483647},
                {"-2147483648", INT32_MIN},
                {"2147483648", 0}};
    for (const Row &r : rows) {
        EXPECT_EQ(StrToIntTrim(QString::fromLatin1(r.text)), r.value) << r.text;
        EXPECT_EQ(StrToIntTrimE(QString::fromLatin1(r.text)), r.value) << r.text;
        EXPECT_EQ(StrToIntTrimA(QByteArray(r.text)), r.value) << r.text;
    }
}

TEST(StringRoutines, TwipsAndHex)
{
    // The formula is twips * 10 / 567, cut towards zero: 5660 / 567 gives 9, and the negative
    // value gives -9 and not -10.
    EXPECT_EQ(TwipsToMm(566), 9);
    EXPECT_EQ(TwipsToMm(567), 10);
    EXPECT_EQ(TwipsToMm(-566), -9);
    EXPECT_EQ(HexByteS(0xAB), "AB");
    EXPECT_EQ(HexWordS(0x0F1), "00F1");
    EXPECT_EQ(HexLongS(0x1234ABCD), "1234ABCD");
    EXPECT_EQ(BinaryLongS(0x80000001), "10000000000000000000000000000001");
    EXPECT_EQ(HexDigitValue(u'7'), 7);
    EXPECT_EQ(HexDigitValue(u'b'), 11);
    EXPECT_EQ(HexDigitValue(u'F'), 15);
    // A character that is no hexadecimal digit comes back as its own code, so a result above 15
    // marks it.
    EXPECT_EQ(HexDigitValue(u'g'), int(u'g'));
}

TEST(StringRoutines, StrToWordS)
{
    uint16_t w = 0;
    EXPECT_TRUE(StrToWordS("65535", w));
    EXPECT_EQ(w, 65535);
    EXPECT_TRUE(StrToWordS("$FF", w));
    EXPECT_EQ(w, 255);
    EXPECT_FALSE(StrToWordS("12a4", w));
    // On failure the variable receives the position of the offending character and not a value.
    // For "65536" it is 5, because the fifth digit exceeds 65535.
    EXPECT_EQ(w, 3);
    EXPECT_FALSE(StrToWordS("65536", w));
    EXPECT_EQ(w, 5);
    EXPECT_FALSE(StrToWordS("", w));
}

TEST(StringRoutines, Dates)
{
    EXPECT_EQ(IsoStrToDate(u"2024-02-29"), QDate(2024, 2, 29));
    EXPECT_EQ(DateToIsoStr(QDate(7, 3, 4)), "0007-03-04");
    // A well-formed date that is not in the calendar throws just as unreadable text does; no
    // invalid QDate is returned.
    EXPECT_THROW(IsoStrToDate(u"2023-02-29"), EConvertError);
    EXPECT_THROW(IsoStrToDate(u"garbage"), EConvertError);
    EXPECT_THROW(IsoStrToDate(u""), EConvertError);
}

TEST(StringRoutines, CharacterHelpers)
{
    EXPECT_EQ(WideToAnsiCharDef(QChar(0xE4), '?'), char(0xE4));
    // The euro sign has a place in the ANSI code page, yet the default comes back: this function
    // does not map through the code page, unlike UniToAnsi.
    EXPECT_EQ(WideToAnsiCharDef(QChar(0x20AC), '?'), '?');
    EXPECT_EQ(CharToAnsiHash(QChar(0x41)), 'A');
    EXPECT_EQ(CharToAnsiHash(QChar(0x100)), '#');
    // The search ends at a zero byte, although the array goes on.
    EXPECT_EQ(PosCharA(QByteArray("ab\0c", 4), 'c'), 0);
    EXPECT_EQ(PosCharA("abc", 'c'), 3);
    EXPECT_EQ(FirstChar(u""), QChar(0));
    EXPECT_EQ(FirstPosInSet(u"ab\u0130c", "c"), 4);
    // Not found gives the length plus one: 2 + 1 = 3. Code can then use the result as the end of
    // the part before the match.
    EXPECT_EQ(FirstPosInSet(u"ab", "xyz"), 3);
    // The low byte of 0x163 is 0x63, the code of "c", so a comparison of cut characters would find
    // it at 1.
    EXPECT_EQ(FirstPosInSet(QString(QChar(0x163)), "c"), 2); // 0x163 is not 'c'
}

TEST(StringRoutines, SearchAndTest)
{
    EXPECT_TRUE(IsInString(u"bc", u"abcd"));
    EXPECT_FALSE(IsInString(u"BC", u"abcd"));
    EXPECT_TRUE(IsAtStart(u"ab", u"abab"));
    EXPECT_FALSE(IsAtStart(u"b", u"abab"));
    EXPECT_TRUE(BeginsWith(u"Johannes", u"Joh"));
    EXPECT_FALSE(BeginsWithS("Jo", "Joh"));
    EXPECT_TRUE(HasLowerCaseA("ABc"));
    // Letters beyond ASCII do not count as small ones, here the byte for "ä".
    EXPECT_FALSE(HasLowerCaseA("ABC\xe4"));
    EXPECT_TRUE(HasWildcards(u"a?"));
    // Empty text passes as all digits, so check for it before converting.
    EXPECT_TRUE(IsAllDigitsA(""));
    EXPECT_FALSE(IsAllDigitsA("12a"));
    EXPECT_EQ(TrailingDigits(u"Gen12"), "12");
    EXPECT_EQ(TrailingDigits(u"12a"), "");
    EXPECT_EQ(LeadingDigitsS("12ab3"), "12");
    EXPECT_EQ(LeadingDigitsS("a1"), "");
    EXPECT_EQ(LeadingDigitsS("123"), "123");
    EXPECT_EQ(IsSubsequence(u"ace", u"abcde"), 1);
    EXPECT_EQ(IsSubsequence(u"aec", u"abcde"), 0);
    // An empty pattern does not count as contained, contrary to the usual definition of a
    // subsequence.
    EXPECT_EQ(IsSubsequence(u"", u"abc"), 0);
    EXPECT_EQ(IsSubsequence(u"abcd", u"abc"), 0);
    int p = -1;
    EXPECT_TRUE(CharPosL(u"abc", u'c', p));
    EXPECT_EQ(p, 3);
    EXPECT_FALSE(CharPosS("abc", 'x', p));
    // A failed search sets the position to 0 and does not leave the old 3.
    EXPECT_EQ(p, 0);
    EXPECT_TRUE(CharInSetS(",;", ';'));
    EXPECT_TRUE(HasExtensionL(u"dir.x\\name.txt", p));
    // The dot of the file name is at 11. A dot in a folder name does not count, with either kind
    // of slash.
    EXPECT_EQ(p, 11);
    EXPECT_FALSE(HasExtensionL(u"dir.x\\name", p));
    EXPECT_FALSE(HasExtensionL(u"dir.x/name", p));
}

TEST(StringRoutines, RemoveAndReplace)
{
    QString s = "abcabc";
    EXPECT_TRUE(RemoveSubStr(s, u"bc"));
    EXPECT_EQ(s, "aabc");
    EXPECT_FALSE(RemoveSubStr(s, u"x"));
    // Removing restarts from the start: «aabb» minus «ab» leaves nothing.
    s = "aabb";
    // Taking "ab" out of the middle joins the outer letters to a new "ab", which goes too.
    EXPECT_TRUE(RemoveAllSubStr(s, u"ab"));
    EXPECT_EQ(s, "");
    QByteArray a = "xaabbx";
    DeleteAllSubStrA(a, "ab");
    EXPECT_EQ(a, "xx");
    // An empty search text is refused; it would match everywhere and removing it would never end.
    EXPECT_FALSE(RemoveAllSubStr(s, u""));

    struct Row {
        const char *text, *sub, *rep, *result;
        bool changed;
    } rows[] = {
        {"aab", "ab", "b", "b", true}, // restart finds the new occurrence
        {"a<nl>b<nl>", "<nl>", "\r\n", "a\r\nb\r\n", true},
        {"xyz", "q", "r", "xyz", false},
        {"aa", "a", "aa", "aaaa", true}, // replacement holds the text: one pass
        {"abab", "ab", "xaby", "xabyxaby", true},
        {"ccc", "cc", "c", "c", true},
    };
    for (const Row &r : rows) {
        QString t = QString::fromLatin1(r.text);
        EXPECT_EQ(ReplaceAllStr(t, QString::fromLatin1(r.sub), QString::fromLatin1(r.rep)),
                  r.changed)
            << r.text;
        EXPECT_EQ(t, QString::fromLatin1(r.result)) << r.text;
        QByteArray b = r.text;
        EXPECT_EQ(ReplaceAllStrA(b, r.sub, r.rep), r.changed);
        EXPECT_EQ(b, QByteArray(r.result));
    }

    EXPECT_EQ(StrReplaceAll("aXbXc", "X", "--"), "a--b--c");
    EXPECT_EQ(StrReplaceFirst("aXbXc", "X", "--"), "a--bXc");
    EXPECT_EQ(StrReplaceAllNoCase("aXbxc", "x", "-"), "a-b-c");
    s = "one two two";
    EXPECT_TRUE(ReplaceFirstStr(s, u"two", u"2"));
    EXPECT_EQ(s, "one 2 two");

    // 250 - 1 + 10 = 259 bytes would be needed; the result is cut to the 255 of a short string.
    QByteArray sh(250, 'a');
    EXPECT_TRUE(ReplaceFirstStrS(sh, "a", "bbbbbbbbbb"));
    EXPECT_EQ(sh.size(), 255);
    QByteArray os = "abc";
    EXPECT_TRUE(ReplaceFirstStrOS(os, 4, "b", "xyz"));
    // The number is the greatest length: "axyzc" is cut to 4. Below, "acabc" is cut to 3, and one
    // occurrence is removed, not both.
    EXPECT_EQ(os, "axyz");
    os = "abcabc";
    EXPECT_TRUE(RemoveSubStrOS(os, 3, "b"));
    EXPECT_EQ(os, "aca");
}

TEST(StringRoutines, TranslateAndFilter)
{
    // The two sets must have the same length, otherwise the text comes back unchanged.
    EXPECT_EQ(TranslateChars("abc", u"ab", u"x"), "abc");
    EXPECT_EQ(TranslateChars("abca", u"aba", u"xyz"), "xycx"); // first position wins
    EXPECT_EQ(TranslateCharsS("abc", "c", "C"), "abC");
    EXPECT_EQ(RemoveChars(u"a-b_c", u"-_"), "abc");
    EXPECT_EQ(FilterS("a-b", "-"), "ab");
    EXPECT_EQ(RemoveControlChars(QString::fromLatin1("a\x01\x1f\x20z")), "a z");
    EXPECT_EQ(SlashToBackslash("a/b/c"), "a\\b\\c");
    QByteArray a = "a.b.c";
    ReplaceCharA(a, '.', ',');
    EXPECT_EQ(a, "a,b,c");
    QString s = "ab;";
    DeleteTrailingChar(s, u';');
    // The second call finds no ";" at the end and leaves the text alone; at most one character
    // goes per call.
    DeleteTrailingChar(s, u';');
    EXPECT_EQ(s, "ab");
    s = "cba";
    ReverseStr(s);
    EXPECT_EQ(s, "abc");
}

TEST(StringRoutines, TagsParenthesesAndBetween)
{
    QString s = "x<b>1</b>y<b>2</b>z<b>open";
    // Each complete element goes together with its content. An opening tag without its end stays,
    // and the case of the tag name counts.
    RemoveTagElement(s, u"b");
    EXPECT_EQ(s, "xyz<b>open");
    s = "<B>x</B>";
    RemoveTagElement(s, u"b");
    EXPECT_EQ(s, "<B>x</B>");

    s = "  (abc) ";
    EXPECT_TRUE(StripParentheses(s));
    EXPECT_EQ(s, "abc");
    s = " (abc";
    // Even when no pair is found the text has been trimmed, so false does not mean unchanged here.
    EXPECT_FALSE(StripParentheses(s));
    EXPECT_EQ(s, "(abc");

    QByteArray a = "x(a)y(b)z";
    // Removes the first pair including the delimiters. The closing one has to follow the opening
    // one, as the case "x)a(y" shows.
    EXPECT_TRUE(DeleteBetweenA(a, "(", ")"));
    EXPECT_EQ(a, "xy(b)z");
    EXPECT_EQ(DeleteAllBetweenA("x(a)y(b)z", "(", ")"), "xyz");
    a = "x)a(y";
    EXPECT_FALSE(DeleteBetweenA(a, "(", ")"));
    EXPECT_EQ(a, "x)a(y");

    // At most one quote is taken from each end, and each end is treated on its own. A lone quote
    // therefore gives empty text, and three quotes leave one.
    struct Row {
        const char *in, *out;
    } rows[] = {{"\"a\"", "a"}, {"\"", ""}, {"a\"", "a"},
                {"\"a", "a"},   {"a", "a"}, {"\"\"\"", "\""}};
    for (const Row &r : rows) {
        QString q = r.in;
        UnquoteStr(q);
        EXPECT_EQ(q, r.out) << r.in;
        QByteArray qs = r.in;
        UnquoteStrS(qs);
        EXPECT_EQ(qs, r.out) << r.in;
    }
}

TEST(StringRoutines, TrimAndPad)
{
    EXPECT_EQ(TrimL(u"\t a b \r\n"), "a b");
    EXPECT_EQ(TrimS(" \xa0x\xa0 "), "\xa0x\xa0"); // bytes above 127 stay
    // Just blanks count here. The tabs stand at the ends and protect the blanks behind them,
    // whereas TrimL removes both.
    EXPECT_EQ(TrimSpacesL(u"\t a \t"), "\t a \t");
    EXPECT_EQ(TrimSpacesL(u"  a  "), "a");
    EXPECT_EQ(TrimLeadCharA("00120", '0'), "120");
    EXPECT_EQ(TrimTrailChar(u"a//", u'/'), "a");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    // Padding never shortens a text that is already long enough, though PadS stops at 255 bytes.
    EXPECT_EQ(PadRight("abcde", 4), "abcde");
    EXPECT_EQ(PadS("a", 300).size(), 255);
    EXPECT_EQ(PadRightChar("a", u'.', 3), "a..");
    EXPECT_EQ(PadLeftChar("7", u'0', 3), "007");
    EXPECT_EQ(LeftPadCharS("7", '0', 3), "007");
    EXPECT_EQ(LeftPadS("7", 2), " 7");
    // The third argument limits the result further: 4 characters are asked for, but 3 are allowed.
    EXPECT_EQ(LeftS("abcdef", 4, 3), "abc");
    EXPECT_EQ(LeftS("ab", 4), "ab");
    EXPECT_EQ(ConcatSep("a", ", ", "b"), "a, b");
    // The separator appears between two parts that are not empty, so lists can be built without
    // checking for the first item.
    EXPECT_EQ(ConcatSep("", ", ", "b"), "b");
    EXPECT_EQ(ConcatSep("a", ", ", ""), "a");
}

TEST(StringRoutines, Split)
{
    QString before, after;
    // Splits at the first separator, and later ones stay in the second part. Without one the whole
    // text goes to the first part and the second is emptied.
    EXPECT_TRUE(SplitAtChar(u"key=val=x", u'=', &before, &after));
    EXPECT_EQ(before, "key");
    EXPECT_EQ(after, "val=x");
    EXPECT_FALSE(SplitAtChar(u"novalue", u'=', &before, &after));
    EXPECT_EQ(before, "novalue");
    EXPECT_EQ(after, "");
    // Either output may be null when it is not wanted.
    EXPECT_TRUE(SplitAtChar2(u"a:b", u':', nullptr, &after));
    EXPECT_EQ(after, "b");
    QByteArray b1, b2;
    EXPECT_TRUE(SplitAtCharA("a,b", ',', &b1, &b2));
    EXPECT_EQ(b1, "a");
    EXPECT_EQ(AfterChar(u"a=b", u'='), "b");
    EXPECT_EQ(AfterChar(u"ab", u'='), "ab");

    QString s = " 12 , rest ", field;
    // The whole text is trimmed first, so the outer blanks go, but those next to the comma stay in
    // both parts.
    TakeFieldUpToComma(s, field);
    EXPECT_EQ(field, "12 ");
    EXPECT_EQ(s, " rest");
    s = "  45;x";
    // The character after the number is consumed as a separator whatever it is. With no digits the
    // result is 0 and the first character is still lost, so "abc" becomes "bc".
    EXPECT_EQ(TakeLeadingNumber(s), 45);
    EXPECT_EQ(s, "x");
    s = "abc";
    EXPECT_EQ(TakeLeadingNumber(s), 0);
    EXPECT_EQ(s, "bc");
}

TEST(StringRoutines, Words)
{
    // Several delimiters in a row count as one, so there are no empty words; delimiters at the
    // ends add none.
    EXPECT_EQ(WordCountL(u"  one, two,,three ", u" ,"), 3);
    EXPECT_EQ(WordCountL(u"", u" "), 0);
    int p = 0;
    EXPECT_TRUE(WordPositionL(2, u" one two", u" ", p));
    EXPECT_EQ(p, 6);
    EXPECT_FALSE(WordPositionL(3, u" one two", u" ", p));
    EXPECT_EQ(ExtractWord(2, u"a,bb,,c", u","), "bb");
    EXPECT_EQ(ExtractWordL(3, u"a,bb,,c", u","), "c");
    // A word number beyond the last gives empty text and no error.
    EXPECT_EQ(ExtractWordS(4, "a,bb,,c", ","), "");
    // Delimiters inside quotes do not separate, and the quotes remain part of the word.
    EXPECT_EQ(ExtractWordQuotedS(2, "a \"b c\" d", " ", '"'), "\"b c\"");
    EXPECT_EQ(ExtractWordQuotedS(3, "a \"b c\" d", " ", '"'), "d");
    EXPECT_TRUE(WordPositionQuotedS(2, "a \"b c\" d", " ", p, '"'));
    EXPECT_EQ(p, 3);
    // A quote character inside a word starts the next word.
    EXPECT_EQ(ExtractWordQuotedS(1, "ab\"c d\" e", " ", '"'), "ab");
    EXPECT_EQ(ExtractWordQuotedS(2, "ab\"c d\" e", " ", '"'), "\"c d\"");
    EXPECT_EQ(ExtractWordQuotedS(3, "ab\"c d\" e", " ", '"'), "e");
    EXPECT_TRUE(WordPositionQuotedS(2, "ab\"c d\" e", " ", p, '"'));
    EXPECT_EQ(p, 3);
    // A doubled quote is no escape here: it closes the first word and opens the second.
    EXPECT_EQ(ExtractWordQuotedS(2, "\"a\"\"b\"", " ", '"'), "\"b\"");
}

TEST(StringRoutines, FileNames)
{
    EXPECT_EQ(ForceExtensionL("a/b.txt", "ini"), "a/b.ini");
    // The dot in the folder name is not taken for an extension, so the new one is added and
    // nothing is cut.
    EXPECT_EQ(ForceExtensionL("a.d/b", "ini"), "a.d/b.ini");
    EXPECT_EQ(ForceExtensionL("", "ini"), "");
    EXPECT_EQ(JustFilenameL(u"C:\\x\\y.txt"), "y.txt");
    EXPECT_EQ(JustFilenameL(u"/home/u/y.txt"), "y.txt");
    // A drive colon ends the path part as both kinds of slash do.
    EXPECT_EQ(JustFilenameL(u"C:y.txt"), "y.txt");
    EXPECT_EQ(JustExtensionL(u"a/b.tar.gz"), "gz");
    EXPECT_EQ(JustExtensionL(u"a.b/c"), "");
    EXPECT_EQ(AddPathDelimiter("/a"), "/a/");
    EXPECT_EQ(AddPathDelimiter("/a/"), "/a/");
}

TEST(StringRoutines, Escaping)
{
    QByteArray line;
    AppendQuotedFieldA(line, "a\"b");
    AppendQuotedFieldA(line, "");
    AppendQuotedFieldA(line, "c");
    // An inner quote is not doubled, an empty field has no quotes at all, and each field ends with
    // a comma, the last one included.
    EXPECT_EQ(line, "\"a\"b\",,\"c\",");

    // A double quote is written as \' and decoded back to a double quote; control characters
    // without a letter of their own use \x and two digits.
    EXPECT_EQ(EscapeStrA("a\\b\"c\t\x01"), "a\\\\b\\'c\\t\\x01");
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    // All 256 byte values, zero included, have to survive the round trip.
    EXPECT_EQ(UnescapeStrA(EscapeStrA(all)), all);

    struct Row {
        const char *in, *message;
    } bad[] = {{"ab\\", "Single backslash at end of AnsiString"},
               {"a\\q", "Invalid escape sequence \\q at position 2"},
               {"a\\xZZ", "Invalid escape sequence \\xZZ at position 2"},
               {"\\x4", "Invalid escape sequence \\x4 at position 1"}};
    for (const Row &r : bad) {
        QByteArray out = "old";
        try {
            UnescapeStrA(r.in, out);
            // Reached when the call did not throw, which is a failure here.
            ADD_FAILURE() << r.in;
        } catch (const EConvertError &e) {
            EXPECT_STREQ(e.what(), r.message);
            // The output is cleared before the error is thrown, so the "old" content or a
            // half-decoded text is not left behind. The position in the messages is that of the
            // backslash.
            EXPECT_TRUE(out.isEmpty());
        }
    }
}

TEST(StringRoutines, AnsiAndShortConversions)
{
    // These conversions use the Windows code page 1252, where the euro sign is 0x80 and the quotes
    // „ and “ are 0x84 and 0x93.
    EXPECT_EQ(UniToAnsi(u"Pr\u00fcfen \u20ac"), "Pr\xfc"
                                                "fen \x80");
    EXPECT_EQ(AnsiToUni("\x84x\x93"), QStringView(u"\u201ex\u201c").toString());
    EXPECT_EQ(UniToShort(QString(300, u'x')).size(), 255);
    EXPECT_EQ(ShortToUni("\xe4"), QStringView(u"\u00e4").toString());
}

} // namespace
