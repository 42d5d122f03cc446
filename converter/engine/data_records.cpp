/*
 * Finds records in the data blocks of a table file, steps through them in file order and decodes
 * their raw bytes into values. A reference number holds the block number in its high bits and the
 * slot's offset in its low bits; ffGetRecordBlock splits it and walkFileOrder builds it. A record
 * is first copied into a buffer, which then goes with the table's dictionary to ffDecodeField,
 * where the field type picks the reading. The date helpers count days from 1 January 1600, the
 * time helpers seconds of the day.
 */
#include "converter/engine/data_records.h"

#include "converter/engine/block_layer.h"
#include "converter/engine/engine_errors.h"
#include "converter/engine/table_file.h"
#include "core/byte_order.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kDateTimeDelta = 693594;

QString refText(uint64_t refNr) { return QString::number(refNr); }

bool isLeapYear(int y) { return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) && y % 4000 != 0; }

// The month must be 1 to 12, as it indexes the array; ffIsValidDate tests it first.
int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// Ten bytes: a 64-bit mantissa with its integer bit stored, then the sign and a 15-bit exponent.
// Mantissa 2^63 with exponent 16383 gives 2^63 * 2^(0 - 63) = 1.0.
double extendedToDouble(const uint8_t *p)
{
    const uint64_t mantissa = getU64(p);
    const uint16_t se = getU16(p + 8);
    const bool negative = se & 0x8000;
    const int exponent = se & 0x7FFF;
    if (exponent == 0 && mantissa == 0)
        return negative ? -0.0 : 0.0;
    // The shift drops the stored integer bit, so only fraction bits tell a NaN from an infinity.
    if (exponent == 0x7FFF)
        return (mantissa << 1) ? std::nan("") : (negative ? -HUGE_VAL : HUGE_VAL);
    const double v = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return negative ? -v : v;
}

} // namespace

// Accepts only a number that points at the start of a whole slot. With 4096-byte blocks and a
// shift of 12, 8292 is block 2, offset 100. The zero slot size and the short offset are ruled out
// before the remainder is taken, which would otherwise divide by zero or wrap around.
TffBlockRef ffGetRecordBlock(TffFileInfo &fi, uint64_t refNr, uint32_t &offset)
{
    const uint64_t blockNumber = refNr >> fi.blockShift;
    offset = static_cast<uint32_t>(refNr & (fi.blockSize - 1));
    if (refNr == 0 || fi.slotSize == 0 || offset < kDataBlockHeaderSize
        || (offset - kDataBlockHeaderSize) % fi.slotSize != 0
        || offset + fi.slotSize > fi.blockSize)
        ffRaise(msgBadRefNr, {fi.name, refText(refNr)});
    if (blockNumber == 0 || blockNumber >= fi.blockCount)
        ffRaise(msgBadBlockNumber, {fi.name, QString::number(blockNumber)});
    return ffGetBlockOfKind(fi, static_cast<uint32_t>(blockNumber), TffBlockKind::Data);
}

void ffReadRecord(TffFileInfo &fi, uint64_t refNr, uint8_t *buffer)
{
    uint32_t offset = 0;
    TffBlockRef block = ffGetRecordBlock(fi, refNr, offset);
    // A slot starts with its state byte and the record follows it, hence the + 1 in the copy. The
    // buffer must hold fi.recordLength bytes.
    if (block.data()[offset] != kSlotInUse)
        ffRaise(msgRecordDeleted, {fi.name, refText(refNr)});
    std::memcpy(buffer, block.data() + offset + 1, fi.recordLength);
}

namespace {

// Walks the data-block chain one slot at a time in either direction.
uint64_t walkFileOrder(TffFileInfo &fi, uint64_t refNr, uint8_t *buffer, bool forward)
{
    const TffFileHeader h = ffGetFileHeader(fi);
    if (h.recordCount == 0 || fi.slotSize == 0)
        return 0;
    const uint32_t perBlock = (fi.blockSize - kDataBlockHeaderSize) / fi.slotSize;
    // The end of the last whole slot, not of the block: 4064 bytes after the header with slots of
    // 101 hold 40 slots, and the last 24 bytes are never read as a slot.
    const uint32_t end = kDataBlockHeaderSize + perBlock * fi.slotSize;
    uint32_t blockNumber;
    int64_t offset;
    TffBlockRef block;
    if (refNr == 0) {
        blockNumber = forward ? h.firstDataBlock : h.lastDataBlock;
        if (blockNumber == kNoBlock)
            return 0;
        block = ffGetBlockOfKind(fi, blockNumber, TffBlockKind::Data);
        // Starts one slot outside the block, as the loop steps before it looks. The offset is
        // signed because this can fall below zero.
        offset = forward ? int64_t(kDataBlockHeaderSize) - fi.slotSize : end;
    } else {
        uint32_t o = 0;
        // Only the position is checked, not the slot's state, so a walk can go on from a record
        // that has been deleted.
        block = ffGetRecordBlock(fi, refNr, o);
        blockNumber = static_cast<uint32_t>(refNr >> fi.blockShift);
        offset = o;
    }
    // A damaged chain can loop; no walk visits more blocks than the file has.
    uint64_t blocksLeft = fi.blockCount;
    for (;;) {
        offset += forward ? fi.slotSize : -int64_t(fi.slotSize);
        if (offset < kDataBlockHeaderSize || offset >= end) {
            // The block header links to the next block at byte 24 and to the prior one at byte 28.
            const uint32_t next = getU32(block.data() + (forward ? 24 : 28));
            if (next == kNoBlock || --blocksLeft == 0)
                return 0;
            block = ffGetBlockOfKind(fi, next, TffBlockKind::Data);
            blockNumber = next;
            offset = forward ? kDataBlockHeaderSize : end - fi.slotSize;
        }
        const uint8_t *slot = block.data() + offset;
        if (slot[0] == kSlotInUse) {
            // Without a buffer only the reference number is wanted.
            if (buffer)
                std::memcpy(buffer, slot + 1, fi.recordLength);
            return (static_cast<uint64_t>(blockNumber) << fi.blockShift)
                   + static_cast<uint64_t>(offset);
        }
    }
}

} // namespace

// Pass 0 to begin and then each result in turn; 0 comes back when no further record is in use.
uint64_t ffNextRecordInFileOrder(TffFileInfo &fi, uint64_t refNr, uint8_t *buffer)
{
    return walkFileOrder(fi, refNr, buffer, true);
}

uint64_t ffPriorRecordInFileOrder(TffFileInfo &fi, uint64_t refNr, uint8_t *buffer)
{
    return walkFileOrder(fi, refNr, buffer, false);
}

TffTableInfo ffGetTableInfo(TffFileInfo &fi)
{
    const TffFileHeader h = ffGetFileHeader(fi);
    // Filled by position, so the order must match the members of TffTableInfo.
    return {h.recordLength, h.recordCount, h.deletedRecords, h.recordsPerBlock};
}

bool ffIsValidDate(int year, int month, int day)
{
    return year >= 1600 && year <= 3999 && month >= 1 && month <= 12 && day >= 1
           && day <= daysInMonth(year, month);
}

// Day 0 is 1 January 1600; an invalid date gives -1. Years are counted from March, so the leap day
// falls at the end: 1 January 2000 becomes month 13 of year 399, and 109572 + 36159 + 306 + 1 + 59
// = 146097.
int32_t ffDateToDayNumber(int year, int month, int day)
{
    if (!ffIsValidDate(year, month, day))
        return -1;
    // Here the year would become -1, and as integer division rounds toward zero the formula would
    // come out one day too high.
    if (year == 1600 && month < 3)
        return month == 1 ? day - 1 : day + 30;
    int y = year - 1600;
    int m = month;
    if (m < 3) {
        --y;
        m += 12;
    }
    return (y / 100) * 146097 / 4 + (y % 100) * 1461 / 4 + (153 * m - 457) / 5 + day + 59;
}

// On false the outputs are left untouched; this includes the -1 of an invalid date.
bool ffDayNumberToDate(int32_t n, int &year, int &month, int &day)
{
    if (n < 0 || n > ffDateToDayNumber(3999, 12, 31))
        return false;
    // The inverse by search over the forward rule, so both always agree.
    int lo = 1600, hi = 3999;
    while (lo < hi) {
        // Rounds up, or lo = mid would never advance once hi is lo + 1.
        const int mid = (lo + hi + 1) / 2;
        if (ffDateToDayNumber(mid, 1, 1) <= n)
            lo = mid;
        else
            hi = mid - 1;
    }
    year = lo;
    month = 12;
    while (month > 1 && ffDateToDayNumber(year, month, 1) > n)
        --month;
    // For day 59, March 1600 starts at 60 and February at 31, so the day is 59 - 31 + 1 = 29.
    day = n - ffDateToDayNumber(year, month, 1) + 1;
    return true;
}

// Wraps at midnight: 24:00:00 and 23:59:60 both give 0.
int32_t ffTimeToSeconds(int hours, int minutes, int seconds)
{
    return ((hours % 24) * 3600 + minutes * 60 + seconds) % 86400;
}

void ffSecondsToTime(int32_t seconds, int &hours, int &minutes, int &secs)
{
    if (seconds < 0)
        seconds = 0;
    seconds %= 86400;
    hours = seconds / 3600;
    minutes = seconds / 60 % 60;
    secs = seconds % 60;
}

// The first byte holds the length, but it is capped by the room in the field and by its units: a
// stored 255 in a field of length 21 with 20 units gives 20.
size_t ffShortStringLength(const TffFieldDescriptor &f, const uint8_t *value)
{
    size_t n = value[0];
    n = std::min<size_t>(n, f.length > 0 ? static_cast<size_t>(f.length - 1) : 0);
    return f.units >= 0 ? std::min<size_t>(n, static_cast<size_t>(f.units)) : n;
}

// Text that fills the field has no terminating zero, so the search stops at most bytes.
size_t ffNullStringLength(const uint8_t *value, size_t most)
{
    const void *zero = std::memchr(value, 0, most);
    return zero ? static_cast<size_t>(static_cast<const uint8_t *>(zero) - value) : most;
}

// Here most counts 16-bit characters, not bytes.
QString ffWideText(const uint8_t *value, size_t most)
{
    QString s;
    for (size_t i = 0; i < most; ++i) {
        const char16_t c = getU16(value + 2 * i);
        if (c == 0)
            break;
        s += QChar(c);
    }
    return s;
}

// The text is a view into the record, so it lasts only as long as that buffer. A null field or
// another type returns false and leaves the text as it was.
bool ffFieldText8(const TffDataDictionary &dict, int field, const uint8_t *record,
                  QByteArrayView &text)
{
    if (dict.isFieldNull(field, record))
        return false;
    const TffFieldDescriptor &f = dict.field(field);
    const char *p = reinterpret_cast<const char *>(record) + f.offset;
    const auto len = static_cast<uint32_t>(f.length);
    switch (f.type) {
    case fftChar:
        text = QByteArrayView(p, 1);
        return true;
    case fftShortString:
    case fftShortAnsiStr:
        text = QByteArrayView(p + 1, qsizetype(ffShortStringLength(f, record + f.offset)));
        return true;
    case fftNullString:
    case fftNullAnsiStr:
        text = QByteArrayView(p, qsizetype(ffNullStringLength(record + f.offset, len)));
        return true;
    default:
        return false;
    }
}

TffFieldValue ffDecodeField(const TffDataDictionary &dict, int field, const uint8_t *record)
{
    TffFieldValue v;
    // A null field yields the default value, with no kind set here.
    if (dict.isFieldNull(field, record))
        return v;
    const TffFieldDescriptor &f = dict.field(field);
    const uint8_t *p = record + f.offset;
    const auto len = static_cast<uint32_t>(f.length);
    switch (f.type) {
    case fftBoolean:
        v.kind = TffFieldValue::Boolean;
        v.boolean = p[0] != 0;
        break;
    case fftChar:
        v.kind = TffFieldValue::Text8;
        v.bytes = QByteArray(reinterpret_cast<const char *>(p), 1);
        break;
    case fftWideChar:
        v.kind = TffFieldValue::Text16;
        v.text = QString(QChar(getU16(p)));
        break;
    case fftByte:
        v.kind = TffFieldValue::Unsigned;
        v.unsignedValue = p[0];
        break;
    case fftWord16:
        v.kind = TffFieldValue::Unsigned;
        v.unsignedValue = getU16(p);
        break;
    case fftWord32:
        v.kind = TffFieldValue::Unsigned;
        v.unsignedValue = getU32(p);
        break;
    case fftInt8:
        v.kind = TffFieldValue::Signed;
        v.integer = static_cast<int8_t>(p[0]);
        break;
    case fftInt16:
        v.kind = TffFieldValue::Signed;
        v.integer = static_cast<int16_t>(getU16(p));
        break;
    case fftInt32:
    case fftAutoInc:
        v.kind = TffFieldValue::Signed;
        v.integer = getI32(p);
        break;
    case fftSingle:
        v.kind = TffFieldValue::Float;
        v.number = getF32(p);
        break;
    case fftDouble:
        v.kind = TffFieldValue::Float;
        v.number = getF64(p);
        break;
    case fftExtended:
        v.kind = TffFieldValue::Float;
        v.number = extendedToDouble(p);
        break;
    case fftComp:
        v.kind = TffFieldValue::Float;
        v.number = static_cast<double>(getI64(p));
        break;
    case fftCurrency:
        v.kind = TffFieldValue::Float;
        // Stored as a whole number of ten-thousandths: 123400 is 12.34.
        v.number = static_cast<double>(getI64(p)) / 10000.0;
        break;
    case fftStDate:
        v.kind = TffFieldValue::Date;
        v.integer = getI32(p);
        break;
    case fftStTime:
        v.kind = TffFieldValue::Time;
        v.integer = getI32(p);
        break;
    case fftDateTime:
        v.kind = TffFieldValue::DateTime;
        v.number = getF64(p) - kDateTimeDelta;
        break;
    case fftByteArray:
        v.kind = TffFieldValue::Bytes;
        v.bytes = QByteArray(reinterpret_cast<const char *>(p), len);
        break;
    case fftShortString:
    case fftShortAnsiStr:
    case fftNullString:
    case fftNullAnsiStr: {
        QByteArrayView text;
        // The result can be ignored: null was ruled out above and these four types all have a case
        // there.
        ffFieldText8(dict, field, record, text);
        v.kind = TffFieldValue::Text8;
        v.bytes = text.toByteArray();
        break;
    }
    case fftWideString:
        v.kind = TffFieldValue::Text16;
        v.text = ffWideText(p, len / 2);
        break;
    default:
        // The record holds only the BLOB's 64-bit number, which is returned in place of its
        // content.
        if (ffIsBlobType(f.type)) {
            v.kind = TffFieldValue::BlobNumber;
            v.unsignedValue = getU64(p);
        } else {
            ffRaise(msgUnknownFieldType, {QString::number(f.type)});
        }
    }
    return v;
}
