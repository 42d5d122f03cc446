// The address card's table: found, converted from the old table through the
// converter program, created when there is none, written back, and never
// written over when it does not read.
#include "tests/wordproc/address_card_fixture.h"

#include "tests/support/event_waits.h"

#include <QFileInfo>
#include <QTimer>

using namespace adresskartei;

namespace {

class DatenmodulAdresskartei : public AdresskarteiTest {};

TEST_F(DatenmodulAdresskartei, NamesFollowThePersonalFolder)
{
    EXPECT_EQ(dm->Tabellenname, QStringLiteral("Adresskartei"));
    EXPECT_EQ(dm->Verzeichnis, persoenlich);
    EXPECT_EQ(dm->DateinameFFD, datei(QStringLiteral("Adresskartei.ffd")));
    EXPECT_EQ(dm->DateinameFF2, datei(QStringLiteral("Adresskartei.ff2")));
    EXPECT_EQ(dm->DateinameXML, xml());
    GlobalState.F->SetFolder(vt5Personal, dir.filePath(QStringLiteral("anders")));
    dm->Initialisieren();
    EXPECT_EQ(dm->DateinameXML, dir.filePath(QStringLiteral("anders/Adresskartei.xml")));
}

// The converter is looked for in the component program folder, then beside
// the program, then in the build tree's folder beside the program's.
TEST_F(DatenmodulAdresskartei, TheConverterIsFoundInItsFolders)
{
    const auto programm = [](const QString &Pfad) {
        QDir().mkpath(QFileInfo(Pfad).path());
        schreiben(Pfad, "#!/bin/sh\n");
        QFile::setPermissions(Pfad, QFile::ReadOwner | QFile::ExeOwner);
        return Pfad;
    };
    GlobalState.F->SetFolder(vt1Exe, dir.filePath(QStringLiteral("apps/veskmain")));
    EXPECT_EQ(dm->NorvexProgramm(), QString());
    const QString daneben = programm(dir.filePath(QStringLiteral("apps/Norvex/Norvex")));
    EXPECT_EQ(dm->NorvexProgramm(), daneben);
    const QString beimProgramm = programm(dir.filePath(QStringLiteral("apps/veskmain/norvex")));
    EXPECT_EQ(dm->NorvexProgramm(), beimProgramm);
    const QString komp = programm(kompProg + QStringLiteral("/Norvex"));
    EXPECT_EQ(dm->NorvexProgramm(), komp);
    // A file that cannot run is no program.
    QFile::setPermissions(komp, QFile::ReadOwner);
    EXPECT_EQ(dm->NorvexProgramm(), beimProgramm);
}

// No table at all: the offer of an empty one, answered Yes and No.
TEST_F(DatenmodulAdresskartei, WithoutATableOffersAnEmptyOne)
{
    struct Fall {
        int antwort;
        bool zuMachen;
        bool angelegt;
    };
    for (const Fall &f : {Fall{mrNo, true, false}, Fall{mrYes, false, true}}) {
        SCOPED_TRACE(f.antwort);
        QFile::remove(xml());
        meldungen->Aufrufe.clear();
        meldungen->Antworten = {f.antwort};
        bool zuMachen = !f.zuMachen;
        dm->PruefenUndOeffnen(zuMachen);
        EXPECT_EQ(zuMachen, f.zuMachen);
        EXPECT_EQ(texte(), QStringList{kFrage});
        EXPECT_TRUE(meldungen->Aufrufe[0].Buttons.Enthaelt(mbYes));
        EXPECT_TRUE(meldungen->Aufrufe[0].Buttons.Enthaelt(mbNo));
        EXPECT_EQ(QFileInfo::exists(xml()), f.angelegt);
        EXPECT_EQ(dm->IstOffen(), f.angelegt);
        if (f.angelegt) {
            EXPECT_EQ(lesen(xml()), emptyAddressPacket());
            EXPECT_EQ(dm->Dataset->rowCount(), 0);
            EXPECT_EQ(dm->Dataset->columnCount(), 20);
        }
        // Nothing else lies in the folder, not even a temporary file.
        EXPECT_EQ(QDir(persoenlich).entryList(QDir::Files | QDir::Hidden).size(),
                  f.angelegt ? 1 : 0);
    }
}

// An existing table opens without a question; an old table beside it is left alone.
TEST_F(DatenmodulAdresskartei, AnExistingTableOpensAndAnOldOneBesideItStays)
{
    packet({zeile({"Herr", "Meier", "Hans"}, {true}), zeile({"Frau", "Schulz"}, {false, true})});
    altesFormat({tw::addressRecord({"Alt"}, {})});
    const QByteArray ff2 = lesen(dm->DateinameFF2);
    bool zuMachen = true;
    dm->PruefenUndOeffnen(zuMachen);
    EXPECT_FALSE(zuMachen);
    EXPECT_TRUE(meldungen->Aufrufe.empty());
    ASSERT_EQ(dm->Dataset->rowCount(), 2);
    EXPECT_EQ(dm->Dataset->index(0, 1).data().toString(), QStringLiteral("Meier"));
    EXPECT_EQ(dm->Dataset->index(0, 10).data().toString(), QStringLiteral("Ja"));
    EXPECT_EQ(dm->Dataset->index(1, 10).data().toString(), QStringLiteral("Nein"));
    EXPECT_EQ(dm->Dataset->index(0, 11).data().toString(), QString());
    EXPECT_EQ(lesen(dm->DateinameFF2), ff2);
    EXPECT_FALSE(QFileInfo::exists(dm->DateinameFF2 + QStringLiteral(".bak")));
    // A second showing finds it open and changes nothing.
    dm->PruefenUndOeffnen(zuMachen);
    EXPECT_FALSE(zuMachen);
    EXPECT_EQ(dm->Dataset->rowCount(), 2);
}

// The old table goes through the converter program of the build, with a
// personal folder whose path has blanks.
TEST_F(DatenmodulAdresskartei, TheOldTableIsConvertedByTheConverterProgram)
{
    GlobalState.F->SetFolder(vt3KompProg, kNorvexOrdner);
    ASSERT_FALSE(dm->NorvexProgramm().isEmpty());
    altesFormat({tw::addressRecord({"Herr", "Meier", "Hans"}, {true, false, true}),
                 tw::addressRecord({"Frau", "A & B <C>", {}, "K\xfcsterin"}, {{}, true})});
    const QByteArray ff2 = lesen(dm->DateinameFF2);
    bool zuMachen = true;
    dm->PruefenUndOeffnen(zuMachen);
    EXPECT_FALSE(zuMachen);
    EXPECT_EQ(texte(), QStringList{kFormat});
    EXPECT_EQ(meldungen->Aufrufe[0].DlgType, mtInformation);
    EXPECT_FALSE(QFileInfo::exists(dm->DateinameFF2));
    EXPECT_EQ(lesen(dm->DateinameFF2 + QStringLiteral(".bak")), ff2);
    ASSERT_EQ(dm->Dataset->rowCount(), 2);
    const QList<AddressCardRow> &z = dm->ClientDataSetAdresskartei->Zeilen();
    EXPECT_EQ(z[0].texts[1], QStringLiteral("Meier"));
    EXPECT_EQ(z[0].marks[2], true);
    EXPECT_EQ(z[1].texts[1], QStringLiteral("A & B <C>"));
    EXPECT_EQ(z[1].texts[2], std::nullopt);
    EXPECT_EQ(z[1].texts[3], QStringLiteral("Küsterin"));
    EXPECT_EQ(z[1].marks[0], std::nullopt);
    // Converted once: the next showing opens the packet.
    meldungen->Aufrufe.clear();
    TDataModuleAdresskartei neu;
    neu.Initialisieren();
    neu.PruefenUndOeffnen(zuMachen);
    EXPECT_FALSE(zuMachen);
    EXPECT_TRUE(meldungen->Aufrufe.empty());
    EXPECT_EQ(neu.Dataset->rowCount(), 2);
}

// The converter gets the folder as its one argument, in its own folder, and
// a slow converter is waited for to its end.
TEST_F(DatenmodulAdresskartei, TheConverterIsWaitedForAndGetsTheFolderAsOneArgument)
{
    const QString vorlage = dir.filePath(QStringLiteral("vorlage.xml"));
    ASSERT_TRUE(saveAddressPacket(vorlage, {zeile({"Herr", "Spät"})}));
    falscherKonverter(QStringLiteral("echo \"$#|$1|$(pwd)\" > '%1/aufruf'\nsleep 4\n"
                                     "cp '%2' \"$1/Adresskartei.xml\"")
                          .arg(dir.path(), vorlage));
    altesFormat({tw::addressRecord({"Herr", "Spät"}, {})});
    meldungen->Antworten = {mrOk};
    bool zuMachen = true;
    dm->PruefenUndOeffnen(zuMachen);
    EXPECT_FALSE(zuMachen);
    EXPECT_EQ(texte(), QStringList{kFormat});
    EXPECT_EQ(lesen(dir.filePath(QStringLiteral("aufruf"))).trimmed(),
              (QStringLiteral("1|") + persoenlich + u'|' + kompProg).toUtf8());
    EXPECT_TRUE(QFileInfo::exists(dm->DateinameFF2 + QStringLiteral(".bak")));
    ASSERT_EQ(dm->Dataset->rowCount(), 1);
    EXPECT_EQ(dm->Dataset->index(0, 1).data().toString(), QStringLiteral("Spät"));
}

// A conversion that fails leaves the old table as it was, says so, and goes
// on to offer an empty table.
TEST_F(DatenmodulAdresskartei, AFailedConversionKeepsTheOldTable)
{
    struct Fall {
        const char *name;
        QString skript; // empty: no converter at all
        QString grund;  // part of the details
    };
    const Fall faelle[] = {
        {"missing", QString(), QStringLiteral("nicht gefunden")},
        {"exit code", QStringLiteral("exit 1"), QStringLiteral("Code 1")},
        {"packet but exit code",
         QStringLiteral("cp '%1' \"$1/Adresskartei.xml\"; exit 2").arg(dir.filePath("gut.xml")),
         QStringLiteral("Code 2")},
        {"broken packet", QStringLiteral("printf '<DATAPACKET' > \"$1/Adresskartei.xml\""),
         QString()},
    };
    ASSERT_TRUE(saveAddressPacket(dir.filePath("gut.xml"), {zeile({"Herr"})}));
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(kompProg + QStringLiteral("/Norvex"));
        if (!f.skript.isEmpty())
            falscherKonverter(f.skript);
        altesFormat({tw::addressRecord({"Herr", "Meier"}, {})});
        const QByteArray ff2 = lesen(dm->DateinameFF2);
        meldungen->Aufrufe.clear();
        meldungen->Antworten = {mrOk, mrOk, mrNo};
        bool zuMachen = false;
        dm->PruefenUndOeffnen(zuMachen);
        EXPECT_TRUE(zuMachen);
        EXPECT_EQ(texte(), (QStringList{kFormat, kFehlgeschlagen, kFrage}));
        if (meldungen->Aufrufe.size() > 1) {
            EXPECT_EQ(meldungen->Aufrufe[1].DlgType, mtError);
            EXPECT_TRUE(meldungen->Aufrufe[1].Expanded.contains(f.grund))
                << meldungen->Aufrufe[1].Expanded.toStdString();
        }
        EXPECT_EQ(lesen(dm->DateinameFF2), ff2);
        EXPECT_FALSE(QFileInfo::exists(dm->DateinameFF2 + QStringLiteral(".bak")));
        // A packet that does not read is not left to be taken for the table.
        EXPECT_FALSE(QFileInfo::exists(xml()));
    }
}

// While the converter runs the window serves its events; a second request
// meanwhile finds the first one busy and opens nothing.
TEST_F(DatenmodulAdresskartei, ASecondRequestDuringTheConversionOpensNothing)
{
    const QString weiter = dir.filePath(QStringLiteral("weiter"));
    const QString vorlage = dir.filePath(QStringLiteral("vorlage.xml"));
    ASSERT_TRUE(saveAddressPacket(vorlage, {zeile({"Herr", "Meier"})}));
    falscherKonverter(QStringLiteral("touch '%1/laeuft'\nwhile [ ! -e '%2' ]; do sleep 0.05; done\n"
                                     "cp '%3' \"$1/Adresskartei.xml\"")
                          .arg(dir.path(), weiter, vorlage));
    altesFormat({tw::addressRecord({"Herr", "Meier"}, {})});
    bool zweiterZuMachen = false;
    int zweiteMeldungen = -1;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(dir.filePath("laeuft")); }));
        const size_t vorher = meldungen->Aufrufe.size();
        dm->PruefenUndOeffnen(zweiterZuMachen);
        zweiteMeldungen = int(meldungen->Aufrufe.size() - vorher);
        schreiben(weiter, "");
    });
    bool zuMachen = true;
    dm->PruefenUndOeffnen(zuMachen);
    EXPECT_FALSE(zuMachen);
    EXPECT_TRUE(zweiterZuMachen);
    EXPECT_EQ(zweiteMeldungen, 0);
    EXPECT_EQ(texte(), QStringList{kFormat});
    EXPECT_EQ(dm->Dataset->rowCount(), 1);
}

// The table of the oldest format cannot be upgraded here: it stays as it is
// and an empty table is offered.
TEST_F(DatenmodulAdresskartei, TheOldestFormatIsNotUpgraded)
{
    ASSERT_TRUE(schreiben(dm->DateinameFFD, "FF1"));
    meldungen->Antworten = {mrOk, mrYes};
    bool zuMachen = true;
    dm->PruefenUndOeffnen(zuMachen);
    EXPECT_FALSE(zuMachen);
    EXPECT_EQ(texte(), (QStringList{kFehlgeschlagen, kFrage}));
    EXPECT_EQ(lesen(dm->DateinameFFD), QByteArray("FF1"));
    EXPECT_FALSE(QFileInfo::exists(dm->DateinameFFD + QStringLiteral(".bak")));
    EXPECT_EQ(lesen(xml()), emptyAddressPacket());
}

// A table that does not read is reported and never written over.
TEST_F(DatenmodulAdresskartei, ATableThatDoesNotReadIsLeftAlone)
{
    const QByteArray kaputt = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Vers";
    ASSERT_TRUE(schreiben(xml(), kaputt));
    bool zuMachen = false;
    dm->PruefenUndOeffnen(zuMachen);
    EXPECT_TRUE(zuMachen);
    ASSERT_EQ(texte(), QStringList{QStringLiteral("Die Adresskartei kann nicht gelesen werden.")});
    EXPECT_EQ(meldungen->Aufrufe[0].DlgType, mtError);
    EXPECT_TRUE(meldungen->Aufrufe[0].Expanded.contains(QStringLiteral("Adresskartei.xml")));
    EXPECT_FALSE(dm->IstOffen());
    dm->NotActive();
    dm.reset();
    EXPECT_EQ(lesen(xml()), kaputt);
}

// Changes are written back when the table closes, and only then; a table
// without changes keeps its bytes.
TEST_F(DatenmodulAdresskartei, ChangesAreWrittenBackOnClose)
{
    QByteArray utf8 = writeAddressPacket({zeile({"Herr", "Müller"})});
    utf8.replace("<?xml version=\"1.0\" standalone=\"yes\"?>",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    utf8.replace("M\xfcller", "M\xc3\xbcller");
    ASSERT_TRUE(schreiben(xml(), utf8));
    bool zuMachen = true;
    dm->PruefenUndOeffnen(zuMachen);
    ASSERT_FALSE(zuMachen);
    EXPECT_EQ(dm->Dataset->index(0, 1).data().toString(), QStringLiteral("Müller"));
    dm->NotActive();
    EXPECT_EQ(lesen(xml()), utf8);

    ASSERT_TRUE(dm->Active());
    TAdresskarteiModell *m = dm->ClientDataSetAdresskartei;
    ASSERT_TRUE(m->insertRows(1, 1));
    m->setData(m->index(1, 1), QStringLiteral("Neu & \"anders\"\n\\"));
    m->setData(m->index(1, 13), true);
    m->setData(m->index(0, 0), QString(60, u'x'));
    dm->NotActive();
    QList<AddressCardRow> z;
    ASSERT_TRUE(loadAddressPacket(xml(), z));
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].texts[0], QString(50, u'x'));
    EXPECT_EQ(z[1].texts[1], QStringLiteral("Neu & \"anders\"\n\\"));
    EXPECT_EQ(z[1].marks[3], true);
    EXPECT_EQ(z[1].marks[0], std::nullopt);
}

// The data set's marking filter and its two sort orders.
TEST_F(DatenmodulAdresskartei, FilterOnAMarkingAndSortByNameOrTown)
{
    packet({zeile({"", "Zander", "", "", "", "Aachen"}, {{}, {}, true}),
            zeile({"", "Bauer", "", "", "", "Zell"}, {{}, {}, false}),
            zeile({"", "Adam", "", "", "", "Mainz"}, {{}, {}, true})});
    bool zuMachen = true;
    dm->PruefenUndOeffnen(zuMachen);
    ASSERT_FALSE(zuMachen);
    const auto namen = [&] {
        QStringList n;
        for (int r = 0; r < dm->Dataset->rowCount(); ++r)
            n << dm->Dataset->index(r, 1).data().toString();
        return n;
    };
    EXPECT_EQ(namen(), (QStringList{"Zander", "Bauer", "Adam"}));
    dm->SetzeIndex(QStringLiteral("Feld2"));
    EXPECT_EQ(namen(), (QStringList{"Adam", "Bauer", "Zander"}));
    dm->SetzeIndex(QStringLiteral("Feld6"));
    EXPECT_EQ(namen(), (QStringList{"Zander", "Adam", "Bauer"}));
    dm->Dataset->SetFilter(QStringLiteral("Markierung3 = 'true'"));
    dm->Dataset->SetFiltered(true);
    EXPECT_EQ(namen(), (QStringList{"Zander", "Adam"}));
    dm->Dataset->SetFilter(QStringLiteral("Markierung2 = 'true'"));
    EXPECT_TRUE(namen().isEmpty());
    dm->Dataset->SetFiltered(false);
    EXPECT_EQ(namen().size(), 3);
}

} // namespace
