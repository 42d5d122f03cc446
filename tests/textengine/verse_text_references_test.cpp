// Letters, words and references read out of verse text.

#include "tests/support/fixture_works.h"
#include "core/vocabulary/last_error.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so descriptor, work and buffer never carry
// anything over. desc is declared before werk because werk holds a pointer to it and members are
// destroyed in reverse order.
class Werk : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        desc = fixtureDescriptor(QStringLiteral("lose"), 401, 1, 1);
        werk.Create(nullptr, QString(), false, nullptr);
        // The work keeps a pointer, so a test that changes desc afterwards changes what werk sees
        // without another call.
        werk.FDesc = &desc;
        werk.SetzeBawBuchstabenTab(1);
    }
    TTextAnsi &text(const QByteArray &t)
    {
        // One buffer serves all calls: the next call of text() overwrites what the last returned
        // reference shows.
        puffer->Leeren();
        puffer->AnsiStringAnhaengen(t);
        return *puffer;
    }
    TBibDesc desc;
    TFixtureBibel werk;
    std::unique_ptr<TTextAnsi> puffer = std::make_unique<TTextAnsi>();
};

TEST_F(Werk, ExtensionsLettersAndWords)
{
    EXPECT_EQ(werk.BawGetExt(1), QStringLiteral("baw"));
    EXPECT_EQ(werk.BawGetExt(2), QStringLiteral("bw1"));
    EXPECT_EQ(werk.BawGetExt(10), QStringLiteral("bw9"));
    // With this flag set the extensions move on by one: 1 gives "bw1" instead of "baw", and 10
    // gives "bwa", a letter following the nine.
    desc.Ist.Einschliessen(tis2VindalKon);
    EXPECT_EQ(werk.BawGetExt(1), QStringLiteral("bw1"));
    EXPECT_EQ(werk.BawGetExt(10), QStringLiteral("bwa"));
    desc.Ist.Ausschliessen(tis2VindalKon);

    // 0xFC becomes 0xDC, 0xD6 is already a capital and stays, and 0xF0 turns into a plain "O".
    QByteArray s = "M\xFChe & \xD6lberg \xF0";
    werk.BawUpAnsiString(s);
    EXPECT_EQ(s, QByteArray("M\xDCHE & \xD6LBERG O"));

    QByteArray w;
    int pos = 0;
    // Code 30 takes the "G" as its argument, so the word starts at "ott" and comes back in
    // capitals.
    werk.HoleNaechstesWortA(text(QByteArray("\x1EGott")), pos, 255, w);
    EXPECT_EQ(w, "OTT");
    pos = 0;
    werk.BawHoleNextWortA(text(QByteArray("\x1EGott")), pos, 255, w);
    EXPECT_EQ(w, "OTT");

    struct Fall {
        QByteArray verse;
        QByteArray wort;
    };
    // The second literal is split because "A" and "b" are hex digits and would be drawn into the
    // \x0F escape. Without the "!" after code 15 no keyword is found.
    for (const Fall &f : {Fall{"\x0F!Abraham", "Abraham"},
                          Fall{"\x0F"
                               "Abraham",
                               ""},
                          Fall{"JD: Abraham", "Abraham"}}) {
        pos = 0;
        werk.HoleNaechstesStichwortA(text(f.verse), pos, 255, w);
        EXPECT_EQ(w, f.wort) << f.verse.constData();
    }
    EXPECT_EQ(werk.BibelstelleUmkodieren(QStringLiteral("J o")), QStringLiteral("J o"));
    EXPECT_EQ(werk.BibelstelleUmkodieren(QStringLiteral("Joh 3, 16")), QStringLiteral("Joh3,16"));
    EXPECT_EQ(werk.BibelstelleUmkodieren2(QStringLiteral("1. Mo 3")), QStringLiteral("1Mo3"));
    // An index without an entry gives null and records no error, as the check below confirms.
    EXPECT_EQ(werk.GetKon(3), nullptr);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(Werk, ReferencesByAttributeCodeAndCursorPosition)
{
    struct Fall {
        const char *name;
        QByteArray verse;
        int R;
        int A;
        char TA;
        TypSC tc;
        QString erwartet;
    };
    // In each row TA repeats the code at the start of the verse, and R is the index of the hit. In
    // "\x06Gott und Licht" index 10 is the "L", so the word "Licht" is expected.
    const Fall faelle[] = {
        {"marked text of code 3", "\x03Ps 23", 2, 0, 3, azStelle, QStringLiteral("\x03Ps23")},
        {"word inside a span of code 6", "\x06Gott und Licht", 10, 0, 6, azBegriff,
         QStringLiteral("Licht")},
        {"link hit after the colon",
         "\x0D"
         "Bild: Tempel",
         9, 0, 13, azStelle, QStringLiteral("Tempel")},
        {"link starting with an arrow keeps colons", "\x0D-> a:b", 5, 0, 13, azStelle,
         QStringLiteral("a:b")},
        {"plain text of code 14",
         "\x0E"
         "ein Wort",
         3, 0, 14, azStelle, QStringLiteral("ein Wort")},
        {"no routine for code 5 and keywords", "\x05Text", 2, 0, 5, azStichwort, QString()},
        {"span reference in parentheses", "\x01siehe (Joh 3,16) dort", 9, 0, 1, azStelle,
         QStringLiteral("Joh 3,16")},
    };
    // A new info for each row keeps an earlier text from showing up in the row that expects none.
    for (const Fall &f : faelle) {
        TVerweisInfo info;
        info.tc = f.tc;
        werk.HoleVerweisAc(text(f.verse), info, 0, f.R, f.A, f.TA);
        EXPECT_EQ(info.FText, f.erwartet) << f.name;
    }
}

// In 16-bit text a character above 255 ends a passage and a keyword.
TEST_F(Werk, SixteenBitCharactersAboveTheCodePageEndASpanReference)
{
    struct Fall {
        const char *name;
        QString verse;
        int R;
        TypSC tc;
        QString erwartet;
    };
    // The alpha ends the passage after "16", while 0xE4 lies below 256 and stays in it.
    const Fall faelle[] = {
        {"passage", QStringLiteral("\x06Joh3,16\u03B1\u03B2"), 2, azStelle,
         QStringLiteral("Joh3,16")},
        {"keyword after a star", QStringLiteral("\x06Gnade*\x0FGnade\u03B1 Gottes"), 2,
         azStelle, QStringLiteral("Gnade")},
        {"characters of the code page stay", QStringLiteral("\x06Joh3,16\u00E4"), 2, azStelle,
         QStringLiteral("Joh3,16\u00E4")},
    };
    for (const Fall &f : faelle) {
        auto u = std::make_unique<TTextUni>();
        u->StringAnhaengen(f.verse);
        TVerweisInfo info;
        info.tc = f.tc;
        werk.HoleVerweisAcU(*u, info, 0, f.R, 0, 6);
        EXPECT_EQ(info.FText, f.erwartet) << f.name;
    }
}

TEST_F(Werk, KeywordsAreCleanedUp)
{
    TVerweisInfo info;
    info.tc = azStelle;
    // The literal is split for the hex digits "Ab" again. The hyphen inside the word turns into a
    // blank.
    werk.HoleVerweisText2(text("\x0F"
                               "Abra-ham"),
                          info, 0, 2, 0, 15);
    EXPECT_EQ(info.FText, QStringLiteral("Abra ham"));
    EXPECT_EQ(info.VTyp, QChar(char16_t(90)));

    // Letters of the code page above 127 are kept, the guillemets are not;
    // a blank at the end stays.
    struct Fall {
        QByteArray verse;
        QString erwartet;
    };
    // In the last row the closing guillemet leaves a blank behind "Abraham", while nothing remains
    // of the guillemet and blank before it.
    for (const Fall &f : {Fall{"\x0FKo\x9Aice", QStringLiteral("Ko\u0161ice")},
                          Fall{"\x0F\xC6on \x8Cuvre", QStringLiteral("\u00C6on \u0152uvre")},
                          Fall{"\x0F\xAB Abraham\xBB", QStringLiteral("Abraham ")}}) {
        TVerweisInfo k;
        k.tc = azStelle;
        werk.HoleVerweisText2(text(f.verse), k, 0, 2, 0, 15);
        // Shown as hex, since the verses hold control codes and bytes above 127 that would not
        // print readably.
        EXPECT_EQ(k.FText, f.erwartet) << f.verse.toHex().constData();
    }
}

} // namespace
