/*
 * Appends time-stamped lines to a log file that is opened anew for each line. One shared state,
 * guarded by its mutex, holds the folder, the clock, the start time and the count of the last
 * line; an empty folder means logging is off. SetLogFolder comes first, then StartLog tries the
 * file out and clears the folder if that fails, and after that LogText and LogTextA write through
 * logLine.
 */
#include "core/step_log.h"

#include "core/code_pages.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>

namespace {

// The functions below take the lock before they touch the other members. The mutex is not
// recursive, so code running under it must not call back into the log.
struct LogState {
    QMutex lock; // lines may come from worker threads too
    std::function<QDateTime()> clock;
    QString folder;
    QDateTime startTime = QDateTime::currentDateTime();
    int lastCount = 0;

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
};

// Built on first use, so it also works for code that runs during static initialisation.
LogState &state()
{
    static LogState s;
    return s;
}

// The start time is taken at program start, so each run names its own file.
[[maybe_unused]] const bool startTimeTaken = (state(), true);

QString programFileName()
{
    // The link leads to the running executable; if it cannot be resolved, the fixed name below is
    // used.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString name = QFileInfo(self).fileName();
    return name.isEmpty() ? QStringLiteral("veskmain") : name;
}

// The user's short date and long time, without a time-zone part.
QString dateTimeText(const QDateTime &dt)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't');
    timeFormat = timeFormat.trimmed();
    return locale.toString(dt.date(), QLocale::ShortFormat) + u' '
           + locale.toString(dt.time(), timeFormat);
}

// The caller must hold the lock. An empty result tells callers that logging is off.
QString fileNameLocked(const LogState &s)
{
    if (s.folder.isEmpty())
        return {};
    return s.folder + u'/' + programFileName() + u'_'
           + s.startTime.toString(QStringLiteral("yyyy.MM.dd_hh.mm.ss_zzz"))
           + QStringLiteral(".log");
}

void logLine(const QByteArray &text)
{
    LogState &s = state();
    QMutexLocker guard(&s.lock);
    const QString name = fileNameLocked(s);
    if (name.isEmpty())
        return;
    const QDateTime now = s.now();
    const QTime t = now.time();
    const int hundredths = t.msec() / 10;
    // Hundredths of a second within the current minute. If the last line had 1210, a line at
    // second 12.34 has 1234 and its stamp ends in _0024.
    int count = t.second() * 100 + hundredths;
    if (count < s.lastCount)
        count = s.lastCount; // a new minute has begun
    const QByteArray stamp = QString::asprintf("%.2d:%.2d:%.2d.%.2d_%.4d", t.hour(), t.minute(),
                                               t.second(), hundredths, count - s.lastCount)
                                 .toLatin1();
    s.lastCount = count;

    QFile f(name);
    // Asked before opening, because opening creates the file and the StartLog heading would never
    // be written.
    const bool existed = f.exists();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray out;
    if (!existed)
        out += unicodeToAnsi(QStringLiteral("StartLog ") + dateTimeText(now)) + "\r\n";
    out += stamp + ' ' + text + "\r\n";
    f.write(out);
}

} // namespace

void SetLogFolder(const QString &folder)
{
    LogState &s = state();
    QMutexLocker guard(&s.lock);
    s.folder = platform::folderPath(folder);
}

void StartLog()
{
    LogState &s = state();
    QMutexLocker guard(&s.lock);
    const QString name = fileNameLocked(s);
    if (name.isEmpty())
        return;
    // A trial run: make the folder, write a line, close the file. Writes are buffered, so a full
    // disk may show up only at close, which is why the error is checked again afterwards.
    bool ok = QDir().mkpath(s.folder);
    if (ok) {
        QFile f(name);
        ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (ok) {
            const QByteArray line = unicodeToAnsi(QStringLiteral("Tavro logging - StartLog ")
                                                  + dateTimeText(s.now()))
                                    + "\r\n";
            ok = f.write(line) == line.size();
            f.close();
            ok = ok && f.error() == QFileDevice::NoError;
        }
    }
    // Clearing the folder silences later lines. The name was built beforehand, so the trial file
    // can still be removed.
    if (!ok)
        s.folder.clear();
    // The real file is begun by the first line.
    QFile::remove(name);
}

QString LogFileName()
{
    LogState &s = state();
    QMutexLocker guard(&s.lock);
    return fileNameLocked(s);
}

void LogText(const QString &text) { logLine(unicodeToAnsi(text)); }

void LogTextA(const QByteArray &text) { logLine(text); }

void setStepLogClock(std::function<QDateTime()> clock)
{
    LogState &s = state();
    QMutexLocker guard(&s.lock);
    // The clock is stored first, because now() uses it for the new start time. That time is part
    // of the file name, so later lines go to another file. The clock is called under the lock and
    // must not log.
    s.clock = std::move(clock);
    s.startTime = s.now();
    s.lastCount = 0;
}
