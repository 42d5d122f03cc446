#pragma once
// The per-user data folder of one installation: in the user's application
// data folder, "Korvane/Tavro/" and the MD5 of the lower-cased program
// folder, so that the same installation always finds the same folder; and
// the search for the settings of other installations.

#include "core/di_container.h"

#include <QString>
#include <QStringList>

class IWinFolder {
public:
    virtual ~IWinFolder() = default;
    virtual QString Anwenderdaten() const = 0;   // the user's documents folder
    virtual QString Anwendungsdaten() const = 0; // the user's application data folder
};

class ITavroFolder {
public:
    virtual ~ITavroFolder() = default;
    virtual QString HashFromPath(const QString &Path) const = 0;
    virtual QString AnwendungsdatenTavro(const QString &ExeVerz) const = 0;
    virtual QString Ini2Exeverz(const QString &IniDatei) const = 0;
    virtual bool IstAnwendungsdatenTavro(const QString &Verz) const = 0;
    virtual void MoeglicheNeueIniVerzeichnisse(QStringList &SL) const = 0;
    virtual void MoeglicheNeueZielVerzeichnisse(QStringList &SL) const = 0;
};

class TWinFolder : public IWinFolder {
public:
    QString Anwenderdaten() const override;
    QString Anwendungsdaten() const override;
};

class TTavroFolder : public ITavroFolder {
public:
    explicit TTavroFolder(std::shared_ptr<IWinFolder> AWinFolder)
        : FWinFolder(std::move(AWinFolder))
    {}

    // 32 upper-case hexadecimal digits of the MD5 of the path's ANSI bytes
    // (at most 255); empty for an empty path.
    QString HashFromPath(const QString &Path) const override;
    QString AnwendungsdatenTavro(const QString &ExeVerz) const override;
    // [Pfade] "ExeVerz" of the settings file.
    QString Ini2Exeverz(const QString &IniDatei) const override;
    bool IstAnwendungsdatenTavro(const QString &Verz) const override;
    void MoeglicheNeueIniVerzeichnisse(QStringList &SL) const override;
    void MoeglicheNeueZielVerzeichnisse(QStringList &SL) const override;

private:
    void search(QStringList &SL, bool programFolders) const;
    std::shared_ptr<IWinFolder> FWinFolder;
};

void RegistriereOrdnerDienste(TDiContainer &container);

// Whether the process runs with full rights; only written to the start-up log.
bool CheckAdmin();
bool IsAdmin();
