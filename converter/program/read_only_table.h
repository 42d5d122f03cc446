#pragma once
// The client's view of one table: opens a folder's table read-only through
// the embedded engine, walks its records in the sequential order and hands
// out field values by name. Engine failures come out as the client's
// database error with the client's own texts.

#include "converter/engine/engine_errors.h"
#include "converter/engine/open_tables.h"

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const QString &text);
    int code() const { return code_; }
    const QString &text() const { return text_; }

private:
    int code_;
    QString text_;
};

// The client's text for an engine failure.
QString clientErrorText(const TableEngineError &error);

class ReadOnlyTable {
public:
    explicit ReadOnlyTable(TffServerEngine &engine);
    ~ReadOnlyTable();

    // Opens the table `tableName` of `folder` on its sequential index.
    void Open(const QString &folder, const QString &tableName);
    void Close();
    bool Active() const { return cursor_ != nullptr; }

    void First();
    void Next();
    bool Eof() const { return eof_; }
    // The number of records the table says it holds, bounded by what its
    // file can hold; for reserving room only.
    qsizetype RecordCountHint();

    int FieldCount() const;
    QString FieldName(int i) const;
    // -1 when the table has no such field (names compared case-blind).
    int FindField(const QString &name) const;

    // The current record's field as text (null: nullopt); BLOB memos are read
    // whole, 8-bit text is taken in the ANSI code page.
    std::optional<QString> AsText(int field);
    // The same into `out`, reusing its room; false (and `out` as it was) for null.
    bool TextInto(int field, QString &out);
    // The current record's field as a yes/no value (null: nullopt).
    std::optional<bool> AsBoolean(int field);

private:
    void fetch(int result);
    template<typename F> auto guarded(F &&f) -> decltype(f());

    TffServerEngine &engine_;
    std::unique_ptr<TffSrCursor> cursor_;
    std::vector<uint8_t> record_;
    bool eof_ = true;
};
