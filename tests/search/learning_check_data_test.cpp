// The learning check's question file, selection and results file.
#include "search/learning_check_data.h"

#include "core/vocabulary/last_error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

// The maximum that cuts nothing off, as no selection can be that long.
constexpr int kOhneMax = std::numeric_limits<int>::max();

// Has to return void for ASSERT_TRUE to compile. A failure leaves this helper but does not stop
// the calling test. Truncate lets a second call replace the content.
void schreibeDatei(const QString &Pfad, const QString &Text)
{
    QFile f(Pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // With a byte-order mark: without one the file is read as ANSI text.
    f.write("\xEF\xBB\xBF" + Text.toUtf8());
}

// A file that cannot be opened gives an empty string, so a contains() check on it fails in the
// ordinary way.
QString leseDatei(const QString &Pfad)
{
    QFile f(Pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Sections of the given sizes; every question gets the level the callback names.
QString fragedatei(const std::vector<int> &Groessen, const std::function<int(int, int)> &Level)
{
    // Sizes {5, 10} give "001=5|Abschnitt 1" and "002=10|Abschnitt 2". The keys are padded to
    // three digits, as the section headings further down are.
    QString s = QStringLiteral("[Abschnitte]\n");
    for (size_t i = 0; i < Groessen.size(); ++i)
        s += QStringLiteral("%1=%2|Abschnitt %3\n")
                 .arg(i + 1, 3, 10, QLatin1Char('0'))
                 .arg(Groessen[i])
                 .arg(i + 1);
    // Section and question numbers start at 1, also for the callback. %2 occurs twice in the
    // pattern and both places get the same padded text, so question 10 of section 2 is headed
    // [Frage002-010] and asks "Frage 010".
    for (size_t i = 0; i < Groessen.size(); ++i)
        for (int j = 1; j <= Groessen[i]; ++j)
            s += QStringLiteral("[Frage%1-%2]\nLevel=%3\nTyp=1\nF=Frage %2\nA=a|ja|nein\n")
                     .arg(i + 1, 3, 10, QLatin1Char('0'))
                     .arg(j, 3, 10, QLatin1Char('0'))
                     .arg(Level(int(i) + 1, j));
    return s;
}

class LearningCheckData : public ::testing::Test {
protected:
    // The last error is shared state, so it is cleared here; otherwise a test could see one left
    // by an earlier test. Neither file is created yet, which the missing-file test relies on.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        daten = dir.filePath(QStringLiteral("test.lzk"));
        ergebnisse = dir.filePath(QStringLiteral("lzk.ini"));
        LoescheFehler();
    }
    // Section, question and seed are set before LeseDaten, so that reading starts from them. The
    // paths are taken at the time of the call: a test that wants another results file has to
    // change the member first. The fixed seed makes shuffles repeatable.
    std::unique_ptr<TLernzielkontrolleDaten> oeffne(int Abschnitt = 1, int Frage = 0)
    {
        auto d = std::make_unique<TLernzielkontrolleDaten>(daten, ergebnisse);
        d->AufrufAbschnitt = Abschnitt;
        d->AufrufFrage = Frage;
        d->Zufall.seed(7);
        d->LeseDaten();
        return d;
    }
    QTemporaryDir dir;
    QString daten;
    QString ergebnisse;
};

TEST(LearningCheckIds, SectionIsTheLowByte)
{
    const TFrageID id{3, 12};
    // The question goes into the high byte: 3 + 12 * 256 = 3075. A default id gives 0, the value
    // that stands for the note.
    EXPECT_EQ(id.AlsWort(), 3 | (12 << 8));
    EXPECT_EQ(TFrageID::AusWort(id.AlsWort()), id);
    EXPECT_EQ(TFrageID{}.AlsWort(), 0);
}

TEST(LearningCheckIds, ListGrowsOnSetAndReadsNoteBeyondItsEnd)
{
    TFragenIdListe l;
    // Setting index 3 in an empty list makes it four long and fills 0 to 2 with default ids.
    // Reading outside the list, below zero as well, gives the same default id and does not grow
    // it.
    l.SetItems(3, {1, 2});
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.GetItems(3), (TFrageID{1, 2}));
    EXPECT_EQ(l.GetItems(0), TFrageID{});
    EXPECT_EQ(l.GetItems(4), TFrageID{});
    EXPECT_EQ(l.GetItems(-1), TFrageID{});
    l.Swap(0, 3);
    EXPECT_EQ(l.GetItems(0), (TFrageID{1, 2}));
    l.Swap(0, 9); // out of range: nothing
    EXPECT_EQ(l.GetItems(0), (TFrageID{1, 2}));
}

TEST(LearningCheckIds, RandomizeKeepsTheEntriesOutsideItsRange)
{
    // One generator runs through all fifty rounds, so the rounds see different shuffles instead of
    // repeating the first.
    std::mt19937 zufall(1);
    for (int runde = 0; runde < 50; ++runde) {
        TFragenIdListe l;
        for (int i = 0; i < 10; ++i)
            l.Add({1, uint8_t(i)});
        // Both bounds belong to the range: the six entries 2 to 7 may move, while 0, 1, 8 and 9
        // stay.
        l.Randomize(2, 7, zufall);
        EXPECT_EQ(l.GetItems(0).Frage, 0);
        EXPECT_EQ(l.GetItems(1).Frage, 1);
        EXPECT_EQ(l.GetItems(8).Frage, 8);
        EXPECT_EQ(l.GetItems(9).Frage, 9);
        std::vector<int> mitte;
        for (int i = 2; i <= 7; ++i)
            mitte.push_back(l.GetItems(i).Frage);
        // Sorting removes the chance order, so the comparison shows that no entry was lost or
        // doubled.
        std::sort(mitte.begin(), mitte.end());
        EXPECT_EQ(mitte, (std::vector<int>{2, 3, 4, 5, 6, 7}));
        l.Randomize(5, 4, zufall); // nothing when the end lies before the start
    }
}

TEST_F(LearningCheckData, ReadsSectionsCountsAndNames)
{
    // Each line tries one rule. The count may have spaces around it, and only the first "|"
    // separates it from the name. Without a "|" the whole text is the name and the count is 0, and
    // so it is for "x". The empty value of 005 ends the list, so 006 is not reached.
    schreibeDatei(daten,
                  QStringLiteral("[Abschnitte]\n001= 2 |Genesis|mit Strich\n002=Ohne Zahl\n"
                                 "003=x|Keine Zahl\n004=1|Exodus\n005=\n006=3|Nie gelesen\n"));
    auto d = oeffne(4);
    EXPECT_EQ(d->AbschnittNamen,
              (QStringList{QStringLiteral("Genesis|mit Strich"), QStringLiteral("Ohne Zahl"),
                           QStringLiteral("Keine Zahl"), QStringLiteral("Exodus")}));
    // 2 + 0 + 0 + 1 questions. The empty sections take no place, so index 2 already belongs to
    // section 4.
    EXPECT_EQ(d->FragenAlle.Count(), 3);
    EXPECT_EQ(d->FragenAlle.GetItems(2), (TFrageID{4, 1}));
    EXPECT_EQ(d->AnzahlFragenImAbschnitt, 1);
    EXPECT_EQ(d->AktuellerAbschnitt, 4);
}

TEST_F(LearningCheckData, MissingFileGivesOnlyTheNote)
{
    auto d = oeffne();
    EXPECT_TRUE(d->AbschnittNamen.isEmpty());
    // The arguments are first and last section, the maximum, one switch for each of the levels 1
    // to 4, unsolved only, and shuffle. Even with all of them on, the note at index 0 remains,
    // hence a count of 1.
    d->SetzeAbschnittD(1, 1, kOhneMax, true, true, true, true, true, true);
    EXPECT_EQ(d->AnzahlFragenAusgewaehlt, 1);
    d->SetzeFrageD();
    EXPECT_EQ(d->AktTyp, 0);
    EXPECT_EQ(d->FrageTitel, QStringLiteral("Vorbemerkung"));
    // A missing question file is an ordinary state and leaves no error behind.
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(LearningCheckData, LevelFilterOverSeveralSections)
{
    // Sections 2 to 4 hold 30 questions; levels cycle through 1, 2, 3, 4, 7.
    schreibeDatei(daten, fragedatei({5, 10, 10, 10, 5}, [](int, int j) {
                      const int levels[] = {1, 2, 3, 4, 7};
                      return levels[(j - 1) % 5];
                  }));
    auto d = oeffne(2);
    d->Filtern(2, 4, kOhneMax, true, true, false, false, false, false);
    // Levels 1 and 2 are switched on and 7 passes regardless, so three of every five questions
    // remain: 30 * 3 / 5 = 18, plus the note.
    ASSERT_EQ(d->FragenAuswahl.Count(), 1 + 30 * 3 / 5);
    EXPECT_EQ(d->FragenAuswahl.GetItems(0), TFrageID{});
    EXPECT_EQ(d->FragenAuswahl.GetItems(1), (TFrageID{2, 1}));
    EXPECT_EQ(d->FragenAuswahl.GetItems(2), (TFrageID{2, 2}));
    // Questions 3 and 4 have levels 3 and 4 and drop out, so question 5 with level 7 follows
    // question 2 directly.
    EXPECT_EQ(d->FragenAuswahl.GetItems(3), (TFrageID{2, 5}));
    EXPECT_EQ(d->FragenAuswahl.GetItems(18), (TFrageID{4, 10}));
}

TEST_F(LearningCheckData, LevelOutsideOneToFourAlwaysPasses)
{
    // Question 1 gets level 1, question 2 level 7 and question 3 level 0. With all four switches
    // off, the last two are left beside the note.
    schreibeDatei(daten, fragedatei({3}, [](int, int j) { return j == 2 ? 7 : (j == 3 ? 0 : 1); }));
    auto d = oeffne();
    d->Filtern(1, 1, kOhneMax, false, false, false, false, false, false);
    ASSERT_EQ(d->FragenAuswahl.Count(), 3);
    EXPECT_EQ(d->FragenAuswahl.GetItems(1), (TFrageID{1, 2}));
    EXPECT_EQ(d->FragenAuswahl.GetItems(2), (TFrageID{1, 3}));
}

TEST_F(LearningCheckData, ShufflingOneSectionKeepsItsLastQuestionLast)
{
    schreibeDatei(daten, fragedatei({12}, [](int, int) { return 1; }));
    auto d = oeffne();
    // Without this flag a filter that did not shuffle at all would pass, since the first and last
    // entries are expected to stay put anyway.
    bool bewegt = false;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        d->Zufall.seed(seed);
        d->Filtern(1, 1, kOhneMax, true, true, true, true, false, true);
        // Twelve questions and the note; the last question is therefore at index 12.
        ASSERT_EQ(d->FragenAuswahl.Count(), 13);
        EXPECT_EQ(d->FragenAuswahl.GetItems(0), TFrageID{});
        EXPECT_EQ(d->FragenAuswahl.GetItems(12), (TFrageID{1, 12}));
        bewegt = bewegt || d->FragenAuswahl.GetItems(1) != TFrageID{1, 1};
    }
    EXPECT_TRUE(bewegt);
}

TEST_F(LearningCheckData, ShufflingSeveralSectionsMovesTheLastToo)
{
    schreibeDatei(daten, fragedatei({4, 4}, [](int, int) { return 1; }));
    auto d = oeffne();
    bool letzteBewegt = false;
    // Stops at the first seed that moves the last question. One shuffle may leave it in place by
    // chance, so up to forty are tried.
    for (uint32_t seed = 0; seed < 40 && !letzteBewegt; ++seed) {
        d->Zufall.seed(seed);
        d->Filtern(1, 2, kOhneMax, true, true, true, true, false, true);
        EXPECT_EQ(d->FragenAuswahl.GetItems(0), TFrageID{});
        // Index 8 is the last of 4 + 4 questions after the note.
        letzteBewegt = d->FragenAuswahl.GetItems(8) != TFrageID{2, 4};
    }
    EXPECT_TRUE(letzteBewegt);
}

TEST_F(LearningCheckData, MaximumCutsAfterShuffling)
{
    schreibeDatei(daten, fragedatei({40, 25}, [](int, int) { return 1; }));
    auto d = oeffne();
    // The maximum counts questions, and the note comes on top: 25 gives 26 entries. Section 2 has
    // just 25 questions, so a maximum of 30 changes nothing there, and a maximum of 0 leaves the
    // note alone.
    struct Fall {
        int von, max, eintraege;
    } faelle[] = {{1, 25, 26}, {2, 25, 26}, {2, 30, 26}, {1, 0, 1}};
    for (const Fall &f : faelle) {
        // The same object serves all cases, so each call has to rebuild the selection completely
        // and put the position back on the note.
        d->SetzeAbschnittD(f.von, f.von, f.max, true, true, true, true, false, true);
        EXPECT_EQ(d->AnzahlFragenAusgewaehlt, f.eintraege) << f.von << " " << f.max;
        EXPECT_EQ(d->AktuellerAbschnitt, f.von);
        EXPECT_EQ(d->AktuelleFrage, 0);
    }
}

TEST_F(LearningCheckData, LoadsTheCurrentEntryAndItsTitle)
{
    // Section 2 announces two questions but describes just the second. The empty 03 ends the gap
    // lines, so 04 is not read although it has text.
    schreibeDatei(daten,
                  QStringLiteral("[Abschnitte]\n001=1|Genesis\n002=2|Psalmen\n"
                                 "[Frage002-002]\nLevel=1\nTyp=4\nF=Lücken<nl>text\nA=\n"
                                 "01=Der {Herr} ist\n02=mein {Hirte}\n03=\n04=nie gelesen\n"));
    auto d = oeffne(2);
    d->SetzeAbschnittD(2, 2, kOhneMax, true, true, true, true, false, false);
    // Setting the position loads nothing by itself; SetzeFrageD fetches the question for it.
    d->AktuelleFrage = 2;
    d->SetzeFrageD();
    EXPECT_TRUE(d->RichtigZaehlenErlaubt);
    EXPECT_EQ(d->AktTyp, 4);
    // The break mark stays in the text as written; the dialog turns it into a line break when
    // showing it.
    EXPECT_EQ(d->AktFrage, QStringLiteral("Lücken<nl>text"));
    // The note is not counted, so index 2 is task 2 of 2.
    EXPECT_EQ(d->FrageTitel, QStringLiteral("Aufgabe 2 von 2   (Abschnitt Psalmen)"));
    EXPECT_EQ(d->AktTyp4Liste,
              (QStringList{QStringLiteral("Der {Herr} ist"), QStringLiteral("mein {Hirte}")}));
    // Question 1 of the section has no section of its own: type 0.
    d->AktuelleFrage = 1;
    d->SetzeFrageD();
    EXPECT_EQ(d->AktTyp, 0);
    // The gap lines of the question shown before must be gone, or they would appear under one that
    // has none.
    EXPECT_TRUE(d->AktTyp4Liste.isEmpty());
}

TEST_F(LearningCheckData, PositionBeyondTheSelectionShowsItsLastEntry)
{
    // The first three questions have level 1 and the rest level 4, so with level 1 alone the
    // selection is the note and three questions, with 3 as its last index.
    schreibeDatei(daten, fragedatei({10}, [](int, int j) { return j <= 3 ? 1 : 4; }));
    auto d = oeffne(1, -1);
    d->SetzeAbschnittD(1, 1, kOhneMax, true, false, false, false, false, false);
    ASSERT_EQ(d->AnzahlFragenAusgewaehlt, 4);
    for (int pos : {10, 4, 1000, -5}) {
        d->AktuelleFrage = pos;
        d->SetzeFrageD();
        // The corrected position is written back. 4 is the first one too far and becomes 3, like
        // 1000; a negative one becomes 0, the note.
        EXPECT_EQ(d->AktuelleFrage, pos < 0 ? 0 : 3);
    }
}

TEST_F(LearningCheckData, ResultsKeepTheLatestAnswer)
{
    schreibeDatei(daten, QStringLiteral("[Abschnitte]\n001=1|Eins\n002=1|Zwei\n003=12|Drei\n"));
    auto d = oeffne(3);
    d->SetzeAbschnittD(3, 3, kOhneMax, true, true, true, true, false, false);
    // Without shuffling, the index equals the question number within the section, so this answers
    // question 12 of section 3, stored as F012 under [Abschnitt003].
    d->AktuelleFrage = 12;
    ASSERT_TRUE(d->ErgebnisSpeichern(true));
    EXPECT_TRUE(d->ErgebnisLesen({3, 12}));
    EXPECT_TRUE(leseDatei(ergebnisse).contains(QStringLiteral("[Abschnitt003]")));
    EXPECT_TRUE(leseDatei(ergebnisse).contains(QStringLiteral("F012=1")));
    // Unsolved only leaves it out now.
    d->SetzeAbschnittD(3, 3, kOhneMax, true, true, true, true, true, false);
    // The note and the eleven questions still unsolved.
    EXPECT_EQ(d->AnzahlFragenAusgewaehlt, 12);
    // A wrong answer makes it unsolved again, at once on disk.
    d->SetzeAbschnittD(3, 3, kOhneMax, true, true, true, true, false, false);
    // Set again because SetzeAbschnittD has put the position back to 0.
    d->AktuelleFrage = 12;
    ASSERT_TRUE(d->ErgebnisSpeichern(false));
    EXPECT_TRUE(leseDatei(ergebnisse).contains(QStringLiteral("F012=0")));
    // A second object without earlier state shows that the answer comes from the file. A question
    // that was not answered reads as unsolved too.
    TLernzielkontrolleDaten neu(daten, ergebnisse);
    EXPECT_FALSE(neu.ErgebnisLesen({3, 12}));
    EXPECT_FALSE(neu.ErgebnisLesen({1, 1}));
}

TEST_F(LearningCheckData, ResultsThatCannotBeWrittenReportErrorTwenty)
{
    schreibeDatei(daten, QStringLiteral("[Abschnitte]\n001=1|Eins\n"));
    // The folder does not exist, so the results cannot be written. The path has to change before
    // oeffne hands it to the constructor.
    ergebnisse = dir.filePath(QStringLiteral("fehlt/lzk.ini"));
    auto d = oeffne();
    d->SetzeAbschnittD(1, 1, kOhneMax, true, true, true, true, false, false);
    d->AktuelleFrage = 1;
    EXPECT_FALSE(d->ErgebnisSpeichern(true));
    EXPECT_EQ(HoleFehler(), feSchreibfehler);
    // Leaves no error behind for whichever test runs next.
    LoescheFehler();
}

TEST_F(LearningCheckData, NumbersBeyond255AreNotRead)
{
    QString s = QStringLiteral("[Abschnitte]\n001=300|Zu viele\n");
    schreibeDatei(daten, s);
    auto d = oeffne();
    EXPECT_EQ(d->FragenAlle.Count(), 255);
    // FragenAlle has no note in front, so question 255 is at index 254. That is the largest number
    // the one-byte question part of an id can hold.
    EXPECT_EQ(d->FragenAlle.GetItems(254), (TFrageID{1, 255}));
}

} // namespace
