/*
 * Hands a file, folder or URL to the desktop's opener program, or starts the file itself when it
 * is executable. openFolder leads into openWithDesktop, which sorts out URLs first, then resolves
 * a path ignoring case and makes it absolute. The opener's name is shared state behind a mutex and
 * is read anew for each opening, so a change takes effect at the next one.
 */
#include "platform/desktop.h"

#include "platform/paths.h"
#include "platform/process.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace platform {

namespace {

QMutex openerLock;
QString openerProgram;

} // namespace

QString desktopOpener()
{
    QMutexLocker lock(&openerLock);
    return openerProgram.isEmpty() ? QStringLiteral("xdg-open") : openerProgram;
}

void setDesktopOpener(const QString &program)
{
    QMutexLocker lock(&openerLock);
    openerProgram = program;
}

bool looksLikeUrl(const QString &text)
{
    const qsizetype colon = text.indexOf(u':');
    // Covers both a missing colon (-1) and a drive letter, whose colon stands at index 1.
    if (colon < 2)
        return false;
    if (!text[0].isLetter())
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = text[i];
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.') || c.unicode() > 127)
            return false;
    }
    return true;
}

bool openWithDesktop(const QString &target, const QStringList &arguments)
{
    if (target.isEmpty())
        return false;
    QString what;
    // Tested before any path work, since swapping separators or making the text absolute would
    // spoil a URL.
    if (looksLikeUrl(target)) {
        what = target;
    } else {
        QString path = normalizeSeparators(target);
        const QString found = findPathCaseInsensitive(path);
        if (!found.isEmpty())
            path = found;
        // Absolute, so that a name beginning with "-" is never an option.
        path = QFileInfo(path).absoluteFilePath();
        if (isExecutableFile(path))
            return startProcess(path, arguments);
        what = path;
    }
    return startProcess(desktopOpener(), {what});
}

bool openFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    return openWithDesktop(QDir(normalizeSeparators(folder)).absolutePath());
}

} // namespace platform
