// Liturgy books: entry numbers as passages and back, typed entry numbers,
// the titles of entries in both revisions, and the clean-up of the
// references inside their texts.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/liturgy_books.h"

#include "core/vocabulary/last_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Entries 3, 5 (section "Morgengebet"), 100 (section "Abendgebet"), 1750 and one without a number
// (1751), among plain entries so that the books and chapters have no gaps.
std::vector<FixtureVerse> liturgieVerse()
{
    // Code 15 opens a record and code 29 closes it; code 1 then leads into the running text.
    const QString c15(QChar(15));
    const QString c29(QChar(29));
    // Builds an entry with its number record first and the section title second, the reverse of
    // the order used for entry 100 below.
    auto eintrag = [&](const QString &nr, const QString &rest) {
        return c15 + QStringLiteral("!#") + nr + c29 + QStringLiteral("T:Morgengebet") + c29
               + QChar(1) + rest;
    };
    std::vector<FixtureVerse> v;
    for (uint8_t b = 1; b <= 18; ++b) {
        // Book 1 stops at chapter 6 and book 18 at chapter 52, just far enough to hold entries 5
        // and 1751.
        const uint8_t kapitel = b == 1 ? 6 : b == 18 ? 52 : 1;
        for (uint8_t k = 1; k <= kapitel; ++k) {
            // A book holds a hundred entries and both counts start at 1, so book 18, chapter 51 is
            // 17 * 100 + 50 = 1750. Entry 1751 matches no case below and stays plain text without
            // a number record.
            const int nr = (b - 1) * 100 + (k - 1);
            QString text = QStringLiteral("Text %1").arg(nr);
            if (nr == 3 || nr == 5 || nr == 1750)
                text = eintrag(QString::number(nr), text);
            // The section title may be the entry's first record.
            if (nr == 100)
                text = QChar(1) + c15 + QStringLiteral("T:Abendgebet") + c29
                       + QStringLiteral("#100") + c29 + QChar(1) + QStringLiteral("Abendtext");
            v.push_back({b, k, 1, text});
        }
    }
    return v;
}

TEST(LiturgyBooks, EntryNumbersArePassagesAndBack)
{
    TabellenWerk<TLiturgyBook> t(243, 20);
    // 1234 splits into 12 and 34, each raised by one: book 13, chapter 35. The part after the
    // hyphen is raised too, so "-2" is verse 3 and no suffix means verse 1. The "#" may be left
    // out, and the work number 7 comes from the default passage.
    const std::pair<const char *, TStelle> faelle[] = {
        {"#0", TStelle::Create(7, 1, 1, 1)},
        {"#1234-2", TStelle::Create(7, 13, 35, 3)},
        {"1234", TStelle::Create(7, 13, 35, 1)},
        {"#5", TStelle::Create(7, 1, 6, 1)},
    };
    for (const auto &[getippt, erwartet] : faelle) {
        LoescheFehler();
        QByteArray s(getippt);
        TStelle st;
        ASSERT_TRUE(t.werk.EinzelStAngabe2Liste(s, TStelle::Create(7, 1, 1, 1), st)) << getippt;
        EXPECT_TRUE(st.Equ(erwartet)) << getippt;
        const QString label = t.werk.HoleStelleBezeichnung(st);
        // The printed label is typed back in and must lead to the same passage; a change to the
        // label format has to be matched in the parser.
        QByteArray zurueck = label.toLatin1();
        TStelle wieder;
        ASSERT_TRUE(t.werk.EinzelStAngabe2Liste(zurueck, st, wieder)) << label.toStdString();
        EXPECT_TRUE(wieder.Equ(st)) << label.toStdString();
    }
    // The work number plays no part in the label, so 0 gives the same text as 7.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(TStelle::Create(0, 13, 35, 3)),
              QLatin1String("#1234-2"));
    LoescheFehler();
    // A letter within the number refuses the whole input instead of reading the leading 12, and
    // the error text repeats what was typed.
    QByteArray falsch("12a4");
    TStelle st;
    EXPECT_FALSE(t.werk.EinzelStAngabe2Liste(falsch, TStelle::Create(7, 1, 1, 1), st));
    EXPECT_EQ(HoleFehler(), 52);
    EXPECT_EQ(GlobalFehlerText.get(), QLatin1String("12a4"));
    LoescheFehler();
    EXPECT_EQ(t.werk.Symbole(st), 2);
    EXPECT_EQ(t.werk.GetFileNr(3, 4, 5), 1);
}

TEST(LiturgyBooks, EntriesAreTitledByTheirService)
{
    QTemporaryDir dir;
    // Both editions hold the same verses in separate folders, so differences in the titles come
    // from the class behind the component name.
    for (const char *komp : {"Liturgie", "Liturgie123"}) {
        TBibDesc desc;
        QString fehler;
        std::unique_ptr<TBibel> w = oeffneAusgabe(
            dir.path() + QLatin1Char('/') + QLatin1String(komp), QLatin1String(komp),
            liturgieVerse(), desc, fehler);
        ASSERT_TRUE(w) << fehler.toStdString();
        const bool revidiert = QLatin1String(komp) == QLatin1String("Liturgie123");
        struct Fall {
            TStelle st;
            const char *erst;
            const char *revidiert;
        };
        // Entries 3 and 1750 also carry the section "Morgengebet" in their text, yet get another
        // title, so the title tied to the entry wins over the one in the text. Entry 5 falls back
        // to its section title in the first edition and to the bare number in the revised one.
        // Entry 1751 still shows its number, which comes from the passage.
        const Fall faelle[] = {
            {TStelle::Create(1, 1, 4, 1), "Taufgottesdienst - #3", "Taufgottesdienst - #3"},
            {TStelle::Create(1, 1, 6, 1), "Morgengebet - #5", "#5"},
            {TStelle::Create(1, 2, 1, 1), "Abendgebet - #100", "#100"},
            {TStelle::Create(1, 18, 51, 1), "Texte und Lieder - #1750", "Gebete zur Taufe - #1750"},
            {TStelle::Create(1, 18, 52, 1), "#1751", "Gottesdienst - #1751"},
        };
        for (const Fall &f : faelle) {
            QString titel, stelle;
            LoescheFehler();
            // Limits of 200 are far above these lengths, so no title is shortened.
            w->HoleTitelBezeichnung(titel, 200, false, f.st, 200, stelle);
            EXPECT_EQ(stelle.toStdString(), revidiert ? f.revidiert : f.erst) << komp;
            // The window title itself is filled in the first edition and left empty in the revised
            // one.
            EXPECT_EQ(titel.isEmpty(), revidiert) << komp;
        }
        LoescheFehler();
    }
}

TEST(LiturgyBooks, ReferencesInsideTheTexts)
{
    // A bracket after a number becomes a dot, as does the closing one. After a comma the opening
    // bracket just disappears, since the comma already separates, and doubled brackets become ";".
    EXPECT_EQ(TServiceLiturgy::KlammernAusVerweisWeg(QStringLiteral("Ps 23(1-3)")),
              QLatin1String("Ps 23.1-3."));
    EXPECT_EQ(TServiceLiturgy::KlammernAusVerweisWeg(QStringLiteral("Joh 3,(16)")),
              QLatin1String("Joh 3,16."));
    EXPECT_EQ(TServiceLiturgy::KlammernAusVerweisWeg(QStringLiteral("Mt 5((3))")),
              QLatin1String("Mt 5;3;"));
    TabellenWerk<TFuneralLiturgy> bestattung(418, 20);
    // The leading "nach" is dropped before the brackets turn into dots. A song in brackets is
    // removed whole, leaving the blank before it, and a list of bare numbers holds no Bible
    // passage, so nothing remains.
    EXPECT_EQ(bestattung.werk.KtgBibSaeubern("nach Ps 90(12)"), QByteArray("Ps 90.12."));
    EXPECT_EQ(bestattung.werk.KtgBibSaeubern("Ps 90 (LB 536)"), QByteArray("Ps 90 "));
    EXPECT_EQ(bestattung.werk.KtgBibSaeubern("12; 536"), QByteArray());
    TabellenWerk<TServiceLiturgy> gd(417, 20);
    EXPECT_EQ(gd.werk.BibelstelleUmkodieren(QStringLiteral("Ps 23.1")), QLatin1String("Ps231"));
}

// A reference of kind TA at position A of Text, read by the book.
TVerweisInfo liturgieVerweis(TLiturgyBook &W, const QByteArray &Text, char TA, int A = 0)
{
    TTextAnsi daten;
    daten.AnsiStringAnhaengen(Text);
    TVerweisInfo info;
    info.tc = azStelle;
    LoescheFehler();
    // A is the index where the reference is found and A + 1 the position after it. For "siehe
    // #1234 dort" A is 6, the "#"; where the text opens with code 4 it is 0, the code itself.
    W.HoleVerweisAc(daten, info, 0, A + 1, A, TA);
    LoescheFehler();
    return info;
}

TEST(LiturgyBooks, ReferencesToEntriesPassagesAndSongs)
{
    TabellenWerk<TLiturgyBook> buch(243, 20);
    TabellenWerk<TServiceLiturgy> gd(417, 20);
    TabellenWerk<TFuneralLiturgy> bestattung(418, 20);
    const QChar lied(135);
    const QChar bibel(QLatin1Char('B'));
    struct Fall {
        TLiturgyBook *werk;
        const char *name;
        QByteArray text;
        char ta;
        int a;
        QString erwartet;
        // A null character stands for a reference within the book, which gets no type.
        QChar typ;
    };
    // The song number decides the hymnal: 12 and 535 stay LB, while 600 and 612 become NO, with a
    // part such as ".2" kept. The funeral book writes songs without a blank, reads a bare number
    // as LB and looks inside brackets for a song or passage. In the reading with a verse group,
    // code 31 and the letter after it are skipped, so the book begins at "1 Kor".
    const Fall faelle[] = {
        // Another entry of the book.
        {&buch.werk, "entry", "siehe #1234 dort", 1, 6, QStringLiteral("#1234"), QChar()},
        // A reading after code 21: the book abbreviation is the run of capitals.
        {&buch.werk, "reading", "\x01Lesung\x15 Ps 23(1-3)\x1dweiter", 1, 0,
         QStringLiteral("Ps 23.1-3."), bibel},
        {&buch.werk, "reading with a verse group",
         "\x01L\x15\x1f"
         "a1 Kor 13,(4)\x1d",
         1, 0, QStringLiteral("1 Kor 13, 4."), bibel},
        {&buch.werk, "passage record",
         "\x0f"
         "B:Joh 3,(16)\x1d",
         15, 1, QStringLiteral("Joh 3, 16;"), bibel},
        // Songs of the regional hymnal; its regional part gets its code.
        {&buch.werk, "common song", "\x04LB 12", 4, 0, QStringLiteral("LB 12"), lied},
        {&buch.werk, "regional song", "\x04LB 612", 4, 0, QStringLiteral("NO 612"), lied},
        {&buch.werk, "passage", "\x04Ps 23", 4, 0, QStringLiteral("Ps 23"), bibel},
        {&gd.werk, "regional song", "\x04LB 600.2", 4, 0, QStringLiteral("NO 600.2"), lied},
        {&gd.werk, "common song", "\x04LB 535", 4, 0, QStringLiteral("LB 535"), lied},
        {&gd.werk, "passage in brackets", "\x04Ps 23(1-3)", 4, 0, QStringLiteral("Ps 23.1-3."),
         bibel},
        {&bestattung.werk, "regional song", "\x04nach (LB 612)", 4, 0, QStringLiteral("NO612"),
         lied},
        {&bestattung.werk, "bare number", "\x04 12", 4, 0, QStringLiteral("LB12"), lied},
        {&bestattung.werk, "passage", "\x04nach Ps 90(12);", 4, 0, QStringLiteral("Ps 90.12."),
         bibel},
        {&bestattung.werk, "passage in parentheses", "\x04nach (Ps 90,12)", 4, 0,
         QStringLiteral("Ps 90,12"), bibel},
    };
    for (const Fall &f : faelle) {
        // The call goes through a pointer to the base class, so each book applies its own reading
        // of the same code.
        const TVerweisInfo info = liturgieVerweis(*f.werk, f.text, f.ta, f.a);
        EXPECT_EQ(info.FText, f.erwartet) << f.name;
        EXPECT_EQ(info.VTyp, f.typ) << f.name;
    }
}

} // namespace
