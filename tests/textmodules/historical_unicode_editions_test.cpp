// The Unicode editions of a historical German Bible: the book numbering with
// the prefaces, the companion's Psalm 119 in parts, the folding of the
// combining small e and the clean-up of the revisions' references.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/historical_unicode_editions.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the editions first through bare lookups, then through a work opened from a temporary
// folder, and last through index pass 1, fed record by record. The lookups cover own and standard
// places, the folding of the small e and the reference clean-ups, several of which change their
// argument in place. In the pass tests PassEins keeps the work, the current place and the log from
// one record to the next, so the order of the calls is part of each expectation.
TStelle hu(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

TEST(HistoricalUnicodeEditions, EarlyPrintingBooksWithPrefaces)
{
    TabellenWerk<TEarlyPrintingBible> t(368, 83);
    struct Paar {
        uint8_t own, std;
        const char16_t *name;
    };
    // Each preface is a book of its own with a standard number from 95 to 101, and it pushes the
    // books after it on by one. Genesis is own 2 after one preface, Matthew own 55 after five (55
    // - 5 = 50), and Revelation own 83 after seven (83 - 7 = 76). Hebrews stands late, at own 79,
    // so the shift is not the same for the books around it.
    for (const Paar &p :
         {Paar{1, 95, u"VorredeAT"}, Paar{2, 1, u"1.Mose"}, Paar{20, 96, u"VorredePs"},
          Paar{21, 19, u"Ps"}, Paar{25, 97, u"VorredePropheten"}, Paar{30, 98, u"VorredeDan"},
          Paar{54, 99, u"VorredeNT"}, Paar{55, 50, u"Mt"}, Paar{60, 100, u"VorredeRöm"},
          Paar{61, 55, u"Röm"}, Paar{74, 70, u"1.Petr"}, Paar{79, 68, u"Hebr"},
          Paar{81, 75, u"Jud"}, Paar{82, 101, u"VorredeOffb"}, Paar{83, 76, u"Offb"}}) {
        EXPECT_EQ(t.werk.BuchnrStd(p.own), p.std) << int(p.own);
        EXPECT_EQ(t.werk.BuchnrSpez(p.std), p.own) << int(p.std);
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(p.own), QString::fromUtf16(p.name)) << int(p.own);
    }
    // Standard numbers without a book here give 0; 94 and 102 are the neighbours of the preface
    // block on either side.
    for (uint8_t s : {77, 80, 94, 102})
        EXPECT_EQ(t.werk.BuchnrSpez(s), 0) << int(s);
    EXPECT_EQ(t.werk.BuchnrStd(84), 0);
}

TEST(HistoricalUnicodeEditions, CompanionAndRevisionBooks)
{
    // Both classes have 77 books and Hebrews at 73, but their last book differs: own 77 is
    // standard 80 in the companion and 77 in the revision.
    TabellenWerk<TEarlyPrintingCompanion> b(369, 77);
    EXPECT_EQ(b.werk.BuchnrStd(77), 80);
    EXPECT_EQ(b.werk.BuchnrSpez(80), 77);
    EXPECT_EQ(b.werk.BuchnrStd(73), 68);
    EXPECT_EQ(b.werk.HoleBuchbezeichnung(77), QStringLiteral("Anhang"));
    EXPECT_EQ(b.werk.HoleBuchbezeichnung(73), QStringLiteral("Hebr"));
    TabellenWerk<TRevisionBible> r(370, 77);
    EXPECT_EQ(r.werk.BuchnrSpez(68), 73); // Hebrews
    EXPECT_EQ(r.werk.BuchnrStd(73), 68);
    EXPECT_EQ(r.werk.BuchnrStd(77), 77);
    EXPECT_EQ(r.werk.BuchnrStd(78), 0);
    TabellenWerk<TRevisionNtA> nt(371, 76);
    EXPECT_EQ(nt.werk.BuchnrStd(50), 50);
}

TEST(HistoricalUnicodeEditions, CompanionPsalmsInParts)
{
    TabellenWerk<TEarlyPrintingCompanion> b(369, 77);
    struct Fall {
        uint8_t k, v, nachK;
    };
    // The parts of Psalm 119 are stored as chapters 119 to 127, chosen by the verse: 1 gives 119,
    // 20 gives 120, 45 gives 121 and 176 gives 127. Later psalms therefore move on by eight, 130
    // to 138. Chapter 250 stops at 254, as 258 would not fit into the 8-bit field, and 255 stays
    // as it is.
    for (const Fall &f : {Fall{119, 45, 121}, Fall{119, 1, 119}, Fall{119, 20, 120},
                          Fall{119, 176, 127}, Fall{130, 1, 138}, Fall{118, 3, 118}, Fall{0, 1, 8},
                          Fall{119, 255, 119}, Fall{255, 255, 255}, Fall{250, 1, 254}}) {
        TStelle st = hu(19, f.k, f.v);
        b.werk.StelleKorrigieren(st, QStringLiteral(" "));
        EXPECT_EQ(st, hu(19, f.nachK, f.v)) << int(f.k) << "," << int(f.v);
    }
    // The shift belongs to book 19 alone; the same chapter of book 20 is left as it was.
    TStelle andere = hu(20, 130, 1);
    b.werk.StelleKorrigieren(andere, QStringLiteral(" "));
    EXPECT_EQ(andere, hu(20, 130, 1));
    // The label undoes the shift, so the reader sees the psalm's real number: part 121 prints
    // "119" and 138 prints "130".
    EXPECT_EQ(b.werk.HoleKapitelbezeichnung(hu(19, 121, 45)), QStringLiteral("119"));
    EXPECT_EQ(b.werk.HoleKapitelbezeichnung(hu(19, 138, 1)), QStringLiteral("130"));
    EXPECT_EQ(b.werk.HoleKapitelbezeichnung(hu(19, 118, 1)), QStringLiteral("118"));
    EXPECT_EQ(b.werk.HoleKapitelbezeichnung(hu(20, 130, 1)), QStringLiteral("130"));
    // Own and standard numbering.
    TStelle s = hu(19, 121, 45);
    // The verse is kept in both directions, since the count runs on through the parts. That is how
    // StelleSpeziell finds the way back: verse 45 of Psalm 119 leads to part 121 again.
    b.werk.StelleStandard(s);
    EXPECT_EQ(s, hu(19, 119, 45));
    b.werk.StelleSpeziell(s);
    EXPECT_EQ(s, hu(19, 121, 45));
    s = hu(19, 138, 2);
    b.werk.StelleStandard(s);
    EXPECT_EQ(s, hu(19, 130, 2));
    b.werk.StelleSpeziell(s);
    EXPECT_EQ(s, hu(19, 138, 2));
    // Outside the Psalms only the book number changes.
    s = hu(73, 2, 3); // Hebrews of the companion
    b.werk.StelleStandard(s);
    EXPECT_EQ(s, hu(68, 2, 3));
}

TEST(HistoricalUnicodeEditions, CombiningSmallEBecomesTheUmlaut)
{
    const QString e(QChar(0x0364));
    EXPECT_EQ(UmlauteFalten(QStringLiteral("Ta") + e + QStringLiteral("ler")),
              QStringLiteral("Täler"));
    EXPECT_EQ(UmlauteFalten(QStringLiteral("go") + e + QStringLiteral("tt u") + e
                            + QStringLiteral("ber")),
              QStringLiteral("gött über"));
    // Over other letters the mark stays.
    EXPECT_EQ(UmlauteFalten(QStringLiteral("i") + e), QStringLiteral("i") + e);
    // Without a letter before it the mark has nothing to join and is kept.
    EXPECT_EQ(UmlauteFalten(e), e);
    EXPECT_EQ(UmlauteFalten(QStringLiteral("Haus")), QStringLiteral("Haus"));
    TTextUni vers;
    vers.SetzeString(QStringLiteral("Mu") + e + QStringLiteral("he"));
    // This overload changes the verse in place, while the one for QString returns the folded text.
    UmlauteFalten(vers);
    EXPECT_EQ(vers.AlsString(), QStringLiteral("Mühe"));

    TabellenWerk<TEarlyPrintingBible> t(368, 83);
    EXPECT_EQ(t.werk.BawUpBuchst(QChar(0x0364)), QChar(char16_t(1)));
    // A search term and the text for the index are folded alike; if only one of them were, a word
    // with the mark could not be found by its umlaut.
    EXPECT_EQ(t.werk.BegriffSaeubern(QStringLiteral("Ko") + e + QStringLiteral("nig")),
              QStringLiteral("König"));
    TTextUni index;
    index.SetzeString(QStringLiteral("a") + e);
    t.werk.BawStelleAnpassen(index, hu(2, 1, 1));
    EXPECT_EQ(index.AlsString(), QStringLiteral("ä"));
}

TEST(HistoricalUnicodeEditions, ReferenceCleanUp)
{
    struct Fall {
        const char16_t *vorher;
        bool mitBuchstabe;
        const char16_t *nachher;
    };
    // The last two cases differ only in the final dot. With the bracket at the very end both
    // brackets go; with a dot after it only the dot goes and the brackets stay.
    for (const Fall &f :
         {Fall{u"Mt 5,3..", false, u"Mt 5,3"}, Fall{u"K. 3,4 †) ††)", false, u"Kap 3,4"},
          Fall{u"*) Lk 2,1", false, u"Lk 2,1"}, Fall{u"a) vgl.: (Mt 5,3)", true, u"Mt 5,3"},
          Fall{u"a) vgl.: (Mt 5,3).", true, u"(Mt 5,3)"}}) {
        QString s = QString::fromUtf16(f.vorher);
        RevisionVerweisSaeubern(s, f.mitBuchstabe);
        EXPECT_EQ(s, QString::fromUtf16(f.nachher)) << QString::fromUtf16(f.vorher).toStdString();
    }
    // The full stop with "u." and the stop before a comma both turn into semicolons, and the long
    // dash becomes a hyphen.
    QString begleiter = QStringLiteral("Mt 5,3. u. 6.,7 \u2014 9");
    BegleiterVerweisSaeubern(begleiter);
    EXPECT_EQ(begleiter, QStringLiteral("Mt 5,3; 6;7 - 9"));
}

// --- with a fixture work -------------------------------------------------------------------

TEST(HistoricalUnicodeWork, PrefacesAreBooksOfTheirOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("Fruehdruck"),
                                              ausgabenVerse(1, 83, {{54, 1, 3}, {54, 2, 1}}), desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    EXPECT_NE(dynamic_cast<TEarlyPrintingBible *>(w.get()), nullptr);
    EXPECT_EQ(w->HoleStelleBezeichnung(hu(54, 1, 2)), QStringLiteral("VorredeNT 1,2"));
    TStelle st = hu(54, 1, 3);
    // From the last verse of the preface's first chapter the step leads to its second chapter, not
    // to the next book.
    w->NextVers(st);
    EXPECT_EQ(st, hu(54, 2, 1));
    EXPECT_EQ(HoleFehler(), 0);
    LoescheFehler();
}

} // namespace

namespace {

// Index pass 1 of the early printing over a few records.
struct PassEins {
    // Redirects the global log into this object for as long as it lives. The hook holds a pointer
    // to the object, so it must not be copied or moved while the hook is set.
    explicit PassEins(bool begleiter)
    {
        alt = GlobalLog;
        GlobalLog = [this](const QString &z) { log.append(z); };
        if (begleiter)
            werk = std::make_unique<TEarlyPrintingCompanion>();
        else
            werk = std::make_unique<TEarlyPrintingBible>();
    }
    // Puts the earlier hook back; otherwise the next log line would be written into a destroyed
    // object.
    ~PassEins() { GlobalLog = alt; }
    // Feeds one record to the pass. File and buffer are new for each call, but st and the work
    // carry over, so a result depends on the records before it.
    TStelle satz(const QByteArray &Text)
    {
        TPassDatei f;
        TGenBaxData d;
        d.Puffer.AnsiStringAnhaengen(Text);
        werk->BAXp1Stelle(f, st, d);
        return st;
    }
    std::unique_ptr<TEarlyPrintingBase> werk;
    // 255 in book, chapter and verse means that no place has been reached yet; the first book
    // title turns it into 1, 1, 0.
    TStelle st = TStelle::Create(0, 255, 255, 255);
    QStringList log;
    TLogProcedure alt;
};

TEST(HistoricalUnicodePass, BooksChaptersAndVersesFromTheText)
{
    PassEins p(false);
    EXPECT_EQ(p.satz("\x07Vorrede\x01"), TStelle::Create(0, 1, 1, 0));
    EXPECT_EQ(p.log.value(0), QStringLiteral("Buch:Vorrede"));
    // The bytes 7, 8 and 9 introduce a book title, a chapter and a verse number, and byte 1 ends
    // the value. The literals are split because a hex escape would take in a following digit.
    EXPECT_EQ(p.satz("\x09"
                     "1\x01Text"),
              TStelle::Create(0, 1, 1, 1));
    EXPECT_EQ(p.satz("\x08"
                     "2\x01\x09"
                     "1\x01Text"),
              TStelle::Create(0, 1, 2, 1));
    EXPECT_EQ(p.satz("\x09"
                     "7\x01Text"),
              TStelle::Create(0, 1, 2, 7));
    // Without a number a verse is counted only in a chapter 0.
    EXPECT_EQ(p.satz("Text"), TStelle::Create(0, 1, 2, 7));
    EXPECT_EQ(p.satz("\x07"
                     "Genesis\x01"),
              TStelle::Create(0, 2, 1, 0));
    // In chapter 0 a record with text counts as a verse even without a number, so this one is
    // verse 1 at once.
    EXPECT_EQ(p.satz("\x08"
                     "0\x01Text"),
              TStelle::Create(0, 2, 0, 1));
    EXPECT_TRUE(p.log.back().startsWith(QStringLiteral("Kapitel 0 bei (b,k,v): (2, 0,")));
    EXPECT_EQ(p.satz("Text"), TStelle::Create(0, 2, 0, 2));
    // Star verses: past ten counted verses a chapter is inserted.
    p.satz("\x0f\xa5V\x01Text");
    // The verse stood at 2, the record before this loop made it 3, and seven more bring it to 10,
    // the last one before a chapter is inserted.
    for (int i = 0; i < 7; ++i)
        p.satz("Text");
    EXPECT_EQ(p.st, TStelle::Create(0, 2, 0, 10));
    EXPECT_EQ(p.satz("Text"), TStelle::Create(0, 2, 1, 1));
    EXPECT_EQ(p.log.back(), QStringLiteral("Kapitel eingefügt (b,k,v): (2, 1, 1)"));
    EXPECT_EQ(p.werk->EingefuegteKapitel, 1);
}

TEST(HistoricalUnicodePass, TheCompanionInsertsChaptersAtItsMark)
{
    PassEins p(true);
    p.satz("\x07"
           "Anhang\x01");
    p.satz("\x08"
           "3\x01\x09"
           "1\x01Text");
    EXPECT_EQ(p.st, TStelle::Create(0, 1, 3, 1));
    // The mark raises chapter 3 to 4 without a chapter value in the text. The value 4 in the next
    // record then has to become 5, since 4 is already taken by the inserted chapter.
    EXPECT_EQ(p.satz("\x0f\xa5K\x01\x09"
                     "1\x01Text"),
              TStelle::Create(0, 1, 4, 1));
    EXPECT_EQ(p.log.back(), QStringLiteral("Kapitel eingefügt wegen ¥K (b,k,v): (1, 4, 1)"));
    // After a forced chapter the next chapter value counts on.
    EXPECT_EQ(p.satz("\x08"
                     "4\x01\x09"
                     "1\x01Text"),
              TStelle::Create(0, 1, 5, 1));
}

} // namespace
