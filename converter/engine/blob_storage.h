#pragma once
// Reading BLOBs: the values of BLOB fields live in segments inside BLOB
// blocks; a record holds only the BLOB number. Two layouts exist, chosen by
// the file's format version.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct TffFileInfo;

// Reads a linked BLOB of another table (table name, BLOB number there).
using TffBlobLinkReader = std::function<QByteArray(const QString &table, uint64_t blobNr)>;

bool ffIsValidBlobNumber(uint64_t blobNr);

class TffBaseBLOBEngine {
public:
    virtual ~TffBaseBLOBEngine() = default;

    // Reads up to `count` bytes at `offset`; returns the bytes read. File
    // BLOBs report their failures in `error` (15440 .. 15442), others raise.
    // A linked BLOB is read through `link`; without one it reads as damaged.
    uint32_t Read(TffFileInfo &fi, uint64_t blobNr, uint32_t offset, uint32_t count, uint8_t *dest,
                  int &error, const TffBlobLinkReader *link = nullptr) const;

    int64_t BlobGetLength(TffFileInfo &fi, uint64_t blobNr, int &error,
                          const TffBlobLinkReader *link = nullptr) const;
    bool BlobGetFileName(TffFileInfo &fi, uint64_t blobNr, QString &fileName) const;

protected:
    // The lookup entry holding byte `offset` and the position in it.
    virtual bool locate(TffFileInfo &fi, uint64_t firstLookup, uint64_t blobNr, uint32_t offset,
                        uint64_t &lookupSeg, uint32_t &entry, uint32_t &position) const = 0;
};

// Files of format version above 21000.
class TffBLOBEngine : public TffBaseBLOBEngine {
protected:
    bool locate(TffFileInfo &fi, uint64_t firstLookup, uint64_t blobNr, uint32_t offset,
                uint64_t &lookupSeg, uint32_t &entry, uint32_t &position) const override;
};

// Files of format version 21000 and below: full segments of fixed capacity.
class Tff210BLOBEngine : public TffBaseBLOBEngine {
protected:
    bool locate(TffFileInfo &fi, uint64_t firstLookup, uint64_t blobNr, uint32_t offset,
                uint64_t &lookupSeg, uint32_t &entry, uint32_t &position) const override;
};

// The content capacity of a segment in the older layout.
uint32_t ffOlderBlobCapacity(uint32_t blockSize);

const TffBaseBLOBEngine &BlobEngineFor(const TffFileInfo &fi);

// A description of the BLOB's segments, line by line, for diagnosis.
void BlobListSegments(TffFileInfo &fi, uint64_t blobNr, QStringList &sink);

// The whole BLOB.
QByteArray ffReadBlob(TffFileInfo &fi, uint64_t blobNr, const TffBlobLinkReader *link = nullptr);
