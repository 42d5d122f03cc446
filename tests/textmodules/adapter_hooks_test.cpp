// The hooks of the work chain as adapters see them: what a work that
// overrides nothing answers (the registered sample class), and how a test
// adapter's overrides take part in the hooks that build on them.

#include "textmodules/adapter_registry.h"
#include "textmodules/navigation_symbols.h"
#include "tests/textmodules/adapter_fixture.h"

#include "textengine/lists/verse_list.h"
#include "textengine/works/verse_text_services.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Moves ownership from the registered base type to TBibel. The cast is tried before release(): if
// it fails, w still owns the object and deletes it on return, and the caller gets null.
std::unique_ptr<TBibel> alsBibel(std::unique_ptr<TRegistrierbaresWerk> w)
{
    auto *b = dynamic_cast<TBibel *>(w.get());
    if (!b)
        return nullptr;
    w.release();
    return std::unique_ptr<TBibel>(b);
}

// --- a work that overrides nothing ----------------------------------------------------

class BaseHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LoescheFehler();
        // Fills GlobalWerkFabrik, which oeffnen asks for the class. Every test runs this again,
        // which works because a repeated call registers nothing twice.
        RegistriereTextmodule();
        QString fehler;
        ASSERT_TRUE(baueWerkDateien(dir.path(), QStringLiteral("KJV"), standardVerse(), &fehler))
            << fehler.toStdString();
        desc = katalogDesc(QStringLiteral("KJV"));
        // katalogDesc returns an empty descriptor when the name is missing, so the number is
        // checked before a work is built on it.
        ASSERT_EQ(desc.BibNr, 400);
        werk = oeffnen(desc);
        ASSERT_TRUE(werk);
    }
    void TearDown() override
    {
        // The work goes first, so that an error raised while it closes is cleared by the next line
        // as well.
        werk.reset();
        LoescheFehler();
    }
    std::unique_ptr<TBibel> oeffnen(TBibDesc &d)
    {
        // The key is the class name with its "T", written here in lower case because the factory
        // ignores case.
        const TRegistrierbaresWerkKlasse *k = GlobalWerkFabrik->GetClass(QStringLiteral("tkjv"));
        if (!k)
            return nullptr;
        std::unique_ptr<TBibel> w = alsBibel(k->Erzeugen(nullptr, dir.path(), false, &d));
        // Set to the same 1 that st() passes as the first argument of TStelle::Create, so the work
        // and the passages of the tests agree.
        if (w)
            w->Uebers = 1;
        return w;
    }
    static TStelle st(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

    QTemporaryDir dir;
    TBibDesc desc;
    std::unique_ptr<TBibel> werk;
};

TEST_F(BaseHooks, TheSampleClassIsAnEditionOfTheCommonModuleFormat)
{
    EXPECT_NE(dynamic_cast<TEvtBibel *>(werk.get()), nullptr);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(BaseHooks, StandardNumberingAndNames)
{
    // The base mapping hands numbers through untouched, even 94 and 200, for which the test files
    // hold no verses.
    for (uint8_t b : {1, 50, 53, 77, 94, 200}) {
        EXPECT_EQ(werk->BuchnrStd(b), b);
        EXPECT_EQ(werk->BuchnrSpez(b), b);
    }
    TStelle s = st(53, 3, 16);
    // With equal numbering both conversions must leave the passage alone. They change it in place,
    // so the second call also starts from the result of the first.
    werk->StelleStandard(s);
    EXPECT_EQ(s, st(53, 3, 16));
    werk->StelleSpeziell(s);
    EXPECT_EQ(s, st(53, 3, 16));

    struct Name {
        uint8_t b;
        const char16_t *kurz;
        const char16_t *lang;
    };
    const Name namen[] = {
        {1, u"1.Mose", u"Das erste Buch Mose / Genesis"},
        {11, u"1.Kön", u"Das erste Buch der Könige"},
        {53, u"Joh", u"Das Evangelium nach Johannes"},
        {77, u"Worterkl", u"Sach- und Worterklärungen"},
        {80, u"Anhang", u"Anhang"},
        {81, u"Lex", u"Lexikalischer Sprachschlüssel"},
        {84, u"SOfThr", u"Das Gebet Asarjas im Feuerofen"},
        {91, u"Ps151", u"Psalm 151"},
        // The base names stop at 91, though the short-name table goes on.
        {92, u"", u""},
        {94, u"", u""},
        {0, u"", u""},
    };
    for (const Name &n : namen) {
        EXPECT_EQ(werk->HoleBuchbezeichnung(n.b), QString::fromUtf16(n.kurz)) << int(n.b);
        EXPECT_EQ(werk->HoleBuchLangname(n.b), QString::fromUtf16(n.lang)) << int(n.b);
        // Clears what a book without a name may have left behind, so that no error is carried into
        // the next row of the table.
        LoescheFehler();
    }
}

TEST_F(BaseHooks, DecimalLabelsAndTheConventionSeparator)
{
    EXPECT_EQ(werk->DefaultKonvention(), 1);
    EXPECT_EQ(werk->HoleKapitelbezeichnung(st(50, 2, 3)), QStringLiteral("2"));
    EXPECT_EQ(werk->HoleVersbezeichnung(st(50, 2, 3)), QStringLiteral("3"));
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(50, 2, 3)), QStringLiteral("Mt 2,3"));
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(53, 3, 16)), QStringLiteral("Joh 3,16"));
    // One chapter in the index: the verse alone.
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(67, 1, 4)), QStringLiteral("Phlm 4"));
    EXPECT_EQ(werk->HoleStelleBezeichnungKurz(st(50, 2, 3)), QStringLiteral("Mt 2,3"));
    EXPECT_EQ(werk->HoleStelleBezeichnungFuerLog(st(50, 2, 3)), QStringLiteral("Mt 2,3"));
    // Book 0 has no name, and the label as a whole is empty instead of a bare "1,1".
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(0, 1, 1)), QString());
    LoescheFehler();
    // The separator follows AktKonvention at the time of the call: 1 gives a comma, 2 a full stop,
    // 3 a colon. Changing the field on an open work is enough, no new work is needed.
    werk->AktKonvention = 2;
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(50, 2, 3)), QStringLiteral("Mt 2.3"));
    werk->AktKonvention = 3;
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(50, 2, 3)), QStringLiteral("Mt 2:3"));
}

TEST_F(BaseHooks, WindowTitle)
{
    QString titel, stelle;
    werk->HoleTitelBezeichnung(titel, 100, false, st(53, 3, 16), 100, stelle);
    EXPECT_EQ(titel, QStringLiteral("KJV - "));
    EXPECT_EQ(stelle, QStringLiteral("Joh 3,16"));
    // The flag switches from the component name to the descriptor's long name. The separator " - "
    // is part of the title in both cases.
    werk->HoleTitelBezeichnung(titel, 100, true, st(53, 3, 16), 100, stelle);
    EXPECT_EQ(titel, desc.LName + QStringLiteral(" - "));
    // The two numbers are maximum lengths in characters: "KJV - " cut to 4 leaves "KJV " with its
    // blank, and "Joh 3,16" cut to 3 leaves "Joh".
    werk->HoleTitelBezeichnung(titel, 4, false, st(53, 3, 16), 3, stelle);
    EXPECT_EQ(titel, QStringLiteral("KJV "));
    EXPECT_EQ(stelle, QStringLiteral("Joh"));
    // A book the work lacks: "NV", and the error is cleared.
    werk->HoleTitelBezeichnung(titel, 100, false, st(78, 1, 1), 100, stelle);
    EXPECT_EQ(stelle, QStringLiteral("NV"));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(BaseHooks, TestamentParts)
{
    struct Teil {
        TTestament t;
        TStelle von, bis;
        const char16_t *lang, *kurz;
    };
    // The ends come from the verses of standardVerse: book 76 has two verses in chapter 1, so the
    // New Testament ends at 76 1,2, while book 49 has a single verse and ends its part at 49 1,1.
    const Teil teile[] = {
        {tmtNT, st(50, 1, 1), st(76, 1, 2), u"Neues Testament", u"NT"},
        {tmtAT, st(1, 1, 1), st(39, 1, 2), u"Altes Testament", u"AT"},
        {tmtAp, st(40, 1, 1), st(49, 1, 1), u"Apokryphen", u"Apo"},
        {tmtWo, st(77, 1, 1), st(77, 1, 1), u"Worterklärungen", u"Wo"},
    };
    for (const Teil &t : teile) {
        LoescheFehler();
        TStellenBereich b;
        // Starts from a passage that no part has, so an end that HoleTestament fails to set shows
        // up in the comparison.
        b.Von = b.Bis = st(255, 255, 255);
        werk->HoleTestament(t.t, b);
        EXPECT_EQ(HoleFehler(), 0) << int(t.t);
        EXPECT_EQ(b.Von, t.von) << int(t.t);
        EXPECT_EQ(b.Bis, t.bis) << int(t.t);
        EXPECT_EQ(werk->HoleTestamentBez(t.t, true), QString::fromUtf16(t.lang));
        EXPECT_EQ(werk->HoleTestamentBez(t.t, false), QString::fromUtf16(t.kurz));
    }
    TStellenBereich b;
    // 4 lies outside the parts in the table above. Both hooks answer it with error 12, and the
    // error is cleared in between so that the second check can't pass on the first one's error.
    werk->HoleTestament(TTestament(4), b);
    EXPECT_EQ(HoleFehler(), 12);
    LoescheFehler();
    EXPECT_EQ(werk->HoleTestamentBez(TTestament(4), true), QString());
    EXPECT_EQ(HoleFehler(), 12);
    LoescheFehler();
}

TEST_F(BaseHooks, NoTestamentsInAWorkWithoutDefinedPassages)
{
    TBibDesc ohne = desc;
    ohne.Ist.Einschliessen(tis2StelleNDef);
    werk = oeffnen(ohne);
    ASSERT_TRUE(werk);
    TStellenBereich b;
    b.Von = b.Bis = st(9, 9, 9);
    // With tis2StelleNDef set the request is refused with error 22 before the range is written:
    // both ends were set to 9 9,9, and Von still has that value afterwards.
    werk->HoleTestament(tmtNT, b);
    EXPECT_EQ(HoleFehler(), 22);
    EXPECT_EQ(b.Von, st(9, 9, 9));
    LoescheFehler();
}

TEST_F(BaseHooks, VerseOnlyReferencesForOneChapterBooks)
{
    // The answer goes by the standard book number, not by the chapters in the index: 76 has one
    // chapter in the test files and is still false, while 83 has no verses there and is true.
    for (uint8_t b : {31, 49, 67, 73, 74, 75, 83, 84, 85, 86, 91, 92})
        EXPECT_TRUE(werk->NurVersAngabe(b)) << int(b);
    for (uint8_t b : {0, 1, 19, 50, 53, 76, 77, 93, 94})
        EXPECT_FALSE(werk->NurVersAngabe(b)) << int(b);
}

TEST_F(BaseHooks, FlagsSymbolsAndFiles)
{
    // The base class adds no flags, so the work's set is exactly that of the descriptor.
    EXPECT_EQ(werk->HoleZusatzFlags(), TTextausgabenIstSet{});
    EXPECT_EQ(werk->Ist(), desc.Ist);
    EXPECT_EQ(werk->Symbole(st(53, 3, 16)), kSymbolsatzBibel);
    EXPECT_EQ(werk->GetFileName(1), QStringLiteral("KJV.evt"));
    EXPECT_EQ(werk->GetFileNr(53, 3, 16), 1);
    EXPECT_FALSE(werk->KannLemmatisierung());
    EXPECT_EQ(werk->BibelFuerBibelstellensuche(1), 0);
}

TEST_F(BaseHooks, VersesAreReadAndWalkedInReadingOrder)
{
    auto t = std::make_unique<TTextAnsi>();
    werk->HoleStelleInhaltEinzelA(*t, st(53, 3, 16));
    ASSERT_EQ(HoleFehler(), 0);
    // The text is taken by pointer and length, and contains() is enough since the stored verse may
    // carry more than the bare words.
    EXPECT_TRUE(
        QByteArray(t->Text().data(), t->Text().size()).contains("Also hat Gott die Welt geliebt"));

    // Verse 3 is the last of chapter 1 in the test files, so the next one opens chapter 2. In the
    // same way 39 1,2 is the last verse of its book and leads to 40 1,1.
    TStelle s = st(50, 1, 3);
    werk->NextVers(s); // across chapters
    EXPECT_EQ(s, st(50, 2, 1));
    s = st(39, 1, 2);
    werk->NextVers(s); // across books
    EXPECT_EQ(s, st(40, 1, 1));
    werk->PrevVers(s);
    EXPECT_EQ(s, st(39, 1, 2));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(BaseHooks, TextCleanUps)
{
    struct Fall {
        const char *ein, *aus;
    };
    // The string is cut at the first slash or middle dot (0xB7 in Latin-1), then trimmed: "Mt 5,3
    // /x·y" ends before the slash and loses the blank, which leaves "Mt 5,3".
    const Fall verweise[] = {
        {"  Joh 3,16  ", "Joh 3,16"},
        {"Joh 3,16 \xB7 Mt 1,1", "Joh 3,16"},
        {"Joh 3,16/17 ", "Joh 3,16"},
        {"Mt 5,3 /x\xB7y", "Mt 5,3"},
    };
    for (const Fall &f : verweise) {
        QString s = QString::fromLatin1(f.ein);
        werk->KorrigiereVerweiseFuerHoleVerweis(s);
        EXPECT_EQ(s, QString::fromLatin1(f.aus)) << f.ein;
    }
    // The next hooks return their input as it is in the base class, so an adapter overrides just
    // the ones its text needs.
    EXPECT_EQ(werk->AngabeAnpassen("Joh 3,16"), QByteArray("Joh 3,16"));
    EXPECT_EQ(werk->BegriffSaeubern(QStringLiteral("Gnade")), QStringLiteral("Gnade"));
    QString v = QStringLiteral("Joh 3,16");
    EXPECT_FALSE(werk->VerweisSaeubern(v));
    EXPECT_EQ(v, QStringLiteral("Joh 3,16"));
    // The result is bytes in Latin-1: the "ö" becomes the single byte F6, not the two bytes of
    // UTF-8.
    EXPECT_EQ(werk->StellenangabeSaeubernTermin(QStringLiteral("Röm 8,28")),
              QByteArray("R\xF6m 8,28"));
    EXPECT_EQ(werk->KategorieSuchstringUeberarbeiten(QStringLiteral("a b"), 2),
              QStringLiteral("a b"));
    EXPECT_EQ(werk->HoleBeschreibungZuGrafikdatei(QStringLiteral("karte.bmp")), QByteArray());
    // Takes the blank out of the passage, unlike the hooks above.
    EXPECT_EQ(werk->BibelstelleUmkodieren(QStringLiteral("Joh 3, 16")), QStringLiteral("Joh3,16"));
}

// --- a test adapter ---------------------------------------------------------------------

// Own books 1, 2, 3 are standard Matthew, John and Philemon; verse 2 is
// printed "2b"; convention 2; lexicon symbols; one flag of its own.
class TProbeAdapter : public TEvtBibel {
public:
    // Must be the exact reverse of BuchnrSpez for the three books, or a passage would not survive
    // the way to standard numbering and back. 0 stands for a book without a counterpart.
    uint8_t BuchnrStd(uint8_t MyB) const override
    {
        switch (MyB) {
        case 1:
            return 50;
        case 2:
            return 53;
        case 3:
            return 67;
        default:
            return 0;
        }
    }
    uint8_t BuchnrSpez(uint8_t StdB) const override
    {
        switch (StdB) {
        case 50:
            return 1;
        case 53:
            return 2;
        case 67:
            return 3;
        default:
            return 0;
        }
    }
    // Extends the base label instead of replacing it, so "2" becomes "2b" and other verses keep
    // theirs.
    QString HoleVersbezeichnung(const TStelle &St) override
    {
        const QString s = TEvtBibel::HoleVersbezeichnung(St);
        return St.V == 2 ? s + QLatin1Char('b') : s;
    }
    uint8_t DefaultKonvention() const override { return 2; }
    uint8_t Symbole(const TStelle &St) override { return kSymbolsatzBuchstaben; }
    // Returns the additional flag alone. The work joins it with the descriptor's flags, so those
    // need not be repeated here.
    TTextausgabenIstSet HoleZusatzFlags() const override
    {
        TTextausgabenIstSet s;
        s.Einschliessen(tis4Adress);
        return s;
    }
    // Runs while the work is being constructed, so it just notes what it finds: whether the index
    // is there and no error is set. The test reads both fields later.
    void NachBibelCreate() override
    {
        ++nachCreateAufrufe;
        indexBeimNachCreate = FBax != nullptr && HoleFehler() == 0;
    }

    int nachCreateAufrufe = 0;
    bool indexBeimNachCreate = false;
};

// Sets up the probe with a factory of its own, so TProbe does not enter GlobalWerkFabrik, whose
// classes other tests compare with the catalogue.
class AdapterOverrides : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LoescheFehler();
        std::vector<FixtureVerse> v;
        // The verses use the adapter's own book numbers 1 to 3. Books 1 and 2 get several chapters
        // and book 3 a single one, which brings out both forms of label, with and without the
        // chapter.
        for (uint8_t n = 1; n <= 3; ++n)
            v.push_back({1, 1, n, QStringLiteral("Matthaeus 1,%1").arg(n)});
        v.push_back({1, 2, 1, QStringLiteral("Matthaeus 2,1")});
        v.push_back({2, 1, 1, QStringLiteral("Johannes 1,1")});
        v.push_back({2, 2, 1, QStringLiteral("Johannes 2,1")});
        for (uint8_t n = 1; n <= 15; ++n)
            v.push_back({2, 3, n, QStringLiteral("Johannes 3,%1").arg(n)});
        v.push_back({2, 3, 16, QStringLiteral("Also hat Gott die Welt geliebt")});
        for (uint8_t n = 1; n <= 4; ++n)
            v.push_back({3, 1, n, QStringLiteral("Philemon %1").arg(n)});
        QString fehler;
        ASSERT_TRUE(baueWerkDateien(dir.path(), QStringLiteral("Probe"), v, &fehler))
            << fehler.toStdString();
        desc = katalogDesc(QStringLiteral("KJV"));
        // The descriptor is borrowed from KJV. The component name has to match the files built
        // above, and it also appears in the window title.
        desc.Kompname = QStringLiteral("Probe");
        fabrik.RegisterAct(werkKlasse<TProbeAdapter>(QStringLiteral("TProbe")));
        std::unique_ptr<TBibel> w = alsBibel(
            fabrik.GetClass(QStringLiteral("tPROBE"))->Erzeugen(nullptr, dir.path(), false, &desc));
        ASSERT_TRUE(w);
        w->Uebers = 1;
        werk.reset(dynamic_cast<TProbeAdapter *>(w.release()));
        ASSERT_TRUE(werk);
    }
    void TearDown() override { LoescheFehler(); }
    static TStelle st(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

    // Members are destroyed in reverse order: the work goes first, then the descriptor it points
    // to, then the folder with its files.
    QTemporaryDir dir;
    TWerkFabrik fabrik;
    TBibDesc desc;
    std::unique_ptr<TProbeAdapter> werk;
};

TEST_F(AdapterOverrides, SetUpRunsOnceAtTheEndOfConstruction)
{
    EXPECT_EQ(werk->nachCreateAufrufe, 1);
    EXPECT_TRUE(werk->indexBeimNachCreate);
    // The work keeps the caller's pointer and no copy of the descriptor.
    EXPECT_EQ(werk->FDesc, &desc);
    EXPECT_EQ(werk->DateiPfad, dir.path());
}

TEST_F(AdapterOverrides, OwnFlagsJoinTheDescriptorFlags)
{
    EXPECT_TRUE(werk->DescIst(tis4Adress));
    EXPECT_TRUE(werk->DescIst(tisEvt2));
    // The added flag is seen through the work alone. The descriptor stays as it was, so other
    // works on the same row are not affected.
    EXPECT_FALSE(desc.Ist.Enthaelt(tis4Adress));
}

TEST_F(AdapterOverrides, BookMapReachesNamesLabelsAndPassages)
{
    EXPECT_EQ(werk->HoleBuchbezeichnung(1), QStringLiteral("Mt"));
    EXPECT_EQ(werk->HoleBuchbezeichnung(2), QStringLiteral("Joh"));
    EXPECT_EQ(werk->HoleBuchLangname(3), QStringLiteral("Der Brief an Philemon"));
    // Book 4 maps to standard 0, which has no name.
    EXPECT_EQ(werk->HoleBuchbezeichnung(4), QString());
    LoescheFehler();
    // The question is answered for the standard book: own 3 is Philemon (67) and true, own 1 is
    // Matthew (50) and false.
    EXPECT_TRUE(werk->NurVersAngabe(3));
    EXPECT_FALSE(werk->NurVersAngabe(1));
    TStelle s = st(2, 3, 16);
    werk->StelleStandard(s);
    EXPECT_EQ(s, st(53, 3, 16));
    werk->StelleSpeziell(s);
    EXPECT_EQ(s, st(2, 3, 16));
}

TEST_F(AdapterOverrides, LabelsUseTheOwnConventionAndVerseLabels)
{
    // AktKonvention has taken over the value of DefaultKonvention, though no test line set it.
    EXPECT_EQ(werk->AktKonvention, 2);
    // Three overrides meet in one label: book 1 is named through standard 50 as "Mt", convention 2
    // gives the full stop, and verse 2 is printed "2b". Philemon below has one chapter and drops
    // the "1.".
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(1, 1, 2)), QStringLiteral("Mt 1.2b"));
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(1, 1, 3)), QStringLiteral("Mt 1.3"));
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(3, 1, 2)), QStringLiteral("Phlm 2b"));
    QString titel, stelle;
    werk->HoleTitelBezeichnung(titel, 100, false, st(2, 3, 16), 100, stelle);
    EXPECT_EQ(titel, QStringLiteral("Probe - "));
    EXPECT_EQ(stelle, QStringLiteral("Joh 3.16"));
}

TEST_F(AdapterOverrides, TestamentRangesGoThroughTheOwnBookMap)
{
    // The New Testament ends with standard 76, which this work lacks.
    TStellenBereich b;
    // The end of the part is looked up with BuchnrSpez(76), which returns 0 here. The test asks
    // for some error and leaves its number open.
    werk->HoleTestament(tmtNT, b);
    EXPECT_NE(HoleFehler(), 0);
    LoescheFehler();
}

TEST_F(AdapterOverrides, TheOwnSymbolSet)
{
    EXPECT_EQ(werk->Symbole(st(1, 1, 1)), kSymbolsatzBuchstaben);
}

TEST_F(AdapterOverrides, VersesOfTheOwnBooks)
{
    auto t = std::make_unique<TTextAnsi>();
    werk->HoleStelleInhaltEinzelA(*t, st(2, 3, 16));
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(QByteArray(t->Text().data(), t->Text().size()).contains("Also hat Gott"));
    // Walking goes by the work's own numbers: own book 1 has three verses in chapter 1, so chapter
    // 2 follows.
    TStelle s = st(1, 1, 3);
    werk->NextVers(s);
    EXPECT_EQ(s, st(1, 2, 1));
}

} // namespace
