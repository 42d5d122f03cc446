/*
 * Checks the set operations, editing, cleaning, sorting and stored form of TOperatorenStellenListe
 * against results written in a short text notation. Strings pass through stelle() and liste(), or
 * listeU() where undefined entries are needed, into lists; the operation runs, and text() turns
 * the outcome back into the notation for comparison. Failures travel as a pending error, not as
 * return values, so tests clear it first and read it with HoleFehler() afterwards. Storing and
 * loading go through a TBibStream on an in-memory buffer, and a five-verse index serves the tests
 * in which ranges need real verse boundaries.
 */
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/verse_index.h"
#include "textengine/lists/verse_list.h"
#include "textengine/works/work_repository.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

#include <map>

namespace {

// "k:v" is book 1 of slot 1; "b.k:v" names the book; "x-y" is a range.
TStelle stelle(const QString &t)
{
    int b = 1;
    QString rest = t;
    // The book is split off before the colon is looked at: "2.1:3" gives book 2 and leaves "1:3",
    // while "1:3" keeps book 1.
    if (const int p = t.indexOf(QLatin1Char('.')); p >= 0) {
        b = t.left(p).toInt();
        rest = t.mid(p + 1);
    }
    // Both numbers must be present, since kv[1] is read without a check, and each must fit a byte
    // because of the casts.
    const QStringList kv = rest.split(QLatin1Char(':'));
    return TStelle::Create(1, uint8_t(b), uint8_t(kv[0].toInt()), uint8_t(kv[1].toInt()));
}

// A list in the notation above; "R:" in front forces range mode.
TOperatorenStellenListe liste(QString t)
{
    TOperatorenStellenListe l;
    const bool bereich = t.startsWith(QLatin1String("R:"));
    if (bereich) {
        t = t.mid(2);
        l.SetModeBereich(true);
    }
    // Skipping empty parts makes "" an empty list, and "R:" an empty list in range mode.
    for (const QString &e : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList vb = e.split(QLatin1Char('-'));
        const TStelle von = stelle(vb[0]);
        const TStelle bis = vb.size() > 1 ? stelle(vb[1]) : von;
        // With "R:" a lone verse becomes a range with equal ends, so "R:1:5" holds 1:5-1:5.
        // Without it, the first entry with a dash switches the list.
        if (bereich || vb.size() > 1) {
            l.SetModeBereich(true);
            l.PutLastBereich({von, bis});
        } else {
            l.PutLastEinzel(von);
        }
    }
    return l;
}

// The counterpart of stelle(): book 1 is left out, other books are written in front. The slot is
// not shown, so tests that depend on it compare TStelle values directly.
QString text(const TStelle &s)
{
    const QString kv = QStringLiteral("%1:%2").arg(s.K).arg(s.V);
    return s.B == 1 ? kv : QStringLiteral("%1.%2").arg(s.B).arg(kv);
}

// Reads entries through GetAlsBereich() in both modes and prints only the start in single mode.
// The prefix depends on the mode, not on the content, so an empty list in range mode gives "R:"
// and one in single mode gives "".
QString text(TOperatorenStellenListe &l)
{
    QStringList out;
    for (int i = 0; i < l.Count(); ++i) {
        const TStellenBereich r = l.GetAlsBereich(i);
        out << (l.ModeBereich() ? text(r.Von) + QLatin1Char('-') + text(r.Bis) : text(r.Von));
    }
    return (l.ModeBereich() ? QStringLiteral("R:") : QString()) + out.join(QLatin1Char(' '));
}

// A pending error outlives the test that set it, and appends and mode changes do nothing while one
// is pending. Clearing it on both sides keeps one test from emptying the lists of the next.
class VerseList : public ::testing::Test {
protected:
    void SetUp() override { LoescheFehler(); }
    void TearDown() override { LoescheFehler(); }
};

// One row of the operation tables: a is changed by op with b as operand, and erwartet is the
// text() of a afterwards. The range value reaches UndUebergreifend only; rows for other operations
// leave it 0.
struct SetCase {
    const char *op;
    const char *a;
    const char *b;
    int range;
    const char *erwartet;
};

class VerseListSetOps : public ::testing::TestWithParam<SetCase> {
protected:
    void SetUp() override { LoescheFehler(); }
    void TearDown() override { LoescheFehler(); }
};

TEST_P(VerseListSetOps, GivesTheExpectedListAndLeavesTheOperandAlone)
{
    const SetCase &c = GetParam();
    TOperatorenStellenListe a = liste(QString::fromUtf8(c.a));
    TOperatorenStellenListe b = liste(QString::fromUtf8(c.b));
    // Put in order before the copy is taken, so that the later comparison is against a sorted
    // operand: "1:3 1:2 1:9" is already 1:2 1:3 1:9 in bVorher.
    b.SetSLSorted(true);
    TOperatorenStellenListe bVorher;
    bVorher.Copy(b);

    // As a std::string the name is compared by content; == on the const char pointers would
    // compare addresses.
    const std::string op = c.op;
    if (op == "Oder")
        a.Oder(b);
    else if (op == "Und")
        a.Und(b);
    else if (op == "UndNicht")
        a.UndNicht(b);
    else if (op == "UndUebergreifend")
        a.UndUebergreifend(c.range, b);
    else
        FAIL() << "unknown operation " << op;

    EXPECT_EQ(text(a), QString::fromUtf8(c.erwartet)) << op << " " << c.a << " | " << c.b;
    EXPECT_TRUE(b.Equ(bVorher)) << "second operand changed";
    EXPECT_EQ(b.Count(), bVorher.Count());
    // Empty operands and empty results are ordinary outcomes and must not leave an error behind.
    EXPECT_EQ(HoleFehler(), 0);
}

// OR merges ranges only if they share a verse: 1:1-1:5 with 1:3-1:8 gives 1:1-1:8, but with 1:6
// two entries remain. AND yields single verses as soon as one side has them, so 1:1-1:10 with 1:3
// gives 1:3. UndUebergreifend keeps single verses of both sides that lie close enough: with range
// 2, 1:5 and 1:6 stay, 1:5 and 1:8 do not; with range 0 the same chapter is enough. AND NOT can
// split an entry: 1:1-1:10 without 1:5 leaves 1:1-1:4 and 1:6-1:10.
INSTANTIATE_TEST_SUITE_P(
    Table, VerseListSetOps,
    ::testing::Values(
        // OR
        SetCase{"Oder", "1:1-1:5", "1:3-1:8", 0, "R:1:1-1:8"},
        SetCase{"Oder", "1:1-1:5", "1:6", 0, "R:1:1-1:5 1:6-1:6"},
        SetCase{"Oder", "1:3 1:1", "1:2 1:3", 0, "1:1 1:2 1:3"},
        SetCase{"Oder", "", "1:2 1:3", 0, "1:2 1:3"}, SetCase{"Oder", "1:4", "", 0, "1:4"},
        SetCase{"Oder", "1:1-1:10", "1:2-1:3 1:9-2:1", 0, "R:1:1-2:1"},
        SetCase{"Oder", "2.1:1-2.1:3", "1:1-1:9", 0, "R:1:1-1:9 2.1:1-2.1:3"},
        // AND
        SetCase{"Und", "1:1-1:10", "1:5-1:20", 0, "R:1:5-1:10"},
        SetCase{"Und", "1:1-1:10", "1:3 2:1", 0, "1:3"},
        SetCase{"Und", "1:3 1:12 2:1", "1:1-1:10 1:20-2:4", 0, "1:3 2:1"},
        SetCase{"Und", "1:1 1:2 1:3", "1:3 1:2 1:9", 0, "1:2 1:3"},
        SetCase{"Und", "1:1-1:10 1:15-1:20", "1:5-1:17", 0, "R:1:5-1:10 1:15-1:17"},
        SetCase{"Und", "1:1 1:2", "", 0, ""}, SetCase{"Und", "", "1:1", 0, ""},
        // AND keeping neighbours
        SetCase{"UndUebergreifend", "1:5", "1:6", 2, "1:5 1:6"},
        SetCase{"UndUebergreifend", "1:5", "1:8", 2, ""},
        SetCase{"UndUebergreifend", "1:5", "1:8", 0, "1:5 1:8"},
        SetCase{"UndUebergreifend", "1:5", "2:5", 0, ""},
        SetCase{"UndUebergreifend", "1:5 1:9", "1:5", 3, "1:5"},
        SetCase{"UndUebergreifend", "1:1-1:10", "1:5-1:20", 2, "R:1:5-1:10"},
        // AND NOT
        SetCase{"UndNicht", "1:1 1:2 1:3", "1:2", 0, "1:1 1:3"},
        SetCase{"UndNicht", "1:1 1:2 1:3 2:1", "1:2-1:9", 0, "1:1 2:1"},
        SetCase{"UndNicht", "1:1-1:10", "1:5", 0, "R:1:1-1:4 1:6-1:10"},
        SetCase{"UndNicht", "1:1-1:10", "1:1-1:3 1:9-1:12", 0, "R:1:4-1:8"},
        SetCase{"UndNicht", "1:1-1:10", "1:1-1:10", 0, "R:"},
        SetCase{"UndNicht", "1:1-1:10", "2:1", 0, "R:1:1-1:10"},
        SetCase{"UndNicht", "1:1", "", 0, "1:1"}));

// AND on single verses: duplicates, chapters and verses above 127, lists
// that share nothing, books far apart.
INSTANTIATE_TEST_SUITE_P(
    UndEdges, VerseListSetOps,
    ::testing::Values(SetCase{"Und", "1:2 1:2 1:3", "1:2", 0, "1:2"},
                      SetCase{"Und", "1:2 1:2", "1:2 1:2", 0, "1:2 1:2"},
                      SetCase{"Und", "1:1 1:200 1:100", "1:200 1:100", 0, "1:100 1:200"},
                      SetCase{"Und", "200:1 129:255 1:255", "129:255 200:1 2:1", 0,
                              "129:255 200:1"},
                      SetCase{"Und", "1:1 1:3 1:5 1:7", "1:2 1:4 1:6", 0, ""},
                      SetCase{"Und", "1:7 1:1", "1:1 1:7", 0, "1:1 1:7"},
                      SetCase{"Und", "250.1:1 1:1", "250.1:1", 0, "250.1:1"},
                      SetCase{"Und", "2.1:1 1.2:1", "1.2:1 2.1:1", 0, "2:1 2.1:1"},
                      SetCase{"Und", "1.3:1 2.1:3", "1.1:3 2.3:1", 0, ""},
                      SetCase{"Und", "1:9", "1:1 1:2 1:3 1:9", 0, "1:9"}));

// After sorting, 1:4-1:6 shares verses 4 and 5 with 1:1-1:5, and 1:6-1:8 shares verse 6 with the
// result, which gives 1:1-1:8. 2:1-2:2 shares nothing and stays apart. In single mode the same
// call drops duplicates.
TEST_F(VerseList, CleaningMergesOnlyRangesThatShareAVerse)
{
    TOperatorenStellenListe l = liste(QStringLiteral("1:6-1:8 1:1-1:5 1:4-1:6 2:1-2:2"));
    l.Bereinigen();
    EXPECT_EQ(text(l), QStringLiteral("R:1:1-1:8 2:1-2:2"));
    TOperatorenStellenListe s = liste(QStringLiteral("1:2 1:1 1:2 1:3 1:1"));
    s.Bereinigen();
    EXPECT_EQ(text(s), QStringLiteral("1:1 1:2 1:3"));
    EXPECT_TRUE(s.SLSorted());
}

// In range mode the answer tells start, inside or end of the entry. A hit in a list of single
// verses is einzel, although start and end coincide there.
TEST_F(VerseList, ContainsAMETellsWhereInAnEntryAPassageLies)
{
    TOperatorenStellenListe l = liste(QStringLiteral("1:1-1:10"));
    EXPECT_EQ(l.ContainsAME(stelle("1:5")), mitte);
    EXPECT_EQ(l.ContainsAME(stelle("1:1")), anfang);
    EXPECT_EQ(l.ContainsAME(stelle("1:10")), ende);
    EXPECT_EQ(l.ContainsAME(stelle("1:11")), nicht);
    TOperatorenStellenListe e = liste(QStringLiteral("1:5"));
    EXPECT_EQ(e.ContainsAME(stelle("1:5")), einzel);
}

TEST_F(VerseList, AddingToASortedListOrsAndToAnUnsortedListAppends)
{
    TOperatorenStellenListe l = liste(QStringLiteral("1:3 1:1"));
    l.StelleDazu(stelle("1:2"));
    EXPECT_EQ(text(l), QStringLiteral("1:3 1:1 1:2"));
    // Sorts the entries as well as setting the flag. From here on StelleDazu() merges, so the
    // second 1:2 coincides with the one already there instead of being appended.
    l.SetSLSorted(true);
    l.StelleDazu(stelle("1:2"));
    EXPECT_EQ(text(l), QStringLiteral("1:1 1:2 1:3"));
    // Toggles the verse: present it is removed, absent it is inserted in its place, so two calls
    // restore the list.
    l.StelleInvertieren(stelle("1:2"));
    EXPECT_EQ(text(l), QStringLiteral("1:1 1:3"));
    l.StelleInvertieren(stelle("1:2"));
    EXPECT_EQ(text(l), QStringLiteral("1:1 1:2 1:3"));
    // A true range turns the whole list to range mode. 1:3-1:7 shares 1:3 with the existing entry
    // and absorbs it, while 1:2 only adjoins and stays separate.
    l.StelleBereichDazu({stelle("1:3"), stelle("1:7")});
    EXPECT_EQ(text(l), QStringLiteral("R:1:1-1:1 1:2-1:2 1:3-1:7"));
}

TEST_F(VerseList, AppendingOutOfOrderEndsTheSortedState)
{
    TOperatorenStellenListe l = liste(QStringLiteral("1:5"));
    l.SetSLSorted(true);
    // Appending does not look for the right place; 1:1 after 1:5 breaks the order, so the flag has
    // to fall with it.
    l.PutLastEinzel(stelle("1:1"));
    EXPECT_FALSE(l.SLSorted());
    // The set operation therefore sorts before it merges.
    TOperatorenStellenListe b = liste(QStringLiteral("1:1"));
    // A merge walking both lists in order would meet 1:5 first and could pass over the 1:1 behind
    // it, hence the sort beforehand.
    l.Und(b);
    EXPECT_EQ(text(l), QStringLiteral("1:1"));

    TOperatorenStellenListe p = liste(QStringLiteral("1:5"));
    p.SetSLSorted(true);
    // Unlike PutLastEinzel() above, this call inserts at the sorted position, so the flag
    // survives. The existing 1:5 becomes 1:5-1:5 because the new entry needs range mode.
    p.PutBereich({stelle("1:1"), stelle("1:2")});
    EXPECT_TRUE(p.SLSorted());
    EXPECT_EQ(text(p), QStringLiteral("R:1:1-1:2 1:5-1:5"));
}

// Equal ends are kept as a single verse as long as the list is in single mode. The first call with
// different ends converts the earlier entries too, so 1:2 becomes 1:2-1:2.
TEST_F(VerseList, PutVonBisSSortsAndSwitchesToRangesWhenNeeded)
{
    TOperatorenStellenListe l;
    l.PutVonBisS(stelle("1:9"), stelle("1:9"));
    l.PutVonBisS(stelle("1:2"), stelle("1:2"));
    EXPECT_EQ(text(l), QStringLiteral("1:2 1:9"));
    l.PutVonBisS(stelle("1:4"), stelle("1:6"));
    EXPECT_EQ(text(l), QStringLiteral("R:1:2-1:2 1:4-1:6 1:9-1:9"));
}

TEST_F(VerseList, ReadingPastTheEndIsErrorTwelveAndTheUndefinedRange)
{
    TOperatorenStellenListe l = liste(QStringLiteral("1:1"));
    TStellenBereich sb;
    // Index 1 is one past the only entry. The output parameter is still written, with the
    // undefined range, so a caller never sees an old value there.
    l.GetBereich(sb, 1);
    EXPECT_TRUE(sb.IstUndefiniert());
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    LoescheFehler();
    TOperatorenStellenListe leer;
    // On an empty list GetAlsBereich() gives the undefined range without setting an error, unlike
    // GetBereich() past the end.
    EXPECT_TRUE(leer.GetAlsBereich(0).IstUndefiniert());
    EXPECT_EQ(HoleFehler(), 0);
}

// Both calls do nothing while an error is pending: no entry is added and the mode stays single.
// Code that fills a list must therefore deal with an earlier error first, or the entries are
// silently missing.
TEST_F(VerseList, AppendsAndModeChangesWaitWhileAnErrorIsPending)
{
    TOperatorenStellenListe l;
    SetzeFehler(feDateiFehlt);
    l.PutVonBisS(stelle("1:1"), stelle("1:2"));
    l.SetModeBereich(true);
    EXPECT_EQ(l.Count(), 0);
    EXPECT_FALSE(l.ModeBereich());
}

TEST_F(VerseList, Triple2ListKeepsEmptyTriplesAsZeroBytes)
{
    // Three bytes per triple in the order book, chapter, verse; the slot comes from the first
    // argument. The middle triple is all zero, the last has only a zero chapter.
    const uint8_t feld[] = {43, 3, 16, 0, 0, 0, 1, 0, 2};
    TOperatorenStellenListe l;
    SetzeFehler(feDateiFehlt);
    // Clears the pending error before filling, otherwise the appends would be ignored. An all-zero
    // triple gets slot 0 too and keeps its position in the list, while {1, 0, 2} counts as a
    // passage and gets slot 7.
    l.Triple2List(7, 3, feld);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.GetAlsEinzel(0), TStelle::Create(7, 43, 3, 16));
    EXPECT_EQ(l.GetAlsEinzel(1), TStelle::Create(0, 0, 0, 0));
    EXPECT_EQ(l.GetAlsEinzel(2), TStelle::Create(7, 1, 0, 2));
    l.ChangeUebers(9);
    EXPECT_EQ(l.GetAlsEinzel(0).U, 9);
}

TEST_F(VerseList, RangesWithoutAnIndexStayRangesWhenSwitchedToSingleVerses)
{
    TOperatorenStellenListe l = liste(QStringLiteral("1:1-1:3"));
    // Without an index the list cannot know which verses lie between the two ends, so a filled
    // list refuses the change and stays in range mode. An empty list has nothing to expand and can
    // switch freely.
    l.SetModeBereich(false);
    EXPECT_TRUE(l.ModeBereich());
    TOperatorenStellenListe leer;
    leer.SetModeBereich(true);
    leer.SetModeBereich(false);
    EXPECT_FALSE(leer.ModeBereich());
}

// A verse index over chapter 1 with verses 1..3 and chapter 2 with 1..2.
class KleinerIndex : public TPrimBAX {
public:
    // In ascending order, since the stepping methods move by position: after 1:3 comes 2:1.
    std::vector<TStelle> verse{TStelle::Create(1, 1, 1, 1), TStelle::Create(1, 1, 1, 2),
                               TStelle::Create(1, 1, 1, 3), TStelle::Create(1, 1, 2, 1),
                               TStelle::Create(1, 1, 2, 2)};
    // Stays between 0 and verse.size() - 1, as it is only set to a position found or moved after a
    // check; GetStelle() relies on that.
    size_t akt = 0;
    TStelle GetStelle() const override { return verse[akt]; }
    // Accepts only verses that exist in the table. For any other, such as 1:4, the position stays
    // where it was and the error is set.
    void SetStelle(const TStelle &St) override
    {
        for (size_t i = 0; i < verse.size(); ++i)
            if (verse[i] == St) {
                akt = i;
                return;
            }
        SetzeFehler(feVersZuGross);
    }
    // At the last verse the position is kept and the error tells the caller that the walk is over;
    // PrevStelle() does the same at the first verse.
    void NextStelle() override
    {
        if (akt + 1 < verse.size())
            ++akt;
        else
            SetzeFehler(feKeinWeiteres);
    }
    void PrevStelle() override
    {
        if (akt > 0)
            --akt;
        else
            SetzeFehler(feKeinWeiteres);
    }
};

TEST_F(VerseList, WithAnIndexRangesExpandAndCutAtRealVerses)
{
    // Declared before the lists, which get only its address, so that it outlives them.
    KleinerIndex bax;
    TOperatorenStellenListe l = liste(QStringLiteral("1:2-2:2"));
    l.Bax = &bax;
    // The index has to be attached before this call. The walk from 1:2 crosses the chapter end
    // after 1:3, the last verse of chapter 1, and goes on with 2:1.
    l.SetModeBereich(false);
    EXPECT_EQ(text(l), QStringLiteral("1:2 1:3 2:1 2:2"));

    TOperatorenStellenListe r = liste(QStringLiteral("1:1-2:2"));
    r.Bax = &bax;
    TOperatorenStellenListe weg = liste(QStringLiteral("2:1"));
    // The cut needs the real neighbours of 2:1. The verse before it is 1:3, which plain arithmetic
    // on the verse number could not give, and the one after it is 2:2. The remainder 2:2 is a
    // range with equal ends.
    r.UndNicht(weg);
    EXPECT_EQ(text(r), QStringLiteral("R:1:1-1:3 2:2-2:2"));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(VerseList, StoredFormIsByteExactAndKeepsTheRawSlot)
{
    TOperatorenStellenListe l;
    l.PutLastEinzel(TStelle::Create(1, 53, 3, 16));
    l.PutLastEinzel(TStelle::Create(1, 53, 3, 17));
    QByteArray daten;
    QBuffer dev(&daten);
    dev.open(QIODevice::WriteOnly);
    TBibStream s(&dev, nullptr, rwdWrite);
    // Opening the stream for writing has already put a signature into the buffer, so the list's
    // own bytes start here and not at 0.
    const qint64 start = dev.pos();
    l.Store(s);
    // The header takes eight bytes: the mode in byte 0 and the count from byte 2 on, low byte
    // first. Each verse follows as slot, book, chapter, verse, so 53, 3, 16 in slot 1 is 01 35 03
    // 10 in hex.
    EXPECT_EQ(daten.mid(start).toHex(), QByteArray("0000020000000000"
                                                   "01350310"
                                                   "01350311"));

    TOperatorenStellenListe r = liste(QStringLiteral("1:1-1:2"));
    const qint64 start2 = dev.pos();
    r.Store(s);
    // Mode byte 1 marks ranges, and the count is in entries, not verses: one range, stored as
    // start and end in eight bytes.
    EXPECT_EQ(daten.mid(start2).toHex(), QByteArray("0100010000000000"
                                                    "0101010101010102"));
}

// Returns the whole stream including the signature in front, so offsets into the list's bytes
// begin at 33. An error raised by Store() stays pending for the caller to check.
QByteArray gespeichert(TOperatorenStellenListe &l)
{
    QByteArray daten;
    QBuffer dev(&daten);
    dev.open(QIODevice::WriteOnly);
    TBibStream s(&dev, nullptr, rwdWrite);
    l.Store(s);
    return daten;
}

// Reads a complete stream as returned by gespeichert(). Without a repository the stream gets an
// empty pointer. A load error stays pending, and the list keeps what was read up to then.
void laden(TOperatorenStellenListe &l, const QByteArray &daten,
           std::shared_ptr<IWerkRepository> repo = {})
{
    // QBuffer wants a pointer to a byte array it may change, so it works on a copy and the
    // caller's data stays const.
    QByteArray kopie = daten;
    QBuffer dev(&kopie);
    dev.open(QIODevice::ReadOnly);
    TBibStream s(&dev, std::move(repo), rwdRead);
    l.Load(s);
}

TEST_F(VerseList, LoadReadsBackWhatStoreWrote)
{
    TOperatorenStellenListe l = liste(QStringLiteral("1:1-1:5 2:1-3:4"));
    TOperatorenStellenListe r;
    laden(r, gespeichert(l));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(r.Equ(l));
    EXPECT_TRUE(r.ModeBereich());
}

TEST_F(VerseList, LoadChecksTheStreamAgainstTheHeader)
{
    TOperatorenStellenListe l = liste(QStringLiteral("1:1 1:2"));
    QByteArray daten = gespeichert(l);

    struct Fall {
        QByteArray daten;
        int fehler;
        int anzahl;
    };
    QByteArray dreiStattZwei = daten;
    // The low byte of the count now says 3 while two verses follow. The two complete entries are
    // kept and the missing third is reported.
    dreiStattZwei[33 + 2] = 3;
    // Cuts the header after five of its eight bytes, so no entry can be read.
    QByteArray kopfKurz = daten.left(33 + 5);
    QByteArray modusDefekt = daten;
    // The mode byte may be 0 or 1; any other value makes the data defective, and nothing is
    // loaded.
    modusDefekt[33] = 7;
    QByteArray riesig = daten.left(33);
    // Announces 65535 entries with no data behind the header. The count alone must not create
    // entries, so the list has to stay empty.
    riesig += QByteArray::fromHex("0000ffff00000000");
    const Fall faelle[] = {{dreiStattZwei, feLesefehler, 2},
                           {kopfKurz, feLesefehler, 0},
                           {modusDefekt, feDateiDefekt, 0},
                           {riesig, feLesefehler, 0}};
    for (const Fall &f : faelle) {
        // Otherwise the error of one row would still be pending in the next and be taken for its
        // result.
        LoescheFehler();
        TOperatorenStellenListe r;
        laden(r, f.daten);
        EXPECT_EQ(HoleFehler(), f.fehler) << f.daten.toHex().constData();
        EXPECT_EQ(r.Count(), f.anzahl) << f.daten.toHex().constData();
    }
}

TEST_F(VerseList, LoadKeepsTheStoredSlotsAlsoOfAWorkNoLongerLoaded)
{
    TOperatorenStellenListe l = liste(QStringLiteral("1:1 1:2"));
    const QByteArray daten = gespeichert(l);
    auto repo = NeuesWerkRepository();
    repo->Add(0, 0);
    TOperatorenStellenListe r;
    // Even with a repository given, the slot byte is taken from the stream as it stands: both
    // verses come back with slot 1.
    laden(r, daten, repo);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(r.Equ(l));
    EXPECT_EQ(r.GetAlsEinzel(1), TStelle::Create(1, 1, 1, 2));
}

TEST_F(VerseList, StoringMoreThan65535EntriesIsRefused)
{
    TOperatorenStellenListe l;
    // One entry more than the two-byte count can express. Chapter and verse are the high and low
    // byte of i, so every entry differs, the last being 255:255; the book stays 1 because i /
    // 65536 is 0 throughout.
    for (int i = 0; i < 65536; ++i)
        l.PutLastEinzel(
            TStelle::Create(1, uint8_t(1 + i / 65536), uint8_t(i / 256), uint8_t(i % 256)));
    const QByteArray daten = gespeichert(l);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    // The count is checked before the header is written, so a refused list leaves no partial
    // record in the stream.
    EXPECT_EQ(daten.size(), 33); // the signature alone
}

TEST_F(VerseList, CopyAndAppendKeepModesApart)
{
    TOperatorenStellenListe a = liste(QStringLiteral("1:1"));
    TOperatorenStellenListe b = liste(QStringLiteral("2:1-2:3"));
    // The target takes on range mode because the appended list needs it, and its own 1:1 becomes
    // 1:1-1:1.
    a.StellenAnhaengen(b);
    EXPECT_EQ(text(a), QStringLiteral("R:1:1-1:1 2:1-2:3"));
    TOperatorenStellenListe c;
    c.Copy(a);
    EXPECT_TRUE(c.Equ(a));
    EXPECT_TRUE(c.ModeBereich());
    // Also resets the mode, so the list can be refilled with single verses.
    c.FreeAll();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_FALSE(c.ModeBereich());
}

} // namespace

namespace {

TEST(VerseListOrder, EntriesChangedInPlaceAreSortedAgainBeforeAMerge)
{
    // Plain TEST cases have no fixture to clear the error, so they do it themselves.
    LoescheFehler();
    TOperatorenStellenListe l;
    l.PutVonBisS(TStelle::Create(1, 5, 1, 1), TStelle::Create(1, 5, 1, 1));
    l.PutVonBisS(TStelle::Create(2, 1, 1, 1), TStelle::Create(2, 1, 1, 1));
    ASSERT_TRUE(l.SLSorted());
    // The slot ranks above the book, so 1:5:1:1 before 2:1:1:1 was in order. With both in slot 3
    // the books decide, and 5 before 1 is wrong although the list was marked sorted. Und() must
    // notice this or it would miss 3:1:1:1.
    l.ChangeUebers(3); // now 3:5:1:1 before 3:1:1:1
    TOperatorenStellenListe b(TStelle::Create(3, 1, 1, 1));
    l.Und(b);
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(l.GetAlsEinzel(0), TStelle::Create(3, 1, 1, 1));
}

} // namespace

namespace {

// Like liste() above; "u" is the undefined passage.
TOperatorenStellenListe listeU(QString t)
{
    TOperatorenStellenListe l;
    if (t.startsWith(QLatin1String("R:"))) {
        t = t.mid(2);
        l.SetModeBereich(true);
    }
    for (const QString &e : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (e == QLatin1String("u")) {
            // Goes in as a range in single mode too, so that undefined entries can stand in either
            // kind of list.
            l.PutLastBereich(kStellenBereichUndefiniert);
            continue;
        }
        const QStringList vb = e.split(QLatin1Char('-'));
        const TStelle von = stelle(vb[0]);
        // Only "R:" selects range mode here. A lone verse is put as a range with equal ends and
        // comes out of a single-mode list as a single verse again.
        l.PutLastBereich({von, vb.size() > 1 ? stelle(vb[1]) : von});
    }
    return l;
}

// Input for listeU() and the expected text() after cleaning.
struct ListCase {
    const char *vorher;
    const char *nachher;
};

class VerseListCleaning : public ::testing::TestWithParam<ListCase> {
protected:
    void SetUp() override { LoescheFehler(); }
    void TearDown() override { LoescheFehler(); }
};

TEST_P(VerseListCleaning, GivesTheSortedMergedListWithoutUndefinedEntries)
{
    TOperatorenStellenListe l = listeU(QString::fromUtf8(GetParam().vorher));
    l.Bereinigen();
    EXPECT_EQ(text(l), QString::fromUtf8(GetParam().nachher)) << GetParam().vorher;
    // The flag must be set in every case, including a list that ends up empty.
    EXPECT_TRUE(l.SLSorted());
    EXPECT_EQ(HoleFehler(), 0);
    // Cleaning a clean list changes nothing.
    TOperatorenStellenListe nochmal;
    nochmal.Copy(l);
    nochmal.Bereinigen();
    EXPECT_TRUE(nochmal.Equ(l)) << GetParam().vorher;
    if (l.Count() > 0) { // an empty copy need not keep the range mode
        EXPECT_EQ(text(nochmal), text(l));
    }
}

// A merged range keeps the larger end: in 1:1-1:9 1:2-1:3 1:8-2:4 the inner 1:2-1:3 must not
// shorten the first, and the third then extends it to 2:4. Undefined entries vanish wherever they
// stand, and a list of nothing else becomes empty but keeps its mode, so "R:u" gives "R:". Numbers
// above 127 sort as unsigned: 1:5, 1:129, 1:200.
INSTANTIATE_TEST_SUITE_P(
    Table, VerseListCleaning,
    ::testing::Values(
        // single verses
        ListCase{"", ""}, ListCase{"1:1", "1:1"}, ListCase{"1:1 1:2 1:3", "1:1 1:2 1:3"},
        ListCase{"1:3 1:1 1:2", "1:1 1:2 1:3"}, ListCase{"1:2 1:2 1:1 1:2 1:1", "1:1 1:2"},
        ListCase{"1:5 1:5", "1:5"}, ListCase{"1:1 1:1 1:2 1:3 1:3", "1:1 1:2 1:3"},
        ListCase{"2.1:1 1:5 1:5 1:200 1:129", "1:5 1:129 1:200 2.1:1"},
        ListCase{"1:2 u 1:1", "1:1 1:2"}, ListCase{"1:1 1:2 u", "1:1 1:2"},
        ListCase{"u 1:1", "1:1"}, ListCase{"u", ""}, ListCase{"u u", ""},
        ListCase{"u 1:4 u 1:4 u", "1:4"},
        // ranges: merged only when they share a verse
        ListCase{"R:1:1-1:3 1:4-1:6", "R:1:1-1:3 1:4-1:6"},
        ListCase{"R:1:1-1:5 1:5-1:7", "R:1:1-1:7"}, ListCase{"R:1:1-1:10 1:2-1:3", "R:1:1-1:10"},
        ListCase{"R:1:4-1:6 1:1-1:2 1:2-1:4", "R:1:1-1:6"},
        ListCase{"R:1:1-1:3 1:1-1:3", "R:1:1-1:3"}, ListCase{"R:1:1-1:1", "R:1:1-1:1"},
        ListCase{"R:1:1-1:9 1:2-1:3 1:8-2:4 3:1-3:2", "R:1:1-2:4 3:1-3:2"},
        ListCase{"R:2.1:1-2.1:3 1:1-1:9 u", "R:1:1-1:9 2.1:1-2.1:3"},
        ListCase{"R:u 1:1-1:2", "R:1:1-1:2"}, ListCase{"R:u", "R:"}));

TEST(VerseListCleaningState, CleanListsAreMarkedSortedAndKeepTheirEntries)
{
    LoescheFehler();
    // A clean list without the flag gets it.
    TOperatorenStellenListe l = listeU(QStringLiteral("1:3 1:1"));
    ASSERT_FALSE(l.SLSorted());
    // Overwriting the two entries in place brings them into order without anything setting the
    // flag.
    l.PutAlsEinzel(0, stelle(QStringLiteral("1:1")));
    l.PutAlsEinzel(1, stelle(QStringLiteral("1:3")));
    l.Bereinigen();
    EXPECT_TRUE(l.SLSorted());
    EXPECT_EQ(text(l), QStringLiteral("1:1 1:3"));
    // An entry written in place behind the flag is put in order again.
    l.PutAlsEinzel(0, stelle(QStringLiteral("1:9")));
    l.Bereinigen();
    EXPECT_EQ(text(l), QStringLiteral("1:3 1:9"));
    EXPECT_EQ(HoleFehler(), 0);
}

// Rows with flagVorher must have their entries in ascending order, since an append out of order
// clears the flag and the test stops at its assertion.
struct SortCase {
    const char *vorher;
    bool flagVorher; // the list's flag before, set by hand
    const char *nachher;
};

class VerseListSorting : public ::testing::TestWithParam<SortCase> {
protected:
    void SetUp() override { LoescheFehler(); }
    void TearDown() override { LoescheFehler(); }
};

TEST_P(VerseListSorting, SettingTheFlagPutsTheEntriesInOrder)
{
    const SortCase &c = GetParam();
    TOperatorenStellenListe l = listeU(QString::fromUtf8(c.vorher));
    if (c.flagVorher) {
        // The flag set on the empty list stays set while appends come in order.
        TOperatorenStellenListe m;
        // The mode is set while the list is still empty, so that the ranges below are stored as
        // ranges.
        m.SetModeBereich(l.ModeBereich());
        m.SetSLSorted(true);
        for (int i = 0; i < l.Count(); ++i)
            m.PutLastBereich(*l.ItemAddrStelleBereich(i));
        ASSERT_TRUE(m.SLSorted());
        ASSERT_EQ(m.Count(), l.Count());
        l.Copy(m);
        ASSERT_EQ(text(l), text(m));
    }
    l.SetSLSorted(true);
    EXPECT_TRUE(l.SLSorted());
    EXPECT_EQ(text(l), QString::fromUtf8(c.nachher)) << c.vorher;
    EXPECT_EQ(HoleFehler(), 0);
}

// Sorting alone keeps every entry: duplicates such as 1:2 1:2 remain and ranges are not merged,
// which is left to Bereinigen(). An undefined entry also stays and comes last, printed as
// 255.255:255.
INSTANTIATE_TEST_SUITE_P(
    Table, VerseListSorting,
    ::testing::Values(SortCase{"", false, ""}, SortCase{"1:1 1:2 1:3", false, "1:1 1:2 1:3"},
                      SortCase{"1:1 1:2 1:3", true, "1:1 1:2 1:3"},
                      SortCase{"1:3 1:1 1:2", false, "1:1 1:2 1:3"},
                      SortCase{"1:2 1:2 1:1", false, "1:1 1:2 1:2"},
                      SortCase{"1:1 1:1 1:2", false, "1:1 1:1 1:2"},
                      SortCase{"1:200 1:100 2.1:1 1:129", false, "1:100 1:129 1:200 2.1:1"},
                      SortCase{"u 1:5 1:4", false, "1:4 1:5 255.255:255"},
                      SortCase{"R:1:4-1:6 1:1-1:2 3:1-3:9", false, "R:1:1-1:2 1:4-1:6 3:1-3:9"},
                      SortCase{"R:1:1-1:2 1:4-1:6", true, "R:1:1-1:2 1:4-1:6"}));

TEST(VerseListSortingState, InPlaceChangesAndEqualStartsAreSortedAgain)
{
    LoescheFehler();
    // Behind a set flag, an entry written in place out of order.
    TOperatorenStellenListe l = listeU(QStringLiteral("1:1 1:2 1:3 1:4"));
    l.SetSLSorted(true);
    l.PutAlsEinzel(1, stelle(QStringLiteral("1:9")));
    // The flag is already set, yet the call still has to check the entries, which are now 1:1 1:9
    // 1:3 1:4.
    l.SetSLSorted(true);
    EXPECT_EQ(text(l), QStringLiteral("1:1 1:3 1:4 1:9"));

    // Ranges with the same start and different ends: ordered by their start,
    // none lost.
    TOperatorenStellenListe r = listeU(QStringLiteral("R:1:5-1:9 1:1-1:7 1:1-1:3 1:5-1:6"));
    r.SetSLSorted(true);
    ASSERT_EQ(r.Count(), 4);
    std::vector<QString> enden;
    for (int i = 0; i < r.Count(); ++i)
        enden.push_back(text(r.GetAlsBereich(i).Von) + QLatin1Char('-')
                        + text(r.GetAlsBereich(i).Bis));
    // The order among ranges with the same start is left open, so only the starts are checked by
    // position. The full texts are then sorted and compared to show that all four ranges survived.
    EXPECT_EQ(enden[0].left(4), QStringLiteral("1:1-"));
    EXPECT_EQ(enden[1].left(4), QStringLiteral("1:1-"));
    EXPECT_EQ(enden[2].left(4), QStringLiteral("1:5-"));
    EXPECT_EQ(enden[3].left(4), QStringLiteral("1:5-"));
    std::sort(enden.begin(), enden.end());
    EXPECT_EQ(enden, (std::vector<QString>{QStringLiteral("1:1-1:3"), QStringLiteral("1:1-1:7"),
                                           QStringLiteral("1:5-1:6"), QStringLiteral("1:5-1:9")}));

    // Clearing the flag leaves the entries alone.
    TOperatorenStellenListe u = listeU(QStringLiteral("1:3 1:1"));
    u.SetSLSorted(false);
    EXPECT_FALSE(u.SLSorted());
    EXPECT_EQ(text(u), QStringLiteral("1:3 1:1"));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST(VerseListUndefined, OnlyWhollyUndefinedStartsAreDeleted)
{
    LoescheFehler();
    TOperatorenStellenListe l;
    l.SetModeBereich(true);
    // This and the next two passages share some bytes with the undefined one but not all. A test
    // on fewer than all four bytes could delete one of them by mistake.
    const TStelle ganzesBuch = TStelle::Create(1, 4, 255, 255);
    const TStelle fastUndefiniert = TStelle::Create(255, 255, 255, 254);
    const TStelle andererSlot = TStelle::Create(255, 1, 1, 1);
    const TStelle a = stelle(QStringLiteral("1:1"));
    l.PutLastBereich(kStellenBereichUndefiniert);
    l.PutLastBereich({a, a});
    l.PutLastBereich({kStelleUndefiniert, a}); // the start decides
    l.PutLastBereich({ganzesBuch, ganzesBuch});
    l.PutLastBereich(kStellenBereichUndefiniert);
    l.PutLastBereich({fastUndefiniert, fastUndefiniert});
    l.PutLastBereich({andererSlot, andererSlot});
    l.PutLastBereich({a, kStelleUndefiniert});
    l.PutLastBereich(kStellenBereichUndefiniert);
    // Of nine entries, the four with an undefined start go: three wholly undefined ones and the
    // one ending in a. The other five keep their order, including the last, whose end alone is
    // undefined.
    l.UndefinierteLoeschen();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l.GetAlsBereich(0).Von, a);
    EXPECT_EQ(l.GetAlsBereich(1).Von, ganzesBuch);
    EXPECT_EQ(l.GetAlsBereich(2).Von, fastUndefiniert);
    EXPECT_EQ(l.GetAlsBereich(3).Von, andererSlot);
    EXPECT_EQ(l.GetAlsBereich(4).Von, a);
    EXPECT_EQ(l.GetAlsBereich(4).Bis, kStelleUndefiniert);

    TOperatorenStellenListe leer;
    leer.UndefinierteLoeschen();
    EXPECT_EQ(leer.Count(), 0);
    TOperatorenStellenListe nurUndefiniert = listeU(QStringLiteral("u u u"));
    nurUndefiniert.UndefinierteLoeschen();
    EXPECT_EQ(nurUndefiniert.Count(), 0);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST(VerseListUnd, WithItselfAndAcrossWorkSlots)
{
    LoescheFehler();
    TOperatorenStellenListe l = listeU(QStringLiteral("1:3 1:1 1:1"));
    // Target and operand are the same object, so the result must not overwrite entries that are
    // still to be read. Duplicates on the left side stay: 1:1 occurs twice in the result.
    l.Und(l);
    EXPECT_EQ(text(l), QStringLiteral("1:1 1:1 1:3"));

    // The work slot orders first: 2:1:1:1 comes after 1:9:9:9.
    TOperatorenStellenListe x;
    for (const TStelle &s :
         {TStelle::Create(2, 1, 1, 1), TStelle::Create(1, 9, 9, 9), TStelle::Create(1, 1, 1, 1)})
        x.PutLastEinzel(s);
    TOperatorenStellenListe y;
    for (const TStelle &s :
         {TStelle::Create(1, 9, 9, 9), TStelle::Create(2, 1, 1, 1), TStelle::Create(3, 1, 1, 1)})
        y.PutLastEinzel(s);
    // Both lists arrive unsorted or with a partner missing: x starts with slot 2, and 1:1:1:1 and
    // 3:1:1:1 occur on one side only. The result is in slot order and marked as sorted.
    x.Und(y);
    ASSERT_EQ(x.Count(), 2);
    EXPECT_EQ(x.GetAlsEinzel(0), TStelle::Create(1, 9, 9, 9));
    EXPECT_EQ(x.GetAlsEinzel(1), TStelle::Create(2, 1, 1, 1));
    EXPECT_TRUE(x.SLSorted());
    EXPECT_EQ(HoleFehler(), 0);
}

} // namespace
