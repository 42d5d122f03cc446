/*
 * Provides file, folder, process and INI helpers on top of Qt and the platform layer. Failures of
 * the file system come back as return values, so callers must check them. Whole-file writes and
 * copies go through QSaveFile, which replaces the target only on commit. The recursive searches
 * share one set of visited folders per walk, and file times are compared as days since 1899-12-30.
 * Command lines are split into program and arguments by the platform layer before a process is
 * started.
 */
#include "core/file_utils.h"

#include "core/code_pages.h"
#include "core/ini_engine.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/special_folders.h"
#include "platform/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kCopyBlock = 32 * 1024;

// QSaveFile collects the data in a temporary file, so a failed write leaves an existing target as
// it was. Size 0 is valid and produces an empty file.
bool writeWholeFile(const QString &fileName, const char *data, qint64 size)
{
    if (fileName.isEmpty() || size < 0)
        return false;
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (size > 0 && out.write(data, size) != size) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

// canonicalFilePath is empty for a path that does not exist, such as a dangling link. The absolute
// path then serves as the key, so that such entries do not all share the empty one.
QString canonicalOrAbsolute(const QString &path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// Subfolders of `folder` to descend into: names not beginning with '.', each
// folder once, so that a link back up the tree cannot loop; linked folders
// only when `intoLinkedFolders`.
QStringList subfoldersToVisit(const QString &folder, QSet<QString> &visited,
                              bool intoLinkedFolders = true)
{
    QStringList out;
    const QFileInfoList dirs = platform::listFolder(folder, u"*", platform::EntryKinds::Folders);
    for (const QFileInfo &fi : dirs) {
        if (fi.fileName().startsWith(u'.') || (!intoLinkedFolders && fi.isSymLink()))
            continue;
        // The resolved path is the key, so a folder and a link to it count as one and whichever is
        // listed first is visited. The set must be the same one throughout a walk.
        const QString key = canonicalOrAbsolute(fi.filePath());
        if (visited.contains(key))
            continue;
        visited.insert(key);
        out.append(fi.fileName());
    }
    return out;
}

// Keeps the root from getting a double slash and an empty folder from turning a relative name into
// an absolute one.
QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Lists the files of a folder before those of its subfolders. The mask applies to file names only,
// so subfolders are entered whatever they are called.
void findFilesIn(const QString &folder, const QString &mask, QStringList &list,
                 QSet<QString> &visited, bool intoLinkedFolders)
{
    const QFileInfoList files = platform::listFolder(folder, mask, platform::EntryKinds::Files);
    for (const QFileInfo &fi : files)
        list.append(joinPath(folder, fi.fileName()));
    for (const QString &sub : subfoldersToVisit(folder, visited, intoLinkedFolders))
        findFilesIn(joinPath(folder, sub), mask, list, visited, intoLinkedFolders);
}

// Returns the latest modification time among the matches, or 0 when there are none.
double newestOfMask(const QString &mask, bool recursive, QSet<QString> &visited)
{
    double newest = 0;
    const QFileInfoList entries = platform::findEntries(mask);
    for (const QFileInfo &fi : entries)
        newest = std::max(newest, dateTimeToDays(fi.lastModified()));
    if (recursive && platform::hasWildcards(mask)) {
        const qsizetype slash = mask.lastIndexOf(u'/');
        const QString folder = slash < 0 ? QStringLiteral(".")
                                         : (slash == 0 ? QStringLiteral("/") : mask.left(slash));
        const QString namePart = mask.mid(slash + 1);
        for (const QString &sub : subfoldersToVisit(folder, visited))
            newest = std::max(newest,
                              newestOfMask(joinPath(folder, sub) + u'/' + namePart, true, visited));
    }
    return newest;
}

// Arguments held as one text, split by the same rules as a command line.
QStringList splitParameters(const QString &parameters)
{
    // The leading "x" stands in for the program name, so the first real argument is not treated as
    // one. It is dropped again afterwards.
    QStringList parts = platform::splitCommandLine(QStringLiteral("x ") + parameters);
    parts.removeFirst();
    return parts;
}

// Tries the exact name first, then any spelling that differs only in case, and last the folder
// names below. A real variable therefore overrides a fallback. `found` tells a variable that is
// set but empty from one that does not exist.
QString environmentValue(const QString &name, bool &found)
{
    const QByteArray exact = name.toLocal8Bit();
    if (qEnvironmentVariableIsSet(exact.constData())) {
        found = true;
        return qEnvironmentVariable(exact.constData());
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &key : env.keys()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            found = true;
            return env.value(key);
        }
    }
    // Settings written on the original platform name its folders this way.
    using platform::SpecialFolder;
    static const struct {
        const char *name;
        SpecialFolder folder;
    } fallbacks[] = {
        {"APPDATA", SpecialFolder::AppData},  {"LOCALAPPDATA", SpecialFolder::LocalAppData},
        {"USERPROFILE", SpecialFolder::Home}, {"HOMEPATH", SpecialFolder::Home},
        {"TEMP", SpecialFolder::Temp},        {"TMP", SpecialFolder::Temp},
    };
    for (const auto &f : fallbacks) {
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) {
            const QString value = platform::specialFolder(f.folder);
            found = !value.isEmpty();
            return value;
        }
    }
    found = false;
    return {};
}

// Accepts the running executable itself, compared by resolved path so that links count, or an
// existing file with one of the program's names, with or without ".exe" and in either case.
bool isOurProgramFile(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty() && fi.canonicalFilePath() == self)
        return true;
    QString base = fi.fileName().toLower();
    if (base.endsWith(QStringLiteral(".exe")))
        base.chop(4);
    return base == u"veskmain" || base == u"deinstall" || base == u"norvex";
}

} // namespace

// --- Files and folders ------------------------------------------------------

bool WriteStringToFile(const QString &fileName, const QString &text)
{
    // Empty text reports success without touching the disk: no file is created, and an existing
    // one keeps its contents.
    if (text.isEmpty())
        return true;
    const QByteArray bytes = unicodeToAnsi(text);
    return writeWholeFile(fileName, bytes.constData(), bytes.size());
}

bool WriteBufferToFile(const QString &fileName, const void *buffer, int64_t count)
{
    // A null buffer is allowed only with count 0, which writes an empty file; writeWholeFile
    // refuses a negative count.
    if (count > 0 && !buffer)
        return false;
    return writeWholeFile(fileName, static_cast<const char *>(buffer), count);
}

// Packs the local modification time in the DOS format: date in the upper 16 bits, time in the
// lower, seconds halved. For 2024-03-05 14:30:10 the date is 44 * 512 + 3 * 32 + 5 = 22629 and the
// time 14 * 2048 + 30 * 32 + 5 = 29637. From 2044 on the top bit is set and the result is
// negative, so test for -1 rather than for below zero.
int32_t GetFileAge(const QString &fileName)
{
    const QFileInfo fi(fileName);
    if (fileName.isEmpty() || !fi.exists())
        return -1;
    QDateTime dt = fi.lastModified();
    QDate d = dt.date();
    QTime t = dt.time();
    // The year has seven bits counted from 1980, so times outside 1980 to 2107 are moved to the
    // nearest end of that range.
    if (d.year() < 1980) {
        d = QDate(1980, 1, 1);
        t = QTime(0, 0);
    } else if (d.year() > 2107) {
        d = QDate(2107, 12, 31);
        t = QTime(23, 59, 58);
    }
    const uint32_t date = uint32_t(d.year() - 1980) << 9 | uint32_t(d.month()) << 5
                          | uint32_t(d.day());
    const uint32_t time = uint32_t(t.hour()) << 11 | uint32_t(t.minute()) << 5
                          | uint32_t(t.second() / 2);
    return int32_t(date << 16 | time);
}

double NewestFileDateOfMask(const QString &mask, bool recursive)
{
    QSet<QString> visited;
    return newestOfMask(platform::normalizeSeparators(mask), recursive, visited);
}

// Takes several masks separated by '|' and skips blank ones. Each mask gets its own visited set,
// so overlapping masks may scan a folder again, which cannot change a maximum.
double NewestFileDate(const QString &masks, bool recursive)
{
    double newest = 0;
    const QStringList parts = masks.split(u'|');
    for (const QString &part : parts) {
        const QString mask = part.trimmed();
        if (mask.isEmpty())
            continue;
        newest = std::max(newest, NewestFileDateOfMask(mask, recursive));
    }
    return newest > 0 ? newest : kNoFileDate;
}

// Counts files and folders whose names do not begin with a dot. `list` may be null when only the
// number matters; otherwise names are appended to what it already holds.
int ListFolderEntries(const QString &folder, QStringList *list)
{
    int count = 0;
    const QFileInfoList entries = platform::listFolder(platform::normalizeSeparators(folder), u"*");
    for (const QFileInfo &fi : entries) {
        if (fi.fileName().startsWith(u'.'))
            continue;
        ++count;
        if (list)
            list->append(fi.fileName());
    }
    return count;
}

bool IsDirectory(const QString &path)
{
    return !path.isEmpty() && QFileInfo(platform::normalizeSeparators(path)).isDir();
}

// Creates missing parents first by calling itself: "a/b/c" asks for "a/b", then "a", then the
// empty path, which counts as present and ends the descent.
bool ForceDirectory(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QString p = platform::folderPath(path);
    if (p == u"/" || QFileInfo(p).isDir())
        return true;
    const qsizetype slash = p.lastIndexOf(u'/');
    const QString parent = slash < 0 ? QString()
                                     : (slash == 0 ? QStringLiteral("/") : p.left(slash));
    if (parent == p)
        return true;
    if (!ForceDirectory(parent))
        return false;
    // mkdir also fails when the folder already exists, so the second test accepts one that
    // something else created in the meantime.
    return QDir().mkdir(p) || QFileInfo(p).isDir();
}

void FindFilesRecursive(const QString &folder, const QString &mask, QStringList &list,
                        bool intoLinkedFolders)
{
    QString start = platform::normalizeSeparators(folder);
    const QString found = platform::findPathCaseInsensitive(start);
    if (found.isEmpty() || !QFileInfo(found).isDir())
        return;
    start = platform::withoutTrailingSlash(found);
    // The start folder is entered before the walk begins; otherwise a link back to it would list
    // its files a second time. A missing start folder has already returned with `list` unchanged.
    QSet<QString> visited{canonicalOrAbsolute(start)};
    findFilesIn(start, mask, list, visited, intoLinkedFolders);
}

IFileNameList FindFilesRecursiveList(const QString &folder, const QString &mask)
{
    auto list = std::make_shared<TFileNameList>();
    FindFilesRecursive(folder, mask, *list);
    return list;
}

bool DrivePresent(QChar) { return false; }

// Looks only at the first match of a mask. A folder gives 0 and no match gives -1, a difference
// that FileSizeOrZero drops.
int64_t FileSizeOf(const QString &nameOrMask)
{
    const QFileInfoList entries = platform::findEntries(nameOrMask);
    if (entries.isEmpty())
        return -1;
    return entries.first().isDir() ? 0 : entries.first().size();
}

int64_t FileSizeOrZero(const QString &nameOrMask)
{
    return std::max<int64_t>(FileSizeOf(nameOrMask), 0);
}

// Copies from the current position of a source the caller has opened, and leaves closing it to the
// caller. After any failure an earlier target is still in place.
CopyResult copyDeviceAtomically(QIODevice &source, const QString &target)
{
    if (!source.isOpen() || !source.isReadable())
        return CopyResult::SourceOpenFailed;
    QSaveFile out(target);
    if (target.isEmpty() || !out.open(QIODevice::WriteOnly))
        return CopyResult::TargetOpenFailed;
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    while (true) {
        const qint64 n = source.read(block.data(), kCopyBlock);
        if (n < 0) {
            out.cancelWriting();
            return CopyResult::ReadFailed;
        }
        if (n == 0)
            break;
        if (out.write(block.constData(), n) != n) {
            out.cancelWriting();
            return CopyResult::WriteFailed;
        }
    }
    return out.commit() ? CopyResult::Ok : CopyResult::WriteFailed;
}

CopyResult copyFileAtomically(const QString &source, const QString &target)
{
    QFile in(source);
    if (source.isEmpty() || QFileInfo(source).isDir() || !in.open(QIODevice::ReadOnly))
        return CopyResult::SourceOpenFailed;
    const CopyResult r = copyDeviceAtomically(in, target);
    if (r != CopyResult::Ok)
        return r;
    // The new file carries the time of the copy, so the source's time is set after the commit.
    // ReadWrite is used because opening with WriteOnly alone would empty the file. If this step
    // fails, the copy still counts as Ok.
    QFile out(target);
    if (out.open(QIODevice::ReadWrite))
        out.setFileTime(QFileInfo(in).lastModified(), QFileDevice::FileModificationTime);
    return r;
}

// --- Shell and processes ----------------------------------------------------

int ShellOpen(const QString &file, const QString &parameters)
{
    // 33 and 2 follow the Windows convention of ShellExecute and WinExec, where a value above 32
    // means success. Callers can keep testing for that.
    return platform::openWithDesktop(file, splitParameters(parameters)) ? 33 : 2;
}

int WinExecShow(const QString &commandLine)
{
    const QStringList parts = platform::splitCommandLine(commandLine);
    if (parts.isEmpty() || commandLine.size() > kMaxCommandLine)
        return 2;
    return platform::startProcess(parts.first(), parts.mid(1)) ? 33 : 2;
}

bool ShellRunAs(void *, const QString &file, const QString &parameters)
{
    return platform::startWithVerb(QStringLiteral("runas"), file, splitParameters(parameters));
}

bool IsWinNT() { return true; }

QString formatVersionText(const QString &version)
{
    QString v = version;
    // Give each of the first three parts two digits, then the fourth at
    // least two.
    for (int pos : {1, 4, 7}) {
        if (v.size() > pos && v.at(pos) == u'.')
            v.insert(pos - 1, u'0');
    }
    while (v.size() >= 9 && v.size() <= 10)
        v.insert(9, u'0');
    return v;
}

QString programVersionText() { return formatVersionText(platform::programVersion()); }

// Reads no version from the file itself: one of the program's own files gets the version of the
// running program, and any other gives an empty text.
QString FileVersionText(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    const QString found = platform::findPathCaseInsensitive(fileName);
    if (found.isEmpty() || !isOurProgramFile(found))
        return {};
    return programVersionText();
}

int StartProcess(const QString &commandLine, int)
{
    if (commandLine.size() > kMaxCommandLine)
        return -1;
    const QStringList parts = platform::splitCommandLine(commandLine);
    if (parts.isEmpty())
        return -1;
    return platform::startProcess(parts.first(), parts.mid(1)) ? 0 : -1;
}

int StartProcessAndWait(const QString &commandLine, int)
{
    if (commandLine.size() > kMaxCommandLine)
        return -1;
    const QStringList parts = platform::splitCommandLine(commandLine);
    if (parts.isEmpty())
        return -1;
    // Only the start is judged, so a program that ran and ended with an error still gives 0.
    return platform::runProcess(parts.first(), parts.mid(1)).started ? 0 : -1;
}

QString ReadIniValue(const QString &fileName, const QString &section, const QString &key,
                     const QString &def)
{
    const QString found = platform::findPathCaseInsensitive(fileName);
    try {
        // When the lookup finds nothing, the name is passed on as given. A missing INI object or
        // an EIniFileError both lead to the default; other exceptions pass through to the caller.
        const std::shared_ptr<IFileIni> ini = CreateFileIni(found.isEmpty() ? fileName : found);
        if (!ini)
            return def;
        ini->SetCurSubKey(section);
        return ini->ReadString(key, def);
    } catch (const EIniFileError &) {
        return def;
    }
}

// Replaces %NAME% by its value and leaves unknown names as written. With A unset, "%A%TEMP%" first
// yields "%A"; its second '%' then opens TEMP, which is replaced. "%%" stays "%%", since an empty
// name is never looked up.
QString ExpandEnvStr(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u'%', i + 1);
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        const QString name = text.mid(i + 1, close - i - 1);
        bool found = false;
        const QString value = name.isEmpty() ? QString() : environmentValue(name, found);
        if (found) {
            out += value;
            i = close + 1;
        } else {
            // Keep "%NAME" and go on at the closing "%", which may open the
            // next name.
            out += text.mid(i, close - i);
            i = close;
        }
    }
    // Cuts blanks and control characters off the end, including those that came from a variable's
    // value.
    while (!out.isEmpty() && out.back().unicode() <= 32)
        out.chop(1);
    return out;
}

QString GetWindowsDir() { return {}; }

bool OrdnerImExplorerZeigen(const QString &folder)
{
    // The empty path needs its own test because ForceDirectory reports success for it. A missing
    // folder is created before it is shown.
    if (folder.isEmpty() || !ForceDirectory(folder))
        return false;
    return platform::openFolder(folder);
}

// Whole days are counted from 1899-12-30 and the time of day is the fraction, both in local time:
// noon on 1900-01-01 gives 2.5.
double dateTimeToDays(const QDateTime &dt)
{
    const QDateTime local = dt.toLocalTime();
    return double(QDate(1899, 12, 30).daysTo(local.date()))
           + double(local.time().msecsSinceStartOfDay()) / 86400000.0;
}

QDateTime daysToDateTime(double days)
{
    // floor keeps the fraction positive for dates before the base day: -0.25 splits into -1 and
    // 0.75, which is 18:00 on 1899-12-29. A fraction that rounds up to a full day is carried over
    // by addMSecs, which QTime alone could not hold.
    const double whole = std::floor(days);
    const qint64 msecs = qint64(std::llround((days - whole) * 86400000.0));
    return QDateTime(QDate(1899, 12, 30).addDays(qint64(whole)), QTime(0, 0)).addMSecs(msecs);
}
