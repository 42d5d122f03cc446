#pragma once
// The comparison of translations: up to four editions side by side in one
// HTML page, built with the synopsis generator; and the synopsis settings
// read from the program settings for both synopsis kinds.

#include "core/vocabulary/link_info.h"
#include "search/synopsis.h"

#include <QString>

#include <array>
#include <cstdint>

class TOperatorenStellenListe;

// Every field but KapitelImmer from section "Synopse"; the caller set the
// defaults first (TSynopseKfg::Init).
void SynopseKfgLesen(TSynopseKfg &Kfg);

// The largest number of single verses one comparison page shows.
inline constexpr int kVergleichMaxStellen = 2600;

struct TVergleichsseite {
    QString Html;
    QString Beschreibung; // "Vergleich Bibelübersetzungen"
    QString Zusatz;       // the short names of the columns' works joined by "-"
};

// The page for the passage list and the Bible numbers of the four columns
// (0: none; a work not loaded gives an empty column). False with the
// information box shown when the list has more single verses than allowed.
bool VergleichsseiteErzeugen(TOperatorenStellenListe &Liste, const std::array<int32_t, 4> &BibNr,
                             TVergleichsseite &Seite);

// The Gospel synopsis page of a synopsis link: "EvSyn.syn" of the link's work,
// the synopsis Bible of the settings; empty when either is missing (error 84
// set, shown and cleared for the missing Bible, unless the link was followed
// for text information).
QString SynopseZuHtml(const TVerweisInfo &Info);
