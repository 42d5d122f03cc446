// The help manager and the help window: every kind of help request shows
// the matching topic, F1 in the main window, a text window and the search
// dialog included; the history, the links, the text sizes and copying.

#include "tests/settings/help_window_fixture.h"

#include "search/ui/search_dialog.h"
#include "core/command_line.h"
#include "shell/ui/data_module.h"
#include "shell/ui/main_form_logic.h"

#include <QMenu>

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>

using namespace hilfefenster;

namespace hilfefenster_test {

// Needs no started program: the lookup works on the table alone. Numbers without a topic, such as
// 500, give an empty string.
TEST(HilfeKontexte, TableLookup)
{
    const std::pair<int32_t, const char *> faelle[] = {
        {0, "OVERVIEW"},
        {1, "hlp_Hilfe"},
        {2, "cm_HSuchen"},
        {11309, "typ_SymbolleisteLiedAkkorde"},
        {12016, "DLG_PROGRAMMINFORMATIONEN"},
        {12017, "DLG_STELLE"},
        {12095, "WIN_BIBELANZEIGE"},
        {12099, "dlg_Setup"},
        {12312, "typ_NebenfensterInhalt"},
        {12401, "dlg_Kfg_Programmstart"},
        {12434, "dlg_Kfg_Lied_Schrift"},
        {12443, "dlg_Kfg_Online"},
        {16013, "cm_NHAnlegen3"},
        {16025, "cm_NHLoeschen5"},
        {19005, "err_Stellenangabe"},
        {60000, "m_Main"},
        {500, ""},
        {65535, ""},
    };
    for (const auto &[nr, thema] : faelle)
        EXPECT_EQ(HilfeThemaAnhandKontext(nr), QString::fromLatin1(thema)) << nr;
    // A message without a topic of its own has the topic of 19000.
    EXPECT_EQ(HilfeThemaAnhandKontext(19003), HilfeThemaAnhandKontext(19000));
    // Without this, two empty results would also pass the comparison above.
    EXPECT_FALSE(HilfeThemaAnhandKontext(19000).isEmpty());
    const THilfeKontextEintrag &ende = HilfeKontextTabelle().last();
    EXPECT_EQ(ende.Nr, 65535);
    EXPECT_STREQ(ende.Thema, "");
}

TEST_F(HilfeFenster, EachRequestKindShowsItsTopic)
{
    mitHilfeStarten();
    ASSERT_TRUE(GlobalHelpManager);
    // HilfeAufrufenTextausgabe() and HilfeAufrufenTitel() are called on the concrete manager
    // below, hence the cast.
    auto *m = dynamic_cast<THelpManager *>(GlobalHelpManager.get());
    ASSERT_NE(m, nullptr);
    m->HilfeAufrufenData(kHilfeInhalt, 0, QString());
    ASSERT_NE(fenster(), nullptr);
    EXPECT_TRUE(fenster()->isVisible());
    EXPECT_EQ(verlauf(), QStringList({QStringLiteral("OVERVIEW")}));
    EXPECT_TRUE(seite().contains(QStringLiteral("Zum Überblick"))) << seite().toStdString();
    EXPECT_TRUE(seite().contains(QStringLiteral("Willkommen im Programm.")));
    EXPECT_TRUE(fenster()->windowTitle().endsWith(GlobalState.Oem.SymbolName));

    m->HilfeAufrufenData(kHilfeZurHilfe, 0, QString());
    m->HilfeAufrufenData(kHilfeKontext, 12099, QString());
    m->HilfeAufrufenData(kHilfeKontextPopup, 12017, QString());
    // With -2 the topic is taken from the text argument instead of being looked up by number.
    m->HilfeAufrufenData(kHilfeKontext, -2, QStringLiteral("Lieder"));
    // No context: nothing happens.
    m->HilfeAufrufenData(kHilfePopupPosition, 12017, QString());
    // 500 has no topic in the table, so the history must not grow.
    m->HilfeAufrufenData(kHilfeKontext, 500, QString());
    // The name of a text edition leads to the topic "Y_" plus that name, here "Y_Bibel57".
    EXPECT_TRUE(m->HilfeAufrufenTextausgabe(QStringLiteral("Bibel57")));
    EXPECT_TRUE(seite().contains(QStringLiteral("Die Testausgabe")));
    // This name leads to "TxEg", which the fixture help does not contain. The call still returns
    // true, so the result does not tell whether a page was found.
    EXPECT_TRUE(m->HilfeAufrufenTextausgabe(QStringLiteral("Eg_Bay")));
    EXPECT_TRUE(m->HilfeAufrufenTitel(QStringLiteral("Einrichtung")));
    // Ten requests leave eight entries, because kHilfePopupPosition and context 500 add none.
    // "dlg_Setup" stands twice, since only a repeat directly after itself is left out.
    EXPECT_EQ(verlauf(), QStringList({"OVERVIEW", "hlp_Hilfe", "dlg_Setup", "DLG_STELLE", "Lieder",
                                      "Y_Bibel57", "TxEg", "dlg_Setup"}));
    // The topic by title through the main window's "$H:".
    GlobalFensterKomm->FkExterneHilfeAufrufen(QStringLiteral("$H:Lieder und Melodien"), QString());
    // The title after "$H:" is resolved to its identifier, and the history holds the identifier,
    // not the title.
    EXPECT_EQ(verlauf().last(), QStringLiteral("Lieder"));
    EXPECT_EQ(LetztesHilfethema, QStringLiteral("Lieder"));
}

// After a command's topic a window's topic does not replace it; a dialog's does.
TEST_F(HilfeFenster, CommandTopicStaysForTheWindowsRequest)
{
    mitHilfeStarten();
    GlobalHelpManager->HilfeAufrufenData(kHilfeKontext, -1000, QStringLiteral("cm_HSuchen"));
    // The manager is called directly here, not through HilfeAufrufen(), so it is the manager
    // itself that holds back the window's topic for 12095.
    GlobalHelpManager->HilfeAufrufenData(kHilfeKontext, 12095, QString());
    EXPECT_EQ(verlauf(), QStringList({QStringLiteral("cm_HSuchen")}));
    GlobalHelpManager->HilfeAufrufenData(kHilfeKontext, 12017, QString());
    GlobalHelpManager->HilfeAufrufenData(kHilfeKontext, 12095, QString());
    // Once DLG_STELLE has replaced the command's topic, the same request for 12095 is accepted
    // again.
    EXPECT_EQ(verlauf(), QStringList({"cm_HSuchen", "DLG_STELLE", "WIN_BIBELANZEIGE"}));
}

TEST_F(HilfeFenster, F1InTheMainWindowATextWindowAndTheSearchDialog)
{
    TVollMainForm &mf = mitHilfeStarten();
    mf.activateWindow();
    mf.setFocus();
    f1(&mf);
    ASSERT_EQ(verlauf(), QStringList({QStringLiteral("OVERVIEW")}));
    EXPECT_TRUE(seite().contains(QStringLiteral("Zum Überblick")));

    eingeben(QStringLiteral("Joh 1,1"));
    // Guards the call of first() below, which must not be made on an empty list.
    ASSERT_FALSE(anzeigen(mf).isEmpty());
    TWidgetTextanzeige *t = anzeigen(mf).first();
    // The key goes to the text widget inside the window. The last topic is OVERVIEW, not a
    // command's, so the window's topic may replace it.
    f1(t->TextAnzeige);
    EXPECT_EQ(verlauf().last(), QStringLiteral("WIN_BIBELANZEIGE"));
    EXPECT_TRUE(seite().contains(QStringLiteral("Das Textfenster zeigt Bibeltext.")));

    SuchdialogAnmelden();
    int gezeigt = 0;
    // Stands in for the dialog's exec(), which would block the test in a modal loop. F1 is sent
    // while the dialog exists, and the returned number takes the place of its result.
    GlobalAngabeDlgZeigen = [&gezeigt](TAngabe2Dlg &d) {
        ++gezeigt;
        f1(&d);
        return 2;
    };
    mf.MF->HoleObjekt()->AcTStellenangabeExecute();
    // The hook above refers to the local counter and must not outlive this test. TearDown() does
    // not reset these two hooks, so it is done here.
    GlobalAngabeDlgZeigen = [](TAngabe2Dlg &d) { return d.exec(); };
    GlobalAngabeDlgHook = nullptr;
    // Shows that the request came from exactly one dialog and that the hook was really reached.
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(verlauf().last(), QStringLiteral("DLG_STELLE"));
    EXPECT_TRUE(seite().contains(QStringLiteral("Geben Sie eine Bibelstelle ein.")));
}

// F1 on a menu shows the highlighted command's topic, which the window's
// own request that follows does not replace.
TEST_F(HilfeFenster, F1OnAMenuCommand)
{
    TVollMainForm &mf = mitHilfeStarten();
    TVeskAction *a = mf.DM()->aclMain->Find(QStringLiteral("AcHSuchen"));
    // Any command with a negative context will do, so the first action serves if the search
    // command is not found.
    if (!a)
        a = mf.DM()->aclMain->Actions.front();
    const int32_t kontext = a->property("HelpContext").toInt();
    ASSERT_LT(kontext, 0);
    QMenu menue;
    menue.addAction(a);
    // show() returns at once, where exec() would wait for a choice. The active action is the
    // highlighted one whose topic F1 has to find.
    menue.show();
    menue.setActiveAction(a);
    f1(&menue);
    // The expected topic is derived from the context number, so the test also holds for the
    // fallback action. Only the history is compared, since the fixture help has no page for most
    // commands.
    const QString thema = GlobalHilfeIdHandler.HoleName(kontext);
    ASSERT_TRUE(thema.startsWith(QStringLiteral("cm_")));
    EXPECT_EQ(verlauf(), QStringList({thema}));
    menue.hide();
    eingeben(QStringLiteral("Joh 1,1"));
    ASSERT_FALSE(anzeigen(mf).isEmpty());
    f1(anzeigen(mf).first()->TextAnzeige);
    // F1 in the text window asks for WIN_BIBELANZEIGE, but the command's topic was shown last and
    // stays.
    EXPECT_EQ(verlauf(), QStringList({thema}));
}

// The program's own help texts, beside the program as it is installed.
TEST_F(HilfeFenster, F1OpensTheProgramsOwnTopics)
{
    // mitHilfeStarten() is not used here, because it would put the small fixture source into the
    // personal folder. QFile::copy() does not overwrite, so it also fails if the target already
    // exists.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_BINARY_DIR "/apps/veskmain/Tavro_HilfeStd.ewf"),
                            prog + QStringLiteral("/Tavro_HilfeStd.ewf")));
    ini(mitWerk(QStringLiteral("[Verschiedenes]\nPrgInfo=0\n")));
    TVollMainForm &mf = starten();
    HilfeAnmelden();
    mf.activateWindow();
    mf.setFocus();
    f1(&mf);
    ASSERT_EQ(verlauf(), QStringList({QStringLiteral("OVERVIEW")}));
    // The page begins with its title. The fixture's title for this topic is "Zum Überblick", so
    // "Übersicht" shows that the program's own texts were read.
    EXPECT_TRUE(seite().trimmed().startsWith(QStringLiteral("Übersicht"))) << seite().toStdString();
    EXPECT_TRUE(seite().contains(QStringLiteral("Willkommen in der Hilfe.")));
    eingeben(QStringLiteral("Joh 1,1"));
    ASSERT_FALSE(anzeigen(mf).isEmpty());
    f1(anzeigen(mf).first()->TextAnzeige);
    EXPECT_EQ(verlauf().last(), QStringLiteral("WIN_BIBELANZEIGE"));
    EXPECT_TRUE(seite().trimmed().startsWith(QStringLiteral("Textanzeige")))
        << seite().toStdString();
    SuchdialogAnmelden();
    // As in the search dialog test above, F1 is sent from the hook instead of a modal loop. This
    // one captures nothing and only has to be put back for later tests.
    GlobalAngabeDlgZeigen = [](TAngabe2Dlg &d) {
        f1(&d);
        return 2;
    };
    mf.MF->HoleObjekt()->AcTStellenangabeExecute();
    GlobalAngabeDlgZeigen = [](TAngabe2Dlg &d) { return d.exec(); };
    GlobalAngabeDlgHook = nullptr;
    EXPECT_EQ(verlauf().last(), QStringLiteral("DLG_STELLE"));
    EXPECT_TRUE(seite().trimmed().startsWith(QStringLiteral("Stellenangabe")))
        << seite().toStdString();
}

TEST_F(HilfeFenster, HistoryAndBack)
{
    mitHilfeStarten();
    // "Lieder" is asked for twice in a row and counts once, so four requests give three entries.
    for (const char *t : {"OVERVIEW", "Lieder", "Lieder", "dlg_Setup"})
        GlobalHelpManager->HilfeAufrufenData(kHilfeKontext, -2, QString::fromLatin1(t));
    TFrameOnlineHilfe *r = rahmen();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->History, QStringList({"OVERVIEW", "Lieder", "dlg_Setup"}));
    EXPECT_TRUE(r->AcHZurueck->isEnabled());
    // Going back removes the last entry and shows the one before it: "dlg_Setup" goes and the page
    // of "Lieder" returns.
    r->AcHZurueck->trigger();
    EXPECT_EQ(r->History, QStringList({"OVERVIEW", "Lieder"}));
    EXPECT_TRUE(seite().contains(QStringLiteral("Jede Melodie hat einen Namen.")));
    r->AcHZurueck->trigger();
    EXPECT_EQ(r->History, QStringList({"OVERVIEW"}));
    // The last remaining entry is the page on view, so there is nothing to go back to.
    EXPECT_FALSE(r->AcHZurueck->isEnabled());
    // A topic that does not exist gives an empty page and still counts.
    GlobalHelpManager->HilfeAufrufenData(kHilfeKontext, -2, QStringLiteral("Fehlt"));
    EXPECT_EQ(r->History.last(), QStringLiteral("Fehlt"));
    EXPECT_TRUE(seite().trimmed().isEmpty());
    r->AcHInhaltsverzeichnis->trigger();
    r->AcHHilfeAnwenden->trigger();
    // OVERVIEW is entered a second time, because "Fehlt" lies between the two.
    EXPECT_EQ(r->History, QStringList({"OVERVIEW", "Fehlt", "OVERVIEW", "hlp_Hilfe"}));
    // Closing hides the window; the next request shows it with its history.
    fenster()->close();
    EXPECT_FALSE(fenster()->isVisible());
    GlobalHelpManager->HilfeAufrufenData(kHilfeKontext, -2, QStringLiteral("Lieder"));
    EXPECT_TRUE(fenster()->isVisible());
    // Four entries from before the closing and the new "Lieder" make five. The frame pointer taken
    // earlier is still valid, as the window was only hidden.
    EXPECT_EQ(r->History.size(), 5);
}

TEST_F(HilfeFenster, LinksShowTopicsAndNeverStartPrograms)
{
    mitHilfeStarten();
    GlobalHelpManager->HilfeAufrufenData(kHilfeKontext, -2, QStringLiteral("Verweise"));
    TFrameOnlineHilfe *r = rahmen();
    ASSERT_NE(r, nullptr);
    bool handled = false;
    r->HTMLViewerHotSpotClick(QStringLiteral("Demo.exe"), handled);
    r->HTMLViewerHotSpotClick(QStringLiteral("$V:Demo.exe"), handled);
    r->HTMLViewerHotSpotClick(QStringLiteral("Alt.hlp"), handled);
    EXPECT_EQ(r->History, QStringList({QStringLiteral("Verweise")}));
    // ASSERT, because the entries 0 and 2 are read next. Each of the three clicks gives one
    // message and none enters the history.
    ASSERT_EQ(dialoge->Aufrufe.size(), 3u);
    EXPECT_EQ(dialoge->Aufrufe[0].Msg,
              QStringLiteral("Das Programm \"Demo.exe\" ist nicht verfügbar."));
    EXPECT_EQ(dialoge->Aufrufe[2].Msg,
              QStringLiteral("Die Hilfedatei \"Alt.hlp\" ist nicht verfügbar."));
    // A document of a component is handed to the main window; a name that
    // only carries ".pdf" is not opened.
    r->HTMLViewerHotSpotClick(QStringLiteral("Bibel57/Anleitung.pdf.sh"), handled);
    // The message names the file without its component: "Bibel57/" is cut off.
    EXPECT_EQ(dialoge->Aufrufe.back().Msg,
              QStringLiteral("Die Hilfedatei \"Anleitung.pdf.sh\" ist nicht verfügbar."));
    r->HTMLViewerHotSpotClick(QStringLiteral("Bibel57/Anleitung.pdf"), handled);
    // The name differs from the one in the message before, so an older message cannot pass for
    // this one.
    EXPECT_EQ(dialoge->Aufrufe.back().Msg,
              QStringLiteral("Die Hilfedatei \"Anleitung.pdf\" ist nicht verfügbar."));
    EXPECT_EQ(r->History, QStringList({QStringLiteral("Verweise")}));
    // The page's own link to a topic, as the viewer hands it over.
    const QString html = r->HTMLViewer->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("OVERVIEW"))) << html.toStdString();
    // Calling the signal directly stands for a click and needs no mouse position in the laid-out
    // page.
    r->HTMLViewer->anchorClicked(QUrl(QStringLiteral("OVERVIEW")));
    EXPECT_EQ(r->History, QStringList({"Verweise", "OVERVIEW"}));
}

TEST_F(HilfeFenster, TextSizesAndCopy)
{
    mitHilfeStarten();
    GlobalHelpManager->HilfeAufrufenData(kHilfeKontext, -2, QStringLiteral("Lieder"));
    TFrameOnlineHilfe *r = rahmen();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->FHilfedaten);
    // The action of the size in use is disabled, so at the start this is the original size.
    EXPECT_FALSE(r->AcAOriginal->isEnabled());
    EXPECT_TRUE(r->AcAGross->isEnabled());
    r->AcAGross->trigger();
    EXPECT_EQ(r->FHilfedaten->Size, sGross);
    EXPECT_FALSE(r->AcAGross->isEnabled());
    EXPECT_TRUE(r->AcAOriginal->isEnabled());
    EXPECT_TRUE(r->AcAKlein->isEnabled());
    // A change of size shows the same topic again and must not add a history entry.
    EXPECT_EQ(r->History.size(), 1);
    EXPECT_TRUE(seite().contains(QStringLiteral("Jede Melodie")));
    r->AcAKlein->trigger();
    EXPECT_EQ(r->FHilfedaten->Size, sKlein);

    // Without a selection the whole page is copied and the caret stays.
    QTextCursor c = r->HTMLViewer->textCursor();
    // textCursor() returns a copy, so the position takes effect only with setTextCursor(). A
    // position other than 0 makes a caret that jumps to the start noticeable.
    c.setPosition(3);
    r->HTMLViewer->setTextCursor(c);
    // Emptied first, so that the text found afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    r->AcBKopieren->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Jede Melodie")));
    EXPECT_FALSE(r->HTMLViewer->textCursor().hasSelection());
    EXPECT_EQ(r->HTMLViewer->textCursor().position(), 3);
    // With one, only the selection.
    c.setPosition(0);
    // KeepAnchor leaves the anchor at 0 and moves only the position, which selects the first five
    // characters.
    c.setPosition(5, QTextCursor::KeepAnchor);
    r->HTMLViewer->setTextCursor(c);
    r->AcBKopieren->trigger();
    // The clipboard still held the whole page, so equality shows that the selection replaced it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.selectedText());
}

} // namespace hilfefenster_test
