#include "converter/program/norvex_conversion.h"

#include <QDir>

const QString kNorvexTableName = QStringLiteral("Adresskartei");
const QString kNorvexPacketName = QStringLiteral("Adresskartei.xml");

NorvexConversion::NorvexConversion() : table_(engine_) {}

NorvexConversion::~NorvexConversion() { table_.Close(); }

QString NorvexConversion::packetPath() const
{
    QString path = folder_;
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + kNorvexPacketName;
}

void NorvexConversion::openTable() { table_.Open(folder_, kNorvexTableName); }

void NorvexConversion::copyData()
{
    tableRows_.clear();
    packetRows_.clear();
    // Each column of the packet takes the table field of the same name; a
    // field the table lacks leaves the column null.
    int source[kAddressColumns];
    for (int c = 0; c < kAddressColumns; ++c)
        source[c] = table_.FindField(addressColumnName(c));
    QList<AddressCardRow> rows;
    rows.reserve(table_.RecordCountHint());
    bool tooLong = false;
    for (table_.First(); !table_.Eof(); table_.Next()) {
        AddressCardRow &row = rows.emplace_back();
        for (int c = 0; c < kAddressTextColumns; ++c) {
            if (source[c] < 0)
                continue;
            row.texts[c] = table_.AsText(source[c]);
            tooLong = tooLong || (row.texts[c] && row.texts[c]->size() > kAddressTextWidth);
        }
        for (int c = 0; c < kAddressMarkColumns; ++c)
            if (source[kAddressTextColumns + c] >= 0)
                row.marks[c] = table_.AsBoolean(source[kAddressTextColumns + c]);
    }
    tableRows_ = rows;
    // The packet's text columns hold at most 50 characters.
    if (tooLong)
        for (AddressCardRow &row : rows)
            for (auto &t : row.texts)
                if (t && t->size() > kAddressTextWidth)
                    t->truncate(kAddressTextWidth);
    packetRows_ = std::move(rows);
}

void NorvexConversion::saveXml()
{
    QString error;
    if (!saveAddressPacket(packetPath(), packetRows_, &error))
        throw DatabaseError(
            0, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(packetPath()), error));
}

void NorvexConversion::close()
{
    table_.Close();
    tableRows_.clear();
    packetRows_.clear();
}

bool NorvexConversion::convert(const QString &folder, QString *error)
{
    close();
    setFolder(folder);
    try {
        openTable();
        copyData();
        saveXml();
    } catch (const DatabaseError &e) {
        if (error)
            *error = e.text();
        return false;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}
