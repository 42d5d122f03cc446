#pragma once
// The program's global state and the table of its folders by kind.

#include "core/configuration_record.h"
#include "core/vocabulary/work_descriptor.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

// The program version in two-digit groups; compares as text with the
// versions stored in streams and settings.
inline constexpr char kProgrammVersion[] = "11.00.07.01";

enum TVerzeichnistyp : uint8_t {
    vt1ParIni,
    vt1Exe,
    vt1MyAppData,
    vt2Ini,
    vt2FontSrc,
    vt2Temp,
    vt2FontWork,
    vt3MyPersonal,
    vt3MyKompData,
    vt3OnlineI,
    vt3ZielPrg,
    vt3KompProg,
    vt5Textv,
    vt5Stellenlisten,
    vt5Notizen,
    vt5Personal,
    vt7XLangSrc,
    vt7XLangWork,
    vt7Hilfe,
    vt8ZielData,
    vt9Quell,
    vtDummy,
};
inline constexpr int kVerzeichnistypAnzahl = vtDummy + 1;

class TFolderStorage {
public:
    TFolderStorage() = default;

    TKnfLowData *KnfLowDataRef() const { return FKnfLowDataRef; }
    void SetKnfLowDataRef(TKnfLowData *Value) { FKnfLowDataRef = Value; }

    // The stored path, empty for a kind nobody set; vt9Quell reads the
    // configuration's installation path (empty without a configuration).
    QString Get_V(TVerzeichnistyp Typ) const;
    // vt9Quell goes to the configuration's installation path; vtDummy keeps nothing.
    void SetFolder(TVerzeichnistyp Typ, const QString &Path);

private:
    TKnfLowData *FKnfLowDataRef = nullptr;
    std::array<QString, kVerzeichnistypAnzahl> Verz;
};

struct TOem {
    QString PrgMittelName;
    QString PrgMinimiertName;
    QString SymbolName;
    QString SymbolGruppe;
    QString SymbolDesktop;
};

struct TGlobal {
    TKnfLowData *FKfg = nullptr; // the configuration object; owned by the start-up code
    // The full program file name as found on disk, for opening; compare with
    // ExeDateiKlein, the lower-cased form.
    QString ExeDatei;
    QString ExeName;
    std::unique_ptr<TFolderStorage> F;
    QString ExeVersion;
    QString AppNachPrgEnde;
    QString ParNachPrgEnde;
    QString IniDatei;
    QString Programmtitel;
    TOem Oem;
    bool ErsterStart = false;
    bool UseAppData = false;
    QStringList ASprachKomponenten;
    std::vector<TBibDesc> SprachkomponentenDescArray;
    QString SprachKomponenten;
    PBibDesc DeutscheXLgDesc = nullptr;
    uint8_t DeutscheXLgPrio = 0;
    bool FunktionenTest = false;
    bool FunktionenX = false;

    // Clears everything and places a new, empty folder table.
    void Init();
    // Frees the folder table.
    void Done();

    // The folder of a kind; empty before Init placed the folder table.
    QString folder(TVerzeichnistyp Typ) const { return F ? F->Get_V(Typ) : QString(); }

    void SetKfg(TKnfLowData *Kfg);
    void SetDataVerz(const QString &Value);
    QString GetDataVerz() const;
    QString ExeVersionKurz() const { return ExeVersion.left(8); }
    QString ExeDateiKlein() const { return ExeDatei.toLower(); }
};

extern TGlobal GlobalState;

class TKnfData;

// The program file: ExeDatei (its full path, the case kept), the product
// word "vesk" as ExeName, and the program version unless one is set.
void ProgrammDateiSetzen(TGlobal &State, const QString &Programmdatei);

// The folder table at start, in the order of the start-up, from
// State.ExeDatei and the settings folder named on the command line
// (vt1ParIni, may be empty): vt1Exe, vt1MyAppData, vt2Ini (vt1ParIni when set,
// else vt1Exe; vt1MyAppData with UseAppData when the settings file is missing
// there), then the configuration object for vt2Ini (it follows one [Ini]
// "Iniverz" redirection) given to SetKfg, vt2Ini and IniDatei as the object
// found them, and vt2FontSrc, vt2Temp (private to the user), vt2FontWork,
// vt3MyKompData, vt3MyPersonal, vt3OnlineI, vt3ZielPrg and vt3KompProg.
// Schritt, when given, hears "TKnfData.Create" before the object is made.
// The caller owns the returned object; State.FKfg points to it.
std::unique_ptr<TKnfData>
ProgrammOrdnerSetzen(TGlobal &State,
                     const std::function<void(const QString &Schritt)> &Schritt = {});
