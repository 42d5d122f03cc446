/*
 * Checks the way from MusicXML text to the streams of a song. TXmlScore parses the text and
 * answers questions about parts, measures and single notes; TXmlSteuerStream and TXmlNotenStream
 * then build their items from it, the first for the whole score, the second for one staff number.
 * Tests of whole scores load a fixture file through score, tests of single queries parse a snippet
 * through element. In the streams checked here, items 0 and 1 are there even for an empty score:
 * item 0 holds the opening clef, key and time, and the music starts at index 2.
 */
#include "songs/model/finished_song.h"
#include "songs/model/musicxml_reader.h"
#include "songs/model/musicxml_streams.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {
// The path is joined from a string macro of the build. A missing file is reported but does not
// stop the test, which then goes on with empty data.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(VESK_TEST_DATA "/songs/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The kind steers how the file is read, for instance the counting of voices and the display of
// accidentals. The default has no sub-kind; tests that need other rules pass their own.
std::unique_ptr<TXmlScore> score(const char *name, TMusicTyp mt = {mtXml, mtxFinale, mtxfNone})
{
    auto s = std::make_unique<TXmlScore>();
    s->CreateBytes(fixture(name), mt);
    return s;
}

QDomElement element(const char *xml)
{
    // Static, so that the document outlives the call and the returned element keeps its tree. The
    // next call replaces the content, so use an element before asking for another.
    static QDomDocument doc;
    doc.setContent(QByteArray(xml));
    return doc.documentElement();
}

// Joins the chain of texts at an item, with a bar after each one. The expected strings thus show
// where a text ends and how many there are; an item without text gives an empty string.
std::string texte(const TNotenItem &it)
{
    std::string out;
    for (const TGrafText *t = it.TextElement.get(); t; t = t->PNext.get())
        out += t->TextInhalt + "|";
    return out;
}
} // namespace

// Staff numbers run through all parts: part 1 has three voices and takes staves 1 to 3, part 2 has
// one and takes staff 4. A part with a single voice reports voice 0 and sets single; a number past
// the last staff returns false.
TEST(MusicXml, StaffTableAndGroups)
{
    auto s = score("voices_gap.xml");
    ASSERT_EQ(s->MaxStaves, 4);
    int32_t part = 0, voice = 0;
    bool single = true;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(s->translateStaffToPartVoice(i, part, voice, single));
        EXPECT_EQ(part, 1);
        EXPECT_EQ(voice, i);
        EXPECT_FALSE(single);
    }
    ASSERT_TRUE(s->translateStaffToPartVoice(4, part, voice, single));
    EXPECT_EQ(part, 2);
    EXPECT_EQ(voice, 0);
    EXPECT_TRUE(single);
    EXPECT_FALSE(s->translateStaffToPartVoice(5, part, voice, single));
    // PartInfos is used from index 1. The group opens at part 1 and closes at part 2, so no part
    // lies in its middle.
    EXPECT_TRUE(s->PartInfos[1].KlammerTaktAngabe.Start.has(ktiBalken));
    EXPECT_TRUE(s->PartInfos[1].KlammerTaktAngabe.Start.has(ktiTaktstrich));
    EXPECT_TRUE(s->PartInfos[2].KlammerTaktAngabe.ktaStop.has(ktiBalken));
    EXPECT_TRUE(s->PartInfos[2].KlammerTaktAngabe.Mitte.empty());

    // Notes without a voice count as voice 1 for the Amadeus kind.
    auto em = score("clefs_keys.xml", {mtXml, mtxAmadeus, mtxfNone});
    ASSERT_EQ(em->MaxStaves, 2);
    ASSERT_TRUE(em->translateStaffToPartVoice(1, part, voice, single));
    EXPECT_EQ(voice, 1);
}

TEST(MusicXml, BarLengths)
{
    // The second argument is the number of divisions per quarter, by which the bar's duration is
    // divided. The same measure therefore gives 2162160 with 2 and twice that, 4324320, with 1.
    auto s = score("voices_gap.xml");
    EXPECT_EQ(s->ErmittleTaktLaenge(TXmlScore::getMeasure(s->getPart(1), 1), 2), 2162160);
    EXPECT_EQ(s->ErmittleTaktLaenge(TXmlScore::getMeasure(s->getPart(2), 1), 480), 5765760);
    EXPECT_EQ(s->ErmittleTaktLaenge(TXmlScore::getMeasure(s->getPart(2), 2), 480), 0);
    // Divisions of 0 or less count as 1.
    EXPECT_EQ(s->ErmittleTaktLaenge(TXmlScore::getMeasure(s->getPart(1), 1), 0), 4324320);
    // With -3 counted as 1, the 5765760 found above for 480 divisions would grow to 5765760 * 480
    // = 2767564800, more than 32 bits with a sign can hold.
    EXPECT_EQ(s->ErmittleTaktLaenge(TXmlScore::getMeasure(s->getPart(2), 1), -3),
              INT32_MAX); // clamped
    TXMLTimeType t;
    // A measure without a time signature returns false.
    EXPECT_FALSE(TXmlScore::getTime(TXmlScore::getMeasure(s->getPart(1), 1), t));
}

TEST(MusicXml, NoteQueries)
{
    QString tied, line;
    // A note in the middle of a chain of ties both ends one and starts the next; the start is what
    // gets reported.
    EXPECT_TRUE(TXmlScore::getTied(
        element("<note><notations><tied type=\"stop\"/><tied type=\"start\"/></notations></note>"),
        tied, line));
    EXPECT_EQ(tied, "start");
    EXPECT_FALSE(TXmlScore::getTied(element("<note/>"), tied, line));

    bool breath = false, hoch = false;
    TFermate f;
    // An inverted fermata goes below, a plain one above. The result is a set, so the second plain
    // fermata adds nothing. The note has both a caesura and the text Hoch-Komma, and both flags
    // are expected.
    TXmlScore::getNotations(
        element("<note><notations><fermata type=\"inverted\"/><fermata/><fermata/>"
                "<other-notation>Hoch-Komma</other-notation>"
                "<articulations><caesura/></articulations></notations></note>"),
        breath, hoch, f);
    EXPECT_TRUE(f.has(fmUnten));
    EXPECT_TRUE(f.has(fmOben));
    EXPECT_TRUE(breath);
    EXPECT_TRUE(hoch);

    TXMLMetronomeType m;
    EXPECT_TRUE(
        TXmlScore::getMetronome(element("<metronome><beat-unit>quarter</beat-unit><beat-unit-dot/"
                                        "><per-minute>60</per-minute></metronome>"),
                                m));
    EXPECT_EQ(m.beatUnit, "quarter");
    EXPECT_EQ(m.beatUnitDotCount, 1);
    EXPECT_EQ(m.perMinute, "60");

    TXMLTupletType tu;
    // A ratio needs both numbers; with normal-notes absent the call returns false.
    EXPECT_FALSE(
        TXmlScore::getNIole(element("<note><time-modification><actual-notes>3</actual-notes>"
                                    "</time-modification></note>"),
                            tu));
    // The type is recognised in capitals as well.
    EXPECT_TRUE(TXmlScore::getNIole(
        element("<note><time-modification><actual-notes>3</actual-notes>"
                "<normal-notes>2</normal-notes></time-modification>"
                "<notations><tuplet type=\"STOP\" placement=\"below\"/></notations></note>"),
        tu));
    EXPECT_EQ(tu.typ, tpStop);
    EXPECT_EQ(tu.placement, Below);
    EXPECT_FALSE(tu.sichtbar);

    int32_t d = 0;
    // The element is there, so the call succeeds, but x is no number and 1 is used. d starts at 0
    // to show that the call has written it.
    EXPECT_TRUE(TXmlScore::getDivisions(
        element("<measure><attributes><divisions>x</divisions></attributes></measure>"), d));
    EXPECT_EQ(d, 1);
}

TEST(MusicXml, ParseErrorThrows)
{
    TXmlScore s;
    EXPECT_THROW(s.CreateBytes("<score-partwise><part>", {}), EMusicXmlFehler);
    // External entities are never loaded: the entity expands to nothing.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SECRET");
    secret.close();
    TXmlScore e;
    // The entity points to a real, readable file, so an empty expansion can't be put down to a
    // missing one.
    const QByteArray ext = "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY x SYSTEM \""
                           + QUrl::fromLocalFile(secret.fileName()).toEncoded()
                           + "\">]><score-partwise><credit><credit-words>A&x;B</credit-words></"
                             "credit></score-partwise>";
    EXPECT_NO_THROW(e.CreateBytes(ext, {}));
    EXPECT_EQ(e.CreditWords, "AB");
    // Another root element is no error: the score has no staves, and both streams consist of just
    // their two opening items.
    TXmlScore leer;
    leer.CreateBytes("<other/>", {});
    EXPECT_EQ(leer.MaxStaves, 0);
    auto st = TXmlSteuerStream::CreateStream(leer);
    EXPECT_EQ(st->Count(), 2);
    auto ns = TXmlNotenStream::CreateStream(1, leer, nullptr);
    EXPECT_EQ(ns->Count(), 2);
}

TEST(MusicXmlStreams, TwoVoices)
{
    auto s = score("two_voices.xml");
    auto st = TXmlSteuerStream::CreateStream(*s);
    ASSERT_EQ(st->Count(), 5);
    EXPECT_EQ(st->GetItems(0)->Tonart, 7);
    EXPECT_TRUE(st->GetItems(0)->NeueTonart);
    EXPECT_TRUE(st->GetItems(0)->NeuerTakt);
    EXPECT_EQ(st->GetItems(0)->Takt.Zaehler[0], 4);
    EXPECT_EQ(st->GetItems(0)->Takt.Nenner[0], 4);
    // 255 marks an unused slot of the time signature. A plain 4/4 fills slot 0 only;
    // voices_gap.xml, without a time, has 255 in slot 0 already.
    EXPECT_EQ(st->GetItems(0)->Takt.Nenner[1], 255);
    EXPECT_EQ(st->GetItems(2)->Taktstrich.TsTyp, 1); // no right barline
    EXPECT_EQ(st->GetItems(4)->Taktstrich.TsTyp, 0); // the final barline is in the voices

    auto v1 = TXmlNotenStream::CreateStream(1, *s, nullptr);
    ASSERT_EQ(v1->Count(), 5);
    EXPECT_EQ(v1->Stimme, 1);
    EXPECT_EQ(v1->GetItems(0)->Schluessel.SchlTyp, 0);
    EXPECT_TRUE(v1->GetItems(0)->NeuerSchluessel);
    // TonHoehe counts steps of the scale, not semitones, and takes the clef into account. C is 0,
    // the D above it 1, and notes below are negative.
    EXPECT_EQ(v1->GetItems(2)->Note[0].TonHoehe, 0);
    EXPECT_EQ(v1->GetItems(2)->NotenLaenge, 0);
    EXPECT_EQ(v1->GetItems(3)->Note[0].TonHoehe, 1);
    EXPECT_EQ(v1->GetItems(4)->Taktstrich.TsTyp, 3);
    EXPECT_EQ(v1->TaktDurations, (std::vector<int32_t>{8, 8}));

    // The stream of the voice before is handed in, so voices are built in order and v1 must still
    // exist here.
    auto v2 = TXmlNotenStream::CreateStream(2, *s, v1.get());
    ASSERT_EQ(v2->Count(), 5);
    EXPECT_EQ(v2->Stimme, 2);
    EXPECT_EQ(v2->GetItems(2)->Note[0].TonHoehe, -5);
    // A gap in the second voice becomes a rest that is not drawn: it has a note value and no
    // notes, and TaktLaenge says that it is no rest for a whole bar.
    const TNotenItem &rest = *v2->GetItems(3);
    EXPECT_EQ(rest.NotenAnzahl, 0);
    EXPECT_TRUE(rest.Unsichtbar);
    EXPECT_EQ(rest.NotenLaenge, 1);
    EXPECT_EQ(rest.TaktLaenge, TaktOhneLaenge);
    EXPECT_EQ(v2->GetItems(4)->Note[0].TonHoehe, -3);
    EXPECT_EQ(v2->GetItems(4)->Taktstrich.TsTyp, 0); // voice 2 skips barlines
}

TEST(MusicXmlStreams, ValuesAndTuplets)
{
    auto s = score("tuplets.xml");
    auto n = TXmlNotenStream::CreateStream(1, *s, nullptr);
    ASSERT_EQ(n->Count(), 10);
    EXPECT_EQ(n->Stimme, 0);
    // laenge is a code that grows as the note gets shorter, see ValueFromLength. Items 2 to 4 form
    // a triplet that is also beamed, so tuplet and beam run through start, middle and stop
    // together.
    struct Row {
        int item;
        uint8_t laenge, punkte;
        TSMSType tuplet, beam;
    } rows[] = {
        {2, 3, 0, tpStart, tpStart}, {3, 3, 0, tpMiddle, tpMiddle}, {4, 3, 0, tpStop, tpStop},
        {5, 2, 0, tpNone, tpNone},   {6, 2, 1, tpNone, tpNone},     {7, 3, 0, tpNone, tpNone},
        {8, 5, 0, tpNone, tpNone},   {9, 2, 3, tpNone, tpNone},
    };
    for (const Row &r : rows) {
        const TNotenItem &it = *n->GetItems(r.item);
        EXPECT_EQ(it.NotenLaenge, r.laenge) << r.item;
        EXPECT_EQ(it.Punktierung, r.punkte) << r.item;
        EXPECT_EQ(it.NIole.Kind, r.tuplet) << r.item;
        EXPECT_EQ(it.Bars.Kind, r.beam) << r.item;
    }
    // Three notes in the time of two. The number is kept as text beside the ratio, and the bracket
    // has a flag apart from that for visibility.
    EXPECT_EQ(n->GetItems(2)->NIole.Zaehler, 3);
    EXPECT_EQ(n->GetItems(2)->NIole.Nenner, 2);
    EXPECT_EQ(n->GetItems(2)->NIole.number, "3");
    EXPECT_TRUE(n->GetItems(2)->NIole.Klammer);
    EXPECT_FALSE(n->GetItems(2)->NIole.Sichtbar);
    EXPECT_EQ(n->GetItems(7)->NotenAnzahl, 0);
    EXPECT_EQ(n->GetItems(7)->TaktLaenge, 2882880);
}

TEST(MusicXmlStreams, RepeatsAndVoltas)
{
    auto s = score("repeats_voltas.xml");
    auto st = TXmlSteuerStream::CreateStream(*s);
    ASSERT_EQ(st->Count(), 7);
    EXPECT_EQ(st->GetItems(2)->Taktstrich.TsTyp, 1);
    // A repeat that opens a bar is stored as the bar line before the item, in the control stream
    // and in the voice alike.
    EXPECT_EQ(st->GetItems(3)->TaktstrichDavor.TsTyp, 5);
    EXPECT_TRUE(st->GetItems(4)->VKlammer.vpStart);
    EXPECT_EQ(st->GetItems(4)->VKlammer.Text, "1");
    EXPECT_TRUE(st->GetItems(5)->VKlammer.vpStop);
    // The closing repeat is left to the voice: type 0 here, type 4 at the same item of the note
    // stream below.
    EXPECT_EQ(st->GetItems(5)->Taktstrich.TsTyp, 0);
    // The first ending runs from item 4 to item 5. The second begins and ends on item 6, so both
    // flags are set there, and Offen marks it as not closed.
    EXPECT_TRUE(st->GetItems(6)->VKlammer.vpStart);
    EXPECT_TRUE(st->GetItems(6)->VKlammer.vpStop);
    EXPECT_TRUE(st->GetItems(6)->VKlammer.Offen);

    auto n = TXmlNotenStream::CreateStream(1, *s, nullptr);
    ASSERT_EQ(n->Count(), 7);
    EXPECT_EQ(n->GetItems(3)->TaktstrichDavor.TsTyp, 5);
    EXPECT_TRUE(n->GetItems(4)->VKlammer.vpStart);
    EXPECT_EQ(n->GetItems(4)->VKlammer.Text, "1");
    EXPECT_EQ(n->GetItems(5)->Taktstrich.TsTyp, 4);
    EXPECT_TRUE(n->GetItems(5)->VKlammer.vpStop);
    EXPECT_FALSE(n->GetItems(5)->VKlammer.vpStart);
    EXPECT_EQ(n->GetItems(6)->Taktstrich.TsTyp, 2);
    EXPECT_TRUE(n->GetItems(6)->VKlammer.vpStart);
    EXPECT_TRUE(n->GetItems(6)->VKlammer.vpStop);
    EXPECT_TRUE(n->GetItems(6)->VKlammer.Offen);
    EXPECT_EQ(n->GetItems(6)->VKlammer.Text, "2");
}

TEST(MusicXmlStreams, ClefsKeysAndPitches)
{
    auto s = score("clefs_keys.xml");
    auto st = TXmlSteuerStream::CreateStream(*s);
    ASSERT_EQ(st->Count(), 6);
    EXPECT_EQ(st->GetItems(0)->Takt.NotationTyp[0], 0);
    // The flags for a new time or key are set where it changes; the key itself is still found in
    // item 5, after the change in item 3.
    EXPECT_FALSE(st->GetItems(2)->NeuerTakt);
    EXPECT_TRUE(st->GetItems(3)->NeuerTakt);
    EXPECT_EQ(st->GetItems(3)->Takt.Zaehler[0], 3);
    EXPECT_TRUE(st->GetItems(3)->NeueTonart);
    EXPECT_EQ(st->GetItems(3)->Tonart, 9);
    EXPECT_EQ(st->GetItems(5)->Tonart, 9);
    EXPECT_FALSE(st->GetItems(4)->NeueTonart);

    auto tenor = TXmlNotenStream::CreateStream(1, *s, nullptr);
    ASSERT_EQ(tenor->Count(), 6);
    EXPECT_EQ(tenor->GetItems(0)->Schluessel.Oktavierung, -1);
    EXPECT_EQ(tenor->GetItems(2)->Note[0].TonHoehe, 0); // C4 under the octave-down treble clef
    const TNotenItem &fis = *tenor->GetItems(3);
    EXPECT_TRUE(fis.NeuerSchluessel);
    EXPECT_EQ(fis.Schluessel.Oktavierung, 0);
    EXPECT_EQ(fis.Note[0].TonHoehe, 2);
    // The alteration is counted against the key: a sharp that the key already has gives 0.
    EXPECT_EQ(fis.Note[0].Alteration, 0);
    EXPECT_EQ(fis.Note[0].ExplVorzeichen, exvzCalc);
    EXPECT_EQ(tenor->GetItems(4)->Note[0].Alteration, -1);
    // The notes of a chord share one item, here with the higher one first.
    const TNotenItem &akkord = *tenor->GetItems(5);
    ASSERT_EQ(akkord.NotenAnzahl, 2);
    EXPECT_EQ(akkord.Note[0].TonHoehe, 4);
    EXPECT_EQ(akkord.Note[1].TonHoehe, 0);

    auto bass = TXmlNotenStream::CreateStream(2, *s, nullptr);
    ASSERT_EQ(bass->Count(), 4);
    EXPECT_EQ(bass->GetItems(0)->Schluessel.SchlTyp, 2);
    EXPECT_EQ(bass->GetItems(2)->Note[0].TonHoehe, 0); // C3 in the bass clef
    EXPECT_EQ(bass->GetItems(3)->Note[0].TonHoehe, 0);
    EXPECT_EQ(bass->GetItems(3)->Punktierung, 1);

    // A typed sub-kind keeps the accidental display of the file.
    auto typed = score("clefs_keys.xml", {mtXml, mtxFinale, mtxfSorte1});
    auto t2 = TXmlNotenStream::CreateStream(1, *typed, nullptr);
    EXPECT_EQ(t2->GetItems(4)->Note[0].ExplVorzeichen, exvzShow);
    EXPECT_EQ(t2->GetItems(3)->Note[0].ExplVorzeichen, exvzHide);
}

TEST(MusicXmlStreams, DirectionsMetronomeSlursAndTies)
{
    // A global that the readers set bits in. It is cleared first so that the check at the end sees
    // the bits of this file alone, and cleared again for the tests that follow.
    LiedDiagnose = 0;
    auto s = score("metronome_words.xml");
    // Texts are held with one byte per character; \xE8 is the e with a grave accent in Latin-1.
    EXPECT_EQ(s->CreditWords, "Melodie: Gen\xE8ve 1551");
    auto n = TXmlNotenStream::CreateStream(1, *s, nullptr);
    ASSERT_EQ(n->Count(), 7);
    // The metronome mark is turned into text and put on item 1, ahead of the first note.
    EXPECT_EQ(texte(*n->GetItems(1)), "(\xA2.60)|");
    EXPECT_TRUE(n->GetItems(1)->TextElement->Grundschlagnote);
    EXPECT_EQ(texte(*n->GetItems(2)), "Ruhig|");
    EXPECT_EQ(n->GetItems(2)->TextElement->YPos, -75);
    EXPECT_EQ(n->GetItems(2)->TextElement->Schriftart, Normal);
    // The bow spans items 2 to 4, so the item between its ends must be marked as the middle.
    EXPECT_EQ(n->GetItems(2)->BBow.Kind, tpStart);
    EXPECT_EQ(n->GetItems(2)->HBow.Kind, 1);
    EXPECT_EQ(n->GetItems(3)->BBow.Kind, tpMiddle);
    EXPECT_EQ(n->GetItems(3)->HBow.Kind, 4);
    const TNotenItem &b = *n->GetItems(4);
    EXPECT_EQ(b.BBow.Kind, tpStop);
    EXPECT_EQ(b.Note[0].TonHoehe, -4);
    EXPECT_EQ(b.Note[0].Alteration, 0);
    EXPECT_TRUE(b.Fermate.has(fmUnten));
    const TNotenItem &a = *n->GetItems(5);
    EXPECT_EQ(texte(a), "nicht zu schnell|");
    EXPECT_EQ(a.TextElement->YPos, 20);
    EXPECT_EQ(a.ExplHals, 2);
    EXPECT_TRUE(a.Fermate.has(fmOben));
    EXPECT_TRUE(a.Atemzeichen);
    EXPECT_EQ(a.BBow.Kind, tpNone);
    EXPECT_EQ(texte(*n->GetItems(6)), "\xA0/\xA2.|");
    EXPECT_EQ(LiedDiagnose, 0x8000000u); // the blanks of "nicht zu schnell"
    LiedDiagnose = 0;
}

TEST(MusicXmlStreams, EmptyMeasuresAndShortVoices)
{
    auto s = score("voices_gap.xml");
    auto st = TXmlSteuerStream::CreateStream(*s);
    EXPECT_EQ(st->GetItems(0)->Takt.Nenner[0], 255);
    EXPECT_EQ(st->GetItems(0)->Takt.ZeigeTakt[0], 0);
    EXPECT_EQ(st->GetItems(0)->Takt.NotationTyp[0], 0);
    EXPECT_EQ(st->Count(), 5);

    auto v1 = TXmlNotenStream::CreateStream(1, *s, nullptr);
    auto v2 = TXmlNotenStream::CreateStream(2, *s, v1.get());
    // Voice 2 has nothing to play, yet it gets one hidden rest, a value of code 2 with a dot.
    // Voice 3, built on voice 2, gets the same.
    ASSERT_EQ(v2->Count(), 3);
    EXPECT_TRUE(v2->GetItems(2)->Unsichtbar);
    EXPECT_EQ(v2->GetItems(2)->NotenLaenge, 2);
    EXPECT_EQ(v2->GetItems(2)->Punktierung, 1);
    auto v3 = TXmlNotenStream::CreateStream(3, *s, v2.get());
    EXPECT_EQ(v3->Stimme, 3);
    EXPECT_EQ(v3->GetItems(2)->Punktierung, 1);

    auto bass = TXmlNotenStream::CreateStream(4, *s, nullptr);
    ASSERT_EQ(bass->Count(), 5);
    const TNotenItem &fw = *bass->GetItems(3);
    EXPECT_TRUE(fw.Unsichtbar);
    EXPECT_EQ(fw.NotenAnzahl, 0);
    const TNotenItem &leer = *bass->GetItems(4);
    EXPECT_TRUE(leer.Unsichtbar);
    // log2(1920) is about 10.91.
    EXPECT_EQ(leer.NotenLaenge, 11); // round(log2(4 * 480)), kept as the files expect it
    EXPECT_EQ(bass->KlammerTaktAngabe.ktaStop.has(ktiBalken), true);

    // A staff number beyond the score gives a stream with the two opening items, not a null
    // pointer.
    auto fehlt = TXmlNotenStream::CreateStream(9, *s, nullptr);
    EXPECT_EQ(fehlt->Count(), 2);
}

// A length of 64 is code 0 and each halving adds 1, so 1 is code 6. Dots need exact remainders: 48
// = 32 + 16 has one, 56 = 32 + 16 + 8 has two, while in 40 = 32 + 8 the rest is no half of 32 and
// is dropped. Lengths above 64 stay at code 0, and 0 gives 255.
TEST(MusicXmlStreams, ValueFromLength)
{
    struct Row {
        int64_t t;
        uint8_t code, dots;
    } rows[] = {{64, 0, 0}, {32, 1, 0}, {48, 1, 1},  {56, 1, 2},  {8, 3, 0},
                {1, 6, 0},  {3, 5, 1},  {0, 255, 0}, {128, 0, 0}, {40, 1, 0}};
    for (const Row &r : rows) {
        uint8_t c = 0, d = 0;
        NotenwertAusLaenge(r.t, c, d);
        EXPECT_EQ(c, r.code) << r.t;
        EXPECT_EQ(d, r.dots) << r.t;
    }
}

TEST(MusicXmlStreams, AlterationsBeyondAByteAreCut)
{
    // In G major F has a sharp; the alteration against the key is cut to a byte.
    const QByteArray xml = "<score-partwise><part-list><score-part id=\"P1\"/></part-list>"
                           "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions>"
                           "<key><fifths>1</fifths></key><clef><sign>G</sign></clef></attributes>"
                           "<note><pitch><step>F</step><alter>2147483647</alter><octave>5</octave>"
                           "</pitch><duration>1</duration><type>quarter</type></note>"
                           "<note><pitch><step>F</step><alter>-2147483648</alter><octave>5</octave>"
                           "</pitch><duration>1</duration><type>quarter</type></note>"
                           "<note><pitch><step>F</step><alter>1</alter><octave>5</octave>"
                           "</pitch><duration>1</duration><type>quarter</type></note>"
                           "</measure></part></score-partwise>";
    // The key's sharp is taken off before the cut. -2147483648 - 1 no longer fits in 32 bits, so
    // the difference needs a wider type.
    TXmlScore s;
    s.CreateBytes(xml, {mtXml, mtxFinale, mtxfNone});
    auto n = TXmlNotenStream::CreateStream(1, s, nullptr);
    ASSERT_EQ(n->Count(), 5);
    // Cut means held at the limit: the low byte of 2147483647 - 1 alone would read as -2. The last
    // note, 1 - 1 = 0, shows that ordinary values pass unchanged.
    EXPECT_EQ(n->GetItems(2)->Note[0].Alteration, 127);
    EXPECT_EQ(n->GetItems(3)->Note[0].Alteration, -128);
    EXPECT_EQ(n->GetItems(4)->Note[0].Alteration, 0);
}
