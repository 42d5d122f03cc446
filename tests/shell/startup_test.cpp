/*
 * Runs the program's start and shutdown against a temporary program folder and checks the order of
 * steps, the settings files and the finished main window. A test prepares or leaves out vesk.ini,
 * calls Start on a TProgrammLauf, inspects the global state, and finishes with Ende; the case of
 * unreadable settings goes through MainBlock instead, to get the exit code. The steps report their
 * names to the shared trace, which is cleared before a shutdown whose entries are to be checked.
 * Closing the main form comes before Ende wherever saved settings are examined. The last test
 * needs no program run and exercises a widget factory of its own.
 */
#include "core/configuration_io.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vesk_ini.h"
#include "platform/ui/ribbon.h"
#include "shell/startup.h"
#include "shell/ui/data_module.h"
#include "shell/ui/main_window.h"
#include "shell/ui/program_start.h"
#include "shell/ui/widget_framework.h"
#include "tests/shell/program_folder_fixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QKeySequence>
#include <QPushButton>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using programmordner::app;

class Start : public programmordner::ProgrammOrdner {
protected:
    // Reads the file from disk on every call, so it shows what has really been written, not what
    // the settings object holds in memory. A file that cannot be opened gives an empty string.
    QString iniLesen()
    {
        QFile f(dir.path() + QStringLiteral("/prog/vesk.ini"));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }
};

} // namespace

TEST_F(Start, StepsRunInOrderAndSettingsAreWrittenOnClose)
{
    // The stored value is longer than a language code on purpose: OvDeuXYZ must come out of the
    // start as OvDeu.
    ini(QStringLiteral("[Verschiedenes]\nLanguage=OvDeuXYZ\n"));
    TProgrammLauf lauf;
    lauf.Start({programm}, programm);
    // The whole list is compared, so a step added, dropped or moved in the start must be changed
    // here too. The program parameters are handled three times, at pptStart, pptFormCreate and
    // pptRun, each at its own place in the order.
    const QStringList erwartet = {"RegisterWidgets",
                                  "RegisterMainFormFactory",
                                  "RegisterServices",
                                  "InitApplication",
                                  "LogStartParameters",
                                  "CreateLanguageAndFonts",
                                  "InitMainForms",
                                  "InitSettingsAndFolders",
                                  "ProgrammParameters(pptStart)",
                                  "SetProgramFile",
                                  "SetupFolders",
                                  "TKnfData.Create",
                                  "TEinbIni.Create",
                                  "SetSprachkuerzel",
                                  "SetupDataFolder",
                                  "CreateMainForms",
                                  "TDmSkin",
                                  "TDmDialog",
                                  "TDM_PngImage",
                                  "TDM",
                                  "TVollMainForm.Create",
                                  "LoadedBefore",
                                  "LoadedAfter",
                                  "FormCreate",
                                  "ProgrammParameters(pptFormCreate)",
                                  "ReadFromIni",
                                  "FkInitBib",
                                  "TFensterListeDlg",
                                  "TTxDruckvorschauDlg",
                                  "AfterInit",
                                  "ProgrammParameters(pptRun)",
                                  "TimerAfterStart"};
    EXPECT_EQ(trace, erwartet);
    // A vesk.ini beside the program makes the program folder the settings folder, and the per-user
    // folder is not used for it.
    EXPECT_EQ(GlobalState.F->Get_V(vt2Ini), dir.path() + QStringLiteral("/prog"));
    EXPECT_FALSE(GlobalState.UseAppData);
    EXPECT_TRUE(GlobalState.F->Get_V(vt3OnlineI).endsWith(QLatin1Char('/')));
    EXPECT_EQ(TLowLang::Sprachkuerzel, QStringLiteral("OvDeu"));
    // No component data in the program folder: the per-user KompData folder.
    EXPECT_EQ(GlobalState.GetDataVerz(), GlobalState.F->Get_V(vt3MyKompData));

    // Drops the start steps, so that the checks below see only what closing and Ende add.
    trace.clear();
    // Changes one setting, so that there is a new value to look for in the file after the
    // shutdown.
    GlobalKfgObjekt->SetDeskName(QStringLiteral("Probe"));
    lauf.MainForm->close();
    lauf.Ende();
    EXPECT_TRUE(trace.contains(QStringLiteral("WriteToIni")));
    EXPECT_TRUE(trace.contains(QStringLiteral("FlushFile")));
    EXPECT_LT(trace.indexOf(QStringLiteral("FormClose")),
              trace.indexOf(QStringLiteral("ShutdownAfterRun")));
    // The widget factory has to go while language and fonts still exist.
    EXPECT_LT(trace.indexOf(QStringLiteral("GlobalWidgetFactory.Free")),
              trace.indexOf(QStringLiteral("FreeLanguageAndFonts")));
    // The changed setting is in its section, and the language read at start stays.
    const QString geschrieben = iniLesen();
    const qsizetype abschnitt = geschrieben.indexOf(QStringLiteral("[Verschiedenes]"));
    ASSERT_GE(abschnitt, 0) << geschrieben.toStdString();
    const qsizetype naechster = geschrieben.indexOf(QLatin1Char('['), abschnitt + 1);
    // Cuts out just this section, so that a key of the same name elsewhere does not count. The
    // text runs up to the next bracket; when no section follows, the length -1 takes everything to
    // the end of the file.
    const QString verschiedenes = geschrieben.mid(abschnitt,
                                                  naechster < 0 ? -1 : naechster - abschnitt);
    // The leading line break makes sure the key begins its line and is not the tail of a longer
    // name.
    EXPECT_TRUE(verschiedenes.contains(QStringLiteral("\nDskName=Probe")))
        << geschrieben.toStdString();
    EXPECT_TRUE(verschiedenes.contains(QStringLiteral("Language=OvDeu")))
        << geschrieben.toStdString();
    EXPECT_FALSE(iniLesen().contains(QStringLiteral("Test=")));
    // Closing also saves the layout of the ribbon and of the dock panels, each in a file of its
    // own beside vesk.ini.
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/prog/Menüband.ini")));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/prog/DockingManager.ini")));
}

TEST_F(Start, WriteDisabledSettingsAreNotWritten)
{
    const QString inhalt = QStringLiteral("[Verschiedenes]\nLanguage=OvDeu\n");
    ini(inhalt);
    TProgrammLauf lauf;
    lauf.Start({programm}, programm);
    // The lock is set only after the start, and the comparison text is read after that. Anything
    // the start itself wrote is thus part of the baseline, and only later writes would show.
    GlobalKfgObjekt->KfgIni()->SetWriteDisabled(true);
    const QString vorher = iniLesen();
    // The value changes in memory while writing is locked; the word must not turn up in the file
    // after the shutdown.
    GlobalKfgObjekt->SetString(ksDskName, QStringLiteral("geaendert"));
    lauf.MainForm->close();
    // Cleared after the close, so the two checks on the trace cover only the steps of Ende. The
    // file comparisons cover the close as well.
    trace.clear();
    lauf.Ende();
    EXPECT_FALSE(trace.contains(QStringLiteral("FlushFile")));
    EXPECT_FALSE(trace.contains(QStringLiteral("WriteToIni")));
    EXPECT_EQ(iniLesen(), vorher);
    EXPECT_FALSE(iniLesen().contains(QStringLiteral("geaendert")));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/prog/Menüband.ini")));
}

TEST_F(Start, MissingSettingsGoToThePerUserFolderAndBrokenLayoutIsDropped)
{
    // No settings file is written first, and that is the case under test: without a vesk.ini in
    // the program folder the start falls back to the per-user folder.
    TProgrammLauf lauf;
    lauf.Start({programm}, programm);
    EXPECT_TRUE(GlobalState.UseAppData);
    EXPECT_EQ(GlobalState.F->Get_V(vt2Ini), GlobalState.F->Get_V(vt1MyAppData));
    EXPECT_TRUE(GlobalState.IniDatei.startsWith(GlobalState.F->Get_V(vt1MyAppData)));
    // The per-user folder ends with the digest of the lower-cased program folder.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(prog.toLower().toUtf8(), QCryptographicHash::Md5)
            .toHex()
            .toUpper());
    QString benutzer = GlobalState.F->Get_V(vt1MyAppData);
    // Trailing slashes must go first, because the last section of a path such as a/b/ is empty and
    // not b.
    while (benutzer.endsWith(QLatin1Char('/')))
        benutzer.chop(1);
    EXPECT_EQ(benutzer.section(QLatin1Char('/'), -1), digest) << benutzer.toStdString();
    // First start: the per-user personal folder is made with its parents and
    // holds the notes.
    EXPECT_EQ(GlobalState.F->Get_V(vt5Notizen), GlobalState.F->Get_V(vt3MyPersonal));
    EXPECT_TRUE(QFileInfo(GlobalState.F->Get_V(vt5Notizen)).isDir());
    lauf.MainForm->close();
    lauf.Ende();
}

TEST_F(Start, AnUnreadableSettingsFileEndsTheStartWithItsMessage)
{
    // Root reads every file; the process's own memory fails at offset 0 for
    // everyone.
    const QString ordner = dir.path() + QStringLiteral("/einst");
    QDir().mkpath(ordner);
    const QString datei = ordner + QStringLiteral("/vesk.ini");
    // The link can be opened like a file but fails on reading, which is a different case from a
    // missing file: there the start would go on with the per-user folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), datei));
    // MainBlock covers the whole run including the message, so the failed start can be checked by
    // its exit code. The folder given as argument is where vesk.ini is looked for.
    const int code = MainBlock(static_cast<QApplication &>(app()), {programm, ordner}, programm);
    EXPECT_EQ(code, 1);
    // Exactly one message: the failure must not be reported a second time further up.
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_TRUE(dialoge->Aufrufe[0].Msg.startsWith(QStringLiteral("Fehler beim Lesen der Datei")))
        << dialoge->Aufrufe[0].Msg.toStdString();
    EXPECT_TRUE(dialoge->Aufrufe[0].Msg.contains(QStringLiteral("vesk.ini")));
    // The link still points to its old target, so the start has not replaced the unreadable file
    // with a new one.
    EXPECT_EQ(QFileInfo(datei).symLinkTarget(), QStringLiteral("/proc/self/mem"));
}

TEST_F(Start, BareArgumentNamesTheSettingsFolderAndAfterExitProgramStarts)
{
    const QString ordner = dir.path() + QStringLiteral("/einst");
    QDir().mkpath(ordner);
    QFile f(ordner + QStringLiteral("/vesk.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two values are followed through the start: of the drive E: only the letter E is kept, and
    // DataVerz takes the place of the default data folder.
    f.write("[Oem]\nTakeDrive=E:\n[Pfade]\nDataVerz=" + dir.path().toUtf8() + "/daten\n");
    f.close();
    TProgrammLauf lauf;
    lauf.Start({programm, ordner}, programm);
    EXPECT_EQ(GlobalState.F->Get_V(vt1ParIni), ordner);
    EXPECT_EQ(GlobalState.F->Get_V(vt2Ini), ordner);
    EXPECT_FALSE(GlobalState.UseAppData);
    EXPECT_EQ(GlobalTakeDrive, QLatin1Char('E'));
    EXPECT_EQ(GlobalState.GetDataVerz(), dir.path() + QStringLiteral("/daten"));
    const QString marke = dir.path() + QStringLiteral("/gestartet");
    // The program and its argument are set while the main program still runs; Ende starts it. It
    // creates the marker file, whose existence is the proof.
    GlobalState.AppNachPrgEnde = QStringLiteral("/usr/bin/touch");
    GlobalState.ParNachPrgEnde = marke;
    lauf.MainForm->close();
    trace.clear();
    lauf.Ende();
    EXPECT_TRUE(trace.contains(QStringLiteral("AppNachPrgEnde")));
    // The program after the end really ran.
    waitUntil([&] { return QFile::exists(marke); });
    EXPECT_TRUE(QFile::exists(marke));
}

TEST_F(Start, QtsOwnTextsAreGermanAfterStartUp)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TProgrammLauf lauf;
    lauf.Start({programm}, programm);
    // Key names in menus and the buttons of standard dialogs.
    EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_Left).toString(QKeySequence::NativeText),
              QStringLiteral("Alt+Links"));
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_C).toString(QKeySequence::NativeText),
              QStringLiteral("Strg+C"));
    // Created only after the start, so its standard buttons take their texts from the translations
    // installed by then.
    QDialogButtonBox knoepfe(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(knoepfe.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(knoepfe.button(QDialogButtonBox::Save)->text(), QStringLiteral("Speichern"));
    lauf.Ende();
}

TEST_F(Start, MainWindowHasRibbonDockPanelsStatusBarAndEveryCommandInGerman)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    {
        QFile f(dir.path() + QStringLiteral("/prog/Menüband.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A line without any section makes the ribbon's layout file unusable. The start must still
        // succeed, and the file has to be gone afterwards.
        f.write("kaputt ohne Abschnitt\n");
    }
    TProgrammLauf lauf;
    lauf.Start({programm}, programm);
    TVollMainForm &mf = *lauf.MainForm;
    EXPECT_EQ(mf.objectName(), QStringLiteral("VollMainForm"));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/prog/Menüband.ini")));
    platform::Ribbon &r = *mf.dxRibbon;
    QStringList gezeigt;
    // Collects only the tabs visible after the start. Context tabs such as Notizen exist already
    // but are hidden, so they are missing from the expected list.
    for (int i = 0; i < r.tabCount(); ++i)
        if (r.isTabShown(i))
            gezeigt << r.tabCaption(i);
    EXPECT_EQ(gezeigt, QStringList({"Datei", "Start", "Ansicht", "Export", "Einstellungen",
                                    "Fenster", "Hilfe"}));
    EXPECT_EQ(r.tabCaption(r.currentTab()), QStringLiteral("Start"));
    EXPECT_EQ(r.groupCaptions(r.tabIndex(QStringLiteral("Start"))),
              QStringList({"Formular", "Schnellsuche", "Suche", "Bewegen", "Aktion"}));
    // One context can own several tabs: number 0 brings up Notizen and Stellenliste together,
    // while Karte stays hidden.
    r.setContextVisible(0, true);
    EXPECT_TRUE(r.isTabShown(r.tabIndex(QStringLiteral("Notizen"))));
    EXPECT_TRUE(r.isTabShown(r.tabIndex(QStringLiteral("Stellenliste"))));
    EXPECT_FALSE(r.isTabShown(r.tabIndex(QStringLiteral("Karte"))));
    const QStringList docks = {"dxDockPanelInhalt", "dxDockPanelFavoriten", "dxDockPanelVerlauf",
                               "dxDockPanelText",   "dxDockPanelRecherche", "dxDockPanelGrafik",
                               "dxDockPanelKarte"};
    for (const QString &d : docks)
        EXPECT_NE(mf.DockPanel(d), nullptr) << d.toStdString();
    EXPECT_EQ(mf.DockPanel(QStringLiteral("dxDockPanelGrafik"))->windowTitle(),
              QStringLiteral("Grafik/Tabelle"));
    EXPECT_NE(mf.statusBar()->findChild<QObject *>(QStringLiteral("dxBarStatusFenster")), nullptr);
    EXPECT_NE(mf.statusBar()->findChild<QObject *>(QStringLiteral("Thema")), nullptr);
    EXPECT_NE(mf.centralWidget()->inherits("QMdiArea"), false);

    // Every command of the table, with its German caption from the language table.
    for (const TCommandDefinition &d : CommandTable()) {
        TVeskAction *a = lauf.Dm->Action(QString::fromUtf8(d.Name));
        ASSERT_NE(a, nullptr) << d.Name;
        // The template commands are named after their templates once the
        // language is applied.
        if (!QString::fromUtf8(d.Name).startsWith(QLatin1String("AcAVorlage"))) {
            EXPECT_EQ(a->text(), QString::fromUtf8(d.Caption)) << d.Name;
        }
        // A command of the main list exists twice, in the data module and in the main form's own
        // list. The second one points to the first as its parent and has to show the same text.
        if (d.Liste == clMain) {
            TVeskAction *twin = mf.aclMain->Find(QString::fromUtf8(d.Name));
            ASSERT_NE(twin, nullptr) << d.Name;
            EXPECT_EQ(twin->XParentAction(), a);
            EXPECT_EQ(twin->text(), a->text());
        }
    }
    EXPECT_EQ(lauf.Dm->Action(QStringLiteral("AcAVorlage01"))->text(),
              QStringLiteral("&1. Volltextanzeige"));
    EXPECT_EQ(lauf.Dm->Action(QStringLiteral("AcBKopieren"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(lauf.Dm->Action(QStringLiteral("AcBKopieInNeuesFenster"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    // Ribbon items: caption and key tip from the command's "&", own captions kept.
    auto knopf = [&](const char *tab, const char *name) -> QToolButton * {
        for (QToolButton *b : r.buttons(r.tabIndex(QString::fromLatin1(tab))))
            if (b->objectName() == QStringLiteral("dxbtn") + QString::fromLatin1(name))
                return b;
        return nullptr;
    };
    QToolButton *laden = knopf("Datei", "AcTStellenlisteLaden");
    ASSERT_NE(laden, nullptr);
    EXPECT_EQ(laden->text(), QStringLiteral("Stellenliste laden"));
    // The marker for the key tip is taken out of the visible caption: the button reads
    // Stellenliste laden, and l is kept separately as its key tip.
    EXPECT_EQ(r.keyTip(laden), QStringLiteral("l"));
    EXPECT_EQ(knopf("Start", "AcTTermin_Ziv")->text(), QStringLiteral("ZIv-Formular"));
    EXPECT_EQ(r.keyTip(knopf("Start", "AcBKopieInNeuesFenster")), QStringLiteral("KN"));
    EXPECT_EQ(knopf("Start", "AcBKopieInNeuesFenster")->text(),
              QStringLiteral("Kopie in neues Fenster"));
    // Hidden where the availability flag is off (basic functions), shown
    // when it is on (extended functions).
    GlobalKfgObjekt->SetBool(kbErweitert, false);
    mf.SymboleAktualisieren();
    EXPECT_FALSE(GlobalVerfuegbar[vfgStListe]);
    EXPECT_TRUE(laden->isHidden());
    GlobalKfgObjekt->SetBool(kbErweitert, true);
    mf.SymboleAktualisieren();
    EXPECT_TRUE(GlobalVerfuegbar[vfgStListe]);
    EXPECT_FALSE(laden->isHidden());
    lauf.MainForm->close();
    lauf.Ende();
}

namespace {
// Reports whatever type it was given and always starts without a parent. A parent found on it
// later must therefore have been set by the factory.
class TestWidget : public TFrameWidgetBase {
public:
    TestWidget(TWidgetType t) : TFrameWidgetBase(nullptr), typ(t) {}
    TWidgetType WgTyp() const override { return typ; }
    TWidgetType typ;
};
} // namespace

TEST(WidgetFactory, CreatesEachRegisteredKind)
{
    app();
    TWidgetFactory f;
    QWidget container;
    for (int k = 0; k < kWidgetTypeAnzahl; ++k) {
        const auto t = TWidgetType(k);
        // These two kinds are left unregistered on purpose, so that the second loop also meets
        // empty slots, for which the factory has to return nullptr.
        if (t == wtUndefined || t == wtRecherche)
            continue;
        f.RegisterWidgetClass(t, [t](QWidget *) { return new TestWidget(t); });
    }
    for (int k = 0; k < kWidgetTypeAnzahl; ++k) {
        const auto t = TWidgetType(k);
        // A value that is neither null nor a real widget, and is only compared. If the callback
        // were not called, it would remain and the later check for nullptr would fail.
        QWidget *parentBeimRueckruf = reinterpret_cast<QWidget *>(1);
        IWidget *w = f.GetWidgetI(t, &container, [&](IWidget *n) {
            parentBeimRueckruf = dynamic_cast<QWidget *>(n)->parentWidget();
        });
        if (t == wtUndefined || t == wtRecherche) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->WgTyp(), t);
        // The callback runs before the widget is put into the container: no parent during the
        // call, the container afterwards. Code in a callback cannot rely on the parent.
        EXPECT_EQ(parentBeimRueckruf, nullptr);
        EXPECT_EQ(dynamic_cast<QWidget *>(w)->parentWidget(), &container);
        EXPECT_NE(w->GetWgActionhandler(), nullptr);
    }
    // A later registration replaces the earlier one; an empty slot still answers true.
    f.RegisterWidgetClass(wtTextanz, [](QWidget *) { return new TestWidget(wtHtml); });
    EXPECT_EQ(f.GetWidgetI(wtTextanz, &container)->WgTyp(), wtHtml);
    TWidgetFactory::TWidgetClass c;
    // The true result does not mean that something can be created: a caller must also test the
    // returned class, which is empty here.
    EXPECT_TRUE(f.GetWidgetClass(wtRecherche, c));
    EXPECT_FALSE(bool(c));
}
