// Registration of the adapter classes: keys, uniqueness, one run, lookup in
// any case, and the family and descriptor of every registered class.

#include "textmodules/adapter_registry.h"
#include "textmodules/song_book_works.h"

#include "textengine/works/bible_work.h"
#include "textengine/works/extended_works.h"
#include "textengine/works/verse_text_services.h"
#include "core/vocabulary/work_catalogue.h"

#include <QSet>

#include <array>

#include <gtest/gtest.h>

namespace {

// Whether an instance is of the family's base class, for the bases that the
// engine defines.
bool gehoertZu(TRegistrierbaresWerk *w, TAdapterFamilie f, bool &pruefbar)
{
    // Two answers are given: pruefbar tells whether the family's base class can be tested here,
    // the return value whether w is of it. A false result counts as a mismatch only while pruefbar
    // is true.
    pruefbar = true;
    switch (f) {
    case TAdapterFamilie::Evt2Bibel:
        return dynamic_cast<TEvt2Bibel *>(w) != nullptr;
    case TAdapterFamilie::EvtBibel:
        return dynamic_cast<TEvtBibel *>(w) != nullptr;
    case TAdapterFamilie::ExtBibel:
        return dynamic_cast<TExtBibel *>(w) != nullptr;
    case TAdapterFamilie::Evt2BibelV2:
        return dynamic_cast<TEvt2BibelV2 *>(w) != nullptr;
    case TAdapterFamilie::Bibel:
        return dynamic_cast<TBibel *>(w) != nullptr;
    case TAdapterFamilie::ExtBibelV2:
        return dynamic_cast<TExtBibelV2 *>(w) != nullptr;
    case TAdapterFamilie::BibManBibel:
        return dynamic_cast<TBibManBibel *>(w) != nullptr;
    case TAdapterFamilie::LiedWerk:
        return dynamic_cast<TLiedWerk *>(w) != nullptr;
    case TAdapterFamilie::TerminTxkp:
        return dynamic_cast<TTerminTxkp *>(w) != nullptr;
    // Families without a case land here and are reported as not testable. A family whose base
    // becomes available needs its own case above to be checked.
    default:
        pruefbar = false;
        return false;
    }
}

TEST(AdapterRegistry, EveryClassIsFoundUnderItsNameInAnyCase)
{
    TWerkFabrik fabrik;
    RegistriereAdapterKlassen(fabrik);
    const std::vector<TAdapterKlasse> katalog = AdapterKatalog();
    ASSERT_FALSE(katalog.empty());
    for (const TAdapterKlasse &k : katalog) {
        const QString name = k.Klasse.ClassName;
        // The name as registered, in lower case and in upper case must lead to the same entry,
        // which keeps its original spelling.
        for (const QString &gesucht : {name, name.toLower(), name.toUpper()}) {
            const TRegistrierbaresWerkKlasse *g = fabrik.GetClass(gesucht);
            ASSERT_NE(g, nullptr) << gesucht.toStdString();
            EXPECT_EQ(g->ClassName, name);
        }
    }
    EXPECT_EQ(fabrik.GetClass(QStringLiteral("TKeinModul")), nullptr);
    EXPECT_EQ(fabrik.GetClass(QStringLiteral("KJV")), nullptr); // the "T" belongs to the key
}

TEST(AdapterRegistry, NamesAreUniqueAndFollowTheNamingRule)
{
    // Names are collected in lower case because the factory ignores case: two names that differ
    // just in case would be the same key.
    QSet<QString> schluessel;
    for (const TAdapterKlasse &k : AdapterKatalog()) {
        const QString name = k.Klasse.ClassName;
        EXPECT_TRUE(name.startsWith(QLatin1Char('T'))) << name.toStdString();
        // "T" + a component name of at most 12 characters.
        EXPECT_GE(name.size(), 2);
        EXPECT_LE(name.size(), 13) << name.toStdString();
        EXPECT_FALSE(schluessel.contains(name.toLower())) << name.toStdString();
        schluessel.insert(name.toLower());
    }
}

TEST(AdapterRegistry, RegisteringTwiceIntoOneFactoryIsRefused)
{
    TWerkFabrik fabrik;
    RegistriereAdapterKlassen(fabrik);
    // The factory already holds the names from the call above, so registering the same catalogue
    // again has to throw instead of replacing entries.
    EXPECT_THROW(RegistriereAdapterKlassen(fabrik), EDuplicateWerkKlasse);
}

TEST(AdapterRegistry, StartUpRegistrationRunsOnce)
{
    // In contrast to RegistriereAdapterKlassen, this one may be called again. Fixtures rely on
    // that, as each of their tests calls it, and the order of the tests in one process does not
    // matter.
    RegistriereTextmodule();
    EXPECT_NO_THROW(RegistriereTextmodule());
    for (const TAdapterKlasse &k : AdapterKatalog())
        EXPECT_NE(GlobalWerkFabrik->GetClass(k.Klasse.ClassName.toLower()), nullptr);
}

TEST(AdapterRegistry, EveryClassBuildsAnInstanceOfItsFamilyBase)
{
    for (const TAdapterKlasse &k : AdapterKatalog()) {
        // Neu is called two lines on, so an entry without it must end the test first.
        ASSERT_TRUE(k.Klasse.Neu);
        // Only the C++ object: the work's construction step is the handler's.
        std::unique_ptr<TRegistrierbaresWerk> w = k.Klasse.Neu();
        ASSERT_TRUE(w);
        bool pruefbar = false;
        const bool passt = gehoertZu(w.get(), k.Familie, pruefbar);
        // A family that gehoertZu can't test gives no verdict here. The check for TBibel after
        // this block still applies to its classes.
        if (pruefbar) {
            EXPECT_TRUE(passt) << k.Klasse.ClassName.toStdString() << " is no "
                               << AdapterFamilienBasis(k.Familie).toStdString();
        }
        EXPECT_NE(dynamic_cast<TBibel *>(w.get()), nullptr) << k.Klasse.ClassName.toStdString();
    }
}

TEST(AdapterRegistry, EveryClassHasADescriptorOfItsComponent)
{
    TBibDescTabelle tabelle = StandardBibDescTabelle();
    for (const TAdapterKlasse &k : AdapterKatalog()) {
        // Drops the leading "T": TKJV needs a row with the component name KJV. Case is ignored, as
        // in the factory, and empty row pointers are skipped.
        const QString komp = k.Klasse.ClassName.mid(1);
        bool gefunden = false;
        for (const TBibDesc *d : tabelle.Zeilen)
            if (d && d->Kompname.compare(komp, Qt::CaseInsensitive) == 0)
                gefunden = true;
        EXPECT_TRUE(gefunden) << komp.toStdString();
    }
}

TEST(AdapterRegistry, TheSampleIsReadByAnEditionOfTheCommonModuleFormat)
{
    // Leaves the test at the first match, so FAIL below is reached just when the catalogue has no
    // TKJV.
    for (const TAdapterKlasse &k : AdapterKatalog())
        if (k.Klasse.ClassName == QLatin1String("TKJV")) {
            EXPECT_EQ(k.Familie, TAdapterFamilie::EvtBibel);
            return;
        }
    FAIL() << "TKJV is not registered";
}

TEST(AdapterRegistry, FamilyBases)
{
    const std::pair<TAdapterFamilie, const char *> tabelle[] = {
        {TAdapterFamilie::LiedWerk, "TLiedWerk"},
        {TAdapterFamilie::Evt2Bibel, "TEvt2Bibel"},
        {TAdapterFamilie::EvtBibel, "TEvtBibel"},
        {TAdapterFamilie::ExtBibel, "TExtBibel"},
        {TAdapterFamilie::TavLexikon, "TTavLexikon"},
        {TAdapterFamilie::Evt2BibelV2, "TEvt2BibelV2"},
        {TAdapterFamilie::Bibel, "TBibel"},
        {TAdapterFamilie::Taschenbuch, "TTaschenbuch"},
        {TAdapterFamilie::ExtBibelV2, "TExtBibelV2"},
        {TAdapterFamilie::BibManBibel, "TBibManBibel"},
        {TAdapterFamilie::GrundwortlistenWerk, "TGrundwortlistenWerk"},
        {TAdapterFamilie::TerminTxkp, "TTerminTxkp"},
    };
    // Ties the table to the number of families at compile time: a new family does not build until
    // a row is added here.
    static_assert(std::size(tabelle) == kAdapterFamilienAnzahl);
    int summe = 0;
    for (const auto &[f, name] : tabelle) {
        EXPECT_EQ(AdapterFamilienBasis(f), QLatin1String(name));
        // Adds up the class counts of the families. The sum must equal kAdapterKlassenAnzahl, so a
        // count changed for one family needs the total changed too.
        summe += AdapterFamilienKlassenAnzahl(f);
    }
    EXPECT_EQ(summe, kAdapterKlassenAnzahl);
    EXPECT_EQ(AdapterFamilienKlassenAnzahl(TAdapterFamilie::LiedWerk), 82);
    EXPECT_EQ(AdapterFamilienKlassenAnzahl(TAdapterFamilie::TerminTxkp), 1);
}

TEST(AdapterRegistry, NoFamilyHasMoreClassesThanItsTableSays)
{
    // The family's enum value is the index, so the values have to run from 0 to
    // kAdapterFamilienAnzahl - 1 without gaps. The braces start each count at 0.
    std::array<int, kAdapterFamilienAnzahl> anzahl{};
    const std::vector<TAdapterKlasse> katalog = AdapterKatalog();
    for (const TAdapterKlasse &k : katalog)
        // The sample edition is the project's own, outside the table.
        if (k.Klasse.ClassName != QLatin1String("TKJV"))
            ++anzahl[size_t(k.Familie)];
    // The table's counts are upper limits: a family may have fewer classes registered than its
    // count, but not more.
    for (int f = 0; f < kAdapterFamilienAnzahl; ++f)
        EXPECT_LE(anzahl[size_t(f)], AdapterFamilienKlassenAnzahl(TAdapterFamilie(f)))
            << AdapterFamilienBasis(TAdapterFamilie(f)).toStdString();
    // The extra one is TKJV, which the loop above leaves out of the families' counts but which is
    // part of the catalogue.
    EXPECT_LE(int(katalog.size()), kAdapterKlassenAnzahl + 1);
}

} // namespace
