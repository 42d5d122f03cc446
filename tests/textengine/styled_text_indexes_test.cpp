// Word indexes of styled text and markup built by GenBaw: every index kind of
// the extended works finds the words and marked items of a fixture with
// spans of several text kinds, words never run together across a span of
// another kind, and an index that gets no word from text that has words is
// an error. References read from the same fixture's verses.

#include "tests/support/fixture_work.h"
#include "tests/support/stub_work_manager.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"
#include "textengine/works/bible_work.h"
#include "textengine/works/extended_works.h"
#include "textengine/works/work_factory.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The work of these tests: the concordance levels of the extended chain on
// the fixture's coded records.
class StyledWork : public TEvt2Bibel {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersKodiert(Daten); }
};

// Passages of two books, "Joh" (1) and "Mk" (2): "Name K,V" is a verse,
// "Name K" verse 1 of chapter K; parts joined by ";". Chapters are labelled
// "Name K,alle".
class StyledWorkManager : public StubWerkMgr {
public:
    QString HoleStelleBezeichnung(const TStelle &St) override
    {
        const QString buch = St.B == 1 ? QStringLiteral("Joh") : QStringLiteral("Mk");
        return buch + QLatin1Char(' ') + QString::number(St.K) + QLatin1Char(',')
               + (St.V == 255 ? QStringLiteral("alle") : QString::number(St.V));
    }
    uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t) override { return 1; }
    uint8_t SucheUebersFuerBibelstellensuche(PBibDesc, uint8_t) override { return 1; }
    void StellenAngabe2ListeU(QString &S, TStelle &Default, TOperatorenStellenListe &SL,
                              int) override
    {
        for (const QString &roh : S.split(QLatin1Char(';'))) {
            const QString teil = roh.trimmed();
            const qsizetype blank = teil.indexOf(QLatin1Char(' '));
            const QString buch = teil.left(blank);
            const QStringList kv = teil.mid(blank + 1).split(QLatin1Char(','));
            const uint8_t b = buch == QLatin1String("Joh")  ? 1
                              : buch == QLatin1String("Mk") ? 2
                                                            : 0;
            if (b == 0 || blank < 0) {
                SetzeFehlerMitText(feAngabeBuchUnbekannt, buch);
                return;
            }
            SL.StelleDazu(TStelle::Create(Default.U, b, uint8_t(kv.value(0).toInt()),
                                          uint8_t(kv.size() > 1 ? kv.value(1).toInt() : 1)));
        }
    }
    void StellenlisteBereicheWegKapitel(TOperatorenStellenListe &E,
                                        TOperatorenStellenListe &Src) override
    {
        for (int i = 0; i < Src.Count(); ++i) {
            TStelle st = Src.GetAlsBereich(i).Von;
            st.V = 255;
            E.StelleDazu(st);
        }
    }
    void StellenlisteBereicheWeg(TOperatorenStellenListe &E, TOperatorenStellenListe &Src) override
    {
        for (int i = 0; i < Src.Count(); ++i)
            E.StelleDazu(Src.GetAlsBereich(i).Von);
    }
};

// One index of the fixture and the words it must hold, each with its verses
// (book, chapter, verse as B*10000 + K*100 + V).
struct StyledIndex {
    const char *name;
    uint8_t ttyp;
    char auszeichnung[2];
    uint32_t textarten;
    uint32_t flags;
    std::map<QByteArray, std::vector<int>> woerter;
};

// Verses in the import notation: "|N" normal text (code 1), "|W" text of
// kind 6, "|&" code 15 (a markup: "!" passages, "Z" numbers, "Q" keywords),
// "|P" a cross reference (code 4).
std::vector<FixtureVerse> styledVerses()
{
    return {
        {1, 1, 1, QStringLiteral("|NAm Anfang|&!Joh 3,16|Nschuf Gott|&Z7-9, 12|PMk 1,2|NHimmel")},
        {1, 1, 2, QStringLiteral("|NDie|Wgro\u00dfe|NErde|&Z20|&!Mk 1|&QHaus, Hof|PJoh 3,16")},
        {1, 1, 3, QStringLiteral("|NLicht|&Z3-2, 5")},
        {2, 1, 1, QStringLiteral("|WPs 23|&#Psalm|Nund mehr")},
        {2, 1, 2, QStringLiteral("|NSiehe|P(Bild1.BMP)")},
    };
}

constexpr uint32_t kNormal = 0x0001;
constexpr uint32_t kMitMarkup = 0x4001;    // normal text and the markups of code 15
constexpr uint32_t kMitVerweisen = 0x4009; // and the cross references of code 4

const StyledIndex kStyledIndexes[] = {
    {"normal text",
     1,
     {'-', '-'},
     kNormal,
     0x0001,
     {{"AM", {10101}},
      {"ANFANG", {10101}},
      {"SCHUF", {10101}},
      {"GOTT", {10101}},
      {"HIMMEL", {10101}},
      {"DIE", {10102}},
      {"ERDE", {10102}},
      {"LICHT", {10103}},
      {"UND", {20101}},
      {"MEHR", {20101}},
      {"SIEHE", {20102}}}},
    {"passages marked with !",
     8,
     {'-', '-'},
     kMitMarkup,
     0x0001,
     {{"joh 3,16", {10101}}, {"mk 1", {10102}}}},
    {"keyword list, letters mapped",
     10,
     {'&', 'Q'},
     kMitMarkup,
     0x0000,
     {{"HAUS", {10102}}, {"HOF", {10102}}}},
    {"cross references by verses",
     11,
     {'-', '-'},
     kMitVerweisen,
     0x0001,
     {{"Mk1,2", {10101}}, {"Joh3,16", {10102}}}},
    {"passage markup by chapters",
     13,
     {'&', '!'},
     kMitMarkup,
     0x0001,
     {{"Joh3,", {10101}}, {"Mk1,", {10102}}}},
    {"numbers",
     14,
     {'&', 'Z'},
     kMitMarkup,
     0x0001,
     {{"0007", {10101}},
      {"0008", {10101}},
      {"0009", {10101}},
      {"0012", {10101}},
      {"0020", {10102}}}},
    {"whole markup", 16, {'&', 'Q'}, kMitMarkup, 0x0001, {{"Haus, Hof", {10102}}}},
};

int schluessel(const TStelle &St) { return St.B * 10000 + St.K * 100 + St.V; }

class StyledIndexes : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetEngineHooks();
        LoescheFehler();
        ASSERT_TRUE(dir.isValid());
        GlobalLog = [this](const QString &z) { log << z; };
    }
    void TearDown() override
    {
        resetEngineHooks();
        LoescheFehler();
    }

    // The fixture work with the given indexes, opened for generation.
    std::unique_ptr<TBibel> oeffnen(const std::vector<TKonDesc> &kons, bool readWrite = true)
    {
        desc = fixtureDescriptor(QStringLiteral("stilvoll"), 401, 1, 2);
        desc.BawAnz = uint8_t(kons.size());
        for (size_t i = 0; i < kons.size(); ++i)
            desc.KonDesc[i] = kons[i];
        FixtureWork fw;
        QString fehler;
        if (!QFile::exists(dir.filePath(QStringLiteral("stilvoll.evt")))) {
            EXPECT_TRUE(buildFixtureWork(dir.path(), desc.Kompname, QStringLiteral("x"),
                                         styledVerses(), fw, &fehler))
                << fehler.toStdString();
        }
        const QString klasse = QStringLiteral("T") + desc.Kompname;
        if (!GlobalWerkFabrik->GetClass(klasse))
            GlobalWerkFabrik->RegisterAct(werkKlasse<StyledWork>(klasse));
        LoescheFehler();
        std::unique_ptr<TBibel> w = ErzeugeWerk(desc.Kompname, &mgr, dir.path(), readWrite, &desc);
        if (w) {
            w->BibNr = desc.BibNr;
            w->Uebers = 1;
        }
        return w;
    }

    static TKonDesc kon(const StyledIndex &i)
    {
        TKonDesc k;
        k.TTyp = i.ttyp;
        k.MinWortLen = 1;
        k.Auszeichnung = {i.auszeichnung[0], i.auszeichnung[1]};
        k.Textarten = i.textarten;
        k.Flags = i.flags;
        return k;
    }

    QTemporaryDir dir;
    TBibDesc desc;
    StyledWorkManager mgr;
    QStringList log;
};

TEST_F(StyledIndexes, EveryIndexKindFindsItsWordsThroughGenBaw)
{
    std::vector<TKonDesc> kons;
    for (const StyledIndex &i : kStyledIndexes)
        kons.push_back(kon(i));
    auto werk = oeffnen(kons);
    ASSERT_TRUE(werk);
    for (uint8_t k = 1; k <= kons.size(); ++k) {
        const StyledIndex &erwartet = kStyledIndexes[k - 1];
        SCOPED_TRACE(erwartet.name);
        LoescheFehler();
        werk->GenBaw(k, false);
        ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
        TKonkordanz *konk = werk->GetKon(k);
        ASSERT_TRUE(konk);
        konk->DateiOeffnen();
        std::map<QByteArray, std::vector<int>> gefunden;
        for (uint32_t nr = 0; nr < konk->HoleWortAnzahl(); ++nr) {
            QByteArray w;
            int32_t a = 0;
            ASSERT_TRUE(konk->HoleWort(w, nr, a));
            TOperatorenStellenListe sl;
            konk->Wort2Liste(w, 1, sl, true, a);
            ASSERT_EQ(HoleFehler(), 0) << w.constData();
            std::vector<int> stellen;
            for (int i = 0; i < sl.Count(); ++i)
                stellen.push_back(schluessel(sl.ItemAddrStelleBereich(i)->Von));
            gefunden[w] = stellen;
        }
        EXPECT_EQ(gefunden, erwartet.woerter);
    }
}

TEST_F(StyledIndexes, ASearchFindsAWordThatFollowsASpanOfAnotherKind)
{
    auto werk = oeffnen({kon(kStyledIndexes[0])});
    ASSERT_TRUE(werk);
    werk->GenBaw(1, false);
    ASSERT_EQ(HoleFehler(), 0);
    TKonkordanz *konk = werk->GetKon(1);
    ASSERT_TRUE(konk);
    konk->DateiOeffnen();
    int32_t a = 0;
    uint32_t nr = 0;
    EXPECT_TRUE(konk->SucheWort("SCHUF", a, nr));
    EXPECT_TRUE(konk->SucheWort("ERDE", a, nr));
    for (const char *verklebt : {"ANFANGSCHUF", "DIEERDE", "DIEGROSSEERDE", "GROSSE"})
        EXPECT_FALSE(konk->SucheWort(verklebt, a, nr)) << verklebt;
}

TEST_F(StyledIndexes, AnIndexWithoutAWordFromTextWithWordsIsAnError)
{
    // Numbers of a markup kind no verse has.
    StyledIndex leer = kStyledIndexes[5];
    leer.auszeichnung[1] = 'Y';
    auto werk = oeffnen({kon(kStyledIndexes[0]), kon(leer)});
    ASSERT_TRUE(werk);
    werk->GenBaw(2, false);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    EXPECT_TRUE(GlobalFehlerText.get().endsWith(QLatin1String("stilvoll.bw1")))
        << GlobalFehlerText.get().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("stilvoll.bw1"))));
    EXPECT_FALSE(log.filter(QStringLiteral("Keine Wörter")).isEmpty());

    // The same index over text without any word is empty, and that is no error.
    LoescheFehler();
    StyledIndex ohneText = leer;
    ohneText.textarten = 1u << 19; // a kind no verse has
    werk = oeffnen({kon(kStyledIndexes[0]), kon(ohneText)});
    ASSERT_TRUE(werk);
    werk->GenBaw(2, false);
    EXPECT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("stilvoll.bw1"))));
}

TEST_F(StyledIndexes, ReferenceSpanTakesItsDescriptionAndAPictureReferenceItsFileName)
{
    auto werk = oeffnen({kon(kStyledIndexes[0])}, false);
    ASSERT_TRUE(werk);
    auto vers = std::make_unique<TTextAnsi>();

    // «Ps 23» in a span of code 6 followed by code 15 + «#Psalm».
    werk->HoleStelleInhaltEinzelA(*vers, TStelle::Create(1, 2, 1, 1));
    ASSERT_EQ(HoleFehler(), 0);
    const int start = int(vers->Text().indexOf(QByteArrayView("\x06Ps 23")));
    ASSERT_GE(start, 0);
    TVerweisInfo info;
    info.tc = azStelle;
    info.St = TStelle::Create(1, 2, 1, 1);
    werk->HoleVerweisText2(*vers, info, 0, start + 1, start, 6);
    EXPECT_EQ(info.VTyp, QLatin1Char('W'));
    EXPECT_EQ(info.FText, QStringLiteral("Psalm"));

    // «(Bild1.BMP)» as a cross reference: the file name, a picture.
    werk->HoleStelleInhaltEinzelA(*vers, TStelle::Create(1, 2, 1, 2));
    ASSERT_EQ(HoleFehler(), 0);
    const int bild = int(vers->Text().indexOf('\x04'));
    ASSERT_GT(bild, 0);
    TVerweisInfo b;
    b.tc = azStelle;
    b.St = TStelle::Create(1, 2, 1, 2);
    werk->HoleVerweisText2(*vers, b, 1, bild + 3, bild, 4);
    EXPECT_EQ(b.FText, QStringLiteral("Bild1.BMP"));
    EXPECT_EQ(b.VTyp, QLatin1Char('D'));
}

} // namespace
