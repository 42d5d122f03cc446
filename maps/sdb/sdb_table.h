#pragma once
// Data pages, tables and persistent objects of the spatial database.
//
// A table is a chain of data pages. A data page is 256 paragraphs of
// PageSize / 256 bytes; paragraph 0 is the page header (NextID, PriorID,
// used paragraphs). A row starts with a row item (flags, paragraphs, total
// length) and continues at paragraph 1 of the following pages. A row ID is
// the page number in the low 24 bits and the start paragraph in the high 8.

#include "maps/geo/root_classes.h"

#include <QString>
#include <cstdint>
#include <string>

class TGPageCache;
class TGSDBSysRoot;
class TGStream;
class TGXML_Element;

using TGRowID = uint32_t;

// "page.paragraph", the text form of a row ID in messages.
std::string sdbRowIDText(TGRowID rowID);

// The base of every object stored in the database: tables, indexes, layers.
class TGSDBObject : public TGRoot {
public:
    TGSDBObject(TGSDBSysRoot *sysRoot, const std::string &name);
    ~TGSDBObject() override;

    // The class name under which objects of this kind are stored.
    virtual std::string SDBClassName() const = 0;
    // The object's own header bytes in the file.
    virtual void ReadHeader(const std::string &bytes) = 0;
    virtual std::string WriteHeader() = 0;
    // Frees the object's pages.
    virtual void Clear() = 0;
    // Saves a modified object through the system root.
    virtual void Flush();
    // A dump of the object for inspection; the base writes "Name".
    virtual void SaveToXML(TGXML_Element *element);

    const std::string &Name() const { return FName; }
    void SetName(const std::string &name);
    int64_t RootID() const { return FRootID; }
    void SetRootID(int64_t id) { FRootID = id; }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    TGSDBSysRoot *SysRoot() const { return FSysRoot; }
    TGPageCache &PageCache() const;
    bool ReadOnly() const;

protected:
    // Flushes without letting an error out (for destructors).
    void FlushQuietly();

    TGSDBSysRoot *FSysRoot;
    std::string FName;
    int64_t FRootID = 0; // row in the object table; 0 not stored; -1 the root table
    bool FModified = false;
};

struct TGSDBTableHeader {
    static constexpr uint32_t kMagic = 0x54420000u;
    static constexpr size_t kSize = 57;
    uint32_t Magic = kMagic;
    uint32_t FirstPageID = 0;
    uint32_t LastPageID = 0;
    int32_t PageCount = 0;
    int32_t RowCount = 0;
    int32_t DeletedCount = 0;
    std::string ObjectClass; // at most 32 characters
};

class TGSDBTable : public TGSDBObject {
    G_CLASS_NAME(TGSDBTable)
public:
    TGSDBTable(TGSDBSysRoot *sysRoot, const std::string &name,
               const std::string &objectClass = std::string());
    ~TGSDBTable() override;

    std::string SDBClassName() const override { return "TGSDBTable"; }
    void ReadHeader(const std::string &bytes) override;
    std::string WriteHeader() override;
    void Clear() override;
    void SaveToXML(TGXML_Element *element) override;

    TGRowID AppendBuffer(const void *data, size_t length, bool asObject = false);
    TGRowID AppendString(const std::string &text)
    {
        return AppendBuffer(text.data(), text.size(), false);
    }
    TGRowID AppendStream(TGStream &stream, bool asObject = false);
    // The first count bytes of the row (count < 0: the whole row).
    std::string ReadBuffer(TGRowID rowID, int64_t count = -1);
    std::string ReadString(TGRowID rowID) { return ReadBuffer(rowID); }
    // The whole row into the stream, left at position 0.
    void ReadStream(TGRowID rowID, TGStream &stream);
    void UpdateBuffer(TGRowID rowID, const void *data, size_t length);
    void UpdateStream(TGRowID rowID, TGStream &stream);
    uint32_t RowLength(TGRowID rowID);
    void DeleteRow(TGRowID rowID);
    TGRowID First();
    TGRowID Next(TGRowID rowID);

    const TGSDBTableHeader &Header() const { return FHeader; }
    int32_t RowCount() const { return FHeader.RowCount; }
    const std::string &ObjectClass() const { return FHeader.ObjectClass; }
    void SetObjectClass(const std::string &cls);

    // The root table keeps first page, last page and row count in the file
    // header.
    void LoadRootFields(uint32_t first, uint32_t last, uint32_t rows);

protected:
    uint32_t AddPage();
    void EnsureFirstPage();
    void Changed();

    TGSDBTableHeader FHeader;
};
