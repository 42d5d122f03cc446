// Editions in the traditional German book order: the book maps, the printed
// reading order of the classic translation, the labels of its revisions and
// the clean-up of the explanation Bible's references.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/traditional_order_editions.h"

#include "core/vocabulary/last_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Passages of the work in slot 1, the number that the walking test's expected passages carry as
// well.
TStelle to(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

TEST(TraditionalOrderEditions, BookMaps)
{
    // BuchnrStd leads from the edition's own book number to the standard one and BuchnrSpez back
    // again. Own book 73 is standard 68, and standard 70 is own book 68. A number outside the map
    // gives 0.
    TabellenWerk<TClassicEditionIndexed> klassisch;
    EXPECT_EQ(klassisch.werk.BuchnrStd(73), 68); // Hebrews
    EXPECT_EQ(klassisch.werk.BuchnrStd(74), 69);
    EXPECT_EQ(klassisch.werk.BuchnrSpez(70), 68); // 1 Peter
    EXPECT_EQ(klassisch.werk.BuchnrSpez(68), 73);
    EXPECT_EQ(klassisch.werk.BuchnrStd(77), 77);
    EXPECT_EQ(klassisch.werk.BuchnrStd(78), 0);
    // The full round trip shows that no two own books share a standard number, since one of them
    // could not find its way back.
    for (int own = 1; own <= 77; ++own)
        EXPECT_EQ(klassisch.werk.BuchnrSpez(klassisch.werk.BuchnrStd(uint8_t(own))), own);

    // The last own book, 77, lies on standard 80 here. Standard 77 therefore belongs to no book of
    // this edition and gives 0, unlike in the classic map above.
    TabellenWerk<TStudyExplanationBible> studie;
    EXPECT_EQ(studie.werk.BuchnrStd(77), 80);
    EXPECT_EQ(studie.werk.BuchnrSpez(80), 77);
    EXPECT_EQ(studie.werk.BuchnrSpez(77), 0);
    EXPECT_EQ(studie.werk.BuchnrStd(78), 0);
    EXPECT_EQ(studie.werk.BuchnrStd(73), 68);

    // Books that are no biblical books, such as the introduction (1) and the appendix (76), map to
    // standard numbers above 77. Own number 77 is already past the end.
    TabellenWerk<TStudyExplanationCanon> kanon(42, 76);
    EXPECT_EQ(kanon.werk.BuchnrStd(1), 79);
    EXPECT_EQ(kanon.werk.BuchnrStd(48), 78);
    EXPECT_EQ(kanon.werk.BuchnrStd(76), 80);
    EXPECT_EQ(kanon.werk.BuchnrStd(77), 0);
    EXPECT_EQ(kanon.werk.HoleBuchbezeichnung(1), QStringLiteral("EinlAT"));
    EXPECT_EQ(kanon.werk.HoleBuchbezeichnung(76), QStringLiteral("Anhang"));
}

TEST(TraditionalOrderEditions, RevisionLabels)
{
    TabellenWerk<TClassicRevision> r;
    // The stored row and the printed label differ: row 37 is printed as 40a and row 41 as 40b. In
    // 11,11 the second half even comes first, with 25b in row 23 and 25a in row 26.
    EXPECT_EQ(r.werk.HoleVersbezeichnung(to(18, 31, 37)), QStringLiteral("40a"));
    EXPECT_EQ(r.werk.HoleVersbezeichnung(to(18, 31, 41)), QStringLiteral("40b"));
    EXPECT_EQ(r.werk.HoleVersbezeichnung(to(11, 11, 23)), QStringLiteral("25b"));
    EXPECT_EQ(r.werk.HoleVersbezeichnung(to(11, 11, 30)), QStringLiteral("29"));
    EXPECT_EQ(r.werk.HoleVersbezeichnung(to(16, 3, 28)), QStringLiteral("26a"));
    // The way back takes the typed verse and its letter together: 40 with "b" becomes row 41, and
    // 25 with "a" becomes row 26.
    TStelle st = to(18, 31, 40);
    r.werk.StelleKorrigieren(st, QStringLiteral("b"));
    EXPECT_EQ(st, to(18, 31, 41));
    st = to(11, 11, 25);
    r.werk.StelleKorrigieren(st, QStringLiteral("a"));
    EXPECT_EQ(st, to(11, 11, 26));

    // The revisions' labels lead back to their verses; the rows of 1 Kings
    // 11 and Nehemiah 3 hold 43 and 38 typed verses.
    const auto ab = rundreiseAbweichungen(r.werk, TClassicRevision::Labels().Labels(),
                                          {{{11, 11}, 44}, {{16, 3}, 39}});
    // An empty list means that no label went astray. The first deviation serves as the failure
    // message, and the condition keeps front() away from an empty list.
    EXPECT_TRUE(ab.empty()) << (ab.empty() ? "" : ab.front());

    TabellenWerk<TClassicRevisionNew> n;
    EXPECT_EQ(n.werk.HoleVersbezeichnung(to(7, 16, 24)), QStringLiteral("24")); // dropped row
    EXPECT_EQ(n.werk.HoleVersbezeichnung(to(48, 3, 1)), QStringLiteral("24"));
    // A blank stands for a verse typed without a letter. Typed verse 24 is row 1, the row labelled
    // "24" above, and verse 0 ends on the same row.
    st = to(48, 3, 24);
    n.werk.StelleKorrigieren(st, QStringLiteral(" "));
    EXPECT_EQ(st, to(48, 3, 1));
    st = to(48, 3, 0);
    n.werk.StelleKorrigieren(st, QStringLiteral(" "));
    EXPECT_EQ(st, to(48, 3, 1));
    EXPECT_EQ(n.werk.HoleVersbezeichnung(to(43, 43, 18)), QStringLiteral("17b"));
    // The round trip covers the second revision's own label table, so the chapters and their
    // bounds differ from those of the first revision.
    const auto abNeu = rundreiseAbweichungen(n.werk, TClassicRevisionNew::Labels().Labels(),
                                             {{{16, 3}, 39}, {{43, 43}, 34}, {{48, 3}, 67}});
    EXPECT_TRUE(abNeu.empty()) << (abNeu.empty() ? "" : abNeu.front());

    // Chapters of the additions to Esther by letter.
    EXPECT_EQ(n.werk.HoleKapitelbezeichnung(to(47, 0, 1)), QStringLiteral("0"));
    // Chapters 1 to 6 become A to F and 7 becomes X, while 0 stays a digit. Book 46 shows that the
    // letters belong to book 47 only: its chapter 7 is still "7".
    EXPECT_EQ(n.werk.HoleKapitelbezeichnung(to(47, 1, 1)), QStringLiteral("A"));
    EXPECT_EQ(n.werk.HoleKapitelbezeichnung(to(47, 6, 1)), QStringLiteral("F"));
    EXPECT_EQ(n.werk.HoleKapitelbezeichnung(to(47, 7, 1)), QStringLiteral("X"));
    EXPECT_EQ(n.werk.HoleKapitelbezeichnung(to(46, 7, 1)), QStringLiteral("7"));
    // The chapter as it arrives from the input, and the chapter StelleKorrigieren has to leave in
    // the passage.
    struct Kapitel {
        uint8_t getippt, gespeichert;
    };
    // Values 201 to 206 stand for the lettered chapters and lose 200, so 201 becomes 1 and 206
    // becomes 6. The values 0 and 255 pass through unchanged. A plain 3, or 207 just past the last
    // letter, becomes 254.
    for (const Kapitel &k : {Kapitel{201, 1}, Kapitel{206, 6}, Kapitel{0, 0}, Kapitel{255, 255},
                             Kapitel{3, 254}, Kapitel{207, 254}}) {
        st = to(47, k.getippt, 2);
        n.werk.StelleKorrigieren(st, QStringLiteral(" "));
        EXPECT_EQ(st.K, k.gespeichert) << int(k.getippt);
    }
    EXPECT_TRUE(n.werk.KannLemmatisierung());
}

TEST(TraditionalOrderEditions, TheRevisionReaderMarksParagraphsAndLines)
{
    EXPECT_EQ(KlassischeRevisionVersText(QByteArray()), QByteArray());
    // The five blanks after \x01 are dropped, and the mark \x1f~ is put in front of it.
    EXPECT_EQ(KlassischeRevisionVersText(QByteArray("\x01     Text")), QByteArray("\x1f~\x01Text"));
    // With text following, the mark \x1f\xa7 goes before \x01 and the \x1d behind it disappears.
    // The literals are split because "b" is a hex digit and would be read as part of the escape.
    EXPECT_EQ(KlassischeRevisionVersText(QByteArray("a\x1d\x01\x1d"
                                                    "b")),
              QByteArray("a\x1d\x1f\xa7\x01"
                         "b"));
    // With nothing after \x01 the mark is placed behind it instead of in front.
    EXPECT_EQ(KlassischeRevisionVersText(QByteArray("a\x1d\x01")), QByteArray("a\x1d\x01\x1f\xa7"));
}

TEST(TraditionalOrderEditions, ExplanationBibleReferences)
{
    // The arrow marks a keyword: it is cut off and the type changes from B to W.
    TVerweisInfo stichwort;
    stichwort.VTyp = QLatin1Char('B');
    stichwort.FText = QStringLiteral("->Gnade");
    ErklaerungsVerweisSaeubern(stichwort);
    EXPECT_EQ(stichwort.VTyp, QLatin1Char('W'));
    EXPECT_EQ(stichwort.FText, QStringLiteral("Gnade"));

    // Without an arrow the type stays B. The quotation marks go, and "und" with its surrounding
    // blanks, one of them a no-break space, becomes " ; ".
    TVerweisInfo stelle;
    stelle.VTyp = QLatin1Char('B');
    stelle.FText = QStringLiteral("»Mt 5,3\u00A0und Lk 2,1«");
    ErklaerungsVerweisSaeubern(stelle);
    EXPECT_EQ(stelle.VTyp, QLatin1Char('B'));
    EXPECT_EQ(stelle.FText, QStringLiteral("Mt 5,3 ; Lk 2,1"));
}

// --- the reading order, with a fixture work ------------------------------------------------

TEST(TraditionalOrderWork, TheClassicTranslationWalksItsPrintedOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    TBibDesc desc;
    QString fehler;
    // The triples name the three chapters walked below. Their last numbers, 27, 13 and 40, are not
    // below the highest verse each walk reaches: 26, 12 and 40.
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path(), QStringLiteral("KlassikIdx"),
        ausgabenVerse(1, 77, {{7, 16, 27}, {9, 9, 13}, {18, 31, 40}}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    std::vector<TStelle> r;
    TStelle st = to(7, 16, 23);
    // Verses 24 and 25 are printed in exchanged order, so the step after 23 is 25. The passage is
    // carried from step to step, so one wrong step also spoils those that follow.
    for (int i = 0; i < 3; ++i) {
        w->NextVers(st);
        r.push_back(st);
    }
    EXPECT_EQ(r, (std::vector<TStelle>{to(7, 16, 25), to(7, 16, 24), to(7, 16, 26)}));
    r.clear();
    // Going back has to be the exact mirror of going forward, so the same exchange shows up
    // between 26 and 23.
    st = to(7, 16, 26);
    for (int i = 0; i < 3; ++i) {
        w->PrevVers(st);
        r.push_back(st);
    }
    EXPECT_EQ(r, (std::vector<TStelle>{to(7, 16, 24), to(7, 16, 25), to(7, 16, 23)}));
    st = to(9, 9, 8);
    // Verse 9 stands behind 10 and 11 in print: 8, 10, 11, 9, 12.
    for (uint8_t erwartet : {10, 11, 9, 12}) {
        w->NextVers(st);
        EXPECT_EQ(st, to(9, 9, erwartet));
    }
    st = to(18, 31, 34);
    // A whole block moves here: 38 and 39 come directly after 34, then 35 to 37 follow, and the
    // walk rejoins the numbering at 40.
    for (uint8_t erwartet : {38, 39, 35, 36, 37, 40}) {
        w->NextVers(st);
        EXPECT_EQ(st, to(18, 31, erwartet));
    }
    // Hebrews stands after the letters of John.
    EXPECT_EQ(w->HoleBuchbezeichnung(73), QStringLiteral("Hebr"));
    // The error was cleared before the work was opened, so 0 covers the opening as well as all the
    // steps.
    EXPECT_EQ(HoleFehler(), 0);
    LoescheFehler();
}

} // namespace
