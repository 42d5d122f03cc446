#pragma once
// Merges the independently built note, chord and verse streams of a song
// into one column grid and fits the verse syllables to the note columns.
#include "songs/model/song_utilities.h"

#include <cstdint>
#include <string>
#include <vector>

// Set when a partner verse line could not be added because the slot table
// was full; the song is then merged without partner lines.
constexpr uint32_t LiedDiagnoseSlotsVoll = 0x1000;

class TLiedImFertigFormatMischer : public TLiedImFertigFormatUtil {
public:
    void Mischer();
    void LeerItemsEntfernen();

    // Ticks of a note item in the grid.
    int32_t ItemDauer(const TNotenItem &it) const;

    // Steps of the driver, callable on their own.
    void Taktstrichpositionen();
    void ZusammenRueckenBalken();
    void Zeitraster();
    void Laengenausgleich();
    // Verse placement of one group of slots; Ende grows with partner lines.
    void GruppeMischen(int Start, int &Ende);

private:
    struct Gruppe;
    bool istVers(int slot) const;
    bool istNoten(int slot, int stimme) const;
    bool musterA(int p, int &i) const;
    bool musterB(int p, int &i) const;
    bool musterC(int p, int &i) const;
    bool musterD(int p, int &i) const;
    bool musterE(int p, int &i) const;
    bool musterF(int p, int &i) const;
    bool musterG(int p, int &i) const;
    int versLauf(int p) const; // last slot of the run of verse streams from p

    void teile(std::size_t stimme, int c, const std::vector<int> &stimmen,
               std::vector<bool> &erschoepft);
    bool nimmt(Gruppe &g, int c, uint8_t &zustand);
    void voltenDuplizieren(Gruppe &g);
    void schemaErweitern(Gruppe &g, int &ende);
    bool partnerEinfuegen(Gruppe &g, int &ende);
    void silbenVerteilen(Gruppe &g, int start, int &ende);
    void fuellerEinfuegen(TTextstream &t, int c);
    void spalteEinfuegen(int c, int vorlage);
};
