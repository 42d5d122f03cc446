#pragma once
// The checked-in catalogue of the German editions: for every component name
// the adapter class that reads it, its family and the edition's data (Bible
// number, highest book, title, the big archive of a picture work and the text
// abbreviation by which references name a picture Bible). The descriptor rows
// of these components are in the work catalogue of core.

#include "textmodules/adapter_registry.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TDeutscheAusgabe {
    const char16_t *Kompname;
    TRegistrierbaresWerkKlasse (*Klasse)(const QString &ClassName);
    TAdapterFamilie Familie;
    int32_t BibNr;
    uint8_t BMin;
    uint8_t BMax;
    const char16_t *Titel;
    const char16_t *Ordner = nullptr;         // component folder of the big archive
    const char16_t *Archiv = nullptr;         // file name of the big archive
    const char16_t *Verweiskuerzel = nullptr; // the picture Bible as references name it
};

const std::vector<TDeutscheAusgabe> &DeutscheAusgaben();
// The row of a component name (in any case); nullptr when none.
const TDeutscheAusgabe *AusgabeZuKompname(const QString &Kompname);
// The component name of a Bible number; empty when none.
QString KompnameZuBibNr(int32_t BibNr);

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> DeutscheAusgabenKlassen();
