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

struct StreamReadError {};

// Reads values in the filer's binary encoding.
class FilerReader {
public:
    explicit FilerReader(QByteArrayView data) : d(data) {}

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

// Length in bytes of the fixed-size types; 0 for sized ones.
int32_t fixedLength(TffFieldType t)
{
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

bool ffIsKnownFieldType(int code)
{
    return (code >= fftBoolean && code <= fftBLOBFile)
           || (code >= fftByteArray && code <= fftWideString);
}

bool ffIsBlobType(TffFieldType type) { return type >= fftBLOB && type <= fftBLOBFile; }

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

TffDataDictionary::TffDataDictionary(uint32_t blockSize)
{
    if (!ffIsValidBlockSize(blockSize))
        ffRaise(339, {QString::number(blockSize)});
    files_.push_back(
        {0, QStringLiteral("Data/DataDict File"), QStringLiteral("FF2"), blockSize, kFileTypeBase});
    TffIndexDescriptor seq;
    seq.name = QStringLiteral("Sequential Access Index");
    seq.keyLength = 8;
    seq.keyFieldCount = -1;
    indexes_.push_back(std::move(seq));
}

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
    return std::max<int32_t>(dataLength_, 8) + (fieldCount() + 7) / 8;
}

bool TffDataDictionary::isFieldNull(int i, const uint8_t *record) const
{
    return (record[dataLength_ + i / 8] >> (i % 8)) & 1;
}

QByteArrayView TffDataDictionary::fieldBytes(int i, const uint8_t *record) const
{
    const TffFieldDescriptor &f = field(i);
    return QByteArrayView(reinterpret_cast<const char *>(record) + f.offset, f.length);
}

void TffDataDictionary::initRecord(uint8_t *record) const
{
    std::fill(record, record + recordLength(), uint8_t{0});
    for (int i = 0; i < fieldCount(); ++i)
        record[dataLength_ + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
}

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
        if (fileCount < 1)
            throw StreamReadError{};
        for (int32_t i = 0; i < fileCount; ++i) {
            TffFileDescriptor fd;
            fd.number = i;
            fd.description = r.readString().left(63);
            fd.extension = r.readString().left(3);
            const int32_t bs = r.readInt();
            const int32_t type = r.readInt();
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
            if (i == 0 && fd.type != kFileTypeBase)
                throw StreamReadError{};
            if (i != 0 && fd.type == kFileTypeBase)
                ffRaise(336, {tableName_});
            if (fd.type == kFileTypeBlob) {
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
            if (fd.length < 0 || fd.length < fixedLength(fd.type) || fd.offset < 0)
                ffRaise(msgRecordTooLong, {tableName_});
            if (r.readBool()) {
                auto check = std::make_unique<TffVCheckDescriptor>();
                check->picture = r.readString().left(175);
                check->hasMin = r.readBool();
                check->hasMax = r.readBool();
                check->hasDefault = r.readBool();
                if (check->hasMin)
                    check->minimum = r.raw(static_cast<uint32_t>(fd.length)).toByteArray();
                if (check->hasMax)
                    check->maximum = r.raw(static_cast<uint32_t>(fd.length)).toByteArray();
                if (check->hasDefault) {
                    check->defaultValue = r.raw(static_cast<uint32_t>(fd.length)).toByteArray();
                    defaults.push_back(i);
                }
                fd.check = std::move(check);
            }
            fields.push_back(std::move(fd));
        }
        dataLength = r.readInt();
        const int32_t indexCount = r.readInt();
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
            if (id.keyFieldCount < -1 || id.keyFieldCount > kMaxKeyFields)
                ffRaise(324, {tableName_, QString::number(id.keyFieldCount)});
            for (int32_t k = 0; k < id.keyFieldCount; ++k) {
                const int32_t f = r.readInt();
                if (f < 0 || f >= fieldCount)
                    ffRaise(324, {tableName_, QString::number(f)});
                id.keyFields.push_back(f);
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
    for (const auto &f : fields)
        if (static_cast<int64_t>(f.offset) + f.length > dataLength)
            ffRaise(msgRecordTooLong, {tableName_});
    const int64_t recLen = std::max<int64_t>(dataLength, 8)
                           + (static_cast<int64_t>(fields.size()) + 7) / 8;
    if (recLen > static_cast<int64_t>(files.front().blockSize) - 36)
        ffRaise(msgRecordTooLong, {tableName_});
    enciphered_ = enciphered;
    files_ = std::move(files);
    fields_ = std::move(fields);
    indexes_ = std::move(indexes);
    defaultFields_ = std::move(defaults);
    blobFile_ = blobFile;
    dataLength_ = dataLength;
}

void TffServerDataDict::ReadFromFile(TffFileInfo &fi)
{
    const TffFileHeader h = ffGetFileHeader(fi);
    if (h.dictionaryBlock == 0)
        ffRaise(msgNoDictionary, {fi.name});
    const QByteArray stream = ffReadStream(fi, h.dictionaryBlock);
    try {
        ReadFromStream(stream);
    } catch (const TableEngineError &e) {
        if (e.message() == u"Stream read error")
            throw TableEngineError(e.code(), QStringLiteral("Stream read error [%1]").arg(fi.name));
        throw;
    }
    freeze();
}
