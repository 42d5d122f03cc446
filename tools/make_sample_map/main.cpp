// Builds the sample map module beside the sample works: the spatial
// database "Kelvo_0802.sdb" from a GMT export of the shorelines and rivers,
// the place list "Orte.txt" and the map datasets of tools/sample_map.
// Usage: vesk_make_sample_map <shorelines.txt> <rivers.txt> <places.txt>
//        <dataset folder> <target folder>

#include "maps/front/sample_map.h"
#include "maps/sdb/page_cache.h"
#include "platform/safe_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

int fail(const QString &msg)
{
    std::fprintf(stderr, "vesk_make_sample_map: %s\n", qPrintable(msg));
    return 1;
}

bool lesen(const QString &name, QByteArray &data)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    data = f.readAll();
    return true;
}

GmtText gmt(const QString &name, QString &error)
{
    QByteArray text;
    if (!lesen(name, text)) {
        error = name + QStringLiteral(": nicht lesbar");
        return {};
    }
    GmtText t = readGmtText(text);
    if (!t.Error.isEmpty())
        error = name + QStringLiteral(": ") + t.Error;
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return fail(QStringLiteral(
            "usage: <shorelines.txt> <rivers.txt> <places.txt> <dataset folder> <target folder>"));
    QString error;
    const GmtText shore = gmt(a[1], error);
    const GmtText rivers = error.isEmpty() ? gmt(a[2], error) : GmtText{};
    if (!error.isEmpty())
        return fail(error);
    QByteArray orte;
    QList<SampleMapPlace> places;
    if (!lesen(a[3], orte) || !readSamplePlaces(orte, places, error))
        return fail(a[3] + QStringLiteral(": ") + error);
    const QDir ziel(a[5]);
    if (!QDir().mkpath(a[5]))
        return fail(a[5] + QStringLiteral(": kein Ordner"));
    if (platform::replaceFileContent(ziel.filePath(QStringLiteral("Orte.txt")),
                                     samplePlaceList(places))
        != 0)
        return fail(QStringLiteral("Orte.txt kann nicht geschrieben werden"));
    // The datasets in their file form: ANSI lines ended by CR LF.
    for (const QFileInfo &fi : QDir(a[4]).entryInfoList({QStringLiteral("*.map")}, QDir::Files)) {
        QByteArray text;
        if (!lesen(fi.filePath(), text))
            return fail(fi.filePath() + QStringLiteral(": nicht lesbar"));
        text.replace("\r\n", "\n");
        text.replace("\n", "\r\n");
        if (platform::replaceFileContent(ziel.filePath(fi.fileName()), text) != 0)
            return fail(fi.fileName() + QStringLiteral(" kann nicht geschrieben werden"));
    }
    if (!writeSampleMapDatabase(shore, rivers, a[5], error))
        return fail(error);
    std::printf("vesk_make_sample_map: %d shore segments, %d river segments, %d places\n",
                int(shore.Segments.size()), int(rivers.Segments.size()), int(places.size()));
    return 0;
}
