#pragma once
// The song renderer's class chain, from the curves at its root to the layout
// calculation: each class adds the state and the helpers that the layout and
// the drawing share. All positions are device units of one hundredth of a
// millimetre; a staff step is half the distance of two staff lines.
#include "core/song_dimensions.h"
#include "songs/layout/gdi.h"
#include "songs/model/rounding.h"
#include "songs/model/song_utilities.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Round of the layout: to the nearest integer, halves to even.
inline int32_t Round32(double v) { return int32_t(roundHalfEven(v)); }

// A curve request: start, two control points, end. A control point whose x
// is 0 is a direction marker (y +1 curves upward, -1 downward).
struct TBBow {
    std::array<TGdiPoint, 4> Point{};
    int32_t Width = 0; // thickness in the middle; 0 for a dotted curve
};

// Diagnostic bits of the layout.
constexpr uint32_t LiedDiagnoseBogen = 64;
constexpr uint32_t LiedDiagnoseKeinUmbruch = 256;
constexpr uint32_t LiedDiagnoseBogenHals = 32768;

class TLiededitBezierDraw {
public:
    virtual ~TLiededitBezierDraw() = default;

    TGDI *GDI = nullptr; // owned by the most derived object

    void BezierDrawBow(ISongSurface *dc, TBBow Bow);
    void BezierDrawStaveBarBow(ISongSurface *dc, int32_t xfrom, int32_t yto, int32_t xto,
                               int32_t yfrom2, int32_t yfrom1);
    void BezierDrawBar(ISongSurface *dc, int32_t x1, int32_t stem, int32_t ywidth, int32_t y2,
                       int32_t x2, int32_t y1);
};

class TLiededit2 : public TLiededitBezierDraw {
public:
    int32_t TextDist = 0;
    int32_t ylinedist = 0;
    int32_t ytonedist = 0;
    int32_t XSpace = 0;
    std::array<uint16_t, 256> TextFontWidths{};
    TLiedImFertigFormatUtil *LIFF = nullptr; // not owned
};

class TLiededitUtilText : public TLiededit2 {
public:
    TGdiPoint Silben_StartTag_e;
    int32_t Silben_StartTag_r = 0, Silben_StartTag_u = 0;

    // Prepares a syllable for measuring: drops the mark-up tags; the <a>
    // elements go with their content unless keepA.
    static std::string SilbenTagsEntfernen(const std::string &Text, bool keepA);
    // Prepares a syllable for drawing: the tags the drawing knows get the
    // bytes 2 and 3 for their brackets (an <a> becomes <k>); the <a>
    // elements go with their content unless keepA.
    static std::string SilbenTagsUmsetzen(const std::string &Text, bool keepA);
    static bool IstStrophenZiffer(const std::string &Text) { return IstStrophenziffer(Text); }
    // A syllable without its closing phrase mark "/" and the braces of a
    // joined group, neither of which is drawn or measured.
    static std::string withoutPhraseMarks(std::string Text);
};

using TZeichenbreiten = std::array<int32_t, 256>;

class TLiededitDrawUtil : public TLiededitUtilText {
public:
    TDimensions *Dims = nullptr; // not owned
    TGdiRect NRect;
    TSteuerStream *SS = nullptr;
    TAkkordStream *GS = nullptr;
    TNotenStream *NS = nullptr;
    TTextstream *TS = nullptr, *TSV = nullptr, *TSN = nullptr;
    int32_t penwidth = 0;
    TGdiRect border;
    int32_t XMaxLineLength = 0;
    int32_t XCenter = 0;
    int32_t xnow = 0, xbefore = 0, ynow = 0;
    int32_t yvoltenklammer = 0;
    int32_t xstartpos = 0;
    int32_t xnotedist = 0, xhalfnotedist = 0;
    int32_t xkeylength = 0;
    int32_t XSmallSpace = 0;
    int32_t XHyphen = 0;
    int32_t Silben = 0;
    int32_t XHalfNote = 0;
    uint32_t AkkordDist = 0, FirstTextDist = 0, LastTextDist = 0;
    int32_t Tonart = 0;
    TSchluessel Schluessel;
    int32_t SchluesselOktY = 0;
    TTakt Tempo;
    bool Tonartwechsel = false, Taktwechsel = false, Schluesselwechsel = false;
    int32_t Schluesselgemalt = 0;
    TNotenItem *NItem = nullptr;
    int32_t ynowVorher = 0, y = 0;
    std::string StrophenZiffer, StrophenZifferVorige;
    int32_t StrophenZifferK = 0, StrophenZifferY = 0;

    bool StreamIst(int slot, LiedStreamArt Art) const;
    int ErsterNotenStream() const;
    int LetzterNotenStream() const;
    int ErsterTextStream() const;
    int32_t TextBreite(const std::string &Text, int Count);
    int32_t TextHoehe(const std::string &Text, int Count);
    void ZeichenbreitenMessen(TZeichenbreiten &Table);
    void TextFontMessen();
    void SchriftenAnlegen(ISongSurface *dc);
    void ZustandAnfang(int slot);
    void ZustandSpalte(int slot, int column);
    int32_t Linienschritt(int32_t p) const;
    int32_t Vorspann(int level);
    static std::string TaktZaehlerText(const TTakt &Takt);
    static std::string TaktNennerText(const TTakt &Takt);
    int32_t AkkordBreite(TAkkordItem &Item);
    void AkkordTeilBreite(std::array<int32_t, kChordBoxTextLength + 1> &Widths,
                          const std::string &Part, bool Small);
    static bool AkkordZeileLeer(const TAkkordItem &Item, int Row);
    int32_t AkkordHoehe(const TAkkordItem &Item);
    int Halsrichtung(const TNotenItem &Item, int Voice) const;
    static bool HatAlteration(const TNotenItem &Item);
    int32_t TransponierteTonhoehe(int32_t Position, int8_t Alteration) const;
    void GestrichelteLinie(int32_t x, int32_t y1, int32_t y2);

    // The tonic step of the current key (0 outside -7..7).
    int32_t tonicStep() const;
    // Pitch position of head k (0-based) of an item in the current key.
    int32_t position(const TNotenItem &Item, int k) const;
    bool belowMiddleLine(int32_t Position) const { return Linienschritt(Position) > 4; }

    // Slur and tie ends at one note, relative to the note's column.
    void BogenPosition(const TNotenItem &Item, int32_t x, TBPos &Pos, int Kind) const;
    void HalteBogenPosition(const TNotenItem &Item, int32_t x, THXYPos &Pos, int Kind) const;
    // From layout positions to curves, at the column xnow and staff top ynow.
    TBBow BogenAusPositionen(const TBPos &Start, const TBPos &End) const;
    TBBow EinzelbogenAusPosition(const TBPos &Pos) const;
    TBBow HaltebogenAusPositionen(const THXYPos &Start, const THXYPos &Stop) const;
    void BogenZeichnen(TBBow Bow, int Voice, int EndValue, int StartValue);

    // Stem and beams of a beamed note at the column xnow on the staff ynow;
    // the neighbours in its voice decide the beams between them and stubs.
    void BalkenZeichnen(const TNotenItem &Item, const TNotenItem *Previous, const TNotenItem *Next);
    // Bracket and number of a tuplet that starts at the item.
    void IoleZeichnen(const TNotenItem &Item);

    // Sideways offsets of heads: seconds in a chord, and a lower voice
    // against the upper one.
    void SekundenVersetzen(TNotenItem &Item, int Stem) const;
    void StimmenVersetzen(const TNotenItem &Upper, TNotenItem &Lower, int Stem) const;
};

class TLiededitDrawCalc : public TLiededitDrawUtil {
public:
    // The drawing context belongs to the drawing object that derives from
    // this one; GDI must be set before Calc.
    TLiededitDrawCalc() = default;

    int32_t yNachTitel = 0, yNachNr = 0, yNachDichter = 0, yNachAnweisungen = 0;
    int32_t yNachCredit = 0, yNachCopyright = 0;
    bool hatTextstreams = false;

    // Lays the song out for the surface with the dimensions, which it keeps
    // in Dims and updates. Raises ELeCalcWarning.
    void Calc(ISongSurface *ADC, TDimensions *Dimensions, TLiedImFertigFormatUtil *Lied);

    // Steps of the calculation, callable on their own once the set-up ran.
    void SpaltenRaum();
    void TextstreamsPruefen();
    void NotenwertAbstand();
    void Umbrechen();
    void ErinnerungsVorzeichen();
    void ZeilenStrecken();
    void Systeme();
    void GemeinsameSilben();
    void NachNotenBreiten();
    void NachNotenZeilen();
    void NotenGeometrie(TNotenStream &Stream);

    bool UmbruchErlaubt(int c);
    int ZeilenAnfang(int Y);
    bool LetzteZeileStrecken(int32_t Length) const;
    void KopftextSetzen(std::string &Text, int FontNumber, int32_t &Result, TGdiHandle Font,
                        double Factor, int32_t &Y, int Index);
    int32_t RaumOben(const TSteuerItem &Control, const TNotenItem &Item, int Voice) const;
    int32_t RaumUnten(const TNotenItem &Item, int Voice) const;

private:
    int32_t lineStart();
    void breakAt(int c, int &i, int32_t &x);
    void taktstrichTeilen(int i);
    int32_t columnDistance(int from, int to) const;
    void slurSide(TNotenStream &s, int Y);
    void ties(TNotenStream &s, int Y);
    void BalkenBerechnen(TNotenStream &s, int Y);
    void tupletBracket(TNotenStream &s, int Y);
};
