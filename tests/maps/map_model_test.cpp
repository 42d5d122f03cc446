// The map model: dataset text, the place list, map references.
#include "maps/front/map_model.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Reading a layer works through GlobalMapHandler, which numbers nested layers and stores them in
// its table. A fresh handler for each test is what makes fixed ids such as 10000 predictable
// below.
class MapModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new handler has an empty AttributesTemplates list, so the built-in templates are
        // loaded here. ApplyToOtherUsesTheHandlersTemplates depends on them.
        GlobalMapHandler = std::make_unique<TMapHandler>();
        GlobalMapHandler->AttributesTemplates.LoadFromStrings(MapBuiltInTemplateLines());
    }
    void TearDown() override { GlobalMapHandler.reset(); }

    // Reads from the first line and drops the end index; tests that check where reading stopped
    // call ReadFromStrings themselves. Nested layers are not inside the returned layer: it holds
    // their ids, and the layers stay in GlobalMapHandler.
    static TMapLayer lies(const QStringList &Zeilen)
    {
        TMapLayer l;
        int i = 0;
        l.ReadFromStrings(Zeilen, i);
        return l;
    }
};

TEST_F(MapModel, HandlerStartsAsSpecified)
{
    TMapHandler h;
    // Each call uses up an id, so the second one gives 10001. The handler here is a local one, and
    // the fixture's counter is not touched.
    EXPECT_EQ(h.GetNextLayerID(), 10000);
    EXPECT_EQ(h.GetNextLayerID(), 10001);
    EXPECT_EQ(h.GetNextPolyNr(), 1);
    EXPECT_FALSE(h.isInitDone);
    EXPECT_EQ(h.AttributesTemplatesDefault.Count(), 10);
    EXPECT_EQ(h.AttributesTemplates.Count(), 0);
}

TEST_F(MapModel, AreaLines)
{
    // The text gives latitude, longitude, latitude, longitude. Corners in the wrong order are
    // swapped, so 36,38,30,32 becomes 30,32,36,38, and three numbers set no area at all.
    // Unreadable latitudes do not reject the line: they come out as -180 and -90, while 31.5 and
    // 35.25 are kept.
    struct Fall {
        QString zeile;
        bool gesetzt;
        double minLat, minLong, maxLat, maxLong;
    } faelle[] = {
        {QStringLiteral("M,30,32,36,38"), true, 30, 32, 36, 38},
        {QStringLiteral("M,36,38,30,32"), true, 30, 32, 36, 38},
        {QStringLiteral("M,30,32,36"), false, 0, 0, 0, 0},
        {QStringLiteral("M,x,31.5,y,35.25"), true, -180, 31.5, -90, 35.25},
    };
    for (const Fall &f : faelle) {
        const TMapLayer l = lies({f.zeile});
        ASSERT_EQ(l.MaxVisibleArea != nullptr, f.gesetzt) << f.zeile.toStdString();
        // Without an area the pointer is null, so the comparisons below must be skipped.
        if (!f.gesetzt)
            continue;
        EXPECT_EQ(l.MaxVisibleArea->MinLat, f.minLat);
        EXPECT_EQ(l.MaxVisibleArea->MinLong, f.minLong);
        EXPECT_EQ(l.MaxVisibleArea->MaxLat, f.maxLat);
        EXPECT_EQ(l.MaxVisibleArea->MaxLong, f.maxLong);
        // An M line fills in the corners but leaves IsDefined false; the A line further down sets
        // it.
        EXPECT_FALSE(l.MaxVisibleArea->IsDefined);
    }
    const TMapLayer a = lies({QStringLiteral("A,31.7,35.2,31.8,35.3")});
    ASSERT_TRUE(a.AktVisibleArea);
    EXPECT_TRUE(a.AktVisibleArea->IsDefined);
    EXPECT_EQ(a.AktVisibleArea->GetSaveString(), QStringLiteral("31.7,35.2,31.8,35.3"));
}

TEST_F(MapModel, AreaLimitsAndClear)
{
    TMapVisibleArea a;
    a.MinLat = 10;
    // NaN compares false with every number, so a plain "smaller than the limit" test would let it
    // through.
    a.MinLong = std::numeric_limits<double>::quiet_NaN();
    a.MaxLat = 70;
    a.MaxLong = 35;
    TMapVisibleArea grenze;
    // Clear does not zero the area: it sets latitude 20 to 60 and longitude 10 to 40.
    grenze.Clear();
    EXPECT_EQ(grenze.GetSaveString(), QStringLiteral("20,10,60,40"));
    // MinLat 10 lies below 20 and is raised, MaxLat 70 lies above 60 and is lowered, and MaxLong
    // 35 is within 10 to 40 and stays.
    a.Begrenzen(grenze);
    EXPECT_EQ(a.MinLat, 20);
    EXPECT_EQ(a.MinLong, 10); // undecidable: the limit's
    EXPECT_EQ(a.MaxLat, 60);
    EXPECT_EQ(a.MaxLong, 35);
    TMapVisibleArea b;
    b.Assign(grenze);
    EXPECT_EQ(b, grenze);
}

TEST_F(MapModel, SubLayerLines)
{
    // The comment, the empty line, the unreadable number and the unknown letter Q are skipped
    // without ending the read. Neither 101 nor 7 is in the handler's table, so ids are kept
    // without being looked up.
    const TMapLayer l = lies({QStringLiteral("; Kommentar"), QString(), QStringLiteral("+,101"),
                              QStringLiteral("+,abc"), QStringLiteral("+,7"),
                              QStringLiteral("Q,unbekannt")});
    ASSERT_TRUE(l.SubLayers);
    EXPECT_EQ(l.SubLayers->Items(), (std::vector<int32_t>{101, 7}));
}

TEST_F(MapModel, DatasetRoundTrip)
{
    // Place 5 has to be in the table, because the writer leaves out sub-layers it cannot find
    // there.
    GlobalMapHandler->ReadLocalsFromStream("5\t190242000\t171612000\tJerusalem\n");
    // A § line sets the attributes of the layer it stands in, a * line those of the sub-layer
    // named by its first number. The first § line is between the braces and so belongs to the
    // nested layer.
    const QStringList text{
        QStringLiteral("M,28,30,36,40"),
        QStringLiteral("A,31.5,34.9,32,35.5"),
        QStringLiteral("Y,\"Weg \"\"alt\"\"\",35.2,31.7,35.21,31.71,"),
        QStringLiteral("+,5"),
        QStringLiteral("+,{"),
        QStringLiteral("Y,Linie 1,35,31,36,32,"),
        QStringLiteral("+,5"),
        QStringLiteral("§,\"Linie\",6,10001101000000100000,1,0,10,00000000,4,00400080,,30,0,0,0,0,"
                       "00400080,6,0,0,0,0,00000000,,"),
        QStringLiteral("},"),
        QStringLiteral("+,404"),
        QStringLiteral("§,\"Eigen\",0,1,1,4,10,00000000,1,00000000,,0,0,0,0,0,00000000,0,0,0,0,0,"
                       "00000000,,"),
        QStringLiteral("*,5,\"Ort\",3,00110000000000100000,0,0,12,000000FF,1,00000000,,18,0,0,0,0,"
                       "000000FF,5,0,6,0,0,00000000,\"Zion\","),
        QStringLiteral(
            "*,2,,-1,1,1,0,0,00000000,0,00000000,,0,0,0,0,0,00000000,0,0,0,0,0,00000000,,"),
    };
    TMapLayer l;
    l.LayerID = 77;
    int i = 0;
    l.ReadFromStrings(text, i);
    // The nested read moves the same index past its closing brace, so the outer read goes on
    // behind it and ends one past the last line.
    EXPECT_EQ(i, text.size());
    ASSERT_TRUE(l.Polygon);
    EXPECT_EQ(l.Polygon->Name, QStringLiteral("Weg \"alt\""));
    EXPECT_EQ(l.Polygon->Data, QStringLiteral("35.2,31.7,35.21,31.71,"));
    ASSERT_EQ(l.SubLayers->Count(), 3);
    const int32_t verschachtelt = l.SubLayers->Get(1);
    EXPECT_EQ(verschachtelt, 10000);
    const TMapLayer *n = GlobalMapHandler->MapLayerSaveList.nhtGetNode(verschachtelt);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Creator, mcUser);
    EXPECT_EQ(n->Attributes->LayerID, 10000);
    // Naming 404 does not add it here; only the loaded place and the nested layer are listed.
    EXPECT_EQ(GlobalMapHandler->AllLayers.Items(), (std::vector<int32_t>{5, 10000}));
    EXPECT_EQ(l.Attributes->LayerID, 77);
    ASSERT_EQ(l.SubLayersAttributeModifikations->Count(), 2);
    // Sorted by the sub-layer they modify.
    EXPECT_EQ(l.SubLayersAttributeModifikations->Get(0)->LayerID, 2);
    const TMapAttributes *ort = l.SubLayersAttributeModifikations->Get(1);
    EXPECT_EQ(ort->Name, QStringLiteral("Ort"));
    EXPECT_EQ(ort->ParentTemplate, 3);
    EXPECT_EQ(ort->Single->Title.OtherTitle, QStringLiteral("Zion"));

    QStringList geschrieben;
    // The writer needs the table because the layer knows its nested layers only by id. The text
    // comes back normalised: "Linie 1" gains quotes, the short flag field "1" is filled up with
    // zeros, and the * lines follow their sorted order, 2 before 5.
    l.WriteToStrings(geschrieben, GlobalMapHandler->MapLayerSaveList);
    // The unknown sub-layer 404 is left out; the nested layer comes back nested.
    const QStringList erwartet{
        QStringLiteral("M,28,30,36,40"),
        QStringLiteral("A,31.5,34.9,32,35.5"),
        QStringLiteral("Y,\"Weg \"\"alt\"\"\",35.2,31.7,35.21,31.71,"),
        QStringLiteral("+,5"),
        QStringLiteral("+,{"),
        QStringLiteral("Y,\"Linie 1\",35,31,36,32,"),
        QStringLiteral("+,5"),
        text.at(7),
        QStringLiteral("},"),
        QStringLiteral("§,\"Eigen\",0,10000000000000000000,1,4,10,00000000,1,00000000,,0,0,0,0,0,"
                       "00000000,0,0,0,0,0,00000000,,"),
        QStringLiteral("*,2,,-1,10000000000000000000,1,0,0,00000000,0,00000000,,0,0,0,0,0,00000000,"
                       "0,0,0,0,0,00000000,,"),
        text.at(11),
    };
    EXPECT_EQ(geschrieben, erwartet);

    // Read back: the same model, the nested layer under a new id.
    TMapLayer zurueck;
    // Reading starts at i, which still stands at the end of the first text.
    i = 0;
    zurueck.ReadFromStrings(geschrieben, i);
    QStringList nochmal;
    zurueck.WriteToStrings(nochmal, GlobalMapHandler->MapLayerSaveList);
    EXPECT_EQ(nochmal, geschrieben);
    // The handler's counter runs on, but the text holds no id for a nested layer, so both texts
    // can still be equal.
    EXPECT_EQ(zurueck.SubLayers->Get(1), 10001);

    // As a file: ANSI with CR LF, the section sign as byte A7.
    const QByteArray bytes = MapDatasetBytes(geschrieben);
    EXPECT_TRUE(bytes.contains("\r\n\xA7,\"Eigen\""));
    EXPECT_EQ(MapDatasetLines(bytes), geschrieben);
    // The UTF-8 byte order mark makes the reader decode as UTF-8, where the section sign takes two
    // bytes, C2 A7, instead of the single A7.
    EXPECT_EQ(MapDatasetLines("\xEF\xBB\xBF" + QStringLiteral("§,x").toUtf8()),
              QStringList{QStringLiteral("§,x")});
}

TEST_F(MapModel, BracesAndNestingEnd)
{
    // A "}" without an open nested layer ends the top layer.
    TMapLayer l;
    int i = 0;
    l.ReadFromStrings({QStringLiteral("+,1"), QStringLiteral("},"), QStringLiteral("+,2")}, i);
    EXPECT_EQ(l.SubLayers->Items(), std::vector<int32_t>{1});
    // The index stands behind the brace line, on "+,2", which is left unread.
    EXPECT_EQ(i, 2);
    // A nested layer without "}" ends with the text.
    const TMapLayer offen = lies({QStringLiteral("+,{"), QStringLiteral("+,3")});
    ASSERT_EQ(offen.SubLayers->Count(), 1);
    EXPECT_EQ(
        GlobalMapHandler->MapLayerSaveList.nhtGetNode(offen.SubLayers->Get(0))->SubLayers->Items(),
        std::vector<int32_t>{3});
    // Deep nesting is cut off instead of running out of stack.
    QStringList tief;
    for (int k = 0; k < 5000; ++k)
        tief.append(QStringLiteral("+,{"));
    tief.append(QStringLiteral("+,9"));
    const TMapLayer t = lies(tief);
    EXPECT_EQ(t.SubLayers->Count(), 1);
    // The table also holds the nested layer of the case before, so the bound counts that one too.
    EXPECT_LE(GlobalMapHandler->MapLayerSaveList.Count(), 70);
}

TEST_F(MapModel, UserLayersNamedTwiceAreWrittenOnce)
{
    // The nested layer (id 10000) names itself and is named again by id.
    const TMapLayer l = lies({QStringLiteral("+,{"), QStringLiteral("+,10000"),
                              QStringLiteral("+,{"), QStringLiteral("+,10000"),
                              QStringLiteral("},"), QStringLiteral("},"), QStringLiteral("+,10000"),
                              QStringLiteral("+,10001")});
    QStringList text;
    // Layer 10000 is written where it is first met, with 10001 inside it; the later mentions of
    // both are dropped. Without that, a layer naming itself would be written into itself without
    // end.
    l.WriteToStrings(text, GlobalMapHandler->MapLayerSaveList);
    EXPECT_EQ(text, (QStringList{QStringLiteral("+,{"), QStringLiteral("+,{"), QStringLiteral("},"),
                                 QStringLiteral("},")}));
}

TEST_F(MapModel, PlaceList)
{
    // The columns are id, two coordinates and then the names, parted by tabs. Blanks around a
    // number are ignored, the empty line is skipped, "x" reads as 0, and a quoted field loses its
    // quotes while a doubled quote inside it becomes one.
    const QByteArray orte = "1\t190242000\t171612000\tJerusalem\tSalem\tHierosolyma\n"
                            "2\t 189000000 \t170000000\t\t\tBethlehem Ephrata\n"
                            "\n"
                            "3\tx\t\"17\"\t\"Naza\"\"reth\"\n"
                            "1\t1\t2\tJebus\n";
    GlobalMapHandler->ReadLocalsFromStream(orte);
    TMapHandler &h = *GlobalMapHandler;
    // The repeated id is listed twice here, although the table keeps just one layer for it.
    EXPECT_EQ(h.AllLayers.Items(), (std::vector<int32_t>{1, 2, 3, 1}));
    const TMapLayer *jeb = h.MapLayerSaveList.nhtGetNode(1);
    ASSERT_TRUE(jeb && jeb->Town);
    EXPECT_EQ(jeb->Town->bibl, QStringLiteral("Jebus")); // the repeated id replaces
    EXPECT_EQ(jeb->Creator, mcPublisher);
    const TMapTown &b = *h.MapLayerSaveList.nhtGetNode(2)->Town;
    EXPECT_EQ(b.Position, (TMapPosition{189000000, 170000000}));
    // The first two names of this row are empty, so the text comes from the third.
    EXPECT_EQ(b.Text(), QStringLiteral("\"Bethlehem Ephrata\""));
    const TMapTown &n = *h.MapLayerSaveList.nhtGetNode(3)->Town;
    EXPECT_EQ(n.Position, (TMapPosition{0, 17}));
    EXPECT_EQ(n.bibl, QStringLiteral("Naza\"reth"));
    // The row ends before this column, which gives an empty name and no error.
    EXPECT_TRUE(n.ancient_2.isEmpty());

    // Only user layers leave the table.
    h.Delete(2);
    // A place from the list is the publisher's: Delete takes it out of AllLayers but leaves the
    // layer in the table.
    EXPECT_TRUE(h.MapLayerSaveList.nhtGetNode(2));
    EXPECT_EQ(h.AllLayers.IndexOf(2), -1);
    const TMapLayer nest = lies({QStringLiteral("+,{"), QStringLiteral("},")});
    const int32_t id = nest.SubLayers->Get(0);
    // The id was fetched beforehand because "nest" goes on listing it after the layer itself is
    // gone.
    h.Delete(id);
    EXPECT_FALSE(h.MapLayerSaveList.nhtGetNode(id));
}

TEST_F(MapModel, PolygonPoints)
{
    TMapPolygon p;
    p.Add(35.2345, 31.7767);
    p.Add(-0.5, 1e-7);
    // Every point ends with a comma, so the next one can simply be appended. Numbers use a decimal
    // point and a capital E.
    EXPECT_EQ(p.Data, QStringLiteral("35.2345,31.7767,-0.5,1E-7,"));
    // The leading comma closes the empty name field of a polygon without a name.
    EXPECT_EQ(p.GetSaveString(), QStringLiteral(",35.2345,31.7767,-0.5,1E-7,"));
}

TEST_F(MapModel, ApplyToOtherUsesTheHandlersTemplates)
{
    TMapAttributesPrim attr;
    TMapAttributes linie;
    // The attributes get nothing but a parent, so the pen width and the font checked below can
    // only come from the templates.
    linie.ParentTemplate = mtLinieNormal;
    GlobalMapHandler->ApplyToOther(attr, linie);
    EXPECT_EQ(attr.Point.PenWidth, 4);
    EXPECT_EQ(attr.Title.FontName, QStringLiteral("Tahoma"));
}

TEST_F(MapModel, References)
{
    // The same text is judged by who supplied it: "/home/u/x.map:17" from the user is a file with
    // place 17, while a path in a work's text gives an empty name. A place that is no number, as
    // in "Karte1.map:x", becomes 0. The name ".map:" alone sets KeineKarte, which a refused name
    // does not.
    struct Fall {
        QString text;
        bool vomBenutzer;
        QString name;
        int ort;
        bool datei;
        bool keine;
    } faelle[] = {
        {QStringLiteral("Karte1.map:17"), false, QStringLiteral("Karte1.map"), 17, false, false},
        {QStringLiteral("Karte1.map"), false, QStringLiteral("Karte1.map"), 0, false, false},
        {QStringLiteral("Karte1.map:x"), false, QStringLiteral("Karte1.map"), 0, false, false},
        {QStringLiteral("C:\\Daten\\x.map:17"), true, QStringLiteral("C:\\Daten\\x.map:17"), 0,
         true, false},
        {QStringLiteral("/home/u/x.map:17"), true, QStringLiteral("/home/u/x.map"), 17, true,
         false},
        {QStringLiteral("/tmp/$$$1.map"), true, QStringLiteral("/tmp/$$$1.map"), 0, false, false},
        // A work's text never names a file outside the work.
        {QStringLiteral("C:\\Daten\\x.map:17"), false, QString(), 0, false, false},
        {QStringLiteral("/etc/x.map:3"), false, QString(), 0, false, false},
        {QStringLiteral("..map"), false, QString(), 0, false, false},
        {QStringLiteral(".map:"), false, QString(), 0, false, true},
    };
    for (const Fall &f : faelle) {
        const TMapVerweis v = MapVerweisZerlegen(f.text, f.vomBenutzer);
        EXPECT_EQ(v.Name, f.name) << f.text.toStdString();
        EXPECT_EQ(v.Ort, f.ort) << f.text.toStdString();
        EXPECT_EQ(v.IstDatei, f.datei) << f.text.toStdString();
        EXPECT_EQ(v.KeineKarte, f.keine) << f.text.toStdString();
    }
}

} // namespace
