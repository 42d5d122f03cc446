#include "uninstaller/deinstall_ops.h"

#include "core/single_instance.h"
#include "platform/settings_store.h"
#include "platform/special_folders.h"
#include "platform/paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::filesystem::path fsPath(const QString &p) { return std::filesystem::path(QFile::encodeName(p).toStdString()); }

// A process that has ended, or is only waiting to be reaped, counts as gone.
bool processGone(int64_t id)
{
    if (::kill(pid_t(id), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() && text.at(close + 2) == 'Z';
}

bool waitGone(int64_t id, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!processGone(id)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

bool DeinstallFileExists(const QString &Datei)
{
    if (Datei.isEmpty())
        return false;
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(fsPath(Datei), ec);
    if (ec || !std::filesystem::exists(st))
        return false;
    if (std::filesystem::is_symlink(st))
        return !QFileInfo(Datei).isDir();
    return !std::filesystem::is_directory(st);
}

bool DeinstallDirExists(const QString &Ordner)
{
    return !Ordner.isEmpty() && QFileInfo(Ordner).isDir();
}

void TSystemDeinstallOps::DeleteFile(const QString &Datei)
{
    const auto p = fsPath(Datei);
    std::error_code ec;
    // Only a file itself gets write permission, never the target of a link.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(p, ec)))
        std::filesystem::permissions(p, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove(p, ec);
}

void TSystemDeinstallOps::DeleteDir(const QString &Ordner)
{
    std::error_code ec;
    // A link in place of the folder goes as a link; remove_all follows no
    // link inside, but a trailing "/" would make it enter the linked folder.
    std::filesystem::remove_all(fsPath(platform::withoutTrailingSlash(Ordner)), ec);
}

// There are no component servers on this platform, and nothing of ours
// registers one in the settings store: the protocol line is all that remains.
void TSystemDeinstallOps::UnregisterServer(const QString &) {}

bool TSystemDeinstallOps::OpenUninstallKey()
{
    return platform::SettingsStore::user().createKey(QString::fromLatin1(kUninstallKey));
}

void TSystemDeinstallOps::DeleteUninstallEntry(const QString &Name)
{
    platform::SettingsStore::user().deleteKey(QString::fromLatin1(kUninstallKey) + u'/' + Name);
}

QString TSystemDeinstallOps::StartMenuFolder()
{
    return platform::specialFolder(platform::SpecialFolder::Programs);
}

QString TSystemDeinstallOps::DesktopFolder()
{
    return platform::specialFolder(platform::SpecialFolder::Desktop);
}

// The main program listens on its single-instance channel while it runs and
// answers the empty probe with -1.
bool TSystemDeinstallOps::FindWindowTavro()
{
    const std::optional<int32_t> answer = SendParamToRunningInstance(QString(), 1000);
    return answer && *answer == -1;
}

int64_t TSystemDeinstallOps::FindProcessIdByExeName(const QString &Text)
{
    return ::FindProcessIdByExeName(Text);
}

void TSystemDeinstallOps::KillProcess(int64_t Id) { ::KillProcess(Id); }

// A running program file may be unlinked here, so no helper has to wait for
// the process to end; and no command line ever goes to a shell.
void TSystemDeinstallOps::DeleteOwnProgramAndExit(const QString &Datei)
{
    if (!Datei.isEmpty())
        QFile::remove(Datei);
    std::fflush(nullptr);
    std::_Exit(0);
}

int64_t FindProcessIdByExeName(const QString &Text, const QString &ProcRoot)
{
    const uid_t self = ::getuid();
    QDir root(ProcRoot);
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::vector<int64_t> ids;
    for (const QString &e : entries) {
        bool ok = false;
        const int64_t id = e.toLongLong(&ok);
        if (ok && id > 0)
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    int64_t found = 0;
    for (int64_t id : ids) {
        const QString folder = ProcRoot + u'/' + QString::number(id);
        struct stat st {};
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || st.st_uid != self)
            continue;
        // The link's target names the program file; " (deleted)" follows a
        // replaced one.
        QString target = QFile::symLinkTarget(folder + QStringLiteral("/exe"));
        if (target.endsWith(QLatin1String(" (deleted)")))
            target.chop(10);
        if (QFileInfo(target).fileName().contains(Text, Qt::CaseSensitive))
            found = id;
    }
    return found;
}

void KillProcess(int64_t Id, int GraceMs)
{
    if (Id <= 0 || Id == int64_t(::getpid()))
        return;
    if (::kill(pid_t(Id), SIGTERM) != 0)
        return;
    if (!waitGone(Id, GraceMs))
        ::kill(pid_t(Id), SIGKILL);
}
