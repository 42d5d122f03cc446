// The gospel synopsis and the harmony: pericope numbers typed and labelled,
// the harmony's parts, Testaments and reference clean-up.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/synopsis_harmony_works.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first component is fixed at 1, the value the tests also pass to PerikopeZuStelle, so results
// can be compared as whole passages.
TStelle sh(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

TEST(GospelSynopsis, PericopeNumbers)
{
    // The pairs include both ends of the numbering: 1 is the first pericope and 367 the last. Book
    // 3 opens with number 13, so the count runs on across books instead of starting again in each.
    const std::pair<int, TStelle> faelle[] = {
        {1, sh(1, 1, 1)},   {2, sh(2, 1, 1)},    {13, sh(3, 1, 1)},
        {49, sh(5, 2, 10)}, {367, sh(18, 1, 6)}, {156, sh(8, 8, 3)},
    };
    for (const auto &[n, st] : faelle) {
        TStelle s;
        ASSERT_TRUE(TGospelSynopsisWork::PerikopeZuStelle(n, 1, s)) << n;
        EXPECT_EQ(s, st) << n;
    }
    TStelle s;
    EXPECT_FALSE(TGospelSynopsisWork::PerikopeZuStelle(0, 1, s));
    EXPECT_FALSE(TGospelSynopsisWork::PerikopeZuStelle(368, 1, s));

    TabellenWerk<TGospelSynopsisWork> t(739, 18);
    // The default passage handed in is 1,1,1 while 13 has to give 3,1,1, so a reader that merely
    // returned the default would fail here.
    for (const char *getippt : {"Nr. 13", "Nr.13", "13"}) {
        QByteArray text(getippt);
        TStelle st;
        ASSERT_TRUE(t.werk.EinzelStAngabe2Liste(text, sh(1, 1, 1), st)) << getippt;
        EXPECT_EQ(st, sh(3, 1, 1)) << getippt;
    }
    // One number past the end, one before the start, and the prefix without a number behind it.
    for (const char *keine : {"368", "0", "Nr. x"}) {
        QByteArray text(keine);
        TStelle st;
        EXPECT_FALSE(t.werk.EinzelStAngabe2Liste(text, sh(1, 1, 1), st)) << keine;
    }
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(3), QStringLiteral("Nr. "));
    QString verweis = QStringLiteral(" [Mk 1,9-11] #12 ");
    EXPECT_TRUE(t.werk.VerweisSaeubern(verweis));
    // Brackets and what follows "#" go; the common clean-up takes the blanks.
    EXPECT_EQ(verweis, QStringLiteral("Mk1,9-11"));
}

TEST(GospelSynopsis, PericopesAreLabelledByTheirRunningNumber)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::vector<FixtureVerse> verse;
    // The verses are placed by PerikopeZuStelle itself, so the fixture's passages agree with the
    // numbering whose labels are read back below.
    for (int n = 1; n <= 30; ++n) {
        TStelle st;
        ASSERT_TRUE(TGospelSynopsisWork::PerikopeZuStelle(n, 1, st));
        verse.push_back({st.B, st.K, st.V, QStringLiteral("Perikope %1").arg(n)});
    }
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("EvSynopse"), verse, desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    EXPECT_EQ(w->HoleStelleBezeichnung(sh(1, 1, 1)), QStringLiteral("Nr. 1"));
    EXPECT_EQ(w->HoleStelleBezeichnung(sh(3, 1, 1)), QStringLiteral("Nr. 13"));
    EXPECT_EQ(w->HoleStelleBezeichnung(sh(4, 1, 9)), QStringLiteral("Nr. 29"));
}

TEST(Harmony, PartsLabelsAndTestaments)
{
    TabellenWerk<THarmonyWorkA> t(740, 72);
    // Behind each introduction the part number is the distance from it: book 4 gives 4 - 1 = 3,
    // book 60 gives 60 - 59 = 1. Book 100 lies past the last part and has an empty name.
    const std::pair<uint8_t, const char *> namen[] = {
        {1, "AT_Einl"},    {4, "AT_Teil_3"},   {58, "AT_Teil_57"}, {59, "NT_Einl"},
        {60, "NT_Teil_1"}, {99, "NT_Teil_40"}, {100, ""}};
    for (const auto &[b, name] : namen)
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b), QString::fromLatin1(name)) << int(b);
    EXPECT_EQ(t.werk.HoleBuchLangname(3), QStringLiteral("C"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sh(4, 3, 5)), QStringLiteral("AT_Teil_3/25"));
    EXPECT_EQ(t.werk.Symbole(sh(4, 3, 5)), 2);
    QString titel, stelle;
    // The label has 12 characters and stays under its limit of 40, so it must come back uncut.
    t.werk.HoleTitelBezeichnung(titel, 50, false, sh(4, 3, 5), 40, stelle);
    EXPECT_EQ(stelle, QStringLiteral("AT_Teil_3/25"));

    // Typed parts need the passage index of the work.
    TOperatorenStellenListe sl;
    QByteArray text("at_teil_3/25");
    TStelle def = sh(1, 1, 1);
    // Cleared before the call so that the 2 comes from it alone, and again afterwards because the
    // Testament checks expect 0.
    LoescheFehler();
    t.werk.AnsiStAngabe2Liste(text, def, 0, sl);
    EXPECT_EQ(HoleFehler(), 2);
    LoescheFehler();

    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("HarmonieB"),
                                              ausgabenVerse(1, 72, {}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    TStellenBereich b{};
    w->HoleTestament(tmtAT, b);
    EXPECT_EQ(b.Von.B, 1);
    EXPECT_EQ(b.Bis.B, 59);
    // The range ends at 72, the last book the fixture was given.
    w->HoleTestament(tmtNT, b);
    EXPECT_EQ(b.Von.B, 60);
    EXPECT_EQ(b.Bis.B, 72);
    // A Testament the work does not have is no error: its range starts at a passage of 255s. Only
    // the undefined value further down reports one.
    w->HoleTestament(tmtAp, b);
    EXPECT_EQ(b.Von, TStelle::Create(255, 255, 255, 255));
    EXPECT_EQ(HoleFehler(), 0);
    w->HoleTestament(tmtUndef, b);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    LoescheFehler();
}

TEST(Harmony, ReferenceCleanUp)
{
    // The literal is split after \x17 because a hex escape would also swallow the digit 5. In the
    // result \x17 has become a blank, "- vgl." a semicolon and "und" a plus, the doubled semicolon
    // is single, and the tail from \x1f on is gone.
    QString s = QStringLiteral("Mt\x17"
                               "5 - vgl. Lk 6 und Joh 1; ; Ps 2\x1fi:");
    HarmonieVerweisSaeubern(s);
    EXPECT_EQ(s, QStringLiteral("Mt 5 ; Lk 6  +  Joh 1; Ps 2"));
}

} // namespace
