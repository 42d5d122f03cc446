// The lexicon family: letters as books, entry labels such as A123, typed
// letter-and-number references, picture references, headings in window
// titles and the bracket clean-up of the editions with an appendix.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/lexicon_adapters.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Follows a lexicon reference in both directions between its printed form, such as A123, and a
// passage of book, chapter and verse. Tests that need just names and labels use TabellenWerk,
// while the typed references run against editions opened by LexikonFixture, because the entry must
// exist there. The remaining tests feed text straight to the picture references, the window title
// and the bracket clean-up. Errors are kept in a state shared by all works, so tests clear it
// before a call whose error they check and again when they finish.
TStelle lx(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

// Books 1 to 28 with one entry each; "A" and "B" with 13 chapters of seven
// entries, the numbers with five.
std::vector<FixtureVerse> lexikonVerse()
{
    std::vector<FixtureVerse> v;
    for (uint8_t b = 1; b <= 28; ++b) {
        // Thirteen chapters are needed because A123 is chapter 13 at ten entries to a chapter, and
        // seven verses because "a 7" must find its entry.
        const uint8_t kapitel = b == 2 || b == 3 ? 13 : 1;
        const uint8_t verse = b == 2 || b == 3 ? 7 : b == 28 ? 5 : 1;
        for (uint8_t k = 1; k <= kapitel; ++k)
            for (uint8_t n = 1; n <= verse; ++n)
                v.push_back({b, k, n, QStringLiteral("Eintrag %1 %2 %3").arg(b).arg(k).arg(n)});
    }
    return v;
}

TEST(LexiconAdapters, LettersAreBooksAndEntriesAreLabelledByNumber)
{
    TabellenWerk<TTavLexikon> t(500, 255);
    // The preface takes book 1, so the letters are shifted by one: A is 2 and Z is 27. Numbers
    // outside 1 to 28 give an empty name.
    const std::pair<uint8_t, const char *> namen[] = {{1, "Vorwort"}, {2, "A"}, {27, "Z"},
                                                      {28, "Zahlen"}, {29, ""}, {0, ""}};
    for (const auto &[b, name] : namen) {
        EXPECT_EQ(t.werk.HoleBuchLangname(b), QString::fromLatin1(name)) << int(b);
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b), QString::fromLatin1(name)) << int(b);
    }
    LoescheFehler();
    // The number is (chapter - 1) * 10 + verse: 12 * 10 + 3 = 123. Verse 0 of chapter 1 therefore
    // prints as A0.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(lx(2, 13, 3)), QStringLiteral("A123"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(lx(28, 1, 5)), QStringLiteral("Zahlen5"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(lx(2, 1, 0)), QStringLiteral("A0"));
    TabellenWerk<TLexicon30> d(514, 255);
    // With 30 entries to a chapter the same label lies elsewhere: (5 - 1) * 30 + 3 = 123. A
    // passage must be read with the chapter size of its own lexicon.
    EXPECT_EQ(d.werk.HoleStelleBezeichnung(lx(2, 5, 3)), QStringLiteral("A123"));
    EXPECT_EQ(d.werk.GetVerseProKapitel(), 30);
    TabellenWerk<TAppendixLexicon> a(518, 255);
    EXPECT_EQ(a.werk.HoleBuchLangname(28), QStringLiteral("Anhang"));
    EXPECT_EQ(a.werk.HoleBuchLangname(2), QStringLiteral("A"));
    TabellenWerk<TPocketLexicon> p(520, 255);
    EXPECT_EQ(p.werk.HoleBuchLangname(28), QStringLiteral("Anhang"));
    EXPECT_EQ(p.werk.HoleBuchLangname(1), QStringLiteral("Vorwort"));

    EXPECT_EQ(t.werk.Symbole(lx(2, 1, 1)), 3);
    // The range starts out filled in so that the check below proves HoleTestament resets it, as
    // well as setting the error.
    TStellenBereich sb = TStellenBereich::Create(lx(1, 1, 1), lx(2, 2, 2));
    t.werk.HoleTestament(tmtAT, sb);
    EXPECT_TRUE(sb.IstUndefiniert());
    EXPECT_EQ(HoleFehler(), 22);
    LoescheFehler();
}

TEST(LexiconAdapters, BookWordsOfTheEditions)
{
    TabellenWerk<TNumberedLexicon> n;
    TabellenWerk<TAppendixLexicon> a;
    TabellenWerk<TPocketLexicon> p;
    // "[" is the character after "Z" in ASCII, just as book 28 follows Z's book 27, so the word
    // for the last book becomes a single character like the letters. Each edition replaces its own
    // word and leaves the other's alone; the pointers are to the base class, so the override of
    // the edition decides.
    for (auto [werk, wort, nach] :
         {std::tuple<TNumberedLexicon *, const char *, const char *>{&n.werk, "ZAHLEN", "["},
          {&n.werk, "ANHANG", "ANHANG"},
          {&a.werk, "ANHANG", "["},
          {&a.werk, "ZAHLEN", "ZAHLEN"},
          {&p.werk, "ANHANG", "["},
          {&n.werk, "A", "A"}}) {
        QByteArray s(wort);
        werk->KorrigiereBuchangabe(s);
        EXPECT_EQ(s, QByteArray(nach)) << wort;
    }
}

class LexikonFixture : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a usable folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::unique_ptr<TBibel> oeffne(const QString &Kompname)
    {
        QString fehler;
        // Each work gets a folder named after its component, so a test can open several without
        // their files meeting.
        std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path() + QLatin1Char('/') + Kompname,
                                                  Kompname, lexikonVerse(), desc, fehler);
        // ASSERT_TRUE cannot be used in a function that returns a value. The failure is recorded
        // here with the error text, and the caller must still check the pointer before using it.
        EXPECT_TRUE(w) << fehler.toStdString();
        return w;
    }

    // The opened works are locals of the test body and are destroyed before this folder is
    // removed.
    QTemporaryDir dir;
    TBibDesc desc;
};

TEST_F(LexikonFixture, TypedLetterAndNumberReferences)
{
    std::unique_ptr<TBibel> w = oeffne(QStringLiteral("NumLexikon1"));
    ASSERT_TRUE(w);
    auto &lex = dynamic_cast<TNumberedLexicon &>(*w);
    std::unique_ptr<TBibel> w30 = oeffne(QStringLiteral("Lexikon30"));
    ASSERT_TRUE(w30);
    auto &lex30 = dynamic_cast<TNumberedLexicon &>(*w30);
    struct Fall {
        TNumberedLexicon *werk;
        const char *eingabe;
        bool ok;
        TStelle nach;
    };
    // Work number 4 differs from the 1 used by `lx`, so the results show that the number is taken
    // from this default.
    const TStelle def = TStelle::Create(4, 255, 255, 255);
    auto in4 = [](uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(4, b, k, v); };
    // The number is split at the chapter size: A123 is 13,3 with ten entries and 5,3 with thirty.
    // A letter alone is refused, but a blank after it, like the number 0, leads to the first
    // entry. The "x" in B12x3 is skipped, leaving 123. A999 would be chapter 100, far past the 13
    // present.
    const Fall faelle[] = {
        {&lex, "A123", true, in4(2, 13, 3)},
        {&lex30, "A123", true, in4(2, 5, 3)},
        {&lex, "a 7", true, in4(2, 1, 7)},
        {&lex, "A", false, kStelleUndefiniert},
        {&lex, "Zahlen 5", true, in4(28, 1, 5)},
        {&lex, "AB 5", false, kStelleUndefiniert},
        {&lex, "A0", true, in4(2, 1, 1)},
        {&lex, "A ", true, in4(2, 1, 1)},
        {&lex, "B12x3", true, in4(3, 13, 3)},
        {&lex, "1A", false, kStelleUndefiniert},
        // Beyond the letter's entries: the passage check's error.
        {&lex, "A999", false, kStelleUndefiniert},
        // A number too large for any chapter.
        {&lex, "A99999999", false, kStelleUndefiniert},
    };
    for (const Fall &f : faelle) {
        QByteArray s(f.eingabe);
        // A preset passage that no case expects shows that a refused input overwrites the result
        // with the undefined passage instead of leaving the old value.
        TStelle st = lx(9, 9, 9);
        LoescheFehler();
        EXPECT_EQ(f.werk->EinzelStAngabe2Liste(s, def, st), f.ok) << f.eingabe;
        EXPECT_EQ(st, f.nach) << f.eingabe;
    }
    LoescheFehler();

    // A typed list: parts split at ";" and "-".
    TOperatorenStellenListe sl;
    QByteArray s("A123;a 7");
    TStelle d = TStelle::Create(1, 255, 255, 255);
    lex.AnsiStAngabe2Liste(s, d, 0, sl);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(sl.Count(), 2);
    // Without word indexes a keyword gives error 2 and no passage.
    TOperatorenStellenListe leer;
    // "Aaron" is not a letter with a number, so it is looked up as a keyword.
    QByteArray wort("Aaron");
    lex.AnsiStAngabe2Liste(wort, d, 0, leer);
    EXPECT_EQ(HoleFehler(), 2);
    EXPECT_EQ(leer.Count(), 0);
    LoescheFehler();
}

TEST(LexiconAdapters, PictureAndKeywordReferencesOfEntries)
{
    TabellenWerk<TTavLexikon> t;
    struct Fall {
        const char *text;
        char ta;
        const char *ftext;
        const char *beschreibung;
        char16_t vtyp;
    };
    // With code 4 a text about a "Bild" becomes a file name plus extension; a caption after the
    // colon stays in the description alone. Other text passes unchanged without a type. Code 14
    // marks a keyword: blanks and the control character at its ends go, and the type is Z.
    const Fall faelle[] = {
        {"Bild 12", 4, "Bild 12.bmp", "Bild 12", u'D'},
        {"Bild 12: Tempel", 4, "Bild 12.bmp", "Bild 12: Tempel", u'D'},
        {"Bild 12.bmp", 4, "Bild 12.bmp.bmp", "Bild 12", u'D'},
        // A module's name with folders keeps only its file name.
        {"../../Bild 3", 4, "Bild 3.bmp", "../../Bild 3", u'D'},
        {"Tempel", 4, "Tempel", "", 0},
        {"  Tempel \x1f", 14, "Tempel", "", u'Z'},
    };
    for (const Fall &f : faelle) {
        // A new object for each case keeps a description or type from the case before out of the
        // comparison.
        TVerweisInfo info;
        info.FText = QString::fromLatin1(f.text);
        t.werk.VerweisAuswerten(info, f.ta, QStringLiteral(".bmp"));
        EXPECT_EQ(info.FText, QString::fromLatin1(f.ftext)) << f.text;
        EXPECT_EQ(info.Beschreibung, QString::fromLatin1(f.beschreibung)) << f.text;
        EXPECT_EQ(info.VTyp, QChar(f.vtyp)) << f.text;
    }
    TVerweisInfo png;
    png.FText = QStringLiteral("Bild 4");
    // The extension comes from the argument, so the same text leads to a different file here.
    t.werk.VerweisAuswerten(png, 4, QStringLiteral(".png"));
    EXPECT_EQ(png.FText, QStringLiteral("Bild 4.png"));
}

// A heading lexicon whose entry text is given.
class FesterEintrag : public THeadingLexicon {
public:
    QByteArray Text;
    void HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &) override
    {
        // The buffer is emptied first because appending would otherwise keep what the caller left
        // in it. The passage is ignored: every entry has the same text.
        Daten.Leeren();
        Daten.AnsiStringAnhaengen(Text);
    }
    QString HoleStelleBezeichnung(const TStelle &St) override
    {
        // Naming TTavLexikon calls its version directly, so the label is the plain letter and
        // number whatever THeadingLexicon does.
        return TTavLexikon::HoleStelleBezeichnung(St);
    }
};

TEST(LexiconAdapters, EntryHeadingInTheWindowTitle)
{
    TBibDesc desc = katalogDesc(QStringLiteral("TitelLexikon"));
    // The work keeps a pointer to `desc`, which therefore has to be declared before it and outlive
    // it.
    FesterEintrag w;
    w.FDesc = &desc;
    struct Fall {
        QByteArray text;
        const char *stelle;
    };
    // A heading stands after code 7 or 14 at the start, or in a record opened by code 15 and "!",
    // and ends at code 1. The first has 23 characters and is cut to 20 plus three dots. Without a
    // heading just the label remains.
    const Fall faelle[] = {
        {QByteArray("\x07"
                    "Der Tempel zu Jerusalem\x01"
                    "Text"),
         "A123 - Der Tempel zu Jerusa..."},
        {QByteArray("\x0e"
                    "Altar\x01"
                    "Text"),
         "A123 - Altar"},
        {QByteArray("\x01Text\x0f!Opfer\x01"), "A123 - Opfer"},
        {QByteArray("\x01Nur Text"), "A123"},
    };
    for (const Fall &f : faelle) {
        w.Text = f.text;
        QString titel, stelle;
        w.HoleTitelBezeichnung(titel, 80, true, lx(2, 13, 3), 60, stelle);
        EXPECT_EQ(stelle, QString::fromLatin1(f.stelle)) << f.text.toStdString();
    }
    w.Text = faelle[0].text;
    QString titel, stelle;
    // With the flag false the heading is left out, although the entry has one.
    w.HoleTitelBezeichnung(titel, 80, false, lx(2, 13, 3), 60, stelle);
    EXPECT_EQ(stelle, QStringLiteral("A123"));
    // The limit of 10 applies to label and heading together: "A123 - Der" is exactly 10
    // characters, and this cut adds no dots.
    w.HoleTitelBezeichnung(titel, 80, true, lx(2, 13, 3), 10, stelle);
    EXPECT_EQ(stelle, QStringLiteral("A123 - Der"));
}

TEST(LexiconAdapters, BracketCleanUpOfTheAppendixEditions)
{
    struct Fall {
        const char *text;
        bool appendix;
        const char *nach;
    };
    // The flag changes what happens to a bracket: with it, remarks starting with "bes.", "Luth:"
    // or "?" vanish whole, while without it the "?" remark survives behind a ";". A bracket with a
    // real reference is opened up to ";" and its content kept.
    const Fall faelle[] = {
        {"Mt 5,3 (vgl. Lk 6,20)", true, "Mt 5,3;vgl. Lk 6,20"},
        {"Mt 5,3 (bes. V. 4)", true, "Mt 5,3"},
        {"Mt 5,3 [Luth: Seligpreisung] Lk 6,20", true, "Mt 5,3  Lk 6,20"},
        {"Mt 5,3 (? unsicher)", true, "Mt 5,3"},
        {"Mt 5,3 (? unsicher)", false, "Mt 5,3 ;? unsicher"},
        {"Mt 5,3f.*", true, "Mt 5,3f ."},
        // The removals come after the trimming.
        {"Mt 5,3 ;; Lk 6 u.ö.", true, "Mt 5,3; Lk 6 "},
        {"(Mt 5,3; vgl. Lk 6,20 bff)", false, "Mt 5,3; Lk 6,20"},
        {"Hes 1/Hes 2 *a*", false, "Hes 1 2 a*"},
        // A closing bracket alone: the span starts at the text's start.
        {"abc) Mt 5", true, "Mt 5"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(KlammernBereinigen(QString::fromUtf8(f.text), f.appendix),
                  QString::fromUtf8(f.nach))
            << f.text << " " << f.appendix;
}

} // namespace
