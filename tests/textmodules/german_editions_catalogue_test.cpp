// The catalogue of the German editions: every row registered under "T" + its
// component name with its family, and in step with the row of the work
// catalogue that the Bible handler loads the component by.

#include "textmodules/german_editions_catalogue.h"

#include "core/vocabulary/work_catalogue.h"
#include "textengine/works/bible_work.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(GermanEditionsCatalogue, EveryRowHasItsDescriptor)
{
    TBibDescTabelle tabelle = StandardBibDescTabelle();
    QSet<int32_t> nummern;
    for (const TDeutscheAusgabe &a : DeutscheAusgaben()) {
        const QString komp = QString::fromUtf16(a.Kompname);
        EXPECT_LE(komp.size(), kKompnameMax) << komp.toStdString();
        const TBibDesc *d = nullptr;
        for (const TBibDesc *z : tabelle.Zeilen)
            if (z && z->Kompname == komp)
                d = z;
        ASSERT_NE(d, nullptr) << komp.toStdString();
        EXPECT_EQ(d->BibNr, a.BibNr) << komp.toStdString();
        EXPECT_EQ(d->BMin, a.BMin) << komp.toStdString();
        EXPECT_EQ(d->BMax, a.BMax) << komp.toStdString();
        EXPECT_EQ(d->LName, QString::fromUtf16(a.Titel)) << komp.toStdString();
        EXPECT_FALSE(nummern.contains(a.BibNr)) << a.BibNr;
        nummern.insert(a.BibNr);
        EXPECT_EQ(AusgabeZuKompname(komp.toUpper()), &a);
        EXPECT_EQ(KompnameZuBibNr(a.BibNr), komp);
    }
    EXPECT_EQ(AusgabeZuKompname(QStringLiteral("KJV")), nullptr);
    EXPECT_EQ(KompnameZuBibNr(400), QString());
}

TEST(GermanEditionsCatalogue, TheUnitRegistersEveryRowOnce)
{
    const std::vector<TAdapterKlasse> klassen = DeutscheAusgabenKlassen();
    ASSERT_EQ(klassen.size(), DeutscheAusgaben().size());
    for (size_t i = 0; i < klassen.size(); ++i) {
        EXPECT_EQ(klassen[i].Klasse.ClassName,
                  QLatin1Char('T') + QString::fromUtf16(DeutscheAusgaben()[i].Kompname));
        EXPECT_EQ(klassen[i].Familie, DeutscheAusgaben()[i].Familie);
        std::unique_ptr<TRegistrierbaresWerk> w = klassen[i].Klasse.Neu();
        EXPECT_NE(dynamic_cast<TBibel *>(w.get()), nullptr);
    }
    // The picture works name their big archives and the picture Bible their
    // references go to.
    const TDeutscheAusgabe *bb = AusgabeZuKompname(QStringLiteral("Bilderbibel"));
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(QString::fromUtf16(bb->Archiv), QStringLiteral("Bilderbibel.tvz"));
    EXPECT_EQ(QString::fromUtf16(AusgabeZuKompname(QStringLiteral("BildTextC"))->Verweiskuerzel),
              QStringLiteral("FB"));
}

} // namespace
