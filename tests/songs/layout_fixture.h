#pragma once
// Small merged songs made by hand for the layout tests, and the layout with
// its fixed-width surface. With the default layout (11 pt text, notes at
// 90 %) and characters half as wide as their font is high:
//   text font 388 high, every character 194 wide (XSpace, hyphen, blank);
//   notes font -698: note head glyph 349 wide, XHalfNote 174, clef 349;
//   staff lines 175 apart, staff step 87, pen 17;
//   xnotedist 349, xhalfnotedist 175, TextDist 466;
//   line start: staff step + clef = 87 + 349 = 436 (no key).
#include "core/song_dimensions.h"
#include "songs/layout/recording_surface.h"
#include "songs/layout/song_draw.h"

#include <memory>
#include <string>
#include <vector>

namespace layout_fixture {

// A song of n columns after the leading column 0: a 4/4 treble staff of
// quarter notes on the middle line in slot 1 and, when syllables are given,
// a verse under it in slot 2.
struct HandSong : TLiedImFertigFormatUtil {
    explicit HandSong(int n, const std::vector<std::string> &syllables = {})
    {
        MusicTyp.d = mtCap;
        auto s = std::make_unique<TSteuerStream>();
        for (int i = 0; i <= n; ++i)
            s->Add(StandardSteuerItem);
        TTakt &t = s->Items(0)->Takt;
        t.Zaehler[0] = 4;
        t.Nenner[0] = 4;
        SetzeSteuerStream(std::move(s));
        auto ns = std::make_unique<TNotenStream>();
        TNotenItem lead = StandardNotenItem;
        lead.Schluessel.SchlTyp = 0;
        ns->Add(lead);
        for (int i = 1; i <= n; ++i) {
            TNotenItem it = lead;
            it.NotenAnzahl = 1;
            it.NotenLaenge = 2;
            it.Note[0].TonHoehe = -1; // the middle line of the treble staff
            ns->Add(it);
        }
        Streams[1] = std::move(ns);
        if (!syllables.empty())
            addVerse(syllables);
        SetzeSpezialstreams();
    }
    void addVerse(const std::vector<std::string> &syllables, bool nachNoten = false)
    {
        auto v = TTextstream::CreateStream();
        for (const std::string &syl : syllables)
            v->Add(syl);
        v->NachNoten = nachNoten;
        Streams[std::size_t(BelegteSlots() + 1)] = std::move(v);
        SetzeSpezialstreams();
    }
    TSteuerItem &st(int c) { return *SteuerStream()->Items(c); }
    TNotenItem &note(int c, int slot = 1) { return NotenStreamIn(slot)->At(c); }
    TTextItem &syl(int slot, int c) { return *TextStreamIn(slot)->Item(c); }
};

// A hymn of four-quarter bars: each bar ends with two beamed eighths under
// a slur, every fourth bar with a phrase end; optional chords on the first
// beat, and the given number of verses.
inline std::unique_ptr<HandSong> hymn(int bars, int verses, bool chords)
{
    const int n = bars * 4;
    auto s = std::make_unique<HandSong>(n);
    const char *words[] = {"Lob", "sei", "dem", "Herrn,", "der", "uns", "er-", "h\xF6rt"};
    for (int c = 1; c <= n; ++c) {
        TNotenItem &it = s->note(c);
        it.Note[0].TonHoehe = (c * 3) % 9 - 4;
        if (c % 4 == 3 || c % 4 == 0) {
            it.NotenLaenge = 3;
            it.Bars.Kind = c % 4 == 3 ? tpStart : tpStop;
            it.BBow.Kind = c % 4 == 3 ? tpStart : tpStop;
        }
        if (c % 4 == 0)
            s->st(c).Taktstrich.TsTyp = c == n ? 3 : 1;
    }
    if (chords) {
        auto a = std::make_unique<TAkkordStream>();
        const char *names[] = {"G", "D", "Em", "C"};
        for (int c = 0; c <= n; ++c) {
            TAkkordItem item = StandardAkkordItem;
            if (c % 4 == 1) {
                item.Inhalt[0][0].vorne = names[(c / 4) % 4];
                if ((c / 4) % 4 == 1)
                    item.Inhalt[0][0].oben = "7";
            }
            a->Add(item);
        }
        // Chords stand above the staff: the notes move to slot 2.
        s->Streams[2] = std::move(s->Streams[1]);
        s->Streams[1] = std::move(a);
    }
    for (int v = 1; v <= verses; ++v) {
        std::vector<std::string> syl;
        for (int c = 1; c <= n; ++c) {
            std::string w = words[(c + v) % 8];
            if (c % 16 == 0)
                w += "/";
            syl.push_back(w);
        }
        s->addVerse(syl);
    }
    s->SetzeSpezialstreams();
    return s;
}

inline TDimensions narrowPage(int32_t width)
{
    TDimensions d;
    d.InitDimensions(false);
    d.BreiteFix = false;
    d.HoeheFix = false;
    d.Liedlayout.BildbreiteMm = width;
    d.MasseBerechnen();
    return d;
}

// A renderer on the fixed-width surface with the default layout, set up
// for calling its helpers one by one.
struct Renderer {
    RecordingSurface surface;
    TDimensions dims;
    HandSong song;
    TLiededitDraw calc;
    explicit Renderer(int columns = 4) : song(columns)
    {
        dims.InitDimensions(false);
        calc.Dims = &dims;
        calc.LIFF = &song;
        calc.GDI->DC = &surface;
        calc.GDI->Create();
        calc.SchriftenAnlegen(&surface);
    }
    std::vector<RecordingSurface::Call> of(RecordingSurface::Call::Kind k) const
    {
        std::vector<RecordingSurface::Call> r;
        for (const auto &c : surface.calls)
            if (c.kind == k)
                r.push_back(c);
        return r;
    }
};

struct Layout {
    RecordingSurface surface;
    TLiededitDraw calc;
    void run(TLiedImFertigFormatUtil &song, TDimensions &dims)
    {
        calc.Calc(&surface, &dims, &song);
    }
};

} // namespace layout_fixture
