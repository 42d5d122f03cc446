#pragma once
// The user's well-known folders, following the XDG base-directory and
// user-dirs rules in place of the shell folders of the original platform.

#include <QString>

namespace platform {

enum class SpecialFolder {
    AppData,      // $XDG_DATA_HOME or ~/.local/share
    LocalAppData, // the same on this platform
    Config,       // $XDG_CONFIG_HOME or ~/.config
    Cache,        // $XDG_CACHE_HOME or ~/.cache
    Documents,    // XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
    Desktop,      // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop
    Temp,         // QDir::tempPath()
    Fonts,        // the data folder + "/fonts"
    Programs,     // the data folder + "/applications" (menu entries)
    Home,         // the home folder
    Runtime,      // $XDG_RUNTIME_DIR when it is ours and private, else
                  // "Tavro-<uid>" in the temporary folder when that is ours
                  // and private, else "Tavro-<uid>" in the cache folder
};

// The folder without a trailing "/"; empty when it cannot be determined.
// Nothing is created but the fallbacks of the runtime folder.
QString specialFolder(SpecialFolder folder);

// The program's temporary folder private to the user: "Tavro" in the
// runtime folder when $XDG_RUNTIME_DIR is ours and private; else
// "Tavro-<uid>" in the temporary folder, created with mode 0700 when
// missing and used only when it is a folder of the user that nobody else may
// enter; else a folder of this run with a unique name and mode 0700 there,
// removed at the end of the run. Checked anew on every call; empty when
// none can be had.
QString privateTempFolder();

// The same check and creation for any folder path; true when `folder` is
// afterwards a private folder of the user.
bool ensurePrivateFolder(const QString &folder);

} // namespace platform
