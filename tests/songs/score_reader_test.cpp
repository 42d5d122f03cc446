/*
 * Feeds scores to TCapXmlDatenLeser through CreateStream and checks the kind it detects and the
 * control and note streams it then hands out. Capella bytes are built in memory by capwriter,
 * MusicXML comes from a fixture file. Reader and tests share program-wide state: the pending
 * error, which is cleared before a test relies on it, and the three sub-kind letters, which a test
 * that changes them must put back.
 */
#include "capella_writer.h"

#include "songs/model/score_reader.h"

#include "core/vocabulary/last_error.h"
#include "core/vocabulary/song_book_editions.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// EXPECT and not ASSERT, because a fatal assertion returns without a value. If the file is
// missing, the test fails by name but runs on with empty bytes.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(VESK_TEST_DATA "/songs/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The pitch -3 on the first note of the second staff is what the tests look for at item 2 of voice
// 2.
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
    // With the count now 1, a request for voice 2 is answered with voice 1.
    EXPECT_EQ(r.NotenStream_CreateStream(2, nullptr)->Stimme, 1);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST(ScoreReader, CapellaFileEndingEarlyOpensWithoutError)
{
    LoescheFehler();
    TCapXmlDatenLeser r;
    const QByteArray datei = capFile();
    r.CreateStream(datei.left(datei.size() - 1), QStringLiteral("x.cap"), QString());
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(r.GetSysteme1nStaves(), 2);
    EXPECT_EQ(r.SteuerStream_CreateStream()->Count(), 3);
    EXPECT_EQ(r.NotenStream_CreateStream(2, nullptr)->GetItems(2)->Note[0].TonHoehe, -3);
    LoescheFehler();
}

TEST(ScoreReader, CapellaFileBeyondTheRoomReportsError17)
{
    using namespace capwriter;
    LoescheFehler();
    Score s;
    // 101 systems are more than the reader takes. No staves are left, yet a control stream still
    // comes back, so the caller gets no null pointer.
    s.systems.assign(101, System{});
    TCapXmlDatenLeser r;
    r.CreateStream(write(s), QStringLiteral("x.cap"), QString());
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_EQ(GlobalFehlerText.get(), "x.cap");
    EXPECT_EQ(r.GetSysteme1nStaves(), 0);
    EXPECT_EQ(r.SteuerStream_CreateStream()->Count(), 2);
    LoescheFehler();
}

TEST(ScoreReader, WriterKindFromTheNameLength)
{
    // Four letters before the extension give mtxAmadeus, five give mtxFinale. The sub-kind comes
    // from the fourth character of komp: with the letters Q, Y, Z, "LBXY" has Y there, the second
    // letter, hence mtxfSorte2. "LBQ" has no fourth character and stays mtxfNone.
    struct Row {
        const char *datei, *komp;
        TMusicTypXs xs;
        TMusicTypXf xf;
    } rows[] = {
        {"abcd.xml", "LBXY", mtxAmadeus, mtxfNone},   {"abcde.xml", "LBXY", mtxFinale, mtxfSorte2},
        {"abcde.XML", "LBQ", mtxFinale, mtxfNone},    {"abcde.xml", "LBXQ", mtxFinale, mtxfSorte1},
        {"abcde.xml", "LBXZ", mtxFinale, mtxfSorte3}, {"abcde.xml", "LBXA", mtxFinale, mtxfNone},
    };
    // Kept for the restore at the end; otherwise SubKindLettersComeFromTheCatalogue would find the
    // zeros set last.
    const std::array<char, 3> vorher = MusicXmlSortenBuchstaben();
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
    // The names below gave mtxfSorte2 in the table; with zero letters nothing matches.
    SetzeMusicXmlSortenBuchstaben({0, 0, 0});
    TCapXmlDatenLeser r;
    r.CreateStream(xml, QStringLiteral("abcde.xml"), QStringLiteral("LBXY"));
    EXPECT_EQ(r.MusicTyp.xf, mtxfNone);
    SetzeMusicXmlSortenBuchstaben(vorher);
}

TEST(ScoreReader, SubKindLettersComeFromTheCatalogue)
{
    // Nothing set by hand: the program's letters are the catalogue's.
    const std::array<char, 3> b = MusicXmlSortenBuchstaben();
    EXPECT_EQ(b, StandardMusicXmlSorten());
    const QByteArray xml = fixture("metronome_words.xml");
    const TMusicTypXf kinds[] = {mtxfSorte1, mtxfSorte2, mtxfSorte3};
    for (int i = 0; i < 3; ++i) {
        ASSERT_GE(b[size_t(i)], 'A');
        ASSERT_LE(b[size_t(i)], 'Z');
        // Three characters in front put the letter in fourth place, where the sub-kind is looked
        // up.
        const QString komp = QStringLiteral("Eg_") + QLatin1Char(b[size_t(i)])
                             + QStringLiteral("01");
        TCapXmlDatenLeser r;
        r.CreateStream(xml, QStringLiteral("lied12345.xml"), komp);
        EXPECT_EQ(r.MusicTyp.xf, kinds[i]) << komp.toStdString();
        // The third sub-kind prints no credit text.
        EXPECT_EQ(r.CreditWords().empty(), kinds[i] == mtxfSorte3);
    }
    TCapXmlDatenLeser andere;
    // The fourth character is A here, so this holds only while the catalogue does not use A.
    andere.CreateStream(xml, QStringLiteral("lied12345.xml"), QStringLiteral("Eg_All"));
    EXPECT_EQ(andere.MusicTyp.xf, mtxfNone);
}

TEST(ScoreReader, CatalogueLettersMustBeThreeCapitals)
{
    // A missing entry gives zero letters silently. One that is too short, has a small letter or is
    // no string gives zeros too, but also adds a problem.
    const struct {
        const char *json;
        std::array<char, 3> letters;
        bool problem;
    } rows[] = {
        {R"({"musicXmlSorten": "RST", "rows": [{"bibNr": 0}]})", {'R', 'S', 'T'}, false},
        {R"({"rows": [{"bibNr": 0}]})", {0, 0, 0}, false},
        {R"({"musicXmlSorten": "RS", "rows": [{"bibNr": 0}]})", {0, 0, 0}, true},
        {R"({"musicXmlSorten": "RsT", "rows": [{"bibNr": 0}]})", {0, 0, 0}, true},
        {R"({"musicXmlSorten": 7, "rows": [{"bibNr": 0}]})", {0, 0, 0}, true},
    };
    for (const auto &row : rows) {
        QStringList probleme;
        EXPECT_EQ(LadeMusicXmlSorten(row.json, &probleme), row.letters) << row.json;
        EXPECT_EQ(!probleme.isEmpty(), row.problem) << row.json;
    }
}
