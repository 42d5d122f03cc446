#pragma once
// Column-wise operations on the finished song shared by the merge, the
// transposition, the layout and the drawing.
#include "songs/model/finished_song.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

using TTaktstrichTypSet = std::bitset<256>;

// 1 single, 2 double/final/repeats, 3 invisible, 0 none or unknown.
int TaktstrichStaerke(uint8_t TsTyp);
bool TaktstrichSichtbar(const TTaktstrich &t);
// After removing the first "<v>" and "</v>": begins with "1".."9" or "@".
bool IstStrophenziffer(const std::string &silbe);
// Step class of a diatonic position, 0..6 for any position.
int StufeVon(int32_t p);
void FuelleTabelle7(std::array<uint8_t, 7> &t, uint8_t wert);
void LeereTabelle64(std::array<uint8_t, 64> &t);

class TLiedImFertigFormatUtil : public TLiedImFertigFormat {
public:
    static bool TaktstrichGleich(const TTaktstrich &Taktstrich1, const TTaktstrich &Taktstrich2);
    bool TaktstricheDavor(int itemNr);
    bool TaktstricheDanach(int itemNr);
    bool TaktstricheDavorTyp(int itemNr, const TTaktstrichTypSet &TSTS);
    bool TaktstricheDanachTyp(int itemNr, const TTaktstrichTypSet &TSTS);
    bool WiederholungSpezial(int itemNr);

    void WiederholungenVerschieben();
    void WiederholungenNotenZuSteuer();
    void WiederholungenAusSteuerRaus();
    void WiederholungenSammeln();
    void ExplKeinerEliminieren();

    void BindeboegenHalteboegenBalken();
    void Clear();

    void SchraegstrichVerschieben();
    void AtemzeichenVerschieben();
    void StrophenziffernHozizontal();
    void StrophenziffernVertikal();
    void LoescheKeineStrophenziffer();

protected:
    // Note streams of slots 1 up to the first empty slot, in slot order.
    std::vector<TNotenStream *> notenStreamsInSlots() const;
};
