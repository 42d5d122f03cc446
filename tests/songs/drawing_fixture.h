#pragma once
// A laid-out hand-made song with the drawing's fonts and pens set up, so
// that the drawing's pieces can be called one by one at a chosen spot, and
// the recorded primitives picked out. Metrics as in layout_fixture.h:
// XHalfNote 174, ylinedist 175, ytonedist 87, penwidth 17, xhalfnotedist
// 175, every text character 194 wide, TextDist 466.
#include "tests/songs/layout_fixture.h"

#include <string>
#include <vector>

namespace drawing_fixture {

using Call = RecordingSurface::Call;

// The recorded calls of one kind, and the texts drawn with the given bytes.
inline std::vector<Call> callsOf(const RecordingSurface &s, Call::Kind k)
{
    std::vector<Call> r;
    for (const Call &c : s.calls)
        if (c.kind == k)
            r.push_back(c);
    return r;
}
inline std::vector<Call> textsOf(const RecordingSurface &s, const std::string &t)
{
    std::vector<Call> r;
    for (const Call &c : s.calls)
        if (c.kind == Call::Text && c.text == t)
            r.push_back(c);
    return r;
}

struct Piece {
    RecordingSurface surface;
    TDimensions dims;
    layout_fixture::HandSong &song;
    TLiededitDraw d;
    explicit Piece(layout_fixture::HandSong &s) : song(s)
    {
        dims.InitDimensions(false);
        dims.HoeheFix = false;
        d.Calc(&surface, &dims, &song);
        d.GDI->DC = &surface;
        d.SchriftenAnlegen(&surface);
        d.GDI->DrawBegin(d.penwidth);
        d.SS = song.SteuerStream();
        d.NS = song.NotenStreamIn(1);
        d.ZustandAnfang(1);
        d.xnow = 1000;
        d.ynow = 2000;
        surface.calls.clear();
    }
    ~Piece() { d.GDI->DrawEnd(); }
    std::vector<Call> of(Call::Kind k) const { return callsOf(surface, k); }
    std::vector<Call> texts(const std::string &t) const { return textsOf(surface, t); }
};

inline std::string byte(int b) { return std::string(1, char(b)); }

} // namespace drawing_fixture
