// The Greek New Testament and the Hebrew Old Testament: their book orders
// and names, the letter tables of their fonts, the word-list marks and the
// companion link of a verse, and the reading of their references.

#include "tests/textmodules/edition_fixture.h"
#include "tests/textmodules/original_works_manager.h"
#include "textmodules/original_text_editions.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/word_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A word-list work that offers a fixed list of headwords.
class FesteWortliste : public TBibel, public IWortlisteWerk {
public:
    // The number decides whether an edition takes this work for its word list: the tests use 349
    // for Greek, 348 for Hebrew and 77 for a list that belongs to neither.
    explicit FesteWortliste(int32_t Nr, const QStringList &Woerter)
    {
        BibNr = Nr;
        FListe = NeuesErgebnisStd();
        auto w = std::make_unique<TWortListe>();
        w->CopyFromStrings(Woerter);
        // The result object takes over the word list, so the headwords live as long as this work
        // does.
        FListe->SetWoerter(std::move(w));
    }
    // Hands out a reference to the member, so this work must outlive the edition's use of the
    // list.
    std::shared_ptr<IErgebnis> &HoleWortliste() override { return FListe; }

private:
    std::shared_ptr<IErgebnis> FListe;
};

// Switches the word lists on for one test.
struct WortlistenAn {
    // The availability is a program-wide hook. Holding this object as a local variable switches it
    // on until the end of the test.
    WortlistenAn()
    {
        GlobalWortlistenVerfuegbar = [] { return true; };
    }
    // Runs also when an ASSERT leaves the test early, so the next test starts with the word lists
    // off.
    ~WortlistenAn()
    {
        GlobalWortlistenVerfuegbar = [] { return false; };
    }
};

// Returns the bytes of a verse as the edition delivers them, including added marks and links. The
// size is passed explicitly and the bytes are copied, so the result stays valid after the text
// buffer is gone.
QByteArray versText(TBibel &W, const TStelle &St)
{
    auto d = std::make_unique<TTextAnsi>();
    W.HoleStelleInhaltEinzelA(*d, St);
    return QByteArray(d->Text().data(), d->Text().size());
}

// A reference as the reader gave it, evaluated by the edition.
template<class Werk>
TVerweisInfo verweis(TBibel &W, const QString &Gelesen, char TA, TypSC Art = azVerweis,
                     bool Zusatzinfo = false)
{
    // The Werk type cannot be deduced and must be named in the call. The reference starts in slot
    // 1, so the tests can tell an untouched slot from one set by the evaluation; they register
    // their targets in other slots.
    TVerweisInfo info;
    info.tc = Art;
    info.St = TStelle::Create(1, 1, 1, 1);
    info.FText = Gelesen;
    info.Zusatzinfo = Zusatzinfo;
    // The cast to a reference throws if the work is not of the named edition, so a wrong template
    // argument cannot pass unnoticed.
    dynamic_cast<Werk &>(W).VerweisAuswerten(info, TA);
    return info;
}

TEST(OriginalTextEditions, GreekBookNumbersAndNames)
{
    TabellenWerk<TGreekNtEdition> t(kBibNrGriechischesNt, 27);
    // The own numbers are the standard ones less 49: 1 + 49 = 50 and 27 + 49 = 76. Numbers beyond
    // either end give 0, never a neighbouring book.
    EXPECT_EQ(t.werk.BuchnrStd(1), 50);
    EXPECT_EQ(t.werk.BuchnrStd(27), 76);
    EXPECT_EQ(t.werk.BuchnrStd(28), 0);
    EXPECT_EQ(t.werk.BuchnrStd(0), 0);
    EXPECT_EQ(t.werk.BuchnrSpez(50), 1);
    EXPECT_EQ(t.werk.BuchnrSpez(76), 27);
    EXPECT_EQ(t.werk.BuchnrSpez(49), 0);
    EXPECT_EQ(t.werk.BuchnrSpez(77), 0);
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(1), QStringLiteral("Mt"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(7), QStringLiteral("1Cor"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(27), QStringLiteral("Apc"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(28), QString());
    // Long names are the standard ones.
    EXPECT_EQ(t.werk.HoleBuchLangname(1), StandardBuchLangname(50));
    EXPECT_EQ(t.werk.HoleBuchLangname(28), QString());
    // This is the same number that the word-list works of the Greek tests below carry.
    EXPECT_EQ(t.werk.GrundBibNr(), 349);
    EXPECT_EQ(t.werk.HoleAlleVerweise(TStelle::Create(1, 1, 1, 1)), QByteArray());
    // The error is cleared first because two outcomes are told apart here: a Testament the edition
    // does not contain is named "-" without an error, while an unknown value gives an empty name
    // and error 12.
    LoescheFehler();
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtNT, false), QStringLiteral("NT"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtAT, true), QStringLiteral("-"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtWo, true), QStringLiteral("-"));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(t.werk.HoleTestamentBez(TTestament(4), true), QString());
    EXPECT_EQ(HoleFehler(), 12);
    LoescheFehler();
}

TEST(OriginalTextEditions, HebrewBookOrderIsThatOfTheHebrewBible)
{
    TabellenWerk<THebrewOtEdition> t(kBibNrHebraeischesAt, 39);
    struct Buch {
        uint8_t own, std;
        const char *kurz;
    };
    // The samples show that the order is not a fixed shift: own book 27 is standard 19, and own
    // book 39 is standard 14. The short names come from the edition, the long names from the
    // standard book.
    for (const Buch &b : {Buch{1, 1, "Gn"}, Buch{8, 9, "1S"}, Buch{12, 23, "Jes"},
                          Buch{23, 36, "Zeph"}, Buch{25, 38, "Sach"}, Buch{27, 19, "Ps"},
                          Buch{30, 8, "Ru"}, Buch{31, 22, "Cant"}, Buch{39, 14, "2Ch"}}) {
        EXPECT_EQ(t.werk.BuchnrStd(b.own), b.std) << int(b.own);
        EXPECT_EQ(t.werk.BuchnrSpez(b.std), b.own) << int(b.std);
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b.own), QString::fromLatin1(b.kurz));
        EXPECT_EQ(t.werk.HoleBuchLangname(b.own), StandardBuchLangname(b.std));
    }
    // Every standard book of the Old Testament has exactly one own book.
    for (uint8_t s = 1; s <= 39; ++s)
        EXPECT_EQ(t.werk.BuchnrStd(t.werk.BuchnrSpez(s)), s) << int(s);
    // Zero and the numbers above 39 have no own book. The large values make sure that the lookup
    // is limited at the upper end too.
    for (uint8_t s : {0, 40, 45, 84, 85, 200})
        EXPECT_EQ(t.werk.BuchnrSpez(s), 0) << int(s);
    EXPECT_EQ(t.werk.BuchnrStd(40), 0);
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(40), QString());
    EXPECT_EQ(t.werk.GrundBibNr(), 348);
    LoescheFehler();
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtAT, false), QStringLiteral("AT"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtNT, true), QStringLiteral("-"));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(t.werk.HoleTestamentBez(TTestament(7), true), QString());
    EXPECT_EQ(HoleFehler(), 12);
    LoescheFehler();
    // An unknown Testament keeps its error and an undefined range.
    TStellenBereich b;
    t.werk.HoleTestament(TTestament(7), b);
    EXPECT_EQ(HoleFehler(), 12);
    // Book 255 marks the range as undefined, so a caller can recognise it without asking for the
    // error.
    EXPECT_EQ(b.Von.B, 255);
    LoescheFehler();
}

TEST(OriginalTextEditions, LetterTablesOfTheFonts)
{
    const PCharTab g = GriechischeBuchstabenTab();
    struct Fall {
        int code;
        uint8_t letter;
    };
    // The table turns a character code of the font into an index letter. Upper and lower case
    // share one letter, accented forms fold to their base, and 'v' counts as 'S', which is why
    // "logov" in a verse matches the headword "LOGOS". Zero is a character outside words, such as
    // a digit or a blank.
    for (const Fall &f :
         {Fall{'a', 'A'}, Fall{'Z', 'Z'}, Fall{'H', 1},   Fall{'h', 1},   Fall{'v', 'S'},
          Fall{128, 'A'}, Fall{152, 'A'}, Fall{150, 0},   Fall{159, 'E'}, Fall{182, 0},
          Fall{190, 'I'}, Fall{191, 'R'}, Fall{205, 'U'}, Fall{206, 'O'}, Fall{230, 'J'},
          Fall{237, 'O'}, Fall{164, 0},   Fall{168, 'W'}, Fall{252, 'W'}, Fall{255, 'A'},
          Fall{'1', 0},   Fall{' ', 0}})
        EXPECT_EQ(g[f.code], f.letter) << "Greek " << f.code;
    const PCharTab h = HebraeischeBuchstabenTab();
    // Here case matters: 'S', 'H' and 'W' stand for themselves. The value 1 marks characters that
    // belong to a word but are left out of its index form, such as 'a' and ':'. "bara>" is
    // therefore found as "br>".
    for (const Fall &f :
         {Fall{'b', 'b'}, Fall{'<', '<'}, Fall{'\'', '\''}, Fall{'S', 'S'}, Fall{'X', 'X'},
          Fall{166, 'c'}, Fall{246, 'h'}, Fall{173, 'k'},   Fall{163, 'm'}, Fall{168, 'n'},
          Fall{169, 'p'}, Fall{251, 'w'}, Fall{238, 'y'},   Fall{'a', 1},   Fall{'A', 1},
          Fall{'H', 'H'}, Fall{'Y', 1},   Fall{':', 1},     Fall{128, 1},   Fall{245, 1},
          Fall{255, 1},   Fall{'1', 0},   Fall{' ', 0},     Fall{'N', 1},   Fall{'W', 'W'},
          Fall{'j', 1}})
        EXPECT_EQ(h[f.code], f.letter) << "Hebrew " << f.code;
    TabellenWerk<THebrewOtEdition> t;
    // This compares addresses: the edition has to hand out the shared Hebrew table itself and not
    // another one with similar content.
    EXPECT_EQ(t.werk.BawHoleBuchstabenTab(3), h);
}

TEST(OriginalTextEditions, ReversingKeepsSurrogatePairsWhole)
{
    EXPECT_EQ(TextUmkehren(QStringLiteral("lkm")), QStringLiteral("mkl"));
    EXPECT_EQ(TextUmkehren(QString()), QString());
    // A mixed run: letters, a digit group and a character outside the BMP.
    const QString mixed = QStringLiteral("ab 12 ") + QString::fromUcs4(U"\U0001D400") + u'c';
    // The character outside the BMP takes two code units. Reversing unit by unit would swap them
    // and destroy it, so the pair must come out in its old order while everything around it is
    // turned.
    const QString umgekehrt = TextUmkehren(mixed);
    EXPECT_EQ(umgekehrt, u'c' + QString::fromUcs4(U"\U0001D400") + QStringLiteral(" 21 ba"));
    // Reversing twice must give back the text, so the function can also undo itself.
    EXPECT_EQ(TextUmkehren(umgekehrt), mixed);
    // A lone surrogate is just a character.
    const QString einzeln = QString(QChar(0xD835)) + u'x';
    // The unit has no partner to keep together, so it simply changes places with its neighbour.
    EXPECT_EQ(TextUmkehren(einzeln), u'x' + QString(QChar(0xD835)));
}

class OriginalFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Greek gets 27 books, and other names get 39. A failed opening is recorded here but still
    // returns null, so the tests check the pointer before they use it.
    std::unique_ptr<TBibel> oeffne(const QString &Kompname, const std::vector<FixtureVerse> &V)
    {
        QString fehler;
        std::unique_ptr<TBibel> w = oeffneAusgabe(
            dir.path(), Kompname,
            lueckenlos(Kompname == u"GrNT" ? 27 : 39, V, QStringLiteral("kai")), desc, fehler);
        EXPECT_TRUE(w) << fehler.toStdString();
        return w;
    }

    QTemporaryDir dir;
    TBibDesc desc;
};

std::vector<FixtureVerse> griechischeVerse()
{
    // Book 1 has two chapters and book 4 just one. The tests need both, because the label in a
    // companion link depends on it.
    return {
        {1, 1, 1, QStringLiteral("biblov genesewv")},
        {1, 1, 2, QStringLiteral("abraam egennhsen ton isaak")},
        {1, 2, 1, QStringLiteral("tou de ihsou gennhqentov")},
        {4, 1, 1, QStringLiteral("en arch hn o logov")},
        {27, 1, 1, QStringLiteral("apokaluyiv ihsou")},
    };
}

TEST_F(OriginalFixture, GreekVerseWithoutWordListsIsShownAsRead)
{
    std::unique_ptr<TBibel> w = oeffne(QStringLiteral("GrNT"), griechischeVerse());
    ASSERT_TRUE(w);
    auto *g = dynamic_cast<TGreekNtEdition *>(w.get());
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->alt); // the fixture's first record holds "Version="
    TOriginalTestWerkMgr mgr;
    // The list is registered and even holds a word of the verse, but the word lists are not
    // switched on in this test. Having the work alone must not add marks.
    FesteWortliste liste(349, {QStringLiteral("LOGOS")});
    mgr.Werke = {{1, w.get()}, {2, &liste}};
    w->WerkMgr = &mgr;
    LoescheFehler();
    EXPECT_EQ(versText(*w, TStelle::Create(1, 4, 1, 1)), QByteArray("en arch hn o logov"));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(OriginalFixture, GreekVerseGetsWordMarksAndItsCompanionLink)
{
    // Declared before the work, so the word lists stay on until the work has been destroyed.
    WortlistenAn an;
    std::unique_ptr<TBibel> w = oeffne(QStringLiteral("GrNT"), griechischeVerse());
    ASSERT_TRUE(w);
    TOriginalTestWerkMgr mgr;
    // The headwords are in index form. They match "logov" and "biblov" through the letter table,
    // while "genesewv" has no headword here and must stay unmarked.
    FesteWortliste liste(349, {QStringLiteral("LOGOS"), QStringLiteral("BIBLOS")});
    mgr.Werke = {{1, w.get()}, {2, &liste}};
    w->WerkMgr = &mgr;
    LoescheFehler();
    // The expected link holds the passage label twice, each time with ".txm" behind it. Book 1 has
    // more than one chapter, so the label includes the chapter.
    const QByteArray link = "\x1f>\x04Mt1,1.txm\x0f>Mt1,1.txm\x04\x1d";
    const QByteArray vers = versText(*w, TStelle::Create(1, 1, 1, 1));
    EXPECT_TRUE(vers.endsWith(link)) << vers.toStdString();
    // The literal is split because a hex escape takes in all hex digits that follow: written in
    // one piece, the "1b" of "1biblov" would become part of the escape.
    EXPECT_TRUE(vers.startsWith("\x1f"
                                "1biblov\x1f"
                                "1 genesewv"))
        << vers.toStdString();
    // A book of one chapter is labelled without the chapter.
    const QByteArray joh = versText(*w, TStelle::Create(1, 4, 1, 1));
    EXPECT_TRUE(joh.contains("\x1f"
                             "1logov\x1f"
                             "1"))
        << joh.toStdString();
    EXPECT_TRUE(joh.endsWith(QByteArray("\x1f>\x04Io1.txm\x0f>Io1.txm\x04\x1d")))
        << joh.toStdString();

    // Without the word-list work, or with a work that offers no word list,
    // the verse stays as read.
    FesteWortliste fremd(77, {QStringLiteral("LOGOS")});
    mgr.Werke = {{1, w.get()}, {2, &fremd}};
    EXPECT_EQ(versText(*w, TStelle::Create(1, 4, 1, 1)), QByteArray("en arch hn o logov"));
}

TEST_F(OriginalFixture, GreekWordReferenceLeadsIntoTheWordList)
{
    WortlistenAn an;
    std::unique_ptr<TBibel> w = oeffne(QStringLiteral("GrNT"), griechischeVerse());
    ASSERT_TRUE(w);
    TOriginalTestWerkMgr mgr;
    FesteWortliste liste(349, {QStringLiteral("LOGOS")});
    mgr.Werke = {{1, w.get()}, {5, &liste}};
    w->WerkMgr = &mgr;
    // An accented omega (code 240) folds to its base letter; only the
    // index capitals turn to lower case.
    TVerweisInfo info = verweis<TGreekNtEdition>(*w,
                                                 QStringLiteral("\x1f"
                                                                "1lo")
                                                     + QChar(0xF0)
                                                     + QStringLiteral("g\x1e"
                                                                      "9ov"),
                                                 1);
    EXPECT_EQ(info.VTyp, QLatin1Char('W'));
    // The edition finds the list by its number 349 and enters the slot where it is registered,
    // replacing the 1 that the reference started with.
    EXPECT_EQ(info.St.U, 5);
    // The two mark pairs are gone, so the parts join to one word. Code 240 has become "w" and the
    // final "v" has become "s" by way of the index letter "S"; the other letters stay lower case.
    EXPECT_EQ(info.FText, QStringLiteral("lowgos"));
    // A plain reference keeps its text and slot.
    info = verweis<TGreekNtEdition>(*w, QStringLiteral("Mt 1,1"), 4);
    EXPECT_EQ(info.FText, QStringLiteral("Mt 1,1"));
    EXPECT_EQ(info.St.U, 1);
    EXPECT_NE(info.VTyp, QLatin1Char('W'));
    // Additional information ends after the script marks are gone.
    info = verweis<TGreekNtEdition>(*w,
                                    QStringLiteral("\x1f"
                                                   "1lo\x1e"
                                                   "9gov"),
                                    1, azVerweis, true);
    // With additional information wanted, the evaluation stops early: the script mark "\x1e" with
    // its digit is removed, but the word mark stays, the final "v" is not turned into "s", and no
    // word reference results.
    EXPECT_EQ(info.FText, QStringLiteral("\x1f"
                                         "1logov"));
    EXPECT_NE(info.VTyp, QLatin1Char('W'));
}

TEST_F(OriginalFixture, GreekReferencesGoToTheReferenceBibleOfOrderTwo)
{
    WortlistenAn an;
    std::unique_ptr<TBibel> w = oeffne(QStringLiteral("GrNT"), griechischeVerse());
    ASSERT_TRUE(w);
    TOriginalTestWerkMgr mgr;
    TabellenWerk<TEvtBibel> deutsch(1, 76);
    deutsch.werk.BibNr = 1;
    mgr.Werke = {{1, w.get()}, {2, &deutsch.werk}};
    // The manager names slot 2 as reference Bible, while the edition itself is in slot 1, so a
    // changed slot shows that the manager was asked.
    mgr.ReferenzBibel = 2;
    w->WerkMgr = &mgr;
    TVerweisInfo info = verweis<TGreekNtEdition>(*w, QStringLiteral("Io 3,16"), 13);
    EXPECT_EQ(info.St.U, 2);
    // TA 9: the own passage in standard numbering, then in that work's.
    TVerweisInfo neun;
    neun.tc = azVerweis;
    // Slot 7 is not registered and serves as a starting value that must be replaced.
    neun.St = TStelle::Create(7, 4, 3, 16);
    neun.FText = QStringLiteral("Io 3,16");
    dynamic_cast<TGreekNtEdition &>(*w).VerweisAuswerten(neun, 9);
    // Own book 4 is standard book 4 + 49 = 53. Chapter and verse are kept, and the slot becomes
    // that of the reference Bible.
    EXPECT_EQ(neun.St, TStelle::Create(2, 53, 3, 16));
    // With the word lists off, both keep their slots.
    GlobalWortlistenVerfuegbar = [] { return false; };
    info = verweis<TGreekNtEdition>(*w, QStringLiteral("Io 3,16"), 13);
    EXPECT_EQ(info.St.U, 1);
    // The passage has to be set again, because the successful call above has overwritten it.
    neun.St = TStelle::Create(7, 4, 3, 16);
    dynamic_cast<TGreekNtEdition &>(*w).VerweisAuswerten(neun, 9);
    EXPECT_EQ(neun.St, TStelle::Create(7, 4, 3, 16));
}

TEST_F(OriginalFixture, HebrewEditionOpensWithItsOwnBooksAndTestament)
{
    // Book 30 holds a single chapter and book 39 ends at 2,3. The label check and the range check
    // below rely on these two entries.
    std::unique_ptr<TBibel> w = oeffne(QStringLiteral("HebAT"),
                                       {{1, 1, 1, QStringLiteral("b:re>$iyt bara> >:lohiym")},
                                        {1, 1, 2, QStringLiteral("w:ha>arec")},
                                        {30, 1, 1, QStringLiteral("way:hiy")},
                                        {39, 2, 3, QStringLiteral("kol")}});
    ASSERT_TRUE(w);
    LoescheFehler();
    // The consonant codes "<" and ">" of the font stay as stored.
    EXPECT_EQ(versText(*w, TStelle::Create(1, 1, 1, 1)), QByteArray("b:re>$iyt bara> >:lohiym"));
    TStellenBereich sb;
    w->HoleTestament(tmtAT, sb);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(sb.Von, TStelle::Create(0, 1, 1, 1));
    // The end of the range is the last verse stored in the last book, not a fixed value, and both
    // bounds carry slot 0.
    EXPECT_EQ(sb.Bis, TStelle::Create(0, 39, 2, 3));
    LoescheFehler();
    w->HoleTestament(tmtNT, sb);
    // The edition has no New Testament, so the range comes back undefined, with book 255 and slot
    // 0.
    EXPECT_EQ(sb.Von.B, 255);
    EXPECT_EQ(sb.Von.U, 0);
    EXPECT_NE(HoleFehler(), 0); // the chapter lookups on an undefined range
    LoescheFehler();
    w->HoleTestament(TTestament(9), sb);
    EXPECT_NE(HoleFehler(), 0);
    LoescheFehler();
    // Own book 30 has one chapter, so the label names the verse alone.
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 30, 1, 1)), QStringLiteral("Ru 1"));
}

TEST_F(OriginalFixture, HebrewVerseLinksAfterAnExtraLineBreak)
{
    WortlistenAn an;
    std::unique_ptr<TBibel> w = oeffne(QStringLiteral("HebAT"),
                                       {{1, 1, 1, QStringLiteral("b:re>$iyt bara>")},
                                        {1, 1, 2, QStringLiteral("w:ha>arec")},
                                        {39, 1, 1, QStringLiteral("kol")}});
    ASSERT_TRUE(w);
    TOriginalTestWerkMgr mgr;
    // The Hebrew list holds its headwords as stored, without vowel points.
    FesteWortliste liste(348, {QStringLiteral("br>")});
    mgr.Werke = {{1, w.get()}, {3, &liste}};
    w->WerkMgr = &mgr;
    LoescheFehler();
    const QByteArray vers = versText(*w, TStelle::Create(1, 1, 1, 2));
    // Compared with the Greek link, one more "\x1d" stands before it. The label is "Gn2" because
    // book 1 has a single chapter here.
    EXPECT_TRUE(vers.endsWith("\x1d\x1f>\x04Gn2.txm\x0f>Gn2.txm\x04\x1d")) << vers.toStdString();
    const QByteArray erster = versText(*w, TStelle::Create(1, 1, 1, 1));
    // The mark goes round the word as stored, with its vowels, although the match was made on the
    // consonants "br>".
    EXPECT_TRUE(erster.contains("\x1f"
                                "1bara>\x1f"
                                "1"))
        << erster.toStdString();
}

TEST_F(OriginalFixture, HebrewReferencesAreReversedWhereStoredRightToLeft)
{
    WortlistenAn an;
    std::unique_ptr<TBibel> w = oeffne(
        QStringLiteral("HebAT"),
        {{1, 1, 1, QStringLiteral("b:re>$iyt")}, {39, 1, 1, QStringLiteral("kol")}});
    ASSERT_TRUE(w);
    TOriginalTestWerkMgr mgr;
    // The list is empty, and the word reference below still gets slot 4. The list work is found by
    // its number, and the reference does not depend on a matching headword.
    FesteWortliste liste(348, {});
    mgr.Werke = {{1, w.get()}, {4, &liste}};
    // No work is registered in slot 9. The number given by the manager is entered in the reference
    // as it is.
    mgr.ReferenzBibel = 9;
    w->WerkMgr = &mgr;
    // A word reference of kind 1 read as a right-to-left span: reversed
    // there and once more as a word, its vowel points removed.
    TVerweisInfo info = verweis<THebrewOtEdition>(*w,
                                                  QStringLiteral("\x1f"
                                                                 "1ar:b\x1eH"),
                                                  1, azInfo);
    EXPECT_EQ(info.VTyp, QLatin1Char('W'));
    EXPECT_EQ(info.St.U, 4);
    // The span "ar:b" is reversed to "b:ra", then reversed again as a word to "ar:b". Without the
    // vowel points "rb" is left.
    EXPECT_EQ(info.FText, QStringLiteral("rb"));
    // Of another kind only the word reversal applies.
    info = verweis<THebrewOtEdition>(*w,
                                     QStringLiteral("\x1f"
                                                    "1ar:b"),
                                     1, azVerweis);
    // With one reversal "ar:b" becomes "b:ra", and without the vowel points "br".
    EXPECT_EQ(info.FText, QStringLiteral("br"));
    // Plain references: reversed for TA 1, 4 and 9 of the right kinds only.
    struct Fall {
        char ta;
        TypSC art;
        const char *nach;
    };
    // Both conditions are needed: TA 4 with azVerweis has the right TA but not the right kind, and
    // TA 14 with azBegriff has the right kind but not the right TA. Both leave the text as read.
    for (const Fall &f :
         {Fall{1, azBegriff, "k>l a"}, Fall{4, azMaushand, "k>l a"}, Fall{9, azInfo, "k>l a"},
          Fall{4, azVerweis, "a l>k"}, Fall{14, azBegriff, "a l>k"}}) {
        info = verweis<THebrewOtEdition>(*w, QStringLiteral("a l>k"), f.ta, f.art);
        EXPECT_EQ(info.FText, QString::fromLatin1(f.nach)) << int(f.ta);
        EXPECT_NE(info.VTyp, QLatin1Char('W'));
    }
    // A reference under TA 13 goes to the first reference Bible of order 2.
    info = verweis<THebrewOtEdition>(*w, QStringLiteral("Gn 1,1"), 13);
    EXPECT_EQ(info.St.U, 9);
    // With the word lists off, the same reference keeps slot 1, as in the Greek edition. The
    // WortlistenAn object sets the hook to false once more at the end, which changes nothing.
    GlobalWortlistenVerfuegbar = [] { return false; };
    info = verweis<THebrewOtEdition>(*w, QStringLiteral("Gn 1,1"), 13);
    EXPECT_EQ(info.St.U, 1);
}

} // namespace
