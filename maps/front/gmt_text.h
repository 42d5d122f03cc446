#pragma once
// GMT's multi-segment text (as "gmt coast -M -W" writes it): segments that
// begin with a ">" header line, then one "longitude latitude" pair a line in
// decimal degrees with "." as decimal separator; "#" lines are comments.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

struct GmtSegment {
    QString Header;
    // The shoreline level of the header ("Level 2": lakes), 0 when none.
    int Level = 0;
    QList<QPointF> Points; // x longitude, y latitude
};

struct GmtText {
    QList<GmtSegment> Segments;
    // Empty when the text was read; else what is wrong and where.
    QString Error;
};

// Reads the text; a line that is no pair of numbers within ±180/±90, or more
// points than the limit, ends the reading with an error.
GmtText readGmtText(const QByteArray &Text, qsizetype MaxPoints = 5000000);
