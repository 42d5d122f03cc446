#pragma once
// Texts by number, as in the language tables: each line is nine decimal
// digits (the number with leading zeros) followed directly by the text.

#include <QString>
#include <QStringList>
#include <cstdint>

class TIntStr {
public:
    TIntStr() = default;

    // The text of number n; empty when n is absent.
    QString Strings(int32_t n) const;
    QString Text() const;
    // Replaces all lines and sorts them by their numbers.
    void SetText(const QString &text);
    void SetLines(QStringList lines);
    qsizetype Count() const { return FIntStrInternal.size(); }

private:
    QStringList FIntStrInternal; // sorted by the first nine characters only
};
