#pragma once
// The operator commands of the search dialog: what each one writes into a
// term field, for left-to-right and for Hebrew (right-to-left) input.

#include <QString>

#include <array>

struct TOperatorKommando {
    int Code;
    const char16_t *Caption;
    const char16_t *Hint;
    const char16_t *Beschreibung;
};

// The frame's buttons, top to bottom.
extern const std::array<TOperatorKommando, 10> kOperatorKommandos;

// The word-list frame's hand-over: no button of its own.
inline constexpr int kOperatorWortliste = 107;
inline constexpr int kOperatorDatei = 105;

// Rebuilds Text by Code; Wert is the chosen file for 105 and the handed-over
// value for 107. False (Text as it was, but emptied when Leeren is set) for a
// code outside the table and for 105 without a file. Left-to-right input is
// trimmed afterwards, Hebrew input is not.
bool OperatorText(QString &Text, int Code, bool Hebraeisch, bool Leeren, const QString &Wert);
