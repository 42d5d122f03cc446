#pragma once
// The checked-in catalogue of the song books: for every component name the
// adapter class, its Bible number and title, and the edition data its family
// reads (the two-letter prefix of its song numbers, its region code, the
// copyright line and the big archive of its recordings). The descriptor rows
// of these components are in the work catalogue of core.

#include "textmodules/adapter_registry.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TLiedAusgabe {
    const char16_t *Kompname;
    TRegistrierbaresWerkKlasse (*Klasse)(const QString &ClassName);
    int32_t BibNr;
    const char16_t *Titel;
    const char *Praefix = "";           // two-letter prefix of song numbers
    const char16_t *Copyright = u"";    // fixed copyright line of the edition
    const char16_t *Notenausgabe = u""; // fixed notes edition, when not derived
    const char16_t *Archiv = u"";       // the big archive of the family's recordings
    bool TaktstrichEins = false;        // an empty bar-line type means "1"
};

// A hymnal that references of another family name by its two-letter code;
// they open in it under its short name.
struct TLiedSchwester {
    const char *Praefix;
    const char16_t *Kurzname;
};

const std::vector<TLiedAusgabe> &LiedAusgaben();
// The row of a component name (in any case); nullptr when none.
const TLiedAusgabe *LiedAusgabeZuKompname(const QString &Kompname);

// The hymnals of the archive family but the one with EigenerPraefix: the
// sisters that the references of the archive and alternative-text families
// name.
std::vector<TLiedSchwester> ArchivSchwestern(const char *EigenerPraefix);
// The regional hymnal the other families refer to: its abbreviation, the
// region codes of its parts and the complete edition of its second revision,
// in which a song of every region opens.
inline constexpr char kRegionalLiederbuchKuerzel[] = "LB";
inline constexpr char16_t kRegionalGesamtausgabe[] = u"LB_GE02";
std::vector<QString> RegionalLiederbuchCodes();

// The component name of the sample song book built beside the King James work.
inline constexpr char16_t kBeispielLiederbuch[] = u"WT_Lieder";

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> LiedAusgabenKlassen();
