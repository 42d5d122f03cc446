#include "songs/layout/song_draw.h"

#include <algorithm>
#include <limits>

namespace {

// Dereferences without a check, so c must be an existing column from 0 to Silben.
const TSteuerItem &controlAt(TSteuerStream *ss, int c) { return *ss->GetItems(c); }

// The places of the key's accidentals, by step from the tonic table.
int32_t keyAccidentalStep(bool sharps, int i)
{
    // The raw step is shifted by octaves of 7 into a window of seven values, which leaves exactly
    // one result. Sharps use -2 to 4, so the fifth one, 5, becomes -2; flats use -4 to 2, so the
    // first one, 6, becomes -1.
    static constexpr int32_t kSharpSteps[7] = {3, 0, 4, 1, 5, 2, 6};
    static constexpr int32_t kFlatSteps[7] = {6, 2, 5, 1, 4, 0, 3};
    int32_t s = sharps ? kSharpSteps[i % 7] : kFlatSteps[i % 7];
    const int32_t lo = sharps ? -2 : -4, hi = sharps ? 4 : 2;
    while (s > hi)
        s -= 7;
    while (s < lo)
        s += 7;
    return s;
}

bool onlyVoltaNumber(const std::string &t)
{
    // An empty text also passes as a number.
    return std::all_of(t.begin(), t.end(), [](char c) {
        return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
    });
}

// The TsTyp that TaktstrichZeichnen draws as a thick line, a thin line and dots on the right.
constexpr uint8_t kStartRepeat = 5;

} // namespace

// FGDI owns the object; GDI is a plain pointer to it and must not outlive it.
TLiededitDraw::TLiededitDraw() : FGDI(std::make_unique<TGDI>()) { GDI = FGDI.get(); }

TLiededitDraw::~TLiededitDraw() = default;

void TLiededitDraw::drawText(int32_t x, int32_t y, const std::string &Text)
{
    GDI->XTextOut(GDI->DC, x, y, Text, int(Text.size()));
}

void TLiededitDraw::Draw(ISongSurface *ADC, TDimensions *Dimensions, TLiedImFertigFormatUtil *Lied)
{
    Dims = Dimensions;
    LIFF = Lied;
    // The object can be used for several songs, so verse number and text stream state from an
    // earlier call is cleared first.
    LIFF->LoescheKeineStrophenziffer();
    StrophenZiffer.clear();
    StrophenZifferVorige.clear();
    StrophenZiffernGemalt.fill({});
    StrophenZifferLetzteGemalt.clear();
    StrophenZifferK = std::numeric_limits<int32_t>::max();
    TS = TSV = TSN = nullptr;
    StrophenZeile = 0;
    SS = LIFF->SteuerStream();
    if (!SS)
        throw ELeDrawWarning("Kein Umbruch im Lied!");
    // Silben is the index of the last column. Column 0 only carries starting values, and the
    // drawing loops begin at 1.
    Silben = SS->Count() - 1;
    GDI->DC = ADC;
    GDI->Create();
    SchriftenAnlegen(ADC);
    GDI->DrawBegin(penwidth);
    // DrawEnd has to follow DrawBegin on both ways out, so any exception is caught, the drawing
    // closed and the exception passed on.
    try {
        GDI->XSetBkMode(ADC, kTransparent);
        KopftextZeichnen(LIFF->Titel, 4, GDI->HTitelFont, 4);
        KopftextZeichnen(LIFF->Nummer, 5, GDI->HNummerFont, 5);
        KopftextZeichnen(LIFF->Dichter, 6, GDI->HDichterFont, 6);
        KopftextZeichnen(LIFF->Anweisungen, 3, GDI->HZusatzFont, 8);
        int32_t bottom = Dims->YSize;
        if (Dims->LiedSchrift[7].IstEin) {
            GDI->XSelectObject(ADC, GDI->HCopyrightFont);
            bottom -= TextHoehe(LIFF->Copyright, int(LIFF->Copyright.size()));
        }
        for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k) {
            if (TAkkordStream *a = LIFF->AkkordStreamIn(k)) {
                chordStream(*a, bottom);
            } else if (TTextstream *t = LIFF->TextStreamIn(k)) {
                GDI->XSetTextAlign(ADC, kTaLeft);
                // TSV is the text stream handled last, even if staves lie between, while TSN looks
                // only at the very next slot.
                TSV = TS;
                TS = t;
                TSN = LIFF->TextStreamIn(k + 1);
                GDI->XSelectObject(ADC, GDI->HTextFont);
                if (!t->NachNoten)
                    StrophenZeichnen(bottom);
                else if (NachNotenZeichnen(bottom))
                    break;
            } else if (LIFF->NotenStreamIn(k)) {
                noteStream(k, bottom);
            }
        }
        KopftextZeichnen(LIFF->Credit, 3, GDI->HZusatzFont, 9);
        KopftextZeichnen(LIFF->Copyright, 7, GDI->HCopyrightFont, 7);
    } catch (...) {
        GDI->DrawEnd();
        throw;
    }
    GDI->DrawEnd();
}

// Prints one head or foot text, line by line. FontNumber picks the settings and Index the vertical
// slot; they differ because instructions and credit share setting 3 but use slots 8 and 9. A text
// that is switched off or empty leaves yNach unchanged.
void TLiededitDraw::KopftextZeichnen(const std::string &Text, int FontNumber, TGdiHandle Font,
                                     int Index)
{
    const TLiedSchrift &f = Dims->LiedSchrift[std::size_t(FontNumber)];
    if (!f.IstEin || Text.empty())
        return;
    GDI->XSelectObject(GDI->DC, Font);
    int32_t x = border.Left;
    uint32_t align = kTaLeft;
    if (f.Lage == 1) {
        x = XMaxLineLength / 2;
        align = kTaCenter;
    } else if (f.Lage == 2) {
        x = XMaxLineLength;
        align = kTaRight;
    }
    GDI->XSetTextAlign(GDI->DC, align | kTaTop);
    const std::size_t i = std::size_t(Index);
    int32_t y = Dims->yVor[i];
    std::size_t from = 0;
    for (;;) {
        // Character 182 separates lines. One separator gives two lines, and yNach ends at yVor
        // plus twice yHoehe; two in a row leave a blank line.
        const std::size_t e = Text.find(char(182), from);
        drawText(x, y, Text.substr(from, e == std::string::npos ? e : e - from));
        y += Dims->yHoehe[i];
        if (e == std::string::npos)
            break;
        from = e + 1;
    }
    Dims->yNach[i] = y;
}

// ---------------------------------------------------------------------------
// Chord symbols

void TLiededitDraw::chordStream(TAkkordStream &Stream, int32_t Bottom)
{
    ISongSurface *dc = GDI->DC;
    GDI->XSetTextAlign(dc, kTaBaseline);
    GS = &Stream;
    if (Stream.Count() == 0)
        return;
    // Chords have no clef or key of their own, so the state of the first staff is loaded before
    // Vorspann is asked for the lead-in width that lines them up with the notes.
    const int w = ErsterNotenStream();
    const TAkkordItem &first = *Stream.Item(0);
    int32_t y = first.NewLine.Ynow;
    ZustandAnfang(w);
    ZustandSpalte(w, 1);
    int32_t x = first.NewLine.Xnow + Vorspann(2);
    if (!first.Inhalt[0][0].vorne.empty()) {
        GDI->XSelectObject(dc, GDI->HAkTxFont);
        drawText(border.Left, y, first.Inhalt[0][0].vorne);
    }
    for (int j = 1; j <= Silben && j < Stream.Count(); ++j) {
        const TAkkordItem &it = *Stream.Item(j);
        const TSteuerItem &c = controlAt(SS, j);
        if (it.NewLine.Now) {
            y = it.NewLine.Ynow;
            // A system that lies off the page ends the whole chord stream.
            if (y < 0 || y > Bottom)
                break;
            ZustandSpalte(w, j);
            x = it.NewLine.Xnow + Vorspann(2);
        }
        // x passes through the column centre between the two additions. The chord is centred there
        // by half its Laenge, and x moves on even when both chord rows are empty.
        x += c.xdistleft;
        if (!AkkordZeileLeer(it, 1) || !AkkordZeileLeer(it, 2))
            AkkordZeichnen(x - Round32(it.Laenge / 2.0), y - Dims->AbstandAkkorde, it);
        x += c.xdistright;
    }
}

// Draws up to two rows of boxes, row 2 one text height above row 1. In a box the front part comes
// first, then the upper and lower small parts share one x, and the wider of them sets the advance.
// Element 0 of a length array is the width of the whole part.
void TLiededitDraw::AkkordZeichnen(int32_t x, int32_t y, const TAkkordItem &Item)
{
    GDI->XSetTextAlign(GDI->DC, kTaBaseline);
    const int32_t h = std::abs(GDI->AkTxFont.lfHeight);
    const int32_t hs = std::abs(GDI->AkTxSmFont.lfHeight);
    for (int row = 1; row <= 2; ++row) {
        const int32_t yr = y - (row - 1) * h;
        int32_t xr = x;
        for (const TAkkordKasten &k : Item.Inhalt[std::size_t(row - 1)]) {
            if (k.vornelength[0] > 0) {
                AkkordTeilZeichnen(xr, yr, k.vornelength, false, k.vorne);
                xr += k.vornelength[0];
            }
            AkkordTeilZeichnen(xr, yr - Round32(0.6 * hs), k.obenlength, true, k.oben);
            AkkordTeilZeichnen(xr, yr + Round32(0.2 * hs), k.untenlength, true, k.unten);
            xr += std::max(k.obenlength[0], k.untenlength[0]);
        }
    }
}

// Draws one part of a chord byte by byte. Byte 162 prints nothing but switches to the sign font
// for the next byte alone. Widths is indexed by byte position with 162 included: in 162, 'Q', '7'
// the 'Q' uses Widths[2] and the '7' Widths[3].
void TLiededitDraw::AkkordTeilZeichnen(int32_t x, int32_t y,
                                       const std::array<int32_t, kChordBoxTextLength + 1> &Widths,
                                       bool Small, const std::string &Part)
{
    // The limit keeps Widths[i + 1] inside the array, which has one element more than the longest
    // part.
    if (Part.size() > std::size_t(kChordBoxTextLength))
        throw ELeDrawWarning(
            QStringLiteral("Akkord-Teil gr\u00f6\u00dfer %1").arg(kChordBoxTextLength));
    const TGdiHandle text = Small ? GDI->HAkTxSmFont : GDI->HAkTxFont;
    const TGdiHandle signs = Small ? GDI->HAkCaSmFont : GDI->HAkCaFont;
    const int32_t signHeight = std::abs((Small ? GDI->AkCaSmFont : GDI->AkCaFont).lfHeight);
    GDI->XSelectObject(GDI->DC, text);
    bool afterSign = false;
    for (std::size_t i = 0; i < Part.size(); ++i) {
        const uint8_t ch = uint8_t(Part[i]);
        if (ch == 162) {
            GDI->XSelectObject(GDI->DC, signs);
            afterSign = true;
            continue;
        }
        int32_t raise = 0;
        if (afterSign && ch == 'Q')
            raise = Round32(0.05 * signHeight);
        else if (afterSign && ch == 'S')
            raise = Round32(0.12 * signHeight);
        drawText(x, y - raise, std::string(1, char(ch)));
        x += Widths[i + 1];
        afterSign = false;
        GDI->XSelectObject(GDI->DC, text);
    }
}

// ---------------------------------------------------------------------------
// Staves

int32_t TLiededitDraw::groupTop(int Slot, int Column, int Kind)
{
    // Finds the top of the first staff in the group, or of this staff if no group begins. It
    // searches back from Column for the latest system start, because only those items carry a
    // valid Ynow; failing that, the current ynow is returned.
    const int first = int(LIFF->KlammerBeginn(Slot, Kind));
    TNotenStream *n = LIFF->NotenStreamIn(first > 0 ? first : Slot);
    if (!n || n->Count() == 0)
        return ynow;
    for (int c = std::min(Column, n->Count() - 1); c >= 0; --c)
        if (n->At(c).NewLine.Now)
            return n->At(c).NewLine.Ynow;
    return ynow;
}

// Draws one voice from left to right. In a column the order is clef, key, time, leading barline
// and volta at the left edge, then the note with its bows, beams and tuplets at the centre, and
// breath marks and the closing barline at the right edge. NS has to be set here because
// mensurstrich reads it.
void TLiededitDraw::noteStream(int Slot, int32_t Bottom)
{
    TNotenStream &n = *LIFF->NotenStreamIn(Slot);
    NS = &n;
    ISongSurface *dc = GDI->DC;
    if (n.Count() == 0)
        return;
    ZustandAnfang(Slot);
    GDI->XSetTextAlign(dc, kTaCenter | kTaBaseline);
    GDI->XSelectObject(dc, GDI->HNotenFont);
    ynow = n.At(0).NewLine.Ynow;
    xnow = n.At(0).NewLine.Xnow;
    const bool xml = LIFF->MusicTyp.d == mtXml;
    const int voice = n.Stimme;
    const bool firstStream = Slot == ErsterNotenStream();
    bool barDrawn = false;
    bool voltaOpen = false;
    TVKlammer volta;
    for (int j = 1; j <= Silben && j < n.Count(); ++j) {
        const int32_t previousKey = int32_t(controlAt(SS, j - 1).Tonart);
        ZustandSpalte(Slot, j);
        TNotenItem &it = n.At(j);
        const TSteuerItem &c = controlAt(SS, j);
        const bool lineStart = c.NewLine.Now || j == 1;
        bool clef = Schluesselwechsel, key = Tonartwechsel, time = Taktwechsel;
        // The position jumps only if both the column and this voice's item start a system.
        if (c.NewLine.Now && it.NewLine.Now) {
            ynow = it.NewLine.Ynow;
            xnow = it.NewLine.Xnow;
        }
        if (lineStart) {
            // The stream stops once its staff, four line distances high, no longer fits above
            // Bottom.
            if (ynow < 0 || ynow > Bottom - 4 * ylinedist)
                break;
            // A new system repeats clef and key, but the time signature is forced only at the
            // start of the song.
            clef = key = true;
            if (j == 1)
                time = true;
        }
        if (j == 1 || it.NewLine.Now) {
            int32_t xend = controlAt(SS, j == 1 ? 0 : j).NewLine.Xend;
            if (xend == 0)
                xend = controlAt(SS, j).NewLine.Xend;
            NotenlinienZeichnen(xend);
            // Only a staff on which a group ends draws its line or brace, upwards to the group's
            // first staff. h therefore covers the whole group down to the bottom line of this
            // staff.
            const TKlammerTaktSet &stop = n.KlammerTaktAngabe.ktaStop;
            for (int kind : {int(ktiLinie), int(ktiBalken)}) {
                if (!stop.has(kind))
                    continue;
                const int32_t h = ynow + 4 * ylinedist - groupTop(Slot, j, kind);
                if (kind == ktiLinie)
                    SystemlinieZeichnen(h);
                else
                    KlammerZeichnen(h);
            }
        }
        if (clef)
            SchluesselZeichnen(!lineStart, Schluessel);
        if (key)
            TonartZeichnen(lineStart, previousKey);
        const bool v = it.TaktstrichDavor.TsTyp != 7 && c.TaktstrichDavor.TsTyp != 7;
        // XML songs get extra space here from the second column on, unless type 7 suppresses both
        // the barline before this note and the one after the last.
        const int32_t o = xml && j > 1 && (v || barDrawn) ? xhalfnotedist : 0;
        xbefore = xnow;
        if (time && Tempo.ZeigeTakt[0] != 0 && (!xml || voice != 2)) {
            TaktZeichnen(LIFF->WiederholungSpezial(j) ? o + xhalfnotedist : o);
            xbefore = xnow;
        }
        TaktstrichAusgeben(o, it.TaktstrichDavor, c.TaktstrichDavor);
        // A volta set on the column is drawn by the first staff alone, so it does not repeat on
        // the others; one set on the item itself is drawn on any staff and takes precedence.
        if ((c.VKlammer.vpStart && firstStream) || it.VKlammer.vpStart) {
            volta = it.VKlammer.vpStart ? it.VKlammer : c.VKlammer;
            VolteZeichnen(xnow, ynow, volta);
            voltaOpen = true;
        }
        // From here to the addition of xdistright, xnow is the centre of the note, the point from
        // which the stored bow, beam and tuplet offsets count.
        xnow += c.xdistleft;
        NoteZeichnen(it, Slot, j);
        if (!it.Unsichtbar && it.BBow.Kind == tpSingle)
            BogenZeichnen(EinzelbogenAusPosition(it.BBow), voice, it.NotenLaenge, it.NotenLaenge);
        if (!it.Unsichtbar && it.BBow.Kind == tpStart) {
            const int last = std::min(n.Count() - 1, 11111);
            // The first tpStop ends the search even if its item has no heads; the slur is then not
            // drawn.
            for (int e = j + 1; e <= last; ++e) {
                const TNotenItem &end = n.At(e);
                if (end.BBow.Kind != tpStop)
                    continue;
                if (end.NotenAnzahl > 0)
                    BogenZeichnen(BogenAusPositionen(it.BBow, end.BBow), voice, end.NotenLaenge,
                                  it.NotenLaenge);
                break;
            }
        }
        if (!it.Unsichtbar && (it.HBow.Kind & 1) != 0) {
            // Looks for the same end as ties does, the next item with heads. A Dir of 0 at either
            // end leaves the tie out.
            for (int e = j + 1; e < n.Count(); ++e) {
                const TNotenItem &end = n.At(e);
                if (end.NotenAnzahl <= 0)
                    continue;
                if (it.HBow.HXYPosStart.Dir != 0 && it.HBow.HXYPosStop.Dir != 0)
                    BogenZeichnen(HaltebogenAusPositionen(it.HBow.HXYPosStart, it.HBow.HXYPosStop),
                                  voice, end.NotenLaenge, it.NotenLaenge);
                break;
            }
        }
        BalkenZeichnen(it, j > 1 ? &n.At(j - 1) : nullptr,
                       j + 1 < n.Count() ? &n.At(j + 1) : nullptr);
        if (!it.Unsichtbar && it.NIole.Kind == tpStart)
            IoleZeichnen(it);
        const bool voltaEnds = c.VKlammer.vpStop || it.VKlammer.vpStop;
        if (voltaOpen) {
            // The volta line is drawn one column at a time, and its height is recomputed because
            // ynow changes with a new system. In the last column it stops 6 pen widths short.
            VoltenHoehe();
            GDI->XMoveTo(dc, xnow - c.xdistleft, yvoltenklammer);
            GDI->XLineTo(dc, xnow + c.xdistright - (voltaEnds ? 6 * penwidth : 0), yvoltenklammer);
        }
        TextElementeZeichnen(xnow, xbefore, it.TextElement.get(), ynow);
        xnow += c.xdistright;
        if (voltaOpen && voltaEnds) {
            // A closed volta ends in a hook. xnow has moved to the right edge by now, so this x
            // matches the end of the line above.
            if (!volta.Offen) {
                GDI->XMoveTo(dc, xnow - 6 * penwidth, yvoltenklammer);
                GDI->XLineTo(dc, xnow - 6 * penwidth, ynow - ylinedist);
            }
            voltaOpen = false;
        }
        if (it.Atemzeichen)
            AtemzeichenZeichnen(Round32(c.xdistright / 3.0), voice == 2);
        if (it.HochKomma)
            HochkommaZeichnen();
        mensurstrich(Slot, j);
        // The result is also true when no barline was due; it is false only for the suppressing
        // type 7.
        barDrawn = TaktstrichAusgeben(0, it.Taktstrich, c.Taktstrich);
    }
    GDI->XSetTextAlign(dc, kTaCenter | kTaBaseline);
    GDI->XSelectObject(dc, GDI->HNotenFont);
}

void TLiededitDraw::NotenlinienZeichnen(int32_t xend)
{
    GDI->XSelectObject(GDI->DC, GDI->HPen1);
    for (int i = 0; i <= 4; ++i) {
        GDI->XMoveTo(GDI->DC, border.Left + xstartpos, ynow + i * ylinedist);
        GDI->XLineTo(GDI->DC, xend, ynow + i * ylinedist);
    }
}

void TLiededitDraw::SystemlinieZeichnen(int32_t h)
{
    const int32_t x = border.Left + xstartpos;
    GDI->XMoveTo(GDI->DC, x, ynow + 4 * ylinedist - h);
    GDI->XLineTo(GDI->DC, x, ynow + 4 * ylinedist);
}

void TLiededitDraw::KlammerZeichnen(int32_t h)
{
    const int32_t a = ynow + 4 * ylinedist - h;
    const int32_t e = ynow + 4 * ylinedist;
    // The width is made even: a pen width of 10 gives 30. The bar overshoots the group by one line
    // distance at both ends, where the bows are attached.
    const int32_t w = 2 * Round32(3.0 * penwidth / 2);
    GDI->XFillRect(GDI->DC, {border.Left, a - ylinedist, border.Left + w, e + ylinedist},
                   GDI->BlackBrush);
    const int32_t x0 = border.Left + w;
    BezierDrawStaveBarBow(GDI->DC, x0, a - ylinedist - ytonedist, x0 + ytonedist, a - ylinedist,
                          a - ytonedist);
    BezierDrawStaveBarBow(GDI->DC, x0, e + ylinedist + ytonedist, x0 + ytonedist, e + ylinedist,
                          e + ytonedist);
}

void TLiededitDraw::SchluesselZeichnen(bool Small, const TSchluessel &Clef)
{
    // Types from 4 up draw nothing and take no space.
    if (Clef.SchlTyp >= 4)
        return;
    ISongSurface *dc = GDI->DC;
    const int form = Clef.SchlTyp;
    GDI->XSelectObject(dc, Small ? GDI->HSmallNotenFont : GDI->HNotenFont);
    if (!Small)
        xnow += ytonedist;
    GDI->XSetTextAlign(dc, kTaBaseline);
    // The form picks both glyph and line: 0 is 'A' three lines below the top line, 1 is 'C' two
    // below, 3 is 'G' on it. A small clef, used for a change inside a system, leaves xnow alone,
    // so the column spacing has to provide its room.
    drawText(xnow, ynow + (3 - form) * ylinedist, std::string(1, char(65 + 2 * form)));
    if (Clef.Oktavierung != 0) {
        const bool below = Clef.Oktavierung < 0;
        int32_t yo;
        if (form == 0)
            yo = below ? ynow + Round32(6.5 * ylinedist) : ynow - Round32(1.5 * ylinedist);
        else
            yo = below ? ynow + Round32(5.25 * ylinedist) : ynow - Round32(0.5 * ylinedist);
        const int32_t xo = xnow + (xkeylength / 8) * 3;
        GDI->XSelectObject(dc, GDI->HHalfNotenFont);
        drawText(xo, yo, "H");
        if (Clef.Klammer) {
            GDI->XSelectObject(dc, GDI->HSmallTextFont);
            const int32_t yb = yo - TextDist / 16;
            drawText(xo - Round32(0.7 * XSmallSpace), yb, "(");
            drawText(xo + Round32(1.1 * XSmallSpace), yb, ")");
        }
    }
    GDI->XSelectObject(dc, GDI->HNotenFont);
    GDI->XSetTextAlign(dc, kTaCenter | kTaBaseline);
    if (!Small)
        xnow += xkeylength;
}

// Tonart counts the signs, positive for sharps and negative for flats. At a system start the signs
// push xnow on; a change in mid-system draws them without moving it. Outside -7 to 7, or with no
// signs at a system start, nothing is drawn and xnow stays.
void TLiededitDraw::TonartZeichnen(bool First, int32_t PreviousStoredKey)
{
    if (Tonart < -7 || Tonart > 7 || (First && Tonart == 0))
        return;
    ISongSurface *dc = GDI->DC;
    GDI->XSelectObject(dc, GDI->HNotenFont);
    GDI->XSetTextAlign(dc, kTaCenter | kTaBaseline);
    int32_t x0 = xnow + ylinedist + (First ? 0 : ylinedist);
    auto signs = [&](int32_t count, bool sharps, char glyph) {
        for (int i = 0; i < count; ++i) {
            drawText(x0, ynow + Linienschritt(keyAccidentalStep(sharps, i)) * ytonedist,
                     std::string(1, glyph));
            x0 += ylinedist;
        }
    };
    if (!First) {
        // Stored keys are offset by 7, so 9 means two sharps. Naturals cancel the old key if the
        // side changes or signs drop out: from two sharps to one, two naturals and then one sharp
        // appear, while going from two to three needs none.
        const int32_t d = PreviousStoredKey - 7;
        if (d >= -7 && d <= 7 && d != 0
            && ((d > 0 && Tonart < 0) || (d < 0 && Tonart > 0) || std::abs(Tonart) < std::abs(d)))
            signs(std::abs(d), d > 0, 'R');
    }
    signs(std::abs(Tonart), Tonart > 0, Tonart > 0 ? 'S' : 'Q');
    if (First)
        xnow = x0 + ylinedist;
}

void TLiededitDraw::TaktZeichnen(int32_t Offset)
{
    // Denominators 0 and 255 mean that there is no time signature to show.
    if (Tempo.Nenner[0] == 0 || Tempo.Nenner[0] >= 255)
        return;
    std::string z = TaktZaehlerText(Tempo), nn = TaktNennerText(Tempo);
    z.pop_back(); // the closing 0
    nn.pop_back();
    GDI->XSelectObject(GDI->DC, GDI->HNotenFont);
    GDI->XSetTextAlign(GDI->DC, kTaCenter | kTaBaseline);
    const int32_t x = xnow + Offset + ylinedist;
    // With no denominator text a single sign stands in the middle of the staff. Otherwise the two
    // rows are set from the same x, 2 * ylinedist per character, so a shorter row stays flush
    // left.
    if (nn.empty()) {
        if (!z.empty())
            drawText(x, ynow + 4 * ytonedist, z.substr(0, 1));
        return;
    }
    for (std::size_t k = 0; k < nn.size(); ++k)
        drawText(x + 2 * ylinedist * int32_t(k), ynow + 6 * ytonedist, nn.substr(k, 1));
    for (std::size_t k = 0; k < z.size(); ++k)
        drawText(x + 2 * ylinedist * int32_t(k), ynow + 2 * ytonedist, z.substr(k, 1));
}

void TLiededitDraw::PunktZeichnen(int32_t x, int32_t y)
{
    GDI->XPunkt(x, y, Round32(38.0 * ylinedist / 128));
}

// Draws a barline around xnow + Offset by its type; types without a case, such as 0 and 7, draw
// nothing. Pen widths scale the gaps between lines, and the repeat dots stand half a note distance
// or so to the side.
void TLiededitDraw::TaktstrichZeichnen(int32_t Offset, const TTaktstrich &Barline)
{
    const int32_t x = xnow + Offset;
    const int32_t top = ynow, bottom = ynow + 4 * ylinedist;
    auto rule = [&](int32_t cx, int n, int32_t y1, int32_t y2, bool solid) {
        // A pen other than tssNormal turns the rule into a dashed line, for which the thickness n
        // has no effect. solid overrides this.
        if (!solid && Barline.TsStift != tssNormal) {
            GestrichelteLinie(cx, y1, y2);
            return;
        }
        const int32_t w = n * penwidth;
        // The rule is centred on cx: three pen widths of 10 reach from cx - 15 to cx + 15, and the
        // right edge is cut at the page width.
        const int32_t left = cx - w / 2;
        GDI->XFillRect(GDI->DC, {left, y1, std::min(left + w, Dims->XSize), y2}, GDI->BlackBrush);
    };
    auto thin = [&](int32_t cx) { rule(cx, 1, top, bottom, false); };
    auto thick = [&](int32_t cx) { rule(cx, 3, top, bottom, false); };
    auto dots = [&](int32_t cx) {
        PunktZeichnen(cx, ynow + 3 * ytonedist);
        PunktZeichnen(cx, ynow + 5 * ytonedist);
    };
    switch (Barline.TsTyp) {
    case 1:
        // The dotted pen gives a short solid stroke between the second and fourth line, whatever
        // TsPos says. The other pens follow TsPos, and Tunsichtbar draws nothing.
        if (Barline.TsStift == tssGepunktet)
            rule(x, 1, top + ylinedist, top + 3 * ylinedist, true);
        else if (Barline.TsPos == Toben)
            rule(x, 1, top, top + 2 * ylinedist, false);
        else if (Barline.TsPos == Tmitte)
            rule(x, 1, top + ylinedist, top + 3 * ylinedist, false);
        else if (Barline.TsPos != Tunsichtbar)
            thin(x);
        break;
    case 2:
        thin(x - Round32(3.0 * penwidth));
        thin(x);
        break;
    case 3:
    case 4:
        thin(x - Round32(6.0 * penwidth));
        thick(x - Round32(double(penwidth)));
        if (Barline.TsTyp == 4)
            dots(x - Round32(double(xhalfnotedist)));
        break;
    case 5:
        thick(x - Round32(3.5 * penwidth));
        thin(x + Round32(1.5 * penwidth));
        dots(x + Round32(0.75 * xhalfnotedist));
        break;
    case 6:
        thick(x - Round32(2.5 * penwidth));
        thick(x + Round32(2.5 * penwidth));
        dots(x - Round32(0.75 * xhalfnotedist));
        dots(x + Round32(0.75 * xhalfnotedist));
        break;
    default:
        break;
    }
}

// Prints one barline, with the voice's own taking precedence over the column's. Type 7 on either
// side suppresses both and is the only case that returns false.
bool TLiededitDraw::TaktstrichAusgeben(int32_t Offset, const TTaktstrich &Voice,
                                       const TTaktstrich &Column)
{
    if (Voice.TsTyp == 7 || Column.TsTyp == 7)
        return false;
    if (Voice.TsTyp != 0)
        TaktstrichZeichnen(Offset, Voice);
    else if (Column.TsTyp != 0)
        TaktstrichZeichnen(Offset, Column);
    return true;
}

// Depends on ynow, so it has to be called again after a system change.
void TLiededitDraw::VoltenHoehe() { yvoltenklammer = ynow - Round32(3.2 * ylinedist); }

// Draws the opening hook and the text; noteStream adds the horizontal line column by column. Plain
// numbers sit under that line, next to the staff, and any other text goes above it.
void TLiededitDraw::VolteZeichnen(int32_t x, int32_t y, const TVKlammer &Volta)
{
    ISongSurface *dc = GDI->DC;
    VoltenHoehe();
    GDI->XMoveTo(dc, x, y - ylinedist);
    GDI->XLineTo(dc, x, yvoltenklammer);
    GDI->XSelectObject(dc, GDI->HTextFont);
    GDI->XSetTextAlign(dc, kTaBaseline);
    const int32_t yl = onlyVoltaNumber(Volta.Text) ? y - 2 * ytonedist
                                                   : yvoltenklammer - Round32(0.5 * ylinedist);
    drawText(x + ylinedist / 2, yl, Volta.Text);
    GDI->XSelectObject(dc, GDI->HNotenFont);
    GDI->XSetTextAlign(dc, kTaCenter | kTaBaseline);
}

// Tells whether a barline calls for a line between the staves. The short forms of type 1 do not,
// but an invisible one still does.
bool TLiededitDraw::MensurstrichNoetig(const TTaktstrich &Barline)
{
    if (Barline.TsTyp == 0 || Barline.TsTyp == 7)
        return false;
    return !(Barline.TsTyp == 1 && (Barline.TsPos == Tmitte || Barline.TsStift == tssGepunktet));
}

// Draws the dashed line between staves, from the bottom line of the group's first staff to the top
// of this one. It works only on the staff where such a group ends.
void TLiededitDraw::mensurstrich(int Slot, int Column)
{
    const TNotenStream &n = *NS;
    if (!n.KlammerTaktAngabe.ktaStop.has(ktiMensurstrich))
        return;
    const TSteuerItem &c = controlAt(SS, Column);
    const bool hasNext = Column + 1 < n.Count() && Column + 1 <= Silben;
    const TTaktstrich next = hasNext ? n.At(Column + 1).TaktstrichDavor : TTaktstrich{};
    bool needed = MensurstrichNoetig(c.Taktstrich);
    // The barline can also belong to this voice or stand before the next item. If the next column
    // opens a new system, only the column's own barline counts.
    if (!needed && !(hasNext && controlAt(SS, Column + 1).NewLine.Now))
        needed = MensurstrichNoetig(n.At(Column).Taktstrich) || MensurstrichNoetig(next);
    if (!needed)
        return;
    const int32_t x = xnow + (next.TsTyp == kStartRepeat ? ylinedist / 2 : 0);
    GestrichelteLinie(x, groupTop(Slot, Column, ktiMensurstrich) + 4 * ylinedist, ynow);
}

// Draws a short upright stroke across the top staff line, a to the left of the column's right
// edge. For the lower voice in two of the formats it moves 8 steps down. In XML songs the distance
// shrinks to two thirds, 90 to 60.
void TLiededitDraw::AtemzeichenZeichnen(int32_t a, bool Lower)
{
    if (LIFF->MusicTyp.d == mtXml)
        a = a * 2 / 3;
    const bool low = Lower && (LIFF->MusicTyp.xf == mtxfSorte1 || LIFF->MusicTyp.xf == mtxfSorte3);
    const int32_t y = ynow + (low ? 8 * ytonedist : 0);
    GDI->XMoveTo(GDI->DC, xnow - a, y - ytonedist);
    GDI->XLineTo(GDI->DC, xnow - a, y + ytonedist);
}

void TLiededitDraw::HochkommaZeichnen()
{
    GDI->XSelectObject(GDI->DC, GDI->HArialFont);
    drawText(xnow - Round32(0.9 * XHalfNote), ynow + Round32(4.4 * ytonedist),
             std::string(1, char(146)));
    GDI->XSelectObject(GDI->DC, GDI->HNotenFont);
}

// Places the characters on a fixed grid counted in hundredths of XHalfNote: 200 for a character,
// 50 for a dot, with '>' printed as a dot. The product is formed in 64 bits so that it cannot
// overflow.
void TLiededitDraw::MetronomZeichnen(int32_t x, int32_t x0, const std::string &Text, int32_t y)
{
    (void)x;
    ISongSurface *dc = GDI->DC;
    bool signs = false;
    GDI->XSelectObject(dc, GDI->HTextFont);
    int32_t advance = 0;
    for (char ch : Text) {
        const bool dot = ch == '.' || ch == '>';
        drawText(x0 + ylinedist + int32_t(int64_t(advance) * XHalfNote / 100),
                 y + 2 * ylinedist - 8 * ytonedist, std::string(1, dot ? '.' : ch));
        advance += dot ? 50 : 200;
        // The font changes after the character is drawn. In "+a=60" the '+' is in the text font,
        // 'a' and '=' are in the small notes font, and 60 is in the text font again.
        if (ch == '+' || ch == '/' || ch == '=') {
            signs = !signs;
            GDI->XSelectObject(dc, signs ? GDI->HSmallNotenFont : GDI->HTextFont);
        }
    }
}

// Draws the texts attached to a note: an arrow for "->", a metronome mark, or plain text. Only
// plain text depends on font setting 3. Metronome marks start from xb, ahead of the note, the
// others from its centre x. Font and alignment are restored once, after the whole list.
void TLiededitDraw::TextElementeZeichnen(int32_t x, int32_t xb, const TGrafText *List, int32_t y)
{
    ISongSurface *dc = GDI->DC;
    const bool xml = LIFF->MusicTyp.d == mtXml;
    for (const TGrafText *t = List; t; t = t->PNext.get()) {
        if (t->TextInhalt == "->") {
            const int32_t x1 = x + Round32(t->XPos / 100.0 * 3.57 * ylinedist) - XHalfNote;
            const int32_t y1 = y - Round32(t->YPos / 10.0 * ylinedist) - ylinedist;
            const int32_t tip = x1 + 6 * ytonedist;
            GDI->XMoveTo(dc, x1, y1);
            GDI->XLineTo(dc, tip, y1);
            GDI->XLineTo(dc, tip - ytonedist, y1 - ytonedist);
            GDI->XMoveTo(dc, tip, y1);
            GDI->XLineTo(dc, tip - ytonedist, y1 + ytonedist);
        } else if (t->Grundschlagnote) {
            GDI->XSetTextAlign(dc, kTaBaseline);
            MetronomZeichnen(x, xb - XHalfNote / 4, t->TextInhalt, y);
        } else if (Dims->LiedSchrift[3].IstEin) {
            GDI->XSetTextAlign(dc, kTaBaseline);
            int32_t x1, y1;
            // The two sources scale differently and disagree on direction: a positive YPos goes up
            // in XML and down otherwise.
            if (xml) {
                x1 = x + Round32(t->XPos / 100.0 * 3.57 * ylinedist) - XHalfNote;
                y1 = y - Round32(t->YPos / 10.0 * ylinedist);
            } else {
                x1 = x + Round32(t->XPos / 16.0 * XHalfNote) - XHalfNote;
                y1 = y + Round32(t->YPos / 16.0 * ytonedist) + 2 * ylinedist;
            }
            if (t->Schriftart != Capella) {
                GDI->XSelectObject(dc, GDI->HZusatzFont);
            } else {
                GDI->XSelectObject(dc, GDI->HSmallNotenFont);
                x1 += 2 * XHalfNote;
            }
            int32_t width = 0;
            // unsigned char keeps the table index from turning negative for bytes above 127.
            for (unsigned char ch : t->TextInhalt)
                width += TextFontWidths[ch];
            // Keeps the text on the page. With XSize 1000 and width 300, an x of 900 becomes 700;
            // for a text that is too wide the left limit wins, because max is applied last.
            x1 = std::max(std::min(x1, Dims->XSize - width), border.Left + 100);
            y1 = std::max(y1, int32_t(200));
            drawText(x1, y1, t->TextInhalt);
        }
    }
    GDI->XSetTextAlign(dc, kTaCenter | kTaBaseline);
    GDI->XSelectObject(dc, GDI->HNotenFont);
}
