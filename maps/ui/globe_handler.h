#pragma once
// The controller behind one map widget: loads the map module once (its
// spatial database, the templates, the places and the picture layers),
// keeps three working layers on the widget's globe, turns the window's
// dataset into globe objects and presenters, and runs the view, the mouse
// tools, the distance measurement, the picture export and the element
// commands.

#include "maps/front/map_model.h"
#include "maps/sdb/object_source.h"
#include "maps/sdb/spatial_database.h"
#include "maps/ui/globe.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IIni;
class QWidget;
class TGPointPresenter;
class TGSmoothPolyPresenter;
class TGRoadPresenter;

// The data module of the map module's database: one component for every
// map window of the program.
class TDmSpatialDatabase {
public:
    TGSpatialDatabase SpatialDatabase;
};
extern std::unique_ptr<TDmSpatialDatabase> GlobalDmSpatialDatabase;

struct TAufgeschlagenerOrt {
    int32_t LayerID = 0;
    double CLat = 0;
    double CLong = 0;
    void Clear() { *this = TAufgeschlagenerOrt{}; }
};

struct TGlobeMasse {
    TMapVisibleArea GlobeMaxVisibleArea;
    TMapVisibleArea GlobeExtVisibleArea;
    TMapVisibleArea GlobeAktVisibleArea;
    int32_t GlobeBreite = 0;
    int32_t GlobeHoehe = 0;
    double VHoeheBreite = 0;
    double SF_Min = 0;
    void Assign(const TGlobeMasse &Source) { *this = Source; }
};

enum TMouseState : uint8_t { msPoint, msZoom, msAuswahl, msPoly, msDiff };

// Fetches a file of a work (slot, file name) into bytes.
using THoleTextausgabenDatei2Stream =
    std::function<bool(uint8_t U, const QString &Datei, QByteArray &Stream)>;

// The picture layers of the map module: id, picture, position, scale.
struct TMapBildLage {
    int32_t LayerID;
    const char *Datei;
    double Long, Lat;
    int32_t ScaleX, ScaleY;
};
extern const TMapBildLage kMapBildLagen[3];

// The largest scale factor the zoom commands go to.
inline constexpr double kGroessterMassstab = 0.00148421783336456;

class TGlobeHandler {
public:
    // Creates the handler over the widget's globe; the one-time loading of
    // the map module runs here. `Sdb` is the path of the module's database.
    TGlobeHandler(QWidget *AOwner, IIni *Ini, THoleTextausgabenDatei2Stream Event, uint8_t AU,
                  const QString &Sdb, TGlobe5 *AGlobe);
    ~TGlobeHandler();
    TGlobeHandler(const TGlobeHandler &) = delete;
    TGlobeHandler &operator=(const TGlobeHandler &) = delete;

    // --- building the display ---
    void InitPlaceLayer();
    void AddDataset(TMapLayer &MapLayer, bool SetProjektor);
    void ActualDataset2Globe(bool SetProjektor);
    void ActualDataset2GlobeRedraw(bool SetProjektor);
    void BehandleAufgeschlagenerSpezialOrt(int32_t LayerID, int32_t AttributNr);
    void ClearItems();
    void ClearDataset();
    void ReadActualDatasetFromStringlist(const QStringList &SL, bool Predefined = false);
    void ReadActualDatasetFromStream(const QByteArray &Stream, bool Predefined = false);
    // False with the last error set when the file cannot be read.
    bool ReadActualDatasetFromFile(const QString &Name, bool Predefined = false);
    void WriteDatasetToStringlist(QStringList &SL) const;
    // False with the last error set (18 or 19) when the file was not written.
    bool WriteActualDatasetToFile(const QString &Name);
    void AttributeToPointPresenter(const TMapAttributesPrim &Attr, TGPointPresenter &P) const;
    void PointPresenterToAttribute(const TGPointPresenter &P, TMapAttributesPrim &Attr) const;
    void AttributeToPolyPresenter(const TMapAttributesPrim &Attr, TGPolyPresenter &P) const;
    void PolyPresenterToAttribute(const TGPolyPresenter &P, TMapAttributesPrim &Attr) const;
    void SpezielleAttributeUebernehmen();
    QString CalcTitle(const TMapLayer &Layer, const TMapAttributesPrim &Attr) const;
    static int32_t IdFromMapPoint(IGMapPoint *obj);
    int32_t SelectedId() const;
    QString SelectionBehandeln();
    void HoleTownData(int32_t LayerID, double &Lat, double &Long, QString &Titel,
                      TGPointLL &PunktLL) const;
    void RePaint();
    void Redraw();

    // --- view, tools and commands ---
    void ErmittleGlobeMasse(bool Druck);
    void SetMaxVisibleArea(bool Erweitern, bool Druck);
    void Area2GlobePar(TMapVisibleArea Area, double &SF, double &CLong, double &CLat) const;
    void SetAktVisibleArea();
    void SetScale();
    void CheckScaleFactorMin();
    void AcAKlein();
    void AcAGross();
    void AcAOriginal();
    void AcASeitenbreite() {}
    void AcAGanzeSeite();
    void DoOnMouseWheelDown(const QPoint &MousePos);
    void DoOnMouseWheelUp(const QPoint &MousePos);
    void DoOnResize();
    void SetMouseState(TMouseState State);
    void GlobeMouseDown(Qt::MouseButton Button, int X, int Y);
    void GlobeMouseMove(int X, int Y);
    void GlobeMouseUp(Qt::MouseButton Button, int X, int Y);
    void AddPolylineStart();
    void SavePoly();
    bool PolyLoeschbar() const;
    void EntfernungsmessungStart();
    void EntfernungsmessungNaechster();
    void DoOnGlobeObjectClick(IGMapPoint *obj);
    void DoOnRender(QPainter &Painter, bool LatLonLabels);
    void RenderLatLonLabels(QPainter &Painter);
    // The map of the dataset's area as a picture of the export width.
    QImage GetBitmap();
    void AcKLoeschen();
    bool EtwasLoeschbar() const;
    void AcKAttribute();
    void AcKAAttributVorlageX(int Nr);
    void AcKZentrieren() { Redraw(); }
    void AcKUnsichtbareZeigen();
    void GlobeHandlerOnChange() { RePaint(); }

    // The element dialog: runs the attribute dialog on the set and returns
    // whether it was closed with OK. The widget installs the real dialog;
    // tests put in their own.
    std::function<bool(QWidget *Owner, TMapAttributes &Attr, const std::function<void()> &OnChange)>
        ElementDialog;
    // Asked for a repaint of the globe's widget.
    std::function<void()> OnRedraw;

    uint8_t U = 0;
    TGlobe5 *Globe = nullptr;
    THoleTextausgabenDatei2Stream FOnHoleTextausgabenDatei2Stream;
    QWidget *Owner = nullptr;
    TGGlobeLayer *MainPlaceLayer = nullptr;
    TGGlobeLayer *MainImageLayer = nullptr;
    TGGlobeLayer *MainPolyLayer = nullptr;
    TMapLayer *ActualDataset = nullptr;
    TGlobeMasse M;
    TMouseState MouseState = msPoint;
    bool F2DrawFocusRect = false;
    QRect F2FocusRect;
    bool F2MouseCapture = false;
    int32_t SelectLayerID = -1;
    TMapLayer *SelectLayer = nullptr;
    bool Running = false;
    uint8_t ZoomMode = 0;
    int32_t OrtGroesseFaktor = 0;
    int32_t PixelMaxBreite = 5087;
    double AufgeschlagenerBereichBreite = 1.0;
    bool Geaendert = false;
    bool IstDatei = false;
    bool UnsichtbareZeigen = false;
    TAufgeschlagenerOrt AufgeschlagenerOrt, AktuellerEntfernungOrt, VorigerEntfernungOrt;
    TGRef<IGMapPoly> FPolyObject;
    TGRoadPresenter *roadPresenter = nullptr;
    TGSmoothPolyPresenter *SmoothPolyPresenter = nullptr;
    QString Entfernungsmessung;
    bool GlobeVisible = false;
    TGRef<IGMapPoint> SaveSelectedObj;

    // The globe layers of the database, in the database's order.
    const std::vector<TGGlobeLayer *> &DatabaseLayers() const { return FDatabaseLayers; }

private:
    void InitMapHandler(const QString &Sdb, IIni *Ini);
    void bindDatabaseLayers();
    void AddLayer(TMapLayer &Layer);
    void AddTown(TMapLayer &Layer, const TMapAttributesPrim &Attr);
    void AddImage(TMapLayer &Layer);
    void AddPolygon(TMapLayer &Layer, TMapAttributesPrim Attr);
    void AddSubLayers(TMapLayer &Layer);
    void AddSubLayersAttributeModifikations(TMapLayer &Layer);
    TMapLayer *layer(int32_t Id) const;
    // Invisible elements in the look of template 5 while they are shown.
    void unsichtbareZeigen(TMapAttributesPrim &Attr) const;
    const TMapAttributesPrim &vorlage(int Nr) const;
    double faktor() const { return OrtGroesseFaktor > 0 ? OrtGroesseFaktor : 1; }
    void elementDialog(TMapAttributes &Attr, const QString &Name, bool &Ok);

    std::vector<std::unique_ptr<TGSDBObjectSource>> FSources;
    std::vector<TGGlobeLayer *> FDatabaseLayers;
};

// The program's map templates, those of the settings, into Templates; false,
// and Templates untouched, while the settings hold none.
bool ProgrammKartenVorlagenLaden(TMapAttributesList &Templates);

// "%s (%3.3f°O/%3.3f°N)" and the two-decimal distance; map texts use "."
// as decimal separator whatever the locale.
QString MapOrtText(const QString &Titel, double Long, double Lat);
QString MapEntfernungText(double Kilometer);
// A degree label of the grid: whole degrees, "W"/"°O" for longitudes and
// "S"/"°N" for latitudes.
QString MapGradText(int32_t Einheiten, bool Laenge);
// The geodesic distance in whole globe units (Vincenty on WGS84).
int64_t MapEntfernungGU(const TGPointLL &A, const TGPointLL &B);
