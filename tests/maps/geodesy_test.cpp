// Geodesic distances checked against GeographicLib's own solver (GeodSolve,
// Debian's geographiclib-tools), great-circle points and distance texts.
#include "maps/front/geodesy.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares vincentyInverse with an outside solver and checks greatCirclePoints and distanceText
// against fixed values. The pairs in kPaare go to GeodSolve as one batch, and its answers come
// back in the same order, so result and pair are matched by index. When the tool is absent or
// fails, the helper returns an empty list, which the size check turns into a failed test. The
// remaining tests need no outside program.
struct Ortspaar {
    const char *name;
    double lat1, lon1, lat2, lon2;
};

// Places of the sample text and a few far ones.
const Ortspaar kPaare[] = {
    {"Jerusalem-Bethlehem", 31.7767, 35.2345, 31.7054, 35.2024},
    {"Jerusalem-Nazareth", 31.7767, 35.2345, 32.6996, 35.3035},
    {"Capernaum-Jericho", 32.8803, 35.5733, 31.8711, 35.4439},
    {"Jerusalem-Rome", 31.7767, 35.2345, 41.9028, 12.4964},
    {"Equator", 0, 0, 0, 90},
    {"Meridian", -45, 10, 45, 10},
    {"Across the date line", 10, 179.5, -10, -179.5},
    {"Same place", 31.7767, 35.2345, 31.7767, 35.2345},
};

// GeodSolve -i: per line "lat1 lon1 lat2 lon2" it answers "azi1 azi2 s12".
QList<QList<double>> geodSolve(const QList<const Ortspaar *> &Paare)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("GeodSolve"));
    if (exe.isEmpty())
        return {};
    QProcess p;
    // Nine decimals keep the rounding of the printed answer far below the tolerances used in the
    // comparison.
    p.start(exe, {QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9")});
    QByteArray eingabe;
    for (const Ortspaar *o : Paare)
        eingabe += QByteArray::number(o->lat1, 'f', 10) + ' ' + QByteArray::number(o->lon1, 'f', 10)
                   + ' ' + QByteArray::number(o->lat2, 'f', 10) + ' '
                   + QByteArray::number(o->lon2, 'f', 10) + '\n';
    p.write(eingabe);
    // End of input tells GeodSolve that no more lines follow; without it the process would keep
    // waiting and waitForFinished would run into its 30 seconds.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QList<QList<double>> r;
    for (const QByteArray &zeile : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = zeile.simplified().split(' ');
        // The newline at the end of the output leaves an empty last piece, which splits into one
        // field and is skipped here.
        if (f.size() == 3)
            r.append({f[0].toDouble(), f[1].toDouble(), f[2].toDouble()});
    }
    return r;
}

double winkelAbstand(double a, double b)
{
    // Folds the difference onto the shorter way round: 359.9 and 0.1 differ by 359.8, which
    // becomes 0.2, and -179 and 181 give 0.
    const double d = std::fmod(std::fabs(a - b), 360);
    return std::min(d, 360 - d);
}

TEST(Geodesy, DistancesAgreeWithGeographicLib)
{
    QList<const Ortspaar *> paare;
    for (const Ortspaar &o : kPaare)
        paare.append(&o);
    const QList<QList<double>> soll = geodSolve(paare);
    // Must stop the test, not just report, because the loop indexes soll by the pair's position.
    ASSERT_EQ(soll.size(), paare.size()) << "GeodSolve (geographiclib-tools) is needed";
    for (int i = 0; i < paare.size(); ++i) {
        const Ortspaar &o = *paare[i];
        const GeodesicResult r = vincentyInverse(o.lat1, o.lon1, o.lat2, o.lon2);
        EXPECT_TRUE(r.converged) << o.name;
        EXPECT_NEAR(r.metres, soll[i][2], 1e-3) << o.name;
        // Two equal points have no direction between them, so the azimuths are compared for a
        // positive distance.
        if (soll[i][2] > 0) {
            EXPECT_LT(winkelAbstand(r.azimuth1, soll[i][0]), 1e-6) << o.name;
            EXPECT_LT(winkelAbstand(r.azimuth2, soll[i][1]), 1e-6) << o.name;
        }
    }
    // From Jerusalem to Bethlehem is a walk of a few hours.
    const GeodesicResult jb = vincentyInverse(31.7767, 35.2345, 31.7054, 35.2024);
    EXPECT_GT(jb.metres, 7000);
    EXPECT_LT(jb.metres, 10000);
}

TEST(Geodesy, NearlyAntipodalPointsFallBackToTheSphere)
{
    // These points lie about 0.58 degrees short of being antipodal, roughly 19,950 km apart on a
    // sphere, hence the wide bounds.
    const GeodesicResult r = vincentyInverse(0, 0, 0.5, 179.7);
    EXPECT_FALSE(r.converged);
    EXPECT_GT(r.metres, 19000000);
    EXPECT_LT(r.metres, 20100000);
}

TEST(Geodesy, GreatCirclePoints)
{
    // Arguments are latitude first, but the points hold longitude in x and latitude in y. Four
    // steps give five points.
    const QList<QPointF> p = greatCirclePoints(0, 0, 0, 90, 4);
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p.first(), QPointF(0, 0));
    EXPECT_EQ(p.last(), QPointF(90, 0));
    EXPECT_NEAR(p[2].x(), 45, 1e-9);
    EXPECT_NEAR(p[2].y(), 0, 1e-9);
    // The great circle from Jerusalem to Rome bends north of the straight line
    // in degrees.
    const QList<QPointF> q = greatCirclePoints(31.7767, 35.2345, 41.9028, 12.4964, 2);
    EXPECT_GT(q[1].y(), (31.7767 + 41.9028) / 2);
    // The same place twice, or too few steps: still both ends.
    EXPECT_EQ(greatCirclePoints(1, 2, 1, 2, 3).size(), 4);
    EXPECT_EQ(greatCirclePoints(1, 2, 3, 4, 0).size(), 2);
}

TEST(Geodesy, DistanceTextUsesAFullStop)
{
    // The default locale is shared by the whole process, so it is kept here and put back at the
    // end. A German locale would write 8,77.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(distanceText(8765.4321), QStringLiteral("8.77 km"));
    EXPECT_EQ(distanceText(999.4), QStringLiteral("999 m"));
    EXPECT_EQ(distanceText(0), QStringLiteral("0 m"));
    QLocale::setDefault(vorher);
}

} // namespace
