// Map rasters and their pictures: the data stream and XML form, the MER and
// hit outline through the morph, textured cells, and the multi-resolution
// pyramid read back at each level with its tile cache.

#include "geo_fakes.h"
#include "geo_xmr_writer.h"

#include "maps/geo/map_raster.h"
#include "maps/geo/raster_data.h"
#include "maps/geo/stream_reader_writer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One degree in globe units, used to set morph scales.
constexpr int32_t D = GU_DEGREE;

// Sets the size and fills in nothing: the tests that use it look at dimensions, not at pixels.
TGBitmap plainPicture(int w, int h)
{
    TGBitmap b;
    b.SetSize(w, h);
    return b;
}

// Colours of the test picture: red grows to the right, green downward.
uint32_t gradient(int x, int y)
{
    // Pixel (500, 300) gives 500 * 255 / 1000 = 127 and 300 * 255 / 600 = 127, so 0x7F7F40. The
    // top byte stays 0, which near() does not look at.
    return (static_cast<uint32_t>(x * 255 / 1000) << 16)
           | (static_cast<uint32_t>(y * 255 / 600) << 8) | 0x40;
}

// Compares blue, green and red one by one and ignores alpha. The tolerance is there because JPEG
// is lossy: 0x7F against 0x8B differs by 12 and passes, 0x8C fails.
bool near(uint32_t argb, uint32_t rgb, int tol = 12)
{
    for (int s : {0, 8, 16}) {
        const int a = (argb >> s) & 0xFF, b = (rgb >> s) & 0xFF;
        if (std::abs(a - b) > tol)
            return false;
    }
    return true;
}

TEST(GeoMapRaster, NewRasterDefaultsAndXml)
{
    TGRef<TGMapRaster> r = TGNew<TGMapRaster>();
    EXPECT_EQ(r->GetAlphaBlend(), 255);
    EXPECT_EQ(r->GetTransparentColor(), 536870911u);
    EXPECT_TRUE(r->CachableObject());
    EXPECT_TRUE(r->ImageEmpty());
    // Alpha, transparent colour, image name and morph are absent while they hold their defaults;
    // the XML round trip below shows them once set.
    EXPECT_EQ(r->GetXML(), QByteArray("<MapObject Class=\"TGMapRaster\" Centroid=\"0,0\"/>"));
}

TEST(GeoMapRaster, ImageNameChoosesTheKindAndLoadsOnce)
{
    FakeObjectSource src;
    src.images["pic.jpg"] = plainPicture(4, 3);
    TGRef<TGMapRaster> r = TGNew<TGMapRaster>();
    r->SetObjectSource(&src);
    r->SetImageName("pic.jpg");
    // The name's extension picks the data class: XMR in any letter case gives the multi-resolution
    // kind, everything else, including no extension, a plain bitmap.
    EXPECT_NE(dynamic_cast<TGRasterBitmapData *>(r->RasterData()), nullptr);
    EXPECT_EQ(r->ImageWidth(), 4);
    EXPECT_EQ(r->ImageFilename(), QStringLiteral("pic.jpg"));
    // Setting the name already held must keep the loaded picture; a second lookup would raise the
    // count to 2.
    r->SetImageName("pic.jpg");
    EXPECT_EQ(src.imageLookups, 1);
    for (const char *name : {"a.XMR", "b.xmr", "c.Xmr"}) {
        r->SetImageName(name);
        EXPECT_NE(dynamic_cast<TGRasterXMRData *>(r->RasterData()), nullptr) << name;
    }
    r->SetImageName("noext");
    EXPECT_NE(dynamic_cast<TGRasterBitmapData *>(r->RasterData()), nullptr);
    EXPECT_EQ(r->ImageFilename(), QStringLiteral("pic.jpg")); // kept once set
}

TEST(GeoMapRaster, MerFromTheBorderAndCentroidFromTheMorph)
{
    FakeObjectSource src;
    src.images["p"] = plainPicture(400, 200);
    TGRef<TGMapRaster> r = TGNew<TGMapRaster>();
    r->SetObjectSource(&src);
    r->SetImageName("p");
    // The new morph maps one pixel to one globe unit, and both borders count, so 400 x 200 pixels
    // cover 401 x 201.
    EXPECT_EQ(r->GetObjectMER(), MER(0, 0, 401, 201));
    EXPECT_TRUE(r->IntersectMER(MER(390, 190, 50, 50)));
    EXPECT_FALSE(r->IntersectMER(MER(500, 0, 5, 5)));

    // A raster's centroid is its morph's offset, where the picture's origin lands, not the middle
    // of the picture. The MER therefore starts at exactly this point.
    r->SetCentroid({1000, 2000, 0});
    EXPECT_EQ(r->GetMorph()->OffsetX(), 1000);
    EXPECT_EQ(r->GetMorph()->OffsetY(), 2000);
    EXPECT_EQ(r->GetCentroid(), (TGPointLL{1000, 2000, 0}));
    EXPECT_EQ(r->GetObjectMER(), MER(1000, 2000, 401, 201));

    // Changing the morph drops the cached MER.
    r->GetMorph()->SetXYScaleFactor(2, 2);
    // 400 * 2 + 1 = 801 and 200 * 2 + 1 = 401. The MER was already asked for above, so a stale
    // copy would still say 401 x 201.
    EXPECT_EQ(r->GetObjectMER(), MER(1000, 2000, 801, 401));

    EXPECT_TRUE(r->LLInObject({1400, 2200, 0}, 0));
    // The point is 100 units left of the border at 1000, well within the tolerance given, and
    // still misses.
    EXPECT_FALSE(r->LLInObject({900, 2200, 0}, 1000)); // the tolerance is not used
    r->SetHidden(true);
    EXPECT_FALSE(r->LLInObject({1400, 2200, 0}, 0));
}

TEST(GeoMapRaster, EmptyPictureHasNoMerAndIsNeverHit)
{
    TGRef<TGMapRaster> r = TGNew<TGMapRaster>();
    // The file does not exist and the raster has no object source; the kind is still chosen by
    // name, and the size stays 0.
    r->SetImageName("missing.XMR");
    EXPECT_EQ(r->ImageWidth(), 0);
    EXPECT_TRUE(MER_IsEmpty(r->GetObjectMER()));
    // The origin is where a raster with a new morph would start, so this would hit if an empty
    // picture counted as a point.
    EXPECT_FALSE(r->LLInObject({0, 0, 0}, 0));
    FakeGlobe g;
    r->Render(&g);
    EXPECT_TRUE(g.triangles.empty());
}

TEST(GeoMapRaster, PictureRectanglesAreDrawnInCellsOfAtMostFourDegrees)
{
    TGRef<TGMapRaster> r = TGNew<TGMapRaster>();
    FakeLayer layer;
    layer.alpha = 128;
    FakeObjectSource src;
    src.SetLayer(&layer);
    r->SetObjectSource(&src);
    r->SetAlphaBlend(255);
    r->SetTransparentColor(0x00FF00FF);
    // The 256 pixels span 10 degrees by 1 degree. At four degrees a cell at most, that takes 3
    // columns and 1 row.
    r->GetMorph()->SetXYScaleFactor(10.0 * D / 256, 1.0 * D / 256);
    TGBitmap bmp = plainPicture(256, 256);
    FakeGlobe g;
    // The rectangle's y runs from 256 down to 0 while texture rows run downward from 0, so texture
    // corner (0, 0) belongs to picture point (0, 256).
    r->RenderImageRect(&g, &bmp, TGRectF{0, 256, 256, 0}, QRect(QPoint(0, 0), QPoint(256, 256)));
    ASSERT_EQ(g.triangles.size(), 6u); // 3 x 1 cells, two triangles each
    // The raster is fully opaque, so the layer's 128 is what remains. Alpha and transparent colour
    // are written into the caller's bitmap itself.
    EXPECT_EQ(bmp.Alpha, 128);
    EXPECT_EQ(bmp.TransparentColor, 0x00FF00FFu);
    // The first cell's first triangle: texture corners and their globe points.
    const auto &t = g.triangles[0];
    EXPECT_EQ(t.tex[0], QPoint(0, 0));
    // A third of 256 is 85.33, cut to 85.
    EXPECT_EQ(t.tex[1], QPoint(85, 0));
    EXPECT_EQ(t.tex[2], QPoint(0, 256));
    EXPECT_EQ(t.world[0], r->GetMorph()->XYToWorld(0, 256));
    EXPECT_FALSE(t.selected);
    // The last cell reaches the texture's right edge.
    EXPECT_EQ(g.triangles[5].tex[0].x(), 256);
}

TEST(GeoMapRaster, DataStreamRoundTrips)
{
    FakeObjectSource src;
    src.images["map1.jpg"] = plainPicture(40, 20);
    TGRef<TGMapRaster> r = TGNew<TGMapRaster>();
    r->SetObjectSource(&src);
    // The full path is kept as the file name, while the name used to find the picture is the last
    // part, map1.jpg. By the time the record is written, the source has been asked to import the
    // path.
    r->SetImageFilename("/data/pics/map1.jpg");
    r->GetMorph()->SetXYScaleFactor(1.5, -2.5);
    r->GetMorph()->Add();
    r->GetMorph()->ControlPairs()[0] = {QPoint(1, 2), QPoint(3, 4), {5, 6, 0}, {7, 8, 0}};
    // This lands in the morph's offset, from where the test reads the 100 back after the round
    // trip.
    r->SetCentroid({100, 200, 0});
    r->SetAlphaBlend(99);
    r->SetTransparentColor(0x123456);
    r->SetObjectDataCSL("a,b");

    FakeDataLink::Record rec;
    r->WriteToDataLink(new FakeDataLink(&rec));
    EXPECT_EQ(rec.kind, tgokRaster);
    EXPECT_EQ(src.imported, QStringList{"/data/pics/map1.jpg"});
    // Morph (24 + 4 + 32), stored name, alpha, colour, file name.
    TGMemoryStream ms(rec.stream);
    // The 32 bytes are the one control pair added above; with a second pair the stored name would
    // start at 92, so this position depends on the setup.
    ms.SetPosition(60);
    TGStreamReader rd(&ms);
    EXPECT_EQ(rd.ReadString(), QByteArray("map1.jpg"));
    EXPECT_EQ(rd.ReadByte(), 99);
    EXPECT_EQ(rd.ReadInteger(), 0x123456);
    EXPECT_EQ(rd.ReadString(), QByteArray("/data/pics/map1.jpg"));
    // Nothing follows the file name: the object data "a,b" travels in the record's own field, not
    // in this stream.
    EXPECT_EQ(ms.Remaining(), 0);

    TGRef<TGMapRaster> back = TGNew<TGMapRaster>();
    // Set before reading, so that the picture can be found by its stored name when the width is
    // asked for.
    back->SetObjectSource(&src);
    back->ReadFromDataLink(new FakeDataLink(&rec));
    EXPECT_FALSE(back->GetModified());
    EXPECT_EQ(back->GetImageName(), QStringLiteral("map1.jpg"));
    EXPECT_EQ(back->ImageWidth(), 40);
    EXPECT_EQ(back->ImageFilename(), QStringLiteral("/data/pics/map1.jpg"));
    EXPECT_EQ(back->GetAlphaBlend(), 99);
    EXPECT_EQ(back->GetTransparentColor(), 0x123456u);
    EXPECT_EQ(back->GetMorph()->OffsetX(), 100);
    EXPECT_EQ(back->GetMorph()->ScaleY(), -2.5);
    EXPECT_EQ(back->GetMorph()->Count(), 1);
    EXPECT_EQ(back->GetObjectDataCSL(), QByteArray("a,b"));
}

TEST(GeoMapRaster, XmlRoundTripsAndAssignCopiesThePicture)
{
    FakeObjectSource src;
    src.images["p.jpg"] = plainPicture(8, 8);
    TGRef<TGMapRaster> r = TGNew<TGMapRaster>();
    r->SetObjectSource(&src);
    r->SetImageName("p.jpg");
    r->SetCentroid({10, 20, 0});
    r->SetAlphaBlend(7);
    // 0 is not the default colour, so it has to appear in the XML.
    r->SetTransparentColor(0);
    const QByteArray xml = r->GetXML();
    EXPECT_EQ(xml,
              QByteArray("<MapObject Class=\"TGMapRaster\" Centroid=\"10,20\" ImageName=\"p.jpg\" "
                         "TransparentColor=\"0\" Alpha=\"7\"><Morph OffsetX=\"10\" "
                         "OffsetY=\"20\"/></MapObject>"));
    TGRef<IGMapPoint> back = MapObjectFromXML(xml);
    ASSERT_TRUE(back);
    // The object read back has no source and so no picture; the XML depends on the image name and
    // settings alone.
    EXPECT_EQ(back->GetXML(), xml);

    TGRef<IGMapPoint> copy = r->Clone();
    TGRef<IGMapRaster> cr = Supports<IGMapRaster>(copy);
    ASSERT_TRUE(cr);
    EXPECT_EQ(cr->GetAlphaBlend(), 7);
    EXPECT_EQ(cr->GetMorph()->OffsetY(), 20);
    EXPECT_EQ(cr->GetImageName(), QStringLiteral("p.jpg"));
}

// Gives each test a fresh three-level pyramid on disk. A tile on level n covers 256 * 2^n picture
// pixels, so the 1000 x 600 picture takes 4 x 3 tiles on level 0, 2 x 2 on level 1 and a single
// one on level 2.
class GeoXmr : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tile cache outlives a test, and its keys hold the level's source and the tile's text
        // but not the picture. Without clearing, a tile of an earlier picture could be taken for
        // one of this picture, and the counts would be off.
        GTileCacheClear();
        ASSERT_TRUE(dir.isValid());
        pyramid.width = 1000;
        pyramid.height = 600;
        pyramid.tileSize = 256;
        pyramid.levels = 3;
        pyramid.pixel = gradient;
        // Takes a path without extension, writes the description and the tile file beside each
        // other, and returns the path of the description.
        xmr = writeXmrPyramid(dir.filePath("pic"), pyramid);
    }
    void TearDown() override { GTileCacheClear(); }
    // Sets no object source: the name is a full path, and the multi-resolution data opens its
    // files from it directly.
    TGRef<TGMapRaster> raster(const QString &name)
    {
        TGRef<TGMapRaster> r = TGNew<TGMapRaster>();
        r->SetImageName(name);
        return r;
    }
    // Removes its files when the fixture is destroyed, so rasters must not be used beyond the
    // test.
    QTemporaryDir dir;
    XmrPyramid pyramid;
    QString xmr;
};

TEST_F(GeoXmr, DescriptionIsRead)
{
    TGRef<TGMapRaster> r = raster(xmr);
    auto *data = dynamic_cast<TGRasterXMRData *>(r->RasterData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ImageLevels(), 3);
    EXPECT_EQ(r->ImageWidth(), 1000);
    EXPECT_EQ(r->ImageHeight(), 600);
    EXPECT_EQ(data->ImageTileSize(), 256);
    EXPECT_EQ(data->ImageScalePower(), 2);
    EXPECT_EQ(data->ImageDataType(), idtJPG);
    EXPECT_TRUE(data->HasTileFile());
    // 256 * 2 * 2: a tile on the coarsest level covers more than the whole picture.
    EXPECT_EQ(data->LevelSpan(2), 1024.0);
    EXPECT_EQ(r->GetObjectMER(), MER(0, 0, 1001, 601));
}

TEST_F(GeoXmr, LevelIsChosenByTilePixelsPerDevicePixel)
{
    TGRef<TGMapRaster> r = raster(xmr);
    auto *data = dynamic_cast<TGRasterXMRData *>(r->RasterData());
    struct Case {
        double scale;
        // A level is good enough up to about 1.5 tile pixels per device pixel. At 0.67 level 0 has
        // 1 / 0.67 = 1.49 and stays; at 0.66 it has 1.52, so level 1 is taken. Level 1 halves the
        // figure, which moves its own limit to about 0.33. At 0.01 there is no coarser level left,
        // so the last one serves.
        int level;
    } cases[] = {{1.0, 0}, {0.67, 0}, {0.66, 1}, {0.34, 1}, {0.33, 2}, {0.01, 2}};
    for (auto c : cases)
        EXPECT_EQ(data->SelectLevel(c.scale), c.level) << c.scale;
    // The morph's scale counts too: two globe units a pixel halve the scale.
    r->GetMorph()->SetXYScaleFactor(2, 2);
    // 0.5 now acts as 0.5 * 2 = 1.0 and picks level 0; 0.3 acts as 0.6 and picks level 1. Without
    // the morph these would be levels 1 and 2.
    EXPECT_EQ(data->SelectLevel(0.5), 0);
    EXPECT_EQ(data->SelectLevel(0.3), 1);
}

TEST_F(GeoXmr, EveryLevelReadsBackItsTiles)
{
    TGRef<TGMapRaster> r = raster(xmr);
    auto *data = dynamic_cast<TGRasterXMRData *>(r->RasterData());
    TGXML_Element *root = data->ImageXML().Document();
    for (int level = 0; level < 3; ++level) {
        // The description holds one Mosaic per level, finest first, with rows inside it and tiles
        // inside the rows.
        TGXML_Element *mosaic = root->Element("Mosaic", level);
        ASSERT_NE(mosaic, nullptr);
        const double span = data->LevelSpan(level);
        const std::vector<TGXML_Element *> rows = mosaic->Elements();
        // Spans of 256, 512 and 1024 give 3, 2 and 1 rows, and below 4, 2 and 1 tiles a row; a
        // partly filled tile counts as a whole one.
        EXPECT_EQ(static_cast<int>(rows.size()), static_cast<int>(std::ceil(600 / span)));
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::vector<TGXML_Element *> tiles = rows[i]->Elements();
            EXPECT_EQ(static_cast<int>(tiles.size()), static_cast<int>(std::ceil(1000 / span)));
            for (size_t j = 0; j < tiles.size(); ++j) {
                TGBitmap *tile = data->CachedTile(mosaic, tiles[j]);
                // Tiles at the right and lower edge are stored full size too, which is why drawing
                // has to cut their textures.
                ASSERT_EQ(tile->Width(), 256);
                // A text on the tile would mean it is the replacement for unreadable data.
                EXPECT_TRUE(tile->Texts().isEmpty());
                // A pixel near the tile's top-left shows the picture there.
                const int px = static_cast<int>(j * span + 10.5 * span / 256);
                const int py = static_cast<int>(i * span + 10.5 * span / 256);
                if (px < 1000 && py < 600) {
                    EXPECT_TRUE(near(tile->Pixel(10, 10), gradient(px, py)))
                        << "level " << level << " tile " << i << "," << j << std::hex << " "
                        << tile->Pixel(10, 10);
                }
            }
        }
    }
}

TEST_F(GeoXmr, RenderDrawsTheChosenLevelWithEdgeTexturesCut)
{
    TGRef<TGMapRaster> r = raster(xmr);
    FakeGlobe g;
    g.scale = 1.0; // level 0: 4 x 3 tiles
    r->Render(&g);
    // Drawing fetches tiles through the cache, so the count shows which tiles were used: 4 x 3 on
    // level 0.
    EXPECT_EQ(GTileCacheCount(), 12);
    int maxTexX = 0;
    for (const auto &t : g.triangles)
        for (const QPoint &p : t.tex)
            maxTexX = std::max(maxTexX, p.x());
    // The last column: trunc(255 * (1000 - 768) / 256) = 231.
    bool lastColumn231 = false;
    for (const auto &t : g.triangles)
        if (t.world[0].iLongX >= 768 && t.tex[1].x() == 231)
            lastColumn231 = true;
    EXPECT_TRUE(lastColumn231);
    EXPECT_EQ(maxTexX, 255);

    // Without this the 12 tiles of the first drawing would still be counted.
    GTileCacheClear();
    FakeGlobe far;
    far.scale = 0.2; // coarsest level: one tile
    r->Render(&far);
    EXPECT_EQ(GTileCacheCount(), 1);
    // Entry 0 is the most recently used, and a key begins with the source name of its level.
    EXPECT_TRUE(GTileCacheKeyAt(0).startsWith("L2\\"));

    // Invisible tiles are not fetched.
    GTileCacheClear();
    FakeGlobe hidden;
    hidden.visible = false;
    r->Render(&hidden);
    EXPECT_EQ(GTileCacheCount(), 0);
    EXPECT_TRUE(hidden.triangles.empty());
}

TEST_F(GeoXmr, TileCacheKeepsTheMostRecent256)
{
    XmrPyramid small;
    // 17 x 16 tiles of 8 pixels make 272, just enough above the cache's 256 to force a removal;
    // tiny tiles keep the test quick.
    small.width = 17 * 8;
    small.height = 16 * 8;
    small.tileSize = 8;
    small.levels = 1;
    small.pixel = [](int x, int y) { return static_cast<uint32_t>(x * 7 + y); };
    const QString path = writeXmrPyramid(dir.filePath("small"), small);
    TGRef<TGMapRaster> r = raster(path);
    auto *data = dynamic_cast<TGRasterXMRData *>(r->RasterData());
    TGXML_Element *mosaic = data->ImageXML().Document()->Element("Mosaic", 0);
    std::vector<TGXML_Element *> all;
    for (TGXML_Element *row : mosaic->Elements())
        for (TGXML_Element *t : row->Elements())
            all.push_back(t);
    ASSERT_EQ(all.size(), 272u);
    // Loads tiles 0 to 255 in order, which leaves tile 0 as the next to go. Asking for it again
    // below moves it to the front and makes tile 1 the oldest, so tile 256 pushes out tile 1. A
    // cache going by load order alone would drop tile 0 instead.
    for (int i = 0; i < 256; ++i)
        data->CachedTile(mosaic, all[static_cast<size_t>(i)]);
    EXPECT_EQ(GTileCacheCount(), 256);
    const QByteArray firstKey = "L0\\" + all[0]->BodyText();
    const QByteArray secondKey = "L0\\" + all[1]->BodyText();
    TGBitmap *first = data->CachedTile(mosaic, all[0]); // now the most recent
    EXPECT_EQ(GTileCacheKeyAt(0), firstKey);
    // The same pointer shows that the tile was kept and not decoded anew.
    EXPECT_EQ(data->CachedTile(mosaic, all[0]), first);
    data->CachedTile(mosaic, all[256]); // the 257th: the least recent goes
    EXPECT_EQ(GTileCacheCount(), 256);
    EXPECT_TRUE(GTileCacheContains(firstKey));
    EXPECT_FALSE(GTileCacheContains(secondKey));
}

TEST_F(GeoXmr, DamagedAndMissingTilesShowNoImageData)
{
    TGRef<TGMapRaster> r = raster(xmr);
    auto *data = dynamic_cast<TGRasterXMRData *>(r->RasterData());
    TGXML_Element *mosaic = data->ImageXML().Document()->Element("Mosaic", 0);

    // A text that is no number reads the tile at offset 0.
    std::unique_ptr<TGMemoryStream> zero = data->TileStream("L0\\abc");
    std::unique_ptr<TGMemoryStream> first = data->TileStream("L0\\0");
    ASSERT_TRUE(zero && first);
    EXPECT_EQ(zero->Bytes(), first->Bytes());
    EXPECT_TRUE(data->TileStream("C:\\x\\0"));
    EXPECT_FALSE(data->TileStream("L0\\99999999")); // beyond the file
    // Offset 5 lies inside the first tile, so picture bytes are taken for a length.
    EXPECT_FALSE(data->TileStream("L0\\5"));        // a length that runs past the end

    // An element made by hand, outside the description: CachedTile needs just its text as the
    // offset and the mosaic for the level.
    TGXML_Element bad("T");
    bad.SetBodyText("5");
    TGBitmap *tile = data->CachedTile(mosaic, &bad);
    // A failed read gives a white, opaque tile with a text instead of null, so callers can draw
    // the result without a special case.
    EXPECT_EQ(tile->Pixel(3, 3), 0xFFFFFFFFu);
    ASSERT_EQ(tile->Texts().size(), 1);
    EXPECT_EQ(tile->Texts()[0].Text, QStringLiteral("No Image Data"));
    // A quarter across and half way down a 256 pixel tile.
    EXPECT_EQ(tile->Texts()[0].X, 64);
    EXPECT_EQ(tile->Texts()[0].Y, 128);

    // Without the tile file every tile shows it.
    QFile::remove(dir.filePath("pic.dmr"));
    // A second raster is needed because r has already found its tile file. The description alone
    // still loads, so the size and the tile elements are there.
    TGRef<TGMapRaster> noTiles = raster(xmr);
    auto *nd = dynamic_cast<TGRasterXMRData *>(noTiles->RasterData());
    EXPECT_FALSE(nd->HasTileFile());
    // Both rasters would use the same keys, so a tile cached through r could hide the missing
    // file.
    GTileCacheClear();
    TGXML_Element *m0 = nd->ImageXML().Document()->Element("Mosaic", 0);
    TGBitmap *white = nd->CachedTile(m0, m0->Element(0)->Element(0));
    EXPECT_EQ(white->Texts().size(), 1);
}

TEST_F(GeoXmr, DeclaredPngIsStillReadAsJpegAndTheTileFileIsFoundInAnyCase)
{
    XmrPyramid png = pyramid;
    png.dataType = "png";
    png.levels = 1;
    // Writes the tile file with an upper-case extension; where file names are case-sensitive, it
    // is found only by a search that ignores case.
    const QString path = writeXmrPyramid(dir.filePath("other"), png, ".DMR");
    TGRef<TGMapRaster> r = raster(path);
    auto *data = dynamic_cast<TGRasterXMRData *>(r->RasterData());
    EXPECT_EQ(data->ImageDataType(), idtPNG);
    ASSERT_TRUE(data->HasTileFile());
    TGXML_Element *mosaic = data->ImageXML().Document()->Element("Mosaic", 0);
    TGBitmap *tile = data->CachedTile(mosaic, mosaic->Element(0)->Element(0));
    // The declared type is reported as PNG but does not choose the decoder; no text on the tile
    // means the JPEG data was read.
    EXPECT_TRUE(tile->Texts().isEmpty());
    EXPECT_TRUE(near(tile->Pixel(10, 10), gradient(10, 10)));
}

TEST_F(GeoXmr, OddDescriptionsDrawNothing)
{
    QFile f(dir.filePath("odd.XMR"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A tile size of 0 makes the level's span useless for finding tiles. The whole description is
    // then treated as empty, so the width is 0 and not the declared 100.
    f.write("<MRI Width=\"100\" Height=\"100\" TileSize=\"0\"><Mosaic "
            "Source=\"a\"><R><T>0</T></R></Mosaic></MRI>");
    // Closing writes the buffered text out before the raster opens the file.
    f.close();
    TGRef<TGMapRaster> r = raster(dir.filePath("odd.XMR"));
    FakeGlobe g;
    r->Render(&g);
    EXPECT_TRUE(g.triangles.empty());
    EXPECT_EQ(r->ImageWidth(), 0);
}

TEST(GeoPictureFormats, MultiResolutionImagesAreRegistered)
{
    const QList<TGPictureFormat> formats = GPictureFormats();
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats[0].Extension, QStringLiteral("XMR"));
    EXPECT_EQ(formats[0].Description, QStringLiteral("Multi-Resolution Images"));
    TGMRGraphic g;
    EXPECT_EQ(g.Width(), 0);
    // The graphic does not call itself empty although its width is 0, so Empty() says nothing
    // about its size.
    EXPECT_FALSE(g.Empty());
}

TEST(GeoBitmap, JpegRoundTripAndRefusals)
{
    TGBitmap b;
    b.SetSize(16, 8);
    b.Fill(0x0000FF); // red as a stored colour value
    const QByteArray jpeg = EncodeJPEG(b, 95);
    TGBitmap back;
    ASSERT_TRUE(back.LoadFromJPEG(jpeg));
    EXPECT_EQ(back.Width(), 16);
    EXPECT_TRUE(near(back.Pixel(4, 4), 0xFF0000));
    EXPECT_FALSE(back.LoadFromJPEG("not a picture"));
    // Begins as a real JPEG but stops after 40 bytes, so recognising the start is not enough to
    // accept it.
    EXPECT_FALSE(back.LoadFromJPEG(jpeg.left(40)));
    EXPECT_EQ(back.Width(), 16); // unchanged after a failure
}

// The JPEG data of a small picture whose frame header declares another size.
QByteArray jpegDeclaring(int width, int height)
{
    TGBitmap b;
    b.SetSize(16, 8);
    QByteArray jpeg = EncodeJPEG(b, 50);
    // Finds the baseline frame header, marker FF C0. After the marker come two bytes of length and
    // one of precision, which puts the height at offset 5 and the width at offset 7.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_GT(sof, 0);
    // JPEG stores both numbers in 16 bits, high byte first: 4097 is written as 0x10, 0x01.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
    return jpeg;
}

TEST(GeoBitmap, JpegPicturesBeyondThePixelLimitAreRefusedBeforeDecoding)
{
    // A few hundred bytes declaring 4097 x 14337 pixels would take 235 MB.
    const struct {
        int width, height;
    } faelle[] = {{4097, 14337}, {4097, 4096}, {16384, 1025}, {1025, 16384}, {16384, 16384}};
    for (const auto &f : faelle) {
        const QByteArray jpeg = jpegDeclaring(f.width, f.height);
        EXPECT_LT(jpeg.size(), 1000);
        TGBitmap b;
        // A size unlike the declared one shows afterwards that a refused picture leaves the bitmap
        // as it was.
        b.SetSize(3, 2);
        EXPECT_FALSE(b.LoadFromJPEG(jpeg)) << f.width << " x " << f.height;
        EXPECT_EQ(b.Width(), 3);
        EXPECT_EQ(b.Height(), 2);
    }
    // Ties the two limits together at compile time, so that the largest tile allowed can still be
    // decoded if one of them is changed. The cast widens the product before it is multiplied out.
    static_assert(TGBitmap::MaxJpegPixels
                  == int64_t(TGRasterXMRData::MaxTileSize) * TGRasterXMRData::MaxTileSize);
    // A long edge alone is no reason to refuse a picture.
    TGBitmap streifen;
    // The longest edge allowed but just 2 rows, so the pixel count stays far below the limit.
    streifen.SetSize(TGBitmap::MaxEdge, 2);
    streifen.Fill(0x00FF00);
    TGBitmap back;
    ASSERT_TRUE(back.LoadFromJPEG(EncodeJPEG(streifen, 80)));
    EXPECT_EQ(back.Width(), TGBitmap::MaxEdge);
    EXPECT_EQ(back.Height(), 2);
}

} // namespace
