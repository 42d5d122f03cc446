// The song view model over a song book in memory: which songs give the
// verses and the melody, the key and its mode, the chord set, the capo hint,
// the caption and the streams of a build.
#include "core/program_state.h"
#include "songs/view/song_read_view.h"
#include "tests/songs/fake_song_book.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every reader gets its own copy of the book.
struct BuchMgr : ILiedWerkMgr {
    // Pairs of song number and raw song text, filled by the fixture before a view is created.
    std::vector<std::pair<std::string, std::string>> songs;
    // The arguments are ignored: whichever book is asked for, the reader gets these songs. Copying
    // them lets the verse reader and the melody reader stand on different songs at the same time.
    std::unique_ptr<ILiedBuchText> CreateWerk(const QString &, const QString &, int) override
    {
        auto b = std::make_unique<FakeSongBook>();
        b->songs = songs;
        return b;
    }
};

// Builds a raw song: the title after \x02, then three fields holding the number, each opened by
// \x0F, then the caller's rest. Each of these parts ends with \x1D, so rest can begin with a new
// field at once.
std::string lied(const std::string &nr, const std::string &titel, const std::string &rest)
{
    return "\x02" + titel + "\x1D\x0F!" + nr + "\x1D\x0F>" + nr + "\x1D\x0F$NR:" + nr + "\x1D"
           + rest;
}

// Puts a configuration, a temporary ini folder and the book in memory behind the global pointers
// that the view works with. Each test starts with a fresh view that has no song yet and calls
// InitNachCreate itself.
class LiedAnsicht : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TKnfLowData kfg;
    BuchMgr mgr;
    ILiedWerkMgr *vorher = nullptr;
    std::unique_ptr<TLiedReadView> lrv;

    void SetUp() override
    {
        GlobalState.Init();
        GlobalState.F->SetFolder(vt2Ini, dir.path());
        kfg.KfgLied.DaDimensions.InitDimensions(false);
        kfg.KfgLied.DaDimensions.LiedSchrift[2].SollEin = true;
        // The setting counts from 0: the tests below see this 1 as standard set 2.
        kfg.SetInt(kiLiedAkkoStandardRegion, 1);
        GlobalState.FKfg = &kfg;
        // Song 12 has two verses and chords in set 01 with capo 3, song 34 has chords in set 02,
        // song 40 has none, and song 50 brings a staff scheme. The literals are split after \x10
        // because a hex escape takes in all hex digits that follow, so "\x1001" would be read as
        // one character. Umlauts are single Latin-1 bytes.
        mgr.songs = {
            {"12", lied("12", "Zw\xF6lf",
                        "\t1. Ers-te Stro-phe\x1D\t2. Zwei-te Stro-phe\x1D\x10TA=a-moll\x1D"
                        "\x10"
                        "01 3%d g a7")},
            {"34", lied("34", "Vierunddrei\xDFig",
                        "\t1. Nur ei-ne\x1D\x10TA=am\x1D\x10"
                        "02 c f")},
            {"40", lied("40", "Ohne", "\t1. Oh-ne Ak-kor-de\x1D\x10TA=D")},
            {"50", lied("50", "Schema", "\t1. Mit Sche-ma\x1D\x10Systemschema=1#2")},
        };
        vorher = GlobalLiedWerkMgr;
        GlobalLiedWerkMgr = &mgr;
        // Clears an error left by an earlier test, since the tests read HoleFehler() as the result
        // of their own InitNachCreate.
        LoescheFehler();
        lrv = std::make_unique<TLiedReadView>();
    }
    void TearDown() override
    {
        // The view goes first, while the manager, the configuration and the global state it was
        // built on still exist.
        lrv.reset();
        GlobalLiedWerkMgr = vorher;
        GlobalState.FKfg = nullptr;
        GlobalState.Done();
        LoescheFehler();
    }
};

TEST_F(LiedAnsicht, VersesAndMelodyComeFromTheSongsTheNumberNames)
{
    // The first number names the song for the verses, the second the song for the melody. Number,
    // verse count and first title thus come from 12, key and mode from 34.
    lrv->InitNachCreate(QStringLiteral("/daten"), QStringLiteral("LBXY"), "12,34");
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(lrv->OrgTextNr, "12");
    EXPECT_EQ(lrv->OrgMusikNr, "34");
    EXPECT_EQ(lrv->LiedDatenStrophen->HoleLiedNrFuerStelle(), "12");
    EXPECT_EQ(lrv->LiedDatenMusik->HoleLiedNrFuerStelle(), "34");
    EXPECT_EQ(lrv->LiedIni->GetLiedNummer(), QStringLiteral("12"));
    EXPECT_EQ(lrv->LiedIni->GetVersanzahl(), 2);
    // "am": the key a, mode "m".
    EXPECT_EQ(lrv->Orginaltonart, "a");
    EXPECT_EQ(lrv->TonartModus, "m");
    EXPECT_EQ(lrv->ZoomMode, TZoomMode::breite);
    EXPECT_EQ(lrv->InfoLied.NSpeedPosition, 100);
    // Set by hand because the caption shows the transposed key, not the original one.
    lrv->TransponierteTonart = "a";
    // The book in memory gives its whole song text as the title.
    const QString caption = lrv->GetCaption();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Lied: LBXY  \"\x02Zwölf")))
        << caption.toStdString();
    EXPECT_TRUE(caption.contains(QStringLiteral("\"  /   \"\x02Vierunddreiß"
                                                "ig")));
    EXPECT_TRUE(caption.endsWith(QStringLiteral("\" * am")));
    EXPECT_EQ(lrv->GetDruckname(), QStringLiteral("12;34"));
    // Set 0 stands for the standard set 2, where the melody song has chords.
    EXPECT_EQ(lrv->LiedIni->GetAsRegion(), 0);

    // With a single number OrgMusikNr stays empty, yet the melody reader stands on the same song
    // as the verses. Its key field "a-moll" splits into "a" and "moll", and this mode is written
    // with a hyphen in the caption, while "m" is joined directly as in "am".
    TLiedReadView allein;
    allein.InitNachCreate(QStringLiteral("/daten"), QStringLiteral("LBXY"), "12");
    EXPECT_EQ(allein.OrgMusikNr, "");
    EXPECT_EQ(allein.LiedDatenMusik->HoleLiedNrFuerStelle(), "12");
    EXPECT_EQ(allein.Orginaltonart, "a");
    EXPECT_EQ(allein.TonartModus, "moll");
    allein.TransponierteTonart = "h";
    EXPECT_TRUE(allein.GetCaption().endsWith(QStringLiteral("* h-Moll")));
    EXPECT_EQ(allein.GetDruckname(), QStringLiteral("12"));
}

TEST_F(LiedAnsicht, ASongThatCannotBePositionedStopsWithTheError)
{
    // The book has no song 99. The error stays set for the caller, and the song settings are left
    // without a number.
    lrv->InitNachCreate(QStringLiteral("/daten"), QStringLiteral("LBXY"), "99");
    EXPECT_NE(HoleFehler(), 0);
    EXPECT_EQ(lrv->LiedIni->GetLiedNummer(), QString());
}

TEST_F(LiedAnsicht, TheChordSetFallsBackToOneWithChordsAndTheOwnTextStays)
{
    lrv->InitNachCreate(QStringLiteral("/daten"), QStringLiteral("LBXY"), "12");
    // Set 0 means the standard set 2, which has no chords: set 1 has.
    EXPECT_EQ(lrv->AkkordangabeKorrigierenFallsNotwendig(0), 1);
    EXPECT_EQ(lrv->AkkordangabeKorrigierenFallsNotwendig(1), 1);
    EXPECT_EQ(lrv->AkkordangabeKorrigierenFallsNotwendig(5), 1);
    // Set 7 has no chords in this song either, but unlike set 5 it comes back unchanged.
    EXPECT_EQ(lrv->AkkordangabeKorrigierenFallsNotwendig(7), 7);
    TLiedReadView ohne;
    ohne.InitNachCreate(QStringLiteral("/daten"), QStringLiteral("LBXY"), "40");
    // Song 40 has no chords in any set, so there is nothing to fall back to and the requested set
    // is returned.
    EXPECT_EQ(ohne.AkkordangabeKorrigierenFallsNotwendig(3), 3);
}

TEST_F(LiedAnsicht, TheCapoHintFollowsTheChordTransposition)
{
    lrv->InitNachCreate(QStringLiteral("/daten"), QStringLiteral("LBXY"), "12");
    // ErzeugeStreams is not called in this test, so the object that takes the chord stream is
    // created by hand.
    lrv->LiedImFertigFormat = std::make_unique<TLiedImFertigFormatTransp>();
    int32_t kapo = 0, region = 0;
    std::string text;
    // The stored line "01 3%d g a7" comes apart into set 1, capo 3 and the chords after the
    // percent sign.
    lrv->HoleAkkordeUndCapo(kapo, text, region, 255);
    EXPECT_EQ(kapo, 3);
    EXPECT_EQ(text, "d g a7");
    EXPECT_EQ(region, 1);
    struct Fall {
        int32_t gTransp;
        const char *capo;
    };
    // The hint is the song's capo 3 minus GTransp: 3 - 0 gives III, 3 - 3 gives "-", 3 - 5 is
    // below zero and gives "n.m.", 3 + 8 gives XI, and 3 + 9 is past the Roman numerals and gives
    // 12.
    for (const Fall &f : {Fall{0, "Capo: III"}, Fall{3, "Capo: -"}, Fall{5, "Capo: n.m."},
                          Fall{-8, "Capo: XI"}, Fall{-9, "Capo: 12"}}) {
        lrv->InfoLied.GTransp = f.gTransp;
        // Back to the start, so that each case fills the same slot instead of moving on through
        // the stream table.
        lrv->StreamNr = 0;
        lrv->AddStreamAkkord(TAkkModeFuerB::SingleBIsBb, TAkkModeOutB::BbH, {});
        EXPECT_EQ(lrv->InfoLied.GCapo, f.capo) << f.gTransp;
    }
    // Chords switched off: the hint, but no chord stream.
    lrv->LiedIni->SetStueckAsEin(false);
    lrv->StreamNr = 0;
    lrv->AddStreamAkkord(TAkkModeFuerB::SingleBIsBb, TAkkModeOutB::BbH, {});
    // The counter did not move, so no slot was taken.
    EXPECT_EQ(lrv->StreamNr, 0);
}

TEST_F(LiedAnsicht, ABuildPlacesChordsNotesAndTheChosenVerses)
{
    lrv->InitNachCreate(QStringLiteral("/daten"), QStringLiteral("LBXY"), "12");
    // Cleared first, so that the bit checked below can only come from this build.
    LiedDiagnose = 0;
    // An empty score is not reported as an error text: the result is "", and the missing notes
    // show in bit 0x8 of LiedDiagnose and in the absent control stream.
    EXPECT_EQ(lrv->ErzeugeStreams(QByteArray(), QStringLiteral("fehlt.xml")), "");
    EXPECT_EQ(LiedDiagnose & 0x8, 0x8u);
    EXPECT_EQ(lrv->LiedImFertigFormat->SteuerStream(), nullptr);

    QFile f(QStringLiteral(VESK_TEST_DATA "/songs/clefs_keys.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray score = f.readAll();
    // Song 12 has verses 1 and 2. Verse 2 is switched on between the staves, then a third is
    // added; the verse list is lengthened to 3 before verse 3 is marked to stand after the notes.
    lrv->LiedIni->SetzeStrIn(2, true);
    lrv->LiedIni->GetZusatzStrophen().push_back("3. Zu-satz");
    lrv->LiedIni->Verlaengern(3);
    lrv->LiedIni->SetzeStrNach(3, true);
    EXPECT_EQ(lrv->ErzeugeStreams(score, QStringLiteral("clefs_keys.xml")), "");
    const TLiedImFertigFormat &L = *lrv->LiedImFertigFormat;
    ASSERT_NE(L.SteuerStream(), nullptr);
    EXPECT_NE(L.AkkordStreamIn(1), nullptr);
    EXPECT_NE(L.NotenStreamIn(2), nullptr);
    // TextStreamIn gives null for slots of another kind, so the loop counts verses alone. Two are
    // expected between the staves although just verse 2 was switched on above: verse 1 is there
    // without being asked for.
    int zwischen = 0, nach = 0;
    for (int s = 1; s <= kLastSongSlot; ++s)
        if (const TTextstream *t = L.TextStreamIn(s))
            (t->NachNoten ? nach : zwischen) += 1;
    EXPECT_EQ(zwischen, 2);
    EXPECT_EQ(nach, 1);
    // rfind with position 0 tests for a prefix. The title is still in Latin-1 here, hence the byte
    // \xF6.
    EXPECT_EQ(L.Titel.rfind("\x02Zw\xF6lf", 0), 0u);
    // A broken score: the reader's message, no control stream.
    const std::string fehler = lrv->ErzeugeStreams("<score-partwise><part",
                                                   QStringLiteral("kaputt.xml"));
    EXPECT_FALSE(fehler.empty());
    EXPECT_EQ(lrv->LiedImFertigFormat->SteuerStream(), nullptr);
}

// A score of n one-voice parts, one bar of a whole note each.
QByteArray stimmen(int n)
{
    // The ids P1 to Pn must agree between the part list and the parts. With divisions 1 a quarter
    // lasts 1, so the duration of 4 fills the 4/4 bar.
    QByteArray x = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>";
    for (int p = 1; p <= n; ++p)
        x += "<score-part id=\"P" + QByteArray::number(p)
             + "\"><part-name>S</part-name></score-part>";
    x += "</part-list>";
    for (int p = 1; p <= n; ++p)
        x += "<part id=\"P" + QByteArray::number(p)
             + "\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
               "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></"
               "attributes>"
               "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
               "<type>whole</type></note></measure></part>";
    return x + "</score-partwise>";
}

// The slot kinds of a build: N notes, T verse, A chords.
std::string slotArten(const TLiedImFertigFormat &L)
{
    std::string r;
    // Stops at the first empty slot, so the string shows the streams in their order from slot 1
    // on. A stream of none of the three kinds appears as "?" and makes the comparison fail.
    for (int s = 1; s <= kLastSongSlot && L.Streams[std::size_t(s)]; ++s)
        r += L.NotenStreamIn(s) ? 'N' : L.TextStreamIn(s) ? 'T' : L.AkkordStreamIn(s) ? 'A' : '?';
    return r;
}

TEST_F(LiedAnsicht, TheVersesStandWhereTheStavesAndTheSchemeSay)
{
    lrv->InitNachCreate(QStringLiteral("/daten"), QStringLiteral("LBXY"), "40");
    // All bits set: every staff is chosen.
    lrv->LiedIni->PtrDaDimensions()->StimmenAuswahl = 0xFFFFFFFF;
    ASSERT_EQ(lrv->ErzeugeStreams(stimmen(4), QStringLiteral("vier_stimmen.xml")), "");
    // Four one-voice staves: the verses between the second and the third.
    EXPECT_EQ(slotArten(*lrv->LiedImFertigFormat), "NNTNN");

    TLiedReadView schema;
    schema.InitNachCreate(QStringLiteral("/daten"), QStringLiteral("LBXY"), "50");
    schema.LiedIni->PtrDaDimensions()->StimmenAuswahl = 0xFFFFFFFF;
    ASSERT_EQ(schema.ErzeugeStreams(stimmen(2), QStringLiteral("zwei_stimmen.xml")), "");
    // The scheme "1#2" reads as staff 1, the verses, staff 2.
    EXPECT_EQ(slotArten(*schema.LiedImFertigFormat), "NTN");
    // With the scheme's "#" not chosen, no verses there.
    schema.LiedIni->PtrDaDimensions()->StimmenAuswahl = 0b101;
    ASSERT_EQ(schema.ErzeugeStreams(stimmen(2), QStringLiteral("zwei_stimmen.xml")), "");
    EXPECT_EQ(slotArten(*schema.LiedImFertigFormat), "NN");
}

// The change to plain digits lies between 11 and 12, the same border that the capo hints XI and 12
// meet above.
TEST(KapoZahl, RomanNumeralsUpToEleven)
{
    EXPECT_EQ(KapoZahl(1), "I");
    EXPECT_EQ(KapoZahl(4), "IV");
    EXPECT_EQ(KapoZahl(9), "IX");
    EXPECT_EQ(KapoZahl(11), "XI");
    EXPECT_EQ(KapoZahl(12), "12");
}

} // namespace
