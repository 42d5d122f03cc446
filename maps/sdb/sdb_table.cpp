/*
 * Stores rows of varying length in a linked chain of pages taken from the page cache. A page is
 * divided into paragraphs: paragraph 0 holds the links and the used count, and a row begins at the
 * first free paragraph of the last page and, if it is too long, runs on at paragraph 1 of the
 * pages after it. Reading, updating, deleting and stepping through rows all depend on this layout.
 * Appending and deleting also change counts in the table header, which is saved at once for the
 * root table and on Flush() for other tables.
 */
#include "maps/sdb/sdb_table.h"

#include "core/byte_order.h"
#include "maps/geo/geo_stream.h"
#include "maps/geo/xml_document.h"
#include "maps/sdb/page_cache.h"
#include "maps/sdb/sdb_errors.h"
#include "maps/sdb/sys_root.h"

#include <algorithm>
#include <cstring>

namespace {

// A row ID has the page number in its low 24 bits and the paragraph in its high 8, so 0x02000005
// is paragraph 2 of page 5 and prints as 5.2. No row starts at paragraph 0, so a page with
// paragraph 0 can stand for the place before its first row.
constexpr uint32_t kPageMask = 0x00FFFFFFu;

// Flags in the first byte of an item. A row's first piece has kLive with kEnds or kContinues;
// later pieces have kEnds or kContinues alone, so Next() passes over them. A deleted piece has 0.
enum : uint8_t { kLive = 1, kEnds = 2, kContinues = 4, kObject = 8 };

uint32_t pageOf(TGRowID r) { return r & kPageMask; }
uint32_t paraOf(TGRowID r) { return r >> 24; }
TGRowID rowID(uint32_t page, uint32_t para) { return (page & kPageMask) | (para << 24); }

// Page header fields of a data page.
uint32_t nextID(const TGPage &p) { return getU32(p.Data() + 0); }
void setNextID(TGPage &p, uint32_t id) { put32(p.Data() + 0, id); }
void setPriorID(TGPage &p, uint32_t id) { put32(p.Data() + 4, id); }

// Used paragraphs; a page that says 0 gets 1 when first opened as a data
// page, and more than 256 is a damaged page.
uint32_t usedParagraphs(TGPage &p)
{
    uint16_t u = getU16(p.Data() + 8);
    // Paragraph 0 is taken by this header, so the count starts at 1 and the first item goes to
    // paragraph 1.
    if (u == 0) {
        u = 1;
        put16(p.Data() + 8, u);
    }
    // Exactly 256 is legal and means a full page, which is why the count needs more than one byte.
    if (u > 256)
        sdbCorrupt("data page " + std::to_string(p.PageID()) + " says it uses " + std::to_string(u)
                   + " paragraphs");
    return u;
}
void setUsedParagraphs(TGPage &p, uint32_t u) { put16(p.Data() + 8, uint16_t(u)); }

// An upper bound for page walks, so that a damaged chain that loops ends.
int64_t walkLimit(TGPageCache &cache) { return cache.PageWalkLimit(); }

} // namespace

std::string sdbRowIDText(TGRowID r)
{
    return std::to_string(pageOf(r)) + "." + std::to_string(paraOf(r));
}

// ---------------------------------------------------------------- objects

TGSDBObject::TGSDBObject(TGSDBSysRoot *sysRoot, const std::string &name)
    : FSysRoot(sysRoot), FName(name)
{
    if (!sysRoot)
        sdbAssertFail("TGSDBObject passed nil SysRoot");
}

// Does not flush, because a virtual call such as WriteHeader() no longer reaches the derived class
// here. A class with changes to save calls FlushQuietly() in its own destructor, as TGSDBTable
// does.
TGSDBObject::~TGSDBObject() = default;

TGPageCache &TGSDBObject::PageCache() const { return FSysRoot->PageCache(); }

bool TGSDBObject::ReadOnly() const { return FSysRoot->PageCache().ReadOnly(); }

void TGSDBObject::SetName(const std::string &name)
{
    if (name != FName) {
        FName = name;
        FModified = true;
    }
}

void TGSDBObject::Flush()
{
    if (FModified) {
        FSysRoot->SaveObject(this);
        // Cleared after the save, so if saving throws, the object stays marked and a later Flush()
        // tries again.
        FModified = false;
    }
}

void TGSDBObject::SaveToXML(TGXML_Element *element)
{
    element->AddAttribute("Name", QByteArray::fromStdString(FName), true);
}

void TGSDBTable::SaveToXML(TGXML_Element *element)
{
    TGSDBObject::SaveToXML(element);
    element->AddAttribute("Ver", QByteArray::number(FHeader.Magic), true);
    element->AddAttribute("Class", QByteArray::fromStdString(FHeader.ObjectClass), true);
    element->AddAttribute("PageCount", QByteArray::number(FHeader.PageCount), true);
    element->AddAttribute("Rows", QByteArray::number(FHeader.RowCount), true);
    element->AddAttribute("Deleted", QByteArray::number(FHeader.DeletedCount), true);
    // Without a known class the rows cannot be turned into objects, so the element keeps just the
    // attributes above.
    if (!FindSDBClass(FHeader.ObjectClass))
        return;
    // A page has fewer than 256 rows, since each takes at least one paragraph and paragraph 0 is
    // the header, so this bound leaves room for a chain within the page limit.
    int64_t steps = PageCache().PageWalkLimit() * 256;
    for (TGRowID r = First(); r != 0; r = Next(r)) {
        if (--steps < 0)
            sdbCorrupt("table " + FName + " loops");
        std::unique_ptr<TGSDBObject> object = FSysRoot->CreateObject(FHeader.ObjectClass, r);
        if (object) {
            object->SaveToXML(element->AddElement(QByteArray::fromStdString(FName)));
            // The object was made just for this output. Clearing the flag keeps a destructor that
            // flushes from writing it back.
            object->SetModified(false);
        }
    }
}

void TGSDBObject::FlushQuietly()
{
    try {
        // When the cache is not active nothing is saved, and pending changes are lost with the
        // object.
        if (FSysRoot->PageCache().Active())
            Flush();
    } catch (...) {
        // A destructor cannot report; the journal keeps the file consistent.
    }
}

// ---------------------------------------------------------------- tables

TGSDBTable::TGSDBTable(TGSDBSysRoot *sysRoot, const std::string &name,
                       const std::string &objectClass)
    : TGSDBObject(sysRoot, name)
{
    FHeader.ObjectClass = objectClass.substr(0, 32);
}

TGSDBTable::~TGSDBTable() { FlushQuietly(); }

void TGSDBTable::SetObjectClass(const std::string &cls)
{
    // Compared after the cut, so setting the same overlong name again does not mark the table as
    // changed.
    const std::string cut = cls.substr(0, 32);
    if (cut != FHeader.ObjectClass) {
        FHeader.ObjectClass = cut;
        FModified = true;
    }
}

void TGSDBTable::LoadRootFields(uint32_t first, uint32_t last, uint32_t rows)
{
    FHeader.FirstPageID = first;
    FHeader.LastPageID = last;
    FHeader.RowCount = int32_t(rows);
    // Marks this as the root table, for which Changed() saves at once. PageCount and DeletedCount
    // are not among the root fields and keep their values.
    FRootID = -1;
}

void TGSDBTable::ReadHeader(const std::string &bytes)
{
    if (bytes.size() < TGSDBTableHeader::kSize)
        sdbCorrupt("table header of " + FName + " is short");
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data());
    FHeader.Magic = getU32(b + 0);
    if (FHeader.Magic != TGSDBTableHeader::kMagic)
        sdbDamaged("SDBTable Magic Failed");
    FHeader.FirstPageID = getU32(b + 4);
    FHeader.LastPageID = getU32(b + 8);
    FHeader.PageCount = getI32(b + 12);
    FHeader.RowCount = getI32(b + 16);
    FHeader.DeletedCount = getI32(b + 20);
    // Clamped so that a length byte of, say, 200 still reads no more than the 32 characters the
    // field holds.
    const size_t len = std::min<size_t>(b[24], 32);
    FHeader.ObjectClass.assign(reinterpret_cast<const char *>(b + 25), len);
}

std::string TGSDBTable::WriteHeader()
{
    // Has to come before the fields are written, since a table without pages gets its first page
    // ID here.
    EnsureFirstPage();
    FHeader.Magic = TGSDBTableHeader::kMagic;
    std::string out(TGSDBTableHeader::kSize, '\0');
    auto *b = reinterpret_cast<uint8_t *>(out.data());
    put32(b + 0, FHeader.Magic);
    put32(b + 4, FHeader.FirstPageID);
    put32(b + 8, FHeader.LastPageID);
    put32(b + 12, FHeader.PageCount);
    put32(b + 16, FHeader.RowCount);
    put32(b + 20, FHeader.DeletedCount);
    const size_t len = std::min<size_t>(FHeader.ObjectClass.size(), 32);
    b[24] = uint8_t(len);
    std::memcpy(b + 25, FHeader.ObjectClass.data(), len);
    return out;
}

void TGSDBTable::EnsureFirstPage()
{
    if (FHeader.FirstPageID != 0)
        return;
    // The page ID is stored before Changed(), which may save the table. Should that save call
    // WriteHeader(), the nested call finds a first page and returns instead of adding another.
    const uint32_t id = PageCache().NewPage();
    FHeader.FirstPageID = id;
    FHeader.LastPageID = id;
    FHeader.PageCount = 1;
    Changed();
}

void TGSDBTable::Changed()
{
    // For a table other than the root, new counts and page IDs stay in memory until Flush().
    FModified = true;
    if (FRootID == -1)
        FSysRoot->SaveObject(this); // the root table lives in the file header
}

uint32_t TGSDBTable::AddPage()
{
    TGPageCache &cache = PageCache();
    const uint32_t id = cache.NewPage();
    ++FHeader.PageCount;
    // Both links are written while LastPageID still names the old last page; moving it earlier
    // would link the new page to itself.
    if (FHeader.LastPageID != 0) {
        TGPage last(cache, FHeader.LastPageID);
        setNextID(last, id);
        last.SetModified();
    }
    {
        TGPage page(cache, id);
        setPriorID(page, FHeader.LastPageID);
        page.SetModified();
    }
    if (FHeader.FirstPageID == 0)
        FHeader.FirstPageID = id;
    FHeader.LastPageID = id;
    Changed();
    return id;
}

TGRowID TGSDBTable::AppendBuffer(const void *data, size_t length, bool asObject)
{
    if (length > 0xFFFFFFFFu)
        throw EGException(QStringLiteral("SDB row too long"));
    // The row must start on the last page: its continuation pages come from AddPage() and so
    // follow directly, and readers find them through the next links alone.
    EnsureFirstPage();
    TGPageCache &cache = PageCache();
    const uint32_t P = cache.ParagraphSize();
    const auto *src = static_cast<const uint8_t *>(data);
    uint32_t pageID = FHeader.LastPageID;
    {
        TGPage last(cache, pageID);
        if (usedParagraphs(last) >= 256)
            pageID = 0;
    }
    if (pageID == 0)
        pageID = AddPage();

    TGRowID result;
    size_t done;
    uint8_t firstFlags = kLive | (asObject ? kObject : 0);
    {
        TGPage page(cache, pageID);
        const uint32_t U = usedParagraphs(page);
        if (U > 255)
            sdbAssertFail("Write: Page Full");
        // U is at most 255 here, so it fits the 8 paragraph bits of the row ID.
        result = rowID(page.PageID(), U);
        // The first piece spends 6 bytes on flags, paragraph count and row length. With 16-byte
        // paragraphs, 9 bytes of data take 15 / 16 + 1 = 1 paragraph, and 20 bytes take 26 / 16 +
        // 1 = 2. The space left on the page caps the count.
        const int64_t c = std::min<int64_t>(256 - U, int64_t((length + 6) / P) + 1);
        if (c < 1)
            sdbAssertFail("Invalid Write Item at Page:" + std::to_string(page.PageID()));
        done = std::min<size_t>(length, size_t(c) * P - 6);
        uint8_t *item = page.Data() + size_t(U) * P;
        item[1] = uint8_t(c);
        put32(item + 2, uint32_t(length));
        if (done)
            std::memcpy(item + 6, src, done);
        firstFlags |= done == length ? kEnds : kContinues;
        item[0] = firstFlags;
        setUsedParagraphs(page, U + uint32_t(c));
        page.SetModified();
    }
    while (done < length) {
        const uint32_t id = AddPage();
        TGPage page(cache, id);
        const uint32_t U = usedParagraphs(page);
        const size_t remaining = length - done;
        // Later pieces spend 2 bytes on flags and count. With 16-byte paragraphs, a 100-byte row
        // starting at paragraph 254 puts 2 * 16 - 6 = 26 bytes there; the other 74 take 76 / 16 +
        // 1 = 5 paragraphs here and end the row.
        const size_t a = std::min<size_t>(256 - U, (remaining + 2) / P + 1);
        const size_t b = std::min<size_t>(remaining + 2, a * P);
        uint8_t *piece = page.Data() + size_t(U) * P;
        piece[0] = b == remaining + 2 ? kEnds : kContinues;
        piece[1] = uint8_t(a);
        std::memcpy(piece + 2, src + done, b - 2);
        done += b - 2;
        setUsedParagraphs(page, U + uint32_t(a));
        page.SetModified();
    }
    ++FHeader.RowCount;
    Changed();
    return result;
}

TGRowID TGSDBTable::AppendStream(TGStream &stream, bool asObject)
{
    // The whole stream is taken from position 0, wherever it stood, and a negative size counts as
    // empty.
    const int64_t size = stream.Size();
    std::string bytes(size_t(std::max<int64_t>(size, 0)), '\0');
    stream.SetPosition(0);
    if (!bytes.empty())
        stream.ReadBuffer(bytes.data(), int64_t(bytes.size()));
    return AppendBuffer(bytes.data(), bytes.size(), asObject);
}

namespace {

// Walks the pieces of a row: calls f(bytePointer, count) for each stretch
// of row bytes in order, up to `limit` bytes, and returns the total length
// stored in the row item.
template<class F> uint32_t walkRow(TGPageCache &cache, TGRowID r, int64_t limit, F &&f)
{
    const uint32_t P = cache.ParagraphSize();
    const uint32_t para = paraOf(r);
    TGPage page(cache, pageOf(r));
    const uint32_t U = usedParagraphs(page);
    if (para == 0 || para >= U)
        sdbCorrupt("row " + sdbRowIDText(r) + " is outside its page");
    uint8_t *item = page.Data() + size_t(para) * P;
    const uint32_t n = item[1];
    if (n == 0)
        sdbDamaged("Invalid Item at Page:" + sdbRowIDText(r));
    if (para + n > 256)
        sdbCorrupt("row " + sdbRowIDText(r) + " runs past its page");
    const uint32_t length = getU32(item + 2);
    // A negative limit asks for the whole row. A limit of 0 calls f not once and opens no further
    // page, which is how RowLength() gets the length from the first piece alone.
    int64_t want = limit < 0 ? int64_t(length) : std::min<int64_t>(limit, length);
    int64_t got = std::min<int64_t>(want, int64_t(n) * P - 6);
    if (got > 0)
        f(page, item + 6, size_t(got));
    uint32_t next = nextID(page);
    int64_t steps = walkLimit(cache);
    while (got < want && next != 0) {
        if (--steps < 0)
            sdbCorrupt("row " + sdbRowIDText(r) + " loops");
        TGPage cont(cache, next);
        uint8_t *piece = cont.Data() + P;
        const uint32_t a = piece[1];
        // Besides the two flags AppendBuffer() writes, 0 is accepted, the mark DeleteRow() leaves
        // on a piece.
        if ((piece[0] != kEnds && piece[0] != kContinues && piece[0] != 0) || a == 0 || 1 + a > 256)
            sdbCorrupt("row " + sdbRowIDText(r) + " has a broken continuation");
        // The 2 bytes of piece overhead are added for the comparison and then taken off. With 74
        // bytes still wanted from a piece of five 16-byte paragraphs, this gives min(4080, 76, 80)
        // - 2 = 74.
        const int64_t take = std::min<int64_t>(std::min<int64_t>(255 * int64_t(P), want - got + 2),
                                               int64_t(a) * P)
                             - 2;
        if (take > 0)
            f(cont, piece + 2, size_t(take));
        got += take;
        next = nextID(cont);
    }
    return length;
}

} // namespace

std::string TGSDBTable::ReadBuffer(TGRowID r, int64_t count)
{
    std::string out;
    walkRow(PageCache(), r, count, [&](TGPage &, const uint8_t *p, size_t n) {
        out.append(reinterpret_cast<const char *>(p), n);
    });
    return out;
}

void TGSDBTable::ReadStream(TGRowID r, TGStream &stream)
{
    // Read in full before the stream is touched, so a read that throws leaves the stream's content
    // as it was.
    const std::string bytes = ReadBuffer(r);
    stream.SetSize(0);
    stream.SetPosition(0);
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    stream.SetPosition(0);
}

uint32_t TGSDBTable::RowLength(TGRowID r)
{
    return walkRow(PageCache(), r, 0, [](TGPage &, const uint8_t *, size_t) {});
}

void TGSDBTable::UpdateBuffer(TGRowID r, const void *data, size_t length)
{
    // A row is overwritten where it lies and keeps its ID. Its pieces were sized when it was
    // appended, so a text of another length needs a new row instead.
    if (RowLength(r) != length)
        sdbAssertFail("Update: Length has changed cannot update.");
    const auto *src = static_cast<const uint8_t *>(data);
    size_t at = 0;
    walkRow(PageCache(), r, int64_t(length), [&](TGPage &page, const uint8_t *p, size_t n) {
        // The pointer leads into the page's own buffer, so this changes the page itself, which
        // must then be marked modified.
        std::memcpy(const_cast<uint8_t *>(p), src + at, n);
        at += n;
        page.SetModified();
    });
}

void TGSDBTable::UpdateStream(TGRowID r, TGStream &stream)
{
    const int64_t size = stream.Size();
    std::string bytes(size_t(std::max<int64_t>(size, 0)), '\0');
    stream.SetPosition(0);
    if (!bytes.empty())
        stream.ReadBuffer(bytes.data(), int64_t(bytes.size()));
    UpdateBuffer(r, bytes.data(), bytes.size());
}

void TGSDBTable::DeleteRow(TGRowID r)
{
    TGPageCache &cache = PageCache();
    const uint32_t P = cache.ParagraphSize();
    uint32_t next;
    bool continues;
    {
        TGPage page(cache, pageOf(r));
        const uint32_t para = paraOf(r);
        if (para == 0 || para >= usedParagraphs(page))
            sdbCorrupt("row " + sdbRowIDText(r) + " is outside its page");
        uint8_t *item = page.Data() + size_t(para) * P;
        if (item[1] == 0)
            sdbDamaged("Invalid Item at Page:" + sdbRowIDText(r));
        // True if the first piece is too small for the row: two 16-byte paragraphs hold 26 bytes,
        // so a length of 100 goes on to the next page and 20 does not.
        continues = int64_t(item[1]) * P - 6 < int64_t(getU32(item + 2));
        // Just the flags are cleared. The paragraphs stay in use and keep their count, which
        // Next() needs to step over them.
        item[0] = 0;
        page.SetModified();
        next = nextID(page);
    }
    int64_t steps = walkLimit(cache);
    while (continues && next != 0) {
        if (--steps < 0)
            sdbCorrupt("row " + sdbRowIDText(r) + " loops");
        TGPage cont(cache, next);
        uint8_t *piece = cont.Data() + P;
        // Must be read before the flag is cleared, as it tells whether the row goes on to another
        // page.
        continues = piece[0] == kContinues;
        piece[0] = 0;
        cont.SetModified();
        next = nextID(cont);
    }
    // Changed on each call, without a look at kLive, so a row must be deleted just once.
    --FHeader.RowCount;
    ++FHeader.DeletedCount;
    Changed();
}

TGRowID TGSDBTable::First()
{
    // With no live rows there is no need to walk pages that hold nothing but deleted ones.
    if (FHeader.RowCount == 0 || FHeader.FirstPageID == 0)
        return 0;
    return Next(rowID(FHeader.FirstPageID, 0));
}

TGRowID TGSDBTable::Next(TGRowID r)
{
    TGPageCache &cache = PageCache();
    const uint32_t P = cache.ParagraphSize();
    int64_t steps = walkLimit(cache);
    while (pageOf(r) != 0) {
        TGPage page(cache, pageOf(r));
        const uint32_t U = usedParagraphs(page);
        uint32_t k = paraOf(r);
        if (k == 0) {
            k = 1;
        } else {
            if (k >= 256)
                sdbCorrupt("row " + sdbRowIDText(r) + " is outside its page");
            // Deleted items and continuation pieces have their count in this same byte. A loop may
            // therefore delete the row it stands on and still call Next() with its ID.
            const uint32_t n = page.Data()[size_t(k) * P + 1];
            // A count of 0 would leave k where it is, and the loop would never end.
            if (n == 0)
                sdbCorrupt("empty item at " + sdbRowIDText(r));
            k += n;
        }
        if (k < U && k < 256) {
            r = rowID(page.PageID(), k);
            if (page.Data()[size_t(k) * P] & kLive)
                return r;
            continue;
        }
        if (--steps < 0)
            sdbCorrupt("the page chain of table " + FName + " loops");
        // After the last page the link is 0, so r becomes 0 and the loop ends.
        r = rowID(nextID(page), 0);
    }
    return 0;
}

void TGSDBTable::Clear()
{
    TGPageCache &cache = PageCache();
    uint32_t id = FHeader.FirstPageID;
    int64_t steps = walkLimit(cache);
    while (id != 0) {
        if (--steps < 0)
            sdbCorrupt("the page chain of table " + FName + " loops");
        uint32_t next;
        {
            TGPage page(cache, id);
            // The link is read and the page closed before DeletePage(), since the chain cannot be
            // followed through a deleted page.
            next = nextID(page);
        }
        cache.DeletePage(id);
        id = next;
    }
    FHeader.FirstPageID = 0;
    FHeader.LastPageID = 0;
    FHeader.PageCount = 0;
    FHeader.RowCount = 0;
    FHeader.DeletedCount = 0;
    Changed();
    // The root table gets a new first page right away; another table gets one at the next append
    // or WriteHeader().
    if (FRootID == -1)
        EnsureFirstPage();
    Flush();
}
