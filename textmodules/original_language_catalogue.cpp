#include "textmodules/original_language_catalogue.h"

#include "textmodules/original_text_editions.h"

#include "textengine/works/work_factory.h"

const std::vector<TOriginalsprachWerk> &OriginalsprachWerke()
{
    using F = TAdapterFamilie;
    static const std::vector<TOriginalsprachWerk> werke = {
        // The editions in the source languages.
        {u"GrNT", &werkKlasse<TGreekNtEdition>, F::EvtBibel, kBibNrGriechischesNt},
        {u"HebAT", &werkKlasse<THebrewOtEdition>, F::EvtBibel, kBibNrHebraeischesAt},
    };
    return werke;
}

std::vector<TAdapterKlasse> OriginalsprachKlassen()
{
    std::vector<TAdapterKlasse> klassen;
    for (const TOriginalsprachWerk &w : OriginalsprachWerke())
        klassen.push_back({w.Klasse(QLatin1Char('T') + QString::fromUtf16(w.Kompname)), w.Familie});
    return klassen;
}
