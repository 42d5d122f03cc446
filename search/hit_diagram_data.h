#pragma once
// The numbers of the hit diagram: for a search result, how its passages
// spread over the books of the result's work, absolute and per hundred verses.

#include "core/vocabulary/verse_address.h"

#include <array>
#include <cstdint>

class IErgebnis;

inline constexpr int kDiagrammBuecher = 92; // book numbers 0..91, 1..91 used

class TDiagrammData {
public:
    TStelle DiaSt = kStelleUndefiniert;
    // Counts are size_t: a result may hold more passages than 16 bits count.
    std::array<size_t, kDiagrammBuecher> AnzVorkommenProBuch{};
    std::array<int32_t, kDiagrammBuecher> AnzStellenGesammtProBuch{};
    std::array<double, kDiagrammBuecher> VorkommenProBuchRelativ{};
    size_t MaxAnzVorkommen = 100;
    int64_t GesammtAnzStellen = 0;
    size_t GesamtAnzVorkommen = 0;
    double MaxAnzVorkommenRelativ = 0;
    uint8_t BMin = 0, BMax = 0, BAnz = 0;
    bool IstEinheit = false;

    // The book range of the work in DiaSt's slot.
    void SameInitLoad();
    // Nothing for a result without passages or without a loaded work.
    void Berechnen(const IErgebnis &Erg);
};
