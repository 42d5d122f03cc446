#pragma once
// How an index orders its keys: the sequential index by reference number,
// composite indexes field by field with the standard index helper's
// comparison of each field type.

#include "converter/engine/data_dictionary.h"

#include <cstdint>

// Below 0, 0 or above 0 as `a` sorts before, with or after `b`.
int ffCompareRefNrs(uint64_t a, uint64_t b);

// Two stored values of a field (its bytes in a record or a key). For string
// types `prefixChars` above 0 compares only that many leading characters.
// BLOB fields are refused (178), unknown types too (325).
int ffCompareFieldValues(const TffFieldDescriptor &field, const uint8_t *a, const uint8_t *b,
                         bool ignoreCase, int32_t prefixChars = 0);

// Two keys of index `index`. Index 0 holds reference numbers; a composite
// index holds its key fields back to back with their null flags at the end.
// A search compares only the first `fieldCount` key fields (-1: all), the
// last of them by its first `prefixChars` characters when above 0.
int ffCompareKeys(const TffDataDictionary &dict, int index, const uint8_t *a, const uint8_t *b,
                  int fieldCount = -1, int32_t prefixChars = 0);
