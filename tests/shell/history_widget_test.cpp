// The history side widget: every shown result is an entry, newest last, and
// an entry shows again in a target or is saved as a passage-list file.

#include "tests/shell/text_window_fixture.h"
#include "tests/support/recording_file_dialog.h"

#include "core/configuration_io.h"
#include "core/ui/file_dialog.h"
#include "shell/ui/history_widget.h"
#include "shell/ui/main_form_logic.h"
#include "textengine/lists/search_result.h"

#include <QDockWidget>
#include <QListWidget>
#include <QMenu>

#include <algorithm>

using namespace textfenster;

namespace {

// Feeds the widget held in MFD->NebenfensterVerlauf both with typed passages and directly through
// Hinzufuegen, then runs its commands on the current row of ListBox. The commands are looked up by
// name and act on that row, so the tests set it, or let PopupZeigen set it, beforehand. Results
// show in the text displays, in the stored default target and in a saved file, whose name comes
// from a recorder put in the global GlobalDateiDialogAnzeige.
class Verlauf : public TextFenster {
protected:
    // The file dialog is global and would carry over into the next test. TearDown also runs after
    // a failed assertion, so the reset happens in either case.
    void TearDown() override
    {
        GlobalDateiDialogAnzeige.reset();
        TextFenster::TearDown();
    }
    TWidgetVerlauf *verlauf(TVollMainForm &mf)
    {
        return dynamic_cast<TWidgetVerlauf *>(mf.MFD->NebenfensterVerlauf);
    }
    // Passes the command itself as the sender and lets pending events run, so callers can check
    // the result at once. An unknown name ends this helper but not the test.
    void ausfuehren(TWidgetVerlauf &w, const char *befehl)
    {
        TVeskAction *a = w.Befehl(QString::fromLatin1(befehl));
        ASSERT_NE(a, nullptr) << befehl;
        a->OnExecute(a);
        processPendingEvents();
    }
};

} // namespace

TEST_F(Verlauf, ShownResultsAreEntriesThatShowAgainAndSaveAsPassageLists)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetVerlauf *w = verlauf(mf);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(mf.DockPanel(QStringLiteral("dxDockPanelVerlauf"))->widget(), w);
    EXPECT_EQ(w->WgFormname(), QStringLiteral("TVerlaufForm"));
    // Rows are counted from here, so entries made while the window started do not disturb the
    // indexes.
    const int anfang = w->ListBox->count();
    // With a new display as the target, the typed passages do not depend on a display being open
    // already.
    ZielSetzen(*mf.MF->HoleObjekt(), zielNeueAnzeige);
    eingeben(QStringLiteral("Joh 2,3"));
    eingeben(QStringLiteral("Joh 2,3"));
    // The same passage twice gives two entries, each with the work's short name.
    ASSERT_EQ(w->ListBox->count(), anfang + 2);
    EXPECT_TRUE(w->ListBox->item(anfang)->text().contains(QLatin1Char('/')));
    EXPECT_EQ(w->ListBox->item(anfang)->text(), w->ListBox->item(anfang + 1)->text());
    EXPECT_TRUE(w->Befehl(QStringLiteral("AcZZielNeuAnz"))->isEnabled());
    // A result without verses: its source alone.
    IErgebnisPtr leer = NeuesErgebnisStd();
    // There is no verse to build a text from, so the entry consists of the source unchanged.
    leer->SetQuelle(QStringLiteral("#Begriff(nichts)"));
    w->Hinzufuegen(*leer);
    EXPECT_EQ(w->ListBox->item(anfang + 2)->text(), QStringLiteral("#Begriff(nichts)"));

    const int vorher = int(anzeigen(mf).size());
    w->ListBox->setCurrentRow(anfang);
    ausfuehren(*w, "AcZZielNeuAnz");
    ASSERT_EQ(int(anzeigen(mf).size()), vorher + 1);
    const QList<TStelle> gezeigt = gezeigteStellen(*anzeigen(mf).last());
    // One matching passage is enough, wherever it stands in the display.
    EXPECT_TRUE(std::any_of(gezeigt.begin(), gezeigt.end(),
                            [](const TStelle &s) { return s.B == 53 && s.K == 2 && s.V == 3; }));
    // This changes the default target only: 1 stands for the current display, and the command for
    // that target gets the check mark.
    ausfuehren(*w, "AcZZielDefAktAnz");
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiSsZielVerlauf), 1);
    EXPECT_TRUE(w->Befehl(QStringLiteral("AcZZielAktAnz"))->isChecked());

    // Saved into the folder of passage lists under the name the user gives.
    auto dialog = std::make_shared<TDateiDialogAufzeichnung>();
    // The answer is set before the command runs, because the command asks for the name while it
    // executes. The test keeps its own pointer to read the request afterwards.
    dialog->antwort = dir.path() + QStringLiteral("/gemerkt.sl");
    GlobalDateiDialogAnzeige = dialog;
    ausfuehren(*w, "AcSUrsprungslisteSpeichern");
    EXPECT_EQ(dialog->letzte().Titel, QStringLiteral("Stellenliste speichern"));
    EXPECT_TRUE(dialog->letzte().Dateiname.endsWith(QStringLiteral(".sl")));
    // The suggested name must be usable as a file name, and Windows allows no quotation mark in
    // one.
    EXPECT_FALSE(dialog->letzte().Dateiname.contains(QLatin1Char('"')));
    // QFileInfo gives size 0 for a missing file as well, so this covers both a file not written
    // and an empty one.
    EXPECT_TRUE(QFileInfo(dialog->antwort).size() > 0);
}

TEST_F(Verlauf, ARightClickPicksTheEntryAndOpensThePopupWithTheCommands)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetVerlauf *w = verlauf(mf);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->dxBarPopupMenuWgVerlauf, nullptr);
    QStringList namen;
    // The actions are compared by object name, which does not change with the caption shown to the
    // user.
    for (QAction *a : w->dxBarPopupMenuWgVerlauf->actions())
        namen << a->objectName();
    for (const char *n : {"AcZZielAktAnz", "AcZZielNeuAnz", "AcZZielDefNeuAnz",
                          "AcVereinigungsmengeOder", "AcSchnittmengeUnd",
                          "AcKomplementrmengeUndNicht", "AcSUrsprungslisteSpeichern"})
        EXPECT_TRUE(namen.contains(QString::fromLatin1(n))) << n;

    for (const char *q : {"#Stelle(Joh 1,1)", "#Stelle(Joh 2,1)", "#Stelle(Joh 3,1)"}) {
        IErgebnisPtr e = NeuesErgebnisStd();
        e->SetQuelle(QString::fromLatin1(q));
        w->Hinzufuegen(*e);
    }
    const int letzte = w->ListBox->count() - 1;
    // The current row is put on the last entry and the click goes to the one before it, so the row
    // has to move. With just these three entries, letzte is 2 and the click lands on row 1.
    w->ListBox->setCurrentRow(letzte);
    const QRect r = w->ListBox->visualItemRect(w->ListBox->item(letzte - 1));
    w->PopupZeigen(r.center());
    EXPECT_EQ(w->ListBox->currentRow(), letzte - 1);
    // PopupZeigen returns while the popup is open, and the popup may become visible a little
    // later. The result of the wait is left to the next check, which reports it.
    waitUntil([&] { return w->dxBarPopupMenuWgVerlauf->isVisible(); });
    EXPECT_TRUE(w->dxBarPopupMenuWgVerlauf->isVisible());
    EXPECT_TRUE(w->Befehl(QStringLiteral("AcSUrsprungslisteSpeichern"))->isEnabled());
    // An open popup holds on to mouse and keyboard input, so it is closed before the window goes
    // away.
    w->dxBarPopupMenuWgVerlauf->close();
}
