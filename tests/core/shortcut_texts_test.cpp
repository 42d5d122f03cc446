/*
 * Checks the conversion between 16-bit shortcut values and their display texts, and between those
 * values and Qt key sequences. A value holds a key code in its low byte and modifier bits above
 * it. The fixture fills the global language strings from the German table and then loads the key
 * names from them, so the tests share global state that has to be set up in that order and cleared
 * afterwards. The last test needs no language and goes straight from values to QKeySequence and
 * back.
 */
#include "core/shortcut_texts.h"
#include "core/ui/shortcut_keys.h"

#include "core/code_pages.h"
#include "core/language.h"
#include "tests/support/test_application.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// The table is stored as ANSI bytes, so it is converted before the umlauts in names such as "Rück"
// can match.
QString deutscheTabelle()
{
    QFile f(QStringLiteral(VESK_TEST_DATA "/../../core/data/Lang_Deu.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return ansiToUnicode(f.readAll());
}

// Gives each test freshly loaded German key names; tests may change the names or the language
// text, because the next SetUp builds both again.
class ShortcutTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        lang = std::make_unique<TLang>();
        GlobalLangStrings->SetText(deutscheTabelle());
        // Has to come after SetText, since the names are taken from the language strings present
        // at the time of the call.
        TastenNamenLaden();
    }
    void TearDown() override
    {
        lang.reset();
        GlobalTastenNamen.clear();
        // Puts the standard loader back into the hook, which LanguageLoadReloadsNames expects to
        // find set.
        GlobalTastenNamenLaden = TastenNamenLaden;
    }
    std::unique_ptr<TLang> lang;
};

struct NamedKey {
    uint8_t code;
    const char16_t *text;
};

// The 18 key names of the German table: 15 named keys and the three prefixes.
constexpr NamedKey kNamed[] = {
    {8, u"Rück"},     {9, u"Tab"},     {27, u"Esc"},   {13, u"Enter"}, {32, u"Leertaste"},
    {33, u"BildAuf"}, {34, u"BildAb"}, {35, u"Ende"},  {36, u"Pos1"},  {37, u"Links"},
    {38, u"Oben"},    {39, u"Rechts"}, {40, u"Unten"}, {45, u"Einfg"}, {46, u"Entf"},
};

TEST_F(ShortcutTexts, NamedKeysBothWays)
{
    for (const NamedKey &k : kNamed) {
        const QString t = QString::fromUtf16(k.text);
        EXPECT_EQ(LocalShortCutToText(k.code), t) << k.code;
        EXPECT_EQ(LocalTextToShortCut(t), k.code) << k.code;
        // Upper case has to match for the umlaut too: "RÜCK" gives 8 just as "Rück" does.
        EXPECT_EQ(LocalTextToShortCut(t.toUpper()), k.code) << k.code;
    }
}

TEST_F(ShortcutTexts, ModifierPrefixesBothWays)
{
    struct Fall {
        uint16_t value;
        const char16_t *text;
    };
    // 24690 is 0x6072: the shift and control bits (0x6000) plus 114, which is F3 because F1 is
    // 112. Prefixes are written in the order Umsch, Strg, Alt.
    const Fall faelle[] = {
        {uint16_t(kShortcutShift | 'A'), u"Umsch+A"},
        {uint16_t(kShortcutCtrl | 'A'), u"Strg+A"},
        {uint16_t(kShortcutAlt | 'A'), u"Alt+A"},
        {24690, u"Umsch+Strg+F3"},
        {uint16_t(kShortcutShift | kShortcutCtrl | kShortcutAlt | 46), u"Umsch+Strg+Alt+Entf"},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(LocalShortCutToText(f.value), QString::fromUtf16(f.text));
        EXPECT_EQ(LocalTextToShortCut(QString::fromUtf16(f.text)), f.value);
    }
}

TEST_F(ShortcutTexts, ParsingIgnoresCaseAndPrefixOrder)
{
    EXPECT_EQ(LocalTextToShortCut(QStringLiteral("strg+umsch+f3")), 24690);
    // A caret stands for the control prefix and may be mixed with the written prefixes, as the
    // next case shows.
    EXPECT_EQ(LocalTextToShortCut(QStringLiteral("^C")), kShortcutCtrl | 'C');
    EXPECT_EQ(LocalTextToShortCut(QStringLiteral("alt+^umsch+x")),
              kShortcutCtrl | kShortcutShift | kShortcutAlt | 'X');
    EXPECT_EQ(LocalTextToShortCut(QString()), 0);
    // A prefix without a key, or with an unknown key name, gives 0 as a whole; the modifier bits
    // are not returned alone.
    EXPECT_EQ(LocalTextToShortCut(QStringLiteral("Strg+")), 0);
    EXPECT_EQ(LocalTextToShortCut(QStringLiteral("Strg+Gibtsnicht")), 0);
}

TEST_F(ShortcutTexts, DigitsLettersFunctionKeys)
{
    EXPECT_EQ(LocalShortCutToText('5'), QStringLiteral("5"));
    // Codes 53 and 101 share the text "5", so value to text to value does not round-trip for the
    // keypad digit.
    EXPECT_EQ(LocalShortCutToText(101), QStringLiteral("5")); // keypad 5
    EXPECT_EQ(LocalTextToShortCut(QStringLiteral("5")), '5'); // the main key wins
    EXPECT_EQ(LocalShortCutToText(112), QStringLiteral("F1"));
    EXPECT_EQ(LocalShortCutToText(135), QStringLiteral("F24"));
    EXPECT_EQ(LocalTextToShortCut(QStringLiteral("f24")), 135);
    EXPECT_EQ(LocalShortCutToText(uint16_t(kShortcutCtrl | 0)), QString()); // no key, no modifiers
}

TEST_F(ShortcutTexts, NoLanguageNoNames)
{
    GlobalTastenNamen.clear();
    EXPECT_EQ(LocalShortCutToText(8), QString());
    // The prefixes come from the same loaded names, so without them the control bit leaves no
    // trace and just the letter remains.
    EXPECT_EQ(LocalShortCutToText(uint16_t(kShortcutCtrl | 'C')), QStringLiteral("C"));
}

TEST_F(ShortcutTexts, LanguageLoadReloadsNames)
{
    // Each line is a nine-digit number followed by the text. The "+" belongs to the prefix text
    // itself, so the joined result needs no separator of its own.
    GlobalLangStrings->SetText(QStringLiteral("000071581Shift+\r\n000071582Ctrl+\r\n"));
    ASSERT_TRUE(GlobalTastenNamenLaden);
    GlobalTastenNamenLaden();
    EXPECT_EQ(LocalShortCutToText(24690), QStringLiteral("Shift+Ctrl+F3"));
}

TEST_F(ShortcutTexts, QtMenusShowTheLocalisedText)
{
    testApplication();
    QMenu menu;
    QAction *a = menu.addAction(QStringLiteral("Suchen"));
    AktionShortcutSetzen(a, 24690);
    // The localised shortcut follows a tab in the action text, while the QKeySequence holds the
    // real key combination. Setting 0 has to remove both again.
    EXPECT_EQ(a->text(), QStringLiteral("Suchen\tUmsch+Strg+F3"));
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F3));
    EXPECT_EQ(AktionShortcut(a), 24690);
    AktionShortcutSetzen(a, 0);
    EXPECT_EQ(a->text(), QStringLiteral("Suchen"));
    EXPECT_TRUE(a->shortcut().isEmpty());
}

TEST(ShortcutKeys, KeySequencesRoundTrip)
{
    for (int code = 8; code <= 255; ++code)
        for (uint16_t mods :
             {uint16_t(0), kShortcutCtrl, uint16_t(kShortcutShift | kShortcutAlt)}) {
            const uint16_t v = uint16_t(mods | code);
            // Codes without a Qt key give an empty sequence and are skipped; any sequence that is
            // produced has to lead back to the same value.
            const QKeySequence seq = ShortCutToKeySequence(v);
            if (!seq.isEmpty()) {
                EXPECT_EQ(KeySequenceToShortCut(seq), v) << code;
            }
        }
    // The keypad modifier tells 101 (keypad 5) from 53 (main key 5). Qt::Key_Enter maps to 13.
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence(Qt::KeypadModifier | Qt::Key_5)), 101);
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence(Qt::Key_Enter)), 13);
}

} // namespace
