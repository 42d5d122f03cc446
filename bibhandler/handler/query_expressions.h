#pragma once
// Search expressions of the concordance query: words and masks joined by
// operators, loosest first
//
//   "&" (optionally with a digit n: within n verses)   AND across verses
//   blank                                                AND within the verse
//   ";"                                                  OR
//   "!" and "^"                                          AND NOT
//
// with parentheses, phrases in single (order) and double quotes (exact), the
// prefixes "%" (lemma), "§" (name list), "~" (case-sensitive), "µ"/"µµ"
// (thematic field), "@" (word check), and the special operands
// "#bereich(a-b)" (index words a to b) and "#datei(name)" (a passage-list
// file). Each operator splits its range at its last occurrence outside
// parentheses and quotes. The evaluation lives in TKonHandler
// (KonkordanzAbfrage); these are its limits and its file-operand permission.

#include "bibhandler/handler/bib_handler.h"

#include <QString>

// Longer expressions and deeper nesting are refused with error 10 instead of
// running the recursive evaluation out of stack.
inline constexpr int kAusdruckMaxLaenge = 1000;
inline constexpr int kAusdruckMaxTiefe = 64;

// Option flags of one operand.
inline constexpr int kOptLemma = 1;
inline constexpr int kOptNamenliste = 2;
inline constexpr int kOptGrossKlein = 4;
inline constexpr int kOptWoerter = 8;
inline constexpr int kOptThematisch = 16;
inline constexpr int kOptThematischWeit = 32;

// The calling thread's permission for "#datei" operands.
TDateiOperand dateiOperandErlaubnis();
// Grants a permission for the lifetime of the object (for a term the user
// typed: TDateiOperand::AuchAbsolut), then restores the previous one.
class TDateiOperandFreigabe {
public:
    explicit TDateiOperandFreigabe(TDateiOperand Erlaubnis);
    ~TDateiOperandFreigabe();
    TDateiOperandFreigabe(const TDateiOperandFreigabe &) = delete;
    TDateiOperandFreigabe &operator=(const TDateiOperandFreigabe &) = delete;

private:
    TDateiOperand FVorher;
};

// The folder plain "#datei" names are looked up in (the passage-list
// folder); set by the program at start-up, empty by default.
extern QString GlobalStellenlistenOrdner;

// The file a "#datei" operand may read under the permission, or empty (the
// operand is refused).
QString dateiOperandPfad(const QString &Name, TDateiOperand Erlaubnis);
