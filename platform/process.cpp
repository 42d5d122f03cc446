/*
 * Starts programs, either detached or waited for, and splits stored command lines into the
 * argument lists these starts need. startProcess and runProcess share one setup step that resolves
 * the program and wires its input and output. startWithVerb decides between a program, which it
 * starts, and a document, which it passes to openWithDesktop; that function in turn comes back
 * here for executables.
 */
#include "platform/process.h"

#include "platform/desktop.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

// A program given with a folder part is looked up ignoring case like every
// program file; a bare name is searched in PATH by the process starter.
QString resolveProgram(const QString &program)
{
    const QString norm = normalizeSeparators(program);
    if (!norm.contains(u'/'))
        return norm;
    const QString found = findPathCaseInsensitive(norm);
    // When nothing matches, the name is kept so that the start itself fails and reports the error.
    return found.isEmpty() ? norm : found;
}

void prepare(QProcess &p, const QString &program, const QStringList &arguments,
             const QString &workingFolder)
{
    p.setProgram(resolveProgram(program));
    p.setArguments(arguments);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    // The child reads end of file at once instead of competing for our input. Its output goes to
    // our own channels, so runProcess has no pipes to drain.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
}

} // namespace

bool startProcess(const QString &program, const QStringList &arguments,
                  const QString &workingFolder, int64_t *pid)
{
    if (program.isEmpty())
        return false;
    QProcess p;
    prepare(p, program, arguments, workingFolder);
    qint64 childPid = 0;
    const bool ok = p.startDetached(&childPid);
    // A failed start stores 0, but an empty program returns earlier and leaves *pid as it was.
    if (pid)
        *pid = ok ? childPid : 0;
    return ok;
}

ProcessResult runProcess(const QString &program, const QStringList &arguments, int timeoutMs,
                         const QString &workingFolder)
{
    ProcessResult r;
    if (program.isEmpty()) {
        r.errorText = QStringLiteral("no program");
        return r;
    }
    QProcess p;
    prepare(p, program, arguments, workingFolder);
    p.start();
    if (!p.waitForStarted(-1)) {
        r.errorText = p.errorString();
        return r;
    }
    r.started = true;
    // The limit counts from here, after the start has succeeded. Any negative value becomes -1,
    // which QProcess takes as no limit.
    if (!p.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        // Read before the kill, so that the text gives the reason for giving up and not the crash
        // that the kill causes. The second wait collects the ended child before QProcess is
        // destroyed.
        r.errorText = p.errorString();
        p.kill();
        p.waitForFinished(-1);
        return r;
    }
    // A program ended by a signal leaves finished false and exitCode at -1.
    if (p.exitStatus() == QProcess::NormalExit) {
        r.finished = true;
        r.exitCode = p.exitCode();
    } else {
        r.errorText = p.errorString();
    }
    return r;
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.isExecutable();
}

bool startWithVerb(const QString &verb, const QString &program, const QStringList &arguments)
{
    const QString v = verb.toLower();
    // An empty verb counts as "open"; others, such as "print", are refused.
    if (!v.isEmpty() && v != u"open" && v != u"runas")
        return false;
    const QString resolved = resolveProgram(program);
    // With a folder part the file itself must be executable; a bare name must be found in PATH.
    const bool isProgram = resolved.contains(u'/')
                               ? isExecutableFile(resolved)
                               : !QStandardPaths::findExecutable(resolved).isEmpty();
    if (isProgram)
        return startProcess(resolved, arguments);
    return openWithDesktop(program, arguments);
}

QStringList splitCommandLine(QStringView line)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };

    while (i < n && isBlank(line[i]))
        ++i;
    if (i >= n)
        return out;

    // The program name: quotes group, backslashes are plain characters.
    QString program;
    // Backslashes must stay plain here, or the one before the closing quote in "C:\dir\" would
    // swallow it. Text directly after the closing quote starts the first argument.
    if (line[i] == u'"') {
        ++i;
        while (i < n && line[i] != u'"')
            program += line[i++];
        if (i < n)
            ++i;
    } else {
        while (i < n && !isBlank(line[i]))
            program += line[i++];
    }
    out.append(program);

    while (true) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        QString arg;
        bool quoted = false;
        while (i < n && (quoted || !isBlank(line[i]))) {
            if (line[i] == u'\\') {
                qsizetype slashes = 0;
                while (i < n && line[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                // Backslashes count as escapes only in front of a quote. Three of them and a quote
                // give one backslash and a literal quote; two and a quote give one backslash, and
                // the quote is left for the next round, where it opens or closes a group. In
                // c:\dir they stay as they are.
                if (i < n && line[i] == u'"') {
                    arg += QString(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg += u'"';
                        ++i;
                    }
                } else {
                    arg += QString(slashes, u'\\');
                }
            } else if (line[i] == u'"') {
                // "a""b" gives a"b: the pair adds one quote and the group stays open.
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    arg += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        // Appended even when empty, so that "" passes an empty argument. A group never closed runs
        // to the end of the line.
        out.append(arg);
    }
    return out;
}

} // namespace platform
