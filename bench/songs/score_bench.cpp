// Reading a MusicXML score and building a finished song from it: parse,
// streams, merge with verses, clean-up and transposition.
#include "songs/assembly/transposition.h"
#include "songs/model/musicxml_streams.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Times the two halves of the way from MusicXML text to a song. BM_MusicXmlLesen parses the score
// and draws both note streams from it in every pass, while BM_LiedAufbauen parses once beforehand
// and times the making of the streams and the steps on the song. Both take their input from
// partitur, and vers supplies matching words; the bar count comes from here, 200 or 8 in a smoke
// run.
int takte() { return std::getenv("VESK_BENCH_SMOKE") ? 8 : 200; }

// A two-voice part of quarters and eighths, bar after bar.
QByteArray partitur(int n)
{
    QByteArray x =
        "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"/></part-list>"
        "<part id=\"P1\">";
    const char *steps[] = {"C", "D", "E", "F", "G", "A", "B"};
    for (int m = 1; m <= n; ++m) {
        x += "<measure number=\"" + QByteArray::number(m) + "\">";
        // Bar 1 alone carries the attributes, which stay in force for the later bars. With two
        // divisions a quarter lasts 2 units and an eighth 1, so a 4/4 bar holds 8.
        if (m == 1)
            x += "<attributes><divisions>2</divisions><key><fifths>1</fifths></key><time><beats>4</"
                 "beats>"
                 "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></"
                 "attributes>";
        // The scale starts one step higher in each bar and wraps after B: bar 1 has D E F G, bar 7
        // has C D E F.
        for (int q = 0; q < 4; ++q)
            x += QByteArray("<note><pitch><step>") + steps[(m + q) % 7]
                 + "</step><octave>5</octave></pitch><duration>2</duration><voice>1</"
                   "voice><type>quarter</type></note>";
        // Goes back the full 8 units to the start of the bar; without it the eighths would follow
        // the quarters instead of sounding with them.
        x += "<backup><duration>8</duration></backup>";
        for (int e = 0; e < 8; ++e)
            x += QByteArray("<note><pitch><step>") + steps[(m + e) % 7]
                 + "</step><octave>4</octave></pitch><duration>1</duration><voice>2</"
                   "voice><type>eighth</type>"
                   "<beam number=\"1\">"
                 + (e % 2 ? "end" : "begin") + "</beam></note>";
        x += "</measure>";
    }
    x += "</part></score-partwise>";
    return x;
}

std::string vers(int n)
{
    std::string v = "1.";
    // One syllable for each quarter of voice 1: 200 bars give 800.
    for (int i = 0; i < 4 * n; ++i)
        v += " la";
    return v;
}

void BM_MusicXmlLesen(benchmark::State &state)
{
    const QByteArray xml = partitur(takte());
    for (auto _ : state) {
        TXmlScore score;
        score.CreateBytes(xml, {mtXml, mtxFinale, mtxfNone});
        auto v1 = TXmlNotenStream::CreateStream(1, score, nullptr);
        auto v2 = TXmlNotenStream::CreateStream(2, score, v1.get());
        benchmark::DoNotOptimize(v2->Count());
    }
}
BENCHMARK(BM_MusicXmlLesen);

void BM_LiedAufbauen(benchmark::State &state)
{
    const QByteArray xml = partitur(takte());
    TXmlScore score;
    score.CreateBytes(xml, {mtXml, mtxFinale, mtxfNone});
    const std::string text = vers(takte());
    for (auto _ : state) {
        // A new song for every pass, since the streams are moved into it and the steps below work
        // on it in place.
        TLiedImFertigFormatTransp lied;
        lied.MusicTyp = score.MusicTyp;
        lied.Transponierung = 3;
        lied.SetzeSteuerStream(TXmlSteuerStream::CreateStream(score));
        auto v1 = TXmlNotenStream::CreateStream(1, score, nullptr);
        auto v2 = TXmlNotenStream::CreateStream(2, score, v1.get());
        // Moved only after v2 is made, because v1.get() above must still yield the first stream.
        lied.Streams[1] = std::move(v1);
        lied.Streams[2] = std::move(v2);
        lied.Streams[3] = TTextstream::CreatePChar(text);
        lied.SetzeSpezialstreams();
        lied.Mischer();
        lied.UnsichtbareLoeschen();
        lied.SetzeSpezialstreams();
        lied.SetzeKlammerTaktAngabe();
        lied.LeerItemsEntfernen();
        lied.TransponierenAlles();
        benchmark::DoNotOptimize(lied.SteuerStream()->Count());
    }
}
BENCHMARK(BM_LiedAufbauen);

} // namespace

BENCHMARK_MAIN();
