#pragma once
// Working data of one word-index generation run (private to the engine).

#include "core/vocabulary/verse_address.h"
#include "core/vocabulary/work_descriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

struct TTextAnsi;
struct TTextUni;

struct TBawGenWort {
    uint32_t Nr = 0;
    uint32_t Anzahl = 0;
    uint32_t Offset = 0; // 0: no list
    uint32_t Gefuellt = 0;
};

// The distinct words of a run, each held once and found by its bytes; a
// word's number stays the same for the whole run. The bytes lie in blocks
// that never move, and each word is a QByteArray over them without a count
// of its own: handing a word on copies no bytes and touches no counter, and
// changing such a copy makes it a word of its own.
class TBawGenWortTabelle {
public:
    static constexpr uint32_t kKein = UINT32_MAX;

    TBawGenWortTabelle();
    ~TBawGenWortTabelle();
    TBawGenWortTabelle(const TBawGenWortTabelle &) = delete;
    TBawGenWortTabelle &operator=(const TBawGenWortTabelle &) = delete;

    // Hash is what Streuwert gives for Wort.
    static uint32_t Streuwert(QByteArrayView Wort);
    uint32_t Finden(QByteArrayView Wort) const { return Finden(Wort, Streuwert(Wort)); }
    uint32_t Finden(QByteArrayView Wort, uint32_t Hash) const;
    // The number of Wort, a new one for a word not held yet; Daten gets the
    // table's bytes of it.
    uint32_t Eintragen(QByteArrayView Wort) { return Eintragen(Wort, Streuwert(Wort)); }
    uint32_t Eintragen(QByteArrayView Wort, uint32_t Hash, const char **Daten = nullptr);
    // Asks the memory for the place of a word soon to be looked up.
    void Vormerken(uint32_t Hash) const
    {
        if (!FPlaetze.empty())
            __builtin_prefetch(&FPlaetze[Hash & (FPlaetze.size() - 1)]);
    }
    const QByteArray &Wort(uint32_t Nr) const { return FWoerter[Nr]; }
    uint32_t Anzahl() const { return uint32_t(FWoerter.size()); }

private:
    struct Platz {
        uint32_t Hash = 0;
        uint32_t Nr = 0;             // word number + 1, 0 for a free place
        const char *Daten = nullptr; // the word's bytes, its length before them
    };
    const Platz *platz(QByteArrayView Wort, uint32_t Hash) const;
    void wachsen();
    const char *ablegen(QByteArrayView Wort);

    std::vector<QByteArray> FWoerter;
    std::vector<Platz> FPlaetze;
    std::vector<std::unique_ptr<char[]>> FBloecke;
    char *FFrei = nullptr;
    size_t FRest = 0;
};

// What a run knows of one word of its table.
struct TBawGenEintrag {
    uint32_t Kurz = TBawGenWortTabelle::kKein; // the word cut to the index's length
    uint32_t Anzahl = 0;                       // occurrences in the current pass-1 range
    int32_t Index = -1;                        // its number in the index (pass 3)
    int8_t Stop = -1;                          // in the stop list; -1 not asked yet
};

// The word numbers of a run in text order, two bytes each while the run has
// fewer than 65535 words (memory a fresh process pays for page by page).
class TBawGenVorkommen {
public:
    void reserve(size_t n) { FKlein.reserve(n); }
    void push_back(uint32_t Nr)
    {
        if (!FBreit && Nr < 65535 && FKlein.size() < FKlein.capacity()) {
            FKlein.push_back(uint16_t(Nr));
            return;
        }
        anhaengen(Nr);
    }
    uint32_t operator[](size_t i) const { return FBreit ? FGross[i] : FKlein[i]; }
    size_t size() const { return FBreit ? FGross.size() : FKlein.size(); }

private:
    void anhaengen(uint32_t Nr)
    {
        if (!FBreit && Nr < 65535) {
            FKlein.push_back(uint16_t(Nr));
            return;
        }
        if (!FBreit) {
            FGross.assign(FKlein.begin(), FKlein.end());
            FKlein = {};
            FBreit = true;
        }
        FGross.push_back(Nr);
    }

    bool FBreit = false;
    std::vector<uint16_t> FKlein;
    std::vector<uint32_t> FGross;
};

// The words that reached the index of one verse, kept from pass 1 so that
// pass 4 enters them without reading the text again.
struct TBawGenVers {
    TStelle St;
    uint32_t Ende = 0; // end of the verse's words in Vorkommen
};

struct TBawGenData {
    int Pass = 0;
    uint8_t KonNr = 0;
    TKonDesc Kon;
    uint8_t BMin = 0;
    uint8_t BMax = 0;
    QSet<QByteArray> Stopliste;
    int MinWortLen = 0;
    int64_t WoerterGezaehlt = 0;
    int LaengsteLaenge = 0;
    QByteArray LaengstesWort;
    int64_t VerseGelesen = 0;
    uint8_t BibelstellenUebers = 0;
    // The passage being indexed: the verse read (or replayed) right now.
    TStelle Stelle = kStelleUndefiniert;
    QStringList Lemmaliste;
    // The next line of Lemmaliste (one line a verse) and the pass it counts in.
    qsizetype LemmaIndex = 0;
    int LemmaPass = 0;
    bool SpezialMarke = false;

    // Descriptor facts tested once per run.
    bool ZahlenInWorten = false; // tis3Zahlen and TTyp 4
    bool Unicode = false;        // tisUnicode

    // Words of the run and the counts of the current pass-1 range.
    TBawGenWortTabelle Tabelle;
    std::vector<TBawGenEintrag> Eintraege;
    std::vector<uint32_t> Bereich; // the words counted in the current range
    // The word handed on to WortZaehlen or WortStelleEintragen right now,
    // as the table holds it (kKein: none).
    uint32_t Hinweis = TBawGenWortTabelle::kKein;
    // The bytes handed on with it (shared with the table): a word that still
    // points there is unchanged.
    const char *HinweisDaten = nullptr;

    // Pass 1 keeps every verse's words for pass 4 when it walks the same
    // verses as pass 4 would; Aufgezeichnet is false when it could not.
    bool Aufzeichnen = false;
    bool Aufgezeichnet = false;
    TBawGenVorkommen Vorkommen;
    std::vector<TBawGenVers> Verse;

    // Verses whose text of the indexed kinds holds letters or digits, and
    // the words counted from them over all ranges.
    int64_t VerseMitWoertern = 0;
    int64_t WoerterGesamt = 0;

    // The words of the verse being split, gathered before they are handed
    // on so that their places in the table are asked for together.
    struct VersWort {
        uint32_t Anfang;
        uint32_t Laenge;
        uint32_t Hash;
    };
    std::vector<char> VersBytes;
    std::vector<VersWort> VersWoerter;

    // Verse buffers reused for every verse.
    std::unique_ptr<TTextUni> UniPuffer;
    std::unique_ptr<TTextAnsi> AnsiPuffer;

    // The index being built, in memory until it is complete.
    QByteArray Bild;
    std::vector<TBawGenWort> Woerter;  // in index order
    std::vector<uint32_t> WortNummern; // table number of each index word
    int32_t BegListen = 0;
    int32_t BegOffsets = 0;
    uint16_t HeadFlags = 0;

    TBawGenData();
    ~TBawGenData();

    // The longest word the index keeps (64 with Flags bit 3, else 28).
    int WortLaenge() const { return (Kon.Flags & (1u << 3)) ? 64 : 28; }
    // The table number of Wort, its entry made when new.
    uint32_t WortNummer(QByteArrayView Wort);
    // The words counted in the current pass-1 range with their counts.
    QHash<QByteArray, uint32_t> Pass1Woerter() const;
};
