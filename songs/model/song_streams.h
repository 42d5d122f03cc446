#pragma once
// A song is a set of parallel streams: item i of every stream belongs to
// column i of the music. Texts are 8-bit Windows-1252 bytes (std::string);
// short strings keep at most 255 bytes.
#include "core/vocabulary/base_object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Ticks of a whole note: divisible by every tuplet the scores use.
constexpr int32_t TicksGanzeNote = 5765760;
// A bar without a usable length.
constexpr int32_t TaktOhneLaenge = 2147483647;

// Cuts an 8-bit text to the room of a short string.
std::string liedKurztext(const std::string &s, std::size_t room = 255);

enum TTaktStrichPos : uint8_t { Tganz, Toben, Tmitte, Tunsichtbar };
enum TTaktStrichStift : uint8_t { tssNormal, tssGestrichelt, tssGepunktet };

struct TTaktstrich {
    uint8_t TsTyp = 0;
    TTaktStrichPos TsPos = Tganz;
    TTaktStrichStift TsStift = tssNormal;
};

struct TTakt {
    std::array<uint16_t, 5> Nenner{};
    std::array<uint16_t, 5> Zaehler{};
    std::array<uint8_t, 5> NotationTyp{};
    std::array<uint8_t, 5> ZeigeTakt{};
};

struct TVKlammer {
    bool vpStart = false;
    bool vpStop = false;
    std::string Text;
    bool Offen = false;
};

struct TNewLine {
    bool Now = false;
    int32_t Xnow = 0, Ynow = 0, Xend = 0, YStaveDist = 0;
};

enum TKlammerTaktItem : uint8_t {
    ktiGeschweift,
    ktiBalken,
    ktiLinie,
    ktiTaktstrich,
    ktiMensurstrich
};

// A set of TKlammerTaktItem.
struct TKlammerTaktSet {
    uint8_t bits = 0;
    bool has(int k) const { return k >= 0 && k < 8 && (bits & (1u << k)) != 0; }
    void add(TKlammerTaktItem k) { bits |= uint8_t(1u << k); }
    void remove(TKlammerTaktItem k) { bits &= uint8_t(~(1u << k)); }
    bool empty() const { return bits == 0; }
    bool operator==(const TKlammerTaktSet &) const = default;
};

struct TKlammerTaktAngabe {
    TKlammerTaktSet Start, Mitte, ktaStop;
    bool operator==(const TKlammerTaktAngabe &) const = default;
};

struct TSteuerItem {
    int32_t xdistleft = 0, xdistright = 0, xdleft = 0, xdright = 0, yoffset = 0;
    TTaktstrich TaktstrichDavor;
    TTaktstrich Taktstrich;
    TTakt Takt;
    uint16_t Tonart = 0;
    TVKlammer VKlammer;
    bool NeueTonart = false;
    bool NeuerTakt = false;
    TNewLine NewLine;
    bool LinksBuendig = false, AnyStrophenZiffer = false, VollerText = false, HalberText = false;
    int32_t AnzahlTSIn = 0, AnzahlTSInText = 0;
};

enum TExplVorzType : uint8_t {
    exvzCalc,
    exvzHide,
    exvzShow,
    exvzShowErinnerung,
    exvzShowVersetzung
};

enum TSMSType : uint8_t { tpNone = 0, tpStart = 1, tpStop = 2, tpMiddle = 3, tpSingle = 4 };

enum TBPosDir : uint8_t { bpdAuto, bpdAbove, bpdBelow };

struct TBPos {
    TSMSType Kind = tpNone;
    int32_t SingleX = 0;
    bool DottedImpl = false, DottedExpl = false;
    TBPosDir BPosDir = bpdAuto;
    int32_t XPos = 0, YPos = 0, XCPos = 0, YCPos = 0;
    int32_t XPosCalc = 0, YPosCalc = 0, XCPosCalc = 0, YCPosCalc = 0;
};

struct THXYPos {
    int32_t XHPos = 0, YHPos = 0, Dir = 0;
};

struct THBowData {
    uint8_t Kind = 0; // bit value 1: a tie begins, 4: a tie ends
    THXYPos HXYPosStart, HXYPosStop;
};

struct TBar {
    TSMSType Kind = tpNone;
    int32_t XPos = 0, YPos = 0, X2Pos = 0, Y2Pos = 0;
};

struct TNIole {
    std::string number;
    int32_t dir = 0;
    bool Sichtbar = false;
    uint8_t Nenner = 0, Zaehler = 0;
    bool Klammer = false;
    TSMSType Kind = tpNone;
    int32_t XPos = 0, YPos = 0, X2Pos = 0, Y2Pos = 0;
};

struct TSchluessel {
    uint8_t SchlTyp = 0;
    int8_t Oktavierung = 0;
    bool Klammer = false;
    bool operator==(const TSchluessel &) const = default;
};

struct TKlammer {
    bool Kind = false;
    char Left = 0, Right = 0;
};

enum TFermateItem : uint8_t { fmOben, fmUnten, fmKlammer };
struct TFermate {
    uint8_t bits = 0;
    bool has(TFermateItem f) const { return (bits & (1u << f)) != 0; }
    void add(TFermateItem f) { bits |= uint8_t(1u << f); }
    bool empty() const { return bits == 0; }
};

enum TSchriftArt : uint8_t { Capella, Normal, Sonder };

// A free text on a note item; the list belongs to the item.
struct TGrafText {
    int32_t XPos = 0, YPos = 0;
    TSchriftArt Schriftart = Capella;
    bool Grundschlagnote = false;
    std::string TextInhalt;
    std::unique_ptr<TGrafText> PNext;

    TGrafText() = default;
    TGrafText(const TGrafText &) = delete;
    TGrafText &operator=(const TGrafText &) = delete;
    // Frees the rest of the list without recursion, however long it is.
    ~TGrafText()
    {
        while (PNext)
            PNext = std::move(PNext->PNext);
    }
};

struct TNote {
    int32_t TonHoehe = 0;
    int8_t Alteration = 0;
    int32_t XKopfOffset = 0;
    TExplVorzType ExplVorzeichen = exvzCalc;
    bool VorzeichenGeklammert = false;
    bool nGeklammert = false;
    bool nBracket = false;
    bool nHalbeGroesse = false;
    bool SpaetUnsichtbar = false;
};

constexpr int MaxNotenKoepfe = 16;

struct TNotenItem {
    int32_t NotenAnzahl = 0;
    uint8_t NotenLaenge = 0;
    uint8_t Punktierung = 0;
    uint8_t Kopfform = 0;
    bool HalbeGroesse = false;
    TExplVorzType ExplVorzeichen = exvzCalc;
    bool ErinnerungsVorz = false;
    bool Unsichtbar = false;
    uint8_t ExplHals = 0;
    int32_t XHalsOffset = 0;
    TBPos BBow;
    THBowData HBow;
    TBar Bars;
    TNIole NIole;
    TSchluessel Schluessel;
    bool NeuerSchluessel = false;
    TNewLine NewLine;
    TFermate Fermate;
    bool Atemzeichen = false;
    bool HochKomma = false;
    std::unique_ptr<TGrafText> TextElement; // first of the item's free texts
    bool ZusammenRuecken = false;
    TKlammer Geklammert;
    std::array<TNote, MaxNotenKoepfe> Note{}; // heads 0 .. NotenAnzahl-1
    int32_t TaktLaenge = 0;
    TTaktstrich TaktstrichDavor;
    TTaktstrich Taktstrich;
    TVKlammer VKlammer;

    TNotenItem() = default;
    // Copies carry their own copy of the free-text list.
    TNotenItem(const TNotenItem &o);
    TNotenItem &operator=(const TNotenItem &o);
    TNotenItem(TNotenItem &&) = default;
    TNotenItem &operator=(TNotenItem &&) = default;

    // Appends a free text at the end of the list.
    void AddText(std::unique_ptr<TGrafText> t);
    int TextCount() const;
};

// The longest text of one place of a chord box, in bytes.
constexpr int kChordBoxTextLength = 10;

struct TAkkordKasten {
    std::string vorne, oben, unten; // at most kChordBoxTextLength bytes each
    std::array<int32_t, kChordBoxTextLength + 1> vornelength{}, obenlength{}, untenlength{};
};

struct TAkkordItem {
    // [row 0..1][place 0..2]
    std::array<std::array<TAkkordKasten, 3>, 2> Inhalt{};
    int32_t Laenge = 0;
    TNewLine NewLine;
};

struct TTextItem {
    std::string Str;
    int32_t xdist = 0, ypos = 0;
    TNewLine NewLine;
    bool Bow = false, KeineStrophenziffer = false;
};

enum TMusicTypD : uint8_t { mtCap, mtXml };
enum TMusicTypXs : uint8_t { mtxNone, mtxFinale, mtxAmadeus };
enum TMusicTypXf : uint8_t { mtxfNone, mtxfSorte1, mtxfSorte2, mtxfSorte3 };

struct TMusicTyp {
    TMusicTypD d = mtXml;
    TMusicTypXs xs = mtxNone;
    TMusicTypXf xf = mtxfNone;
};

// The shared default items; valid between InitLowDefItems and DoneLowDefItems
// (they are made on first use as well, so engine code works without the
// main window).
extern const TSteuerItem &StandardSteuerItem;
extern const TNotenItem &StandardNotenItem;
extern const TAkkordItem &StandardAkkordItem;
extern const TTextItem &StandardTextItem;
extern const TVKlammer LeereVKlammer;

void InitLowDefItems();
void DoneLowDefItems();

// The song layout's own exceptions: a calculation that finds no line break
// and a failure while drawing.
class ELiededitException : public ETavroException {
public:
    using ETavroException::ETavroException;
};
class ELeCalcWarning : public ELiededitException {
public:
    using ELiededitException::ELiededitException;
};
class ELeDrawWarning : public ELiededitException {
public:
    using ELiededitException::ELiededitException;
};

// ---------------------------------------------------------------------------
// Streams

class TLiedStream {
public:
    virtual ~TLiedStream() = default;
    bool Unsichtbar = false;

    virtual int Count() const = 0;
    // Removes the item at index; throws std::out_of_range for an invalid one.
    virtual void Delete(int index) = 0;
};

template<class Item> class TLiedStreamOf : public TLiedStream {
public:
    int Count() const override { return int(FItems.size()); }
    void Delete(int index) override
    {
        check(index);
        FItems.erase(FItems.begin() + index);
    }
    Item *Add(std::unique_ptr<Item> item)
    {
        FItems.push_back(std::move(item));
        return FItems.back().get();
    }
    Item *Add(const Item &item) { return Add(std::make_unique<Item>(item)); }
    Item *Insert(int index, std::unique_ptr<Item> item)
    {
        if (index < 0 || index > Count())
            throw std::out_of_range("list index out of bounds");
        FItems.insert(FItems.begin() + index, std::move(item));
        return FItems[index].get();
    }
    Item *Insert(int index, const Item &item)
    {
        return Insert(index, std::make_unique<Item>(item));
    }
    Item *Last() { return FItems.empty() ? nullptr : FItems.back().get(); }
    // Puts a new item at index; the caller receives the old one.
    std::unique_ptr<Item> Replace(int index, std::unique_ptr<Item> item)
    {
        check(index);
        std::swap(FItems[index], item);
        return item;
    }
    // Direct access for an index known to be valid.
    Item &At(int index)
    {
        check(index);
        return *FItems[index];
    }
    const Item &At(int index) const
    {
        check(index);
        return *FItems[index];
    }

protected:
    void check(int index) const
    {
        if (index < 0 || index >= Count())
            throw std::out_of_range("list index out of bounds");
    }
    bool inRange(int index) const { return index >= 0 && index < Count(); }
    std::vector<std::unique_ptr<Item>> FItems;
};

class TSteuerStream : public TLiedStreamOf<TSteuerItem> {
public:
    // Out of range: the shared default item, which callers only read.
    const TSteuerItem *GetItems(int index) const;
    // Writable item; index must be valid.
    TSteuerItem *Items(int index) { return &At(index); }
    std::unique_ptr<TSteuerItem> SetItems(int index, std::unique_ptr<TSteuerItem> item)
    {
        return Replace(index, std::move(item));
    }
};

class TNotenStream : public TLiedStreamOf<TNotenItem> {
public:
    TNotenStream() = default;
    ~TNotenStream() override;

    std::vector<int32_t> TaktDurations;
    int32_t YStart = 0;
    int32_t Stimme = 0;
    int32_t StimmeNachAuswahl = -1;
    TKlammerTaktAngabe KlammerTaktAngabe;
    int32_t MaxFermateOben = 0, MaxFermateUnten = 0;

    // Out of range: the last item; an empty stream throws.
    TNotenItem *GetItems(int index);
    std::unique_ptr<TNotenItem> SetItems(int index, std::unique_ptr<TNotenItem> item)
    {
        return Replace(index, std::move(item));
    }
    TNotenItem *NextItem(int index);
    TNotenItem *PrevItem(int index);
};

class TAkkordStream : public TLiedStreamOf<TAkkordItem> {
public:
    uint16_t Nenner = 0;
    int32_t YStart = 0;

    const TAkkordItem *GetItem(int index) const;
    TAkkordItem *Item(int index) { return &At(index); }
    std::unique_ptr<TAkkordItem> SetItem(int index, std::unique_ptr<TAkkordItem> item)
    {
        return Replace(index, std::move(item));
    }
};

class TStringStream : public TLiedStreamOf<TTextItem> {
public:
    int32_t YStart = 0;

    const TTextItem *GetItem(int index) const;
    TTextItem *Item(int index) { return &At(index); }
    std::unique_ptr<TTextItem> SetItem(int index, std::unique_ptr<TTextItem> item)
    {
        return Replace(index, std::move(item));
    }
    std::string GetString(int index) const;
    void SetString(int index, const std::string &s);
    void Add(const std::string &s);
    void Insert(int index, const std::string &s);
};

class TTextstream : public TStringStream {
public:
    std::string ErsteStrophenZiffer;
    int32_t AnzahlStrophenZiffer = 0;
    bool NachNoten = false;
    bool VomMischer = false;

    // One item holding the empty string.
    static std::unique_ptr<TTextstream> CreateStream();
    // The syllables of a verse text: "", the label, then one item per token.
    static std::unique_ptr<TTextstream> CreatePChar(const std::string &strophe);
};

// ---------------------------------------------------------------------------
// Routines

int32_t NotenDauer(uint8_t NotenLaenge, uint8_t Punktierung, uint8_t TupletDivisor,
                   int32_t TaktLaenge, bool IstPause, uint8_t TupletFaktor);

bool NoteNimmtSilbe(TNotenStream &NotenStream, uint8_t &Zustand, int Index,
                    bool MehrSilbenProBalken);

bool TaktGleich(const TTakt &A, const TTakt &B);

// Sorts heads erster..letzter (0-based, inclusive) highest first, stable.
void NotenSortieren(int Erster, int Letzter, std::array<TNote, MaxNotenKoepfe> &Noten);
