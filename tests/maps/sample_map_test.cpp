// The sample map module as a user tries it: open the map of the Bible
// lands, zoom to Jerusalem, measure the distance to Bethlehem and export
// the picture.
#include "map_fixture.h"

#include "maps/front/geodesy.h"
#include "maps/front/road_presenters.h"
#include "tests/support/event_waits.h"
#include "tests/support/sample_work.h"
#include "tests/support/test_application.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The main window's side: the module's files from the sample folder, the
// exported picture into a file.
class Ordner : public IWidgetKarteCallback {
public:
    explicit Ordner(const QString &O) : ordner(O) {}
    void WKCbBitmapActionEvent(QObject *, const QImage &Bitmap, const QString &,
                               int Action) override
    {
        // Only action 4 writes the picture, and the flag holds the result of the save, so a failed
        // write shows up in the test as well.
        if (Action == 4)
            gespeichert = Bitmap.save(exportDatei, "BMP");
    }
    bool WKCbHoleDateinamenEvent(int, const QString &, QString &, const QString &) override
    {
        return false;
    }
    bool WKCbHoleTextausgabenDatei2StreamEvent(uint8_t U, const QString &Datei,
                                               QByteArray &Stream) override
    {
        QFile f(QDir(ordner).filePath(Datei));
        // A text number of 0 is refused before any file is opened.
        if (U == 0 || !f.open(QIODevice::ReadOnly))
            return false;
        Stream = f.readAll();
        return true;
    }
    bool WKCbHoleTextausgabenDateiPathEvent(uint8_t, const QString &Datei, QString &Pfad) override
    {
        // The path is filled in even when the file does not exist; the return value alone tells
        // whether it can be used.
        Pfad = QDir(ordner).filePath(Datei);
        return QFile::exists(Pfad);
    }
    void WKCbInfoAnzeigenEvent(TVerweisInfo &) override {}
    void WKCbKopieInNeuesFensterEvent(QObject *) override {}
    IIni *WKCbHoleIni() override { return nullptr; }

    QString ordner, exportDatei;
    bool gespeichert = false;
};

// GeodSolve's distance in metres, or a negative value.
double geodSolve(double lat1, double lon1, double lat2, double lon2)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("GeodSolve")),
            {QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("6")});
    // One input line with latitude before longitude for both points, in decimal degrees.
    p.write(QByteArray::number(lat1, 'f', 10) + ' ' + QByteArray::number(lon1, 'f', 10) + ' '
            + QByteArray::number(lat2, 'f', 10) + ' ' + QByteArray::number(lon2, 'f', 10) + '\n');
    // End of input makes the program finish. With the channel left open it would wait for more
    // lines until the timeout of 30 seconds.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        return -1;
    // The inverse problem prints both azimuths and then the distance, so the third field is
    // wanted; another number of fields counts as failure.
    const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
    return f.size() == 3 ? f[2].toDouble() : -1;
}

// Looks the place up afresh at each call. A pointer kept across a step that rebuilds the objects
// would refer to an old one.
IGMapPoint *ort(TWidgetKarte &w, int32_t id)
{
    return kartentest::objektMitId(w.GlobeHandler()->MainPlaceLayer, id);
}

} // namespace

TEST(SampleMap, ZoomToJerusalemMeasureToBethlehemAndExport)
{
    testApplication();
    RegisterRoadPresenterClasses();
    const QString ordner = sampleWorkFolder(QStringLiteral("Kelvo_0802.sdb"));
    ASSERT_FALSE(ordner.isEmpty()) << kNoSampleWork;
    QTemporaryDir ziel;
    auto cb = std::make_shared<Ordner>(ordner);
    cb->exportDatei = ziel.filePath(QStringLiteral("Israel.bmp"));
    // The function pointer is static and so shared by the whole test program; it is kept here and
    // put back at the end.
    const auto vorher = TWidgetKarte::UebersAnhandBibNr;
    TWidgetKarte::UebersAnhandBibNr = [](int32_t BibNr) -> uint8_t { return BibNr == 346 ? 3 : 4; };
    {
        // The inner block destroys the widget before the global handler and database it works with
        // are reset below.
        TWidgetKarte w(nullptr);
        w.resize(900, 600);
        w.SetWidgetKarteCallback(cb);
        w.NachCreate();
        w.show();
        processPendingEvents();
        ASSERT_NE(w.GlobeHandler(), nullptr);
        EXPECT_EQ(w.GlobeHandler()->DatabaseLayers().size(), 3u);
        TVerweisInfo info;
        info.Clear();
        info.FText = QStringLiteral("Israel.map");
        info.St.U = 3;
        info.Beschreibung = QStringLiteral("Das Land der Bibel");
        w.ZeigeKarteAn(info, true);
        ASSERT_TRUE(w.GlobeView()->isVisible());
        IGMapPoint *jerusalem = ort(w, 1), *bethlehem = ort(w, 2);
        ASSERT_TRUE(jerusalem && bethlehem);

        // Zoom to Jerusalem with the wheel; the city stays under the mouse.
        TGlobe5 &g = w.GlobeView()->Globe();
        // The wheel turns at this device point, and the place under it is noted first, so that the
        // drift can be measured afterwards.
        const QPoint bei = g.LLToDeviceF(jerusalem->GetCentroid()).toPoint();
        const double anfang = g.Scale();
        const TGPointLL unter = g.DeviceToLL(QPointF(bei));
        for (int i = 0; i < 30; ++i)
            w.GlobeHandler()->DoOnMouseWheelUp(bei);
        EXPECT_GT(g.Scale(), anfang * 10);
        const TGPointLL danach = g.DeviceToLL(QPointF(bei));
        // A difference in map units times the scale is a distance in device pixels, so the drift
        // over thirty steps may be one pixel at most along each axis.
        EXPECT_LE(std::abs(danach.iLongX - unter.iLongX) * g.Scale(), 1.0);
        EXPECT_LE(std::abs(danach.iLatY - unter.iLatY) * g.Scale(), 1.0);
        // Bethlehem has to remain in view, because the measurement below clicks on it.
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(g.ViewportSize()))
                        .contains(g.LLToDeviceF(bethlehem->GetCentroid())));

        // Measure from Jerusalem to Bethlehem.
        // Every step rebuilds the map's objects from the model.
        w.Aktion("AcKWEntfernung")->trigger();
        w.GlobeView()->Klick(g.LLToDeviceF(ort(w, 1)->GetCentroid()).toPoint());
        w.GlobeView()->Klick(g.LLToDeviceF(ort(w, 2)->GetCentroid()).toPoint());
        const QString text = w.LabelEntfernung()->text();
        // The label names the place clicked last first: from Bethlehem to Jerusalem, though
        // Jerusalem was clicked first.
        EXPECT_TRUE(text.contains(u"km Entfernung von \"Bethlehem\"")) << text.toStdString();
        EXPECT_TRUE(text.contains(u" zu \"Jerusalem\"")) << text.toStdString();
        const double km = text.section(u' ', 0, 0).toDouble();
        const TGPointLL a = ort(w, 1)->GetCentroid(), b = ort(w, 2)->GetCentroid();
        const double geod = geodSolve(GUToDeg(a.iLatY), GUToDeg(a.iLongX), GUToDeg(b.iLatY),
                                      GUToDeg(b.iLongX));
        ASSERT_GT(geod, 0) << "GeodSolve (geographiclib-tools) is needed";
        // The label gives kilometres and GeodSolve metres. The tolerance of 0.006 km is 6 m; the
        // next check guards against both being wrong about the region.
        EXPECT_NEAR(km, geod / 1000, 0.006);
        EXPECT_NEAR(km, 9, 1);

        // Export the picture.
        w.Aktion("AcDExportieren")->trigger();
        ASSERT_TRUE(cb->gespeichert);
        QImage bild(cb->exportDatei);
        ASSERT_FALSE(bild.isNull());
        EXPECT_GT(bild.width(), 100);
        // The shorelines of the module are in it.
        int kueste = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                // A pixel counts as shoreline when its blue exceeds its red by more than 60, which
                // leaves out white, grey and black, where the two are equal.
                if (c.blue() - c.red() > 60)
                    ++kueste;
            }
        EXPECT_GT(kueste, 500);
        // Setting the variable to a file name keeps a copy of the picture for viewing; the test
        // result does not depend on it.
        if (!qEnvironmentVariableIsEmpty("VESK_MAP_EXPORT"))
            bild.save(qEnvironmentVariable("VESK_MAP_EXPORT"));
    }
    TWidgetKarte::UebersAnhandBibNr = vorher;
    // Released only now that the widget is gone, so that later tests begin without this map and
    // its database.
    GlobalMapHandler.reset();
    GlobalDmSpatialDatabase.reset();
}
