#include "capella_writer.h"

#include "songs/model/capella_reader.h"
#include "songs/model/finished_song.h"

#include <gtest/gtest.h>

using namespace capwriter;

namespace {
// One system with the given staves; every staff ends with a closing chord
// that is no column of its own.
Score einSystem(std::vector<std::vector<Chord>> staves, uint8_t beamMode = 2, uint8_t kennung = 139)
{
    Score s;
    s.kennung = kennung;
    s.beamMode = beamMode;
    System sys;
    int stimme = 0;
    for (auto &chords : staves) {
        Staff st;
        st.stimme = int16_t(staves.size() > 1 ? ++stimme : 0);
        st.chords = std::move(chords);
        st.chords.push_back(note(2));
        sys.staves.push_back(std::move(st));
    }
    s.systems.push_back(std::move(sys));
    return s;
}

capScore lies(const Score &s)
{
    capScore c;
    c.CreateBytes(write(s));
    return c;
}

std::vector<uint8_t> barlines(const TSteuerStream &s)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(s.GetItems(i)->Taktstrich.TsTyp);
    return out;
}

std::vector<TSMSType> balken(TNotenStream &n)
{
    std::vector<TSMSType> out;
    for (int i = 2; i < n.Count(); ++i)
        out.push_back(n.GetItems(i)->Bars.Kind);
    return out;
}
} // namespace

TEST(CapellaReader, VersionsDecideTheExtraHeadBytes)
{
    for (uint8_t kennung : {uint8_t(137), uint8_t(138), uint8_t(139), uint8_t(0)}) {
        Score s = einSystem({{note(2), note(2)}}, 2, kennung);
        s.kopf = "Kopf";
        s.fuss = "";
        s.layouts = {StaffLayout{2, 3, 1, "", "Bass", ""}};
        capScore c = lies(s);
        ASSERT_FALSE(c.Fehlerhaft) << int(kennung);
        EXPECT_EQ(c.Version, kennung == 138 ? 1 : (kennung == 139 ? 2 : 0));
        EXPECT_EQ(c.Kopfzeile.Text, "Kopf");
        EXPECT_EQ(c.Fusszeile.len, 0);
        ASSERT_EQ(c.Layout.StaffLayout.size(), 1u);
        EXPECT_EQ(c.Layout.StaffLayout[0].SchluesselForm, 2);
        EXPECT_EQ(c.Layout.StaffLayout[0].Bezeichnung.Text, "Bass");
        ASSERT_EQ(c.Systeme.size(), 1u);
        EXPECT_EQ(c.Systeme[0].Staff[0].Akkord.size(), 3u);
    }
    // A file written as version 0 but announced as version 2 misreads: the
    // reading runs off the end and keeps what it got, which holds no staff
    // layout and no system.
    Score s = einSystem({{note(2)}}, 2, 137);
    QByteArray b = write(s);
    b[0] = char(139);
    capScore c;
    c.CreateBytes(b);
    EXPECT_EQ(c.Version, 2);
    EXPECT_FALSE(c.Fehlerhaft);
    EXPECT_TRUE(c.Layout.StaffLayout.empty());
    EXPECT_TRUE(c.Systeme.empty());
}

TEST(CapellaReader, ChordFields)
{
    Chord a = note(3, 5, 1);
    a.notes = {{-3, -1}, {5, 1}};
    a.heads = 2;
    a.flags = 1 | 8 | 16 | (6 << 5);
    a.stem = (2 << 4) | 128;
    a.barline = 5 | (3 << 4) | 128;
    a.tuplet = 3 | 16;
    a.mode = Mode{2, 3, 0, 9, 3, 6};
    Obj t;
    t.typ = 6;
    t.fontIndex = 1;
    t.text = std::string(300, 'x');
    a.objs = {t};
    capScore c = lies(einSystem({{a}}));
    ASSERT_FALSE(c.Fehlerhaft);
    const capAkkord &k = c.Systeme[0].Staff[0].Akkord[0];
    EXPECT_EQ(k.AnzahlNoten, 2);
    EXPECT_EQ(k.Notenwert, 3);
    EXPECT_EQ(k.Punktierung, 1);
    EXPECT_TRUE(k.BalkenTrennen);
    EXPECT_TRUE(k.Haltebogen);
    EXPECT_TRUE(k.ExplVorzeichen);
    EXPECT_EQ(k.Kopfform, 12);
    EXPECT_EQ(k.Hals, 2);
    EXPECT_TRUE(k.Atemzeichen);
    EXPECT_EQ(k.FestTaktstrOderVersch.FesterTaktstrich, 5);
    EXPECT_EQ(k.FestTaktstrOderVersch.Horizontalverschiebung, -3);
    EXPECT_EQ(k.TrioleETC.Zaehler, 3);
    EXPECT_TRUE(k.TrioleETC.tripartit);
    EXPECT_EQ(k.Moduswechsel.Schluesselform, 2);
    EXPECT_EQ(k.Moduswechsel.Tonart, 9);
    EXPECT_EQ(k.Moduswechsel.Taktnenner, 3);
    EXPECT_EQ(k.Moduswechsel.Taktzaehler, 6);
    EXPECT_EQ(k.Note[0].RelDiatHoehe, -3);
    EXPECT_EQ(k.Note[0].Alteration, -1);
    EXPECT_EQ(k.Note[1].Alteration, 1);
    ASSERT_EQ(k.Extras.GrafikObjekt.size(), 1u);
    EXPECT_EQ(k.Extras.GrafikObjekt[0].Text.size(), 255u);
    // Without a mode change a chord counts as clef form 0, key 7, octave field 1.
    const capAkkord &e = c.Systeme[0].Staff[0].Akkord[1];
    EXPECT_FALSE(e.Moduswechsel.assigned);
    EXPECT_EQ(e.Moduswechsel.Schluesselform, 0);
    EXPECT_EQ(e.Moduswechsel.Tonart, 7);
    EXPECT_EQ(e.Moduswechsel.SchluesselOktavierung, 1);
}

TEST(CapellaReader, AFileEndingEarlyKeepsWhatWasRead)
{
    Score s = einSystem({{note(2), note(2)}, {note(3), note(3), note(3)}});
    const QByteArray gut = write(s);
    const capScore ganz = lies(s);
    ASSERT_EQ(ganz.Systeme.size(), 1u);
    ASSERT_EQ(ganz.Systeme[0].Staff.size(), 2u);

    // Without the last byte only the end mark of the last chord block is
    // missing, which reading does not need: the whole song is there.
    capScore ohneLetztes;
    ohneLetztes.CreateBytes(gut.left(gut.size() - 1));
    EXPECT_FALSE(ohneLetztes.Fehlerhaft);
    ASSERT_EQ(ohneLetztes.Systeme.size(), 1u);
    ASSERT_EQ(ohneLetztes.Systeme[0].Staff.size(), 2u);
    EXPECT_EQ(ohneLetztes.Systeme[0].Staff[1].Akkord.size(), 4u);
    EXPECT_EQ(TCapNotenStream::CreateStream(2, ohneLetztes)->Count(),
              TCapNotenStream::CreateStream(2, ganz)->Count());
    EXPECT_EQ(TCapSteuerStream::CreateStream(ohneLetztes)->Count(),
              TCapSteuerStream::CreateStream(ganz)->Count());

    // Cut inside the second staff: the first staff stands whole, the counts
    // read keep their values, the second staff has no chords.
    capScore halb;
    halb.CreateBytes(gut.left(int(gut.size()) - 20));
    EXPECT_FALSE(halb.Fehlerhaft);
    EXPECT_EQ(halb.nSystems, 1);
    ASSERT_EQ(halb.Systeme.size(), 1u);
    EXPECT_EQ(halb.Systeme[0].nStaves, 2);
    ASSERT_EQ(halb.Systeme[0].Staff.size(), 2u);
    EXPECT_EQ(halb.Systeme[0].Staff[0].Akkord.size(), 3u);
    EXPECT_TRUE(halb.Systeme[0].Staff[1].Akkord.empty());
    EXPECT_EQ(TCapNotenStream::CreateStream(1, halb)->Count(),
              TCapNotenStream::CreateStream(1, ganz)->Count());

    // Every shorter cut reads without a fault and gives streams with their head.
    for (int cut = 0; cut < gut.size(); ++cut) {
        capScore c;
        c.CreateBytes(gut.left(cut));
        EXPECT_FALSE(c.Fehlerhaft) << cut;
        EXPECT_GE(TCapSteuerStream::CreateStream(c)->Count(), 2) << cut;
        EXPECT_GE(TCapNotenStream::CreateStream(2, c)->Count(), 2) << cut;
    }
    capScore leer;
    leer.CreateBytes(QByteArray(10, 'x'));
    EXPECT_TRUE(leer.Systeme.empty());
    EXPECT_EQ(leer.Version, 0);
    EXPECT_EQ(TCapSteuerStream::CreateStream(leer)->Count(), 2);
    EXPECT_EQ(TCapNotenStream::CreateStream(1, leer)->Count(), 2);
}

TEST(CapellaReader, AStaffTheFileEndedBeforeGivesJustTheHead)
{
    const std::vector<Chord> erste{note(2), note(2)}, zweite{note(3), note(3), note(3)};
    const QByteArray drei = write(einSystem({erste, zweite, {note(2)}}));
    // The first two staves take the same bytes in a file of two staves.
    const qsizetype bisZweite = write(einSystem({erste, zweite})).size();
    capScore c;
    c.CreateBytes(drei.left(bisZweite - 1));
    EXPECT_FALSE(c.Fehlerhaft);
    ASSERT_EQ(c.Systeme.size(), 1u);
    EXPECT_EQ(c.Systeme[0].nStaves, 3);
    ASSERT_EQ(c.Systeme[0].Staff.size(), 2u);
    EXPECT_EQ(TCapNotenStream::CreateStream(2, c)->Count(), 2 + 3);
    // The third staff is missing: its stream is the head alone, not the
    // second staff's stream again.
    auto dritte = TCapNotenStream::CreateStream(3, c);
    EXPECT_EQ(dritte->Count(), 2);
    EXPECT_EQ(dritte->Stimme, 0);
    EXPECT_EQ(TCapNotenStream::CreateStream(9, c)->Count(), 2);
}

TEST(CapellaReader, ChordBlockEndingInsideAChordKeepsTheChordsBefore)
{
    const QByteArray gut = write(einSystem({{note(2), note(2), note(2)}}));
    // The offsets are the last 2 * (N + 1) bytes of the file: the third
    // chord is made to start at the last byte of the block.
    const int n = 4;
    const int pos = int(gut.size()) - 2 * (n + 1);
    const uint16_t blockEnde = uint16_t(uint8_t(gut[pos + 2 * n])
                                        | uint8_t(gut[pos + 2 * n + 1]) << 8);
    QByteArray b = gut;
    b[pos + 4] = char((blockEnde - 1) & 0xFF);
    b[pos + 5] = char((blockEnde - 1) >> 8);
    capScore c;
    c.CreateBytes(b);
    EXPECT_FALSE(c.Fehlerhaft);
    ASSERT_EQ(c.Systeme.size(), 1u);
    EXPECT_EQ(c.Systeme[0].Staff[0].Akkord.size(), 2u);
    // An offset beyond the block ends the reading the same way.
    b[pos + 4] = char(0xFF);
    b[pos + 5] = char(0x7F);
    capScore d;
    d.CreateBytes(b);
    EXPECT_FALSE(d.Fehlerhaft);
    EXPECT_EQ(d.Systeme[0].Staff[0].Akkord.size(), 2u);
}

TEST(CapellaReader, CountsBeyondTheRoomRefuseTheFile)
{
    Score viele;
    for (int i = 0; i < 101; ++i)
        viele.systems.push_back(System{});
    EXPECT_TRUE(lies(viele).Fehlerhaft);
    EXPECT_TRUE(lies(viele).Systeme.empty());
    Score hundert;
    for (int i = 0; i < 100; ++i)
        hundert.systems.push_back(System{});
    EXPECT_FALSE(lies(hundert).Fehlerhaft);
    EXPECT_EQ(lies(hundert).Systeme.size(), 100u);
    // Eleven staves in a system.
    Score elf;
    elf.systems.push_back(System{2, std::vector<Staff>(11)});
    EXPECT_TRUE(lies(elf).Fehlerhaft);
    // A thousand chords in a staff.
    Score tausend;
    tausend.systems.push_back(System{2, {Staff{"", 0, 0, std::vector<Chord>(1000, note(2))}}});
    EXPECT_TRUE(lies(tausend).Fehlerhaft);
    Score neunhundert;
    neunhundert.systems.push_back(System{2, {Staff{"", 0, 0, std::vector<Chord>(999, note(2))}}});
    EXPECT_FALSE(lies(neunhundert).Fehlerhaft);
    // A refused file that also ends early is still refused.
    const QByteArray b = write(tausend);
    capScore c;
    c.CreateBytes(b.left(b.size() - 3));
    EXPECT_TRUE(c.Fehlerhaft);
    EXPECT_TRUE(c.Systeme.empty());
}

TEST(CapellaStreams, ColumnsBarlinesAndTime)
{
    Chord first = note(2);
    first.mode = takt(3, 2);
    Chord r5 = note(2);
    r5.barline = 5;
    Chord r4 = note(2);
    capScore c = lies(einSystem({{first, note(2), note(2), note(2), r5, note(2)}}));
    auto st = TCapSteuerStream::CreateStream(c);
    // Six chords before the closing one: six columns after the head.
    ASSERT_EQ(st->Count(), 8);
    EXPECT_TRUE(st->GetItems(0)->NeuerTakt);
    EXPECT_EQ(st->GetItems(0)->Takt.Zaehler[0], 3);
    EXPECT_EQ(st->GetItems(0)->Takt.Nenner[0], 4);
    EXPECT_EQ(st->GetItems(0)->Tonart, 7);
    // Three quarters fill the 3/4 bar; a barline byte belongs to the column
    // before its chord.
    EXPECT_EQ(barlines(*st), (std::vector<uint8_t>{0, 0, 0, 0, 1, 5, 0, 0}));

    // A repeat end closing one system and a repeat start opening the next
    // become one combined repeat.
    Score d;
    Chord e4 = note(2);
    e4.barline = 4;
    Chord s5 = note(2);
    s5.barline = 5;
    d.systems = {System{2, {Staff{"", 0, 0, {note(2), e4}}}},
                 System{2, {Staff{"", 0, 0, {s5, note(2)}}}}};
    auto sd = TCapSteuerStream::CreateStream(lies(d));
    EXPECT_EQ(barlines(*sd), (std::vector<uint8_t>{0, 0, 6, 0}));

    // Without a mode change: 4/4, key 7, time shown.
    capScore plain = lies(einSystem({{note(2)}}));
    auto sp = TCapSteuerStream::CreateStream(plain);
    EXPECT_TRUE(sp->GetItems(0)->NeuerTakt);
    EXPECT_EQ(sp->GetItems(0)->Takt.Zaehler[0], 4);
    EXPECT_EQ(sp->GetItems(0)->Takt.ZeigeTakt[0], 1);
    EXPECT_EQ(sp->GetItems(0)->Tonart, 7);
    EXPECT_EQ(sp->GetItems(1)->Tonart, 7);
}

TEST(CapellaStreams, TupletDurationsAndVoltas)
{
    EXPECT_EQ(CapTupletFaktor(3, false), 2);
    EXPECT_EQ(CapTupletFaktor(2, false), 0);
    EXPECT_EQ(CapTupletFaktor(2, true), 3);
    EXPECT_EQ(NotenDauer(3, 0, 3, TicksGanzeNote, false, CapTupletFaktor(3, false)), 480480);

    LiedDiagnose = 0;
    Chord m = note(2);
    m.mode = takt(2, 2);
    Chord t1 = note(3);
    t1.tuplet = 3;
    Obj tb;
    tb.typ = 1;
    tb.laenge = 2;
    tb.flags = 2;
    tb.ziffer = 3;
    t1.objs = {tb};
    Chord t2 = note(3), t3 = note(3);
    t2.tuplet = 3;
    t3.tuplet = 3;
    Chord v = note(2);
    Obj volta;
    volta.typ = 4;
    volta.laenge = 1;
    volta.flags = 1 | 16;
    v.objs = {volta};
    Chord v3 = note(2);
    Obj volta3 = volta;
    volta3.flags = 3;
    volta3.laenge = 0;
    Obj label;
    label.typ = 6;
    label.fontIndex = 1;
    label.text = "@:3.-5.";
    v3.objs = {volta3, label};
    capScore c = lies(einSystem({{m, t1, t2, t3, v, note(2), v3}}));
    auto st = TCapSteuerStream::CreateStream(c);
    ASSERT_EQ(st->Count(), 9);
    // quarter + triplet = one 2/4 bar
    EXPECT_EQ(barlines(*st), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_TRUE(st->GetItems(6)->VKlammer.vpStart);
    EXPECT_EQ(st->GetItems(6)->VKlammer.Text, "1.");
    EXPECT_TRUE(st->GetItems(6)->VKlammer.Offen);
    EXPECT_TRUE(st->GetItems(7)->VKlammer.vpStop);
    EXPECT_TRUE(st->GetItems(8)->VKlammer.vpStart);
    EXPECT_TRUE(st->GetItems(8)->VKlammer.vpStop);
    EXPECT_EQ(st->GetItems(8)->VKlammer.Text, "3.-5.");
    EXPECT_EQ(LiedDiagnose, 0x100000u);

    auto n = TCapNotenStream::CreateStream(1, c);
    EXPECT_EQ(n->GetItems(3)->NIole.Kind, tpStart);
    EXPECT_EQ(n->GetItems(3)->NIole.number, "3");
    EXPECT_TRUE(n->GetItems(3)->NIole.Sichtbar);
    EXPECT_EQ(n->GetItems(3)->NIole.Zaehler, 3);
    EXPECT_EQ(n->GetItems(3)->NIole.Nenner, 2);
    EXPECT_EQ(n->GetItems(4)->NIole.Kind, tpMiddle);
    EXPECT_EQ(n->GetItems(5)->NIole.Kind, tpStop);
    EXPECT_EQ(n->GetItems(6)->NIole.Kind, tpNone);
    LiedDiagnose = 0;
}

TEST(CapellaStreams, BeamsFollowTheBeatGroups)
{
    std::vector<Chord> achtel(8, note(3));
    auto mit = [&](uint8_t mode) {
        capScore c = lies(einSystem({achtel}, mode));
        auto n = TCapNotenStream::CreateStream(1, c);
        return balken(*n);
    };
    using V = std::vector<TSMSType>;
    EXPECT_EQ(mit(1), (V{tpStart, tpStop, tpStart, tpStop, tpStart, tpStop, tpStart, tpStop}));
    // Group length 0: one beam up to the bar line (the next chord is no
    // beamable eighth, so the beam ends on the eighth before it).
    EXPECT_EQ(mit(0), (V{tpStart, tpNone, tpNone, tpNone, tpNone, tpNone, tpNone, tpStop}));
    // 4/4 in mode 3: groups of two quarters.
    EXPECT_EQ(mit(3), (V{tpStart, tpNone, tpNone, tpStop, tpStart, tpNone, tpNone, tpStop}));

    std::vector<Chord> getrennt = achtel;
    getrennt[1].flags = 1; // break the beam after the second eighth
    capScore c = lies(einSystem({getrennt}, 3));
    auto n = TCapNotenStream::CreateStream(1, c);
    EXPECT_EQ(balken(*n), (V{tpStart, tpStop, tpStart, tpStop, tpStart, tpNone, tpNone, tpStop}));

    // Stemless eighths are never beamed.
    std::vector<Chord> ohne(4, note(3));
    for (auto &ch : ohne)
        ch.stem = 3 << 4;
    capScore o = lies(einSystem({ohne}, 1));
    auto no = TCapNotenStream::CreateStream(1, o);
    EXPECT_EQ(balken(*no), (V{tpNone, tpNone, tpNone, tpNone}));
    EXPECT_EQ(CapBeatGroup(2, 5), 99);
    EXPECT_EQ(CapBeatGroup(3, 31), 31);
    EXPECT_EQ(CapBeatGroup(2, 40), 0);
}

TEST(CapellaStreams, TextsFermatasClefsAndSlurs)
{
    LiedDiagnose = 0;
    Chord a = note(2, 4);
    Obj acht;
    acht.typ = 6;
    acht.fontIndex = 1;
    acht.text = "(8)";
    Obj slur;
    slur.typ = 0;
    slur.laenge = 2;
    for (int i = 0; i < 4; ++i) {
        slur.x[i] = int16_t(10 * i);
        slur.y[i] = int16_t(-i);
    }
    a.objs = {acht, slur};
    Chord b = note(2, 3);
    Obj u;
    u.typ = 6;
    u.fontIndex = 0;
    u.text = "u";
    Obj klammer;
    klammer.typ = 6;
    klammer.fontIndex = 1;
    klammer.text = "@()";
    Obj frei;
    frei.typ = 6;
    frei.fontIndex = 0;
    frei.text = "\xA2 = 60";
    frei.x[0] = 7;
    frei.y[0] = -9;
    b.objs = {u, klammer, frei};
    Chord k = note(2, 2);
    Obj kk = u;
    kk.text = "k";
    Obj eigen;
    eigen.typ = 6;
    eigen.fontIndex = 2;
    eigen.text = "f";
    Obj linie;
    linie.typ = 7;
    k.objs = {kk, eigen, linie};
    Chord shift = note(2, 0);
    shift.barline = 7 << 4;
    Chord mit = note(2, 0);
    Chord minus = note(2, 0);
    minus.barline = 0x80 | (7 << 4);
    Chord bass = note(2, 0);
    bass.mode = Mode{2, 3, 1, 15, 15, 255};
    Score s = einSystem({{a, b, k, shift, mit, minus, note(2, 1), bass}});
    s.layouts = {StaffLayout{0, 2, 2, "", "", ""}};
    capScore c = lies(s);
    auto n = TCapNotenStream::CreateStream(1, c);
    ASSERT_EQ(n->Count(), 10);
    // Clef from the staff layout; the "(8)" text brackets the octave mark.
    EXPECT_EQ(n->GetItems(0)->Schluessel.SchlTyp, 0);
    EXPECT_TRUE(n->GetItems(0)->Schluessel.Klammer);
    EXPECT_EQ(n->GetItems(0)->Schluessel.Oktavierung, -1);
    EXPECT_EQ(n->GetItems(2)->TextElement, nullptr);
    EXPECT_EQ(n->GetItems(2)->BBow.Kind, tpStart);
    EXPECT_EQ(n->GetItems(2)->BBow.XCPos, 10);
    EXPECT_EQ(n->GetItems(3)->BBow.Kind, tpNone);
    EXPECT_EQ(n->GetItems(4)->BBow.Kind, tpStop);
    EXPECT_EQ(n->GetItems(4)->BBow.XPos, 30);
    EXPECT_EQ(n->GetItems(4)->BBow.YCPos, -2);
    const TNotenItem &bi = *n->GetItems(3);
    EXPECT_TRUE(bi.Fermate.has(fmOben));
    EXPECT_TRUE(bi.Geklammert.Kind);
    EXPECT_EQ(bi.Geklammert.Left, '(');
    ASSERT_EQ(bi.TextCount(), 1);
    EXPECT_TRUE(bi.TextElement->Grundschlagnote);
    EXPECT_EQ(bi.TextElement->Schriftart, Capella);
    EXPECT_EQ(bi.TextElement->XPos, 7);
    EXPECT_TRUE(n->GetItems(4)->Fermate.has(fmUnten));
    EXPECT_EQ(LiedDiagnose, 0x20000u | 0x40000u);
    EXPECT_FALSE(n->GetItems(5)->ZusammenRuecken);
    EXPECT_TRUE(n->GetItems(6)->ZusammenRuecken);
    EXPECT_TRUE(n->GetItems(7)->ZusammenRuecken);
    EXPECT_FALSE(n->GetItems(8)->ZusammenRuecken);
    EXPECT_TRUE(n->GetItems(9)->NeuerSchluessel);
    EXPECT_EQ(n->GetItems(9)->Schluessel.SchlTyp, 2);
    EXPECT_EQ(n->GetItems(9)->Schluessel.Oktavierung, 0);
    LiedDiagnose = 0;
}

TEST(CapellaStreams, StavesVoicesTiesAndRests)
{
    Chord tie = note(1, 2);
    tie.flags = 8;
    Chord rest = note(0, std::nullopt);
    Score s = einSystem({{tie, note(1, 2), rest}, {note(2, -1), note(2, 1)}});
    s.systems.push_back(s.systems[0]);
    capScore c = lies(s);
    auto n = TCapNotenStream::CreateStream(1, c);
    EXPECT_EQ(n->Stimme, 1);
    ASSERT_EQ(n->Count(), 8);
    EXPECT_EQ(n->GetItems(2)->HBow.Kind, 1);
    EXPECT_EQ(n->GetItems(3)->HBow.Kind, 4);
    EXPECT_EQ(n->GetItems(4)->NotenAnzahl, 0);
    EXPECT_EQ(n->GetItems(4)->TaktLaenge, TicksGanzeNote);
    auto unten = TCapNotenStream::CreateStream(2, c);
    EXPECT_EQ(unten->Stimme, 2);
    EXPECT_EQ(unten->Count(), 6);
    // A staff number above the count is lowered to it.
    EXPECT_EQ(TCapNotenStream::CreateStream(7, c)->Stimme, 2);
    EXPECT_EQ(unten->GetItems(2)->Note[0].TonHoehe, -1);
}
