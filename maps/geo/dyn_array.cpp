/*
 * Keeps header and items of an array in a single heap block, so an array is one pointer and can be
 * copied as raw bytes. Creation and length changes work out the block count from the item count,
 * and insert and delete are built on the length change plus a shift of the items behind the index.
 * A length change may move the block, so functions that resize take the pointer by reference, and
 * item addresses fetched earlier must be fetched again. Items are moved bytewise, so they must be
 * plain data without constructors or owned resources.
 */
#include "maps/geo/dyn_array.h"

#include "maps/geo/geo_exception.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t headerSize = sizeof(TGDynArrayRecord);
// The capacity field counts blocks in 16 bits.
constexpr int32_t maxBlocks = 0xFFFF;

char *items(TGDynArray arr) { return reinterpret_cast<char *>(arr) + headerSize; }

// One block more than the full ones, so there is room for at least one further item: 15 items need
// 1 block, 16 need 2. The largest count that fits the 16-bit field is 65535 * 16 - 1 = 1048559.
int32_t blocksFor(int32_t count) { return count / DynArrayBlockItems + 1; }

int64_t blockBytes(int32_t itemSize, int32_t blocks)
{
    // The cast comes first so that the whole product is computed in 64 bits. One block of 8-byte
    // items takes 12 + 16 * 8 = 140 bytes.
    return headerSize + static_cast<int64_t>(blocks) * DynArrayBlockItems * itemSize;
}

} // namespace

TGDynArray DynArrayCreate(int32_t itemSize, int32_t count)
{
    if (itemSize <= 0 || count < 0 || blocksFor(count) > maxBlocks)
        throw EGException(QStringLiteral("DynArrayCreate: Invalid Parameter"));
    const int32_t blocks = blocksFor(count);
    // calloc supplies the zeros that the array promises for items and spare room alike. A count of
    // 0 still gets one block.
    auto *arr = static_cast<TGDynArray>(
        std::calloc(1, static_cast<size_t>(blockBytes(itemSize, blocks))));
    if (!arr)
        throw EGException(QStringLiteral("DynArrayCreate: Out of memory"));
    arr->Count = count;
    arr->Itemsize = itemSize;
    // Counts the holders beyond the first, so a new array with 0 has exactly one owner.
    arr->RefCount = 0;
    arr->Capacity = static_cast<uint16_t>(blocks);
    return arr;
}

void *DynArrayPtr(TGDynArray arr, int32_t index)
{
    return items(arr) + static_cast<int64_t>(index) * arr->Itemsize;
}

void DynArraySetLength(TGDynArray &arr, int32_t count)
{
    // A count beyond what the block field can describe would make the block
    // smaller than its items: refuse it like a missing array.
    if (!arr || count < 0 || blocksFor(count) > maxBlocks)
        throw EGException(QStringLiteral("DynArraySetLength: Invalid Parameter"));
    if (count == arr->Count)
        return;
    const int32_t blocks = blocksFor(count);
    // Reallocates only when the block count changes: going from 15 to 16 items does, going from 16
    // to 31 does not.
    if (blocks != arr->Capacity) {
        const int64_t oldBytes = blockBytes(arr->Itemsize, arr->Capacity);
        const int64_t newBytes = blockBytes(arr->Itemsize, blocks);
        // The result goes into a separate pointer because a failed realloc leaves the old block
        // valid, and arr must still point to it when the exception is thrown.
        auto *grown = static_cast<TGDynArray>(std::realloc(arr, static_cast<size_t>(newBytes)));
        if (!grown)
            throw EGException(QStringLiteral("DynArraySetLength: Out of memory"));
        arr = grown;
        // realloc leaves added bytes undefined, so they are cleared here.
        if (newBytes > oldBytes)
            std::memset(reinterpret_cast<char *>(arr) + oldBytes, 0,
                        static_cast<size_t>(newBytes - oldBytes));
        arr->Capacity = static_cast<uint16_t>(blocks);
    }
    if (count > arr->Count)
        std::memset(items(arr) + static_cast<int64_t>(arr->Count) * arr->Itemsize, 0,
                    static_cast<size_t>(static_cast<int64_t>(count - arr->Count) * arr->Itemsize));
    else
        // Keep the unused room zero, so that later growth finds zeros.
        std::memset(items(arr) + static_cast<int64_t>(count) * arr->Itemsize, 0,
                    static_cast<size_t>(static_cast<int64_t>(arr->Count - count) * arr->Itemsize));
    arr->Count = count;
}

void DynArrayInsert(TGDynArray &arr, int32_t index)
{
    if (!arr)
        throw EGException(QStringLiteral("DynArraySetLength: Invalid Parameter"));
    const int32_t old = arr->Count;
    // An index out of range is clamped, not refused: a negative one inserts at the front, one past
    // the end appends.
    if (index < 0)
        index = 0;
    if (index > old)
        index = old;
    DynArraySetLength(arr, old + 1);
    const int32_t sz = arr->Itemsize;
    // The addresses are taken after the resize because the block may have moved. Inserting at 1 in
    // A B C gives A B B C: the opened slot keeps its old bytes until the caller fills it. An
    // appended slot is zero.
    std::memmove(items(arr) + static_cast<int64_t>(index + 1) * sz,
                 items(arr) + static_cast<int64_t>(index) * sz,
                 static_cast<size_t>(static_cast<int64_t>(old - index) * sz));
}

void DynArrayDelete(TGDynArray &arr, int32_t index)
{
    if (!arr || index < 0 || index >= arr->Count)
        return;
    const int32_t sz = arr->Itemsize;
    // Closes the gap before the count drops, since the shift needs the old count. Deleting the
    // last item moves 0 bytes.
    std::memmove(items(arr) + static_cast<int64_t>(index) * sz,
                 items(arr) + static_cast<int64_t>(index + 1) * sz,
                 static_cast<size_t>(static_cast<int64_t>(arr->Count - index - 1) * sz));
    DynArraySetLength(arr, arr->Count - 1);
}

void DynArrayMove(TGDynArray arr, int32_t from, int32_t to)
{
    if (!arr)
        throw EGException(QStringLiteral("DynArrayMove: Invalid Parameter"));
    if (from == to || from < 0 || from >= arr->Count || to < 0 || to >= arr->Count)
        return;
    const int32_t sz = arr->Itemsize;
    char *base = items(arr);
    char tmp[64];
    char *aside = sz <= static_cast<int32_t>(sizeof tmp)
                      ? tmp
                      : static_cast<char *>(std::malloc(static_cast<size_t>(sz)));
    std::memcpy(aside, base + static_cast<int64_t>(from) * sz, static_cast<size_t>(sz));
    // Delete then insert in place: the count and block stay the same.
    if (from < to)
        std::memmove(base + static_cast<int64_t>(from) * sz,
                     base + static_cast<int64_t>(from + 1) * sz,
                     static_cast<size_t>(static_cast<int64_t>(to - from) * sz));
    else
        std::memmove(base + static_cast<int64_t>(to + 1) * sz, base + static_cast<int64_t>(to) * sz,
                     static_cast<size_t>(static_cast<int64_t>(from - to) * sz));
    std::memcpy(base + static_cast<int64_t>(to) * sz, aside, static_cast<size_t>(sz));
    if (aside != tmp)
        std::free(aside);
}

TGDynArray DynArrayCopy(TGDynArray arr)
{
    if (!arr)
        return nullptr;
    const int64_t bytes = blockBytes(arr->Itemsize, arr->Capacity);
    auto *copy = static_cast<TGDynArray>(std::malloc(static_cast<size_t>(bytes)));
    if (!copy)
        throw EGException(QStringLiteral("DynArrayCopy: Out of memory"));
    std::memcpy(copy, arr, static_cast<size_t>(bytes));
    // The copy has a single owner, however many share the source.
    copy->RefCount = 0;
    return copy;
}

void DynArrayRelease(TGDynArray &arr)
{
    if (!arr)
        return;
    // With further holders only the count drops, and the caller's pointer stays set; it becomes
    // null only when the block is freed.
    if (arr->RefCount > 0) {
        --arr->RefCount;
        return;
    }
    std::free(arr);
    arr = nullptr;
}

int32_t DynArraySize(TGDynArray arr)
{
    if (!arr)
        return 0;
    // Header plus items in use, without the spare room: 3 items of 8 bytes give 36.
    return static_cast<int32_t>(static_cast<int64_t>(arr->Count) * arr->Itemsize + headerSize);
}
