/*
 * Walks a table forward through an engine cursor and converts the fields of the current record to
 * text or booleans. First and Next fill the one buffer record_, and the field readers decode from
 * it, so their results belong to the record last fetched. They need an open table and a record
 * that was fetched, that is, eof_ must be false. Engine errors reach the caller as DatabaseError
 * with the client's wording.
 */
#include "converter/program/read_only_table.h"

#include "converter/engine/engine_errors.h"
#include "core/code_pages.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// what() carries the text as UTF-8, while text_ keeps the QString for display.
DatabaseError::DatabaseError(int code, const QString &text)
    : std::runtime_error(text.toStdString()), code_(code), text_(text)
{}

// Codes without a wording of their own keep the engine's message.
QString clientErrorText(const TableEngineError &error)
{
    switch (error.code()) {
    case msgTableNotFound:
        return QStringLiteral("Table does not exist.");
    case msgNotATableFile:
        return QStringLiteral("Cannot open file.");
    case msgOlderFormat:
        return QStringLiteral("The file could not be opened because it is a FlashFiler 1.0 file.");
    case msgNewerVersion:
        return QStringLiteral("The table cannot be opened because it was created with a newer "
                              "version of FlashFiler.");
    case msgNotADataBlock:
        return QStringLiteral("FF SERVER ERROR: Block read from file is not a data block");
    case msgOpenFailed:
        return QStringLiteral(
            "FF SERVER ERROR: File could not be opened. File may be in use by another process.");
    default:
        return error.message();
    }
}

// Runs `f` and hands back its result, translating TableEngineError alone. Calls may nest, as when
// Open runs First: a DatabaseError from the inner call passes through the outer one unchanged.
template<typename F> auto ReadOnlyTable::guarded(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const TableEngineError &e) {
        throw DatabaseError(e.code(), clientErrorText(e));
    }
}

ReadOnlyTable::ReadOnlyTable(TffServerEngine &engine) : engine_(engine) {}

ReadOnlyTable::~ReadOnlyTable() { Close(); }

void ReadOnlyTable::Open(const QString &folder, const QString &tableName)
{
    Close();
    guarded([&] {
        // With no index name given, the walk follows index 0.
        cursor_ = engine_.OpenCursor(folder, tableName, {}, 0, TffOpenMode::ReadOnly,
                                     TffShareMode::Shared);
        // The buffer must have the full record length before First lets the cursor write into it.
        record_.assign(cursor_->recordLength(), 0);
        First();
    });
}

// May be called repeatedly, and Open and the destructor rely on that. The engine takes over the
// cursor, and eof_ becomes true so that a loop on it ends.
void ReadOnlyTable::Close()
{
    if (cursor_)
        engine_.CloseCursor(std::move(cursor_));
    cursor_.reset();
    eof_ = true;
}

// Any result but resultOk ends the walk, such as 8706 after the last record.
void ReadOnlyTable::fetch(int result) { eof_ = result != resultOk; }

void ReadOnlyTable::First()
{
    if (!cursor_)
        return;
    guarded([&] {
        // The cursor is set before the first record, so the NextRecord that follows delivers that
        // record. In an empty table it sets eof_ at once.
        cursor_->SetToBegin();
        fetch(cursor_->NextRecord(record_.data()));
    });
}

void ReadOnlyTable::Next()
{
    if (!cursor_ || eof_)
        return;
    guarded([&] { fetch(cursor_->NextRecord(record_.data())); });
}

qsizetype ReadOnlyTable::RecordCountHint()
{
    if (!cursor_)
        return 0;
    return guarded([&]() -> qsizetype {
        const TffFileInfo &fi = cursor_->table().baseFile();
        // The count is capped by the number of slots the file has room for, so that a caller
        // reserving memory by it stays within the file's size: 65536 bytes with slots of 100 allow
        // at most 655. A slot size of 0 gives 0.
        const uint64_t most = fi.slotSize ? fi.fileSize / fi.slotSize : 0;
        return static_cast<qsizetype>(std::min<uint64_t>(cursor_->GetRecordCount(), most));
    });
}

int ReadOnlyTable::FieldCount() const { return cursor_ ? cursor_->dictionary().fieldCount() : 0; }

QString ReadOnlyTable::FieldName(int i) const { return cursor_->dictionary().field(i).name; }

int ReadOnlyTable::FindField(const QString &name) const
{
    return cursor_ ? cursor_->dictionary().fieldByName(name) : -1;
}

std::optional<QString> ReadOnlyTable::AsText(int field)
{
    return guarded([&]() -> std::optional<QString> {
        QByteArrayView text8;
        // Fields that can be viewed as 8-bit text are converted straight from the record buffer;
        // the others go through GetField and its kinds.
        if (ffFieldText8(cursor_->dictionary(), field, record_.data(), text8))
            return ansiToUnicode(text8);
        const TffFieldValue v = cursor_->GetField(field, record_.data());
        switch (v.kind) {
        case TffFieldValue::Null:
            return std::nullopt;
        case TffFieldValue::Boolean:
            return v.boolean ? QStringLiteral("True") : QStringLiteral("False");
        case TffFieldValue::Signed:
            return QString::number(v.integer);
        case TffFieldValue::Unsigned:
            return QString::number(v.unsignedValue);
        case TffFieldValue::Float:
            // Fifteen significant digits are what a double holds reliably, so 0.1 comes out as
            // "0.1" without a tail of rounding digits.
            return QString::number(v.number, 'g', 15);
        case TffFieldValue::Text8:
        case TffFieldValue::Bytes:
            return ansiToUnicode(v.bytes);
        case TffFieldValue::Text16:
            return v.text;
        case TffFieldValue::BlobNumber:
            return ansiToUnicode(cursor_->GetBlobField(field, record_.data()));
        case TffFieldValue::Date: {
            int y = 0, m = 0, d = 0;
            // A day number that gives no valid date is treated as null.
            if (!ffDayNumberToDate(static_cast<int32_t>(v.integer), y, m, d))
                return std::nullopt;
            return QDate(y, m, d).toString(QStringLiteral("dd.MM.yyyy"));
        }
        case TffFieldValue::Time: {
            int h = 0, m = 0, s = 0;
            ffSecondsToTime(static_cast<int32_t>(v.integer), h, m, s);
            return QTime(h, m, s).toString(QStringLiteral("HH:mm:ss"));
        }
        case TffFieldValue::DateTime: {
            // The value counts days from 30 December 1899, with the time of day as the fraction:
            // 1.5 gives "31.12.1899 12:00:00". One day is 86400000 milliseconds.
            const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
            return base.addMSecs(static_cast<qint64>(v.number * 86400000.0))
                .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        }
        }
        return std::nullopt;
    });
}

// Like AsText, but writes into the caller's string, so that its memory can serve again for the
// next record. False means null and leaves `out` as it was; an empty 8-bit text returns true.
bool ReadOnlyTable::TextInto(int field, QString &out)
{
    QByteArrayView text8;
    const bool narrow = guarded(
        [&] { return ffFieldText8(cursor_->dictionary(), field, record_.data(), text8); });
    if (narrow) {
        // Every byte of the code page is one character.
        out.resize(text8.size());
        QChar *to = out.data();
        for (qsizetype i = 0; i < text8.size(); ++i)
            to[i] = QChar(ansiCharToUnicode(static_cast<uint8_t>(text8[i])));
        return true;
    }
    std::optional<QString> text = AsText(field);
    if (!text)
        return false;
    out = std::move(*text);
    return true;
}

// Booleans and integers are decided by value, with any integer but 0 true. Other kinds are judged
// by their AsText form, where null and empty text both give no value.
std::optional<bool> ReadOnlyTable::AsBoolean(int field)
{
    const TffFieldValue v = guarded([&] { return cursor_->GetField(field, record_.data()); });
    switch (v.kind) {
    case TffFieldValue::Null:
        return std::nullopt;
    case TffFieldValue::Boolean:
        return v.boolean;
    case TffFieldValue::Signed:
        return v.integer != 0;
    case TffFieldValue::Unsigned:
        return v.unsignedValue != 0;
    default:
        break;
    }
    const std::optional<QString> text = AsText(field);
    if (!text || text->isEmpty())
        return std::nullopt;
    // The whole text must match an English or German word or its first letter, in either case:
    // "JA" is true and "n" is false, while "yes" matches nothing and raises the error below.
    for (const char *t : {"true", "ja", "t", "j"})
        if (text->compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *f : {"false", "nein", "f", "n"})
        if (text->compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return false;
    throw DatabaseError(0, QStringLiteral("'%1' is not a valid boolean value for field '%2'")
                               .arg(*text, FieldName(field)));
}
