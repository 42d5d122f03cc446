// The settings assistant: page headers and headings, the page names of the
// tree nodes, the standard page for a missing file, the end of the
// introduction, and how paging moves the tree of the settings dialog,
// also past pages whose node is not in the tree.

#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "core/engine_services.h"
#include "core/program_state.h"
#include "settings/ui/settings_assistant.h"
#include "settings/ui/settings_dialog.h"
#include "shell/availability.h"
#include "shell/ui/help_hooks.h"
#include "shell/ui/html_widget.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace assistent_test {

TEST(KfgAssistentSeiten, TheHeaderNamesTreePageNextAndPrevious)
{
    // A first line of a page and the three names expected from it.
    struct Fall {
        const char *zeile;
        const char *seite, *next, *prev;
    };
    // The rows cover blanks around the comment, an empty tree page, a quoted name that keeps its
    // comma ("Start,9"), a fourth field that is ignored and an empty comment. A line without
    // comment marks is taken whole as the page name.
    const Fall faelle[] = {
        {"<!--Programmstart,Benutzeroberflaeche,Allgemeines-->", "Programmstart",
         "Benutzeroberflaeche", "Allgemeines"},
        {"  <!-- ,Start3,Start1 -->", "", "Start3", "Start1"},
        {"<!--Transfer,\"Start,9\",Start7,weiter-->", "Transfer", "Start,9", "Start7"},
        {"<!---->", "", "", ""},
        {"<p>ohne Kopf</p>", "<p>ohne Kopf</p>", "", ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.zeile);
        const TKfgAssistentKopf k = KfgAssistentKopfLesen(QString::fromUtf8(f.zeile));
        EXPECT_EQ(k.Seite, QString::fromUtf8(f.seite));
        EXPECT_EQ(k.Next, QString::fromUtf8(f.next));
        EXPECT_EQ(k.Prev, QString::fromUtf8(f.prev));
    }
    // The second line lacks the closing tags: each tag is replaced by itself, not as a pair.
    QStringList z = {QStringLiteral("<h1>Titel</h1><h3>Teil</h3>"), QStringLiteral("<h1>a<h1>b")};
    KfgAssistentZeilenAnpassen(z);
    EXPECT_EQ(z[0], QStringLiteral("<font size=+1><b>Titel</b></font><p><b>Teil</b><br>"));
    EXPECT_EQ(z[1], QStringLiteral("<font size=+1><b>a<font size=+1><b>b"));
}

TEST(KfgAssistentSeiten, EveryNodeHasItsPageName)
{
    // The number matters for ntDarstellEinzel, where it picks the display element. Transfer names
    // lie 27 above their display counterparts: 1 and 28 are NormalerText, 3 and 30 Verweiskuerzel,
    // 20 and 47 Stichwoerter2. The rows 21, 27 and 55 have no page and must give an empty name.
    const std::tuple<TNodeTyp, int32_t, const char *> faelle[] = {
        {ntProgrammstart, 0, "Programmstart"},
        {ntVerweisauswertungTxt, 0, "VerweisauswertungTxt"},
        {ntLiedSchrift5, 0, "LiedSchrift5"},
        {ntOnline, 0, "Online"},
        {ntDarstellEinzel, 0, "DarstellEinzel"},
        {ntDarstellEinzel, 1, "DarstellNormalerText"},
        {ntDarstellEinzel, 3, "DarstellVerweiskuerzel"},
        {ntDarstellEinzel, 20, "DarstellStichwoerter2"},
        {ntDarstellEinzel, 21, ""},
        {ntDarstellEinzel, 24, "DarstellHintergrundMarkiert"},
        {ntDarstellEinzel, 26, "DarstellRechterBalken"},
        {ntDarstellEinzel, 27, ""},
        {ntDarstellEinzel, 28, "TransferNormalerText"},
        {ntDarstellEinzel, 30, "TransferVerweiskuerzel"},
        {ntDarstellEinzel, 47, "TransferStichwoerter2"},
        {ntDarstellEinzel, 48, "DiagrammBalkenAT"},
        {ntDarstellEinzel, 52, "DiagrammBeschriftung"},
        {ntDarstellEinzel, 53, "DiagrammHintergrund"},
        {ntDarstellEinzel, 54, "InfoVerweiseSchrift"},
        {ntDarstellEinzel, 55, ""},
    };
    // Type and number are added to the message, since the rows carry no name of their own.
    for (const auto &[typ, farbe, name] : faelle)
        EXPECT_EQ(NodeTypAsString(typ, farbe), QString::fromUtf8(name)) << int(typ) << " " << farbe;
}

// The program data holds the pages the test writes; nothing else.
class KfgAssistent : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        kfg = std::make_unique<TKnfData>(dir.path());
        // GlobalState gets a plain pointer while the fixture keeps the ownership; TearDown
        // therefore sets it to null before kfg is destroyed.
        GlobalState.SetKfg(kfg.get());
        alterLeser = GlobalTvzDataLesen;
        // Replaces the reader of the program data. For an unknown name the stream stays untouched,
        // which is how a test makes a page missing. The map is looked up on each call, so pages
        // may be added or removed later.
        GlobalTvzDataLesen = [this](const QString &Name, QByteArray &Stream) {
            const auto it = daten.find(Name);
            if (it != daten.end())
                Stream = it->second.toUtf8();
        };
        alteFlags = GlobalVerfuegbar;
        // All flags are cleared before the chosen ones are set, so the tree does not depend on
        // what an earlier test left behind.
        GlobalVerfuegbar.fill(false);
        for (TVerfuegbar v : {vfgImmer, vfgDeutsch, vfgLied, vfgKfgAssi, vfgKfgVerw, vfgRhnfolge})
            GlobalVerfuegbar[v] = true;
        // The dialog gets null instead of a settings page for each node; these tests need only the
        // tree and the assistant's column.
        GlobalKfgSeiteErzeugen = [](TNodeTyp, QWidget *) -> TFrameKfgBasis * { return nullptr; };
        // Switches the assistant on for the dialog.
        kfg->SetBool(kbKfgAssistent, true);
        standard();
    }
    void TearDown() override
    {
        // Goes back to the real factory by name; the other two hooks return to the values saved in
        // SetUp.
        GlobalKfgSeiteErzeugen = ErzeugeKfgSeite;
        GlobalVerfuegbar = alteFlags;
        GlobalTvzDataLesen = alterLeser;
        GlobalState.SetKfg(nullptr);
    }
    void seite(const QString &Name, const QString &Kopf)
    {
        // The first line is the header with tree page, next and previous page. The heading repeats
        // the name, so a test can tell from the viewer's text which page is shown.
        daten[QStringLiteral("KfgAssistent") + Name + QStringLiteral(".html")] =
            QStringLiteral("<!--") + Kopf + QStringLiteral("-->\r\n<h1>") + Name
            + QStringLiteral("</h1>\r\nText\r\n");
    }
    // The empty header leaves next and previous empty, so both paging buttons are off on this
    // page.
    void standard() { seite(QStringLiteral("Standard"), QString()); }
    // A chain of pages, each naming itself as its tree page.
    void kette(const QStringList &Namen)
    {
        // For the names A, B, C the headers become "A,B,", "B,C,A" and "C,,B": the first page has
        // no previous one and the last no next one.
        for (int i = 0; i < Namen.size(); ++i)
            seite(Namen[i], Namen[i] + QLatin1Char(',') + (i + 1 < Namen.size() ? Namen[i + 1] : QString())
                                + QLatin1Char(',') + (i > 0 ? Namen[i - 1] : QString()));
    }
    std::unique_ptr<TKonfigurationDlg> oeffnen()
    {
        auto d = std::make_unique<TKonfigurationDlg>();
        // The dialog gets the fixture's settings before it is shown. Pending events run before the
        // return, so a test finds the first page loaded and a node selected.
        d->XKfg = kfg.get();
        d->show();
        processPendingEvents();
        return d;
    }
    static QString auswahl(const TKonfigurationDlg &d)
    {
        // Without a selected node the text is empty, which differs from every label the tests
        // expect.
        QTreeWidgetItem *i = d.cxTreeView1->currentItem();
        return i ? i->text(0) : QString();
    }
    static QTreeWidgetItem *node(const TKonfigurationDlg &d, const QString &Bez)
    {
        // Recursive, because a node may lie below another one. Null means that the tree does not
        // offer the node.
        const QList<QTreeWidgetItem *> l =
            d.cxTreeView1->findItems(Bez, Qt::MatchExactly | Qt::MatchRecursive);
        return l.isEmpty() ? nullptr : l.first();
    }

    // Declared before kfg and so destroyed after it: the folder goes only when the settings object
    // is gone.
    QTemporaryDir dir;
    std::unique_ptr<TKnfData> kfg;
    // File name and full text of each page, as seite enters them.
    std::map<QString, QString> daten;
    std::function<void(const QString &, QByteArray &)> alterLeser;
    TVerfuegbarTabelle alteFlags{};
};

TEST_F(KfgAssistent, AMissingPageShowsTheStandardPageAndMovesNothing)
{
    // The frame is used here without the dialog, so the reports can be caught directly.
    TFrameKfgAssistent f;
    std::vector<std::pair<QString, bool>> meldungen;
    f.OnKfgAssistentChanged = [&](const QString &s, bool r) { meldungen.emplace_back(s, r); };
    seite(QStringLiteral("Programmstart"), QStringLiteral("Programmstart,Benutzeroberflaeche,Allgemeines"));
    f.LadeSeite(QStringLiteral("Programmstart"), true);
    ASSERT_EQ(meldungen.size(), 1u);
    // The flag given to LadeSeite comes back as the second value of the report.
    EXPECT_EQ(meldungen[0], std::make_pair(QStringLiteral("Programmstart"), true));
    EXPECT_TRUE(f.BitBtnWeiter->isEnabled());
    EXPECT_TRUE(f.BitBtnZurueck->isEnabled());
    EXPECT_TRUE(f.HTMLViewer1->toPlainText().contains(QStringLiteral("Programmstart")));
    // A page that is nowhere, and a name that would leave the folders.
    for (const char *n : {"Fehlt", "../Programmstart"}) {
        f.LadeSeite(QString::fromUtf8(n), false);
        // Still the one report from before: the standard page must not move the tree.
        EXPECT_EQ(meldungen.size(), 1u) << n;
        // AktSeite keeps the name that was asked for, although the standard page is shown.
        EXPECT_EQ(f.AktSeite, QString::fromUtf8(n));
        EXPECT_FALSE(f.BitBtnWeiter->isEnabled());
        EXPECT_FALSE(f.BitBtnZurueck->isEnabled());
        EXPECT_TRUE(f.HTMLViewer1->toPlainText().contains(QStringLiteral("Standard")));
    }
    // Without even the standard page the column still says so.
    daten.clear();
    // Now the standard page is missing as well, so a text of the program itself has to appear.
    f.LadeSeite(QStringLiteral("Fehlt"), false);
    EXPECT_TRUE(f.HTMLViewer1->toPlainText().contains(QStringLiteral("Keine Erklärungsseite verfügbar")));
}

TEST_F(KfgAssistent, TheTenthIntroductionPageAndTheEndButtonFinishTheIntroduction)
{
    seite(QStringLiteral("Start9"), QStringLiteral("Transfer,Start10,Start8"));
    seite(QStringLiteral("Start10"), QStringLiteral("Programmstart,Programmstart,Start9"));
    TFrameKfgAssistent f;
    QStringList meldungen;
    f.OnKfgAssistentChanged = [&](const QString &s, bool) { meldungen << s; };
    f.LadeSeite(QStringLiteral("Start9"), false);
    // Start9 is still part of the introduction; only showing Start10 sets the flag.
    EXPECT_FALSE(kfg->GetBool(kbKfgAssistentFertig));
    f.BitBtnWeiter->click();
    EXPECT_EQ(f.AktSeite, QStringLiteral("Start10"));
    EXPECT_TRUE(kfg->GetBool(kbKfgAssistentFertig));
    f.BitBtnZurueck->click();
    EXPECT_EQ(f.AktSeite, QStringLiteral("Start9"));
    // Taken back, so that the flag checked below can come only from the end button.
    kfg->SetBool(kbKfgAssistentFertig, false);
    f.cxButtonBeenden->click();
    EXPECT_TRUE(kfg->GetBool(kbKfgAssistentFertig));
    // One report for each step: Start9 names Transfer, Start10 Programmstart, Start9 again
    // Transfer, and the end button sends "<ende>" in place of a page name.
    EXPECT_EQ(meldungen, (QStringList{"Transfer", "Programmstart", "Transfer", "<ende>"}));
    // A link to another page shows it; a double click shows the page again.
    f.HTMLViewer1HotSpotClick(QStringLiteral("Start10"));
    EXPECT_EQ(f.AktSeite, QStringLiteral("Start10"));
    f.HTMLViewer1MouseDouble();
    // Four reports from before, one for the link and one for the double click.
    EXPECT_EQ(meldungen.size(), 6);
}

TEST_F(KfgAssistent, TheFirstOpeningStartsTheIntroductionWithoutMovingTheTree)
{
    // Start1 and Start2 name no tree page, while Start3 and Start4 do; the test needs both kinds.
    seite(QStringLiteral("Start1"), QStringLiteral(",Start2,"));
    seite(QStringLiteral("Start2"), QStringLiteral(",Start3,Start1"));
    seite(QStringLiteral("Start3"), QStringLiteral("Programmstart,Start4,Start2"));
    seite(QStringLiteral("Start4"), QStringLiteral("Benutzeroberflaeche,Start5,Start3"));
    auto d = oeffnen();
    EXPECT_EQ(d->width(), 970);
    EXPECT_EQ(d->FrameKfgAssistent->AktSeite, QStringLiteral("Start1"));
    // Start1 names no node, so opening leaves the selection on the first one.
    EXPECT_EQ(auswahl(*d), QStringLiteral("Nach Programmstart"));
    // A page that explains no settings page moves on from the selected node.
    d->FrameKfgAssistent->BitBtnWeiter->click();
    EXPECT_EQ(d->FrameKfgAssistent->AktSeite, QStringLiteral("Start2"));
    EXPECT_EQ(auswahl(*d), QStringLiteral("Benutzeroberfläche"));
    d->FrameKfgAssistent->BitBtnWeiter->click();
    // Start3 names Programmstart, so the tree goes back to that node instead of one further.
    EXPECT_EQ(auswahl(*d), QStringLiteral("Nach Programmstart"));
    d->FrameKfgAssistent->BitBtnWeiter->click();
    EXPECT_EQ(auswahl(*d), QStringLiteral("Benutzeroberfläche"));
    // Until the introduction is over the column does not follow the tree.
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("Online")));
    // The finished flag is not set yet, so selecting a node by hand leaves the page alone.
    EXPECT_EQ(d->FrameKfgAssistent->AktSeite, QStringLiteral("Start4"));
}

TEST_F(KfgAssistent, PagingPastASongFontThatIsNotOfferedGoesToTheNextOneAndBack)
{
    // With the introduction finished, the column follows the selected node.
    kfg->SetBool(kbKfgAssistentFertig, true);
    kette({QStringLiteral("LiedSchrift3"), QStringLiteral("LiedSchrift4"), QStringLiteral("LiedSchrift5"),
           QStringLiteral("LiedSchrift6"), QStringLiteral("LiedSchrift7")});
    auto d = oeffnen();
    // No loaded work offers "Nummer" and "Copyright".
    ASSERT_EQ(node(*d, QStringLiteral("Nummer")), nullptr);
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("Titel")));
    EXPECT_EQ(d->FrameKfgAssistent->AktSeite, QStringLiteral("LiedSchrift4"));
    // The next page of LiedSchrift4 is LiedSchrift5, which has a page but no node. The same click
    // therefore goes on along the chain to LiedSchrift6.
    d->FrameKfgAssistent->BitBtnWeiter->click();
    EXPECT_EQ(auswahl(*d), QStringLiteral("Autoren"));
    EXPECT_EQ(d->FrameKfgAssistent->AktSeite, QStringLiteral("LiedSchrift6"));
    // The way back skips LiedSchrift5 in the same manner and ends at LiedSchrift4.
    d->FrameKfgAssistent->BitBtnZurueck->click();
    EXPECT_EQ(auswahl(*d), QStringLiteral("Titel"));
    EXPECT_EQ(d->FrameKfgAssistent->AktSeite, QStringLiteral("LiedSchrift4"));
    // Once finished, the column explains every node the user selects.
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("Umbruch")));
    // No such page was written, so this also shows that AktSeite takes the node's name even when
    // the page is missing.
    EXPECT_EQ(d->FrameKfgAssistent->AktSeite, QStringLiteral("LiedUmbruch"));
}

TEST_F(KfgAssistent, APageInThePersonalFolderReplacesTheDeliveredOne)
{
    const QString persoenlich = dir.filePath(QStringLiteral("Eigene"));
    QDir().mkpath(persoenlich);
    // The program's folder storage is moved aside for a new one that knows the personal folder,
    // and moved back at the end.
    std::unique_ptr<TFolderStorage> alt = std::move(GlobalState.F);
    GlobalState.F = std::make_unique<TFolderStorage>();
    GlobalState.F->SetFolder(vt5Personal, persoenlich);
    // The two versions differ in their next page, "Geliefert" against "Eigene", so sNext tells
    // which one was read.
    seite(QStringLiteral("Programmstart"), QStringLiteral("Programmstart,Geliefert,"));
    QFile eigen(persoenlich + QStringLiteral("/KfgAssistentProgrammstart.html"));
    ASSERT_TRUE(eigen.open(QIODevice::WriteOnly));
    eigen.write("<!--Programmstart,Eigene,-->\r\n<p>Meine Seite</p>\r\n");
    // Closing writes the buffered text to disk, so it must come before the page is loaded.
    eigen.close();
    TFrameKfgAssistent f;
    f.LadeSeite(QStringLiteral("Programmstart"), false);
    EXPECT_EQ(f.sNext, QStringLiteral("Eigene"));
    EXPECT_TRUE(f.HTMLViewer1->toPlainText().contains(QStringLiteral("Meine Seite")));
    GlobalState.F = std::move(alt);
}

// --- the help link, through the main window ---------------------------------------------

class KfgAssistentImProgramm : public textfenster::TextFenster {
protected:
    void TearDown() override
    {
        // The handler refers to a list local to the test, so it is dropped before the program is
        // taken down.
        GlobalHilfeAufrufenTitel = nullptr;
        textfenster::TextFenster::TearDown();
    }
};

TEST_F(KfgAssistentImProgramm, ALinkWithADollarOpensTheHelpTopic)
{
    ini(mitWerk());
    starten();
    QStringList themen;
    GlobalHilfeAufrufenTitel = [&themen](const QString &t) {
        themen << t;
        return true;
    };
    TFrameKfgAssistent f;
    // Set by hand without loading a page, so the last check can show that the link did not change
    // it.
    f.AktSeite = QStringLiteral("Start10");
    f.HTMLViewer1->setHtml(QStringLiteral("<a href=\"$H:Vorführungen\">Vorführungen</a>"));
    // The signal is sent directly instead of by a mouse click. The topic has to arrive without
    // "$H:" and with its umlaut intact after the way through QUrl.
    Q_EMIT f.HTMLViewer1->anchorClicked(QUrl(QStringLiteral("$H:Vorführungen")));
    EXPECT_EQ(themen, QStringList{QStringLiteral("Vorführungen")});
    EXPECT_EQ(f.AktSeite, QStringLiteral("Start10"));
}

} // namespace assistent_test
