#include "capella_writer.h"

#include "songs/model/score_reader.h"

#include "core/vocabulary/last_error.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(VESK_TEST_DATA "/songs/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QByteArray capFile()
{
    using namespace capwriter;
    Score s;
    System sys;
    sys.staves = {Staff{"", 1, 0, {note(2, 0), note(2)}}, Staff{"", 2, 0, {note(2, -3), note(2)}}};
    s.systems = {sys};
    return write(s);
}
} // namespace

TEST(ScoreReader, CapellaByExtensionInAnyCase)
{
    LoescheFehler();
    TCapXmlDatenLeser r;
    r.CreateStream(capFile(), QStringLiteral("LIED.CAP"), QStringLiteral("LBXY"));
    EXPECT_EQ(r.MusicTyp.d, mtCap);
    ASSERT_TRUE(r.CapDatenLeser);
    EXPECT_EQ(r.GetSysteme1nStaves(), 2);
    EXPECT_EQ(r.GetSysteme1Stimme(2), 2);
    EXPECT_EQ(r.GetSysteme1Stimme(3), 0);
    EXPECT_EQ(r.CreditWords(), "");
    auto st = r.SteuerStream_CreateStream();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->Count(), 3);
    auto n = r.NotenStream_CreateStream(2, nullptr);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->GetItems(2)->Note[0].TonHoehe, -3);
    // The assembly writes back how many staves it used.
    r.SetSysteme1nStaves(1);
    EXPECT_EQ(r.GetSysteme1nStaves(), 1);
    EXPECT_EQ(r.NotenStream_CreateStream(2, nullptr)->Stimme, 1);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST(ScoreReader, BrokenCapellaFileReportsError17)
{
    LoescheFehler();
    TCapXmlDatenLeser r;
    r.CreateStream(capFile().left(120), QStringLiteral("x.cap"), QString());
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_EQ(GlobalFehlerText.get(), "x.cap");
    EXPECT_EQ(r.GetSysteme1nStaves(), 0);
    EXPECT_EQ(r.SteuerStream_CreateStream()->Count(), 2);
    LoescheFehler();
}

TEST(ScoreReader, WriterKindFromTheNameLength)
{
    struct Row {
        const char *datei, *komp;
        TMusicTypXs xs;
        TMusicTypXf xf;
    } rows[] = {
        {"abcd.xml", "LBXY", mtxAmadeus, mtxfNone},   {"abcde.xml", "LBXY", mtxFinale, mtxfSorte2},
        {"abcde.XML", "LBQ", mtxFinale, mtxfNone},    {"abcde.xml", "LBXQ", mtxFinale, mtxfSorte1},
        {"abcde.xml", "LBXZ", mtxFinale, mtxfSorte3}, {"abcde.xml", "LBXA", mtxFinale, mtxfNone},
    };
    SetzeMusicXmlSortenBuchstaben({'Q', 'Y', 'Z'});
    const QByteArray xml = fixture("metronome_words.xml");
    for (const Row &row : rows) {
        TCapXmlDatenLeser r;
        r.CreateStream(xml, QLatin1String(row.datei), QLatin1String(row.komp));
        EXPECT_EQ(r.MusicTyp.d, mtXml) << row.datei;
        EXPECT_EQ(r.MusicTyp.xs, row.xs) << row.datei << row.komp;
        EXPECT_EQ(r.MusicTyp.xf, row.xf) << row.datei << row.komp;
        EXPECT_EQ(r.GetSysteme1nStaves(), 1);
        EXPECT_EQ(r.CreditWords(), row.xf == mtxfSorte3 ? "" : "Melodie: Gen\xE8ve 1551");
        EXPECT_EQ(r.NotenStream_CreateStream(1, nullptr)->Count(), 7);
    }
    SetzeMusicXmlSortenBuchstaben({0, 0, 0});
    TCapXmlDatenLeser r;
    r.CreateStream(xml, QStringLiteral("abcde.xml"), QStringLiteral("LBXY"));
    EXPECT_EQ(r.MusicTyp.xf, mtxfNone);
}

TEST(ScoreReader, UnknownExtensionLoadsNothing)
{
    LoescheFehler();
    TCapXmlDatenLeser r;
    r.CreateStream("irrelevant", QStringLiteral("lied.mid"), QStringLiteral("LBXY"));
    EXPECT_FALSE(r.SteuerStream_CreateStream());
    EXPECT_FALSE(r.NotenStream_CreateStream(1, nullptr));
    EXPECT_EQ(r.GetSysteme1nStaves(), 0);
    EXPECT_EQ(r.GetSysteme1Stimme(1), 0);
    EXPECT_EQ(r.CreditWords(), "");
    EXPECT_EQ(HoleFehler(), 0);
    TCapXmlDatenLeser punkt;
    punkt.CreateStream("x", QStringLiteral("ordner.cap/lied"), QString());
    EXPECT_FALSE(punkt.SteuerStream_CreateStream());
}

TEST(ScoreReader, BrokenMusicXmlThrows)
{
    TCapXmlDatenLeser r;
    EXPECT_THROW(r.CreateStream("<score-partwise>", QStringLiteral("lied.xml"), QString()),
                 EMusicXmlFehler);
}
