/*
 * Measures text through Qt fonts and checks that sizes, styles and widths relate to each other as
 * text layout needs. A font description is set on a canvas first, and the measurements that follow
 * refer to the font set last. On top of that, a font registry builds its descriptors from such a
 * canvas. The last test loads font files from folders into Qt. The Qt application object has to
 * exist before the first font is used, so the fixture, or the test itself, creates it.
 */
#include "platform/ui/qt_font_metrics.h"
#include "core/font_registry.h"
#include "tests/support/test_application.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Font metrics need a GUI application; fonts differ between machines, so
// the tests compare widths with each other, never with fixed numbers.
void ensureApp() { testApplication(); }

// Fields other than name and size keep their defaults. A positive size is in points, a negative
// one in pixels.
TFont plainFont(int32_t size)
{
    TFont f;
    f.Name = QStringLiteral("DejaVu Sans");
    f.Size = size;
    return f;
}

// Creates the application before each test body. A test declared without this fixture has to call
// ensureApp itself.
class QtFontCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApp(); }
};

TEST_F(QtFontCanvasTest, WidthsArePositiveAndGrowWithTheText)
{
    platform::QtFontCanvas canvas;
    canvas.SetFont(plainFont(12));
    const TTextMetrics tm = canvas.GetTextMetrics();
    EXPECT_GT(tm.Height, 0);
    EXPECT_GT(tm.Ascent, 0);
    EXPECT_LE(tm.Ascent, tm.Height);
    EXPECT_GT(tm.AveCharWidth, 0);
    EXPECT_GT(canvas.CharWidth(u'W'), 0);
    // Equality is allowed because a fixed-pitch substitute font gives both letters the same width.
    EXPECT_GE(canvas.CharWidth(u'W'), canvas.CharWidth(u'i'));
    const int32_t one = canvas.TextWidth(QStringLiteral("Wort"));
    EXPECT_GT(one, 0);
    EXPECT_GT(canvas.TextWidth(QStringLiteral("Wort Wort")), one);
    EXPECT_EQ(canvas.TextWidth(QString()), 0);
}

TEST_F(QtFontCanvasTest, SizeAndStyleReachTheFont)
{
    platform::QtFontCanvas canvas;
    canvas.SetFont(plainFont(10));
    // Width and height must be taken before the larger font is set, since the canvas then answers
    // for the new font.
    const int32_t small = canvas.TextWidth(QStringLiteral("Gnade und Wahrheit"));
    const int32_t smallHeight = canvas.GetTextMetrics().Height;
    TFont big = plainFont(24);
    big.Style = fsBold | fsItalic | fsUnderline;
    canvas.SetFont(big);
    EXPECT_GT(canvas.TextWidth(QStringLiteral("Gnade und Wahrheit")), small);
    EXPECT_GT(canvas.GetTextMetrics().Height, smallHeight);
    // The larger size alone could explain the growth above, so each style flag is checked on the
    // resulting font itself.
    const QFont q = canvas.currentFont();
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_EQ(q.pointSize(), 24);
}

TEST(QtFont, SizesMapToPointsPixelsOrTheDefault)
{
    ensureApp();
    TFont f = plainFont(14);
    EXPECT_EQ(platform::toQFont(f).pointSize(), 14);
    // The sign selects the unit: -20 becomes a height of 20 pixels, whereas 14 above became 14
    // points.
    f.Size = -20;
    EXPECT_EQ(platform::toQFont(f).pixelSize(), 20);
    // Zero means no size was chosen, so the point size of Qt's default font applies.
    f.Size = 0;
    EXPECT_EQ(platform::toQFont(f).pointSize(), QFont().pointSize());
    f.Size = 2000000000; // from a damaged settings file
    // Only an upper bound is required, which leaves the exact cap open.
    EXPECT_LE(platform::toQFont(f).pointSize(), 2000);
    // The oversized value is still set here, so just the family is compared; an empty name falls
    // back to the default one.
    f.Name.clear();
    EXPECT_EQ(platform::toQFont(f).family(), QFont().family());
}

TEST_F(QtFontCanvasTest, MeasuresForAPaintDevice)
{
    // Declared before the canvas that receives its address, so it is destroyed after it. Nothing
    // is drawn, so the image may be narrower than the text.
    QImage image(10, 10, QImage::Format_RGB32);
    platform::QtFontCanvas canvas(&image);
    canvas.SetFont(plainFont(12));
    EXPECT_GT(canvas.TextWidth(QStringLiteral("Psalm")), canvas.TextWidth(QStringLiteral("Ps")));
}

TEST_F(QtFontCanvasTest, RegistryDescriptorsOverQtMetrics)
{
    TDarstellung darstellung;
    darstellung.SchriftenTA[1].Name = QStringLiteral("DejaVu Sans");
    darstellung.SchriftenTA[1].Hoehe = 16;
    platform::QtFontCanvas canvas;
    // The registry is given the addresses of the two objects above. Being declared last, it is
    // destroyed first.
    TMyFonts fonts;
    fonts.SetDarstellung(&darstellung);
    fonts.SetCanvas(&canvas);

    TSchriftDesc *base = fonts.GetDesc(SchriftNummer(1));
    // Differs from the base request by the final 1, which must yield a smaller font and a negative
    // Versatz.
    TSchriftDesc *raised = fonts.GetDesc(SchriftNummer(1, 0, 0, 1));
    EXPECT_GT(base->BoxHeight, 0);
    EXPECT_GT(base->Ascent, 0);
    EXPECT_GT(base->GetWidthsW(u'M', 0), 0);
    EXPECT_GT(base->FWidths[size_t('M')], 0);
    EXPECT_EQ(base->GetWidthsW(868, 0), 0);
    EXPECT_LT(raised->Font.Size, base->Font.Size);
    EXPECT_LT(raised->Versatz, 0);
    EXPECT_LE(raised->GetWidthsW(u'M', 0), base->GetWidthsW(u'M', 0));
    // The two arguments are a surrogate pair: 0x10000 + 0x35 * 0x400 + 0 gives U+1D400. Characters
    // that fit one unit pass 0 as the second argument.
    EXPECT_GT(base->GetWidthsW(0xD835, 0xDC00), 0); // mathematical bold capital A
}

TEST_F(QtFontCanvasTest, RegistersFontFilesOfTheFoldersOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Not a font, whatever its name says.
    QFile bad(dir.filePath(QStringLiteral("kaputt.TTF")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no font here");
    bad.close();
    // The unusable file, the missing folder and the empty path each add no family, and none of
    // them is treated as fatal.
    EXPECT_TRUE(platform::registerApplicationFonts(
                    {dir.path(), dir.filePath(QStringLiteral("fehlt")), QString()})
                    .isEmpty());

    // A font file of the machine, copied under an upper-case extension.
    QString source;
    // There is no break, so the last existing path wins; each candidate is the same font at a
    // different distribution's location.
    for (const char *p :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf"})
        if (QFile::exists(QString::fromLatin1(p)))
            source = QString::fromLatin1(p);
    if (source.isEmpty())
        FAIL() << "no DejaVu Sans file on this machine";
    // The unusable file still lies in the folder, so the good one must be registered in spite of
    // it.
    ASSERT_TRUE(QFile::copy(source, dir.filePath(QStringLiteral("Eigen.TTF"))));
    const QStringList families = platform::registerApplicationFonts({dir.path()});
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans")))
        << families.join(u',').toStdString();
    // Files already registered are remembered across calls and not reported again.
    EXPECT_TRUE(platform::registerApplicationFonts({dir.path()}).isEmpty());
}

} // namespace
