/*
 * Checks AnsiStAngabe2Liste, which reads typed Bible references from a Windows-1252 byte string
 * into a list of passage ranges. One verse index for a whole Bible is built for the suite, and
 * SetUp opens a work on it for each test. The parser gets the text, a default passage, a
 * convention and the list; it changes text and default passage as it goes and reports failure
 * through the global error and its text. expand() and describe() bring the expected and the actual
 * ranges into the same written form. Further tests cover the cleaning of the text and the book
 * lists tried for different languages.
 */
#include "tests/support/fixture_passes.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/reference_parser.h"
#include "textengine/format/verse_index.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

// A work with the verse index of a whole Bible without apocrypha and no text.
class IndexWork : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share these files and must leave them unchanged.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        QByteArray pass;
        int32_t pos = 0;
        // Writes one line "book chapter verse offset" per verse. There is no text behind the
        // offsets; they just rise by 40, so the first three verses get 0, 40 and 80.
        for (const FixtureVerse &v : syntheticBible(31102)) {
            pass += QByteArray::number(v.B) + ' ' + QByteArray::number(v.K) + ' '
                    + QByteArray::number(v.V) + ' ' + QByteArray::number(pos) + "\r\n";
            pos += 40;
        }
        QFile f(dir->path() + QStringLiteral("/Ref.ps2"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pass);
        // Generate opens the file by its name, so the buffered lines must be on disk before it
        // runs.
        f.close();
        // Generate and WriteFile are judged by the global error alone, so it is cleared before
        // them and checked after both.
        LoescheFehler();
        TBax bax;
        bax.Generate(f.fileName(), 0);
        bax.WriteFile(dir->path() + QStringLiteral("/Ref.bax"));
        ASSERT_EQ(HoleFehler(), 0);
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the folder with the index.
        delete dir;
        dir = nullptr;
    }

    void SetUp() override
    {
        LoescheFehler();
        resetEngineHooks();
        // Filled anew for each test, because several tests change the language in it.
        desc = fixtureDescriptor(QStringLiteral("Ref"), 9100, 1, 76);
        werk = openFixturePassWork(dir->path(), &desc, false);
        ASSERT_NE(werk->MBax(), nullptr);
    }
    void TearDown() override
    {
        // A test may have pointed this at a local descriptor that no longer exists, so it has to
        // be reset before the next test.
        TLowLang::SprachDesc = nullptr;
        LoescheFehler();
    }

    // LastVers moves the passage to the end of its chapter. The number comes from the index of the
    // work, so the expected values need no verse counts of their own.
    int last(int b, int k)
    {
        TStelle st = TStelle::Create(1, uint8_t(b), uint8_t(k), 1);
        werk->LastVers(st);
        return st.V;
    }

    // "B:K:V" or "B:K:V-B:K:V" entries separated by ";"; "L" is the last
    // verse of its chapter.
    QString expand(const QString &spec)
    {
        // Brings the short form of the tables into the form describe() writes. "53:3:16" becomes
        // "53:3:16-53:3:16", and "19:23:1-19:23:L" gets the last verse of the psalm in place of L.
        // An empty text stays empty.
        QStringList out;
        for (const QString &eintrag : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QStringList teile;
            for (const QString &stelle : eintrag.split(QLatin1Char('-'))) {
                const QStringList z = stelle.split(QLatin1Char(':'));
                QString v = z[2];
                if (v == QLatin1String("L"))
                    v = QString::number(last(z[0].toInt(), z[1].toInt()));
                teile << z[0] + QLatin1Char(':') + z[1] + QLatin1Char(':') + v;
            }
            // describe() writes both ends even for a single verse, so a lone passage is doubled.
            if (teile.size() == 1)
                teile << teile[0];
            out << teile.join(QLatin1Char('-'));
        }
        return out.join(QLatin1Char(';'));
    }

    // Leaves out the field U, which is why the first test checks it separately.
    static QString describe(TOperatorenStellenListe &sl)
    {
        QStringList out;
        for (int i = 0; i < sl.Count(); ++i) {
            TStellenBereich sb;
            sl.GetBereich(sb, i);
            auto s = [](const TStelle &st) {
                return QStringLiteral("%1:%2:%3").arg(st.B).arg(st.K).arg(st.V);
            };
            out << s(sb.Von) + QLatin1Char('-') + s(sb.Bis);
        }
        return out.join(QLatin1Char(';'));
    }

    static QTemporaryDir *dir;
    TBibDesc desc;
    std::unique_ptr<FixturePassWork> werk;
};

// A static member needs this definition outside the class. It is null before the suite is set up
// and after it is torn down.
QTemporaryDir *IndexWork::dir = nullptr;

// expect is in the short form that expand() reads. A row can have entries and an error together,
// since what was read before the failing place is kept.
struct Row {
    const char *text; // Windows-1252
    int kv;
    const char *expect;
    int fehler;
};

TEST_F(IndexWork, TypedReferencesPerConvention)
{
    // Parts left out come from the passage before: in "Joh 3,16.18" the 18 is a verse of chapter
    // 3, and "Kap. 5" falls back on book 23 of the default. In a book with one chapter the number
    // is the verse, so "Obd 5" is 31:1:5. A single "f" adds one chapter or verse, so "Ps 23 f"
    // runs to the end of Psalm 24. "Joh 3,16; 4,2; #" keeps two passages and still ends with error
    // 52.
    const Row rows[] = {
        {"Joh 3,16", 1, "53:3:16", 0},
        {"Joh 3,16; 4,2", 1, "53:3:16;53:4:2", 0},
        {"Joh 3,16.18", 1, "53:3:16;53:3:18", 0},
        {"Joh 3,16-18", 1, "53:3:16-53:3:18", 0},
        {"Joh 3-5", 1, "53:3:1-53:5:L", 0},
        {"Joh 3,16-4,2", 1, "53:3:16-53:4:2", 0},
        {"Joh 3,16-R\xF6m 1,1", 1, "53:3:16-55:1:1", 0},
        {"Joh 3:16", 1, "53:3:16", 0},
        {"Ps 23", 1, "19:23:1-19:23:L", 0},
        {"Ps 23 f", 1, "19:23:1-19:24:L", 0},
        {"Ps 23 f.", 1, "19:23:1-19:24:L", 0},
        {"Joh 3,16 f", 1, "53:3:16-53:3:17", 0},
        {"Joh 3,16 ff", 1, "53:3:16", 0},
        {"Joh 3,16a", 1, "53:3:16", 0},
        {"Obd 5", 1, "31:1:5", 0},
        {"3 Joh 2", 1, "74:1:2", 0},
        {"1. Kor 13", 1, "56:13:1-56:13:L", 0},
        {"1Kor 13", 1, "56:13:1-56:13:L", 0},
        {"2 K\xF6 3,4", 1, "12:3:4", 0},
        {"1 Mo 1,1-2,3; Offb 22", 1, "1:1:1-1:2:3;76:22:1-76:22:L", 0},
        {"Vgl. Mt 5,3 [Anm.]", 1, "50:5:3", 0},
        {"(Mt 5,3)", 1, "50:5:3", 0},
        {"Joh", 1, "53:1:1-53:21:L", 0},
        {"Joh 3; 5", 1, "53:3:1-53:3:L;53:5:1-53:5:L", 0},
        {"NT", 1, "50:1:1-76:22:L", 0},
        {"AT", 1, "1:1:1-39:3:L", 0},
        {"Kap. 5", 1, "23:5:1-23:5:L", 0},
        {"V 5", 1, "23:1:5", 0},
        {"Joh 3,16 \x96 18", 1, "53:3:16-53:3:18", 0},
        {"", 1, "", 0},
        {"   ", 1, "", 0},
        // convention 2: "." between chapter and verse, "," between references
        {"Joh 3.16, 18", 2, "53:3:16;53:3:18", 0},
        {"Joh 3.16-4.2; 5.1", 2, "53:3:16-53:4:2;53:5:1", 0},
        // convention 3: ":" between chapter and verse
        {"Joh 3:16; 4:2", 3, "53:3:16;53:4:2", 0},
        {"Joh 3:16, 18", 3, "53:3:16;53:3:18", 0},
        {"Joh 3.16", 3, "53:3:16", 0},
        // errors
        {"Joh 3,16 xyz", 1, "53:3:16", 63},
        {"K\xF6 3", 1, "", 56},
        {"Xyz 3", 1, "", 53},
        {"4 Joh 3", 1, "", 53},
        {"Joh 256", 1, "", 5},
        {"Joh 3,256", 1, "", 7},
        {"Joh 99", 1, "", 5},
        {"Joh 3,99", 1, "", 7},
        {"Joh 3,16;", 1, "53:3:16", 50},
        {"Obd 5; 1,2", 1, "31:1:5", 59},
        {"V", 1, "", 61},
        {"#", 1, "", 52},
        {"G 3", 1, "", 5},
        {"Apo", 1, "", 3},
        {"Tob 1", 1, "", 3},
        {"Joh 3,16; 4,2; #", 1, "53:3:16;53:4:2", 52},
    };
    for (const Row &r : rows) {
        TOperatorenStellenListe sl;
        // Made anew for each row, because the parser moves the default passage along with what it
        // reads.
        TStelle def = TStelle::Create(1, 23, 1, 1);
        QByteArray s(r.text);
        LoescheFehler();
        werk->AnsiStAngabe2Liste(s, def, r.kv, sl);
        EXPECT_EQ(HoleFehler(), r.fehler) << r.text;
        EXPECT_EQ(describe(sl), expand(QString::fromLatin1(r.expect))) << r.text;
        // A text read to the end is used up. After an error it stays, as the next test shows.
        if (r.fehler == 0) {
            EXPECT_TRUE(s.isEmpty()) << r.text;
        }
        for (int i = 0; i < sl.Count(); ++i) {
            TStellenBereich sb;
            sl.GetBereich(sb, i);
            EXPECT_EQ(sb.Von.U, 1) << r.text;
        }
    }
    LoescheFehler();
}

TEST_F(IndexWork, ErrorTextsRestAndDefault)
{
    TOperatorenStellenListe sl;
    TStelle def = TStelle::Create(1, 23, 1, 1);
    // The repeated blanks show the cleaning. The trailing word is what the parser cannot use, and
    // it becomes the error text.
    QByteArray s("Joh  3,16   xyz");
    werk->AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(HoleFehler(), 63);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("xyz"));
    EXPECT_EQ(s, QByteArray("Joh 3,16 xyz")); // the cleaned text stays
    // The default passage has moved to the last reference that was read.
    EXPECT_EQ(def, TStelle::Create(1, 53, 3, 16));

    LoescheFehler();
    s = "K\xF6 3";
    werk->AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(HoleFehler(), 56);
    // The book name was typed with a small letter; the error text has it in capitals.
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("KÖ"));

    // The default passage supplies book and chapter.
    LoescheFehler();
    TOperatorenStellenListe sl2;
    // With chapter 3 as the default, the leading "16-18" is read as verses. The 5 after the
    // semicolon is a chapter, and the default passage ends on the last verse of that range.
    def = TStelle::Create(1, 53, 3, 1);
    s = "16-18; 5";
    werk->AnsiStAngabe2Liste(s, def, 0, sl2);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(describe(sl2), expand(QStringLiteral("53:3:16-53:3:18;53:5:1-53:5:L")));
    EXPECT_EQ(def, TStelle::Create(1, 53, 5, uint8_t(last(53, 5))));
}

TEST_F(IndexWork, ConventionOfTheWorkAndCleaning)
{
    // "V." and "Kap." forms drop what stands before the ":".
    TOperatorenStellenListe sl;
    TStelle def = TStelle::Create(1, 23, 1, 1);
    // Everything up to and including the colon is dropped, so the 3 does not become a reference,
    // and "z.B." goes as well.
    QByteArray s("V. 3: Joh 3,16 z.B.");
    werk->AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(describe(sl), QStringLiteral("53:3:16-53:3:16"));
    EXPECT_EQ(werk->AktKonvention, 1);
}

// The cleaning as it was written first, step by step, to compare with.
QByteArray cleanedStepByStep(QByteArray T, const uint8_t *tab)
{
    // Cuts from the first opening bracket to the end, whether or not a closing one follows.
    const qsizetype klammer = T.indexOf('[');
    if (klammer >= 0)
        T.truncate(klammer);
    // Both the colon and one of the two beginnings are needed: "V. 3: Qqq" becomes " Qqq", while
    // "V. Qqq" stays.
    if (T.contains(':') && (T.startsWith("V.") || T.startsWith("Kap.")))
        T.remove(0, T.indexOf(':') + 1);
    // One pass only halves a run of blanks, so it is repeated: four become two, then one.
    while (T.contains("  "))
        T.replace("  ", " ");
    // The order matters. Blanks are joined first, so that "u.  ö." with two blanks is still
    // recognised. "z.B." goes before "->", so "-z.B.>" first becomes "->" and then disappears too.
    // Blanks that meet through a removal are not joined again.
    for (const char *weg : {"z.B.", "Z.B.", "Vgl.", "vgl.", "->", "u. \xF6."})
        T.replace(weg, "");
    // The bounds keep i - 1 and i + 2 inside the text, so a dash in the first or the last two
    // places stays as it is. For fewer than four bytes the loop does not run; the size is signed,
    // so the subtraction cannot wrap. Byte 150 is the en dash of Windows-1252. A blank after one
    // letter and before two becomes "_", so "A BC" turns into "A_BC".
    for (qsizetype i = 1; i <= T.size() - 3; ++i) {
        if (uint8_t(T[i]) == 150)
            T[i] = '-';
        else if (T[i] == ' ' && tab[uint8_t(T[i - 1])] != 0 && tab[uint8_t(T[i + 1])] != 0
                 && tab[uint8_t(T[i + 2])] != 0)
            T[i] = '_';
    }
    return T;
}

TEST_F(IndexWork, CleaningGivesTheTextOfTheStepByStepCleaning)
{
    // A text that does not parse comes back cleaned.
    const char *texte[] = {
        "Qqq 3,16",
        "Qqq  3,16   z.B. 4",
        "Qqq u.  \xF6. 5",
        "V. 3: Qqq vgl. 4 [Anm. z.B.]",
        "Kap.2:Qqq->5",
        "Qqq -z.B.> 7",
        // Split so that the digit is no part of the hex escape.
        ("Qqq 3\x96"
         "5 A BC de"),
        "Qqq [3,16",
        "Qqq Vgl.vgl. Z.B.z.B.  x",
        "V. Qqq",
        "Qqq x yz ab  \x96  ",
        "Qqq\x96",
    };
    for (const char *t : texte) {
        TOperatorenStellenListe sl;
        TStelle def = TStelle::Create(1, 23, 1, 1);
        QByteArray s(t);
        werk->AnsiStAngabe2Liste(s, def, 0, sl);
        // An error is required here, because a successful parse would empty the text and leave
        // nothing to compare.
        EXPECT_NE(HoleFehler(), 0) << t;
        // The comparison uses the letter table of the work itself, so both sides agree on what a
        // letter is.
        EXPECT_EQ(s, cleanedStepByStep(QByteArray(t), werk->HoleBuchstabenTab())) << t;
        LoescheFehler();
    }
}

TEST_F(IndexWork, BookListTrialsFollowTheWorkLanguage)
{
    // A Latvian work reads its own names and, failing that, the fallback list.
    desc.Sprache = 4;
    TOperatorenStellenListe sl;
    TStelle def = TStelle::Create(1, 23, 1, 1);
    QByteArray s("J\xF2 3,16");
    werk->AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(describe(sl), QStringLiteral("53:3:16-53:3:16"));

    // The German name is not one of the work's own; it is found in the fallback list.
    TOperatorenStellenListe sl2;
    s = "Joh 3,16";
    werk->AnsiStAngabe2Liste(s, def, 0, sl2);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(describe(sl2), QStringLiteral("53:3:16-53:3:16"));

    // A work of language 7 never falls back.
    desc.Sprache = 7;
    TOperatorenStellenListe sl3;
    // The same text as before now fails with 53, so the language alone makes the difference.
    s = "Joh 3,16";
    werk->AnsiStAngabe2Liste(s, def, 0, sl3);
    EXPECT_EQ(HoleFehler(), 53);

    // The interface language's list is tried after the work's.
    desc.Sprache = 1;
    TBibDesc englisch;
    englisch.Sprache = 6;
    // Points to a local variable; TearDown sets it back to null.
    TLowLang::SprachDesc = &englisch;
    TOperatorenStellenListe sl4;
    s = "Jb 1,1";
    LoescheFehler();
    werk->AnsiStAngabe2Liste(s, def, 0, sl4);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(describe(sl4), QStringLiteral("18:1:1-18:1:1"));
    // The trial with another language must leave the letter table of the work at the standard one.
    EXPECT_EQ(werk->BuchstabenTab, StandardBuchstabenTab());
}

TEST_F(IndexWork, OnlyTheChosenTrialLeavesEntries)
{
    // An English work has a book list of its own, so its references go
    // through several trials; a failed trial leaves nothing in the list.
    desc.Sprache = 6;
    struct Fall {
        const char *text;
        const char *vorher; // entries already in the list
        const char *expect;
        int fehler;
        const char *fehlerText;
    };
    // Text left over after a complete reference gives 63, and the passages before it stay. When no
    // book is recognised the error is 53 and the list keeps just what it held before the call.
    const Fall faelle[] = {
        {"John 3:16 xyz", "", "53:3:16-53:3:16", 63, "xyz"},
        {"John 3:16; 3:17 #", "", "53:3:16-53:3:16;53:3:17-53:3:17", 63, "#"},
        {"John 3:16 xyz", "1:1:1", "1:1:1-1:1:1;53:3:16-53:3:16", 63, "xyz"},
        {"John 3:16; Rom 8:1", "", "53:3:16-53:3:16;55:8:1-55:8:1", 0, ""},
        {"Qqq 3:16", "1:1:1", "1:1:1-1:1:1", 53, "QQQ"},
    };
    for (const Fall &f : faelle) {
        LoescheFehler();
        TOperatorenStellenListe sl;
        // The text serves as a switch here: if it is not empty, the passage 1:1:1 goes into the
        // list.
        if (*f.vorher)
            sl.StelleDazu(TStelle::Create(1, 1, 1, 1));
        TStelle def = TStelle::Create(1, 23, 1, 1);
        QByteArray s(f.text);
        werk->AnsiStAngabe2Liste(s, def, 0, sl);
        EXPECT_EQ(HoleFehler(), f.fehler) << f.text;
        EXPECT_EQ(GlobalFehlerText.get(), QString::fromLatin1(f.fehlerText)) << f.text;
        // Older entries stay in front, and a passage read in several trials appears once.
        EXPECT_EQ(describe(sl), QString::fromLatin1(f.expect)) << f.text;
        EXPECT_EQ(werk->BuchstabenTab, StandardBuchstabenTab()) << f.text;
    }
    LoescheFehler();
}

TEST_F(IndexWork, FailingAndGoodReferencesInTurnKeepTheirOwnAnswers)
{
    // Error texts are made from the text of the trial that is kept, and
    // lookups keep their answers between parses: failing and good
    // references in turn, in a work with a book list of its own and in one
    // without, each give their own entries, error and error text.
    struct Fall {
        const char *text;
        const char *expect;
        int fehler;
        int fehlerEnglisch; // when the work is English, whose own list is tried first and last
        const char *fehlerText;
    };
    // The order is part of the test, since good and failing texts alternate. An ambiguous name
    // such as "Kö" gives 56 in a work of language 1 but 53 in an English one, which is why there
    // are two error columns.
    const Fall faelle[] = {
        {"Xyzzy 3", "", 53, 53, "XYZZY"},
        {"Joh 3,16", "53:3:16-53:3:16", 0, 0, ""},
        {"K\xF6 3", "", 56, 53, "K\xD6"},
        {"R\xF6m 8,2", "55:8:2-55:8:2", 0, 0, ""},
        {"4 Joh 3", "", 53, 53, "JOH"},
        {"Joh 3,16 xyz", "53:3:16-53:3:16", 63, 63, "xyz"},
        {"Joh 3,16; Qqq 5", "53:3:16-53:3:16", 53, 53, "QQQ"},
        {"Ps 23", "19:23:1-19:23:L", 0, 0, ""},
        {"Joh 3,16; K\xF6 2", "53:3:16-53:3:16", 56, 53, "K\xD6"},
        {"", "", 0, 0, ""},
    };
    // The table runs twice for each language on the same open work, so the second round meets
    // whatever the first one left behind.
    for (uint8_t sprache : {uint8_t(1), uint8_t(6)})
        for (int runde = 0; runde < 2; ++runde)
            for (const Fall &f : faelle) {
                // Changes the descriptor the open work was given by address, so the work does not
                // have to be opened again.
                desc.Sprache = sprache;
                LoescheFehler();
                TOperatorenStellenListe sl;
                TStelle def = TStelle::Create(1, 23, 1, 1);
                QByteArray s(f.text);
                werk->AnsiStAngabe2Liste(s, def, 0, sl);
                const std::string wo = std::string(f.text) + " language " + std::to_string(sprache);
                const int fehler = sprache == 6 ? f.fehlerEnglisch : f.fehler;
                EXPECT_EQ(HoleFehler(), fehler) << wo;
                EXPECT_EQ(GlobalFehlerText.get(), QString::fromLatin1(f.fehlerText)) << wo;
                EXPECT_EQ(describe(sl), expand(QString::fromLatin1(f.expect))) << wo;
                // The text is empty exactly when there was no error. This holds for the empty text
                // in the last row too.
                EXPECT_EQ(s.isEmpty(), fehler == 0) << wo;
            }
    LoescheFehler();
}

} // namespace
