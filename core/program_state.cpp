#include "core/program_state.h"

#include "core/file_utils.h"
#include "core/ini_engine.h"
#include "core/user_data_folder.h"
#include "platform/paths.h"
#include "platform/special_folders.h"

#include <QFileInfo>

namespace {

QString withoutTrailingDelimiter(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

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
    if (Typ >= kVerzeichnistypAnzahl)
        return {};
    return Verz[Typ];
}

void TFolderStorage::SetFolder(TVerzeichnistyp Typ, const QString &Path)
{
    if (Typ == vt9Quell) {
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
    F = std::make_unique<TFolderStorage>();
}

void TGlobal::Done() { F.reset(); }

void TGlobal::SetKfg(TKnfLowData *Kfg)
{
    FKfg = Kfg;
    if (F)
        F->SetKnfLowDataRef(Kfg);
}

void TGlobal::SetDataVerz(const QString &Value)
{
    if (FKfg)
        FKfg->SetString(ksExData, Value);
}

QString TGlobal::GetDataVerz() const { return FKfg ? FKfg->GetString(ksExData) : QString(); }

// --- start-up folders --------------------------------------------------------------

QString IniverzAufloesen(const QString &folder)
{
    const auto ini = CreateFileIni(join(folder, QStringLiteral("vesk.ini")));
    ini->SetCurSubKey(QStringLiteral("Ini"));
    const QString redirect = ini->ReadString(QStringLiteral("Iniverz"), QString());
    if (redirect.isEmpty())
        return folder;
    return withoutTrailingDelimiter(platform::normalizeSeparators(ExpandEnvStr(redirect)));
}

void ProgrammOrdnerSetzen(TGlobal &State, const QString &ExeDatei, const QString &ParIni)
{
    if (!State.F)
        State.F = std::make_unique<TFolderStorage>();
    TFolderStorage &F = *State.F;
    State.ExeDatei = QFileInfo(ExeDatei).absoluteFilePath();
    State.ExeName = QStringLiteral("vesk");
    if (State.ExeVersion.isEmpty())
        State.ExeVersion = QString::fromLatin1(kProgrammVersion);

    const QString exe = withoutTrailingDelimiter(QFileInfo(State.ExeDatei).absolutePath());
    const QString parIni = withoutTrailingDelimiter(platform::normalizeSeparators(ParIni));
    F.SetFolder(vt1ParIni, parIni);
    F.SetFolder(vt1Exe, exe);

    auto tavroFolder = GlobalDiContainer.Resolve<ITavroFolder>();
    if (!tavroFolder)
        tavroFolder = std::make_shared<TTavroFolder>(std::make_shared<TWinFolder>());
    const QString appData = tavroFolder->AnwendungsdatenTavro(exe);
    F.SetFolder(vt1MyAppData, appData);

    QString ini = parIni.isEmpty() ? exe : parIni;
    State.UseAppData = false;
    if (!platform::existsCaseInsensitive(join(ini, QStringLiteral("vesk.ini")))) {
        ini = appData;
        State.UseAppData = true;
    }
    ini = IniverzAufloesen(ini);
    F.SetFolder(vt2Ini, ini);
    State.IniDatei = join(ini, QStringLiteral("vesk.ini"));

    F.SetFolder(vt2FontSrc, join(exe, QStringLiteral("Fonts")));
    // Private to the user: a shared temporary folder is open to other users' links.
    const QString temp = platform::privateTempFolder();
    F.SetFolder(vt2Temp, temp);
    F.SetFolder(vt2FontWork, join(appData, QStringLiteral("Fonts")));
    F.SetFolder(vt3MyPersonal, join(platform::specialFolder(platform::SpecialFolder::Documents),
                                    QStringLiteral("Tavro")));
    F.SetFolder(vt3MyKompData, join(appData, QStringLiteral("KompData")));
    F.SetFolder(vt3OnlineI, temp.isEmpty() ? QString() : temp + QStringLiteral("/Online/"));
    F.SetFolder(vt3ZielPrg, exe);
    F.SetFolder(vt3KompProg, join(exe, QStringLiteral("KompProg")));
}
