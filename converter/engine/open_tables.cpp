/*
 * Opens tables and moves cursors over their records in index order. OpenCursor finds a table in
 * the shared list or opens its files, and the cursor it returns counts as a user until CloseCursor
 * drops it and closes tables without users. A cursor walks the index tree by a stack of pages and
 * positions, path_, and each key yields a reference number by which the record is read from the
 * base file. Stepping, repositioning and GetRecord hold the cursor's lock, while the table list
 * has its own.
 */
#include "converter/engine/open_tables.h"

#include "converter/engine/block_layer.h"
#include "converter/engine/engine_errors.h"
#include "core/byte_order.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Accepts only ASCII letters, digits and underscores. Dots and slashes fail, so "orders.FF2" is
// refused and a name appended to a folder path cannot lead out of that folder.
bool isValidTableName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
              || u == '_'))
            return false;
    }
    return true;
}

// Folding ASCII alone is enough for table names, because isValidTableName admits no other letters.
QString upperAscii(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return out;
}

// Makes the folder absolute and removes "." and ".." parts, so that different spellings of one
// folder find the same open table. find compares the result exactly, including case.
QString normalFolder(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

// Gives the path as found on disk, or an empty string when nothing matches or the match is not a
// file.
QString ffFindFileCaseInsensitive(const QString &folder, const QString &fileName)
{
    const QString found = platform::findPathCaseInsensitive(folder + u'/' + fileName);
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

TffSrBaseTable::~TffSrBaseTable()
{
    // Close in reverse order of opening.
    while (!files_.empty())
        files_.pop_back();
}

// Opens the base file first, since its dictionary tells which further files belong to the table.
// The files end up in files_ in dictionary order, with the base file at 0. A failure at any step
// closes what was opened and passes the exception on.
void TffSrTable::OpenFiles(const QString &path, TffBufferManager &manager, TffOpenMode openMode,
                           TffShareMode shareMode)
{
    try {
        auto base = ffAllocFileInfo(path, QStringLiteral("FF2"), &manager);
        base->name = path; // found case-blind already
        ffOpenFile(*base, openMode, shareMode, false);
        manager.GetHeaderBlock(*base).release();
        files_.push_back(std::move(base));
        TffFileInfo &fi = *files_.front();
        dict_.setTableName(name_);
        dict_.ReadFromFile(fi);
        // The record layout in the header must be the dictionary's, since
        // every record read relies on both.
        const TffFileHeader h = ffGetFileHeader(fi);
        const auto recLen = static_cast<uint32_t>(dict_.recordLength());
        // A slot is one byte longer than its record, so records of 99 bytes need slots of 100. The
        // slots per block are what fits whole after the block header. A mismatch would make reads
        // by reference number land at wrong offsets.
        if (dict_.file(0).blockSize != fi.blockSize || h.recordLength != recLen
            || h.slotSize != recLen + 1
            || h.recordsPerBlock != (fi.blockSize - kDataBlockHeaderSize) / (recLen + 1))
            ffRaise(msgNotATableFile, {fi.name});
        // Starts at 1 because file 0 is the base file opened above.
        for (int i = 1; i < dict_.fileCount(); ++i) {
            const TffFileDescriptor &fd = dict_.file(i);
            const QFileInfo baseInfo(path);
            QString found = ffFindFileCaseInsensitive(
                baseInfo.absolutePath(), baseInfo.completeBaseName() + u'.' + fd.extension);
            auto extra = ffAllocFileInfo(path, fd.extension, &manager);
            // When the search finds nothing, the name set by ffAllocFileInfo stays and the open
            // goes ahead with it.
            if (!found.isEmpty())
                extra->name = found;
            // The modes come from the base file's info, so the files of a table are opened alike.
            ffOpenFile(*extra, files_.front()->openMode, files_.front()->shareMode,
                       files_.front()->writeThrough);
            manager.GetHeaderBlock(*extra).release();
            if (extra->blockSize != fd.blockSize)
                ffRaise(msgNotATableFile, {extra->name});
            files_.push_back(std::move(extra));
        }
    } catch (...) {
        while (!files_.empty())
            files_.pop_back();
        throw;
    }
}

// The list keeps ownership; the pointer is good until removeUnused drops the table. The folder
// must match exactly after cleaning, the name without regard to ASCII case.
TffSrTable *TffSrTableList::find(const QString &folder, const QString &name) const
{
    std::lock_guard guard(lock_);
    const QString f = normalFolder(folder), n = upperAscii(name);
    for (const auto &t : tables_)
        if (t->folder() == f && upperAscii(t->name()) == n)
            return t.get();
    return nullptr;
}

// Does not look for a duplicate; OpenCursor calls find beforehand.
void TffSrTableList::add(std::unique_ptr<TffSrTable> table)
{
    std::lock_guard guard(lock_);
    tables_.push_back(std::move(table));
}

// Erasing a table destroys it and so closes its files. A table just added counts as unused until
// its first cursor exists.
void TffSrTableList::removeUnused()
{
    std::lock_guard guard(lock_);
    tables_.erase(std::remove_if(tables_.begin(), tables_.end(),
                                 [](const auto &t) { return t->userCount() == 0; }),
                  tables_.end());
}

int TffSrTableList::count() const
{
    std::lock_guard guard(lock_);
    return static_cast<int>(tables_.size());
}

TffServerEngine::TffServerEngine(uint32_t memoryLimitMB) : bufferManager_(memoryLimitMB) {}

TffServerEngine::~TffServerEngine() = default;

// Reuses an open table or opens it, checks the access mode and the index, and returns a cursor
// placed before the first record. A table already open keeps the modes of its first opening; the
// share mode passed here matters only for a new one.
std::unique_ptr<TffSrCursor> TffServerEngine::OpenCursor(const QString &folder,
                                                         const QString &tableName,
                                                         const QString &indexName, int indexNumber,
                                                         TffOpenMode openMode,
                                                         TffShareMode shareMode)
{
    if (!isValidTableName(tableName))
        ffRaise(msgInvalidTableName, {tableName});
    TffSrTable *table = tables_.find(folder, tableName);
    if (!table) {
        const QString path = ffFindFileCaseInsensitive(normalFolder(folder),
                                                       tableName + QStringLiteral(".FF2"));
        if (path.isEmpty())
            ffRaise(msgTableNotFound, {tableName, folder});
        auto fresh = std::make_unique<TffSrTable>();
        fresh->name_ = tableName;
        fresh->folder_ = normalFolder(folder);
        fresh->OpenFiles(path, bufferManager_, openMode, shareMode);
        // The pointer is taken before the move, which leaves fresh empty.
        table = fresh.get();
        tables_.add(std::move(fresh));
    }
    // A table first opened read-only cannot serve a writing cursor later, since its files stay in
    // that mode.
    if (openMode == TffOpenMode::ReadWrite && table->baseFile().openMode == TffOpenMode::ReadOnly)
        ffRaise(msgCursorReadOnly, {tableName});
    int index = indexNumber;
    // A name, when given, wins over the number; the range check below covers both.
    if (!indexName.isEmpty())
        index = table->dictionary().indexByName(indexName);
    if (index < 0 || index >= table->dictionary().indexCount()) {
        // A table opened just for this call has no cursor and would otherwise stay open. It may be
        // destroyed here, so the message below uses only the arguments.
        if (table->userCount() == 0)
            tables_.removeUnused();
        ffRaise(msgNoSuchIndex, {tableName, indexName, QString::number(indexNumber)});
    }
    return std::unique_ptr<TffSrCursor>(new TffSrCursor(*this, *table, index, openMode));
}

void TffServerEngine::CloseCursor(std::unique_ptr<TffSrCursor> cursor)
{
    // The cursor must go first: its destructor lowers the user count, and in the other order the
    // table would still look used and stay open.
    cursor.reset();
    tables_.removeUnused();
}

TffSrCursor::TffSrCursor(TffServerEngine &engine, TffSrTable &table, int index, TffOpenMode mode)
    : engine_(engine), table_(&table), index_(index), mode_(mode)
{
    // Keeps removeUnused from closing the table while this cursor refers to it; the destructor
    // takes the count back.
    ++table_->users_;
    record_.resize(static_cast<size_t>(table.dictionary().recordLength()));
    SetToBegin();
}

TffSrCursor::~TffSrCursor() { --table_->users_; }

// Only forgets the position. The next forward step goes down from the root again, and a step back
// reports the beginning.
void TffSrCursor::SetToBegin()
{
    std::lock_guard guard(lock_);
    state_ = State::BeforeFirst;
    refNr_ = 0;
    path_.clear();
    entered_.clear();
}

void TffSrCursor::SetToEnd()
{
    std::lock_guard guard(lock_);
    state_ = State::AfterLast;
    refNr_ = 0;
    path_.clear();
    entered_.clear();
}

// The dictionary assigns each index a file, which need not be the one holding the records.
TffFileInfo &TffSrCursor::indexFile()
{
    return table_->file(table_->dictionary().index(index_).fileNumber);
}

TffIndexPageView TffSrCursor::page(uint32_t number)
{
    TffIndexPageView view = ffGetIndexPage(indexFile(), number);
    // Bytes 20 and 21 of a page hold the number of its index, so a link into another index's tree
    // is refused here.
    if (getU16(view.block.data() + 20) != static_cast<uint16_t>(index_))
        ffRaise(msgNotAnIndexBlock, {indexFile().name, QString::number(number)});
    return view;
}

// A page with n entries has n + 1 subtrees: entry -1 means the one before the first entry, and
// entry i the one right after entry i.
uint32_t TffSrCursor::subtreeAfter(const TffIndexPageView &p, int64_t entry) const
{
    return entry < 0 ? p.leftChild() : p.child(static_cast<uint32_t>(entry));
}

// Answers kNoBlock when the file has no index header block, which startAtEdge treats as an empty
// index.
uint32_t TffSrCursor::indexRoot()
{
    TffFileInfo &fi = indexFile();
    const TffFileHeader h = ffGetFileHeader(fi);
    if (h.indexHeaderBlock == kNoBlock)
        return kNoBlock;
    return ffGetIndexHeader(fi, h.indexHeaderBlock).root(static_cast<uint32_t>(index_));
}

bool TffSrCursor::startAtEdge(bool leftmost)
{
    path_.clear();
    entered_.clear();
    const uint32_t root = indexRoot();
    if (root == kNoBlock)
        return false;
    descend(root, leftmost);
    return true;
}

// Goes down to a leaf and records each page on path_. An inner level stores the entry just before
// the subtree taken, and the leaf a position just outside its keys. With 5 keys that is -1 on the
// left, so nextKey moves to 0, or 5 on the right, so priorKey moves to 4.
void TffSrCursor::descend(uint32_t start, bool leftmost)
{
    uint32_t number = start;
    for (;;) {
        // In a sound tree a walk enters every page once; a page entered again
        // means the tree points back into itself.
        if (path_.size() >= 64 || !entered_.insert(number).second)
            ffRaise(msgNotAnIndexBlock, {indexFile().name, QString::number(number)});
        const TffIndexPageView p = page(number);
        if (p.leaf) {
            path_.push_back({number, leftmost ? -1 : static_cast<int64_t>(p.count)});
            return;
        }
        if (p.count == 0)
            ffRaise(msgNotAnIndexBlock, {indexFile().name, QString::number(number)});
        const int64_t pos = leftmost ? -1 : static_cast<int64_t>(p.count) - 1;
        path_.push_back({number, pos});
        number = subtreeAfter(p, pos);
    }
}

// In-order walk, since inner pages hold keys too. After an inner entry come the keys of the
// subtree behind it, then the next entry of that page. Positions mean the same in both directions,
// so the walk can turn round at any key.
bool TffSrCursor::nextKey(uint64_t &refNr)
{
    if (!forward_) {
        // Going back enters pages again quite properly, so the loop check starts afresh at each
        // change of direction.
        entered_.clear();
        forward_ = true;
    }
    if (state_ == State::AfterLast)
        return false;
    if (state_ == State::BeforeFirst || path_.empty()) {
        if (!startAtEdge(true))
            return false;
    } else {
        PathLevel &bottom = path_.back();
        const TffIndexPageView p = page(bottom.page);
        if (!p.leaf && bottom.pos >= 0)
            descend(subtreeAfter(p, bottom.pos), true); // on an inner entry: the subtree after it
    }
    for (;;) {
        PathLevel &level = path_.back();
        const TffIndexPageView p = page(level.page);
        if (level.pos + 1 < static_cast<int64_t>(p.count)) {
            ++level.pos;
            refNr = p.refNr(static_cast<uint32_t>(level.pos));
            return true;
        }
        // The page is used up. Its parent stands on the entry before this subtree, so the next
        // round moves one on: from entry 0 to entry 1, whose own subtree follows at the next call.
        path_.pop_back();
        if (path_.empty())
            return false;
    }
}

// Mirror of nextKey. In an inner page with 3 entries the walk takes the subtree after entry 2,
// then entry 2 itself, then the subtree after entry 1, and last the left child, where the position
// is -1.
bool TffSrCursor::priorKey(uint64_t &refNr)
{
    if (forward_) {
        entered_.clear();
        forward_ = false;
    }
    if (state_ == State::BeforeFirst)
        return false;
    if (state_ == State::AfterLast || path_.empty()) {
        if (!startAtEdge(false))
            return false;
    } else {
        PathLevel &bottom = path_.back();
        const TffIndexPageView p = page(bottom.page);
        if (!p.leaf && bottom.pos >= 0) {
            // On an inner entry: the subtree before it, from its right end.
            --bottom.pos;
            descend(subtreeAfter(p, bottom.pos), false);
        }
    }
    for (;;) {
        PathLevel &level = path_.back();
        const TffIndexPageView p = page(level.page);
        const bool isBottom = &level == &path_.back() && p.leaf;
        if (isBottom) {
            if (level.pos - 1 >= 0 && level.pos - 1 < static_cast<int64_t>(p.count)) {
                --level.pos;
                refNr = p.refNr(static_cast<uint32_t>(level.pos));
                return true;
            }
        } else if (level.pos >= 0 && level.pos < static_cast<int64_t>(p.count)) {
            // Climbed out of the subtree after this entry: the entry itself.
            refNr = p.refNr(static_cast<uint32_t>(level.pos));
            return true;
        }
        // A leaf is used up, or an inner page stands at -1 with its left child done; either way
        // the walk goes on in the parent.
        path_.pop_back();
        if (path_.empty())
            return false;
    }
}

int TffSrCursor::NextRecord(uint8_t *buffer) { return stepRecord(buffer, true); }

int TffSrCursor::PriorRecord(uint8_t *buffer) { return stepRecord(buffer, false); }

// Moves one key and reads its record into record_, then into the caller's buffer if there is one,
// which must hold a full record. Once past an edge, repeated steps give the same code, and a step
// the other way starts from that edge with the last or first record.
int TffSrCursor::stepRecord(uint8_t *buffer, bool forward)
{
    std::lock_guard guard(lock_);
    const State edge = forward ? State::AfterLast : State::BeforeFirst;
    const int atEdge = forward ? resultAtEnd : resultAtBeginning;
    if (state_ == edge)
        return atEdge;
    uint64_t ref = 0;
    if (!(forward ? nextKey(ref) : priorKey(ref))) {
        state_ = edge;
        refNr_ = 0;
        path_.clear();
        return atEdge;
    }
    // The position is set before the read, so if reading raises an error the cursor stands on that
    // key and the next step moves past it.
    state_ = State::OnRecord;
    refNr_ = ref;
    ffReadRecord(table_->baseFile(), ref, record_.data());
    if (buffer)
        std::copy(record_.begin(), record_.end(), buffer);
    return resultOk;
}

// Reads the record from the file again instead of using record_, so it reflects changes since the
// last step. Needs a current record and a buffer of the record length.
int TffSrCursor::GetRecord(uint8_t *buffer)
{
    std::lock_guard guard(lock_);
    if (state_ != State::OnRecord)
        return resultNoCurrentRecord;
    ffReadRecord(table_->baseFile(), refNr_, buffer);
    return resultOk;
}

uint32_t TffSrCursor::GetRecordCount() { return ffGetFileHeader(table_->baseFile()).recordCount; }

TffFieldValue TffSrCursor::GetField(int field, const uint8_t *record) const
{
    return ffDecodeField(table_->dictionary(), field, record);
}

// A null field or one that is no BLOB gives an empty array, so an empty result does not by itself
// tell a null from an empty BLOB.
QByteArray TffSrCursor::GetBlobField(int field, const uint8_t *record)
{
    const TffFieldValue v = GetField(field, record);
    if (v.kind != TffFieldValue::BlobNumber)
        return {};
    return ffReadBlob(table_->blobFile(), v.unsignedValue);
}
