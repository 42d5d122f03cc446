#pragma once
// The song in finished format: one slot table with the control stream in
// slot 0 and the chord, note and verse streams behind it, plus the song's
// texts and the options of merging, transposition and layout.
#include "songs/model/song_streams.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Program-wide word of song irregularities; steps only set bits.
extern uint32_t LiedDiagnose;

constexpr int LiedSlotAnzahl = 101; // slots 0..100
constexpr int kLastSongSlot = LiedSlotAnzahl - 1;

// A list of streams that does not own them; an index outside the list throws.
template<class S> class TStreamListe {
public:
    int Count() const { return int(FList.size()); }
    S *GetItems(int index) const { return FList.at(std::size_t(index)); }
    void SetItems(int index, S *s) { FList.at(std::size_t(index)) = s; }
    S *operator[](int index) const { return GetItems(index); }
    void Add(S *s) { FList.push_back(s); }
    void Clear() { FList.clear(); }

private:
    std::vector<S *> FList;
};

using TNotenStreams = TStreamListe<TNotenStream>;
using TTextStreams = TStreamListe<TTextstream>;

struct TNotenZeile {
    int32_t first = 0, last = 0;
};

struct TNotenZeilen {
    int32_t Count = 0;
    std::array<TNotenZeile, LiedSlotAnzahl> Items{};
};

enum class LiedStreamArt { Steuer, Noten, Akkord, String, Text };

class TLiedImFertigFormat {
public:
    TLiedImFertigFormat();
    virtual ~TLiedImFertigFormat();
    TLiedImFertigFormat(const TLiedImFertigFormat &) = delete;
    TLiedImFertigFormat &operator=(const TLiedImFertigFormat &) = delete;

    std::string WiederholungsSchema;
    std::string WiederholungsSchemaText;
    std::string Systemschema;
    bool AllabreveOhneTakt = false;
    bool MehrSilbenProBalken = false;
    bool TextInVoltenklammernNichtDuplizieren = false;
    int32_t Transponierung = 0;
    uint8_t TaktstrichTyp = 0;
    int32_t EnharmonischeVerw = 0;
    std::string saveDateiname;
    int32_t AnzahlStimmen = 0;

    // The slot table; the object owns every stream in it.
    std::array<std::unique_ptr<TLiedStream>, LiedSlotAnzahl> Streams;

    TNotenStreams NotenStreams;
    TTextStreams TextStreams;
    TNotenZeilen NotenZeilen;

    std::string Titel, Nummer, Dichter, Copyright, Anweisungen, Credit;
    bool MehrSysteme = false;
    TMusicTyp MusicTyp;
    bool Wk3Alt = false;
    bool CapWk3Alt = false;
    bool MitRandSoll = false, MitRandIst = false;
    bool Voltenklammern = false;

    // Always the stream in slot 0 (none when the slot is empty or holds
    // another kind).
    TSteuerStream *SteuerStream() const;

    void SetzeSteuerStream(std::unique_ptr<TSteuerStream> ASteuerStream);
    void SetzeSpezialstreams();
    void SetzeKlammerTaktAngabe();
    void UnsichtbareLoeschen();
    bool StreamIs(int n, LiedStreamArt art) const;
    int32_t KlammerBeginn(int32_t EndeStaffNr, int kti) const;

    // Typed slot access: none when the slot is empty or of another kind.
    TNotenStream *NotenStreamIn(int n) const;
    TTextstream *TextStreamIn(int n) const;
    TAkkordStream *AkkordStreamIn(int n) const;
    // The number of slots 1.. in use before the first empty one.
    int BelegteSlots() const;
};

// Kind test of a stream, derived kinds included (a verse stream is also a
// string stream).
bool StreamIstArt(const TLiedStream *s, LiedStreamArt art);
