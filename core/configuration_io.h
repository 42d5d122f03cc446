#pragma once
// The configuration object of the program: it locates and opens the
// settings file "vesk.ini", reads every setting into the configuration
// record (the generic passes over the key tables, then the structured
// sections), migrates values of older file versions, writes everything back
// on request, removes obsolete keys and keeps a saved copy for the settings
// dialog.

#include "core/configuration_record.h"
#include "core/template_assignment.h"
#include "core/vesk_ini.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// The paper of the selected printer.
struct TDruckerDaten {
    int32_t PapierBreiteMm = 0;
    int32_t PapierHoeheMm = 0;
};

class TKnfHighData : public TKnfLowData {
public:
    TKnfHighData();
    ~TKnfHighData() override;

    TDruckerDaten Drucker;
    std::unique_ptr<TVorlagenZuordnung> VorlagenZuordnung;
};

inline constexpr int kDarstellungSchriften = 55; // fonts 0..54 are stored

// Key number and built-in text of display font n (0..54); the key is "D"
// followed by the key number in three digits.
int SchriftSchluesselNr(int Index);
QString SchriftStandardText(int Index);
// The text form of a display font as written to the settings file.
QString SchriftTAZuString(const TSchriftTA &Schrift);
// The built-in map and song templates.
QStringList StandardKarteVorlagen();
QStringList StandardLiedVorlagen();
// The key prefix of display template n in [Vorlagen] ("M8" for -8).
QString VorlagenSchluessel(int Nr);

class TKnfData : public TKnfHighData {
public:
    explicit TKnfData(const QString &ADirectory);
    ~TKnfData() override;

    static QString IniDatei(const QString &Ordner);

    const QString &IniDirectory() const { return FIniDirectory; }
    bool IniFileExists() const { return FIniFileExists; }
    const QString &IniFilename() const { return FIniFilename; }
    const std::shared_ptr<IVeskIni> &KfgIni() const { return FKfgIni; }

    // Reads everything; True when no error was pending before the text
    // editions were read.
    bool ReadFromIni(IVeskIni &RIni, const QString &Dateiname);
    // Writes everything into the settings-file object (not to disk).
    void WriteToIni(IVeskIni &WIni);
    // Both reach the text editions of [Textausgaben] through the engine's
    // ReadTextausgaben and WriteTextausgaben (core/engine_services.h).
    void Clean(IIni &Ini);

    static void SetzeIniAbschnitt(IPreIni &AIni, TIniAbschnitt Abschnitt);
    void SetDeskName(const QString &Name);
    static void CopyData(const TKfgData &Source, TKfgData &Dest) { Dest.Copy(Source); }
    void SaveData();
    void RestoreData();
    bool CheckData() const;
    void TextausgabenSlash();
    void SchriftenZuruecksetzen(int Von, int Bis);
    QString SingleStringValue(const QString &ASubkey, const QString &AKey, const QString &ADefault);

private:
    void NachDemLesen();
    void leseVorlagenDefinition(IVeskIni &Ini);
    void schreibeVorlagenDefinition(IVeskIni &Ini);

    QString FIniDirectory;
    bool FIniFileExists = false;
    QString FIniFilename;
    std::shared_ptr<IVeskIni> SaveIni;
    std::shared_ptr<IVeskIni> FKfgIni;
};

// Splits a settings value into fields at ',' or '|', whichever of the two
// occurs first in it; a '"' at the end and at the start of a field is removed.
QStringList KfgFelder(const QString &Wert);
