/*
 * Prepares a song for layout by rewriting marks across its parallel streams: barlines, repeats,
 * volta brackets, spans, breath marks and verse numbers. Barlines may sit in the control stream or
 * in the note streams, and either after one column or before the next; several methods move them
 * to one common place. The note streams come from notenStreamsInSlots, and most passes begin at
 * column 1. Methods that need the control stream return early without one. The passes change the
 * items in place, so the order in which they run affects the result.
 */
#include "songs/model/song_utilities.h"

namespace {
// The cast to uint8_t matters: where char is signed, bytes from 128 up would be negative and be
// trimmed as if they were blanks.
std::string trimmed(const std::string &s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && uint8_t(s[b]) <= 32)
        ++b;
    while (e > b && uint8_t(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

bool isPlaceholder(const TNotenItem &n) { return n.NotenAnzahl == 0 && n.NotenLaenge == 255; }

void removeFirst(std::string &s, const std::string &what)
{
    auto p = s.find(what);
    if (p != std::string::npos)
        s.erase(p, what.size());
}
} // namespace

// Ranks barline types for shiftAtBoundary, where the higher rank wins. Type 7 outranks all others
// although TaktstrichSichtbar treats it as not visible.
int TaktstrichStaerke(uint8_t TsTyp)
{
    if (TsTyp == 1)
        return 1;
    if (TsTyp >= 2 && TsTyp <= 6)
        return 2;
    if (TsTyp == 7)
        return 3;
    return 0;
}

bool TaktstrichSichtbar(const TTaktstrich &t) { return t.TsTyp != 0 && t.TsTyp != 7; }

// Only the first "<v>" and the first "</v>" are removed before the first character is tested. So
// "<v>1.</v>" becomes "1." and counts, while a text starting with 0 does not.
bool IstStrophenziffer(const std::string &silbe)
{
    std::string s = silbe;
    removeFirst(s, "<v>");
    removeFirst(s, "</v>");
    return !s.empty() && ((s[0] >= '1' && s[0] <= '9') || s[0] == '@');
}

// Maps a pitch step to 0..6. Since 120 = 17 * 7 + 1, p = 0 gives 1 and p = -1 gives 0. The
// remainder can be negative in C++, so p = -121 gives -1, which is raised to 6.
int StufeVon(int32_t p)
{
    int r = int((int64_t(p) + 120) % 7);
    return r < 0 ? r + 7 : r;
}

void FuelleTabelle7(std::array<uint8_t, 7> &t, uint8_t wert) { t.fill(wert); }

void LeereTabelle64(std::array<uint8_t, 64> &t) { t.fill(0); }

// Slots are numbered from 1 and may lack a note stream; those are skipped, so a position in the
// result is not a slot number.
std::vector<TNotenStream *> TLiedImFertigFormatUtil::notenStreamsInSlots() const
{
    std::vector<TNotenStream *> out;
    int last = BelegteSlots();
    for (int i = 1; i <= last; ++i)
        if (auto *n = NotenStreamIn(i))
            out.push_back(n);
    return out;
}

// TsStift is left out, so barlines that differ only in pen count as equal.
bool TLiedImFertigFormatUtil::TaktstrichGleich(const TTaktstrich &Taktstrich1,
                                               const TTaktstrich &Taktstrich2)
{
    return Taktstrich1.TsTyp == Taktstrich2.TsTyp && Taktstrich1.TsPos == Taktstrich2.TsPos;
}

bool TLiedImFertigFormatUtil::TaktstricheDavorTyp(int itemNr, const TTaktstrichTypSet &TSTS)
{
    if (auto *s = SteuerStream(); s && TSTS.test(s->GetItems(itemNr)->TaktstrichDavor.TsTyp))
        return true;
    // GetItems throws on an empty stream, hence the count test. For an itemNr past the end a note
    // stream answers with its last item, the control stream with the default item.
    for (auto *n : notenStreamsInSlots())
        if (n->Count() > 0 && TSTS.test(n->GetItems(itemNr)->TaktstrichDavor.TsTyp))
            return true;
    return false;
}

bool TLiedImFertigFormatUtil::TaktstricheDanachTyp(int itemNr, const TTaktstrichTypSet &TSTS)
{
    if (auto *s = SteuerStream(); s && TSTS.test(s->GetItems(itemNr)->Taktstrich.TsTyp))
        return true;
    for (auto *n : notenStreamsInSlots())
        if (n->Count() > 0 && TSTS.test(n->GetItems(itemNr)->Taktstrich.TsTyp))
            return true;
    return false;
}

bool TLiedImFertigFormatUtil::TaktstricheDavor(int itemNr)
{
    TTaktstrichTypSet all;
    all.set();
    // Type 0 means no barline, so every type but that one is asked for.
    all.reset(0);
    return TaktstricheDavorTyp(itemNr, all);
}

bool TLiedImFertigFormatUtil::TaktstricheDanach(int itemNr)
{
    TTaktstrichTypSet all;
    all.set();
    all.reset(0);
    return TaktstricheDanachTyp(itemNr, all);
}

// Looks at both sides of the boundary before itemNr: type 5 in front of this column, or type 6
// behind the previous one.
bool TLiedImFertigFormatUtil::WiederholungSpezial(int itemNr)
{
    if (auto *s = SteuerStream()) {
        if (s->GetItems(itemNr)->TaktstrichDavor.TsTyp == 5
            || s->GetItems(itemNr - 1)->Taktstrich.TsTyp == 6)
            return true;
    }
    for (auto *n : notenStreamsInSlots()) {
        if (n->Count() == 0)
            continue;
        if (n->GetItems(itemNr)->TaktstrichDavor.TsTyp == 5
            || n->GetItems(itemNr - 1)->Taktstrich.TsTyp == 6)
            return true;
    }
    return false;
}

namespace {
// Merges the two barlines that meet at one column boundary: N follows the left column, D precedes
// the right one. The result is placed in N where possible. Equal ranks that differ in type or
// position are both kept.
void shiftAtBoundary(TTaktstrich &N, TTaktstrich &D)
{
    if (D.TsTyp == 0)
        return;
    // This pair has equal rank and would otherwise stay split. It becomes a single type 6 that
    // takes its position and pen from D.
    if (N.TsTyp == 4 && D.TsTyp == 5) {
        N = D;
        N.TsTyp = 6;
        D = TTaktstrich{};
        return;
    }
    // Example: N of type 1 and D of type 5 have ranks 1 and 2, so D moves into N and its old place
    // is cleared. With the types exchanged, D is dropped.
    int sd = TaktstrichStaerke(D.TsTyp), sn = TaktstrichStaerke(N.TsTyp);
    if (sd < sn)
        D.TsTyp = 0;
    else if (sd > sn) {
        N = D;
        D = TTaktstrich{};
    } else if (TLiedImFertigFormatUtil::TaktstrichGleich(D, N))
        D = TTaktstrich{};
}
} // namespace

void TLiedImFertigFormatUtil::WiederholungenVerschieben()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    int count = s->Count();
    // The pass reads column c + 1, so it ends at count - 2. Note streams may be shorter than the
    // control stream and are tested separately.
    for (int c = 1; c <= count - 2; ++c) {
        shiftAtBoundary(s->Items(c)->Taktstrich, s->Items(c + 1)->TaktstrichDavor);
        for (auto *n : notenStreamsInSlots())
            if (c + 1 < n->Count())
                shiftAtBoundary(n->At(c).Taktstrich, n->At(c + 1).TaktstrichDavor);
    }
}

// Only the first note stream is the source. Its repeat barlines, types 4 to 6, are copied and stay
// in the notes, whereas a volta bracket is moved and cleared there. Voltenklammern reports whether
// one was found.
void TLiedImFertigFormatUtil::WiederholungenNotenZuSteuer()
{
    if (MusicTyp.d == mtCap)
        return;
    Voltenklammern = false;
    TSteuerStream *s = SteuerStream();
    auto ns = notenStreamsInSlots();
    if (!s || ns.empty())
        return;
    TNotenStream *n0 = ns.front();
    for (int c = 1; c < s->Count(); ++c) {
        if (c >= n0->Count())
            break;
        TNotenItem &n = n0->At(c);
        TSteuerItem &st = *s->Items(c);
        if (n.Taktstrich.TsTyp >= 4 && n.Taktstrich.TsTyp <= 6)
            st.Taktstrich = n.Taktstrich;
        if (n.VKlammer.vpStart || n.VKlammer.vpStop) {
            st.VKlammer = n.VKlammer;
            n.VKlammer = LeereVKlammer;
            Voltenklammern = true;
        }
    }
}

// Clears only the type of barlines 4 to 6; their position and pen remain in the control item.
void TLiedImFertigFormatUtil::WiederholungenAusSteuerRaus()
{
    if (MusicTyp.d == mtCap)
        return;
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    for (int c = 1; c < s->Count(); ++c) {
        uint8_t t = s->Items(c)->Taktstrich.TsTyp;
        if (t >= 4 && t <= 6)
            s->Items(c)->Taktstrich.TsTyp = 0;
    }
}

// Lifts a barline into the control stream when every note stream has the same one after that
// column, and then clears it in the notes. One stream that is too short, has no barline or has a
// different one blocks the move.
void TLiedImFertigFormatUtil::WiederholungenSammeln()
{
    if (MusicTyp.d == mtCap)
        return;
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    auto ns = notenStreamsInSlots();
    for (int c = 1; c < s->Count(); ++c) {
        TSteuerItem &st = *s->Items(c);
        if (ns.empty()) {
            // With no note streams there is nothing to gather, and control barlines of type 0 or 1
            // are reset.
            if (st.Taktstrich.TsTyp < 2)
                st.Taktstrich = TTaktstrich{};
            continue;
        }
        bool alle = true;
        TTaktstrich erster{};
        for (std::size_t k = 0; k < ns.size(); ++k) {
            if (c >= ns[k]->Count()) {
                alle = false;
                break;
            }
            const TTaktstrich &t = ns[k]->At(c).Taktstrich;
            if (k == 0)
                erster = t;
            if (t.TsTyp == 0 || !TaktstrichGleich(t, erster)) {
                alle = false;
                break;
            }
        }
        // A control barline of type 2 or above is not overwritten, and then the notes keep theirs
        // too. The pen comes from the first stream, as TaktstrichGleich does not compare it.
        if (alle && st.Taktstrich.TsTyp < 2) {
            st.Taktstrich = erster;
            for (auto *n : ns)
                n->At(c).Taktstrich = TTaktstrich{};
        }
    }
}

// Removes type 7 from a column once all note streams agree on it. A stream whose Stimme is 2 may
// have no barline instead. A visible barline in the control stream keeps the column as it is.
void TLiedImFertigFormatUtil::ExplKeinerEliminieren()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    auto ns = notenStreamsInSlots();
    for (int c = 1; c < s->Count(); ++c) {
        TSteuerItem &st = *s->Items(c);
        if (st.Taktstrich.TsTyp != 0 && st.Taktstrich.TsTyp != 7)
            continue;
        bool alle = true;
        for (auto *n : ns) {
            if (c >= n->Count()) {
                alle = false;
                break;
            }
            uint8_t t = n->At(c).Taktstrich.TsTyp;
            if (!(t == 7 || (t == 0 && n->Stimme == 2))) {
                alle = false;
                break;
            }
        }
        if (alle) {
            st.Taktstrich = TTaktstrich{};
            for (auto *n : ns)
                n->At(c).Taktstrich = TTaktstrich{};
        }
    }
}

// Fills the items between the start and stop of each span with a middle mark and sets bits in
// LiedDiagnose when a slur, tie or beam rests on an item without heads. NoteNimmtSilbe reacts only
// to starts and stops, so these middle marks leave its state alone.
void TLiedImFertigFormatUtil::BindeboegenHalteboegenBalken()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    const int count = s->Count();
    for (auto *n : notenStreamsInSlots()) {
        if (n->Count() == 0)
            continue;
        const int ncount = n->Count();
        for (int c = 1; c < count; ++c) {
            TNotenItem &it = *n->GetItems(c);
            if (it.BBow.Kind == tpStart) {
                if (it.NotenAnzahl < 1)
                    LiedDiagnose |= 0x200;
                TNotenItem *end = nullptr;
                // Reads past the end see the last item; once it has been
                // visited nothing more can change.
                for (int j = c + 1; j < 11110; ++j) {
                    end = n->GetItems(j);
                    if (end->BBow.Kind == tpStop)
                        break;
                    end->BBow.Kind = tpMiddle;
                    if (j >= ncount - 1) {
                        end = nullptr;
                        break;
                    }
                }
                if (end && end->NotenAnzahl < 1)
                    LiedDiagnose |= 0x400;
            }
            if (it.HBow.Kind & 1) {
                if (it.NotenAnzahl < 1)
                    LiedDiagnose |= 0x800;
                // A tie is carried over the headless items that follow, up to the next item with
                // heads. The value 2 contains neither the begin bit 1 nor the end bit 4.
                for (int j = c + 1; j < ncount && n->At(j).NotenAnzahl == 0; ++j)
                    n->At(j).HBow.Kind = 2;
            }
            if (it.Bars.Kind == tpStart) {
                if (it.NotenAnzahl < 1)
                    LiedDiagnose |= 0x2000;
                int j = c + 1;
                for (; j <= ncount - 1; ++j) {
                    if (n->At(j).Bars.Kind == tpStop)
                        break;
                    n->At(j).Bars.Kind = tpMiddle;
                }
                // If no stop was found, the last item is tested as the end of the beam.
                if (j > ncount - 1)
                    j = ncount - 1;
                if (n->At(j).NotenAnzahl < 1)
                    LiedDiagnose |= 0x4000;
            }
            if (it.NIole.Kind == tpStart) {
                // Tuplets are bounded by both lengths, since the note stream may be shorter or
                // longer than the control stream.
                for (int j = c + 1; j <= count - 1 && j < ncount; ++j) {
                    if (n->At(j).NIole.Kind == tpStop)
                        break;
                    n->At(j).NIole.Kind = tpMiddle;
                }
            }
        }
    }
}

// Resets only the beam coordinates. Bars.Kind stays, so the beam structure survives.
void TLiedImFertigFormatUtil::Clear()
{
    for (auto *n : notenStreamsInSlots())
        for (int c = 1; c < n->Count(); ++c) {
            TBar &b = n->At(c).Bars;
            b.XPos = b.YPos = b.X2Pos = b.Y2Pos = 0;
        }
}

// Joins a slash that stands alone in a column to the syllable before it, in text streams marked
// NachNoten.
void TLiedImFertigFormatUtil::SchraegstrichVerschieben()
{
    int last = BelegteSlots();
    for (int k = 1; k <= last; ++k) {
        TTextstream *t = TextStreamIn(k);
        if (!t || !t->NachNoten)
            continue;
        // Going backwards lets a slash cross empty columns: "a", "", "/" becomes "a", "/", "" and
        // then "a/", "", "". Going forwards would leave it in the middle column.
        for (int i = t->Count() - 1; i >= 1; --i) {
            if (trimmed(t->GetString(i)) != "/")
                continue;
            t->SetString(i, std::string());
            std::string prev = trimmed(t->GetString(i - 1));
            // A syllable that already ends in a slash does not get a second one.
            if (prev.empty() || prev.back() != '/')
                prev += '/';
            t->SetString(i - 1, prev);
        }
    }
}

// Moves a breath mark from its note into the placeholder column that follows. Because c rises, the
// mark travels on through a run of placeholders: from column 3 with placeholders at 4 and 5 it
// ends at 5.
void TLiedImFertigFormatUtil::AtemzeichenVerschieben()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    for (int c = 1; c < s->Count(); ++c) {
        for (auto *n : notenStreamsInSlots()) {
            if (c >= n->Count())
                continue;
            TNotenItem &a = n->At(c - 1);
            TNotenItem &b = n->At(c);
            if (!a.Atemzeichen || !isPlaceholder(b))
                continue;
            // A visible barline at the boundary, in either stream and on either side, stops the
            // mark from passing it.
            if (TaktstrichSichtbar(s->GetItems(c - 1)->Taktstrich)
                || TaktstrichSichtbar(s->GetItems(c)->TaktstrichDavor)
                || TaktstrichSichtbar(a.Taktstrich) || TaktstrichSichtbar(b.TaktstrichDavor))
                continue;
            a.Atemzeichen = false;
            b.Atemzeichen = true;
        }
    }
}

// Counts the verse numbers along each text stream and keeps the first. Both results are reset
// beforehand, so the method can run again after the text has changed.
void TLiedImFertigFormatUtil::StrophenziffernHozizontal()
{
    for (int k = 0; k < TextStreams.Count(); ++k) {
        TTextstream *t = TextStreams[k];
        if (t->NachNoten)
            continue;
        t->ErsteStrophenZiffer.clear();
        t->AnzahlStrophenZiffer = 0;
        for (int i = 0; i < t->Count(); ++i) {
            if (!IstStrophenziffer(t->GetString(i)))
                continue;
            if (t->AnzahlStrophenZiffer == 0)
                t->ErsteStrophenZiffer = t->GetString(i);
            ++t->AnzahlStrophenZiffer;
        }
    }
}

// Looks down the columns across the text streams and stores the findings in the control items.
// AnyStrophenZiffer is only ever set here, so an earlier true survives another run.
void TLiedImFertigFormatUtil::StrophenziffernVertikal()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    for (int k = 0; k < TextStreams.Count(); ++k) {
        TTextstream *t = TextStreams[k];
        if (t->NachNoten)
            continue;
        for (int i = 0; i < t->Count() && i < s->Count(); ++i)
            if (IstStrophenziffer(t->GetString(i)))
                s->Items(i)->AnyStrophenZiffer = true;
    }
    if (TextStreams.Count() == 0)
        return;
    const int half = TextStreams.Count() / 2;
    TTextstream *lastStream = TextStreams[TextStreams.Count() - 1];
    // The length of the last text stream limits the columns; shorter streams return an empty
    // string from GetString beyond their end.
    for (int i = 0; i < lastStream->Count() && i < s->Count(); ++i) {
        int anz = 0, mitText = 0, tilde = 0, prozent = 0;
        for (int k = 0; k < TextStreams.Count(); ++k) {
            TTextstream *t = TextStreams[k];
            if (t->NachNoten)
                continue;
            ++anz;
            std::string silbe = t->GetString(i);
            bool hatTilde = silbe.find('~') != std::string::npos;
            bool hatProzent = silbe.find('%') != std::string::npos;
            // An empty syllable has neither sign and therefore counts as text. One with both signs
            // counts only as a tilde below.
            if (!hatTilde && !hatProzent)
                ++mitText;
            if (hatTilde)
                ++tilde;
            else if (hatProzent)
                ++prozent;
        }
        TSteuerItem &st = *s->Items(i);
        st.AnzahlTSIn = anz;
        st.AnzahlTSInText = mitText;
        // Example with two streams, so half is 1: "~" above "la" gives tilde 1 and prozent 0,
        // which makes HalberText true and VollerText false. With "%" in place of "la", prozent
        // equals half and both are false.
        st.VollerText = tilde == 0 && mitText > 0;
        st.HalberText = tilde == half && prozent != half;
    }
}

// Unlike the two verse number passes, this one also covers streams marked NachNoten.
void TLiedImFertigFormatUtil::LoescheKeineStrophenziffer()
{
    for (int k = 0; k < TextStreams.Count(); ++k) {
        TTextstream *t = TextStreams[k];
        for (int i = 0; i < t->Count(); ++i)
            t->Item(i)->KeineStrophenziffer = false;
    }
}
