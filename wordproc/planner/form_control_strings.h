#pragma once
// The control strings of service forms: the search, explanation and choice
// lines that the form generator writes into the fields of a form and that
// the word processor's field actions evaluate later. A line is "$", a kind
// letter, "|" and "|"-separated parameters key "=" value ("%b=Eingangslied").

#include <QString>

#include <array>

// The data of one value slot of a form element; empty means not given.
struct TSuchangaben {
    QString feldtyp;
    QString auto_; // "1" marks the slot as automatic
    QString beschriftung;
    QString textausgabe;
    QString ziel;
    QString aktion;
    QString text;
    QString form;
    QString steuerinfo;
    QString proprium;
    QString kategorien; // "|" before each category
    QString Ergebnis;

    // Every field but text and Ergebnis emptied.
    void Leeren();
};

// Slots 0-9 search, 10-19 explanation, 20-29 choice.
inline constexpr int kSucheAnzahl = 30;
inline constexpr int kErklaerungErster = 10;
inline constexpr int kAuswahlErster = 20;
using TSuchangabenFeld = std::array<TSuchangaben, kSucheAnzahl>;

// The control string of a slot (its Ergebnis); empty for a slot without any
// parameter. Kuerzel is the edition a slot with a target and no edition
// searches; Nr the slot's number (slot 0 with a target is automatic).
QString SteuerstringBauen(const TSuchangaben &S, int Nr, const QString &Kuerzel);

// The value after "|" Schluessel "=" up to the next "|" or the end; empty
// when the key does not occur.
QString HoleSteuerParameter(const QString &S, const QString &Schluessel);
// As HoleSteuerParameter; every "|" Schluessel "=" value is taken out of S.
QString NimmSteuerParameter(QString &S, const QString &Schluessel);

// The parts of a control string.
struct TSteuertext {
    QString Beschriftung; // "%b", taken out
    QString Hinweis;      // "%h"
    QString Textausgabe;  // "%t", taken out
    QString Form;         // "%f"
    QString Ziel;         // "%z", taken out
    QString Info;         // "%i"
    QString Referenz;     // "referenz"
    QString Steuerinfo;   // "%si"
    QString Proprium;     // "%proprium"
};
void ZerlegeSteuertext(QString &S, TSteuertext &Teile);

// The kind letter: the character after a leading "$"; "S" for a text that
// does not start with "$"; a blank for a text of one character or less.
QString HoleKategorieKennung(const QString &S);
// A "$" line: its edition ("%t"), taken out. Another text of more than one
// character: the first "|"-separated word of its first 255 characters, and
// every "|%t=" followed by that word taken out. Else empty.
QString HoleTitelParameter(QString &S);

// --- the tag language of the form parts --------------------------------------------

// "<" Name ">" anywhere in the line.
bool HatOeffnendenTag(const QString &Zeile, const QString &Name);
// The trimmed line without the first opening and the first closing tag of
// the name, trimmed again.
QString TagInhalt(const QString &Zeile, const QString &Name);
