#pragma once
// The conversion of the old address-card table "Adresskartei.ff2" of a
// folder into the data packet "Adresskartei.xml" in the same folder: open
// the table, copy its records into the new packet, save the packet.

#include "converter/engine/open_tables.h"
#include "converter/program/read_only_table.h"
#include "wordproc/addresscard/address_packet.h"

#include <QList>
#include <QString>
#include <memory>

extern const QString kNorvexTableName;  // "Adresskartei"
extern const QString kNorvexPacketName; // "Adresskartei.xml"

class NorvexConversion {
public:
    NorvexConversion();
    ~NorvexConversion();

    // The folder that holds the table and receives the packet.
    void setFolder(const QString &folder) { folder_ = folder; }
    const QString &folder() const { return folder_; }

    // The three steps; each throws DatabaseError on failure.
    void openTable();
    void copyData();
    void saveXml();
    // The copy and save steps in one pass that keeps no rows: each record
    // goes to the packet as soon as it is read. The packet's bytes are those
    // of the two steps.
    void copyAndSaveXml();

    // Whether convert() keeps the rows for display (the window's grids) or
    // streams them into the packet (the command line). Kept by default.
    void setKeepRows(bool keep) { keepRows_ = keep; }

    // Closes the table and empties the new packet, so that a further
    // conversion starts afresh.
    void close();

    // All three steps for `folder`; false with the client's text on failure.
    bool convert(const QString &folder, QString *error = nullptr);

    bool tableActive() const { return table_.Active(); }
    // The records as the table delivered them and the rows of the packet.
    const QList<AddressCardRow> &tableRows() const { return tableRows_; }
    const QList<AddressCardRow> &packetRows() const { return packetRows_; }
    QString packetPath() const;

private:
    template<typename Take> void forEachRecord(Take &&take);
    DatabaseError saveError(const QString &reason) const;

    TffServerEngine engine_;
    ReadOnlyTable table_;
    QString folder_;
    QList<AddressCardRow> tableRows_;
    QList<AddressCardRow> packetRows_;
    bool keepRows_ = true;
};
