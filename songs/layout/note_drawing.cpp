// Heads, rests, accidentals, brackets, dots, ledger lines and fermatas of
// one note item.
#include "songs/layout/song_draw.h"

#include <algorithm>

namespace {

// The glyph of an item's main head: stem and flags are part of it unless
// the item is beamed or has no stem.
uint8_t headGlyph(const TNotenItem &it, int stem)
{
    const int v = it.NotenLaenge;
    if (v == 0)
        return it.Kopfform == 8 ? 225 : 227;
    // Beamed notes and lengths above 6 get the bare head.
    if (it.Bars.Kind != tpNone || v > 6)
        return 229;
    if (stem == 3)
        return v == 1 ? 228 : 229;
    if (v == 1 && stem == 1)
        return 174;
    // Two glyphs per length, one for each stem direction: length 2 gives 162 for stem 1 and 163
    // for stem 2, length 3 gives 164 and 165. Length 1 with stem 1 would come to 160 and is
    // handled above with 174 instead.
    return uint8_t(stem + 2 * v - 99 + 256);
}

// Whether a step (0 = C) carries one of the key's accidentals.
bool stepInKey(int32_t key, int32_t position)
{
    static constexpr int32_t kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};
    static constexpr int32_t kFlatOrder[7] = {6, 2, 5, 1, 4, 0, 3};
    // Adding 70 keeps the remainder positive for positions down to -70: -4 becomes 66 % 7 = 3, an
    // F. The 64-bit sum cannot overflow.
    const int32_t step = int32_t((int64_t(position) + 70) % 7);
    // The first n entries are the key's accidentals, in the order in which keys gain them. Two
    // sharps cover 3 and 0, F and C; key 0 runs no round and returns false.
    const int32_t n = std::min(std::abs(key), int32_t(7));
    for (int i = 0; i < n; ++i)
        if ((key > 0 ? kSharpOrder[i] : kFlatOrder[i]) == step)
            return true;
    return false;
}

// Whether a rest makes room for the other voice's item. Only a visible note
// of the lower voice lifts the upper voice's rest; any note of the upper
// voice pushes the lower voice's rest down.
bool otherValue(const TNotenItem &it, const TNotenItem &partner, bool amadeus, bool visibleOnly)
{
    // A hidden note under visibleOnly does not settle the matter here; it goes on to the length
    // tests below, as a rest does.
    if (partner.NotenAnzahl > 0 && !(visibleOnly && partner.Unsichtbar))
        return true;
    // A partner of length 255 matters only in amadeus mode, and only if this rest has a real
    // length.
    if (partner.NotenLaenge == 255)
        return amadeus && it.NotenLaenge != 255;
    return partner.NotenLaenge != it.NotenLaenge;
}

} // namespace

void TLiededitDraw::NotenzeichenZeichnen(int32_t x, int32_t y, bool Round, bool Square, bool Small,
                                         uint8_t Glyph)
{
    ISongSurface *dc = GDI->DC;
    if (Round || Square) {
        // With xhalfnotedist 250, b is 200: the opening bracket starts at x - 400, the sign at x -
        // 200 and the closing bracket at x. If both flags are set, the square form wins.
        const int32_t b = xhalfnotedist * 80 / 100;
        GDI->XSelectObject(dc, GDI->HTextFont);
        drawText(x - 2 * b, y + ylinedist / 2, Square ? "[" : "(");
        drawText(x, y + ylinedist / 2, Square ? "]" : ")");
        x -= b;
    }
    GDI->XSelectObject(dc, Small ? GDI->HSmallNotenFont : GDI->HNotenFont);
    drawText(x, y, std::string(1, char(Glyph)));
    // Leaves the normal note font selected whatever was selected before, so a caller that was
    // using another font has to select it again.
    GDI->XSelectObject(dc, GDI->HNotenFont);
}

void TLiededitDraw::HilfslinienZeichnen(int32_t t, int32_t centre, int32_t half, int32_t length)
{
    auto line = [&](int32_t step) {
        GDI->XMoveTo(GDI->DC, centre - half, ynow + step * ytonedist);
        GDI->XLineTo(GDI->DC, centre - half + length, ynow + step * ytonedist);
    };
    // The staff lines are the even steps 0 to 8, so ledger lines start at -2 and 10. Dividing
    // toward zero stops at the last line not beyond the head: -3 gives one line at -2, and -4
    // gives lines at -2 and -4.
    if (t < -1)
        for (int32_t s = -2; s >= 2 * (t / 2); s -= 2)
            line(s);
    if (t > 9)
        for (int32_t s = 10; s <= 2 * (t / 2); s += 2)
            line(s);
}

void TLiededitDraw::FermateZeichnen(bool Above, int32_t Step, bool Bracketed)
{
    ISongSurface *dc = GDI->DC;
    // The sign starts half a note left of the column. The bracket offsets -1.25 and 3.25 count
    // from there, so the brackets stand 2.25 half notes to either side of xnow.
    const int32_t x = xnow - XHalfNote;
    int32_t y = ynow + Step * ytonedist;
    if (Bracketed && !Above)
        y += Round32(1.75 * ytonedist);
    GDI->XSelectObject(dc, GDI->HSmallNotenFont);
    drawText(x, y, Above ? "u" : "k");
    if (Bracketed) {
        GDI->XSelectObject(dc, GDI->HTextFont);
        drawText(x - Round32(1.25 * XHalfNote), y, "(");
        drawText(x + Round32(3.25 * XHalfNote), y, ")");
    }
    GDI->XSelectObject(dc, GDI->HNotenFont);
}

void TLiededitDraw::NoteZeichnen(TNotenItem &Item, int Slot, int Column)
{
    ISongSurface *dc = GDI->DC;
    const int32_t y = ynow;
    int32_t x = xnow;
    const int voice = NS ? NS->Stimme : 0;
    // Text starts at the given x while this item is drawn, so the glyph positions below are left
    // edges; the centred mode returns at the end.
    GDI->XSetTextAlign(dc, kTaBaseline);
    const bool notes = Item.NotenAnzahl > 0 && Item.NotenAnzahl <= MaxNotenKoepfe;
    if (notes && !Item.Unsichtbar) {
        const int stem = Halsrichtung(Item, voice);
        const TGdiHandle font = Item.HalbeGroesse ? GDI->HSmallNotenFont : GDI->HNotenFont;
        GDI->XSelectObject(dc, font);
        const bool whole = Item.NotenLaenge == 0;
        const bool breve = Item.Kopfform == 8;
        // Start and length of a ledger line in units of XHalfNote, measured from the head's
        // centre. With XHalfNote 100 a normal line runs from -140 to 140 and that of a whole note
        // from -160 to 200.
        double half = 1.4, length = 2.8;
        if (whole && breve) {
            half = 2.2;
            length = 4.4;
        } else if (whole) {
            half = 1.6;
            length = 3.6;
        }
        const int32_t ledgerHalf = Round32(half * XHalfNote);
        const int32_t ledgerLength = Round32(length * XHalfNote);
        const uint8_t g = headGlyph(Item, stem);
        const TSteuerItem &c = *SS->GetItems(Column);
        const int last = Item.NotenAnzahl - 1;
        for (int k = 0; k <= last; ++k) {
            const TNote &h = Item.Note[std::size_t(k)];
            // Skips this head together with its accidental, dots and ledger lines; the rest of the
            // chord is still drawn.
            if (h.SpaetUnsichtbar)
                continue;
            const TGdiHandle headFont = h.nHalbeGroesse ? GDI->HSmallNotenFont : font;
            GDI->XSelectObject(dc, headFont);
            const int32_t p = position(Item, k);
            const int32_t t = Linienschritt(p);
            // y is the top staff line and grows downward, so a negative step lies above the staff.
            const int32_t hy = y + t * ytonedist;
            int32_t hx = x - XHalfNote;
            if (breve && Item.Punktierung > 0) {
                // A reciting note: a bar across its column.
                const int32_t x1 = x + XHalfNote - c.xdleft;
                // The bar keeps half a note of space from each edge of the column. The continue
                // below skips accidentals, brackets, dots and ledger lines for this head.
                const int32_t x2 = x + c.xdright - XHalfNote;
                BezierDrawBar(dc, x1, 1, Round32(0.8 * ytonedist), hy - Round32(0.4 * ytonedist),
                              x2, hy - Round32(0.4 * ytonedist));
                GDI->XSelectObject(dc, GDI->HPen2);
                for (int32_t ex : {x1, x2}) {
                    GDI->XMoveTo(dc, ex, hy - ytonedist);
                    GDI->XLineTo(dc, ex, hy + ytonedist);
                }
                GDI->XSelectObject(dc, GDI->HPen1);
                continue;
            }
            if (breve && (LIFF->MusicTyp.xf == mtxfSorte1 || LIFF->MusicTyp.xf == mtxfSorte3)) {
                // In these two music types the head moves to the left edge of the column. The new
                // x is taken from xnow and not from the old x, so further heads of the chord land
                // in the same place. LinksBuendig is written to the control item and outlasts the
                // drawing.
                x = xnow + Round32(2.5 * XHalfNote) - c.xdleft;
                hx = xnow + Round32(1.5 * XHalfNote) - c.xdleft;
                SS->Items(Column)->LinksBuendig = true;
            }
            const int32_t inKey = stepInKey(Tonart, p) ? (Tonart > 0 ? 1 : -1) : 0;
            // Alteration is relative to the key, so the key's own accidental is added to get the
            // sign to show. With one sharp, an F with Alteration 0 gives 82 + 0 + 1 = 83, and with
            // Alteration -1 it gives 82.
            const int glyph = std::clamp(82 + int(h.Alteration) + inKey, 80, 84);
            bool accidental = false;
            if (h.ExplVorzeichen == exvzShowErinnerung
                || (Item.ErinnerungsVorz && h.Alteration != 0)) {
                // A reminder is drawn small and without round brackets. This test comes first, so
                // it also applies when the accidental is set to exvzShow and the item asks for
                // reminders.
                NotenzeichenZeichnen(hx - Round32(1.15 * xhalfnotedist), hy, false, false, true,
                                     uint8_t(glyph));
                accidental = true;
            } else if (h.ExplVorzeichen == exvzShow || h.ExplVorzeichen == exvzShowVersetzung) {
                NotenzeichenZeichnen(hx - Round32(1.15 * xhalfnotedist), hy, h.VorzeichenGeklammert,
                                     false, false, uint8_t(glyph));
                accidental = true;
            }
            const bool bracketed = Item.Geklammert.Kind || h.nGeklammert;
            if (bracketed) {
                GDI->XSelectObject(dc, GDI->HSmallTextFont);
                // With an accidental in front of the head the bracket moves from 0.5 to 2.0
                // half-note distances to the left, to enclose both.
                drawText(hx - Round32((accidental ? 2.0 : 0.5) * xhalfnotedist), hy + ytonedist / 2,
                         std::string(1, h.nBracket ? '[' : Item.Geklammert.Left));
            }
            // The accidental and the bracket have each changed the selected font.
            GDI->XSelectObject(dc, headFont);
            uint8_t gk = g;
            // In a chord only one head keeps the full glyph: the last for stem 2, the first for
            // stem 1. The others get the glyph of length 2, so flags are not repeated: three heads
            // of length 3 with stem 1 become 164, 162, 162. Lengths 0 and 1 and stem 3 keep g on
            // every head.
            if (!(stem == 3 || Item.NotenLaenge <= 1 || (stem == 2 && k == last)
                  || (stem != 2 && k == 0)))
                gk = stem == 2 ? 163 : 162;
            drawText(hx + h.XKopfOffset, hy, std::string(1, char(gk)));
            if (breve && !whole) {
                GDI->XSelectObject(dc, GDI->HPen2);
                for (int32_t ex : {hx + h.XKopfOffset - Round32(1.2 * XHalfNote),
                                   hx + h.XKopfOffset + Round32(1.1 * XHalfNote)}) {
                    GDI->XMoveTo(dc, ex, hy - ytonedist);
                    GDI->XLineTo(dc, ex, hy + ytonedist);
                }
                GDI->XSelectObject(dc, GDI->HPen1);
            }
            const int dots = std::min(int(Item.Punktierung), 2);
            // A dot beside a head on a line would be hidden by the line, so it goes into the space
            // above; for voice 2 with stem 2 it goes into the space below. A head at step 4 has
            // its dots at 3 or 5, one at step 5 keeps them at 5.
            int32_t e = (t % 2 != 0) ? 0 : 1;
            if (e == 1 && voice == 2 && stem == 2)
                e = -1;
            int32_t dy = y + (t - e) * ytonedist;
            // The head before this one is shifted sideways, so the dots move down by half a step.
            if (k > 0 && Item.Note[std::size_t(k - 1)].XKopfOffset != 0)
                dy += ytonedist / 2;
            // From the head's centre the dots stand at 1.6 and 2.4 times XHalfNote, for whole
            // notes at 2.4 and 3.2.
            for (int d = 1; d <= dots; ++d)
                PunktZeichnen(hx + h.XKopfOffset + XHalfNote
                                  + Round32((d + (whole ? 2 : 1)) * XHalfNote / 1.25),
                              dy);
            if (bracketed) {
                GDI->XSelectObject(dc, GDI->HSmallTextFont);
                drawText(hx + Round32(1.5 * xhalfnotedist) + h.XKopfOffset
                             + Round32(Item.Punktierung * XHalfNote / 1.25),
                         hy + ytonedist / 2,
                         std::string(1, h.nBracket ? ']' : Item.Geklammert.Right));
            }
            HilfslinienZeichnen(t, hx + h.XKopfOffset + XHalfNote, ledgerHalf, ledgerLength);
        }
        GDI->XSelectObject(dc, GDI->HNotenFont);
    } else if (!notes && Item.NotenLaenge <= 6 && !Item.Unsichtbar) {
        // Step 4 is the middle line, the resting place when no other voice needs room.
        int32_t r = y + 4 * ytonedist;
        const bool amadeus = LIFF->MusicTyp.xs == mtxAmadeus;
        if (voice == 1 || voice == 2) {
            // Voice 1 expects its partner in the next slot and voice 2 in the one before. The
            // Stimme test rejects a neighbour that is not the other half of the pair, and the
            // Count test covers a shorter stream.
            TNotenStream *partner = LIFF->NotenStreamIn(voice == 1 ? Slot + 1 : Slot - 1);
            if (partner && partner->Stimme == (voice == 1 ? 2 : 1) && Column < partner->Count()
                && otherValue(Item, partner->At(Column), amadeus, voice == 1)) {
                if (voice == 1)
                    r -= (Item.NotenLaenge >= 2 ? 7 : 6) * ytonedist;
                else
                    r += 8 * ytonedist;
            }
        }
        GDI->XSelectObject(dc, GDI->HNotenFont);
        // Lengths 0 to 6 map to glyphs 73 to 79 unless the head form asks for 242.
        const uint8_t g = Item.Kopfform == 7 ? 242 : uint8_t(Item.NotenLaenge + 73);
        drawText(x - XHalfNote, r, std::string(1, char(g)));
        for (int d = 1; d <= std::min(int(Item.Punktierung), 2); ++d)
            PunktZeichnen(x + Round32((d + 1) * XHalfNote / 1.25), r - ytonedist);
        // Long rests need a line to hang from or sit on. Dividing by the step height recovers the
        // staff step: -2 draws one line, 12 draws those at 10 and 12, and the unmoved 4 draws
        // none. The lower bound of 1 prevents a division by zero.
        if (Item.NotenLaenge <= 1)
            HilfslinienZeichnen((r - y) / std::max(ytonedist, int32_t(1)), x,
                                Round32(1.4 * XHalfNote), Round32(2.8 * XHalfNote));
        if (Item.Geklammert.Kind) {
            GDI->XSelectObject(dc, GDI->HTextFont);
            drawText(x - 2 * XHalfNote, r + ytonedist, std::string(1, Item.Geklammert.Left));
            drawText(x - XHalfNote + Round32(Item.Punktierung * XHalfNote / 1.25)
                         + Round32(1.25 * XHalfNote),
                     r + ytonedist, std::string(1, Item.Geklammert.Right));
        }
    }
    if (!Item.Fermate.empty() && !Item.Unsichtbar) {
        const bool xml = LIFF->MusicTyp.d == mtXml;
        // The step of the last head of the chord; 0 for a rest.
        const int32_t d = notes ? Linienschritt(position(Item, Item.NotenAnzahl - 1)) : 0;
        const bool bracket = Item.Fermate.has(fmKlammer);
        if (Item.Fermate.has(fmOben)) {
            int32_t step = -3;
            if (notes && xml && NS) {
                const int32_t m = Linienschritt(NS->MaxFermateOben);
                // For xml the height comes from the stream's value and not from this note, so
                // fermatas under one clef line up. The sign is at step -7 or higher: m = 5 gives
                // -7, m = 0 gives -8.
                step = m >= 2 ? -7 : m - 8;
            } else if (notes && !xml && d < 0) {
                // A head above the staff pushes the sign up to stay three steps clear: d = -2
                // gives -5.
                step = d - 3;
            }
            FermateZeichnen(true, step, bracket);
        }
        if (Item.Fermate.has(fmUnten)) {
            int32_t step = 10;
            if (notes && xml && NS)
                step = std::max(Linienschritt(NS->MaxFermateUnten) + 7, int32_t(13));
            else if (notes && !xml && d > 8)
                step = d + 10;
            FermateZeichnen(false, step, bracket);
        }
    }
    // Runs for hidden items too, so the next drawing call finds the note font and centred baseline
    // text whatever was drawn here.
    GDI->XSelectObject(dc, GDI->HNotenFont);
    GDI->XSetTextAlign(dc, kTaCenter | kTaBaseline);
}
