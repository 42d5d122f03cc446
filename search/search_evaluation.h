#pragma once
// What the search dialog evaluates, without its controls: passages, terms,
// notes and category fields into a result through the Bible handler. Every
// failure stays in the last error for the dialog to show.

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/verse_address.h"

#include <QString>

#include <cstdint>
#include <vector>

class IErgebnis;
class TNotizen;

enum TSuchenArt : uint8_t { ermitteln = 0, nachschlagen = 1 };

// The notes search text is a record field of 250 characters.
inline constexpr int kNotizSuchtextMax = 250;

struct TTextartenWahl {
    bool Normal = true;
    bool Uebers = false;
    bool Stichw = false;
    bool Anderes = false;
};
// The index kinds of the four text-kind boxes: $12, $20, $04, $40 for
// editions with text kinds, else $02.
uint32_t BegriffTextarten(bool VindalKon, const TTextartenWahl &W);

struct TBegriffSuche {
    QString Begriff;
    QString Bereich; // empty when the range field is disabled
    uint8_t U = 0;
    TSuchenArt Art = ermitteln;
    bool Stellen = true;
    TTextartenWahl Textarten;
    // Ticked and possible.
    bool Verweissuche = false;
    bool Bibelzielsuche = false;
    bool Griechischsuche = false;
    bool Hebraeisch = false;
};

// The passage mode: an empty text means the whole edition.
void StellenErmittelnStelle(TBibHandler &H, const QString &Text, const TStelle &Default, uint8_t U,
                            int Kv, IErgebnis &Erg);
// The term mode without category fields: 75 when nothing is found while
// determining; any error gets the edition's name as its text, and with the
// reference search becomes 83.
void StellenErmittelnBegriff(TBibHandler &H, const TBegriffSuche &S, IErgebnis &Erg);
// The notes mode: the notes of N that contain the text, ANDed with the range
// when there is one; the source reads "Notizen(" + text + ")". A text longer
// than the record takes is cut to its 250 characters.
void StellenErmittelnNotizen(TBibHandler &H, TNotizen *N, const QString &Text, bool Sensitiv,
                             int Hervorhebung, const QString &Bereich, uint8_t U, int Kv,
                             IErgebnis &Erg);

struct TKategorieWert {
    uint32_t KonNr = 1;
    bool Wortliste = false;
    QString Text;
};
// The category fields: every filled field in its own word index (or as a
// passage for index 0), ANDed; 75 when nothing is left, 226 for a passage
// category that names more than one passage.
void StellenErmittelnKategorien(TBibHandler &H, const std::vector<TKategorieWert> &Felder,
                                const TStelle &Default, uint8_t U, bool Stellen, int Kv,
                                IErgebnis &Erg);
