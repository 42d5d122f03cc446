#include "shell/startup.h"

#include "bibhandler/handler/bible_number_list.h"
#include "core/di_container.h"
#include "core/file_utils.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/single_instance.h"
#include "core/step_log.h"
#include "core/user_data_folder.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/special_folders.h"
#include "shell/availability.h"

#include <QDir>
#include <cstdlib>
#include <QFileInfo>

std::function<void(const QString &Schritt)> GlobalStartTrace;
QChar GlobalTakeDrive;
std::function<void(const QString &Par)> GlobalProgrammParameterRun = [](const QString &Par) {
    LogText(QStringLiteral("#ProgrammParameter(pptRun): ") + Par);
};
std::unique_ptr<TKnfData> GlobalKfgObjekt;

namespace {

// Appends a delimiter unless the text ends with one, then the name.
QString appendName(const QString &ordner, const QString &name)
{
    QString s = ordner;
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s + name;
}

// The switches of the three phases; here an absolute path also begins
// with "/", so only these count as switches.
bool isSwitch(const QString &par)
{
    static const char *const schalter[] = {"/win9x", "/test", "/x", "/bs:", "/gb:", "/so:", "/kd:"};
    for (const char *s : schalter) {
        const QString sw = QString::fromLatin1(s);
        if (sw.endsWith(QLatin1Char(':')) ? par.startsWith(sw, Qt::CaseInsensitive)
                                          : par.compare(sw, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether Ordner is the per-user data folder or lies inside it: that folder
// is ours and is created at first start with its parents.
bool isInUserFolder(const QString &Ordner)
{
    const QString eigen = GlobalState.UseAppData ? GlobalState.folder(vt3MyPersonal) : QString();
    if (eigen.isEmpty() || Ordner.isEmpty())
        return false;
    const QString a = QDir::cleanPath(QFileInfo(eigen).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(Ordner).absoluteFilePath());
    return b == a || b.startsWith(a + QLatin1Char('/'));
}

// Creates a personal folder. A folder the user chose elsewhere is created
// only inside an existing parent: a missing or unmounted parent must leave
// it unreachable instead of a fresh empty folder taking its place.
void createPersonalFolder(const QString &Ordner)
{
    if (Ordner.isEmpty() || QFileInfo(Ordner).isDir())
        return;
    if (isInUserFolder(Ordner)) {
        QDir().mkpath(Ordner);
        return;
    }
    const QFileInfo info(QDir::cleanPath(QFileInfo(Ordner).absoluteFilePath()));
    const QDir eltern = info.dir();
    if (eltern.exists())
        eltern.mkdir(info.fileName());
    else
        LogText(QStringLiteral("#Ordner nicht erreichbar: ") + Ordner);
}

} // namespace

void StartSchritt(const QString &Schritt)
{
    if (GlobalStartTrace)
        GlobalStartTrace(Schritt);
}

bool TDidYouKnowObtainer::Obtain(TObtainType Typ)
{
    switch (Typ) {
    case otBeta:
        return GlobalVerfuegbar[vfgNeu];
    case otAnyBib:
        return GlobalVerfuegbar[vfgAnyBib];
    case otWebShopNameAvailable:
        return GlobalState.FKfg && !GlobalState.FKfg->GetString(ksOnlineKpvLogin).isEmpty();
    case otTxCD:
        return GlobalVerfuegbar[vfgTxCD];
    case otTxLiturg:
        return GlobalVerfuegbar[vfgTxLiturg];
    default:
        return false;
    }
}

void LogStartParameters(const QStringList &Argumente)
{
    StartSchritt(QStringLiteral("LogStartParameters"));
    for (int i = 0; i < Argumente.size(); ++i)
        LogText(QStringLiteral("ParamStr(") + QString::number(i) + QStringLiteral("):")
                + Argumente.at(i));
    LogText(QStringLiteral("CheckAdmin():")
            + (CheckAdmin() ? QStringLiteral("-1") : QStringLiteral("0")));
    LogText(QStringLiteral("IsAdmin():")
            + (IsAdmin() ? QStringLiteral("-1") : QStringLiteral("0")));
}

void ProgrammParameterStart(const QStringList &Argumente)
{
    StartSchritt(QStringLiteral("ProgrammParameters(pptStart)"));
    if (!GlobalState.F)
        GlobalState.F = std::make_unique<TFolderStorage>();
    for (int i = 1; i < Argumente.size(); ++i) {
        const QString par = Argumente.at(i).trimmed();
        if (par.isEmpty())
            continue;
        if (par.compare(QStringLiteral("/win9x"), Qt::CaseInsensitive) == 0)
            GlobalVerfuegbar[vfgWindowsNT] = false;
        else if (par != QLatin1String(kNewInstanceParameter) && !isSwitch(par))
            GlobalState.F->SetFolder(vt1ParIni, platform::folderPath(par));
    }
}

void SetProgramFile(const QString &Programmdatei)
{
    StartSchritt(QStringLiteral("SetProgramFile"));
    ProgrammDateiSetzen(GlobalState, Programmdatei);
}

void SetupFolders()
{
    StartSchritt(QStringLiteral("SetupFolders"));
    GlobalKfgObjekt = ProgrammOrdnerSetzen(GlobalState, StartSchritt);
    // The display connection can end the process with exit() from inside the
    // event loop; free the configuration then while the settings file object
    // it refers to still exists, not during the unordered static teardown.
    static const bool konfigFreigabeAmEnde = [] {
        std::atexit([] {
            GlobalState.SetKfg(nullptr);
            GlobalKfgObjekt.reset();
        });
        return true;
    }();
    (void)konfigFreigabeAmEnde;
}

void SetupDataFolder()
{
    StartSchritt(QStringLiteral("SetupDataFolder"));
    QString data;
    if (GlobalKfgObjekt)
        data = GlobalKfgObjekt->SingleStringValue(QStringLiteral("Pfade"),
                                                  QStringLiteral("DataVerz"), QString());
    data = platform::normalizeSeparators(data.trimmed());
    if (data.isEmpty()) {
        const QString exe = GlobalState.F->Get_V(vt1Exe);
        data = OrdnerEnthaeltWerke(exe) ? exe : GlobalState.F->Get_V(vt3MyKompData);
    }
    GlobalState.SetDataVerz(data);
}

void InitSettingsAndFolders(const QStringList &Argumente, const QString &Programmdatei)
{
    StartSchritt(QStringLiteral("InitSettingsAndFolders"));
    // The flag of the NT family of the original platform: always set here.
    GlobalVerfuegbar[vfgWindowsNT] = true;
    ProgrammParameterStart(Argumente);
    SetProgramFile(Programmdatei);
    SetupFolders();
    StartSchritt(QStringLiteral("TEinbIni.Create"));
    GlobalState.FKfg->SetString(ksVerzExe, GlobalState.F->Get_V(vt1Exe));
    const QString sprache = GlobalKfgObjekt->SingleStringValue(
        QStringLiteral("Verschiedenes"), QStringLiteral("Language"), QStringLiteral("OvDeu"));
    StartSchritt(QStringLiteral("SetSprachkuerzel"));
    if (GlobalLang)
        GlobalLang->SetSprachkuerzel(sprache.left(5));
    SetupDataFolder();
    const QString take = GlobalKfgObjekt->SingleStringValue(QStringLiteral("Oem"),
                                                            QStringLiteral("TakeDrive"), QString());
    GlobalTakeDrive = take.isEmpty() ? QChar() : take.at(0);
}

void ReadKfgFromIni()
{
    StartSchritt(QStringLiteral("ReadFromIni"));
    TKnfData *k = GlobalKfgObjekt.get();
    IVeskIni *i = k && k->KfgIni() ? k->KfgIni().get() : nullptr;
    if (!k || !i)
        return;
    try {
        k->ReadFromIni(*i, i->FileName());
    } catch (const std::exception &e) {
        LogText(QStringLiteral("#ReadFromIni: ") + QString::fromUtf8(e.what()));
    }
}

void SetupPersonalFolders()
{
    TKnfData *k = GlobalKfgObjekt.get();
    if (!k || !GlobalState.F)
        return;
    const QString eigen = GlobalState.UseAppData
                              ? GlobalState.folder(vt3MyPersonal)
                              : appendName(GlobalState.folder(vt2Ini), QStringLiteral("eigen"));
    auto vorgabe = [k](TKfgStrings key, const QString &wert) {
        if (k->GetString(key).isEmpty())
            k->SetString(key, wert);
    };
    vorgabe(ksVerzEigen, eigen);
    vorgabe(ksVerzTextv,
            GlobalState.UseAppData ? GlobalState.folder(vt3MyPersonal) : k->GetString(ksVerzEigen));
    vorgabe(ksVerzStellenlisten,
            GlobalState.UseAppData
                ? appendName(GlobalState.folder(vt3MyPersonal), QStringLiteral("Favoriten"))
                : appendName(k->GetString(ksVerzEigen), QStringLiteral("Favoriten")));
    vorgabe(ksVerzNotizen,
            GlobalState.UseAppData ? GlobalState.folder(vt3MyPersonal) : k->GetString(ksVerzEigen));
    GlobalState.F->SetFolder(vt5Personal, ExpandEnvStr(k->GetString(ksVerzEigen)));
    GlobalState.F->SetFolder(vt5Notizen, ExpandEnvStr(k->GetString(ksVerzNotizen)));
    GlobalState.F->SetFolder(vt5Stellenlisten, ExpandEnvStr(k->GetString(ksVerzStellenlisten)));
    GlobalState.F->SetFolder(vt5Textv, ExpandEnvStr(k->GetString(ksVerzTextv)));
    k->Set_BibPfade(exEigen, GlobalState.folder(vt5Personal));
    // The personal and notes folders exist before the notes are read from them.
    for (TVerzeichnistyp t : {vt5Personal, vt5Notizen})
        createPersonalFolder(GlobalState.folder(t));
    // Imported Online Bible works go below the personal folder unless the
    // user chose a folder; the setting keeps the unexpanded form.
    if (k->Get_BibPfade(exOLB).isEmpty()) {
        const QString olb = appendName(k->GetString(ksVerzEigen), QStringLiteral("olb"));
        k->Set_BibPfade(exOLB, olb);
        createPersonalFolder(ExpandEnvStr(olb));
    }
}

void RegisterServices()
{
    StartSchritt(QStringLiteral("RegisterServices"));
    RegisterBibNrListe(GlobalDiContainer);
    RegistriereOrdnerDienste(GlobalDiContainer);
    // The task dialogs are registered by the user-interface start-up, which
    // owns the widgets (see RegistriereTaskDialoge).
}

void ShutdownAfterRun(const std::function<void()> &WidgetFactoryFreigeben)
{
    StartSchritt(QStringLiteral("ShutdownAfterRun"));
    if (GlobalKfgObjekt && GlobalKfgObjekt->KfgIni()
        && !GlobalKfgObjekt->KfgIni()->WriteDisabled()) {
        StartSchritt(QStringLiteral("FlushFile"));
        try {
            GlobalKfgObjekt->KfgIni()->FlushFile();
        } catch (const std::exception &e) {
            LogText(QStringLiteral("#ShutdownAfterRun: ") + QString::fromUtf8(e.what()));
        }
    }
    if (WidgetFactoryFreigeben)
        WidgetFactoryFreigeben();
    if (!GlobalState.AppNachPrgEnde.isEmpty()) {
        StartSchritt(QStringLiteral("AppNachPrgEnde"));
        // The program and its arguments stay apart: a blank in the folder's
        // path must not split the program's name.
        platform::startProcess(GlobalState.AppNachPrgEnde,
                               platform::splitCommandLine(GlobalState.ParNachPrgEnde));
    }
}

void KonfigurationFreigeben()
{
    GlobalState.SetKfg(nullptr);
    GlobalKfgObjekt.reset();
}
