/*
 * Keeps one fixed table of German editions and answers three questions from it: which row has a
 * given component name, which component name has a given Bible number, and which adapter classes
 * are to be registered. Each answer is a walk over the same table, which is built at first use and
 * not changed afterwards, so no set-up call is needed and pointers to rows stay good. The order of
 * the rows matters, because a lookup takes the first match and registration follows the table from
 * top to bottom.
 */
#include "textmodules/german_editions_catalogue.h"

#include "textmodules/catholic_canon_edition.h"
#include "textmodules/historical_unicode_editions.h"
#include "textmodules/modern_german_edition.h"
#include "textmodules/picture_bibles.h"
#include "textmodules/second_family_editions.h"
#include "textmodules/traditional_order_editions.h"
#include "textmodules/worship_periodical.h"

#include "textengine/works/work_factory.h"

namespace {

using F = TAdapterFamilie;

} // namespace

// The table is a local static, so it is built exactly once, by whichever caller comes first, and a
// call made during another unit's static initialisation already finds it complete. Callers share
// this one constant copy.
const std::vector<TDeutscheAusgabe> &DeutscheAusgaben()
{
    // Fields follow TDeutscheAusgabe. Those left off a row's end are null, so a row needing a
    // later one writes nullptr for the fields before it: BildText has no archive of its own but
    // carries "BB", the abbreviation of Bilderbibel. The lowest and highest book count in the
    // edition's own numbers: Fruehdruck ends at 83, the last one its table in
    // historical_unicode_editions.cpp maps, and RevisionNtA starts at 50. Rows may share a class,
    // as KlRevA and KlRevB do; name and Bible number tell them apart.
    static const std::vector<TDeutscheAusgabe> ausgaben = {
        // Traditional book order: the classic translation and its revisions.
        {u"KlassikIdx", &werkKlasse<TClassicEditionIndexed>, F::Evt2Bibel, 30, 1, 77,
         u"Klassische Übersetzung"},
        {u"KlassikIdxB", &werkKlasse<TClassicEditionIndexed>, F::Evt2Bibel, 31, 1, 77,
         u"Klassische Übersetzung (Ausgabe B)"},
        {u"KlassikSync", &werkKlasse<TClassicEditionSync>, F::Evt2Bibel, 32, 1, 77,
         u"Klassische Übersetzung (synchronisiert)"},
        {u"KlRevIdx", &werkKlasse<TClassicRevisionIndexed>, F::Evt2Bibel, 33, 1, 77,
         u"Klassische Revision"},
        {u"KlRevA", &werkKlasse<TClassicRevision>, F::Evt2Bibel, 34, 1, 77,
         u"Klassische Revision (Ausgabe A)"},
        {u"KlRevB", &werkKlasse<TClassicRevision>, F::Evt2Bibel, 35, 1, 77,
         u"Klassische Revision (Ausgabe B)"},
        {u"KlRevPlain", &werkKlasse<TClassicRevisionPlain>, F::Evt2Bibel, 36, 1, 77,
         u"Klassische Revision (ohne Markierungen)"},
        {u"KlRevSync", &werkKlasse<TClassicRevisionSync>, F::Evt2Bibel, 37, 1, 77,
         u"Klassische Revision (synchronisiert)"},
        {u"KlRevChk", &werkKlasse<TClassicRevisionChecked>, F::Evt2Bibel, 38, 1, 77,
         u"Klassische Revision (geprüft)"},
        {u"KlRevNeu", &werkKlasse<TClassicRevisionNew>, F::Evt2Bibel, 39, 1, 77,
         u"Klassische Revision (neu)"},
        // The explanation Bible.
        {u"ErklText", &werkKlasse<TExplanationBibleText>, F::Evt2Bibel, 40, 1, 77,
         u"Erklärungsbibel"},
        {u"ErklStudie", &werkKlasse<TStudyExplanationBible>, F::Evt2Bibel, 41, 1, 77,
         u"Erklärungsbibel (Studienausgabe)"},
        {u"ErklKanon", &werkKlasse<TStudyExplanationCanon>, F::Evt2Bibel, 42, 1, 76,
         u"Erklärungsbibel (Studienausgabe, katholischer Kanon)"},
        // The Catholic-canon edition; its rows marked for number 59 stay plain there.
        {u"KanonA", &werkKlasse<TCatholicCanonEditionA>, F::Evt2Bibel, 59, 1, 76,
         u"Kanonausgabe A"},
        {u"KanonB", &werkKlasse<TCatholicCanonEditionB>, F::Evt2Bibel, 60, 1, 76,
         u"Kanonausgabe B"},
        {u"KanonC", &werkKlasse<TCatholicCanonEditionC>, F::Evt2Bibel, 61, 1, 76,
         u"Kanonausgabe C"},
        {u"KanonRev", &werkKlasse<TCatholicCanonRevised>, F::Evt2Bibel, 62, 1, 76,
         u"Kanonausgabe (revidiert)"},
        {u"KanonRevM", &werkKlasse<TCatholicCanonRevisedMarked>, F::Evt2Bibel, 64, 1, 76,
         u"Kanonausgabe (revidiert, geprüft)"},
        {u"KanonNeu", &werkKlasse<TCatholicCanonNew>, F::Evt2Bibel, 65, 1, 76,
         u"Kanonausgabe (neu)"},
        // The modern translation with rearranged verses.
        {u"ModernA", &werkKlasse<TModernEdition>, F::Evt2Bibel, 70, 1, 78,
         u"Moderne Übersetzung A"},
        {u"ModernB", &werkKlasse<TModernEdition>, F::Evt2Bibel, 71, 1, 78,
         u"Moderne Übersetzung B"},
        {u"ModernRev", &werkKlasse<TModernEditionRevised>, F::Evt2Bibel, 72, 1, 78,
         u"Moderne Übersetzung (revidiert)"},
        {u"ModernMark", &werkKlasse<TModernEditionMarked>, F::Evt2Bibel, 73, 1, 78,
         u"Moderne Übersetzung (markiert)"},
        {u"ModernSync", &werkKlasse<TModernEditionSync>, F::Evt2Bibel, 74, 1, 78,
         u"Moderne Übersetzung (synchronisiert)"},
        {u"ModernSyncB", &werkKlasse<TModernEditionSync>, F::Evt2Bibel, 75, 1, 78,
         u"Moderne Übersetzung (synchronisiert, B)"},
        {u"ModernSyncC", &werkKlasse<TModernEditionSync>, F::Evt2Bibel, 76, 1, 78,
         u"Moderne Übersetzung (synchronisiert, C)"},
        {u"ModernChk", &werkKlasse<TModernEditionSyncChecked>, F::Evt2Bibel, 77, 1, 78,
         u"Moderne Übersetzung (geprüft)"},
        // Modern editions on the second family base.
        {u"UmgestVers", &werkKlasse<TReorderedVerseBible>, F::Evt2BibelV2, 80, 1, 78,
         u"Ausgabe mit umgestellten Versen"},
        {u"UmgestVers2", &werkKlasse<TReorderedVerseBible2>, F::Evt2BibelV2, 82, 1, 78,
         u"Ausgabe mit umgestellten Versen (2)"},
        {u"EinlAnhang", &werkKlasse<TIntroAppendixBible>, F::Evt2BibelV2, 83, 1, 68,
         u"Ausgabe mit Einleitung und Anhang"},
        {u"NtEinl", &werkKlasse<TNtIntroEdition>, F::Evt2BibelV2, 84, 1, 29,
         u"Neues Testament mit Einleitung"},
        {u"NtPsEinl", &werkKlasse<TNtPsalmsIntroEdition>, F::Evt2BibelV2, 85, 1, 30,
         u"Neues Testament und Psalmen mit Einleitung"},
        {u"ProtKanon", &werkKlasse<TProtestantCanonBible>, F::Evt2BibelV2, 86, 1, 66,
         u"Ausgabe mit 66 Büchern"},
        {u"ProtKanon2", &werkKlasse<TProtestantCanonBible2>, F::Evt2BibelV2, 87, 1, 66,
         u"Ausgabe mit 66 Büchern (2)"},
        {u"TradOrdnung", &werkKlasse<TTraditionalOrderBible>, F::Evt2BibelV2, 88, 1, 74,
         u"Ausgabe in traditioneller Ordnung"},
        {u"TradNt", &werkKlasse<TTraditionalOrderNt>, F::Evt2BibelV2, 89, 1, 27,
         u"Neues Testament in traditioneller Ordnung"},
        // Picture Bibles, their companion text and works of their own numbering.
        {u"Bilderbibel", &werkKlasse<TPictureBible>, F::BibManBibel, 251, 1, 50, u"Bilderbibel",
         u"Bilderbibel", u"Bilderbibel.tvz", u"BB"},
        {u"Fotobibel", &werkKlasse<TPhotoBible>, F::BibManBibel, 252, 1, 50, u"Fotobibel",
         u"Fotobibel", u"Fotobibel.tvz", u"FB"},
        {u"BildText", &werkKlasse<TPictureBibleText>, F::Evt2Bibel, 253, 1, 77,
         u"Bibeltext zur Bilderbibel", nullptr, nullptr, u"BB"},
        {u"BildTextB", &werkKlasse<TPictureBibleTextB>, F::Evt2Bibel, 254, 1, 77,
         u"Bibeltext zur Bilderbibel (B)", nullptr, nullptr, u"BB"},
        {u"BildTextC", &werkKlasse<TPictureBibleTextC>, F::Evt2Bibel, 255, 1, 77,
         u"Bibeltext zur Fotobibel", nullptr, nullptr, u"FB"},
        {u"BildTextD", &werkKlasse<TPictureBibleTextD>, F::Evt2Bibel, 256, 1, 77,
         u"Bibeltext zur Fotobibel (D)", nullptr, nullptr, u"FB"},
        {u"Illustriert", &werkKlasse<TIllustratedModule>, F::ExtBibel, 257, 1, 27,
         u"Illustriertes Modul", nullptr, u"Illustriert.tvz"},
        {u"Lesungen", &werkKlasse<TDatedReadingsWork>, F::ExtBibel, 258, 1, 40,
         u"Datierte Lesungen"},
        {u"Absatzkomm", &werkKlasse<TParagraphCommentaryWork>, F::ExtBibel, 259, 1, 76,
         u"Kommentar in Absätzen"},
        // Unicode modules of a historical German Bible and its revisions.
        {u"Fruehdruck", &werkKlasse<TEarlyPrintingBible>, F::ExtBibelV2, kBibNrFruehdruck, 1, 83,
         u"Historischer Frühdruck"},
        {u"FruehBegl", &werkKlasse<TEarlyPrintingCompanion>, F::ExtBibelV2,
         kBibNrFruehdruckBegleiter, 1, 77, u"Historischer Frühdruck (Begleitband)"},
        {u"Revision", &werkKlasse<TRevisionBible>, F::ExtBibelV2, 370, 1, 77,
         u"Historische Revision"},
        {u"RevisionNtA", &werkKlasse<TRevisionNtA>, F::ExtBibelV2, 371, 50, 76,
         u"Historische Revision, Neues Testament A"},
        {u"RevisionNtB", &werkKlasse<TRevisionNtB>, F::ExtBibelV2, 372, 50, 76,
         u"Historische Revision, Neues Testament B"},
        // The worship-planning periodical, a calendar work.
        {u"Periodikum", &werkKlasse<TWorshipPeriodical>, F::TerminTxkp, 133, 1, 1,
         u"Gottesdienst-Periodikum"},
    };
    return ausgaben;
}

// Compares whole names, so "klrevneu" finds KlRevNeu while "KlRev" alone finds nothing. The
// pointer leads into the static table: the caller does not own it and may keep it while the
// program runs, but must test it for null first.
const TDeutscheAusgabe *AusgabeZuKompname(const QString &Kompname)
{
    // Without a length, fromUtf16 reads up to the terminating zero, so a component name has to be
    // a terminated literal.
    for (const TDeutscheAusgabe &a : DeutscheAusgaben())
        if (Kompname.compare(QString::fromUtf16(a.Kompname), Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

// The way back from a number, for example from 30 to "KlassikIdx". hauptKompname in
// historical_unicode_editions.cpp falls back on it when the work manager yields no work, so links
// between volumes can still be written then.
QString KompnameZuBibNr(int32_t BibNr)
{
    // The first hit wins, so a number given to two rows would hide the later one here; a new row
    // needs a number of its own. Bible numbers are wider than book numbers because values such as
    // 370 do not fit in a byte.
    for (const TDeutscheAusgabe &a : DeutscheAusgaben())
        if (a.BibNr == BibNr)
            return QString::fromUtf16(a.Kompname);
    return {};
}

// Turns each row into a registration entry: the row's function receives the class name, "T" plus
// the component name, and its result is paired with the family. KlRevA and KlRevB thus become
// TKlRevA and TKlRevB, two registered names for the one C++ class TClassicRevision. A new row is
// picked up here without further change, and renaming a component also renames its registered
// class.
std::vector<TAdapterKlasse> DeutscheAusgabenKlassen()
{
    std::vector<TAdapterKlasse> klassen;
    // Klasse is called for every row, so unlike the last three fields it cannot be left null.
    for (const TDeutscheAusgabe &a : DeutscheAusgaben())
        klassen.push_back({a.Klasse(QLatin1Char('T') + QString::fromUtf16(a.Kompname)), a.Familie});
    return klassen;
}
