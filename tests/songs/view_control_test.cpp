// The song view control: the calculation's viewport, the error text painted
// instead of the song, the message on a too high picture, and the SVG, PNG
// and print pictures, none of which exist without a song.
#include "core/di_container.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "songs/ui/song_view_control.h"
#include "tests/songs/layout_fixture.h"
#include "tests/songs/window_fixture.h"
#include "tests/support/test_application.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Hinweise = liedfenster::Meldungen;

// Holds a view with its own settings and a hand-made song. The song is not attached here: each
// test sets LiedImFertigFormat itself, so the case without a song can be tested too.
struct Ansicht : ::testing::Test {
    std::shared_ptr<ILiedEditIni> ini;
    std::unique_ptr<layout_fixture::HandSong> lied = layout_fixture::hymn(8, 2, true);
    std::unique_ptr<TLiedEditView> ansicht;
    std::shared_ptr<Hinweise> hinweise = std::make_shared<Hinweise>();

    void SetUp() override
    {
        testApplication();
        ansicht = std::make_unique<TLiedEditView>(nullptr);
        ini = CreateLiedEditIni(QString());
        TDimensions *d = ini->PtrDaDimensions();
        d->InitDimensions(false);
        // Switched off after the defaults are loaded and before MasseBerechnen, so that the
        // measures are worked out with the new value.
        d->HoeheFix = false;
        d->MasseBerechnen();
        // The factory captures a copy of the shared pointer, not the fixture, and gives out the
        // same recorder on each request, so the messages collect in one list.
        auto h = hinweise;
        GlobalDiContainer.RegisterType<ITskDlg>([h] { return h; });
        lied->AnzahlStimmen = 1;
        ansicht->LiedIni = ini;
        ansicht->resize(400, 600);
    }
    void TearDown() override
    {
        // A factory giving a null pointer takes over, so later tests do not write into this test's
        // recorder.
        GlobalDiContainer.RegisterType<ITskDlg>([] { return std::shared_ptr<ITskDlg>(); });
    }
};

TEST(LiedAnsichtViewport, TheLargerSideSpans32767)
{
    // The shorter side is scaled by the same ratio and rounded down: 18000 * 32767 / 27600 =
    // 21369.78 gives 21369.
    EXPECT_EQ(TLiedEditView::RechenViewport(18000, 27600), QSize(21369, 32767));
    EXPECT_EQ(TLiedEditView::RechenViewport(27600, 18000), QSize(32767, 21369));
    EXPECT_EQ(TLiedEditView::RechenViewport(5000, 5000), QSize(32767, 32767));
    // Two zero sides must not lead to a division by zero; they give the full square.
    EXPECT_EQ(TLiedEditView::RechenViewport(0, 0), QSize(32767, 32767));
    // 4000000000 does not fit a signed 32-bit integer, so the sides have to be taken as unsigned;
    // the short side shrinks to 0.
    EXPECT_EQ(TLiedEditView::RechenViewport(4000000000u, 1), QSize(32767, 0));
}

TEST_F(Ansicht, WithoutASongNothingIsCopiedOrRendered)
{
    TLiedEditView &view = *ansicht;
    // A marker text: copying without a song has to return before it touches the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("bleibt"));
    view.ClipboardCopyWmf();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bleibt"));
    EXPECT_TRUE(view.MakeSvgSpeicher().isEmpty());
    EXPECT_TRUE(view.MakeBmpSpeicher().isNull());
    QTemporaryDir dir;
    EXPECT_FALSE(view.MakeSvgDatei(dir.filePath(QStringLiteral("a.svg"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.svg"))));
    // An error with no song: white with the text, and no height message.
    TLiedImFertigFormatUtil leer;
    view.LiedImFertigFormat = &leer;
    view.Error = "Fehler beim Lesen";
    // Would call for the height message, but the error text takes precedence and the message must
    // not appear.
    view.SeitehhoeheMax = true;
    const QImage bild = view.grab().toImage();
    EXPECT_EQ(bild.pixelColor(300, 500), QColor(Qt::white));
    bool text = false;
    // Looks for one pixel that is not white in the top left corner, where the error text starts;
    // the exact shape is left to the next test.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 80; ++x)
            text = text || bild.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(text);
    EXPECT_TRUE(hinweise->texte.empty());
}

TEST_F(Ansicht, TheErrorTextIsPaintedAsTheMessageReads)
{
    TLiedEditView &view = *ansicht;
    TLiedImFertigFormatUtil leer;
    view.LiedImFertigFormat = &leer;
    // The umlaut and the sharp s would show a wrong decoding on the way from what() to the painted
    // text.
    const QString text = QStringLiteral("Akkord-Teil gr\u00f6\u00dfer 8");
    view.Error = ELeCalcWarning(text).what();
    // Both images are brought to the same pixel format and size, since images of different formats
    // do not compare as equal.
    const QImage bild = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The same text written by hand at (10, 10) in the control's font.
    QImage soll(bild.size(), QImage::Format_RGB32);
    soll.fill(Qt::white);
    {
        QPainter p(&soll);
        p.setFont(view.font());
        p.setPen(Qt::black);
        // drawText takes the baseline, so the ascent is added to put the top of the text at 10.
        p.drawText(QPoint(10, 10 + p.fontMetrics().ascent()), text);
    }
    EXPECT_TRUE(bild == soll);
}

TEST_F(Ansicht, ASongIsCalculatedPaintedAndExported)
{
    TLiedEditView &view = *ansicht;
    view.LiedImFertigFormat = lied.get();
    view.Calc();
    ASSERT_TRUE(view.CalcDone);
    EXPECT_EQ(view.Error, "");
    const TDimensions &d = *ini->PtrDaDimensions();
    EXPECT_GT(d.YSize, 1000);
    EXPECT_FALSE(view.SeitehhoeheMax);
    const QImage bild = view.grab().toImage();
    EXPECT_TRUE(view.DrawDone);
    int dunkel = 0;
    // Samples every second pixel in both directions; more than 100 dark ones show that a song was
    // drawn and not just a blank page.
    for (int y = 0; y < bild.height(); y += 2)
        for (int x = 0; x < bild.width(); x += 2)
            dunkel += bild.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dunkel, 100);

    QPicture emf;
    view.MakeEmfSpeicher(emf);
    EXPECT_EQ(emf.boundingRect(), QRect(0, 0, d.XSize, d.YSize));
    const QByteArray svg = view.MakeSvgSpeicher();
    EXPECT_TRUE(svg.contains(QByteArray("viewBox=\"0 0 ") + QByteArray::number(d.XSize)));
    const QImage png = view.MakeBmpSpeicher();
    // One pixel stands for ten units of the picture, so a width of 18000 becomes 1800 pixels.
    EXPECT_EQ(png.size(), QSize(d.XSize / 10, d.YSize / 10));
    QTemporaryDir dir;
    ASSERT_TRUE(view.MakePngDatei(dir.filePath(QStringLiteral("lied.png"))));
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("lied.png"))).size(), png.size());
    ASSERT_TRUE(view.MakeSvgDatei(dir.filePath(QStringLiteral("lied.svg"))));
    EXPECT_GT(QFile(dir.filePath(QStringLiteral("lied.svg"))).size(), 1000);
    view.ClipboardCopyWmf();
    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    // The clipboard offers the song in two forms at once, and its SVG is byte for byte the one
    // from MakeSvgSpeicher.
    EXPECT_EQ(m->data(QStringLiteral("image/svg+xml")), svg);
    EXPECT_EQ(qvariant_cast<QImage>(m->imageData()).size(), png.size());
}

TEST_F(Ansicht, ATooHighPictureIsCutAndReportedOnce)
{
    TLiedEditView &view = *ansicht;
    view.LiedImFertigFormat = lied.get();
    view.Calc();
    // Set after Calc, so that it is the painting that meets the excessive height. It cuts YSize to
    // 32767 and reports it.
    ini->PtrDaDimensions()->YSize = 40000;
    view.SeitehhoeheMax = true;
    view.grab();
    EXPECT_EQ(ini->PtrDaDimensions()->YSize, 32767);
    ASSERT_EQ(hinweise->texte.size(), 1u);
    EXPECT_TRUE(hinweise->texte[0].startsWith(
        QStringLiteral("Die Liedgrafik ist zu hoch, um vollständig angezeigt zu werden.\n")));
    view.grab();
    // Painting again must stay silent, or every repaint of the window would bring the message
    // back.
    EXPECT_EQ(hinweise->texte.size(), 1u);
    // A song of no voices paints only the background.
    lied->AnzahlStimmen = 0;
    const QImage bild = view.grab().toImage();
    bool leer = true;
    for (int y = 0; y < bild.height(); y += 3)
        for (int x = 0; x < bild.width(); x += 3)
            leer = leer && bild.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(leer);
}

} // namespace
