/*
 * Checks TMyFonts, which turns a packed font number (element, style bits, family slot, raised
 * variant) into a TSchriftDesc with font, metrics and character widths. Descriptors are made on
 * first request from the element's settings and then kept, so settings have to be changed before
 * GetDesc or be followed by DeleteFonts. Measuring goes through an exchangeable canvas; the tests
 * use one with fixed proportions, which makes the expected numbers easy to calculate. Its
 * MeasureCount shows when a width came from the cache.
 */
#include "core/font_registry.h"
#include "core/program_state.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TSchriftTA font(int32_t hoehe, const QString &name, int32_t versatz = 0)
{
    TSchriftTA s;
    s.Farbe = 0x0000FF; // red: the descriptor's font is black all the same
    s.Hoehe = hoehe;
    s.Name = name;
    s.Versatz = versatz;
    // Different values above and below, so that swapped spacings would be noticed.
    s.AbstandOben = 4;
    s.AbstandUnten = 6;
    return s;
}

class FontRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Elements count from 1. They start out alike, so a test changes only the one it is about.
        for (int e = 1; e <= kSchriftElementMax; ++e)
            darstellung.SchriftenTA[size_t(e)] = font(20, QStringLiteral("Arial"));
        fonts.SetDarstellung(&darstellung);
        fonts.SetCanvas(&canvas);
    }

    TDarstellung darstellung;
    TFixedWidthCanvas canvas;
    // Declared last and so destroyed first, while the settings and the canvas it points to still
    // exist.
    TMyFonts fonts;
};

TEST_F(FontRegistryTest, SameNumberGivesSameDescriptor)
{
    // The arguments are element, style bits and family slot; the fourth, the raised variant,
    // defaults to 0.
    TSchriftDesc *a = fonts.GetDesc(SchriftNummer(3, 1, 4));
    EXPECT_EQ(a, fonts.GetDesc(SchriftNummer(3, 1, 4)));
    EXPECT_NE(a, fonts.GetDesc(SchriftNummer(3, 2, 4)));
    EXPECT_NE(a, fonts.GetDesc(SchriftNummer(3, 1, 5)));
    EXPECT_NE(a, fonts.GetDesc(SchriftNummer(4, 1, 4)));
    ASSERT_TRUE(fonts.FontArray[4]);
    // FontArray is indexed by slot. Within a block each element has 16 places, 8 styles times 2
    // variants, so this is place 2 * 16 + 2 = 34.
    EXPECT_EQ((*fonts.FontArray[4])[(3 - 1) * 16 + 1 * 2 + 0].get(), a);
}

TEST_F(FontRegistryTest, FamilySlotsGiveNameSizeAndCharset)
{
    struct Case {
        uint8_t slot;
        const char *name;
        int32_t size;
        uint8_t charset;
    };
    // Slots 0, 5 and 18 keep the element's own font name, and slot 5 differs from slot 0 by its
    // charset. Some slots scale the element's size of 20, for example to 26 in slot 4 and to 22 in
    // slot 9.
    const Case cases[] = {
        {0, "Arial", 20, DEFAULT_CHARSET},
        {1, "Quorvin Griechisch", 20, DEFAULT_CHARSET},
        {2, "Quorvin Umschrift", 20, DEFAULT_CHARSET},
        {3, "Courier New", 20, DEFAULT_CHARSET},
        {4, "FrakturaSpecial", 26, DEFAULT_CHARSET},
        {5, "Arial", 20, BALTIC_CHARSET},
        {6, "OlbGrk", 20, DEFAULT_CHARSET},
        {7, "OlbHeb", 20, DEFAULT_CHARSET},
        {8, "PetersburgCTT", 20, DEFAULT_CHARSET},
        {9, "SIL Galatia", 22, DEFAULT_CHARSET},
        {10, "SIL Ezra", 22, DEFAULT_CHARSET},
        {11, "SIL Greek Trans", 18, DEFAULT_CHARSET},
        {12, "SIL Galatia Extras", 20, DEFAULT_CHARSET},
        {13, "SIL Heb Trans", 18, DEFAULT_CHARSET},
        {14, "TranscriptTimes", 20, DEFAULT_CHARSET},
        {15, "Vesk-Sp1", 22, DEFAULT_CHARSET},
        {16, "Wingdings", 20, DEFAULT_CHARSET},
        {17, "SBL Greek", 20, DEFAULT_CHARSET},
        {18, "Arial", 20, DEFAULT_CHARSET},
        {19, "Leipzig Fraktur", 20, DEFAULT_CHARSET},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.slot));
        const TSchriftDesc *d = fonts.GetDesc(SchriftNummer(2, 0, c.slot));
        EXPECT_EQ(d->Font.Name, QString::fromLatin1(c.name));
        EXPECT_EQ(d->Font.Size, c.size);
        EXPECT_EQ(d->Font.Charset, c.charset);
        EXPECT_EQ(d->Font.Color, 0u);
        EXPECT_EQ(d->Font.Pitch, fpDefault);
    }
}

TEST_F(FontRegistryTest, MetricsCarryTheElementOffset)
{
    darstellung.SchriftenTA[5] = font(20, QStringLiteral("Arial"), 3);  // lowered
    darstellung.SchriftenTA[6] = font(20, QStringLiteral("Arial"), -2); // raised
    const TSchriftDesc *low = fonts.GetDesc(SchriftNummer(5));
    // The fake: height 20, ascent 15, characters 10 wide.
    EXPECT_EQ(low->Versatz, -3);
    EXPECT_EQ(low->ChrHeight, 23);
    EXPECT_EQ(low->Ascent, 18);
    EXPECT_EQ(low->BoxHeight, 26);
    EXPECT_EQ(low->AveCharWidth, 10);
    EXPECT_EQ(low->AbstandOben, 4);
    EXPECT_EQ(low->AbstandUnten, 6);
    const TSchriftDesc *high = fonts.GetDesc(SchriftNummer(6));
    EXPECT_EQ(high->Versatz, 2);
    // Raising enlarges the height by the same rule: 20 + 2, and 20 + 4 for the box.
    EXPECT_EQ(high->ChrHeight, 22);
    EXPECT_EQ(high->BoxHeight, 24);
}

TEST_F(FontRegistryTest, ElementEightIsAnEighthSmaller)
{
    darstellung.SchriftenTA[8] = font(20, QStringLiteral("Arial"));
    // Seven eighths of 20 are 17.5, which becomes 18. Slot 4 then scales that size: 18 * 13 / 10
    // is 23 in whole numbers.
    EXPECT_EQ(fonts.GetDesc(SchriftNummer(8))->Font.Size, 18);
    EXPECT_EQ(fonts.GetDesc(SchriftNummer(8, 0, 4))->Font.Size, 18 * 13 / 10);
    EXPECT_EQ(fonts.GetDesc(SchriftNummer(7))->Font.Size, 20);
}

TEST_F(FontRegistryTest, StyleBitsAreToggledByTheElement)
{
    // Element 9 is bold and underlined by itself, so the style bits switch these off again. Bits 7
    // toggle all three styles and leave only italic.
    darstellung.SchriftenTA[9].Fett = 1;
    darstellung.SchriftenTA[9].Line = 1;
    struct Case {
        uint8_t element;
        uint8_t bits;
        TFontStyles style;
    };
    const Case cases[] = {
        {1, 0, 0},
        {1, 1, fsBold},
        {1, 6, fsItalic | fsUnderline},
        {1, 7, fsBold | fsItalic | fsUnderline},
        {9, 0, fsBold | fsUnderline},
        {9, 1, fsUnderline},
        {9, 7, fsItalic},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.element) << "/" << int(c.bits));
        EXPECT_EQ(fonts.GetDesc(SchriftNummer(c.element, c.bits))->Font.Style, c.style);
    }
}

TEST(FontStyles, ChangeStyleTogglesAndStyleTypMapsBits)
{
    TFontStyles s = fsItalic;
    // ChangeStyle adds a style that is missing and removes one that is set, so calling it twice
    // restores the start.
    TMyFonts::ChangeStyle(s, fsBold);
    EXPECT_EQ(s, fsItalic | fsBold);
    TMyFonts::ChangeStyle(s, fsItalic);
    EXPECT_EQ(s, fsBold);
    TMyFonts::ChangeStyle(s, fsBold);
    EXPECT_EQ(s, 0);
    for (uint8_t st = 0; st < 8; ++st) {
        const TFontStyles r = TMyFonts::FontstylesOfStyleTyp(st);
        EXPECT_EQ(bool(r & fsBold), bool(st & 1));
        EXPECT_EQ(bool(r & fsItalic), bool(st & 2));
        EXPECT_EQ(bool(r & fsUnderline), bool(st & 4));
        EXPECT_FALSE(r & fsStrikeOut);
    }
}

TEST_F(FontRegistryTest, RaisedVariantMakesItsBaseFirst)
{
    darstellung.SchriftenTA[4] = font(40, QStringLiteral("Arial"), 2);
    // Slot 9 makes 44 of the size 40, which is the base size for the numbers below.
    const uint32_t number = SchriftNummer(4, 2, 9, 1);
    TSchriftDesc *raised = fonts.GetDesc(number);
    ASSERT_TRUE(fonts.FontArray[9]);
    // Read straight from the array, because GetDesc would make the base itself and prove nothing.
    // The place is 3 * 16 + 2 * 2 = 52.
    TSchriftDesc *base = (*fonts.FontArray[9])[(4 - 1) * 16 + 2 * 2 + 0].get();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(fonts.GetDesc(SchriftNummer(4, 2, 9, 0)), base);

    // Base: size 44, height 44, ascent 33 + 2.
    EXPECT_EQ(base->Ascent, 35);
    // The raised size comes from the base's ascent, not from its size: 35 * 5 / 8 is 21 in whole
    // numbers. That is why the base has to exist first.
    EXPECT_EQ(raised->Font.Size, 35 * 5 / 8);
    EXPECT_EQ(raised->Font.Name, QStringLiteral("SIL Galatia"));
    EXPECT_EQ(raised->Font.Style, fsItalic);
    // Raised: size 21, height 21, ascent 16; offset 16 - 35.
    EXPECT_EQ(raised->Versatz, 16 - 35);
    // The sum is 35 again, the ascent of the base, so both variants share one baseline.
    EXPECT_EQ(raised->Ascent, 16 + 19);
    EXPECT_EQ(raised->ChrHeight, 21 + 19);
    EXPECT_EQ(raised->BoxHeight, 21 + 38);
    EXPECT_EQ(raised, fonts.GetDesc(number));
}

TEST_F(FontRegistryTest, CombiningSmallEAboveHasNoWidth)
{
    for (uint8_t slot = 0; slot < kSchriftFamilienAnzahl; ++slot)
        for (uint8_t v = 0; v < 2; ++v)
            EXPECT_EQ(fonts.GetDesc(SchriftNummer(1, 0, slot, v))->GetWidthsW(868, 0), 0)
                << int(slot);
}

TEST_F(FontRegistryTest, WidthsAreMeasuredOnceExceptSurrogates)
{
    TSchriftDesc *d = fonts.GetDesc(SchriftNummer(1));
    // The byte widths are already there after GetDesc, before any width is asked for.
    for (int c : {0, 65, 0xE4, 0xFF})
        EXPECT_EQ(d->FWidths[size_t(c)], 10);
    // Counted from here because making the descriptor has measured too. The three queries for "A"
    // then add one measurement, and the pair adds one per call.
    const int before = canvas.MeasureCount;
    EXPECT_EQ(d->GetWidthsW(u'A', 0), 10);
    EXPECT_EQ(d->GetWidthsA(u'A'), 10);
    EXPECT_EQ(d->WidthsA(u'A'), 10);
    EXPECT_EQ(canvas.MeasureCount, before + 1);
    EXPECT_TRUE(d->Dict.contains(u'A'));

    // U+1D11E as a pair: measured as one text each time, never cached.
    EXPECT_EQ(d->GetWidthsW(0xD834, 0xDD1E), 10);
    EXPECT_EQ(d->GetWidthsW(0xD834, 0xDD1E), 10);
    EXPECT_EQ(canvas.MeasureCount, before + 3);
    EXPECT_FALSE(d->Dict.contains(0xD834));
    EXPECT_EQ(d->GetWidthsW(0xDD1E, 0), 10); // a lone half still measures
}

// Text and character measures differ: shows which of the two was taken.
class SplitCanvas : public TFixedWidthCanvas {
public:
    int32_t CharWidth(char16_t c) override
    {
        chars += QChar(c);
        return TFixedWidthCanvas::CharWidth(c);
    }
    int32_t TextWidth(const QString &t) override
    {
        texts += t;
        // The extra 100 marks a width that came from the text measure.
        return TFixedWidthCanvas::TextWidth(t) + 100;
    }
    QString chars;
    QString texts;
};

TEST_F(FontRegistryTest, EzraAndTheCrossAreMeasuredAsText)
{
    SplitCanvas split;
    fonts.SetCanvas(&split);
    TSchriftDesc *ezra = fonts.GetDesc(SchriftNummer(1, 0, 10));
    TSchriftDesc *plain = fonts.GetDesc(SchriftNummer(1));
    // Making the descriptors has already measured their byte widths, so the records are emptied
    // first.
    split.chars.clear();
    split.texts.clear();

    // Slot 10 has size 22, so a character is 11 wide. Both measures are called, but the result is
    // the one of the text.
    EXPECT_EQ(ezra->GetWidthsW(u'\u00E9', 0), 11 + 100);
    EXPECT_EQ(split.chars, QStringLiteral("\u00E9"));
    EXPECT_EQ(split.texts, QStringLiteral("\u00E9"));
    // Without an ANSI byte the byte measure falls back on '?'.
    EXPECT_EQ(ezra->GetWidthsW(0x05D0, 0), 11 + 100);
    EXPECT_EQ(split.chars, QStringLiteral("\u00E9?"));

    split.chars.clear();
    split.texts.clear();
    EXPECT_EQ(plain->GetWidthsW(u'x', 0), 10);
    // Character 10013 is the cross U+271D. It is measured as text in an ordinary font too, 10 +
    // 100, and leaves no entry in chars.
    EXPECT_EQ(plain->GetWidthsW(10013, 0), 110);
    EXPECT_EQ(split.chars, QStringLiteral("x"));
    EXPECT_EQ(split.texts, QString(QChar(10013)));
}

TEST_F(FontRegistryTest, MeasuringSelectsTheDescriptorsFont)
{
    TSchriftDesc *small = fonts.GetDesc(SchriftNummer(1));
    TSchriftDesc *big = fonts.GetDesc(SchriftNummer(1, 0, 4));
    // Both descriptors share one canvas, so each has to select its own font before measuring.
    // Without that the second query would still give 13, the width at size 26.
    EXPECT_EQ(big->GetWidthsW(u'q', 0), 13);
    EXPECT_EQ(small->GetWidthsW(u'q', 0), 10);
    EXPECT_EQ(canvas.CurrentFont(), small->Font);
}

TEST_F(FontRegistryTest, DeleteFontsMakesNewDescriptors)
{
    EXPECT_EQ(fonts.GetDesc(SchriftNummer(2))->Font.Size, 20);
    darstellung.SchriftenTA[2].Hoehe = 30;
    // Still 20, because the descriptor made above is kept and does not follow the settings.
    EXPECT_EQ(fonts.GetDesc(SchriftNummer(2))->Font.Size, 20);
    // Empties the blocks that hold the descriptors, so pointers from earlier GetDesc calls must
    // not be used afterwards.
    fonts.DeleteFonts();
    for (const auto &block : fonts.FontArray)
        EXPECT_FALSE(block);
    EXPECT_EQ(fonts.GetDesc(SchriftNummer(2))->Font.Size, 30);
}

TEST_F(FontRegistryTest, BytesOutOfRangeCountAsTheFirstValue)
{
    const struct {
        uint32_t bad;
        uint32_t good;
    } cases[] = {
        {SchriftNummer(0), SchriftNummer(1)},
        {SchriftNummer(21, 1), SchriftNummer(1, 1)},
        {SchriftNummer(255, 0, 3), SchriftNummer(1, 0, 3)},
        {SchriftNummer(2, 8), SchriftNummer(2, 0)},
        {SchriftNummer(2, 1, 20), SchriftNummer(2, 1, 0)},
        {SchriftNummer(2, 1, 255), SchriftNummer(2, 1, 0)},
        {SchriftNummer(3, 0, 0, 2), SchriftNummer(3)},
        {0xFFFFFFFFu, SchriftNummer(1)},
    };
    // Comparing pointers shows that a bad number shares the descriptor of the good one. Just the
    // byte out of range is replaced: element 21 with style 1 becomes element 1, still with style
    // 1.
    for (const auto &c : cases)
        EXPECT_EQ(fonts.GetDesc(c.bad), fonts.GetDesc(c.good)) << std::hex << c.bad;
}

TEST_F(FontRegistryTest, ExtremeSettingsDoNotOverflow)
{
    // Slot 4 would enlarge the maximum by 13/10, and the minimum has no positive counterpart in
    // int32_t, so both need limiting.
    darstellung.SchriftenTA[3] = font(std::numeric_limits<int32_t>::max(), QStringLiteral("Arial"),
                                      std::numeric_limits<int32_t>::min());
    const TSchriftDesc *d = fonts.GetDesc(SchriftNummer(3, 0, 4, 1));
    EXPECT_EQ(fonts.GetDesc(SchriftNummer(3, 0, 4))->Font.Size,
              std::numeric_limits<int32_t>::max());
    EXPECT_GT(d->Font.Size, 0);
    EXPECT_GE(d->BoxHeight, d->ChrHeight);
}

TEST(FontRegistryCanvas, WorksWithoutCanvasAndFollowsACanvasChange)
{
    TDarstellung darstellung;
    darstellung.SchriftenTA[1] = font(20, QStringLiteral("Arial"));
    TMyFonts fonts;
    fonts.SetDarstellung(&darstellung);
    // Without a canvas the descriptor still gets usable numbers, the same as those of the
    // fixed-width canvas.
    TSchriftDesc *d = fonts.GetDesc(SchriftNummer(1));
    EXPECT_EQ(d->ChrHeight, 20);
    EXPECT_EQ(d->GetWidthsW(u'a', 0), 10);

    auto canvas = std::make_unique<TFixedWidthCanvas>();
    fonts.SetCanvas(canvas.get());
    // The change also reaches descriptors that already exist.
    EXPECT_EQ(d->m_Canvas, canvas.get());
    // Each query takes a new letter, since "a" is already cached and would not touch the canvas.
    EXPECT_EQ(d->GetWidthsW(u'b', 0), 10);
    EXPECT_EQ(canvas->MeasureCount, 1);
    // The registry does not own the canvas, so it has to be detached before the canvas is freed.
    fonts.SetCanvas(nullptr);
    canvas.reset();
    EXPECT_EQ(d->GetWidthsW(u'c', 0), 10);
}

TEST(FontRegistryCanvas, UsesTheProgramConfigurationByDefault)
{
    TKnfLowData kfg;
    kfg.KfgData.Darstellung.SchriftenTA[1] = font(16, QStringLiteral("Liberation Serif"));
    // The configuration pointer is global and kfg is local to this test, so the old value is kept
    // and set again at the end.
    TKnfLowData *saved = GlobalState.FKfg;
    GlobalState.FKfg = &kfg;
    // No SetDarstellung here, so the settings are taken from GlobalState.FKfg.
    TMyFonts fonts;
    const TSchriftDesc *d = fonts.GetDesc(SchriftNummer(1));
    GlobalState.FKfg = nullptr;
    EXPECT_EQ(d->Font.Name, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(d->Font.Size, 16);
    // Without this the kept descriptor would be returned, and the missing configuration would
    // never be looked at.
    fonts.DeleteFonts();
    EXPECT_EQ(fonts.GetDesc(SchriftNummer(1))->Font.Size, 0); // no configuration at all
    GlobalState.FKfg = saved;
}

} // namespace
