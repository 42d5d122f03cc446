#include "songs/assembly/transposition.h"

#include <gtest/gtest.h>

namespace {
// A one-staff song: control items with a key, one note per column.
struct Lied : TLiedImFertigFormatTransp {
    // noten: (TonHoehe, Alteration) per column from column 2; barAfter:
    // columns followed by a single bar line.
    Lied(uint16_t tonart, std::vector<std::pair<int, int>> noten, std::vector<int> barAfter = {},
         TMusicTypD d = mtCap)
    {
        MusicTyp.d = d;
        auto s = std::make_unique<TSteuerStream>();
        auto n = std::make_unique<TNotenStream>();
        for (int c = 0; c < int(noten.size()) + 2; ++c) {
            TSteuerItem st = StandardSteuerItem;
            st.Tonart = tonart;
            s->Add(st);
            TNotenItem it = StandardNotenItem;
            it.Schluessel.SchlTyp = 0;
            if (c >= 2) {
                it.NotenAnzahl = 1;
                it.NotenLaenge = 2;
                it.Note[0].TonHoehe = noten[std::size_t(c - 2)].first;
                it.Note[0].Alteration = int8_t(noten[std::size_t(c - 2)].second);
            }
            n->Add(it);
        }
        for (int c : barAfter)
            s->At(c).Taktstrich.TsTyp = 1;
        SetzeSteuerStream(std::move(s));
        Streams[1] = std::move(n);
        SetzeSpezialstreams();
    }
    TNote &note(int c) { return NotenStreamIn(1)->At(c).Note[0]; }
    TNotenItem &item(int c) { return NotenStreamIn(1)->At(c); }
    uint16_t tonart(int c) { return SteuerStream()->At(c).Tonart; }
};
} // namespace

TEST(Transposition, Keys)
{
    struct Row {
        int k, s, e, erwartet;
    } rows[] = {
        {0, 1, 0, -5},  {0, 6, 0, -6}, {0, 6, 1, 6},  {0, 6, -1, -6}, {1, -7, 0, 0},  {0, 7, 0, 1},
        {-1, 0, 0, -1}, {0, -1, 0, 5}, {2, 12, 0, 2}, {-6, 0, 1, 6},  {0, 25, 0, -5},
    };
    for (const Row &r : rows)
        EXPECT_EQ(TransponiereTonart(r.k, r.s, r.e), r.erwartet) << r.k << " " << r.s << " " << r.e;
    EXPECT_EQ(TonartVorzeichen(1, 3), 1);
    EXPECT_EQ(TonartVorzeichen(1, 0), 0);
    EXPECT_EQ(TonartVorzeichen(-2, 2), -1);
    EXPECT_EQ(TonartVorzeichen(9, 6), 1); // more than seven takes all seven
    EXPECT_EQ(TonartVorzeichen(0, 3), 0);
}

TEST(Transposition, NotesAndSpellings)
{
    // C major up one semitone: D-flat major, C spelled as D.
    {
        Lied l(7, {{0, 0}, {3, 0}});
        l.Transponierung = 1;
        l.TransponierenAlles();
        EXPECT_EQ(l.tonart(2), 2);
        EXPECT_EQ(l.note(2).TonHoehe, 0);
        EXPECT_EQ(l.note(2).Alteration, 0);
        EXPECT_EQ(l.note(3).TonHoehe, 3); // F up one: G flat, the fourth step of D flat
        EXPECT_EQ(l.note(3).Alteration, 0);
    }
    // G major down 7: C major; F sharp becomes B.
    {
        Lied l(8, {{-1, 0}});
        l.Transponierung = -7;
        l.TransponierenAlles();
        EXPECT_EQ(l.tonart(2), 7);
        EXPECT_EQ(l.note(2).TonHoehe, -1);
        EXPECT_EQ(l.note(2).Alteration, 0);
    }
    // Up six: six flats, or six sharps when sharps are asked for.
    for (int e : {0, 1}) {
        Lied l(7, {{0, 0}});
        l.Transponierung = 6;
        l.EnharmonischeVerw = e;
        l.TransponierenAlles();
        EXPECT_EQ(l.tonart(2), e ? 13 : 1);
    }
    // Down an octave keeps the spelling, seven steps lower.
    {
        Lied l(7, {{0, 0}, {4, 1}, {-3, 0}});
        l.Transponierung = -12;
        l.TransponierenAlles();
        EXPECT_EQ(l.tonart(2), 7);
        EXPECT_EQ(l.note(2).TonHoehe, -7);
        EXPECT_EQ(l.note(3).TonHoehe, -2);
        EXPECT_EQ(l.note(3).Alteration, -1); // the black key is written as A flat
        EXPECT_EQ(l.note(4).TonHoehe, -10);
    }
    // A black key in C major: sharp of the lower step only with sharps asked for.
    {
        Lied l(7, {{0, 1}});
        l.Transponierung = 12;
        l.EnharmonischeVerw = 1;
        l.TransponierenAlles();
        EXPECT_EQ(l.note(2).TonHoehe, 7);
        EXPECT_EQ(l.note(2).Alteration, 1);
    }
}

TEST(Transposition, SixFlatsAndSixSharps)
{
    // Pitch class 11 in G-flat major is C flat; 5 in F-sharp major is E sharp.
    TNotenItem it = StandardNotenItem;
    it.NotenAnzahl = 1;
    it.Note[0].TonHoehe = 3; // F in C major, six semitones down
    TLiedImFertigFormatTransp::TransposeNote(7, -6, it, 0, 0);
    // C flat: C of the octave above the B, relative to the tonic G of G flat.
    EXPECT_EQ(it.Note[0].TonHoehe, -4);
    EXPECT_EQ(it.Note[0].Alteration, 0);
    TNotenItem f = StandardNotenItem;
    f.NotenAnzahl = 1;
    f.Note[0].TonHoehe = 6; // B in C major, six semitones up with sharps
    TLiedImFertigFormatTransp::TransposeNote(7, 6, f, 0, 1);
    // E sharp, relative to the tonic F of F sharp.
    EXPECT_EQ(f.Note[0].TonHoehe, 6);
    EXPECT_EQ(f.Note[0].Alteration, 0);
}

TEST(Accidentals, CapellaPass)
{
    // F sharp twice in a bar, then F natural after the bar line.
    Lied l(7, {{-5, 1}, {-5, 1}, {-5, 0}, {-5, 0}}, {3});
    l.TransponierenAlles();
    EXPECT_TRUE(l.HatRelevanteTaktstriche);
    EXPECT_EQ(l.note(2).ExplVorzeichen, exvzShowVersetzung);
    EXPECT_EQ(l.note(3).ExplVorzeichen, exvzCalc);
    EXPECT_EQ(l.note(4).ExplVorzeichen, exvzShowErinnerung);
    EXPECT_EQ(l.note(5).ExplVorzeichen, exvzCalc);
    EXPECT_EQ(l.item(2).ExplVorzeichen, exvzShowVersetzung);

    // Without single bar lines every altered head shows its sign.
    Lied o(7, {{-5, 1}, {-5, 1}, {-4, 0}});
    o.TransponierenAlles();
    EXPECT_FALSE(o.HatRelevanteTaktstriche);
    EXPECT_EQ(o.note(2).ExplVorzeichen, exvzShowVersetzung);
    EXPECT_EQ(o.note(3).ExplVorzeichen, exvzShowVersetzung);
    EXPECT_EQ(o.note(4).ExplVorzeichen, exvzCalc);

    // Hidden accidentals stay hidden; typed sub-kinds are left alone.
    Lied h(7, {{-5, 1}}, {2});
    h.item(2).ExplVorzeichen = exvzHide;
    h.TransponierenAlles();
    EXPECT_EQ(h.note(2).ExplVorzeichen, exvzHide);
    Lied t(7, {{-5, 1}}, {2});
    t.MusicTyp.xf = mtxfSorte2;
    t.TransponierenAlles();
    EXPECT_EQ(t.note(2).ExplVorzeichen, exvzCalc);
}

TEST(Accidentals, MusicXmlPass)
{
    Lied l(7, {{-5, 1}, {-5, 1}, {-5, 0}, {-5, 0}}, {3}, mtXml);
    l.MusicTyp.xs = mtxAmadeus;
    l.TransponierenAlles();
    EXPECT_EQ(l.note(2).ExplVorzeichen, exvzShow);
    EXPECT_EQ(l.item(2).ExplVorzeichen, exvzShow);
    EXPECT_EQ(l.note(3).ExplVorzeichen, exvzCalc);
    EXPECT_TRUE(l.item(3).ErinnerungsVorz);
    EXPECT_EQ(l.note(4).ExplVorzeichen, exvzCalc); // the bar line reset the tables
    // Finale files take the capella pass.
    Lied f(7, {{-5, 1}, {-5, 1}}, {}, mtXml);
    f.MusicTyp.xs = mtxFinale;
    f.TransponierenAlles();
    EXPECT_EQ(f.note(3).ExplVorzeichen, exvzShowVersetzung);
}
