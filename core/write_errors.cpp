/*
 * Both functions end in SetzeDateiFehler; they differ in where the reason comes from. The first
 * probes the folder for it, the second takes the number that the failed replacement returned.
 */
#include "core/write_errors.h"

#include "platform/safe_file.h"

#include <QFileInfo>

void setWriteError(int32_t Nr, const QString &Datei, const QString &path)
{
    const QString ordner = QFileInfo(path.isEmpty() ? Datei : path).absolutePath();
    SetzeDateiFehler(Nr, Datei, platform::probeWritable(ordner));
}

bool writeFileSettingError(const QString &path, QByteArrayView bytes, int32_t Nr,
                           int32_t NrNotCreated, const QString &shownName)
{
    // Starts as true, so a failure that leaves the flag untouched is reported as Nr.
    bool angelegt = true;
    platform::ReplaceFileOptions options;
    options.created = &angelegt;
    const int fehler = platform::replaceFileContent(path, bytes, options);
    if (fehler == 0)
        return true;
    SetzeDateiFehler(angelegt ? Nr : NrNotCreated, shownName.isEmpty() ? path : shownName, fehler);
    return false;
}
