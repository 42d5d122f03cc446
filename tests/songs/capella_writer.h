/*
 * Flattens a tree of plain structs, from Score down to Obj, into one little-endian byte string.
 * write() emits the file header, the layouts and then the systems; for a staff it collects the
 * output of chordBytes in a separate block, because the block's size precedes it and the chord
 * offsets follow it. Out is the append-only buffer under both functions. Field values are packed
 * without range checks, so a test can set raw bytes but must keep packed values within their bit
 * widths.
 */
#pragma once
// Writes binary capella score files block by block in the layout the reader
// expects, for test fixtures.
#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace capwriter {

// One object of a chord's extras block. typ decides which coordinates are written: four points for
// 0, two for 1, 2 and 7 to 9, one for 6, and y[0], x[0], x[1] for 3 to 5. Fields the type doesn't
// use are dropped.
struct Obj {
    uint8_t typ = 0;
    // Written as given, not computed from the bytes that follow.
    uint8_t laenge = 0;
    int16_t x[4]{}, y[4]{};
    uint8_t flags = 0;  // tuplet flags, volta byte (number | 16 open), type 5/7/8/9 byte
    uint8_t ziffer = 0; // tuplet number
    uint8_t fontIndex = 1;
    std::string text;
};

// Packed into three bytes: form and line have three bits each, oct two, key and nennerExp four
// each. The defaults give 69, 255, 255.
struct Mode {
    uint8_t form = 5, line = 0, oct = 1;
    uint8_t key = 15, nennerExp = 15, zaehler = 255;
};

struct Chord {
    // Upper half of the chord's first byte, so at most 15. It is independent of notes.size(), and
    // a test has to keep the two in step.
    uint8_t heads = 0;
    std::optional<Mode> mode;
    std::optional<uint8_t> barline; // raw barline/shift byte
    std::optional<uint8_t> tuplet;  // raw tuplet byte
    std::vector<Obj> objs;
    bool extras = false; // write the extras block even without objects
    uint8_t value = 2, dots = 0;
    bool cue = false;
    uint8_t flags = 0;                      // raw flags byte
    uint8_t stem = 0;                       // raw stem byte
    std::vector<std::pair<int, int>> notes; // (RelDiatHoehe, Alteration)
};

struct Staff {
    std::string lyrics;
    int16_t stimme = 0;
    uint8_t layoutNr = 0;
    std::vector<Chord> chords;
};

struct System {
    uint16_t flags1 = 2;
    std::vector<Staff> staves;
};

// form, line and oct share one byte, packed as in Mode: the defaults give 0 | 2 << 3 | 1 << 6 =
// 80.
struct StaffLayout {
    uint8_t form = 0, line = 2, oct = 1;
    std::string beschreibung, bezeichnung, abkuerzung;
};

struct Score {
    // Selects the layout: 138 and 139 add header fields, any other value gives the shortest form.
    uint8_t kennung = 139;
    std::string kopf, fuss;
    uint8_t beamMode = 2;
    int16_t allaBreve = 0;
    std::vector<StaffLayout> layouts{StaffLayout{}};
    std::vector<System> systems;
};

class Out {
public:
    QByteArray b;
    void u8(unsigned v) { b.append(char(uint8_t(v))); }
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void i16(int v) { u16(unsigned(uint16_t(int16_t(v)))); }
    // Low word first; bits above the 32nd are dropped.
    void i32(int64_t v)
    {
        u16(unsigned(v & 0xFFFF));
        u16(unsigned((v >> 16) & 0xFFFF));
    }
    void zeros(int n) { b.append(QByteArray(n, '\0')); }
    void text(const std::string &s)
    {
        b.append(s.data(), qsizetype(s.size()));
        u8(0);
    }
    // Always 56 bytes: the face name is padded with zeros to 32, and a longer one is cut there
    // without a terminator.
    void font(const std::string &face = "Times")
    {
        u16(100);
        for (int i = 0; i < 5; ++i)
            i16(-12 + i);
        zeros(8);
        QByteArray f(face.data(), qsizetype(face.size()));
        f.resize(32, '\0');
        b.append(f);
        i16(12);
        u16(0);
    }
    // An empty line is just its zero length. Otherwise the length leaves out the terminating zero
    // that text() adds, and the font follows.
    void textzeile(const std::string &s)
    {
        i16(int(s.size()));
        if (s.empty())
            return;
        text(s);
        i16(5);
        font();
        u8(1);
        u8(0);
    }
    // Unlike textzeile, an empty string still writes its terminator, three bytes in all.
    void stringZ(const std::string &s)
    {
        i16(int(s.size()));
        text(s);
    }
};

// The low four bits of the first byte announce the optional parts, which must follow in the order
// mode, barline, tuplet, extras.
inline QByteArray chordBytes(const Chord &c)
{
    Out o;
    const bool extras = c.extras || !c.objs.empty();
    o.u8(unsigned(c.heads) << 4 | (extras ? 1 : 0) | (c.barline ? 2 : 0) | (c.mode ? 4 : 0)
         | (c.tuplet ? 8 : 0));
    if (c.mode) {
        o.u8(c.mode->form | c.mode->line << 3 | c.mode->oct << 6);
        o.u8(c.mode->key | c.mode->nennerExp << 4);
        o.u8(c.mode->zaehler);
    }
    if (c.barline)
        o.u8(*c.barline);
    if (c.tuplet)
        o.u8(*c.tuplet);
    if (extras) {
        o.zeros(3);
        o.u8(unsigned(c.objs.size()));
        for (const Obj &g : c.objs) {
            o.u8(g.typ);
            o.u8(g.laenge);
            switch (g.typ) {
            case 0:
                for (int i = 0; i < 4; ++i) {
                    o.i16(g.x[i]);
                    o.i16(g.y[i]);
                }
                break;
            case 1:
                for (int i = 0; i < 2; ++i) {
                    o.i16(g.x[i]);
                    o.i16(g.y[i]);
                }
                o.u8(g.flags);
                o.u8(g.ziffer);
                break;
            case 2:
                for (int i = 0; i < 2; ++i) {
                    o.i16(g.x[i]);
                    o.i16(g.y[i]);
                }
                break;
            case 3:
            case 4:
            case 5:
                // These types put y first and then the two x values, without a second y.
                o.i16(g.y[0]);
                o.i16(g.x[0]);
                o.i16(g.x[1]);
                if (g.typ != 3)
                    o.u8(g.flags);
                break;
            case 6:
                o.i16(g.x[0]);
                o.i16(g.y[0]);
                o.u8(g.fontIndex);
                // The low three bits alone decide, so 2 and 10 both bring an inline font, while
                // the default 1 does not.
                if ((g.fontIndex & 7) == 2)
                    o.font("Own");
                o.text(g.text);
                break;
            case 7:
            case 8:
            case 9:
                for (int i = 0; i < 2; ++i) {
                    o.i16(g.x[i]);
                    o.i16(g.y[i]);
                }
                o.u8(g.flags);
                break;
            default:
                break;
            }
        }
    }
    // value has four bits and dots two: a dots value of 4 would set the cue bit. Value 2 with one
    // dot gives 18.
    o.u8(unsigned(c.value) | unsigned(c.dots) << 4 | (c.cue ? 64 : 0));
    o.u8(c.flags);
    o.u8(c.stem);
    // Six bits hold h from -32 to 31, two bits hold a from -2 to 1. The pair (0, 0) becomes 32 | 2
    // << 6 = 160; an a of 2 would wrap to the code of -2.
    for (auto [h, a] : c.notes)
        o.u8(unsigned((h + 32) & 63) | unsigned((a + 2) & 3) << 6);
    return o.b;
}

inline QByteArray write(const Score &s)
{
    Out o;
    o.u8(s.kennung);
    o.zeros(3);
    o.i32(0);
    for (int i = 0; i < 16; ++i)
        o.i16(i);
    o.u16(100);
    o.u8(0);
    o.u8(0);
    o.font("Standard");
    const int version = s.kennung == 138 ? 1 : (s.kennung == 139 ? 2 : 0);
    if (version >= 1)
        o.i16(1);
    if (version == 2) {
        o.u8(1);
        o.u8(2);
        o.u8(3);
        o.font("Takt");
    }
    o.textzeile(s.kopf);
    o.textzeile(s.fuss);
    o.u8(1);
    o.u8(' ');
    o.u8(2);
    o.u8('-');
    o.u8(s.beamMode);
    o.font("Text");
    o.u8(0);
    o.i16(s.allaBreve);
    o.u16(120);
    o.i16(int(s.layouts.size()));
    o.zeros(version >= 1 ? 16 : 9);
    o.zeros(version >= 1 ? 16 : 9);
    for (const StaffLayout &l : s.layouts) {
        o.i16(10);
        o.i16(10);
        o.u8(l.form | l.line << 3 | l.oct << 6);
        for (int i = 0; i < 5; ++i)
            o.i16(0);
        o.zeros(3);
        o.stringZ(l.beschreibung);
        o.stringZ(l.bezeichnung);
        o.stringZ(l.abkuerzung);
    }
    o.i16(int(s.systems.size()));
    for (const System &sys : s.systems) {
        o.u16(sys.flags1);
        o.u16(unsigned(sys.staves.size()));
        for (const Staff &st : sys.staves) {
            o.i16(int(st.lyrics.size()));
            if (!st.lyrics.empty()) {
                o.text(st.lyrics);
                o.font("Lied");
                o.i16(3);
                o.i16(4);
            }
            o.i16(1);
            o.i16(st.stimme);
            o.i16(0);
            o.i16(0);
            o.u8(st.layoutNr);
            QByteArray block;
            std::vector<unsigned> offsets;
            for (const Chord &c : st.chords) {
                offsets.push_back(unsigned(block.size()));
                block += chordBytes(c);
            }
            // The closing offset equals the block size, so there is one more offset than chords.
            // Two plain one-note chords of five bytes each give 0, 5, 10.
            offsets.push_back(unsigned(block.size()));
            o.u16(unsigned(block.size()));
            o.b += block;
            o.i16(int(st.chords.size()));
            // A staff without chords writes no offsets, not even the closing 0.
            if (!st.chords.empty())
                for (unsigned off : offsets)
                    o.u16(off);
        }
    }
    return o.b;
}

// A chord of one note (or a rest when h is empty).
inline Chord note(uint8_t value, std::optional<int> h = 0, uint8_t dots = 0)
{
    // Leaving h out gives a note at height 0; a rest needs std::nullopt, which keeps heads at 0
    // and notes empty.
    Chord c;
    c.value = value;
    c.dots = dots;
    if (h) {
        c.heads = 1;
        c.notes = {{*h, 0}};
    }
    return c;
}

// nennerExp must fit four bits, or it is cut when packed; the remaining fields keep their
// defaults.
inline Mode takt(uint8_t zaehler, uint8_t nennerExp)
{
    Mode m;
    m.zaehler = zaehler;
    m.nennerExp = nennerExp;
    return m;
}

} // namespace capwriter
