// GMT's shoreline text, the place list of the sample map and the sample
// database written from them.
#include "maps/front/sample_map.h"

#include "core/code_pages.h"
#include "maps/front/map_model.h"
#include "maps/sdb/object_source.h"
#include "maps/sdb/page_cache.h"
#include "maps/sdb/spatial_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(GmtText, SegmentsWithTheirLevels)
{
    // The text mixes what the reader has to accept: a comment line, tab, blank and comma as
    // separators, a CRLF line end and an empty line. The level is read out of the header, which is
    // itself kept without its leading mark.
    const GmtText t = readGmtText(
        "# gmt coast\n> Shore Bin # 183, Level 1\n35.97\t36\n35.79 35.85\n"
        "> Shore Bin # 2, Level 2\n35.5 32.7\r\n35.6,32.8\n\n");
    ASSERT_TRUE(t.Error.isEmpty()) << t.Error.toStdString();
    ASSERT_EQ(t.Segments.size(), 2);
    EXPECT_EQ(t.Segments[0].Level, 1);
    EXPECT_EQ(t.Segments[0].Header, u"Shore Bin # 183, Level 1");
    EXPECT_EQ(t.Segments[0].Points, (QList<QPointF>{{35.97, 36}, {35.79, 35.85}}));
    EXPECT_EQ(t.Segments[1].Level, 2);
    EXPECT_EQ(t.Segments[1].Points.size(), 2);
    // Points before a header, and a river header without level.
    const GmtText r = readGmtText("1 2\n> River\n3 4\n");
    // Points ahead of the first header form a segment of their own, hence two segments from one
    // header. A header that names no level gives 0.
    ASSERT_EQ(r.Segments.size(), 2);
    EXPECT_EQ(r.Segments[1].Level, 0);
}

TEST(GmtText, BadLinesAreErrorsWithTheirLineNumber)
{
    // The cases are a single number, a decimal comma, a longitude beyond 180, a value that is not
    // a number, and too many points. As the comma separates fields, "1,5 2" reads as three numbers
    // and is refused rather than taken for 1.5.
    const struct {
        const char *text;
        const char16_t *fehler;
    } faelle[] = {{"> a\n1 2\n3\n", u"Zeile 3: kein Punkt: 3"},
                  {"> a\n1,5 2\n", u"Zeile 2: kein Punkt: 1,5 2"},
                  {"190 2\n", u"Zeile 1: kein Punkt: 190 2"},
                  {"1 nan\n", u"Zeile 1: kein Punkt: 1 nan"},
                  {"1 2\n3 4\n5 6\n", u"Zeile 3: mehr als 2 Punkte"}};
    // The second argument limits the number of points, so the last case fails at its third line.
    // Line numbers start at 1 and count header lines too.
    for (const auto &f : faelle)
        EXPECT_EQ(readGmtText(f.text, 2).Error, QString::fromUtf16(f.fehler)) << f.text;
}

TEST(SampleMap, PlacesBecomeThePlaceListOfTheModule)
{
    QList<SampleMapPlace> orte;
    QString fehler;
    ASSERT_TRUE(
        readSamplePlaces("# Orte\n1\t35.2345\t31.7767\tJerusalem\tHierosolyma\n", orte, fehler));
    ASSERT_EQ(orte.size(), 1);
    const QByteArray liste = samplePlaceList(orte);
    // Degrees become map units at 5400000 per degree: 35.2345 gives 190266300 and 31.7767 gives
    // 171594180. Each of the two names is written twice, and the line ends in CRLF.
    EXPECT_EQ(liste, "1\t190266300\t171594180\tJerusalem\tJerusalem\tHierosolyma\tHierosolyma\r\n");
    TMapHandler h;
    // Feeding the list to the real reader proves that both sides agree on columns and units. The
    // place is then found under its number, 1.
    h.ReadLocalsFromStream(liste);
    TMapLayer *l = h.MapLayerSaveList.nhtGetNode(1);
    ASSERT_TRUE(l && l->Town);
    EXPECT_EQ(l->Town->Position, (TMapPosition{190266300, 171594180}));
    EXPECT_EQ(l->Town->Text(), u"\"Jerusalem\"");
    // Four fields instead of five: the second name is required.
    EXPECT_FALSE(readSamplePlaces("1\t35\t31\tJerusalem\n", orte, fehler));
    EXPECT_EQ(fehler, u"Zeile 1: kein Ort: 1\t35\t31\tJerusalem");
    // Here the number of fields is right, but latitude 91 lies beyond the pole.
    EXPECT_FALSE(readSamplePlaces("1\t35\t91\tA\tB\n", orte, fehler));
}

TEST(SampleMap, TheDatabaseHoldsShoresLakesAndRivers)
{
    // The switch applies to the whole program, so it is turned on again at the end of the test.
    sdbSetDurableWrites(false);
    QTemporaryDir dir;
    QString fehler;
    // Level 1 goes to the coast layer and level 2 to the lakes. The segment "kurz" has a single
    // point and makes no line, so the coast layer ends up with one object, not two.
    const GmtText ufer = readGmtText("> L1, Level 1\n34 31\n34.5 32\n> L2, Level 2\n35.5 "
                                     "32.7\n35.6 32.7\n35.6 32.9\n> kurz, Level 1\n1 1\n");
    const GmtText fluesse = readGmtText("> River\n35.6 32.6\n35.5 31.8\n");
    ASSERT_TRUE(writeSampleMapDatabase(ufer, fluesse, dir.path(), fehler)) << fehler.toStdString();
    TGSpatialDatabase db;
    db.SetReadOnly(true);
    db.SetDataSourceName(dir.filePath(QStringLiteral("Kelvo_0802.sdb")).toStdString());
    db.SetActive(true);
    ASSERT_EQ(db.SDBLayers().Count(), 3);
    const char *namen[] = {"Küste", "Seen", "Flüsse"};
    const int anzahl[] = {1, 1, 1};
    for (int i = 0; i < 3; ++i) {
        TGSDBLayer *l = db.SDBLayers().SDBLayer(i);
        EXPECT_EQ(l->Name(), namen[i]);
        EXPECT_EQ(l->ObjectCount(), anzahl[i]) << namen[i];
        EXPECT_NE(l->MetaData().Value("PresenterXML").find("TGPolyPresenter"), std::string::npos);
    }
    TGSDBObjectSource seen(&db);
    seen.SetSDBLayer(db.SDBLayers().SDBLayer(1));
    TGRef<IGMapPoint> see = seen.ByPrimaryKey(seen.First());
    auto *poly = dynamic_cast<IGMapPoly *>(see.get());
    ASSERT_NE(poly, nullptr);
    // Lakes are stored as closed polys. The three points come back as they were written, without
    // the first repeated at the end.
    EXPECT_TRUE(poly->GetClosed());
    EXPECT_EQ(poly->GetChains()->Chain(0)->Count(), 3);
    EXPECT_EQ(poly->GetChains()->Chain(0)->GetLL(0), PointLLFromDD(35.5, 32.7));
    db.SetActive(false);
    // A folder that cannot be written leaves an error and no file.
    EXPECT_FALSE(
        writeSampleMapDatabase(ufer, fluesse, dir.filePath(QStringLiteral("fehlt/x")), fehler));
    EXPECT_FALSE(fehler.isEmpty());
    sdbSetDurableWrites(true);
}
