#pragma once
// Start-up and shut-down of the main program, as ordered calls: the unit
// registrations, the set-up of settings, folders and interface language
// before any window exists, and the work after the message loop.
#include "core/configuration_io.h"
#include "core/tips.h"
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Every step of the start and the end reports its name here (tests record
// the order; the program leaves it empty).
extern std::function<void(const QString &Schritt)> GlobalStartTrace;
void StartSchritt(const QString &Schritt);

// A command-line text in the run phase (from the own command line or handed
// over by a second instance); the command-line handler installs itself
// here, until then the text is logged.
extern std::function<void(const QString &Par)> GlobalProgrammParameterRun;

// The drive letter of the installation medium; a null character when none is
// configured.
extern QChar GlobalTakeDrive;

// The configuration object made by the folder set-up; GlobalState.FKfg
// points to it.
extern std::unique_ptr<TKnfData> GlobalKfgObjekt;

// The shell's answers to the tips service (GlobalDidYouKnowObtainer).
class TDidYouKnowObtainer : public IDidYouKnowObtainer {
public:
    bool Obtain(TObtainType Typ) override;
};

// The start-up lines of the step log (dropped while it has no folder).
void LogStartParameters(const QStringList &Argumente);
// The start phase of the command line: a bare argument names the settings
// folder (vt1ParIni), "/win9x" clears vfgWindowsNT.
void ProgrammParameterStart(const QStringList &Argumente);
// ExeDatei and the product word "vesk".
void SetProgramFile(const QString &Programmdatei);
// The folder table at start and the settings object, in their order.
void SetupFolders();
// The data folder rule (DataVerz, the program folder with component data,
// else the per-user KompData folder).
void SetupDataFolder();
// Platform flag, command line, program file, folders, settings object,
// language code, data folder, medium drive.
void InitSettingsAndFolders(const QStringList &Argumente, const QString &Programmdatei);
// The settings object read from its settings file (TKnfData::ReadFromIni);
// a failure is logged and the values read so far stay.
void ReadKfgFromIni();
// The personal folders: unset settings get their defaults (below the
// per-user folder, or the settings folder's "eigen"), the folder table takes
// them, and the personal and notes folders are created, a folder chosen
// elsewhere only inside an existing parent.
void SetupPersonalFolders();
// Registers the program's services in GlobalDiContainer, building after each group.
void RegisterServices();
// The work after the message loop: the settings flushed unless the file is
// write-disabled, the widget factory freed (by the hook), the program
// registered to run after exit started.
void ShutdownAfterRun(const std::function<void()> &WidgetFactoryFreigeben);
// Frees the configuration object and clears GlobalState's reference.
void KonfigurationFreigeben();
