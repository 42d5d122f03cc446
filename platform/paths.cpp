/*
 * Finds and lists files whose names were written for a case-blind file system with "\" as
 * separator. findPathCaseInsensitive walks a path component by component and takes the spelling
 * found on disk. findEntries splits a pattern into folder and mask and passes them to listFolder,
 * which resolves the folder the same way, filters with matchesMask and sorts. The functions keep
 * no state, so each call looks at the disk afresh.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <utility>

namespace platform {

namespace {

// lstat does not follow links, so a symbolic link counts as an entry even when its target is
// missing.
bool entryExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The name in `folder` equal to `name` ignoring case; the exact name wins,
// else the first in sorted order so that the choice does not depend on the
// order of the directory.
QString matchInFolder(const QString &folder, const QString &name)
{
    if (entryExists(folder + u'/' + name))
        return name;
    QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

// Names equal apart from case are ordered by their exact text, "README" before "readme", so the
// result does not depend on directory order.
bool lessNoCase(const QFileInfo &a, const QFileInfo &b)
{
    const int c = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.fileName() < b.fileName();
}

QChar fold(QChar c) { return c.toCaseFolded(); }

bool matchWildcards(QStringView name, QStringView mask)
{
    // Iterative match with one backtrack point per "*": linear in practice,
    // never exponential.
    qsizetype n = 0, m = 0;
    // starMask is the place of the last "*" in the mask, starName the first character it has not
    // swallowed. With "abcbd" against "*bd", the "b" at 1 fits but "c" fails on "d"; the star then
    // swallows one more character and the retry starts at 2. The match succeeds from 3.
    qsizetype starMask = -1, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || fold(mask[m]) == fold(name[n]))) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the mask match an empty run.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

} // namespace

QString normalizeSeparators(QString path)
{
    path.replace(u'\\', u'/');
    return path;
}

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString folderPath(QString path)
{
    return withoutTrailingSlash(normalizeSeparators(std::move(path)));
}

QString findPathCaseInsensitive(const QString &path)
{
    if (path.isEmpty())
        return {};
    // The untouched path goes first, so a file whose real name contains "\" is still found.
    if (entryExists(path))
        return path;
    const QString norm = normalizeSeparators(path);
    if (norm != path && entryExists(norm))
        return norm;

    const bool absolute = norm.startsWith(u'/');
    const QStringList parts = norm.split(u'/', Qt::SkipEmptyParts);
    // current is the folder to search, result the path handed back. For "DATA\Pic.bmp" with
    // data/pic.bmp on disk, current goes from "." to "./data" to "./data/pic.bmp", while result
    // becomes "data/pic.bmp" and stays relative without a "./" in front.
    QString current = absolute ? QString() : QStringLiteral(".");
    QString result = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        QString found;
        if (part == u"." || part == u"..")
            found = part;
        else
            found = matchInFolder(current.isEmpty() ? QStringLiteral("/") : current, part);
        if (found.isEmpty())
            return {};
        current = (current == u"/" ? QString() : current) + u'/' + found;
        if (!result.isEmpty() && !result.endsWith(u'/'))
            result += u'/';
        result += found;
    }
    if (result.isEmpty())
        return absolute ? QStringLiteral("/") : QStringLiteral(".");
    return result;
}

bool existsCaseInsensitive(const QString &path) { return !findPathCaseInsensitive(path).isEmpty(); }

bool hasWildcards(QStringView text) { return text.contains(u'*') || text.contains(u'?'); }

bool matchesMask(QStringView fileName, QStringView mask)
{
    if (mask.isEmpty())
        return true;
    if (matchWildcards(fileName, mask))
        return true;
    // "name.*" also finds "name", as on the original platform.
    if (mask.endsWith(u".*") && !fileName.contains(u'.'))
        return matchWildcards(fileName, mask.first(mask.size() - 2));
    return false;
}

QFileInfoList listFolder(const QString &folder, QStringView mask, EntryKinds kinds)
{
    const QString where = findPathCaseInsensitive(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (where.isEmpty())
        return {};
    QDir::Filters filters = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (static_cast<uint8_t>(kinds) & static_cast<uint8_t>(EntryKinds::Files))
        filters |= QDir::Files;
    if (static_cast<uint8_t>(kinds) & static_cast<uint8_t>(EntryKinds::Folders))
        filters |= QDir::Dirs;
    QDir dir(where);
    if (!dir.exists())
        return {};
    QFileInfoList out;
    // The mask is not given to QDir, because its own name filters lack the rule for ".*" in
    // matchesMask.
    const QFileInfoList all = dir.entryInfoList(filters, QDir::NoSort);
    for (const QFileInfo &fi : all) {
        if (matchesMask(fi.fileName(), mask))
            out.append(fi);
    }
    std::sort(out.begin(), out.end(), lessNoCase);
    return out;
}

QFileInfoList findEntries(const QString &pattern, EntryKinds kinds)
{
    const QString norm = normalizeSeparators(pattern);
    const qsizetype slash = norm.lastIndexOf(u'/');
    if (slash < 0)
        return listFolder(QStringLiteral("."), norm, kinds);
    // For "/x*" the part before the slash is empty, which listFolder would read as the current
    // folder, so the root is named outright. A pattern ending in "/" leaves an empty mask and
    // lists the whole folder.
    const QString folder = slash == 0 ? QStringLiteral("/") : norm.left(slash);
    return listFolder(folder, QStringView(norm).mid(slash + 1), kinds);
}

} // namespace platform
