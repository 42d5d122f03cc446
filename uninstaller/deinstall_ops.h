#pragma once
// What the uninstaller does to the system, behind one interface, so that the
// removal runs can be tried on a temporary folder and a test never ends a
// process of the user or the test program itself.

#include <QString>
#include <cstdint>
#include <memory>

// The uninstall entries in the settings store of the platform.
inline constexpr char kUninstallKey[] = "SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall";

class IDeinstallOps {
public:
    virtual ~IDeinstallOps() = default;

    // Clears the write protection and deletes; the result is not examined.
    virtual void DeleteFile(const QString &Datei) = 0;
    // Deletes the folder with all its contents.
    virtual void DeleteDir(const QString &Ordner) = 0;
    // Removes a component server's registration.
    virtual void UnregisterServer(const QString &Datei) = 0;
    // Opens the uninstall key, creating it when missing; false on failure.
    virtual bool OpenUninstallKey() = 0;
    // Deletes an entry below the uninstall key; a failure is ignored.
    virtual void DeleteUninstallEntry(const QString &Name) = 0;
    // The user's menu entries folder and desktop folder, without trailing "/".
    virtual QString StartMenuFolder() = 0;
    virtual QString DesktopFolder() = 0;

    // True while a main program runs.
    virtual bool FindWindowTavro() = 0;
    virtual int64_t FindProcessIdByExeName(const QString &Text) = 0;
    virtual void KillProcess(int64_t Id) = 0;
    // Deletes the own program file and ends the process at once.
    virtual void DeleteOwnProgramAndExit(const QString &Datei) = 0;
};

// The real actions.
class TSystemDeinstallOps : public IDeinstallOps {
public:
    void DeleteFile(const QString &Datei) override;
    void DeleteDir(const QString &Ordner) override;
    void UnregisterServer(const QString &Datei) override;
    bool OpenUninstallKey() override;
    void DeleteUninstallEntry(const QString &Name) override;
    QString StartMenuFolder() override;
    QString DesktopFolder() override;
    bool FindWindowTavro() override;
    int64_t FindProcessIdByExeName(const QString &Text) override;
    void KillProcess(int64_t Id) override;
    void DeleteOwnProgramAndExit(const QString &Datei) override;
};

// The id of a running process of this user whose program file name contains
// `Text` (case-sensitive); the last one in the process list when several
// do, 0 when none. `ProcRoot` is the process file system.
int64_t FindProcessIdByExeName(const QString &Text, const QString &ProcRoot = QStringLiteral("/proc"));
// Asks the process to end, and forces it when it has not ended within
// `GraceMs`.
void KillProcess(int64_t Id, int GraceMs = 3000);

// True for an existing file or link (not a folder).
bool DeinstallFileExists(const QString &Datei);
bool DeinstallDirExists(const QString &Ordner);
