// The navigation symbol sets: text numbers, the German captions and the set
// the main window uses.

#include "textmodules/navigation_symbols.h"

#include "core/code_pages.h"
#include "core/language.h"
#include "core/vocabulary/engine_hooks.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

class NavigationSymbols : public ::testing::Test {
protected:
    // The captions are read from the German language file. The language object is created first,
    // then the file's ANSI text is converted and set, and the hook that hands the texts out is
    // installed last.
    void SetUp() override
    {
        QFile f(QStringLiteral(VESK_TEST_DATA "/../../core/data/Lang_Deu.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        lang = std::make_unique<TLang>();
        GlobalLangStrings->SetText(ansiToUnicode(f.readAll()));
        InstalliereSprachTextHook();
    }
    // Also runs when SetUp stopped at the missing file; resetting the empty pointer then does
    // nothing.
    void TearDown() override
    {
        lang.reset();
        resetEngineHooks();
    }
    std::unique_ptr<TLang> lang;
};

TEST_F(NavigationSymbols, TextNumbers)
{
    // A caption number is 1001000 plus ten times the set plus the button, and a hint lies 100
    // higher. Button 5 of the letter set, the third, gives 1001000 + 30 + 5 = 1001035, and its
    // hint for button 0 is 1001130.
    EXPECT_EQ(SymbolsatzBeschriftungNr(kSymbolsatzBibel, 0), 1001010);
    EXPECT_EQ(SymbolsatzBeschriftungNr(kSymbolsatzBuchstaben, 5), 1001035);
    EXPECT_EQ(SymbolsatzHinweisNr(kSymbolsatzBuchstaben, 0), 1001130);
    EXPECT_EQ(SymbolsatzHinweisNr(kSymbolsatzBloecke, 5), 1001145);
    // Sets run from 1 to 4 and buttons from 0 to 5. Values on either side of these ranges give 0,
    // which stands for no text.
    EXPECT_EQ(SymbolsatzBeschriftungNr(0, 0), 0);
    EXPECT_EQ(SymbolsatzBeschriftungNr(5, 0), 0);
    EXPECT_EQ(SymbolsatzBeschriftungNr(1, 6), 0);
    EXPECT_EQ(SymbolsatzHinweisNr(1, -1), 0);
}

TEST_F(NavigationSymbols, GermanCaptionsOfTheFourSets)
{
    // The rows follow the set numbers, so set 1 is row 0, and the columns run from the far
    // backward jump to the far forward one.
    const char16_t *const erwartet[4][kSymbolsatzKnoepfe] = {
        {u"Buch zurück", u"Kapitel zurück", u"Vers zurück", u"Vers vor", u"Kapitel vor",
         u"Buch vor"},
        {u"Vorherige 100er Zahl", u"Vorherige Nummer", u"Vorherige Unternummer/Absatz",
         u"Nächste Unternummer/Absatz", u"Nächste Nummer", u"Nächste 100er Zahl"},
        {u"Vorherigen erster Buchstabe", u"Großer Sprung rückwärts", u"Vorheriger Absatz",
         u"Nächster Absatz", u"Großer Sprung vorwärts", u"Nächster erster Buchstabe"},
        {u"Vorheriger Block", u"Großer Sprung rückwärts", u"Vorheriger Absatz", u"Nächsten Absatz",
         u"Großer Sprung vorwärts", u"Sprung zum nächsten Block"},
    };
    for (uint8_t satz = 1; satz <= 4; ++satz)
        for (int knopf = 0; knopf < kSymbolsatzKnoepfe; ++knopf)
            EXPECT_EQ(SymbolsatzBeschriftung(satz, knopf),
                      QString::fromUtf16(erwartet[satz - 1][knopf]))
                << int(satz) << "/" << knopf;
    // The invalid set has text number 0 and so must give an empty caption.
    EXPECT_EQ(SymbolsatzBeschriftung(0, 0), QString());
}

TEST_F(NavigationSymbols, TheSetOfTheActiveWindow)
{
    EXPECT_EQ(SymbolsatzFuerFenster(true, kSymbolsatzBuchstaben), kSymbolsatzBuchstaben);
    EXPECT_EQ(SymbolsatzFuerFenster(true, kSymbolsatzBibel), kSymbolsatzBibel);
    // With false as first argument the second one has no influence, and the block set is used.
    // With true the given set is kept, except that 0 and 9, which are not sets, fall back to the
    // Bible set.
    EXPECT_EQ(SymbolsatzFuerFenster(false, kSymbolsatzBuchstaben), kSymbolsatzBloecke);
    EXPECT_EQ(SymbolsatzFuerFenster(false, kSymbolsatzBibel), kSymbolsatzBloecke);
    EXPECT_EQ(SymbolsatzFuerFenster(true, 0), kSymbolsatzBibel);
    EXPECT_EQ(SymbolsatzFuerFenster(true, 9), kSymbolsatzBibel);
}

} // namespace
