// The main window and its logic under offscreen: the order of the life-cycle
// steps, the close question, the hand-over of a second instance's arguments
// (in this process and between two processes), the messages, the
// availability after loading fixture works, and the ribbon contexts.

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/passage_helpers.h"
#include "bibhandler/display/passage_text_fetcher.h"
#include "bibhandler/display/reference_actions.h"
#include "bibhandler/ui/moving_text_display.h"
#include "bibhandler/ui/note_dialog.h"
#include "bibhandler/ui/text_display_host.h"
#include "bibhandler/ui/text_presentation_dialog.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/topics.h"
#include "bibhandler/ui/transfer_clipboard.h"
#include "bibhandler/export/word_processor_transfer.h"
#include "core/command_line.h"
#include "core/configuration_io.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_report.h"
#include "core/program_state.h"
#include "core/single_instance.h"
#include "platform/safe_file.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/skins.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/analysis_hooks.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/data_module.h"
#include "shell/ui/main_window.h"
#include "shell/ui/media_hook.h"
#include "shell/ui/olb_import_hook.h"
#include "shell/ui/program_start.h"
#include "shell/ui/settings_dialog_hook.h"
#include "shell/ui/splash_window.h"
#include "tests/shell/program_folder_fixture.h"
#include "tests/support/fixture_work.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/last_error.h"
#include "tests/shell/tips_clock.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

using programmordner::app;

// Builds 60 verses for book 53, chapters 1 to 3 with verses 1 to 20, and each text carries its own
// reference, such as "Johannes 3,16". The passages the tests ask for, Joh 3,16 and Joh 1,2, lie
// inside this range, so shrinking the loops would make the searches come back empty.
std::vector<FixtureVerse> verse()
{
    std::vector<FixtureVerse> v;
    for (int k = 1; k <= 3; ++k)
        for (int vers = 1; vers <= 20; ++vers)
            v.push_back(
                {53, uint8_t(k), uint8_t(vers), QStringLiteral("Johannes %1,%2").arg(k).arg(vers)});
    return v;
}

// Fixture for tests that run the whole program in this process. The settings have to be written
// with ini() before the start, because start steps such as the settings assistant and the update
// check depend on them. After that the tests drive the main form directly and read the outcome
// from the trace, the recorded dialogs and the global objects.
class MainWindow : public programmordner::LaufendesProgramm {
protected:
    // Two fixture works in the data folder and the component list naming them.
    QString mitWerken(const QString &weitere = QString())
    {
        // The path of the test's own temporary folder goes in, so the works and the component list
        // disappear with it. The return value is settings text that still has to be passed to
        // ini().
        return programmordner::zweiFixtureWerke(dir.path(), verse(), weitere);
    }
    // Starts the program without parameters and shows the main form, which the visibility checks
    // after a close rely on. The form belongs to lauf: the returned reference dies with the next
    // start or with programmBeenden(). Steps driven by a timer may still be pending on return, so
    // tests that need them wait for their trace entry.
    TVollMainForm &starten()
    {
        lauf = std::make_unique<TProgrammLauf>();
        lauf->Start({programm}, programm);
        lauf->MainForm->show();
        return *lauf->MainForm;
    }
    // Opens one plain child window, which is enough to make closing the main form raise its
    // question. The MDI area takes ownership of the sub window and the widget in it, so callers
    // must not delete them while the area still holds them.
    QMdiSubWindow *kindFenster(TVollMainForm &mf)
    {
        auto *sub = mf.MdiArea->addSubWindow(new QWidget());
        sub->show();
        return sub;
    }
    // Looks a question up by its number and compares the text of the current language, so the
    // tests hold no wording. The number must have a text, since contains() is true for an empty
    // string. The search covers the calls recorded since the last clear; a test that expects the
    // same question twice has to empty Aufrufe in between.
    bool frageGestellt(int32_t nr) const
    {
        const QString text = TLang::HoleStringW(nr);
        for (const TTskDlgAufruf &a : dialoge->Aufrufe)
            if (a.Msg.contains(text))
                return true;
        return false;
    }
};

} // namespace

TEST_F(MainWindow, LifeCycleStepsRunInOrder)
{
    ini(QStringLiteral("[Verschiedenes]\nSetupSofortPruefen=1\nSetupUpdate=1\n"));
    TVollMainForm &mf = starten();
    // The last steps come from a timer, after Start() has returned, so the event loop has to run
    // before the trace is complete.
    waitUntil([&] { return trace.contains(QStringLiteral("TimerAfterStartTimer")); });
    const QStringList folge = {"TVollMainForm.Create",
                               "LoadedBefore",
                               "LoadedAfter",
                               "FormCreate",
                               "FkInitBib",
                               "AfterInit",
                               "ProgrammParameters(pptRun)",
                               "TimerAfterStart",
                               "TimerAfterStartTimer"};
    // Starting at -1 makes the first search begin at index 0. Each later search begins behind the
    // previous hit, so the steps must appear in this order while other entries may lie between
    // them. A missing step yields -1, which is not greater than the previous index and fails the
    // check with the complete trace as message.
    qsizetype vorher = -1;
    for (const QString &s : folge) {
        const qsizetype i = trace.indexOf(s, vorher + 1);
        EXPECT_GT(i, vorher) << s.toStdString() << "\n"
                             << trace.join(QLatin1Char('\n')).toStdString();
        vorher = i;
    }
    EXPECT_TRUE(mf.MFD->Running);
    EXPECT_TRUE(GlobalAnzeigeBereit);
    // The cast converts to the interface part of the object first, as its address can differ from
    // that of the whole object.
    EXPECT_EQ(GlobalFensterKomm.get(), static_cast<IFensterKomm *>(mf.MF.get()));
    // Both triggers were set: only the update run happens, and both are reset in the file.
    EXPECT_EQ(trace.count(QStringLiteral("Einbindung")), 1);
    // The file itself is read, not the settings object, because the reset has to be on disk to
    // keep the next start from repeating the run.
    QFile f(prog + QStringLiteral("/vesk.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_FALSE(inhalt.contains("SetupSofortPruefen=1")) << inhalt.constData();
    EXPECT_FALSE(inhalt.contains("SetupUpdate=1")) << inhalt.constData();
}

// The medium of the product is asked for at start when an integrated text
// component has its files nowhere, and only when the settings ask for the check.
TEST_F(MainWindow, MissingFilesOfATextComponentAskForTheProductMedium)
{
    // The three cases separate the two conditions: check on and files missing asks, check on and
    // files present does not, check off and files missing does not. The components are looked up
    // in all three cases, even with the check switched off, which the comparison of geprueft below
    // pins down.
    struct Fall {
        const char *pruefen;
        bool fehlt;
        bool gefragt;
    };
    for (const Fall &f : {Fall{"1", true, true}, Fall{"1", false, false}, Fall{"0", true, false}}) {
        ini(mitWerken());
        {
            // The settings file is in the ANSI code page.
            QFile datei(prog + QStringLiteral("/vesk.ini"));
            // Appending puts the section behind the component list from mitWerken(). The inner
            // block closes the file and so flushes it before the start reads it.
            ASSERT_TRUE(datei.open(QIODevice::Append));
            // The literal is split after \xfc because a hex escape takes in as many hex digits as
            // follow, and the "fe" of "fen" would otherwise become part of it.
            datei.write(QByteArray("[Verschiedenes]\nPr\xfc" "fen=") + f.pruefen + "\n");
        }
        QStringList geprueft;
        QList<std::tuple<QWidget *, int32_t, int>> gefragt;
        // Reports just the component "Einheit" as missing, so one missing component beside a
        // complete one is enough to trigger the question. The order of the calls is recorded as
        // well.
        GlobalKomponenteFehltUeberall = [&](const QString &K) {
            geprueft << K;
            return f.fehlt && K == QLatin1String("Einheit");
        };
        // Answers false, and the start still runs through to a usable main form.
        GlobalProduktmediumVerlangen = [&](QWidget *Owner, int32_t Text, int hc) {
            gefragt << std::tuple(Owner, Text, hc);
            return false;
        };
        TVollMainForm &mf = starten();
        // Both hooks refer to variables of this loop pass and must be gone before those go out of
        // scope.
        GlobalKomponenteFehltUeberall = nullptr;
        GlobalProduktmediumVerlangen = nullptr;
        EXPECT_EQ(geprueft, (QStringList{QStringLiteral("Bibel57"), QStringLiteral("Einheit")}))
            << f.pruefen;
        if (f.gefragt) {
            ASSERT_EQ(gefragt.size(), 1) << f.pruefen << f.fehlt;
            // The owner is the main form, so the question is asked at a point of the start where
            // the form already exists.
            EXPECT_EQ(gefragt[0], std::tuple(static_cast<QWidget *>(&mf), int32_t(3000027), 12101));
        } else {
            EXPECT_TRUE(gefragt.isEmpty()) << f.pruefen << f.fehlt;
        }
        // Ends this run so that the next case starts the program again with its own settings file.
        programmBeenden();
    }
}

TEST_F(MainWindow, TheSwitchXOpensTheGeneratedTextEditionsAfterStart)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    QList<QWidget *> gezeigt;
    QStringList hinweise;
    // Both hooks are set before the start because the switch is worked off during it. The second
    // one would record a notice that the function is not available yet, and the test expects none.
    GlobalOnlineBibelZeigen = [&](QWidget *Owner) { gezeigt << Owner; };
    GlobalNochNichtVerfuegbarHook = [&](const QString &Was) { hinweise << Was; };
    // The run is set up by hand here, as starten() has no way to pass a parameter such as /x.
    lauf = std::make_unique<TProgrammLauf>();
    lauf->Start({programm, QStringLiteral("/x")}, programm);
    // Removing the hooks directly after Start() also shows that the call happens inside it: a
    // later, queued call would no longer be counted.
    GlobalOnlineBibelZeigen = nullptr;
    GlobalNochNichtVerfuegbarHook = nullptr;
    ASSERT_EQ(gezeigt.size(), 1);
    EXPECT_EQ(gezeigt.front(), lauf->MainForm.get());
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join(u',').toStdString();
}

TEST_F(MainWindow, CloseWithOpenChildrenAsksWithoutDesktopName)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    kindFenster(mf);
    // Set to see what a refused close does with it: the program to run after the end must be
    // forgotten, or a later normal close would still launch it.
    GlobalState.AppNachPrgEnde = QStringLiteral("/bin/true");
    dialoge->Antworten = {mrNo};
    // QWidget::close() returns false when the close event was ignored, which here means that the
    // answer no kept the window open.
    EXPECT_FALSE(mf.close());
    EXPECT_TRUE(frageGestellt(3000004));
    EXPECT_TRUE(mf.isVisible());
    EXPECT_TRUE(GlobalState.AppNachPrgEnde.isEmpty());
    EXPECT_EQ(mf.MdiArea->subWindowList().size(), 1);

    // Without this the question recorded at the first close would satisfy the second check too.
    dialoge->Aufrufe.clear();
    dialoge->Antworten = {mrYes};
    EXPECT_TRUE(mf.close());
    EXPECT_TRUE(frageGestellt(3000004));
    // Notes and settings were saved before the children went away.
    EXPECT_LT(trace.indexOf(QStringLiteral("FlushFile")),
              trace.indexOf(QStringLiteral("NotizenFreigeben")));
    EXPECT_LT(trace.indexOf(QStringLiteral("NotizenSpeichern")),
              trace.indexOf(QStringLiteral("DoneBibHandler")));
    EXPECT_TRUE(mf.MdiArea->subWindowList().isEmpty());
}

TEST_F(MainWindow, CloseWhileTheHelpWindowShowsClosesOnlyTheHelpWindow)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    kindFenster(mf);
    // The help window has no parent, so closing or destroying the main form does not take it along
    // and the test deletes it at the end.
    auto *hilfe = new QWidget();
    GlobalHilfeFenster = hilfe;
    hilfe->show();
    // The first close is spent on the help window. With a child window open the usual question
    // would have to appear, so its absence, together with the missing FormClose entry, shows that
    // the close of the main form was never begun.
    EXPECT_FALSE(mf.close());
    EXPECT_FALSE(hilfe->isVisible());
    EXPECT_TRUE(mf.isVisible());
    EXPECT_FALSE(frageGestellt(3000004));
    EXPECT_FALSE(trace.contains(QStringLiteral("FormClose")));
    // With the help window hidden the close goes its usual way.
    dialoge->Antworten = {mrYes};
    EXPECT_TRUE(mf.close());
    EXPECT_TRUE(frageGestellt(3000004));
    delete hilfe;
}

TEST_F(MainWindow, ShiftHeldAtTheSplashClearsTheOnlineHelpState)
{
    struct Fall {
        bool shift;
        const char *erwartet;
    };
    // Both cases use the same settings and differ in the key alone, so the stored state "offen"
    // can only be lost through Shift.
    for (const Fall &f : {Fall{false, "offen"}, Fall{true, ""}}) {
        ini(QStringLiteral("[Oem]\nVersion=99.99\nOnlineHilfeStatus=offen\n"));
        // The key state is taken when the splash appears, before the main form exists.
        GlobalStartTrace = [this, shift = f.shift](const QString &s) {
            trace << s;
            if (shift && s == QLatin1String("CreateMainForms"))
                if (TSplashForm *sp = GlobalSplash())
                    sp->StartKeyState = 0x8000;
        };
        starten();
        EXPECT_EQ(GlobalKfgObjekt->GetString(ksOnlineHilfeStatus), QString::fromLatin1(f.erwartet))
            << "Shift " << f.shift;
        programmBeenden();
    }
}

TEST_F(MainWindow, TheSettingsAssistantOpensAtStartUntilItIsFinished)
{
    struct Fall {
        const char *ini;
        bool geoeffnet;
    };
    // A missing entry counts as not finished, so a fresh settings file opens the assistant. With
    // the value 1 the start stays without it.
    const Fall faelle[] = {{"[Verschiedenes]\n", true},
                           {"[Verschiedenes]\nKfgAssistentFertig=1\n", false}};
    for (const Fall &f : faelle) {
        ini(QString::fromLatin1(f.ini));
        std::vector<TKonfigurationsDlgTyp> aufrufe;
        // The hook stands in for the dialog and records its type. Comparing whole vectors below
        // also catches a second opening or a dialog of another type.
        GlobalKonfigurationsDialogZeigen = [&](const TKonfigurationsDlgAufruf &a) {
            aufrufe.push_back(a.DlgTyp);
        };
        starten();
        // The hook writes to the local vector of this pass and must not outlive it.
        GlobalKonfigurationsDialogZeigen = nullptr;
        EXPECT_EQ(aufrufe, f.geoeffnet ? std::vector<TKonfigurationsDlgTyp>{kdtKfg}
                                       : std::vector<TKonfigurationsDlgTyp>{})
            << f.ini;
        programmBeenden();
    }
}

TEST_F(MainWindow, TheInternetCommandsMoveToTheHelpTab)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    platform::Ribbon &r = *mf.dxRibbon;
    // The indices are checked before use, since a tab that was not found would otherwise be passed
    // on as an invalid index.
    const int hilfe = r.tabIndex(QStringLiteral("Hilfe"));
    const int neu = r.tabIndex(QStringLiteral("Hilfe-Neu"));
    ASSERT_GE(hilfe, 0);
    ASSERT_GE(neu, 0);
    // The second help tab still exists in the ribbon and is merely hidden, so its index stays
    // valid and the indices of other tabs do not move.
    EXPECT_FALSE(r.isTabShown(neu));
    const QStringList gruppen = r.groupCaptions(hilfe);
    EXPECT_EQ(gruppen, QStringList({QStringLiteral("Lokal"), QStringLiteral("Internet")}));
    QStringList namen;
    // The actions are compared by object name and in order, which keeps the check independent of
    // their captions.
    for (QAction *a : r.groupActions(hilfe, int(gruppen.indexOf(QStringLiteral("Internet")))))
        namen << a->objectName();
    EXPECT_EQ(namen, QStringList({QStringLiteral("AcHReport"), QStringLiteral("AcHForum"),
                                  QStringLiteral("AcHHomepage"), QStringLiteral("AcHKpvWebShop")}));
}

TEST_F(MainWindow, CloseWithDesktopNameAsksNothing)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    kindFenster(mf);
    // An open child window would normally bring up the question. The desktop name alone suppresses
    // it, which is the difference from the test without a name.
    GlobalKfgObjekt->SetString(ksDskName, QStringLiteral("Studie"));
    EXPECT_TRUE(mf.close());
    EXPECT_FALSE(frageGestellt(3000004));
}

TEST_F(MainWindow, FailedSaveIsShownAndTheCloseCanBeCancelled)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    kindFenster(mf);
    // The name suppresses the question about open windows, so the two answers prepared below go to
    // the dialogs of the failed save.
    GlobalKfgObjekt->SetString(ksDskName, QStringLiteral("Studie"));
    // The settings folder becomes a plain file: nothing can be written below it.
    const QString ersatz = dir.path() + QStringLiteral("/prog-alt");
    // The folder is moved, not deleted, because the second half of the test needs its contents
    // back. A plain file then takes its path, so that opening vesk.ini below it fails with
    // ENOTDIR, and this is the system text expected in the message.
    ASSERT_TRUE(QDir().rename(prog, ersatz));
    {
        QFile f(prog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The error box, then the question whether to end all the same: no.
    dialoge->Antworten = {mrOk, mrNo};
    EXPECT_FALSE(mf.close());
    EXPECT_TRUE(frageGestellt(13000059)) << dialoge->Aufrufe.size();
    // The error names the settings file and the system's reason.
    ASSERT_FALSE(dialoge->Aufrufe.empty());
    const QString meldung = dialoge->Aufrufe.front().Msg;
    EXPECT_TRUE(meldung.contains(prog + QStringLiteral("/vesk.ini"))) << meldung.toStdString();
    EXPECT_TRUE(meldung.endsWith(QStringLiteral("\r\n") + platform::systemErrorText(ENOTDIR)))
        << meldung.toStdString();
    // Nothing was freed: the child, the works and the running state stay.
    EXPECT_EQ(mf.MdiArea->subWindowList().size(), 1);
    EXPECT_NE(GlobalBibHandler, nullptr);
    EXPECT_TRUE(mf.MFD->Running);

    // The file has to go first, as renaming does not replace an existing entry. Once the folder is
    // back, the same form can be closed normally, which shows that the cancelled close left it in
    // a usable state.
    QFile::remove(prog);
    ASSERT_TRUE(QDir().rename(ersatz, prog));
    dialoge->Aufrufe.clear();
    EXPECT_TRUE(mf.close());
    EXPECT_EQ(GlobalBibHandler, nullptr);
}

TEST_F(MainWindow, SecondInstanceArgumentsReachTheRunPhase)
{
    ini(mitWerken());
    TVollMainForm &mf = starten();
    // The second instance's arguments are meant for the running phase, so the start has to be
    // finished first.
    waitUntil([&] { return trace.contains(QStringLiteral("TimerAfterStartTimer")); });
    // Both values are written by the sender thread and read by this one, hence the atomics.
    std::atomic<int> antworten{0};
    std::atomic<bool> fertig{false};
    // The sender needs a thread of its own because this thread has to keep processing events in
    // waitUntil() to receive the message. Sent from here, the call would hold up its own receiver.
    std::thread sender([&] {
        // An empty argument is answered with -1 and a passage with 0. Each expected answer adds
        // one, so a total of 2 means both were right; checking inside the thread would report
        // failures away from the test's own flow.
        if (SendParamToRunningInstance(QString(), 3000) == -1)
            ++antworten;
        if (SendParamToRunningInstance(QStringLiteral("/bs:Joh 3,16"), 3000) == 0)
            ++antworten;
        fertig = true;
    });
    waitUntil([&] { return bool(fertig); });
    sender.join();
    // The answer to the sender comes before the passage is worked off, so the trace entries need a
    // wait of their own. The argument appears there in lower case, as "joh 3,16".
    waitUntil([&] {
        return trace.contains(QStringLiteral("User_Par2Anzeige: joh 3,16"))
               && trace.contains(QStringLiteral("PutErgebnis: 1 Stellen"));
    });
    EXPECT_EQ(antworten, 2);
    EXPECT_TRUE(trace.contains(QStringLiteral("User_Par2Anzeige: joh 3,16")))
        << trace.join(QLatin1Char('\n')).toStdString();
    // The passage was found in the fixture work and placed.
    EXPECT_TRUE(trace.contains(QStringLiteral("PutErgebnis: 1 Stellen")))
        << trace.join(QLatin1Char('\n')).toStdString();
    (void)mf;
}

TEST_F(MainWindow, CopyDataReadsOnlyInsideTheBlock)
{
    ini(mitWerken());
    TVollMainForm &mf = starten();
    // The first byte of a block is the length of the text behind it. A length of 0 is refused with
    // -1 although nine more bytes follow, and so is an empty block that lacks even the length
    // byte.
    QByteArray probe(10, 'x');
    probe[0] = 0;
    EXPECT_EQ(mf.WMCopyData(probe), -1);
    EXPECT_EQ(mf.WMCopyData(QByteArray()), -1);
    // The length byte promises 200 characters; only the 12 in the block count.
    QByteArray kurz("\xC8/bs:Joh 1,2");
    // Emptied so that the entry checked below can only come from this call. It is there without
    // any waiting, so the argument is handled before WMCopyData() returns.
    trace.clear();
    EXPECT_EQ(mf.WMCopyData(kurz), 0);
    EXPECT_TRUE(trace.contains(QStringLiteral("User_Par2Anzeige: joh 1,2")))
        << trace.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(mf.WMHELP(), 1);
}

TEST_F(MainWindow, AvailabilityFollowsTheLoadedWorks)
{
    ini(mitWerken());
    TVollMainForm &mf = starten();
    ASSERT_NE(GlobalBibHandler, nullptr);
    EXPECT_EQ(GlobalBibHandler->AnzBib(), 2);
    EXPECT_TRUE(GlobalVerfuegbar[vfgAnyBib]);
    EXPECT_TRUE(GlobalVerfuegbar[vfgIniWrite]);
    EXPECT_TRUE(GlobalVerfuegbar[vfgNextBib]); // extended functions and two works
    EXPECT_TRUE(GlobalVerfuegbar[vfgStListe]);
    EXPECT_TRUE(GlobalVerfuegbar[vfgGrund]);

    // Basic functions: only what needs no extended functions stays.
    GlobalKfgObjekt->SetBool(kbErweitert, false);
    // Changing the setting does not move the flags by itself; this call works them out again from
    // the settings and the loaded works.
    mf.MF->FkSetFunktionenVoll();
    EXPECT_FALSE(GlobalVerfuegbar[vfgNextBib]);
    EXPECT_FALSE(GlobalVerfuegbar[vfgStListe]);
    EXPECT_FALSE(GlobalVerfuegbar[vfgBigHelp]);
    EXPECT_TRUE(GlobalVerfuegbar[vfgAnyBib]);
    // Switched back before the reload, so that vfgNextBib can be false afterwards for one reason
    // only: a single work is loaded.
    GlobalKfgObjekt->SetBool(kbErweitert, true);

    // Reloading with one work: the entries follow.
    {
        auto &ini = *GlobalKfgObjekt->KfgIni();
        // The whole section is erased first, since writing one entry would leave the second work
        // in the list. WriteString() then writes into the section chosen by SetCurSubKey().
        ini.EraseSection(QStringLiteral("Komponenten32"));
        ini.SetCurSubKey(QStringLiteral("Komponenten32"));
        ini.WriteString(QStringLiteral("Bibel57"), QStringLiteral("%"));
    }
    // Loads the works again in the running program. The global pointer is checked anew afterwards
    // instead of relying on the state before the reload.
    mf.MF->FkInitBib(true);
    ASSERT_NE(GlobalBibHandler, nullptr);
    EXPECT_EQ(GlobalBibHandler->AnzBib(), 1);
    EXPECT_FALSE(GlobalVerfuegbar[vfgNextBib]);
    EXPECT_TRUE(GlobalVerfuegbar[vfgAnyBib]);
}

TEST_F(MainWindow, RibbonContextsFollowTheContainer)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    platform::Ribbon &r = *mf.dxRibbon;
    TMainFormHelperDX &dx = *mf.MFhDX;
    // Plain widgets are enough as containers here, and they are never shown. They have to live as
    // long as the calls that receive their addresses.
    QWidget a, b;
    const int start = r.tabIndex(QStringLiteral("Start"));
    r.setCurrentTab(start);
    // The first argument is the state being left, the second the one being entered. Context 0
    // belongs to the text display and context 1 to the word processor, and exactly one of them is
    // visible after a change between the two.
    dx.HandleContexts({actMain, &mf}, {actTextanz, &a});
    EXPECT_TRUE(r.isContextVisible(0));
    EXPECT_FALSE(r.isContextVisible(1));
    // Text display to word processor: the tab is remembered, the word-processor tab activated.
    dx.HandleContexts({actTextanz, &a}, {actTextver, &b});
    EXPECT_EQ(r.currentTab(), r.tabIndex(QStringLiteral("Textverarbeitung")));
    EXPECT_TRUE(r.isContextVisible(1));
    EXPECT_FALSE(r.isContextVisible(0));
    // Focus into the input line changes nothing.
    dx.HandleContexts({actTextver, &b}, {actEingabe, nullptr});
    EXPECT_TRUE(r.isContextVisible(1));
    // Back to the text display: the remembered tab again.
    dx.HandleContexts({actTextver, &b}, {actTextanz, &a});
    // The start tab comes back although the focus went to the input line in between, so that step
    // neither overwrote nor dropped the remembered tab.
    EXPECT_EQ(r.currentTab(), start);
    EXPECT_TRUE(r.isContextVisible(0));
}

TEST_F(MainWindow, TextInformationCrossesThreadsQueued)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    // This widget has no text information interface, so the text reaches it as reference
    // information through WgZeigeVerweisInfo(). The next test covers a widget that does have the
    // interface.
    struct Info : TFrameWidgetBase {
        Info() : TFrameWidgetBase(nullptr) {}
        void WgZeigeVerweisInfo(const TVerweisInfo &I) override { texte << I.FText; }
        QStringList texte;
    };
    Info akt, seite;
    // The current widget gets the text and the side window's widget stands by. Message 1 ends the
    // request and makes the side widget current again. The main form outlives these local widgets,
    // so NebenfensterClear() is called while they still exist.
    mf.MFD->AktWidgetTextInfo = &akt;
    mf.MFD->NebenfensterInfoI = &seite;
    // Emitting from a foreign thread makes Qt queue the call for the thread of the receiver. A
    // direct call would touch widgets outside the GUI thread, which Qt does not allow.
    std::thread worker([&] {
        emit mf.TextinfoNachricht(0, QStringLiteral("<p>Zwischenstand</p>"));
        emit mf.TextinfoNachricht(1, QString());
    });
    worker.join();
    EXPECT_TRUE(akt.texte.isEmpty()); // nothing runs on the worker's thread
    processPendingEvents();           // both were queued before the worker ended
    EXPECT_EQ(akt.texte, QStringList({"<p>Zwischenstand</p>"}));
    EXPECT_EQ(mf.MFD->AktWidgetTextInfo, &seite);
    mf.MFD->NebenfensterClear();
}

TEST_F(MainWindow, TextInformationReachesTheCurrentTextInformationWidget)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    // With IWidgetTextinfo the ways differ: a request arrives through ZeigeAnTextinfoVerzoegert()
    // and a finished page through NeueTextinfoEvent(). These two record their input, and the
    // remaining overrides exist because the interface demands them.
    struct Info : TFrameWidgetBase, IWidgetTextinfo {
        Info() : TFrameWidgetBase(nullptr) {}
        void SetFocus() override {}
        void AcNeuesFensterClick() override {}
        void NeueTextinfoEvent(const QString &Html) override { seiten << Html; }
        void ZeigeAnStelle(const QString &) override {}
        void ZeigeAnTextinfo(const TTextinfoParameter &) override {}
        void ZeigeAnTextinfoVerzoegert(const TTextinfoParameter &I) override { anfragen << I.Wort; }
        void ZeigeAnWort(const QString &) override {}
        QStringList seiten, anfragen;
    };
    Info akt, seite;
    mf.MFD->AktWidgetTextInfo = &akt;
    mf.MFD->NebenfensterInfoI = &seite;
    // The request carries a word and no passage, so the recorded word shows that it reached the
    // widget unchanged.
    TTextinfoParameter p{kStelleUndefiniert, QStringLiteral("love")};
    EXPECT_TRUE(GlobalFensterKomm->FkTextinfo(p));
    EXPECT_EQ(akt.anfragen, QStringList{QStringLiteral("love")});
    // A page goes to the current widget; the end of the request makes the
    // side window's widget current again.
    mf.WMUser_Textinfo(0, QStringLiteral("<p>Seite</p>"));
    // The messages are delivered by direct calls, so no event processing is needed before the
    // checks.
    mf.WMUser_Textinfo(1, QString());
    EXPECT_EQ(akt.seiten, QStringList{QStringLiteral("<p>Seite</p>")});
    EXPECT_EQ(mf.MFD->AktWidgetTextInfo, &seite);
    mf.MFD->NebenfensterClear();
}

TEST_F(MainWindow, DroppedFilesReachAClearMessage)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    const QString paket = dir.path() + QStringLiteral("/Update.zip");
    {
        QFile f(paket);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two bytes are enough because no step here unpacks the file. They are read again at the
        // end to show that the package itself was neither changed nor removed.
        f.write("PK");
    }
    dialoge->Aufrufe.clear();
    // The user is asked first; no leaves everything as it was.
    dialoge->Antworten = {mrNo};
    mf.WMDROPFILES({paket});
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_TRUE(dialoge->Aufrufe.front().Msg.contains(QStringLiteral("als Update-Pakete eingespielt")))
        << dialoge->Aufrufe.front().Msg.toStdString();
    EXPECT_TRUE(dialoge->Aufrufe.front().Msg.contains(paket));
    ASSERT_NE(GlobalBibHandler, nullptr);
    // Yes, while the program cannot import packages: the notice says so and
    // the works stay loaded.
    QStringList hinweise;
    // No import service is set at this point, so the answer yes leads to the notice. The hook
    // keeps a reference to a local list and is removed right after the call.
    GlobalNochNichtVerfuegbarHook = [&hinweise](const QString &w) { hinweise << w; };
    dialoge->Antworten = {mrYes};
    mf.WMDROPFILES({paket});
    GlobalNochNichtVerfuegbarHook = nullptr;
    EXPECT_EQ(hinweise, QStringList({QStringLiteral("Das Einspielen von Update-Paketen")}));
    EXPECT_NE(GlobalBibHandler, nullptr);
    // With the installation services the works are reloaded after the import.
    QStringList eingespielt;
    // The service records the files it was given and returns the text that is then shown to the
    // user.
    GlobalUpdatePaketeEinspielen = [&eingespielt](const QStringList &d) {
        eingespielt = d;
        return QStringLiteral("Ergebnis des Updates");
    };
    // Emptied so that the positions below are fixed: entry 0 is the question and entry 1 the
    // message with the result.
    dialoge->Aufrufe.clear();
    dialoge->Antworten = {mrYes};
    mf.WMDROPFILES({paket});
    GlobalUpdatePaketeEinspielen = nullptr;
    EXPECT_EQ(eingespielt, QStringList({paket}));
    EXPECT_NE(GlobalBibHandler, nullptr);
    ASSERT_EQ(dialoge->Aufrufe.size(), 2u);
    EXPECT_EQ(dialoge->Aufrufe[1].Msg, QStringLiteral("Ergebnis des Updates"));
    QFile f(paket);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PK"));
}

TEST_F(MainWindow, EndOfSessionSavesTheSettings)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    GlobalKfgObjekt->SetString(ksDskName, QStringLiteral("Abendsitzung"));
    // The answer 1 agrees to the end of the session. The settings must be on disk by then, as the
    // system may end the process without a normal close, so the file is read while the main form
    // is still open.
    EXPECT_EQ(mf.WMQueryEndSession(), 1);
    QFile f(prog + QStringLiteral("/vesk.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Abendsitzung"));
}

TEST_F(MainWindow, TemplateCommandsWithoutOwnTemplates)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    // Switched off before the buttons are set, so that they get the standard names instead of the
    // user's own templates.
    GlobalVerfuegbar[vfgTxtDarst] = false;
    TStil stil;
    mf.MF->FkSetzeVorlagenSchaltflaechen(&stil);
    // The action list and the data module each offer an action of this name, and both have to
    // carry the same text. The first template has its digit as shortcut, "&1. ", while the tenth
    // shows "10. " without one.
    EXPECT_EQ(mf.aclMain->Find(QStringLiteral("AcAVorlage01"))->text(),
              QStringLiteral("&1. Volltextanzeige"));
    EXPECT_EQ(mf.DM()->Action(QStringLiteral("AcAVorlage01"))->text(),
              QStringLiteral("&1. Volltextanzeige"));
    EXPECT_TRUE(mf.aclMain->Find(QStringLiteral("AcAVorlage10"))
                    ->text()
                    .startsWith(QStringLiteral("10. ")));
}

// The status bar's hint is one line, and its topic field names the current
// topic while topics are available.
TEST_F(MainWindow, StatusBarShowsTheHintOnOneLineAndTheCurrentTopic)
{
    ini(mitWerken());
    TVollMainForm &mf = starten();
    ASSERT_NE(GlobalThemenListe, nullptr);
    struct Fall {
        const char *hint;
        const char *gezeigt;
    };
    // A line break of two characters becomes one space, single line feeds and carriage returns do
    // too, and a run of four spaces shrinks to one. An empty hint becomes a single space, not an
    // empty text.
    for (const Fall &f : {Fall{"Zeile 1\r\nZeile 2", "Zeile 1 Zeile 2"},
                          Fall{"a\nb\rc", "a b c"}, Fall{"viel    Platz", "viel Platz"},
                          Fall{"", " "}}) {
        // The raw text goes straight into the label. FkGeaendertHint() then reads it from there
        // and writes the cleaned line back.
        mf.StatusHint->setText(QString::fromUtf8(f.hint));
        GlobalFensterKomm->FkGeaendertHint();
        EXPECT_EQ(mf.StatusHint->text(), QString::fromUtf8(f.gezeigt)) << f.hint;
    }
    GlobalVerfuegbar[vfgThemen] = true;
    GlobalThemenListe->AktThema = QStringLiteral("psalmen");
    GlobalFensterKomm->FkGeaendertHint();
    EXPECT_FALSE(mf.StatusThema->isHidden());
    EXPECT_EQ(mf.StatusThema->text(), QStringLiteral("psalmen"));
    // With no current topic the field falls back to the general designation from the topic list
    // and does not stay empty.
    GlobalThemenListe->AktThema.clear();
    GlobalFensterKomm->FkGeaendertHint();
    EXPECT_EQ(mf.StatusThema->text(), GlobalThemenListe->ThemaBezeichnung());
    GlobalVerfuegbar[vfgThemen] = false;
    GlobalFensterKomm->FkGeaendertHint();
    EXPECT_TRUE(mf.StatusThema->isHidden());
}

// The skin gallery of the settings tab lists the 46 skins under their German
// names; a choice is stored and applied.
TEST_F(MainWindow, TheSkinGalleryStoresAndAppliesTheChosenSkin)
{
    ini(mitWerken());
    TVollMainForm &mf = starten();
    auto *knopf = mf.findChild<QToolButton *>(QStringLiteral("dxbtndxSkinChooserGalleryItem1"));
    ASSERT_NE(knopf, nullptr);
    const int tab = mf.dxRibbon->tabIndex(QStringLiteral("Einstellungen"));
    ASSERT_GE(tab, 0);
    EXPECT_TRUE(mf.dxRibbon->buttons(tab).contains(knopf));
    QAction *galerie = platform::Ribbon::actionOf(knopf);
    ASSERT_NE(galerie, nullptr);
    EXPECT_EQ(galerie->text(), QStringLiteral("Auswahl Design "));
    QMenu *menu = galerie->menu();
    ASSERT_NE(menu, nullptr);
    // The entries are checked after this signal, which Qt otherwise sends just before a menu
    // opens. Invoking it directly prepares the menu without showing a popup that would wait for
    // input.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    ASSERT_EQ(menu->actions().size(), 46);
    // The object name holds the internal name of the skin and the text its German caption. A name
    // such as iMaginary keeps its spelling.
    const std::pair<const char *, const char *> faelle[] = {
        {"Office2016Colorful", "Office 2016 farbig"},
        {"GlassOceans", "Gläserner Ozean"},
        {"VisualStudio2013Dark", "Visual Studio 2013 Schwarz"},
        {"Xmas2008Blue", "Winter"},
        {"iMaginary", "iMaginary"},
        {"HighContrast", "Hoher Kontrast"}};
    QAction *dunkel = nullptr;
    for (QAction *e : menu->actions())
        if (e->objectName() == QLatin1String("Office2016Dark"))
            dunkel = e;
    for (const auto &[name, text] : faelle) {
        QAction *gefunden = nullptr;
        for (QAction *e : menu->actions())
            if (e->objectName() == QLatin1String(name))
                gefunden = e;
        ASSERT_NE(gefunden, nullptr) << name;
        EXPECT_EQ(gefunden->text(), QString::fromUtf8(text)) << name;
    }
    ASSERT_NE(dunkel, nullptr);
    // Triggering the entry stands for the user's click. The choice has to arrive in two places: as
    // a name in the settings and as colours in the palette of the application.
    dunkel->trigger();
    EXPECT_EQ(GlobalKfgObjekt->GetString(ksSkin), QStringLiteral("Office2016Dark"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              platform::skinPalette(QStringLiteral("Office2016Dark")).color(QPalette::Window));
    // The check marks are compared after the menu was prepared once more. The entries are fetched
    // again for this, and exactly the chosen one may be checked.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    for (QAction *e : menu->actions())
        EXPECT_EQ(e->isChecked(), e->objectName() == QLatin1String("Office2016Dark"))
            << e->objectName().toStdString();
    // The palette belongs to the whole application and would otherwise carry over into the tests
    // that follow in this process.
    platform::applySkin(QString::fromLatin1(platform::kDefaultSkin));
}

TEST(MainFormHelper, SkinsGalleryAndFormNames)
{
    // No program is started here; app() provides the Qt application and the helper functions are
    // called on their own.
    app();
    EXPECT_EQ(TMainFormHelperDX::FillGallery().size(), 46);
    EXPECT_EQ(TMainFormHelperDX::FillGallery().last(), QStringLiteral("Office2016Colorful"));
    // Captions are found in lower case and in short form too, and one without a translation comes
    // back unchanged, as "Unbekannt" shows.
    const std::pair<const char *, const char *> faelle[] = {
        {"office 2016 colorful", "Office 2016 farbig"},
        {"Xmas 2008 Blue", "Winter"},
        {"VS2010", "Visual Studio 2010"},
        {"Unbekannt", "Unbekannt"},
        {"Standard Skins", "Standard Designs"}};
    for (const auto &[en, de] : faelle)
        EXPECT_EQ(TMainFormHelperDX::TranslateGalleryCaption(QString::fromUtf8(en)),
                  QString::fromUtf8(de))
            << en;
    TMainFormHelperDX dx;
    // SetzeSkin() returns the name of the skin actually in effect. "Standard - Verbessert" and an
    // empty name both end at Office2016Colorful, while Office2016Dark is kept as it is.
    EXPECT_EQ(dx.SetzeSkin(QStringLiteral("Standard - Verbessert")),
              QStringLiteral("Office2016Colorful"));
    EXPECT_EQ(dx.SetzeSkin(QString()), QStringLiteral("Office2016Colorful"));
    EXPECT_EQ(dx.SetzeSkin(QStringLiteral("Office2016Dark")), QStringLiteral("Office2016Dark"));
    EXPECT_TRUE(SkinsVerwendet);
    EXPECT_EQ(TMainFormHelperDX::FormnameToTyp(QStringLiteral("TBibWinForm")), wtTextanz);
    EXPECT_EQ(TMainFormHelperDX::FormnameToTyp(QStringLiteral("TKarteForm")), wtKarte);
    // Form names are matched with case: the lower-case spelling of a known name gives wtUndefined.
    EXPECT_EQ(TMainFormHelperDX::FormnameToTyp(QStringLiteral("tbibwinform")), wtUndefined);
}

// Two processes: a running veskmain takes the passage of a second start.
TEST(MainProgram, SecondStartHandsThePassageToTheRunningInstance)
{
    app();
    const QString exe = QStringLiteral(VESK_BINARY_DIR "/apps/veskmain/veskmain");
    if (!QFile::exists(exe))
        FAIL() << "veskmain is not built";
    QTemporaryDir dir;
    const QString ordner = dir.path() + QStringLiteral("/einst");
    // Both processes get the same environment and so share this runtime folder, apart from the one
    // of the user's session. The permissions below limit it to the owner, as the XDG rules require
    // for such a folder.
    const QString laufzeit = dir.path() + QStringLiteral("/run");
    QDir().mkpath(ordner);
    QDir().mkpath(laufzeit);
    QFile::setPermissions(laufzeit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        QFile f(ordner + QStringLiteral("/vesk.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Logging has to be on because the log is the test's view into the first process. The
        // finished assistant keeps the start from opening a dialog that nobody could answer.
        f.write("[Neu]\nLogging=1\n[Verschiedenes]\nKfgAssistentFertig=1\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit);
    env.insert(QStringLiteral("HOME"), dir.path() + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/home/.local/share"));
    // In a build with the address sanitizer the leak check at exit could turn the exit code, which
    // is tested below, into a failure.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess erste;
    erste.setProcessEnvironment(env);
    erste.start(exe, {ordner});
    ASSERT_TRUE(erste.waitForStarted(5000));
    // Collects the text of the log files below the settings folder. It opens them again at each
    // call, since the first process keeps writing while the test waits.
    auto logText = [&ordner] {
        QString alles;
        QDirIterator it(ordner, {QStringLiteral("*.log")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                alles += QString::fromUtf8(f.readAll());
        }
        return alles;
    };
    // The start is complete once the main loop runs.
    waitUntil([&] {
        return logText().contains(QStringLiteral("#Start abgeschlossen"))
               || erste.state() != QProcess::Running;
    });
    ASSERT_TRUE(logText().contains(QStringLiteral("#Start abgeschlossen")))
        << logText().toStdString();
    QProcess zweite;
    zweite.setProcessEnvironment(env);
    // The second start gets the passage alone, without the settings folder. It has to find the
    // running instance, hand the text over and end by itself with exit code 0.
    zweite.start(exe, {QStringLiteral("/bs:Ps 23")});
    const bool beendet = zweite.waitForFinished(20000);
    // A second process that does not end would outlive the test, so it is killed after 20 seconds,
    // and the test then fails on beendet.
    if (!beendet) {
        zweite.kill();
        zweite.waitForFinished(5000);
    }
    EXPECT_TRUE(beendet);
    EXPECT_EQ(zweite.exitCode(), 0);
    // The end of the second process does not mean that the first has already logged the passage,
    // so the log gets its own wait.
    waitUntil([&] { return logText().contains(QStringLiteral("/bs:Ps 23")); });
    EXPECT_TRUE(logText().contains(QStringLiteral("#ProgrammParameter(pptRun): /bs:Ps 23")))
        << logText().toStdString();
    // Taking over an argument must not end the first instance. It is asked to stop now and killed
    // if it has not ended after five seconds.
    EXPECT_TRUE(erste.state() == QProcess::Running);
    erste.terminate();
    if (!erste.waitForFinished(5000)) {
        erste.kill();
        erste.waitForFinished(5000);
    }
}

TEST_F(MainWindow, CommandsThatNeedWorksShowErrorOne)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    // Either state counts as having no works: no handler at all, or a handler with an empty list.
    ASSERT_TRUE(GlobalBibHandler == nullptr || GlobalBibHandler->AnzBib() == 0);
    for (const char *n : {"AcTLemmasuche", "AcTNotizAuswerten", "AcTEkkwAgendeG"}) {
        // Emptied for each command so that the count of one message belongs to that command alone.
        dialoge->Aufrufe.clear();
        TVeskAction *a = mf.aclMain->Find(QString::fromLatin1(n));
        ASSERT_NE(a, nullptr) << n;
        ASSERT_TRUE(bool(a->OnExecute)) << n;
        // The handler is called directly with the action as its own sender, so the command runs
        // regardless of whether the action is enabled at the moment.
        a->OnExecute(a);
        ASSERT_EQ(dialoge->Aufrufe.size(), 1u) << n;
        EXPECT_TRUE(
            dialoge->Aufrufe.front().Msg.contains(QStringLiteral("Keine Textausgabe verfügbar")))
            << n;
    }
}

TEST_F(MainWindow, RestoringSettingsAsksFirst)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    // Changed in memory and not saved, so the value shows whether the settings were read again. It
    // survives the answer no and is gone after yes.
    GlobalKfgObjekt->SetString(ksDskName, QStringLiteral("ungespeichert"));
    TVeskAction *a = mf.aclMain->Find(QStringLiteral("AcEWiederherstellen"));
    ASSERT_NE(a, nullptr);
    dialoge->Antworten = {mrNo};
    a->OnExecute(a);
    EXPECT_TRUE(frageGestellt(10010000));
    EXPECT_EQ(GlobalKfgObjekt->GetString(ksDskName), QStringLiteral("ungespeichert"));
    dialoge->Antworten = {mrYes};
    a->OnExecute(a);
    // The settings file has no desktop name: reading it again drops the change.
    EXPECT_TRUE(GlobalKfgObjekt->GetString(ksDskName).isEmpty());
}

namespace {
// The factory creates the display, so the test has no pointer to it beforehand and takes the
// result from here. The value -1 means no result arrived, -2 a result without a list, and other
// values are the number of passages.
int gezeigteStellen = -1;
// Stands in for the text display: it reports the type wtTextanz and notes how many passages the
// result it receives contains.
class TestAnzeige : public TFrameWidgetBase {
public:
    explicit TestAnzeige(QWidget *AOwner) : TFrameWidgetBase(AOwner) {}
    TWidgetType WgTyp() const override { return wtTextanz; }
    void WgSetzeErgebnis(IErgebnis *E) override
    {
        gezeigteStellen = E && E->GetListe() ? E->GetListe()->Count() : -2;
    }
};
} // namespace

TEST_F(MainWindow, APassageGoesToANewTextDisplayWithItsWindowButton)
{
    ini(mitWerken());
    TVollMainForm &mf = starten();
    // Registered after the start and before the passage is sent, so that the new window is built
    // with the test display.
    GlobalWidgetFactory->RegisterWidgetClass(wtTextanz,
                                             [](QWidget *o) { return new TestAnzeige(o); });
    gezeigteStellen = -1;
    // Counts are compared with the state before, so windows or buttons that the start itself
    // created do not matter.
    const qsizetype vorher = mf.MdiArea->subWindowList().size();
    const qsizetype knoepfe = mf.Fensterknoepfe.size();
    TVerweisInfo info;
    // Resets the fields first, as the lines below set just the ones this request needs.
    info.Clear();
    info.tc = azVerweis;
    info.VTyp = u'B';
    info.FText = QStringLiteral("Joh 3,16");
    info.St.U = 1;
    EXPECT_TRUE(GlobalFensterKomm->FkSendAppInfo(info));
    // An assertion that stops the test, because last() below needs a window in the list.
    ASSERT_EQ(mf.MdiArea->subWindowList().size(), vorher + 1);
    EXPECT_EQ(gezeigteStellen, 1);
    EXPECT_EQ(mf.Fensterknoepfe.size(), knoepfe + 1);
    QMdiSubWindow *neu = mf.MdiArea->subWindowList().last();
    // A cast across the hierarchy from the Qt widget to the program's own interface, which yields
    // null if the widget does not implement it.
    auto *anzeige = dynamic_cast<IWidget *>(neu->widget());
    ASSERT_NE(anzeige, nullptr);
    EXPECT_NE(anzeige->GetWgFensterleisteItem(), nullptr);
    // The last container goes when its widget goes, and so does the button.
    mf.MFD->Last = TActControlInfo{actTextanz, dynamic_cast<QWidget *>(anzeige)};
    // Deleting the sub window deletes the display in it, so anzeige must not be used from here on.
    // The entry for the last container is reset during the deletion, while the window button goes
    // later through the event loop, hence the wait.
    delete neu;
    EXPECT_EQ(mf.MFD->Last.Act, actDestroyed);
    EXPECT_EQ(mf.MFD->Last.ActiveContainer, nullptr);
    waitUntil([&] { return mf.Fensterknoepfe.size() == knoepfe; });
    EXPECT_EQ(mf.Fensterknoepfe.size(), knoepfe);
}

namespace {
// Poses as a display of the given type and records the numbers of the window messages posted to
// it.
class Empfaenger : public TFrameWidgetBase {
public:
    Empfaenger(TWidgetType t) : TFrameWidgetBase(nullptr), typ(t) {}
    TWidgetType WgTyp() const override { return typ; }
    bool event(QEvent *e) override
    {
        // The comparison of the event type is what makes the cast valid. The event is passed on
        // afterwards, so the widget behaves normally otherwise.
        if (e->type() == TFensterNachricht::Typ())
            nachrichten << static_cast<TFensterNachricht *>(e)->Nr;
        return TFrameWidgetBase::event(e);
    }
    TWidgetType typ;
    QList<uint32_t> nachrichten;
};
} // namespace

TEST_F(MainWindow, SynchronisationReachesOnlyTextDisplays)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    // Two receivers that differ only in their type, so a difference in what arrives must come from
    // the choice the main form makes. The MDI area owns both after they are added.
    auto *text = new Empfaenger(wtTextanz);
    auto *diagramm = new Empfaenger(wtDiagramm);
    mf.MdiArea->addSubWindow(text)->show();
    mf.MdiArea->addSubWindow(diagramm)->show();
    mf.PostSyncronize(0, text);
    EXPECT_TRUE(text->nachrichten.isEmpty()); // posted, not sent
    waitUntil([&] { return !text->nachrichten.isEmpty(); });
    processPendingEvents(); // a stray message to the diagram would be here by now
    EXPECT_EQ(text->nachrichten, QList<uint32_t>({WMUSER_SYNCRONIZE}));
    EXPECT_TRUE(diagramm->nachrichten.isEmpty());
}

TEST_F(MainWindow, TransferHandlerLivesFromCreateToClose)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    ASSERT_NE(GlobalTransferHandler, nullptr);
    EXPECT_NE(dynamic_cast<TTransferZwischenablage *>(GlobalTransferHandler->Ablage), nullptr);
    // The template was corrected: passages come from the list only.
    EXPECT_TRUE(GlobalTransferHandler->Stil.Vers & kVersListOnly);
    // The handler asks for the flag at the time of the call, so switching it has an effect without
    // setting the handler up again.
    for (bool an : {true, false}) {
        GlobalVerfuegbar[vfgTxtDarst] = an;
        EXPECT_EQ(GlobalTransferHandler->TxtDarstVerfuegbar(), an);
    }
    dialoge->Antworten = {mrYes, mrYes, mrYes};
    mf.close();
    // The pointer is cleared by the close itself: the main form object still exists at this point,
    // as lauf holds it.
    EXPECT_EQ(GlobalTransferHandler, nullptr);
}

TEST_F(MainWindow, EngineFlagsFollowTheAvailability)
{
    ini(mitWerken());
    TVollMainForm &mf = starten();
    ASSERT_TRUE(GlobalVerfuegbarkeitsDienst.SetzeNachName);
    // Compares the copies the engine keeps with the shell's flags. Equality alone would also hold
    // if neither side had moved, so fixed values are checked before each use. A failed ASSERT in
    // here leaves the lambda, not the test.
    auto pruefen = [](const char *wo) {
        SCOPED_TRACE(wo);
        EXPECT_EQ(GlobalVfgTxDarZSt, GlobalVerfuegbar[vfgTxDarZSt]);
        EXPECT_EQ(GlobalVfgWordMark, GlobalVerfuegbar[vfgWordMark]);
        EXPECT_EQ(GlobalVfgMausHand, GlobalVerfuegbar[vfgMausHand]);
        EXPECT_EQ(GlobalVfgRecherche, GlobalVerfuegbar[vfgRecherche]);
        // Checked first because calling an empty function object would throw.
        ASSERT_TRUE(GlobalStellenlistenSortierbar);
        EXPECT_EQ(GlobalStellenlistenSortierbar(), GlobalVerfuegbar[vfgStLstSrt]);
        ASSERT_TRUE(GlobalIntTextvVerfuegbar);
        EXPECT_EQ(GlobalIntTextvVerfuegbar(), GlobalVerfuegbar[vfgIntTextv]);
        const TTextdarstellungUmfeld u = AktuellesTextdarstellungUmfeld();
        EXPECT_EQ(u.TxDarExt, GlobalVerfuegbar[vfgTxDarExt]);
        EXPECT_EQ(u.TxDarZus, GlobalVerfuegbar[vfgTxDarZus]);
        EXPECT_EQ(u.TxDarZSt, GlobalVerfuegbar[vfgTxDarZSt]);
        EXPECT_EQ(u.TxDarZI, GlobalVerfuegbar[vfgTxDarZI]);
        EXPECT_EQ(u.Hervor, GlobalVerfuegbar[vfgHervor]);
    };
    EXPECT_TRUE(GlobalVerfuegbar[vfgWordMark]);
    pruefen("full functions");
    GlobalKfgObjekt->SetBool(kbErweitert, false);
    mf.MF->FkSetFunktionenVoll();
    EXPECT_FALSE(GlobalVerfuegbar[vfgWordMark]);
    EXPECT_FALSE(GlobalVfgRecherche);
    pruefen("basic functions");
    // Back to full functions first, so that the flag cleared by name below is not just a leftover
    // of the basic functions.
    GlobalKfgObjekt->SetBool(kbErweitert, true);
    // A flag set by name (program report, demonstrations) reaches the engine too.
    GlobalVerfuegbarkeitsDienst.SetzeNachName(QStringLiteral("vfgMausHand"), false);
    EXPECT_FALSE(GlobalVfgMausHand);
    pruefen("set by name");
}

TEST_F(MainWindow, NavigationLettersComeFromTheLanguage)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    ASSERT_NE(GlobalLangStrings, nullptr);
    EXPECT_EQ(TMoveTextAnzeige::Navigationsbuchstaben(), TLang::HoleStringW(70003).left(4));
    // Kept to build the cases from and to restore the language at the end.
    const QString tabelle = GlobalLangStrings->Text();
    struct Fall {
        const char *zeile;
        const char *erwartet;
    };
    // A language without the text, or with a shorter one, keeps the letters.
    for (const Fall &f : {Fall{"000020003UKVZX", "UKVZ"}, Fall{"", "UKVZ"},
                          Fall{"000020003AB", "UKVZ"}, Fall{"000020003bkvz", "BKVZ"}}) {
        // Each case starts from the saved table and takes the original line out, so nothing of the
        // case before remains. An empty entry leaves the line missing.
        QStringList zeilen = tabelle.split(QLatin1Char('\n'));
        zeilen.removeIf([](const QString &z) { return z.startsWith(QLatin1String("000020003")); });
        if (*f.zeile)
            zeilen << QString::fromLatin1(f.zeile);
        GlobalLangStrings->SetLines(zeilen);
        // New lines in the table do not change the display by themselves; this call hands the
        // letters on.
        mf.MF->SetzeSprache();
        EXPECT_EQ(TMoveTextAnzeige::Navigationsbuchstaben(), QString::fromLatin1(f.erwartet))
            << f.zeile;
    }
    // The letters are kept for the class, not for one window, so they would otherwise stay changed
    // for later tests.
    GlobalLangStrings->SetText(tabelle);
    mf.MF->SetzeSprache();
}

TEST_F(MainWindow, DisplaysPaintNothingWhileWorksAreIntegrated)
{
    ini(mitWerken());
    QList<int> stand;
    // Notes the counter at two steps of the start. It must be above 0 when FkInitBib begins and
    // back at 0 by AfterInit, or displays would stay blank.
    GlobalStartTrace = [&](const QString &s) {
        if (s == QLatin1String("FkInitBib") || s == QLatin1String("AfterInit"))
            stand << GlobalKomponentenEinbindung;
    };
    TVollMainForm &mf = starten();
    ASSERT_EQ(stand.size(), 2);
    EXPECT_GT(stand.front(), 0);
    EXPECT_EQ(stand.back(), 0);
    mf.MF->FkInitBib(true);
    EXPECT_EQ(GlobalKomponentenEinbindung, 0);
    // The start left exactly two entries, so index 2 is the one written when the reload began.
    EXPECT_GT(stand.at(2), 0);
}

TEST_F(MainWindow, TheTipAfterStartHasTheMainFormAsOwner)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    // The clock is set before the start, because the tip is chosen by date and time and the stored
    // date below must come out as 2024-01-03.
    TippsUm(QDateTime(QDate(2024, 1, 3), QTime(10, 0))); // a Wednesday morning
    TVollMainForm &mf = starten();
    // Filters the recorded dialogs by kind, so that other messages of the start do not count as
    // tips.
    auto tipps = [this] {
        std::vector<TTskDlgAufruf> r;
        for (const TTskDlgAufruf &a : dialoge->Aufrufe)
            if (a.Was == TTskDlgAufruf::DidYouKnow)
                r.push_back(a);
        return r;
    };
    EXPECT_TRUE(tipps().empty()) << "not before the timer";
    waitUntil([&] { return !tipps().empty(); });
    const auto gezeigt = tipps();
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt.front().Owner, &mf);
    auto &datei = *GlobalKfgObjekt->KfgIni();
    // The day of the tip is stored in the settings in ISO form.
    datei.SetCurSubKey(QStringLiteral("DidYouKnow"));
    EXPECT_EQ(datei.ReadString(QStringLiteral("LastSporadic"), QString()),
              QStringLiteral("2024-01-03"));
}

TEST_F(MainWindow, TipsServiceAsksTheShellsObtainer)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    starten();
    ASSERT_NE(GlobalDidYouKnowObtainer, nullptr);
    // Pairs each question of the tips service with the flag that answers it; the question about
    // beta is answered by vfgNeu.
    const std::pair<TObtainType, TVerfuegbar> faelle[] = {
        {otBeta, vfgNeu}, {otAnyBib, vfgAnyBib}, {otTxCD, vfgTxCD}, {otTxLiturg, vfgTxLiturg}};
    for (const auto &[frage, flagge] : faelle)
        for (bool an : {true, false}) {
            // Each flag is tried in both states, so an answer that is fixed or was remembered from
            // the start would fail in one of them.
            GlobalVerfuegbar[flagge] = an;
            EXPECT_EQ(GlobalDidYouKnowObtainer->Obtain(frage), an) << int(frage);
        }
}
