/*
 * Checks the catalogue of work descriptors: the table compiled into the program, the same data
 * read from its JSON text, and the handler that looks rows up by number, component name or long
 * name. The first tests compare tables, the next ones query the shared GlobalDescHandler, and
 * later ones build small tables from JSON literals. A failed lookup yields index 0, the reference
 * row, so a test that wants a real hit has to rule out 0. Tests that replace a row use a handler
 * of their own, which keeps the global one unchanged for the others.
 */
#include "core/vocabulary/work_catalogue.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(WorkDescriptors, CompiledCatalogueReadsWithoutProblems)
{
    QStringList probleme;
    const TBibDescTabelle t = StandardBibDescTabelle(&probleme);
    EXPECT_TRUE(probleme.isEmpty()) << probleme.join(QLatin1Char('\n')).toStdString();
    // An empty table has to end the test here, because the next line reads element 0.
    ASSERT_FALSE(t.Zeilen.empty());
    EXPECT_EQ(t.Zeilen[0]->BibNr, 0);
    int geteilt = 0;
    // Rows that stand for the shared record hold the same pointer as DatenModulDesc, so comparing
    // addresses counts them. The 90 expected hits match the numbers 140 to 229 that the handler
    // gives out.
    for (const TBibDesc *d : t.Zeilen)
        geteilt += d == t.DatenModulDesc;
    EXPECT_EQ(geteilt, 90);
}

// The rows the program carries are the catalogue's text, read as any
// catalogue is read: every field of every row, and the shared record.
TEST(WorkDescriptors, CompiledRowsEqualTheCatalogueText)
{
    QFile f(QStringLiteral(":/core/work_descriptors.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList probleme;
    const TBibDescTabelle gelesen = LadeBibDescTabelle(f.readAll(), &probleme);
    EXPECT_TRUE(probleme.isEmpty()) << probleme.join(QLatin1Char('\n')).toStdString();
    const TBibDescTabelle gebaut = StandardBibDescTabelle();
    // Both tables are walked with one index below, so unequal sizes must stop the test before the
    // loop.
    ASSERT_EQ(gebaut.Zeilen.size(), gelesen.Zeilen.size());
    // EXPECT instead of ASSERT lets one run list each differing field, and the BibNr streamed
    // behind it tells which row it belongs to.
    auto gleich = [](const TBibDesc &a, const TBibDesc &b) {
        EXPECT_EQ(a.BibNr, b.BibNr);
        EXPECT_EQ(a.Ist.Bytes, b.Ist.Bytes) << a.BibNr;
        EXPECT_EQ(a.Sprache, b.Sprache) << a.BibNr;
        EXPECT_EQ(a.BMin, b.BMin) << a.BibNr;
        EXPECT_EQ(a.BMax, b.BMax) << a.BibNr;
        EXPECT_EQ(a.Typ, b.Typ) << a.BibNr;
        EXPECT_EQ(a.VRes, b.VRes) << a.BibNr;
        EXPECT_EQ(a.Urheber, b.Urheber) << a.BibNr;
        EXPECT_EQ(a.Textarten, b.Textarten) << a.BibNr;
        EXPECT_EQ(a.BawAnz, b.BawAnz) << a.BibNr;
        EXPECT_EQ(a.Kompname, b.Kompname) << a.BibNr;
        EXPECT_EQ(a.Textkuerzel, b.Textkuerzel) << a.BibNr;
        EXPECT_EQ(a.LName, b.LName) << a.BibNr;
        for (size_t k = 0; k < a.KonDesc.size(); ++k) {
            const TKonDesc &x = a.KonDesc[k], &y = b.KonDesc[k];
            EXPECT_TRUE(x.ATyp == y.ATyp && x.TTyp == y.TTyp && x.MinWortLen == y.MinWortLen
                        && x.Auszeichnung[0] == y.Auszeichnung[0]
                        && x.Auszeichnung[1] == y.Auszeichnung[1] && x.Textarten == y.Textarten
                        && x.Flags == y.Flags)
                << a.BibNr << " index " << k + 1;
        }
    };
    for (size_t i = 0; i < gebaut.Zeilen.size(); ++i) {
        gleich(*gebaut.Zeilen[i], *gelesen.Zeilen[i]);
        // Compares identity, not content: a row that points to the shared record in one table must
        // do so in the other. Equal fields alone would not show that a row had become a separate
        // copy.
        EXPECT_EQ(gebaut.Zeilen[i] == gebaut.DatenModulDesc,
                  gelesen.Zeilen[i] == gelesen.DatenModulDesc)
            << i;
    }
    ASSERT_TRUE(gebaut.DatenModulDesc && gelesen.DatenModulDesc);
    gleich(*gebaut.DatenModulDesc, *gelesen.DatenModulDesc);
}

TEST(WorkDescriptors, DataModuleRowsGetOwnCopiesNumberedFrom140)
{
    TDescHandler &h = *GlobalDescHandler;
    // A set of addresses: 90 different pointers at the end prove that no two numbers share a
    // record, although the table from StandardBibDescTabelle repeats one pointer for them.
    std::set<const TBibDesc *> kopien;
    for (int nr = 140; nr <= 229; ++nr) {
        // Index 0 would mean that the number was not found, hence the test for greater than 0
        // before the row is used.
        const int i = h.SucheDescNrAnhandBibNr(nr);
        ASSERT_GT(i, 0) << nr;
        const TBibDesc *d = h.HoleBibDesc(i);
        EXPECT_EQ(d->BibNr, nr);
        EXPECT_TRUE(DescIst(d, tis2NichtCodeSeg));
        kopien.insert(d);
        if (nr > 140) {
            EXPECT_EQ(h.SucheDescNrAnhandBibNr(nr - 1), i - 1) << "table order";
        }
    }
    EXPECT_EQ(kopien.size(), 90u);
    // 230 is the first number after the block (140 + 90), so it must fall back to row 0.
    EXPECT_EQ(h.SucheDescNrAnhandBibNr(230), 0);
}

TEST(WorkDescriptors, FixedRowsAndTheSampleWork)
{
    TDescHandler &h = *GlobalDescHandler;
    EXPECT_EQ(h.HoleBibDesc(0)->BibNr, 0);
    EXPECT_EQ(h.HoleBibDescAnhandBibNr(346)->Kompname, QStringLiteral("Kelvo_0802"));
    EXPECT_EQ(h.HoleBibDescAnhandBibNr(136)->BibNr, 136);
    // The lower-case spelling finds the row, and the row keeps its own spelling "KJV".
    const TBibDesc *kjv = h.SucheDescAnhandKompname(QStringLiteral("kjv"));
    EXPECT_EQ(kjv->Kompname, QStringLiteral("KJV"));
    EXPECT_EQ(kjv->Textkuerzel, QStringLiteral("KJV"));
    EXPECT_TRUE(BibNrGueltig(kjv->BibNr));
    EXPECT_TRUE(DescIst(kjv, tis2Ansi));
    EXPECT_FALSE(DescIst(kjv, 80));
    // Comparing the number that comes back is enough to prove a hit, since a miss would return row
    // 0 with BibNr 0.
    for (int nr : {90000, 90001, 90002, 90003})
        EXPECT_EQ(h.HoleBibDescAnhandBibNr(nr)->BibNr, nr);
    EXPECT_EQ(h.HoleBibDescAnhandBibNr(90001)->Kompname, QStringLiteral("_TLang"));
    // DescAnzahl leaves out row 0, so it equals the highest valid index and is one less than the
    // table size.
    EXPECT_EQ(h.DescAnzahl() + 1, int(StandardBibDescTabelle().Zeilen.size()));
}

TEST(WorkDescriptors, LookupsFallBackToRowZero)
{
    TDescHandler &h = *GlobalDescHandler;
    EXPECT_EQ(h.SucheDescNrAnhandBibNr(77777), 0);
    EXPECT_EQ(h.SucheDescNrAnhandKompname(QStringLiteral("gibtsnicht")), 0);
    // An index beyond the end and a negative one both give the very same pointer as row 0, so
    // callers get a descriptor even for a bad index.
    EXPECT_EQ(h.HoleBibDesc(100000), h.HoleBibDesc(0));
    EXPECT_EQ(h.HoleBibDesc(-1), h.HoleBibDesc(0));
    const int i = h.SucheDescNrAnhandKompname(QStringLiteral("KELVO_0802"));
    EXPECT_GT(i, 0);
    const QString lang = h.HoleBibDesc(i)->LName;
    EXPECT_EQ(h.SucheDescNrAnhandLangname(lang), i);
    // Component names are matched in any case, long names exactly: the upper-case long name is a
    // miss.
    EXPECT_EQ(h.SucheDescNrAnhandLangname(lang.toUpper()), 0);
    EXPECT_EQ(h.KurznameAnhandIndex(i), QStringLiteral("Kelvo_0802"));
}

TEST(WorkDescriptors, TableFromTextWithDuplicatesAndPrivateCopies)
{
    // The shared entry with count 2 expands into two rows, so the table holds 0, 5, 140, 141 and 5
    // again: five rows, DescAnzahl 4. The bibNr 1 of the shared record gives way to the running
    // numbers from 140. Flags may be written as names or as numbers.
    const QByteArray json = R"({"shared": {"datenModul": {"bibNr": 1, "lname": "OLB"}},
        "rows": [{"bibNr": 0, "kompname": "ref"},
                 {"bibNr": 5, "kompname": "Erst", "lname": "Erste", "flags": ["tis2Ansi", 9]},
                 {"shared": "datenModul", "count": 2},
                 {"bibNr": 5, "kompname": "Zweit"}]})";
    QStringList probleme;
    TDescHandler h(LadeBibDescTabelle(json, &probleme));
    EXPECT_TRUE(probleme.isEmpty());
    EXPECT_EQ(h.DescAnzahl(), 4);
    // With a number used twice the first row wins, so "Zweit" is not reached by its number.
    EXPECT_EQ(h.HoleBibDescAnhandBibNr(5)->Kompname, QStringLiteral("Erst"));
    EXPECT_TRUE(DescIst(h.HoleBibDesc(1), 9));
    EXPECT_EQ(h.HoleBibDesc(2)->BibNr, 140);
    EXPECT_EQ(h.HoleBibDesc(3)->BibNr, 141);
    EXPECT_EQ(h.HoleBibDesc(3)->LName, QStringLiteral("OLB"));

    TBibDesc *vorher = h.HoleBibDesc(1);
    // Swaps the row for a private copy with the same content and marks it with tis2NichtCodeSeg.
    // That mark goes with the second call below leaving the pointer as it is.
    h.BibDescInData(1);
    TBibDesc *nachher = h.HoleBibDesc(1);
    EXPECT_NE(vorher, nachher);
    EXPECT_TRUE(DescIst(nachher, tis2NichtCodeSeg));
    EXPECT_EQ(nachher->Kompname, QStringLiteral("Erst"));
    h.BibDescInData(1);
    EXPECT_EQ(h.HoleBibDesc(1), nachher);
}

TEST(WorkDescriptors, BadRowsAreReported)
{
    const QByteArray json = R"({"rows": [{"bibNr": 0, "kompname": "viel-zu-lang-fuer-den-namen",
        "flags": ["tisGibtsNicht", 80], "bmax": 300}]})";
    QStringList probleme;
    const TBibDescTabelle t = LadeBibDescTabelle(json, &probleme);
    // One row with four bad values gives four messages, so reading goes on after the first
    // problem. The name is still taken over, cut to kKompnameMax.
    EXPECT_EQ(probleme.size(), 4) << probleme.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.Zeilen[0]->Kompname.size(), kKompnameMax);
    QStringList leer;
    // Text that is no JSON still yields one row, which keeps the fallback to row 0 usable.
    EXPECT_EQ(LadeBibDescTabelle("kaputt", &leer).Zeilen.size(), 1u);
    EXPECT_FALSE(leer.isEmpty());
}

TEST(WorkDescriptors, SmallHelpers)
{
    struct Fall {
        const char *name;
        int typ;
    };
    // The prefix is matched with its case: "_Modul" is type 3, but "_modul" and "xlgAbc" are 0, as
    // is the empty name.
    for (const Fall &f : {Fall{"XLgAbc", 1}, Fall{"XPgVesk", 2}, Fall{"YAbc", 3}, Fall{"_Modul", 3},
                          Fall{"_modul", 0}, Fall{"xlgAbc", 0}, Fall{"", 0}})
        EXPECT_EQ(KomponentenTyp(QString::fromUtf8(f.name)), f.typ) << f.name;
    EXPECT_FALSE(BibNrGueltig(0));
    EXPECT_TRUE(BibNrGueltig(1));
    EXPECT_TRUE(BibNrGueltig(9999));
    EXPECT_FALSE(BibNrGueltig(10000));
    uint8_t b[3];
    // Keeps the low three bytes, highest first. The top byte 0x12 is lost, so the way back gives
    // 0x345678 and not the number put in.
    IntZuDreiByte(b, 0x12345678);
    EXPECT_EQ(b[0], 0x34);
    EXPECT_EQ(b[1], 0x56);
    EXPECT_EQ(b[2], 0x78);
    EXPECT_EQ(DreiByteZuInt(b[0], b[1], b[2]), 0x345678);
    EXPECT_EQ(TextausgabenIstNummer(QStringLiteral("tis4Dummy")), 79);
    EXPECT_EQ(TextausgabenIstNummer(QStringLiteral("x")), -1);
}

} // namespace
