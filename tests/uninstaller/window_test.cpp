/*
 * Drives the uninstaller's window by its real controls. Once opened, the form checks whether a
 * main program still answers on the single-instance channel; when none does, it ends a leftover
 * process, makes a first dry run and enables its button. The tests therefore wait for ready before
 * they click, and after that read the protocol from the form's Deinstaller. A real run only marks
 * the uninstaller for deletion; closing the window carries that out, and RecordingOps merely notes
 * it.
 */
#include "installation_fixture.h"

#include "core/single_instance.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"
#include "uninstaller/ui/deinstall_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

namespace {

const QString kFontGroup = "****** Deinstalliere Schriftdateien";

// A main program's single-instance channel, served by a thread of its own
// so that the window's blocking probe gets its answer.
class MainProgramChannel {
public:
    // The receiver is moved before Start is called, so everything Start sets up belongs to the
    // serving thread. The call blocks, so listening is valid once the constructor returns; the
    // thread must already be running, or the wait would never end.
    MainProgramChannel()
    {
        receiver = new SingleInstanceReceiver;
        receiver->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(receiver, [this] { listening = receiver->Start(); },
                                  Qt::BlockingQueuedConnection);
    }
    // The receiver is deleted in its own thread and before quit: with the event loop ended, the
    // blocking call would wait forever.
    ~MainProgramChannel()
    {
        QMetaObject::invokeMethod(receiver, [this] { delete receiver; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    // Closes the channel as an ending main program would, but keeps the thread alive, since the
    // destructor still needs its event loop.
    void stop()
    {
        QMetaObject::invokeMethod(receiver, [this] { receiver->Stop(); }, Qt::BlockingQueuedConnection);
    }
    bool listening = false;

private:
    QThread thread;
    SingleInstanceReceiver *receiver = nullptr;
};

class Window : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        testApplication();
        ops = std::make_shared<RecordingOps>();
        // Lets the real probe of the channel through; otherwise RecordingOps reports that no
        // program is running.
        ops->useChannel = true;
    }
    std::unique_ptr<TDeinstallForm> open()
    {
        auto form = std::make_unique<TDeinstallForm>(ops, prog);
        // Collects the messages in errors instead of showing them, so a test can compare their
        // text.
        form->ShowError = [this](QWidget *, const QString &t) { errors << t; };
        form->show();
        return form;
    }
    // True once the check for a running program is over and the first protocol is there. The
    // button or the text alone would not show that the dry run has taken place.
    static bool ready(TDeinstallForm &f)
    {
        return f.cxButtonDeinstall->isEnabled() && f.PanelLaeuft->text() == "Warten auf Ihre Eingabe."
               && !f.Deinstaller->LogList.isEmpty();
    }
    std::shared_ptr<RecordingOps> ops;
    QStringList errors;
};

TEST_F(Window, ShapeAtStart)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "Tavro - Deinstallation");
    EXPECT_EQ(f->cxButtonDeinstall->text(), "&Deinstallieren");
    EXPECT_TRUE(f->cxButtonDeinstall->isDefault());
    EXPECT_FALSE(f->cxButtonBeenden->isVisible());
    EXPECT_FALSE(f->PanelOptionen->isVisible());
    EXPECT_TRUE(f->CheckBoxOpt1Programfiles->isChecked());
    EXPECT_FALSE(f->CheckBoxOpt1Programfiles->isEnabled());
    EXPECT_FALSE(f->CheckBoxOpt6UserData->isChecked());
    EXPECT_FALSE(f->CheckBoxDryRun->isChecked());
    EXPECT_EQ(f->cxLabelPath->text(), prog + "/");
    EXPECT_EQ(f->property("helpContext").toInt(), 12099);
    f->CheckBoxExtended->click();
    EXPECT_TRUE(f->PanelOptionen->isVisible());
    ASSERT_TRUE(waitUntil([&] { return ready(*f); }));
    // The first protocol is a dry run without the banner: what a real run would do.
    // The user files are not ticked.
    QStringList expected = fullProtocol(true).mid(4);
    // The fixture's protocol was made with every option, the window leaves the user files
    // unticked. Their block is cut out from the line before the heading, five lines in all.
    const qsizetype user = expected.indexOf("****** Deinstalliere weitere Anwenderdateien in " + A());
    // Ends the test if the heading is missing, since indexOf would then give -1 and the cut would
    // start before the list.
    ASSERT_GT(user, 0);
    expected.remove(user - 1, 5);
    EXPECT_EQ(f->Deinstaller->LogList, expected) << f->Deinstaller->LogAsText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(prog + "/veskmain"));
    // One search, for the main program's name, is made on the way to being ready.
    EXPECT_EQ(ops->searched, QStringList{"veskmain"});
    f->close();
    EXPECT_TRUE(ops->selfDeleted.isEmpty());
}

TEST_F(Window, WaitsWhileAMainProgramRuns)
{
    // Has to listen before the window opens, or the first probe would find no program.
    MainProgramChannel channel;
    ASSERT_TRUE(channel.listening);
    auto f = open();
    ASSERT_TRUE(waitUntil([&] {
        return f->MemoToDo->toPlainText() == "Ein Tavro-Programm läuft noch. Bitte schließen!";
    }));
    EXPECT_FALSE(f->cxButtonDeinstall->isEnabled());
    EXPECT_EQ(f->PanelLaeuft->text(), "Prüfen, ob Programm bereits läuft");
    // While the window waits, not even the dry run has been made.
    EXPECT_TRUE(f->Deinstaller->LogList.isEmpty());
    channel.stop();
    ASSERT_TRUE(waitUntil([&] { return ready(*f); }));
    EXPECT_TRUE(f->MemoToDo->toPlainText().startsWith("Bestätigen Sie den Start"));
}

TEST_F(Window, ALeftoverMainProgramProcessIsEnded)
{
    // The channel does not answer but a process is still found. That counts as a leftover, which
    // is ended without asking the user.
    ops->processId = 4711;
    auto f = open();
    ASSERT_TRUE(waitUntil([&] { return ready(*f); }));
    EXPECT_EQ(ops->killed, std::vector<int64_t>{4711});
}

TEST_F(Window, CancelWhileWaitingClosesWithoutARun)
{
    MainProgramChannel channel;
    ASSERT_TRUE(channel.listening);
    auto f = open();
    ASSERT_TRUE(waitUntil([&] { return !f->cxButtonDeinstall->isEnabled(); }));
    f->cxButtonAbbrechen->click();
    EXPECT_FALSE(f->isVisible());
    // Gives a check that was still waiting the chance to run, so that a late dry run would show in
    // the list.
    processPendingEvents();
    EXPECT_TRUE(f->Deinstaller->LogList.isEmpty());
    EXPECT_TRUE(ops->selfDeleted.isEmpty());
}

TEST_F(Window, CopyPutsTheProtocolOnTheClipboard)
{
    auto f = open();
    ASSERT_TRUE(waitUntil([&] { return ready(*f); }));
    // Emptied first, so that text from an earlier copy cannot satisfy the comparison.
    QApplication::clipboard()->clear();
    f->cxButtonCopyLog->click();
    EXPECT_EQ(QApplication::clipboard()->text(), f->Deinstaller->LogAsText());
    EXPECT_TRUE(QApplication::clipboard()->text().contains("\n**** Weiteres"));
}

TEST_F(Window, DryRunBoxAndFontBox)
{
    auto f = open();
    ASSERT_TRUE(waitUntil([&] { return ready(*f); }));
    f->CheckBoxExtended->click();
    EXPECT_TRUE(f->Deinstaller->LogList.contains(kFontGroup));
    f->CheckBoxOpt3Fonts->click();
    // Each click on a box makes a new protocol at once, so the list can be read straight away.
    // Both changes are visible in it: the banner has come and the font group has gone.
    f->CheckBoxDryRun->click();
    EXPECT_EQ(f->Deinstaller->LogList.first(), "Info: " + QString(66, u'*'));
    EXPECT_FALSE(f->Deinstaller->LogList.contains(kFontGroup));
    // "Deinstallieren" with the dry-run box ticked changes nothing.
    f->cxButtonDeinstall->click();
    EXPECT_TRUE(f->cxButtonDeinstall->isVisible());
    EXPECT_FALSE(f->cxButtonBeenden->isVisible());
    EXPECT_FALSE(f->Deinstaller->ToDoDeleteSelf);
    f->close();
    EXPECT_TRUE(ops->selfDeleted.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(prog + "/veskmain"));
    EXPECT_TRUE(QFileInfo::exists(prog + "/Deinstall"));
}

TEST_F(Window, RealRunThenCloseDeletesTheUninstaller)
{
    auto f = open();
    ASSERT_TRUE(waitUntil([&] { return ready(*f); }));
    // The run is finished when click returns, so the checks need no waiting.
    f->cxButtonDeinstall->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(f->cxButtonDeinstall->isVisible());
    EXPECT_TRUE(f->cxButtonBeenden->isVisible());
    EXPECT_TRUE(f->MemoToDo->toPlainText().startsWith("Beenden Sie die Deinstallation"));
    EXPECT_FALSE(QFileInfo::exists(prog + "/veskmain"));
    // The uninstaller is still in use while its window is open; its deletion waits for the button
    // that ends it.
    EXPECT_TRUE(ops->selfDeleted.isEmpty());
    f->cxButtonBeenden->click();
    EXPECT_EQ(ops->selfDeleted, QStringList{prog + "/Deinstall"});
}

TEST_F(Window, AFailedRunShowsTheErrorAndKeepsTheButton)
{
    ops->failKey = true;
    auto f = open();
    ASSERT_TRUE(waitUntil([&] { return ready(*f); }));
    f->cxButtonDeinstall->click();
    EXPECT_EQ(errors, QStringList{"Uninstall registry key not found."});
    // The button stays so that the user can try again, and closing after the failure leaves the
    // uninstaller in place.
    EXPECT_TRUE(f->cxButtonDeinstall->isVisible());
    EXPECT_FALSE(f->Deinstaller->ToDoDeleteSelf);
    EXPECT_TRUE(QFileInfo::exists(prog + "/veskmain"));
    f->close();
    EXPECT_TRUE(ops->selfDeleted.isEmpty());
}

} // namespace
