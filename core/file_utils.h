#pragma once
// Free routines over files, folders and processes. They report failure by
// their result and never show messages. Programs are always started with an
// explicit argument list, never through a shell.

#include "core/string_lists.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <cstdint>

// --- Files and folders ------------------------------------------------------

// Writes the text in the ANSI code page as the whole content of the file,
// without a line end, by replacing the file. An empty text leaves the file
// untouched. False when the file cannot be written.
bool WriteStringToFile(const QString &fileName, const QString &text);
// Creates or replaces the file with `count` bytes of `buffer`.
bool WriteBufferToFile(const QString &fileName, const void *buffer, int64_t count);

// The file's modification time as a packed DOS date and time (local time),
// -1 when the file does not exist.
int32_t GetFileAge(const QString &fileName);

// The newest modification time (days since 1899-12-30, local time) of the
// entries matching the mask, folders included; 0 when none matches. With
// `recursive` and a mask holding wildcards, the subfolders of the mask's
// folder (names not beginning with '.') are searched with the same name part.
double NewestFileDateOfMask(const QString &mask, bool recursive);
inline constexpr double kNoFileDate = 999999.0;
// `masks` separated by "|", each trimmed; kNoFileDate when nothing matched.
double NewestFileDate(const QString &masks, bool recursive);

// Adds the names of the folder's entries not beginning with '.' to `list`
// (when given) and returns their number.
int ListFolderEntries(const QString &folder, QStringList *list);
bool IsDirectory(const QString &path);
// Creates the folder with all missing parents; true for an empty path, a
// root and an existing folder.
bool ForceDirectory(const QString &path);
// Appends folder + "/" + name of every file (never a folder) matching the
// mask, then the same for each subfolder not beginning with '.', depth
// first. Without `intoLinkedFolders` a subfolder that is a link is not
// entered.
void FindFilesRecursive(const QString &folder, const QString &mask, QStringList &list,
                        bool intoLinkedFolders = true);
IFileNameList FindFilesRecursiveList(const QString &folder, const QString &mask);
// There are no drive letters here: always false.
bool DrivePresent(QChar letter);
// The size of the first entry found for the name or mask; -1 / 0 when none.
int64_t FileSizeOf(const QString &nameOrMask);
int64_t FileSizeOrZero(const QString &nameOrMask);

// Result of copyFileAtomically.
enum class CopyResult { Ok, SourceOpenFailed, TargetOpenFailed, ReadFailed, WriteFailed };

// Copies in 32 KB blocks into a temporary file beside the target and renames
// it over the target only when every block was read and written; then the
// target gets the source's modification time. On any failure the target is
// left as it was and the temporary file removed.
CopyResult copyFileAtomically(const QString &source, const QString &target);
// The same from an open device (its modification time is not copied).
CopyResult copyDeviceAtomically(QIODevice &source, const QString &target);

// --- Shell and processes ----------------------------------------------------

// The verb "open" on a file, folder, program or web address through the
// desktop's opener; `parameters` (split by the command-line rules) go to a
// program. Above 32 on success, 2 (file not found) otherwise.
int ShellOpen(const QString &file, const QString &parameters);
// Starts a command line (program and arguments split by the quoting rules of
// the original platform, no shell). Below 32 on failure, 33 on success.
int WinExecShow(const QString &commandLine);
// "runas" starts the program normally: nothing here gains rights.
bool ShellRunAs(void *ownerWindow, const QString &file, const QString &parameters);
bool IsWinNT();

// The file version of one of our program files ("11.00.07.01"); an empty
// text for a missing file or any other file (there are no version
// resources here).
QString FileVersionText(const QString &fileName);
// The padding rule applied to a dotted version: the first three parts get
// two digits, the fourth at least two ("8.1.2.3" -> "08.01.02.03").
QString formatVersionText(const QString &version);
// Our program version, formatted.
QString programVersionText();

inline constexpr int kMaxCommandLine = 32767;
// 0 when the program could be started, -1 otherwise (also for a command line
// longer than kMaxCommandLine). `showWindow` has no meaning here.
int StartProcess(const QString &commandLine, int showWindow = 1);
// The same, then waits without limit for the program to end.
int StartProcessAndWait(const QString &commandLine, int showWindow = 1);

// Reads one value of an INI file through the settings engine.
QString ReadIniValue(const QString &fileName, const QString &section, const QString &key,
                     const QString &def);

// Replaces every %NAME% whose variable is set by its value (names compared
// exactly first, then ignoring case; a few names of the original platform
// such as APPDATA and TEMP fall back to the matching folders); anything else
// stays as it is. Nothing is run. Trailing blanks and control characters are
// removed.
QString ExpandEnvStr(const QString &text);
// There is no Windows folder: empty.
QString GetWindowsDir();
// Creates the folder with all missing parents, then opens it in the file
// manager. False when the folder cannot be created or no opener started.
bool OrdnerImExplorerZeigen(const QString &folder);

// Days since 1899-12-30 for a local date and time, and back.
double dateTimeToDays(const QDateTime &dt);
QDateTime daysToDateTime(double days);
