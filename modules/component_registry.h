#pragma once
// Which components are integrated, and which of them are switched on: the
// section "Komponenten32" of the settings file. Key = component name, value
// = the component's value string, optionally "," and a flag; the flag "0"
// means switched off.

#include "core/string_lists.h"
#include "core/vocabulary/work_descriptor.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TKnfData;
class IVeskIni;

inline constexpr char kKomponentenAbschnitt[] = "Komponenten32";

// One parsed entry of the section.
struct TEinbindungsdatum {
    QString Komponente;
    QString RegStr; // the value string without the flag
    bool Enabled = true;
};
using TEinbindungsdaten = std::vector<TEinbindungsdatum>;
using IEinbindungsdaten = std::shared_ptr<TEinbindungsdaten>;
using TSprachkomponentenArray = std::vector<TBibDesc *>;

class TEinbIni {
public:
    // Borrows the settings object; owns nothing.
    explicit TEinbIni(TKnfData &Kfg);

    // The configured folder of that kind, "/" as separator, no trailing one.
    QString ComponentDirectory(TBibPfadeIndex Index) const;

    // Every write goes to disk at once, so that an integration survives a
    // crash of the program; failures of the settings file are passed on.
    QString ReadComponentValue(const QString &Name);
    void WriteComponent(const QString &Komponente, const QString &Value);
    void DeleteComponent(const QString &Name);
    // Every line of the section as it stands ("name=value").
    void ReadComponentSection(QStringList &Liste);
    IStringList ReadComponentSection();

    QString GetOemLetztesProdukt() const;
    QString GetOemLetztesCheckfile() const;
    QString GetOemLetztesVollProdukt() const;
    QString GetOemLetztesVollCheckfile() const;
    QString GetOemSymbolDesktop() const;

    // The descriptors of the registered components whose names begin "XLg"
    // and which the descriptor table knows, switched-off ones included, in
    // section order. (A member: core already has a hook of this name.)
    void HoleSprachkomponenten(TSprachkomponentenArray &Liste);

    const TKnfData &Kfg() const { return FKfg; }

private:
    IVeskIni &ini();

    TKnfData &FKfg;
};

// Made for the program's settings object; see EinbIni.
extern std::unique_ptr<TEinbIni> GlobalEinbIni;

// GlobalEinbIni for the settings object in use (GlobalState.FKfg). The
// settings object is made during start-up, after the modules have been
// registered, so the registry object follows it: it is made when first
// asked for and made anew when the settings object changed. Null while
// there is no settings object.
TEinbIni *EinbIni();

// The routines below work on EinbIni() and do nothing (false, empty) while
// there is none.

// Registers the component switched on; false when writing failed.
bool KomponenteEintragen(const QString &Komponente);
// True when the entry exists with a non-empty value.
bool IstKomponenteEingetragen(const QString &Komponente);
void KomponenteAustragen(const QString &Komponente);
void KomponentenwertSchreiben(const QString &Komponente, const QString &Value);
void EinbindungsdatumZerlegen(const QString &Zeile, TEinbindungsdatum &Datum);
// One record per entry line, in section order; empty and ";" lines skipped.
IEinbindungsdaten HoleEinbindungsdaten();
// Switches a registered component on when it is off and off when it is on,
// keeping its value string and dropping any other flag text.
void KomponenteUmschalten(const QString &Komponente);

// Name inside Ordner; a trailing slash of Ordner is not doubled.
QString OrdnerUnter(const QString &Ordner, const QString &Name);

// The value string written for a component; "%" when there is none. It never
// holds "," or a line break, since both would change the entry's meaning.
QString Komponentenwert(const QString &Komponente);
