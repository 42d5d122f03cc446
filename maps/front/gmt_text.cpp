/*
 * Parses text line by line into segments of longitude and latitude points. A line starting with
 * ">" opens a segment, blank lines and "#" lines are skipped, and any other line must begin with
 * two numbers in range. The first bad line or surplus point ends the reading; the result then
 * holds the error together with the segments read so far.
 */
#include "maps/front/gmt_text.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// A decimal number in the C form, whatever the locale.
bool zahl(const QByteArray &Feld, double &Wert)
{
    if (Feld.isEmpty() || Feld.size() > 64)
        return false;
    const std::string s = Feld.toStdString();
    // Keeps out forms that strtod would accept, such as "inf", "nan" and hexadecimal numbers.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+'
              || c == 'e' || c == 'E'))
            return false;
    char *ende = nullptr;
    Wert = std::strtod(s.c_str(), &ende);
    // The whole field must be used up: "1-2" passes the character check but strtod stops after the
    // 1. "1e999" overflows to infinity and is refused.
    return ende == s.c_str() + s.size() && std::isfinite(Wert);
}

} // namespace

GmtText readGmtText(const QByteArray &Text, qsizetype MaxPoints)
{
    GmtText r;
    qsizetype punkte = 0;
    int zeileNr = 0;
    static const QRegularExpression level(QStringLiteral("Level\\s+(\\d+)"));
    for (QByteArray zeile : Text.split('\n')) {
        // Skipped lines count too, so the number in an error message matches the line in the text.
        ++zeileNr;
        zeile = zeile.trimmed();
        if (zeile.isEmpty() || zeile.startsWith('#'))
            continue;
        if (zeile.startsWith('>')) {
            GmtSegment s;
            s.Header = QString::fromUtf8(zeile.mid(1)).trimmed();
            const QRegularExpressionMatch m = level.match(s.Header);
            if (m.hasMatch())
                s.Level = std::min(m.captured(1).toInt(), 99);
            r.Segments.append(s);
            continue;
        }
        // Blanks or tabs separate the fields; commas only in a line without them.
        QByteArray felder = zeile.simplified();
        // "12.5,48.1" becomes two fields, but "12.5, 48.1" contains a blank, so its first field
        // keeps the comma and is refused.
        if (!felder.contains(' '))
            felder.replace(',', ' ');
        const QList<QByteArray> f = felder.split(' ');
        double lon = 0, lat = 0;
        if (f.size() < 2 || !zahl(f[0], lon) || !zahl(f[1], lat) || std::fabs(lon) > 180
            || std::fabs(lat) > 90) {
            r.Error = QStringLiteral("Zeile %1: kein Punkt: %2")
                          .arg(zeileNr)
                          .arg(QString::fromUtf8(zeile.left(80)));
            return r;
        }
        // The limit applies to all segments together, and the check comes before the point is
        // stored.
        if (++punkte > MaxPoints) {
            r.Error = QStringLiteral("Zeile %1: mehr als %2 Punkte").arg(zeileNr).arg(MaxPoints);
            return r;
        }
        // Points before any header form a segment of their own.
        if (r.Segments.isEmpty())
            r.Segments.append(GmtSegment{});
        r.Segments.last().Points.append(QPointF(lon, lat));
    }
    return r;
}
