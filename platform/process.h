#pragma once
// Starting other programs with an explicit program and argument list. No
// text is ever handed to a shell, so nothing in an argument can change what
// runs.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

struct ProcessResult {
    bool started = false;  // the program could be started
    bool finished = false; // it ended by itself (not by a signal or timeout)
    int exitCode = -1;
    QString errorText; // why it could not be started or did not finish
};

// Starts the program and returns at once; the child is not tied to us.
bool startProcess(const QString &program, const QStringList &arguments,
                  const QString &workingFolder = {}, int64_t *pid = nullptr);

// Starts the program and waits for it to end; timeoutMs < 0 waits without
// limit. A program still running at the timeout is killed.
ProcessResult runProcess(const QString &program, const QStringList &arguments, int timeoutMs = -1,
                         const QString &workingFolder = {});

// Starts a program with a shell verb of the original platform: "runas"
// (elevation) and "open" of a program both start it normally; nothing here
// asks for more rights.
bool startWithVerb(const QString &verb, const QString &program, const QStringList &arguments);

// Splits a command line held as one text into program and arguments by the
// quoting rules of the original platform (blanks separate, double quotes
// group, "\"" inside quotes and doubled quotes give a quote). Used by callers
// that store command lines in settings; the result is run without a shell.
QStringList splitCommandLine(QStringView commandLine);

// True when `path` names an existing executable regular file.
bool isExecutableFile(const QString &path);

} // namespace platform
