/*
 * Drives TProtokoll and its window through a run: CreateDialog, Start, lines and titles, Ende,
 * CloseDialog. The fixture does the first two and the last, so a test begins in the middle of a
 * run, with cancelling on offer and closing still barred. Message boxes and the file dialog are
 * replaced by recorders that give prepared answers. The cancel flag and the file dialog are global
 * and are reset after a test.
 */
#include "modules/ui/protocol_window.h"

#include "tests/modules/modules_fixture.h"
#include "tests/support/recording_file_dialog.h"
#include "tests/support/test_application.h"

#include "core/message_dialogs.h"
#include "core/ui/file_dialog.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "shell/availability.h"
#include "shell/ui/main_form_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace protocol_window_test {

class ProtocolWindow : public WindowModulesWorld {
protected:
    void SetUp() override
    {
        WindowModulesWorld::SetUp();
        dialogs = RegistriereAufzeichnendeTaskDialoge();
        GlobalAbbruch = false;
        p.CreateDialog(nullptr);
        p.Start(QStringLiteral("Protokoll - Test"), true);
    }
    void TearDown() override
    {
        // Also runs after a test that has closed the window itself, so CloseDialog must bear a
        // second call.
        p.CloseDialog();
        GlobalAbbruch = false;
        GlobalDateiDialogAnzeige.reset();
        WindowModulesWorld::TearDown();
    }
    QStringList zeilen() const { return p.Dialog()->Zeilen(); }

    TProtokoll p;
    std::shared_ptr<TTskDlgAufzeichnung> dialogs;
};

TEST_F(ProtocolWindow, LineConventions)
{
    p.Add(QStringLiteral("eins"));
    // A final character 1 marks a passing line: it goes to the label without the mark and is not
    // listed. A final carriage return is cut off but the line stays, and ###Save### is not listed.
    p.Add(QStringLiteral("abc\x01"));
    EXPECT_EQ(p.GetLabelAktCaption(), QStringLiteral("abc"));
    EXPECT_EQ(zeilen(), QStringList{"eins"});
    p.Add(QStringLiteral("x\r"));
    p.Add(QStringLiteral("###Save###"));
    // With empty content AddEx adds nothing, not even its caption.
    p.AddEx(QStringLiteral("  Meldung: "), QString());
    p.AddEx(QStringLiteral("  Meldung: "), QStringLiteral("HTTP/1.1 401"));
    EXPECT_EQ(zeilen(), (QStringList{"eins", "x", "  Meldung: \"HTTP/1.1 401\""}));
    p.Replace(QStringLiteral("Fertig."));
    EXPECT_EQ(zeilen().last(), QStringLiteral("Fertig."));
    EXPECT_EQ(p.GetLabelAktCaption(), QStringLiteral("Fertig."));
    EXPECT_EQ(p.Dialog()->Memo1->toPlainText(), QStringLiteral("eins\nx\nFertig."));
    p.Clear();
    EXPECT_TRUE(zeilen().isEmpty());
    // With no line to replace, Replace adds one.
    p.Replace(QStringLiteral("neu"));
    EXPECT_EQ(zeilen(), QStringList{"neu"});
    p.SetLabelAktCaption(QStringLiteral("Zähler 5"));
    EXPECT_EQ(p.GetLabelAktCaption(), QStringLiteral("Zähler 5"));
    EXPECT_EQ(zeilen().size(), 1);
}

TEST_F(ProtocolWindow, TitlesAndTheEnd)
{
    p.Add(QStringLiteral("a"));
    p.SetProtokollTitel(QStringLiteral("Import"));
    // One line before the title brings no blank line; before the second title there are two, so a
    // blank one parts them.
    EXPECT_EQ(zeilen(), (QStringList{"a", "### Import ###"}));
    p.SetProtokollTitel(QStringLiteral("Import"));
    EXPECT_EQ(zeilen(), (QStringList{"a", "### Import ###", "", "### Import ###"}));
    EXPECT_EQ(p.GetProtokollTitel(), QStringLiteral("Import"));

    TProtokollDlg &d = *p.Dialog();
    EXPECT_FALSE(d.BitBtnSchliessen->isEnabled());
    EXPECT_FALSE(d.BitBtnLoeschen->isEnabled());
    EXPECT_EQ(d.BitBtnSpeichern->isEnabled(), GlobalVerfuegbar[vfgIntTextv]);
    // isHidden asks for the widget's own state; isVisible would also be false whenever the window
    // is not shown.
    EXPECT_FALSE(d.BitBtnAbbruch->isHidden());
    EXPECT_FALSE(d.LabelAkt->isHidden());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Protokoll - Test"));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    p.Ende();
    EXPECT_EQ(zeilen().last(), QStringLiteral("###  ###"));
    // Ende sets an empty title, which adds one line and no blank one: 4 + 1 = 5.
    EXPECT_EQ(zeilen().size(), 5);
    EXPECT_TRUE(p.GetProtokollTitel().isEmpty());
    EXPECT_TRUE(d.BitBtnSchliessen->isEnabled());
    EXPECT_TRUE(d.BitBtnSpeichern->isEnabled());
    EXPECT_TRUE(d.BitBtnLoeschen->isEnabled());
    EXPECT_TRUE(d.BitBtnAbbruch->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Without the bottom label the latest line is not shown.
    p.CreateDialog(nullptr);
    p.Start(QStringLiteral("Protokoll - Online"), false);
    EXPECT_TRUE(p.Dialog()->LabelAkt->isHidden());
    EXPECT_TRUE(zeilen().isEmpty());
}

TEST_F(ProtocolWindow, TheWindowReceivesTheEngineLog)
{
    // The fixture's window is closed first so that the new one finds this test's handler in
    // GlobalLog. CreateDialog takes the hook over and CloseDialog puts the handler back.
    p.CloseDialog();
    QStringList anderswo;
    GlobalLog = [&anderswo](const QString &z) { anderswo << z; };
    p.CreateDialog(nullptr);
    GlobalLog(QStringLiteral("Index wird erzeugt"));
    EXPECT_EQ(zeilen(), QStringList{"Index wird erzeugt"});
    EXPECT_TRUE(anderswo.isEmpty());
    p.CloseDialog();
    GlobalLog(QStringLiteral("danach"));
    EXPECT_EQ(anderswo, QStringList{"danach"});
    // The handler refers to a local list and must not outlive it.
    resetEngineHooks();
}

TEST_F(ProtocolWindow, CancelKeepsSettingErrorSixteen)
{
    dialogs->Antworten = {mrNo};
    p.Dialog()->BitBtnAbbruch->click();
    EXPECT_FALSE(GlobalAbbruch);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_EQ(dialogs->Aufrufe[0].Msg,
              QStringLiteral("Soll die Operation wirklich abgebrochen werden?"));
    EXPECT_EQ(dialogs->Aufrufe[0].Buttons, (TMsgDlgButtons{mbYes, mbNo, mbHelp}));

    dialogs->Antworten = {mrYes};
    p.Dialog()->BitBtnAbbruch->click();
    EXPECT_TRUE(GlobalAbbruch);
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    // Clearing the error does not undo the cancel: while GlobalAbbruch is set, the next Add sets
    // feAbgebrochen again.
    LoescheFehler();
    p.Add(QStringLiteral("weiter"));
    EXPECT_EQ(HoleFehler(), feAbgebrochen);

    // A pending error is not overwritten by the cancel.
    LoescheFehler();
    SetzeFehler(feDateiFehlt);
    dialogs->Antworten = {mrYes};
    p.Dialog()->BitBtnAbbruch->click();
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
}

TEST_F(ProtocolWindow, SavingTheProtocol)
{
    auto dateiDialog = std::make_shared<TDateiDialogAufzeichnung>();
    GlobalDateiDialogAnzeige = dateiDialog;
    p.SetVerzeichnis(prog);
    EXPECT_EQ(p.GetVerzeichnis(), prog);
    p.Add(QStringLiteral("Zeile 1"));
    p.Add(QStringLiteral("Zeile ä"));
    // Adds the closing title line seen in the file below and leaves the save button enabled.
    p.Ende();
    dateiDialog->antwort = prog + "/tavro.log.txt";
    p.Dialog()->BitBtnSpeichern->click();
    ASSERT_EQ(dateiDialog->anfragen.size(), 1u);
    EXPECT_EQ(dateiDialog->anfragen[0].Ordner, prog);
    EXPECT_EQ(dateiDialog->anfragen[0].Dateiname, QStringLiteral("tavro.log.txt"));
    EXPECT_TRUE(dateiDialog->anfragen[0].Speichern);
    // The file is in the local 8-bit encoding, with a line feed after the last line too.
    EXPECT_EQ(QString::fromLocal8Bit(readFile(prog + "/tavro.log.txt")),
              QStringLiteral("Zeile 1\nZeile ä\n###  ###\n"));

    // A cancelled dialog writes nothing; an unwritable file is error 20.
    dateiDialog->antwort.clear();
    p.Dialog()->BitBtnSpeichern->click();
    // The folder does not exist. The path ends up in GlobalFehlerText, and no message box appears.
    p.SaveToFile(path("kein/ordner/x.txt"));
    EXPECT_EQ(HoleFehler(), feSchreibfehler);
    EXPECT_EQ(GlobalFehlerText.get(), path("kein/ordner/x.txt"));
    EXPECT_TRUE(dialogs->Aufrufe.empty());
}

TEST_F(ProtocolWindow, ShownModallyAfterTheRun)
{
    p.Add(QStringLiteral("a"));
    p.Invisible();
    EXPECT_FALSE(p.Dialog()->isVisible());
    // Starts as true, so only a look at the hidden button can turn it false.
    bool abbruchSichtbar = true;
    GlobalDialogAusfuehren = [&](QDialog &d) {
        d.show();
        abbruchSichtbar = p.Dialog()->BitBtnAbbruch->isVisible();
        d.hide();
        return 7;
    };
    EXPECT_EQ(p.ShowModal(), 7);
    // Showing the window puts its buttons into the end state.
    EXPECT_FALSE(abbruchSichtbar);
    p.Visible();
    EXPECT_TRUE(p.Dialog()->isVisible());
    // Closing only hides the window. Dialog() stays valid until CloseDialog, after which ShowModal
    // has nothing to show and returns mrCancel.
    p.Dialog()->BitBtnSchliessen->click();
    EXPECT_FALSE(p.Dialog()->isVisible());
    ASSERT_NE(p.Dialog(), nullptr);
    p.CloseDialog();
    EXPECT_EQ(p.Dialog(), nullptr);
    EXPECT_EQ(p.ShowModal(), mrCancel);
}

} // namespace protocol_window_test
