#pragma once
// Writes table files in the old table format, for tests and benchmarks: no
// table files of the old program are available, so the fixtures are made
// here, from the file layout alone (this writer shares no code with the
// reader).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw {

// Field type codes of the table format.
enum FieldType : int {
    Boolean = 0,
    Int32 = 8,
    Blob = 18,
    BlobMemo = 19,
    ShortString = 46,
    ShortAnsiStr = 47,
    NullString = 48,
    NullAnsiStr = 49,
    WideString = 50,
};

struct Field {
    QByteArray name;
    int type = ShortString;
    int32_t units = 0;
};

// Values in a plain form: the text bytes for strings (UTF-8 for wide
// strings), "1"/"0" for booleans, decimal text for integers, the contents
// for BLOB fields; std::nullopt for null.
using Value = std::optional<QByteArray>;

struct Record {
    std::vector<Value> values;
    bool deleted = false;
};

struct ExtraIndex {
    QByteArray name;
    int32_t keyLength = 8;
    std::vector<std::pair<int32_t, QByteArray>> keyFields; // field number, helper name
    bool namedKeys = false;                                // written with -1 key fields
};

struct TableDesign {
    uint32_t blockSize = 4096;
    uint32_t version = 21300;
    std::vector<Field> fields;
    std::vector<Record> records;
    // The chain of data blocks runs from the highest block number down.
    bool reverseDataBlockChain = false;
    // At most this many entries per index page (0: as many as fit), so that
    // small tables get inner nodes too.
    uint32_t indexFanout = 0;
    // At most this many bytes per BLOB content segment (0: as many as fit).
    uint32_t blobChunk = 0;
    // BLOBs in a second file with the extension "BLB".
    bool blobsInSeparateFile = false;
    std::vector<ExtraIndex> extraIndexes;
};

struct BuiltTable {
    QByteArray base;              // the ".ff2" file
    QByteArray blobFile;          // the BLOB file, when separate
    std::vector<uint64_t> refNrs; // per record of the design; 0 for deleted ones
    uint32_t dictionaryBlock = 0;
    uint32_t indexHeaderBlock = 0;
    std::vector<uint32_t> dataBlocks; // in chain order
    std::vector<uint32_t> indexPages;
    uint32_t indexRoot = 0xFFFFFFFFu;
};

BuiltTable buildTable(const TableDesign &design);

// The table files for `name` (no extension) in `folder`.
bool writeTable(const QString &folder, const QString &name, const TableDesign &design,
                BuiltTable *built = nullptr);

// The dictionary stream alone.
QByteArray dictionaryStream(const TableDesign &design);

// The address-card layout: Feld1..Feld10 (`textType`, 50 characters) and
// Markierung1..Markierung10 (boolean).
std::vector<Field> addressCardFields(int textType = ShortAnsiStr);

// An address-card record from ten texts (nullopt: null) and ten marks
// (nullopt: null).
Record addressRecord(const std::vector<Value> &texts,
                     const std::vector<std::optional<bool>> &marks);

// Little-endian patching of built files.
void putU32(QByteArray &b, uint32_t at, uint32_t v);
uint32_t getU32(const QByteArray &b, uint32_t at);

} // namespace tw
