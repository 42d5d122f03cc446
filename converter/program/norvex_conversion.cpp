#include "converter/program/norvex_conversion.h"

#include <QDir>
#include <QSaveFile>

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

template<typename Take> void NorvexConversion::forEachRecord(Take &&take)
{
    // Each column of the packet takes the table field of the same name; a
    // field the table lacks leaves the column null.
    int source[kAddressColumns];
    for (int c = 0; c < kAddressColumns; ++c)
        source[c] = table_.FindField(addressColumnName(c));
    // One row for every record, so that its texts keep their room.
    AddressCardRow row;
    for (table_.First(); !table_.Eof(); table_.Next()) {
        for (int c = 0; c < kAddressTextColumns; ++c) {
            if (source[c] < 0)
                continue;
            std::optional<QString> &text = row.texts[c];
            if (!text)
                text.emplace();
            if (!table_.TextInto(source[c], *text))
                text.reset();
        }
        for (int c = 0; c < kAddressMarkColumns; ++c)
            if (source[kAddressTextColumns + c] >= 0)
                row.marks[c] = table_.AsBoolean(source[kAddressTextColumns + c]);
        take(row);
    }
}

namespace {

// The packet's text columns hold at most 50 characters.
void cutToPacketWidth(AddressCardRow &row)
{
    for (auto &t : row.texts)
        if (t && t->size() > kAddressTextWidth)
            t->truncate(kAddressTextWidth);
}

} // namespace

void NorvexConversion::copyData()
{
    tableRows_.clear();
    packetRows_.clear();
    QList<AddressCardRow> rows;
    rows.reserve(table_.RecordCountHint());
    bool tooLong = false;
    forEachRecord([&](const AddressCardRow &row) {
        rows.append(row);
        for (const auto &t : row.texts)
            tooLong = tooLong || (t && t->size() > kAddressTextWidth);
    });
    tableRows_ = rows;
    if (tooLong)
        for (AddressCardRow &row : rows)
            cutToPacketWidth(row);
    packetRows_ = std::move(rows);
}

DatabaseError NorvexConversion::saveError(const QString &reason) const
{
    return DatabaseError(
        0, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(packetPath()), reason));
}

void NorvexConversion::saveXml()
{
    QString error;
    if (!saveAddressPacket(packetPath(), packetRows_, &error))
        throw saveError(error);
}

void NorvexConversion::copyAndSaveXml()
{
    tableRows_.clear();
    packetRows_.clear();
    // The packet goes to a temporary file that replaces the old one only
    // when complete: a failure on the way leaves the folder as it was, as
    // when the copy step fails before the save step.
    QSaveFile file(packetPath());
    if (!file.open(QIODevice::WriteOnly))
        throw saveError(file.errorString());
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    QByteArray out = addressPacketHead();
    out.reserve(kPiece + 4096);
    const auto write = [&] {
        if (file.write(out) != out.size())
            throw saveError(file.errorString());
        out.resize(0);
    };
    forEachRecord([&](AddressCardRow &row) {
        cutToPacketWidth(row);
        appendAddressPacketRow(out, row);
        if (out.size() >= kPiece)
            write();
    });
    out += addressPacketTail();
    write();
    if (!file.commit())
        throw saveError(file.errorString());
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
        if (keepRows_) {
            copyData();
            saveXml();
        } else {
            copyAndSaveXml();
        }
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
