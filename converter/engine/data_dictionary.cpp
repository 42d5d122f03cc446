/*
 * Holds the description of a table (files, fields, indexes) and converts it between its stored
 * stream and memory. A dictionary is either read, by ReadFromFile through ReadFromStream, or built
 * with AddFile, AddField and AddIndex and then written by WriteToStream, which runs CheckValid
 * first. The stream has tagged values but no names, so reader and writer must agree on the exact
 * order. The record functions at the end use the resulting offsets and null flags to fill and test
 * raw record buffers.
 */
#include "converter/engine/data_dictionary.h"

#include "converter/engine/block_layer.h"
#include "converter/engine/engine_errors.h"
#include "converter/engine/table_file.h"
#include "core/byte_order.h"
#include "core/code_pages.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr int kMaxKeyFields = 16;

// Thrown for truncated data or an unexpected tag; ReadFromStream turns it into a TableEngineError,
// so it does not leave this code.
struct StreamReadError {};

// Reads values in the filer's binary encoding.
class FilerReader {
public:
    // Keeps a view and not a copy, so the bytes must outlive the reader and the views that raw
    // returns.
    explicit FilerReader(QByteArrayView data) : d(data) {}

    // Looks at the next tag without consuming it, which lets ReadFromStream detect an optional
    // helper name.
    uint8_t peekTag() const
    {
        if (p >= d.size())
            throw StreamReadError{};
        return static_cast<uint8_t>(d[p]);
    }
    bool readBool()
    {
        const uint8_t tag = take();
        if (tag == filerFalse)
            return false;
        if (tag == filerTrue)
            return true;
        throw StreamReadError{};
    }
    // Takes any stored width and extends the sign: an 8-bit value of FF becomes -1.
    int32_t readInt()
    {
        switch (take()) {
        case filerInt8:
            return static_cast<int8_t>(bytes(1)[0]);
        case filerInt16:
            return static_cast<int16_t>(getU16(bytes(2)));
        case filerInt32:
            return getI32(bytes(4));
        default:
            throw StreamReadError{};
        }
    }
    // filerString has a one-byte length, the other forms a four-byte one. For wide strings the
    // length counts 16-bit units, not bytes.
    QString readString()
    {
        switch (take()) {
        case filerString: {
            const uint8_t n = bytes(1)[0];
            return ansiToUnicode(raw(n));
        }
        case filerLongString: {
            const uint32_t n = getU32(bytes(4));
            return ansiToUnicode(raw(n));
        }
        case filerUtf8String: {
            const uint32_t n = getU32(bytes(4));
            return QString::fromUtf8(raw(n));
        }
        case filerWideString: {
            const uint32_t n = getU32(bytes(4));
            // Keeps 2 * n from wrapping in 32 bits: n = 0x80000001 would turn into 2 and pass the
            // check in raw. The exact check of the remaining bytes is still made there.
            if (n > static_cast<uint32_t>(d.size()))
                throw StreamReadError{};
            const QByteArrayView w = raw(2 * n);
            QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
            for (uint32_t i = 0; i < n; ++i)
                s[i] = QChar(getU16(reinterpret_cast<const uint8_t *>(w.data()) + 2 * i));
            return s;
        }
        default:
            throw StreamReadError{};
        }
    }
    // The single bounds check for payload bytes. n is 64 bits wide so that a large stored length
    // is compared unchanged, and p never passes the end, so the difference is not negative.
    QByteArrayView raw(uint64_t n)
    {
        if (n > static_cast<uint64_t>(d.size() - p))
            throw StreamReadError{};
        const QByteArrayView v = d.sliced(p, static_cast<qsizetype>(n));
        p += static_cast<qsizetype>(n);
        return v;
    }

private:
    QByteArrayView d;
    qsizetype p = 0;

    uint8_t take()
    {
        const uint8_t t = peekTag();
        ++p;
        return t;
    }
    const uint8_t *bytes(qsizetype n) { return reinterpret_cast<const uint8_t *>(raw(n).data()); }
};

bool isExtensionChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// One to three characters. Dots and path separators are not among them, so the extension cannot
// lead the file name elsewhere.
bool validExtension(const QString &ext)
{
    return !ext.isEmpty() && ext.size() <= 3
           && std::all_of(ext.begin(), ext.end(), isExtensionChar);
}

// Case-blind for the letters a-z only, as the engine compares names.
bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

// Two items with the same name are refused with `code`, naming the later one.
template<typename Items>
void refuseRepeatedNames(const Items &items, int code, const QString &table)
{
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (sameName(items[i].name, items[j].name))
                ffRaise(code, {table, items[j].name});
}

// A record's length: its data (at least 8 bytes) and a null flag per field.
int64_t recordLengthOf(int64_t dataLength, size_t fields)
{
    // One flag bit per field, rounded up to whole bytes: 20 data bytes and 9 fields give 20 + 2 =
    // 22, and 3 data bytes with one field give 8 + 1 = 9. The sum is 64 bits wide because a data
    // length from a stream can be close to the 32-bit limit.
    return std::max<int64_t>(dataLength, 8) + (static_cast<int64_t>(fields) + 7) / 8;
}

// A block holds its header and at least one record.
bool fitsBlock(int64_t recordLength, uint32_t blockSize)
{
    // A 4096-byte block takes records of up to 4060 bytes.
    return recordLength <= static_cast<int64_t>(blockSize) - 36;
}

// Length in bytes of the fixed-size types; 0 for sized ones.
int32_t fixedLength(TffFieldType t)
{
    // ffFieldLength reads the 0 as "depends on the units", and ReadFromStream uses the result as
    // the least length a stored field may have. A blob field takes 8 bytes in the record.
    switch (t) {
    case fftBoolean:
    case fftChar:
    case fftByte:
    case fftInt8:
        return 1;
    case fftWideChar:
    case fftWord16:
    case fftInt16:
        return 2;
    case fftWord32:
    case fftInt32:
    case fftAutoInc:
    case fftSingle:
    case fftStDate:
    case fftStTime:
        return 4;
    case fftDouble:
    case fftComp:
    case fftCurrency:
    case fftDateTime:
        return 8;
    case fftExtended:
        return 10;
    default:
        return ffIsBlobType(t) ? 8 : 0;
    }
}

} // namespace

// Two ranges of codes are known, and the codes between them are refused. This test and
// ffIsBlobType depend on the order of the enumerators.
bool ffIsKnownFieldType(int code)
{
    return (code >= fftBoolean && code <= fftBLOBFile)
           || (code >= fftByteArray && code <= fftWideString);
}

bool ffIsBlobType(TffFieldType type) { return type >= fftBLOB && type <= fftBLOBFile; }

// Sized strings need more than their units: 20 units make 21 bytes in the single-byte types and 2
// * 20 + 2 = 42 in fftWideString. A byte array is exactly as long as its units.
int32_t ffFieldLength(TffFieldType type, int32_t units)
{
    if (const int32_t n = fixedLength(type))
        return n;
    switch (type) {
    case fftByteArray:
        return units;
    case fftShortString:
    case fftShortAnsiStr:
    case fftNullString:
    case fftNullAnsiStr:
        return units + 1;
    case fftWideString:
        return 2 * units + 2;
    default:
        ffRaise(msgUnknownFieldType, {QString::number(type)});
    }
}

// A new dictionary already has file 0, which holds the data, and index 0, the sequential one.
// Other code relies on both: files_.front() gives the data block size, and loops over the stored
// indexes start at 1.
TffDataDictionary::TffDataDictionary(uint32_t blockSize)
{
    if (!ffIsValidBlockSize(blockSize))
        ffRaise(339, {QString::number(blockSize)});
    files_.push_back(
        {0, QStringLiteral("Data/DataDict File"), QStringLiteral("FF2"), blockSize, kFileTypeBase});
    TffIndexDescriptor seq;
    seq.name = QStringLiteral("Sequential Access Index");
    seq.keyLength = 8;
    // -1 marks an index that has a key length but no list of key fields.
    seq.keyFieldCount = -1;
    indexes_.push_back(std::move(seq));
}

// file, field and index raise on a bad number. The reference they return points into a vector, so
// a later Add call of the same kind can invalidate it.
const TffFileDescriptor &TffDataDictionary::file(int i) const
{
    if (i < 0 || i >= fileCount())
        ffRaise(msgNumberOutOfRange, {tableName_, QString::number(i)});
    return files_[static_cast<size_t>(i)];
}

const TffFieldDescriptor &TffDataDictionary::field(int i) const
{
    if (i < 0 || i >= fieldCount())
        ffRaise(msgNumberOutOfRange, {tableName_, QString::number(i)});
    return fields_[static_cast<size_t>(i)];
}

const TffIndexDescriptor &TffDataDictionary::index(int i) const
{
    if (i < 0 || i >= indexCount())
        ffRaise(msgNumberOutOfRange, {tableName_, QString::number(i)});
    return indexes_[static_cast<size_t>(i)];
}

// Returns -1 when there is no match. AddField relies on that to detect a name already taken.
int TffDataDictionary::fieldByName(QStringView name) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (sameName(fields_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

int TffDataDictionary::indexByName(QStringView name) const
{
    for (size_t i = 0; i < indexes_.size(); ++i)
        if (sameName(indexes_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

bool TffDataDictionary::hasBlobFields() const
{
    return std::any_of(fields_.begin(), fields_.end(),
                       [](const auto &f) { return ffIsBlobType(f.type); });
}

int TffDataDictionary::autoIncField() const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].type == fftAutoInc)
            return static_cast<int>(i);
    return -1;
}

int32_t TffDataDictionary::recordLength() const
{
    return static_cast<int32_t>(recordLengthOf(dataLength_, fields_.size()));
}

// The flags start right behind the data, lowest bit first, and a set bit means null. Field 9 is
// bit 1 of the byte at dataLength_ + 1. i is not checked here.
bool TffDataDictionary::isFieldNull(int i, const uint8_t *record) const
{
    return (record[dataLength_ + i / 8] >> (i % 8)) & 1;
}

// The view points into record and does not tell null from zero; isFieldNull does.
QByteArrayView TffDataDictionary::fieldBytes(int i, const uint8_t *record) const
{
    const TffFieldDescriptor &f = field(i);
    return QByteArrayView(reinterpret_cast<const char *>(record) + f.offset, f.length);
}

// Leaves every field zeroed and marked null, so only fields set later count as present. The bytes
// are cleared first because the flags lie inside the same range.
void TffDataDictionary::initRecord(uint8_t *record) const
{
    std::fill(record, record + recordLength(), uint8_t{0});
    for (int i = 0; i < fieldCount(); ++i)
        record[dataLength_ + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
}

// Everything is collected in locals and moved into the members after the last check, so an error
// leaves the dictionary as it was. The order of the reads is the stored format and must match
// WriteToStream.
void TffDataDictionary::ReadFromStream(QByteArrayView stream)
{
    std::vector<TffFileDescriptor> files;
    std::vector<TffFieldDescriptor> fields;
    std::vector<TffIndexDescriptor> indexes;
    std::vector<int> defaults;
    int blobFile = 0;
    bool enciphered = false;
    int32_t dataLength = 0;
    try {
        FilerReader r(stream);
        enciphered = r.readBool();
        const int32_t fileCount = r.readInt();
        // At least the data file must exist, since files.front() supplies the block size further
        // down.
        if (fileCount < 1)
            throw StreamReadError{};
        for (int32_t i = 0; i < fileCount; ++i) {
            TffFileDescriptor fd;
            fd.number = i;
            fd.description = r.readString().left(63);
            fd.extension = r.readString().left(3);
            const int32_t bs = r.readInt();
            const int32_t type = r.readInt();
            // A negative size turns into a large unsigned number and fails this check as well.
            if (!ffIsValidBlockSize(static_cast<uint32_t>(bs)))
                ffRaise(339, {QString::number(bs)});
            // The extension becomes part of a file name.
            if (!validExtension(fd.extension))
                ffRaise(334, {tableName_, fd.extension});
            for (const auto &other : files)
                if (other.extension == fd.extension)
                    ffRaise(335, {tableName_, fd.extension});
            fd.blockSize = static_cast<uint32_t>(bs);
            fd.type = static_cast<uint8_t>(type);
            // Together with the next check this allows exactly one base file, and only as file 0.
            if (i == 0 && fd.type != kFileTypeBase)
                throw StreamReadError{};
            if (i != 0 && fd.type == kFileTypeBase)
                ffRaise(336, {tableName_});
            if (fd.type == kFileTypeBlob) {
                // 0 can stand for "no blob file yet" because file 0 is the base file.
                if (blobFile != 0)
                    ffRaise(330, {tableName_});
                blobFile = i;
            }
            files.push_back(std::move(fd));
        }
        const int32_t fieldCount = r.readInt();
        if (fieldCount < 0)
            throw StreamReadError{};
        for (int32_t i = 0; i < fieldCount; ++i) {
            TffFieldDescriptor fd;
            fd.number = i;
            fd.name = r.readString().left(31);
            fd.description = r.readString().left(63);
            fd.units = r.readInt();
            fd.decimals = r.readInt();
            fd.offset = r.readInt();
            fd.length = r.readInt();
            const int32_t type = r.readInt();
            if (!ffIsKnownFieldType(type))
                ffRaise(msgUnknownFieldType, {QString::number(type)});
            fd.type = static_cast<TffFieldType>(type);
            fd.required = r.readBool();
            // The length must cover the fixed size of the type, or reading such a value would run
            // into the next field. It must not be negative either, as it is used below as a byte
            // count.
            if (fd.length < 0 || fd.length < fixedLength(fd.type) || fd.offset < 0)
                ffRaise(msgRecordTooLong, {tableName_});
            if (r.readBool()) {
                auto check = std::make_unique<TffVCheckDescriptor>();
                check->picture = r.readString().left(175);
                check->hasMin = r.readBool();
                check->hasMax = r.readBool();
                check->hasDefault = r.readBool();
                // The three values carry no tag or length of their own; each is exactly fd.length
                // bytes, and only those whose flag is set are present.
                if (check->hasMin)
                    check->minimum = r.raw(static_cast<uint32_t>(fd.length)).toByteArray();
                if (check->hasMax)
                    check->maximum = r.raw(static_cast<uint32_t>(fd.length)).toByteArray();
                if (check->hasDefault) {
                    check->defaultValue = r.raw(static_cast<uint32_t>(fd.length)).toByteArray();
                    // Remembered so that applyDefaults need not search all fields.
                    defaults.push_back(i);
                }
                fd.check = std::move(check);
            }
            fields.push_back(std::move(fd));
        }
        dataLength = r.readInt();
        const int32_t indexCount = r.readInt();
        // The count includes the sequential index, which has no entry in the stream: a count of 3
        // is followed by two descriptors, and 1 means none follow.
        if (indexCount < 1 || indexCount > static_cast<int32_t>(kMaxIndexes))
            ffRaise(82, {tableName_});
        indexes.push_back(indexes_.front()); // the sequential index stays as created
        for (int32_t i = 1; i < indexCount; ++i) {
            TffIndexDescriptor id;
            id.number = i;
            id.name = r.readString().left(31);
            id.description = r.readString().left(63);
            id.fileNumber = r.readInt();
            id.keyLength = r.readInt();
            id.keyFieldCount = r.readInt();
            if (id.fileNumber < 0 || id.fileNumber >= fileCount)
                ffRaise(332, {tableName_, QString::number(id.fileNumber)});
            // -1 stands for an index without key fields; the loop below then does not run.
            if (id.keyFieldCount < -1 || id.keyFieldCount > kMaxKeyFields)
                ffRaise(324, {tableName_, QString::number(id.keyFieldCount)});
            for (int32_t k = 0; k < id.keyFieldCount; ++k) {
                const int32_t f = r.readInt();
                if (f < 0 || f >= fieldCount)
                    ffRaise(324, {tableName_, QString::number(f)});
                id.keyFields.push_back(f);
                // A helper name is present only when it is not empty. What follows otherwise is an
                // integer (the next key field) or a boolean (duplicates), so the tag alone
                // decides.
                id.helperNames.push_back(r.peekTag() == filerString ? r.readString().left(31)
                                                                    : QString());
            }
            id.duplicates = r.readBool();
            id.ascending = r.readBool();
            id.ignoreCase = r.readBool();
            indexes.push_back(std::move(id));
        }
    } catch (const StreamReadError &) {
        // What was read before stays; the caller does not open the table.
        throw TableEngineError(msgNotATableFile, QStringLiteral("Stream read error"));
    }
    // The offsets are taken as stored; they must lie inside the record.
    if (dataLength < 0)
        ffRaise(msgRecordTooLong, {tableName_});
    // Added in 64 bits, because the sum of two large 32-bit values could wrap to a negative number
    // and pass.
    for (const auto &f : fields)
        if (static_cast<int64_t>(f.offset) + f.length > dataLength)
            ffRaise(msgRecordTooLong, {tableName_});
    // Records live in file 0, so its block size sets the limit.
    if (!fitsBlock(recordLengthOf(dataLength, fields.size()), files.front().blockSize))
        ffRaise(msgRecordTooLong, {tableName_});
    enciphered_ = enciphered;
    files_ = std::move(files);
    fields_ = std::move(fields);
    indexes_ = std::move(indexes);
    defaultFields_ = std::move(defaults);
    blobFile_ = blobFile;
    dataLength_ = dataLength;
}

// Goes from the header to the dictionary's first block, joins the stream and parses it. freeze
// comes last, so it is reached only when the whole dictionary has been accepted.
void TffServerDataDict::ReadFromFile(TffFileInfo &fi)
{
    const TffFileHeader h = ffGetFileHeader(fi);
    // Block 0 is the header itself, so 0 can serve as "no dictionary".
    if (h.dictionaryBlock == 0)
        ffRaise(msgNoDictionary, {fi.name});
    const QByteArray stream = ffReadStream(fi, h.dictionaryBlock);
    try {
        ReadFromStream(stream);
    } catch (const TableEngineError &e) {
        // Recognises the parse failure by its text in order to add the file name, so the text must
        // stay the same here and in ReadFromStream. Other errors pass on unchanged.
        if (e.message() == u"Stream read error")
            throw TableEngineError(e.code(), QStringLiteral("Stream read error [%1]").arg(fi.name));
        throw;
    }
    freeze();
}

namespace {

// Writes values in the filer's binary encoding, integers in the shortest form.
class FilerWriter {
public:
    QByteArray out;

    void writeBool(bool v) { out += static_cast<char>(v ? filerTrue : filerFalse); }
    // The width is chosen by signed range: 127 fits the 8-bit form, while 200 already needs the
    // 16-bit one. FilerReader accepts either.
    void writeInt(int32_t v)
    {
        if (v >= -128 && v <= 127) {
            out += static_cast<char>(filerInt8);
            out += static_cast<char>(static_cast<int8_t>(v));
        } else if (v >= -32768 && v <= 32767) {
            out += static_cast<char>(filerInt16);
            put16(out, static_cast<uint16_t>(v));
        } else {
            out += static_cast<char>(filerInt32);
            put32(out, static_cast<uint32_t>(v));
        }
    }
    void writeString(const QString &s)
    {
        // The cut is made after the conversion, in bytes, because the length is stored in a single
        // byte.
        const QByteArray bytes = unicodeToAnsi(s).left(255);
        out += static_cast<char>(filerString);
        out += static_cast<char>(bytes.size());
        out += bytes;
    }
    void writeRaw(const QByteArray &bytes, int32_t length)
    {
        // The stored values are as long as the field.
        out += bytes.leftJustified(length, '\0', true);
    }
};

// An index as both ways of adding one describe it, names cut to what is stored.
TffIndexDescriptor neuerIndex(int number, const QString &name, const QString &description,
                              int fileNumber, int32_t keyLength, bool duplicates, bool ascending,
                              bool ignoreCase)
{
    // Key fields, their count and the helper names are left for the two AddIndex functions to set.
    TffIndexDescriptor id;
    id.number = number;
    id.name = name.left(31);
    id.description = description.left(63);
    id.fileNumber = fileNumber;
    id.keyLength = keyLength;
    id.duplicates = duplicates;
    id.ascending = ascending;
    id.ignoreCase = ignoreCase;
    return id;
}

// The units a field of `type` keeps of the `given` ones.
int32_t unitsFor(TffFieldType type, int32_t given)
{
    // A negative or too large number becomes the maximum: for fftInt16, both -1 and 9 give 5,
    // while 3 stays 3.
    const auto atMost = [given](int32_t most) { return given < 0 || given > most ? most : given; };
    switch (type) {
    case fftBoolean:
    case fftStDate:
    case fftStTime:
    case fftDateTime:
        return 0;
    case fftChar:
    case fftWideChar:
        return 1;
    case fftByte:
    case fftInt8:
        return atMost(3);
    case fftWord16:
    case fftInt16:
        return atMost(5);
    case fftWord32:
    case fftInt32:
        return atMost(10);
    case fftAutoInc:
        return 10;
    default:
        // The remaining types, among them the sized strings and byte arrays, keep what was given,
        // and their length follows from it in ffFieldLength.
        return ffIsBlobType(type) ? 0 : given;
    }
}

bool keepsDecimals(TffFieldType type) { return type >= fftSingle && type <= fftCurrency; }

// Types whose fields carry no validity check.
bool takesNoCheck(TffFieldType type)
{
    return type == fftAutoInc || type == fftByteArray || ffIsBlobType(type);
}

} // namespace

// Each Add function calls this first, before it changes anything.
void TffDataDictionary::refuseWhenFrozen() const
{
    if (frozen_)
        ffRaise(328, {tableName_});
}

// Returns the new file's number, which equals its position in files_ and is what AddIndex expects
// as fileNumber. A base file is refused because the constructor has already created it.
int TffDataDictionary::AddFile(const QString &description, const QString &extension,
                               uint32_t blockSize, uint8_t type)
{
    refuseWhenFrozen();
    if (!validExtension(extension))
        ffRaise(334, {tableName_, extension});
    for (const auto &f : files_)
        if (f.extension == extension)
            ffRaise(335, {tableName_, extension});
    if (!ffIsValidBlockSize(blockSize))
        ffRaise(339, {QString::number(blockSize)});
    if (type == kFileTypeBase)
        ffRaise(336, {tableName_});
    if (type == kFileTypeBlob && blobFile_ != 0)
        ffRaise(330, {tableName_});
    const int number = fileCount();
    files_.push_back({number, description.left(63), extension, blockSize, type});
    if (type == kFileTypeBlob)
        blobFile_ = number;
    return number;
}

// Appends the field directly behind the previous one, without alignment: a 4-byte integer at 0 and
// a short string of 20 units (21 bytes) at 4 put the next field at 25.
void TffDataDictionary::AddField(const QString &name, const QString &description,
                                 std::unique_ptr<TffVCheckDescriptor> check, bool required,
                                 int32_t units, int32_t decimals, TffFieldType type)
{
    refuseWhenFrozen();
    // Shortened before the comparison, so two long names that agree in their first 31 characters
    // count as the same.
    const QString cut = name.left(31);
    if (fieldByName(cut) >= 0)
        ffRaise(341, {tableName_, cut});
    if (!ffIsKnownFieldType(type))
        ffRaise(msgUnknownFieldType, {QString::number(type)});
    TffFieldDescriptor fd;
    fd.number = fieldCount();
    fd.name = cut;
    fd.description = description.left(63);
    fd.type = type;
    // Must come before the length, which is computed from the adjusted units.
    fd.units = unitsFor(type, units);
    fd.decimals = keepsDecimals(type) ? decimals : 0;
    fd.length = ffFieldLength(type, fd.units);
    fd.offset = fields_.empty() ? 0 : fields_.back().offset + fields_.back().length;
    fd.required = type == fftAutoInc ? false : required;
    // For types that take no check the one passed in is discarded without an error.
    if (check && !takesNoCheck(type)) {
        check->picture = check->picture.left(175);
        if (check->hasDefault)
            defaultFields_.push_back(fd.number);
        fd.check = std::move(check);
    }
    // The data ends where the newest field ends, and the null flags begin there. Every added field
    // therefore moves the flags, and buffers laid out earlier no longer fit.
    dataLength_ = fd.offset + fd.length;
    fields_.push_back(std::move(fd));
}

// Adds one bit per key field, rounded up to bytes: fields of 4 and 21 bytes give 25 + 1 = 26. The
// field numbers are used unchecked, so callers validate them first.
int32_t TffDataDictionary::compositeKeyLength(const std::vector<int32_t> &fields) const
{
    int32_t length = 0;
    for (const int32_t f : fields)
        length += fields_[static_cast<size_t>(f)].length;
    return length + static_cast<int32_t>((fields.size() + 7) / 8);
}

// This form builds the key from fields. The numbers are checked before compositeKeyLength uses
// them to index fields_.
void TffDataDictionary::AddIndex(const QString &name, const QString &description,
                                 bool duplicates, bool ascending, bool ignoreCase,
                                 const std::vector<QString> &helperNames,
                                 const std::vector<int32_t> &fieldNumbers, int fileNumber)
{
    refuseWhenFrozen();
    const QString cut = name.left(31);
    if (indexByName(cut) >= 0)
        ffRaise(342, {tableName_, cut});
    if (fileNumber < 0 || fileNumber >= fileCount())
        ffRaise(332, {tableName_, QString::number(fileNumber)});
    for (const int32_t f : fieldNumbers)
        if (f < 0 || f >= fieldCount())
            ffRaise(324, {tableName_, QString::number(f)});
    if (fieldNumbers.size() > static_cast<size_t>(kMaxKeyFields))
        ffRaise(324, {tableName_, QString::number(fieldNumbers[kMaxKeyFields])});
    if (indexes_.size() >= kMaxIndexes)
        ffRaise(82, {tableName_});
    const int32_t keyLength = compositeKeyLength(fieldNumbers);
    // ffGetIndexPage accepts stored keys up to the same length of 1024.
    if (keyLength > 1024)
        ffRaise(340, {QString::number(keyLength)});
    TffIndexDescriptor id = neuerIndex(indexCount(), cut, description, fileNumber, keyLength,
                                       duplicates, ascending, ignoreCase);
    id.keyFieldCount = static_cast<int32_t>(fieldNumbers.size());
    id.keyFields = fieldNumbers;
    // Missing helper names are filled in as empty, so the list runs parallel to keyFields.
    for (size_t k = 0; k < fieldNumbers.size(); ++k)
        id.helperNames.push_back(k < helperNames.size() ? helperNames[k].left(31) : QString());
    indexes_.push_back(std::move(id));
}

// This form takes a bare key length and no fields. It does not look for a repeated name;
// CheckValid does that before the dictionary is written.
void TffDataDictionary::AddIndex(const QString &name, const QString &description,
                                 bool duplicates, bool ascending, bool ignoreCase,
                                 int32_t keyLength, int fileNumber)
{
    refuseWhenFrozen();
    if (fileNumber < 0 || fileNumber >= fileCount())
        ffRaise(332, {tableName_, QString::number(fileNumber)});
    if (keyLength < 1 || keyLength > 1024)
        ffRaise(340, {QString::number(keyLength)});
    if (indexes_.size() >= kMaxIndexes)
        ffRaise(82, {tableName_});
    TffIndexDescriptor id = neuerIndex(indexCount(), name, description, fileNumber, keyLength,
                                       duplicates, ascending, ignoreCase);
    id.keyFieldCount = -1;
    indexes_.push_back(std::move(id));
}

// Not a pure check: it also recomputes the key length of each index built from fields, which is
// why WriteToStream cannot be const.
void TffDataDictionary::CheckValid()
{
    if (fields_.empty())
        ffRaise(323, {tableName_});
    if (!fitsBlock(recordLengthOf(dataLength_, fields_.size()), files_.front().blockSize))
        ffRaise(msgRecordTooLong, {tableName_});
    if (indexes_.size() > kMaxIndexes)
        ffRaise(82, {tableName_});
    // Starts at 1 because the sequential index has no key fields to check.
    for (size_t i = 1; i < indexes_.size(); ++i) {
        TffIndexDescriptor &id = indexes_[i];
        // The key length was given directly here and cannot be derived from fields.
        if (id.keyFieldCount == -1)
            continue;
        if (id.keyFields.empty())
            ffRaise(337, {tableName_});
        for (const int32_t f : id.keyFields)
            if (f < 0 || f >= fieldCount())
                ffRaise(324, {tableName_, QString::number(f)});
        id.keyLength = compositeKeyLength(id.keyFields);
    }
    refuseRepeatedNames(fields_, 341, tableName_);
    // Index 0 takes part in the comparison, so no other index can use the name of the sequential
    // one.
    refuseRepeatedNames(indexes_, 342, tableName_);
}

// The counterpart of ReadFromStream: a value added, removed or moved here needs the same change
// there. CheckValid runs first, so an invalid dictionary raises before any output is made.
QByteArray TffDataDictionary::WriteToStream()
{
    CheckValid();
    FilerWriter w;
    w.writeBool(enciphered_);
    w.writeInt(fileCount());
    for (const auto &f : files_) {
        w.writeString(f.description);
        w.writeString(f.extension);
        w.writeInt(static_cast<int32_t>(f.blockSize));
        w.writeInt(f.type);
    }
    w.writeInt(fieldCount());
    for (const auto &f : fields_) {
        w.writeString(f.name);
        w.writeString(f.description);
        w.writeInt(f.units);
        w.writeInt(f.decimals);
        w.writeInt(f.offset);
        w.writeInt(f.length);
        w.writeInt(f.type);
        w.writeBool(f.required);
        // This flag tells the reader whether the picture, the three flags and the values follow.
        w.writeBool(f.check != nullptr);
        if (const TffVCheckDescriptor *c = f.check.get()) {
            w.writeString(c->picture);
            w.writeBool(c->hasMin);
            w.writeBool(c->hasMax);
            w.writeBool(c->hasDefault);
            if (c->hasMin)
                w.writeRaw(c->minimum, f.length);
            if (c->hasMax)
                w.writeRaw(c->maximum, f.length);
            if (c->hasDefault)
                w.writeRaw(c->defaultValue, f.length);
        }
    }
    w.writeInt(dataLength_);
    // Counts the sequential index although the loop below leaves it out; the reader expects
    // exactly that.
    w.writeInt(indexCount());
    for (size_t i = 1; i < indexes_.size(); ++i) {
        const TffIndexDescriptor &id = indexes_[i];
        w.writeString(id.name);
        w.writeString(id.description);
        w.writeInt(id.fileNumber);
        w.writeInt(id.keyLength);
        w.writeInt(id.keyFieldCount);
        for (size_t k = 0; k < id.keyFields.size(); ++k) {
            w.writeInt(id.keyFields[k]);
            // Empty names are left out, and the reader sees this from the next tag.
            if (k < id.helperNames.size() && !id.helperNames[k].isEmpty())
                w.writeString(id.helperNames[k]);
        }
        w.writeBool(id.duplicates);
        w.writeBool(id.ascending);
        w.writeBool(id.ignoreCase);
    }
    return w.out;
}

// A null value pointer makes the field null: its bytes are zeroed and its flag set. Otherwise
// value must supply f.length bytes and the flag is cleared. Field 10 uses bit 2, mask 0x04, of the
// second flag byte.
void TffDataDictionary::setField(int i, uint8_t *record, const uint8_t *value) const
{
    const TffFieldDescriptor &f = field(i);
    uint8_t &flags = record[dataLength_ + i / 8];
    const auto bit = static_cast<uint8_t>(1u << (i % 8));
    if (value) {
        std::copy(value, value + f.length, record + f.offset);
        flags &= static_cast<uint8_t>(~bit);
    } else {
        std::fill(record + f.offset, record + f.offset + f.length, uint8_t{0});
        flags |= bit;
    }
}

// Fills only fields that are still null, so values set before are kept. The null flags must
// therefore be valid already, as initRecord leaves them.
void TffDataDictionary::applyDefaults(uint8_t *record) const
{
    for (const int i : defaultFields_) {
        const TffFieldDescriptor &f = field(i);
        if (!f.check || !isFieldNull(i, record))
            continue;
        // Brought to the exact field length first, because setField copies f.length bytes whatever
        // the size of the default.
        const QByteArray value = f.check->defaultValue.leftJustified(f.length, '\0', true);
        setField(i, record, reinterpret_cast<const uint8_t *>(value.constData()));
    }
}

// Looks at the null flags alone, so a field filled by applyDefaults counts as present, and so does
// one set to zero or to an empty string.
bool TffDataDictionary::requiredFieldsPresent(const uint8_t *record) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (fields_[static_cast<size_t>(i)].required && isFieldNull(i, record))
            return false;
    return true;
}

// Compares fields by position, so the same fields in another order do not match. Names, offsets,
// checks and the required flag are not compared.
bool TffDataDictionary::HasSameLayout(const TffDataDictionary &other,
                                      std::vector<int> *blobFields) const
{
    if (blobFields)
        blobFields->clear();
    if (fieldCount() != other.fieldCount())
        return false;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const TffFieldDescriptor &a = fields_[i], &b = other.fields_[i];
        if (a.length != b.length || a.type != b.type || a.units != b.units
            || a.decimals != b.decimals)
            return false;
        // The numbers are gathered during the comparison, so the list is complete only when the
        // result is true; after a mismatch it may hold the blob fields found up to that point.
        if (blobFields && ffIsBlobType(a.type))
            blobFields->push_back(static_cast<int>(i));
    }
    return true;
}
