// The globe handler over a map module of the tests' own: the one-time
// loading, datasets on the globe, attributes and presenters, the view, the
// tools, the distance measurement, the export and the element commands.
#include "map_fixture.h"

#include "core/configuration_io.h"
#include "maps/front/geodesy.h"
#include "maps/front/road_presenters.h"
#include "shell/startup.h"

#include <QImage>
#include <QPainter>

#include <cmath>

using namespace kartentest;

namespace {

// Drives a TGlobeHandler on a globe of 400 by 200 pixels, over a module that the fixture supplies.
// Most tests hand over a dataset as text; the handler turns it into places, lines and presenters
// on its layers and sets the view, and the tests then read layers, globe and rendered pictures.
// The loaded map data, the configuration and the default locale are shared by the process, so they
// are reset around a test. Overrides put into the dataset by hand take effect with RePaint.
class GlobeHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        // Loaded map data outlives a handler; without clearing it, the new handler would share
        // what an earlier test had loaded or changed.
        kartenZustandLoeschen();
        RegisterRoadPresenterClasses();
        globe.SetViewportSize(QSize(400, 200));
        h = neu();
    }
    void TearDown() override
    {
        h.reset();
        kartenZustandLoeschen();
        GlobalKfgObjekt.reset();
        QLocale::setDefault(QLocale::c());
    }
    // The caller owns the handler but the globe stays with the fixture. InitPlaceLayer is a
    // separate step after construction.
    std::unique_ptr<TGlobeHandler> neu()
    {
        auto g = std::make_unique<TGlobeHandler>(nullptr, nullptr, modul.holen(), 7, modul.sdb(),
                                                 &globe);
        g->InitPlaceLayer();
        return g;
    }
    // Splits at line feeds, so a text with a final newline also passes an empty last line; the
    // tests use both forms.
    void lies(const char *text)
    {
        h->ReadActualDatasetFromStringlist(QString::fromUtf8(text).split(u'\n'));
    }
    IGMapPoint *ort(int32_t id) { return objektMitId(h->MainPlaceLayer, id); }
    // Gives null when the id is unknown or belongs to another presenter class. The tests look
    // presenters up again after a RePaint instead of keeping the pointer.
    TGPointPresenter *ortPresenter(int32_t id)
    {
        return dynamic_cast<TGPointPresenter *>(h->MainPlaceLayer->Presenters.ByID(id));
    }
    TGPolyPresenter *linienPresenter(int32_t id)
    {
        return dynamic_cast<TGPolyPresenter *>(h->MainPolyLayer->Presenters.ByID(id));
    }
    // Takes longitude first and rounds to a whole pixel of the current view, so it has to be
    // called after the dataset has set that view.
    QPoint pixel(double lon, double lat)
    {
        return globe.LLToDeviceF(PointLLFromDD(lon, lat)).toPoint();
    }

    // The handler works on the globe, so both are declared before it: members are destroyed in
    // reverse order, and the handler goes first.
    KartenModul modul;
    TGlobe5 globe;
    std::unique_ptr<TGlobeHandler> h;
};

} // namespace

TEST_F(GlobeHandler, LoadsTheModuleOnceWithPicturesPlacesAndDatabaseLayers)
{
    const struct {
        int32_t id;
        TMapPosition pos;
    } bilder[] = {
        {101, {105840000, 126198000}}, {102, {64800000, 145854000}}, {104, {184400000, 164200000}}};
    for (const auto &b : bilder) {
        TMapLayer *l = GlobalMapHandler->MapLayerSaveList.nhtGetNode(b.id);
        ASSERT_TRUE(l && l->Image) << b.id;
        EXPECT_EQ(l->Image->Position, b.pos) << b.id;
        EXPECT_EQ(l->Creator, mcPublisher);
    }
    EXPECT_EQ(GlobalMapHandler->MapLayerSaveList.nhtGetNode(104)->Image->Scale,
              (TMapPosition{4475, 4475}));
    ASSERT_NE(GlobalMapHandler->MapLayerSaveList.nhtGetNode(1), nullptr);
    EXPECT_EQ(GlobalMapHandler->MapLayerSaveList.nhtGetNode(1)->Town->Text(), u"\"Jerusalem\"");
    EXPECT_EQ(GlobalMapHandler->AttributesTemplates.Count(), 10);
    // Stops here on a wrong count, since the next lines index the list.
    ASSERT_EQ(h->DatabaseLayers().size(), 3u);
    EXPECT_EQ(h->DatabaseLayers()[0]->Name, u"Küste");
    EXPECT_EQ(h->DatabaseLayers()[2]->Name, u"Flüsse");
    EXPECT_NE(h->DatabaseLayers()[1]->Presenters.ByID(1), nullptr);
    EXPECT_TRUE(GlobalDmSpatialDatabase->SpatialDatabase.ReadOnly());
    // A second window shares what was loaded.
    const int abrufe = modul.abrufe;
    auto zweiter = std::make_unique<TGlobeHandler>(nullptr, nullptr, modul.holen(), 7, modul.sdb(),
                                                   new TGlobe5);
    EXPECT_EQ(modul.abrufe, abrufe);
    // A handler does not delete its globe. The pointer is taken out before the handler goes, and
    // the globe is deleted after it.
    TGlobe5 *g = zweiter->Globe;
    zweiter.reset();
    delete g;
    // Without "Orte.txt" the map has no places, and no error.
    kartenZustandLoeschen();
    h.reset();
    QFile::remove(modul.dir.filePath(QStringLiteral("Orte.txt")));
    // With the shared state cleared, this handler reads the module afresh and finds the place file
    // gone.
    h = neu();
    EXPECT_EQ(GlobalMapHandler->MapLayerSaveList.nhtGetNode(1), nullptr);
}

TEST_F(GlobeHandler, ADamagedModuleDatabaseLeavesTheMapWithoutItsLayers)
{
    h.reset();
    kartenZustandLoeschen();
    // A block of identical bytes is no database. It is written after the handler and the shared
    // state are gone, so the next handler has to open it.
    modul.datei(QStringLiteral("Kelvo_0802.sdb"), QByteArray(12288, '\x5A'));
    h = neu();
    EXPECT_TRUE(h->DatabaseLayers().empty());
    // Places come from a text file of the module, so they still appear without the database.
    lies("M,30,32,36,38\n+,1\n");
    EXPECT_NE(ort(1), nullptr);
}

TEST_F(GlobeHandler, ADatasetBecomesPlacesAndLinesWithTheirPresenters)
{
    // Before the first dataset the line layer holds two working presenters, 2 and 3.
    ASSERT_NE(h->MainPolyLayer->Presenters.ByID(2), nullptr);
    ASSERT_NE(h->MainPolyLayer->Presenters.ByID(3), nullptr);
    // M gives the area as south, west, north, east. Place 999 does not exist in the module and is
    // dropped, which leaves two objects. The Y line holds a title and then longitude and latitude
    // in pairs.
    lies("M,30,32,36,38\n+,1\n+,2\n+,999\nY,\"Weg\",35,31,35.5,31.5,\n");
    EXPECT_EQ(h->MainPlaceLayer->ObjectCount(), 2);
    ASSERT_NE(ort(1), nullptr);
    EXPECT_EQ(ort(1)->GetObjectDataCSL(), "1,\"Jerusalem\"");
    EXPECT_EQ(ort(1)->GetCentroid(), PointLLFromDD(35.2345, 31.7767));
    EXPECT_EQ(GlobalMapHandler->MapLayerSaveList.nhtGetNode(1)->Creator, mcPublisher);
    // The working presenters went with the first dataset.
    EXPECT_EQ(h->MainPolyLayer->Presenters.ByID(2), nullptr);
    // The area runs from longitude 32 to 38; a span of 6 degrees selects the overview factor of
    // 400.
    EXPECT_EQ(h->OrtGroesseFaktor, 400);
    // Template 0: a circle of size 10, font size 18, alignment 6, in metres.
    TGPointPresenter *p = ortPresenter(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PointType, 4);
    EXPECT_EQ(p->PointSize, 10 * 400);
    EXPECT_EQ(p->PointUnit, guMeter);
    EXPECT_EQ(p->TitleFont.Size, 18 * 400);
    EXPECT_EQ(p->TitleAlignment, 6);
    // The dataset's own line: a smooth-line presenter of the dataset's id.
    const int32_t ds = int32_t(h->ActualDataset->LayerID);
    ASSERT_EQ(h->MainPolyLayer->ObjectCount(), 1);
    IGMapPoint *linie = h->MainPolyLayer->Object(0);
    EXPECT_EQ(linie->GetObjectDataCSL(), QByteArray::number(ds) + ",\"Weg\"");
    EXPECT_NE(dynamic_cast<TGSmoothPolyPresenter *>(linienPresenter(ds)), nullptr);
    EXPECT_EQ(dynamic_cast<IGMapPoly *>(linie)->GetChains()->Chain(0)->Count(), 2);
}

TEST_F(GlobeHandler, TheLongitudeSpanChoosesDetailOrOverview)
{
    const struct {
        const char *text;
        int32_t faktor, breite;
        double halb;
    } faelle[] = {{"M,31,33,32,36", 100, 2715, 0.25},
                  {"M,31,33,32,36.5", 400, 5087, 1.0},
                  {"M,31,34,32,34.5", 100, 2715, 0.25}};
    for (const auto &f : faelle) {
        lies(f.text);
        EXPECT_EQ(h->OrtGroesseFaktor, f.faktor) << f.text;
        EXPECT_EQ(h->PixelMaxBreite, f.breite) << f.text;
        EXPECT_EQ(h->AufgeschlagenerBereichBreite, f.halb) << f.text;
    }
}

TEST_F(GlobeHandler, TheOpenedPlaceSetsTheAreaAroundIt)
{
    // Has to be set before the dataset is read, because the area is worked out during reading. The
    // span of 3 degrees gives a half width of 0.25, so latitudes start at 31.5267 and longitudes
    // end at 35.4845.
    h->AufgeschlagenerOrt.LayerID = 1;
    lies("M,31,33,32,36\n+,1\n+,2\n");
    ASSERT_TRUE(h->ActualDataset->AktVisibleArea);
    const TMapVisibleArea &a = *h->ActualDataset->AktVisibleArea;
    EXPECT_TRUE(a.IsDefined);
    EXPECT_NEAR(a.MinLat, 31.7767 - 0.25, 1e-6);
    EXPECT_NEAR(a.MaxLong, 35.2345 + 0.25, 1e-6);
    EXPECT_EQ(h->ZoomMode, 3);
    // The opened place has the look of template 3 on top of its own.
    const TMapAttributesPrim &vorlage3 = *GlobalMapHandler->AttributesTemplates.Get(3)->Single;
    // Apply lists the fields a set of attributes really sets; the colour is compared when the
    // template sets one.
    if (vorlage3.Apply.Has(maBrushColor)) {
        EXPECT_EQ(ortPresenter(1)->PointBrush.Color, vorlage3.Point.BrushColor);
    }
}

TEST_F(GlobeHandler, AnOverrideTitleIsQuotedAfterThePlaceId)
{
    lies("M,30,32,36,38\n+,1\n");
    h->ActualDataset->SubLayersAttributeModifikations = std::make_unique<TMapAttributesList>();
    auto mod = std::make_unique<TMapAttributes>();
    mod->LayerID = 1;
    // A value counts as an override once its flag is in Apply, so flag and value are set together.
    mod->CreateSingle().Apply.Include(maOtherTitle);
    mod->Single->Title.OtherTitle = QStringLiteral("Stadt \"Davids\"");
    h->ActualDataset->SubLayersAttributeModifikations->Add(std::move(mod));
    h->RePaint();
    // Quotes inside the title are doubled and the whole is put in quotes. GetCSLItem counts fields
    // from 0 and undoes this, so field 1 is the plain title again.
    EXPECT_EQ(ort(1)->GetObjectDataCSL(), "1,\"Stadt \"\"Davids\"\"\"");
    EXPECT_EQ(GetCSLItem(ort(1)->GetObjectDataCSL(), 1), "Stadt \"Davids\"");
}

TEST_F(GlobeHandler, PresentersAndAttributesConvertBothWays)
{
    lies("M,30,32,36,38\n+,1\n");
    TMapAttributesPrim a = *GlobalMapHandler->AttributesTemplates.Get(0)->Single;
    a.Title.Alignment = 5;
    a.Title.TitOffset = 2;
    a.Title.Angle = 45;
    TGPointPresenter p;
    h->AttributeToPointPresenter(a, p);
    EXPECT_EQ(p.TitleOffset, 2000); // 2 × 2.5 × 400 metres
    // The presenter's font angle is in tenths of a degree.
    EXPECT_EQ(p.TitleFont.Angle, 450);
    TMapAttributesPrim zurueck;
    // The way back divides by the same factors: 2000 / (2.5 × 400) = 2. It relies on the dataset's
    // size factor being unchanged since the first conversion.
    h->PointPresenterToAttribute(p, zurueck);
    EXPECT_EQ(zurueck.Title.TitOffset, 2);
    EXPECT_EQ(zurueck.Title.Angle, 45);
    EXPECT_EQ(zurueck.Point.PointSize, a.Point.PointSize);
    // An override that leaves the offset alone keeps it.
    h->ActualDataset->SubLayersAttributeModifikations = std::make_unique<TMapAttributesList>();
    auto mod = std::make_unique<TMapAttributes>();
    mod->LayerID = 1;
    mod->CreateSingle().Apply.Include(maAlignment);
    mod->Single->Apply.Include(maOffset);
    mod->Single->Title.Alignment = 5;
    mod->Single->Title.TitOffset = 2;
    h->ActualDataset->SubLayersAttributeModifikations->Add(std::move(mod));
    h->RePaint();
    // A second entry for the same place, holding just a pen colour. The offset given by the first
    // entry must survive it.
    auto farbe = std::make_unique<TMapAttributes>();
    farbe->LayerID = 1;
    farbe->CreateSingle().Apply.Include(maPenColor);
    farbe->Single->Point.PenColor = 0x123456;
    h->ActualDataset->SubLayersAttributeModifikations->Add(std::move(farbe));
    h->RePaint();
    TMapAttributesPrim gelesen;
    h->PointPresenterToAttribute(*ortPresenter(1), gelesen);
    EXPECT_EQ(gelesen.Title.TitOffset, 2);
    EXPECT_EQ(gelesen.Point.PenColor, 0x123456u);
    // A line presenter gives no point type; its offset is not widened.
    TGPolyPresenter lp;
    h->AttributeToPolyPresenter(a, lp);
    // 2 × 400, without the 2.5 used for points.
    EXPECT_EQ(lp.TitleOffset, 800);
    EXPECT_EQ(lp.PolyPen.Unit, guMeter);
}

TEST_F(GlobeHandler, InvisibleLinesShowInTheLookOfTemplateFive)
{
    lies("M,30,32,36,38\nY,\"Grenze\",35,31,35.5,31.5,\n");
    const int32_t ds = int32_t(h->ActualDataset->LayerID);
    // These are the attributes of the dataset itself, not an override for a sublayer, because its
    // own line goes by the dataset's id.
    h->ActualDataset->Attributes = std::make_unique<TMapAttributes>();
    h->ActualDataset->Attributes->CreateSingle().Apply.Include(maVisible);
    h->ActualDataset->Attributes->Single->Visible = false;
    h->RePaint();
    ASSERT_NE(linienPresenter(ds), nullptr);
    EXPECT_TRUE(linienPresenter(ds)->Hidden);
    // The command is a switch: the first call shows the hidden line in the template's colour, the
    // second hides it again.
    h->AcKUnsichtbareZeigen();
    EXPECT_FALSE(linienPresenter(ds)->Hidden);
    EXPECT_EQ(linienPresenter(ds)->PolyPen.Color, 0x00408080u);
    h->AcKUnsichtbareZeigen();
    EXPECT_TRUE(linienPresenter(ds)->Hidden);
}

TEST_F(GlobeHandler, TheAreaIsWidenedToTheWindowsProportions)
{
    lies("M,30,32,36,38\n");
    const TMapVisibleArea &e = h->M.GlobeExtVisibleArea;
    // The area is 6 by 6 degrees but the window is twice as wide as high, so the width grows to 12
    // degrees around longitude 35, from 29 to 41. The latitudes stay.
    EXPECT_DOUBLE_EQ(e.MinLong, 29);
    EXPECT_DOUBLE_EQ(e.MaxLong, 41);
    EXPECT_DOUBLE_EQ(e.MinLat, 30);
    EXPECT_DOUBLE_EQ(e.MaxLat, 36);
    EXPECT_DOUBLE_EQ(h->M.VHoeheBreite, 0.5);
    EXPECT_NEAR(globe.Scale(), 400.0 / 12 / GU_DEGREE, 1e-15);
    EXPECT_EQ(globe.Centre(), PointLLFromDD(35, 33));
    EXPECT_TRUE(h->Running);
    // Mode 0 means the view still follows the dataset's area, which is why DoOnResize may fit it
    // anew; the zoom commands set mode 3.
    EXPECT_EQ(h->ZoomMode, 0);
    // Resizing follows the window while the user has not zoomed.
    globe.SetViewportSize(QSize(200, 200));
    h->DoOnResize();
    EXPECT_NEAR(globe.Scale(), h->M.SF_Min, 1e-18);
}

TEST_F(GlobeHandler, ZoomCommandsKeepToTheLargestScale)
{
    lies("M,30,32,36,38\n");
    const double s = globe.Scale();
    h->AcAGross();
    EXPECT_DOUBLE_EQ(globe.Scale(), s * 1.5);
    EXPECT_EQ(h->ZoomMode, 3);
    h->AcAKlein();
    EXPECT_DOUBLE_EQ(globe.Scale(), s);
    // At this scale the larger command and the wheel both leave the view as it is.
    globe.SetScale(0.0015);
    h->AcAGross();
    EXPECT_DOUBLE_EQ(globe.Scale(), 0.0015);
    h->DoOnMouseWheelUp(QPoint(10, 10));
    EXPECT_DOUBLE_EQ(globe.Scale(), 0.0015);
    // The wheel keeps the point under the mouse.
    globe.SetScale(s);
    // Taken before the wheel turns, to be compared with the point found under the same pixel
    // afterwards. The wheel's step is 1.1, the command's 1.5.
    const TGPointLL unter = globe.DeviceToLL(QPointF(300, 50));
    h->DoOnMouseWheelUp(QPoint(300, 50));
    EXPECT_DOUBLE_EQ(globe.Scale(), s * 1.1);
    EXPECT_NEAR(globe.DeviceToLL(QPointF(300, 50)).iLongX, unter.iLongX, 2);
    // The whole page zooms out as far as the kit allows: the limits fill the view.
    h->AcAGanzeSeite();
    // The whole page goes to the kit's smallest scale, whereas the original view returns to the
    // scale fitted to the dataset's area.
    EXPECT_DOUBLE_EQ(globe.Scale(), globe.MinScale());
    h->AcAOriginal();
    EXPECT_NEAR(globe.Scale(), s, 1e-18);
}

TEST_F(GlobeHandler, TheRubberBandNeedsMoreThanNinePixels)
{
    lies("M,30,32,36,38\n");
    h->SetMouseState(msAuswahl);
    h->GlobeMouseDown(Qt::LeftButton, 100, 50);
    // The band is 30 pixels high but exactly 9 wide. Both sides must exceed 9, so no area is set
    // and nothing counts as changed.
    h->GlobeMouseUp(Qt::LeftButton, 109, 80);
    EXPECT_FALSE(h->ActualDataset->AktVisibleArea && h->ActualDataset->AktVisibleArea->IsDefined);
    EXPECT_FALSE(h->Geaendert);
    EXPECT_FALSE(h->EtwasLoeschbar());

    const TGPointLL a = globe.DeviceToLL(QPointF(100, 50)), b = globe.DeviceToLL(QPointF(110, 60));
    // Drawn from the lower right to the upper left, 10 pixels each way. The corners are sorted:
    // the north and west edges come from (100, 50), the south and east edges from (110, 60).
    h->GlobeMouseDown(Qt::LeftButton, 110, 60);
    h->GlobeMouseUp(Qt::LeftButton, 100, 50);
    ASSERT_TRUE(h->ActualDataset->AktVisibleArea);
    const TMapVisibleArea rueckwaerts = *h->ActualDataset->AktVisibleArea;
    EXPECT_TRUE(rueckwaerts.IsDefined);
    EXPECT_TRUE(h->Geaendert);
    EXPECT_NEAR(rueckwaerts.MaxLat, GUToDeg(a.iLatY), 1e-9);
    EXPECT_NEAR(rueckwaerts.MinLong, GUToDeg(a.iLongX), 1e-9);
    EXPECT_NEAR(rueckwaerts.MinLat, GUToDeg(b.iLatY), 1e-9);
    EXPECT_NEAR(rueckwaerts.MaxLong, GUToDeg(b.iLongX), 1e-9);

    h->AcAOriginal();
    h->GlobeMouseDown(Qt::LeftButton, 100, 50);
    h->GlobeMouseUp(Qt::LeftButton, 110, 60);
    const TGPointLL a2 = globe.DeviceToLL(QPointF(100, 50));
    EXPECT_NEAR(h->ActualDataset->AktVisibleArea->MaxLat, GUToDeg(a2.iLatY), 1e-9);
    EXPECT_TRUE(h->EtwasLoeschbar());
    h->AcKLoeschen();
    // Deleting keeps the area object but marks it undefined, and the written text then has no A
    // line.
    EXPECT_FALSE(h->ActualDataset->AktVisibleArea->IsDefined);
    // The cleared area is what the dataset text keeps.
    QStringList sl;
    h->WriteDatasetToStringlist(sl);
    EXPECT_FALSE(sl.join(u'\n').contains(u"A,"));
}

TEST_F(GlobeHandler, DistancesBetweenPlacesWithDotsWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    lies("M,30,32,36,38\n+,31\n+,32\n");
    h->SetMouseState(msDiff);
    // A selected place would become the starting point at once, as the end of this test shows;
    // with none selected the id is INT32_MIN.
    globe.ClearSelection();
    h->EntfernungsmessungStart();
    EXPECT_EQ(h->AktuellerEntfernungOrt.LayerID, INT32_MIN);
    globe.SelectObject(ort(31));
    h->DoOnGlobeObjectClick(ort(31));
    // With one place chosen the text names just that place; a distance needs a second click.
    EXPECT_EQ(h->Entfernungsmessung, QStringLiteral("\"Sueden\" (35.000°O/31.000°N)"));
    globe.SelectObject(ort(32));
    h->DoOnGlobeObjectClick(ort(32));
    // The newly clicked place is named first, the previous one after "zu". The locale is German,
    // yet the numbers keep their full stops.
    EXPECT_EQ(
        h->Entfernungsmessung,
        QStringLiteral("110.88 km Entfernung von \"Norden\" (35.000°O/32.000°N) zu \"Sueden\" "
                       "(35.000°O/31.000°N)"));
    // The previous place carries the look of template 4.
    EXPECT_EQ(h->VorigerEntfernungOrt.LayerID, 31);
    // The red great-circle line between them is drawn on the render.
    globe.OnRender = [this](QPainter &p) { h->DoOnRender(p, false); };
    const QImage bild = globe.RenderToImage(QSize(400, 200));
    // The callback refers to the handler, so it is taken off once the picture is made.
    globe.OnRender = nullptr;
    // Both places lie on longitude 35, so the great circle follows the meridian and passes through
    // latitude 31.5.
    const QPoint mitte = pixel(35, 31.5);
    EXPECT_EQ(bild.pixelColor(mitte).red(), 255);
    EXPECT_LT(bild.pixelColor(mitte).green(), 60);
    // Starting again with a place selected measures from it.
    h->EntfernungsmessungStart();
    // Place 32 is still selected from the last click.
    EXPECT_EQ(h->AktuellerEntfernungOrt.LayerID, 32);
}

TEST_F(GlobeHandler, TheDistanceIsTheGeodesicInWholeGlobeUnits)
{
    const TGPointLL a = PointLLFromDD(35, 31), b = PointLLFromDD(35, 32);
    // vincentyInverse takes latitude first, unlike PointLLFromDD above.
    const double m = vincentyInverse(31, 35, 32, 35).metres;
    // Metres divided by the metres in one globe unit; the result is whole, so it may differ by up
    // to one unit.
    EXPECT_NEAR(double(MapEntfernungGU(a, b)), m / GUToUnits(1, guMeter), 1.0);
    EXPECT_NEAR(GUToUnits(double(MapEntfernungGU(a, b)), guKilometer), 110.88, 0.005);
    EXPECT_EQ(MapEntfernungText(110.8786), QStringLiteral("110.88 km Entfernung von"));
    EXPECT_EQ(MapOrtText(QStringLiteral("\"X\""), 35.2351, 31.7767),
              QStringLiteral("\"X\" (35.235°O/31.777°N)"));
}

TEST_F(GlobeHandler, DegreeLabelsOfTheGrid)
{
    // East and north carry a degree sign, west and south do not and drop the minus. Zero counts as
    // east or north.
    const struct {
        double grad;
        bool laenge;
        const char16_t *text;
    } faelle[] = {{35, true, u"35°O"},  {-5, true, u"5W"}, {31, false, u"31°N"},
                  {-10, false, u"10S"}, {0, true, u"0°O"}, {0, false, u"0°N"}};
    for (const auto &f : faelle)
        EXPECT_EQ(MapGradText(DegToGU(f.grad), f.laenge), QString::fromUtf16(f.text)) << f.grad;
}

TEST_F(GlobeHandler, LinesAreDrawnSavedAndDeleted)
{
    lies("M,30,32,36,38\n");
    h->SetMouseState(msPoly);
    h->AddPolylineStart();
    EXPECT_FALSE(h->PolyLoeschbar());
    // A press of the button adds a point; no release is needed.
    for (const QPoint &p : {QPoint(100, 100), QPoint(150, 120), QPoint(200, 90)})
        h->GlobeMouseDown(Qt::LeftButton, p.x(), p.y());
    EXPECT_EQ(h->FPolyObject->GetChains()->Chain(0)->Count(), 3);
    EXPECT_TRUE(h->EtwasLoeschbar());
    // While a line is being drawn, deleting takes away one point and not the line.
    h->AcKLoeschen();
    EXPECT_EQ(h->FPolyObject->GetChains()->Chain(0)->Count(), 2);
    // Read before saving, because the next free id is the one the saved line receives.
    const int32_t naechste = GlobalMapHandler->AktLayerID;
    h->SavePoly();
    EXPECT_FALSE(h->FPolyObject);
    TMapLayer *linie = GlobalMapHandler->MapLayerSaveList.nhtGetNode(naechste);
    ASSERT_TRUE(linie && linie->Polygon);
    EXPECT_EQ(linie->Creator, mcUser);
    EXPECT_TRUE(linie->Polygon->Name.startsWith(u"Linie "));
    EXPECT_EQ(h->ActualDataset->SubLayers->IndexOf(naechste), 0);
    // Drawing does not count as a change of the dataset.
    EXPECT_FALSE(h->Geaendert);
    // The line is shown again after the rebuild, and an override changes
    // its own presenter.
    ASSERT_NE(linienPresenter(naechste), nullptr);
    // The line's presenter has the line's own id, so an override with that id reaches it without
    // touching others.
    h->ActualDataset->SubLayersAttributeModifikations = std::make_unique<TMapAttributesList>();
    auto mod = std::make_unique<TMapAttributes>();
    mod->LayerID = naechste;
    mod->CreateSingle().Apply.Include(maPenColor);
    mod->Single->Point.PenColor = 0x00ABCDEF;
    h->ActualDataset->SubLayersAttributeModifikations->Add(std::move(mod));
    h->RePaint();
    EXPECT_EQ(linienPresenter(naechste)->PolyPen.Color, 0x00ABCDEFu);
    // A selected user line is deleted from the dataset and the model.
    h->SetMouseState(msPoint);
    globe.SelectObject(h->MainPolyLayer->Object(0));
    // Carries the globe's selection over into SelectLayerID, which the deletion relies on.
    h->SelectionBehandeln();
    EXPECT_EQ(h->SelectLayerID, naechste);
    EXPECT_TRUE(h->EtwasLoeschbar());
    h->AcKLoeschen();
    EXPECT_EQ(GlobalMapHandler->MapLayerSaveList.nhtGetNode(naechste), nullptr);
    EXPECT_EQ(h->ActualDataset->SubLayers->IndexOf(naechste), -1);
    EXPECT_EQ(h->MainPolyLayer->ObjectCount(), 0);
    // A line without points is no layer.
    const int32_t danach = GlobalMapHandler->AktLayerID;
    h->AddPolylineStart();
    h->SavePoly();
    // A line without points uses up no id, so the counter must stand where it stood.
    EXPECT_EQ(GlobalMapHandler->AktLayerID, danach);
}

TEST_F(GlobeHandler, TemplateCommandsAndTheElementDialog)
{
    lies("M,30,32,36,38\n+,1\n+,2\n");
    globe.SelectObject(ort(1));
    h->AcKAAttributVorlageX(9);
    ASSERT_TRUE(h->ActualDataset->SubLayersAttributeModifikations);
    int idx = -1;
    ASSERT_TRUE(h->ActualDataset->SubLayersAttributeModifikations->FindID(1, idx));
    // The command counts templates from 1 and the list from 0: command 9 stores template 8.
    EXPECT_EQ(h->ActualDataset->SubLayersAttributeModifikations->Get(idx)->ParentTemplate, 8);
    EXPECT_TRUE(h->Geaendert);
    // Cleared so that the check after the cancelled dialog sees what that dialog alone has done.
    h->Geaendert = false;
    // A cancelled dialog on a place keeps the new override.
    QString name;
    // Stands in for the dialog: it notes the name it is shown and returns false, which means
    // cancelled. The override for place 2 is made before the dialog opens and therefore stays.
    h->ElementDialog = [&name](QWidget *, TMapAttributes &A, const std::function<void()> &) {
        name = A.Name;
        return false;
    };
    globe.SelectObject(ort(2));
    h->AcKAttribute();
    EXPECT_EQ(name, QStringLiteral("Ort '\"Bethlehem\"'"));
    EXPECT_TRUE(h->ActualDataset->SubLayersAttributeModifikations->FindID(2, idx));
    EXPECT_FALSE(h->Geaendert);
    // OK on a line sets its look and the change flag; the name follows
    // the other title.
    h->ElementDialog = [](QWidget *, TMapAttributes &A, const std::function<void()> &OnChange) {
        A.CreateSingle().Apply.Include(maOtherTitle);
        A.Single->Title.OtherTitle = QStringLiteral("Königsweg");
        OnChange();
        return true;
    };
    h->SetMouseState(msPoly);
    h->AddPolylineStart();
    h->GlobeMouseDown(Qt::LeftButton, 100, 100);
    h->GlobeMouseDown(Qt::LeftButton, 150, 100);
    h->SetMouseState(msPoint);
    h->SavePoly();
    const int32_t linie = h->ActualDataset->SubLayers->Last();
    // Finds the new line by its id rather than by its position in the layer.
    for (int i = 0; i < h->MainPolyLayer->ObjectCount(); ++i)
        if (TGlobeHandler::IdFromMapPoint(h->MainPolyLayer->Object(i)) == linie)
            globe.SelectObject(h->MainPolyLayer->Object(i));
    h->AcKAttribute();
    EXPECT_TRUE(h->Geaendert);
    TMapLayer *l = GlobalMapHandler->MapLayerSaveList.nhtGetNode(linie);
    EXPECT_EQ(l->Polygon->Name, QStringLiteral("Königsweg"));
    EXPECT_EQ(l->Attributes->ParentTemplate, 6);
}

TEST_F(GlobeHandler, TheExportUsesTheSettingWithinTheMapsLargestWidth)
{
    QTemporaryDir ini;
    GlobalKfgObjekt = std::make_unique<TKnfData>(ini.path());
    // Larger than both maps' largest widths, so those decide: 5087 for a span above the detail
    // limit, 2715 below it.
    GlobalKfgObjekt->SetInt(kiKarteExportBreite, 9999);
    const struct {
        const char *text;
        int breite, hoehe;
    } faelle[] = {{"M,31,32,31.2,38", 5087, 170},
                  {"M,31,33,31.1,36", 2715, 91},
                  {"M,31,32,31.2,38\nA,31,34,31.2,35", 5087, 1017}};
    for (const auto &f : faelle) {
        lies(f.text);
        // The export changes the globe's size and scale for its own drawing, so the view is noted
        // first.
        const double vorher = globe.Scale();
        const QImage bild = h->GetBitmap();
        EXPECT_EQ(bild.width(), f.breite) << f.text;
        EXPECT_EQ(bild.height(), f.hoehe) << f.text;
        // The window's view comes back.
        EXPECT_EQ(globe.ViewportSize(), QSize(400, 200));
        EXPECT_NEAR(globe.Scale(), vorher, 1e-15);
    }
    // A setting below the largest width is used as it is.
    GlobalKfgObjekt->SetInt(kiKarteExportBreite, 800);
    lies("M,31,33,31.1,36\n");
    EXPECT_EQ(h->GetBitmap().width(), 800);
}

TEST_F(GlobeHandler, TheDatasetIsWrittenAndReadBack)
{
    lies("M,30,32,36,38\nA,31,33,32,34\n+,1\n+,2\n");
    const QString datei = modul.dir.filePath(QStringLiteral("neu.map"));
    ASSERT_TRUE(h->WriteActualDatasetToFile(datei));
    TGlobe5 anderer;
    anderer.SetViewportSize(QSize(400, 200));
    // The old handler goes, but the shared map data stays; the new one reads the file on a globe
    // of its own.
    h.reset();
    h = std::make_unique<TGlobeHandler>(nullptr, nullptr, modul.holen(), 7, modul.sdb(), &anderer);
    h->InitPlaceLayer();
    ASSERT_TRUE(h->ReadActualDatasetFromFile(datei));
    EXPECT_EQ(h->MainPlaceLayer->ObjectCount(), 2);
    EXPECT_TRUE(h->M.GlobeAktVisibleArea.IsDefined);
    // A missing file and an unwritable one are errors of their own.
    LoescheFehler();
    EXPECT_FALSE(h->ReadActualDatasetFromFile(modul.dir.filePath(QStringLiteral("fehlt.map"))));
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    LoescheFehler();
    EXPECT_FALSE(
        h->WriteActualDatasetToFile(modul.dir.filePath(QStringLiteral("kein/ordner.map"))));
    EXPECT_NE(HoleFehler(), 0);
    LoescheFehler();
    // The handler points at the globe local to this test and must go before that globe does.
    h.reset();
}

TEST_F(GlobeHandler, DatabaseLayersAreDrawnFromTheirRecords)
{
    // An area of 4 by 4 degrees is widened to 8 degrees of longitude, from 31 to 39, at 50 pixels
    // per degree. The lake's point at 35.6 therefore lies at x = 230.
    lies("M,30,33,34,37\n+,1\n");
    const QImage bild = globe.RenderToImage(QSize(400, 200));
    // The lake of the test module is filled in its presenter's colour.
    const QPoint see = pixel(35.6, 32.75);
    EXPECT_EQ(bild.pixelColor(see), ToQColor(0xF0D0A0));
    // Picking finds the river from its record.
    IGMapPoint *fluss = globe.ObjectAtDevice(pixel(35.55, 32.0), 4);
    ASSERT_NE(fluss, nullptr);
    EXPECT_NE(dynamic_cast<IGMapPoly *>(fluss), nullptr);
    // Objects from the database are no layers of the map model, so asking for their id gives
    // INT32_MIN.
    EXPECT_EQ(TGlobeHandler::IdFromMapPoint(fluss), INT32_MIN);
}
