#pragma once
// The checked-in catalogue of the original-language works and their
// companions: for every component name the adapter class that reads it, its
// family and its Bible number. The descriptor rows of these components are in
// the work catalogue of core.

#include "textmodules/adapter_registry.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TOriginalsprachWerk {
    const char16_t *Kompname;
    TRegistrierbaresWerkKlasse (*Klasse)(const QString &ClassName);
    TAdapterFamilie Familie;
    int32_t BibNr;
};

const std::vector<TOriginalsprachWerk> &OriginalsprachWerke();

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> OriginalsprachKlassen();
