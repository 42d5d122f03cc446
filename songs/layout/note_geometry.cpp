/*
 * Works out where the heads, stems, beams, bows and tuplet brackets of a voice go, and paints
 * beams and tuplets from the stored results. Heads that would collide are moved aside first; the
 * stem shift this leaves in XHalsOffset enters the later sums, so it has to be settled before
 * NotenGeometrie runs. NotenGeometrie then walks one stream and stores offsets in its items,
 * measured from a column and the staff. BalkenZeichnen and IoleZeichnen add xnow and ynow to them
 * when painting. The heads of an item run from highest to lowest throughout.
 */
#include "songs/layout/song_layout.h"

#include <algorithm>
#include <limits>

namespace {

bool holdsNote(const TNotenItem &it) { return it.NotenAnzahl > 0; }

int lowestHead(const TNotenItem &it)
{
    // The clamp keeps the index valid at both ends: a rest with 0 heads gives 0, and a count above
    // MaxNotenKoepfe gives the last slot.
    return std::clamp(it.NotenAnzahl - 1, 0, MaxNotenKoepfe - 1);
}

} // namespace

// Moves a head to the right when it lies one step under a head that stands in the normal column.
// Because the upper head's offset is tested, clusters alternate: of the pitches 5, 4, 3 the 4
// moves and the 3 stays. Offsets are set here but not cleared, so old values influence the result.
void TLiededitDrawUtil::SekundenVersetzen(TNotenItem &Item, int Stem) const
{
    const int n = std::min(Item.NotenAnzahl, MaxNotenKoepfe);
    for (int k = 1; k < n; ++k) {
        const TNote &above = Item.Note[std::size_t(k - 1)];
        TNote &head = Item.Note[std::size_t(k)];
        if (above.TonHoehe - head.TonHoehe == 1 && above.XKopfOffset == 0) {
            head.XKopfOffset = 2 * XHalfNote;
            // With stems down the stem goes along with the moved head; a note of length 0 has no
            // stem to move.
            if (Item.NotenLaenge != 0 && Stem == 2)
                Item.XHalsOffset = head.XKopfOffset;
        }
    }
}

// Resolves collisions between two voices in a column by moving heads of Lower; Upper stays as it
// is. Both chords run downwards, so a single merge-like pass is enough. Upper's own seconds must
// be spread before this call, because an upper head that has already moved no longer blocks its
// neighbour.
void TLiededitDrawUtil::StimmenVersetzen(const TNotenItem &Upper, TNotenItem &Lower, int Stem) const
{
    const bool xml = LIFF && LIFF->MusicTyp.d == mtXml;
    const int nu = std::min(Upper.NotenAnzahl, MaxNotenKoepfe);
    const int nl = std::min(Lower.NotenAnzahl, MaxNotenKoepfe);
    auto shift = [&](TNote &head, int32_t off) {
        head.XKopfOffset = off;
        if (Lower.NotenLaenge != 0 && Stem == 2)
            Lower.XHalsOffset = off;
    };
    int i = 0, j = 0;
    while (i < nl && j < nu) {
        const TNote &up = Upper.Note[std::size_t(j)];
        TNote &low = Lower.Note[std::size_t(i)];
        const int32_t d = up.TonHoehe - low.TonHoehe;
        if (d >= 2) {
            ++j;
        } else if (d == 1) {
            if (up.XKopfOffset == 0)
                shift(low, (xml && Upper.Punktierung != 0 ? 3 : 2) * XHalfNote);
            ++j;
        } else if (d == 0) {
            // Two voices on one pitch may share a head. They may not if the lengths differ and one
            // of them is 0 or 1, if the dots differ, or, in XML, if both lengths are 0. Lengths 2
            // and 3 share, 1 and 2 do not.
            const bool values = Upper.NotenLaenge != Lower.NotenLaenge
                                && (Upper.NotenLaenge <= 1 || Lower.NotenLaenge <= 1);
            const bool dots = Upper.Punktierung != Lower.Punktierung;
            const bool wholes = xml && Upper.NotenLaenge == 0 && Lower.NotenLaenge == 0;
            if (values || dots || wholes) {
                double off = 2.0 * XHalfNote;
                if (xml) {
                    // In XML songs a dot widens the gap: 2.6 half heads without one, 2.6 * 1.2 =
                    // 3.12 with one, and 2.6 * 1.5 = 3.9 if the dotted note has length 0.
                    off = 2.6 * XHalfNote;
                    if (Upper.Punktierung != 0)
                        off *= Upper.NotenLaenge == 0 ? 1.5 : 1.2;
                }
                shift(low, Round32(off));
            }
            ++j;
        } else {
            const bool second = d == -1 && up.XKopfOffset == 0;
            const bool afterSecond = d < -1 && i > 0
                                     && Lower.Note[std::size_t(i - 1)].TonHoehe - up.TonHoehe == 1
                                     && Lower.Note[std::size_t(i - 1)].XKopfOffset == 0;
            if (second || afterSecond)
                shift(low, 2 * XHalfNote);
            ++i;
        }
    }
    // When the upper voice runs out first, seconds inside the lower chord remain. With upper 5 and
    // lower 4, 3 the 4 has already moved, so this pass leaves the 3 in place.
    if (j >= nu && i < nl)
        SekundenVersetzen(Lower, Stem);
}

namespace {

int beamCount(const TNotenItem &it)
{
    // Length 3 has one beam, 4 has two. Without the exclusion, 255 would count as 253 beams.
    return it.NotenLaenge >= 3 && it.NotenLaenge != 255 ? it.NotenLaenge - 2 : 0;
}

} // namespace

// Paints the stem of one item and its share of the beams, from the Bars and ExplHals that
// BalkenBerechnen stored. Beams shared with Next run to its stem, and those that neither neighbour
// has become short stubs. Either neighbour may be null.
void TLiededitDrawUtil::BalkenZeichnen(const TNotenItem &Item, const TNotenItem *Previous,
                                       const TNotenItem *Next)
{
    if (Item.Bars.Kind == tpNone || Item.Unsichtbar)
        return;
    ISongSurface *dc = GDI->DC;
    const bool up = Item.ExplHals == 1;
    const int stem = up ? 1 : 2;
    const int32_t x0 = xnow + Item.Bars.XPos + (up ? Round32(0.65 * penwidth) : 0);
    const int32_t x2 = xnow + Item.Bars.X2Pos + (up ? Round32(0.65 * penwidth) : 0);
    // A rest gets no stem but still carries its part of the beams.
    if (holdsNote(Item) && Item.NotenLaenge >= 3 && Item.NotenLaenge != 255) {
        auto headY = [&](int k) { return ynow + Linienschritt(position(Item, k)) * ytonedist; };
        GDI->XMoveTo(dc, x0, ynow + Item.Bars.YPos);
        // The stem has to pass through the whole chord, so it ends at the head farthest from the
        // beam: the lowest one for stems up, head 0 for stems down.
        if (up)
            GDI->XLineTo(dc, x0, headY(lowestHead(Item)) - Round32(0.33 * ytonedist));
        else
            GDI->XLineTo(dc, x0, headY(0) + Round32(0.33 * ytonedist));
    }
    const int count = beamCount(Item);
    const int direction = up ? 1 : -1;
    auto offset = [&](int k) { return Round32(k * 0.75 * ylinedist) * direction; };
    const bool toNext = Next && Item.Bars.Kind != tpStop;
    const int nextCount = toNext ? beamCount(*Next) : 0;
    const int shared = std::min(count, nextCount);
    // The y of the right end is passed ahead of its x, and the y of the left end comes last.
    for (int k = 0; k < shared; ++k)
        BezierDrawBar(dc, x0, stem, ytonedist, ynow + Item.Bars.Y2Pos + offset(k), x2,
                      ynow + Item.Bars.YPos + offset(k));
    const bool inGroup = Item.Bars.Kind == tpMiddle || Item.Bars.Kind == tpStop;
    const int previousCount = inGroup && Previous ? beamCount(*Previous) : 0;
    const int32_t stub = 2 * XHalfNote;
    const double slope = Item.Bars.X2Pos == Item.Bars.XPos
                             ? 0.0
                             : double(Item.Bars.Y2Pos - Item.Bars.YPos) /
                                   double(Item.Bars.X2Pos - Item.Bars.XPos);
    // If a last note of length 4 follows one of length 3, count is 2 and previousCount is 1, so
    // only beam 1 becomes a stub. It points left there, since no note of the group follows.
    for (int k = std::max(shared, previousCount); k < count; ++k) {
        const int32_t y = ynow + Item.Bars.YPos + offset(k);
        const bool right = Item.Bars.Kind == tpStart || (toNext && previousCount < count);
        if (right) {
            BezierDrawBar(dc, x0, stem, ytonedist, y + Round32(slope * stub), x0 + stub, y);
        } else {
            // A left stub continues the beam that arrives from the previous note and so takes that
            // note's slope. The last note's own X2Pos can equal its XPos and then gives no slope.
            const TBar &pb = Previous ? Previous->Bars : Item.Bars;
            const double ps = pb.X2Pos == pb.XPos ? 0.0
                                                  : double(pb.Y2Pos - pb.YPos) /
                                                        double(pb.X2Pos - pb.XPos);
            BezierDrawBar(dc, x0 - stub, stem, ytonedist, y, x0, y - Round32(ps * stub));
        }
    }
}

// Uses the values tupletBracket stored. dir is 1 above the staff and -1 below, which turns the
// hooks towards the notes and puts the number on the outer side.
void TLiededitDrawUtil::IoleZeichnen(const TNotenItem &Item)
{
    const TNIole &n = Item.NIole;
    ISongSurface *dc = GDI->DC;
    if (n.Klammer) {
        GDI->XMoveTo(dc, xnow + n.XPos, ynow + n.YPos + n.dir * ylinedist);
        GDI->XLineTo(dc, xnow + n.XPos, ynow + n.YPos);
        GDI->XLineTo(dc, xnow + n.X2Pos, ynow + n.Y2Pos);
        GDI->XLineTo(dc, xnow + n.X2Pos, ynow + n.Y2Pos + n.dir * ylinedist);
    }
    if (n.number.empty())
        return;
    const int32_t x = xnow + (n.XPos + n.X2Pos) / 2;
    const int32_t y = ynow + (n.YPos + n.Y2Pos) / 2 - n.dir * ylinedist;
    const bool digits = std::all_of(n.number.begin(), n.number.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    GDI->XSetTextAlign(dc, kTaCenter | kTaBaseline);
    // Digits map to codes 246 to 255 of the notes font, so '3' becomes 249. A text with any other
    // character is drawn wholly in the small text font, after which the notes font is selected
    // again.
    if (digits) {
        std::string glyphs;
        for (char c : n.number)
            glyphs.push_back(char(uint8_t(c - '0' + 246)));
        GDI->XSelectObject(dc, GDI->HNotenFont);
        GDI->XTextOut(dc, x, y, glyphs, int(glyphs.size()));
    } else {
        GDI->XSelectObject(dc, GDI->HSmallTextFont);
        GDI->XTextOut(dc, x, y, n.number, int(n.number.size()));
        GDI->XSelectObject(dc, GDI->HNotenFont);
    }
}

// ---------------------------------------------------------------------------

int32_t TLiededitDrawCalc::columnDistance(int from, int to) const
{
    // Adds up the way between column centres: from 3 to 5 it is right of 3, left and right of 4,
    // left of 5. Equal columns give 0.
    int32_t l = 0;
    for (int c = from; c < to; ++c)
        l += SS->GetItems(c)->xdistright + SS->GetItems(c + 1)->xdistleft;
    return l;
}

// Chooses the side of a slur and places its ends. The most explicit source wins: the slur's own
// direction, then given stems, then the voice, and last the place of the heads. The end's x is
// counted from the start column, hence the added l.
void TLiededitDrawCalc::slurSide(TNotenStream &s, int Y)
{
    TNotenItem &start = s.At(Y);
    int S = Y;
    // Without a tpStop the slur runs to the last item; a tpSingle bow keeps S at Y and gets one
    // position only.
    if (start.BBow.Kind == tpStart)
        while (S + 1 < s.Count()) {
            ++S;
            if (s.At(S).BBow.Kind == tpStop)
                break;
        }
    TNotenItem &end = s.At(S);
    const int32_t l = columnDistance(Y, S);
    const int slot = [&] {
        for (int k = 1; k <= kLastSongSlot; ++k)
            if (LIFF->NotenStreamIn(k) == &s)
                return k;
        return 0;
    }();
    int kind = 0;
    if (start.BBow.BPosDir == bpdAbove) {
        kind = 1;
    } else if (start.BBow.BPosDir == bpdBelow) {
        kind = 2;
    } else if (start.ExplHals != 0) {
        if (end.ExplHals == start.ExplHals) {
            kind = end.ExplHals;
        } else {
            // Stems that disagree leave the choice to the voice, and the conflict is flagged in
            // LiedDiagnose.
            kind = s.Stimme;
            LiedDiagnose |= LiedDiagnoseBogenHals;
        }
    } else if (s.Stimme != 0 || start.BBow.XCPos != 0 || start.BBow.YCPos != 0) {
        kind = s.Stimme;
    } else {
        // Both ends below the middle line give 1, neither gives 2, a mixture 3. ZustandSpalte goes
        // before each position call so that a head is judged with the state of its own column. An
        // end without heads copies the start's answer.
        ZustandSpalte(slot, Y);
        const bool a = belowMiddleLine(position(start, 0));
        ZustandSpalte(slot, S);
        const bool b = holdsNote(end) ? belowMiddleLine(position(end, 0)) : a;
        kind = a && b ? 1 : !a && !b ? 2 : 3;
    }
    ZustandSpalte(slot, Y);
    BogenPosition(start, start.XHalsOffset, start.BBow, kind);
    if (S != Y) {
        ZustandSpalte(slot, S);
        BogenPosition(end, end.XHalsOffset + l, end.BBow, kind);
    }
}

// Ties the note to the next item that has heads, stepping over rests. Both ends are stored in the
// start's HBow, whereas a slur keeps its end in the end item. If no note follows, nothing is
// written.
void TLiededitDrawCalc::ties(TNotenStream &s, int Y)
{
    TNotenItem &start = s.At(Y);
    int e = Y + 1;
    while (e < s.Count() && !holdsNote(s.At(e)))
        ++e;
    if (e >= s.Count())
        return;
    const TNotenItem &end = s.At(e);
    HalteBogenPosition(start, start.XHalsOffset, start.HBow.HXYPosStart, s.Stimme);
    HalteBogenPosition(end, end.XHalsOffset + columnDistance(Y, e), start.HBow.HXYPosStop,
                       s.Stimme);
}

// Fits one straight beam to the group starting at Y. It collects the members and their x, picks a
// stem side, lays a line through the outer stem tips, pushes it outwards past the inner ones, and
// finally converts x from group to column offsets.
void TLiededitDrawCalc::BalkenBerechnen(TNotenStream &s, int Y)
{
    TNotenItem &start = s.At(Y);
    start.Bars.XPos = start.Bars.YPos = start.Bars.X2Pos = start.Bars.Y2Pos = 0;
    const int voice = s.Stimme;
    int a = 0, b = 0;
    int32_t highest = std::numeric_limits<int32_t>::min();
    int32_t lowest = std::numeric_limits<int32_t>::max();
    auto track = [&](const TNotenItem &it) {
        highest = std::max(highest, position(it, 0));
        lowest = std::min(lowest, position(it, lowestHead(it)));
    };
    // Only voice 0 votes on the stem side. The first note can count for both sides when its chord
    // spans the middle line; later notes count once at most.
    if (voice == 0) {
        a += belowMiddleLine(position(start, lowestHead(start))) ? 1 : 0;
        b += Linienschritt(position(start, 0)) < 4 ? 1 : 0;
    }
    track(start);
    // The members of the group, start first.
    std::vector<int> members{Y};
    for (int c = Y + 1; c < s.Count(); ++c) {
        const TSMSType k = s.At(c).Bars.Kind;
        if (k != tpMiddle && k != tpStop)
            break;
        members.push_back(c);
        if (k == tpStop)
            break;
    }
    for (std::size_t m = 0; m < members.size(); ++m) {
        TNotenItem &it = s.At(members[m]);
        const int32_t x = columnDistance(Y, members[m]);
        const int next = m + 1 < members.size() ? members[m + 1] : members[m] + 1;
        if (m == 0) {
            it.Bars.X2Pos = columnDistance(Y, next)
                            + (m + 1 < members.size() ? s.At(next).XHalsOffset : 0);
            continue;
        }
        it.Bars.XPos = x;
        it.Bars.X2Pos = x + columnDistance(members[m], std::min(next, s.Count() - 1));
        if (!holdsNote(it))
            continue;
        if (voice == 0) {
            if (Linienschritt(position(it, 0)) < 4)
                ++b;
            else if (belowMiddleLine(position(it, lowestHead(it))))
                ++a;
        }
        track(it);
    }
    int st = voice;
    // More notes below the middle line send the stems up, more above it send them down. If the
    // votes are equal, the head farther from step 4 decides: highest at step 1 and lowest at 5
    // compares 3 > 1, so the stems go down.
    if (st == 0) {
        if (b < a)
            st = 1;
        else if (a < b)
            st = 2;
        else
            st = 4 - Linienschritt(highest) > Linienschritt(lowest) - 4 ? 2 : 1;
    }
    if (LIFF->MusicTyp.xf == mtxfSorte1 && start.ExplHals != 0)
        st = start.ExplHals;
    const int32_t g = st == 2 ? Round32(0.5 * penwidth) - XHalfNote
                              : XHalfNote - Round32(1.5 * penwidth);
    const int32_t length = st == 2 ? -7 : 7;
    auto tip = [&](const TNotenItem &it) {
        const int32_t p = st == 1 ? position(it, 0) : position(it, lowestHead(it));
        return Linienschritt(p + length) * ytonedist;
    };
    TNotenItem &stop = s.At(members.back());
    const int32_t o = start.XHalsOffset + g;
    const int32_t l = tip(start);
    const int32_t mx = stop.Bars.XPos + stop.XHalsOffset + g;
    const int32_t h = tip(stop);
    const double slope = mx == o ? 0.0 : double(h - l) / double(mx - o);
    bool first = true;
    int32_t u = 0;
    for (int c : members) {
        TNotenItem &it = s.At(c);
        it.Bars.XPos += g;
        it.Bars.X2Pos += g;
        // A rest under the beam takes the group's side too, so that its
        // part of the beam is drawn on the same side of the beam line.
        it.ExplHals = uint8_t(st);
        if (!holdsNote(it))
            continue;
        // v is how far the provisional line lies below the wanted stem tip. With stems up the
        // largest v is taken off the whole line: a line at 40 over a tip at 30 gives 10 and lifts
        // the beam to 30. With stems down the smallest v works the other way.
        const int32_t v = Round32((it.Bars.XPos - o) * slope) + l - tip(it);
        u = first ? v : st == 1 ? std::max(u, v) : std::min(u, v);
        first = false;
    }
    for (int c : members) {
        TBar &bar = s.At(c).Bars;
        // The y values need x counted from the group start, so they come before the conversion,
        // and X2Pos is converted while XPos still holds its old value. With g = 10, the pair 130
        // and 210 becomes 10 and 90.
        bar.YPos = l + Round32(slope * (bar.XPos - o)) - u;
        bar.Y2Pos = l + Round32(slope * (bar.X2Pos - o)) - u;
        bar.X2Pos = bar.X2Pos - bar.XPos + g;
        bar.XPos = g;
    }
    start.Bars.XPos += start.XHalsOffset;
    // The test stops a group of one item from receiving the shift twice.
    if (&stop != &start)
        stop.Bars.XPos += stop.XHalsOffset;
}

// Lays a level bracket outside the notes of a tuplet, below the staff for voice 2 and otherwise
// above. The start must hold a note, or top might never be set; NotenGeometrie sees to that.
void TLiededitDrawCalc::tupletBracket(TNotenStream &s, int Y)
{
    TNotenItem &start = s.At(Y);
    const int t = start.ExplHals != 0 ? start.ExplHals : s.Stimme;
    int last = Y;
    while (last + 1 < s.Count()) {
        ++last;
        if (s.At(last).NIole.Kind == tpStop)
            break;
    }
    const bool above = s.Stimme != 2;
    bool any = false;
    int32_t top = 0;
    for (int c = Y; c <= last; ++c) {
        const TNotenItem &it = s.At(c);
        if (!holdsNote(it))
            continue;
        int32_t e;
        if (above) {
            const int32_t p = position(it, 0);
            // A stem on the bracket's side takes 8 steps, a bare head 1: a note at 2 with its stem
            // up reaches 10, one of length 0 only 3.
            e = p + (it.NotenLaenge != 0 && (belowMiddleLine(p) || t == 1) ? 8 : 1);
        } else {
            const int32_t p = position(it, lowestHead(it));
            e = p - (it.NotenLaenge != 0 && (!belowMiddleLine(p) || t == 2) ? 8 : 1);
        }
        top = !any ? e : above ? std::max(top, e) : std::min(top, e);
        any = true;
    }
    TNIole &n = start.NIole;
    const int32_t distance = columnDistance(Y, last);
    const TNotenItem &stop = s.At(last);
    if (above) {
        // A bracket stays at 6 or higher, while a lone number may come one step closer but not
        // below 3.
        top = n.Klammer ? std::max(top, 6) : std::max(top - 1, 3);
        n.dir = 1;
        n.XPos = start.XHalsOffset - XHalfNote;
        n.X2Pos = stop.XHalsOffset + 2 * XHalfNote + distance;
    } else {
        top = n.Klammer ? std::min(top, -6) : std::min(top + 1, -3);
        n.dir = -1;
        n.XPos = start.XHalsOffset - 2 * XHalfNote;
        n.X2Pos = stop.XHalsOffset + XHalfNote + distance;
    }
    n.YPos = n.Y2Pos = Linienschritt(top) * ytonedist;
}

// Starts at column 1, as the drawing does, and skips whatever begins on a rest. The order matters:
// slurSide reads ExplHals before BalkenBerechnen overwrites it, and tupletBracket needs the
// overwritten value.
void TLiededitDrawCalc::NotenGeometrie(TNotenStream &s)
{
    int slot = 0;
    for (int k = 1; k <= kLastSongSlot; ++k)
        if (LIFF->NotenStreamIn(k) == &s)
            slot = k;
    for (int Y = 1; Y < s.Count(); ++Y) {
        ZustandSpalte(slot, Y);
        TNotenItem &it = s.At(Y);
        if (!holdsNote(it))
            continue;
        if (it.BBow.Kind == tpStart || it.BBow.Kind == tpSingle)
            slurSide(s, Y);
        // slurSide can leave the state at the slur's far end, so it is brought back to Y.
        ZustandSpalte(slot, Y);
        if (it.HBow.Kind & 1)
            ties(s, Y);
        ZustandSpalte(slot, Y);
        if (it.Bars.Kind == tpStart)
            BalkenBerechnen(s, Y);
        ZustandSpalte(slot, Y);
        if (it.NIole.Kind == tpStart)
            tupletBracket(s, Y);
    }
}
