#pragma once
// Distances and lines on the earth for the map display: the geodesic on the
// WGS84 ellipsoid by Vincenty's inverse formula, and points along the great
// circle between two places for drawing a line between them.

#include <QList>
#include <QPointF>

struct GeodesicResult {
    double metres = 0;
    double azimuth1 = 0; // degrees clockwise from north, at the first point
    double azimuth2 = 0; // forward azimuth at the second point
    // False for nearly antipodal points, where the iteration does not settle;
    // the distance is the great-circle one on the mean earth radius then.
    bool converged = true;
};

// Latitudes and longitudes in degrees.
GeodesicResult vincentyInverse(double lat1, double lon1, double lat2, double lon2);

// Count + 1 points (x longitude, y latitude, degrees) from the first place to
// the second along their great circle; both ends included.
QList<QPointF> greatCirclePoints(double lat1, double lon1, double lat2, double lon2, int count);

// A distance as text with "." as decimal separator whatever the locale:
// metres below one kilometre, else kilometres with two decimals.
QString distanceText(double metres);
