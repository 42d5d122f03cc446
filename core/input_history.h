#pragma once
// The remembered entries of an input field: newest first, at most MaxLen,
// kept in a section of the main settings file as "History0", "History1", ...

#include <QString>
#include <QStringList>

class THistoryList {
public:
    THistoryList() = default;

    int MaxLen() const { return FMaxLen; }
    // Values outside 1..100 are ignored; a smaller maximum drops the oldest.
    void SetMaxLen(int Value);

    // Moves s to the top; equal entries (ignoring case) go away.
    void AddString(const QString &s);

    // Through the main settings file; IniName is not used.
    void SaveToIni(const QString &IniName, const QString &IniSection) const;
    void LoadFromIni(const QString &IniName, const QString &IniSection);

    const QStringList &Strings() const { return FStrings; }
    int Count() const { return int(FStrings.size()); }
    void Clear() { FStrings.clear(); }

private:
    QStringList FStrings;
    int FMaxLen = 10;
};
