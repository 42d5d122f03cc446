/*
 * Computes the distance and bearings between two places, points for drawing the line between them,
 * and a distance label. Callers pass degrees; the trigonometry runs in radians and results go back
 * to degrees. vincentyInverse iterates on the ellipsoid and falls back to sphericalDistance if it
 * does not settle. greatCirclePoints treats the earth as a sphere, so its line can differ slightly
 * from the geodesic that was measured.
 */
#include "maps/front/geodesy.h"

#include <QString>

#include <cmath>
#include <numbers>

namespace {

constexpr double kA = 6378137.0;          // WGS84 semi-major axis, metres
constexpr double kF = 1 / 298.257223563;  // flattening
constexpr double kB = kA * (1 - kF);      // semi-minor axis
constexpr double kMeanRadius = 6371008.8; // mean earth radius, metres
constexpr double kRad = std::numbers::pi / 180;

// Turns an atan2 result into a bearing from 0 to below 360: -π/2 gives 270. The last check catches
// a tiny negative angle, where adding 360 rounds to exactly 360.
double grad(double rad)
{
    double d = rad / kRad;
    if (d < 0)
        d += 360;
    return d >= 360 ? d - 360 : d;
}

// Haversine formula, arguments in radians; it stays accurate for places close together. The
// longitude difference needs no wrapping, since the squared sine is the same after a full turn.
double sphericalDistance(double phi1, double l1, double phi2, double l2)
{
    const double s = std::sin((phi2 - phi1) / 2);
    const double t = std::sin((l2 - l1) / 2);
    const double h = s * s + std::cos(phi1) * std::cos(phi2) * t * t;
    // Rounding can lift the root just above 1, for which asin would return NaN.
    return 2 * kMeanRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace

GeodesicResult vincentyInverse(double lat1, double lon1, double lat2, double lon2)
{
    GeodesicResult r;
    const double phi1 = lat1 * kRad;
    const double phi2 = lat2 * kRad;
    // Takes the short way round: from 179 to -179 degrees the difference is -358, which becomes 2.
    const double L = std::remainder((lon2 - lon1) * kRad, 2 * std::numbers::pi);
    // Reduced latitudes, which carry the ellipsoid's points over to an auxiliary sphere.
    const double U1 = std::atan((1 - kF) * std::tan(phi1));
    const double U2 = std::atan((1 - kF) * std::tan(phi2));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
    const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);

    double lambda = L;
    double sinSigma = 0, cosSigma = 1, sigma = 0, cosSqAlpha = 1, cos2SigmaM = 0;
    double sinLambda = 0, cosLambda = 1;
    bool settled = false;
    for (int i = 0; i < 200; ++i) {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        const double t1 = cosU2 * sinLambda;
        const double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        // Leaving here also keeps the division by sinSigma below from dividing by zero; distance
        // and azimuths stay 0 and converged stays true.
        if (sinSigma == 0) {
            // The same point.
            return r;
        }
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // On the equator cos²α is 0 and the term falls away.
        cos2SigmaM = cosSqAlpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha : 0;
        const double C = kF / 16 * cosSqAlpha * (4 + kF * (4 - 3 * cosSqAlpha));
        const double previous = lambda;
        lambda = L
                 + (1 - C) * kF * sinAlpha
                       * (sigma
                          + C * sinSigma
                                * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // A change of 1e-12 radians is about 6 micrometres on the equator.
        if (std::fabs(lambda - previous) < 1e-12) {
            settled = true;
            break;
        }
        // Nearly antipodal points can push lambda beyond π; the loop then ends unsettled, just as
        // after 200 passes.
        if (std::fabs(lambda) > std::numbers::pi)
            break;
    }
    if (!settled) {
        // Only the distance is filled in here. Both azimuths stay 0, so a caller must look at
        // converged before using them.
        r.converged = false;
        r.metres = sphericalDistance(phi1, lon1 * kRad, phi2, lon2 * kRad);
        return r;
    }
    // From here on the values of the last pass are used; uSq is 0 for a line along the equator,
    // which makes A 1 and B 0.
    const double uSq = cosSqAlpha * (kA * kA - kB * kB) / (kB * kB);
    const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma = B * sinSigma
                              * (cos2SigmaM
                                 + B / 4
                                       * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)
                                          - B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma)
                                                * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
    r.metres = kB * A * (sigma - deltaSigma);
    r.azimuth1 = grad(std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda));
    r.azimuth2 = grad(std::atan2(cosU1 * sinLambda, -sinU1 * cosU2 + cosU1 * sinU2 * cosLambda));
    return r;
}

QList<QPointF> greatCirclePoints(double lat1, double lon1, double lat2, double lon2, int count)
{
    QList<QPointF> punkte;
    // A count of zero or less becomes 1, which gives just the two ends and avoids dividing by zero
    // below.
    count = std::max(count, 1);
    const double phi1 = lat1 * kRad, l1 = lon1 * kRad;
    const double phi2 = lat2 * kRad, l2 = lon2 * kRad;
    // The two places as unit vectors; the points between them by spherical
    // interpolation.
    const double x1 = std::cos(phi1) * std::cos(l1), y1 = std::cos(phi1) * std::sin(l1),
                 z1 = std::sin(phi1);
    const double x2 = std::cos(phi2) * std::cos(l2), y2 = std::cos(phi2) * std::sin(l2),
                 z2 = std::sin(phi2);
    // Rounding can carry the dot product slightly outside -1 to 1, where acos returns NaN.
    const double d = std::acos(std::clamp(x1 * x2 + y1 * y2 + z1 * z2, -1.0, 1.0));
    for (int i = 0; i <= count; ++i) {
        const double t = double(i) / count;
        // The ends keep the caller's exact coordinates. For identical or opposite places sin(d) is
        // about 0 and can't be a divisor, so the inner points repeat the first place.
        if (i == 0 || i == count || std::sin(d) < 1e-12) {
            punkte.append(i == count ? QPointF(lon2, lat2) : QPointF(lon1, lat1));
            continue;
        }
        // The weights keep the result on the unit sphere: halfway along a 90 degree arc both are
        // about 0.707.
        const double a = std::sin((1 - t) * d) / std::sin(d);
        const double b = std::sin(t * d) / std::sin(d);
        const double x = a * x1 + b * x2, y = a * y1 + b * y2, z = a * z1 + b * z2;
        // Computed longitudes lie between -180 and 180, so a line across the date line jumps in
        // sign, for example from 175 to -175.
        punkte.append(QPointF(std::atan2(y, x) / kRad, std::atan2(z, std::hypot(x, y)) / kRad));
    }
    return punkte;
}

// The unit is chosen before rounding: 999.4 gives "999 m" and 1234.5 gives "1.23 km".
QString distanceText(double metres)
{
    // QString::number ignores the locale: "." always.
    if (metres < 1000)
        return QString::number(std::lround(metres)) + QStringLiteral(" m");
    return QString::number(metres / 1000, 'f', 2) + QStringLiteral(" km");
}
