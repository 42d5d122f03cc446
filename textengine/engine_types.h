#pragma once
// The small records the engine and everything above it pass around: verse
// addresses and ranges, the work descriptor with its feature flags, display
// templates and link descriptions.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------
// Verse addresses

using TQuadByte = std::array<uint8_t, 4>;

struct TStelle {
    uint8_t U = 255; // work slot in the running program's repository
    uint8_t B = 255; // book, in the work's own numbering
    uint8_t K = 255; // chapter (255: the whole book)
    uint8_t V = 255; // verse (255: the whole chapter)

    // The four bytes as one big-endian number: the sort order of passages.
    constexpr uint32_t Schluessel() const
    {
        return (uint32_t(U) << 24) | (uint32_t(B) << 16) | (uint32_t(K) << 8) | uint32_t(V);
    }

    constexpr bool Equ(const TStelle &St2) const { return Schluessel() == St2.Schluessel(); }
    constexpr bool Grg(const TStelle &St2) const { return Schluessel() >= St2.Schluessel(); }
    constexpr bool Gr(const TStelle &St2) const { return Schluessel() > St2.Schluessel(); }
    constexpr bool Kl(const TStelle &St2) const { return Schluessel() < St2.Schluessel(); }
    constexpr bool Klg(const TStelle &St2) const { return Schluessel() <= St2.Schluessel(); }

    constexpr void Assign(uint8_t AU, uint8_t AB, uint8_t AK, uint8_t AV)
    {
        U = AU;
        B = AB;
        K = AK;
        V = AV;
    }
    constexpr void Assign(const TQuadByte &Value) { Assign(Value[0], Value[1], Value[2], Value[3]); }
    // The first four bytes; missing bytes leave their field alone.
    void Assign(const uint8_t *Value, size_t Count);

    static constexpr TStelle Create(uint8_t AU, uint8_t AB, uint8_t AK, uint8_t AV)
    {
        TStelle s;
        s.Assign(AU, AB, AK, AV);
        return s;
    }

    constexpr TQuadByte AlsQuadByte() const { return {U, B, K, V}; }
    constexpr bool IstUndefiniert() const { return Schluessel() == 0xFFFFFFFFu; }

    friend constexpr bool operator==(const TStelle &a, const TStelle &b) { return a.Equ(b); }
    friend constexpr auto operator<=>(const TStelle &a, const TStelle &b)
    {
        return a.Schluessel() <=> b.Schluessel();
    }
};
static_assert(sizeof(TStelle) == 4);
using PStelle = TStelle *;

// All four bytes 255: an empty or deleted entry, an unset address.
inline constexpr TStelle kStelleUndefiniert{};

struct TStellenBereich {
    TStelle Von;
    TStelle Bis;

    static constexpr TStellenBereich Create(const TStelle &AVon, const TStelle &ABis)
    {
        return TStellenBereich{AVon, ABis};
    }
    constexpr bool IstUndefiniert() const { return Von.IstUndefiniert() && Bis.IstUndefiniert(); }
    friend constexpr bool operator==(const TStellenBereich &, const TStellenBereich &) = default;
};
static_assert(sizeof(TStellenBereich) == 8);
using PStellenBereich = TStellenBereich *;

inline constexpr TStellenBereich kStellenBereichUndefiniert{};

// Reads "BBKK" or "BBKK-VV" (each pair one less than the number it stands
// for); U is left alone. A verse part that is no number sets error 62.
void StelleAusNummerntext(const QString &Text, TStelle &St);

// ---------------------------------------------------------------------------
// Feature flags of a work

enum TTextausgabenIst : uint8_t {
    tisGrosseTa = 0,
    tisReserviert1 = 1,
    tisReserviert2 = 2,
    tisReserviert3 = 3,
    tisReserviert4 = 4,
    tisUebersetzungsDlg = 5,
    tisStelleBKV = 6,
    tisUnicode = 7,
    tisEvt2 = 8,
    tisKonGeteiltMitAusgabe1 = 9,
    tisKonGeteiltMitAusgabe2 = 10,
    tisVerweissuche = 11,
    tisHauptBibelsuche = 12,
    tisGriechischsuche = 13,
    tisAutoVerweise = 14,
    tisHatGrafik = 15,
    tisHatHtml = 16,
    tisHatLieder = 17,
    tisHatLiederAkkorde = 18,
    tisEinstLiedErweitert = 19,
    tisReserviert20 = 20,
    tisGrafikDrucken = 21,
    tisOlbRus = 22,
    tisEingabeGriechisch = 23,
    tisEingabeHebraeisch = 24,
    tisErlaubtNebenfenster = 25,
    tisErlaubtRtfKompakt = 26,
    tisStellenId = 27,
    tisNVerweisBibel = 28,
    tisKonAbBw1 = 29,
    tisHtmlTitle = 30,
    tisHilfeStd = 31,
    tisHilfeExtraHlp = 32,
    tisHilfeExtraEwf = 33,
    tisFontSILGreek = 34,
    tisFontSILHebr = 35,
    tisFontSILGreekT = 36,
    tisFontSILHebrT = 37,
    tisFontFrakspec = 38,
    tisFontAusgabe39 = 39,
    tisFontVeskSp1 = 40,
    tisFontWingdings = 41,
    tis3SyncPlus = 42,
    tis3Zahlen = 43,
    tis3HatLemm = 44,
    tis3HatAbsaetze = 45,
    tisAktiv = 46,
    tis2TtEvt = 47,
    tis2Vorlagenzuordnung = 48,
    tis2EvtHeader = 49,
    tis2Apokryphen = 50,
    tis2Ansi = 51,
    tis2MitTvz = 52,
    tis2Kodiert = 53,
    tis2BegriffErw = 54,
    tis2StelleNDef = 55,
    tis2FremdParSt = 56,
    tis2NoStelle = 57,
    tis2EigNotizen = 58,
    tis2Stichwort = 59,
    tis2NSynchronize = 60,
    tis2Griechisch = 61,
    tis2Hebraeisch = 62,
    tis2TextlayoutAusgabe = 63,
    tis2KBuchliste = 64,
    tis2EBuchliste = 65,
    tis2SBuchliste = 66,
    tis2VindalKon = 67,
    tis2Sauber = 68,
    tis2ParStGanz = 69,
    tis2NeuBaxP1 = 70,
    tis2NichtCodeSeg = 71,
    tis3OlbTypTsk = 72,
    tis3OlbTypImportNT = 73,
    tis3OneFilePerBook = 74,
    tis3Dummy = 75,
    tis3FontAusgabe76 = 76,
    tis4Adress = 77,
    tis4Termin = 78,
    tis4Dummy = 79,
};

inline constexpr int kTextausgabenIstAnzahl = 80;

// The 10-byte set: flag n is bit (n mod 8) of byte (n div 8).
struct TTextausgabenIstSet {
    std::array<uint8_t, 10> Bytes{};

    constexpr bool Enthaelt(int n) const
    {
        if (n < 0 || n >= kTextausgabenIstAnzahl)
            return false;
        return (Bytes[size_t(n / 8)] >> (n % 8)) & 1;
    }
    constexpr void Einschliessen(int n)
    {
        if (n >= 0 && n < kTextausgabenIstAnzahl)
            Bytes[size_t(n / 8)] |= uint8_t(1u << (n % 8));
    }
    constexpr void Ausschliessen(int n)
    {
        if (n >= 0 && n < kTextausgabenIstAnzahl)
            Bytes[size_t(n / 8)] &= uint8_t(~(1u << (n % 8)));
    }
    static constexpr TTextausgabenIstSet Aus(std::initializer_list<int> flags)
    {
        TTextausgabenIstSet s;
        for (int f : flags)
            s.Einschliessen(f);
        return s;
    }
    friend constexpr bool operator==(const TTextausgabenIstSet &, const TTextausgabenIstSet &) = default;
};
static_assert(sizeof(TTextausgabenIstSet) == 10);

// ---------------------------------------------------------------------------
// Work descriptor

enum class TTyp : uint8_t { OneFile, OneFilePerBook };
using enum TTyp;

using TAuszeichnung = std::array<char, 2>;

// One word index (concordance) of a work.
struct TKonDesc {
    uint8_t ATyp = 0;
    uint8_t TTyp = 0;
    uint8_t MinWortLen = 0; // shortest indexed word
    TAuszeichnung Auszeichnung{'\0', '\0'};
    uint32_t Textarten = 0; // text kinds indexed
    uint32_t Flags = 0;
};

inline constexpr int kKompnameMax = 12;
inline constexpr int kTextkuerzelMax = 8;
inline constexpr int kLangnameMax = 58;
inline constexpr int kKonDescAnzahl = 20;

// The descriptor of one text work. The short strings keep their capacities as
// constants above; in memory they are plain strings.
struct TBibDesc {
    int32_t BibNr = 0;
    TTextausgabenIstSet Ist;
    uint8_t Sprache = 0;
    uint8_t BMin = 0;
    uint8_t BMax = 0;
    TTyp Typ = OneFile;
    uint8_t VRes = 0;    // spare verse slots when the verse index is built
    uint8_t Urheber = 0; // rights holder
    uint32_t Textarten = 0;
    uint8_t BawAnz = 0; // number of word indexes
    QString Kompname;    // file stem of the work's files, key of its class
    QString Textkuerzel;
    QString LName;
    std::array<TKonDesc, kKonDescAnzahl> KonDesc{};

    QString Name() const { return Kompname; }
    QString Langname() const { return LName; }
};
using PBibDesc = TBibDesc *;

// Fixed Bible numbers.
inline constexpr int32_t kBibNrReferenz = 0;      // "referenz.bax"
inline constexpr int32_t kBibNrKirchenjahr = 136; // church-year module
inline constexpr int32_t kBibNrDatenModulStart = 140;
inline constexpr int32_t kBibNrKarten = 346; // map module
inline constexpr int32_t kBibNrKeine = 99999;

// ---------------------------------------------------------------------------
// Further shared types

enum class TTestament : uint8_t { tmtNT, tmtAT, tmtAp, tmtWo, tmtUndef };
using enum TTestament;

enum class TBibPfadeIndex : uint8_t {
    exData,
    exInst,
    exAlt1,
    exAlt2,
    exWerk1,
    exWerk2,
    exWerk3,
    exWerk4,
    exWerk5,
    exWerk6,
    exAndere,
    exGen,
    exEigen,
    exExe,
    exUndefined,
};
using enum TBibPfadeIndex;
inline constexpr int kBibPfadeAnzahl = 15;
using TBibPfade = std::array<QString, kBibPfadeAnzahl>;

enum class TBigTvzInfo : uint8_t { bmiPfad, bmiDatei, bmiText };
using enum TBigTvzInfo;

enum class TypSC : uint8_t {
    azUndefiniert,
    azStelle,
    azStichwort,
    azBegriff,
    azVerweis,
    azInfo,
    azCursor,
    azMaushand,
    azTest,
    azHtml,
};
using enum TypSC;

enum class TAkkModeFuerB : uint8_t { SingleBIsBb, SingleBIsH };
using enum TAkkModeFuerB;
enum class TAkkModeOutB : uint8_t { BbH, BbB, BH };
using enum TAkkModeOutB;

struct TAkkordModeFlags {
    bool AlterationHoch = false;
    bool AlterationLang = false;
    bool MollKlein = false;
    bool ZusatzHoch = false;
    bool BasstonKlein = false;
    TAkkModeOutB AkkModeOutB = BbH;
};
static_assert(sizeof(TAkkordModeFlags) == 6);

struct TTextinfoParameter {
    TStelle Stelle;
    QString Wort;
};

using TAnzBib = uint8_t;        // a work slot 0..255
using TReihenfolgeNr = uint8_t; // 0..3

// A list of Bible numbers.
class IBibNrListe {
public:
    virtual ~IBibNrListe() = default;
    virtual int32_t GetItems(int Index) const = 0;
    virtual void SetItems(int Index, int32_t Value) = 0;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual int IndexOf(int32_t BibNr) const = 0;
    virtual void Delete(int Index) = 0;
    virtual int Add(int32_t BibNr) = 0;
};

// A translation order.
class IReihenfolge : public IBibNrListe {};

using TReihenfolgen = std::array<std::shared_ptr<IReihenfolge>, 4>;

// Marker of the widget a link belongs to.
class IVerweisinfoWidget {
public:
    virtual ~IVerweisinfoWidget() = default;
};

// ---------------------------------------------------------------------------
// Display template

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

// ---------------------------------------------------------------------------
// Link description

struct TVerweisInfo {
    uint16_t cm = 0; // command or message number the link triggers
    TypSC tc = azUndefiniert;
    int32_t AnzTyp = 5;
    QChar VTyp;          // 'W', 'D', 'S', 'B', or the codes 134, 165, 9312
    char TextArt = '\1'; // text kind
    TStelle AufSt;       // passage where the link was found
    TStelle St = TStelle::Create(0, 255, 255, 255);
    int32_t BibNr = 0;
    QString FText;
    QString Zusatz1;
    QString Beschreibung;
    int32_t PosX = 0;
    int32_t PosY = 0;
    uint8_t Vn = 0;
    IVerweisinfoWidget *Widget = nullptr;
    bool isTitel = false;
    bool Zusatzinfo = false;
    bool AutomatischeInfoVerweiseGrafikAussetzen = false;
    bool AutomatischeInfoVerweiseKarteAussetzen = false;

    void Clear();
    void DeleteFirstFromText();
    bool ChangeAll(const QString &Sub, const QString &New);
    bool Elim(const QString &Sub);
    void Delete(int Index, int Count);
    void SetzeFText(const QString &S) { FText = S; }
    QChar FTextZeichen(int I) const;
    void SetzeFTextZeichen(int I, QChar C);
    bool SetzeFTextMitTyp(const QString &S);
    void PositionAusFText();
};

// ---------------------------------------------------------------------------
// Language state and additional passage information

class TLowLang {
public:
    static QString Sprachkuerzel;        // current interface language code
    static const TBibDesc *SprachDesc;   // current language descriptor
    static QString KuerzelAnhandSprachkomponenteDesc(const TBibDesc &Desc);
};

class TCustomZusatzInfosListe {
public:
    virtual ~TCustomZusatzInfosListe() = default;
    virtual int Anzahl() const { return 0; }
    virtual QString Bezeichnung(int I) const { return {}; }
    virtual QString Items(int I, const TStelle &St) const { return {}; }
    virtual void ZusatzVerweisBearbeiten(QString &S) {}
};

// Program-wide texts set at start-up.
extern QString GlobalNotizZeichen;
extern QString GlobalDialogSchriftName;
extern uint8_t GlobalDialogSchriftZeichensatz;
