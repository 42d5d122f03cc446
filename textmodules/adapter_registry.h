#pragma once
// The adapter classes of the add-on text modules. Each is registered in the
// work factory under "T" + the component name of the module it reads; the
// Bible handler finds it there by name whenever the works are loaded.
//
// Registration is one explicit call made at start-up (RegistriereTextmodule),
// not static initialisers: the linker may drop the object files of a static
// library that nothing references, and the order of static initialisation
// across files is undefined.

#include "textengine/works/work_factory.h"

#include <QString>

#include <cstdint>
#include <vector>

// The nearest framework base of a registered adapter class.
enum class TAdapterFamilie : uint8_t {
    LiedWerk,            // song books
    Evt2Bibel,           // modern editions with reference lists
    EvtBibel,            // editions of the common module format
    ExtBibel,            // works whose labels stand in the text
    TavLexikon,          // lexicons
    Evt2BibelV2,         // later modern editions
    Bibel,               // plain-text readers
    Taschenbuch,         // pocket books
    ExtBibelV2,          // later editions with labels in the text
    BibManBibel,         // other than lexicons
    GrundwortlistenWerk, // word lists
    TerminTxkp,          // the worship-planning periodical
};
inline constexpr int kAdapterFamilienAnzahl = 12;

// The class name of a family's base ("TEvtBibel").
QString AdapterFamilienBasis(TAdapterFamilie F);
// How many registered classes of the product's modules the family has when
// every adapter unit is there; all families together have
// kAdapterKlassenAnzahl. The sample edition comes on top.
int AdapterFamilienKlassenAnzahl(TAdapterFamilie F);
inline constexpr int kAdapterKlassenAnzahl = 267;

// One registered adapter class: its class reference (name and construction)
// and its family.
struct TAdapterKlasse {
    TRegistrierbaresWerkKlasse Klasse;
    TAdapterFamilie Familie;
};

// The classes of one adapter unit, in the order the unit registers them.
using TAdapterEinheit = std::vector<TAdapterKlasse> (*)();

// Every adapter unit, in registration order.
const std::vector<TAdapterEinheit> &AdapterEinheiten();

// Every registered adapter class, unit after unit, in registration order.
std::vector<TAdapterKlasse> AdapterKatalog();

// Registers every adapter class in the factory, unit after unit. Only class
// references go in: no descriptor is read, no file is opened. A name that
// the factory holds already raises EDuplicateWerkKlasse.
void RegistriereAdapterKlassen(TWerkFabrik &Fabrik);

// Registers every adapter class in GlobalWerkFabrik. Runs once; later calls
// do nothing. Called at start-up before any work is loaded.
void RegistriereTextmodule();
