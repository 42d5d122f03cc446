/*
 * Replaces a file's content so that its name leads to either the old content or the complete new
 * one. replaceFileContent writes to a scratch file in the target's folder, syncs it, and only then
 * renames it over the target. The scratch file has no name while it is written where the file
 * system allows that; otherwise a randomly named one is used. Functions here report failure as an
 * errno value with 0 for success, except writeAll, which returns a bool and stores the errno;
 * systemErrorText turns such a number into German text for the user.
 */
#include "platform/safe_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A name beside `target` that nobody uses yet: "." + name + "." + random.
QByteArray scratchName(const QString &folder, const QString &name)
{
    // 64 random bits make at most 13 characters in base 36. A clash is unlikely but possible,
    // which is why the callers retry on EEXIST.
    const quint64 r = QRandomGenerator::system()->generate64();
    return QFile::encodeName(folder + QStringLiteral("/.") + name + QLatin1Char('.')
                             + QString::number(r, 36));
}

// Gives the unnamed file `fd` the unused name `*name` beside the target.
int nameUnnamedFile(int fd, const QString &folder, const QString &name, QByteArray *scratch)
{
    // The /proc entry is a link to the open file, so linkat must follow it to give the file itself
    // a name. linkat never replaces an existing name, so the result is a scratch name and the
    // rename onto the target comes later.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *scratch = scratchName(folder, name);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, scratch->constData(), AT_SYMLINK_FOLLOW)
            == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// A new named file beside the target, for file systems without unnamed ones.
int createNamedFile(const QString &folder, const QString &name, QByteArray *scratch, int *fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *scratch = scratchName(folder, name);
        *fd = ::open(scratch->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0666);
        if (*fd >= 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

} // namespace

QString systemErrorText(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("Der Datenträger ist voll (kein Speicherplatz mehr frei)");
    case EDQUOT:
        return QStringLiteral("Der zugeteilte Speicherplatz auf dem Datenträger ist erschöpft");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß");
    case ENOENT:
        return QStringLiteral("Datei oder Ordner nicht vorhanden");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    default:
        break;
    }
    char buf[256];
    // This form of strerror_r returns the text and may leave buf unused, so only the returned
    // pointer counts.
    const char *text = ::strerror_r(errnum, buf, sizeof buf);
    return QString::fromLocal8Bit(text) + QStringLiteral(" (") + QString::number(errnum)
           + QLatin1Char(')');
}

QString fileErrorText(const QString &file, int errnum)
{
    return file + QStringLiteral(": ") + systemErrorText(errnum);
}

// Carries on after short writes and interrupting signals. *errnum is set only on failure, so
// callers start it at 0.
bool writeAll(int fd, const char *data, qsizetype size, int *errnum)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing is reported as a full disk; retrying it could loop forever.
        if (n <= 0) {
            *errnum = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

int makeFolders(const QString &folder)
{
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    // Each round adds one level: "a/b" tries "./a", then "./a/b". An empty folder text makes
    // nothing and returns 0.
    QString path = folder.startsWith(u'/') ? QString() : QStringLiteral(".");
    for (const QString &part : parts) {
        path += u'/' + part;
        const QByteArray name = QFile::encodeName(path);
        if (::mkdir(name.constData(), 0777) == 0)
            continue;
        const int err = errno;
        struct stat st;
        // Creating first and looking afterwards copes with another process making the same folder
        // meanwhile. stat follows links, so a link to a folder is accepted, while a plain file in
        // the way gives ENOTDIR.
        if (err == EEXIST && ::stat(name.constData(), &st) == 0)
            if (S_ISDIR(st.st_mode))
                continue;
        return err == EEXIST ? ENOTDIR : err;
    }
    return 0;
}

// Really writes and syncs one byte, so a full disk or used-up quota can show up as well as missing
// rights.
int probeWritable(const QString &folder)
{
    QByteArray scratch;
    int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        // These three errors mean that unnamed files are not supported here, so a named one is
        // tried. Others, such as EACCES, are the answer.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
        if (const int err = createNamedFile(folder, QStringLiteral("probe"), &scratch, &fd))
            return err;
    }
    int err = 0;
    writeAll(fd, "x", 1, &err);
    if (!err && ::fdatasync(fd) != 0)
        err = errno;
    ::close(fd);
    if (!scratch.isEmpty())
        ::unlink(scratch.constData());
    return err;
}

int replaceFileContent(const QString &path, QByteArrayView bytes, const ReplaceFileOptions &options)
{
    if (path.isEmpty())
        return ENOENT;
    QString target = path;
    const QFileInfo given(path);
    // Renaming over a link would replace the link, so its final target is written instead. A
    // dangling link resolves to nothing and is itself replaced.
    if (given.isSymLink()) {
        const QString resolved = given.canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    const QByteArray targetName = QFile::encodeName(target);

    // The caller's mode wins, then that of the existing regular file. With neither, the file keeps
    // 0666 reduced by the umask.
    std::optional<mode_t> mode = options.mode;
    struct stat old;
    if (!mode && ::stat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;

    // An unnamed file first: nothing is left behind if the program dies.
    if (options.created)
        *options.created = false;
    QByteArray scratch;
    bool unnamed = true;
    int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
        unnamed = false;
        if (const int err = createNamedFile(folder, name, &scratch, &fd))
            return err;
    }
    // Lets the caller tell a folder that refused a new file from a failure in a later step.
    if (options.created)
        *options.created = true;
    int err = 0;
    // Set explicitly because fchmod, unlike the mode given to open, is not reduced by the umask.
    if (mode && ::fchmod(fd, *mode) != 0)
        err = errno;
    if (!err)
        writeAll(fd, bytes.data(), bytes.size(), &err);
    // The data must reach the disk before the rename; otherwise a power failure could leave the
    // target's name on an incomplete file.
    if (!err && ::fdatasync(fd) != 0)
        err = errno;
    if (!err && unnamed)
        err = nameUnnamedFile(fd, folder, name, &scratch);
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err) {
        // Runs when the new content is complete and the old file still stands under its name, the
        // last moment to use it.
        if (options.beforeReplace)
            options.beforeReplace();
        // Scratch file and target share a folder, so the rename is a single step: a reader opening
        // the path gets the old file or the new one.
        if (::rename(scratch.constData(), targetName.constData()) != 0)
            err = errno;
    }
    if (err && !scratch.isEmpty())
        ::unlink(scratch.constData());
    return err;
}

} // namespace platform
