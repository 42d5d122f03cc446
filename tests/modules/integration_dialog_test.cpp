/*
 * Checks the dialog that lists the registered components, switches them by a click, copies them to
 * the hard disk and integrates new ones from a medium or a package. The fixture lays out files
 * with onDisk and onMedium and entries with registerAll; the tests then build TEinbindungsDlg and
 * use its widgets or call its handlers directly. Results are read from the registry values, the
 * files under data and the recorded dialogs. The main window's way in, the dialog executor and the
 * file dialog are global hooks, which have to be put back after use.
 */
#include "modules/ui/integration_dialog.h"

#include "tests/modules/integration_fixture.h"
#include "tests/support/event_waits.h"
#include "tests/support/recording_file_dialog.h"
#include "tests/support/test_application.h"

#include "modules/media.h"
#include "modules/ui/integration_registration.h"
#include "core/ui/file_dialog.h"
#include "shell/ui/integration_hook.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/main_form_logic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace integration_test;

namespace integration_dialog_test {

class IntegrationDialog : public IntegrationWorld {
protected:
    void SetUp() override
    {
        // The application object comes first, as Qt widgets cannot be made without one.
        testApplication();
        IntegrationWorld::SetUp();
    }
    void TearDown() override
    {
        // A test's executor may refer to its local variables, so neither hook may outlast the
        // test.
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalEinbindungsDialog = nullptr;
        IntegrationWorld::TearDown();
    }
    static QStringList lines(const TEinbindungsDlg &Dlg)
    {
        QStringList l;
        for (int i = 0; i < Dlg.ListBoxRegistriert->count(); ++i)
            l << Dlg.ListBoxRegistriert->item(i)->text();
        return l;
    }
    static int lineOf(const TEinbindungsDlg &Dlg, const QString &Name)
    {
        // Gives -1 for a name that is not listed, and no line belongs to that. The callers switch
        // on CheckBoxAlle first, so that language components are listed too.
        return int(lines(Dlg).indexOf(Name));
    }
    // The middle of the line in the column at x.
    static QPoint at(const TEinbindungsDlg &Dlg, int Zeile, int X)
    {
        // X is passed through unchanged because it picks the column; the line decides the height
        // alone.
        const QRect r = Dlg.ListBoxRegistriert->visualItemRect(Dlg.ListBoxRegistriert->item(Zeile));
        return QPoint(X, r.center().y());
    }
};

} // namespace integration_dialog_test

using namespace integration_dialog_test;

TEST_F(IntegrationDialog, ListsTheIntegratedComponentsByTheCheckBox)
{
    onDisk(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    // Both are registered, but without the check box just Bibel1 is listed. Ticking it adds
    // XLgOvDeu and entries such as _TText and _TProg, which registerAll was not given.
    registerAll({QStringLiteral("Bibel1=v"), QStringLiteral("XLgOvDeu=v")});
    TEinbindungsDlg dlg(nullptr, umNormal, {}, {});
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Einbindung"));
    EXPECT_EQ(dlg.MemoInfoKomponenten->text(),
              QStringLiteral("Hier sehen Sie bereits eingebundene Komponenten."));
    EXPECT_TRUE(dlg.MemoInfoTop->toPlainText().startsWith(
        QStringLiteral("Um ein weiteres Produkt einzubinden")));
    EXPECT_EQ(dlg.PanelTop->height(), 113);
    EXPECT_EQ(dlg.height(), 400);
    EXPECT_EQ(lines(dlg), QStringList{QStringLiteral("Bibel1")});
    dlg.CheckBoxAlle->setChecked(true);
    const QStringList alle = lines(dlg);
    EXPECT_EQ(alle.first(), QStringLiteral("_TText"));
    EXPECT_TRUE(alle.contains(QStringLiteral("XLgOvDeu")));
    EXPECT_TRUE(alle.contains(QStringLiteral("_TProg")));
    // Refilling the list through the check box does not count as another dialog.
    EXPECT_EQ(protocol->Dialoge, 1);

    // In update mode the upper panel is 80 higher, 193 instead of 113, and the window 102 higher,
    // 502 instead of 400.
    TEinbindungsDlg update(nullptr, umUpdate, {}, {});
    EXPECT_EQ(update.PanelTop->height(), 193);
    EXPECT_EQ(update.height(), 502);
}

TEST_F(IntegrationDialog, MarkAndHelpColumnsOfTheDrawnList)
{
    onDisk(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    registerAll({QStringLiteral("Bibel1=v"), QStringLiteral("XLgOvDeu=v")});
    TEinbindungsDlg dlg(nullptr, umNormal, {}, {});
    dlg.CheckBoxAlle->setChecked(true);
    // The columns depend on ListboxDrawWidth, which is expected to be known once the list has been
    // drawn. grab() paints at once, without waiting for the event loop.
    dlg.show();
    (void)dlg.ListBoxRegistriert->viewport()->grab();
    ASSERT_GT(dlg.ListboxDrawWidth, 100);

    const int b1 = lineOf(dlg, QStringLiteral("Bibel1"));
    // x = 5 lies in the mark column: a left click switches "v" to "v,0", and the right click after
    // it changes nothing.
    dlg.ListBoxRegistriertMouseUp(Qt::LeftButton, at(dlg, b1, 5));
    EXPECT_EQ(registryValue(QStringLiteral("Bibel1")), QStringLiteral("v,0"));
    dlg.ListBoxRegistriertMouseUp(Qt::RightButton, at(dlg, b1, 5));
    EXPECT_EQ(registryValue(QStringLiteral("Bibel1")), QStringLiteral("v,0"));
    // The same click on the language component leaves its value at "v"; it cannot be switched off
    // here.
    dlg.ListBoxRegistriertMouseUp(Qt::LeftButton,
                                  at(dlg, lineOf(dlg, QStringLiteral("XLgOvDeu")), 5));
    EXPECT_EQ(registryValue(QStringLiteral("XLgOvDeu")), QStringLiteral("v"));

    // The hint depends on the column under the mouse: one number at x = 20, another 4 pixels
    // before the right edge. The tool tip is the text that EinbindungText gives for that number.
    dlg.ListBoxRegistriertMouseMove(at(dlg, b1, 20));
    EXPECT_EQ(dlg.LetzterHinweis, 120400221);
    EXPECT_EQ(dlg.ListBoxRegistriert->toolTip(), EinbindungText(120400221));
    dlg.ListBoxRegistriertMouseMove(at(dlg, b1, dlg.ListboxDrawWidth - 4));
    EXPECT_EQ(dlg.LetzterHinweis, 120400331);
    dlg.hide();
}

TEST_F(IntegrationDialog, ButtonsByTheSelectedLines)
{
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    registerAll({QStringLiteral("Bibel1=v"), QStringLiteral("XLgOvDeu=v")});
    TEinbindungsDlg dlg(nullptr, umNormal, {}, {});
    dlg.CheckBoxAlle->setChecked(true);
    EXPECT_FALSE(dlg.BitBtnToHd->isEnabled());
    // A language component alone enables neither button. Bibel1 is then selected in addition, not
    // instead, so one suitable line in the selection is enough.
    dlg.ListBoxRegistriert->item(lineOf(dlg, QStringLiteral("XLgOvDeu")))->setSelected(true);
    EXPECT_FALSE(dlg.BitBtnToHd->isEnabled());
    EXPECT_FALSE(dlg.BitBtnLoeschen->isEnabled());
    dlg.ListBoxRegistriert->item(lineOf(dlg, QStringLiteral("Bibel1")))->setSelected(true);
    EXPECT_TRUE(dlg.BitBtnToHd->isEnabled());
    EXPECT_TRUE(dlg.BitBtnLoeschen->isEnabled());

    // "&Festplatte" copies the selected component and reloads the works.
    int reloaded = 0;
    // A counter takes the place of the reload, and it has to be there before the click. The copy
    // must trigger it exactly once.
    dlg.FHierInitBibMitPruefenObAlleDatenDa = [&reloaded] { ++reloaded; };
    dlg.BitBtnToHd->click();
    EXPECT_TRUE(QFileInfo::exists(data + "/Bibel1/a.txt"));
    EXPECT_EQ(reloaded, 1);
}

TEST_F(IntegrationDialog, AnAutomaticSetUpRunIntegratesAndClosesWithRetry)
{
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    // The dialog gets a pointer to the trigger and does the whole run inside its constructor; no
    // show() is needed, and the result is already mrRetry afterwards.
    TSetupTrigger trigger;
    trigger.SetupSofortPruefen = true;
    // The answer would refuse the selection if it were asked for. Bibel1 is registered all the
    // same and offeredProduct stays empty, so this run does not ask.
    answer = mrCancel;
    TEinbindungsDlg dlg(nullptr, umNormal, {}, {}, &trigger);
    EXPECT_EQ(dlg.result(), mrRetry);
    // The dialog clears the flag in the caller's object, so the same trigger does not start a
    // second run.
    EXPECT_FALSE(trigger.SetupSofortPruefen);
    EXPECT_TRUE(offeredProduct.isEmpty());
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    EXPECT_TRUE(QFileInfo::exists(data + "/Bibel1/a.txt"));
}

TEST_F(IntegrationDialog, ClosingWhileAComponentNeedsTheMediumAsksOnce)
{
    // Registered, but with its files on the medium and not on the disk: this is what makes closing
    // ask for the medium.
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    registerAll({QStringLiteral("Bibel1=v")});
    TEinbindungsDlg dlg(nullptr, umNormal, {}, {});
    dlg.show();
    // Refusing the medium does not keep the window open: it asks once and closes.
    medium_->cdAnswer = false;
    dlg.reject();
    EXPECT_EQ(medium_->cdRequests, 1);
    EXPECT_FALSE(dlg.isVisible());

    // Supplied: the missing files come from the medium.
    dlg.show();
    // The count goes from 1 to 2, so each closing asks anew while the files are missing. This time
    // the answer is yes and they are copied.
    medium_->cdAnswer = true;
    dlg.reject();
    EXPECT_EQ(medium_->cdRequests, 2);
    EXPECT_TRUE(QFileInfo::exists(data + "/Bibel1/a.txt"));
}

TEST_F(IntegrationDialog, TheMainWindowReachesTheDialogThroughTheHook)
{
    // Puts the function into the hook through which the main window opens the dialog.
    EinbindungAnmelden();
    ASSERT_TRUE(GlobalEinbindungsDialog);
    QStringList shown;
    // Records the title and answers at once, so nothing waits for a user.
    GlobalDialogAusfuehren = [&shown](QDialog &d) {
        shown << d.windowTitle();
        return int(mrCancel);
    };
    int freed = 0;
    TEinbindungsAufruf aufruf;
    aufruf.Modus = 1;
    aufruf.HierBibelnFree = [&freed] { ++freed; };
    GlobalEinbindungsDialog(aufruf);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Einbindung")});
    // With Zeigen off the call still goes through, but no second dialog is executed. The works
    // were closed in neither call, as freed shows.
    aufruf.Zeigen = false;
    GlobalEinbindungsDialog(aufruf);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(freed, 0);
}

TEST_F(IntegrationDialog, DroppedPackagesAreImportedAfterTheWorksAreClosed)
{
    int freed = 0;
    TEinbindungsDlg dlg(nullptr, umNormal, [&freed] { ++freed; }, {});
    // The works are closed before the package is opened, so freed is 1 even though the file does
    // not exist.
    dlg.DateienFallengelassen({path("fehlt.tav")});
    EXPECT_EQ(freed, 1);
    // The report of a missing file is shown.
    ASSERT_FALSE(dialogs->Aufrufe.empty());
    EXPECT_TRUE(dialogs->Aufrufe.back().Msg.contains(QStringLiteral("fehlt.tav")));
}

TEST_F(IntegrationDialog, FileButtonImportsTheChosenPackage)
{
    auto chosen = std::make_shared<TDateiDialogAufzeichnung>();
    GlobalDateiDialogAnzeige = chosen;
    int freed = 0;
    TEinbindungsDlg dlg(nullptr, umNormal, [&freed] { ++freed; }, {});
    // No answer is set yet, which acts as a cancelled file dialog: the filter has been offered,
    // but the works stay open.
    dlg.ButtonUpdate->click();
    EXPECT_EQ(freed, 0);
    EXPECT_TRUE(chosen->letzte().Filter.join(' ').contains(QStringLiteral("*.tav")));

    // A path is chosen, but no such file was written, so the import closes the works and then
    // reports the missing package by name.
    chosen->antwort = path("paket.tav");
    dlg.ButtonUpdate->click();
    EXPECT_EQ(freed, 1);
    ASSERT_FALSE(dialogs->Aufrufe.empty());
    EXPECT_TRUE(dialogs->Aufrufe.back().Msg.contains(QStringLiteral("paket.tav")));
    // The TearDown above does not touch this hook, so the test clears it itself.
    GlobalDateiDialogAnzeige.reset();
}

TEST_F(IntegrationDialog, ASetUpTriggerRunsTheMediumOnceTheWindowShows)
{
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    TSetupTrigger trigger;
    // Unlike SetupSofortPruefen this trigger waits for the window: after the constructor nothing
    // has been offered yet.
    trigger.SetupEinbindungAuswahl = true;
    answer = mrYes;
    TEinbindungsDlg dlg(nullptr, umAuswahl, {}, {}, &trigger);
    EXPECT_TRUE(offeredProduct.isEmpty());
    dlg.show();
    // The run may start from the event loop after show() has returned, so the test waits for the
    // offer instead of checking at once.
    ASSERT_TRUE(waitUntil([this] { return !offeredProduct.isEmpty(); }));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    EXPECT_TRUE(dlg.EB->isBitBtnCClickDone);
    EXPECT_EQ(lines(dlg), QStringList({QStringLiteral("Bibel1"), QStringLiteral("Bibel2")}));
    dlg.hide();
}

TEST_F(IntegrationDialog, ChoosingADriveMakesItTheInstallationSource)
{
    TEinbindungsDlg dlg(nullptr, umNormal, {}, {});
    EXPECT_EQ(dlg.ButtonCDROM->text(), QStringLiteral("&CD-ROM medium"));
    // What the box holds depends on the machine: without removable media it is hidden. isVisibleTo
    // is needed because the dialog is not shown, and isVisible would be false in any case.
    if (Wechselmedien().isEmpty()) {
        EXPECT_FALSE(dlg.cxComboBoxDrive->isVisibleTo(&dlg));
    }
    const QString zweites = path("zweites");
    QDir().mkpath(zweites);
    // A plain folder is added as a further drive, so the test needs no hardware. The handler is
    // called directly with the index of this last entry.
    dlg.cxComboBoxDrive->addItem(zweites);
    dlg.ComboBoxDriveChange(dlg.cxComboBoxDrive->count() - 1);
    // The chosen path becomes the source as it is, while the button shows its last part,
    // "zweites".
    EXPECT_EQ(GlobalState.F->Get_V(vt9Quell), zweites);
    EXPECT_EQ(dlg.ButtonCDROM->text(), QStringLiteral("&CD-ROM zweites"));
    EXPECT_EQ(dlg.cxComboBoxDrive->currentText(), zweites);
}
