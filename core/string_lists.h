#pragma once
// The program's text lists: the shared list handed out by the settings engine
// and the file search (`IStringList`), the list with file helpers
// (`TTavStringList`) and the list sorted by character codes (`TAsciiStringList`).

#include "core/text_codec.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>

class VStringList;
// A shared list of strings; lists handed out are held by `std::shared_ptr`.
using IStringList = std::shared_ptr<VStringList>;

class VStringList : public QStringList {
public:
    VStringList() = default;
    explicit VStringList(const QStringList &AStrings) : QStringList(AStrings) {}

    void AddStrings(const QStringList &AStrings) { append(AStrings); }
    void AddStringList(const IStringList &AList);
    void Assign(const QStringList &AStrings) { *static_cast<QStringList *>(this) = AStrings; }
    QStringList CreateStringList() const { return *this; }
    // A byte-order mark in the file wins over `Encoding`; false when the file cannot be read.
    bool LoadFromFile(const QString &FileName, TextEncoding Encoding = TextEncoding::Ansi);
    bool SaveToFile(const QString &FileName, TextEncoding Encoding = TextEncoding::Ansi) const;

    // The lines, each followed by CR LF.
    QString Text() const { return joinLines(*this); }
    void SetText(const QString &text) { Assign(splitLines(text)); }
};

inline IStringList NewStringList() { return std::make_shared<VStringList>(); }

// The result of the recursive file search: the same list under its own name.
class TFileNameList : public VStringList {};
using IFileNameList = std::shared_ptr<TFileNameList>;

// Lines compared ignoring case, exact case deciding between equal ones, so
// that identical lines always end up next to each other.
int compareTextTieBreak(const QString &a, const QString &b);

class TTavStringList : public QStringList {
public:
    TTavStringList() = default;
    explicit TTavStringList(const QStringList &lines) : QStringList(lines) {}

    static std::unique_ptr<TTavStringList> CreateFromFile(const QString &FileName);
    static std::unique_ptr<TTavStringList> CreateFromStream(QIODevice &Stream);
    // Saves the list and frees it; returns whether the file was written.
    static bool SaveToFileAndFree(std::unique_ptr<TTavStringList> &list, const QString &FileName);

    bool LoadFromFile(const QString &FileName, TextEncoding Encoding = TextEncoding::Ansi);
    void LoadFromStream(QIODevice &Stream, TextEncoding Encoding = TextEncoding::Ansi);
    bool SaveToFile(const QString &FileName, TextEncoding Encoding = TextEncoding::Ansi) const;
    void AddFromFile(const QString &FileName);

    QString Text() const { return joinLines(*this); }
    void SetText(const QString &text) { *static_cast<QStringList *>(this) = splitLines(text); }

    // Sorted ignoring case, the way the program's lists sort.
    void Sort();
    void uniq();
    void Trim();
    void LoescheLeerzeilen();
    void LoescheZeilenMitKlammeraffe();
    QString Last() const { return isEmpty() ? QString() : back(); }
    void SetLast(const QString &s);
};

// Sorting and searching by character codes, case-sensitive.
class TAsciiStringList : public QStringList {
public:
    void Sort();
    // Bisection in a sorted list: true and the index when found, else false
    // and the index where the line would go.
    bool Find(const QString &s, qsizetype &index) const;
};
