#include "maps/front/gmt_text.h"
#include "maps/front/sample_map.h"

#include <cmath>
#include <cstdlib>

// Any text must read without harm into segments of points on the globe, or
// into an error; the same for the place list of the sample map.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const GmtText t = readGmtText(bytes, 100000);
    qsizetype punkte = 0;
    for (const GmtSegment &s : t.Segments)
        for (const QPointF &p : s.Points) {
            if (!(std::fabs(p.x()) <= 180 && std::fabs(p.y()) <= 90))
                std::abort();
            ++punkte;
        }
    if (punkte > 100000)
        std::abort();
    QList<SampleMapPlace> orte;
    QString fehler;
    if (readSamplePlaces(bytes, orte, fehler))
        (void)samplePlaceList(orte);
    else if (fehler.isEmpty())
        std::abort();
    return 0;
}
