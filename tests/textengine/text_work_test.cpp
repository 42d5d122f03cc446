#include "tests/support/fixture_work.h"
#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_import.h"
#include "textengine/works/text_work.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace {

QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray r;
    for (int c : codes)
        r.append(char(c));
    return r;
}

// Writes `plain` scrambled as a text file and opens the work's block reader on it.
bool oeffneVerwuerfelt(FixtureTextWork &werk, const QString &name, const QByteArray &plain)
{
    const QByteArray daten = verwuerfeln(plain, false);
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(daten) != daten.size())
        return false;
    f.close();
    return werk.Bf.Init(name);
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
        ASSERT_TRUE(readFixtureText(QStringLiteral(VESK_TEST_DATA "/textengine/kurzbibel.txt"),
                                    header, verses, &error))
            << error.toStdString();
        ASSERT_TRUE(
            buildFixtureWork(dir.path(), QStringLiteral("Kurz"), header, verses, fixture, &error))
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
    static TStelle st(int b, int k, int v)
    {
        return TStelle::Create(1, uint8_t(b), uint8_t(k), uint8_t(v));
    }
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
        QByteArray alone = konvertiereTabellenText(
            unicodeToAnsi(v.text == QLatin1String("=") ? fixture.verses[i - 1].text : v.text));
        alone.chop(2);
        EXPECT_EQ(a->AlsAnsiString(), alone) << i;

        werk->HoleStelleInhaltEinzelU(*u, st(v.B, v.K, v.V));
        EXPECT_EQ(u->AlsString(), a->AlsString()) << i;
    }
    werk->HoleStelleInhaltEinzelA(*a, st(38, 1, 3));
    EXPECT_EQ(a->AlsAnsiString(),
              QByteArray("Und Gott sprach: Es werde \x1fiLicht\x1fi! Und es ward Licht."));
    werk->HoleStelleInhaltEinzelA(*a, st(39, 1, 1));
    EXPECT_EQ(a->AlsString(),
              QStringLiteral("Dies ist die Last, die der \x03Herr\x01 ankündigt <über> Israel."));
}

// Reading on in a chapter keeps its text file; a file closed or another one
// opened in between is noticed, and the chapter's own file is opened again.
TEST_F(TextWork, ReadingOnInAChapterOpensItsFileAgainWhereItChanged)
{
    auto pruefe = [&](size_t i) {
        const FixtureVerse &v = fixture.verses[i];
        werk->HoleStelleInhaltEinzelA(*a, st(v.B, v.K, v.V));
        ASSERT_EQ(HoleFehler(), 0) << i;
        EXPECT_EQ(a->AlsAnsiString(), fixture.records[i]) << i;
        EXPECT_EQ(werk->AktFNr, 1) << i;
        EXPECT_TRUE(werk->Bf.IstOffen()) << i;
    };
    ASSERT_EQ(fixture.verses[1].K, fixture.verses[0].K);
    ASSERT_EQ(fixture.verses[2].K, fixture.verses[0].K);
    pruefe(0);
    werk->close_text();
    pruefe(1);
    ASSERT_TRUE(werk->OeffneTextDatei(2));
    ASSERT_EQ(werk->AktFNr, 2);
    pruefe(2);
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
    auto w = openFixtureWork(
        path(QStringLiteral("leer")) + QLatin1Char(';') + path(QStringLiteral("module")), &desc);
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
        {st(38, 1, 1), st(38, 1, 2)}, {st(38, 1, 3), st(38, 2, 1)},
        {st(38, 2, 1), st(38, 2, 3)}, // 1,2,2 shares the text of 1,2,1
        {st(38, 2, 3), st(39, 1, 1)}, {st(39, 1, 2), st(39, 2, 1)},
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
        TTextausgabenIstSet HoleZusatzFlags() const override
        {
            return TTextausgabenIstSet::Aus({tis3OneFilePerBook});
        }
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
    EXPECT_FALSE(
        TTextObjekt::evtPruefungNoetig(fixtureDescriptor(QStringLiteral("x"), 9001, 1, 1)));
}

TEST_F(TextWork, CodedRecordReaders)
{
    // Header record, a record in the older code set, a record with line breaks.
    QByteArray plain = QByteArray("Kopf") + '\0';
    const int altPos = int(plain.size());
    plain += bytes({'a', 24, 'x', 24, 17, 18, 19, 20, 21, 31, 25, 'y', 28, 'z', 28, 0});
    const int umbruchPos = int(plain.size());
    plain += bytes({'e', 29, 'f', 29, 0, 0, 26});
    ASSERT_TRUE(oeffneVerwuerfelt(*werk, path(QStringLiteral("alt.evt")), plain));
    werk->Bf.Positioniere(altPos);
    werk->LiesVersAltKodiert(*a);
    EXPECT_EQ(a->AlsAnsiString().toHex(' '), bytes({'a', 30, '1', 'x', 30,  '0', 21,  29,  17, 18,
                                                    19,  20, 30,  '2', 'y', 30,  '0', 'z', 30, '3'})
                                                 .toHex(' '));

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
    ASSERT_TRUE(oeffneVerwuerfelt(*werk, path(QStringLiteral("kurz2.evt")), QByteArray("abc")));
    werk->Bf.Positioniere(0);
    werk->LiesVersKodiert(*a);
    EXPECT_EQ(a->AlsAnsiString(), QByteArray("abc"));
    werk->Bf.Done();
}

// Every record start of a file of random bytes, read by the block reader
// (mapped and through its window, with room for the whole record and with
// a little only) as the format defines it byte by byte: the same text and
// the same position after it.
TEST_F(TextWork, CodedRecordsReadAsByteByByte)
{
    std::mt19937 zufall(20261217);
    QByteArray datei(3 * kFileBlockSize + 777, '\0');
    for (char &c : datei)
        c = char(zufall() & 0xFF);
    const QString name = path(QStringLiteral("zufall.evt"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datei);
    f.close();

    struct Erwartet {
        QByteArray text;
        int64_t ende;
    };
    auto byteweise = [&](int64_t pos, bool ohne29, int platz) {
        uint32_t state = uint32_t(pos);
        Erwartet e{{}, pos};
        while (e.ende < datei.size() && e.text.size() < platz) {
            state = VerwuerfelSchritt(state);
            const auto c = uint8_t(uint8_t(datei[qsizetype(e.ende++)]) ^ verwuerfelMaske(state));
            if (c == 0)
                break;
            if (ohne29 && c == kCodeZeilenumbruch)
                continue;
            e.text += char(c);
            if (c == kDateiendeByte)
                break;
        }
        return e;
    };
    for (const bool abbilden : {true, false}) {
        ASSERT_TRUE(werk->Bf.Init(name, abbilden));
        for (const int platz : {int(kTextKapazitaet), 33, 5}) {
            a->Kapazitaet = uint16_t(platz);
            for (const bool ohne29 : {false, true}) {
                for (int64_t p = 0; p < datei.size(); ++p) {
                    werk->Bf.Positioniere(p);
                    ohne29 ? werk->LiesVersKodiertOhne29(*a) : werk->LiesVersKodiert(*a);
                    const Erwartet e = byteweise(p, ohne29, platz);
                    ASSERT_EQ(a->AlsAnsiString(), e.text)
                        << "from " << p << (abbilden ? " mapped" : " read") << " room " << platz
                        << (ohne29 ? " without 29" : "");
                    ASSERT_EQ(werk->Bf.Position(), e.ende) << "from " << p;
                }
            }
        }
        a->Kapazitaet = kTextKapazitaet;
        werk->Bf.Done();
    }
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(TextWork, OemConversion)
{
    a->AnsiStringAnhaengen(bytes({0x84, '<', 24, 0x84, '<', 24, 0x94, '>', 0x81}));
    werk->OemToQuorvinA(*a);
    EXPECT_EQ(a->AlsAnsiString().toHex(' '),
              bytes({0xE4, 139, 24, 0x84, 139, 24, 0xF6, 155, 0xFC}).toHex(' '));

    a->Leeren();
    a->AnsiStringAnhaengen(bytes({0x84, 24, 0x84}));
    werk->OemToQuorvinOhneAttr(*a);
    EXPECT_EQ(a->AlsAnsiString().toHex(' '), bytes({0xE4, 24, 0xE4}).toHex(' '));

    u->StringAnhaengen(QString(QChar(0x84)) + QStringLiteral("<") + QChar(24) + QChar(0x84)
                       + QChar(24) + QChar(0x3B1));
    werk->OemToQuorvinU(*u);
    EXPECT_EQ(u->AlsString(), QString(QChar(0xE4)) + QChar(0x2039) + QChar(24) + QChar(0x84)
                                  + QChar(24) + QChar(0x3B1));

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
    ASSERT_TRUE(
        buildFixtureWork(dir.path(), QStringLiteral("Gross"), QString(), verses, fixture, &error))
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

namespace {

// Verses with attribute codes and Windows-1252 letters at every distance
// from each other, so that the codes fall at each place of the sixteen
// bytes the unscrambler takes at once, and the letters at each place of the
// eight bytes the ANSI-to-Unicode conversion takes at once.
std::vector<FixtureVerse> gemischteVerse()
{
    std::vector<FixtureVerse> verse = syntheticBible(240, 11);
    const QString woerter[] = {QStringLiteral("Grüße"), QStringLiteral("Äpfel"),
                               QStringLiteral("süß"),   QStringLiteral("Öl"),
                               QStringLiteral("Übel"),  QStringLiteral("Café")};
    for (size_t i = 0; i < verse.size(); ++i) {
        QString &t = verse[i].text;
        const int n = int(i % 37);
        switch (i % 4) {
        case 0: // an italic word after n letters
            t = t.left(n) + QStringLiteral("|I") + woerter[i % 6] + QStringLiteral("|I") + t.mid(n);
            break;
        case 1: // several codes close together
            t = QString(n, QLatin1Char('a')) + QStringLiteral("|HHerr|N ") + woerter[(i + 1) % 6]
                + QStringLiteral(" |ICode|I|HX|N") + t;
            break;
        case 2: // letters only, at shifting places
            t = QString(n % 9, QLatin1Char('b')) + woerter[i % 6] + QLatin1Char(' ') + t
                + QLatin1Char(' ') + woerter[(i + 2) % 6];
            break;
        default: // plain
            break;
        }
    }
    // A long verse, over a block of the file.
    verse[100].text = QString();
    for (int k = 0; k < 150; ++k)
        verse[100].text += QStringLiteral("Wort%1 |Iküß|I ").arg(k);
    return verse;
}

// Each reader the processor has: 512-bit, 256-bit and portable.
class TextWorkOrders : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        LoescheFehler();
        resetEngineHooks();
        BegrenzeEntwuerfelBreite(GetParam());
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(buildFixtureWork(dir.path(), QStringLiteral("Misch"), QString(),
                                     gemischteVerse(), fixture, &error))
            << error.toStdString();
        desc = fixtureDescriptor(QStringLiteral("Misch"), 9004, 1, 76);
        werk = openFixtureWork(dir.path(), &desc);
        ASSERT_TRUE(werk);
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
        BegrenzeEntwuerfelBreite(512);
    }
    // Reads the verses in the given order through both readers.
    void liesInFolge(const std::vector<size_t> &folge, const char *name)
    {
        for (size_t i : folge) {
            const FixtureVerse &v = fixture.verses[i];
            const TStelle s = TStelle::Create(1, v.B, v.K, v.V);
            werk->HoleStelleInhaltEinzelA(*a, s);
            ASSERT_EQ(HoleFehler(), 0) << name << " " << i;
            ASSERT_EQ(a->AlsAnsiString(), fixture.records[i]) << name << " " << i;
            werk->HoleStelleInhaltEinzelU(*u, s);
            ASSERT_EQ(HoleFehler(), 0) << name << " " << i;
            ASSERT_EQ(u->AlsString(), ansiToUnicode(fixture.records[i])) << name << " " << i;
        }
    }

    QString path(const QString &n) const { return dir.path() + QLatin1Char('/') + n; }

    // Reads at length first, so that the reader has moved on to its tables.
    void liesAusfuehrlich()
    {
        for (int64_t gelesen = 0; gelesen < (int64_t(3) << 20);) {
            for (const FixtureVerse &v : fixture.verses) {
                werk->HoleStelleInhaltEinzelA(*a, TStelle::Create(1, v.B, v.K, v.V));
                ASSERT_EQ(HoleFehler(), 0);
                gelesen += a->Laenge;
            }
        }
    }

    QTemporaryDir dir;
    FixtureWork fixture;
    TBibDesc desc;
    std::unique_ptr<FixtureTextWork> werk;
    std::unique_ptr<TTextAnsi> a;
    std::unique_ptr<TTextUni> u;
};

INSTANTIATE_TEST_SUITE_P(Leser, TextWorkOrders, ::testing::Values(512, 256, 0),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return "Bits" + std::to_string(i.param);
                         });

TEST_P(TextWorkOrders, EveryVerseReadsTheSameForwardsBackwardsAndShuffled)
{
    ASSERT_EQ(fixture.records.size(), fixture.verses.size());
    // The fixture holds what the test is about.
    int mitCodes = 0, mitLettern = 0;
    for (const QByteArray &r : fixture.records) {
        mitCodes += std::any_of(r.begin(), r.end(), [](char c) { return uint8_t(c) < 32; });
        mitLettern += std::any_of(r.begin(), r.end(), [](char c) { return uint8_t(c) >= 128; });
    }
    EXPECT_GT(mitCodes, 100);
    EXPECT_GT(mitLettern, 100);
    EXPECT_GT(fixture.records[100].size(), 2048);

    std::vector<size_t> folge(fixture.verses.size());
    for (size_t i = 0; i < folge.size(); ++i)
        folge[i] = i;
    liesInFolge(folge, "forwards");
    std::reverse(folge.begin(), folge.end());
    liesInFolge(folge, "backwards");
    std::mt19937 zufall(20261217);
    for (int runde = 0; runde < 3; ++runde) {
        std::shuffle(folge.begin(), folge.end(), zufall);
        liesInFolge(folge, "shuffled");
    }
}

// The verse index tells the reader where a record should end; the text comes
// from the record alone, wherever the index puts the next verse: before,
// inside or past the record, at the edges of the pieces read at once.
TEST_P(TextWorkOrders, AWrongEndFromTheIndexChangesNoText)
{
    ASSERT_NO_FATAL_FAILURE(liesAusfuehrlich());
    TBax &bax = *werk->FBax;
    int geprueft = 0;
    for (size_t i = 0; i + 1 < fixture.verses.size(); ++i) {
        const FixtureVerse &v = fixture.verses[i], &n = fixture.verses[i + 1];
        if (n.B != v.B)
            continue;
        const TStelle s = TStelle::Create(1, v.B, v.K, v.V);
        bax.SetStelle(s);
        ASSERT_EQ(HoleFehler(), 0);
        // The next verse of the book, in this chapter or the next, has the
        // slot after this one.
        ASSERT_GT(bax.FolgePos(), bax.VPos) << i;
        const size_t naechster = size_t(bax.VNr) + 1;
        const uint16_t richtig = bax.PV[naechster];
        for (int um : {-300, -65, -64, -63, -33, -32, -31, -1, 1, 31, 32, 33, 63, 64, 65, 300}) {
            bax.PV[naechster] = uint16_t(richtig + um);
            werk->HoleStelleInhaltEinzelA(*a, s);
            ASSERT_EQ(HoleFehler(), 0) << i << " " << um;
            ASSERT_EQ(a->AlsAnsiString(), fixture.records[i]) << i << " " << um;
        }
        bax.PV[naechster] = richtig;
        ++geprueft;
    }
    EXPECT_GT(geprueft, 100);
}

// The coded record readers on hand-made records: a record end (0), the end
// mark (26) and the line break (29) at every place of the first 72 bytes,
// each record starting at a shifting file position; once while the reader
// works out its masks, once through its tables.
TEST_P(TextWorkOrders, CodedRecordsEndAndDropAtEveryPlace)
{
    for (bool tafeln : {false, true}) {
        SCOPED_TRACE(tafeln ? "through the tables" : "masks worked out");
        if (tafeln) {
            ASSERT_NO_FATAL_FAILURE(liesAusfuehrlich());
        }
        struct Satz {
            int pos;
            QByteArray text;
        };
        auto erwartet = [](const QByteArray &t, bool ohne29) {
            QByteArray r;
            for (char c : t) {
                if (c == 0)
                    break;
                if (ohne29 && c == 29)
                    continue;
                r += c;
                if (c == 26)
                    break;
            }
            return r;
        };
        auto satzText = [](int code, int stelle) {
            QByteArray t;
            for (int i = 0; i < 80; ++i)
                t += char(i % 5 == 4 ? 0xE4 + i % 3 : 'a' + (i * 7 + stelle) % 26);
            t[stelle] = char(code);
            if (code != 0)
                t[(stelle * 3 + 5) % 80] = char(29); // one line break more
            return t;
        };
        int dateiNr = 0;
        // Writes the records to a file and reads them back, last first, so that
        // every record lies before the block read last.
        auto pruefe = [&](const QByteArray &plain, const std::vector<Satz> &saetze) {
            ASSERT_TRUE(oeffneVerwuerfelt(
                *werk, path(QStringLiteral("saetze%1.evt").arg(++dateiNr)), plain));
            for (size_t n = saetze.size(); n-- > 0;) {
                const Satz &s = saetze[n];
                werk->Bf.Positioniere(s.pos);
                werk->LiesVersKodiert(*a);
                ASSERT_EQ(a->AlsAnsiString().toHex(' ').toStdString(),
                          erwartet(s.text, false).toHex(' ').toStdString())
                    << dateiNr << " " << n;
                werk->Bf.Positioniere(s.pos);
                werk->LiesVersKodiertOhne29(*a);
                ASSERT_EQ(a->AlsAnsiString().toHex(' ').toStdString(),
                          erwartet(s.text, true).toHex(' ').toStdString())
                    << dateiNr << " " << n;
            }
            werk->Bf.Done();
        };

        // Records ending early and records with line breaks, one file; the bytes
        // after an inner 0 are a record of their own that nobody reads.
        std::vector<Satz> saetze;
        QByteArray plain("K");
        plain += '\0';
        for (int code : {0, 29}) {
            for (int stelle = 0; stelle < 72; ++stelle) {
                const QByteArray t = satzText(code, stelle)
                                     + QByteArray(stelle % 3, 'p'); // shifts the next start
                saetze.push_back({int(plain.size()), t});
                plain += t;
                plain += '\0';
            }
        }
        pruefe(plain, saetze);
        // The end mark leaves the rest of the file unscrambled: one file each.
        for (int stelle = 0; stelle < 72; ++stelle) {
            QByteArray vorn = QByteArray(stelle % 7 + 1, 'K') + '\0';
            const QByteArray t = satzText(26, stelle);
            pruefe(vorn + t, {{int(vorn.size()), t}});
        }

        // The last record, cut off by the end of the file without a 0.
        ASSERT_TRUE(oeffneVerwuerfelt(
            *werk, path(QStringLiteral("offen.evt")),
            QByteArray("xy") + '\0' + QByteArray("Ende ohne Nullbyte, laenger als sechzehn")));
        werk->Bf.Positioniere(3);
        werk->LiesVersKodiert(*a);
        EXPECT_EQ(a->AlsAnsiString(), QByteArray("Ende ohne Nullbyte, laenger als sechzehn"));
        werk->Bf.Done();
    }
}

} // namespace
