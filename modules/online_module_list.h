#pragma once
// The files the maker's program server publishes: the entry file
// "tavro.txt" with the lowest program version that may use the lists and
// the address of the module list, and the module list
// "_Tavro-Module-List.txt" with the program versions of each series and the
// module update files. Both are INI text; every version compares as text,
// code unit by code unit.

#include "core/ini_engine.h"
#include "core/string_lists.h"

#include <QString>

#include <cstdint>
#include <memory>

class QObject;

inline constexpr char kOnlineEinstiegPfad[] = "/tavro.txt";
inline constexpr char kOnlineEinstiegDatei[] = "tavro.txt";
inline constexpr char kOnlineModullisteDatei[] = "_Tavro-Module-List.txt";

enum class TBeta : uint8_t { Main, Next, Beta, Dev };

class TModuleInf {
public:
    explicit TModuleInf(std::shared_ptr<IIni> AIni) { Init(std::move(AIni)); }

    // Reads every field anew; a missing object gives an empty list.
    void Init(std::shared_ptr<IIni> AIni);

    // The greatest version among the entries of the component (its first 12
    // characters count); empty when it has none. Of equal versions the
    // first entry wins.
    QString NewestVersion(const QString &AKomponente) const;
    // The whole entry line that carries that version.
    QString NewestUpdateFile(const QString &AKomponente) const;
    QString Place() const { return FPlace; }
    QString ProgramUrl(TBeta ABeta) const;
    QString ProgramVersion(TBeta ABeta) const;
    // The URL without everything before its first "Tavro-".
    QString ProgramName(TBeta ABeta) const;
    bool VersionOk() const { return FVersion == 1; }
    const IStringList &Modules() const { return FModules; }

private:
    void neuestes(const QString &AKomponente, QString &Version, QString &Zeile) const;

    std::shared_ptr<IIni> FIni;
    int32_t FVersion = 0;
    QString FPlace;
    QString FVersionMain, FUrlMain, FVersionNext, FUrlNext;
    QString FVersionBeta, FUrlBeta, FVersionDev, FUrlDev;
    IStringList FModules;
};

// The INI data of a stored list file; an absent or unreadable file gives
// empty data. The file itself is never written back.
std::shared_ptr<IIni> OnlineDateiLesen(const QString &Datei);

// The online folder (ends with "/"); empty without a folder table.
QString OnlineOrdner();

// True when [version] "required" of the data is greater than the running
// program's version.
bool ZuAltFuer(IIni &AIni);

// The retrieval of both files into the online folder: the entry file, the
// test of its lowest version (a message, and the list in use stays), the
// module list, its own test, then `AModuleInf` is read anew. True when the
// entry file was not loaded (cancelled or failed), as GlobalDownload answers.
bool DownloadModuleInf(QObject *AOwner, TModuleInf &AModuleInf);
