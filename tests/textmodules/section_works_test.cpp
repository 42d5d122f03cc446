// Works stored like Bible editions: the introduction compendium and its
// sections, the Apostolic Fathers with the moved chapter of Polycarp, the
// non-canonical texts, and the works in volumes with their page labels,
// which typed back lead to the labelled passage.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/section_works.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks works that are stored as book, chapter and verse but cited by section and paragraph, by
// moved chapters or by volume and page. The central rule is that a printed label, typed back,
// leads to the passage it came from. The helper builds passages in work 1; expected readings are
// written as "book chapter,verse" ranges or as an error number. Tests that need stored chapters
// open a work from a temporary folder, the others ask the classes directly.
TStelle sw(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

TEST(SectionWorks, CompendiumSectionsAndParagraphs)
{
    TabellenWerk<TIntroductionCompendium> a(712, 147);
    TabellenWerk<TIntroductionCompendiumC> c(714, 149);
    EXPECT_EQ(a.werk.HoleBuchbezeichnung(2), QStringLiteral("Pentateuch"));
    EXPECT_EQ(a.werk.HoleBuchLangname(2), QStringLiteral("Pentateuch"));
    EXPECT_EQ(a.werk.HoleBuchbezeichnung(82), QStringLiteral("Frauen"));
    // The C edition has "Menschenbild" as section 82, which moves "Frauen" to 83. By the end the
    // two lists are two apart, 147 against 149 for the tables.
    EXPECT_EQ(c.werk.HoleBuchbezeichnung(82), QStringLiteral("Menschenbild"));
    EXPECT_EQ(c.werk.HoleBuchbezeichnung(83), QStringLiteral("Frauen"));
    EXPECT_EQ(a.werk.HoleBuchbezeichnung(147), QStringLiteral("Tabellen"));
    EXPECT_EQ(c.werk.HoleBuchbezeichnung(149), QStringLiteral("Tabellen"));
    EXPECT_EQ(a.werk.HoleBuchbezeichnung(148), QString());
    EXPECT_EQ(c.werk.HoleBuchbezeichnung(141), QStringLiteral("Götter"));

    EXPECT_EQ(a.werk.HoleStelleBezeichnung(sw(2, 1, 1)), QStringLiteral("Pentateuch Abs.1"));
    // A chapter holds a hundred paragraphs: chapter 3, verse 7 is (3-1) * 100 + 7 = 207.
    EXPECT_EQ(a.werk.HoleStelleBezeichnung(sw(2, 3, 7)), QStringLiteral("Pentateuch Abs.207"));
    // A section title with a paragraph is read back to its passage.
    EXPECT_EQ(gelesen(a.werk, "Pentateuch Abs.207"), QStringList{QStringLiteral("2 3,7-2 3,7")});

    TStellenBereich b{};
    LoescheFehler();
    // The compendium has no Testaments: the call sets an error and fills the passage with 255,
    // which the zeroed range makes visible.
    a.werk.HoleTestament(tmtNT, b);
    EXPECT_EQ(HoleFehler(), feNichtDefiniert);
    EXPECT_EQ(b.Von, TStelle::Create(255, 255, 255, 255));
    LoescheFehler();
    EXPECT_EQ(a.werk.Symbole(sw(2, 1, 1)), 4);
}

TEST(SectionWorks, CompendiumWithoutKeywordIndexIsErrorTwo)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("Kompendium"),
                                              ausgabenVerse(1, 147, {}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    // A Bible reference needs the keyword index, which this fixture work lacks; a section name
    // such as "Gen" is found without it and leads to the section's first paragraph.
    EXPECT_EQ(gelesen(*w, "Joh 3,16"), QStringList{QStringLiteral("error 2")});
    EXPECT_EQ(gelesen(*w, "Gen"), QStringList{QStringLiteral("3 1,1-3 1,1")});
}

TEST(SectionWorks, ApostolicFathersShowPolycarpsLastChapterFirst)
{
    TabellenWerk<TApostolicFathersEdition> t(715, 16);
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(9), QStringLiteral("Pol"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(5), QStringLiteral("IgnRöm"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(17), QString());
    EXPECT_EQ(t.werk.BuchnrStd(9), 9);
    EXPECT_EQ(t.werk.BuchnrSpez(16), 16);
    for (TTestament tt : {tmtNT, tmtAT, tmtAp, tmtWo})
        EXPECT_EQ(t.werk.HoleTestamentBez(tt, true), QStringLiteral("-"));
    // In book 9 the typed chapter 13 is stored as chapter 0 and 14 as 13. Chapters up to 12 and
    // the other books keep their numbers, as the last two rows show.
    const std::pair<TStelle, TStelle> faelle[] = {
        {sw(9, 13, 2), sw(9, 0, 2)},
        {sw(9, 14, 1), sw(9, 13, 1)},
        {sw(9, 12, 1), sw(9, 12, 1)},
        {sw(8, 13, 1), sw(8, 13, 1)},
    };
    for (const auto &[getippt, gespeichert] : faelle) {
        TStelle st = getippt;
        t.werk.StelleKorrigieren(st, QString());
        EXPECT_EQ(st, gespeichert);
    }

    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::vector<FixtureKapitel> kapitel;
    // Chapter 0 must exist in the fixture, because it holds what is labelled as chapter 13.
    for (uint8_t k = 0; k <= 13; ++k)
        kapitel.push_back({9, k, 2});
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("ApVaeter"),
                                              ausgabenVerse(1, 16, kapitel), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    // The labels undo the shift: stored 0 prints as 13 and stored 13 as 14.
    EXPECT_EQ(w->HoleStelleBezeichnung(sw(9, 0, 2)), QStringLiteral("Pol 13,2"));
    EXPECT_EQ(w->HoleStelleBezeichnung(sw(9, 13, 1)), QStringLiteral("Pol 14,1"));
    EXPECT_EQ(w->HoleStelleBezeichnung(sw(9, 5, 1)), QStringLiteral("Pol 5,1"));
}

TEST(SectionWorks, NonCanonicalTextsByParagraphOrKeyword)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("Ausserkanon"),
                                              ausgabenVerse(1, 15, {{2, 1, 3}}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    EXPECT_EQ(w->HoleBuchbezeichnung(2), QStringLiteral("EvPetr"));
    EXPECT_EQ(w->HoleBuchLangname(15), QStringLiteral("Abb"));
    // The paragraph falls into the first hundred, so it is verse 3 of chapter 1.
    EXPECT_EQ(gelesen(*w, "EvPetr Abs.3"), QStringList{QStringLiteral("2 1,3-2 1,3")});
    // A text that is no paragraph is looked up as a keyword; without a
    // keyword index nothing is found, which the user is told.
    EXPECT_EQ(gelesen(*w, "Jakobus"), QStringList{QStringLiteral("error 82")});
}

TEST(SectionWorks, VolumePagesTypedBackAsLabelled)
{
    TabellenWerk<TVolumePageWork> t(718, 3);
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(2), QStringLiteral("Band2"));
    // Verse 1 of a chapter is its title entry, marked with a "t" after the first page. The pages
    // follow from verse 2 on, so with first page 9 verse 4 is 9 + 4 - 2 = 11.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sw(2, 3, 1)), QStringLiteral("Band2,9t"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sw(2, 3, 4)), QStringLiteral("Band2,11"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sw(1, 9, 1)), QStringLiteral("Band1")); // no chapter 9
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sw(4, 1, 1)), QStringLiteral("Band4"));

    // Every page of every chapter, and its title entry, typed as printed.
    for (int band = 1; band <= 3; ++band)
        for (int k = 1; k <= 14; ++k) {
            // A first page of 0 means that the volume has no such chapter.
            const int erste = TVolumePageWork::ErsteSeite(band, k);
            if (erste == 0)
                continue;
            // Looks for the next chapter that exists, since its first page shows where this one
            // ends.
            int naechste = 0;
            for (int n = k + 1; n <= 14 && naechste == 0; ++n)
                naechste = TVolumePageWork::ErsteSeite(band, n);
            // The title entry plus the pages before the next chapter: from 9 to 14 that would be
            // 14 - 9 + 1 = 6 verses. For the last chapter no end is known here, so just the title
            // and the first page are tried.
            const int verse = naechste ? naechste - erste + 1 : 2;
            for (int v = 1; v <= verse; ++v) {
                const TStelle st = sw(uint8_t(band), uint8_t(k), uint8_t(v));
                const QByteArray label = t.werk.HoleStelleBezeichnung(st).toLatin1();
                const QString erwartet =
                    QStringLiteral("%1 %2,%3-%1 %2,%3").arg(band).arg(k).arg(v);
                EXPECT_EQ(gelesen(t.werk, label.constData()), QStringList{erwartet})
                    << label.constData();
            }
        }
    // A volume outside 1 to 3, a page the volume does not have, a missing page and a page that is
    // no number all give the same error.
    for (const char *falsch : {"Band4,1", "Band1,100", "Band2,56", "Band3,0", "Band", "Band2,x"})
        EXPECT_EQ(gelesen(t.werk, falsch), QStringList{QStringLiteral("error 64")}) << falsch;
}

TEST(SectionWorks, UnreadableVolumeOrPageQuotesTheTypedText)
{
    TabellenWerk<TVolumePageWork> t(718, 3);
    for (const char *falsch : {"Band0", "Band4,1", "Band1,100", "Band2,x"}) {
        // The quotation must be the whole typed text, even where just the page is wrong.
        const auto [fehler, zitat] = fehlerBeim(t.werk, falsch);
        EXPECT_EQ(fehler, 64) << falsch;
        EXPECT_EQ(zitat, QLatin1String(falsch)) << falsch;
    }
}

TEST(SectionWorks, SectionWorkLabels)
{
    TabellenWerk<TSectionWork> t(719, 40);
    // Book 1 is "E" and the Roman numerals start at book 2, so they run one behind the book
    // number. Book 12 has no numeral in this work and falls back to its number with a dash.
    const std::pair<uint8_t, const char *> namen[] = {{1, "E"}, {2, "I"}, {3, "II"}, {12, "12-"}};
    for (const auto &[b, name] : namen)
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b), QString::fromLatin1(name));
    // The dash of the fallback keeps book and chapter apart, "12-1,2"; after a numeral the chapter
    // follows directly.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sw(12, 1, 2)), QStringLiteral("12-1,2"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sw(2, 3, 4)), QStringLiteral("I3,4"));
    // Cleared first, so that the error read below can come from no earlier call.
    LoescheFehler();
    TStellenBereich b{};
    t.werk.HoleTestament(tmtAT, b);
    EXPECT_EQ(HoleFehler(), feNichtDefiniert);
    LoescheFehler();
}

} // namespace
