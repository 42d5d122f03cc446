// The Septuagint, the Vulgate and the German translation of the Septuagint:
// their book maps and abbreviations, and the printed chapters and verses
// that lead to the places where the modules store the verses.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/ancient_versions.h"
#include "textmodules/original_text_editions.h"

#include "core/vocabulary/last_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs a typed passage through the work's own correction, which changes it in place, and returns
// where it ended up. The tests compare that result with the stored place and read the printed
// label back from there. A blank as the letter stands for a verse typed without one, so only cases
// about lettered verse parts pass it.
TStelle getippt(TAncientVersionBase &W, uint8_t B, uint8_t K, uint8_t V,
                const char *Buchstabe = " ")
{
    TStelle st = TStelle::Create(1, B, K, V);
    W.StelleKorrigieren(st, QString::fromLatin1(Buchstabe));
    return st;
}

TEST(AncientVersions, BookMapsOfTheThreeCanons)
{
    TabellenWerk<TSeptuagintEdition> lxx(322, 53);
    TabellenWerk<TVulgateEdition> vg(320, 78);
    TabellenWerk<TSeptuagintTranslationA> de(398, 54);
    // own counts in the edition's book order and std in the standard order. Each row is checked in
    // both directions, and the short name is looked up by the own number.
    struct Fall {
        TAncientVersionBase *w;
        uint8_t own, std;
        const char *kurz;
    };
    for (const Fall &f : {
             Fall{&lxx.werk, 15, 89, "1Esr"},
             Fall{&lxx.werk, 25, 93, "Oden"},
             Fall{&lxx.werk, 32, 94, "PsS"},
             Fall{&lxx.werk, 49, 83, "EpI"},
             Fall{&lxx.werk, 53, 86, "Bel"},
             Fall{&lxx.werk, 24, 19, "Ps"},
             Fall{&vg.werk, 74, 49, "Man"},
             Fall{&vg.werk, 77, 91, "Ps151"},
             Fall{&vg.werk, 47, 50, "Mt"},
             Fall{&vg.werk, 17, 42, "Tb"},
             Fall{&de.werk, 54, 80, "Anh"},
             Fall{&de.werk, 26, 94, "PsSal"},
             Fall{&de.werk, 30, 18, "Ijob"},
         }) {
        EXPECT_EQ(f.w->BuchnrStd(f.own), f.std) << f.kurz;
        EXPECT_EQ(f.w->BuchnrSpez(f.std), f.own) << f.kurz;
        EXPECT_EQ(f.w->HoleBuchbezeichnung(f.own), QString::fromLatin1(f.kurz));
    }
    // Ezra and Nehemiah: the Septuagint's 2 Esdras holds both.
    EXPECT_EQ(lxx.werk.BuchnrSpez(15), 15);
    EXPECT_EQ(lxx.werk.BuchnrSpez(16), 16);
    // Own book 16 is the exception to the round trip: it goes to standard 15, which leads back to
    // own 15. Standard 16 still finds own 16.
    EXPECT_EQ(lxx.werk.BuchnrStd(16), 15);
    // Standard numbers without a book in this edition give 0, and so do 0 itself and 95, one above
    // the highest standard number in the table above.
    for (uint8_t s : {47, 48, 77, 88, 93, 94, 0, 95})
        EXPECT_EQ(vg.werk.BuchnrSpez(s), 0) << int(s);
    // All 78 own books return to themselves, so no two of them may share a standard number.
    for (uint8_t o = 1; o <= 78; ++o)
        EXPECT_EQ(vg.werk.BuchnrSpez(vg.werk.BuchnrStd(o)), o) << int(o);
    EXPECT_EQ(lxx.werk.HoleBuchbezeichnung(54), QString());
    EXPECT_EQ(de.werk.HoleBuchbezeichnung(55), QString());
    // The Vulgate names its books only up to the descriptor's highest book.
    vg.desc.BMax = 73;
    // The descriptor was changed after the work was built, and the next call already follows it.
    EXPECT_EQ(vg.werk.HoleBuchbezeichnung(73), QStringLiteral("Apc"));
    EXPECT_EQ(vg.werk.HoleBuchbezeichnung(74), QString());
    // The error state outlives a call, so it is cleared here for the later check for 0 to speak
    // for the calls in between. tmtWo has no name but is no error; the unknown value 5 also gives
    // an empty name and sets error 12.
    LoescheFehler();
    EXPECT_EQ(vg.werk.HoleTestamentBez(tmtAp, true), QStringLiteral("Apocrypha"));
    EXPECT_EQ(vg.werk.HoleTestamentBez(tmtAp, false), QStringLiteral("Apo/DC"));
    EXPECT_EQ(lxx.werk.HoleTestamentBez(tmtAT, false), QStringLiteral("OT"));
    EXPECT_EQ(de.werk.HoleTestamentBez(tmtWo, true), QString());
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(de.werk.HoleTestamentBez(TTestament(5), true), QString());
    EXPECT_EQ(HoleFehler(), 12);
    LoescheFehler();
    EXPECT_EQ(lxx.werk.BawHoleBuchstabenTab(1), GriechischeBuchstabenTab());
}

TEST(AncientVersions, SeptuagintProverbsAndVulgatePsalm151)
{
    TabellenWerk<TSeptuagintEdition> lxx(322, 53);
    // Typed and stored numbers overlap: typed 30,1 is stored at 24,23, while typed 24,23 is stored
    // at 24,37. A passage must therefore be corrected only once, since a second pass would take
    // 30,1 on to 24,37.
    EXPECT_EQ(getippt(lxx.werk, 26, 30, 1), TStelle::Create(1, 26, 24, 23));
    EXPECT_EQ(lxx.werk.HoleVersbezeichnung(TStelle::Create(1, 26, 24, 23)), QStringLiteral("30,1"));
    EXPECT_EQ(getippt(lxx.werk, 26, 24, 23), TStelle::Create(1, 26, 24, 37));
    EXPECT_EQ(lxx.werk.HoleVersbezeichnung(TStelle::Create(1, 26, 24, 37)), QStringLiteral("23"));
    // Every printed label of stored chapter 24 leads back to its verse.
    for (uint8_t v = 1; v <= 75; ++v) {
        const QString label = lxx.werk.HoleVersbezeichnung(TStelle::Create(1, 26, 24, v));
        const GetippteStelle g = labelLesen(label);
        ASSERT_TRUE(g.ok) << label.toStdString();
        // A label such as "30,1" brings its own chapter. One such as "23" yields a negative
        // chapter and is read within chapter 24.
        EXPECT_EQ(getippt(lxx.werk, 26, uint8_t(g.kapitel < 0 ? 24 : g.kapitel), uint8_t(g.vers)),
                  TStelle::Create(1, 26, 24, v))
            << label.toStdString();
    }
    // The open end of a range stays.
    EXPECT_EQ(getippt(lxx.werk, 26, 24, 255), TStelle::Create(1, 26, 24, 255));
    // The same chapter and verse in the neighbouring book stay put, so the shift belongs to book
    // 26 alone.
    EXPECT_EQ(getippt(lxx.werk, 25, 30, 1), TStelle::Create(1, 25, 30, 1));

    TabellenWerk<TVulgateEdition> vg(320, 78);
    // A psalm typed as chapter 151 moves to chapter 1 of own book 77 and keeps its verse; 150 is
    // the last chapter left alone.
    EXPECT_EQ(getippt(vg.werk, 21, 151, 3), TStelle::Create(1, 77, 1, 3));
    EXPECT_EQ(getippt(vg.werk, 21, 150, 3), TStelle::Create(1, 21, 150, 3));
}

TEST(AncientVersions, TranslationLabelsAndTypedPassages)
{
    TabellenWerk<TSeptuagintTranslationA> a(398, 54);
    struct Label {
        uint8_t b, k, v;
        const char *label;
    };
    // The rows cover a moved chapter (27 26,3 prints "24,3"), a moved verse (32 17,9 prints "10"),
    // a lettered part (32 31,25 prints "33,13b") and an unchanged verse at the end.
    for (const Label &l :
         {Label{11, 1, 4, "25,4"}, Label{11, 2, 11, "26,11"}, Label{11, 2, 12, "12"},
          Label{27, 26, 3, "24,3"}, Label{27, 33, 5, "29,5"}, Label{32, 35, 7, "30,7"},
          Label{32, 17, 9, "10"}, Label{32, 31, 25, "33,13b"}, Label{32, 39, 16, "36,16b"},
          Label{32, 41, 2, "38,2"}, Label{46, 23, 39, "23,7"}, Label{46, 23, 7, "23,9"},
          Label{5, 3, 3, "3"}})
        EXPECT_EQ(a.werk.HoleVersbezeichnung(TStelle::Create(1, l.b, l.k, l.v)),
                  QString::fromLatin1(l.label))
            << int(l.b) << " " << int(l.k) << "," << int(l.v);
    struct Typ {
        uint8_t b, k, v;
        const char *buchstabe;
        uint8_t nachK, nachV;
    };
    // A printed chapter can be split: in book 27 verses up to 24,22 stay, while 24,23 goes to
    // chapter 26 and verse 0 goes with it. Typed chapter 32 there becomes 254, as does the open
    // end 255, which book 32 leaves at 255.
    for (const Typ &t :
         {Typ{32, 30, 25, " ", 35, 25}, Typ{32, 30, 24, " ", 30, 24}, Typ{32, 17, 9, " ", 17, 10},
          Typ{32, 33, 13, "b", 31, 25}, Typ{32, 36, 16, "b", 39, 16}, Typ{32, 37, 1, " ", 40, 1},
          Typ{46, 23, 7, " ", 23, 39}, Typ{46, 23, 9, " ", 23, 7}, Typ{27, 24, 23, " ", 26, 23},
          Typ{27, 24, 0, " ", 26, 0}, Typ{27, 24, 22, " ", 24, 22}, Typ{27, 30, 14, " ", 25, 14},
          Typ{27, 30, 15, " ", 27, 15}, Typ{27, 31, 10, " ", 35, 10}, Typ{27, 32, 1, " ", 254, 1},
          Typ{27, 255, 255, " ", 254, 255}, Typ{32, 255, 255, " ", 255, 255},
          Typ{11, 25, 3, " ", 1, 3}})
        EXPECT_EQ(getippt(a.werk, t.b, t.k, t.v, t.buchstabe),
                  TStelle::Create(1, t.b, t.nachK, t.nachV))
            << int(t.b) << " " << int(t.k) << "," << int(t.v);
}

TEST(AncientVersions, TheTwoTextFormsOfEsther)
{
    TabellenWerk<TSeptuagintTranslationA> a(398, 54);
    TabellenWerk<TSeptuagintTranslationB> b(399, 54);
    // The index is the stored chapter, the entry its printed name. "3" and "8" occur twice because
    // B and E are set into them. D has no entry, as its verses lie in stored chapter 9, printed
    // "5".
    const char *kapitel[] = {"0", "A", "1", "2", "3", "B", "3", "4",  "C",
                             "5", "6", "7", "8", "E", "8", "9", "10", "F"};
    for (uint8_t k = 0; k < 18; ++k)
        EXPECT_EQ(a.werk.HoleKapitelbezeichnung(TStelle::Create(1, 17, k, 1)),
                  QString::fromLatin1(kapitel[k]));
    // Stored chapters of book 17 end at 17, so 18 has no name; in other books the number itself is
    // printed.
    EXPECT_EQ(b.werk.HoleKapitelbezeichnung(TStelle::Create(1, 17, 18, 1)), QString());
    EXPECT_EQ(a.werk.HoleKapitelbezeichnung(TStelle::Create(1, 16, 18, 1)), QStringLiteral("18"));
    // Lettered chapters are typed as consecutive codes from A on, so A + 2 is C. The correction
    // turns them into stored chapters, F into 17.
    const uint8_t A = kBuchstabenKapitelA, F = kBuchstabenKapitelA + 5;
    struct Fall {
        TAncientVersionBase *w;
        uint8_t k, v, nachK, nachV;
    };
    // The two forms may store one typed passage in different places: 5,3 is 9,3 in the first and
    // 9,17 in the second. Chapter 3 is divided around B, so 3,7 goes to stored chapter 4 and 3,20
    // to 6.
    for (const Fall &f : {
             Fall{&a.werk, F, 3, 17, 3},      Fall{&b.werk, F, 3, 17, 3},
             Fall{&a.werk, 12, 1, 254, 1},    Fall{&a.werk, A, 2, 1, 2},
             Fall{&a.werk, 1, 5, 2, 5},       Fall{&a.werk, 10, 3, 16, 3},
             Fall{&a.werk, A + 2, 12, 8, 2},  Fall{&a.werk, 255, 255, 255, 255},
             Fall{&a.werk, 3, 7, 4, 11},      Fall{&a.werk, 3, 9, 4, 8},
             Fall{&a.werk, 3, 20, 6, 7},      Fall{&a.werk, 3, 0, 6, 0},
             Fall{&b.werk, 3, 14, 6, 14},     Fall{&b.werk, 3, 19, 6, 2},
             Fall{&b.werk, 5, 3, 9, 17},      Fall{&b.werk, 5, 15, 9, 15},
             Fall{&a.werk, 5, 3, 9, 3},       Fall{&a.werk, 8, 33, 14, 33},
             Fall{&b.werk, 8, 13, 14, 13},    Fall{&a.werk, 9, 42, 15, 3},
             Fall{&b.werk, 9, 1, 15, 1},      Fall{&b.werk, A + 1, 13, 5, 1},
             Fall{&a.werk, A + 1, 13, 5, 13},
         }) {
        const TStelle st = getippt(*f.w, 17, f.k, f.v);
        EXPECT_EQ(st, TStelle::Create(1, 17, f.nachK, f.nachV)) << int(f.k) << "," << int(f.v);
    }
    EXPECT_EQ(a.werk.HoleVersbezeichnung(TStelle::Create(1, 17, 4, 7)), QStringLiteral("8"));
    EXPECT_EQ(a.werk.HoleVersbezeichnung(TStelle::Create(1, 17, 8, 3)), QStringLiteral("13"));
    EXPECT_EQ(b.werk.HoleVersbezeichnung(TStelle::Create(1, 17, 8, 3)), QStringLiteral("3"));
    // The second form keeps D,16 and 5,3 side by side in stored chapter 9, so these labels must
    // name their chapter. The second one undoes the typed 5,3 above.
    EXPECT_EQ(b.werk.HoleVersbezeichnung(TStelle::Create(1, 17, 9, 16)), QStringLiteral("D,16"));
    EXPECT_EQ(b.werk.HoleVersbezeichnung(TStelle::Create(1, 17, 9, 17)), QStringLiteral("5,3"));
}

TEST(AncientVersions, TranslationReferencesGetTheirBookAndChapter)
{
    // Locals are destroyed in reverse order, so the work goes before its descriptor and before the
    // directory holding its files.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("LXX398"),
                                              ausgabenVerse(1, 54, {{46, 23, 40}}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    w->BibNr = desc.BibNr;
    // A cast to a reference throws on a wrong type, so the test cannot go on with another class.
    auto &de = dynamic_cast<TSeptuagintTranslationBase &>(*w);
    struct Fall {
        char ta;
        const char *text, *nach;
    };
    // With attribute 4 the text is cleaned of words and remarks, and a bare "V. 12" takes book and
    // chapter from the verse it stands in. With 9 the text is ignored and that verse itself
    // becomes the reference.
    for (const Fall &f :
         {Fall{4, "V. 12 und 14 [Anm.]", "Jer 23, 12 ; 14 "},
          Fall{4, "vgl. Ps 3,1 par Mt 1,1 (LXX)", " Ps 3,1 ; Mt 1,1 "},
          Fall{4, "s. zu 1Kgt 3,4 u.ö.", " 1Kgt 3,4 "}, Fall{9, "abc", "Jer 23,7"}}) {
        TVerweisInfo info;
        // Stored 23,39 is printed "23,7", so the last case shows that references use the printed
        // label.
        info.AufSt = TStelle::Create(1, 46, 23, 39);
        info.FText = QString::fromUtf8(f.text);
        de.VerweisAuswerten(info, f.ta);
        EXPECT_EQ(info.FText, QString::fromUtf8(f.nach)) << f.text;
        EXPECT_EQ(info.BibNr, 398);
    }
    // The Testament is the books of the canon, from their first verse to their last.
    TStellenBereich sb;
    LoescheFehler();
    w->HoleTestament(tmtAT, sb);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(sb.Von.B, 1);
    // The fixture has 54 books, but the Testament ends at 53: the appendix, own book 54, lies
    // outside it.
    EXPECT_EQ(sb.Bis.B, 53);
    w->HoleTestament(tmtNT, sb);
    // Book 255 shows that this work has no New Testament.
    EXPECT_EQ(sb.Von.B, 255);
    LoescheFehler();
}

} // namespace
