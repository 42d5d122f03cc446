// The order of index keys: each field type by the standard comparison, and
// composite keys with their null flags, direction and partial searches.

#include "converter/engine/engine_errors.h"
#include "engine_failure.h"
#include "converter/engine/index_compare.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cstring>
#include <functional>
#include <optional>

namespace {

// The size of a nonzero comparison result does not matter, only its sign. Reducing it to -1, 0 or
// 1 also lets a test negate the expected value when the operands are swapped.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Puts the lowest byte first and drops whatever lies above n bytes, so le(200, 1) is the single
// byte 0xC8 and le(0xFFFF, 2) is FF FF. A negative number is passed as its two's complement in
// uint64_t; n may be 8 at most, as the shift must stay below 64.
QByteArray le(uint64_t v, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

// Copies the bit pattern of the double instead of converting its value; memcpy does this without
// breaking the aliasing rules.
QByteArray dbl(double v)
{
    uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    return le(u, 8);
}

// A short string field of `units` characters with stale bytes after the text.
QByteArray shortStr(const QByteArray &text, int units, char fill = 'x')
{
    // The length byte comes first, then the text, then fill up to units + 1 bytes: shortStr("ab",
    // 5) is 2, a, b, x, x, x. Two calls with different fill differ only in bytes that a comparison
    // has to ignore.
    QByteArray b(1, static_cast<char>(text.size()));
    b += text;
    return b + QByteArray(units + 1 - b.size(), fill);
}

// The text ends at its zero byte and the fill after it is stale: nullStr("abc", 5) is a, b, c, 0,
// x, x.
QByteArray nullStr(const QByteArray &text, int units, char fill = 'x')
{
    QByteArray b = text + '\0';
    return b + QByteArray(units + 1 - b.size(), fill);
}

// Two bytes for each UTF-16 unit, with room for a closing zero unit: "Zebra" with 6 units gives 10
// bytes of text and 4 zero bytes.
QByteArray wideStr(const QString &text, int units)
{
    QByteArray b;
    for (QChar c : text)
        b += le(c.unicode(), 2);
    return b + QByteArray(2 * units + 2 - b.size(), '\0');
}

// One comparison of a with b, given as raw field bytes. Both must have exactly the length that
// ffFieldLength gives for the type and units, and expected is the sign of the result.
struct ValueCase {
    const char *name;
    TffFieldType type;
    int32_t units;
    QByteArray a, b;
    bool ignoreCase;
    int expected;
    // The default 0 compares whole values; only the prefix search case sets it, and there "Meier"
    // equals "Mei" over 3 characters.
    int32_t prefix = 0;
};

TEST(IndexCompareTest, EachFieldTypeInItsOwnOrder)
{
    // Pairs of cases use the same bytes under two types to show the signedness: 0xFFFF is 65535 as
    // Word16 but -1 as Int16, and 200 is -56 as Int8. NullStringWithinUnits has no zero byte
    // within its 3 units, so only "abc" is compared on both sides.
    const ValueCase cases[] = {
        {"BooleanFalseFirst", fftBoolean, 0, le(0, 1), le(1, 1), false, -1},
        {"BooleanAnyNonZeroIsTrue", fftBoolean, 0, le(2, 1), le(1, 1), false, 0},
        {"CharByByte", fftChar, 1, "a", "B", false, 1},
        {"CharUpperCased", fftChar, 1, "a", "B", true, -1},
        {"ByteUnsigned", fftByte, 3, le(200, 1), le(100, 1), false, 1},
        {"Int8Signed", fftInt8, 3, le(200, 1), le(100, 1), false, -1},
        {"Word16Unsigned", fftWord16, 5, le(0xFFFF, 2), le(1, 2), false, 1},
        {"Int16Signed", fftInt16, 5, le(0xFFFF, 2), le(1, 2), false, -1},
        {"AutoIncUnsigned", fftAutoInc, 10, le(0xFFFFFFFF, 4), le(1, 4), false, 1},
        {"Int32Signed", fftInt32, 10, le(0xFFFFFFFF, 4), le(1, 4), false, -1},
        {"NoDateFirst", fftStDate, 0, le(0xFFFFFFFF, 4), le(0, 4), false, -1},
        {"Double", fftDouble, 0, dbl(1.5), dbl(-2), false, 1},
        {"CurrencyAsNumber", fftCurrency, 0, le(uint64_t(-10000), 8), le(20000, 8), false, -1},
        {"ByteArray", fftByteArray, 3, "\x01\x02\x03", "\x01\x02\x04", false, -1},
        {"ShortStringPrefixFirst", fftShortString, 5, shortStr("ab", 5), shortStr("abc", 5, 'y'),
         false, -1},
        {"ShortStringStaleBytesIgnored", fftShortString, 5, shortStr("ab", 5, 'x'),
         shortStr("ab", 5, 'y'), false, 0},
        {"ShortStringCase", fftShortString, 5, shortStr("abc", 5), shortStr("ABD", 5), false, 1},
        {"ShortStringIgnoreCase", fftShortString, 5, shortStr("abc", 5), shortStr("ABD", 5), true,
         -1},
        {"ShortStringPrefixSearch", fftShortString, 8, shortStr("Meier", 8), shortStr("Mei", 8),
         false, 0, 3},
        {"NullStringToItsZero", fftNullString, 5, nullStr("abc", 5, 'x'), nullStr("abc", 5, 'y'),
         false, 0},
        {"NullStringIgnoreCase", fftNullString, 5, nullStr("abc", 5), nullStr("ABC", 5), true, 0},
        {"NullStringWithinUnits", fftNullString, 3, "abcd", "abce", false, 0},
        // The locale sorts the umlaut with its letter; bytes would put it last.
        {"AnsiStringByLocale", fftShortAnsiStr, 10, shortStr("\xC4pfel", 10), shortStr("Birne", 10),
         false, -1},
        {"AnsiStringIgnoreCase", fftNullAnsiStr, 10, nullStr("apfel", 10), nullStr("APFEL", 10),
         true, 0},
        {"WideStringByLocale", fftWideString, 6, wideStr("Zebra", 6),
         wideStr(QString::fromUtf8("äpfel"), 6), false, 1},
    };
    // Texts follow the user's locale; the cases are those of a German user.
    struct LocaleGuard {
        // Initialised before the constructor body runs, so it holds the default locale from before
        // the change. The destructor restores it even when an ASSERT leaves the test early, which
        // keeps later tests independent of this one.
        QLocale before;
        LocaleGuard() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
        ~LocaleGuard() { QLocale::setDefault(before); }
    } german;
    for (const ValueCase &c : cases) {
        TffFieldDescriptor f;
        f.type = c.type;
        f.units = c.units;
        // The length comes from the engine's own rule, so a case with wrongly built bytes stops at
        // the two size checks before the comparison can read past its buffer.
        f.length = ffFieldLength(c.type, c.units);
        ASSERT_EQ(c.a.size(), f.length) << c.name;
        ASSERT_EQ(c.b.size(), f.length) << c.name;
        const auto *a = reinterpret_cast<const uint8_t *>(c.a.constData());
        const auto *b = reinterpret_cast<const uint8_t *>(c.b.constData());
        EXPECT_EQ(sign(ffCompareFieldValues(f, a, b, c.ignoreCase, c.prefix)), c.expected)
            << c.name;
        // Swapping the operands must turn the sign round, and equal values must stay equal. An
        // order that fails this could not keep an index sorted.
        EXPECT_EQ(sign(ffCompareFieldValues(f, b, a, c.ignoreCase, c.prefix)), -c.expected)
            << c.name;
    }
    // Both operands are the same eight zero bytes, so they would be equal by content; the failure
    // must come from the field type.
    TffFieldDescriptor blob;
    blob.type = fftBLOBMemo;
    blob.length = 8;
    const uint8_t zero[8] = {};
    EXPECT_EQ(failureCode([&] { ffCompareFieldValues(blob, zero, zero, false); }),
              msgCannotCompareBlobs);
    EXPECT_EQ(ffFormatMessage(msgCannotCompareBlobs, {}),
              QString("Cannot compare BLOB fields in a table"));
}

// Keys of an index over Name and Ort (short strings of 10): 11 + 11 bytes,
// then one byte of null flags.
QByteArray key(const std::optional<QByteArray> &name, const std::optional<QByteArray> &ort)
{
    // A null field still takes its full 11 bytes, all zero, so Ort and the flag byte stay at fixed
    // offsets of 11 and 22.
    QByteArray k = name ? shortStr(*name, 10) : QByteArray(11, '\0');
    k += ort ? shortStr(*ort, 10) : QByteArray(11, '\0');
    // Bit 0 stands for Name and bit 1 for Ort: a key with only Name null ends in 1, with only Ort
    // null in 2, with both null in 3.
    k += static_cast<char>((name ? 0 : 1) | (ort ? 0 : 2));
    return k;
}

TEST(IndexCompareTest, CompositeKeysFieldByField)
{
    // Both added indexes use the same two fields. "Auf" ascends and ignores case, "Ab" descends
    // and respects it, so the same keys can give different signs in the two.
    TffDataDictionary d;
    d.AddField("Name", {}, nullptr, false, 10, 0, fftShortString);
    d.AddField("Ort", {}, nullptr, false, 10, 0, fftShortString);
    d.AddIndex("Auf", {}, true, true, true, {}, {0, 1}, 0);
    d.AddIndex("Ab", {}, true, false, false, {}, {0, 1}, 0);
    ASSERT_EQ(d.index(1).keyLength, 23);
    // With the defaults, every field of the key is compared in full; fields and prefix narrow this
    // to a partial search.
    const auto cmp = [&](int index, const QByteArray &a, const QByteArray &b, int fields = -1,
                         int32_t prefix = 0) {
        return sign(ffCompareKeys(d, index, reinterpret_cast<const uint8_t *>(a.constData()),
                                  reinterpret_cast<const uint8_t *>(b.constData()), fields,
                                  prefix));
    };
    EXPECT_EQ(cmp(1, key({}, "Bonn"), key("Adam", "Aue")), -1); // null first
    EXPECT_EQ(cmp(1, key({}, "Bonn"), key({}, "Aue")), 1);      // two nulls equal, Ort decides
    EXPECT_EQ(cmp(1, key("meier", "Bonn"), key("MEIER", "Bonn")), 0); // ignoring case
    // By bytes the lower-case m (109) comes after M (77), which would give 1; the descending index
    // turns this into -1.
    EXPECT_EQ(cmp(2, key("meier", "Bonn"), key("MEIER", "Bonn")), -1); // case, reversed
    EXPECT_EQ(cmp(2, key({}, "Bonn"), key("Adam", "Aue")), 1);         // descending
    EXPECT_EQ(cmp(1, key("Adam", "Zell"), key("Adam", "Aue"), 1), 0);  // first field only
    // A prefix of 1 compares just Z with Z in Ort, so the keys are equal. With 2 in the next
    // check, "Ze" comes before "Zo".
    EXPECT_EQ(cmp(1, key("Adam", "Zell"), key("Adam", "Zoo"), 2, 1), 0);
    EXPECT_EQ(cmp(1, key("Adam", "Zell"), key("Adam", "Zoo"), 2, 2), -1);
    // Index 0 has record references as keys: 5 * 4096 = 20480 against 3 * 4096 + 600 = 12888.
    // Their first stored bytes are 00 and 58 hex, so a comparison byte by byte would give the
    // opposite order.
    const QByteArray r1 = le(uint64_t{5} << 12, 8), r2 = le((uint64_t{3} << 12) + 600, 8);
    EXPECT_EQ(cmp(0, r1, r2), 1);
}

} // namespace
