#pragma once
// The data dictionary of a table: its files, fields and indexes, read from
// the "DICT" stream of the table's first file.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct TffFileInfo;

enum TffFieldType : uint8_t {
    fftBoolean = 0,
    fftChar,
    fftWideChar,
    fftByte,
    fftWord16,
    fftWord32,
    fftInt8,
    fftInt16,
    fftInt32,
    fftAutoInc,
    fftSingle,
    fftDouble,
    fftExtended,
    fftComp,
    fftCurrency,
    fftStDate,
    fftStTime,
    fftDateTime,
    fftBLOB,
    fftBLOBMemo,
    fftBLOBFmtMemo,
    fftBLOBOLEObj,
    fftBLOBGraphic,
    fftBLOBDBSOLEObj,
    fftBLOBTypedBin,
    fftBLOBFile,
    fftReserved2, // 26 .. 44 are reserved
    fftByteArray = 45,
    fftShortString,
    fftShortAnsiStr,
    fftNullString,
    fftNullAnsiStr,
    fftWideString,
};

bool ffIsKnownFieldType(int code);
bool ffIsBlobType(TffFieldType type);
// The length in the record that a field of `type` with `units` takes.
int32_t ffFieldLength(TffFieldType type, int32_t units);

struct TffVCheckDescriptor {
    bool hasMin = false;
    bool hasMax = false;
    bool hasDefault = false;
    QByteArray minimum;
    QByteArray maximum;
    QByteArray defaultValue;
    QString picture;
};

struct TffFileDescriptor {
    int32_t number = 0;
    QString description;
    QString extension;
    uint32_t blockSize = 0;
    uint8_t type = 0; // 0 base file, 2 BLOB file, else a further file
};

struct TffFieldDescriptor {
    int32_t number = 0;
    QString name;
    QString description;
    int32_t units = 0;
    int32_t decimals = 0;
    int32_t offset = 0;
    int32_t length = 0;
    TffFieldType type = fftBoolean;
    bool required = false;
    std::unique_ptr<TffVCheckDescriptor> check;
};

struct TffIndexDescriptor {
    int32_t number = 0;
    QString name;
    QString description;
    int32_t fileNumber = 0;
    int32_t keyLength = 0;
    int32_t keyFieldCount = 0; // -1: keys made by a named key routine
    std::vector<int32_t> keyFields;
    std::vector<QString> helperNames;
    bool duplicates = false;
    bool ascending = true;
    bool ignoreCase = true;
};

constexpr uint8_t kFileTypeBase = 0;
constexpr uint8_t kFileTypeBlob = 2;

class TffDataDictionary {
public:
    // A dictionary with file 0 and the sequential index for `blockSize`.
    explicit TffDataDictionary(uint32_t blockSize = 4096);
    virtual ~TffDataDictionary() = default;

    // Replaces the file, field and index lists with those of the stream.
    void ReadFromStream(QByteArrayView stream);
    // The dictionary in the stream form that ReadFromStream reads; checked
    // first (CheckValid).
    QByteArray WriteToStream();

    // Building a dictionary for a new table. Each refuses a frozen dictionary.
    // Returns the new file's number.
    int AddFile(const QString &description, const QString &extension, uint32_t blockSize,
                uint8_t type);
    void AddField(const QString &name, const QString &description,
                  std::unique_ptr<TffVCheckDescriptor> check, bool required, int32_t units,
                  int32_t decimals, TffFieldType type);
    // An index over key fields (with their index-helper names, empty for none).
    void AddIndex(const QString &name, const QString &description, bool duplicates,
                  bool ascending, bool ignoreCase, const std::vector<QString> &helperNames,
                  const std::vector<int32_t> &fieldNumbers, int fileNumber);
    // An index whose keys a named key routine makes; only their length is known.
    void AddIndex(const QString &name, const QString &description, bool duplicates,
                  bool ascending, bool ignoreCase, int32_t keyLength, int fileNumber);
    // The checks before the dictionary is written; recomputes the key lengths
    // of indexes over key fields.
    void CheckValid();

    QString tableName() const { return tableName_; }
    void setTableName(const QString &name) { tableName_ = name.left(31); }
    bool enciphered() const { return enciphered_; }
    bool frozen() const { return frozen_; }

    int fileCount() const { return static_cast<int>(files_.size()); }
    const TffFileDescriptor &file(int i) const;
    int blobFileNumber() const { return blobFile_; }

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const TffFieldDescriptor &field(int i) const;
    // By name, case ignored for a-z; -1 when absent.
    int fieldByName(QStringView name) const;
    bool hasBlobFields() const;
    int autoIncField() const;

    int indexCount() const { return static_cast<int>(indexes_.size()); }
    const TffIndexDescriptor &index(int i) const;
    int indexByName(QStringView name) const;

    // Whether `other` lays out its records as this one does: as many fields,
    // each of the same length, type, units and decimal places. The numbers of
    // the BLOB fields go to `blobFields` when given.
    bool HasSameLayout(const TffDataDictionary &other, std::vector<int> *blobFields = nullptr) const;

    int32_t recordDataLength() const { return dataLength_; }
    // Field bytes (at least 8) plus one null-flag bit per field.
    int32_t recordLength() const;

    // Field access on a record buffer of recordLength() bytes.
    bool isFieldNull(int i, const uint8_t *record) const;
    QByteArrayView fieldBytes(int i, const uint8_t *record) const;
    void initRecord(uint8_t *record) const;
    // Copies the field's bytes and clears its null flag; without a value the
    // bytes become zeros and the flag is set.
    void setField(int i, uint8_t *record, const uint8_t *value) const;
    // Null fields with a default value take it.
    void applyDefaults(uint8_t *record) const;
    // False when a required field is null.
    bool requiredFieldsPresent(const uint8_t *record) const;

protected:
    void freeze() { frozen_ = true; }

private:
    void refuseWhenFrozen() const;
    int32_t compositeKeyLength(const std::vector<int32_t> &fields) const;

private:
    QString tableName_;
    bool enciphered_ = false;
    bool frozen_ = false;
    std::vector<TffFileDescriptor> files_;
    std::vector<TffFieldDescriptor> fields_;
    std::vector<TffIndexDescriptor> indexes_;
    std::vector<int> defaultFields_;
    int blobFile_ = 0;
    int32_t dataLength_ = 0;
};

// The dictionary as the server reads it from a table file.
class TffServerDataDict : public TffDataDictionary {
public:
    using TffDataDictionary::TffDataDictionary;
    // Reads the "DICT" stream of file 0 and freezes the dictionary.
    void ReadFromFile(TffFileInfo &fi);
};

// The filer's value tags used by the dictionary stream.
enum FilerTag : uint8_t {
    filerInt8 = 2,
    filerInt16 = 3,
    filerInt32 = 4,
    filerString = 6,
    filerFalse = 8,
    filerTrue = 9,
    filerLongString = 12,
    filerWideString = 18,
    filerUtf8String = 20,
};
