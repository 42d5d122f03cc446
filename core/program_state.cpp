/*
 * Holds the global state and fills its folder table at start-up. The order matters: Init empties
 * everything, ProgrammDateiSetzen supplies ExeDatei, and ProgrammOrdnerSetzen derives the folders
 * from it and from a vt1ParIni stored beforehand. The configuration object made there is reached
 * through plain pointers in both TGlobal and its folder table, while the caller owns it. One
 * folder kind, vt9Quell, lives in that configuration and not in the table.
 */
#include "core/program_state.h"

#include "core/configuration_io.h"
#include "core/file_utils.h"
#include "core/ini_engine.h"
#include "core/user_data_folder.h"
#include "platform/paths.h"
#include "platform/special_folders.h"

#include <QFileInfo>

namespace {

// An empty folder stays empty; otherwise an unset base would turn into a path at the root, such as
// "/Fonts".
QString join(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? QString() : folder + u'/' + name;
}

} // namespace

TGlobal GlobalState;

// --- TFolderStorage ----------------------------------------------------------------

QString TFolderStorage::Get_V(TVerzeichnistyp Typ) const
{
    if (Typ == vt9Quell)
        return FKnfLowDataRef ? FKnfLowDataRef->Get_BibPfade(exInst) : QString();
    // Guards the array index. vtDummy passes this test, but SetFolder never fills its slot, so it
    // reads as empty.
    if (Typ >= kVerzeichnistypAnzahl)
        return {};
    return Verz[Typ];
}

void TFolderStorage::SetFolder(TVerzeichnistyp Typ, const QString &Path)
{
    if (Typ == vt9Quell) {
        // Without a configuration the path is dropped, not kept for later, so SetKfg has to come
        // first.
        if (FKnfLowDataRef)
            FKnfLowDataRef->Set_BibPfade(exInst, Path);
        return;
    }
    if (Typ == vtDummy || Typ >= kVerzeichnistypAnzahl)
        return;
    Verz[Typ] = Path;
}

// --- TGlobal -----------------------------------------------------------------------

void TGlobal::Init()
{
    *this = TGlobal();
    // The assignment above has also cleared FKfg, and the new table knows no configuration, so
    // SetKfg must be called again after Init.
    F = std::make_unique<TFolderStorage>();
}

void TGlobal::Done() { F.reset(); }

void TGlobal::SetKfg(TKnfLowData *Kfg)
{
    // Neither place owns the object: call SetKfg with null or a new object before the old one is
    // destroyed. A table created after this call does not receive the pointer.
    FKfg = Kfg;
    if (F)
        F->SetKnfLowDataRef(Kfg);
}

void TGlobal::SetDataVerz(const QString &Value)
{
    // Stored in the configuration itself; without one the value is lost and GetDataVerz returns an
    // empty string.
    if (FKfg)
        FKfg->SetString(ksExData, Value);
}

QString TGlobal::GetDataVerz() const { return FKfg ? FKfg->GetString(ksExData) : QString(); }

// --- start-up folders --------------------------------------------------------------

void ProgrammDateiSetzen(TGlobal &State, const QString &Programmdatei)
{
    // The case of the path is kept: this file system tells cases apart.
    State.ExeDatei = QFileInfo(Programmdatei).absoluteFilePath();
    State.ExeName = QStringLiteral("vesk");
    if (State.ExeVersion.isEmpty())
        State.ExeVersion = QString::fromLatin1(kProgrammVersion);
}

std::unique_ptr<TKnfData> ProgrammOrdnerSetzen(TGlobal &State,
                                               const std::function<void(const QString &)> &Schritt)
{
    // An existing table is kept because it may already hold vt1ParIni from the command line, which
    // is read below.
    if (!State.F)
        State.F = std::make_unique<TFolderStorage>();
    TFolderStorage &F = *State.F;
    // A registered folder provider takes precedence; the standard one steps in when none is
    // registered.
    auto winFolder = GlobalDiContainer.Resolve<IWinFolder>();
    if (!winFolder)
        winFolder = std::make_shared<TWinFolder>();
    const TTavroFolder tavroFolder(winFolder);

    const QString exe = platform::withoutTrailingSlash(QFileInfo(State.ExeDatei).absolutePath());
    F.SetFolder(vt1Exe, exe);
    const QString appData = platform::withoutTrailingSlash(tavroFolder.AnwendungsdatenTavro(exe));
    F.SetFolder(vt1MyAppData, appData);

    const QString parIni = platform::folderPath(F.Get_V(vt1ParIni));
    F.SetFolder(vt1ParIni, parIni);
    QString ini = parIni.isEmpty() ? exe : parIni;
    State.UseAppData = false;
    State.IniDatei = TKnfData::IniDatei(ini);
    // If the settings file is missing in the first choice, the user's application data folder is
    // used. IniDatei still names the path that was not found until the configuration object
    // supplies the final one.
    if (!platform::existsCaseInsensitive(State.IniDatei)) {
        ini = appData;
        State.UseAppData = true;
    }
    F.SetFolder(vt2Ini, ini);
    if (Schritt)
        Schritt(QStringLiteral("TKnfData.Create"));
    auto kfg = std::make_unique<TKnfData>(ini);
    // Needs the table from above, so that vt9Quell works from here on. The raw pointer stays valid
    // after the return, because moving a unique_ptr does not move its object.
    State.SetKfg(kfg.get());
    // The object has followed a redirection of the settings folder.
    F.SetFolder(vt2Ini, platform::withoutTrailingSlash(kfg->IniDirectory()));
    State.IniDatei = kfg->IniFilename();

    F.SetFolder(vt2FontSrc, join(exe, QStringLiteral("Fonts")));
    // Private to the user: a shared temporary folder is open to other users' links.
    const QString temp = platform::withoutTrailingSlash(platform::privateTempFolder());
    F.SetFolder(vt2Temp, temp);
    F.SetFolder(vt2FontWork, join(appData, QStringLiteral("Fonts")));
    F.SetFolder(vt3MyKompData, join(appData, QStringLiteral("KompData")));
    F.SetFolder(vt3MyPersonal, join(platform::withoutTrailingSlash(winFolder->Anwenderdaten()),
                                    QStringLiteral("Tavro")));
    // Unlike the other folders set here, this one is built with a closing slash: "/tmp/x" gives
    // "/tmp/x/Online/".
    F.SetFolder(vt3OnlineI, temp.isEmpty() ? QString() : temp + QStringLiteral("/Online/"));
    F.SetFolder(vt3ZielPrg, exe);
    F.SetFolder(vt3KompProg, join(exe, QStringLiteral("KompProg")));
    return kfg;
}
