#pragma once
// Display templates: which text kinds a passage shows and how it is framed.

#include <QString>

#include <array>
#include <cstdint>

struct TStilZusSt {
    int32_t Vor = 0;  // verses added before
    int32_t Nach = 0; // verses added after
};

inline constexpr int kStilKlammerMax = 30;
inline constexpr int kVorlagenBezMax = 62;

struct TStil {
    uint32_t Arten = 0; // text kinds and style bits
    uint16_t Vers = 0;  // verse layout bits
    QString TextVorne;
    QString TextHinten;
    QString AngabeVorne;
    QString AngabeHinten;
    QString Bez; // template name
    TStilZusSt ZusSt;
    uint32_t Hervorhebungen = 0;
    uint32_t Unterstreichungen = 0;

    QString Bezeichnung() const { return Bez; }
};
using PStil = TStil *;
using TVorlagen = std::array<TStil, 27>;

bool StilGleich(const TStil &A, const TStil &B);
void StilFlagsAnpassen(TStil &S);
