#include "tests/support/fixture_work.h"
#include "core/code_pages.h"
#include "textengine/engine_hooks.h"
#include "textengine/last_error.h"
#include "textengine/text_import.h"
#include "textengine/text_work.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray r;
    for (int c : codes)
        r.append(char(c));
    return r;
}

class TextWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        resetEngineHooks();
        ASSERT_TRUE(dir.isValid());
        QString header;
        std::vector<FixtureVerse> verses;
        QString error;
        ASSERT_TRUE(readFixtureText(QStringLiteral(VESK_TEST_DATA "/textengine/kurzbibel.txt"), header, verses, &error))
            << error.toStdString();
        ASSERT_TRUE(buildFixtureWork(dir.path(), QStringLiteral("Kurz"), header, verses, fixture, &error))
            << error.toStdString();
        desc = fixtureDescriptor(QStringLiteral("Kurz"), 9001, 38, 50);
        werk = openFixtureWork(dir.path(), &desc);
        a = std::make_unique<TTextAnsi>();
        a->Init();
        u = std::make_unique<TTextUni>();
        u->Init();
    }
    void TearDown() override
    {
        werk.reset();
        LoescheFehler();
        resetEngineHooks();
    }
    static TStelle st(int b, int k, int v) { return TStelle::Create(1, uint8_t(b), uint8_t(k), uint8_t(v)); }
    QString path(const QString &n) const { return dir.path() + QLatin1Char('/') + n; }

    QTemporaryDir dir;
    FixtureWork fixture;
    TBibDesc desc;
    std::unique_ptr<FixtureTextWork> werk;
    std::unique_ptr<TTextAnsi> a;
    std::unique_ptr<TTextUni> u;
};

TEST_F(TextWork, EveryVerseReadsBackAsImported)
{
    ASSERT_EQ(fixture.verses.size(), 12u);
    for (size_t i = 0; i < fixture.verses.size(); ++i) {
        const FixtureVerse &v = fixture.verses[i];
        werk->HoleStelleInhaltEinzelA(*a, st(v.B, v.K, v.V));
        ASSERT_EQ(HoleFehler(), 0) << i;
        EXPECT_EQ(a->AlsAnsiString(), fixture.records[i]) << i;
        // The record is what the import converter makes of the verse alone.
        QByteArray alone = konvertiereTabellenText(unicodeToAnsi(v.text == QLatin1String("=") ? fixture.verses[i - 1].text : v.text));
        alone.chop(2);
        EXPECT_EQ(a->AlsAnsiString(), alone) << i;

        werk->HoleStelleInhaltEinzelU(*u, st(v.B, v.K, v.V));
        EXPECT_EQ(u->AlsString(), a->AlsString()) << i;
    }
    werk->HoleStelleInhaltEinzelA(*a, st(38, 1, 3));
    EXPECT_EQ(a->AlsAnsiString(), QByteArray("Und Gott sprach: Es werde \x1fiLicht\x1fi! Und es ward Licht."));
    werk->HoleStelleInhaltEinzelA(*a, st(39, 1, 1));
    EXPECT_EQ(a->AlsString(), QStringLiteral("Dies ist die Last, die der \x03Herr\x01 ankündigt <über> Israel."));
}

TEST_F(TextWork, FilesAreFoundInTheSearchPath)
{
    EXPECT_EQ(werk->HoleIndexname(), path(QStringLiteral("Kurz.bax")));
    EXPECT_EQ(werk->HoleArbeitsverzeichnis(), dir.path());
    EXPECT_EQ(werk->SchreibDateiExtName(QStringLiteral("ps1")), path(QStringLiteral("Kurz.ps1")));
    EXPECT_EQ(werk->GetFileName(7), QStringLiteral("Kurz.evt"));
    EXPECT_EQ(werk->GetFileNr(50, 1, 1), 1);

    // Mixed case on disk, the work in the second folder of the path.
    QDir(dir.path()).mkdir(QStringLiteral("leer"));
    QDir(dir.path()).mkdir(QStringLiteral("Module"));
    QFile::rename(path(QStringLiteral("Kurz.evt")), path(QStringLiteral("Module/KURZ.EVT")));
    QFile::rename(path(QStringLiteral("Kurz.bax")), path(QStringLiteral("Module/kurz.Bax")));
    auto w = openFixtureWork(path(QStringLiteral("leer")) + QLatin1Char(';') + path(QStringLiteral("module")), &desc);
    EXPECT_EQ(w->HoleIndexname(), path(QStringLiteral("Module/kurz.Bax")));
    w->HoleStelleInhaltEinzelA(*a, st(50, 2, 1));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(a->AlsAnsiString(), fixture.records.back());

    // Without an index the folder comes from the second entry of the path.
    TBibDesc other = fixtureDescriptor(QStringLiteral("Fehlt"), 9002, 1, 1);
    auto none = openFixtureWork(QStringLiteral("/x1;/x2;/x3"), &other);
    EXPECT_EQ(none->HoleArbeitsverzeichnis(), QStringLiteral("/x2"));
    EXPECT_EQ(none->MBax(), nullptr);
    EXPECT_EQ(HoleFehler(), feIndexNichtGeoeffnet);
    LoescheFehler();

    auto rw = openFixtureWork(QStringLiteral("/x1"), &other, true);
    ASSERT_NE(rw->MBax(), nullptr);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(TextWork, MissingTextFileIsError18)
{
    QFile::remove(path(QStringLiteral("Kurz.evt")));
    werk->HoleStelleInhaltEinzelA(*a, st(38, 1, 1));
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Kurz.evt"));
    EXPECT_EQ(a->Laenge, 0);
    LoescheFehler();
    werk->HoleStelleInhaltEinzelA(*a, st(38, 9, 1));
    EXPECT_EQ(HoleFehler(), feKapitelZuGross);
}

TEST_F(TextWork, NavigationOverBooksWithoutApocrypha)
{
    TStelle s = st(39, 2, 1);
    werk->NextBuch(s);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(s.B, 50);
    werk->PrevBuch(s);
    EXPECT_EQ(s.B, 39);
    werk->PrevBuch(s);
    EXPECT_EQ(s.B, 38);
    werk->PrevBuch(s);
    EXPECT_EQ(HoleFehler(), feKeinWeiteres);
    EXPECT_EQ(s.B, 38);
    // With an error pending nothing moves.
    werk->NextBuch(s);
    EXPECT_EQ(s.B, 38);
    LoescheFehler();

    struct Row {
        TStelle from;
        TStelle next;
    } rows[] = {
        {st(38, 1, 1), st(38, 1, 2)},
        {st(38, 1, 3), st(38, 2, 1)},
        {st(38, 2, 1), st(38, 2, 3)}, // 1,2,2 shares the text of 1,2,1
        {st(38, 2, 3), st(39, 1, 1)},
        {st(39, 1, 2), st(39, 2, 1)},
        {st(39, 2, 1), st(50, 1, 1)},
    };
    for (const Row &r : rows) {
        TStelle s2 = r.from;
        werk->NextVers(s2);
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_EQ(s2, r.next) << int(r.from.B) << ":" << int(r.from.K) << ":" << int(r.from.V);
    }
    TStelle last = st(50, 2, 1);
    werk->NextVers(last);
    EXPECT_EQ(HoleFehler(), feKeinWeiteres);
    EXPECT_EQ(last, st(50, 2, 1));
    LoescheFehler();

    TStelle p = st(38, 2, 3);
    werk->PrevVers(p);
    EXPECT_EQ(p, st(38, 2, 2)); // no skipping backwards
    p = st(50, 1, 1);
    werk->PrevVers(p);
    EXPECT_EQ(p, st(39, 2, 1));
    p = st(38, 1, 1);
    werk->PrevVers(p);
    EXPECT_EQ(HoleFehler(), feKeinWeiteres);
    EXPECT_EQ(p, st(38, 1, 1));
    LoescheFehler();

    TStelle k = st(39, 1, 1);
    werk->NextKapitel(k);
    EXPECT_EQ(k, st(39, 2, 1)); // only the chapter number steps
    TStelle k2 = st(39, 2, 1);
    werk->NextKapitel(k2);
    EXPECT_EQ(k2.B, 50);
    EXPECT_EQ(k2.K, 1);
    werk->PrevKapitel(k2);
    EXPECT_EQ(k2.B, 39);
    EXPECT_EQ(k2.K, 2);

    TStellenBereich sb;
    sb.Von.U = sb.Bis.U = 1;
    werk->GesammterStellenbereich(sb);
    EXPECT_EQ(sb.Von, st(38, 1, 1));
    EXPECT_EQ(sb.Bis, st(50, 2, 1));

    uint8_t mn = 0, mx = 0;
    werk->HoleBuchBereich(mn, mx);
    EXPECT_EQ(mn, 38);
    EXPECT_EQ(mx, 50);
    werk->HoleKapitelBereich(mn, mx, 39);
    EXPECT_EQ(mn, 1);
    EXPECT_EQ(mx, 2);
    werk->HoleVersBereich(mn, mx, 2, 38);
    EXPECT_EQ(mn, 1);
    EXPECT_EQ(mx, 3);
    EXPECT_FALSE(werk->BuchDa(45));
    EXPECT_EQ(HoleFehler(), feBuchNichtImIndex);
    LoescheFehler();
    EXPECT_TRUE(werk->BuchDa(39));

    EXPECT_EQ(werk->VersAbstand(st(39, 1, 1), st(38, 1, 1)), 6);
    EXPECT_EQ(werk->VersAbstand(st(39, 1, 1), st(45, 1, 1)), 0);
    LoescheFehler();
    TStelle n = st(0, 0, 0);
    werk->StelleAnhandNr(n, 6);
    EXPECT_EQ(n, st(39, 1, 1));
}

TEST_F(TextWork, OneFilePerBookReadsBookBFromFileB)
{
    desc.Ist.Einschliessen(tis3OneFilePerBook);
    EXPECT_EQ(werk->GetFileNr(39, 1, 1), 39);
    desc.Ist.Ausschliessen(tis3OneFilePerBook);
    EXPECT_EQ(werk->GetFileNr(39, 1, 1), 1);

    struct ExtraFlags : FixtureTextWork {
        TTextausgabenIstSet HoleZusatzFlags() const override { return TTextausgabenIstSet::Aus({tis3OneFilePerBook}); }
    } extra;
    extra.Create(nullptr, dir.path(), false, &desc);
    EXPECT_EQ(extra.GetFileNr(50, 1, 1), 50);
    EXPECT_TRUE(extra.DescIst(tis3OneFilePerBook));
    EXPECT_FALSE(extra.DescIst(200));
}

TEST_F(TextWork, HeaderCheckOfTheTextFile)
{
    // A work with both flags whose header names its own file passes.
    desc.Ist.Einschliessen(tis2VindalKon);
    desc.Ist.Einschliessen(tis2TtEvt);
    ASSERT_TRUE(TTextObjekt::evtPruefungNoetig(desc));
    {
        auto w = openFixtureWork(dir.path(), &desc);
        w->PruefungEvtDateiErforderlich = true;
        ASSERT_NE(w->MBax(), nullptr);
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_TRUE(w->PruefungEvtDateiErfolgreich);
        EXPECT_EQ(w->AktFNr, 0); // closed after the check
    }
    // The same files under another component name: the header names another file.
    QFile::copy(path(QStringLiteral("Kurz.evt")), path(QStringLiteral("Anders.evt")));
    QFile::copy(path(QStringLiteral("Kurz.bax")), path(QStringLiteral("Anders.bax")));
    TBibDesc anders = desc;
    anders.Kompname = QStringLiteral("Anders");
    {
        auto w = openFixtureWork(dir.path(), &anders);
        w->PruefungEvtDateiErforderlich = true;
        w->MBax();
        EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
        EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Evt:wrong"));
        LoescheFehler();
    }
    // Old-format works must not carry the name.
    TBibDesc alt = fixtureDescriptor(QStringLiteral("Kurz"), 150, 38, 50);
    ASSERT_TRUE(TTextObjekt::evtPruefungNoetig(alt));
    {
        auto w = openFixtureWork(dir.path(), &alt);
        w->PruefungEvtDateiErforderlich = true;
        w->MBax();
        EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
        EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Evt:miss name"));
        LoescheFehler();
    }
    // Opened for index generation the check is skipped.
    {
        auto w = openFixtureWork(dir.path(), &alt, true);
        w->PruefungEvtDateiErforderlich = true;
        EXPECT_NE(w->MBax(), nullptr);
        EXPECT_EQ(HoleFehler(), 0);
    }
    EXPECT_FALSE(TTextObjekt::evtPruefungNoetig(fixtureDescriptor(QStringLiteral("x"), 9001, 1, 1)));
}

TEST_F(TextWork, CodedRecordReaders)
{
    // Header record, a record in the older code set, a record with line breaks.
    QByteArray plain = QByteArray("Kopf") + '\0';
    const int altPos = int(plain.size());
    plain += bytes({'a', 24, 'x', 24, 17, 18, 19, 20, 21, 31, 25, 'y', 28, 'z', 28, 0});
    const int umbruchPos = int(plain.size());
    plain += bytes({'e', 29, 'f', 29, 0, 0, 26});
    QFile f(path(QStringLiteral("alt.evt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(verwuerfeln(plain, false));
    f.close();

    ASSERT_TRUE(werk->Bf.Init(path(QStringLiteral("alt.evt"))));
    werk->Bf.Positioniere(altPos);
    werk->LiesVersAltKodiert(*a);
    EXPECT_EQ(a->AlsAnsiString().toHex(' '),
              bytes({'a', 30, '1', 'x', 30, '0', 21, 29, 17, 18, 19, 20, 30, '2', 'y', 30, '0', 'z', 30, '3'}).toHex(' '));

    werk->Bf.Positioniere(umbruchPos);
    werk->LiesVersKodiert(*a);
    EXPECT_EQ(a->AlsAnsiString(), bytes({'e', 29, 'f', 29}));
    werk->Bf.Positioniere(umbruchPos);
    werk->LiesVersKodiertOhne29(*a);
    EXPECT_EQ(a->AlsAnsiString(), QByteArray("ef"));

    // The last record of the file ends with the end mark.
    werk->Bf.Positioniere(plain.size() - 1);
    werk->LiesVersKodiert(*a);
    EXPECT_EQ(a->AlsAnsiString(), bytes({26}));
    // A record cut off by the end of the file stops at the file size, not at
    // the padding of the last block.
    QFile g(path(QStringLiteral("kurz2.evt")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(verwuerfeln(QByteArray("abc"), false));
    g.close();
    ASSERT_TRUE(werk->Bf.Init(path(QStringLiteral("kurz2.evt"))));
    werk->Bf.Positioniere(0);
    werk->LiesVersKodiert(*a);
    EXPECT_EQ(a->AlsAnsiString(), QByteArray("abc"));
    werk->Bf.Done();
}

TEST_F(TextWork, OemConversion)
{
    a->AnsiStringAnhaengen(bytes({0x84, '<', 24, 0x84, '<', 24, 0x94, '>', 0x81}));
    werk->OemToQuorvinA(*a);
    EXPECT_EQ(a->AlsAnsiString().toHex(' '), bytes({0xE4, 139, 24, 0x84, 139, 24, 0xF6, 155, 0xFC}).toHex(' '));

    a->Leeren();
    a->AnsiStringAnhaengen(bytes({0x84, 24, 0x84}));
    werk->OemToQuorvinOhneAttr(*a);
    EXPECT_EQ(a->AlsAnsiString().toHex(' '), bytes({0xE4, 24, 0xE4}).toHex(' '));

    u->StringAnhaengen(QString(QChar(0x84)) + QStringLiteral("<") + QChar(24) + QChar(0x84) + QChar(24)
                       + QChar(0x3B1));
    werk->OemToQuorvinU(*u);
    EXPECT_EQ(u->AlsString(), QString(QChar(0xE4)) + QChar(0x2039) + QChar(24) + QChar(0x84) + QChar(24) + QChar(0x3B1));

    // Without tis2Ansi the text of a verse goes through the OEM table.
    desc.Ist.Ausschliessen(tis2Ansi);
    werk->HoleStelleInhaltEinzelA(*a, st(39, 1, 1));
    EXPECT_EQ(HoleFehler(), 0);
    // "ü" is 0xFC in the ANSI text; the OEM table maps 240 and up to 0.
    EXPECT_TRUE(a->AlsAnsiString().contains(QByteArray("\x8b\0ber\x9b", 6)));

    EXPECT_TRUE(TTextObjekt::HervorhebungWeiter('a'));
    EXPECT_FALSE(TTextObjekt::HervorhebungWeiter(' '));
    EXPECT_FALSE(TTextObjekt::HervorhebungWeiter(char(160)));
    EXPECT_TRUE(TTextObjekt::HervorhebungWeiter(char(161)));
    EXPECT_TRUE(TTextObjekt::HervorhebungWeiter(char16_t(0x3B1)));
    EXPECT_FALSE(TTextObjekt::HervorhebungWeiter(char16_t(32)));
}

TEST_F(TextWork, StartOfABookSkipsTheHeaderRecord)
{
    ASSERT_TRUE(werk->OeffneTextDatei(1));
    werk->SetzeAnfang(38);
    werk->Get_vers_buf(*a);
    EXPECT_EQ(a->AlsAnsiString(), fixture.records[0]);
    werk->Bf.Positioniere(17);
    werk->SetzeAnfang(39); // not the first book: nothing happens
    EXPECT_EQ(werk->Bf.Position(), 17);

    a->Leeren();
    a->AnsiStringAnhaengen(bytes({'a', 2, 'b', 1, 'c'}));
    werk->NurNormal(*a);
    EXPECT_EQ(a->AlsAnsiString(), bytes({'a', 1, 'c'}));
}

} // namespace

namespace {

TEST(SyntheticWork, EveryVerseOfALargeWorkReadsBack)
{
    LoescheFehler();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<FixtureVerse> verses = syntheticBible(3000, 7);
    ASSERT_EQ(verses.size(), 3000u);
    EXPECT_EQ(verses.front().B, 1);
    EXPECT_EQ(verses.back().B, 76);
    FixtureWork fixture;
    QString error;
    ASSERT_TRUE(buildFixtureWork(dir.path(), QStringLiteral("Gross"), QString(), verses, fixture, &error))
        << error.toStdString();
    TBibDesc desc = fixtureDescriptor(QStringLiteral("Gross"), 9003, 1, 76);
    auto werk = openFixtureWork(dir.path(), &desc);
    auto a = std::make_unique<TTextAnsi>();
    a->Init();
    // Walk the work with NextVers and compare every record on the way.
    TStelle s = TStelle::Create(1, 1, 1, 1);
    for (size_t i = 0; i < verses.size(); ++i) {
        ASSERT_EQ(s, TStelle::Create(1, verses[i].B, verses[i].K, verses[i].V)) << i;
        werk->HoleStelleInhaltEinzelA(*a, s);
        ASSERT_EQ(HoleFehler(), 0) << i;
        ASSERT_EQ(a->AlsAnsiString(), fixture.records[i]) << i;
        werk->NextVers(s);
    }
    EXPECT_EQ(HoleFehler(), feKeinWeiteres);
    LoescheFehler();
    // The same for another seed differs, the same seed does not.
    EXPECT_EQ(syntheticBible(1500, 7)[5].text, syntheticBible(1500, 7)[5].text);
    EXPECT_NE(syntheticBible(1500, 7)[5].text, syntheticBible(1500, 8)[5].text);
}

} // namespace
