// The hit diagram of a search on the sample: the numbers per book, the bars
// and colours, the caption, and printing through the print preview to a PDF.
#include "search/ui/hit_diagram_widget.h"

#include "shell/startup.h"
#include "shell/ui/print_preview_dialog.h"
#include "tests/search/sample_analysis.h"
#include "tests/support/test_application.h"
#include "textengine/format/bib_stream.h"
#include "textengine/lists/search_result.h"

#include <QBuffer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own settings object, sample and finished search for "love". The fixture owns
// the result, and the widgets take a bare pointer to it, so they have to be gone before the
// fixture is; as locals of the test body they are.
class HitDiagram : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        // FAIL returns from SetUp and the test body is skipped. TearDown still runs, where
        // resetting an empty pointer does no harm.
        if (!sample.ok())
            FAIL() << kNoSampleWork;
        // Replaced for each test, so a switch such as kbDiagrammRelativ set in one does not reach
        // the next.
        GlobalKfgObjekt = std::make_unique<TKnfData>(dir.path());
        auto &s = GlobalKfgObjekt->KfgData.Darstellung.SchriftenTA;
        // Red sits in the low byte and blue in the high one: 0x0000FF is expected as QColor(255,
        // 0, 0) on the first bar, and 0x00FF00 as pure green on the last.
        s[48].Farbe = 0x0000FF; // Old Testament red
        s[49].Farbe = 0x00FF00; // New Testament green
        s[53].Farbe = 0xFFFFFF;
        erg = NeuesErgebnisStd();
        sample.work->handler->BegriffAngabe2ListeU(QStringLiteral("love"), QString(), 0,
                                                   indexBit(1) | indexBit(4), sample.u, true, 1,
                                                   *erg);
        // Stops here if the search left an error behind, before wrong counts could be blamed on
        // the diagram.
        ASSERT_EQ(HoleFehler(), 0);
    }
    void TearDown() override { GlobalKfgObjekt.reset(); }
    QTemporaryDir dir;
    SampleAnalysis sample;
    std::shared_ptr<IErgebnis> erg;
};

TEST_F(HitDiagram, CountsHitsPerBookAndPerHundredVerses)
{
    TDiagrammData d;
    d.Berechnen(*erg);
    EXPECT_EQ(d.BMin, 1);
    EXPECT_EQ(d.BAnz, 66);
    EXPECT_EQ(d.GesamtAnzVorkommen, size_t(erg->GetListe()->Count()));
    // The sum over the books has to equal the total, so no hit may be dropped or counted for two
    // books.
    size_t summe = 0;
    for (size_t n : d.AnzVorkommenProBuch)
        summe += n;
    EXPECT_EQ(summe, d.GesamtAnzVorkommen);
    // 1 John (standard book 72): 105 verses, the first to the last 104 apart,
    // and "love" is frequent there.
    const int johannes1 = 72;
    EXPECT_GT(d.AnzVorkommenProBuch[johannes1], 10u);
    EXPECT_EQ(d.AnzStellenGesammtProBuch[johannes1], 104);
    // The divisor is the distance from first to last verse, not the number of verses. With 104 as
    // divisor, 13 hits would give 12.5 per hundred.
    EXPECT_NEAR(d.VorkommenProBuchRelativ[johannes1],
                double(d.AnzVorkommenProBuch[johannes1]) / d.AnzStellenGesammtProBuch[johannes1]
                    * 100,
                1e-9);
    EXPECT_GT(d.GesammtAnzStellen, 31000);
    EXPECT_FALSE(d.IstEinheit);
    // A result without passages keeps the numbers.
    auto leer = NeuesErgebnisStd();
    // The filled object is used again on purpose: the empty result must leave the earlier counts
    // standing rather than clear them.
    d.Berechnen(*leer);
    EXPECT_GT(d.AnzVorkommenProBuch[johannes1], 10u);
}

TEST_F(HitDiagram, TheDiagramOfASearchShowsAndPrintsToAPdf)
{
    TWidgetDiagramm w(nullptr);
    // Called before the widget gets a result, as in each test here that builds one.
    w.AfterConstruction();
    w.resize(600, 800);
    w.WgSetzeErgebnis(erg.get());
    // Books without hits are left out unless asked for.
    const size_t mitTreffern = w.Balken.size();
    EXPECT_GT(mitTreffern, 20u);
    EXPECT_LT(mitTreffern, 66u);
    // Changing the setting alone does not rebuild the bars; the refresh after it does. That is why
    // the first count was copied beforehand.
    GlobalKfgObjekt->SetBool(kbDiagrammBuecherOhne, true);
    w.WgAnzeigeAktualisieren();
    EXPECT_EQ(w.Balken.size(), 66u);
    EXPECT_EQ(w.Balken.front().Farbe, QColor(255, 0, 0));
    EXPECT_EQ(w.Balken.back().Farbe, QColor(0, 255, 0));
    EXPECT_TRUE(w.Titel.startsWith(QStringLiteral("Diagramm zur Suche von \"")));
    EXPECT_TRUE(w.SCaption.startsWith(QStringLiteral("KJV")));
    w.show();
    const QImage bild = w.DruckBild();
    EXPECT_FALSE(bild.isNull());
    // The pixel value includes alpha, so 0 would mean a fully transparent point, that is, an image
    // nobody painted on.
    EXPECT_NE(bild.pixel(bild.width() / 2, bild.height() / 2), 0u);

    std::unique_ptr<TDlgDruckvorschau> d = w.DruckvorschauErzeugen();
    EXPECT_EQ(d->Titel, QStringLiteral("Diagramm ") + w.SCaption);
    const QString pdf = dir.filePath(QStringLiteral("diagramm.pdf"));
    // Format and file name have to be set before the print action is triggered, so that the job
    // goes into the file.
    d->PrintJob->setOutputFormat(QPrinter::PdfFormat);
    d->PrintJob->setOutputFileName(pdf);
    d->show();
    // The file is read straight afterwards without an event loop in between, so printing has to be
    // finished when trigger() returns.
    d->Werkzeuge[TDlgDruckvorschau::wzDrucken]->trigger();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("%PDF"));
    // An image object in the PDF shows that the diagram itself was placed on the page, not just an
    // empty sheet.
    EXPECT_TRUE(inhalt.contains("/Subtype /Image"));
}

TEST_F(HitDiagram, ZoomKeysAndTheSavedState)
{
    TWidgetDiagramm w(nullptr);
    w.AfterConstruction();
    w.WgSetzeErgebnis(erg.get());
    QChar plus(u'+');
    // Plus sets the mode to 1 and minus sets it back to 0. The space key, which arrives through
    // the key-down handler, then switches from 0 to 1.
    w.WgFormKeyPress(nullptr, plus);
    EXPECT_EQ(w.ZoomMode, 1);
    QChar minus(u'-');
    w.WgFormKeyPress(nullptr, minus);
    EXPECT_EQ(w.ZoomMode, 0);
    uint16_t leer = uint16_t(Qt::Key_Space);
    w.WgFormKeyDown(nullptr, leer, Qt::NoModifier);
    EXPECT_EQ(w.ZoomMode, 1);
    bool handled = false;
    const int von = w.BereichVon, bis = w.BereichBis;
    // 120 is one wheel notch forward. With Ctrl held it moves both ends of the range inwards by
    // one, so 10 to 50 would become 11 to 49.
    w.WgFormMouseWheel(nullptr, Qt::ControlModifier, 120, QPoint(), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(w.BereichVon, von + 1);
    EXPECT_EQ(w.BereichBis, bis - 1);
    EXPECT_DOUBLE_EQ(w.Balkenbreite, 0.95);
}

TEST_F(HitDiagram, TheSavedStateBringsBackTheCountsButNotTheRelativeValues)
{
    TWidgetDiagramm w(nullptr);
    w.AfterConstruction();
    w.WgSetzeErgebnis(erg.get());
    w.SetZoomMode(1);
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    {
        // The block ends the stream's life before the buffer is closed and measured.
        TBibStream s(&puffer, GlobalBibHandler->WerkRepository(), rwdWrite);
        w.WgStore(s);
    }
    puffer.close();
    // After the stream's own head: the passage (Bible number and three
    // bytes), 92 counts of 4 bytes, two more integers, two bytes, the
    // container placement.
    QBuffer leer;
    leer.open(QIODevice::WriteOnly);
    {
        // A stream with nothing stored shows how long the head is. Subtracting it leaves the
        // widget's own bytes, 405 in all, of which 92 * 4 = 368 are the counts.
        TBibStream s(&leer, GlobalBibHandler->WerkRepository(), rwdWrite);
    }
    EXPECT_EQ(puffer.size() - leer.size(), 7 + 368 + 8 + 2 + 20);

    TWidgetDiagramm neu(nullptr);
    neu.AfterConstruction();
    // Opening again puts the read position back at the start.
    puffer.open(QIODevice::ReadOnly);
    {
        TBibStream s(&puffer, GlobalBibHandler->WerkRepository(), rwdRead);
        neu.WgLoad(s);
    }
    EXPECT_EQ(neu.ZoomMode, 1);
    EXPECT_EQ(neu.DiagrammData->AnzVorkommenProBuch, w.DiagrammData->AnzVorkommenProBuch);
    EXPECT_EQ(neu.DiagrammData->GesammtAnzStellen, w.DiagrammData->GesammtAnzStellen);
    EXPECT_EQ(neu.Balken.size(), w.Balken.size());
    // In relative mode the bars stand at zero until a new result comes.
    GlobalKfgObjekt->SetBool(kbDiagrammRelativ, true);
    neu.WgAnzeigeAktualisieren();
    // Fatal, because the loop below would pass without checking anything if there were no bars.
    ASSERT_FALSE(neu.Balken.empty());
    for (const TDiagrammBalken &b : neu.Balken)
        EXPECT_EQ(b.Wert, 0.0);
}

} // namespace
