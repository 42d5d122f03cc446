// Passage input with and without edition prefix, keyword-or-passage input,
// the term search and the input line's fallback, on the fixture and on the
// sample King James work.

#include "tests/bibhandler/search_fixture.h"

#include "bibhandler/handler/passage_input.h"
#include "core/code_pages.h"

#include <QFileInfo>

namespace {

using namespace suche;

// Turns typed input into passage lists and checks both the hits and the errors. Tests cover
// passages with an optional edition prefix, the choice between passage and keyword, the term
// search over indexes, and the input line that tries a passage before a term. Each call fills a
// result object that holds the list and a source text, and the tests reuse it between calls.
// Failures show up in the global error code and its text, which LoescheFehler clears between
// cases. The last test repeats the main paths on a work it loads itself.
class Eingabe : public HandlerTest {};

TEST_F(Eingabe, PassageWithAndWithoutEditionPrefix)
{
    auto erg = NeuesErgebnisStd();
    // The slot in def names the work to use when the text has no prefix. It is set afresh before
    // further calls, so no case depends on what an earlier one left in it.
    TStelle def = TStelle::Create(1, 255, 255, 255);
    QByteArray s = "Joh 3,16";
    h->StellenAngabe2ErgA(s, def, *erg, 0);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:3:16"}));
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(0).Von.U, 1);
    // The source keeps the input as typed, wrapped in #Stelle(...).
    EXPECT_EQ(erg->GetQuelle(), QStringLiteral("#Stelle(Joh 3,16)"));

    // The prefix wins over slot 1 in def, whether its case matches or not and even after leading
    // blanks.
    for (const char *text : {"//Bibel2/Joh 3,16", "  //bibel2/Joh 3,16"}) {
        def = TStelle::Create(1, 255, 255, 255);
        s = text;
        h->StellenAngabe2ErgA(s, def, *erg, 0);
        ASSERT_EQ(HoleFehler(), 0) << text;
        // The result object still held a hit from the call before; a count of 1 shows that the
        // list is replaced, not extended.
        ASSERT_EQ(erg->GetListe()->Count(), 1);
        EXPECT_EQ(erg->GetListe()->GetAlsBereich(0).Von.U, 2) << text;
    }
    // An abbreviation that names no work: error 15 with the abbreviation.
    def = TStelle::Create(1, 255, 255, 255);
    s = "//EU/Joh 3,16";
    h->StellenAngabe2ErgA(s, def, *erg, 0);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("EU"));
    // A failed call also empties the list, so the hit from the previous edition does not survive
    // as a stale result.
    EXPECT_EQ(erg->GetListe()->Count(), 0);
    // A slot above the works.
    LoescheFehler();
    def = TStelle::Create(9, 255, 255, 255);
    s = "Joh 3,16";
    h->StellenAngabe2ErgA(s, def, *erg, 0);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    // The reference index parses for slot 0.
    LoescheFehler();
    TStelle st;
    def = TStelle::Create(0, 255, 255, 255);
    QString u = QStringLiteral("Mt 1,2");
    // This variant takes a QString and returns a single passage instead of a list. The slot stays
    // 0 in the result.
    h->StellenAngabe2StelleU(u, def, st);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(st, TStelle::Create(0, 50, 1, 2));
}

TEST_F(Eingabe, EditionByAbbreviation)
{
    // The answer is the slot, not the number in the abbreviation: "bibel57" sits in slot 1. Case
    // does not matter. An unknown abbreviation gives 0, which is also the slot of the reference
    // index, so a caller has to test for 0 before using it as a work.
    EXPECT_EQ(h->UebersetzungAnhandKuerzel(QStringLiteral("BIBEL2")), 2);
    EXPECT_EQ(h->UebersetzungAnhandKuerzel(QStringLiteral("bibel57")), 1);
    EXPECT_EQ(h->UebersetzungAnhandKuerzel(QStringLiteral("EU")), 0);
    EXPECT_EQ(h->UebersetzungAnhandKuerzelMaEg(QStringLiteral("eg_12")), 0);
}

TEST_F(Eingabe, PassageOrKeyword)
{
    auto erg = NeuesErgebnisStd();
    TStellenBereich def{TStelle::Create(1, 255, 255, 255), TStelle::Create(1, 255, 255, 255)};
    h->StelleOderStichwort(QString(), def, 0, *erg);
    EXPECT_EQ(HoleFehler(), 0);
    // Empty input is no error here: it stands for the whole work, as one range from its first to
    // its last verse.
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"50:1:1-53:4:3"}));
    EXPECT_EQ(erg->GetQuelle(), QStringLiteral("#Stelle(\"\")"));

    def = {TStelle::Create(1, 255, 255, 255), TStelle::Create(1, 255, 255, 255)};
    // Blanks around the input do not keep it from being read as a passage.
    h->StelleOderStichwort(QStringLiteral(" Joh 4,2 "), def, 0, *erg);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:4:2"}));

    // Nothing found: only error 75, with the edition's long name.
    def = {TStelle::Create(1, 255, 255, 255), TStelle::Create(1, 255, 255, 255)};
    h->StelleOderStichwort(QStringLiteral("Xyz 99"), def, 0, *erg);
    EXPECT_EQ(HoleFehler(), 75);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Bibelausgabe 57"));
}

TEST_F(Eingabe, TermSearch)
{
    auto erg = NeuesErgebnisStd();
    // The third argument picks indexes by number, the fourth by kind. An empty term is refused
    // with error 70, unlike the empty input of StelleOderStichwort, which gives the whole work.
    h->BegriffAngabe2ListeU(QString(), QString(), indexBit(1), 0, 1, true, 0, *erg);
    EXPECT_EQ(HoleFehler(), 70);
    // By index kind: the fixture's index is of kind 1.
    LoescheFehler();
    // No index number is given, so the kinds alone select the index; the hits show that
    // kIndexartenEingabe includes kind 1.
    h->BegriffAngabe2ListeU(QStringLiteral("Vater"), QString(), 0, kIndexartenEingabe, 1, true, 0,
                            *erg);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:3:18", "53:4:2"}));
    // No index of the kinds asked for: nothing found, no error.
    h->BegriffAngabe2ListeU(QStringLiteral("Vater"), QString(), 0, indexBit(3), 1, true, 0, *erg);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(erg->GetListe()->Count(), 0);
    // A range restricts the hits and is named in the source.
    h->BegriffAngabe2ListeU(QStringLiteral("Gott"), QStringLiteral(" (Joh 3"), indexBit(1), 0, 1,
                            true, 0, *erg);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:3:15", "53:3:16", "53:3:17"}));
    EXPECT_EQ(erg->GetQuelle(), QStringLiteral("#Begriff(Gott)&#Bereich(Joh 3)"));
    // The keyword source when keyword indexes are asked for.
    h->BegriffAngabe2ListeU(QStringLiteral("Vater"), QString(), indexBit(1), indexBit(2), 1, true,
                            0, *erg);
    EXPECT_EQ(erg->GetQuelle(), QStringLiteral("#Stichwort(Vater)"));
    // "sS" and "SS" become "ß", a lower-case double s stays.
    h->BegriffAngabe2ListeU(QStringLiteral("WaSSer"), QString(), indexBit(1), 0, 1, true, 0, *erg);
    // The term is not found, and the error text shows the form that was searched for. That makes
    // the conversion visible: "WaSSer" becomes "WAßER", while "Wasser" below becomes "WASSER".
    EXPECT_EQ(HoleFehler(), feUngueltigeMaske);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("WAßER"));
    LoescheFehler();
    h->BegriffAngabe2ListeU(QStringLiteral("Wasser"), QString(), indexBit(1), 0, 1, true, 0, *erg);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("WASSER"));
    LoescheFehler();
    // Found in the second of two indexes only: the first one's error 11 goes.
    h->BegriffAngabe2ListeU(QStringLiteral("Vater"), QString(), indexBit(1) | indexBit(2), 0, 3,
                            true, 0, *erg);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:3:18", "53:4:2"}));
    // Index 1 alone fails with the same term, which proves that the hits above came from index 2.
    h->BegriffAngabe2ListeU(QStringLiteral("Vater"), QString(), indexBit(1), 0, 3, true, 0, *erg);
    EXPECT_EQ(HoleFehler(), feUngueltigeMaske);
    LoescheFehler();
    h->BegriffAngabe2ListeU(QStringLiteral("Nikodemus"), QString(), 0, kIndexartenEingabe, 3, true,
                            0, *erg);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(erg->GetListe()->Count(), 14);
    // A slot above the works.
    h->BegriffAngabe2ListeU(QStringLiteral("Gott"), QString(), indexBit(1), 0, 7, true, 0, *erg);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
}

TEST_F(Eingabe, InputLineFallsBackFromPassageToTerm)
{
    auto erg = NeuesErgebnisStd();
    // The return value tells which reading succeeded, so a caller can tell a passage from a term
    // search without looking at the list.
    EXPECT_EQ(EingabeAuswerten(*h, QStringLiteral("Joh 3,16"), 1, 0, false, *erg),
              TEingabeTyp::Stelle);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:3:16"}));
    EXPECT_EQ(EingabeAuswerten(*h, QStringLiteral("//Bibel2/Joh 3,17"), 1, 0, false, *erg),
              TEingabeTyp::Stelle);
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(0).Von.U, 2);
    // Not a passage, so the term search takes over, and no error of the first attempt may remain.
    // Both words are required: verse 3,17 has "Sohn" but not "Vater" and is missing from the hits.
    EXPECT_EQ(EingabeAuswerten(*h, QStringLiteral("Vater & Sohn"), 1, 0, false, *erg),
              TEingabeTyp::Begriff);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:3:18", "53:4:2"}));
    // When neither reading finds anything, the error is 82 with the edition's long name, not the
    // 75 of StelleOderStichwort.
    EXPECT_EQ(EingabeAuswerten(*h, QStringLiteral("Engel"), 1, 0, false, *erg),
              TEingabeTyp::Nichts);
    EXPECT_EQ(HoleFehler(), 82);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Bibelausgabe 57"));
}

// The sample King James work, when it has been built (tools/make-sample.sh).
TEST(KingJames, PassagesAndTermsThroughTheHandler)
{
    const QString ordner = qEnvironmentVariable("VESK_SAMPLE_DIR");
    // A missing sample makes the test fail instead of skipping it, so a run without the sample
    // cannot pass unnoticed.
    if (ordner.isEmpty() || !QFileInfo::exists(ordner + QStringLiteral("/KJV.baw")))
        FAIL() << "sample not built (VESK_SAMPLE_DIR)";
    LoescheFehler();
    registriereFixtureBibel(QStringLiteral("KJV"));
    TBibPfade pfade;
    // The folder has to be stored under the same index that CreateOne gets below, here 5.
    pfade[size_t(5)] = ordner;
    TBibHandler *h = InitBibHandler(false, false, nullptr);
    h->CreateOne(400, TBibPfadeIndex(5), pfade);
    h->CreateAbschluss(false);
    ASSERT_EQ(h->AnzBib(), 1);
    // Drops anything loading may have reported, so that the checks below see only errors of the
    // input calls.
    LoescheFehler();

    auto erg = NeuesErgebnisStd();
    TStelle def = TStelle::Create(1, 255, 255, 255);
    QByteArray s = "Joh 3,16";
    h->StellenAngabe2ErgA(s, def, *erg, 0);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:3:16"}));
    const QString kuerzel = h->HoleTextkuerzel(1);
    EXPECT_EQ(kuerzel, QStringLiteral("KJV"));
    def = TStelle::Create(1, 255, 255, 255);
    // The prefix is built from the abbreviation the work itself reports, converted to ANSI because
    // this call takes a byte string.
    s = "//" + unicodeToAnsi(kuerzel) + "/Joh 3,16";
    h->StellenAngabe2ErgA(s, def, *erg, 0);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:3:16"}));

    EXPECT_EQ(EingabeAuswerten(*h, QStringLiteral("love & God"), 1, 0, false, *erg),
              TEingabeTyp::Begriff);
    ASSERT_EQ(HoleFehler(), 0);
    // 1 John 4,8: "He that loveth not knoweth not God; for God is love."
    EXPECT_TRUE(stellen(*erg).count("72:4:8")) << erg->GetListe()->Count();
    // Checks the hits against the verse text rather than trusting the index: each verse is
    // fetched, brought to capitals and searched for both terms. Only Von is read, so a hit
    // spanning several verses would be checked by its first verse alone.
    auto t = std::make_unique<TTextAnsi>();
    for (int i = 0; i < erg->GetListe()->Count(); ++i) {
        // The buffer is shared by all passes and is reset before each verse.
        t->Init();
        h->GetBibel(1)->HoleStelleInhaltEinzelA(*t, erg->GetListe()->GetAlsBereich(i).Von);
        QByteArray text = t->AlsAnsiString();
        h->GetBibel(1)->BawUpAnsiString(text);
        EXPECT_TRUE(TBaw::IsWortinPChar(text, "LOVE") && TBaw::IsWortinPChar(text, "GOD"))
            << text.constData();
    }
    // There is no HandlerTest fixture here, so the test itself takes down the handler it set up.
    DoneBibHandler();
    LoescheFehler();
}

} // namespace
