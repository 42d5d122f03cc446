/*
 * Removes the installed program in two stages: a plan is made from the chosen options and the
 * known folders, then worked through item by item while a protocol is written. Planning reads
 * folders and settings but deletes nothing, and the changes to the system go through the
 * IDeinstallOps object, so a dry run takes the same path and merely leaves those calls out. Both
 * stages rely on GlobalState, which the constructor of TDeinstaller fills, so that object must
 * exist first. The order of the items matters, since an item may depend on what earlier ones left.
 * The uninstaller's own file goes last, in a separate call after a completed real run.
 */
#include "uninstaller/deinstaller.h"

#include "core/configuration_io.h"
#include "core/di_container.h"
#include "core/file_utils.h"
#include "core/ini_engine.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "core/user_data_folder.h"
#include "core/vocabulary/work_catalogue.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

// The work catalogue knows only "XLgOvDeu"; the others follow its pattern:
// "XLg", the edition code "Ov" and a three-letter language code.
const std::array<const char *, kSprachkomponentenAnzahl> kSprachkomponentenOrdner = {
    "XLgOvDeu", "XLgOvEng", "XLgOvFra", "XLgOvSpa", "XLgOvIta", "XLgOvNld",
    "XLgOvPor", "XLgOvPol", "XLgOvRus", "XLgOvUkr", "XLgOvCes", "XLgOvSlk",
    "XLgOvHun", "XLgOvRon", "XLgOvBul", "XLgOvHrv", "XLgOvSrp", "XLgOvSlv",
    "XLgOvEll", "XLgOvTur", "XLgOvDan", "XLgOvSwe", "XLgOvNor", "XLgOvFin",
    "XLgOvEst", "XLgOvLav", "XLgOvLit", "XLgOvHeb", "XLgOvAra", "XLgOvZho",
};

namespace {

const QString kBannerLine(66, u'*');
const QString kOrdnerUnbekannt = QStringLiteral("Ordner nicht bekannt, nichts entfernt: ");

// The folder of the kind with a trailing "/"; empty when the kind is not
// set or not absolute, so that no name of a list ever becomes a path at the
// root of the file system.
QString ordnerMitTrenner(TVerzeichnistyp Typ)
{
    // With "/opt/vesk" the result is "/opt/vesk/", so callers append a file name directly. Each
    // caller has to test for the empty result before building a path from it.
    QString f = GlobalState.folder(Typ);
    if (f.isEmpty() || !QDir::isAbsolutePath(f))
        return {};
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

// Every file in a folder and its sub-folders, as the file search lists them,
// except that a linked folder is not entered: what lies behind the link is
// no part of the installation, and deleting through the link would remove
// it where it really is.
QStringList alleDateien(const QString &Ordner)
{
    QStringList list;
    FindFilesRecursive(Ordner, QStringLiteral("*"), list, false);
    return list;
}

// The runner writes "****" before Param2, so a main heading appears as "****** Titel" and a
// sub-heading as "**** Titel".
void group(TDeinstallList &L, const QString &Titel, bool Haupt)
{
    L.Add(daGroup, Titel, Haupt ? QStringLiteral("**") : QString());
}

// The files of a component's ".inf" section [Dateien], each below C; a name
// that would lead out of C is reported, never deleted.
void komponentenDateien(TDeinstallList &L, const QString &C, const QString &Name,
                        QSet<QString> &Gelistet)
{
    QString inf = C + Name + QStringLiteral(".inf");
    const QString gefunden = platform::findPathCaseInsensitive(inf);
    // Without an .inf file nothing is listed here; Fill then reports the component's files as
    // extra ones and still plans the removal of the folder.
    if (gefunden.isEmpty())
        return;
    inf = gefunden;
    QStringList zeilen;
    try {
        const std::shared_ptr<IFileIni> ini = CreateFileIni(inf);
        ini->SetCurSubKey(QStringLiteral("Dateien"));
        ini->ReadSectionValues(zeilen);
    } catch (const std::exception &) {
        // An unreadable list does not stop the planning. The entry in the protocol is the only
        // trace, and the folder is still deleted as a whole.
        L.Add(daInfo, QStringLiteral("Nicht lesbar: ") + inf);
        return;
    }
    // cleanPath drops the trailing "/", and the tests below add it again. That makes them compare
    // whole folder names: with "/k/Abc" as base, "/k/Abcd/x" is outside.
    const QString basis = QDir::cleanPath(C);
    for (const QString &zeile : zeilen) {
        const qsizetype e = zeile.indexOf(u'=');
        // For "1=Text/a.txt" this yields "Text/a.txt". A line without "=" gives e = -1, so mid(0)
        // takes the whole line as the file name.
        const QString rest = platform::normalizeSeparators(zeile.mid(e + 1).trimmed());
        if (rest.isEmpty())
            continue;
        const QString pfad = C + rest;
        const QString sauber = QDir::cleanPath(pfad);
        // Both tests are needed. "../Andere/a.txt" is cleaned to a path outside the base and fails
        // the second one. "/etc/a.txt" put behind C would still lie below the base after cleaning,
        // so only the first one catches it.
        if (QDir::isAbsolutePath(rest) || !sauber.startsWith(basis + u'/')) {
            L.Add(daInfo, QStringLiteral("Nicht in der Komponente, nicht gelöscht: ") + rest);
            continue;
        }
        // The list was written on a case-blind file system: a file named in
        // another case is the listed file, not an extra one.
        const QString vorhanden = platform::findPathCaseInsensitive(pfad);
        // The path found by the lookup is checked against the base again. If nothing was found, or
        // it lies outside, the path as written is kept, and the runner reports it as missing when
        // there is no such file.
        const QString ziel = vorhanden.isEmpty() || !QDir::cleanPath(vorhanden).startsWith(basis + u'/')
                                 ? pfad
                                 : vorhanden;
        L.Add(daDeleteFile, ziel);
        // Stored in cleaned form because Fill compares cleaned paths; a doubled "/" would
        // otherwise make a listed file look like an extra one.
        Gelistet.insert(QDir::cleanPath(ziel));
    }
}

} // namespace

// --- TDeinstallFiller ---------------------------------------------------------------

void TDeinstallFiller::Fill(TDeinstallList &L, const TDeinstallOptions &O)
{
    // Starting from an empty list lets the same list be filled again without doubled items.
    L.Clear();
    const QString P = ordnerMitTrenner(vt1Exe);
    const QString A = ordnerMitTrenner(vt1MyAppData);
    const QString K = ordnerMitTrenner(vt3MyKompData);

    if (O.DryRunInfo) {
        L.Add(daInfo, kBannerLine);
        L.Add(daInfo, QStringLiteral("Es wird nur ein Probelauf durchgeführt aber nichts wirklich getan."));
        L.Add(daInfo, QStringLiteral("Es werden keine Dateien gelöscht."));
        L.Add(daInfo, kBannerLine);
    }

    group(L, QStringLiteral("Deinstalliere Deinstall aus der Registry"), true);
    {
        // The key name is read while planning, since the run itself may delete a vesk.ini. This
        // section does not depend on an option.
        const QString ini = ordnerMitTrenner(vt2Ini);
        QString schluessel;
        if (!ini.isEmpty()) {
            const QString datei = platform::findPathCaseInsensitive(ini + QStringLiteral("vesk.ini"));
            if (!datei.isEmpty()) {
                try {
                    const std::shared_ptr<IFileIni> f = CreateFileIni(datei);
                    f->SetCurSubKey(QStringLiteral("Oem"));
                    schluessel = f->ReadString(QStringLiteral("Deinstall"), QString()).trimmed();
                } catch (const std::exception &) {
                    L.Add(daInfo, QStringLiteral("Nicht lesbar: ") + datei);
                }
            }
        }
        // Without a name no item is made. DeleteUninstallEntry appends the name to the uninstall
        // key, so an empty one would leave just the path of that key itself.
        if (!schluessel.isEmpty())
            L.Add(daRegistry, schluessel);
    }

    if (O.Userdata) {
        group(L, QStringLiteral("Deinstalliere weitere Anwenderdateien in ") + A, true);
        if (A.isEmpty()) {
            L.Add(daInfo, kOrdnerUnbekannt + QStringLiteral("Anwendungsdaten"));
        } else {
            L.Add(daDeleteFile, A + QStringLiteral("DockingManager.ini"));
            L.Add(daDeleteFile, A + QStringLiteral("Menüband.ini"));
            L.Add(daDeleteFile, A + QStringLiteral("vesk.ini"));
        }
    }

    if (O.Symbol) {
        group(L, QStringLiteral("Entferne Verknüpfungen"), true);
        // The second parameter decides where the runner looks: a group name means the start menu,
        // an empty one the desktop.
        L.Add(daSymbol, GlobalState.Oem.SymbolName, GlobalState.Oem.SymbolGruppe);
        L.Add(daSymbol, GlobalState.Oem.SymbolDesktop, QString());
    }

    if (O.Appdata) {
        group(L, QStringLiteral("Deinstalliere Anwendungsdateien"), true);
        group(L, QStringLiteral("Lösche Komponenten in ") + K, false);
        if (K.isEmpty()) {
            L.Add(daInfo, kOrdnerUnbekannt + QStringLiteral("KompData"));
        } else {
            // Several rows of the table may share one component.
            QSet<QString> erledigt;
            TDescHandler &h = *GlobalDescHandler;
            for (int i = 0; i <= h.DescAnzahl(); ++i) {
                const QString name = TDescHandler::KurznameAnhandBibDesc(h.HoleBibDesc(i));
                // The name is appended to K and the result deleted as a folder. "." would mean the
                // whole component folder and ".." its parent, so such names must not get through.
                if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
                    continue;
                // The folders came from a case-blind file system.
                const QString ordner = platform::findPathCaseInsensitive(K + name);
                // Rows that lead to the same folder are planned once. The test uses the folder
                // found, not the name, so two spellings of one name count as one component.
                if (!DeinstallDirExists(ordner) || erledigt.contains(ordner))
                    continue;
                erledigt.insert(ordner);
                const QString C = ordner + u'/';
                group(L, QStringLiteral("Lösche Komponente ") + name, false);
                QSet<QString> gelistet;
                komponentenDateien(L, C, name, gelistet);
                // Files the .inf does not list are only announced. That does not keep them: the
                // folder item below removes them with the rest.
                for (const QString &d : alleDateien(C)) {
                    if (!gelistet.contains(QDir::cleanPath(d)))
                        L.Add(daInfo, d);
                }
                // Comes after the file items, so that each listed file gets its own line in the
                // protocol before the folder disappears.
                L.Add(daDeleteDir, C);
            }
        }
        group(L, QStringLiteral("Deinstalliere weitere Anwendungsdateien in ") + A, false);
        if (A.isEmpty())
            L.Add(daInfo, kOrdnerUnbekannt + QStringLiteral("Anwendungsdaten"));
        else
            L.Add(daDeleteFile, A + QStringLiteral("AppFolder.lnk"));
    }

    if (O.Fonts) {
        group(L, QStringLiteral("Deinstalliere Schriftdateien"), true);
        for (TVerzeichnistyp typ : {vt2FontSrc, vt2FontWork}) {
            const QString F = ordnerMitTrenner(typ);
            group(L, QStringLiteral("Lösche Schriftdateien in Ordner ") + F, false);
            // An unknown folder skips just this one; the other font folder is still handled.
            if (F.isEmpty()) {
                L.Add(daInfo, kOrdnerUnbekannt + QStringLiteral("Fonts"));
                continue;
            }
            for (const QString &d : alleDateien(F))
                L.Add(daDeleteFile, d);
        }
    }

    if (O.TxTextcontrol) {
        group(L, QStringLiteral("Deinstalliere Textverarbeitung in ") + P, true);
        if (P.isEmpty()) {
            L.Add(daInfo, kOrdnerUnbekannt + QStringLiteral("Programmordner"));
        } else {
            // Must stand before the deletions: the runner unregisters only a file that still
            // exists, and tx4ole14.ocx is also in the list below.
            L.Add(daUnregister, P + QStringLiteral("tx4ole14.ocx"));
            for (const char *n :
                 {"tx14.dll", "tx14_bmp.flt", "tx14_css.dll", "tx14_doc.dll", "tx14_dox.dll",
                  "tx14_gif.flt", "tx14_htm.dll", "tx14_ic.dll", "tx14_ic.ini", "tx14_jpg.flt",
                  "tx14_obj.dll", "tx14_pdf.dll", "tx14_png.flt", "tx14_rtf.dll", "tx14_tif.flt",
                  "tx14_tls.dll", "tx14_wmf.flt", "tx14_wnd.dll", "tx14_xml.dll", "tx4ole14.ocx"})
                L.Add(daDeleteFile, P + QString::fromLatin1(n));
        }
    }

    if (O.Programfiles) {
        group(L, QStringLiteral("Deinstalliere Programmdateien in ") + P, true);
        if (P.isEmpty()) {
            L.Add(daInfo, kOrdnerUnbekannt + QStringLiteral("Programmordner"));
            // Leaves the whole function, which works because this is the last section. A section
            // added behind it would be skipped whenever the program folder is unknown.
            return;
        }
        // Program files carry no ".exe" on this platform.
        L.Add(daDeleteFile, P + QStringLiteral("KompProg/Norvex"));
        // The folder goes with whatever it still holds, not just the file planned before it.
        L.Add(daDeleteDir, P + QStringLiteral("KompProg"));
        for (const char *n : {"referenz.bax", "libeay32.dll", "ssleay32.dll", "veskmain",
                              "veskold32.exe", "veskmain16.exe", "veskold16.exe", "AppData.lnk",
                              "Update.inf", "mfc40.dll", "msvcrt40.dll", "Log/vesk.logl"})
            L.Add(daDeleteFile, P + QString::fromUtf8(n));
        L.Add(daDeleteDir, P + QStringLiteral("Log"));
        for (const char *n : kSprachkomponentenOrdner) {
            const QString ordner = platform::findPathCaseInsensitive(P + QString::fromLatin1(n));
            // Also covers languages that are not installed: the lookup then gives an empty path,
            // which does not count as a folder.
            if (!DeinstallDirExists(ordner))
                continue;
            group(L, QStringLiteral("Deinstalliere Sprachkomponente in ") + ordner, false);
            for (const QString &d : alleDateien(ordner))
                L.Add(daDeleteFile, d);
            L.Add(daDeleteDir, ordner);
        }
    }
}

// --- TDeinstallRunner ---------------------------------------------------------------

void TDeinstallRunner::deleteDir(const QString &Ordner, TDeinstallLogList &Log, bool DryRun)
{
    if (!DeinstallDirExists(Ordner)) {
        Log << QStringLiteral("Verzeichnis nicht vorhanden: ") + Ordner;
        return;
    }
    // Written before the dry-run test, so a trial shows the same line as a real run.
    Log << QStringLiteral("Lösche Verzeichnis: ") + Ordner;
    if (DryRun)
        return;
    Ops.DeleteDir(Ordner);
    // DeleteDir returns no result, so success is judged by looking again. A link whose target is
    // missing does not count as a folder, hence the separate question about a link.
    if (DeinstallDirExists(Ordner) || QFileInfo(Ordner).isSymLink())
        Log << QStringLiteral("- Nicht erfolgreich");
}

// A file that survives its deletion is reported, as a folder is: the
// protocol must not claim what did not happen.
void TDeinstallRunner::deleteFile(const QString &Datei, TDeinstallLogList &Log)
{
    Ops.DeleteFile(Datei);
    if (DeinstallFileExists(Datei))
        Log << QStringLiteral("- Nicht erfolgreich");
}

// Builds the path of a ".desktop" file and deletes it if the name passes the checks. With the
// group "Vesk" and the name "Lesen" it looks for "Vesk/Lesen.desktop" below the start menu folder.
void TDeinstallRunner::symbol(const TDeinstallItem &Item, TDeinstallLogList &Log, bool DryRun)
{
    QString datei;
    if (!Item.Param2.isEmpty()) {
        Log << QStringLiteral("Startmenü:") + Item.Param2 + u'/' + Item.Param;
        datei = Ops.StartMenuFolder() + u'/' + platform::normalizeSeparators(Item.Param2) + u'/' + Item.Param
                + QStringLiteral(".desktop");
    } else {
        Log << QStringLiteral("Desktop:") + Item.Param;
        datei = Ops.DesktopFolder() + u'/' + Item.Param + QStringLiteral(".desktop");
    }
    // A name from the settings must name an entry inside its folder: an
    // empty name, a missing folder or ".." never reach another file.
    const auto teile = [](const QString &s) { return s.split(u'/'); };
    // The group may have several levels, so it is split at "/" and each part compared with "..".
    // "a/../b" is refused, while a group called "a..b" is allowed. The name itself must not
    // contain any "/".
    const bool sicher = !Item.Param.isEmpty() && !Item.Param.contains(u'/')
                        && Item.Param != u".." && !teile(platform::normalizeSeparators(Item.Param2)).contains(QStringLiteral(".."))
                        && QDir::isAbsolutePath(datei);
    if (sicher && DeinstallFileExists(datei)) {
        Log << QStringLiteral("Lösche: ") + datei;
        if (!DryRun)
            deleteFile(datei, Log);
    } else {
        // A refused name ends up here too, so this line does not prove that the file is missing.
        Log << QStringLiteral("Existiert nicht: ") + datei;
    }
}

// Works strictly in list order and tests each file when its turn comes, so a file that is listed
// twice is reported as missing the second time in a real run. In a dry run nothing has gone, and
// it is reported as found again.
void TDeinstallRunner::RunToDos(const TDeinstallList &L, TDeinstallLogList &Log, bool DryRun)
{
    for (const TDeinstallItem &it : L) {
        switch (it.Action) {
        case daInfo:
            Log << QStringLiteral("Info: ") + it.Param;
            break;
        case daDeleteFile:
            if (DeinstallFileExists(it.Param)) {
                Log << QStringLiteral("Lösche: ") + it.Param;
                if (!DryRun)
                    deleteFile(it.Param, Log);
            } else {
                Log << QStringLiteral("Nicht vorhanden: ") + it.Param;
            }
            break;
        case daDeleteDir:
            deleteDir(it.Param, Log, DryRun);
            break;
        case daUnregister:
            if (DeinstallFileExists(it.Param)) {
                if (!DryRun)
                    Ops.UnregisterServer(it.Param);
                Log << QStringLiteral("Deregistriere: ") + it.Param;
            } else {
                Log << QStringLiteral("Existiert zum Deregistrieren nicht: ") + it.Param;
            }
            break;
        case daGroup:
            Log << QString();
            Log << QStringLiteral("****") + it.Param2 + u' ' + it.Param;
            break;
        case daSymbol:
            symbol(it, Log, DryRun);
            break;
        case daRegistry:
            Log << QStringLiteral("**** Entferne Deinstallation aus Windows");
            Log << QStringLiteral("Entferne key: ") + it.Param;
            if (!DryRun) {
                // The exception ends the whole run. Fill places this item ahead of the deletions,
                // so at that point no file has been removed yet, and DoAll does not reach the line
                // that permits DeleteSelf.
                if (!Ops.OpenUninstallKey())
                    throw EDeinstallError("Uninstall registry key not found.");
                Ops.DeleteUninstallEntry(it.Param);
            }
            break;
        case daDummy:
            break;
        }
    }
    // This closing step belongs to each run, whatever the options.
    Log << QStringLiteral("**** Weiteres");
    const QString A = ordnerMitTrenner(vt1MyAppData);
    if (A.isEmpty())
        return;
    const QString kompData = A + QStringLiteral("KompData");
    // KompData is removed once no file is found in it; empty sub-folders do not keep it. A dry run
    // has deleted nothing, so components still lying there prevent this step from appearing in its
    // protocol.
    if (alleDateien(kompData).isEmpty())
        deleteDir(kompData, Log, DryRun);
}

// --- TDeinstaller -------------------------------------------------------------------

TDeinstaller::TDeinstaller(std::shared_ptr<IDeinstallOps> AOps, const QString &AProgrammOrdner)
    : FOps(AOps ? std::move(AOps) : std::make_shared<TSystemDeinstallOps>()),
      FProgrammOrdner(AProgrammOrdner.isEmpty() ? QCoreApplication::applicationDirPath()
                                                : AProgrammOrdner)
{
    // The order is fixed: the state is initialised, then told the program file, and only then can
    // ProgrammOrdnerSetzen deliver the configuration from which the values below are read. The
    // file set is that of the main program, not of the uninstaller.
    GlobalState.Init();
    ProgrammDateiSetzen(GlobalState, ExeFile());
    FKfg = ProgrammOrdnerSetzen(GlobalState);

    // A folder provider registered in the container takes precedence; the real one is created only
    // when there is none.
    auto winFolder = GlobalDiContainer.Resolve<IWinFolder>();
    if (!winFolder)
        winFolder = std::make_shared<TWinFolder>();
    const TFolderStorage &F = *GlobalState.F;
    LogText(QStringLiteral("ExeVerz:=") + F.Get_V(vt1Exe));
    LogText(QStringLiteral("Anwenderdaten:") + winFolder->Anwenderdaten());
    LogText(QStringLiteral("Anwendungsdaten:") + winFolder->Anwendungsdaten());
    // The settings file expected from the folders is compared with the one actually in use. Both
    // paths are cleaned first, so a mere difference in spelling is not logged as a new file.
    const QString vorher = TKnfData::IniDatei(
        GlobalState.UseAppData ? F.Get_V(vt1MyAppData) : F.Get_V(vt1Exe));
    if (QDir::cleanPath(FKfg->IniFilename()) != QDir::cleanPath(vorher))
        LogText(QStringLiteral("Neue IniDatei:=") + FKfg->IniFilename());
    LogText(QStringLiteral("IniDatei:=") + GlobalState.IniDatei);

    const QString oem = QStringLiteral("Oem");
    // The shortcut names are taken over into GlobalState now, where Fill picks them up later. A
    // missing entry becomes an empty text, and the runner deletes nothing for an empty name.
    GlobalState.Oem.SymbolGruppe = FKfg->SingleStringValue(oem, QStringLiteral("SymbolGruppe"), QString());
    GlobalState.Oem.SymbolName = FKfg->SingleStringValue(oem, QStringLiteral("Symbolname"), QString());
    GlobalState.Oem.SymbolDesktop = FKfg->SingleStringValue(oem, QStringLiteral("SymbolDesktop"), QString());
}

TDeinstaller::~TDeinstaller()
{
    // GlobalState gives up the configuration before it is released, so that no global reference
    // outlives it.
    GlobalState.SetKfg(nullptr);
    FKfg.reset();
}

QString TDeinstaller::ExeFile() const
{
    // "/opt/vesk" and "/opt/vesk/" both give "/opt/vesk/veskmain".
    return platform::withoutTrailingSlash(FProgrammOrdner) + QStringLiteral("/veskmain");
}

void TDeinstaller::DoAll()
{
    TDeinstallFiller(*FOps).Fill(ToDoList, Options);
    // Fill empties the list itself but not the protocol, so a second call would otherwise append
    // to the old lines.
    LogList.clear();
    TDeinstallRunner(*FOps).RunToDos(ToDoList, LogList, Options.DryRun);
    // Reached only when RunToDos has returned without an exception. After a dry run alone the flag
    // stays unset, and DeleteSelf does nothing.
    if (!Options.DryRun)
        ToDoDeleteSelf = true;
}

void TDeinstaller::DeleteSelf()
{
    if (!ToDoDeleteSelf)
        return;
    const QString P = ordnerMitTrenner(vt1Exe);
    // With the real actions this call does not return: the process ends at once, without running
    // destructors, so the protocol must have been saved or shown before. An unknown program folder
    // passes an empty name, which deletes nothing but still ends the process.
    FOps->DeleteOwnProgramAndExit(P.isEmpty() ? QString() : P + QStringLiteral("Deinstall"));
}
