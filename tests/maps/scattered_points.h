#pragma once
// A data reader that hands over point objects at random places in a square,
// in no order, as a map file is imported. For tests and benchmarks.

#include "maps/geo/map_objects.h"
#include "maps/sdb/spatial_database.h"

#include <random>

struct ScatteredPoints : TGSDBDataReader {
    std::mt19937 rng;
    int left;
    int32_t side;
    ScatteredPoints(int count, int32_t squareSide, unsigned seed)
        : rng(seed), left(count), side(squareSide)
    {}
    QString Name() override { return QStringLiteral("Verstreut"); }
    QList<QByteArray> MetaData() override { return {}; }
    QByteArray PresenterXML() override { return {}; }
    TGRef<IGMapPoint> NextObject() override
    {
        if (left-- <= 0)
            return nullptr;
        TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
        const int32_t x = int32_t(rng() % uint32_t(side));
        const int32_t y = int32_t(rng() % uint32_t(side));
        p->SetCentroid(TGPointLL{x, y, 0});
        return TGRef<IGMapPoint>(p.get());
    }
};
