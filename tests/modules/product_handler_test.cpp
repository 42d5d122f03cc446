/*
 * Runs TProductHandler first over small hand-made tables, so that an expected value can be traced
 * to its row, and last over the built-in ones. A product points to a zero-ended list of text
 * editions, and a separate table leads from an edition to a range of file masks. The search for
 * superfluous files reads the disk and therefore gets a temporary folder.
 */
#include "modules/product_handler.h"

#include "tests/modules/modules_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace product_handler_test {

TProduktInfo produkt(uint8_t TxAus, TProduktInfoFlag Typ, uint8_t CdNr, const char *Chars)
{
    TProduktInfo p;
    p.TxAus = TxAus;
    p.piFlags.set(Typ);
    p.CdNr = CdNr;
    p.Chars = Chars;
    return p;
}

TProduktTabellen tabellen()
{
    TProduktTabellen t;
    // Chars holds marker and name, parted at the first bar: the second row keeps its later bar in
    // the name, the third has no bar and so only a name.
    t.Produkte = {
        produkt(0, CDTypNeu, 5, "KompText\\Bibel1\\Bibel1.inf|Produkt A"),
        produkt(1, CDTypAlt, 7, "$XPgFoo|Produkt mit | im Namen"),
        produkt(2, CDTypX, 9, "Nur ein Name"),
    };
    // TxAus indexes these lists and 0 ends a list, so product 0 has editions 1 and 2 and product 2
    // has none.
    t.Textausgaben = {{1, 2, 0}, {3, 0}, {0}};
    // Edition, first and last mask, the last included. Nothing is expected for 3, whose range runs
    // backwards, nor for 4, which stands behind the row with edition 0 that ends the table.
    t.Ueberfluessig = {{1, 1, 3}, {2, 0, 0}, {3, 3, 2}, {0, 0, 0}, {4, 1, 1}};
    t.Dateimasken = {QString(), QStringLiteral("Bibel1\\Tab_*.hed"), QStringLiteral("%Bibel1\\*.x"),
                     QStringLiteral("*.alt")};
    return t;
}

TEST(ProductHandler, NamesAndMarkers)
{
    const TProductHandler h(tabellen());
    ASSERT_EQ(h.GetCount(), 3);
    // A leading $ is short for the folder KompProg and the ending .inf. Index -1 gives empty
    // strings, while 3, one past the end, throws.
    const std::tuple<int, const char *, const char *> faelle[] = {
        {0, "Produkt A", "KompText\\Bibel1\\Bibel1.inf"},
        {1, "Produkt mit | im Namen", "KompProg\\XPgFoo.inf"},
        {2, "Nur ein Name", ""},
        {-1, "", ""},
    };
    for (const auto &[nr, name, marker] : faelle) {
        EXPECT_EQ(h.Get_MhName(nr), QString::fromUtf8(name)) << nr;
        EXPECT_EQ(h.Get_MhCheckfile(nr), QString::fromUtf8(marker)) << nr;
    }
    EXPECT_THROW(h.Get_MhInfo(3), std::out_of_range);
    EXPECT_THROW(h.Get_MhName(3), std::out_of_range);
    EXPECT_TRUE(h.Get_MhInfo(0).piFlags.test(CDTypNeu));
}

TEST(ProductHandler, Lookups)
{
    const TProductHandler h(tabellen());
    EXPECT_EQ(h.SucheNachCdNr(7), 1);
    EXPECT_EQ(h.SucheNachCdNr(8), -1);
    EXPECT_EQ(h.SucheAnhandCheckfile(QStringLiteral("KompProg\\XPgFoo.inf")), 1);
    EXPECT_EQ(h.SucheAnhandCheckfile(QStringLiteral("kompprog\\xpgfoo.inf")), -1);
    EXPECT_EQ(h.SucheAnhandCheckfile(QStringLiteral("KompText\\Bibel1\\Bibel1.inf")), 0);
    TProduktInfo info;
    h.HoleProduktDaten(1, info);
    EXPECT_EQ(info.CdNr, 7);
    const int32_t *b = h.HoleProduktTextausgaben(info);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[1], 0);
    // Past the three lists the result still begins with 0, so element 0 can be read.
    info.TxAus = 200;
    EXPECT_EQ(h.HoleProduktTextausgaben(info)[0], 0);
}

TEST(ProductHandler, ComponentsOfAProduct)
{
    const TProductHandler h(tabellen());
    QString name = QStringLiteral("alt"), lang = QStringLiteral("alt");
    h.HoleKompname(5, name, lang);
    EXPECT_EQ(name, QStringLiteral("Bibel1"));
    EXPECT_EQ(lang, QStringLiteral("Hauptbibel"));
    h.HoleKompname(9, name, lang); // a product without editions
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(lang.isEmpty());
    QStringList l{QStringLiteral("vorher")};
    // HoleKompliste appends; an unknown CdNr such as 8 leaves the list alone.
    h.HoleKompliste(5, l);
    EXPECT_EQ(l, (QStringList{"vorher", "Bibel1", "Bibel2"}));
    h.HoleKompliste(8, l);
    EXPECT_EQ(l.size(), 3);
}

TEST(ProductHandler, SuperfluousFiles)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString o = d.path();
    for (const char *f : {"Bibel1/Tab_1.hed", "Bibel1/Tab_2.HED", "Bibel1/anders.hed", "x.alt",
                          ".versteckt.alt", "Bibel1/y.x"})
        writeFile(o + QLatin1Char('/') + QLatin1String(f));
    const TProductHandler h(tabellen());
    QStringList l{QStringLiteral("vorher")};
    h.HoleDateienZuLoeschen(o, 1, l);
    // The old entry is gone, so the list is filled afresh. Tab_2.HED matches in spite of its case,
    // y.x stays out under the mask beginning with %, and the hidden file is skipped.
    EXPECT_EQ(l, (QStringList{"Bibel1/Tab_1.hed", "Bibel1/Tab_2.HED", "x.alt"}));
    for (int32_t bibNr : {2, 3, 4, 99}) {
        h.HoleDateienZuLoeschen(o, bibNr, l);
        EXPECT_TRUE(l.isEmpty()) << bibNr;
    }
    EXPECT_EQ(h.HoleDateiEintrag(3), QStringLiteral("*.alt"));
    EXPECT_TRUE(h.HoleDateiEintrag(4).isEmpty());
    // A mask leaving the folder finds nothing.
    h.DateienAnhandMaskeHinzufuegen(o + "/Bibel1", QStringLiteral("..\\*.alt"), l);
    EXPECT_TRUE(l.isEmpty());
}

TEST(ProductHandler, BuiltInTablesHoldTogether)
{
    const TProduktTabellen &t = EingebauteProduktTabellen();
    const TProductHandler h;
    ASSERT_EQ(h.GetCount(), int(t.Produkte.size()));
    for (int i = 0; i < h.GetCount(); ++i) {
        EXPECT_LT(t.Produkte[size_t(i)].TxAus, t.Textausgaben.size());
        EXPECT_NE(h.HoleProduktTextausgaben(h.Get_MhInfo(i))[0], 0) << i;
        EXPECT_FALSE(h.Get_MhCheckfile(i).isEmpty()) << i;
    }
    for (const TUeberfluessigeDateienEintrag &e : t.Ueberfluessig)
        EXPECT_LT(size_t(e.Letzter), t.Dateimasken.size());
    // The row with 0 is the end mark and must come last.
    ASSERT_FALSE(t.Ueberfluessig.empty());
    EXPECT_EQ(t.Ueberfluessig.back().BibNr, 0);
}

} // namespace product_handler_test
