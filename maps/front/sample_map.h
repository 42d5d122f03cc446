#pragma once
// The sample map module: a spatial database "Kelvo_0802.sdb" with the
// coastlines, lakes and rivers of a GMT shoreline export, the place list
// "Orte.txt" and the map datasets, written by the project's own engine.

#include "maps/front/gmt_text.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SampleMapPlace {
    int32_t Id = 0;
    double Long = 0, Lat = 0;
    QString Name;    // the biblical name
    QString Ancient; // the ancient one
};

// "id<TAB>longitude<TAB>latitude<TAB>biblical name<TAB>ancient name" lines
// (UTF-8, "#" comments); false with the error for a line that is no place.
bool readSamplePlaces(const QByteArray &Text, QList<SampleMapPlace> &Places, QString &Error);

// The place list in its file form (ANSI, TAB-separated, CR LF).
QByteArray samplePlaceList(const QList<SampleMapPlace> &Places);

// Writes "Kelvo_0802.sdb" into the folder: layers "Küste" (level 1 lines),
// "Seen" (level 2 and above, filled) and "Flüsse" (the river lines), each
// with its presenter. The file is built beside and renamed over the old
// one; false with the error when that fails.
bool writeSampleMapDatabase(const GmtText &Shore, const GmtText &Rivers, const QString &Folder,
                            QString &Error);
