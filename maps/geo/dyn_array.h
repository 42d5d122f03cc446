#pragma once
// A compact growable array for coordinates and chain lists: a 12-byte header
// followed directly by the items, kept in blocks of 16 items. Memory not yet
// used by items is zero.

#include <cstdint>

struct TGDynArrayRecord {
    int32_t Count;
    int32_t Itemsize;
    uint16_t RefCount;
    uint16_t Capacity; // in blocks of 16 items
    // the items follow
};
static_assert(sizeof(TGDynArrayRecord) == 12);

using TGDynArray = TGDynArrayRecord *;

constexpr int32_t DynArrayBlockItems = 16;

// A zeroed array of `count` items (room for count / 16 + 1 blocks).
TGDynArray DynArrayCreate(int32_t itemSize, int32_t count);
// Address of an item; callers pass an index below Count.
void *DynArrayPtr(TGDynArray arr, int32_t index);
// Raises "DynArraySetLength: Invalid Parameter" without an array.
void DynArraySetLength(TGDynArray &arr, int32_t count);
void DynArrayInsert(TGDynArray &arr, int32_t index);
void DynArrayDelete(TGDynArray &arr, int32_t index);
// Raises "DynArrayMove: Invalid Parameter" without an array.
void DynArrayMove(TGDynArray arr, int32_t from, int32_t to);
TGDynArray DynArrayCopy(TGDynArray arr);
void DynArrayRelease(TGDynArray &arr);
int32_t DynArraySize(TGDynArray arr);
inline int32_t DynArrayCount(TGDynArray arr) { return arr ? arr->Count : 0; }
