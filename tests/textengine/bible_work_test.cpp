// The Bible work: two-phase construction with adapter overrides, the factory,
// construction errors, contents, additional information and the sample work.

#include "tests/support/fixture_works.h"
#include "tests/support/stub_work_manager.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "core/vocabulary/work_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

namespace {

QString datei(const QString &name)
{
    return QStringLiteral(VESK_TEST_DATA "/textengine/bible_work/") + name;
}

// A letter table that also counts digits and maps "x" to "Z".
const uint8_t *adapterTab()
{
    // Built once, on first use; the address stays the same afterwards, which lets the tests
    // compare tables by pointer.
    static const std::array<uint8_t, 256> t = [] {
        std::array<uint8_t, 256> a{};
        for (int c = 'a'; c <= 'z'; ++c)
            a[size_t(c)] = uint8_t(c - 32);
        for (int c = 'A'; c <= 'Z'; ++c)
            a[size_t(c)] = uint8_t(c);
        // Comes after the loop, which has already given x its capital; only the small letter is
        // changed, so X stays X.
        a['x'] = 'Z';
        return a;
    }();
    return t.data();
}

// An adapter that overrides hooks used while the work opens.
class TAdapterBibel : public TFixtureBibel {
public:
    const uint8_t *HoleBuchstabenTab() override
    {
        ++tabAufrufe;
        return adapterTab();
    }
    QString GetFileName(int Nr) override
    {
        ++dateiAufrufe;
        return QStringLiteral("anders.evt");
    }
    // Compares by address: the flag is true only if the adapter's table was already in place when
    // this hook ran.
    void NachBibelCreate() override { nachCreate = BawBuchstabenTab == adapterTab(); }
    int tabAufrufe = 0;
    int dateiAufrufe = 0;
    bool nachCreate = false;
};

// A work manager that answers additional information and nothing else.
class ZusatzMgr : public StubWerkMgr {
public:
    QByteArray info;
    QByteArray HoleZusatzinfos(const TStelle &) override { return info; }
};

class BibelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetEngineHooks();
        LoescheFehler();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        QString header;
        // The verses are only loaded here; a test may change them before it builds the files, and
        // the temporary folder goes with the fixture.
        ASSERT_TRUE(readFixtureText(datei(QStringLiteral("klein.txt")), header, verse));
        desc = fixtureDescriptor(QStringLiteral("klein"), 401, 1, 2);
        desc.BawAnz = 1;
        desc.KonDesc[0] = fixtureKonDesc();
    }
    void TearDown() override { LoescheFehler(); }

    QTemporaryDir dir;
    QString folder;
    std::vector<FixtureVerse> verse;
    TBibDesc desc;
};

TEST_F(BibelTest, FactoryCreatesByLowerCasedClassNameAndAdapterOverridesTakePartWhileOpening)
{
    FixtureWork fw;
    ASSERT_TRUE(buildFixtureWork(folder, desc.Kompname, QStringLiteral("x"), verse, fw));
    // The text file under the adapter's own name: the header check that runs
    // while an old-format work opens finds it only through GetFileName.
    ASSERT_TRUE(QFile::rename(fw.evt, folder + QStringLiteral("/anders.evt")));
    desc.BibNr = 150;
    const QString name = QStringLiteral("TKleinAdapter");
    // The global factory raises on a name it already has, so a repeated run in one process must
    // not register again.
    if (!GlobalWerkFabrik->GetClass(name))
        GlobalWerkFabrik->RegisterAct(werkKlasse<TAdapterBibel>(name));
    ASSERT_NE(GlobalWerkFabrik->GetClass(QStringLiteral("tkleinadapter")), nullptr);
    std::unique_ptr<TRegistrierbaresWerk> w;
    try {
        w = GlobalWerkFabrik->GetClass(QStringLiteral("tkleinadapter"))
                ->Erzeugen(nullptr, folder, false, &desc);
    } catch (const ETavroException &e) {
        FAIL() << e.what();
    }
    auto *a = dynamic_cast<TAdapterBibel *>(w.get());
    ASSERT_NE(a, nullptr);
    // How often the hooks are called while opening is left open; only that the adapter's versions
    // were reached at all is required.
    EXPECT_GE(a->tabAufrufe, 1);
    EXPECT_GE(a->dateiAufrufe, 1);
    EXPECT_TRUE(a->nachCreate);
    EXPECT_EQ(a->BawBuchstabenTab, adapterTab());
    QByteArray s = "box";
    // b and o become capitals, and x goes through the changed entry: BOZ instead of BOX.
    a->BawUpAnsiString(s);
    EXPECT_EQ(s, "BOZ");
}

TEST_F(BibelTest, OpeningWithoutVerseIndexRaisesUnlessOpenedForGeneration)
{
    // No files are built under this name, so opening with false as the fourth argument fails at
    // the index, while the last call, with true, gets by without one.
    desc.Kompname = QStringLiteral("fehlt");
    registriereFixtureBibel(desc.Kompname);
    try {
        ErzeugeWerk(desc.Kompname, nullptr, folder, false, &desc);
        FAIL() << "no exception";
    } catch (const ETavroException &e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String("TBawTextObjekt.Create 8 "))) << e.what();
    }
    LoescheFehler();
    EXPECT_NO_THROW(ErzeugeWerk(desc.Kompname, nullptr, folder, true, &desc));
}

TEST_F(BibelTest, SpanReferenceGetsItsDescriptionWhereverTheSpanStands)
{
    // Verses with a reference span (code 6) described by code 15 + "#Psalm":
    // at the start of the verse, after a blank and right after a word.
    struct Fall {
        const char *name;
        QString text;
        int R; // the hit on "Ps"
    };
    // R fits a count from 0 in which each mark takes one byte: in the second text |N is 0, `Lies `
    // 1 to 5 and |W 6, so Ps starts at 7. The third has a colon in place of the blank and thus the
    // same position.
    const Fall faelle[] = {
        {"span at the start", QStringLiteral("|WPs 23|E#Psalm"), 1},
        {"span after a blank", QStringLiteral("|NLies |WPs 23|E#Psalm"), 7},
        {"span after a word", QStringLiteral("|NLies:|WPs 23|E#Psalm"), 7},
    };
    verse.resize(3);
    for (int i = 0; i < 3; ++i) {
        verse[size_t(i)].B = 1;
        verse[size_t(i)].K = 1;
        verse[size_t(i)].V = uint8_t(i + 1);
        verse[size_t(i)].text = faelle[i].text;
    }
    ASSERT_TRUE(buildFixtureWorks(folder, QStringLiteral("x"), verse, desc));
    auto werk = openFixtureBibel(folder, desc);
    ASSERT_TRUE(werk);
    auto t = std::make_unique<TTextAnsi>();
    for (int i = 0; i < 3; ++i) {
        const Fall &f = faelle[i];
        TVerweisInfo info;
        info.tc = azStelle;
        info.St = TStelle::Create(1, 1, 1, uint8_t(i + 1));
        werk->HoleStelleInhaltEinzelA(*t, info.St);
        ASSERT_EQ(HoleFehler(), 0) << f.name;
        werk->HoleVerweisText2(*t, info, 0, f.R, 0, 6);
        EXPECT_EQ(info.FText, QStringLiteral("Psalm")) << f.name;
        EXPECT_EQ(info.VTyp, QLatin1Char('W')) << f.name;
        // The reference read stays as the description's subject.
        EXPECT_EQ(info.Beschreibung, QStringLiteral("Ps 23")) << f.name;
    }
}

TEST_F(BibelTest, ContentsFromTheInhFileOrOneLinePerBook)
{
    ASSERT_TRUE(buildFixtureWorks(folder, QStringLiteral("x"), verse, desc));
    // Without this file the work has to make its contents from the books: the long name to show
    // and the designation to jump to, one pair for each of the two books.
    QFile::remove(folder + QStringLiteral("/klein.inh"));
    {
        auto werk = openFixtureBibel(folder, desc);
        ASSERT_TRUE(werk);
        EXPECT_EQ(werk->InhaltAnzeige().size(), 2);
        EXPECT_EQ(werk->InhaltAnzeige().value(0), werk->HoleBuchLangname(1));
        EXPECT_EQ(werk->InhaltZiel().value(0), werk->HoleBuchbezeichnung(1));
        EXPECT_EQ(HoleFehler(), 0);
    }
    QFile inh(folder + QStringLiteral("/klein.inh"));
    ASSERT_TRUE(inh.open(QIODevice::WriteOnly));
    // A line without a bar serves as both text and target; with one, the part before it is shown
    // and the part after it, trimmed, is the target: ` 1Mo 1,1 ` gives `1Mo 1,1`.
    inh.write("Einleitung\r\nGen| 1Mo 1,1 \r\n");
    inh.close();
    auto werk = openFixtureBibel(folder, desc);
    ASSERT_TRUE(werk);
    EXPECT_EQ(werk->InhaltAnzeige(),
              (QStringList{QStringLiteral("Einleitung"), QStringLiteral("Gen")}));
    EXPECT_EQ(werk->InhaltZiel(),
              (QStringList{QStringLiteral("Einleitung"), QStringLiteral("1Mo 1,1")}));
    // Adds words of the first concordance behind the two lines already there, so index 2 is the
    // first new one; the shown text is indented by a blank.
    werk->InhaltAusKonkordanz(1);
    EXPECT_EQ(werk->InhaltZiel().value(2), QStringLiteral("DAS"));
    EXPECT_EQ(werk->InhaltAnzeige().value(2), QStringLiteral(" DAS"));

    // A work with its own book list shows the module's ".ivt" lines and
    // jumps to its ".ivs" lines; the ".inh" file is not read.
    for (const auto &[ext, text] : {std::pair{"ivt", "Erstes Buch\r\nZweites Buch\r\n"},
                                    std::pair{"ivs", "1Mo\r\n2Mo\r\n"}}) {
        QFile f(folder + QStringLiteral("/klein.") + QLatin1String(ext));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Set only for the third open; klein.inh still lies in the folder, so its lines would show up
    // if it were read.
    desc.Ist.Einschliessen(tis2SBuchliste);
    auto liste = openFixtureBibel(folder, desc);
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->InhaltAnzeige(),
              (QStringList{QStringLiteral("Erstes Buch"), QStringLiteral("Zweites Buch")}));
    EXPECT_EQ(liste->InhaltZiel(), (QStringList{QStringLiteral("1Mo"), QStringLiteral("2Mo")}));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(BibelTest, AdditionalInformationIsAppendedAfterASeparator)
{
    verse[0].text = QStringLiteral("Gott sah das Licht.");
    ASSERT_TRUE(buildFixtureWorks(folder, QStringLiteral("x"), verse, desc));
    // Declared before the work, which is given its address, so it is destroyed after it.
    ZusatzMgr mgr;
    mgr.info = "X";
    registriereFixtureBibel(desc.Kompname);
    auto werk = ErzeugeWerk(desc.Kompname, &mgr, folder, false, &desc);
    ASSERT_TRUE(werk);
    auto t = std::make_unique<TTextAnsi>();
    const TStelle st = TStelle::Create(1, 1, 1, 1);
    werk->HoleStelleInhaltEinzelZA(*t, st, true);
    EXPECT_EQ(QByteArray(t->Text().data(), t->Text().size()),
              QByteArray("Gott sah das Licht.\x1DX"));
    // The same buffer is used again, so this also shows that the longer text from before is
    // replaced.
    werk->HoleStelleInhaltEinzelZA(*t, st, false);
    EXPECT_EQ(QByteArray(t->Text().data(), t->Text().size()), QByteArray("Gott sah das Licht."));
    auto u = std::make_unique<TTextUni>();
    werk->HoleStelleInhaltEinzelZU(*u, st, true);
    EXPECT_EQ(u->AlsString(), QStringLiteral("Gott sah das Licht.\x1DX"));
}

// A work whose every verse reads as the text it is given.
class TFesterVers : public TFixtureBibel {
public:
    QByteArray vers;
    void Get_vers_buf(TTextAnsi &Daten) override
    {
        Daten.Leeren();
        Daten.AnsiStringAnhaengen(vers);
    }
};

TEST_F(BibelTest, AdditionalInformationKeepsAnOpenSpanAtTheEndAndNeedsALongerVerse)
{
    ASSERT_TRUE(buildFixtureWorks(folder, QStringLiteral("x"), verse, desc));
    desc.Ist.Einschliessen(tis2Ansi);
    ZusatzMgr mgr;
    mgr.info = "X";
    struct Fall {
        QByteArray vers;
        bool absaetze;
        QByteArray erwartet;
    };
    // In order: the addition goes between the two marks at the end; 0x1D separates it, or 0x1F
    // 0xDE in a work with paragraphs; a separator already at the end, 0x1D or with paragraphs
    // 0xAC, is not doubled; and a verse of only four bytes gets no addition.
    const Fall faelle[] = {
        {"Gott sah\x1F\xA7\x1F\xA7", false, "Gott sah\x1F\xA7X\x1F\xA7"},
        {"Gott sah", false, "Gott sah\x1DX"},
        {"Gott sah", true, "Gott sah\x1F\xDEX"},
        {"Gott sah\x1D", false, "Gott sah\x1DX"},
        {"Gott sah\xAC", true, "Gott sah\xACX"},
        {"Gott", false, "Gott"},
    };
    for (const Fall &f : faelle) {
        // One descriptor serves all cases, so the flag has to be taken out as well as put in.
        if (f.absaetze)
            desc.Ist.Einschliessen(tis3HatAbsaetze);
        else
            desc.Ist.Ausschliessen(tis3HatAbsaetze);
        TFesterVers werk;
        // Built by hand and not by the factory, so that the text is in place before Create opens
        // the work.
        werk.vers = f.vers;
        werk.Create(&mgr, folder, false, &desc);
        auto t = std::make_unique<TTextAnsi>();
        werk.HoleStelleInhaltEinzelZA(*t, TStelle::Create(1, 1, 1, 1), true);
        EXPECT_EQ(QByteArray(t->Text().data(), t->Text().size()), f.erwartet)
            << f.vers.toHex().constData();
    }
}

// Search texts for a concordance of passage labels: labels as the work
// manager gives them, without blanks.
TEST_F(BibelTest, SearchTextsSelectPassagesInAConcordanceOfLabels)
{
    // Gives the first chapter a third verse: 1 to 3 then covers it whole, while 1 to 2 is only a
    // part, as two cases below need.
    verse.insert(verse.begin() + 2, FixtureVerse{1, 1, 3, QStringLiteral("Es ward Abend.")});
    ASSERT_TRUE(buildFixtureWorks(folder, QStringLiteral("x"), verse, desc));
    class Mgr : public StubWerkMgr {
    public:
        int einzelne = 0; // verses a list expands to, 0: those of its ranges
        QString HoleStelleBezeichnung(const TStelle &St) override
        {
            return QStringLiteral("Joh %1, %2").arg(St.K).arg(St.V);
        }
        QString BibelstelleUmkodierenBaw(uint8_t, const QString &W) override
        {
            return QString(W).remove(QLatin1Char(' '));
        }
        void StellenlisteBereicheWeg(TOperatorenStellenListe &E,
                                     TOperatorenStellenListe &SL) override
        {
            // Repeats verses 1, 2, 3 until the wanted number is reached; only the number matters
            // for the limit below.
            for (int i = 0; i < einzelne; ++i)
                E.StelleDazu(TStelle::Create(1, 1, 1, uint8_t(1 + i % 3)));
            for (int i = 0; einzelne == 0 && i < SL.Count(); ++i) {
                const TStellenBereich b = SL.GetAlsBereich(i);
                // v is an int: a uint8_t could never exceed a Bis.V of 255, and the loop would not
                // end. The chapter is taken from Von alone, so a range must stay within one
                // chapter.
                for (int v = b.Von.V; v <= b.Bis.V; ++v)
                    E.StelleDazu(TStelle::Create(b.Von.U, b.Von.B, b.Von.K, uint8_t(v)));
            }
        }
    } mgr;
    registriereFixtureBibel(desc.Kompname);
    auto werk = ErzeugeWerk(desc.Kompname, &mgr, folder, false, &desc);
    ASSERT_TRUE(werk);
    const auto st = [](uint8_t k, uint8_t v) { return TStelle::Create(1, 1, k, v); };
    struct Fall {
        TStelle von, bis;
        QString erwartet;
    };
    // A whole chapter becomes a star for the verse, a range across chapters a star for all after
    // the book, a single verse its label, and a part of a chapter the labels one by one.
    for (const Fall &f : {Fall{st(1, 1), st(1, 3), QStringLiteral("Joh1,*")},
                          Fall{st(1, 2), st(2, 1), QStringLiteral("Joh*")},
                          Fall{st(1, 2), st(1, 2), QStringLiteral("Joh1,2")},
                          Fall{st(1, 1), st(1, 2), QStringLiteral("Joh1,1;Joh1,2")}}) {
        EXPECT_EQ(werk->SuchstringAnhandStellenBereich(1, TStellenBereich::Create(f.von, f.bis)),
                  f.erwartet);
    }
    EXPECT_EQ(HoleFehler(), 0);

    TOperatorenStellenListe sl;
    sl.StelleBereichDazu(TStellenBereich::Create(st(1, 2), st(1, 3)));
    EXPECT_EQ(werk->SuchstringAnhandStellenListe(1, sl), QByteArray("Joh1,2;Joh1,3"));
    EXPECT_EQ(HoleFehler(), 0);
    // 2555 labels, joined by 2554 semicolons, are the most that is accepted; one more gives an
    // empty text and error 237.
    mgr.einzelne = 2555;
    EXPECT_EQ(werk->SuchstringAnhandStellenListe(1, sl).count(';'), 2554);
    EXPECT_EQ(HoleFehler(), 0);
    mgr.einzelne = 2556;
    EXPECT_EQ(werk->SuchstringAnhandStellenListe(1, sl), QByteArray());
    EXPECT_EQ(HoleFehler(), 237);
    LoescheFehler();

    // Without a work manager there are no labels, so no search text.
    auto ohne = ErzeugeWerk(desc.Kompname, nullptr, folder, false, &desc);
    ASSERT_TRUE(ohne);
    EXPECT_EQ(ohne->SuchstringAnhandStellenBereich(1, TStellenBereich::Create(st(1, 1), st(1, 1))),
              QString());
}

// The sample King James work, when it has been built (tools/make-sample.sh).
TEST(SampleWork, KingJamesOpensThroughTheFactoryAndAnswersReferencesAndWords)
{
    QString ordner = qEnvironmentVariable("VESK_SAMPLE_DIR");
    if (ordner.isEmpty())
        ordner = QStringLiteral(VESK_TEST_DATA "/../../sample");
    // A missing sample fails the test instead of skipping it, with the command that builds it.
    if (!QFileInfo::exists(ordner + QStringLiteral("/KJV.inh")))
        FAIL() << "sample not built (bash tools/make-sample.sh <build dir> sample)";
    LoescheFehler();
    TBibDescTabelle tabelle = StandardBibDescTabelle();
    TBibDesc desc;
    // Rows may be null. If no row has the number, desc keeps its defaults and the check of the
    // name stops the test.
    for (TBibDesc *d : tabelle.Zeilen)
        if (d && d->BibNr == 400)
            desc = *d;
    ASSERT_EQ(desc.Kompname, QStringLiteral("KJV"));
    if (desc.BawAnz == 0) {
        desc.BawAnz = 1;
        desc.KonDesc[0] = fixtureKonDesc();
    }
    registriereFixtureBibel(desc.Kompname);
    std::unique_ptr<TBibel> werk = ErzeugeWerk(QStringLiteral("KJV"), nullptr, ordner, false,
                                               &desc);
    ASSERT_TRUE(werk);
    werk->Uebers = 1;
    TOperatorenStellenListe sl;
    TStelle def = TStelle::Create(1, 255, 255, 255);
    QByteArray angabe = "Joh 3,16";
    werk->AnsiStAngabe2Liste(angabe, def, 0, sl);
    ASSERT_EQ(HoleFehler(), 0);
    ASSERT_EQ(sl.Count(), 1);
    const TStelle st = sl.ItemAddrStelleBereich(0)->Von;
    EXPECT_EQ(st.B, 53);
    // Characters after the reference are reported as ignored, and the
    // verse stands once, whichever book-list trials ran.
    TOperatorenStellenListe rest;
    def = TStelle::Create(1, 255, 255, 255);
    angabe = "John 3:16 xyz";
    werk->AnsiStAngabe2Liste(angabe, def, 0, rest);
    // Error 63 only reports the ignored rest: the list holds the verse all the same. It has to be
    // cleared, as later steps check for 0.
    EXPECT_EQ(HoleFehler(), 63);
    EXPECT_EQ(rest.Count(), 1);
    LoescheFehler();
    auto t = std::make_unique<TTextAnsi>();
    werk->HoleStelleInhaltEinzelA(*t, TStelle::Create(1, st.B, 3, 16));
    EXPECT_TRUE(
        QByteArray(t->Text().data(), t->Text().size()).contains("For God so loved the world"))
        << QByteArray(t->Text().data(), t->Text().size()).left(80).constData() << " error "
        << HoleFehler();

    TKonkordanz *kon = werk->GetKon(1);
    ASSERT_TRUE(kon);
    // A word of the verse text and a word found only in psalm titles, which
    // stand once, as the heading of the first verse of their psalm.
    std::map<QByteArray, std::set<uint32_t>> gefunden, scan;
    // Both maps hold passages as the low three bytes of the key, book, chapter and verse: Psalm
    // 32,1 is 0x132001, with 0x13 for book 19. gefunden comes from the concordance, scan from the
    // text itself.
    for (const QByteArray &wort : {QByteArray("BEGOTTEN"), QByteArray("MASCHIL")}) {
        std::shared_ptr<IErgebnis> erg = std::make_shared<TErgebnisClass>();
        kon->AltAngabe2Liste(wort, 1, erg, true);
        ASSERT_EQ(HoleFehler(), 0) << wort.constData();
        for (int i = 0; i < erg->GetListe()->Count(); ++i)
            gefunden[wort].insert(erg->GetListe()->ItemAddrStelleBereich(i)->Von.Schluessel()
                                  & 0xFFFFFF);
    }
    // A scan of the verse text, split at every character that is no letter.
    TStelle s = TStelle::Create(1, 255, 255, 255);
    werk->FirstStelle(s);
    // The scan ends when NextVers sets an error after the last verse, which is why the error is
    // cleared afterwards; an error left from before would end it at once.
    while (HoleFehler() == 0) {
        werk->HoleStelleInhaltEinzelA(*t, s);
        QByteArray text(t->Text().data(), t->Text().size());
        // Folds the text with the work's own table, so that the words compare with the capitals
        // used as keys.
        werk->BawUpAnsiString(text);
        QByteArray w;
        // The added blank closes a word that ends the text; without it that word would be lost.
        for (const char c : text + ' ') {
            if (c >= 'A' && c <= 'Z') {
                w += c;
                continue;
            }
            // Only the words looked up are collected; an empty w, as between two separators, is
            // not among them.
            if (gefunden.count(w))
                scan[w].insert(s.Schluessel() & 0xFFFFFF);
            w.clear();
        }
        werk->NextVers(s);
    }
    LoescheFehler();
    // Two empty results would be equal too, so the scan must have found something first.
    EXPECT_FALSE(scan["BEGOTTEN"].empty());
    EXPECT_EQ(gefunden, scan);
    EXPECT_EQ(scan["MASCHIL"].size(), 13u);
    for (const uint32_t k : scan["MASCHIL"])
        EXPECT_EQ(k >> 16, 19u) << (k & 0xFFFF); // Psalms, the first verse
    for (const uint32_t k : scan["MASCHIL"])
        EXPECT_EQ(k & 0xFF, 1u) << ((k >> 8) & 0xFF);
    // Each verse begins with its label; the title stands before the first one.
    werk->HoleStelleInhaltEinzelA(*t, TStelle::Create(1, 19, 32, 1));
    const QByteArray erster(t->Text().data(), t->Text().size());
    // The literals are split because a hex escape takes every hex digit that follows: \x02 with
    // the A, or \x09 with the 1, would be read as one longer escape. Codes 2 and 1 enclose the
    // title, 9 and 1 the verse label.
    EXPECT_TRUE(erster.startsWith("\x02"
                                  "A Psalm of David, Maschil.\x01\x09"
                                  "1\x01 Blessed is he"))
        << erster.toStdString();
    werk->HoleStelleInhaltEinzelA(*t, TStelle::Create(1, 19, 32, 2));
    const QByteArray zweiter(t->Text().data(), t->Text().size());
    EXPECT_TRUE(zweiter.startsWith("\x09"
                                   "2\x01 Blessed is the man"))
        << zweiter.toStdString();
}

} // namespace
