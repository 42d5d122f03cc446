#include "songs/assembly/song_merger.h"

#include <gtest/gtest.h>

namespace {

struct Lied : TLiedImFertigFormatMischer {
    Lied()
    {
        LiedDiagnose = 0;
        MusicTyp.d = mtCap;
        Wk3Alt = true;
    }
    ~Lied() override { LiedDiagnose = 0; }

    // Control stream of the two head items and n columns.
    void steuer(int n)
    {
        auto s = std::make_unique<TSteuerStream>();
        for (int i = 0; i < n + 2; ++i) {
            TSteuerItem it = StandardSteuerItem;
            it.Tonart = 7;
            s->Add(it);
        }
        SetzeSteuerStream(std::move(s));
    }
    // A voice of note value codes (255: a placeholder); heads on the middle line.
    TNotenStream &noten(int slot, std::vector<int> werte, int stimme = 0)
    {
        auto n = std::make_unique<TNotenStream>();
        n->Stimme = stimme;
        for (int i = 0; i < 2; ++i)
            n->Add(StandardNotenItem);
        for (int w : werte) {
            TNotenItem it = StandardNotenItem;
            it.NotenLaenge = uint8_t(w);
            it.NotenAnzahl = w == 255 ? 0 : 1;
            n->Add(it);
        }
        auto *p = n.get();
        Streams[slot] = std::move(n);
        return *p;
    }
    TTextstream &vers(int slot, const std::string &text)
    {
        Streams[slot] = TTextstream::CreatePChar(text);
        return *TextStreamIn(slot);
    }
    TAkkordStream &akkorde(int slot, std::vector<std::string> namen, uint16_t nenner = 4)
    {
        auto a = std::make_unique<TAkkordStream>();
        a->Nenner = nenner;
        a->Add(StandardAkkordItem);
        a->Add(StandardAkkordItem);
        for (auto &n : namen) {
            TAkkordItem it = StandardAkkordItem;
            it.Inhalt[0][0].vorne = n;
            a->Add(it);
        }
        auto *p = a.get();
        Streams[slot] = std::move(a);
        return *p;
    }
    std::vector<std::string> silben(int slot)
    {
        std::vector<std::string> out;
        TTextstream *t = TextStreamIn(slot);
        for (int i = 2; i < t->Count(); ++i)
            out.push_back(t->GetString(i));
        return out;
    }
    std::vector<int> werte(int slot)
    {
        std::vector<int> out;
        TNotenStream *n = NotenStreamIn(slot);
        for (int i = 2; i < n->Count(); ++i)
            out.push_back(n->At(i).NotenLaenge);
        return out;
    }
    void mischen()
    {
        SetzeSpezialstreams();
        Mischer();
    }
};

using S = std::vector<std::string>;
using W = std::vector<int>;

} // namespace

TEST(TimeGrid, TwoStavesGetPlaceholders)
{
    Lied a;
    a.steuer(1);
    a.noten(1, {1});
    a.noten(2, {2, 2});
    a.Zeitraster();
    EXPECT_EQ(a.werte(1), (W{1, 255}));
    EXPECT_EQ(a.werte(2), (W{2, 2}));
    EXPECT_EQ(a.SteuerStream()->Count(), 4); // a column for the placeholder

    Lied b;
    b.steuer(2);
    b.noten(1, {2, 2});
    b.noten(2, {1});
    b.Zeitraster();
    EXPECT_EQ(b.werte(2), (W{1, 255}));
    EXPECT_EQ(b.SteuerStream()->Count(), 4); // no new control column
}

TEST(TimeGrid, VersesAboveTheFirstStaffKeepTheBarLinesInPlace)
{
    // Chords and two verses above a two-voice staff: the half note of the
    // first voice is split, and its bar line must stay after the half note.
    Lied a;
    a.steuer(1);
    a.SteuerStream()->At(2).Taktstrich.TsTyp = 1;
    a.akkorde(1, {"C", "G"}, 4);
    a.vers(2, "1. la");
    a.vers(3, "2. lo");
    a.noten(4, {1}, 1);
    a.noten(5, {2, 2}, 2);
    a.mischen();
    const TSteuerStream &s = *a.SteuerStream();
    ASSERT_EQ(s.Count(), 4);
    EXPECT_EQ(s.GetItems(2)->Taktstrich.TsTyp, 0);
    EXPECT_EQ(s.GetItems(3)->Taktstrich.TsTyp, 1);
    EXPECT_EQ(a.werte(4), (W{1, 255}));
    EXPECT_EQ(a.NotenStreamIn(5)->Count(), s.Count());
    EXPECT_EQ(a.silben(2), (S{"la", "%"}));
    EXPECT_EQ(LiedDiagnose, 0u); // no stream had to be padded
}

TEST(TimeGrid, ChordSplitAfterTheFirstVoiceHasEnded)
{
    // The first voice ends after beat 1; the second voice's half note on
    // beats 2-3 is split for the chord on beat 3 and keeps its place.
    Lied a;
    a.steuer(1);
    a.akkorde(1, {"C", "", "G"});
    a.noten(2, {2});
    a.noten(3, {2, 1});
    a.Zeitraster();
    EXPECT_EQ(a.werte(3), (W{2, 1, 255}));
    TAkkordStream &akk = *a.AkkordStreamIn(1);
    ASSERT_GE(akk.Count(), 5);
    EXPECT_EQ(akk.At(3).Inhalt[0][0].vorne, "");
    EXPECT_EQ(akk.At(4).Inhalt[0][0].vorne, "G");
    EXPECT_EQ(a.werte(2), (W{2, 255}));
    EXPECT_EQ(LiedDiagnose & 0x2000000u, 0x2000000u);
}

TEST(TimeGrid, ChordsSplitColumns)
{
    // A half note under a chord on beat 2: all voices split.
    Lied a;
    a.steuer(2);
    a.akkorde(1, {"C", "G", "", ""});
    a.noten(2, {1, 1});
    a.Zeitraster();
    EXPECT_EQ(a.werte(2), (W{1, 255, 1}));
    EXPECT_EQ(a.SteuerStream()->Count(), 5);
    EXPECT_EQ(a.AkkordStreamIn(1)->At(3).Inhalt[0][0].vorne, "G");
    EXPECT_EQ(LiedDiagnose & 0x2000000u, 0x2000000u);

    // With an empty chord item on beat 2 the item is simply deleted.
    Lied b;
    b.steuer(2);
    b.akkorde(1, {"C", "", "F", ""});
    b.noten(2, {1, 1});
    b.Zeitraster();
    EXPECT_EQ(b.werte(2), (W{1, 1}));
    EXPECT_EQ(b.AkkordStreamIn(1)->At(3).Inhalt[0][0].vorne, "F");
    EXPECT_EQ(LiedDiagnose, 0u);

    // Eighths inside a beat get empty chord items; Nenner 0 counts quarters.
    Lied c;
    c.steuer(3);
    c.akkorde(1, {"C", "D"}, 0);
    c.noten(2, {3, 3, 2});
    c.Zeitraster();
    ASSERT_EQ(c.AkkordStreamIn(1)->Count(), 5);
    EXPECT_EQ(c.AkkordStreamIn(1)->At(2).Inhalt[0][0].vorne, "C");
    EXPECT_EQ(c.AkkordStreamIn(1)->At(3).Inhalt[0][0].vorne, "");
    EXPECT_EQ(c.AkkordStreamIn(1)->At(4).Inhalt[0][0].vorne, "D");
}

TEST(Merge, MelismaAndSlash)
{
    Lied a;
    a.steuer(4);
    auto &n = a.noten(1, {2, 2, 2, 2});
    n.At(2).BBow.Kind = tpStart;
    n.At(4).BBow.Kind = tpStop;
    a.vers(2, "1. la le");
    a.mischen();
    EXPECT_EQ(a.silben(2), (S{"la", "%", "%", "le"}));

    Lied b;
    b.steuer(4);
    auto &m = b.noten(1, {2, 2, 2, 2});
    m.At(2).BBow.Kind = tpStart;
    m.At(4).BBow.Kind = tpStop;
    b.vers(2, "1. la/ le");
    b.mischen();
    EXPECT_EQ(b.silben(2), (S{"la", "%", "%/", "le"}));
}

TEST(Merge, BeamsAndTies)
{
    for (bool mehr : {false, true}) {
        Lied a;
        a.MehrSilbenProBalken = mehr;
        a.steuer(4);
        auto &n = a.noten(1, {3, 3, 3, 2});
        n.At(2).Bars.Kind = tpStart;
        n.At(4).Bars.Kind = tpStop;
        a.vers(2, "1. a b c d");
        a.mischen();
        if (mehr)
            EXPECT_EQ(a.silben(2), (S{"a", "b", "c", "d"}));
        else
            EXPECT_EQ(a.silben(2), (S{"a", "%", "%", "b", "c", "d"}));
    }
    Lied t;
    t.steuer(3);
    auto &n = t.noten(1, {2, 2, 2});
    n.At(2).HBow.Kind = 1;
    n.At(3).HBow.Kind = 4;
    t.vers(2, "1. Herr Gott");
    t.mischen();
    EXPECT_EQ(t.silben(2), (S{"Herr", "%", "Gott"}));
}

TEST(Merge, RepeatMovesTheSecondPassIntoAPartnerLine)
{
    Lied a;
    a.steuer(7);
    a.SteuerStream()->At(7).Taktstrich.TsTyp = 4;
    a.noten(1, {2, 2, 2, 2, 2, 2, 2});
    a.vers(2, "1. a b c d e f A B C D E F z");
    a.mischen();
    ASSERT_TRUE(a.TextStreamIn(3));
    EXPECT_TRUE(a.TextStreamIn(3)->VomMischer);
    // (A last one-column section also scans the column past the end, which
    // adds one empty column that the removal of empty columns takes away.)
    auto sieben = [](S v) { return S(v.begin(), v.begin() + std::min<std::size_t>(7, v.size())); };
    EXPECT_EQ(sieben(a.silben(2)), (S{"a", "b", "c", "d", "e", "f", "~"}));
    EXPECT_EQ(sieben(a.silben(3)), (S{"A", "B", "C", "D", "E", "F", "z"}));
    EXPECT_EQ(a.TextStreamIn(2)->GetString(1), "1.");

    // A verse too short for the second pass.
    Lied b;
    b.steuer(5);
    b.SteuerStream()->At(4).Taktstrich.TsTyp = 4;
    b.noten(1, {2, 2, 2, 2, 2});
    b.vers(2, "1. a b c A");
    b.mischen();
    EXPECT_EQ(b.silben(3).at(1), "%");
    EXPECT_NE(LiedDiagnose & 0x1000000u, 0u);

    // With a scheme without "2" and no duplication asked, the verse stays.
    Lied c;
    c.WiederholungsSchema = "1";
    c.TextInVoltenklammernNichtDuplizieren = true;
    c.steuer(3);
    c.SteuerStream()->At(3).Taktstrich.TsTyp = 4;
    c.noten(1, {2, 2, 2});
    c.vers(2, "1. a b c");
    c.mischen();
    EXPECT_FALSE(c.TextStreamIn(3));
    EXPECT_EQ(c.silben(2), (S{"a", "b", "c"}));
}

TEST(Merge, RepeatUnderVersesAboveATwoVoiceStaff)
{
    // The same song with its verses below and above a two-voice staff: the
    // partner lines go in between the verses and the staff, and the verse
    // lines come out the same.
    auto lied = [](bool versOben, Lied &l) {
        l.steuer(5);
        l.SteuerStream()->At(4).Taktstrich.TsTyp = 4;
        const int n = versOben ? 3 : 1, v = versOben ? 1 : 3;
        auto &oben = l.noten(n, {2, 2, 2, 2, 2}, 1);
        oben.At(2).BBow.Kind = tpStart;
        oben.At(3).BBow.Kind = tpStop;
        l.noten(n + 1, {2, 2, 2, 2, 2}, 2);
        l.vers(v, "1. a b A B c d");
        l.vers(v + 1, "2. e f E F g h");
        l.mischen();
    };
    Lied unten, oben;
    lied(false, unten);
    lied(true, oben);
    for (int z = 0; z < 4; ++z) {
        ASSERT_TRUE(unten.TextStreamIn(3 + z)) << z;
        ASSERT_TRUE(oben.TextStreamIn(1 + z)) << z;
        EXPECT_EQ(oben.silben(1 + z), unten.silben(3 + z)) << z;
    }
    EXPECT_TRUE(oben.TextStreamIn(2)->VomMischer);
    EXPECT_TRUE(oben.NotenStreamIn(5) && oben.NotenStreamIn(6));
    EXPECT_EQ(unten.silben(3).at(0), "a");
    EXPECT_EQ(unten.silben(4).at(0), "A");
}

TEST(Merge, PartnerLinesStopWhenTheSlotTableIsFull)
{
    Lied a;
    a.steuer(3);
    a.SteuerStream()->At(3).Taktstrich.TsTyp = 4;
    a.noten(1, {2, 2, 2, 2});
    for (int s = 2; s <= 100; ++s)
        a.vers(s, "1. a b c A B C");
    a.mischen();
    EXPECT_NE(LiedDiagnose & LiedDiagnoseSlotsVoll, 0u);
    EXPECT_EQ(a.BelegteSlots(), 100);
    EXPECT_EQ(a.silben(2).at(0), "a");
}

TEST(Merge, DollarMarksBecomeSlurs)
{
    Lied a;
    a.steuer(4);
    a.noten(1, {2, 2, 2, 2});
    a.vers(2, "1. Wort $ $ Ende");
    a.vers(3, "2. eins zwei drei vier");
    a.mischen();
    EXPECT_EQ(a.silben(2), (S{"Wort", "%", "%", "Ende"}));
    TNotenStream &n = *a.NotenStreamIn(1);
    EXPECT_EQ(n.At(2).BBow.Kind, tpStart);
    EXPECT_EQ(n.At(3).BBow.Kind, tpMiddle);
    EXPECT_EQ(n.At(4).BBow.Kind, tpStop);
    EXPECT_TRUE(n.At(4).BBow.DottedImpl); // the other verse has words there
}

TEST(Merge, VoltaTextIsSungAgain)
{
    Lied a;
    a.WiederholungsSchema = "1";
    a.steuer(5);
    a.SteuerStream()->At(3).VKlammer.vpStart = true;
    a.SteuerStream()->At(4).VKlammer.vpStop = true;
    a.noten(1, {2, 2, 2, 2, 2});
    a.vers(2, "1. a b c d e");
    a.mischen();
    // The first ending's two syllables are copied for the second ending.
    EXPECT_EQ(a.silben(2), (S{"a", "b", "c", "b", "c", "d", "e"}));
}

TEST(Merge, LengthEqualisation)
{
    Lied a;
    a.steuer(2);
    a.noten(1, {2, 2});
    a.mischen();
    EXPECT_NE(LiedDiagnose & 0x400000u, 0u); // no verse at all

    Lied b;
    b.steuer(2);
    b.noten(1, {2, 2});
    b.vers(2, "1. a b x-");
    b.mischen();
    EXPECT_NE(LiedDiagnose & 0x400000u, 0u);
    EXPECT_EQ(b.SteuerStream()->Count(), 5);
    EXPECT_EQ(b.NotenStreamIn(1)->Count(), 5);
    EXPECT_EQ(b.NotenStreamIn(1)->At(4).NotenLaenge, 255);
}

TEST(Merge, EmptyColumnsAreRemoved)
{
    Lied a;
    a.steuer(3);
    a.noten(1, {2, 255, 2});
    a.NotenStreamIn(1)->At(1).NotenLaenge = 255;
    a.SteuerStream()->At(3).Taktstrich.TsTyp = 2;
    a.SteuerStream()->At(3).VKlammer.vpStop = true;
    auto &v = a.vers(2, "1. a % b");
    v.SetString(1, "%");
    a.LeerItemsEntfernen();
    // Column 1 (head) and the placeholder column 3 go; column 3's bar line
    // and volta end move to the column before.
    EXPECT_EQ(a.SteuerStream()->Count(), 3);
    EXPECT_EQ(a.werte(1), (W{2}));
    EXPECT_EQ(a.SteuerStream()->At(1).Taktstrich.TsTyp, 2);
    EXPECT_TRUE(a.SteuerStream()->At(1).VKlammer.vpStop);
    EXPECT_EQ(a.TextStreamIn(2)->GetString(1), "a");
}

TEST(Merge, BarLinePositionsAndMovedTogetherBeams)
{
    Lied a;
    a.steuer(2);
    a.noten(1, {2, 2});
    a.TaktstrichTyp = 2;
    a.Taktstrichpositionen();
    EXPECT_EQ(a.SteuerStream()->At(2).Taktstrich.TsPos, Toben);
    EXPECT_EQ(a.NotenStreamIn(1)->At(3).Taktstrich.TsPos, Toben);

    Lied b;
    b.steuer(2);
    b.noten(1, {2, 2});
    b.SteuerStream()->At(2).Taktstrich.TsTyp = 6;
    b.SteuerStream()->At(3).Taktstrich.TsPos = Tmitte;
    b.TaktstrichTyp = 4;
    b.Taktstrichpositionen();
    EXPECT_EQ(b.SteuerStream()->At(2).Taktstrich.TsTyp, 1);
    EXPECT_EQ(b.SteuerStream()->At(2).Taktstrich.TsPos, Tmitte);
    EXPECT_EQ(b.SteuerStream()->At(3).Taktstrich.TsPos, Tganz);

    Lied c;
    c.steuer(4);
    auto &n = c.noten(1, {2, 2, 2, 2});
    n.At(2).ExplHals = 3;
    n.At(3).ZusammenRuecken = true;
    n.At(5).ZusammenRuecken = true;
    c.ZusammenRueckenBalken();
    EXPECT_EQ(n.At(2).Bars.Kind, tpStart);
    EXPECT_EQ(n.At(3).Bars.Kind, tpStop);
    EXPECT_EQ(n.At(4).Bars.Kind, tpStart);
    EXPECT_EQ(n.At(5).Bars.Kind, tpStop); // a run at the last column ends there

    Lied d;
    d.steuer(2);
    auto &m = d.noten(1, {2, 2});
    m.At(3).ZusammenRuecken = true;
    d.ZusammenRueckenBalken();
    EXPECT_FALSE(m.At(3).ZusammenRuecken);
}

TEST(Merge, TwoVoiceStaffWithVerses)
{
    Lied a;
    a.steuer(2);
    a.noten(1, {2, 2}, 1);
    a.noten(2, {1}, 2);
    a.vers(3, "1. a b");
    a.mischen();
    EXPECT_EQ(a.werte(2), (W{1, 255}));
    EXPECT_EQ(a.silben(3), (S{"a", "b"}));
}

TEST(Merge, SongBeginningWithTheRefrain)
{
    Lied a;
    a.steuer(4);
    a.noten(1, {2, 2, 2, 2});
    a.vers(2, "1. \xA7<Re frain>\xA7 a b");
    a.vers(3, "2. \xA7<Re frain>\xA7 c d");
    a.mischen();
    // The refrain stays in the last line; a new column after it carries the
    // verse numbers.
    EXPECT_EQ(a.silben(2), (S{"~", "~", "1.", "a", "b"}));
    EXPECT_EQ(a.silben(3), (S{"Re", "frain", "2.", "c", "d"}));
    EXPECT_EQ(a.TextStreamIn(2)->GetString(1), "%");
    EXPECT_EQ(a.werte(1), (W{2, 2, 255, 2, 2}));
    EXPECT_EQ(a.SteuerStream()->Count(), 7);
}

#include "songs/model/musicxml_streams.h"

#include <QFile>

TEST(Merge, FromAMusicXmlScore)
{
    QFile f(QStringLiteral(VESK_TEST_DATA "/songs/two_voices.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TXmlScore score;
    score.CreateBytes(f.readAll(), {mtXml, mtxFinale, mtxfNone});
    Lied l;
    l.MusicTyp = score.MusicTyp;
    l.SetzeSteuerStream(TXmlSteuerStream::CreateStream(score));
    auto v1 = TXmlNotenStream::CreateStream(1, score, nullptr);
    auto v2 = TXmlNotenStream::CreateStream(2, score, v1.get());
    l.Streams[1] = std::move(v1);
    l.Streams[2] = std::move(v2);
    l.vers(3, "1. Ky ri e");
    l.mischen();
    l.UnsichtbareLoeschen();
    l.SetzeSpezialstreams();
    l.SetzeKlammerTaktAngabe();
    l.LeerItemsEntfernen();
    const int n = l.SteuerStream()->Count();
    EXPECT_EQ(n, 6);
    EXPECT_EQ(l.NotenStreamIn(1)->Count(), n);
    EXPECT_EQ(l.NotenStreamIn(2)->Count(), n);
    EXPECT_EQ(l.TextStreamIn(3)->Count(), n);
    EXPECT_EQ(l.werte(1), (W{0, 255, 1, 1}));
    EXPECT_EQ(l.werte(2), (W{1, 1, 0, 255}));
    EXPECT_EQ(l.silben(3), (S{"Ky", "%", "ri", "e"}));
    EXPECT_EQ(l.NotenZeilen.Count, 1);
    EXPECT_FALSE(l.MehrSysteme);
    // The lower voice reads no bar lines, so the final one stays with the
    // upper voice and is not collected into the control stream.
    EXPECT_EQ(l.SteuerStream()->At(5).Taktstrich.TsTyp, 0);
    EXPECT_EQ(l.NotenStreamIn(1)->At(5).Taktstrich.TsTyp, 3);
}

TEST(Merge, GroupPatternsChooseTheVoiceThatSetsTheSyllables)
{
    // Every layout gets a slur over columns 2-3 in the stream that should
    // decide the syllables, and none in the others.
    struct Row {
        const char *name;
        std::vector<char> aufbau; // 'V' verse, '0' '1' '2' note stream of that voice
        int entscheidet;          // slot whose slur the verses follow
    } rows[] = {
        {"B", {'0', 'V'}, 1},
        {"C", {'1', '2', 'V'}, 1},
        {"D", {'0', 'V', '0'}, 1},
        {"E", {'1', '1', 'V', '0'}, 1},
        {"F", {'1', '2', 'V', '1', '2'}, 1},
        {"G", {'1', 'V', '1', '2'}, 1},
        {"A", {'V', '1', '2'}, 2},
    };
    for (const Row &r : rows) {
        Lied l;
        l.steuer(3);
        int vers = 0;
        for (std::size_t i = 0; i < r.aufbau.size(); ++i) {
            const int slot = int(i) + 1;
            if (r.aufbau[i] == 'V') {
                vers = slot;
                l.vers(slot, "1. a b c");
            } else {
                auto &n = l.noten(slot, {2, 2, 2}, r.aufbau[i] - '0');
                if (slot == r.entscheidet) {
                    n.At(2).BBow.Kind = tpStart;
                    n.At(3).BBow.Kind = tpStop;
                }
            }
        }
        l.mischen();
        EXPECT_EQ(l.silben(vers), (S{"a", "%", "b", "c"})) << r.name; // "c" spills past the grid
    }
}

TEST(Merge, VersesAfterTheMusicStopTheGroupLoop)
{
    Lied l;
    l.steuer(2);
    l.noten(1, {2, 2});
    auto &nach = l.vers(2, "1. ganz nach den Noten");
    nach.NachNoten = true;
    l.vers(3, "2. a b");
    l.mischen();
    EXPECT_EQ(l.TextStreamIn(2)->Count(), 6); // untouched
    EXPECT_EQ(l.TextStreamIn(3)->GetString(2), "a");
}

TEST(Merge, RepeatWithFirstAndSecondEnding)
{
    // || a b | 1. c :|| 2. C | d ||, sung "a b c" then "A B C", then "d".
    Lied l;
    l.steuer(5);
    TSteuerStream &s = *l.SteuerStream();
    s.At(4).VKlammer.vpStart = true;
    s.At(4).VKlammer.vpStop = true;
    s.At(4).Taktstrich.TsTyp = 4;
    s.At(5).VKlammer.vpStart = true;
    s.At(5).VKlammer.vpStop = true;
    l.noten(1, {2, 2, 2, 2, 2});
    l.vers(2, "1. a b c A B C d");
    l.mischen();
    ASSERT_TRUE(l.TextStreamIn(3));
    const int n = l.SteuerStream()->Count();
    EXPECT_EQ(l.TextStreamIn(2)->Count(), n);
    EXPECT_EQ(l.TextStreamIn(3)->Count(), n);
    auto v = l.silben(2), p = l.silben(3);
    std::string zeilen;
    for (std::size_t i = 0; i < v.size(); ++i)
        zeilen += v[i] + "/" + p[i] + " ";
    // First pass in the verse line, the second pass in the partner line:
    // the partner empty under the first ending, filled under the second;
    // the section sung once after the repeat moves to the partner line too.
    EXPECT_EQ(zeilen.substr(0, 20), "a/A b/B c/% %/C ~/d ") << zeilen;
}
