#pragma once
// Open tables and cursors: a table is opened with all the files of its
// dictionary, and a cursor walks one of its indexes record by record.

#include "converter/engine/blob_storage.h"
#include "converter/engine/block_layer.h"
#include "converter/engine/buffer_manager.h"
#include "converter/engine/data_dictionary.h"
#include "converter/engine/data_records.h"
#include "converter/engine/table_file.h"

#include <QString>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

class TffServerEngine;

class TffSrBaseTable {
public:
    virtual ~TffSrBaseTable();

    const QString &name() const { return name_; }
    const QString &folder() const { return folder_; }
    const TffServerDataDict &dictionary() const { return dict_; }
    TffFileInfo &file(int i) { return *files_.at(static_cast<size_t>(i)); }
    int fileCount() const { return static_cast<int>(files_.size()); }
    TffFileInfo &baseFile() { return *files_.front(); }
    TffFileInfo &blobFile() { return file(dict_.blobFileNumber()); }
    int userCount() const { return users_; }

protected:
    friend class TffServerEngine;
    friend class TffSrCursor;
    QString name_;
    QString folder_;
    TffServerDataDict dict_;
    std::vector<std::unique_ptr<TffFileInfo>> files_;
    int users_ = 0;
};

// A table stored in table files.
class TffSrTable : public TffSrBaseTable {
public:
    // Opens file 0, reads its dictionary and opens the further files; on any
    // failure everything opened is closed again.
    void OpenFiles(const QString &path, TffBufferManager &manager, TffOpenMode openMode,
                   TffShareMode shareMode);
};

// The engine's list of open tables, found by folder and name.
class TffSrTableList {
public:
    TffSrTable *find(const QString &folder, const QString &name) const;
    void add(std::unique_ptr<TffSrTable> table);
    // Frees the tables no cursor uses any longer.
    void removeUnused();
    int count() const;

private:
    mutable std::mutex lock_;
    std::vector<std::unique_ptr<TffSrTable>> tables_;
};

class TffSrBaseCursor {
public:
    enum class State { BeforeFirst, OnRecord, AfterLast, OnCrack };
    virtual ~TffSrBaseCursor() = default;
};

class TffSrCursor : public TffSrBaseCursor {
public:
    ~TffSrCursor() override;

    void SetToBegin();
    void SetToEnd();
    // 0 with the record in `buffer`, or 8706 at the end.
    int NextRecord(uint8_t *buffer);
    // 0, or 8705 at the beginning.
    int PriorRecord(uint8_t *buffer);
    // 0, or 8709 when the cursor is not on a record.
    int GetRecord(uint8_t *buffer);
    uint32_t GetRecordCount();

    // Field access on a record buffer.
    TffFieldValue GetField(int field, const uint8_t *record) const;
    // The contents of a BLOB field of a record buffer (empty when null).
    QByteArray GetBlobField(int field, const uint8_t *record);

    TffSrTable &table() { return *table_; }
    const TffServerDataDict &dictionary() const { return table_->dictionary(); }
    int indexNumber() const { return index_; }
    State state() const { return state_; }
    uint64_t currentRefNr() const { return refNr_; }
    uint32_t recordLength() const
    {
        return static_cast<uint32_t>(table_->dictionary().recordLength());
    }

private:
    friend class TffServerEngine;
    TffSrCursor(TffServerEngine &engine, TffSrTable &table, int index, TffOpenMode mode);

    struct PathLevel {
        uint32_t page;
        int64_t pos; // entry position; -1 before the first entry
    };
    // Moves the key path one entry on or back; false at the end.
    bool nextKey(uint64_t &refNr);
    bool priorKey(uint64_t &refNr);
    // NextRecord when `forward`, else PriorRecord.
    int stepRecord(uint8_t *buffer, bool forward);
    // The root page of the cursor's index, or kNoBlock where there is none.
    uint32_t indexRoot();
    // A new path to the first key (`leftmost`) or the last; false when the index is empty.
    bool startAtEdge(bool leftmost);
    void descend(uint32_t page, bool leftmost);
    uint32_t subtreeAfter(const TffIndexPageView &page, int64_t entry) const;
    TffIndexPageView page(uint32_t number);
    TffFileInfo &indexFile();

    [[maybe_unused]] TffServerEngine &engine_;
    TffSrTable *table_;
    int index_;
    [[maybe_unused]] TffOpenMode mode_;
    State state_ = State::BeforeFirst;
    uint64_t refNr_ = 0;
    std::vector<PathLevel> path_;
    std::unordered_set<uint32_t> entered_; // pages entered since the walk began
    bool forward_ = true;
    std::vector<uint8_t> record_;
    std::recursive_mutex lock_;
};

// The embedded engine: one buffer manager and the list of open tables.
class TffServerEngine {
public:
    explicit TffServerEngine(uint32_t memoryLimitMB = 10);
    ~TffServerEngine();

    // Opens a cursor on the table `tableName` (no extension) of `folder`, on
    // the index named `indexName` or else numbered `indexNumber`.
    std::unique_ptr<TffSrCursor> OpenCursor(const QString &folder, const QString &tableName,
                                            const QString &indexName = {}, int indexNumber = 0,
                                            TffOpenMode openMode = TffOpenMode::ReadOnly,
                                            TffShareMode shareMode = TffShareMode::Shared);
    void CloseCursor(std::unique_ptr<TffSrCursor> cursor);
    void RemoveUnusedTables() { tables_.removeUnused(); }

    TffBufferManager &bufferManager() { return bufferManager_; }
    TffSrTableList &tables() { return tables_; }

private:
    TffBufferManager bufferManager_; // outlives the tables' files
    TffSrTableList tables_;
};

// The folder entry named `fileName`, letters compared case-blind; empty when
// there is none.
QString ffFindFileCaseInsensitive(const QString &folder, const QString &fileName);
