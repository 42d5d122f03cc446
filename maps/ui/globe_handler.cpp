/*
 * Turns map datasets, trees of TMapLayer with towns, pictures, lines and attribute overrides, into
 * objects and presenters on a TGlobe5. The map handler and the spatial database are global: the
 * first TGlobeHandler fills them, later ones share them and add only a dataset layer of their own.
 * Control runs from the Read methods through ActualDataset2Globe and AddDataset into the recursive
 * AddLayer. For towns and lines the layer id serves as presenter id and as first field of the
 * object data, which leads from a selected object back to its layer. InitPlaceLayer must have run
 * before a dataset is shown.
 */
#include "maps/ui/globe_handler.h"

#include "core/step_log.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"
#include "maps/front/geodesy.h"
#include "maps/front/road_presenters.h"
#include "maps/geo/geo_exception.h"
#include "maps/geo/map_raster.h"
#include "maps/geo/xml_document.h"
#include "shell/startup.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

// Created by the first InitMapHandler and shared from then on. The object sources made in
// bindDatabaseLayers hold a pointer to the database inside it, so it has to outlive them.
std::unique_ptr<TDmSpatialDatabase> GlobalDmSpatialDatabase;

// InitMapHandler makes one picture layer from each row, under the id in the first column. The file
// name matters only through its base: AddImage cuts "Map1_oR.jpg" to "Map1_oR" and looks for a
// database layer of that name, so renaming one side alone loses the picture.
const TMapBildLage kMapBildLagen[3] = {
    {101, "Map1_oR.jpg", 19.6, 23.37, 32940, 32920},
    {102, "Map2_oR.jpg", 12.0, 27.01, 27330, 27330},
    {104, "Map34_oR.jpg", 34.1481481481481, 30.4074074074074, 4475, 4475},
};

namespace {

// The database layers of the pictures, which show only through their
// picture layers.
const char *const kBildDbLayer[] = {"Map1_oR", "Map1_mR",  "Map2_oR",
                                    "Map2_mR", "Map34_oR", "Map34_mR"};

// Model value to presenter value: multiplied, rounded and held within 32 bits, so a large size
// times a large factor cannot wrap round.
int32_t mal(int32_t v, double f) { return GClamp32(GRound(double(v) * f)); }
// The way back from mal. The factor loses its fraction and the division truncates, so only whole
// factors give the exact value back: 7 becomes 2800 at factor 400 and 7 again. A factor of zero or
// below returns the value unchanged.
int32_t durch(int32_t v, double f) { return f > 0 ? int32_t(int64_t(v) / int64_t(f)) : v; }

// Decides for titelSetzen and titelLesen alike whether the title offset carries the extra 2.5;
// both must ask the same question or an offset changes when it is read back.
bool versatzBreit(uint8_t Alignment) { return Alignment == 2 || Alignment == 3 || Alignment == 5; }

// Builds the presenter's font from the model's title. The size is scaled and given in metres, so
// the title grows with the map, and the angle is multiplied by ten. titelAusFont undoes each step,
// and a field added here has to be added there too.
TGFont titelFont(const TMapTitle &T, double f)
{
    TGFont font;
    font.Name = T.FontName;
    font.Size = mal(T.FontSize, f);
    font.SizeUnit = guMeter;
    font.Color = T.FontColor;
    font.BackColor = T.BackColor;
    font.Angle = T.Angle * 10;
    font.Style = T.FontStyle;
    return font;
}

// Leaves OtherTitle and the alignment alone: a font has no room for them.
// AddSubLayersAttributeModifikations relies on OtherTitle staying untouched by the reading back.
void titelAusFont(const TGFont &font, double f, TMapTitle &T)
{
    T.FontName = font.Name;
    T.FontSize = durch(font.Size, f);
    T.FontColor = font.Color;
    T.BackColor = font.BackColor;
    T.Angle = font.Angle / 10;
    T.FontStyle = font.Style;
}

// Quotes a field for the comma-separated object data, with inner quotes doubled: Tal "Nord"
// becomes "Tal ""Nord""". Without this a comma in a title would split it into two fields.
QString inAnfuehrung(const QString &S)
{
    QString t = S;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

// --- creation and one-time loading ---

TGlobeHandler::TGlobeHandler(QWidget *AOwner, IIni *Ini, THoleTextausgabenDatei2Stream Event,
                             uint8_t AU, const QString &Sdb, TGlobe5 *AGlobe)
    : U(AU), Globe(AGlobe), FOnHoleTextausgabenDatei2Stream(std::move(Event)), Owner(AOwner)
{
    // The order counts: the database must be open before its layers are bound, and the templates
    // loaded here are needed by SpezielleAttributeUebernehmen at the end. The text callback is
    // already in its member, since InitMapHandler calls it.
    InitMapHandler(Sdb, Ini);
    bindDatabaseLayers();
    auto ds = std::make_unique<TMapLayer>();
    ds->Creator = mcPrg;
    ds->LayerID = uint32_t(GlobalMapHandler->GetNextLayerID());
    // MapLayerSaveList takes the ownership below, so the bare pointer is fetched while ds still
    // holds the layer. It stays usable until the destructor deletes the node.
    ActualDataset = ds.get();
    // The id is read before the layer is handed on: arguments have no order.
    const auto id = int32_t(ds->LayerID);
    GlobalMapHandler->MapLayerSaveList.nhtSetNode(id, std::move(ds));
    TMapLayer::ClearArea(&M.GlobeMaxVisibleArea);
    TMapLayer::ClearArea(&M.GlobeExtVisibleArea);
    TMapLayer::ClearArea(&M.GlobeAktVisibleArea);
    SpezielleAttributeUebernehmen();
    ZoomMode = 0;
}

TGlobeHandler::~TGlobeHandler()
{
    FPolyObject = {};
    SaveSelectedObj = {};
    if (Globe) {
        Globe->ClearSelection();
        Globe->OnRender = nullptr;
        // The sources belong to this handler and go with it, while the layers belong to the globe
        // and may live on. A pointer left in them would be followed at the next drawing or
        // picking.
        for (TGGlobeLayer *l : FDatabaseLayers)
            l->Source = nullptr;
    }
    // Only this handler's own dataset leaves the shared list; the towns and pictures stay for
    // other handlers.
    if (GlobalMapHandler && ActualDataset)
        GlobalMapHandler->MapLayerSaveList.NodeDelete(int32_t(ActualDataset->LayerID));
}

// Fills the shared map handler once: database, templates, places, then picture layers. A second
// call returns at isInitDone, so its Sdb and Ini have no effect.
void TGlobeHandler::InitMapHandler(const QString &Sdb, IIni *Ini)
{
    if (!GlobalMapHandler)
        GlobalMapHandler = std::make_unique<TMapHandler>();
    TMapHandler &h = *GlobalMapHandler;
    if (h.isInitDone)
        return;
    if (!GlobalDmSpatialDatabase)
        GlobalDmSpatialDatabase = std::make_unique<TDmSpatialDatabase>();
    TGSpatialDatabase &db = GlobalDmSpatialDatabase->SpatialDatabase;
    try {
        db.SetReadOnly(true);
        db.SetDataSourceName(Sdb.toStdString());
        // A missing file is no error here: the database just stays inactive, and
        // bindDatabaseLayers then returns without adding a layer.
        if (!Sdb.isEmpty() && QFileInfo::exists(Sdb))
            db.SetActive(true);
    } catch (const EGException &e) {
        // A damaged module file leaves the map without database layers.
        LogText(QStringLiteral("#Karte: ") + Sdb + QStringLiteral(": ")
                + QString::fromUtf8(e.what()));
        try {
            db.SetActive(false);
        } catch (const EGException &) {
        }
    }
    h.AttributesTemplatesDefault.LoadFromStrings(MapBuiltInTemplateLines());
    // Without a settings file of its own the map takes the program's copy.
    if (Ini || !ProgrammKartenVorlagenLaden(h.AttributesTemplates))
        LoadMapTemplates(Ini, h.AttributesTemplates);
    // Without a callback, or when it reports failure, the places are read from an empty array, so
    // a half-filled buffer is not used.
    QByteArray orte;
    if (!FOnHoleTextausgabenDatei2Stream
        || !FOnHoleTextausgabenDatei2Stream(U, QStringLiteral("Orte.txt"), orte))
        orte.clear();
    h.ReadLocalsFromStream(orte);
    for (const TMapBildLage &b : kMapBildLagen) {
        auto l = std::make_unique<TMapLayer>();
        l->Creator = mcPublisher;
        l->LayerID = uint32_t(b.LayerID);
        l->Image = std::make_unique<TMapImage>();
        l->Image->Filename = QString::fromLatin1(b.Datei);
        // PointLLFromDD takes the longitude first, then the latitude, as in AddPolygon.
        const TGPointLL p = PointLLFromDD(b.Long, b.Lat);
        l->Image->Position = TMapPosition{p.iLongX, p.iLatY};
        l->Image->Scale = TMapPosition{b.ScaleX, b.ScaleY};
        h.MapLayerSaveList.nhtSetNode(b.LayerID, std::move(l));
        // The list of ids stands beside the owning MapLayerSaveList, so each picture layer has to
        // be entered in both.
        h.AllLayers.Add(b.LayerID);
    }
    h.isInitDone = true;
}

// Gives each layer of the spatial database a sub-layer on the globe, whose objects come from a
// source instead of being stored. It stands apart from InitMapHandler because that returns early
// for a second handler, whose own globe still needs its layers.
void TGlobeHandler::bindDatabaseLayers()
{
    if (!Globe || !GlobalDmSpatialDatabase)
        return;
    TGSpatialDatabase &db = GlobalDmSpatialDatabase->SpatialDatabase;
    if (!db.Active())
        return;
    try {
        TGSDBLayerList &list = db.SDBLayers();
        for (int i = 0; i < list.Count(); ++i) {
            TGSDBLayer *dbl = list.SDBLayer(i);
            const QString name = QString::fromStdString(dbl->Name());
            TGGlobeLayer *gl = Globe->Layers().AddSubLayer(name);
            auto src = std::make_unique<TGSDBObjectSource>(&db);
            src->SetSDBLayer(dbl);
            src->SetLayer(gl);
            gl->Source = src.get();
            // The layer's presenters are kept with it as XML.
            const QByteArray xml = QByteArray::fromStdString(dbl->MetaData().Value("PresenterXML"));
            if (!xml.isEmpty()) {
                TGXML_Document doc;
                doc.SetAsString(xml);
                if (TGXML_Element *root = doc.Document())
                    for (int k = 0; k < root->ElementCount(); ++k)
                        if (auto p = PresenterFromXML(root->Element(k))) {
                            // The presenter comes from XML and knows no globe yet, unlike those
                            // built here in code, which get it in their constructor.
                            p->SetParentGlobe(Globe);
                            gl->Presenters.Add(std::move(p));
                        }
            }
            FDatabaseLayers.push_back(gl);
            FSources.push_back(std::move(src));
        }
    } catch (const EGException &e) {
        LogText(QStringLiteral("#Karte: ") + QString::fromUtf8(e.what()));
    }
}

// Finds or creates the three layers that datasets are drawn into. AddTown, AddImage and AddPolygon
// use the layer pointers unchecked, so this has to come before the first AddDataset.
void TGlobeHandler::InitPlaceLayer()
{
    const QString namen[] = {QStringLiteral("Image Layer"), QStringLiteral("Place Layer"),
                             QStringLiteral("Polygon Layer")};
    TGGlobeLayer *layers[3];
    for (int i = 0; i < 3; ++i) {
        layers[i] = Globe->Layers().SubLayerByName(namen[i]);
        if (!layers[i])
            layers[i] = Globe->Layers().AddSubLayer(namen[i]);
    }
    MainImageLayer = layers[0];
    MainPlaceLayer = layers[1];
    MainPolyLayer = layers[2];
    auto road = std::make_unique<TGRoadPresenter>(Globe);
    road->PresenterID = 2;
    road->FRoadPen = TGPen{clLime, gpsSolid, 3, guPixel};
    road->FEdgePixels = 2;
    // The layer's store owns the presenter and the member only points into it. ClearItems empties
    // that store, so after a dataset has been shown both presenter members are null until this
    // method runs again.
    roadPresenter = static_cast<TGRoadPresenter *>(MainPolyLayer->Presenters.Add(std::move(road)));
    auto smooth = std::make_unique<TGSmoothPolyPresenter>(Globe);
    smooth->PresenterID = 3;
    smooth->PolyPen = TGPen{clLime, gpsSolid, 3, guPixel};
    SmoothPolyPresenter = static_cast<TGSmoothPolyPresenter *>(
        MainPolyLayer->Presenters.Add(std::move(smooth)));
}

// --- the model ---

TMapLayer *TGlobeHandler::layer(int32_t Id) const
{
    return GlobalMapHandler ? GlobalMapHandler->MapLayerSaveList.nhtGetNode(Id) : nullptr;
}

// Never null: without a handler, a template of that number or its Single part, the caller gets one
// shared set of default attributes. That is why AddLayer can apply the result unchecked.
const TMapAttributesPrim &TGlobeHandler::vorlage(int Nr) const
{
    static const TMapAttributesPrim leer;
    const TMapAttributes *t = GlobalMapHandler ? GlobalMapHandler->AttributesTemplates.Get(Nr)
                                               : nullptr;
    return t && t->Single ? *t->Single : leer;
}

// --- showing a dataset ---

void TGlobeHandler::unsichtbareZeigen(TMapAttributesPrim &Attr) const
{
    // Touches only attributes that are invisible, and only while the UnsichtbareZeigen switch is
    // on; the look then comes from the template mtUnsichtbarAngezeigt.
    if (UnsichtbareZeigen && !Attr.Visible)
        if (const TMapAttributes *t = GlobalMapHandler->AttributesTemplates.Get(
                mtUnsichtbarAngezeigt))
            GlobalMapHandler->ApplyToOther(Attr, *t);
}

// Empties the three dataset layers but leaves the database layers bound. References to objects and
// pointers to presenters are dropped first, since clearing the layers takes away what they refer
// to.
void TGlobeHandler::ClearItems()
{
    roadPresenter = nullptr;
    SmoothPolyPresenter = nullptr;
    FPolyObject = {};
    SaveSelectedObj = {};
    Globe->ClearSelection();
    for (TGGlobeLayer *l : {MainImageLayer, MainPlaceLayer, MainPolyLayer}) {
        if (!l)
            continue;
        l->ClearObjects();
        l->Presenters.Clear();
        l->ClearSubLayers();
        l->ClearSelection();
        // The flags go back to their defaults because showing a dataset changes them: AddImage,
        // for one, makes the image layer unselectable.
        l->Visible = l->Selectable = l->Enabled = l->ShowTitles = true;
    }
    if (OnRedraw)
        OnRedraw();
}

void TGlobeHandler::ClearDataset()
{
    ClearItems();
    Redraw();
}

void TGlobeHandler::AddDataset(TMapLayer &MapLayer, bool SetProjektor)
{
    ClearItems();
    // Both areas are emptied before the walk, as AddLayer sets them only from layers that have
    // one; otherwise the previous dataset's area would remain.
    TMapLayer::ClearArea(&M.GlobeMaxVisibleArea);
    TMapLayer::ClearArea(&M.GlobeAktVisibleArea);
    AddLayer(MapLayer);
    // The two special places are marked after AddLayer because the marking changes presenters that
    // AddTown has created. If both ids name the same place, the starting-place template is applied
    // last and so lies on top.
    BehandleAufgeschlagenerSpezialOrt(AufgeschlagenerOrt.LayerID, mtAufgeschlagen);
    BehandleAufgeschlagenerSpezialOrt(VorigerEntfernungOrt.LayerID, mtAusgangsort);
    if (SetProjektor)
        SetScale();
}

void TGlobeHandler::ActualDataset2Globe(bool SetProjektor)
{
    if (ActualDataset)
        AddDataset(*ActualDataset, SetProjektor);
}

// The extra Redraw is needed because ClearItems asks for one at the start of the rebuilding, when
// the new objects are not yet there.
void TGlobeHandler::ActualDataset2GlobeRedraw(bool SetProjektor)
{
    ActualDataset2Globe(SetProjektor);
    Redraw();
}

// Shows one layer and, through AddSubLayers, those below it. Attributes are stacked from general
// to particular: the standard template, the line template for a polygon, then the layer's own,
// each applied over the one before.
void TGlobeHandler::AddLayer(TMapLayer &Layer)
{
    TMapAttributesPrim attr = vorlage(mtStandard);
    if (Layer.Polygon)
        attr.ApplyOtherPrim(vorlage(mtLinieNormal));
    if (Layer.Attributes)
        GlobalMapHandler->ApplyToOther(attr, *Layer.Attributes);
    if (Layer.Town)
        AddTown(Layer, attr);
    if (Layer.Image)
        AddImage(Layer);
    if (Layer.Polygon)
        AddPolygon(Layer, attr);
    if (Layer.SubLayers)
        AddSubLayers(Layer);
    // Has to follow AddSubLayers: the overrides work on presenters which that call creates.
    if (Layer.SubLayersAttributeModifikations)
        AddSubLayersAttributeModifikations(Layer);
    // Set after the sub-layers have been shown, so where both define an area, the outer layer's
    // replaces the nested one's. The same holds for the area below.
    if (Layer.MaxVisibleArea)
        M.GlobeMaxVisibleArea.Assign(*Layer.MaxVisibleArea);
    if (Layer.AktVisibleArea)
        M.GlobeAktVisibleArea.Assign(*Layer.AktVisibleArea);
}

void TGlobeHandler::AddSubLayers(TMapLayer &Layer)
{
    // A copy: showing a layer never changes the list, but a cycle of nested
    // layers must end.
    static thread_local int tiefe = 0;
    // Counts nesting, not layers: it goes down again on the way out, so a dataset may have any
    // number of neighbours. Depths 0 to 64 are shown, which lets 65 calls run inside each other
    // before the next one returns at once.
    if (tiefe > 64)
        return;
    ++tiefe;
    const std::vector<int32_t> ids = Layer.SubLayers->Items();
    // Ids without a layer are passed over, and so is a layer that lists itself.
    for (int32_t id : ids)
        if (TMapLayer *l = layer(id); l && l != &Layer)
            AddLayer(*l);
    --tiefe;
}

// Builds the object data "id,title". IdFromMapPoint reads the id back from field 0, and
// TitleColumn 1 makes the rest the visible title. Layer 5 with the other title Tal gives 5,"Tal";
// a town's own text is put in as Town->Text() returns it, with no quotes added here.
QString TGlobeHandler::CalcTitle(const TMapLayer &Layer, const TMapAttributesPrim &Attr) const
{
    const QString titel = !Attr.Title.OtherTitle.isEmpty() ? inAnfuehrung(Attr.Title.OtherTitle)
                          : Layer.Town                     ? Layer.Town->Text()
                                                           : QString();
    return QString::number(Layer.LayerID) + QLatin1Char(',') + titel;
}

void TGlobeHandler::AddTown(TMapLayer &Layer, const TMapAttributesPrim &Attr)
{
    const int32_t id = int32_t(Layer.LayerID);
    const TGPointLL pos{Layer.Town->Position.x, Layer.Town->Position.y, 0};
    // The opened place may get its id before its coordinates are known; showing the town fills
    // them in, in degrees.
    if (id == AufgeschlagenerOrt.LayerID) {
        AufgeschlagenerOrt.CLat = GUToDeg(pos.iLatY);
        AufgeschlagenerOrt.CLong = GUToDeg(pos.iLongX);
    }
    auto p = std::make_unique<TGPointPresenter>(Globe);
    p->PresenterID = id;
    AttributeToPointPresenter(Attr, *p);
    MainPlaceLayer->Presenters.Add(std::move(p));
    TGRef<TGMapPoint> obj = TGNew<TGMapPoint>();
    obj->SetCentroid(pos);
    obj->SetObjectDataCSL(CalcTitle(Layer, Attr).toUtf8());
    // The same id as the presenter's above joins the two; later steps find the look of this place
    // with ByID alone.
    obj->SetPresenterID(id);
    MainPlaceLayer->AddObject(TGRef<IGMapPoint>(obj.get()));
    Layer.Creator = mcPublisher;
}

// Shows a picture by copying the raster out of the database layer named like the file and laying
// the copy at the model's position and scale. The database layers are hidden first, even when no
// matching picture is found afterwards.
void TGlobeHandler::AddImage(TMapLayer &Layer)
{
    for (const char *n : kBildDbLayer)
        if (TGGlobeLayer *l = Globe->Layers().SubLayerByName(QString::fromLatin1(n))) {
            l->Visible = false;
            l->Selectable = false;
        }
    if (!Layer.Image)
        return;
    const QString name = QFileInfo(Layer.Image->Filename).completeBaseName();
    TGGlobeLayer *dbl = name.isEmpty() ? nullptr : Globe->Layers().SubLayerByName(name);
    if (!dbl)
        return;
    TGRef<IGMapPoint> first = dbl->FirstObject();
    auto *raster = first ? dynamic_cast<IGMapRaster *>(first.get()) : nullptr;
    if (!raster)
        return;
    // The morph is changed on a clone, so the raster found in the database layer keeps its own
    // scale and offset for the next time it is fetched.
    TGRef<IGMapPoint> copy = first->Clone();
    auto *bild = dynamic_cast<IGMapRaster *>(copy.get());
    if (!bild)
        return;
    if (TGBeierNeelyMorph *m = bild->GetMorph()) {
        m->SetXYScaleFactor(Layer.Image->Scale.x, Layer.Image->Scale.y);
        m->SetXYOffsets(Layer.Image->Position.x, Layer.Image->Position.y);
    }
    copy->Invalidate();
    TGGlobeLayer *l = MainImageLayer->AddSubLayer(name);
    // Kept out of picking, so that a click on the map selects a place or line and not the picture.
    l->Selectable = false;
    l->AddObject(copy);
    MainImageLayer->Selectable = false;
    Layer.Creator = mcPublisher;
}

// Takes the attributes by value, as unsichtbareZeigen may change them for this one line.
void TGlobeHandler::AddPolygon(TMapLayer &Layer, TMapAttributesPrim Attr)
{
    if (!Layer.Polygon)
        return;
    unsichtbareZeigen(Attr);
    const int32_t id = int32_t(Layer.LayerID);
    auto p = std::make_unique<TGSmoothPolyPresenter>(Globe);
    p->PresenterID = id;
    AttributeToPolyPresenter(Attr, *p);
    MainPolyLayer->Presenters.Add(std::move(p));
    TGRef<TGMapPoly> poly = TGNew<TGMapPoly>();
    poly->SetClosed(false);
    poly->SetPresenterID(id);
    MainPolyLayer->AddObject(TGRef<IGMapPoint>(poly.get()));
    poly->Edit();
    const QStringList f = Layer.Polygon->Data.split(QLatin1Char(','));
    TGPointStore *chain = poly->GetChains()->Chain(0);
    // Data holds longitude and latitude in turn. "10,50,11,51,12" gives the points 10/50 and
    // 11/51, and the odd 12 is dropped. An empty field ends the line there, while text that is no
    // number counts as 0.
    for (qsizetype i = 0; i + 1 < f.size(); i += 2) {
        if (f[i].trimmed().isEmpty() || f[i + 1].trimmed().isEmpty())
            break;
        const double lon = StrToFloatDef(f[i].trimmed().toLatin1(), 0);
        const double lat = StrToFloatDef(f[i + 1].trimmed().toLatin1(), 0);
        chain->Add(PointLLFromDD(lon, lat));
    }
    poly->Invalidate();
    poly->SetObjectDataCSL(
        (QString::number(id) + QLatin1Char(',') + inAnfuehrung(Layer.Polygon->Name)).toUtf8());
}

// Changes the look of sub-layers already on the globe, for this dataset only: the presenter is
// altered and the sub-layer's own attributes in the model stay as they are.
void TGlobeHandler::AddSubLayersAttributeModifikations(TMapLayer &Layer)
{
    const TMapAttributesList &mods = *Layer.SubLayersAttributeModifikations;
    for (int i = 0; i < mods.Count(); ++i) {
        const TMapAttributes &mod = *mods.Get(i);
        TMapLayer *sub = layer(mod.LayerID);
        if (!sub)
            continue;
        TMapAttributesPrim attr;
        // The sub-layer's presenter read back, the override on top, written again.
        auto ueberschreiben = [&](auto *p, auto lesen, auto schreiben) {
            // Null when the sub-layer was not shown or its presenter has another type; the
            // override is then skipped.
            if (!p)
                return false;
            (this->*lesen)(*p, attr);
            GlobalMapHandler->ApplyToOther(attr, mod);
            unsichtbareZeigen(attr);
            (this->*schreiben)(attr, *p);
            return true;
        };
        // Lines and towns have their presenters in different layers and of different types, so
        // both the store and the pair of converting methods depend on whether the sub-layer has a
        // polygon.
        const bool gefunden =
            sub->Polygon ? ueberschreiben(
                dynamic_cast<TGPolyPresenter *>(MainPolyLayer->Presenters.ByID(mod.LayerID)),
                &TGlobeHandler::PolyPresenterToAttribute, &TGlobeHandler::AttributeToPolyPresenter)
                         : ueberschreiben(dynamic_cast<TGPointPresenter *>(
                                              MainPlaceLayer->Presenters.ByID(mod.LayerID)),
                                          &TGlobeHandler::PointPresenterToAttribute,
                                          &TGlobeHandler::AttributeToPointPresenter);
        if (!gefunden)
            continue;
        // Reading a presenter back does not fill OtherTitle, so a text here was brought in by the
        // override. The title is part of the object data, not of the presenter, so the object has
        // to be found and its data rewritten.
        if (!attr.Title.OtherTitle.isEmpty())
            for (int k = 0; k < MainPlaceLayer->ObjectCount(); ++k) {
                IGMapPoint *o = MainPlaceLayer->Object(k);
                if (o->GetPresenterID() == mod.LayerID) {
                    o->SetObjectDataCSL(CalcTitle(*sub, attr).toUtf8());
                    break;
                }
            }
    }
}

// Lays a template over a place already shown, by reading its presenter back, applying the template
// and writing it again. An id of zero or below means no such place; one that is not in the dataset
// changes nothing.
void TGlobeHandler::BehandleAufgeschlagenerSpezialOrt(int32_t LayerID, int32_t AttributNr)
{
    if (LayerID <= 0 || !MainPlaceLayer)
        return;
    auto *p = dynamic_cast<TGPointPresenter *>(MainPlaceLayer->Presenters.ByID(LayerID));
    const TMapAttributes *t = GlobalMapHandler->AttributesTemplates.Get(AttributNr);
    if (!p || !t)
        return;
    TMapAttributesPrim attr;
    PointPresenterToAttribute(*p, attr);
    GlobalMapHandler->ApplyToOther(attr, *t);
    AttributeToPointPresenter(attr, *p);
}

// --- attributes and presenters ---

namespace {

// What points and lines share: visibility, the title and its offset
// (`Breit`: widened by 2.5 for the alignments beside and above a point).
void titelSetzen(const TMapAttributesPrim &Attr, double f, bool Breit, TGPresenter &P)
{
    P.Hidden = !Attr.Visible;
    P.TitleFont = titelFont(Attr.Title, f);
    // At factor 100 an offset of 3 becomes 750 for the wide alignments and 300 for the others.
    P.TitleOffset = Breit && versatzBreit(Attr.Title.Alignment)
                        ? GClamp32(GRound(Attr.Title.TitOffset * 2.5 * f))
                        : mal(Attr.Title.TitOffset, f);
    P.TitleOffsetUnit = guMeter;
    P.TitleColumn = 1;
    P.TitleAlignment = Attr.Title.Alignment;
}

// Mirror of titelSetzen, and Breit must be the same in both. The 750 from an offset of 3 at factor
// 100 is divided by 250 and gives 3 again; without the 2.5 it would come back as 7.
void titelLesen(const TGPresenter &P, double f, bool Breit, TMapAttributesPrim &Attr)
{
    Attr.Visible = !P.Hidden;
    titelAusFont(P.TitleFont, f, Attr.Title);
    Attr.Title.Alignment = P.TitleAlignment;
    Attr.Title.TitOffset = Breit && versatzBreit(P.TitleAlignment)
                               ? GClamp32(GRound(P.TitleOffset / (2.5 * f)))
                               : durch(P.TitleOffset, f);
}

} // namespace

void TGlobeHandler::AttributeToPointPresenter(const TMapAttributesPrim &Attr,
                                              TGPointPresenter &P) const
{
    const double f = faktor();
    P.PointType = Attr.Point.PointType;
    P.PointSize = mal(Attr.Point.PointSize, f);
    P.PointUnit = guMeter;
    P.PointBrush.Color = Attr.Point.BrushColor;
    // Colour and width come from the attributes; the line style stays the presenter's own, and
    // PointPresenterToAttribute does not read it.
    P.PointPen = TGPen{Attr.Point.PenColor, P.PointPen.Style, mal(Attr.Point.PenWidth, f), guMeter};
    titelSetzen(Attr, f, true, P);
}

void TGlobeHandler::PointPresenterToAttribute(const TGPointPresenter &P,
                                              TMapAttributesPrim &Attr) const
{
    const double f = faktor();
    Attr.Point.PointType = P.PointType;
    Attr.Point.PointSize = durch(P.PointSize, f);
    Attr.Point.BrushColor = P.PointBrush.Color;
    Attr.Point.PenColor = P.PointPen.Color;
    Attr.Point.PenWidth = durch(P.PointPen.Width, f);
    titelLesen(P, f, true, Attr);
}

void TGlobeHandler::AttributeToPolyPresenter(const TMapAttributesPrim &Attr,
                                             TGPolyPresenter &P) const
{
    const double f = faktor();
    // Lines are drawn solid whatever style the presenter had before. Breit is false below, in step
    // with PolyPresenterToAttribute, so their title offset is never widened.
    P.PolyPen = TGPen{Attr.Point.PenColor, gpsSolid, mal(Attr.Point.PenWidth, f), guMeter};
    P.PolyBrush.Color = Attr.Point.BrushColor;
    titelSetzen(Attr, f, false, P);
}

void TGlobeHandler::PolyPresenterToAttribute(const TGPolyPresenter &P,
                                             TMapAttributesPrim &Attr) const
{
    const double f = faktor();
    Attr.Point.PenColor = P.PolyPen.Color;
    Attr.Point.PenWidth = durch(P.PolyPen.Width, f);
    Attr.Point.BrushColor = P.PolyBrush.Color;
    titelLesen(P, f, false, Attr);
}

// Carries the template for marked objects over to the globe's selection look, and the program's
// setting over to the graticule. RePaint calls it again, so changed templates and settings take
// effect without a new handler.
void TGlobeHandler::SpezielleAttributeUebernehmen()
{
    if (!Globe)
        return;
    const TMapAttributesPrim &m = vorlage(mtMarkiert);
    TGRenderer &r = Globe->Renderer();
    r.SelectionBrush.Color = m.Point.BrushColor;
    r.SelectionBrush.Style = gbsSolid;
    Globe->SelectionBackColor = m.Title.BackColor;
    r.SelectionPen.Color = m.Point.PenColor;
    r.SelectionPen.Width = mal(m.Point.PenWidth, faktor());
    r.SelectionPen.Unit = guMeter;
    // Without a program configuration the graticule stays off.
    Globe->GraticulePosition = GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbKarteRaster) ? gpFront
                                                                                          : gpNone;
}

// --- selection ---

int32_t TGlobeHandler::IdFromMapPoint(IGMapPoint *obj)
{
    // INT32_MIN stands for "no id", whether the object is missing or its first field is no number;
    // RePaint tests for this value.
    if (!obj)
        return INT32_MIN;
    const QByteArray f = GetCSLItem(obj->GetObjectDataCSL(), 0).trimmed();
    bool ok = false;
    const int32_t id = f.toInt(&ok);
    return ok ? id : INT32_MIN;
}

int32_t TGlobeHandler::SelectedId() const
{
    return IdFromMapPoint(Globe ? Globe->LastSelectedObject() : nullptr);
}

// Returns the selected object's data and sets SelectLayerID and SelectLayer from it. Without a
// selected object the text is empty and SelectLayer null, while SelectLayerID keeps its earlier
// value.
QString TGlobeHandler::SelectionBehandeln()
{
    SelectLayer = nullptr;
    IGMapPoint *o = Globe ? Globe->LastSelectedObject() : nullptr;
    // The globe may still remember an object as the last one although it is no longer selected.
    if (!o || !o->GetSelected())
        return QString();
    const QByteArray text = o->GetObjectDataCSL();
    bool ok = false;
    const int32_t id = GetCSLItem(text, 0).trimmed().toInt(&ok);
    SelectLayerID = ok ? id : -1;
    SelectLayer = ok ? layer(id) : nullptr;
    return QString::fromUtf8(text);
}

void TGlobeHandler::HoleTownData(int32_t LayerID, double &Lat, double &Long, QString &Titel,
                                 TGPointLL &PunktLL) const
{
    // The results are cleared first, so an unknown id or a layer without a town yields zeros and
    // an empty title, not the caller's old values.
    Lat = Long = 0;
    Titel.clear();
    PunktLL = TGPointLL{};
    const TMapLayer *l = layer(LayerID);
    if (!l || !l->Town)
        return;
    PunktLL = TGPointLL{l->Town->Position.x, l->Town->Position.y, 0};
    Lat = GUToDeg(PunktLL.iLatY);
    Long = GUToDeg(PunktLL.iLongX);
    Titel = l->Town->Text();
}

// --- the window's dataset ---

void TGlobeHandler::ReadActualDatasetFromStringlist(const QStringList &SL, bool)
{
    TMapLayer::ClearArea(&M.GlobeAktVisibleArea);
    int i = 0;
    try {
        ActualDataset->ReadFromStrings(SL, i);
    } catch (const EConvertError &e) {
        // A bad escape ends the reading; what was read is shown.
        LogText(QStringLiteral("#Karte: ") + QString::fromUtf8(e.what()));
    }
    if (const TMapVisibleArea *m = ActualDataset->MaxVisibleArea.get()) {
        // A map at most 3 degrees wide, such as one from 34 to 36.5, counts as a detail map and
        // gets the smaller factor and section. A dataset without a maximum area keeps the values
        // set before.
        if (m->MaxLong - m->MinLong <= 3) {
            OrtGroesseFaktor = 100;
            AufgeschlagenerBereichBreite = 0.25;
            PixelMaxBreite = 2715;
        } else {
            OrtGroesseFaktor = 400;
            AufgeschlagenerBereichBreite = 1.0;
            PixelMaxBreite = 5087;
        }
    }
    if (AufgeschlagenerOrt.LayerID != 0)
        if (const TMapLayer *ort = layer(AufgeschlagenerOrt.LayerID); ort && ort->Town) {
            AufgeschlagenerOrt.CLat = GUToDeg(ort->Town->Position.y);
            AufgeschlagenerOrt.CLong = GUToDeg(ort->Town->Position.x);
            // The section around the opened place replaces one read from the dataset. With a half
            // width of 0.25, a place at latitude 32 gives 31.75 to 32.25.
            // AufgeschlagenerOrt.LayerID must therefore be set before the reading.
            ActualDataset->InitAktVisibleArea();
            TMapVisibleArea &a = *ActualDataset->AktVisibleArea;
            const double w = AufgeschlagenerBereichBreite;
            a.MinLat = AufgeschlagenerOrt.CLat - w;
            a.MaxLat = AufgeschlagenerOrt.CLat + w;
            a.MinLong = AufgeschlagenerOrt.CLong - w;
            a.MaxLong = AufgeschlagenerOrt.CLong + w;
            a.IsDefined = true;
        }
    // Comes after the section is set, since a place near the edge would otherwise give a section
    // reaching beyond the map.
    if (ActualDataset->MaxVisibleArea && ActualDataset->AktVisibleArea)
        ActualDataset->AktVisibleArea->Begrenzen(*ActualDataset->MaxVisibleArea);
    ActualDataset2Globe(true);
}

void TGlobeHandler::ReadActualDatasetFromStream(const QByteArray &Stream, bool Predefined)
{
    ReadActualDatasetFromStringlist(MapDatasetLines(Stream), Predefined);
}

// False, with the error set, only when the file is missing or cannot be opened. A bad escape in
// its text is merely logged further down, so the result is still true.
bool TGlobeHandler::ReadActualDatasetFromFile(const QString &Name, bool Predefined)
{
    QFile f(Name);
    if (!f.exists()) {
        SetzeFehlerMitText(feDateiFehlt, Name);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        SetzeFehlerMitText(feLesefehler, Name);
        return false;
    }
    ReadActualDatasetFromStream(f.readAll(), Predefined);
    return true;
}

void TGlobeHandler::WriteDatasetToStringlist(QStringList &SL) const
{
    // Emptied first, so without a dataset the caller gets an empty list and not its old lines.
    SL.clear();
    if (ActualDataset && GlobalMapHandler)
        ActualDataset->WriteToStrings(SL, GlobalMapHandler->MapLayerSaveList);
}

bool TGlobeHandler::WriteActualDatasetToFile(const QString &Name)
{
    QStringList sl;
    WriteDatasetToStringlist(sl);
    return writeFileSettingError(Name, MapDatasetBytes(sl));
}

// --- repainting ---

void TGlobeHandler::RePaint()
{
    const TGRef<IGMapPoint> alt(Globe->LastSelectedObject());
    // Taken before the rebuilding, because AddDataset clears the selection and the objects it
    // belonged to.
    const int32_t altId = IdFromMapPoint(alt.get());
    SpezielleAttributeUebernehmen();
    // False keeps the present scale and section, so a repaint does not move the view.
    ActualDataset2Globe(false);
    // The rebuilt objects are new; the selection follows the id.
    if (altId != INT32_MIN)
        for (TGGlobeLayer *l : {MainPlaceLayer, MainPolyLayer})
            for (int i = 0; l && i < l->ObjectCount(); ++i)
                if (IdFromMapPoint(l->Object(i)) == altId) {
                    Globe->SelectObject(l->Object(i));
                    l = nullptr;
                    break;
                }
    Redraw();
}

void TGlobeHandler::Redraw()
{
    if (OnRedraw)
        OnRedraw();
}

// False means the program holds no templates; InitMapHandler then falls back on LoadMapTemplates.
bool ProgrammKartenVorlagenLaden(TMapAttributesList &Templates)
{
    if (!GlobalKfgObjekt || GlobalKfgObjekt->KfgData.KarteVorlagen.isEmpty())
        return false;
    Templates.LoadFromStrings(GlobalKfgObjekt->KfgData.KarteVorlagen);
    return true;
}

// --- texts of the distance measurement ---

QString MapOrtText(const QString &Titel, double Long, double Lat)
{
    // The C locale gives a decimal point whatever the system's language is. Longitude comes first:
    // Tal, 35.2137 and 31.7683 give "Tal (35.214°O/31.768°N)". A western or southern value shows a
    // minus sign, as the letters are fixed.
    const QLocale l = QLocale::c();
    return Titel + QStringLiteral(" (") + l.toString(Long, 'f', 3) + QStringLiteral("°O/")
           + l.toString(Lat, 'f', 3) + QStringLiteral("°N)");
}

QString MapEntfernungText(double Kilometer)
{
    return QLocale::c().toString(Kilometer, 'f', 2) + QStringLiteral(" km Entfernung von");
}

// Distance along the earth's ellipsoid in globe units: the metres found are divided by the metres
// in one unit and rounded. vincentyInverse takes degrees with the latitude first, the reverse of
// PointLLFromDD.
int64_t MapEntfernungGU(const TGPointLL &A, const TGPointLL &B)
{
    const GeodesicResult g = vincentyInverse(GUToDeg(A.iLatY), GUToDeg(A.iLongX), GUToDeg(B.iLatY),
                                             GUToDeg(B.iLongX));
    return GRound(GUToUnits(1, guMeter) > 0 ? g.metres / GUToUnits(1, guMeter) : 0);
}
