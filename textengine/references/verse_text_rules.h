#pragma once
// Rules that rewrite verse text and the reference texts read from it, shared
// by the work classes of the extended chain and callable by the adapters:
// cleaning of info texts, span markings of cross-reference regions, control
// code filters for display styles, and the clean-up of reference texts before
// they are parsed.

#include "core/vocabulary/link_info.h"
#include "textengine/format/verse_text_buffer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// Whether the span markings of cross-reference regions are available (the
// shell answers from its availability table); default: not available.
extern std::function<bool()> GlobalVerwKvtVerfuegbar;
bool verwKvtVerfuegbar();

// A set of control codes 0..31: bit n stands for code n.
using TCodeMenge = uint32_t;
constexpr TCodeMenge codeMenge(std::initializer_list<int> codes)
{
    TCodeMenge m = 0;
    for (int c : codes)
        if (c >= 0 && c < 32)
            m |= TCodeMenge(1) << c;
    return m;
}

// --- Info texts ---------------------------------------------------------------
// Every "S" after a digit, "a" or "b" that is not followed by "A" or a lower
// case letter goes; the text is cut to 255 characters and trimmed.
void InfoTextEntferneS(QString &InfoString);
// Innermost bracket pairs go with their text.
void InfoTextEntferneKlammertext(TVerweisInfo &Info);
// A leading "x)" or "xy)" label goes (the text is trimmed first).
void InfoTextEntferneVerweisbuchstabe(TVerweisInfo &Info);
// The first "," goes; brackets and "-" become blanks.
void InfoTextEntferneSatzzeichenInStInfo(TVerweisInfo &Info);
// En and em dashes become "-".
void InfoTextBindestriche(QString &Verweis);
// Text between pairs of code 23, then between pairs of code 31 + "i", goes
// with its marks.
void InfoTextEntferneKursiverText(QString &InfoString);
// The clean-up of a reference read from verse text in the evt family (after
// the generic reader), unless it is additional information.
void InfoVerweisAufraeumen(TVerweisInfo &Info, int TA);

// --- Span markings -------------------------------------------------------------
// Text after a code 4 up to a following code 1, 6, 15 or 16 is wrapped in code
// 31 + "1" marks; a code 4 at the start or after code 29 opens a header in
// which nothing is marked. Unchanged while the markings are not available.
QByteArray MarkiereCode4Abschnitte(const QByteArray &S);
// The same without headers.
QByteArray MarkiereAbschnitte(const QByteArray &S);
// Writes every code 31 + "1" toggle together with the attribute code that is
// current: before an opening toggle, after a closing one.
void ToggleOrdnen(TTextAnsi &Daten);
// In FText, code 31 + a character 192..199 becomes code 31 + "1"; then every
// code 31 + "1" is removed.
void VerweisToggleNormieren(TVerweisInfo &Info);
// Code 16 + "@" becomes the notice that the edition lacks the verse.
void FehlendenTextMelden(TTextAnsi &Daten);
inline constexpr char kFehlenderTextHinweis[] =
    "Dieser Bibeltext ist in dieser Ausgabe nicht enthalten.";

// --- Control code filters --------------------------------------------------------
// Every attribute code 1..20 not in Ausnahmen is followed by code 30 + Art;
// for Art "H" the codes 8, 9 and 14 are preceded by code 31 + "<".
void AuszeichnungenFiltern(TTextAnsi &Daten, char Art, TCodeMenge Ausnahmen);
// Fraktur capitals G, M, P and the black diamond become script switches;
// every attribute code but 15 is followed by code 30 + "S".
void VersZeichenUmsetzenU(TTextUni &Daten);

// --- Reference texts before parsing ---------------------------------------------
// The clean-up of a concordance or cross-reference part: brackets, code 15
// and doubled separators become what the reference parser reads.
QByteArray ktgBibSaeubernText(const QByteArray &S);
// The same up to the separators at both ends, then without blanks and with
// "1.Mo" written "1Mo".
QByteArray VerweistextSaeubern(const QByteArray &S);
