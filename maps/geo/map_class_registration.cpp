/*
 * Registers the point, poly and raster map classes with their readable names, then lets the road
 * presenters register their own classes.
 */
#include "maps/front/road_presenters.h"
#include "maps/geo/map_objects.h"
#include "maps/geo/map_raster.h"
#include "maps/geo/root_classes.h"

void RegisterGeoObjectClasses()
{
    RegisterMapClass(TGMapPoint::StaticClass(), QStringLiteral("Map Point"));
    RegisterMapClass(TGMapPoly::StaticClass(), QStringLiteral("Map Poly"));
    RegisterMapClass(TGMapRaster::StaticClass(), QStringLiteral("Map Raster"));
    RegisterRoadPresenterClasses();
}
