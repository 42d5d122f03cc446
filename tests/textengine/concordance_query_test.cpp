#include "tests/support/baw_test_writer.h"
#include "tests/support/fixture_work.h"
#include "core/code_pages.h"
#include "textengine/wordindex/concordance_query.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <future>
#include <set>
#include <thread>

namespace {

using StellenMenge = std::set<uint32_t>; // TStelle keys

StellenMenge definierte(const IErgebnis &erg)
{
    StellenMenge r;
    const TOperatorenStellenListe &l = *erg.GetListe();
    for (int i = 0; i < l.Count(); ++i) {
        const TStelle st = const_cast<TOperatorenStellenListe &>(l).ItemAddrStelleBereich(i)->Von;
        if (!st.IstUndefiniert())
            r.insert(st.Schluessel());
    }
    return r;
}

std::set<QString> woerterVon(const IErgebnis &erg)
{
    std::set<QString> r;
    for (int i = 0; i < erg.GetWoerter()->Count(); ++i)
        r.insert(erg.GetWoerter()->At(i)->Bez);
    return r;
}

QRegularExpression maskeAlsRegex(const QByteArray &maske)
{
    QString re = QStringLiteral("^");
    for (char c : maske) {
        if (c == '*')
            re += QStringLiteral(".*");
        else if (c == '?')
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(QChar(uint8_t(c))));
    }
    return QRegularExpression(re + QLatin1Char('$'));
}

// Takes the works lock on another thread: proves nobody holds it any more.
void erwarteSperreFrei()
{
    auto fertig = std::make_shared<std::promise<void>>();
    std::future<void> f = fertig->get_future();
    std::thread([fertig] {
        WerkSperre s;
        fertig->set_value();
    }).detach();
    if (f.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "works lock still held";
        std::_Exit(1);
    }
}

struct Aufbau {
    uint16_t flags;
    BawTestWort::Liste liste;
    int worteJeBlock;
};

class ConcordanceQuery : public ::testing::TestWithParam<Aufbau> {
protected:
    void SetUp() override
    {
        LoescheFehler();
        resetEngineHooks();
        GlobalAbbruch = false;
        ASSERT_TRUE(dir.isValid());
        QString header, error;
        std::vector<FixtureVerse> verses;
        ASSERT_TRUE(
            readFixtureText(QStringLiteral(VESK_TEST_DATA "/textengine/word_index/konkordanz.txt"),
                            header, verses, &error))
            << error.toStdString();
        ASSERT_TRUE(
            buildFixtureWork(dir.path(), QStringLiteral("Konk"), header, verses, fixture, &error))
            << error.toStdString();
        desc = fixtureDescriptor(QStringLiteral("Konk"), 9002, 1, 2);
        werk = openFixtureWork(dir.path(), &desc);
        for (const FixtureVerse &v : fixture.verses)
            verse.push_back(TStelle::Create(3, v.B, v.K, v.V));
        // The index holds the words of every text kind, so that the "@"
        // filter has verses to drop.
        woerter = sammleIndexWoerter(*werk, verse, 0xFFFFFFFFu);
        ASSERT_TRUE(werk->MBax());
        BawTestOptionen opt;
        opt.flags = GetParam().flags;
        opt.worteJeBlock = GetParam().worteJeBlock;
        ASSERT_TRUE(schreibeBawTestDatei(pfad(QStringLiteral("Konk.baw")),
                                         alsTestWoerter(woerter, GetParam().liste), opt,
                                         werk->MBax(), &error))
            << error.toStdString();
        konk = std::make_unique<TKonkordanz>(pfad(QStringLiteral("Konk.baw")), false, werk.get(),
                                             false, false);
        ASSERT_EQ(HoleFehler(), 0);
        erg = NeuesErgebnisStd();
    }
    void TearDown() override
    {
        konk.reset();
        werk.reset();
        GlobalAbbruch = false;
        resetEngineHooks();
        LoescheFehler();
    }
    QString pfad(const QString &n) const { return dir.path() + QLatin1Char('/') + n; }

    // The words of verse St's text kinds, read straight from the text.
    std::vector<QByteArray> textWoerter(const TStelle &St, uint32_t arten)
    {
        auto d = std::make_unique<TTextAnsi>();
        d->Init();
        werk->HoleStelleInhaltEinzelA(*d, St);
        d->FilterAttribute(arten, true);
        return woerterDesTextes(d->AlsAnsiString());
    }
    // Brute force: every verse with a word of the text that matches the mask.
    StellenMenge scan(const QByteArray &maske, uint32_t arten,
                      std::set<QString> *gefunden = nullptr)
    {
        const QRegularExpression re = maskeAlsRegex(maske);
        StellenMenge r;
        for (const TStelle &st : verse) {
            for (const QByteArray &w : textWoerter(st, arten)) {
                if (re.match(QString::fromLatin1(w)).hasMatch()) {
                    r.insert(TStelle::Create(5, st.B, st.K, st.V).Schluessel());
                    if (gefunden)
                        gefunden->insert(ansiToUnicode(w));
                }
            }
        }
        return r;
    }

    QTemporaryDir dir;
    FixtureWork fixture;
    TBibDesc desc;
    std::unique_ptr<FixtureTextWork> werk;
    std::vector<TStelle> verse;
    std::map<QByteArray, std::vector<TStelle>> woerter;
    std::unique_ptr<TKonkordanz> konk;
    std::shared_ptr<IErgebnis> erg;
};

TEST_P(ConcordanceQuery, MasksFindExactlyTheVersesOfABruteForceScan)
{
    konk->DateiOeffnen();
    const QByteArray ae(1, char(0xC4));
    for (const QByteArray &m :
         {QByteArray("LIEB*"), QByteArray("L?EBE"), QByteArray("*"), QByteArray("GNADE*"),
          QByteArray("*EN"), QByteArray("G*DE*"), QByteArray("?"), QByteArray("LOB?"),
          QByteArray("*L?B*"), ae + "*", QByteArray("GNADE"), QByteArray("HERR"), QByteArray("Z*"),
          QByteArray("*Q*")}) {
        std::set<QString> erwarteteWoerter;
        const StellenMenge erwartet = scan(m, 0xFFFFFFFFu, &erwarteteWoerter);
        konk->Maske2Liste(m, 5, *erg, true);
        ASSERT_EQ(HoleFehler(), 0) << m.constData();
        EXPECT_EQ(definierte(*erg), erwartet) << m.constData();
        if (!erwarteteWoerter.empty()) {
            EXPECT_EQ(woerterVon(*erg), erwarteteWoerter) << m.constData();
        }
        for (int i = 0; i < erg->GetWoerter()->Count(); ++i)
            EXPECT_EQ(erg->GetWoerter()->At(i)->WortTyp, erwartet.empty() ? wfX2 : wfX3)
                << m.constData();
        if (m.contains('*') || m.contains('?')) {
            const QByteArray liste = konk->Maske2Woerter(m);
            QStringList namen;
            for (const QString &w : erwarteteWoerter)
                namen.append(w);
            std::sort(namen.begin(), namen.end(), [](const QString &a, const QString &b) {
                return unicodeToAnsi(a) < unicodeToAnsi(b);
            });
            EXPECT_EQ(ansiToUnicode(liste), namen.join(QLatin1Char(';'))) << m.constData();
        }
    }
}

TEST_P(ConcordanceQuery, MaskResultsWithoutVersesAndMissingWords)
{
    konk->DateiOeffnen();
    konk->Maske2Liste("LIEB*", 5, *erg, false);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(erg->GetListe()->Count(), 0);
    ASSERT_GT(erg->GetWoerter()->Count(), 3);
    for (int i = 0; i < erg->GetWoerter()->Count(); ++i)
        EXPECT_EQ(erg->GetWoerter()->At(i)->WortTyp, wfX1);

    konk->Maske2Liste("SANFTMUT", 5, *erg, true);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(erg->GetWoerter()->Count(), 1);
    EXPECT_EQ(erg->GetWoerter()->At(0)->WortTyp, wfX2);
    EXPECT_EQ(erg->GetWoerter()->At(0)->Anz, 0);
    EXPECT_EQ(erg->GetListe()->Count(), 0);

    // The count of a found word is its number of verses here.
    konk->Maske2Liste("GNADEN", 5, *erg, true);
    ASSERT_EQ(erg->GetWoerter()->Count(), 1);
    EXPECT_EQ(erg->GetWoerter()->At(0)->Anz, 1);

    // Masks are cut to 30 characters; the minimum length counts letters and "?".
    konk->Maske2Liste(QByteArray(30, 'L') + "*", 5, *erg, true);
    EXPECT_EQ(erg->GetWoerter()->Count(), 1); // "LLL...L" (30), not found
    EXPECT_EQ(konk->Maske2Woerter("Q??"), QByteArray());
    EXPECT_EQ(konk->Maske2Woerter("G??"), QByteArray("GAB"));
    EXPECT_EQ(konk->Maske2Woerter("ERDE"), QByteArray("ERDE"));

    TOperatorenStellenListe l;
    int32_t a = -1;
    konk->Wort2Liste("SANFTMUT", 5, l, true, a);
    EXPECT_EQ(HoleFehler(), feUngueltigeMaske);
    LoescheFehler();
    konk->Wort2Liste("LIEBE", 5, l, true, a);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(a, int32_t(woerter["LIEBE"].size()));
    EXPECT_EQ(l.Count(), a);
}

TEST_P(ConcordanceQuery, QueryWithFilterKeepsOnlyVersesWhosePlainTextHoldsTheWord)
{
    // GNADE stands in 2:1:5 only in a footnote; LIEBE in 1:2:2 in italics.
    for (const QByteArray &m : {QByteArray("GNADE"), QByteArray("LIEBE"), QByteArray("GNADE*")}) {
        konk->AltAngabe2Liste("@" + m, 5, erg, true);
        ASSERT_EQ(HoleFehler(), 0) << m.constData();
        EXPECT_EQ(definierte(*erg), scan(m, 1)) << m.constData();
        konk->AltAngabe2Liste(m, 5, erg, true);
        EXPECT_EQ(definierte(*erg), scan(m, 0xFFFFFFFFu)) << m.constData();
    }
    EXPECT_NE(scan("GNADE", 1), scan("GNADE", 0xFFFFFFFFu));
    erwarteSperreFrei();
}

// An index whose masks end at a stop character (else the whole query is one mask).
bool maskeEndetAmStopzeichen(uint16_t flags)
{
    return !(flags & kBawFlagByteWorte) || (flags & kBawFlagStopzeichen);
}

TEST_P(ConcordanceQuery, LaterMasksAreOnlyChecked)
{
    if (!maskeEndetAmStopzeichen(GetParam().flags)) {
        konk->AltAngabe2Liste("GNADE & LIEBE", 5, erg, true);
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_EQ(woerterVon(*erg), std::set<QString>{QStringLiteral("GNADE & LIEBE")});
        return;
    }
    konk->AltAngabe2Liste("GNADE & LIEBE", 5, erg, true);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(definierte(*erg), scan("GNADE", 0xFFFFFFFFu));
    konk->AltAngabe2Liste("GNADE LIEBE ", 5, erg, true);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(woerterVon(*erg), std::set<QString>{QStringLiteral("GNADE")});
    erwarteSperreFrei();
}

TEST_P(ConcordanceQuery, QueryErrorsLeaveNoResultAndReleaseTheLock)
{
    struct Fall {
        QByteArray query;
        int32_t fehler;
    };
    std::vector<Fall> faelle;
    if (maskeEndetAmStopzeichen(GetParam().flags))
        faelle = {{"&LIEBE", feUngueltigeMaske},
                  {"GNADE &", feUngueltigeMaske},
                  {"GNADE .X", feUngueltigesZeichen},
                  {"", feUngueltigeMaske}};
    if (!(GetParam().flags & kBawFlagByteWorte))
        faelle.push_back({"LIEBE1", feUngueltigesZeichen});
    for (const Fall &f : faelle) {
        konk->AltAngabe2Liste("GNADE", 5, erg, true);
        ASSERT_GT(erg->GetListe()->Count(), 0);
        konk->AltAngabe2Liste(f.query, 5, erg, true);
        EXPECT_EQ(HoleFehler(), f.fehler) << f.query.constData();
        EXPECT_EQ(erg->GetListe()->Count(), 0) << f.query.constData();
        EXPECT_EQ(erg->GetWoerter()->Count(), 0) << f.query.constData();
        erwarteSperreFrei();
    }
    // The file is gone before the query opens it: 12.
    konk->DateiSchliessen();
    ASSERT_TRUE(QFile::remove(pfad(QStringLiteral("Konk.baw"))));
    konk->AltAngabe2Liste("GNADE", 5, erg, true);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    erwarteSperreFrei();
}

TEST_P(ConcordanceQuery, CancelFromASecondThread)
{
    auto abbrechen = [] {
        // The user interface thread presses cancel while the walk runs.
        std::thread([] { GlobalAbbruch = true; }).join();
    };
    int schritte = 0;
    GlobalWarteSchritt = [&] {
        if (++schritte == 3)
            abbrechen();
    };
    konk->AltAngabe2Liste("*", 5, erg, true);
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    EXPECT_FALSE(GlobalAbbruch);
    EXPECT_EQ(erg->GetListe()->Count(), 0);
    EXPECT_EQ(erg->GetWoerter()->Count(), 0);
    EXPECT_EQ(schritte, 3);
    erwarteSperreFrei();

    schritte = 0;
    konk->Bereich2Liste(0, 100, *erg, true, 5);
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    EXPECT_EQ(erg->GetWoerter()->Count(), 0);
    EXPECT_FALSE(GlobalAbbruch);

    schritte = 0;
    EXPECT_EQ(konk->Maske2Woerter("*"), QByteArray());
    EXPECT_EQ(HoleFehler(), feAbgebrochen);

    // A cancel during the filter of an "@" query.
    schritte = -int(woerter.size()) - 1;
    int filterSchritte = 0;
    GlobalWarteSchritt = [&] {
        if (++filterSchritte == 2)
            abbrechen();
    };
    konk->AltAngabe2Liste("@LIEBE", 5, erg, true);
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    EXPECT_EQ(erg->GetListe()->Count(), 0);
}

TEST_P(ConcordanceQuery, WordInVerse)
{
    // 1:2:2 holds LIEBE in italics, 2:1:5 GNADE only in a footnote.
    EXPECT_TRUE(konk->IsWortInStelle(TStelle::Create(5, 1, 2, 2), "LIEBE", 1));
    EXPECT_FALSE(konk->IsWortInStelle(TStelle::Create(5, 2, 1, 5), "GNADE", 1));
    EXPECT_TRUE(konk->IsWortInStelle(TStelle::Create(5, 2, 1, 5), "GNADE", -1));
    EXPECT_FALSE(konk->IsWortInStelle(TStelle::Create(5, 1, 2, 3), "GNADE", -1)); // only GNADENZEIT
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_P(ConcordanceQuery, AllWords)
{
    QStringList alle;
    konk->AlleWoerter(&alle);
    konk->AlleWoerter(nullptr);
    ASSERT_EQ(alle.size(), int(woerter.size()));
    int i = 0;
    for (const auto &[w, st] : woerter)
        EXPECT_EQ(alle[i++], ansiToUnicode(w));
}

INSTANTIATE_TEST_SUITE_P(Codings, ConcordanceQuery,
                         ::testing::Values(Aufbau{0x0004, BawTestWort::Liste::Gepackt, 0},
                                           Aufbau{0x0005, BawTestWort::Liste::Plain, 0},
                                           Aufbau{0x0007, BawTestWort::Liste::Gepackt, 3},
                                           Aufbau{0x000C, BawTestWort::Liste::Plain, 4}));

// --- without a work ----------------------------------------------------------------

TEST(ConcordanceMasks, MaskePasst)
{
    struct Fall {
        const char *wort;
        const char *maske;
        bool passt;
    };
    for (const Fall &f :
         {Fall{"LIEBE", "LIEB*", true}, Fall{"LIEB", "LIEB*", true}, Fall{"LIEBE", "L?EBE", true},
          Fall{"LEBE", "L?EBE", false}, Fall{"LIIEBE", "L?EBE", false}, Fall{"ABC", "*", true},
          Fall{"ABC", "*C", true}, Fall{"ABC", "*B", false}, Fall{"ABCBD", "*B*D", true},
          Fall{"AB", "A?", true}, Fall{"A", "A?", false}, Fall{"GNADE", "GNADE", true},
          Fall{"GNADEN", "GNADE", false}, Fall{"XAYB", "*A?B", true}, Fall{"ABAB", "*A?B", false},
          Fall{"AB", "A*B", true}, Fall{"A", "A*B", false}, Fall{"", "*", true}}) {
        EXPECT_EQ(MaskePasst(f.wort, f.maske), f.passt) << f.wort << " " << f.maske;
    }
}

TEST(ConcordanceMasks, OperatorsAndStopCharacters)
{
    QByteArray s("  & X");
    char op = 0;
    EXPECT_TRUE(HoleOperatorZeichen(s, op));
    EXPECT_EQ(op, '&');
    EXPECT_EQ(s, QByteArray(" X"));
    s = "X";
    EXPECT_TRUE(HoleOperatorZeichen(s, op));
    EXPECT_EQ(op, '&');
    EXPECT_EQ(s, QByteArray("X"));
    s = QByteArray(1, char(0xA7)) + "X";
    EXPECT_TRUE(HoleOperatorZeichen(s, op));
    EXPECT_EQ(uint8_t(op), 0xA7);
    for (const char *t : {".X", "", "   ", "1"}) {
        s = t;
        EXPECT_FALSE(HoleOperatorZeichen(s, op)) << t;
    }
    EXPECT_TRUE(TBaw::IsWortinPChar("DIE GNADE.", "GNADE"));
    EXPECT_FALSE(TBaw::IsWortinPChar("DIE GNADEN.", "GNADE"));
    EXPECT_FALSE(TBaw::IsWortinPChar("BEGNADET", "GNADE"));
    EXPECT_TRUE(TBaw::IsWortinPChar("BEGNADET GNADE", "GNADE"));
    EXPECT_TRUE(TBaw::IsWortinPChar("GNADE", "GNADE"));
    EXPECT_TRUE(TBaw::IsWortinPChar("\x1fIGNADE\x1fI", "GNADE"));
    EXPECT_FALSE(TBaw::IsWortinPChar(QByteArray("X\0GNADE", 7), "GNADE"));
}

class ConcordanceHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        GlobalAbbruch = false;
        ASSERT_TRUE(dir.isValid());
    }
    std::unique_ptr<TKonkordanz> index(uint16_t flags, std::vector<BawTestWort> w,
                                       TTextObjekt *werk = nullptr)
    {
        BawTestOptionen opt;
        opt.flags = flags;
        const QString datei = dir.path() + QStringLiteral("/h.baw");
        EXPECT_TRUE(schreibeBawTestDatei(datei, w, opt, nullptr));
        auto k = std::make_unique<TKonkordanz>(datei, false, werk, false, false);
        EXPECT_EQ(HoleFehler(), 0);
        k->DateiOeffnen();
        return k;
    }
    static TStelle bkv(int b, int k, int v)
    {
        return TStelle::Create(0, uint8_t(b), uint8_t(k), uint8_t(v));
    }
    QTemporaryDir dir;
};

TEST_F(ConcordanceHand, NumberRanges)
{
    using L = BawTestWort::Liste;
    auto k = index(0x0005, {{" 9", {bkv(1, 1, 9)}, -1, L::Plain},
                            {"12", {bkv(1, 1, 12)}, -1, L::Plain},
                            {"144", {bkv(1, 2, 1), bkv(1, 2, 4)}, -1, L::Plain},
                            {"7", {bkv(1, 1, 7)}, -1, L::Plain},
                            {"ABC", {bkv(2, 1, 1)}, -1, L::Plain}});
    auto erg = NeuesErgebnisStd();
    k->Bereich2Liste(5, 20, *erg, true, 4);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(definierte(*erg), (StellenMenge{TStelle::Create(4, 1, 1, 7).Schluessel(),
                                              TStelle::Create(4, 1, 1, 9).Schluessel(),
                                              TStelle::Create(4, 1, 1, 12).Schluessel()}));
    EXPECT_EQ(woerterVon(*erg),
              (std::set<QString>{QStringLiteral(" 9"), QStringLiteral("12"), QStringLiteral("7")}));
    k->Bereich2Liste(100, 200, *erg, false, 4);
    EXPECT_EQ(erg->GetListe()->Count(), 0);
    ASSERT_EQ(erg->GetWoerter()->Count(), 1);
    EXPECT_EQ(erg->GetWoerter()->At(0)->WortTyp, wfX1);
    // A word that is no number counts 0.
    k->Bereich2Liste(0, 0, *erg, true, 4);
    EXPECT_EQ(woerterVon(*erg), std::set<QString>{QStringLiteral("ABC")});
}

TEST_F(ConcordanceHand, TakingMasksFromAQuery)
{
    using L = BawTestWort::Liste;
    TBibDesc desc;
    desc.Ist.Einschliessen(tisEingabeHebraeisch);
    FixtureTextWork hebr;
    hebr.FDesc = &desc;
    struct Fall {
        uint16_t flags;
        bool hebraeisch;
        bool ansi;
        const char *query;
        bool ok;
        const char *maske;
        const char *rest;
    };
    for (const Fall &f : {Fall{0x0004, false, false, "  LIEB* & GNADE", true, "LIEB*", " & GNADE"},
                          Fall{0x0007, false, false, "  LIEB* & GNADE", true, "LIEB*", " & GNADE"},
                          Fall{0x0005, false, false, "  LIEB* & GNADE", true, "LIEB* & GNADE", ""},
                          Fall{0x0004, false, false, "   ", false, "", ""},
                          Fall{0x0005, false, false, "", true, "", ""},
                          Fall{0x0007, true, true, "  SCH'MA X  ", true, "SCH'MA", " X"},
                          Fall{0x0007, false, true, "  SCH'MA X  ", true, "SCH", "'MA X"},
                          Fall{0x0007, true, false, "SCH'MA X", true, "SCH", "'MA X"}}) {
        auto k = index(f.flags, {{"A", {}, 1, L::Keine}}, f.hebraeisch ? &hebr : nullptr);
        QByteArray q(f.query), m;
        EXPECT_EQ(f.ansi ? k->HoleMaskeAusStringA(q, m) : k->HoleMaskeAusString(q, m), f.ok)
            << f.query;
        EXPECT_EQ(m, QByteArray(f.maske)) << f.query;
        EXPECT_EQ(q, QByteArray(f.rest)) << f.query;
    }
}

TEST_F(ConcordanceHand, FilterUsesTheConcordanceLetters)
{
    // Without a text the "@" filter cannot read verses: error 8, no result.
    using L = BawTestWort::Liste;
    auto k = index(0x0005, {{"A", {bkv(1, 1, 1)}, -1, L::Plain}});
    std::shared_ptr<IErgebnis> erg;
    k->AltAngabe2Liste("@A", 1, erg, true);
    ASSERT_TRUE(erg);
    EXPECT_EQ(HoleFehler(), feIndexNichtGeoeffnet);
    EXPECT_EQ(erg->GetListe()->Count(), 0);
}

} // namespace

namespace {

// A synthetic work of 1,000 verses in many blocks: every mask gives exactly
// the verses a scan of the text finds.
TEST(ConcordanceSynthetic, MasksAgainstAScanOfTheText)
{
    LoescheFehler();
    resetEngineHooks();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<FixtureVerse> verses = syntheticBible(1000, 7);
    FixtureWork fixture;
    QString error;
    ASSERT_TRUE(buildFixtureWork(dir.path(), QStringLiteral("Syn"),
                                 QStringLiteral("Dateiname=syn.evt"), verses, fixture, &error))
        << error.toStdString();
    TBibDesc desc = fixtureDescriptor(QStringLiteral("Syn"), 9003, 1, 76);
    auto werk = openFixtureWork(dir.path(), &desc);
    std::vector<TStelle> st;
    for (const FixtureVerse &v : verses)
        st.push_back(TStelle::Create(0, v.B, v.K, v.V));
    const auto woerter = sammleIndexWoerter(*werk, st);
    ASSERT_GT(woerter.size(), 500u);
    BawTestOptionen opt;
    opt.flags = 0x0004;
    ASSERT_TRUE(schreibeBawTestDatei(dir.path() + QStringLiteral("/Syn.baw"),
                                     alsTestWoerter(woerter, BawTestWort::Liste::Gepackt), opt,
                                     werk->MBax(), &error))
        << error.toStdString();
    TKonkordanz konk(dir.path() + QStringLiteral("/Syn.baw"), false, werk.get(), false, false);
    ASSERT_EQ(HoleFehler(), 0);
    ASSERT_GT(konk.HoleWortBlockAnzahl(), 2);

    // The verses of each word, read from the text once.
    std::vector<std::pair<TStelle, std::vector<QByteArray>>> text;
    auto d = std::make_unique<TTextAnsi>();
    for (const TStelle &s : st) {
        d->Init();
        werk->HoleStelleInhaltEinzelA(*d, s);
        d->FilterAttribute(1, true);
        text.emplace_back(s, woerterDesTextes(d->AlsAnsiString()));
    }
    auto erg = NeuesErgebnisStd();
    for (const QByteArray &m :
         {QByteArray("GE*"), QByteArray("*LICH"), QByteArray("G?TT*"), QByteArray("HERR"),
          QByteArray("UND"), QByteArray("*KEIT*"), QByteArray("BE?"), QByteArray("A*N")}) {
        const QRegularExpression re = maskeAlsRegex(m);
        std::set<QByteArray> passend, geprueft;
        for (const auto &[s, ws] : text)
            for (const QByteArray &w : ws)
                if (geprueft.insert(w).second && re.match(QString::fromLatin1(w)).hasMatch())
                    passend.insert(w);
        StellenMenge erwartet;
        for (const auto &[s, ws] : text)
            for (const QByteArray &w : ws)
                if (passend.count(w))
                    erwartet.insert(TStelle::Create(2, s.B, s.K, s.V).Schluessel());
        konk.AltAngabe2Liste(m, 2, erg, true);
        ASSERT_EQ(HoleFehler(), 0) << m.constData();
        EXPECT_FALSE(erwartet.empty()) << m.constData();
        EXPECT_EQ(definierte(*erg), erwartet) << m.constData();
    }
    LoescheFehler();
}

} // namespace
