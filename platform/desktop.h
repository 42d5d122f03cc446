#pragma once
// Opening files, folders and web addresses with the desktop's opener
// (xdg-open), in place of the shell verb "open". The target is handed over
// as one argument, never through a shell.

#include <QString>
#include <QStringList>

namespace platform {

// Opens a file, folder or URL. A path is made absolute first; an existing
// executable file is started itself with `arguments`. True when the opener
// (or the program) could be started.
bool openWithDesktop(const QString &target, const QStringList &arguments = {});

// Opens a folder in the file manager.
bool openFolder(const QString &folder);

// True when the text looks like a URL ("scheme:..." with a scheme of two or
// more letters, so "C:\x" is not one).
bool looksLikeUrl(const QString &text);

// The program used as opener; "xdg-open" unless set (tests put a recorder
// in its place).
QString desktopOpener();
void setDesktopOpener(const QString &program);

} // namespace platform
