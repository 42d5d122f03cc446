// Search expressions against one fixture word index: the operator levels,
// the blank rule, phrases, windows, prefixes, special operands and errors.

#include "tests/bibhandler/search_fixture.h"

#include "bibhandler/handler/name_lists.h"
#include "core/code_pages.h"

#include <QDir>
#include <QFile>

namespace {

using namespace suche;

using Set = std::set<std::string>;

// The nine verses the index gives for the word Gott, written as book:chapter:verse. The expected
// results below are mostly built from this set with ohne and mit.
const Set kGott = {"50:1:1", "50:1:3",  "50:1:4",  "50:1:5", "53:1:1",
                   "53:1:2", "53:3:15", "53:3:16", "53:3:17"};

// Set difference. The first set is taken by value, so the caller's constant stays whole, and
// erasing a verse that is not in it does nothing.
Set ohne(Set a, const Set &b)
{
    for (const auto &x : b)
        a.erase(x);
    return a;
}

// Set union; a verse found in both sets counts once.
Set mit(Set a, const Set &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

Set licht() { return {"50:1:3", "50:1:4", "50:1:5"}; }

// One row of a table: with fehler at 0 the passages must equal erwartet, with another value that
// error is expected.
struct Fall {
    const char *ausdruck; // UTF-8
    Set erwartet;
    int fehler = 0;
};

class Ausdruck : public HandlerTest {
protected:
    // Runs one expression against word index 1 of slot u. Every call gets a new result and a
    // cleared error state, so a check made after it does not see traces of an earlier search.
    std::shared_ptr<IErgebnis> suche(const QString &text, uint8_t u = 1)
    {
        std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
        LoescheFehler();
        h->BegriffAngabe2ListeU(text, QString(), indexBit(1), 0, u, true, 0, *erg);
        return erg;
    }
};

TEST_F(Ausdruck, TableOfExpressions)
{
    // The verses of the single words, from which the results of the operators can be worked out by
    // hand.
    const Set sohn = {"53:3:16", "53:3:17", "53:3:18", "53:4:2"};
    const Set herr = {"50:2:2", "53:4:1", "53:4:2"};
    const Set vater = {"53:3:18", "53:4:2"};
    // Inside this test the name hides the function licht() above.
    const Set licht = {"50:1:3", "50:1:4", "50:1:5"};
    // Rows that differ by one sign pin down a rule. In "Herr;Vater!Sohn" first Vater loses every
    // verse with Sohn, which leaves nothing, so the three verses of Herr remain. With brackets the
    // four verses of Herr and Vater are joined first, and removing Sohn leaves 50:2:2 and 53:4:1.
    // In 'Vater Sohn' against 'Sohn Vater' the order of the words decides. A word the index lacks
    // gives error 11, even beside one that it has.
    const std::vector<Fall> faelle = {
        {"Gott", kGott},
        {"gott", kGott},
        {"GOTT", kGott},
        {"Gott Sohn", {"53:3:16", "53:3:17"}},
        {"Gott  Sohn", {"53:3:16", "53:3:17"}}, // the blank beside a blank is no operator
        {"Gott&Sohn", {"53:3:16", "53:3:17"}},
        {"Gott & Sohn", {"53:3:16", "53:3:17"}},
        {"Gott ; Vater", mit(kGott, vater)},
        {"Gott;Vater", mit(kGott, vater)},
        {"Gott ;", kGott},
        {"(Gott;Herr) Sohn", {"53:3:16", "53:3:17", "53:4:2"}},
        {"((((Gott))))", kGott},
        {"Gott!Licht", ohne(kGott, licht)},
        {"Gott^Licht", ohne(kGott, licht)},
        {"Gott ! Licht", ohne(kGott, licht)},
        {"Herr;Vater!Sohn", herr}, // "!" binds tighter than ";"
        {"Herr ; Vater ! Sohn", herr},
        {"(Herr;Vater)!Sohn", {"50:2:2", "53:4:1"}},
        {"Sohn Vater Herr", {"53:4:2"}},
        {"Licht Tag", {"50:1:5"}},
        {"Licht&Tag", {"50:1:5"}},
        {"Sohn!", sohn},
        {"GE*", {"53:1:3", "53:3:16", "53:3:17", "53:3:18"}},
        {"G?TT", kGott},
        {"L*T", mit(licht, {"53:3:18"})},
        {"G**TT", kGott},
        {"'Vater Sohn'", vater},
        {"'Sohn Vater'", {}},
        {"\"Vater liebt\"", {"53:3:18"}},
        {"\"Sohn Vater\"", {}},
        {"\"Vater und der Sohn\"", {"53:4:2"}},
        {"\"Im Anfang\"", {"50:1:1", "53:1:1", "53:1:2"}},
        {"\"Gott!\"", {}, 30},
        {"'Gott;Sohn'", {}, 30},
        {"§Abdias", {"50:2:3", "53:4:3"}},
        {"§Abd*", {}, 26},
        {"~Gott", ohne(kGott, {"53:3:15"})},
        {"~Got*", {}, 28},
        {"@Gott", kGott},
        {"Engel", {}, 11},
        {"Gott!Engel", {}, 11},
        {"Gott&Engel", {}, 11},
        {"!Sohn", {}, 11},
        {"%Gott", {}, 11}, // lemma search needs the index of kind 4
        {"µGott", {}, 11},
        {"#bereich(1-3)", {}}, // no index word here is a number; see RangeOperand
        {"#bereich", {}, 10},
        {"#bereich 1-3", {}, 11}, // the blank splits first, "1-3" is no word
        {"#unbekannt(x)", {}, 10},
        {"#datei", {}, 10},
        {"#dateiliste.sl", {}, 10},
        {"#datei(fehlt.sl)", {}, 18},
    };
    for (const Fall &f : faelle) {
        // The expressions are UTF-8 because signs such as "§" and "µ" take more than one byte;
        // read as Latin-1 they would become two characters.
        const QString text = QString::fromUtf8(f.ausdruck);
        auto erg = suche(text);
        EXPECT_EQ(HoleFehler(), f.fehler)
            << f.ausdruck << " text " << GlobalFehlerText.get().toStdString();
        // Where an error is expected the list must be empty as well, so a failed expression leaves
        // no partial result behind.
        if (f.fehler == 0)
            EXPECT_EQ(stellen(*erg), f.erwartet) << f.ausdruck;
        else
            EXPECT_EQ(erg->GetListe()->Count(), 0) << f.ausdruck;
    }
}

TEST_F(Ausdruck, WindowOfVersesEqualsTheListOperation)
{
    auto gott = suche(QStringLiteral("Gott"));
    auto vater = suche(QStringLiteral("Vater"));
    TOperatorenStellenListe erwartet;
    erwartet.Copy(*gott->GetListe());
    // The same operation done by hand on the two single results: passages of Gott and Vater that
    // lie near each other, with 2 as the distance.
    erwartet.UndUebergreifend(2, *vater->GetListe());
    auto erg = suche(QStringLiteral("Gott&2Vater"));
    ASSERT_EQ(HoleFehler(), 0);
    // Two empty lists would be equal too, so the comparison only means something if something was
    // found. Gott stands in 53:3:17 and Vater in the next verse, 53:3:18.
    EXPECT_GT(erg->GetListe()->Count(), 0);
    EXPECT_TRUE(erg->GetListe()->Equ(erwartet));
    // Within one verse the two words never meet.
    EXPECT_EQ(suche(QStringLiteral("Gott&Vater"))->GetListe()->Count(), 0);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(Ausdruck, ResultCarriesTheWordsAndTheSource)
{
    auto erg = suche(QStringLiteral("Gott;Vater"));
    ASSERT_EQ(HoleFehler(), 0);
    QStringList woerter;
    for (int i = 0; i < erg->GetWoerter()->Count(); ++i)
        woerter << erg->GetWoerter()->At(i)->Bez;
    // Sorted first, so that the check does not depend on the order in which the search collects
    // the words.
    woerter.sort();
    EXPECT_EQ(woerter, (QStringList{QStringLiteral("GOTT"), QStringLiteral("VATER")}));
    // The source is the expression as typed inside #Begriff(...), with the operator kept.
    EXPECT_EQ(erg->GetQuelle(), QStringLiteral("#Begriff(Gott;Vater)"));
    EXPECT_EQ(erg->GetTextarten(), 1u);
}

TEST_F(Ausdruck, SinglePhraseInAWorkWithHebrewInputIsError30)
{
    TBibDesc *d = GlobalDescHandler->HoleBibDescAnhandBibNr(2);
    // The descriptor belongs to the global descriptor handler and outlives the reloading of the
    // works, so its old flags are kept here and put back further down.
    const TTextausgabenIstSet vorher = d->Ist;
    d->Ist.Einschliessen(tisEingabeHebraeisch);
    // The descriptor's flags reach the work when it is loaded.
    DoneBibHandler();
    // DoneBibHandler has ended the old handler, so h must be set anew before the next search.
    h = laden();
    auto erg = suche(QStringLiteral("'Gott sprach'"), 2);
    EXPECT_EQ(HoleFehler(), 30);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("'Gott sprach'"));
    d->Ist = vorher;
    // Putting the flags back is not enough: the works have to be loaded once more, or slot 2 would
    // go on with the changed ones.
    DoneBibHandler();
    h = laden();
    erg = suche(QStringLiteral("'Gott sprach'"), 2);
    EXPECT_EQ(HoleFehler(), 0);
    // The very phrase that gave error 30 now finds its verse, so the error came from the flag and
    // not from the words.
    EXPECT_EQ(stellen(*erg), (Set{"50:1:3"}));
}

TEST_F(Ausdruck, FileOperandReadsOnlyPermittedPassageLists)
{
    auto quelle = NeuesErgebnisStd();
    quelle->GetListe()->PutLastEinzel(TStelle::Create(1, 53, 3, 16));
    quelle->GetListe()->PutLastEinzel(TStelle::Create(1, 50, 1, 1));
    const QString datei = installation().stellenlisten + QStringLiteral("/liste.sl");
    h->StellenlisteSpeichern(*quelle, datei);
    ASSERT_EQ(HoleFehler(), 0);

    // Without a permission (a term from a module or the worker) nothing is read.
    auto erg = suche(QStringLiteral("#datei(liste.sl)"));
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    {
        // The permission holds as long as this object lives, which is why each level has a block
        // of its own.
        TDateiOperandFreigabe frei(TDateiOperand::NurOrdner);
        erg = suche(QStringLiteral("#datei(liste.sl)"));
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_EQ(stellen(*erg), (Set{"50:1:1", "53:3:16"}));
        erg = suche(QStringLiteral("#datei(\"liste.sl\") Gott"));
        // The blank after the bracket is an "and" with Gott. Both passages of the file hold that
        // word, so none drops out.
        EXPECT_EQ(stellen(*erg), (Set{"50:1:1", "53:3:16"}));
        erg = suche(QStringLiteral("#datei(liste.sl)!Sohn"));
        // 53:3:16 is a verse with Sohn and goes; 50:1:1 stays.
        EXPECT_EQ(stellen(*erg), (Set{"50:1:1"}));
        // An absolute path or a way out of the folder is refused.
        erg = suche(QStringLiteral("#datei(") + datei + QLatin1Char(')'));
        EXPECT_EQ(HoleFehler(), feDateiFehlt);
        erg = suche(QStringLiteral("#datei(../Stellenlisten/liste.sl)"));
        EXPECT_EQ(HoleFehler(), feDateiFehlt);
    }
    {
        TDateiOperandFreigabe frei(TDateiOperand::AuchAbsolut);
        erg = suche(QStringLiteral("#datei(") + datei + QLatin1Char(')'));
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_EQ(stellen(*erg), (Set{"50:1:1", "53:3:16"}));
        // The name reaches the operand as typed: "sS" stays, elsewhere it is "ß".
        const QString ordner = installation().stellenlisten + QStringLiteral("/KlaSSe  zwei");
        ASSERT_TRUE(QDir().mkpath(ordner));
        ASSERT_TRUE(QFile::copy(datei, ordner + QStringLiteral("/Gruss.sl")));
        // The path contains blanks, so it is put in quotation marks inside the operand.
        erg = suche(QStringLiteral("#datei(\"") + ordner + QStringLiteral("/Gruss.sl\") Gott"));
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_EQ(stellen(*erg), (Set{"50:1:1", "53:3:16"}));
        // Never a device.
        EXPECT_TRUE(
            dateiOperandPfad(QStringLiteral("/dev/zero"), TDateiOperand::AuchAbsolut).isEmpty());
        // A folder is no passage list, so here too no path comes back.
        EXPECT_TRUE(
            dateiOperandPfad(installation().stellenlisten, TDateiOperand::AuchAbsolut).isEmpty());
    }
    // Both permission objects are gone by now, and the state must be back at forbidden without any
    // further call.
    EXPECT_EQ(dateiOperandErlaubnis(), TDateiOperand::Verboten);
}

TEST_F(Ausdruck, LongOrDeepExpressionsAreRefused)
{
    // 200 nested brackets, well-formed in themselves: it is the depth that is refused, with an
    // error in place of a result. The table above shows that four levels work.
    QString tief = QString(200, QLatin1Char('(')) + QStringLiteral("Gott")
                   + QString(200, QLatin1Char(')'));
    auto erg = suche(tief);
    EXPECT_EQ(HoleFehler(), feUngueltigesZeichen);
    // 300 times "Gott;" gives 1500 characters and 300 operators. The accepted expression below has
    // 150 operators and 755 characters.
    QString lang;
    for (int i = 0; i < 300; ++i)
        lang += QStringLiteral("Gott;");
    erg = suche(lang);
    EXPECT_EQ(HoleFehler(), feUngueltigesZeichen);
    EXPECT_EQ(erg->GetListe()->Count(), 0);
    // Many operators within the limit still work.
    QString viele;
    for (int i = 0; i < 150; ++i)
        viele += QStringLiteral("Gott;");
    erg = suche(viele + QStringLiteral("Vater"));
    EXPECT_EQ(HoleFehler(), 0);
    // Repeating Gott adds nothing: its nine verses and the two of Vater, which do not overlap,
    // make 11.
    EXPECT_EQ(erg->GetListe()->Count(), 11);
}

TEST_F(Ausdruck, CombiningTextCheckedResults)
{
    // E holds text-checked words only: H is filtered by E's first word and E
    // becomes the filtered H.
    auto e = NeuesErgebnisStd();
    // The word goes in without a passage, so the list of e is empty and only the word tells Und
    // what to filter by.
    e->GetWoerter()->Insert(std::make_unique<TWort>(QStringLiteral("SOHN"), wfX1, 4));
    auto hl = suche(QStringLiteral("Gott"));
    h->Und(*e, *hl);
    // Of the nine verses with Gott only these two also hold Sohn.
    EXPECT_EQ(stellen(*e), (Set{"53:3:16", "53:3:17"}));
    // The result carries the words of both sides, SOHN and GOTT.
    EXPECT_EQ(e->GetWoerter()->Count(), 2);
    // H text-checked: E's passages without H's first word go.
    auto e2 = suche(QStringLiteral("Gott"));
    auto h2 = NeuesErgebnisStd();
    h2->GetWoerter()->Insert(std::make_unique<TWort>(QStringLiteral("LICHT"), wfX1, 3));
    h->Und(*e2, *h2);
    // All three verses with Licht are also verses with Gott, so the filtered list is exactly this
    // set.
    EXPECT_EQ(stellen(*e2), licht());
}

// A work whose word index takes digits as letters, so that the numbers of its
// text become index words.
class NumberBible : public TFixtureBibel {
public:
    PCharTab BawHoleBuchstabenTab(uint8_t) override { return BuchstabenTabMitZiffern(); }
};

// The texts hold the numbers 9, 10, 15, 20, 21, 12 and 144. The last verse has none, and every
// verse has at least one word that is no number, which the range 0-0 depends on.
std::vector<FixtureVerse> numberVerses()
{
    return {
        {53, 1, 1, QStringLiteral("Am 9. Tag kamen sie.")},
        {53, 1, 2, QStringLiteral("Es waren 10 Boten und 15 Knechte.")},
        {53, 1, 3, QStringLiteral("Nach 20 Tagen.")},
        {53, 1, 4, QStringLiteral("Es blieben 21 Tage.")},
        {53, 1, 5, QStringLiteral("Zwoelf mal 12 sind 144.")},
        {53, 2, 1, QStringLiteral("Alle Boten kamen.")},
    };
}

// The reference index and work 11 (slot 1) with one word index of its numbers
// and words, built once into a folder of its own.
struct NumberInstallation {
    QTemporaryDir dir;
    TBibPfade paths;
    TReihenfolgen orders;
    QString error;

    // A constructor cannot return a result, so a failed build leaves its reason in error and
    // stops. SetUp checks that text before it uses anything else.
    NumberInstallation()
    {
        paths[size_t(exExe)] = dir.path() + QStringLiteral("/Programm");
        paths[size_t(exData)] = dir.path() + QStringLiteral("/Daten");
        QDir().mkpath(paths[size_t(exExe)]);
        FixtureWork ref;
        if (!buildFixtureWork(paths[size_t(exExe)], QStringLiteral("referenz"),
                              QStringLiteral("Referenz"), numberVerses(), ref, &error))
            return;
        TBibDesc *d = descMitIndex(11);
        const QString folder = paths[size_t(exData)] + QLatin1Char('/') + d->Kompname;
        QDir().mkpath(folder);
        const QString className = QStringLiteral("T") + d->Kompname;
        // The factory is global and looks classes up by name, here "T" and the Kompname of the
        // work. The class is registered only if the name is still free.
        if (!GlobalWerkFabrik->GetClass(className))
            GlobalWerkFabrik->RegisterAct(werkKlasse<NumberBible>(className));
        if (!buildFixtureWorks(folder, QStringLiteral("Zahlen"), numberVerses(), *d, &error))
            return;
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
    }
};

NumberInstallation &numberInstallation()
{
    // Built on the first call and then shared by the tests, since building the works writes files
    // that no test here changes.
    static NumberInstallation *inst = new NumberInstallation;
    return *inst;
}

// Like Ausdruck, but over an installation with the single work 11, whose index contains numbers.
// The files are shared, while the handler is loaded anew for each test and ended after it.
class RangeOperand : public ::testing::Test {
protected:
    void SetUp() override
    {
        NumberInstallation &inst = numberInstallation();
        ASSERT_TRUE(inst.error.isEmpty()) << inst.error.toStdString();
        LoescheFehler();
        h = WerkeLaden({QStringLiteral("WortNr11=%")}, inst.paths, &inst.orders, true);
        // The searches below use slot 1 throughout, so it must be certain that work 11 and nothing
        // else was loaded there.
        ASSERT_EQ(h->AnzBib(), 1);
        ASSERT_EQ(h->BibNrAnhandUebers(1), 11);
        // A message left over from loading must not be taken for the outcome of the first search.
        LoescheFehler();
    }
    void TearDown() override
    {
        // Handler, hooks and error state are global and would otherwise reach into the next test.
        DoneBibHandler();
        resetEngineHooks();
        LoescheFehler();
    }
    std::shared_ptr<IErgebnis> suche(const QString &text)
    {
        std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
        LoescheFehler();
        h->BegriffAngabe2ListeU(text, QString(), indexBit(1), 0, 1, true, 0, *erg);
        return erg;
    }
    TBibHandler *h = nullptr;
};

// "#bereich(a-b)" gives the passages of the index words whose value as a
// number lies from a to b; a word that is no number counts 0.
TEST_F(RangeOperand, ArgumentSelectsTheIndexWordsNumberedInIt)
{
    const Set everyVerse = {"53:1:1", "53:1:2", "53:1:3", "53:1:4", "53:1:5", "53:2:1"};
    // 10-20 meets 10 and 15 in 1:2, 20 in 1:3 and 12 in 1:5, with both bounds included, as 9-9
    // shows too. Blanks around the numbers do no harm. Swapped bounds are not turned round: 20-10
    // gives nothing, and so does (10), which reads as 10 to 0. 0-0 meets the words that are no
    // numbers and therefore every verse.
    const std::vector<Fall> cases = {
        {"#bereich(10-20)", {"53:1:2", "53:1:3", "53:1:5"}},
        {"#bereich(9-9)", {"53:1:1"}},
        {"#bereich( 21 - 144 )", {"53:1:4", "53:1:5"}},
        {"#bereich(20-10)", {}},
        {"#bereich(10)", {}}, // no upper bound reads as 0
        {"#bereich(0-0)", everyVerse},
        {"#bereich(145-999)", {}},
    };
    for (const Fall &f : cases) {
        auto erg = suche(QString::fromUtf8(f.ausdruck));
        EXPECT_EQ(HoleFehler(), f.fehler)
            << f.ausdruck << " text " << GlobalFehlerText.get().toStdString();
        EXPECT_EQ(stellen(*erg), f.erwartet) << f.ausdruck;
    }
    auto erg = suche(QStringLiteral("#bereich(10-20)"));
    QStringList words;
    for (int i = 0; i < erg->GetWoerter()->Count(); ++i)
        words << erg->GetWoerter()->At(i)->Bez;
    words.sort();
    // The result lists the index words that lay in the range and not the operand. 144 is missing
    // although its verse was found, because only the 12 beside it fits.
    EXPECT_EQ(words, (QStringList{QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15"),
                                  QStringLiteral("20")}));
}

TEST(NamenlisteTabellen, LookupAndSorting)
{
    QStringList l = {QStringLiteral("Abel-Majim\tx"), QStringLiteral("abdias\ty"),
                     QStringLiteral("Abel\tz")};
    namenlisteSortieren(l);
    // Sorting ignores case, or "abdias" would come after both capital names. The shorter Abel goes
    // before Abel-Majim.
    EXPECT_EQ(l, (QStringList{QStringLiteral("abdias\ty"), QStringLiteral("Abel\tz"),
                              QStringLiteral("Abel-Majim\tx")}));
    // The lookup compares only the name in front of the tab, again without regard to case.
    EXPECT_EQ(namenlisteSuchen(l, QStringLiteral("ABEL")), 1);
    // A name that is not there gives the length of the list, here 3, and not -1. A caller has to
    // compare with the size before using the index.
    EXPECT_EQ(namenlisteSuchen(l, QStringLiteral("Zacharias")), 3);
}

} // namespace
