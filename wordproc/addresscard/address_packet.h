#pragma once
// The address card's XML data packet "Adresskartei.xml": 20 columns, Feld1 to
// Feld10 (text, width 50) and Markierung1 to Markierung10 (yes/no). Written by
// the main program and by the table converter, read by the main program.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <optional>

constexpr int kAddressTextColumns = 10;
constexpr int kAddressMarkColumns = 10;
constexpr int kAddressColumns = kAddressTextColumns + kAddressMarkColumns;
constexpr int kAddressTextWidth = 50;

// One entry; a column without a value (null) is std::nullopt.
struct AddressCardRow {
    std::array<std::optional<QString>, kAddressTextColumns> texts; // Feld1..Feld10
    std::array<std::optional<bool>, kAddressMarkColumns> marks;    // Markierung1..Markierung10

    bool operator==(const AddressCardRow &) const = default;
};

// Change-log states a ROW may carry in its RowState attribute (bit flags of
// the client data set's change log).
enum AddressRowState : int {
    RowStateOriginal = 1,
    RowStateDeleted = 2,
    RowStateInserted = 4,
    RowStateModified = 8,
};

// Column name by position 0..19: Feld1..Feld10, then Markierung1..Markierung10.
QString addressColumnName(int column);

// The packet's exact bytes: the ANSI declaration, two blanks and the
// DATAPACKET on one line, no line end. Non-ASCII characters are written as
// Windows-1252 bytes, characters without such a byte as numeric references.
QByteArray writeAddressPacket(const QList<AddressCardRow> &rows);

// The same bytes in pieces, for writers that stream their rows: the head up to
// and including <ROWDATA>, one ROW element, and the tail after the rows.
QByteArray addressPacketHead();
void appendAddressPacketRow(QByteArray &out, const AddressCardRow &row);
QByteArray addressPacketTail();

// The empty packet that the main program creates.
QByteArray emptyAddressPacket();

// Reads a packet (with or without the UTF-8 declaration). Rows that the change
// log marks deleted are left out. On failure returns false and a reason.
bool readAddressPacket(QByteArrayView data, QList<AddressCardRow> &rows, QString *error = nullptr);

// Writes the packet through a temporary file in the same folder that is
// renamed to `path` only when complete, so a half-written packet never
// appears under the real name.
bool saveAddressPacket(const QString &path, const QList<AddressCardRow> &rows,
                       QString *error = nullptr);

bool loadAddressPacket(const QString &path, QList<AddressCardRow> &rows, QString *error = nullptr);
