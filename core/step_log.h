#pragma once
// The step log: when support switches it on, selected steps of the program
// append one time-stamped line each to a log file in the settings folder.
// Off (and free) until a folder is set. Each run writes its own file, named
// after the program file and the start time; the file is opened and closed
// for every line, so it can be read while the program runs.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

// An empty folder switches logging off.
void SetLogFolder(const QString &folder);
// Checks that the log can be written; on failure logging is switched off.
void StartLog();
// The log file, or an empty text when logging is off.
QString LogFileName();
// Appends one line; never fails visibly.
void LogText(const QString &text);
// The same for 8-bit ANSI text.
void LogTextA(const QByteArray &text);

// The clock of the log (the local time). Setting it also takes the start
// time afresh from it and forgets the previous line, as at program start;
// an empty function restores the system clock.
void setStepLogClock(std::function<QDateTime()> clock);
