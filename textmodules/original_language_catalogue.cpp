#include "textmodules/original_language_catalogue.h"

#include "textmodules/lexicon_adapters.h"
#include "textmodules/original_text_editions.h"
#include "textmodules/word_list_works.h"

#include "textengine/works/work_factory.h"

const std::vector<TOriginalsprachWerk> &OriginalsprachWerke()
{
    using F = TAdapterFamilie;
    static const std::vector<TOriginalsprachWerk> werke = {
        // The editions in the source languages.
        {u"GrNT", &werkKlasse<TGreekNtEdition>, F::EvtBibel, kBibNrGriechischesNt},
        {u"HebAT", &werkKlasse<THebrewOtEdition>, F::EvtBibel, kBibNrHebraeischesAt},
        // Their word lists.
        {u"GrWorte", &werkKlasse<TGreekWordList>, F::GrundwortlistenWerk,
         kBibNrGriechischeWortliste},
        {u"HebWorte", &werkKlasse<THebrewWordList>, F::GrundwortlistenWerk,
         kBibNrHebraeischeWortliste},
        // Lexicons.
        {u"BibelLexikon", &werkKlasse<TTavLexikon>, F::TavLexikon, 500},
        {u"PersLexikon", &werkKlasse<TTavLexikon>, F::TavLexikon, 501},
        {u"TheolLexikon", &werkKlasse<TTavLexikon>, F::TavLexikon, 502},
        {u"KirchLexikon", &werkKlasse<TTavLexikon>, F::TavLexikon, 503},
        {u"SachLexikon", &werkKlasse<TTavLexikon>, F::TavLexikon, 504},
        {u"BegriffLex", &werkKlasse<TTavLexikon>, F::TavLexikon, 505},
        {u"NamenLexikon", &werkKlasse<TTavLexikon>, F::TavLexikon, 506},
        {u"MarkLexikon", &werkKlasse<TMarkedLexicon>, F::TavLexikon, 507},
        {u"MarkLexikon2", &werkKlasse<TMarkedLexicon>, F::TavLexikon, 508},
        {u"NumLexikon1", &werkKlasse<TNumberedLexicon>, F::TavLexikon, 509},
        {u"NumLexikon2", &werkKlasse<TNumberedLexicon>, F::TavLexikon, 510},
        {u"NumLexikon3", &werkKlasse<TNumberedLexicon>, F::TavLexikon, 511},
        {u"NumLexikon4", &werkKlasse<TNumberedLexicon>, F::TavLexikon, 512},
        {u"TitelLexikon", &werkKlasse<THeadingLexicon>, F::TavLexikon, 513},
        {u"Lexikon30", &werkKlasse<TLexicon30>, F::TavLexikon, 514},
        {u"Lexikon30B", &werkKlasse<TLexicon30>, F::TavLexikon, 515},
        {u"PngLexikon", &werkKlasse<TPngLexicon>, F::TavLexikon, 516},
        {u"KonkLexikon", &werkKlasse<TConcordanceLexicon>, F::TavLexikon, 517},
        {u"AnhangLex", &werkKlasse<TAppendixLexicon>, F::TavLexikon, 518},
        {u"Evt2Lexikon", &werkKlasse<TPlainNumberedLexicon>, F::TavLexikon, 519},
        {u"TaschenLex", &werkKlasse<TPocketLexicon>, F::TavLexikon, 520},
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
