/*
 * Collects the class lists of the adapter units and enters them in the work factory.
 * AdapterEinheiten holds the fixed sequence of unit functions; AdapterKatalog and
 * RegistriereAdapterKlassen both walk it, so catalogue order and registration order agree.
 * Registration then adds the handler's own readers, which the catalogue doesn't contain.
 * RegistriereTextmodule applies this to the program-wide factory and must have finished before
 * works are looked up there.
 */
#include "textmodules/adapter_registry.h"

#include "textmodules/commentary_works.h"
#include "textmodules/english_baltic_editions.h"
#include "textmodules/lettered_series_works.h"
#include "textmodules/reference_works.h"
#include "textmodules/section_works.h"
#include "textmodules/synopsis_harmony_works.h"
#include "textmodules/ascii_editions.h"
#include "textmodules/german_editions_catalogue.h"
#include "textmodules/imported_texts.h"
#include "textmodules/liturgy_books.h"
#include "textmodules/song_books_catalogue.h"
#include "textmodules/original_language_catalogue.h"
#include "textmodules/plain_text_editions.h"
#include "textmodules/own_book_map_editions.h"
#include "textmodules/standard_editions.h"
#include "textmodules/study_service_editions.h"

#include <mutex>

QString AdapterFamilienBasis(TAdapterFamilie F)
{
    // The switch has no default, so a compiler can warn when a new family has no case. A value
    // outside the enumeration falls through to the empty string.
    switch (F) {
    case TAdapterFamilie::LiedWerk:
        return QStringLiteral("TLiedWerk");
    case TAdapterFamilie::Evt2Bibel:
        return QStringLiteral("TEvt2Bibel");
    case TAdapterFamilie::EvtBibel:
        return QStringLiteral("TEvtBibel");
    case TAdapterFamilie::ExtBibel:
        return QStringLiteral("TExtBibel");
    case TAdapterFamilie::TavLexikon:
        return QStringLiteral("TTavLexikon");
    case TAdapterFamilie::Evt2BibelV2:
        return QStringLiteral("TEvt2BibelV2");
    case TAdapterFamilie::Bibel:
        return QStringLiteral("TBibel");
    case TAdapterFamilie::Taschenbuch:
        return QStringLiteral("TTaschenbuch");
    case TAdapterFamilie::ExtBibelV2:
        return QStringLiteral("TExtBibelV2");
    case TAdapterFamilie::BibManBibel:
        return QStringLiteral("TBibManBibel");
    case TAdapterFamilie::GrundwortlistenWerk:
        return QStringLiteral("TGrundwortlistenWerk");
    case TAdapterFamilie::TerminTxkp:
        return QStringLiteral("TTerminTxkp");
    }
    return {};
}

int AdapterFamilienKlassenAnzahl(TAdapterFamilie F)
{
    // The numbers are kept by hand and add up to kAdapterKlassenAnzahl: 82 + 53 + 40 + 27 + 25 + 9
    // + 9 + 8 + 8 + 3 + 2 + 1 = 267. A class added to a unit or moved to another family needs its
    // count changed here, and the total in the header if the sum changes.
    switch (F) {
    case TAdapterFamilie::LiedWerk:
        return 82;
    case TAdapterFamilie::Evt2Bibel:
        return 53;
    case TAdapterFamilie::EvtBibel:
        return 40;
    case TAdapterFamilie::ExtBibel:
        return 27;
    case TAdapterFamilie::TavLexikon:
        return 25;
    case TAdapterFamilie::Evt2BibelV2:
        return 9;
    case TAdapterFamilie::Bibel:
        return 9;
    case TAdapterFamilie::Taschenbuch:
        return 8;
    case TAdapterFamilie::ExtBibelV2:
        return 8;
    case TAdapterFamilie::BibManBibel:
        return 3;
    case TAdapterFamilie::GrundwortlistenWerk:
        return 2;
    case TAdapterFamilie::TerminTxkp:
        return 1;
    }
    return 0;
}

const std::vector<TAdapterEinheit> &AdapterEinheiten()
{
    // One entry per adapter unit; a new unit is added here, in its place.
    static const std::vector<TAdapterEinheit> einheiten = {
        &StandardAusgabenKlassen,
        &DeutscheAusgabenKlassen,
        &LiedAusgabenKlassen,
        &LiturgieKlassen,
        &OriginalsprachKlassen,
        &EnglischBaltischeKlassen,
        &AbschnittsWerkKlassen,
        &NachschlageWerkKlassen,
        &LehrreihenKlassen,
        &SynopsenKlassen,
        &KlartextKlassen,
        &ImportKlassen,
        &AsciiKlassen,
        &KommentarreihenKlassen,
        &StudienAusgabenKlassen,
        &EigeneBuchfolgenKlassen,
    };
    // The list holds function pointers, so building it creates no class entries; that happens when
    // a unit is called.
    return einheiten;
}

std::vector<TAdapterKlasse> AdapterKatalog()
{
    std::vector<TAdapterKlasse> alle;
    // Each unit returns a fresh vector by value that lives until its inner loop ends, so its
    // entries can be moved out without harming a later call.
    for (TAdapterEinheit einheit : AdapterEinheiten())
        for (TAdapterKlasse &k : einheit())
            alle.push_back(std::move(k));
    return alle;
}

void RegistriereAdapterKlassen(TWerkFabrik &Fabrik)
{
    // The factory takes only the class reference; the family stays behind in the catalogue. A
    // duplicate name raises in the middle of the walk, with the classes before it already entered.
    for (TAdapterEinheit einheit : AdapterEinheiten())
        for (const TAdapterKlasse &k : einheit())
            Fabrik.RegisterAct(k.Klasse);
    // The readers the Bible handler asks for by fixed Bible numbers.
    for (const TRegistrierbaresWerkKlasse &k : KlartextHandlerKlassen())
        Fabrik.RegisterAct(k);
    // These come as bare class references without a family, so they don't count towards the family
    // numbers either.
    for (const TRegistrierbaresWerkKlasse &k : ImportHandlerKlassen())
        Fabrik.RegisterAct(k);
}

void RegistriereTextmodule()
{
    // Callers that arrive together wait here until the first has filled the factory. This guards
    // the registration only, not lookups made elsewhere at the same time.
    static std::once_flag einmal;
    std::call_once(einmal, [] { RegistriereAdapterKlassen(*GlobalWerkFabrik); });
}
