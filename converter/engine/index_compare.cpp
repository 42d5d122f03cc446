/*
 * Decides the sort order of index keys straight from their stored bytes. ffCompareKeys walks the
 * key fields of a composite index, settles null flags itself and hands other values to
 * ffCompareFieldValues, which picks a comparison by field type; the first field that differs
 * decides. Plain short and zero-ended strings go by byte value, while the ANSI and wide types go
 * by the locale's collation. Nothing is kept between calls.
 */
#include "converter/engine/index_compare.h"

#include "converter/engine/data_records.h"
#include "converter/engine/engine_errors.h"
#include "core/byte_order.h"
#include "core/code_pages.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

template<typename T> int order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Folds only a to z; bytes from 128 up stay as they are, whatever the code page.
uint8_t upperAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// Byte by byte, the shorter first when it is a prefix of the other.
int compareBytes(const uint8_t *a, size_t na, const uint8_t *b, size_t nb, bool ignoreCase)
{
    const size_t n = std::min(na, nb);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = ignoreCase ? upperAscii(a[i]) : a[i];
        const uint8_t y = ignoreCase ? upperAscii(b[i]) : b[i];
        if (x != y)
            return x < y ? -1 : 1;
    }
    // All shared bytes are equal, so the length decides: AB sorts before ABC.
    return order(na, nb);
}

// The user's locale decides the order of texts, as it does for the user.
int compareLocale(const QString &a, const QString &b, bool ignoreCase)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    const int r = collator.compare(a, b);
    // Only the sign of the collator's answer matters; it is brought to -1, 0 or 1 like the results
    // of order.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// A limit of 0 or below means no limit. Testing the sign first also keeps a negative number from
// becoming a huge size_t.
size_t cut(size_t n, int32_t prefixChars)
{
    return prefixChars > 0 ? std::min(n, static_cast<size_t>(prefixChars)) : n;
}

// The compared characters of an 8-bit string: after the length byte of a
// short string, up to the zero of a zero-ended one.
QByteArrayView text8(const TffFieldDescriptor &f, const uint8_t *p, size_t len, int32_t prefixChars)
{
    const auto *c = reinterpret_cast<const char *>(p);
    if (f.type == fftShortString || f.type == fftShortAnsiStr)
        return {c + 1, qsizetype(cut(ffShortStringLength(f, p), prefixChars))};
    // The smallest of field length, units and prefix bounds the search for the zero, so a string
    // without one ends at that limit. With 21 bytes, 20 units and a prefix of 5, at most 5
    // characters count.
    const size_t most =
        cut(std::min(len, static_cast<size_t>(std::max<int32_t>(f.units, 0))), prefixChars);
    return {c, qsizetype(ffNullStringLength(p, most))};
}

// Converts an 80-bit float: a 64-bit mantissa with its integer bit stored, then 15 exponent bits
// and the sign. For 1.0 the mantissa is 2^63 and the exponent 16383, so ldexp scales 2^63 by -63
// and gives 1. The mantissa is rounded to a double's 53 bits, so very close values can tie.
double extendedValue(const uint8_t *p)
{
    const uint64_t mantissa = getU64(p);
    const uint16_t se = getU16(p + 8);
    const int exponent = se & 0x7FFF;
    double v = mantissa == 0 && exponent == 0
                   ? 0.0
                   : std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return (se & 0x8000) ? -v : v;
}

} // namespace

int ffCompareRefNrs(uint64_t a, uint64_t b) { return order(a, b); }

int ffCompareFieldValues(const TffFieldDescriptor &f, const uint8_t *a, const uint8_t *b,
                         bool ignoreCase, int32_t prefixChars)
{
    const auto len = static_cast<size_t>(std::max<int32_t>(f.length, 0));
    switch (f.type) {
    case fftBoolean:
        return order(a[0] != 0, b[0] != 0);
    case fftChar:
        return ignoreCase ? order(upperAscii(a[0]), upperAscii(b[0])) : order(a[0], b[0]);
    case fftWideChar:
        return compareLocale(QString(QChar(getU16(a))), QString(QChar(getU16(b))), ignoreCase);
    case fftWideString: {
        // A character takes two bytes, so a 20-byte field holds at most 10.
        const size_t units = cut(len / 2, prefixChars);
        return compareLocale(ffWideText(a, units), ffWideText(b, units), ignoreCase);
    }
    case fftByte:
        return order(a[0], b[0]);
    case fftWord16:
        return order(getU16(a), getU16(b));
    case fftWord32:
    case fftAutoInc:
        return order(getU32(a), getU32(b));
    case fftInt8:
        return order(static_cast<int8_t>(a[0]), static_cast<int8_t>(b[0]));
    case fftInt16:
        return order(static_cast<int16_t>(getU16(a)), static_cast<int16_t>(getU16(b)));
    case fftInt32:
    case fftStDate:
    case fftStTime:
        return order(getI32(a), getI32(b));
    case fftSingle:
        return order(getF32(a), getF32(b));
    case fftDouble:
    case fftDateTime:
        return order(getF64(a), getF64(b));
    case fftExtended:
        return order(extendedValue(a), extendedValue(b));
    case fftComp:
    case fftCurrency:
        return order(static_cast<double>(getI64(a)), static_cast<double>(getI64(b)));
    case fftByteArray:
        // Compared over the full field length; neither ignoreCase nor the prefix applies here.
        return compareBytes(a, len, b, len, false);
    case fftShortString:
    case fftNullString: {
        const QByteArrayView x = text8(f, a, len, prefixChars), y = text8(f, b, len, prefixChars);
        return compareBytes(reinterpret_cast<const uint8_t *>(x.data()), size_t(x.size()),
                            reinterpret_cast<const uint8_t *>(y.data()), size_t(y.size()),
                            ignoreCase);
    }
    case fftShortAnsiStr:
    case fftNullAnsiStr:
        return compareLocale(ansiToUnicode(text8(f, a, len, prefixChars)),
                             ansiToUnicode(text8(f, b, len, prefixChars)), ignoreCase);
    default:
        if (ffIsBlobType(f.type))
            ffRaise(msgCannotCompareBlobs);
        ffRaise(msgUnknownFieldType, {QString::number(f.type)});
    }
}

int ffCompareKeys(const TffDataDictionary &dict, int index, const uint8_t *a, const uint8_t *b,
                  int fieldCount, int32_t prefixChars)
{
    const TffIndexDescriptor &id = dict.index(index);
    if (index == 0)
        return ffCompareRefNrs(getU64(a), getU64(b));
    // Keys made by a named key routine compare through that routine alone.
    if (id.keyFieldCount < 0)
        ffRaise(msgUnknownFieldType, {QString::number(id.keyFieldCount)});
    const int count = static_cast<int>(id.keyFields.size());
    const int compared = fieldCount < 0 ? count : std::min(fieldCount, count);
    // The null flags take one bit per key field, rounded up to whole bytes, at the end of the key.
    // With a key length of 20 and 3 fields they sit in byte 19; 9 fields would need bytes 18 and
    // 19. The size follows from all key fields, even when fewer are compared.
    const int flagsAt = id.keyLength - (count + 7) / 8;
    int offset = 0;
    for (int k = 0; k < compared; ++k) {
        const TffFieldDescriptor &f = dict.field(id.keyFields[static_cast<size_t>(k)]);
        const auto bit = static_cast<uint8_t>(1u << (k % 8));
        const bool nullA = a[flagsAt + k / 8] & bit, nullB = b[flagsAt + k / 8] & bit;
        int r = 0;
        if (nullA || nullB)
            r = order(!nullA, !nullB); // a null field sorts first
        else
            r = ffCompareFieldValues(f, a + offset, b + offset, id.ignoreCase,
                                     k == compared - 1 ? prefixChars : 0);
        // A descending index flips the whole result, so there null fields come last.
        if (r != 0)
            return id.ascending ? r : -r;
        // The offset advances for null fields too, since their bytes keep their place in the key.
        offset += f.length;
    }
    return 0;
}
