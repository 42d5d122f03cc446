/*
 * Works out the layout of a song: the room of each column, the line breaks and the final
 * horizontal positions, all kept in the song's own stream items. Calc runs the steps in a fixed
 * order over shared members such as SS, Dims, border, xnow and ynow. SpaltenRaum and
 * NotenwertAbstand fill the left and right distances of the columns, Umbrechen adds them up and
 * marks where lines start, and ZeilenStrecken later widens the columns to reach the right margin.
 * Column 0 holds the state at the start of the song, so real columns run from 1 to Silben.
 */
#include "songs/layout/song_layout.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Marks of the column room rules that apply once per column.
enum RoomMark { markA, markB, markC, markD, markE, markF, markG, markCount };

void atLeast(int32_t &v, int32_t m) { v = std::max(v, m); }

bool endsWith(const std::string &s, char c) { return !s.empty() && s.back() == c; }

// The syllable of a verse under the staves as it is measured.
std::string measuredSyllable(std::string s)
{
    // Phrase marks go first so that a hyphen standing before them becomes the last character. Only
    // one trailing hyphen is then dropped from the measured text.
    s = TLiededitUtilText::withoutPhraseMarks(std::move(s));
    if (endsWith(s, '-'))
        s.pop_back();
    return s;
}

bool showsAccidental(TExplVorzType e)
{
    return e == exvzShow || e == exvzShowErinnerung || e == exvzShowVersetzung;
}

// Types 2 to 6 count as the end of a section when Umbrechen looks for a good place to break.
bool strongBarline(uint8_t t) { return t >= 2 && t <= 6; }

} // namespace

// Vorspann is asked on each call because its width depends on the column state. Callers therefore
// run ZustandSpalte before they ask for the start of a line.
int32_t TLiededitDrawCalc::lineStart() { return border.Left + xstartpos + Vorspann(2); }

// Keeps both pointers in members, so the dimensions and the song have to outlive the use of this
// object. Raises ELeCalcWarning when the song has no control stream; exceptions from the measuring
// steps are passed on after the measuring has been closed.
void TLiededitDrawCalc::Calc(ISongSurface *ADC, TDimensions *Dimensions,
                             TLiedImFertigFormatUtil *Lied)
{
    Dims = Dimensions;
    LIFF = Lied;
    LIFF->Clear();
    GDI->DC = ADC;
    GDI->Create();
    SchriftenAnlegen(ADC);
    // The margins are given in units a hundred times coarser than the drawing units: a value of 15
    // becomes 1500.
    if (LIFF->MitRandIst)
        border = {Dims->Liedlayout.RandLinks * 100, Dims->Liedlayout.RandOben * 100,
                  Dims->Liedlayout.RandRechts * 100, Dims->Liedlayout.RandUnten * 100};
    else
        border = {};
    // This is the x position of the right margin, not a width. With XSize 21000 and margins of
    // 1500 on both sides it is 19500, while XWidthNetto is 18000.
    XMaxLineLength = Dims->XSize - border.Right;
    Dims->XWidthNetto = Dims->XSize - border.Left - border.Right;
    XCenter = border.Left + Dims->XWidthNetto / 2;
    const int w = ErsterNotenStream();
    // Indents the staves when there are several systems. A pen width of 20 and a line distance of
    // 200 give 30 + 100 = 130.
    xstartpos = LIFF->MehrSysteme ? Round32(3.0 * penwidth / 2) + ylinedist / 2 : 0;
    GDI->CalcBegin(LIFF->MusicTyp.d == mtXml && LIFF->Wk3Alt);
    try {
        TextFontMessen();
        SS = LIFF->SteuerStream();
        if (!SS)
            throw ELeCalcWarning("Kein Umbruch im Lied!");
        Silben = SS->Count() - 1;
        xnow = border.Left + xstartpos;
        ynow = border.Top;
        ZustandAnfang(w);
        ZustandSpalte(w, 1);
        xnow += Vorspann(2);
        KopftextSetzen(LIFF->Titel, 4, yNachTitel, GDI->HTitelFont, 1.2, ynow, 4);
        KopftextSetzen(LIFF->Nummer, 5, yNachNr, GDI->HNummerFont, 1.5, ynow, 5);
        KopftextSetzen(LIFF->Dichter, 6, yNachDichter, GDI->HDichterFont, 2.2, ynow, 6);
        KopftextSetzen(LIFF->Anweisungen, 3, yNachAnweisungen, GDI->HZusatzFont, 2.2, ynow, 8);
        // The two glyph widths below have to be taken with the note font selected; the text font
        // is put back right after them.
        GDI->XSelectObject(GDI->DC, GDI->HNotenFont);
        XHalfNote = TextBreite(std::string(1, char(174)), 1) / 2;
        xkeylength = TextBreite("E", 1);
        GDI->XSelectObject(GDI->DC, GDI->HTextFont);
        // XSpace is the width of character 150, not of the blank. The blank, character 32,
        // supplies XSmallSpace.
        XSpace = TextFontWidths[150];
        XHyphen = TextFontWidths[45];
        XSmallSpace = TextFontWidths[32];
        // SpaltenRaum resets the distances, so it has to precede NotenwertAbstand, which only
        // raises them. TextstreamsPruefen sits between them because NotenwertAbstand picks its
        // formula by hatTextstreams.
        SpaltenRaum();
        TextstreamsPruefen();
        NotenwertAbstand();
        NachNotenBreiten();
        LIFF->BindeboegenHalteboegenBalken();
        // Line marks of an earlier run have to go, since Umbrechen accepts a marked column without
        // testing whether it fits. Like the other stream loops, this one ends at the first empty
        // slot, so the slots must be filled without gaps.
        for (int k = 0; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k) {
            if (TSteuerStream *c = k == 0 ? SS : nullptr)
                for (int i = 0; i < c->Count(); ++i)
                    c->Items(i)->NewLine = {};
            if (TAkkordStream *a = LIFF->AkkordStreamIn(k))
                for (int i = 0; i < a->Count(); ++i)
                    a->Item(i)->NewLine = {};
            if (TNotenStream *n = LIFF->NotenStreamIn(k))
                for (int i = 0; i < n->Count(); ++i)
                    n->At(i).NewLine = {};
            if (TTextstream *t = LIFF->TextStreamIn(k))
                for (int i = 0; i < t->Count(); ++i)
                    t->Item(i)->NewLine = {};
        }
        // ErinnerungsVorzeichen reads the line starts set here. The closing texts come after the
        // systems because each is placed at the ynow reached so far.
        Umbrechen();
        ErinnerungsVorzeichen();
        Systeme();
        GemeinsameSilben();
        NachNotenZeilen();
        KopftextSetzen(LIFF->Credit, 3, yNachCredit, GDI->HZusatzFont, 1.5, ynow, 9);
        KopftextSetzen(LIFF->Copyright, 7, yNachCopyright, GDI->HCopyrightFont, 1.2, ynow, 7);
        if (!Dims->HoeheFix) {
            // The sum is formed in 64 bits because ynow plus the bottom margin may exceed 32 bits.
            // A sum that is negative or too large becomes INT32_MAX. A fixed height is left as it
            // is.
            const int64_t h = int64_t(ynow) + border.Bottom;
            Dims->YSize = h < 0 || h > INT32_MAX ? INT32_MAX : int32_t(h);
        }
        // Stretching changes the column distances, so the note geometry is computed only after it.
        ZeilenStrecken();
        for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k)
            if (TNotenStream *n = LIFF->NotenStreamIn(k))
                NotenGeometrie(*n);
        LIFF->StrophenziffernVertikal();
    } catch (...) {
        // Each CalcBegin needs its CalcEnd, also when a step throws.
        GDI->CalcEnd();
        throw;
    }
    GDI->CalcEnd();
}

// Builds the room of each column from all streams. Notes and signs mostly add to the distances,
// while chords and syllables only set a minimum, so a wide syllable uses the room already there.
// xdleft and xdright record the text and chord share. The distances are also added to xnow.
void TLiededitDrawCalc::SpaltenRaum()
{
    const int w = ErsterNotenStream();
    const bool xml = LIFF->MusicTyp.d == mtXml;
    for (int Y = 1; Y <= Silben; ++Y) {
        ZustandSpalte(w, Y);
        TSteuerItem &c = *SS->Items(Y);
        c.xdistleft = c.xdistright = c.xdleft = c.xdright = 0;
        // The marks are fresh for each column, so a sign that occurs in several voices widens the
        // column once. In each test once() stands last, so a mark is used up only when its
        // condition holds.
        std::array<bool, markCount> done{};
        auto once = [&](RoomMark m) {
            if (done[m])
                return false;
            done[m] = true;
            return true;
        };
        int previousNoteSlot = -1;
        for (int k = 0; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k) {
            if (k == 0) {
                atLeast(c.xdistleft, xhalfnotedist);
                atLeast(c.xdistright, xhalfnotedist);
                if (LIFF->TaktstricheDanach(Y) && once(markA))
                    c.xdistright += xnotedist;
                if (LIFF->TaktstricheDanach(Y - 1) && once(markB))
                    c.xdistleft += xnotedist;
                // The room grows with the distance between the two keys: going from 2 to -1 gives
                // (3 + 2) line distances. A repeated equal key takes none.
                if (c.NeueTonart && Y > 1) {
                    const int d = int(SS->GetItems(Y - 1)->Tonart) - int(c.Tonart);
                    if (d != 0 && once(markC))
                        c.xdistleft += (std::abs(d) + 2) * ylinedist;
                }
                // Column 1 falls back on the time signature of item 0. The longer of the two
                // numbers decides: 12/8 takes 2 * 2 = 4 line distances, or 6 for mtXml.
                if (c.NeuerTakt || Y == 1) {
                    const TTakt &t = c.NeuerTakt ? c.Takt : SS->GetItems(0)->Takt;
                    const int z = int(TaktZaehlerText(t).size());
                    const int n = int(TaktNennerText(t).size());
                    if (once(markD))
                        c.xdistleft += 2 * ylinedist * std::max(z, n) + (xml ? 2 * ylinedist : 0);
                }
                continue;
            }
            TNotenStream *ns = LIFF->NotenStreamIn(k);
            if (!ns) {
                previousNoteSlot = -1;
                continue;
            }
            NS = ns;
            ZustandSpalte(k, Y);
            TNotenItem &it = *ns->GetItems(Y);
            if (it.Taktstrich.TsTyp != 0 && once(markE))
                c.xdistleft += xnotedist;
            // Shares markB with the control stream's test, so a barline before this column gets
            // its room once, whichever stream reports it.
            if (ns->GetItems(Y - 1)->Taktstrich.TsTyp != 0 && once(markB))
                c.xdistleft += xnotedist;
            if ((HatAlteration(it) || showsAccidental(it.ExplVorzeichen)) && once(markE))
                c.xdistleft += xhalfnotedist;
            if (it.Punktierung != 0 && once(markF))
                c.xdistright += xhalfnotedist;
            if (it.BBow.Kind == tpSingle)
                c.xdistright += xnotedist;
            if (it.NeuerSchluessel && Y > 1 && once(markG))
                c.xdistleft += xkeylength;
            const int stem = Halsrichtung(it, ns->Stimme);
            // A second voice is set against the voice above only if that voice is in the slot
            // directly before and has note heads here; a stream of another kind in between resets
            // previousNoteSlot. Otherwise the voice is arranged by itself.
            TNotenStream *upper = previousNoteSlot >= 0 ? LIFF->NotenStreamIn(previousNoteSlot)
                                                        : nullptr;
            if (ns->Stimme == 2 && upper && upper->GetItems(Y)->NotenAnzahl > 0)
                StimmenVersetzen(*upper->GetItems(Y), it, stem);
            else
                SekundenVersetzen(it, stem);
            if (xml) {
                bool offset = false;
                for (int h = 0; h < std::min(it.NotenAnzahl, MaxNotenKoepfe); ++h)
                    offset = offset || it.Note[std::size_t(h)].XKopfOffset > 0;
                if (offset)
                    c.xdistright += xnotedist;
            }
            previousNoteSlot = k;
        }
        // The loop above left the state of the last voice behind; the steps below work with the
        // first note stream again.
        ZustandSpalte(w, Y);
        if (xml) {
            bool breath = false;
            for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k)
                if (TNotenStream *ns = LIFF->NotenStreamIn(k))
                    breath = breath || ns->GetItems(Y)->Atemzeichen;
            if (breath)
                c.xdistright += xnotedist / 2;
        }
        for (int k = 0; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k) {
            if (TAkkordStream *a = LIFF->AkkordStreamIn(k)) {
                if (Y >= a->Count())
                    continue;
                const int32_t s = AkkordBreite(*a->Item(Y));
                // The right side gets the remainder, not a second rounded half, so both sides add
                // up to s even when s is odd.
                const int32_t h = Round32(s / 2.0);
                atLeast(c.xdleft, h);
                atLeast(c.xdistleft, h);
                atLeast(c.xdright, s - h);
                atLeast(c.xdistright, s - h);
            } else if (TTextstream *t = LIFF->TextStreamIn(k)) {
                TS = t;
                if (Y >= t->Count())
                    continue;
                TTextItem &ti = *t->Item(Y);
                // Cleared before the test below, so that text placed after the notes, which claims
                // no column room, keeps no values from an earlier run.
                ti.xdist = 0;
                ti.Bow = false;
                if (t->NachNoten)
                    continue;
                const std::string syl = SilbenTagsEntfernen(measuredSyllable(ti.Str), false);
                // Starting with XSpace keeps neighbouring syllables apart. Letters of 300 with an
                // XSpace of 120 need 420, or 210 on each side, while xdist keeps the bare 300.
                int32_t s = XSpace;
                for (unsigned char ch : syl)
                    s += TextFontWidths[ch];
                const int32_t h = Round32(s / 2.0);
                atLeast(c.xdleft, h);
                atLeast(c.xdistleft, h);
                atLeast(c.xdright, s - h);
                atLeast(c.xdistright, s - h);
                ti.xdist = s - XSpace;
            }
        }
        TNotenStream *first = w > 0 ? LIFF->NotenStreamIn(w) : nullptr;
        // Pulls this column up to the one before. That column's right distance is already in xnow,
        // so the difference is corrected: going from 500 to an XHalfNote of 150 moves xnow back by
        // 350.
        if (first && first->GetItems(Y)->ZusammenRuecken) {
            TSteuerItem &before = *SS->Items(Y - 1);
            xnow += XHalfNote - before.xdistright;
            before.xdistright = XHalfNote;
            c.xdistleft = XHalfNote;
            for (int q : {Y - 1, Y})
                if (TNotenItem *n = first->GetItems(q); n->NotenLaenge == 2)
                    n->Bars.Kind = tpNone;
        }
        if (first) {
            const TNotenItem &n = *first->GetItems(Y);
            if (n.Kopfform == 8 && n.Punktierung != 0) {
                // The distances before the widening are kept in xdleft and xdright, so these two
                // lines have to come first.
                c.xdleft = c.xdistleft;
                c.xdright = c.xdistright;
                c.xdistleft += 2 * XHalfNote;
                c.xdistright += 2 * XHalfNote;
            }
        }
        xnow += c.xdistleft + c.xdistright;
    }
}

void TLiededitDrawCalc::TextstreamsPruefen()
{
    hatTextstreams = false;
    for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k)
        if (const TTextstream *t = LIFF->TextStreamIn(k); t && !t->NachNoten)
            hatTextstreams = true;
}

// Gives long notes more room on the right, measured by the first note stream. Any text stream
// switches this on, also one placed after the notes, whereas hatTextstreams counts only verses
// under the staves.
void TLiededitDrawCalc::NotenwertAbstand()
{
    bool verses = false;
    for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k)
        verses = verses || LIFF->TextStreamIn(k) != nullptr;
    const int w = ErsterNotenStream();
    TNotenStream *n = w > 0 ? LIFF->NotenStreamIn(w) : nullptr;
    if (!verses || !n)
        return;
    for (int Y = 1; Y <= Silben && Y < n->Count(); ++Y) {
        const TNotenItem &it = n->At(Y);
        if (it.NotenLaenge == 255)
            continue;
        // With xdistright 400 and xhalfnotedist 100, length 0 gives u = 4: with verses under the
        // staves 400 + 1.5 * 100 = 550, without them 400 + 8.8 * 100 = 1280.
        const int u = it.NotenLaenge == 0                          ? 4
                      : it.NotenLaenge == 1 && it.Punktierung != 0 ? 3
                      : it.NotenLaenge == 1                        ? 2
                                                                   : 1;
        TSteuerItem &c = *SS->Items(Y);
        const int32_t b = hatTextstreams ? Round32(c.xdistright + (u - 1) * 0.5 * xhalfnotedist)
                                         : Round32(c.xdistright + u * 2.2 * xhalfnotedist);
        atLeast(c.xdistright, b);
    }
}

// Tells whether a line may end after column c. One voice is enough to forbid it, either through a
// group still open at c or because column c + 1 is pulled up to c. Callers pass the column before
// the intended line start.
bool TLiededitDrawCalc::UmbruchErlaubt(int c)
{
    for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k) {
        TNotenStream *n = LIFF->NotenStreamIn(k);
        if (!n)
            continue;
        const TNotenItem &it = *n->GetItems(c);
        if (it.BBow.Kind == tpStart || it.BBow.Kind == tpMiddle || (it.HBow.Kind & 1) != 0
            || it.HBow.Kind == 2 || it.Bars.Kind == tpStart || it.Bars.Kind == tpMiddle
            || it.NIole.Kind == tpStart || it.NIole.Kind == tpMiddle
            || n->GetItems(c + 1)->ZusammenRuecken)
            return false;
    }
    return true;
}

// Changes the caller's loop: i becomes c - 1 so that the loop's increment resumes at c, and the
// columns from c on are measured again on the new line.
void TLiededitDrawCalc::breakAt(int c, int &i, int32_t &x)
{
    SS->Items(c)->NewLine.Now = true;
    i = c - 1;
    x = lineStart();
}

// Divides a barline at a break between the end of line i and the start of the next. Type 5 moves
// over entirely; type 6 leaves 4 at the end and puts 5 at the start. The copy is made first so
// that the new start keeps the other fields.
void TLiededitDrawCalc::taktstrichTeilen(int i)
{
    auto teilen = [](TTaktstrich &end, TTaktstrich &start) {
        if (end.TsTyp == 5) {
            start = end;
            end.TsTyp = 0;
            start.TsTyp = 5;
        } else if (end.TsTyp == 6) {
            start = end;
            end.TsTyp = 4;
            start.TsTyp = 5;
        }
    };
    teilen(SS->Items(i)->Taktstrich, SS->Items(i + 1)->TaktstrichDavor);
    for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k)
        if (TNotenStream *n = LIFF->NotenStreamIn(k); n && i + 1 < n->Count())
            teilen(n->At(i).Taktstrich, n->At(i + 1).TaktstrichDavor);
}

// Fills lines column by column and, on overflow, goes back to the best earlier place. P is the
// column after the last phrase end, T the column after the last barline, and W means that a phrase
// has ended and its strong barline is still to come.
void TLiededitDrawCalc::Umbrechen()
{
    const int w = ErsterNotenStream();
    ZustandAnfang(w);
    ZustandSpalte(w, 1);
    int32_t x = lineStart();
    SS->Items(0)->NewLine.Now = true;
    int P = 0, T = 0;
    bool W = false;
    const int t = ErsterTextStream();
    const TKriterium kriterium = Dims->Umbruch.Kriterium;
    for (int i = 1; i <= Silben; ++i) {
        TSteuerItem &c = *SS->Items(i);
        const int32_t a = c.xdistleft, b = c.xdistright;
        // A column already marked as a line start is accepted even if it is wider than the line.
        // Without this, breakAt would return to the same column forever.
        if (x <= XMaxLineLength - a - b || c.NewLine.Now) {
            x += a + b;
            if (kriterium == TKriterium::abschnitt || kriterium == TKriterium::takt) {
                if (c.Taktstrich.TsTyp != 0)
                    T = i + 1;
                if (kriterium == TKriterium::abschnitt && t > 0) {
                    std::string syl = LIFF->TextStreamIn(t)->GetString(i);
                    // A leading '~' in the first verse passes the question on to the next verse,
                    // until a syllable without it or the end of the verses under the staves.
                    for (int k = t + 1; !syl.empty() && syl[0] == '~' && k <= kLastSongSlot; ++k) {
                        const TTextstream *v = LIFF->TextStreamIn(k);
                        if (!v || v->NachNoten)
                            break;
                        syl = v->GetString(i);
                    }
                    if (endsWith(syl, '/')) {
                        bool strong = false;
                        // Looks at most nine columns ahead. If the phrase ends at column 7 and a
                        // strong barline follows at 10, the break waits for it and P becomes 11
                        // instead of 8.
                        for (int l = i + 1; l < Silben && l < i + 10; ++l)
                            strong = strong || strongBarline(SS->GetItems(l)->Taktstrich.TsTyp);
                        if (strong)
                            W = true;
                        else
                            P = i + 1;
                    }
                    if (W && strongBarline(c.Taktstrich.TsTyp)) {
                        P = i + 1;
                        W = false;
                    }
                }
            }
            continue;
        }
        ZustandSpalte(w, i);
        bool back = false;
        if (kriterium == TKriterium::abschnitt && P > 0 && UmbruchErlaubt(P - 1)) {
            // Candidates at or before the chosen break belong to the finished line and are
            // dropped; a later one stays usable for the next line.
            if (P >= T)
                T = 0;
            const int c2 = P;
            P = 0;
            breakAt(c2, i, x);
        } else if ((kriterium == TKriterium::abschnitt || kriterium == TKriterium::takt) && T > 0
                   && UmbruchErlaubt(T - 1)) {
            if (T >= P)
                P = 0;
            const int c2 = T;
            T = 0;
            breakAt(c2, i, x);
        } else {
            P = T = 0;
            back = true;
        }
        if (back) {
            // Steps back to the nearest permitted break. With a group from column 9 to 12 and an
            // overflow at 11, columns 10 and 9 cannot end a line but 8 can, so the new line starts
            // at 9. The search stops one column after the current line start, so each line keeps
            // at least one column.
            int s = i;
            while (s > 0 && !UmbruchErlaubt(s - 1) && !SS->GetItems(s - 1)->NewLine.Now)
                --s;
            // Nothing in the first line permits a break, so the line is cut at the overflowing
            // column, even inside a group, and the diagnosis flag records it.
            if (s <= 1) {
                LiedDiagnose |= LiedDiagnoseKeinUmbruch;
                s = i;
            }
            breakAt(s, i, x);
        }
        // After breakAt, i is the last column of the finished line.
        if (i < Silben && i >= 0)
            taktstrichTeilen(i);
    }
}

// Keeps a reminder accidental only where its tone first appears in a line, before the next
// barline. A mark that is still true means the tone has not been reminded of yet; the marks are
// seven scale steps or twelve semitones.
void TLiededitDrawCalc::ErinnerungsVorzeichen()
{
    const bool sieben = LIFF->MusicTyp.d == mtCap && LIFF->Wk3Alt;
    std::array<bool, 12> marks{};
    const int size = sieben ? 7 : 12;
    for (int i = 1; i <= Silben; ++i) {
        const TSteuerItem &c = *SS->GetItems(i);
        if (c.NewLine.Now) {
            marks.fill(true);
            if (!sieben)
                continue;
        }
        for (int k = 1; k <= kLastSongSlot && LIFF->Streams[std::size_t(k)]; ++k) {
            TNotenStream *n = LIFF->NotenStreamIn(k);
            if (!n || i >= n->Count())
                continue;
            TNotenItem &it = n->At(i);
            if (it.NotenAnzahl <= 0)
                continue;
            bool f = false;
            for (int h = 0; h < std::min(it.NotenAnzahl, MaxNotenKoepfe); ++h) {
                const TNote &head = it.Note[std::size_t(h)];
                // A head with an explicit accidental also uses up its mark, so a later reminder
                // for the same tone is dropped.
                if (!it.ErinnerungsVorz && !showsAccidental(head.ExplVorzeichen))
                    continue;
                // Adding 120 keeps the remainder from going negative for pitches down to -120: -1
                // gives 119 % 12 = 11.
                const int m = sieben ? StufeVon(head.TonHoehe) : (head.TonHoehe + 120) % 12;
                if (m >= 0 && m < size && marks[std::size_t(m)]) {
                    marks[std::size_t(m)] = false;
                    if (it.ErinnerungsVorz)
                        f = true;
                }
            }
            // The flag belongs to the whole chord and survives if at least one head still found
            // its mark unused.
            it.ErinnerungsVorz = f;
        }
        if (c.Taktstrich.TsTyp != 0)
            marks.fill(false);
    }
}

// For the first line this returns 0, not 1, because Umbrechen marks item 0. The line's Xend is
// therefore stored there.
int TLiededitDrawCalc::ZeilenAnfang(int Y)
{
    for (int s = std::min(Y, Silben); s >= 0; --s)
        if (SS->GetItems(s)->NewLine.Now)
            return s;
    throw ELeCalcWarning("Kein Umbruch im Lied!");
}

bool TLiededitDrawCalc::LetzteZeileStrecken(int32_t Length) const
{
    switch (Dims->Umbruch.LetzteZeile) {
    case TLetzteZeile::ja:
        return true;
    case TLetzteZeile::auto_:
        // Length is the x position reached, left margin included. With an XSize of 21000 the last
        // line is stretched once it passes 10500.
        return Length > Round32(Dims->XSize * 0.5);
    default:
        return false;
    }
}

// Adds up each line again from the final distances and spreads the free space over its columns. R
// is the last column of the line before.
void TLiededitDrawCalc::ZeilenStrecken()
{
    const int w = ErsterNotenStream();
    TNotenStream *first = w > 0 ? LIFF->NotenStreamIn(w) : nullptr;
    auto joined = [&](int col) { return first && first->GetItems(col)->ZusammenRuecken; };
    ZustandAnfang(w);
    ZustandSpalte(w, 1);
    int32_t x = lineStart();
    int R = 0;
    for (int Y = 1; Y <= Silben; ++Y) {
        ZustandSpalte(w, Y);
        TSteuerItem &c = *SS->Items(Y);
        const bool endsLine = Y == Silben || SS->GetItems(Y + 1)->NewLine.Now;
        x += c.xdistleft + c.xdistright;
        if (!endsLine)
            continue;
        const int s = ZeilenAnfang(Y);
        if (Y < Silben || LetzteZeileStrecken(x)) {
            int32_t a = x;
            for (int S = R + 1; S <= Y; ++S) {
                // The share is worked out anew for each column, so rounding and skipped sides are
                // made up by later ones. With 100 left for three columns, the first takes 17 on
                // each side and the next shares out the remaining 66. An overfull line gives
                // negative shares and is narrowed.
                const int32_t part = Round32(double(XMaxLineLength - a) / (2.0 * (Y - S + 1)));
                TSteuerItem &cs = *SS->Items(S);
                // The sides facing each other between joined columns are left alone, so the pair
                // stays together.
                if (!joined(S)) {
                    cs.xdistleft += part;
                    a += part;
                }
                if (S < Silben && !joined(S + 1)) {
                    cs.xdistright += part;
                    a += part;
                }
            }
            // The last column takes what is still left, so the line ends exactly at the margin.
            c.xdistright += XMaxLineLength - a;
            SS->Items(s)->NewLine.Xend = XMaxLineLength;
        } else {
            SS->Items(s)->NewLine.Xend = x;
        }
        R = Y;
        if (Y < Silben) {
            // The start of the next line depends on the state at its first column, so that state
            // is set before lineStart is asked.
            ZustandSpalte(w, Y + 1);
            x = lineStart();
        }
    }
}
