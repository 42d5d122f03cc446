#pragma once
// The passage text fetcher: walks the verse list of a result, one passage
// after the other, and builds each passage's display text in the internal
// coding with its control codes: labels, quotation marks, the user's note or
// a note marker, separators. It is the base of the display model and of the
// RTF export. Everything reports through the last error; nothing raises.

#include "core/vocabulary/display_template.h"
#include "core/vocabulary/verse_address.h"
#include "textengine/lists/search_result.h"
#include "textengine/format/verse_text_buffer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class IBibStream;

// --- Style kinds (control codes 1..20) ------------------------------------------

inline constexpr uint8_t kArtNormal = 1;
inline constexpr uint8_t kArtVerweisText = 4;
inline constexpr uint8_t kArtAnmerkungText = 6;
inline constexpr uint8_t kArtZusatz = 12;     // everything the fetcher adds itself
inline constexpr uint8_t kArtNotiz = 13;      // note texts and note markers
inline constexpr uint8_t kArtSteuerinfo = 15; // control information

constexpr uint32_t ArtMaske(uint8_t Art) { return Art >= 1 && Art <= 32 ? 1u << (Art - 1) : 0; }

// The language text of style kind k (1..20): 90000 + k - 1.
QString StilArtName(int Art);

// --- Layout flags of TStil.Vers ---------------------------------------------------

inline constexpr uint16_t kVersLinie = 0x0001;          // "&Linie nach Vers"
inline constexpr uint16_t kVersLeerzeile = 0x0002;      // "L&eerzeile nach Vers"
inline constexpr uint16_t kVersStelle = 0x0004;         // "E&xtra Stellenangabe"
inline constexpr uint16_t kVersListOnly = 0x0008;       // "Stellen nur aus Liste"
inline constexpr uint16_t kVersMarkWord = 0x0010;       // "Wörter markieren"
inline constexpr uint16_t kVersNotizen = 0x0020;        // "&Notizen"
inline constexpr uint16_t kVersStelleNach = 0x0040;     // "Nach dem Text"
inline constexpr uint16_t kVersOhneUmbruch = 0x0080;    // "Ohne Zeilenwechsel"
inline constexpr uint16_t kVersKlammern = 0x0100;       // "Mit Klammern"
inline constexpr uint16_t kVersAnfuehrung = 0x0200;     // "Anführungszeichen"
inline constexpr uint16_t kVersAusgabe = 0x0400;        // "Angabe der Textausgabe" (RTF export)
inline constexpr uint16_t kVersKommentar = 0x0800;      // "Kommentar" (text-display widget)
inline constexpr uint16_t kVersZusammen = 0x1000;       // "&Zusammenfassen"
inline constexpr uint16_t kVersAbsaetze = 0x2000;       // "Absätze als Textblock"
inline constexpr uint16_t kVersOhneZusatzinfo = 0x4000; // "Zusatzinformationen" not ticked

// --- The template as it is stored: 209 bytes -------------------------------------

inline constexpr int kStilBytes = 209;
// The record as it lies in memory (numbers little-endian, short strings as a
// length byte and ANSI characters; bytes past the length are zero).
QByteArray StilAlsBytes(const TStil &S);
// False when fewer than 209 bytes are given; S is unchanged then.
bool StilAusBytes(QByteArrayView Bytes, TStil &S);

// --- Text description --------------------------------------------------------------

enum TSchriftLage : uint8_t { slNormal, slHoch };

struct TTextBeschreibung {
    char XbArt = 1;    // style kind 1..20
    uint8_t XbAtr = 0; // bit 0 bold, bit 1 italic
    char XbSchA = '0'; // script letter, '0' = the normal font
    TSchriftLage XbLage = slNormal;
    uint8_t XbLine = 0; // line bits 0..7
    uint8_t XbBack = 0; // background bits 0..7
    uint8_t XbZus = 0;  // bit 0: dot under the run
    bool XbR2L = false;
    bool XbEinzug = false;
    bool XbAbsatz = false;
    uint32_t XbMaske = 1; // 1 shl (XbArt - 1)

    friend bool operator==(const TTextBeschreibung &, const TTextBeschreibung &) = default;
};

// --- Walking state -----------------------------------------------------------------

struct TStNr {
    TStelle St;
    int32_t SLNr = 0;
    TStilZusSt ZusSt;   // context verses still to pass before and after
    bool IsZus = false; // the passage closes a group: separators follow
};

// Program-wide availability flags of the main window that the display reads;
// the main window keeps them up to date.
extern bool GlobalVfgTxDarZSt; // context verses may be shown
extern bool GlobalVfgWordMark; // search words are marked in listed passages only

class TGetObj {
public:
    TGetObj();
    virtual ~TGetObj();
    TGetObj(const TGetObj &) = delete;
    TGetObj &operator=(const TGetObj &) = delete;

    // Back to the state after construction.
    void Init();
    void InitMitEinerStelle(const TStelle &ASt, const TStil &AStil);
    // A fetcher for the one passage ASt, rewound to it.
    static std::unique_ptr<TGetObj> CreateMitEinerStelle(const TStelle &ASt, const TStil &AStil);

    const TStil &Stil() const { return FStil; }
    void SetStil(const TStil &AStil);
    QString StilBez() const { return FStil.Bez; }
    void SetStilBez(const QString &S);

    void TakeList(const IErgebnis &AErg);
    void Load(IBibStream &S);
    void Store(IBibStream &S) const;

    // --- walking ---
    void BestimmeRealZusSt();
    void GetStart();
    void GetStelleStart();
    void ZusaetzlicheStellenVorBeginn(TStNr &N);
    void ZusaetzlicheStellenNachBeginn(TStNr &N);
    bool GetBereichAndKonvert(TStellenBereich &SB, int Nr);
    void MyNextVers(TStNr &Akt);
    void MyPrevVers(TStNr &Akt);
    void KonvertSt(TStelle &St) const;
    TStelle Konvertiert(const TStelle &St) const
    {
        TStelle r = St;
        KonvertSt(r);
        return r;
    }

    // --- text ---
    void GetTextV(bool &FlNextVers);
    void HoleGanzeStelle(TTextUni &Daten, const TStelle &St, uint8_t Linie);
    void ErstelleStellenangabe(const TStelle &St, QString &S);
    void NVString(TTextUni &Buf);
    void Umkodieren();

    static void TextBeschreibungClear(TTextBeschreibung &TB);
    static void TextBeschreibungSetArt(TTextBeschreibung &TB, uint8_t Art);
    // True when Next was consumed as the code's argument.
    static bool TextBeschreibungSet(TTextBeschreibung &TB, char16_t Code, char16_t Next);
    static bool TextBeschreibungSet(TTextBeschreibung &TB, char Code, char Next);

    // --- fields ---
    TStil FStil;
    std::shared_ptr<IErgebnis> ErgSL;
    TStilZusSt RealZusSt;
    TStNr goAkt;
    TTextUni RohDaten;
    uint8_t AndereUebers = 0;
    bool StilListOnly = false;
    bool StilMarkWord = false;
    bool StilStelle = false;
    bool StilZusammen = false;
    bool StilVerseZus = false;
    bool IstFuerTransfer = false;
    int32_t TakeListZaehler = 0;
    TStNr TmpStNr;
    bool MitNotizZeichen = false;
    TTextUni VBuf;
    TTextUni TmpBuf;
    bool ZurNaechstenStelle = false;

protected:
    TOperatorenStellenListe *liste() const;
    void myNextVersListOnly(TStNr &Akt);
    void myPrevVersListOnly(TStNr &Akt);
    // One step of the walk through the listed passages only, with the context
    // verses around each entry, forward or back; Akt changes only without
    // an error, error 14 past the first or last entry.
    void stepListOnly(TStNr &Akt, bool forward);
    // Moves Nr to the next (or previous) entry of l to show, and n to where
    // the walk enters it: its first verse moved back by the leading context,
    // or its last verse moved on by the trailing context. False with error 14
    // when there is none.
    bool enterNeighbourEntry(TOperatorenStellenListe &l, int32_t &Nr, bool forward, TStNr &n);
    // Appends the pair or code that ends a block, unless the text ends one.
    void blockendeSicherstellen(TTextUni &Daten, const TStelle &St);
    void notizAnhaengen(TTextUni &Daten, const QString &N, const TStelle &St);
};

// --- Notes as the display reads them --------------------------------------------------
// The display's view of the notes store: empty texts and no highlights while
// no store is loaded.
QString DisplayNotizText(const TStelle &St);
bool DisplayNotizDa(const TStelle &St);
QString DisplayHervorString(const TStelle &St);
bool DisplayNotizenGeladen();
