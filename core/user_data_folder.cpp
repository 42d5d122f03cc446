/*
 * Derives the settings folder of an installation from its program folder and searches the existing
 * settings folders for usable installations. The link between the two runs both ways: the hash
 * leads from program folder to settings folder, and the "ExeVerz" entry in the settings file leads
 * back. The search follows that entry and keeps only folders whose program folder passes its
 * checks. The base folder comes from an IWinFolder, which the container supplies.
 */
#include "core/user_data_folder.h"

#include "core/code_pages.h"
#include "core/file_utils.h"
#include "core/ini_engine.h"
#include "platform/paths.h"
#include "platform/special_folders.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Ignores case, so a stored path may differ in case from the folder on disk.
bool isFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString found = platform::findPathCaseInsensitive(path);
    return !found.isEmpty() && QFileInfo(found).isDir();
}

bool hasFile(const QString &folder, const QString &name)
{
    return platform::existsCaseInsensitive(folder + u'/' + name);
}

QString installationsFolder(const IWinFolder &winFolder)
{
    const QString appData = winFolder.Anwendungsdaten();
    return appData.isEmpty() ? QString() : appData + QStringLiteral("/Korvane/Tavro");
}

} // namespace

QString TWinFolder::Anwenderdaten() const
{
    return platform::specialFolder(platform::SpecialFolder::Documents);
}
QString TWinFolder::Anwendungsdaten() const
{
    return platform::specialFolder(platform::SpecialFolder::AppData);
}

// The path is cut to 255 characters before the conversion to ANSI. Case is not changed here, so a
// caller that wants "/Opt/A" and "/opt/a" to give the same hash must lower it first, as
// AnwendungsdatenTavro does.
QString TTavroFolder::HashFromPath(const QString &Path) const
{
    if (Path.isEmpty())
        return {};
    const QByteArray bytes = unicodeToAnsi(
        QStringView(Path).first(std::min<qsizetype>(Path.size(), 255)));
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QString TTavroFolder::AnwendungsdatenTavro(const QString &ExeVerz) const
{
    const QString base = installationsFolder(*FWinFolder);
    if (base.isEmpty())
        return {};
    return base + u'/' + HashFromPath(ExeVerz.toLower());
}

QString TTavroFolder::Ini2Exeverz(const QString &IniDatei) const
{
    const auto ini = CreateFileIni(IniDatei);
    ini->SetCurSubKey(QStringLiteral("Pfade"));
    return platform::normalizeSeparators(ini->ReadString(QStringLiteral("ExeVerz"), QString()));
}

bool TTavroFolder::IstAnwendungsdatenTavro(const QString &Verz) const
{
    if (!isFolder(Verz))
        return false;
    QString ini = platform::findPathCaseInsensitive(Verz + QStringLiteral("/vesk.ini"));
    if (ini.isEmpty())
        ini = platform::findPathCaseInsensitive(Verz + QStringLiteral("/Tavro.ini"));
    if (ini.isEmpty())
        return false;
    return isFolder(Ini2Exeverz(ini));
}

// Fills SL with entry names below the base folder, then replaces each name in place with a full
// path or removes it. The flag selects whether the program folder or the settings folder is
// returned.
void TTavroFolder::search(QStringList &SL, bool programFolders) const
{
    const QString base = installationsFolder(*FWinFolder);
    if (base.isEmpty() || !isFolder(base))
        return;
    if (ListFolderEntries(base, &SL) == 0)
        return;
    // Going backwards keeps the open indices valid: removing entry 1 of 3 moves entry 2 down, but
    // that one is already done.
    for (qsizetype i = SL.size() - 1; i >= 0; --i) {
        const QString folder = base + u'/' + SL[i];
        const QString exe = Ini2Exeverz(folder + QStringLiteral("/vesk.ini"));
        // An entry stays only if its program folder exists, holds referenz.bax and does not hold
        // VeskDemo.exe.
        if (!isFolder(exe) || !hasFile(exe, QStringLiteral("referenz.bax"))
            || hasFile(exe, QStringLiteral("VeskDemo.exe")))
            SL.removeAt(i);
        else
            SL[i] = programFolders ? exe : folder;
    }
}

void TTavroFolder::MoeglicheNeueIniVerzeichnisse(QStringList &SL) const { search(SL, false); }
void TTavroFolder::MoeglicheNeueZielVerzeichnisse(QStringList &SL) const { search(SL, true); }

void RegistriereOrdnerDienste(TDiContainer &container)
{
    container.RegisterType<IWinFolder>([] { return std::make_shared<TWinFolder>(); });
    // The factory keeps a reference to the container, which must therefore outlive it. The
    // fallback to a TWinFolder matters because TTavroFolder uses its pointer without a null check.
    container.RegisterType<ITavroFolder>([&container] {
        auto winFolder = container.Resolve<IWinFolder>();
        return std::make_shared<TTavroFolder>(winFolder ? winFolder
                                                        : std::make_shared<TWinFolder>());
    });
    container.Build();
}

// The effective user id counts, so a program started through sudo gives true.
bool CheckAdmin() { return ::geteuid() == 0; }
bool IsAdmin() { return ::geteuid() == 0; }
