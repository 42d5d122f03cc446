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

QString ohneTrenner(QString s)
{
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// Appends a delimiter unless the text ends with one, then the name.
QString anfuegen(const QString &ordner, const QString &name)
{
    QString s = ordner;
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s + name;
}

// The switches of the three phases; here an absolute path also begins
// with "/", so only these count as switches.
bool istSchalter(const QString &par)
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

} // namespace

void StartSchritt(const QString &Schritt)
{
    if (GlobalStartTrace)
        GlobalStartTrace(Schritt);
}

bool TDidYouKnowObtainer::Obtain(TObtainType Typ)
{
    switch (Typ) {
    case otBeta: return GlobalVerfuegbar[vfgNeu];
    case otAnyBib: return GlobalVerfuegbar[vfgAnyBib];
    case otWebShopNameAvailable:
        return GlobalState.FKfg && !GlobalState.FKfg->GetString(ksOnlineKpvLogin).isEmpty();
    case otTxCD: return GlobalVerfuegbar[vfgTxCD];
    case otTxLiturg: return GlobalVerfuegbar[vfgTxLiturg];
    default: return false;
    }
}

void LogStartParameters(const QStringList &Argumente)
{
    StartSchritt(QStringLiteral("LogStartParameters"));
    for (int i = 0; i < Argumente.size(); ++i)
        LogText(QStringLiteral("ParamStr(") + QString::number(i) + QStringLiteral("):") + Argumente.at(i));
    LogText(QStringLiteral("CheckAdmin():") + (CheckAdmin() ? QStringLiteral("-1") : QStringLiteral("0")));
    LogText(QStringLiteral("IsAdmin():") + (IsAdmin() ? QStringLiteral("-1") : QStringLiteral("0")));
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
        else if (par != QLatin1String(kNewInstanceParameter) && !istSchalter(par))
            GlobalState.F->SetFolder(vt1ParIni, ohneTrenner(platform::normalizeSeparators(par)));
    }
}

void SetProgramFile(const QString &Programmdatei)
{
    StartSchritt(QStringLiteral("SetProgramFile"));
    // The case of the path is kept: this file system tells cases apart.
    GlobalState.ExeDatei = QFileInfo(Programmdatei).absoluteFilePath();
    GlobalState.ExeName = QStringLiteral("vesk");
    if (GlobalState.ExeVersion.isEmpty())
        GlobalState.ExeVersion = QString::fromLatin1(kProgrammVersion);
}

void SetupFolders()
{
    StartSchritt(QStringLiteral("SetupFolders"));
    if (!GlobalState.F)
        GlobalState.F = std::make_unique<TFolderStorage>();
    TFolderStorage &f = *GlobalState.F;
    auto winFolder = GlobalDiContainer.Resolve<IWinFolder>();
    if (!winFolder)
        winFolder = std::make_shared<TWinFolder>();
    const auto tavroFolder = std::make_unique<TTavroFolder>(winFolder);

    const QString exe = ohneTrenner(QFileInfo(GlobalState.ExeDatei).absolutePath());
    f.SetFolder(vt1Exe, exe);
    f.SetFolder(vt1MyAppData, ohneTrenner(tavroFolder->AnwendungsdatenTavro(exe)));

    QString ini = f.Get_V(vt1ParIni).isEmpty() ? exe : f.Get_V(vt1ParIni);
    GlobalState.UseAppData = false;
    GlobalState.IniDatei = TKnfData::IniDatei(ini);
    if (!platform::existsCaseInsensitive(GlobalState.IniDatei)) {
        ini = f.Get_V(vt1MyAppData);
        GlobalState.UseAppData = true;
    }
    f.SetFolder(vt2Ini, ini);
    StartSchritt(QStringLiteral("TKnfData.Create"));
    GlobalKfgObjekt = std::make_unique<TKnfData>(ini);
    GlobalState.SetKfg(GlobalKfgObjekt.get());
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
    f.SetFolder(vt2Ini, ohneTrenner(GlobalKfgObjekt->IniDirectory()));
    GlobalState.IniDatei = GlobalKfgObjekt->IniFilename();

    f.SetFolder(vt2FontSrc, anfuegen(exe, QStringLiteral("Fonts")));
    // A private folder: a shared temporary folder is open to other users' links.
    const QString temp = ohneTrenner(platform::privateTempFolder());
    f.SetFolder(vt2Temp, temp);
    f.SetFolder(vt2FontWork, anfuegen(f.Get_V(vt1MyAppData), QStringLiteral("Fonts")));
    f.SetFolder(vt3MyKompData, anfuegen(f.Get_V(vt1MyAppData), QStringLiteral("KompData")));
    f.SetFolder(vt3MyPersonal, anfuegen(ohneTrenner(winFolder->Anwenderdaten()), QStringLiteral("Tavro")));
    f.SetFolder(vt3OnlineI, anfuegen(anfuegen(temp, QStringLiteral("Online")), QString()));
    f.SetFolder(vt3ZielPrg, exe);
    f.SetFolder(vt3KompProg, anfuegen(exe, QStringLiteral("KompProg")));
}

void SetupDataFolder()
{
    StartSchritt(QStringLiteral("SetupDataFolder"));
    QString data;
    if (GlobalKfgObjekt)
        data = GlobalKfgObjekt->SingleStringValue(QStringLiteral("Pfade"), QStringLiteral("DataVerz"), QString());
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
    const QString sprache =
        GlobalKfgObjekt->SingleStringValue(QStringLiteral("Verschiedenes"), QStringLiteral("Language"), QStringLiteral("OvDeu"));
    StartSchritt(QStringLiteral("SetSprachkuerzel"));
    if (GlobalLang)
        GlobalLang->SetSprachkuerzel(sprache.left(5));
    SetupDataFolder();
    const QString take = GlobalKfgObjekt->SingleStringValue(QStringLiteral("Oem"), QStringLiteral("TakeDrive"), QString());
    GlobalTakeDrive = take.isEmpty() ? QChar() : take.at(0);
}

void RegisterServices()
{
    StartSchritt(QStringLiteral("RegisterServices"));
    GlobalDiContainer.RegisterType<IBibNrListe>([] { return std::make_shared<TBibNrListe>(); });
    GlobalDiContainer.RegisterType<IReihenfolge>([] { return std::make_shared<TReihenfolge>(); });
    GlobalDiContainer.Build();
    RegistriereOrdnerDienste(GlobalDiContainer);
    // The task dialogs are registered by the user-interface start-up, which
    // owns the widgets (see RegistriereTaskDialoge).
}

void ShutdownAfterRun(const std::function<void()> &WidgetFactoryFreigeben)
{
    StartSchritt(QStringLiteral("ShutdownAfterRun"));
    if (GlobalKfgObjekt && GlobalKfgObjekt->KfgIni() && !GlobalKfgObjekt->KfgIni()->WriteDisabled()) {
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
        WinExecShow(GlobalState.AppNachPrgEnde + QLatin1Char(' ') + GlobalState.ParNachPrgEnde);
    }
}

void KonfigurationFreigeben()
{
    GlobalState.SetKfg(nullptr);
    GlobalKfgObjekt.reset();
}
