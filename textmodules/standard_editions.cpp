/*
 * Registers TKJV, which runs on TEvtBibel as it is, without a subclass.
 */
#include "textmodules/standard_editions.h"

#include "textengine/works/verse_text_services.h"

std::vector<TAdapterKlasse> StandardAusgabenKlassen()
{
    return {
        {werkKlasse<TEvtBibel>(QStringLiteral("TKJV")), TAdapterFamilie::EvtBibel},
    };
}
