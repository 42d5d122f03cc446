/*
 * Lists the original-language works and their companions in one static table and derives from it
 * the classes to be registered. A row ties a component name to a function that makes the class
 * entry, to an adapter family and to a Bible number. OriginalsprachKlassen walks the table from
 * top to bottom, calls the function of each row with the class name and returns the results with
 * their families. The Bible number is not used on that path; it is there for those who read the
 * table itself.
 */
#include "textmodules/original_language_catalogue.h"

#include "textmodules/ancient_versions.h"
#include "textmodules/critical_greek_nt.h"
#include "textmodules/lexicon_adapters.h"
#include "textmodules/map_atlas.h"
#include "textmodules/original_text_editions.h"
#include "textmodules/pocket_books.h"
#include "textmodules/study_bible.h"
#include "textmodules/word_list_works.h"

#include "textengine/works/work_factory.h"

const std::vector<TOriginalsprachWerk> &OriginalsprachWerke()
{
    using F = TAdapterFamilie;
    // Built on the first call and then shared, so the returned reference stays valid until the
    // program ends. Several names may use one adapter class: 500 to 506 are all read by
    // TTavLexikon, and only the name and number tell those rows apart. The family is written out
    // by hand next to the class, so when a row gets another adapter both entries must be changed
    // together. The order of the rows is also the order of registration.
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
        // The study Bible and its companions.
        {u"StudNTPs", &werkKlasse<TStudyNtPsalms>, F::Evt2Bibel, kBibNrStudienNtPsalmen},
        {u"StudLexikon", &werkKlasse<TStudyLexicon>, F::TavLexikon, kBibNrStudienLexikon},
        {u"StudRegister", &werkKlasse<TStudyTopicRegister>, F::TavLexikon, kBibNrStudienRegister},
        {u"StudBibel", &werkKlasse<TStudyBible>, F::Evt2Bibel, kBibNrStudienbibel},
        // The ancient versions.
        {u"LXX322", &werkKlasse<TSeptuagintEdition>, F::EvtBibel, 322},
        {u"LXX323", &werkKlasse<TSeptuagintEdition2>, F::EvtBibel, 323},
        {u"Vulgata", &werkKlasse<TVulgateEdition>, F::EvtBibel, 320},
        {u"Vulgata2", &werkKlasse<TVulgateEdition2>, F::EvtBibel, 321},
        {u"LXX398", &werkKlasse<TSeptuagintTranslationA>, F::EvtBibel, 398},
        {u"LXX399", &werkKlasse<TSeptuagintTranslationB>, F::EvtBibel, 399},
        // The critical Greek New Testament.
        {u"KritNT", &werkKlasse<TCriticalNtText>, F::ExtBibelV2, kBibNrKritischerText},
        {u"KritApparat", &werkKlasse<TCriticalNtApparatus>, F::ExtBibelV2, kBibNrKritischerApparat},
        {u"KritNT2", &werkKlasse<TCriticalNtText2>, F::ExtBibelV2, kBibNrKritischerText2},
        // Pocket books.
        {u"TaschenA", &werkKlasse<TPocketBookA>, F::Taschenbuch, 560},
        {u"TaschenB", &werkKlasse<TPocketBookB>, F::Taschenbuch, 561},
        {u"TaschenC", &werkKlasse<TPocketBookC>, F::Taschenbuch, 562},
        {u"TaschenD", &werkKlasse<TPocketBookD>, F::Taschenbuch, 563},
        {u"TaschenE", &werkKlasse<TPocketBookE>, F::Taschenbuch, 564},
        {u"TaschenF", &werkKlasse<TPocketBookF>, F::Taschenbuch, 565},
        {u"TaschenGesch", &werkKlasse<TPocketBibleStories>, F::Taschenbuch, 566},
        {u"TaschenThema", &werkKlasse<TPocketBibleTopics>, F::Taschenbuch, 567},
        {u"TaschenLexB", &werkKlasse<TPocketBookLexicon>, F::TavLexikon, 568},
        // The Bible atlas.
        {u"Kelvo_0802", &werkKlasse<TKelvo_0802>, F::ExtBibel, kBibNrKartenmodul},
        {u"OrtsLexikon", &werkKlasse<TAtlasPlaceLexicon>, F::TavLexikon, kBibNrOrtslexikon},
    };
    return werke;
}

std::vector<TAdapterKlasse> OriginalsprachKlassen()
{
    // Filled afresh on each call and handed over by value, so the caller owns the list and may
    // change it without touching the table.
    std::vector<TAdapterKlasse> klassen;
    // The class name is the component name with a T in front, so "GrNT" is registered as "TGrNT",
    // whatever the C++ class is called. Renaming a component therefore renames its registered
    // class. fromUtf16 gets no length and reads up to the terminating zero, which the u"" literals
    // in the table supply.
    for (const TOriginalsprachWerk &w : OriginalsprachWerke())
        klassen.push_back({w.Klasse(QLatin1Char('T') + QString::fromUtf16(w.Kompname)), w.Familie});
    return klassen;
}
