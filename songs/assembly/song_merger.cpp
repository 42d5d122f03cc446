/*
 * Brings the control, note, chord and verse streams of a song into step, so that one index means
 * the same column in each. Mischer drives it: Zeitraster cuts the notes to a common time grid,
 * then neighbouring slots are matched against patterns and handed to GruppeMischen. Until then a
 * verse is packed, one syllable after the other from index 2. The repeat expansion works on that
 * packed form, so it must come before silbenVerteilen spreads the syllables over the columns with
 * "%" and "~" as fillers. Laengenausgleich finally pads what is still too short.
 */
#include "songs/assembly/song_merger.h"

#include <algorithm>

namespace {

// The begin mark is tested as a prefix and the end mark as a suffix of a syllable. 0xA7 is a
// single byte here, so the verse text has to hold the sign in a one-byte encoding.
const std::string kAnfangRefrain = "\xA7<";
const std::string kEndeRefrain = ">\xA7";

bool startsWith(const std::string &s, const std::string &p)
{
    return s.compare(0, p.size(), p) == 0;
}

bool endsWith(const std::string &s, const std::string &p)
{
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Looks through all lines and entries of the item; one non-empty part is enough to make the chord
// count.
bool isChordEmpty(const TAkkordItem &a)
{
    for (const auto &zeile : a.Inhalt)
        for (const auto &k : zeile)
            if (!k.vorne.empty() || !k.oben.empty() || !k.unten.empty())
                return false;
    return true;
}

bool isRepeatBar(uint8_t t) { return t == 4 || t == 5 || t == 6; }

TNotenItem emptyNoteItem(const TNotenItem &vorlage)
{
    // Everything is default except Schluessel, which is taken over so that the filler does not
    // interrupt its value.
    TNotenItem n = StandardNotenItem;
    n.Schluessel = vorlage.Schluessel;
    return n;
}

// "~" or "~/" for a syllable that gives way.
std::string tilde(const std::string &alt) { return endsWith(alt, "/") ? "~/" : "~"; }

void setOrAppend(TTextstream &t, int idx, const std::string &s)
{
    // Past the end the string lands at the next free index, not at idx: with 5 entries and idx 8
    // it becomes entry 5.
    if (idx < t.Count())
        t.SetString(idx, s);
    else
        t.Add(s);
}

void insertOrAppend(TTextstream &t, int idx, const std::string &s)
{
    if (idx >= 0 && idx <= t.Count())
        t.Insert(idx, s);
    else
        t.Add(s);
}

void removeFirstOf(std::string &s, const std::string &was)
{
    auto p = s.find(was);
    if (p != std::string::npos)
        s.erase(p, was.size());
}

} // namespace

// ---------------------------------------------------------------------------
// Small helpers

int32_t TLiedImFertigFormatMischer::ItemDauer(const TNotenItem &it) const
{
    // Items without notes are flagged as a pause for NotenDauer under mtCap with Wk3Alt only;
    // elsewhere they are measured like notes.
    const bool pause = it.NotenAnzahl == 0 && MusicTyp.d == mtCap && Wk3Alt;
    return NotenDauer(it.NotenLaenge, it.Punktierung, it.NIole.Zaehler, it.TaktLaenge, pause,
                      it.NIole.Nenner);
}

bool TLiedImFertigFormatMischer::istVers(int slot) const
{
    // Text streams marked NachNoten are not verses, so they end a verse run and belong to no
    // pattern.
    const TTextstream *t = TextStreamIn(slot);
    return t && !t->NachNoten;
}

bool TLiedImFertigFormatMischer::istNoten(int slot, int stimme) const
{
    const TNotenStream *n = NotenStreamIn(slot);
    return n && n->Stimme == stimme;
}

int TLiedImFertigFormatMischer::versLauf(int p) const
{
    // Returns the last slot of the run. Slot p itself is not tested, so the caller must know that
    // it holds a verse.
    int q = p;
    while (q + 1 <= kLastSongSlot && istVers(q + 1))
        ++q;
    return q;
}

// ---------------------------------------------------------------------------
// Group patterns

bool TLiedImFertigFormatMischer::musterA(int p, int &i) const
{
    // Verses above a pair of voices. With a note stream directly before them the verses belong to
    // that staff, and the pattern is refused. As in the other patterns, i is written on success
    // only, which lets Mischer try them one after the other with the same variable.
    if (!istVers(p) || (p > 1 && NotenStreamIn(p - 1)))
        return false;
    const int q = versLauf(p) + 1;
    if (q + 1 > kLastSongSlot || !istNoten(q, 1) || !istNoten(q + 1, 2))
        return false;
    // Ends at the first voice, not the second, so that Mischer can look for verses below the same
    // pair from here.
    i = q;
    return true;
}

bool TLiedImFertigFormatMischer::musterB(int p, int &i) const
{
    // A single staff with its verses below; the group ends with the last verse.
    if (p + 1 > kLastSongSlot || !istNoten(p, 0) || !istVers(p + 1))
        return false;
    i = versLauf(p + 1);
    return true;
}

bool TLiedImFertigFormatMischer::musterC(int p, int &i) const
{
    // Two voices sharing the verses below them.
    if (p + 2 > kLastSongSlot || !istNoten(p, 1) || !istNoten(p + 1, 2) || !istVers(p + 2))
        return false;
    i = versLauf(p + 2);
    return true;
}

bool TLiedImFertigFormatMischer::musterD(int p, int &i) const
{
    if (p + 2 > kLastSongSlot || !istNoten(p, 0) || !istVers(p + 1))
        return false;
    const int q = versLauf(p + 1) + 1;
    // Verses between two single staves. If verses also follow the lower staff, that staff starts a
    // group of its own and the pattern must not swallow it.
    if (q > kLastSongSlot || !istNoten(q, 0) || (q + 1 <= kLastSongSlot && istVers(q + 1)))
        return false;
    i = q;
    return true;
}

bool TLiedImFertigFormatMischer::musterE(int p, int &i) const
{
    // Two streams of voice 1 above the verses and a single staff below them, again without verses
    // after it.
    if (p + 3 > kLastSongSlot || !istNoten(p, 1) || !istNoten(p + 1, 1) || !istVers(p + 2))
        return false;
    const int q = versLauf(p + 2) + 1;
    if (q > kLastSongSlot || !istNoten(q, 0) || (q + 1 <= kLastSongSlot && istVers(q + 1)))
        return false;
    i = q;
    return true;
}

bool TLiedImFertigFormatMischer::musterF(int p, int &i) const
{
    if (p + 4 > kLastSongSlot || !istNoten(p, 1) || !istNoten(p + 1, 2) || !istVers(p + 2))
        return false;
    const int q = versLauf(p + 2) + 1;
    // A pair of voices above and another below the verses. The group ends with the second voice of
    // the lower pair, hence q + 1.
    if (q + 1 > kLastSongSlot || !istNoten(q, 1) || !istNoten(q + 1, 2)
        || (q + 2 <= kLastSongSlot && istVers(q + 2)))
        return false;
    i = q + 1;
    return true;
}

bool TLiedImFertigFormatMischer::musterG(int p, int &i) const
{
    // One stream of voice 1 above the verses and a pair below; otherwise the same end conditions
    // as in musterF.
    if (p + 3 > kLastSongSlot || !istNoten(p, 1) || !istVers(p + 1))
        return false;
    const int q = versLauf(p + 1) + 1;
    if (q + 1 > kLastSongSlot || !istNoten(q, 1) || !istNoten(q + 1, 2)
        || (q + 2 <= kLastSongSlot && istVers(q + 2)))
        return false;
    i = q + 1;
    return true;
}

// ---------------------------------------------------------------------------
// Driver

void TLiedImFertigFormatMischer::Mischer()
{
    if (!SteuerStream())
        return;
    if (MusicTyp.d == mtCap)
        Taktstrichpositionen();
    // The order matters: the groups address notes and control stream by the same column, so the
    // grid has to exist first. They also read repeat bars and brackets from the control stream, so
    // the calls on repeats stand on either side of the loop.
    ZusammenRueckenBalken();
    Zeitraster();
    WiederholungenVerschieben();
    WiederholungenNotenZuSteuer();
    int start = 1, i = 0;
    // i is the last slot dealt with. The walk ends at the first empty slot or at a text stream
    // marked NachNoten.
    while (i + 1 < kLastSongSlot && Streams[i + 1]
           && !(TextStreamIn(i + 1) && TextStreamIn(i + 1)->NachNoten)) {
        i = i + 1;
        start = i;
        if (musterA(i, i)) {
            // i is passed by reference and grows when partner streams are inserted, so afterwards
            // it still names the first voice.
            GruppeMischen(start, i);
            start = i;
            if (musterC(i, i)) {
                // Verses below the same pair go with the second voice. With verses in 1 and 2,
                // voices in 3 and 4 and verses in 5 and 6, the groups are 1 to 3 and 4 to 6.
                start = start + 1;
                GruppeMischen(start, i);
            }
            continue;
        }
        // Longer patterns come before those they begin with, F before C and D before B; otherwise
        // the short one would match and leave the lower staff out of the group. Without a match i
        // stays equal to start and the slot is passed over.
        if (!musterF(i, i) && !musterE(i, i) && !musterC(i, i) && !musterG(i, i) && !musterD(i, i))
            musterB(i, i);
        if (start < i)
            GruppeMischen(start, i);
    }
    WiederholungenAusSteuerRaus();
    // Runs after the groups, because partner streams and shifted syllables leave the streams with
    // different lengths.
    Laengenausgleich();
    if (MusicTyp.d == mtXml) {
        WiederholungenSammeln();
        ExplKeinerEliminieren();
        Taktstrichpositionen();
    }
}

void TLiedImFertigFormatMischer::Taktstrichpositionen()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    // Type 0 means still to be determined: the first note stream is looked up, one slot lower when
    // chords occupy slot 1. Its item 2 decides, the first one after the two leading entries.
    // Without a note stream the type stays 0 and is treated as Tganz below.
    if (TaktstrichTyp == 0) {
        int slot = AkkordStreamIn(1) ? 2 : 1;
        if (TNotenStream *n = NotenStreamIn(slot)) {
            TaktstrichTyp = 1;
            if (n->Count() > 2) {
                const TNotenItem &it = n->At(2);
                bool grund = false;
                for (const TGrafText *t = it.TextElement.get(); t; t = t->PNext.get())
                    if (t->Grundschlagnote)
                        grund = true;
                if (grund)
                    TaktstrichTyp = it.ExplHals == 3 ? 3 : 2;
            }
        }
    }
    // This type decides bar by bar and touches the control stream alone: bars of type 6 turn into
    // type 1 in the middle position, the others get Tganz.
    if (TaktstrichTyp == 4) {
        for (int c = 0; c < s->Count(); ++c) {
            TTaktstrich &t = s->Items(c)->Taktstrich;
            if (t.TsTyp == 6) {
                t.TsTyp = 1;
                t.TsPos = Tmitte;
            } else
                t.TsPos = Tganz;
        }
        return;
    }
    const TTaktStrichPos pos = TaktstrichTyp == 2 ? Toben : (TaktstrichTyp == 3 ? Tmitte : Tganz);
    for (int c = 0; c < s->Count(); ++c)
        s->Items(c)->Taktstrich.TsPos = pos;
    for (auto *n : notenStreamsInSlots())
        for (int c = 0; c < n->Count(); ++c)
            n->At(c).Taktstrich.TsPos = pos;
}

void TLiedImFertigFormatMischer::ZusammenRueckenBalken()
{
    for (int slot = 1; slot <= kLastSongSlot; ++slot) {
        TNotenStream *n = NotenStreamIn(slot);
        if (!n || n->Count() == 0)
            continue;
        // The loop looks one item ahead, so the last item is left to the code after it.
        const int last = n->Count() - 2;
        // Without ExplHals 3 on one of the first two music items the marks are not turned into
        // beams but cleared.
        if (n->GetItems(2)->ExplHals != 3 && n->GetItems(3)->ExplHals != 3) {
            for (int c = 2; c < n->Count(); ++c)
                n->At(c).ZusammenRuecken = false;
            continue;
        }
        bool lauf = false;
        for (int c = 2; c <= last; ++c) {
            if (!n->At(c).ZusammenRuecken)
                continue;
            // A marked item is joined to the one before it, so the beam starts one item earlier:
            // marks on 4 and 5 give a start on 3 and a stop on 5.
            if (!lauf) {
                n->At(c - 1).Bars.Kind = tpStart;
                lauf = true;
            }
            if (!n->At(c + 1).ZusammenRuecken) {
                n->At(c).Bars.Kind = tpStop;
                lauf = false;
            }
        }
        // The last item has no successor: it closes a running beam, or forms one with its
        // predecessor if it alone is marked.
        const int c = last + 1;
        if (c >= 2 && c < n->Count()) {
            if (n->At(c).ZusammenRuecken && !lauf) {
                n->At(c - 1).Bars.Kind = tpStart;
                lauf = true;
            }
            if (lauf) {
                n->At(c).Bars.Kind = tpStop;
                lauf = false;
            }
        }
    }
}

void TLiedImFertigFormatMischer::teile(std::size_t v, int c, const std::vector<int> &stimmen,
                                       std::vector<bool> &erschoepft)
{
    // Splits column c of one voice by putting an empty item behind it. What belongs to the end of
    // the column, the bar line and the end of a bracket, moves to the new item; the start of a
    // bracket stays.
    TNotenStream &n = *NotenStreamIn(stimmen[v]);
    const bool hatItem = c < n.Count();
    TNotenItem &alt = *n.GetItems(c);
    auto neu = std::make_unique<TNotenItem>(emptyNoteItem(alt));
    // An ended voice has no bar line of its own left to hand on.
    if (!erschoepft[v]) {
        neu->Taktstrich = alt.Taktstrich;
        alt.Taktstrich = TTaktstrich{};
    }
    if (alt.VKlammer.vpStop) {
        neu->VKlammer = alt.VKlammer;
        neu->VKlammer.vpStart = false;
        alt.VKlammer.vpStop = false;
    }
    if (hatItem && c + 1 <= n.Count())
        n.Insert(c + 1, std::move(neu));
    else
        n.Add(std::move(neu));
    // The control stream was built in step with the first voice; it needs the
    // column wherever that voice stands, also below verses placed above it.
    if (v == 0) {
        TSteuerStream &s = *SteuerStream();
        // An ended first voice got its item appended: the control item goes
        // one column earlier. The grid's column stays, or the other voices
        // would be split before the note they are in and count it twice.
        const int k = hatItem ? c : c - 1;
        if (k < 0 || k >= s.Count())
            return;
        TSteuerItem &sc = *s.Items(k);
        auto ni = std::make_unique<TSteuerItem>(StandardSteuerItem);
        if (sc.VKlammer.vpStop) {
            ni->VKlammer = sc.VKlammer;
            ni->VKlammer.vpStart = false;
            sc.VKlammer.vpStop = false;
        }
        // 255 counts as no value here; the Tonart of the column before is used instead.
        ni->Tonart = sc.Tonart != 255 ? sc.Tonart : s.GetItems(k - 1)->Tonart;
        ni->Takt = sc.Takt;
        ni->Taktstrich = sc.Taktstrich;
        sc.Taktstrich.TsTyp = 0;
        if (k + 1 < s.Count())
            s.Insert(k + 1, std::move(ni));
        else
            s.Add(std::move(ni));
    }
}

void TLiedImFertigFormatMischer::Zeitraster()
{
    std::vector<int> stimmen;
    const int last = BelegteSlots();
    TAkkordStream *akk = nullptr;
    for (int slot = 1; slot <= last; ++slot) {
        if (NotenStreamIn(slot))
            stimmen.push_back(slot);
    }
    if (stimmen.empty() || !SteuerStream())
        return;
    // The chord stream directly above the first voice is preferred. Failing that, the search runs
    // through to the end and keeps the one in the highest slot.
    akk = AkkordStreamIn(stimmen[0] - 1);
    if (!akk)
        for (int slot = 1; slot <= last; ++slot)
            if (TAkkordStream *a = AkkordStreamIn(slot))
                akk = a;
    // The chord stream comes with one item per beat. The beat is a whole note divided by Nenner,
    // or a quarter without a usable value.
    const int64_t schlag = TicksGanzeNote / ((akk && akk->Nenner != 0) ? akk->Nenner : 4);
    int64_t schlagRest = schlag;
    std::vector<int64_t> rest(stimmen.size(), 0);
    std::vector<bool> erschoepft(stimmen.size(), false);
    auto alleTeilen = [&](int &c) {
        for (std::size_t v = 0; v < stimmen.size(); ++v)
            teile(v, c, stimmen, erschoepft);
    };
    auto leerAkkordEinfuegen = [&](int pos) {
        if (pos < akk->Count())
            akk->Insert(pos, StandardAkkordItem);
        else
            akk->Add(StandardAkkordItem);
    };
    // Column c lasts as long as the shortest remainder of all voices. A half note against two
    // quarters: both voices start in c, laenge is a quarter, and the half note gets an empty item
    // in c + 1. There its remainder of a quarter still runs while the other voice loads its second
    // quarter. Columns 0 and 1 come before the music.
    for (int c = 2;; ++c) {
        if (std::all_of(erschoepft.begin(), erschoepft.end(), [](bool b) { return b; }))
            break;
        for (std::size_t v = 0; v < stimmen.size(); ++v) {
            // A remainder means the voice is still inside an earlier note, and its item in this
            // column is the filler that teile inserted.
            if (erschoepft[v] || rest[v] != 0)
                continue;
            TNotenStream &n = *NotenStreamIn(stimmen[v]);
            if (c >= n.Count())
                erschoepft[v] = true;
            else
                rest[v] = ItemDauer(n.At(c));
        }
        bool any = false;
        int64_t laenge = 0;
        for (std::size_t v = 0; v < stimmen.size(); ++v)
            if (!erschoepft[v]) {
                // An item of length 0 makes the column last 0 ticks; voices with time left then
                // get a filler beside it.
                laenge = any ? std::min(laenge, rest[v]) : rest[v];
                any = true;
            }
        if (!any)
            break;
        for (std::size_t v = 0; v < stimmen.size(); ++v)
            if (!erschoepft[v])
                rest[v] -= laenge;
        for (std::size_t v = 0; v < stimmen.size(); ++v)
            if (!erschoepft[v] && rest[v] > 0)
                teile(v, c, stimmen, erschoepft);
        if (akk) {
            // schlagRest is what is left of the current beat. Above 0 the next column lies in the
            // same beat and needs an empty chord item; at 0 the next item of the chord stream fits
            // as it is.
            schlagRest -= laenge;
            if (schlagRest > 0)
                leerAkkordEinfuegen(c + 1);
            else if (schlagRest == 0)
                schlagRest = schlag;
            else {
                // The column covers whole further beats. Their chord items are deleted if empty; a
                // real chord gets a column of its own by splitting every voice. For a half note
                // over quarter beats schlagRest is minus one beat, so exactly one item is handled.
                while (schlagRest <= -schlag) {
                    if (c + 1 >= akk->Count()) {
                        // No chord items left: the remaining beats pass at once.
                        schlagRest += ((-schlagRest) / schlag) * schlag;
                        break;
                    }
                    if (isChordEmpty(akk->At(c + 1)))
                        akk->Delete(c + 1);
                    else {
                        alleTeilen(c);
                        LiedDiagnose |= 0x2000000;
                        c = c + 1;
                    }
                    schlagRest += schlag;
                }
                // The column ends inside a beat that begins with a chord, as a dotted quarter does
                // over quarter beats. The split gives that chord its column, and the empty item
                // after it covers the rest of the beat. An empty chord item needs no split and
                // simply serves the next column.
                if (schlagRest < 0 && c + 1 < akk->Count() && !isChordEmpty(akk->At(c + 1))) {
                    alleTeilen(c);
                    LiedDiagnose |= 0x2000000;
                    c = c + 1;
                    leerAkkordEinfuegen(c + 1);
                }
                // Turns the overshoot into what is left of the beat: minus an eighth becomes plus
                // an eighth over quarter beats.
                if (schlagRest <= 0)
                    schlagRest += schlag;
            }
        }
    }
}

void TLiedImFertigFormatMischer::Laengenausgleich()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    // ziel grows to the longest control, note or chord stream, text to the longest verse, with -1
    // for no verse so far. The larger of the two is the common length.
    int ziel = s->Count();
    int text = -1;
    const int last = std::min(BelegteSlots(), 99);
    for (int slot = 1; slot <= last; ++slot) {
        TLiedStream *st = Streams[slot].get();
        if (istVers(slot)) {
            if (st->Count() != text) {
                if (text != -1)
                    LiedDiagnose |= 0x200000;
                text = std::max(text, st->Count());
            }
        } else if (!TextStreamIn(slot) && st->Count() != ziel) {
            ziel = std::max(ziel, st->Count());
            LiedDiagnose |= 0x800000;
        }
    }
    if (ziel < text) {
        ziel = text;
        LiedDiagnose |= 0x400000;
    } else if (ziel != text)
        LiedDiagnose |= 0x400000;
    if (!(LiedDiagnose & (0x200000 | 0x400000 | 0x800000)))
        return;
    while (s->Count() < ziel) {
        TSteuerItem it = StandardSteuerItem;
        // The padding repeats the last Tonart, so the added columns do not change it.
        it.Tonart = s->Count() > 0 ? s->At(s->Count() - 1).Tonart : it.Tonart;
        s->Add(it);
    }
    for (int slot = 1; slot <= last; ++slot) {
        if (TNotenStream *n = NotenStreamIn(slot)) {
            while (n->Count() < ziel)
                n->Add(n->Count() > 0 ? emptyNoteItem(n->At(n->Count() - 1)) : StandardNotenItem);
        } else if (TAkkordStream *a = AkkordStreamIn(slot)) {
            while (a->Count() < ziel)
                a->Add(StandardAkkordItem);
        } else if (istVers(slot)) {
            TTextstream *t = TextStreamIn(slot);
            if (t->Count() < ziel && t->Count() > 0) {
                std::string l = t->GetString(t->Count() - 1);
                // The verse breaks off within a word: the hyphen gets a space behind it before
                // fillers follow.
                if (endsWith(l, "-")) {
                    t->SetString(t->Count() - 1, l + " ");
                    LiedDiagnose |= 0x4000000;
                }
            }
            while (t->Count() < ziel)
                t->Add("%");
        }
    }
}

void TLiedImFertigFormatMischer::LeerItemsEntfernen()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    const bool nachNotenMit = MusicTyp.d == mtCap && Wk3Alt;
    const int last = BelegteSlots();
    for (int c = 1; c <= s->Count() - 1;) {
        bool leer = true;
        for (int slot = 1; slot <= last && leer; ++slot) {
            TLiedStream *st = Streams[slot].get();
            if (TNotenStream *n = NotenStreamIn(slot)) {
                // A stream that ends before c does not keep the column alive.
                if (c < n->Count()) {
                    const TNotenItem &it = n->At(c);
                    leer = it.NotenLaenge == 255 && it.Taktstrich.TsTyp == 0 && !it.TextElement;
                }
            } else if (TAkkordStream *a = AkkordStreamIn(slot)) {
                if (c < a->Count())
                    leer = a->At(c).Inhalt[0][0].vorne.empty()
                           && a->At(c).Inhalt[0][0].oben.empty();
            } else if (TTextstream *t = TextStreamIn(slot)) {
                if (t->NachNoten && !nachNotenMit)
                    continue;
                // Only a bare filler counts as empty; one with a slash, such as "%/", keeps the
                // column.
                if (c < t->Count())
                    leer = t->GetString(c) == "%" || t->GetString(c) == "~";
            } else
                (void)st;
        }
        if (!leer) {
            ++c;
            continue;
        }
        // The bracket end and the bar line would vanish with the column, so they pass to the one
        // before it.
        TSteuerItem &it = *s->Items(c);
        if (c >= 1) {
            if (it.VKlammer.vpStop)
                s->Items(c - 1)->VKlammer.vpStop = true;
            if (it.Taktstrich.TsTyp != 0)
                s->Items(c - 1)->Taktstrich = it.Taktstrich;
        }
        // Starts at slot 0, because the control stream must lose the column as well. c is not
        // advanced, since the next column has moved into its place.
        for (int slot = 0; slot <= last; ++slot) {
            TLiedStream *st = Streams[slot].get();
            if (TTextstream *t = TextStreamIn(slot); t && t->NachNoten && !nachNotenMit)
                continue;
            if (c < st->Count())
                st->Delete(c);
        }
    }
}

// ---------------------------------------------------------------------------
// Verse placement

struct TLiedImFertigFormatMischer::Gruppe {
    // 0 also means not found, which works because songs use the slots from 1 on.
    int k = 0; // first note stream
    int j = 0; // first verse stream
    int l = 0; // last verse stream of the run from j
    // Set once every verse has a partner stream right behind it: verses at j, j + 2 and so on,
    // partners at j + 1, j + 3 up to l.
    bool partner = false;
};

bool TLiedImFertigFormatMischer::nimmt(Gruppe &g, int c, uint8_t &zustand)
{
    // zustand carries over from one column to the next, so the columns must be asked in ascending
    // order. To look ahead, callers pass a copy.
    return NoteNimmtSilbe(*NotenStreamIn(g.k), zustand, c, MehrSilbenProBalken);
}

void TLiedImFertigFormatMischer::GruppeMischen(int Start, int &Ende)
{
    Gruppe g;
    for (int s = Start; s <= Ende && s <= kLastSongSlot; ++s) {
        if (!g.k && NotenStreamIn(s))
            g.k = s;
        if (!g.j && istVers(s))
            g.j = s;
    }
    if (!g.k || !g.j)
        return;
    g.l = versLauf(g.j);
    // An empty scheme or one containing '2' leads to partner streams for second passes. Any other
    // scheme keeps the streams and at most repeats the words under brackets. Ende grows with each
    // partner inserted.
    if (WiederholungsSchema.empty() || WiederholungsSchema.find('2') != std::string::npos)
        schemaErweitern(g, Ende);
    else if (!TextInVoltenklammernNichtDuplizieren)
        voltenDuplizieren(g);
    silbenVerteilen(g, Start, Ende);
}

void TLiedImFertigFormatMischer::voltenDuplizieren(Gruppe &g)
{
    TNotenStream &k = *NotenStreamIn(g.k);
    const TSteuerStream &s = *SteuerStream();
    // t is the index of the syllable last reached in the packed verses, i the column. Both start
    // at 1, so the first syllable found gets index 2.
    int t = 1, i = 1, p = 2;
    while (p < k.Count()) {
        uint8_t z = 0, vor = 0;
        do {
            ++i;
            vor = z;
            if (nimmt(g, i, z))
                ++t;
        } while (!s.GetItems(i)->VKlammer.vpStart && i + 1 < k.Count());
        int e = i;
        int last = t;
        // The loop below asks column e again. Its syllable is therefore taken off the count, and
        // the state goes back to what it was before that column.
        if (!s.GetItems(e)->VKlammer.vpStop) {
            uint8_t z2 = z;
            if (nimmt(g, e, z2))
                --last;
            z = vor;
        }
        if (s.GetItems(i)->VKlammer.vpStart) {
            int n = 0;
            while (!s.GetItems(e - 1)->VKlammer.vpStop && e <= s.Count()) {
                if (nimmt(g, e, z)) {
                    ++last;
                    ++n;
                }
                ++e;
            }
            // The n syllables of the bracket are repeated right behind it for the next ending.
            // With t = 5 and n = 3, last is 7 and syllables 5 to 7 are copied to 8 to 10. An
            // end-of-refrain mark stays on the copy alone, so the refrain closes there and not
            // earlier.
            for (int x = 0; x < n; ++x)
                for (int v = g.j; v <= g.l; ++v) {
                    TTextstream &tv = *TextStreamIn(v);
                    std::string silbe = tv.GetString(t + x);
                    if (endsWith(silbe, kEndeRefrain) && t + x < tv.Count())
                        tv.SetString(t + x, silbe.substr(0, silbe.size() - kEndeRefrain.size()));
                    insertOrAppend(tv, last + x + 1, silbe);
                }
            last += n;
            e += (e - i);
        }
        t = last;
        i = e;
        p = e + 1;
    }
}

bool TLiedImFertigFormatMischer::partnerEinfuegen(Gruppe &g, int &ende)
{
    // Each verse needs a free slot for its partner. If they do not fit, nothing has been moved yet
    // and the group stays as it is.
    const int anzahl = g.l - g.j + 1;
    if (BelegteSlots() + anzahl > kLastSongSlot) {
        LiedDiagnose |= LiedDiagnoseSlotsVoll;
        return false;
    }
    // The step of 2 skips the partner just inserted, and l grows along. Verses at 2 and 3: the
    // first partner goes to 3 and pushes the second verse to 4, whose partner goes to 5.
    for (int v = g.j; v <= g.l; v += 2) {
        const int last = BelegteSlots();
        // Moved from the top down, so that no stream is overwritten. The stream objects themselves
        // stay where they are, which keeps the caller's references valid.
        for (int x = last; x > v; --x)
            Streams[x + 1] = std::move(Streams[x]);
        auto p = std::make_unique<TTextstream>();
        p->VomMischer = true;
        // Fills indexes 0 and 1, so that the first syllable added gets index 2 as in the verse.
        p->Add("");
        p->Add("%");
        Streams[v + 1] = std::move(p);
        ++g.l;
        ++ende;
        // A staff below the verses moves up with them.
        if (g.k > v)
            ++g.k;
    }
    g.partner = true;
    return true;
}

void TLiedImFertigFormatMischer::schemaErweitern(Gruppe &g, int &ende)
{
    TNotenStream &k = *NotenStreamIn(g.k);
    const TSteuerStream &s = *SteuerStream();
    // One character per section between repeat bars, cut or padded to 15. A blank acts like '2';
    // beyond the end '\0' is used, which does not.
    std::string schema = WiederholungsSchema.substr(0, 15);
    schema.resize(15, ' ');
    std::size_t pos = 0;
    // i is the column and cur the syllable index. st and sc hold the first syllable and the first
    // column of the section, v the syllable at which a bracket starts.
    int i = 1, cur = 2, st = 2, sc = 2, v = 2;
    auto paare = [&](auto &&f) {
        for (int x = g.j; x + 1 <= g.l; x += 2)
            f(*TextStreamIn(x), *TextStreamIn(x + 1));
    };
    while (i < k.Count()) {
        uint8_t z = 0;
        int m;
        // m counts the syllables of the section, and cur is to name the last one seen. If the
        // first column takes none, cur steps back to the last syllable of the section before.
        if (nimmt(g, i, z))
            m = 1;
        else {
            m = 0;
            --cur;
        }
        do {
            ++i;
            if (nimmt(g, i, z)) {
                ++m;
                ++cur;
            }
            if (s.GetItems(i)->VKlammer.vpStart)
                v = cur;
        } while (!isRepeatBar(s.GetItems(i)->Taktstrich.TsTyp) && i + 1 < k.Count());
        const bool repeat = isRepeatBar(s.GetItems(i)->Taktstrich.TsTyp);
        // Partners are created late, at the first repeat bar that needs them; a repeat bar in the
        // last column needs them only with '2'. Until they exist pos stays at 0.
        if (!g.partner && repeat && (schema[pos] == '2' || i != s.Count() - 1))
            partnerEinfuegen(g, ende);
        if (g.partner) {
            const char ch = pos < schema.size() ? schema[pos] : '\0';
            ++pos;
            const uint8_t typ = s.GetItems(i)->Taktstrich.TsTyp;
            if ((ch == ' ' || ch == '2') && (typ == 4 || typ == 6)) {
                // Second pass: the words after the first pass fill the partner.
                int h = -1, gg = -1;
                uint8_t z2 = 0;
                bool volta = false;
                while (gg < m - 1) {
                    ++gg;
                    do {
                        ++h;
                    } while (!s.GetItems(sc + h)->VKlammer.vpStart && !nimmt(g, sc + h, z2)
                             && sc + h < k.Count());
                    if (!s.GetItems(sc + h)->VKlammer.vpStart
                        || TextInVoltenklammernNichtDuplizieren) {
                        paare([&](TTextstream &vl, TTextstream &pl) {
                            // The index stays the same, because deleting closes the gap. With a
                            // section at 2 to 5, cur is 5: the former syllables 6 to 9 become 2 to
                            // 5 of the partner, and the verse goes on at 6 with the former 10.
                            if (cur + 1 < vl.Count()) {
                                pl.Add(vl.GetString(cur + 1));
                                vl.Delete(cur + 1);
                            } else {
                                pl.Add("%");
                                LiedDiagnose |= 0x1000000;
                            }
                        });
                        continue;
                    }
                    // A bracket begins: its words belong to the first pass, so the partner gets
                    // fillers up to the bracket's end. w follows the syllable index and is set
                    // back by one afterwards to name the last syllable in the bracket.
                    int n = sc + h;
                    int w = st + gg;
                    if (nimmt(g, n, z2)) {
                        paare([&](TTextstream &, TTextstream &pl) { pl.Add("%"); });
                        ++w;
                    }
                    while (!s.GetItems(n)->VKlammer.vpStop && n <= s.Count()) {
                        ++n;
                        if (nimmt(g, n, z2)) {
                            paare([&](TTextstream &, TTextstream &pl) { pl.Add("%"); });
                            ++w;
                        }
                    }
                    --w;
                    std::string f = "%";
                    // What follows the first bracket is sung in the second pass: the words move to
                    // the partner and the verse keeps a filler, "%" up to the end of the next
                    // bracket and "~" after it. The walk stops at a bar type above 1.
                    do {
                        ++n;
                        if (nimmt(g, n, z2)) {
                            ++w;
                            paare([&](TTextstream &vl, TTextstream &pl) {
                                const std::string silbe = w < vl.Count() ? vl.GetString(w) : "%";
                                pl.Add(silbe);
                                setOrAppend(vl, w, endsWith(silbe, "/") ? f + "/" : f);
                            });
                        }
                        if (s.GetItems(n)->VKlammer.vpStop)
                            f.assign(1, '~');
                    } while (!(s.GetItems(n)->Taktstrich.TsTyp > 1) && n < k.Count());
                    // Hands the position reached to the outer loop, which goes on one syllable and
                    // one column later.
                    cur = w;
                    i = n;
                    volta = true;
                    break;
                }
                (void)volta;
            } else {
                // No second pass to set: the words of the section move to the partner, and the
                // verse gives way with "~", keeping a trailing slash.
                paare([&](TTextstream &vl, TTextstream &pl) {
                    for (int x = 0; x < m; ++x) {
                        if (st + x < vl.Count()) {
                            const std::string silbe = vl.GetString(st + x);
                            pl.Add(silbe);
                            vl.SetString(st + x, tilde(silbe));
                        } else {
                            pl.Add("%");
                            LiedDiagnose |= 0x1000000;
                        }
                    }
                });
                if (repeat && s.GetItems(i)->VKlammer.vpStop
                    && !TextInVoltenklammernNichtDuplizieren) {
                    paare([&](TTextstream &vl, TTextstream &pl) {
                        // Repeats the bracket's syllables behind cur: with v = 6 and cur = 7,
                        // entries 6 and 7 are copied to 8 and 9. The verse gets a "~" for each
                        // copy to stay level with its partner.
                        for (int x = v; x <= cur; ++x) {
                            if (x >= pl.Count())
                                break;
                            std::string kopie = pl.GetString(x);
                            std::string ohne = kopie;
                            removeFirstOf(ohne, kEndeRefrain);
                            pl.SetString(x, ohne);
                            insertOrAppend(pl, cur + (x - v) + 1, kopie);
                            if (vl.Count() >= cur + (x - v) + 1)
                                insertOrAppend(vl, cur + (x - v) + 1, "~");
                        }
                    });
                }
            }
        }
        ++cur;
        ++i;
        st = cur;
        sc = i;
    }
    if (g.partner)
        paare([&](TTextstream &vl, TTextstream &pl) {
            // A "~" at index 2 shows that the partner carries the opening words, so the entry at
            // index 1, the verse number, goes with them.
            if (vl.Count() > 2 && vl.GetString(2) == "~" && pl.Count() > 1) {
                pl.SetString(1, vl.GetString(1));
                vl.SetString(1, "~");
            }
        });
}

void TLiedImFertigFormatMischer::fuellerEinfuegen(TTextstream &t, int c)
{
    if (c >= t.Count()) {
        t.Add("%");
        return;
    }
    // A trailing slash moves on to the filler, so it stays at the end of the held syllable: "ter/"
    // before "und" becomes "ter", "%/", "und". A further filler takes it along in the same way.
    std::string schraeg;
    if (c >= 1) {
        std::string vor = t.GetString(c - 1);
        if (endsWith(vor, "/")) {
            vor.pop_back();
            t.SetString(c - 1, vor);
            schraeg.assign(1, '/');
        }
    }
    // The filler follows the syllable it is put before: in front of "~" the verse is already
    // giving way, so "~" is used.
    const std::string f = (startsWith(t.GetString(c), "~") ? "~" : "%") + schraeg;
    t.Insert(c, f);
}

void TLiedImFertigFormatMischer::spalteEinfuegen(int c, int vorlage)
{
    TSteuerStream &s = *SteuerStream();
    const TSteuerItem &v = *s.GetItems(vorlage);
    TSteuerItem neu = StandardSteuerItem;
    neu.Tonart = v.Tonart;
    neu.Takt = v.Takt;
    neu.Taktstrich.TsPos = v.Taktstrich.TsPos;
    // Every stream gets the column, not just those of the group, or the indexes would drift apart.
    // The control item takes Tonart and Takt from the template but no bar line. A text already
    // shorter than c is left alone.
    if (c <= s.Count())
        s.Insert(c, neu);
    else
        s.Add(neu);
    const int last = BelegteSlots();
    for (int slot = 1; slot <= last; ++slot) {
        if (TTextstream *t = TextStreamIn(slot)) {
            if (c <= t->Count())
                t->Insert(c, "%");
        } else if (TNotenStream *n = NotenStreamIn(slot)) {
            TNotenItem it = n->Count() > 0 ? emptyNoteItem(*n->GetItems(c - 1)) : StandardNotenItem;
            if (c <= n->Count())
                n->Insert(c, it);
            else
                n->Add(it);
        } else if (TAkkordStream *a = AkkordStreamIn(slot)) {
            if (c <= a->Count())
                a->Insert(c, StandardAkkordItem);
            else
                a->Add(StandardAkkordItem);
        }
    }
}

void TLiedImFertigFormatMischer::silbenVerteilen(Gruppe &g, int start, int &ende)
{
    TNotenStream &k = *NotenStreamIn(g.k);
    int N = k.Count();
    // One state per slot: each text stream asks the same notes independently.
    uint8_t zustand[LiedSlotAnzahl] = {};
    bool startFlag = true, refrainZuerst = false, imRefrain = false;
    int refrain1 = -1, refrain2 = -1;
    auto silbe = [](TTextstream &t, int c) { return t.GetString(c); };
    for (int c = 2; c <= N; ++c) {
        int neueSpalte = -1;
        for (int x = start; x <= ende && x <= kLastSongSlot; ++x) {
            TTextstream *T = TextStreamIn(x);
            if (!T)
                continue;
            // A column that takes no syllable gets a filler, which pushes the remaining syllables
            // one index on. Thus after column c entry c of the verse belongs to note c.
            if (!nimmt(g, c, zustand[x])) {
                fuellerEinfuegen(*T, c);
                continue;
            }
            std::string sil = silbe(*T, c);
            if (startsWith(sil, kAnfangRefrain)) {
                // startFlag drops once the stream in the last slot of the group has taken a
                // syllable, so only a refrain at the very beginning counts.
                refrainZuerst = startFlag && c < 4;
                imRefrain = true;
                T->SetString(c, sil.substr(kAnfangRefrain.size()));
                // The refrain words remain in the last verse. If the neighbour lacks the mark,
                // verses and partners alternate and the last of both kinds are kept: with x = 2
                // and verses up to slot 7, refrain1 is 6 and refrain2 is 7. If the neighbour has
                // the mark too, the last stream of the run serves for both.
                if (istVers(x + 1) && !startsWith(silbe(*TextStreamIn(x + 1), c), kAnfangRefrain)) {
                    int y = x;
                    while (y + 2 <= kLastSongSlot && istVers(y + 2))
                        y += 2;
                    refrain1 = y;
                    refrain2 = y + 1;
                } else if (istVers(x + 1)) {
                    int y = x;
                    while (y + 1 <= kLastSongSlot && istVers(y + 1))
                        ++y;
                    refrain1 = refrain2 = y;
                } else
                    refrain1 = refrain2 = x;
            } else if (endsWith(sil, kEndeRefrain)) {
                imRefrain = false;
                // The mark may be found in a stream that gives way, so the last refrain column is
                // settled here for the whole group at once.
                for (int y = start; y <= ende && y <= kLastSongSlot; ++y) {
                    TTextstream *V = TextStreamIn(y);
                    if (!V)
                        continue;
                    if (y == refrain1 || y == refrain2) {
                        std::string r = silbe(*V, c);
                        if (endsWith(r, kEndeRefrain))
                            V->SetString(c, r.substr(0, r.size() - kEndeRefrain.size()));
                    } else
                        setOrAppend(*V, c, "~");
                }
                if (refrainZuerst) {
                    // The song begins with the refrain: a new column after it
                    // carries the verse numbers.
                    for (int y = x + 1; y <= ende && y <= kLastSongSlot; ++y)
                        if (TextStreamIn(y))
                            nimmt(g, c, zustand[y]);
                    int q = c + 1;
                    while (q <= N) {
                        bool irgendeine = false;
                        for (int y = start; y <= ende && y <= kLastSongSlot; ++y) {
                            if (!TextStreamIn(y))
                                continue;
                            // Asked on a copy, because the column is processed properly either
                            // below or by the main loop.
                            uint8_t probe = zustand[y];
                            if (nimmt(g, q, probe))
                                irgendeine = true;
                        }
                        if (irgendeine)
                            break;
                        // Passes over columns without a syllable just as the main loop would, so
                        // that the new column stands directly before the next sung note.
                        for (int y = start; y <= ende && y <= kLastSongSlot; ++y)
                            if (TTextstream *V = TextStreamIn(y)) {
                                nimmt(g, q, zustand[y]);
                                fuellerEinfuegen(*V, q);
                            }
                        ++q;
                    }
                    spalteEinfuegen(q, q);
                    // The inserted column lengthened the note stream as well.
                    ++N;
                    for (int y = start; y <= ende && y <= kLastSongSlot; ++y)
                        if (TTextstream *V = TextStreamIn(y);
                            V && !V->NachNoten && V->Count() > q) {
                            V->SetString(q, V->GetString(1));
                            V->SetString(1, "%");
                        }
                    refrainZuerst = false;
                    startFlag = false;
                    neueSpalte = q;
                    break;
                }
            }
            if (x == ende)
                startFlag = false;
            // Within the refrain the other verses give way; the word is replaced after it has been
            // placed, so the count of syllables is not disturbed.
            if (imRefrain && x != refrain1 && x != refrain2 && istVers(x + 1)) {
                std::string alt = silbe(*T, c);
                setOrAppend(*T, c, tilde(alt));
            }
        }
        if (neueSpalte >= 0) {
            // Together with ++c this resumes behind the new column, which already has its content.
            c = neueSpalte;
            continue;
        }
        if (AllabreveOhneTakt) {
            TSteuerStream &s = *SteuerStream();
            if (c < s.Count() && s.At(c).Taktstrich.TsTyp == 1)
                s.At(c).Taktstrich.TsTyp = 0;
        }
    }
    // "$" marks: the note is slurred to the note of the previous syllable.
    for (int x = g.j; x <= g.l; ++x) {
        TTextstream *T = TextStreamIn(x);
        if (!T)
            continue;
        for (int c = 2; c < T->Count(); ++c) {
            if (!startsWith(T->GetString(c), "$"))
                continue;
            // In a chain of marks the last one does the work and walks back over the others.
            if (c + 1 < T->Count() && startsWith(T->GetString(c + 1), "$"))
                continue;
            // Becomes true if another verse has an entry here other than "$" or "~", "%" included;
            // the slur is then dotted. The marks found are turned into "%", so no later pass
            // handles them again.
            bool hatText = false;
            for (int y = g.j; y <= g.l; ++y) {
                TTextstream *V = TextStreamIn(y);
                if (!V || c >= V->Count())
                    continue;
                std::string sv = V->GetString(c);
                if (sv.empty())
                    continue;
                if (startsWith(sv, "$")) {
                    sv[0] = '%';
                    V->SetString(c, sv);
                } else if (!startsWith(sv, "~"))
                    hatText = true;
            }
            std::vector<TNotenStream *> noten;
            for (int y = start; y <= ende && y <= kLastSongSlot; ++y)
                if (TNotenStream *n = NotenStreamIn(y))
                    noten.push_back(n);
            if (c < N)
                for (TNotenStream *n : noten) {
                    if (c >= n->Count())
                        continue;
                    // The bow ends on this note. If another one starts here, both are joined and
                    // the note becomes a middle; a bow that ended one item earlier is opened up
                    // again.
                    TBPos &b = n->At(c).BBow;
                    b.Kind = b.Kind == tpStart ? tpMiddle
                                               : (b.Kind == tpMiddle ? tpMiddle : tpStop);
                    if (c - 1 >= 0 && n->At(c - 1).BBow.Kind == tpStop)
                        n->At(c - 1).BBow.Kind = tpNone;
                    b.DottedImpl = hatText;
                    b.BPosDir = bpdAuto;
                }
            // Back to the syllable that holds the note: with "Lie", "%", "$" in 4 to 6, the bow
            // stops at 6, 5 is a middle and 4 the start. Column 2 is the limit.
            int b = c - 1;
            while (b > 2
                   && (startsWith(T->GetString(b), "$") || startsWith(T->GetString(b), "%"))) {
                for (TNotenStream *n : noten)
                    if (b < n->Count())
                        n->At(b).BBow.Kind = tpMiddle;
                for (int y = g.j; y <= g.l; ++y)
                    if (TTextstream *V = TextStreamIn(y);
                        V && b < V->Count() && startsWith(V->GetString(b), "$")) {
                        std::string sv = V->GetString(b);
                        sv[0] = '%';
                        V->SetString(b, sv);
                    }
                --b;
            }
            for (TNotenStream *n : noten) {
                if (b < 0 || b >= n->Count())
                    continue;
                TNotenItem &it = n->At(b);
                // An item without notes cannot carry the start of a bow.
                if (it.NotenAnzahl < 1)
                    continue;
                if (it.BBow.Kind == tpStop)
                    it.BBow.Kind = tpNone;
                else {
                    it.BBow.Kind = tpStart;
                    it.BBow.DottedImpl = hatText;
                    it.BBow.BPosDir = bpdAuto;
                }
            }
        }
    }
}
