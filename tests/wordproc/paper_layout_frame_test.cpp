/*
 * Exercises the page-layout frame through its widgets: the paper list, size matching, typed sizes
 * and margins. Sizes travel in twips, 1440 to the inch and about 567 to the centimetre, while the
 * fields hold text in the unit that kiMeasurement selects. The fixture publishes its own settings
 * object before building the frame. Tests write fields or indexes and check the outcome through
 * the conversion and validity methods.
 */
#include "wordproc/ui/paper_layout_frame.h"

#include "core/configuration_record.h"
#include "core/program_state.h"
#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>

namespace {

class PaperLayoutFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget, and the settings pointer is in
        // place before the frame is built.
        testApplication();
        kfg.SetInt(kiMeasurement, 2);
        GlobalState.FKfg = &kfg;
        frame = std::make_unique<TFrameLayout>();
        frame->PaperSizeAddStd();
    }
    void TearDown() override
    {
        // The frame goes while kfg is still published; the pointer is then cleared because kfg
        // dies with the fixture.
        frame.reset();
        GlobalState.FKfg = nullptr;
    }
    bool rot(const QLineEdit *e) const
    {
        return e->palette().color(QPalette::Text) == QColor(Qt::red);
    }
    TKnfLowData kfg;
    std::unique_ptr<TFrameLayout> frame;
};

TEST_F(PaperLayoutFrame, ThePaperListHasItsEightEntriesOnce)
{
    // SetUp has already filled the list, so this second call would double the entries if it
    // appended blindly.
    frame->PaperSizeAddStd();
    const QStringList erwartet = {"A4", "A5",     "A4 quer", "A5 quer",
                                  "B5", "Letter", "Legal",   "Benutzerdefiniert"};
    QStringList namen;
    for (int i = 0; i < frame->cboPaperSize->count(); ++i)
        namen << frame->cboPaperSize->itemText(i);
    EXPECT_EQ(namen, erwartet);
    int32_t w = 0, h = 0;
    frame->IndexToGroesse(5, w, h);
    EXPECT_EQ(w, 12240);
    EXPECT_EQ(h, 15840);
    frame->IndexToGroesse(2, w, h);
    EXPECT_EQ(w, 16840);
    EXPECT_EQ(h, 11906);
}

TEST_F(PaperLayoutFrame, SizesFindTheirEntryWithinATwoThousandth)
{
    // Both sides must lie within 0.2 %: 11940 is 34 twips or 0.29 % off 11906, so it falls to the
    // custom index 7, as does a zero side.
    const struct {
        int32_t w, h;
        int index;
    } faelle[] = {
        {11906, 16840, 0},
        {8418, 11906, 1},
        {16840, 11906, 2},
        {11906, 8418, 3},
        {9978, 14174, 4},
        {12240, 15840, 5},
        {12240, 20160, 6},
        {int32_t(21 * 567), int32_t(29.7 * 567), 0}, // 21 x 29.7 cm
        {int32_t(21.5 * 567), int32_t(29.7 * 567), 7},
        {11929, 16870, 0}, // 0.19 % and 0.18 % off
        {11940, 16840, 7},
        {0, 16840, 7},
        {11906, 0, 7},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(TFrameLayout::GroesseToIndex(f.w, f.h), f.index) << f.w << " x " << f.h;
}

TEST_F(PaperLayoutFrame, TypedSizesSelectTheirEntryAndTheListShowsItsSize)
{
    frame->txtPaperWidth->setText(QStringLiteral("21"));
    frame->txtPaperHeight->setText(QStringLiteral("29,7"));
    frame->EingabeGroesseZuIndex();
    EXPECT_EQ(frame->cboPaperSize->currentIndex(), 0);
    // 21.5 cm times 567 is 12190.5, cut to the 12190 expected below; the custom entry returns the
    // size held in the fields.
    frame->txtPaperWidth->setText(QStringLiteral("21,5"));
    frame->EingabeGroesseZuIndex();
    EXPECT_EQ(frame->cboPaperSize->currentIndex(), kPapierBenutzerdefiniert);
    int32_t w = 0, h = 0;
    frame->IndexToGroesse(kPapierBenutzerdefiniert, w, h);
    EXPECT_EQ(w, 12190);
    EXPECT_EQ(h, 16839);

    frame->cboPaperSize->setCurrentIndex(1); // A5
    EXPECT_LE(std::abs(frame->PapierTwips(frame->txtPaperWidth) - 8418), 2);
    EXPECT_LE(std::abs(frame->PapierTwips(frame->txtPaperHeight) - 11906), 2);
    // The typed size stays when the user picks "Benutzerdefiniert".
    frame->txtPaperWidth->setText(QStringLiteral("10"));
    frame->cboPaperSize->setCurrentIndex(kPapierBenutzerdefiniert);
    EXPECT_EQ(frame->txtPaperWidth->text(), QStringLiteral("10"));
}

TEST_F(PaperLayoutFrame, AMarginWiderThanThePaperIsInvalidAndRed)
{
    frame->SeiteZeigen(11906, 16840);
    frame->RaenderZeigen(1134, 1134, 1134, 1134);
    EXPECT_TRUE(frame->PageSettingsValid());
    EXPECT_FALSE(rot(frame->txtLeftMargin));
    // Margins are typed in millimetres but paper in centimetres: 220 mm is about 12474 twips
    // against a width of 11906.
    frame->txtLeftMargin->setText(QStringLiteral("220")); // 22 cm on 21 cm paper
    EXPECT_FALSE(frame->PageSettingsValid());
    // Validity belongs to the page as a whole, so one bad margin colours all six fields.
    for (const QLineEdit *e : {frame->txtPaperWidth, frame->txtPaperHeight, frame->txtTopMargin,
                               frame->txtLeftMargin, frame->txtRightMargin, frame->txtBottomMargin})
        EXPECT_TRUE(rot(e)) << e->objectName().toStdString();
    frame->txtLeftMargin->setText(QStringLiteral("20"));
    EXPECT_TRUE(frame->PageSettingsValid());
    EXPECT_FALSE(rot(frame->txtLeftMargin));
    frame->txtPaperHeight->setText(QStringLiteral("0"));
    EXPECT_FALSE(frame->PageSettingsValid());
    frame->txtPaperHeight->setText(QStringLiteral("60")); // 34020 twips
    EXPECT_FALSE(frame->PageSettingsValid());
}

TEST_F(PaperLayoutFrame, MarginsReadBackAsTheyAreShownInBothUnits)
{
    for (const int einheit : {1, 2}) {
        // The unit changes after the frame was built, so it must be read at conversion time and
        // not cached.
        kfg.SetInt(kiMeasurement, einheit);
        frame->RaenderZeigen(1440, 567, 850, 2000);
        EXPECT_EQ(frame->RandTwips(frame->txtLeftMargin), 1440) << einheit;
        // One decimal: 14.4 twips in tenths of an inch, 5.67 in millimetres.
        const int genau = einheit == 1 ? 15 : 6;
        // In tenths of an inch 567 / 144 = 3.94 shows as 3.9, which reads back as about 562, 5
        // twips off.
        EXPECT_LE(std::abs(frame->RandTwips(frame->txtTopMargin) - 567), genau) << einheit;
        EXPECT_LE(std::abs(frame->RandTwips(frame->txtRightMargin) - 850), genau) << einheit;
        EXPECT_LE(std::abs(frame->RandTwips(frame->txtBottomMargin) - 2000), genau) << einheit;
    }
    kfg.SetInt(kiMeasurement, 1);
    frame->RaenderZeigen(1440, 1440, 1440, 1440);
    EXPECT_EQ(frame->txtLeftMargin->text(), QStringLiteral("10.0")); // tenths of an inch
    kfg.SetInt(kiMeasurement, 2);
    frame->RaenderZeigen(1134, 1134, 1134, 1134);
    EXPECT_EQ(frame->txtLeftMargin->text(), QStringLiteral("20.0")); // millimetres
}

} // namespace
