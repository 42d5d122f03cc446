#pragma once
// The descriptor of a text work with its 80 feature flags and word-index
// descriptions, the fixed Bible numbers, the search paths of a work and the
// language state of the interface.

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>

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
    tisFontNSS = 39,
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
    friend constexpr bool operator==(const TTextausgabenIstSet &,
                                     const TTextausgabenIstSet &) = default;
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
    QString Kompname;   // file stem of the work's files, key of its class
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
    exOLB,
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

class TLowLang {
public:
    static QString Sprachkuerzel;      // current interface language code
    static const TBibDesc *SprachDesc; // current language descriptor
    static QString KuerzelAnhandSprachkomponenteDesc(const TBibDesc &Desc);
};
