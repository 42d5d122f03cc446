#pragma once
// Records in the data blocks of a table's base file: reference numbers,
// reading by reference number, the walk in file order, the stored form of
// every field type and the engine's own date and time numbers.

#include "converter/engine/buffer_manager.h"
#include "converter/engine/data_dictionary.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct TffFileInfo;

constexpr uint8_t kSlotInUse = 0;
constexpr uint8_t kSlotFree = 255;

// The block of a record's slot, checked (36 bad number, 33 block out of
// range, 37 not a data block); `offset` is the slot's offset in the block.
TffBlockRef ffGetRecordBlock(TffFileInfo &fi, uint64_t refNr, uint32_t &offset);

// Copies the record (record length bytes) into `buffer`; 35 when the slot
// is free.
void ffReadRecord(TffFileInfo &fi, uint64_t refNr, uint8_t *buffer);

// The next or prior record in use along the chain of data blocks; 0 when
// there is none. From 0 the walk starts at the first or last data block.
uint64_t ffNextRecordInFileOrder(TffFileInfo &fi, uint64_t refNr, uint8_t *buffer = nullptr);
uint64_t ffPriorRecordInFileOrder(TffFileInfo &fi, uint64_t refNr, uint8_t *buffer = nullptr);

struct TffTableInfo {
    uint32_t recordLength = 0;
    uint32_t recordCount = 0;
    uint32_t deletedCount = 0;
    uint32_t recordsPerBlock = 0;
};
TffTableInfo ffGetTableInfo(TffFileInfo &fi);

// Day numbers: days since 1 January 1600 (day 0); -1 for no date.
bool ffIsValidDate(int year, int month, int day);
int32_t ffDateToDayNumber(int year, int month, int day);
bool ffDayNumberToDate(int32_t dayNumber, int &year, int &month, int &day);
// Seconds since midnight; -1 reads as 00:00:00.
int32_t ffTimeToSeconds(int hours, int minutes, int seconds);
void ffSecondsToTime(int32_t seconds, int &hours, int &minutes, int &secs);

// A field's value as stored.
struct TffFieldValue {
    enum Kind {
        Null,
        Boolean,
        Signed,
        Unsigned,
        Float,
        Text8,
        Text16,
        BlobNumber,
        Bytes,
        Date,
        Time,
        DateTime
    };
    Kind kind = Null;
    bool boolean = false;
    int64_t integer = 0;        // Signed, Date (day number), Time (seconds)
    uint64_t unsignedValue = 0; // Unsigned, BlobNumber
    double number = 0;          // Float, DateTime (days since 30 December 1899)
    QByteArray bytes;           // Text8 (the table's code page), Bytes
    QString text;               // Text16
};

// The characters after a short string's length byte, which never reach past
// the field or its units.
size_t ffShortStringLength(const TffFieldDescriptor &f, const uint8_t *value);
// The characters of a zero-ended 8-bit string, at most `most`.
size_t ffNullStringLength(const uint8_t *value, size_t most);
// A wide string up to its zero, at most `most` characters.
QString ffWideText(const uint8_t *value, size_t most);

// The stored characters of an 8-bit text field (char and string types), in
// place; false for null fields and other types.
bool ffFieldText8(const TffDataDictionary &dict, int field, const uint8_t *record,
                  QByteArrayView &text);

TffFieldValue ffDecodeField(const TffDataDictionary &dict, int field, const uint8_t *record);
