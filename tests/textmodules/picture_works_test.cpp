// Picture Bibles, their companion text, the illustrated module, the dated
// readings and the paragraph commentary: their numberings, labels and the
// rewriting of their verses and references.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/german_editions_catalogue.h"
#include "textmodules/picture_bibles.h"

#include "core/vocabulary/last_error.h"
#include "textengine/wordindex/word_index_generation_data.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a passage whose first component is 1. Calls that parse typed text pass other values
// there, such as 2 or 3, to show that this component is taken from the default passage and not
// from the text.
TStelle pw(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

TEST(PictureWorks, PicturesAreNumberedThrough)
{
    struct Fall {
        int32_t n;
        uint8_t b, k, v;
    };
    // Ten pictures make a chapter and ten chapters a book, so n - 1 splits into hundreds, tens and
    // units, each counted from 1. For 123, 122 gives 1, 2 and 2, hence book 2, chapter 3, verse 3;
    // 100 is still the last picture of book 1.
    for (const Fall &f : {Fall{1, 1, 1, 1}, Fall{10, 1, 1, 10}, Fall{11, 1, 2, 1},
                          Fall{100, 1, 10, 10}, Fall{101, 2, 1, 1}, Fall{123, 2, 3, 3}}) {
        TStelle st;
        ASSERT_TRUE(BildnummerZuStelle(f.n, 1, st)) << f.n;
        EXPECT_EQ(st, pw(f.b, f.k, f.v)) << f.n;
    }
    TStelle st;
    EXPECT_FALSE(BildnummerZuStelle(0, 1, st));
    EXPECT_FALSE(BildnummerZuStelle(-3, 1, st));
    // By the same arithmetic 25400 / 100 + 1 = 255, so a number that leads to book 255 is already
    // refused.
    EXPECT_FALSE(BildnummerZuStelle(25401, 1, st)); // beyond a byte of books
    TabellenWerk<TPictureBible> bb;
    QByteArray s("101");
    // The typed number supplies book, chapter and verse, while the leading 3 comes from the
    // default passage.
    ASSERT_TRUE(bb.werk.EinzelStAngabe2Liste(s, TStelle::Create(3, 0, 0, 0), st));
    EXPECT_EQ(st, TStelle::Create(3, 2, 1, 1));
    QByteArray kein("Bild");
    EXPECT_FALSE(bb.werk.EinzelStAngabe2Liste(kein, TStelle::Create(3, 0, 0, 0), st));
    EXPECT_EQ(bb.werk.Symbole(pw(1, 1, 1)), 4);

    // The digits count whatever letters stand before them. A name without digits gives 0, which
    // BildnummerZuStelle refuses, so 0 can stand for "no picture".
    EXPECT_EQ(BildnummerAusDateiname(QStringLiteral("bild123.jpg")), 123);
    EXPECT_EQ(BildnummerAusDateiname(QStringLiteral("b45.png")), 45);
    EXPECT_EQ(BildnummerAusDateiname(QStringLiteral("pic7.jpg")), 7);
    EXPECT_EQ(BildnummerAusDateiname(QStringLiteral("karte.png")), 0);
}

TEST(PictureWorks, BigArchivesOfThePictureBibles)
{
    TabellenWerk<TPictureBible> bb;
    bb.desc.Kompname = QStringLiteral("Bilderbibel");
    // The picture Bible takes PNG names, also in capitals, and the photo Bible takes JPG. For the
    // photo Bible the answers below are the reverse of the flag passed in, so there the extension
    // decides and not the flag.
    EXPECT_TRUE(bb.werk.IstTvzDateiBig(QStringLiteral("B12.PNG"), true));
    EXPECT_FALSE(bb.werk.IstTvzDateiBig(QStringLiteral("b12.jpg"), false));
    // All three answers are built from Kompname, which is read at the time of the call: it is set
    // after the work has been constructed. The path form repeats the name as folder and as file.
    EXPECT_EQ(bb.werk.BigTvzInfo(bmiPfad), QByteArray("\\KompText\\Bilderbibel\\Bilderbibel.tvz"));
    EXPECT_EQ(bb.werk.BigTvzInfo(bmiDatei), QByteArray("Bilderbibel.tvz"));
    EXPECT_EQ(bb.werk.BigTvzInfo(bmiText), QByteArray("Bilderbibel"));
    TabellenWerk<TPhotoBible> fb;
    fb.desc.Kompname = QStringLiteral("Fotobibel");
    EXPECT_TRUE(fb.werk.IstTvzDateiBig(QStringLiteral("b12.jpg"), false));
    EXPECT_FALSE(fb.werk.IstTvzDateiBig(QStringLiteral("b12.png"), true));
}

TEST(PictureWorks, CompanionTextLabels)
{
    TabellenWerk<TPictureBibleText> t;
    // The stored verse number is only a position and can differ from the printed label: position
    // 36 is labelled 39.40a. StelleKorrigieren below goes the other way, from a typed number and
    // letter to the position.
    EXPECT_EQ(t.werk.HoleVersbezeichnung(pw(18, 31, 36)), QStringLiteral("39.40a"));
    EXPECT_EQ(t.werk.HoleVersbezeichnung(pw(11, 11, 22)), QStringLiteral("22.25b"));
    EXPECT_EQ(t.werk.HoleVersbezeichnung(pw(16, 3, 27)), QStringLiteral("27.26a"));
    struct Fall {
        uint8_t b, k, v;
        const char *letter;
        uint8_t nachV;
    };
    // The letter chooses between the parts of a divided verse, and a blank means that none was
    // typed. In 18, 31 verse 40 with "b" stays at 40, but with "a" or a blank it goes to 36, the
    // position labelled 39.40a. The positions are not in ascending label order: 35 leads to 37 and
    // 38 to 35.
    for (const Fall &f :
         {Fall{18, 31, 40, "b", 40}, Fall{18, 31, 40, " ", 36}, Fall{18, 31, 40, "a", 36},
          Fall{18, 31, 35, " ", 37}, Fall{18, 31, 38, " ", 35}, Fall{11, 11, 25, "b", 22},
          Fall{11, 11, 25, " ", 25}, Fall{16, 3, 26, " ", 27}, Fall{16, 3, 26, "b", 26},
          Fall{9, 20, 22, " ", 23}}) {
        TStelle st = pw(f.b, f.k, f.v);
        t.werk.StelleKorrigieren(st, QString::fromLatin1(f.letter));
        EXPECT_EQ(st, pw(f.b, f.k, f.nachV)) << int(f.b) << " " << int(f.v) << f.letter;
    }
    // The helper returns the labels that don't survive the round trip, so an empty list is the
    // pass. The conditional in the message keeps front() from being called on an empty list.
    const auto ab = rundreiseAbweichungen(t.werk, TPictureBibleText::Labels().Labels());
    EXPECT_TRUE(ab.empty()) << (ab.empty() ? "" : ab.front());
}

TEST(PictureWorks, CompanionTextPictureMarkersAndReferences)
{
    // A marker runs from \x04 up to and including \xde, and the text on either side closes up
    // unchanged. The literals are split after the escape because B is a hex digit and would
    // otherwise be read as part of \x04.
    EXPECT_EQ(BildmarkenEntfernen(QByteArray("Text\x04"
                                             "Bild 12\xde und mehr")),
              QByteArray("Text und mehr"));
    // One call removes two markers at most; the third is left in place with both of its control
    // bytes.
    EXPECT_EQ(BildmarkenEntfernen(QByteArray("a\x04"
                                             "Bild 1\xde"
                                             "b\x04"
                                             "Bild 2\xde"
                                             "c\x04"
                                             "Bild 3\xde")),
              QByteArray("abc\x04"
                         "Bild 3\xde"));
    // A marker without its closing \xde reaches to the end of the text, so everything from \x04 on
    // is dropped.
    EXPECT_EQ(BildmarkenEntfernen(QByteArray("a\x04"
                                             "Bild 9 bis zum Ende")),
              QByteArray("a"));
    EXPECT_EQ(BildmarkenEntfernen(QByteArray("ohne")), QByteArray("ohne"));

    struct Fall {
        const char16_t *vorher;
        bool stichwort;
        const char16_t *nachher;
    };
    // The string is rewritten in place. " und " becomes " + " and the trailing blank goes, unless
    // the flag marks a keyword, where "und" is kept. A leading "zu " or "b) " is dropped, and
    // "Kap" is replaced by the third argument, so "Kap 3,4" becomes "Ri 3,4".
    for (const Fall &f :
         {Fall{u"Mt 5,3 und 6 ", false, u"Mt 5,3 + 6"},
          Fall{u"Mt 5,3 und 6", true, u"Mt 5,3 und 6"},
          Fall{u"St zu Dan 3,1", false, u"StzuDan 3,1"}, Fall{u"zu Est 1,1", false, u"Est 1,1"},
          Fall{u"b) Lk 2,1", false, u"Lk 2,1"}, Fall{u"Kap 3,4", false, u"Ri 3,4"}}) {
        QString s = QString::fromUtf16(f.vorher);
        BegleittextVerweisSaeubern(s, f.stichwort, QStringLiteral("Ri"));
        EXPECT_EQ(s, QString::fromUtf16(f.nachher)) << QString::fromUtf16(f.vorher).toStdString();
    }
}

TEST(PictureWorks, IllustratedModule)
{
    TabellenWerk<TIllustratedModule> t;
    // Book 1 is the preface and the letters start at book 2, so a book's letter is its number less
    // 1: book 4 is C, the third letter.
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(1), QStringLiteral("Vorwort"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(2), QStringLiteral("A"));
    EXPECT_EQ(t.werk.HoleBuchLangname(4), QStringLiteral("C"));
    EXPECT_EQ(t.werk.Symbole(pw(2, 1, 1)), 4);
    EXPECT_FALSE(t.werk.IstTvzDateiBig(QStringLiteral("a.png"), false));
    // The error code is state shared by the whole program. It is cleared first so that the 22
    // below can only come from HoleTestament, and cleared again so that later checks don't find
    // it.
    LoescheFehler();
    TStellenBereich b;
    t.werk.HoleTestament(tmtNT, b);
    EXPECT_EQ(HoleFehler(), 22);
    EXPECT_TRUE(b.Von.IstUndefiniert());
    LoescheFehler();

    // Everything before "Druckdatei" or "Webdatei" is dropped and the word itself is shortened to
    // "Datei"; what follows it, with or without a colon, stays as it is.
    EXPECT_EQ(IllustrierterVersText("Vorschaudatei x Druckdatei: A"), QByteArray("Datei: A"));
    EXPECT_EQ(IllustrierterVersText("Vorschaudatei x Webdatei y"), QByteArray("Datei y"));
    // A picture path loses its folders and also the one letter before the extension, here P and in
    // the next case W. The extension keeps its capitals.
    EXPECT_EQ(IllustrierterVersText("GRAPHIK\\Teil\\Unter\\HausP.JPG"), QByteArray("Haus.JPG"));
    EXPECT_EQ(IllustrierterVersText("BaumW.PNG"), QByteArray("Baum.PNG"));
    EXPECT_EQ(IllustrierterVersText("ohne"), QByteArray("ohne"));

    // Names a module asks for are reduced to their file name.
    EXPECT_EQ(ModulDateiname(QStringLiteral("GRAPHIK/Teil/Haus.jpg")), QStringLiteral("Haus.jpg"));
    // Backslash and slash both separate folders, on whatever platform this runs. Only the last
    // part is kept, and ".." or a name that ends in a separator gives an empty string, so the
    // result never holds a folder step.
    EXPECT_EQ(ModulDateiname(QStringLiteral("..\\..\\etc\\passwd")), QStringLiteral("passwd"));
    EXPECT_EQ(ModulDateiname(QStringLiteral("..")), QString());
    EXPECT_EQ(ModulDateiname(QStringLiteral("Ordner\\")), QString());
}

TEST(PictureWorks, DatedReadings)
{
    TabellenWerk<TDatedReadingsWork> t;
    // The year is 1994 plus the book, the month is the chapter less 1 and the day is the verse: 3,
    // 4, 9 gives 1997/03/09. Chapter 1 therefore stands for month 00, as the third check shows.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(pw(3, 4, 9)), QStringLiteral("1997/03/09"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(3), QStringLiteral("1997"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(pw(1, 1, 1)), QStringLiteral("1995/00/01"));
    TStelle st;
    QByteArray s("1997/03/09");
    ASSERT_TRUE(t.werk.EinzelStAngabe2Liste(s, TStelle::Create(2, 0, 0, 0), st));
    EXPECT_EQ(st, TStelle::Create(2, 3, 4, 9));
    QByteArray frueh("1994/01/01");
    // 1994 would be book 0, which is no book, so the first year accepted is 1995.
    EXPECT_FALSE(t.werk.EinzelStAngabe2Liste(frueh, TStelle::Create(2, 0, 0, 0), st));
    QByteArray kaputt("19xx/aa/bb");
    EXPECT_FALSE(t.werk.EinzelStAngabe2Liste(kaputt, TStelle::Create(2, 0, 0, 0), st));
    // Missing parts count as zero. The month is still raised by 1, so a bare year leads to chapter
    // 1, verse 0.
    QByteArray kurz("1997");
    ASSERT_TRUE(t.werk.EinzelStAngabe2Liste(kurz, TStelle::Create(2, 0, 0, 0), st));
    EXPECT_EQ(st, TStelle::Create(2, 3, 1, 0));
    // 2300 - 1994 = 306 doesn't fit in eight bits. Cut down to a byte it would become 50 and pass
    // as the year 2044, so the range has to be tested before the narrowing.
    QByteArray spaet("2300/01/01"); // beyond a byte of years
    EXPECT_FALSE(t.werk.EinzelStAngabe2Liste(spaet, TStelle::Create(2, 0, 0, 0), st));
    QString unveraendert = QStringLiteral(" Mt 5 / 3 ");
    t.werk.KorrigiereVerweiseFuerHoleVerweis(unveraendert);
    EXPECT_EQ(unveraendert, QStringLiteral(" Mt 5 / 3 "));
}

TEST(PictureWorks, ParagraphCommentary)
{
    TabellenWerk<TParagraphCommentaryWork> t;
    // Paragraphs are counted through the book and not by chapter: 21 paragraphs of Mt come before
    // chapter 2, so its verse 3 is 21 + 3 = 24.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(pw(50, 2, 3)), QStringLiteral("Mt Abs24"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(pw(1, 1, 1)), QStringLiteral("1.Mose Abs1"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(92), QString());
    // Typed text with a comma is refused, since this work is addressed by paragraph label and not
    // by chapter and verse.
    QByteArray mitKomma("Mt 5,3");
    TStelle st;
    EXPECT_FALSE(t.werk.EinzelStAngabe2Liste(mitKomma, TStelle::Create(1, 0, 0, 0), st));

    // The second argument is the head of a passage, and its leading \x04 is left out of the
    // result. "Vers" keeps the head's book and chapter, "Kapitel" keeps only the book, and "7,2"
    // already has its chapter, so only the book is put before it.
    EXPECT_EQ(TParagraphCommentaryWork::VersWoerterEinsetzen(QStringLiteral("Vers 5"),
                                                             QStringLiteral("\x04Mt 5")),
              QStringLiteral("Mt 5, 5"));
    EXPECT_EQ(TParagraphCommentaryWork::VersWoerterEinsetzen(QStringLiteral("Kapitel 7"),
                                                             QStringLiteral("\x04Mt 5")),
              QStringLiteral("Mt 7"));
    EXPECT_EQ(TParagraphCommentaryWork::VersWoerterEinsetzen(QStringLiteral("7,2"),
                                                             QStringLiteral("\x04Mt 5")),
              QStringLiteral("Mt 7,2"));
    // The introductory words go, "bis" becomes a hyphen and the blanks are closed up.
    EXPECT_EQ(
        TParagraphCommentaryWork::AbsatzVerweisSaeubern(QStringLiteral("Lesen Sie Mt 5 bis 7")),
        QStringLiteral("Mt5-7"));
}

// --- with a fixture work -------------------------------------------------------------------

TEST(PictureWorksWork, ParagraphsAreTypedAndLabelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    TBibDesc desc;
    QString fehler;
    // The fixture gives chapter 1 of book 50 its 21 verses, so that paragraph 24 falls on chapter
    // 2, verse 3. The folder and desc are declared before the work and are therefore destroyed
    // after it.
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("Absatzkomm"),
                                              ausgabenVerse(1, 76, {{50, 1, 21}, {50, 2, 5}}), desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    // The cast checks that the edition was opened with the intended class. The pointer doesn't own
    // the work; w does.
    auto *p = dynamic_cast<TParagraphCommentaryWork *>(w.get());
    ASSERT_NE(p, nullptr);
    QByteArray s("Mt Abs24");
    TStelle st;
    ASSERT_TRUE(p->EinzelStAngabe2Liste(s, TStelle::Create(1, 0, 0, 0), st));
    EXPECT_EQ(st, pw(50, 2, 3));
    EXPECT_EQ(w->HoleStelleBezeichnung(st), QStringLiteral("Mt Abs24"));
    LoescheFehler();
    TStellenBereich b;
    w->HoleTestament(tmtAT, b);
    EXPECT_EQ(HoleFehler(), 22);
    LoescheFehler();
}

TEST(PictureWorksWork, TopicalReferencesTakeTheHeadOfTheIndexedPassage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    TBibDesc desc;
    QString fehler;
    std::vector<FixtureVerse> verse = ausgabenVerse(1, 76, {{50, 1, 21}, {50, 2, 5}});
    // Only the passage that is indexed below gets a head, the "Mt 5" between |P and |N. The text
    // after |N must not show up in the references.
    for (FixtureVerse &v : verse)
        if (v.B == 50 && v.K == 2 && v.V == 3)
            v.text = QStringLiteral("|PMt 5|NDie Bergpredigt");
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("Absatzkomm"), verse, desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    auto *p = dynamic_cast<TParagraphCommentaryWork *>(w.get());
    ASSERT_NE(p, nullptr);
    struct Fall {
        const char *roh;
        const char *ohneLauf;
        const char *imLauf;
    };
    const Fall faelle[] = {
        {"Lesen Sie Vers 5", "Vers5", "Mt 5,5"},
        {"Kapitel 7", "Kapitel7", "Mt7"},
        {"7,2", "7,2", "Mt 7,2"},
    };
    // Each reference is cleaned twice by the same object, so the results differ only through
    // BawData. The clean-up also closes blanks: the inserted "Mt 7" ends as "Mt7", and "Mt 5, 5"
    // as "Mt 5,5".
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.roh);
        LoescheFehler();
        // Outside an index run only the clean-up applies.
        EXPECT_EQ(p->KtgBibSaeubern(f.roh), QByteArray(f.ohneLauf));
        // During a run the head of the passage being indexed fills in the
        // verse and chapter words.
        p->BawData = std::make_unique<TBawGenData>();
        // The passage has to be set before the call, because its head, "Mt 5", supplies the
        // missing book and chapter.
        p->BawData->Stelle = pw(50, 2, 3);
        EXPECT_EQ(p->KtgBibSaeubern(f.roh), QByteArray(f.imLauf));
        EXPECT_EQ(HoleFehler(), 0);
        // Without this reset the next round's first check would still run as part of an index run.
        p->BawData.reset();
    }
    LoescheFehler();
}

} // namespace

namespace {

TEST(PictureWorksWork, TheCompanionTextLinksToItsPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    TBibDesc desc;
    QString fehler;
    std::vector<FixtureVerse> verse = ausgabenVerse(1, 77, {{18, 31, 3}});
    // The picture number stands in the |P part of verse 2. Verse 1 keeps its fixture text and
    // serves below as the verse without a picture.
    for (FixtureVerse &v : verse)
        if (v.B == 18 && v.V == 2)
            v.text = QStringLiteral("Hiob spricht|PBild 12|NText");
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("BildText"), verse, desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    TVerweisInfo bibel;
    // AufSt is the input, and the call fills in the other fields. The same picture 12 comes back
    // here as a passage reference and below as a file name.
    bibel.AufSt = pw(18, 31, 2);
    w->HoleInfoVerweisBibel(bibel);
    EXPECT_EQ(bibel.FText, QStringLiteral("//BB/12"));
    EXPECT_EQ(bibel.VTyp, QLatin1Char('S'));
    EXPECT_EQ(bibel.tc, azInfo);
    TVerweisInfo grafik;
    grafik.AufSt = pw(18, 31, 2);
    w->HoleInfoVerweisGrafik(grafik);
    EXPECT_EQ(grafik.FText, QStringLiteral("b12.png"));
    EXPECT_EQ(grafik.Beschreibung, QStringLiteral("12"));
    EXPECT_EQ(grafik.VTyp, QLatin1Char('D'));
    // A verse without a picture part gives no reference.
    TVerweisInfo ohne;
    ohne.AufSt = pw(18, 31, 1);
    w->HoleInfoVerweisGrafik(ohne);
    EXPECT_TRUE(ohne.FText.isEmpty());
    // One chapter in the index: the verse alone.
    EXPECT_EQ(w->HoleStelleBezeichnung(pw(18, 31, 3)), QStringLiteral("Hiob 3"));
    LoescheFehler();
}

} // namespace

namespace {

// A list of additional information that records what it was asked.
struct AufzeichnendeListe : TCustomZusatzInfosListe {
    // The log belongs to the caller and must outlive the list. In the test it is declared before
    // the works that hold the lists, so it is destroyed after them.
    explicit AufzeichnendeListe(QStringList *Log) : log(Log) {}
    void ZusatzVerweisBearbeiten(QString &S) override
    {
        // The text is logged before it is changed, so the log shows what was typed. The removal
        // works on the caller's string and leaves "101", which can be parsed as a number.
        log->append(S);
        S.remove(QStringLiteral("Bild "));
    }
    QStringList *log;
};

TEST(PictureWorks, PictureBiblesKeepTheirListOfPictureEntries)
{
    QStringList log;
    std::vector<TBilderListe> erzeugt;
    // This is a global hook, and it captures local variables by reference. It has to be set before
    // NachBibelCreate, which calls it, and emptied before the test ends, or later works would
    // reach variables that no longer exist.
    GlobalBilderListeErzeugen = [&](TBilderListe Art, TBibel &) {
        erzeugt.push_back(Art);
        return std::make_unique<AufzeichnendeListe>(&log);
    };
    TabellenWerk<TPictureBible> bb;
    bb.werk.NachBibelCreate();
    TabellenWerk<TPhotoBible> fb;
    fb.werk.NachBibelCreate();
    GlobalBilderListeErzeugen = nullptr;
    // Comparing the whole vector shows that each work asked for exactly one list, of its own kind
    // and in the order of creation.
    EXPECT_EQ(erzeugt, (std::vector<TBilderListe>{TBilderListe::Zeichnungen, TBilderListe::Fotos}));
    ASSERT_TRUE(bb.werk.ZusatzInfosList);
    // A typed reference goes through the list before it is parsed.
    TOperatorenStellenListe liste;
    QByteArray s("Bild 101");
    TStelle def = TStelle::Create(1, 0, 0, 0);
    bb.werk.AnsiStAngabe2Liste(s, def, 0, liste);
    // A single entry means that the reference went through the list once and no more. The list
    // still works after the hook has been emptied, because the work holds it.
    EXPECT_EQ(log, QStringList{QStringLiteral("Bild 101")});
    LoescheFehler();
}

} // namespace
