// The transfer of passages to word processors: targets from the settings,
// the transfer template, the command line of the outside word processor
// (split, looked up on PATH only), and the clipboard.

#include "bibhandler/export/word_processor_transfer.h"
#include "bibhandler/ui/transfer_clipboard.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "core/code_pages.h"
#include "core/configuration_record.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "tests/bibhandler/test_setup.h"
#include "tests/support/fixture_work.h"
#include "tests/support/fixture_works.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

std::string std_(const QString &s) { return s.toStdString(); }

// Writes a small script that its owner may run. The default content does nothing and succeeds,
// which is enough where only the lookup is tested.
void ausfuehrbar(const QString &datei, const QByteArray &inhalt = "#!/bin/sh\nexit 0\n")
{
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    // Closing writes out the buffered text, so a program started afterwards finds the whole
    // script.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// --- The command line ------------------------------------------------------------------------

class Kommandozeile : public ::testing::Test {
protected:
    // Lays out one file per case: textv in bin, Schreib in a folder with a blank in its name,
    // nurhier in the current folder only, and daten, which lies in bin but is not executable.
    void SetUp() override
    {
        bin = dir.path() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        QDir().mkpath(dir.path() + QStringLiteral("/mit blank"));
        ausfuehrbar(bin + QStringLiteral("/textv"));
        ausfuehrbar(dir.path() + QStringLiteral("/mit blank/Schreib"));
        ausfuehrbar(dir.path() + QStringLiteral("/nurhier"));
        QFile nicht(bin + QStringLiteral("/daten"));
        ASSERT_TRUE(nicht.open(QIODevice::WriteOnly));
        // The current folder belongs to the whole process, so it is remembered here and put back
        // in TearDown. That happens before the temporary folder is deleted.
        alterOrdner = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(alterOrdner); }

    QTemporaryDir dir;
    QString bin;
    QString alterOrdner;
};

TEST_F(Kommandozeile, SplitsIntoProgramAndArguments)
{
    const QString d = dir.path();
    // Program and arguments are what the split must give; for a refused line both stay empty.
    // Quotes hold an argument together and are dropped, so the second row gives three arguments.
    // No shell is involved: "a;b" and "$(x)" arrive as plain text.
    struct Fall {
        QString zeile;
        bool ok;
        QString programm;
        QStringList argumente;
    } faelle[] = {
        {QStringLiteral("textv"), true, bin + "/textv", {}},
        {QStringLiteral("  textv --writer \"Datei mit Blank.rtf\" -n"),
         true,
         bin + "/textv",
         {QStringLiteral("--writer"), QStringLiteral("Datei mit Blank.rtf"), QStringLiteral("-n")}},
        {bin + QStringLiteral("/textv a;b $(x)"),
         true,
         bin + "/textv",
         {QStringLiteral("a;b"), QStringLiteral("$(x)")}},
        {QStringLiteral("\"") + d + QStringLiteral("/mit blank/Schreib\" -x"),
         true,
         d + "/mit blank/Schreib",
         {QStringLiteral("-x")}},
        // A relative folder part would be resolved against the current folder.
        {QStringLiteral("./nurhier"), false, {}, {}},
        {QStringLiteral("bin/textv"), false, {}, {}},
        // On PATH only, not in the current folder, even when PATH names it.
        {QStringLiteral("nurhier"), false, {}, {}},
        {QStringLiteral("daten"), false, {}, {}},
        {bin + QStringLiteral("/fehlt"), false, {}, {}},
        {QStringLiteral("C:\\Programme\\Textv\\textv.exe"), false, {}, {}},
        {QString(), false, {}, {}},
        {QStringLiteral("   "), false, {}, {}},
    };
    // Besides the absolute bin folder this PATH has an empty entry, "." and the relative "bin".
    // Each of those depends on the current folder and must be passed over; otherwise "nurhier"
    // would be found through ".".
    const QString pfad = QStringLiteral(":.:bin:") + bin;
    for (const Fall &f : faelle) {
        TProgrammAufruf a;
        EXPECT_EQ(ProgrammAufrufAusKommandozeile(f.zeile, a, pfad), f.ok) << std_(f.zeile);
        EXPECT_EQ(a.Programm, f.programm) << std_(f.zeile);
        EXPECT_EQ(a.Argumente, f.argumente) << std_(f.zeile);
    }
}

// --- The handler ----------------------------------------------------------------------------------

class Ablage : public ITransferAblage {
public:
    // Stands in for the clipboard and records each call. Both lists grow together, so the same
    // index in texte and klartexte belongs to the same call.
    bool InZwischenablage(const QString &Text, bool Rtf, const QString &Klartext) override
    {
        texte.push_back({Text, Rtf});
        klartexte.push_back(Klartext);
        return gelingt;
    }
    void WarteCursor(bool An) override { cursor.push_back(An); }

    std::vector<std::pair<QString, bool>> texte;
    std::vector<QString> klartexte;
    std::vector<bool> cursor;
    // Set to false, the call is still recorded but reports failure.
    bool gelingt = true;
};

// The third verse contains braces because they mark groups in RTF: plain text must keep them as
// they are, RTF must escape them.
std::vector<FixtureVerse> verse()
{
    std::vector<FixtureVerse> v;
    for (int vers = 1; vers <= 5; ++vers)
        v.push_back({53, 3, uint8_t(vers), QStringLiteral("Vers %1.").arg(vers)});
    v[2].text = QStringLiteral("Drei und {drei}");
    return v;
}

class Transfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        // Dialogs are recorded instead of shown, so no test waits for a user, and the tests can
        // count the messages and read their text.
        rec = RegistriereAufzeichnendeTaskDialoge();
        ASSERT_NO_FATAL_FAILURE(ladeDeutscheSprache(lang));
        // The global state keeps the address of this fixture's settings. TearDown must take it
        // back before the member is destroyed.
        GlobalState.SetKfg(&kfg);
        kfg.SetInt(kiTransferArt, kTransferNurZwischenablage);
        kfg.SetInt(kiHebraeischBreite, 50);
        // The handler holds only a pointer. ablage is declared before handler, so it is destroyed
        // after it.
        handler.Ablage = &ablage;
        // The lowest twenty bits without bit 14, that is 0xFBFFF. KorrigiereStil then adjusts the
        // style as it would for a user's choice.
        handler.Stil.Arten = 0xFFFFFu & ~(1u << 14);
        handler.KorrigiereStil();
    }
    void TearDown() override
    {
        // The loaded works go first, while the settings and the language are still in place.
        DoneBibHandler();
        GlobalState.SetKfg(nullptr);
        resetEngineHooks();
        lang.reset();
        LoescheFehler();
    }

    // Builds two small works on disk, one in the program folder and one under KompData, and loads
    // them. It is not part of SetUp because only tests that transfer passages need a work.
    void werkLaden()
    {
        const QString root = dir.path();
        pfade[size_t(exExe)] = root + "/Programm";
        pfade[size_t(exData)] = root + "/KompData";
        for (const auto &[ordner, name] :
             {std::pair{pfade[size_t(exExe)], QStringLiteral("referenz")},
              std::pair{pfade[size_t(exData)] + "/Bibel57", QStringLiteral("Bibel57")}}) {
            QDir().mkpath(ordner);
            FixtureWork w;
            QString fehler;
            ASSERT_TRUE(
                buildFixtureWork(ordner, name, QStringLiteral("Testausgabe"), verse(), w, &fehler))
                << std_(fehler);
        }
        // Each slot needs an object of its own before the orders are passed to WerkeLaden.
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
        RegistriereBibelKlassen();
        registriereFixtureBibel(QStringLiteral("Bibel57"));
        TBibHandler *h = WerkeLaden({QStringLiteral("Bibel57=%")}, pfade, &orders, true);
        ASSERT_NE(h, nullptr);
        // The passages are addressed by this index and not by the number 57. The value 0 means
        // that the work was not found.
        u = h->SucheUebersAnhandBibNr(57);
        ASSERT_NE(u, 0);
        // Clears what loading may have left, so the tests see only the errors of the transfer.
        LoescheFehler();
    }

    // Builds a result with a single range, both ends included: ergebnis(2, 3) gives verses 2 and
    // 3. werkLaden must have run before, as u is 0 until then.
    std::shared_ptr<IErgebnis> ergebnis(int von, int bis)
    {
        auto e = NeuesErgebnisStd();
        auto l = std::make_unique<TOperatorenStellenListe>();
        l->SetModeBereich(true);
        l->PutLastBereich(TStellenBereich::Create(TStelle::Create(u, 53, 3, uint8_t(von)),
                                                  TStelle::Create(u, 53, 3, uint8_t(bis))));
        e->SetListe(std::move(l));
        return e;
    }

    std::shared_ptr<TTskDlgAufzeichnung> rec;
    std::unique_ptr<TLang> lang;
    TKnfLowData kfg;
    Ablage ablage;
    TTransferHandler handler;
    QTemporaryDir dir;
    TBibPfade pfade;
    TReihenfolgen orders;
    uint8_t u = 0;
};

TEST_F(Transfer, TargetsFromTheSettings)
{
    // The same item is used all the way through, so that the test can tell a call that leaves it
    // alone from one that fills it.
    TTransferItem d;
    kfg.SetInt(kiTransferArt, kTransferVordefiniert);
    kfg.SetInt(kiTransferTyp, 0);
    handler.GetTransferData(d);
    EXPECT_EQ(d.wm, 770);
    EXPECT_EQ(d.cm, 0);
    EXPECT_EQ(d.Own, QStringLiteral("Notepad"));
    EXPECT_EQ(d.Name, QStringLiteral("Editor"));
    EXPECT_EQ(d.Klasse, QStringLiteral("Edit"));
    EXPECT_TRUE(d.HatFensterdaten());
    kfg.SetInt(kiTransferTyp, 11);
    handler.GetTransferData(d);
    EXPECT_EQ(d.cm, 108);
    EXPECT_EQ(d.Klasse, QStringLiteral("OpusApp"));
    EXPECT_EQ(d.DC, 1);
    // A row outside the table changes nothing.
    kfg.SetInt(kiTransferTyp, 31);
    // The table has 31 rows, 0 to 30, so 31 is the first index outside it. The values of row 11
    // remain.
    handler.GetTransferData(d);
    EXPECT_EQ(d.cm, 108);
    kfg.SetInt(kiTransferArt, kTransferEigenes);
    kfg.SetInt(kiTransferCm, 4711);
    kfg.SetString(ksTransferName, QStringLiteral("Ein sehr langer Fenstertitel"));
    kfg.SetString(ksTransferKlasse, QStringLiteral("Klasse"));
    kfg.SetString(ksTransferBesitzer, QStringLiteral("Besitzerklasse mit Überlänge"));
    kfg.SetBool(kbTransferRev, true);
    handler.GetTransferData(d);
    EXPECT_EQ(d.wm, 273);
    EXPECT_EQ(d.cm, 4711);
    // The texts of the user's own target are cut to 15 characters. "Ein sehr langer" is exactly
    // that long, and the owner class below keeps its trailing blank, which shows that the cut text
    // is not trimmed.
    EXPECT_EQ(d.Name, QStringLiteral("Ein sehr langer"));
    EXPECT_EQ(d.Klasse, QStringLiteral("Klasse"));
    EXPECT_EQ(d.Own, QStringLiteral("Besitzerklasse "));
    EXPECT_TRUE(d.Rev);
    // Row 11 had set this to 1, so the user's own target must write the field and not just leave
    // it.
    EXPECT_EQ(d.DC, 0);
    TTransferItem vorher = d;
    kfg.SetInt(kiTransferArt, kTransferNurZwischenablage);
    handler.GetTransferData(d);
    EXPECT_EQ(d.cm, vorher.cm);
    EXPECT_EQ(TransferZiele().size(), 31u);
    EXPECT_EQ(TransferZiele()[30].Klasse, QStringLiteral("TMW32MdiFrame"));
}

TEST_F(Transfer, KorrigiereStil)
{
    // Without the text display, 4 and 16 are taken out, so 21 becomes 1. With 8 and 32 set as well
    // they stay, and 60 remains 60. When the display is available, 20 is kept.
    struct Fall {
        uint32_t arten;
        bool verfuegbar;
        uint32_t erwartet;
    } faelle[] = {
        {4 | 16 | 1, false, 1},
        {4 | 8 | 16 | 32, false, 4 | 8 | 16 | 32},
        {4 | 16, true, 4 | 16},
    };
    for (const Fall &f : faelle) {
        handler.Stil.Arten = f.arten;
        // A value of 0 is not kept: KorrigiereStil replaces it with 8 in each of the cases.
        handler.Stil.Vers = 0;
        // The function refers to f of this loop turn, so it is set anew before each call and must
        // not be called after the loop.
        handler.TxtDarstVerfuegbar = [&] { return f.verfuegbar; };
        handler.KorrigiereStil();
        EXPECT_EQ(handler.Stil.Arten, f.erwartet);
        EXPECT_EQ(handler.Stil.Vers, 8);
    }
}

TEST_F(Transfer, ClipboardOnlyReceivesTheText)
{
    werkLaden();
    auto e = ergebnis(2, 3);
    handler.HoleErgebnis(false, 0, *e);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(ablage.texte.size(), 1u);
    // Each verse ends with CR and LF, the last one too, and the braces arrive unchanged.
    EXPECT_EQ(ablage.texte[0].first, QStringLiteral("Vers 2.\r\nDrei und {drei}\r\n"));
    EXPECT_FALSE(ablage.texte[0].second);
    // The wait cursor goes on once and off once. A missing second call would leave it on for the
    // whole program.
    EXPECT_EQ(ablage.cursor, (std::vector<bool>{true, false}));
    EXPECT_TRUE(rec->Aufrufe.empty());

    handler.HoleErgebnis(true, 0, *e);
    ASSERT_EQ(ablage.texte.size(), 2u);
    EXPECT_TRUE(ablage.texte[1].first.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(ablage.texte[1].first.contains(QStringLiteral("Drei und \\{drei\\}")));
    EXPECT_TRUE(ablage.texte[1].second);
    // Beside the RTF the same passages as plain text; plain text needs nothing beside it.
    EXPECT_EQ(ablage.klartexte[1], ablage.texte[0].first);
    EXPECT_TRUE(ablage.klartexte[0].isEmpty());

    // Nothing for an empty result.
    handler.HoleErgebnis(true, 0, *NeuesErgebnisStd());
    // Still two calls: an empty result must not wipe out what the user has on the clipboard.
    EXPECT_EQ(ablage.texte.size(), 2u);

    // A clipboard that cannot be filled leaves error 9 for the caller.
    ablage.gelingt = false;
    handler.HoleErgebnis(false, 0, *e);
    EXPECT_EQ(HoleFehler(), feKeinSpeicher);
}

TEST_F(Transfer, WordProcessorIsStartedAndTheUserAskedToPaste)
{
    werkLaden();
    const QString marke = dir.path() + QStringLiteral("/gestartet");
    const QString prog = dir.path() + QStringLiteral("/textv");
    // The script writes its arguments to a file. That file proves the start and shows what was
    // passed.
    ausfuehrbar(prog, QByteArray("#!/bin/sh\necho \"$@\" > ") + marke.toUtf8() + "\n");
    kfg.SetInt(kiTransferArt, kTransferVordefiniert);
    kfg.SetInt(kiTransferTyp, 7);
    kfg.SetString(ksTextvName, prog + QStringLiteral(" --writer \"a b\""));
    handler.HoleErgebnis(true, 0, *ergebnis(1, 1));
    ASSERT_EQ(ablage.texte.size(), 1u);
    // One message only, the request to paste; a failed start would have brought an error text
    // instead.
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_TRUE(rec->Aufrufe[0].Msg.contains(QStringLiteral("Zwischenablage")))
        << std_(rec->Aufrufe[0].Msg);
    QFile m(marke);
    // The program runs on its own, so the test has to wait for it. The shell creates the file
    // before echo writes to it, so existence alone is not enough and the size is checked too.
    waitUntil([&] { return m.exists() && m.size() > 0; });
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    // The quotes from the settings are gone. How the line is split is tested in
    // SplitsIntoProgramAndArguments.
    EXPECT_EQ(m.readAll(), QByteArray("--writer a b\n"));
}

// A window that put its own content on the clipboard hands it on the same
// way: the word processor is started and the user asked to paste; without
// one set, only the request to paste.
TEST_F(Transfer, TheClipboardGoesToTheExternalWordProcessor)
{
    const QString marke = dir.path() + QStringLiteral("/gestartet");
    const QString prog = dir.path() + QStringLiteral("/textv");
    ausfuehrbar(prog, QByteArray("#!/bin/sh\necho \"$@\" > ") + marke.toUtf8() + "\n");
    // An empty program name is no error here, unlike in ExtTextv: the user is just asked to paste.
    // No work is loaded, as no passages are involved.
    kfg.SetString(ksTextvName, QString());
    handler.ZwischenablageUebergeben();
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_TRUE(rec->Aufrufe[0].Msg.contains(QStringLiteral("Zwischenablage")))
        << std_(rec->Aufrufe[0].Msg);
    EXPECT_FALSE(QFile::exists(marke));

    kfg.SetString(ksTextvName, prog + QStringLiteral(" --writer"));
    handler.ZwischenablageUebergeben();
    ASSERT_EQ(rec->Aufrufe.size(), 2u);
    EXPECT_TRUE(rec->Aufrufe[1].Msg.contains(QStringLiteral("Zwischenablage")))
        << std_(rec->Aufrufe[1].Msg);
    QFile m(marke);
    waitUntil([&] { return m.exists() && m.size() > 0; });
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    EXPECT_EQ(m.readAll(), QByteArray("--writer\n"));
    // Nothing of the passages' own clipboard is touched.
    EXPECT_TRUE(ablage.texte.empty());
}

TEST_F(Transfer, ExtTextvErrors)
{
    // ExtTextv tells the user about a failure itself and returns false. With no program set, the
    // message points to the settings.
    kfg.SetString(ksTextvName, QString());
    EXPECT_FALSE(handler.ExtTextv());
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_TRUE(rec->Aufrufe[0].Msg.contains(
        QStringLiteral("Programmdatei im Fenster Einstellungen/Konfiguration")))
        << std_(rec->Aufrufe[0].Msg);
    // A relative path is refused by the lookup. The message quotes the whole line with its
    // arguments, so the user recognises the entry.
    kfg.SetString(ksTextvName, QStringLiteral("./gibtsnicht --x"));
    EXPECT_FALSE(handler.ExtTextv());
    ASSERT_EQ(rec->Aufrufe.size(), 2u);
    EXPECT_TRUE(rec->Aufrufe[1].Msg.contains(
        QStringLiteral("Programm './gibtsnicht --x' konnte nicht gestartet werden")))
        << std_(rec->Aufrufe[1].Msg);
}

// --- The desktop clipboard --------------------------------------------------------------------------

TEST(TransferZwischenablage, PutsRtfAndUnicodeText)
{
    // The clipboard and the cursor need a running application object.
    testApplication();
    const QString rtf = QStringLiteral("{\\rtf1\\ansi caf\\'E9 \\u955?}");
    // TransferMimeDaten hands over ownership, so the test must delete the object itself.
    std::unique_ptr<QMimeData> m(TransferMimeDaten(rtf, true));
    EXPECT_EQ(m->data(QStringLiteral("text/rtf")), rtf.toLatin1());
    m.reset(TransferMimeDaten(QStringLiteral("λόγος"), false));
    EXPECT_EQ(m->text(), QStringLiteral("λόγος"));

    TTransferZwischenablage z;
    ASSERT_TRUE(z.InZwischenablage(QStringLiteral("λόγος"), false, QString()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("λόγος"));
    ASSERT_TRUE(z.InZwischenablage(rtf, true, QString()));
    const QMimeData *c = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->data(QStringLiteral("text/rtf")), rtf.toLatin1());
    // Without a plain text beside it, RTF must not be offered as text, or a plain editor would
    // paste the control words.
    EXPECT_FALSE(c->hasText());
    // RTF with its plain text: both formats on the clipboard.
    ASSERT_TRUE(z.InZwischenablage(rtf, true, QStringLiteral("café λ")));
    // Fetched again because the clipboard owns the object, and filling it anew makes the earlier
    // pointer invalid.
    c = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->data(QStringLiteral("text/rtf")), rtf.toLatin1());
    EXPECT_EQ(c->text(), QStringLiteral("café λ"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("café λ"));
    // Qt stacks override cursors, so each true needs its own false; only then is the pointer null
    // again.
    z.WarteCursor(true);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    z.WarteCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
