#pragma once
// The display model behind one text display control: the fetcher plus the
// table of the visible lines, the cursor, the selection, the update flags and
// the line layout. The control lays out its lines through LineCalc while it
// paints and keeps each line in ZInfo; hit testing, the caret and navigation
// read the table afterwards. Characters are measured with the font registry,
// so that layout and painting use one metrics source.

#include "core/vocabulary/link_info.h"
#include "bibhandler/display/display_markings.h"
#include "bibhandler/display/passage_text_fetcher.h"

#include "core/font_registry.h"
#include "textengine/lists/verse_list.h"

#include <array>
#include <vector>
#include <cstdint>

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint &, const TPoint &) = default;
};

enum TCursType : uint8_t { ctMarke, ctMouse };

// One laid-out line.
struct TEZInfo {
    TStelle Stelle;         // the passage, in its own work
    int32_t SLNr = 0;       // its result-list entry
    uint16_t StartDPos = 0; // index in the passage's display text
    uint16_t StartHPos = 0; // highlight-counting characters before the line
    uint16_t EzLaenge = 0;  // shown characters on the line (cursor columns)
    uint16_t NrASt = 0;     // the line's number within its passage
    TTextBeschreibung TB;   // the description at the line start
    int32_t Hoehe = 0;
    int32_t Ascent = 0;
    int32_t AscentA = 0;
    int32_t Descent = 0;
};

inline constexpr int kZInfoZeilen = 140;
using TZInfo = std::array<TEZInfo, kZInfoZeilen>;

// ZOffset from this value on means the last line of the top passage.
inline constexpr uint16_t kZOffsetLetzteZeile = 65535;
inline constexpr uint16_t kZOffsetLetzteZeileAb = 63535;

enum TSchriftArt : uint8_t {
    saNormal,
    saGrie,
    saUmsch,
    saFixed,
    saTovel,
    saBaltic,
    saOlbGrk,
    saOlbHeb,
    saOlbRus,
    saSilGreek,
    saSilHebr,
    saSilGreekT,
    saSilGreekX,
    saSilHebrT,
    saTransT,
    saVeskSp1,
    saWingdings,
    saSblGreek,
    saFraktur,
    saLeipzig,
};

// The key of a font in the registry.
struct TSchrift {
    uint8_t Nr = 1;    // style kind 1..20
    uint8_t SStil = 0; // XbAtr and 7
    TSchriftArt Art = saNormal;
    TSchriftLage SLage = slNormal;
    friend bool operator==(const TSchrift &, const TSchrift &) = default;
    // The registry's font number of this key.
    uint32_t Nummer() const
    {
        return SchriftNummer(Nr, SStil, uint8_t(Art), SLage == slHoch ? 1 : 0);
    }
};

// A break may come before index i of the text (c before, d at i).
bool ZeilenumbruchMoeglich(char16_t c, char16_t d);

// Word characters of the cursor moves: '+', A-Z, a-z and U+0080-U+00FF
// without the guillemets.
bool IstWortzeichen(char16_t c);

class TAnzObj : public TGetObj {
public:
    TAnzObj();
    ~TAnzObj() override;

    void Load(IBibStream &S);
    void Store(IBibStream &S) const;

    // The registry used for measuring; nullptr = GlobalFonts.
    void SetFonts(TMyFonts *AFonts) { FFonts = AFonts; }
    TMyFonts *Fonts() const;

    // --- cursor and layout ---
    void SetC(int32_t X, int32_t Y);
    void SetC00() { SetC(0, 0); }
    int32_t Zeilenlaenge() const;
    void DrawInitSettings();
    void DrawDone();
    void LineCalc();
    void LineToNext();
    static void TextBeschreibung2Schrift(const TTextBeschreibung &TB, TSchrift &Schrift);
    int32_t HoleCaretPos() const { return 0; }

    // Lays out the window the way a paint does: DrawInitSettings, the
    // ZOffset lines above, then lines until Hoehe pixels are filled or
    // ASize.Y lines are made (at most 140); Size.Y := the lines made.
    int Layout(TPoint ASize, int32_t Hoehe = 0x7FFFFFFF);

    // --- markings ---
    void PreProcess(const TStelle &St, const TTextUni &D_In, TTextUni &D_Out);
    void WortmarkierungenEinfuegenU(const TStelle &St, const TTextUni &D_In, TTextUni &D_Out);
    void HervorhebungEinfuegen(const TStelle &St, const TTextUni &D_In, TTextUni &D_Out);
    void AnwendermarkierungenEinfuegen(const TStelle &St, const TTextUni &D_In, TTextUni &D_Out);
    int32_t MarkierungabziehenF(int32_t CursorPos) const;
    void MarkClear();
    void MarkStart(bool SubMode, const TStelle &AVon, int32_t Nr, const TMousePos &AVonPos);
    void MarkDazu(const TStelle &NeuSt, const TMousePos &NeuPos, int32_t NeuNr);
    void MarkSingle(bool Shift, bool Strg);
    void MarkStelleWeg(const TStelle &St);
    void MarkStelleDazu(const TStelle &St);
    void CMark(bool AktShift);
    // The selection's verses get highlight kind Nr (1..5), or lose it (0:
    // every kind); then all displays are repainted. The text display's
    // commands of the same names forward here.
    void HervorhebungAnlegen(int Nr);
    void HervorhebungLoeschen(int Nr);

    // --- navigation ---
    void TakeList(const IErgebnis &AErg);
    void GotoStelle(const TStelle &NS);
    void GotoStelleMitVorSt(const TStelle &NS);
    void GoAList();
    void GoNList(int n = 1);
    void GoVList(int n = 1);
    void GoNVers();
    void GoVVers();
    void GoNZeile();
    void GoVZeile();
    void GoNKapitel();
    void GoVKapitel();
    void GoNBuch();
    void GoVBuch();
    void GoTop();
    void GoBottom();
    void KapitelAnfang();
    void KapitelEnde();
    void GoPgDn();
    void GoPgUp();
    void CheckForListOnly();
    void GoNAusg();
    void GoVAusg();
    void GoDAusg();
    void CDown();
    void CUp();
    void CFirstLine() { SetC(0, 0); }
    void CLastLine();
    void CPos1();
    void CEnde();
    void CRight();
    void CLeft();
    void WortLinks();
    void WortRechts();
    void NextVerweis();

    // --- the reference at the cursor ---
    // Text := the cursor line's passage text with its markings; P := the
    // line start, M := the start of the run at A, A := the cursor's index.
    void HoleCursorText(TTextUni &Text, int &P, int &M, int &A);
    void HoleCursorTextH(TTextUni &Text, int &P, int &M, int &H, int &A, int &R);
    void HoleVerweisBeiCaret(TVerweisInfo &Info);
    void HoleParallelVerweis(TVerweisInfo &Info);
    // Art: 1 parallel display, 2 notes display, 3 grammar explanation, 0 nothing.
    void HoleVerweisErg(int &Art, IErgebnis &Erg, const QString &S);
    void HoleParallelText(QChar c, QString &S);

    // --- fields ---
    TCursType CT = ctMarke;
    uint16_t ZOffset = 0;
    TMark Mark;
    std::array<TPoint, 2> Curs{};
    TPoint Size{5, 5};
    uint16_t LineCnt = 0;
    bool ToDraw = false;
    bool ToBalken = false;
    bool ToIndica = false;
    bool ToCursor = false;
    TTextPos Imp;
    TTextPos OldXP;
    TPoint OldCursor;
    bool OldShift = false;
    TZInfo ZInfo{};
    uint16_t Zeile = 0;
    TAME MStatus1 = nicht;
    TAME MStatus2 = nicht;
    uint16_t LC = 0;
    uint16_t P = 0;
    TEZInfo AktZ;
    TTextBeschreibung YAktTB;
    int32_t AktDP = 0;
    int32_t AktHP = 0;
    int32_t Textbreite = 0;
    int32_t Einzug = 0;
    int32_t AktBreite = 0;
    TTextUni AnzDaten;
    TAnzObj *AO = nullptr;

protected:
    void passageStatusSchritt();
    void zeilenMetrik(TSchriftDesc *Desc);
    const TEZInfo &cursorZeile() const;
    struct HervorVers {
        TStelle St;
        int32_t Von;
        int32_t Bis;
    };
    // The verses a highlight command works on, with their ranges.
    std::vector<HervorVers> hervorVerse() const;
    void cursorTextAufbauen(TTextUni &Text, int &P, int &A, int &M, int &H);

    TMyFonts *FFonts = nullptr;
    // The cursor line's passage text, raw and with its markings.
    TTextUni FCursorRoh;
    TTextUni FCursorText;
};
