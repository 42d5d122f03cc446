#include "platform/special_folders.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstdlib>
#include <ftw.h>
#include <map>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString homeFolder() { return withoutTrailingSlash(QDir::homePath()); }

// An XDG base-directory variable; relative values are invalid and ignored.
QString xdgBase(const char *variable, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (value.startsWith(u'/'))
        return withoutTrailingSlash(value);
    return homeFolder() + u'/' + fallbackBelowHome;
}

QString configFolder() { return xdgBase("XDG_CONFIG_HOME", QStringLiteral(".config")); }

QString dataFolder() { return xdgBase("XDG_DATA_HOME", QStringLiteral(".local/share")); }

// One entry of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Dokumente". Only
// "$HOME/..." and absolute paths are valid there; a value that is the home
// folder itself means "not set".
QString userDir(const char *key, const QString &fallbackBelowHome)
{
    const QString home = homeFolder();
    QFile file(configFolder() + QStringLiteral("/user-dirs.dirs"));
    QString found;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString wanted = QString::fromLatin1(key);
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith(u'#'))
                continue;
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0 || line.left(eq).trimmed() != wanted)
                continue;
            QString value = line.mid(eq + 1).trimmed();
            if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                value = value.mid(1, value.size() - 2);
            if (value.startsWith(QStringLiteral("$HOME")))
                value = home + value.mid(5);
            if (!value.startsWith(u'/'))
                continue;
            found = withoutTrailingSlash(value);
        }
    }
    if (found.isEmpty() || found == home)
        return home + u'/' + fallbackBelowHome;
    return found;
}

// True when `folder` is a folder (not a link) of the user that nobody else
// may enter; nothing is created or changed.
bool isPrivateOwnFolder(const QString &folder)
{
    struct stat st;
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &st) == 0
           && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR when it is ours and private; empty otherwise.
QString ownRuntimeFolder()
{
    const QString value = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (value.startsWith(u'/') && isPrivateOwnFolder(value))
        return withoutTrailingSlash(value);
    return {};
}

QString sharedTempFolder() { return withoutTrailingSlash(QDir::tempPath()); }

// "Tavro-<uid>" in the shared temporary folder, when it is ours and private
// or could be made so by creating it. A folder of that name made by someone
// else, or left open to others, is never used nor changed: another user may
// have put links into it.
QString fixedTempFolder()
{
    const QString folder = sharedTempFolder() + QStringLiteral("/Tavro-")
                           + QString::number(::geteuid());
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateOwnFolder(folder) ? folder : QString();
}

// Folders made with a unique name in this run; removed at the end of it.
std::mutex uniqueFoldersMutex;
std::map<QString, QString> &uniqueFolders()
{
    static std::map<QString, QString> folders;
    return folders;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    ::remove(path);
    return 0;
}

void removeUniqueFolders()
{
    std::lock_guard<std::mutex> lock(uniqueFoldersMutex);
    for (const auto &entry : uniqueFolders())
        ::nftw(QFile::encodeName(entry.second).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    uniqueFolders().clear();
}

// A folder of this run with a unique name and owner-only rights in the
// shared temporary folder, made once per temporary folder.
QString uniqueTempFolder()
{
    const QString base = sharedTempFolder();
    std::lock_guard<std::mutex> lock(uniqueFoldersMutex);
    auto &folders = uniqueFolders();
    const auto found = folders.find(base);
    if (found != folders.end() && isPrivateOwnFolder(found->second))
        return found->second;
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("/Tavro-")
                                           + QString::number(::geteuid())
                                           + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return {};
    const QString folder = QFile::decodeName(pattern);
    if (!isPrivateOwnFolder(folder))
        return {};
    static const bool removalRegistered = [] {
        std::atexit(removeUniqueFolders);
        return true;
    }();
    (void)removalRegistered;
    folders[base] = folder;
    return folder;
}

// The folder of the single-instance socket when there is no private runtime
// folder: the fixed temporary folder when it is sound, else one in the
// user's cache folder (a fixed name that only the user can make).
QString socketFolder()
{
    const QString fixed = fixedTempFolder();
    if (!fixed.isEmpty())
        return fixed;
    const QString cache = xdgBase("XDG_CACHE_HOME", QStringLiteral(".cache"));
    if (!QDir().mkpath(cache))
        return {};
    const QString folder = cache + QStringLiteral("/Tavro-") + QString::number(::geteuid());
    return ensurePrivateFolder(folder) ? folder : QString();
}

QString runtimeFolder()
{
    const QString own = ownRuntimeFolder();
    return own.isEmpty() ? socketFolder() : own;
}

} // namespace

QString specialFolder(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::AppData:
    case SpecialFolder::LocalAppData:
        return dataFolder();
    case SpecialFolder::Config:
        return configFolder();
    case SpecialFolder::Cache:
        return xdgBase("XDG_CACHE_HOME", QStringLiteral(".cache"));
    case SpecialFolder::Documents:
        return userDir("XDG_DOCUMENTS_DIR", QStringLiteral("Documents"));
    case SpecialFolder::Desktop:
        return userDir("XDG_DESKTOP_DIR", QStringLiteral("Desktop"));
    case SpecialFolder::Temp:
        return sharedTempFolder();
    case SpecialFolder::Fonts:
        return dataFolder() + QStringLiteral("/fonts");
    case SpecialFolder::Programs:
        return dataFolder() + QStringLiteral("/applications");
    case SpecialFolder::Home:
        return homeFolder();
    case SpecialFolder::Runtime:
        return runtimeFolder();
    }
    return {};
}

bool ensurePrivateFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Open without following a link, then check what was opened, so that a
    // folder swapped in between cannot pass the test.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

QString privateTempFolder()
{
    const QString runtime = ownRuntimeFolder();
    if (!runtime.isEmpty()) {
        const QString folder = runtime + QStringLiteral("/Tavro");
        if (ensurePrivateFolder(folder))
            return folder;
    }
    const QString fixed = fixedTempFolder();
    return fixed.isEmpty() ? uniqueTempFolder() : fixed;
}

} // namespace platform
