// The worship-planning periodical: its occasion file revised into the items
// of the church-year calendar, the structure its index gives the flat text,
// hymnal references and the hooks it answers for itself.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/worship_periodical.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/wordindex/index_passes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sends the raw single-byte text through the loader of the list, so the reviser gets its lines as
// it would from a file.
QStringList zeilenAus(const char *text)
{
    TTerminliste l;
    l.LadeAusDaten(QByteArray(text));
    return l.Zeilen;
}

TEST(WorshipPeriodical, TheOccasionFileBecomesCalendarItems)
{
    // Lines before the one with the section sign and "#" are dropped, as are the comments and the
    // row without content. A row's own date wins over #DefDatum: "F+#$2&3" gives F+0 with priority
    // 2 and count 3, and the following rows count on to F+1 and F+2 with the default.
    const QStringList aus = PeriodikumTermineUeberarbeiten(
        zeilenAus("Priorit\xe4ten: 1 hoch\t5 niedrig\r\n"
                  "  \xa7#  \r\n"
                  "#DefDatum=F+#$1\r\n"
                  "F+#$2&3\tMi\tA-B-C\tJoel 2\tAschermittwoch\tAM\tam\t01\r\n"
                  "\tDo\ta/b\tJes 58\tDonnerstag\r\n"
                  "\tSo\ta\tMt 6\tSonntag\r\n"
                  "( Kommentar\r\n"
                  "; Kommentar\r\n"
                  "\tMo\t\t\t\r\n"
                  "#DefPrio=5\r\n"
                  "01.01.$2\tMo\t\tLk 2,21\tNeujahr\r\n"
                  "#DefDatum=\r\n"
                  "\tSo\tZ\tMt 21\tAdvent\r\n"
                  "\tMo\tB\tMt 22\tMontag\r\n"
                  "#DefDatum=A+1\r\n"
                  "\tDi\tC\tMt 23\tDienstag\r\n"));
    const QString bullet(QChar(0x2022));
    // The date is padded to six characters, even when it is empty. A default priority of 1 becomes
    // 7 on a weekday and 5 becomes 8, while Sunday keeps both. The explicit 2 stays on its
    // weekday. "A-B-C" gives Z, "a/b" gives z, and a row without a letter gets the bullet.
    const QStringList erwartet = {
        QString(QChar(0xA7)) + QLatin1Char('#'),
        QStringLiteral("Z|F+0   |2|3|Joel 2|Aschermittwoch|AM|am|01|||||||"),
        QStringLiteral("z|F+1   |7|1|Jes 58|Donnerstag||||||||||"),
        QStringLiteral("a|F+2   |1|1|Mt 6|Sonntag||||||||||"),
        bullet + QStringLiteral("|01.01.|2|1|Lk 2,21|Neujahr||||||||||"),
        QStringLiteral("Z|      |5|1|Mt 21|Advent||||||||||"),
        QStringLiteral("B|      |8|1|Mt 22|Montag||||||||||"),
        QStringLiteral("C|A+1   |8|1|Mt 23|Dienstag||||||||||"),
    };
    EXPECT_EQ(aus, erwartet);
}

TEST(WorshipPeriodical, ItemsAreEnteredIntoTheYearTable)
{
    TBibDesc desc;
    // The file asked for below is this component name with "_Termine.txt" attached, so the two
    // must agree.
    desc.Kompname = QStringLiteral("Periodikum");
    desc.BibNr = 133;
    TWorshipPeriodical w;
    w.FDesc = &desc;
    // The loading hook is global. It is put back directly after the call, before the first ASSERT
    // could leave the test early.
    const TLadeModulDateiInStream alt = GlobalLadeModulDateiInStream;
    GlobalLadeModulDateiInStream = [](const QString &Name, IWerk *, QByteArray &S) {
        if (Name != QLatin1String("Periodikum_Termine.txt"))
            return false;
        S = "Kopf\r\n\xa7#\r\n#DefDatum=F+#$1\r\n\tMi\tA-B-C\tJoel 2\tAschermittwoch\r\n"
            "\tDo\tA-B-C\tJes 58\tDonnerstag\r\n";
        return true;
    };
    w.TerminListeHolenUndUeberarbeiten();
    GlobalLadeModulDateiInStream = alt;
    // The marker line counts as well, so the two items have the indexes 1 and 2 checked below.
    ASSERT_EQ(w.Terminliste.Count(), 3);
    const PFeiertageJahresFeld f = w.HoleFeiertagfeld(2024);
    // Ash Wednesday 2024 is 14 February.
    const TTagesEintrag &asche = f->Liste[size_t(TagImJahr(KalenderDatum(2024, 2, 14)) - 1)];
    EXPECT_EQ(asche[TAnlassAmTag::erst].Art, 1);
    EXPECT_EQ(asche[TAnlassAmTag::erst].Index, 1);
    EXPECT_EQ(asche[TAnlassAmTag::erst].Prio, 7); // a weekday of priority 1
    const TTagesEintrag &donnerstag = f->Liste[size_t(TagImJahr(KalenderDatum(2024, 2, 15)) - 1)];
    EXPECT_EQ(donnerstag[TAnlassAmTag::erst].Index, 2);
}

TEST(WorshipPeriodical, HymnalNumbersAndCategorySearches)
{
    // The number is what follows GL up to the comma, with or without a blank between them. Without
    // GL the result is empty.
    EXPECT_EQ(GesangbuchNummer(QStringLiteral("GL 345,1-3")), QStringLiteral("345"));
    EXPECT_EQ(GesangbuchNummer(QStringLiteral("Lied: GL345")), QStringLiteral("345"));
    EXPECT_EQ(GesangbuchNummer(QStringLiteral("Mt 5,3")), QString());
    // A two-digit year gets its century, 98 becoming 1998, and a four-digit year is left as it is.
    // The outer blanks go.
    EXPECT_EQ(BandUeberschrift(QStringLiteral(" Heft 3/98 ")), QStringLiteral("Heft 3/1998"));
    EXPECT_EQ(BandUeberschrift(QStringLiteral("Heft 1/99")), QStringLiteral("Heft 1/1999"));
    EXPECT_EQ(BandUeberschrift(QStringLiteral("Heft 1/2001")), QStringLiteral("Heft 1/2001"));
    TWorshipPeriodical w;
    // The order of these calls matters because the object remembers a year. At first "Thema" gets
    // the wildcard "_*". The date search in category 5 returns its text unchanged but stores 2024
    // in KategorieDatum, so the same "Thema" search then ends in "_2024". Category 3 gets no
    // ending even with a year stored.
    EXPECT_EQ(w.KategorieSuchstringUeberarbeiten(QStringLiteral("Thema"), 12),
              QStringLiteral("Thema_*"));
    EXPECT_EQ(w.KategorieSuchstringUeberarbeiten(QStringLiteral("24.12.2024"), 5),
              QStringLiteral("24.12.2024"));
    EXPECT_EQ(w.KategorieDatum, QStringLiteral("2024"));
    EXPECT_EQ(w.KategorieSuchstringUeberarbeiten(QStringLiteral("Thema"), 12),
              QStringLiteral("Thema_2024"));
    EXPECT_EQ(w.KategorieSuchstringUeberarbeiten(QStringLiteral("Wort"), 3),
              QStringLiteral("Wort"));
    EXPECT_TRUE(w.HoleZusatzFlags().Enthaelt(tis4Termin));
    EXPECT_TRUE(w.HoleZusatzFlags().Enthaelt(tis4Adress));
    EXPECT_EQ(w.Symbole(TStelle::Create(1, 1, 1, 1)), 4);
    EXPECT_EQ(w.GetFileNr(3, 4, 5), 1);

    TTextAnsi daten;
    // Only the hymn number may be taken from the reference: neither the stanzas after the comma
    // nor the text behind \x01 belongs to it.
    daten.AnsiStringAnhaengen(QByteArray("\x04 GL 345,1-3\x01rest"));
    TVerweisInfo info;
    w.HoleVerweisAc(daten, info, 0, 0, 0, 4);
    EXPECT_EQ(info.FText, QStringLiteral("345"));
    EXPECT_EQ(info.VTyp, QLatin1Char('G'));
}

TEST(WorshipPeriodical, TheIndexGivesTheFlatTextBooksChaptersAndVerses)
{
    TWorshipPeriodical w;
    TPassDatei f;
    TGenBaxData d;
    // Starting from 255 in book, chapter and verse, the first entry has to lead to 1,1,1.
    TStelle st = TStelle::Create(0, 255, 255, 255);
    // Each call handles one entry and moves st on from where the last one left it, so every
    // expectation below depends on all entries before it.
    auto eintrag = [&](const QByteArray &text, int32_t pos) {
        d.Puffer.LaengeNull();
        d.Puffer.AnsiStringAnhaengen(text);
        d.Pos = pos;
        w.BAXp1Stelle(f, st, d);
    };
    eintrag(QByteArray("\x07"
                       "Heft 1"),
            0);
    EXPECT_EQ(st, TStelle::Create(0, 1, 1, 1));
    // An entry without a leading mark is simply the next verse. \x07 opened the book above, and
    // \x08 below opens a chapter and starts again at verse 1.
    eintrag(QByteArray("Text"), 10);
    EXPECT_EQ(st, TStelle::Create(0, 1, 1, 2));
    eintrag(QByteArray("\x08"
                       "Sonntag"),
            20);
    EXPECT_EQ(st, TStelle::Create(0, 1, 2, 1));
    // The heading was verse 1, so 199 more entries fill the chapter up to its limit of 200.
    for (int i = 2; i <= 200; ++i)
        eintrag(QByteArray("Text"), 30 + i);
    EXPECT_EQ(st, TStelle::Create(0, 1, 2, 200));
    eintrag(QByteArray("Text"), 300);
    EXPECT_EQ(st, TStelle::Create(0, 1, 3, 1)); // the 201st entry
    // The current chapter began at position 300, so this entry lies 60001 bytes behind its start
    // and opens a new chapter long before 200 verses are reached.
    eintrag(QByteArray("Text"), 300 + 60001);
    EXPECT_EQ(st, TStelle::Create(0, 1, 4, 1)); // beyond 60000 bytes
    // These are 95 headings, which lead from chapter 4 to 99, the last number a book can hold.
    for (int k = 4; k < 99; ++k)
        eintrag(QByteArray("\x08"
                           "Kapitel"),
                70000 + k);
    EXPECT_EQ(st, TStelle::Create(0, 1, 99, 1));
    eintrag(QByteArray("\x08"
                       "Kapitel"),
            80000);
    EXPECT_EQ(st, TStelle::Create(0, 2, 1, 1)); // a chapter reaching 100
}

} // namespace

namespace {

TEST(WorshipPeriodicalWork, PassagesAreNamedFromTheirText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    TBibDesc desc;
    QString fehler;
    // The label stands between "|E!" and the next bar. The second verse has none and serves for
    // the case without a label.
    std::vector<FixtureVerse> verse = {
        {1, 1, 1, QStringLiteral("|E!Heft 3, Seite 12|NLesung zum Sonntag")},
        {1, 1, 2, QStringLiteral("ohne Bezeichnung")},
    };
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("Periodikum"), verse, desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    ASSERT_NE(dynamic_cast<TWorshipPeriodical *>(w.get()), nullptr);
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 1, 1, 1)),
              QStringLiteral("Heft 3, Seite 12"));
    QString titel, stelle;
    // The title has room for 100 characters and the passage for 6, so "Heft 3, Seite 12" is cut to
    // "Heft 3".
    w->HoleTitelBezeichnung(titel, 100, false, TStelle::Create(1, 1, 1, 1), 6, stelle);
    EXPECT_EQ(titel, QStringLiteral("Periodikum - "));
    EXPECT_EQ(stelle, QStringLiteral("Heft 3"));
    // No label, and no "NV" in its place.
    w->HoleTitelBezeichnung(titel, 4, true, TStelle::Create(1, 1, 1, 2), 20, stelle);
    EXPECT_EQ(titel, QStringLiteral("Gott"));
    EXPECT_EQ(stelle, QString());
    EXPECT_TRUE(w->Ist().Enthaelt(tis4Adress));
    LoescheFehler();
}

} // namespace
