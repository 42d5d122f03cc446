/*
 * Works out where things stand vertically once the control stream says which columns open a line.
 * Heading texts are wrapped first, moving a running height down. Systeme then gathers the room
 * asked for above and below each staff, column by column, stacks the slots when a system ends and
 * stores the heights in the NewLine of the items that open it. GemeinsameSilben reads those
 * heights to centre syllables shared by several verses, so it has to run after Systeme. For the
 * verses printed after the music, NachNotenBreiten must store the word widths before
 * NachNotenZeilen fills lines with them. The member ynow is the shared cursor that Systeme and
 * NachNotenZeilen advance.
 */
#include "songs/layout/song_layout.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Callers add in 64 bits and clamp afterwards. A height that has reached this value therefore
// stays there when a further gap is added, instead of wrapping round to a negative one.
constexpr int32_t kNoHeight = std::numeric_limits<int32_t>::max();

// A running height that overflowed below 0 stands for "beyond the page".
int32_t heightOrBeyond(int64_t v) { return v < 0 || v > kNoHeight ? kNoHeight : int32_t(v); }

// 130 percent of a step of 400 gives 520. Halves go to the even neighbour, so 50 percent of 25 is
// 12, not 13.
int32_t percentOfStep(int32_t percent, int32_t step) { return Round32(percent / 100.0 * step); }

bool hasTag(const std::string &s, const char *tag) { return s.find(tag) != std::string::npos; }

// Removes the first occurrence only; a second one stays in the text.
void dropFirst(std::string &s, const std::string &what)
{
    const std::size_t p = s.find(what);
    if (p != std::string::npos)
        s.erase(p, what.size());
}

// A text of nothing but blanks has to return early, because substr throws when its start is npos.
std::string trimBlanks(const std::string &s)
{
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

} // namespace

// Wraps one heading text to the net width and moves Y down by one line height per line. Breaks are
// written into Text itself as character 182, which replaces the blank at the break, so the length
// stays the same. Marks from an earlier run are turned back into blanks first, which lets the text
// be wrapped again for another width. With the font switched off or an empty text, Result is 0, Y
// is unchanged, and yHoehe and yNach keep their old values.
void TLiededitDrawCalc::KopftextSetzen(std::string &Text, int FontNumber, int32_t &Result,
                                       TGdiHandle Font, double Factor, int32_t &Y, int Index)
{
    std::replace(Text.begin(), Text.end(), char(182), ' ');
    Dims->yVor[std::size_t(Index)] = Y;
    Result = 0;
    if (!Dims->LiedSchrift[FontNumber].IstEin || Text.empty())
        return;
    GDI->XSelectObject(GDI->DC, Font);
    const int32_t b = TextHoehe(Text, int(Text.size()));
    Dims->yHoehe[std::size_t(Index)] = Round32(1.2 * b);
    const int32_t d = Round32(b * Factor);
    TZeichenbreiten widths;
    ZeichenbreitenMessen(widths);
    int32_t width = 0;
    std::size_t candidate = 1;
    const std::size_t length = Text.size();
    // Here i and candidate count characters from 1, so the character looked at is Text[i - 1]. The
    // candidate is the first character of the line that would follow the latest blank or character
    // 29.
    for (std::size_t i = 1; i < length; ++i) {
        const uint8_t ch = uint8_t(Text[i - 1]);
        width += widths[ch];
        if (ch == 29 || ch == ' ')
            candidate = i + 1;
        if (width > Dims->XWidthNetto || ch == 29) {
            Y += d;
            width = 0;
            // In "ab cd" the blank is character 3 and candidate is 4. If "c" or a later letter
            // overflows, Text[2] becomes the mark and i becomes 3, so the loop goes on measuring
            // at "c". Without a blank since the last break no mark is written, but Y still grows
            // by a line.
            if (candidate >= 2) {
                Text[candidate - 2] = char(182);
                i = candidate - 1; // the scan goes on at the candidate
            }
            candidate = 0;
        }
    }
    Y += d;
    Result = Y;
    Dims->yNach[std::size_t(Index)] = Y;
}

// Height the item needs above the top staff line, or 0 if it stays below that line or has no
// heads. Positions grow upward while Linienschritt grows downward from the top line, hence the
// minus sign at the end: a top at step -3 needs three staff steps.
int32_t TLiededitDrawCalc::RaumOben(const TSteuerItem &Control, const TNotenItem &Item,
                                    int Voice) const
{
    if (Item.NotenAnzahl <= 0)
        return 0;
    // An explicit stem direction wins over the voice. Without one, voice 1 or 2 sets the
    // direction, and voice 0 leaves it at 0, so the position of the head decides.
    const int stem = Item.ExplHals != 0 || Voice == 0 ? Item.ExplHals : Voice;
    const int32_t f = position(Item, 0);
    int32_t top = f + 1;
    // A head alone takes one step, a head with its stem eight. Items with NotenLaenge 0 get no
    // stem room.
    if (Item.NotenLaenge != 0 && (stem == 1 || (stem != 1 && belowMiddleLine(f))))
        top = f + 8;
    if (Item.BBow.Kind != tpNone)
        top += 4;
    auto raise = [&] {
        const int32_t v = Linienschritt(top);
        top = v < 0 ? top + v + 10 : 10;
    };
    if (!Item.Fermate.empty() || Item.NIole.Kind != tpNone)
        raise();
    if (Item.VKlammer.vpStart || Item.VKlammer.vpStop || Control.VKlammer.vpStart
        || Control.VKlammer.vpStop)
        raise();
    // Attached texts with a negative YPos claim no room above the staff.
    for (const TGrafText *t = Item.TextElement.get(); t; t = t->PNext.get())
        if (t->YPos >= 0)
            raise();
    if (Item.NIole.Zaehler != 0)
        top += 4;
    return std::max(0, -Linienschritt(top) * ytonedist);
}

// Counterpart of RaumOben, but measured from the top staff line, so the result includes the staff
// itself: a lowest point at step 10 gives ten staff steps, two of them below the bottom line.
int32_t TLiededitDrawCalc::RaumUnten(const TNotenItem &Item, int Voice) const
{
    if (Item.NotenAnzahl <= 0)
        return 0;
    const int stem = Item.ExplHals != 0 || Voice == 0 ? Item.ExplHals : Voice;
    // The last head is taken as the lowest. The count is capped so that the index stays within
    // MaxNotenKoepfe.
    const int32_t g = position(Item, std::min(Item.NotenAnzahl, MaxNotenKoepfe) - 1);
    int32_t bottom = g - 1;
    if (Item.NotenLaenge != 0 && (stem == 2 || (stem != 2 && !belowMiddleLine(g))))
        bottom = g - 8;
    if (Item.BBow.Kind != tpNone)
        bottom -= 4;
    if (LIFF->MusicTyp.d == mtXml && Item.HBow.Kind != 0)
        bottom -= 4;
    // A fermata or a tuplet mark below must clear the lowest head.
    if (!Item.Fermate.empty() || Item.NIole.Kind != tpNone)
        bottom = Linienschritt(bottom) <= 6 ? -12 : bottom - 10;
    return std::max(0, Linienschritt(bottom) * ytonedist);
}

// Expects ynow to be the height where the first system begins and the NewLine flags of the control
// stream to be set. Going through the columns, it keeps the largest room per slot in oben and
// unten. At the last column of a system it adds these up from top to bottom and writes the start
// position into the item of each stacked stream at the system's first column.
void TLiededitDrawCalc::Systeme()
{
    const int w = ErsterNotenStream();
    const int w2 = LetzterNotenStream();
    std::array<int32_t, LiedSlotAnzahl> oben{}, unten{};
    bool chords = false;
    int slotCount = 0;
    // The slots in use are contiguous, so the first empty one ends the table.
    for (; slotCount <= kLastSongSlot && LIFF->Streams[std::size_t(slotCount)]; ++slotCount)
        chords = chords || LIFF->AkkordStreamIn(slotCount) != nullptr;
    int systemStart = 0;
    for (int Y = 0; Y <= Silben; ++Y) {
        const TSteuerItem &control = *SS->GetItems(Y);
        for (int k = 1; k < slotCount; ++k) {
            if (TAkkordStream *a = LIFF->AkkordStreamIn(k)) {
                if (Y < a->Count())
                    oben[std::size_t(k)] = std::max(
                        oben[std::size_t(k)], AkkordHoehe(*a->Item(Y)) + Dims->AbstandAkkorde);
                continue;
            }
            TNotenStream *n = LIFF->NotenStreamIn(k);
            if (!n)
                continue;
            // Must come before the room is measured, because position works in the current key.
            ZustandSpalte(k, Y);
            const TNotenItem &it = *n->GetItems(Y);
            const int v = n->Stimme;
            if (v != 2) {
                int32_t m = RaumOben(control, it, v);
                if (control.VKlammer.vpStart || control.VKlammer.vpStop)
                    m = std::max(m, 6 * ytonedist);
                oben[std::size_t(k)] = std::max(oben[std::size_t(k)], m);
                if (it.TextElement && m < 4 * ylinedist && !chords) {
                    m = 4 * ylinedist;
                    oben[std::size_t(k)] = std::max(oben[std::size_t(k)], m);
                }
            }
            if (v != 1)
                unten[std::size_t(k)] = std::max(unten[std::size_t(k)], RaumUnten(it, v));
            // Reset at the first column only, so these extremes cover the whole song and not one
            // system.
            if (Y == 0) {
                n->MaxFermateOben = std::numeric_limits<int32_t>::min();
                n->MaxFermateUnten = std::numeric_limits<int32_t>::max();
            }
            if (it.NotenAnzahl > 0) {
                const int32_t p = position(it, 0);
                if (it.Fermate.has(fmOben))
                    n->MaxFermateOben = std::max(n->MaxFermateOben, p);
                if (it.Fermate.has(fmUnten))
                    n->MaxFermateUnten = std::min(n->MaxFermateUnten, p);
            }
        }
        // Testing for the last column first keeps Y + 1 from being read past the end.
        if (!(Y == Silben || SS->GetItems(Y + 1)->NewLine.Now))
            continue;
        // Stack the system that ends at column Y.
        int64_t a = ynow;
        const int32_t x0 = border.Left + xstartpos;
        const int s = systemStart;
        int64_t f = a;
        for (int k = 0; k < slotCount; ++k) {
            if (TAkkordStream *c = LIFF->AkkordStreamIn(k)) {
                if (s < c->Count()) {
                    TNewLine &nl = c->Item(s)->NewLine;
                    nl.Now = true;
                    nl.Xnow = x0;
                    // The room is added before the height is stored, so Ynow lies below the space
                    // the chords take. A stream too short to have this column still takes its
                    // room.
                    a += oben[std::size_t(k)];
                    nl.Ynow = heightOrBeyond(a);
                } else {
                    a += oben[std::size_t(k)];
                }
            } else if (TNotenStream *n = LIFF->NotenStreamIn(k)) {
                const int v = n->Stimme;
                int32_t r = oben[std::size_t(k)];
                if (v != 2)
                    r = std::max(r, 4 * ytonedist);
                a += r;
                if (k == w)
                    f = a;
                TNotenItem &it = *n->GetItems(s);
                it.NewLine.Now = true;
                it.NewLine.Xnow = x0;
                it.NewLine.Ynow = heightOrBeyond(a);
                int32_t g = 0;
                // Distance from the top line of the first staff to the bottom line of the last
                // one. It is kept only if the two are more than one slot apart, otherwise
                // YStaveDist is 0.
                if (k == w2)
                    g = int32_t(a + 4 * ylinedist - f);
                // Voice 1 adds nothing below and voice 2 nothing above. A voice 2 slot directly
                // after a voice 1 slot therefore gets the same Ynow, and both share one staff.
                // Slots other than voice 1 reserve at least 12 steps, counted from the top line.
                int32_t below = unten[std::size_t(k)];
                if (v != 1)
                    below = std::max(below, 12 * ytonedist);
                a += below;
                if (k == w2)
                    it.NewLine.YStaveDist = w2 > w + 1 ? g : 0;
            } else if (TTextstream *t = LIFF->TextStreamIn(k)) {
                if (!t->NachNoten) {
                    if (s < t->Count()) {
                        TNewLine &nl = t->Item(s)->NewLine;
                        nl.Now = true;
                        nl.Xnow = x0;
                        // Directly under notes, 100 percent means no shift: with TextabstandOben
                        // 130 and a TextDist of 400 the verse moves down by 120.
                        if (LIFF->NotenStreamIn(k - 1))
                            a += percentOfStep(Dims->TextabstandOben - 100, TextDist);
                        nl.Ynow = heightOrBeyond(a);
                    }
                    const TTextstream *next = LIFF->TextStreamIn(k + 1);
                    if (next && !next->NachNoten && k + 1 < slotCount)
                        a += percentOfStep(Dims->Zwischenstrophen, TextDist);
                    else
                        a += percentOfStep(Dims->TextabstandUnten, TextDist);
                } else if (Y == Silben) {
                    // Verses after the music are placed once, below the last system. The first of
                    // them gets its heading position at the left border and ends the stacking;
                    // NachNotenZeilen goes on from the resulting ynow.
                    a += percentOfStep(Dims->NachNotenAbstand, TextDist);
                    if (t->Count() > 0) {
                        TNewLine &nl = t->Item(0)->NewLine;
                        nl.Now = true;
                        nl.Xnow = border.Left;
                        nl.Ynow = heightOrBeyond(a);
                    }
                    break;
                }
            }
        }
        if (Y < Silben)
            ZustandSpalte(w, Y + 1);
        ynow = heightOrBeyond(a + percentOfStep(Dims->Zwischensystem, TextDist));
        oben.fill(0);
        unten.fill(0);
        systemStart = Y + 1;
    }
}

// In a column where some verses hold "~", the verses with a real syllable are moved between the
// lines so that the syllable reads as shared. Works on groups of at least two verses in
// neighbouring slots and changes ypos only.
void TLiededitDrawCalc::GemeinsameSilben()
{
    try {
        // Groups of adjacent verse streams under the staves.
        std::vector<std::vector<TTextstream *>> groups;
        std::vector<TTextstream *> run;
        auto close = [&] {
            if (run.size() >= 2)
                groups.push_back(run);
            run.clear();
        };
        for (int i = 0; i < LIFF->TextStreams.Count(); ++i) {
            TTextstream *t = LIFF->TextStreams[i];
            if (t && !t->NachNoten) {
                // Adjacent in the slot table too.
                int slot = -1, prevSlot = -2;
                for (int k = 1; k <= kLastSongSlot; ++k) {
                    if (LIFF->TextStreamIn(k) == t)
                        slot = k;
                    if (!run.empty() && LIFF->TextStreamIn(k) == run.back())
                        prevSlot = k;
                }
                if (!run.empty() && slot != prevSlot + 1)
                    close();
                run.push_back(t);
            } else {
                close();
            }
        }
        close();
        TTaktstrichTypSet repeats;
        repeats.set(4);
        repeats.set(5);
        repeats.set(6);
        for (auto &g : groups) {
            // Stays true for the rest of the group once a bar line from repeats has been met. The
            // bar line before a column counts for that column, the one after it only from the next
            // column on.
            bool R = false;
            const int N = int(g.size());
            for (int c = 0; c <= Silben; ++c) {
                if (!R && LIFF->TaktstricheDavorTyp(c, repeats))
                    R = true;
                const bool M = !(R && LIFF->Voltenklammern);
                const int e = ZeilenAnfang(c);
                int k = 0, n = 0;
                bool h = false;
                for (int v = 0; v < N; ++v) {
                    const std::string syl = g[std::size_t(v)]->GetString(c);
                    const bool tilde = !syl.empty() && syl[0] == '~';
                    if (tilde) {
                        // k counts the "~" entries and n the others, empty ones included. h
                        // becomes true when a "~" stands below a verse without one, that is, when
                        // the "~" entries are not one block at the top.
                        ++k;
                        if (v > 0) {
                            const std::string prev = g[std::size_t(v - 1)]->GetString(c);
                            if (prev.empty() || prev[0] != '~')
                                h = true;
                        }
                    } else {
                        ++n;
                    }
                }
                auto lineStartOf = [&](TTextstream *t) {
                    return e < t->Count() ? t->Item(e)->NewLine.Ynow : 0;
                };
                const double y1 = lineStartOf(g.front()), yN = lineStartOf(g.back());
                const double middle = y1 + (yN - y1) / 2;
                const double step = (yN - y1) / N;
                // Four verses from 1000 to 2200 give a step of 300 and a middle of 1600. With two
                // real syllables, base is 1600 - 300 = 1300, and they go to 1300 and 1600.
                const double base = middle - Round32(step * n / 2);
                if (!h && k > 0 && n > 1) {
                    int j = 0;
                    for (TTextstream *t : g) {
                        if (c >= t->Count())
                            continue;
                        const std::string syl = t->GetString(c);
                        if (!syl.empty() && syl[0] == '~')
                            continue;
                        t->Item(c)->ypos = int32_t(step * j + base);
                        ++j;
                    }
                } else {
                    // Each entry starts on its own line. The first real syllable after a run of
                    // "~" moves halfway back to the start of the run: "~" at 1000 and 1300 with a
                    // syllable at 1600 puts it at 1300. A run that no syllable follows moves
                    // nothing.
                    bool inRun = false;
                    int32_t runStart = 0;
                    for (TTextstream *t : g) {
                        if (c >= t->Count())
                            continue;
                        TTextItem &it = *t->Item(c);
                        const int32_t own = lineStartOf(t);
                        it.ypos = own;
                        const bool tilde = !it.Str.empty() && it.Str[0] == '~';
                        if (tilde && !inRun && (M || (n == 1 && N > 2))) {
                            inRun = true;
                            runStart = own;
                        } else if (!tilde && inRun) {
                            it.ypos = Round32(own / 2.0 + runStart / 2.0);
                            inRun = false;
                        }
                    }
                }
                if (!R && LIFF->TaktstricheDanachTyp(c, repeats))
                    R = true;
            }
        }
    } catch (const std::exception &) {
        // The shared syllables stay where they are.
    }
}

// Stores the printed width of each word in xdist. Item 0 is left out because Systeme uses it for
// the position of the verse's start.
void TLiededitDrawCalc::NachNotenBreiten()
{
    for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k) {
        TTextstream *t = LIFF->TextStreamIn(k);
        if (!t || !t->NachNoten)
            continue;
        for (int i = 1; i < t->Count() - 0 && i <= t->Count() - 1; ++i) {
            TTextItem &it = *t->Item(i);
            it.xdist = 0;
            it.Bow = false;
            std::string s = it.Str;
            for (const char *m : {"$", "%", "\xA7<", ">\xA7"})
                dropFirst(s, m);
            // Written back before the tags are removed: the stored text loses the marks above but
            // keeps its tags, which NachNotenZeilen looks for.
            it.Str = s;
            s = SilbenTagsEntfernen(s, true);
            // A closing slash is measured with a blank before it, except on the last word, where
            // it is dropped.
            if (!s.empty() && s.back() == '/') {
                s.pop_back();
                if (i < t->Count() - 1)
                    s += " /";
            }
            if (!s.empty() && s[0] == '{') {
                // The closing brace goes first, so that its index is still valid: "{ab}c" is
                // measured as "abc" and flagged with Bow. Without a closing brace the text stays
                // as it is.
                const std::size_t e = s.find('}', 1);
                if (e != std::string::npos) {
                    s.erase(e, 1);
                    s.erase(0, 1);
                    it.Bow = true;
                }
            }
            if (!s.empty() && s.back() == '-')
                s.pop_back();
            s = trimBlanks(s);
            int32_t x = 0;
            // The unsigned type keeps bytes above 127 from becoming negative indices.
            for (unsigned char ch : s)
                x += TextFontWidths[ch];
            it.xdist = x;
        }
    }
}

// Fills lines with the widths from NachNotenBreiten and sets NewLine.Now on words that open a new
// line. The items receive no coordinates here; xnow and ynow just follow the text, so that ynow
// ends below the last verse.
void TLiededitDrawCalc::NachNotenZeilen()
{
    const int32_t x0 = border.Left + xstartpos;
    bool restart = false;
    auto neueZeile = [&] {
        restart = false;
        xnow = border.Left + xstartpos;
        ynow = heightOrBeyond(int64_t(ynow)
                              + percentOfStep(Dims->NachNotenZwischenzeilen, TextDist));
    };
    for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k) {
        TTextstream *t = LIFF->TextStreamIn(k);
        if (!t || !t->NachNoten)
            continue;
        xnow = x0;
        ynow = heightOrBeyond(int64_t(ynow)
                              + percentOfStep(Dims->NachNotenZwischenstrophen, TextDist));
        int groupStart = 0, restartedGroup = 0;
        bool previousNl = false;
        for (int i = 1; i < t->Count(); ++i) {
            TTextItem &it = *t->Item(i);
            std::string s = it.Str;
            bool continued = false;
            if (!s.empty() && s.back() == '/')
                s.pop_back();
            if (!s.empty() && s.back() == '-') {
                s.pop_back();
                continued = true;
            }
            // Words from "<e>" or "<r>" to the closing tag should stay on one line, so the start
            // is remembered. After a jump back, restart makes this word open the new line.
            if (hasTag(s, "<e>") || hasTag(s, "<r>")) {
                groupStart = i;
                if (restart) {
                    neueZeile();
                    it.NewLine.Now = true;
                }
            }
            // A word after "<nl>" opens its line before it is measured, so
            // that the new line counts it.
            if (previousNl) {
                neueZeile();
                it.NewLine.Now = true;
            }
            previousNl = hasTag(s, "<nl>");
            const int32_t w = it.xdist;
            // If a group starts at word 5 and word 8 no longer fits, i becomes 4 and the loop
            // resumes at 5 on a new line. Should it overflow there again, restartedGroup is
            // already 5 and the break falls before the word that does not fit. A word at the start
            // of a line is placed even if it is too wide, as another break would not help.
            if (XMaxLineLength - w < xnow && xnow > x0) {
                // A group goes back to its start once; a group wider than a
                // line is then broken word by word.
                if (groupStart > 0 && groupStart != restartedGroup) {
                    i = groupStart - 1;
                    restartedGroup = groupStart;
                    groupStart = 0;
                    restart = true;
                    continue;
                }
                neueZeile();
                it.NewLine.Now = true;
            }
            if (hasTag(s, "</e>") || hasTag(s, "</r>"))
                groupStart = 0;
            if (s != "%" && s != "~" && s != "$") {
                // A word that ended in a hyphen gets no space after it, so the next syllable joins
                // on directly.
                xnow += w;
                if (!continued && w > 0)
                    xnow += XSmallSpace;
            }
        }
        // ynow was still the height of the verse's last line; this step takes it below that line
        // before the next verse adds its own gap.
        ynow = heightOrBeyond(int64_t(ynow)
                              + percentOfStep(Dims->NachNotenZwischenzeilen, TextDist));
    }
}
