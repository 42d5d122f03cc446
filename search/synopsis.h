#pragma once
// Synopses: parallel texts side by side in up to four columns, one table row
// per group of corresponding verses, with the words the columns share marked.
// The Gospel synopsis takes its rows from the pericope file "EvSyn.syn", the
// comparison of translations from a passage list. Both are built in four
// phases: entries, texts, words, HTML.

#include "core/vocabulary/verse_address.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TOperatorenStellenListe;

struct TSynopseKfg {
    bool Perikopentitel = true;
    bool TitelStellen = true;
    bool KapitelImmer = false;
    bool Farben = true;
    int32_t MinAnzahl = 3;
    uint32_t FarbeNormal = 0x000000;
    uint32_t FarbeMtMkLk = 0xC0C0FF;
    uint32_t FarbeMtMk = 0xFFC0C0;
    uint32_t FarbeMtLk = 0xC0FFFF;
    uint32_t FarbeMkLk = 0xC0FFC0;
    uint32_t FarbeVers = 0x000000;
    uint32_t FarbeHintergrund = 0xFFFFFF;
    void Init() { *this = TSynopseKfg(); }
};

using TEvangeliumNr = uint8_t; // 1 Matthew .. 4 John
// Bit n for gospel n: Matthew 2, Mark 4, Luke 8, John 16.
using TSymEvangeliumSet = uint8_t;
constexpr TSymEvangeliumSet evangeliumBit(int Nr) { return TSymEvangeliumSet(1u << Nr); }
using TSynUebers = std::array<uint8_t, 4>; // the slot of each column, 0 for none

struct TSynEintrag {
    int32_t U = 0, B = 0, K = 0, V = 0; // V 0: no verse in this column
    bool Klein = false;                 // small print
};
struct TSynEintragZeile {
    bool GleicherBlockWieVor = false;
    std::array<TSynEintrag, 4> Spalte;
};
using TSynEintraege = std::vector<TSynEintragZeile>;

struct TSynTextZeile {
    std::array<QString, 4> Text;
};
using TSynTexte = std::vector<TSynTextZeile>;

enum class TSynErgebnisTyp : uint8_t { undefined, anfang, ende };
struct TSynErgebnis {
    TSynErgebnisTyp typ = TSynErgebnisTyp::undefined;
    int Evangelium1 = 0, Evangelium2 = 0;
    size_t WortNr1 = 0, WortNr2 = 0;
    size_t AnzahlGleich = 0;
    static TSynErgebnis CreatePar(TSynErgebnisTyp Typ, int E1, int E2, size_t W1, size_t W2,
                                  size_t Anzahl)
    {
        return {Typ, E1, E2, W1, W2, Anzahl};
    }
};
struct TSynWort {
    QString ZeichenVorher, WortOrginal, WortVergleich;
    std::vector<TSynErgebnis> Ergebnisse;
    TSymEvangeliumSet EvangeliumSet = 0;
};
using TSynFeld = std::vector<TSynWort>;
struct TSynZeile {
    std::array<TSynFeld, 4> Feld;
};
using TSynZeilen = std::vector<TSynZeile>;

// One line of a pericope block as the file gives it, in the standard
// numbering: per gospel chapter (0 filled from the line above), verse (0:
// none) and the small-print marker.
struct TPerikopenZeile {
    bool Fortsetzung = false; // "&": continues the table row of the line before
    std::array<TSynEintrag, 4> Spalte;
};
// The block of pericope ID in the text of "EvSyn.syn"; empty without one.
std::vector<TPerikopenZeile> PerikopenBlock(const QString &Tabelle, int32_t ID);
// Column titles of a Gospel synopsis from its references text.
std::array<QString, 4> SpaltentitelAusBibelstellen(const QString &Bibelstellen);

class IEvSynopse {
public:
    virtual ~IEvSynopse() = default;
    virtual void SetSynParam(uint8_t AU, const QString &ATitel, const TSynopseKfg &AKfg,
                             const QString &ABibelstellen) = 0;
    virtual QString EvSynopseHtml(const QString &ATabelle, int32_t ID) = 0;
};

class ITestableEvSynopse : public IEvSynopse {
public:
    virtual void Phase1(const QString &ATabelle, int32_t ID) = 0;
    virtual void Phase2() = 0;
    virtual void Phase3() = 0;
    virtual QString Phase4() = 0;
};

class IBibSynopse {
public:
    virtual ~IBibSynopse() = default;
    virtual void SetSynParam(uint8_t AU, const QString &ATitel, const TSynopseKfg &AKfg,
                             const QString &ABibelstellen) = 0;
    virtual QString BibSynopseHtml(TOperatorenStellenListe &Liste, const TSynUebers &Uebers,
                                   const QString &Stellentext) = 0;
};

// The data and phases both kinds share.
class TSynopseBase {
public:
    virtual ~TSynopseBase() = default;

    int32_t SynID = 1;
    std::array<bool, 4> EtwasDa{};
    uint8_t U = 0;
    QString Titel;
    QString Bibelstellen;
    TSynopseKfg Kfg;
    std::array<QString, 4> Spaltentitel;

    TSynEintraege Eintraege;
    TSynTexte Texte;
    TSynZeilen Zeilen;

    void setzeSynParam(uint8_t AU, const QString &ATitel, const TSynopseKfg &AKfg,
                       const QString &ABibelstellen);
    void phase2();
    void phase3();
    QString phase4();

    virtual QString HoleSpaltenname(int Spalte) const;
    virtual QString HoleSpaltentitel(int Spalte) const = 0;
    virtual QString HoleTitel() const = 0;
    virtual QString HoleUntertitel() const = 0;

protected:
    // The slot whose word index decides letters and comparison forms.
    virtual uint8_t wortSlot() const { return U; }
    QString versMitBezeichnung(const TSynEintrag &E, const TSynEintrag *Letzter) const;
    QString zelleHtml(const TSynFeld &Feld) const;
};

extern std::function<std::shared_ptr<IEvSynopse>()> NeueEvSynopse;
extern std::function<std::shared_ptr<IBibSynopse>()> NeueBibSynopse;
// The Gospel synopsis with its phases open for tests.
std::shared_ptr<ITestableEvSynopse> NeueTestableEvSynopse();
