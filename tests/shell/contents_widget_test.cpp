// The contents side widget: structure lines into the tree and back, the
// children of an edition, and a node opened into each target.

#include "tests/shell/help_recording.h"
#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/edition_choice.h"
#include "shell/ui/main_form_logic.h"

#include <QDockWidget>
#include <QMenu>

using namespace textfenster;

namespace {

class Inhalt : public TextFenster {
protected:
    TWidgetInhalt *inhalt(TVollMainForm &mf)
    {
        return dynamic_cast<TWidgetInhalt *>(mf.MFD->NebenfensterInhalt);
    }
    static QStringList beschriftungen(QTreeWidgetItem *Eltern)
    {
        QStringList r;
        for (int i = 0; i < Eltern->childCount(); ++i)
            r << Eltern->child(i)->text(0);
        return r;
    }
    void ausfuehren(TWidgetInhalt &w, const char *befehl)
    {
        TVeskAction *a = w.Befehl(QString::fromLatin1(befehl));
        ASSERT_NE(a, nullptr) << befehl;
        ASSERT_TRUE(a->OnExecute) << befehl;
        a->OnExecute(a);
        processPendingEvents();
    }
};

} // namespace

TEST_F(Inhalt, TheWidgetSitsInItsPanelAndLinesGoIntoTheTreeAndBack)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetInhalt *w = inhalt(mf);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(mf.DockPanel(QStringLiteral("dxDockPanelInhalt"))->widget(), w);
    EXPECT_EQ(w->WgFormname(), QStringLiteral("TInhaltForm"));
    EXPECT_EQ(w->WgActiveContainerTyp(), actInhalt);
    const int32_t nr = GlobalBibHandler->BibNrAnhandUebers(1);
    // A group with a comma and a quote in its name, the edition twice.
    const QStringList zeilen = {QStringLiteral("0,K,1,\"Meine, \"\"liebsten\"\" Texte\""),
                                QStringLiteral("1,T,%1").arg(nr),
                                QStringLiteral("0,K,0,\"Leer\""),
                                QStringLiteral("1,T,99999"),
                                QStringLiteral("0,T,%1").arg(nr),
                                QStringLiteral("kaputt")};
    w->SetLines(zeilen);
    ASSERT_EQ(w->VST2->topLevelItemCount(), 3);
    QTreeWidgetItem *g = w->VST2->topLevelItem(0);
    EXPECT_EQ(g->text(0), QStringLiteral("Meine, \"liebsten\" Texte"));
    EXPECT_TRUE(g->isExpanded());
    EXPECT_EQ(beschriftungen(g), QStringList{GlobalBibHandler->HoleName(1)});
    EXPECT_EQ(TWidgetInhalt::Daten(g)->Typ, ihKategorie);
    EXPECT_EQ(TWidgetInhalt::Daten(g->child(0))->Typ, ihTextausgabe);
    // An edition that is not loaded is not shown but keeps its place in the lines.
    EXPECT_TRUE(g->child(0)->text(0) == GlobalBibHandler->HoleName(1));
    EXPECT_TRUE(w->VST2->topLevelItem(1)->child(0)->isHidden());
    EXPECT_EQ(w->GetLines(), QStringList({zeilen[0], zeilen[1], zeilen[2], zeilen[3], zeilen[4]}));

    // A loaded edition that no line names comes at the end of the top level.
    w->SetLines({QStringLiteral("0,K,0,\"Gruppe\"")});
    ASSERT_EQ(w->VST2->topLevelItemCount(), 2);
    EXPECT_EQ(w->GetLines(),
              QStringList({QStringLiteral("0,K,0,\"Gruppe\""), QStringLiteral("0,T,%1").arg(nr)}));
}

TEST_F(Inhalt, AnEditionExpandsIntoItsBooksAndANodeOpensInEachTarget)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetInhalt *w = inhalt(mf);
    ASSERT_NE(w, nullptr);
    w->SetLines({});
    ASSERT_EQ(w->VST2->topLevelItemCount(), 1);
    QTreeWidgetItem *werk = w->VST2->topLevelItem(0);
    werk->setExpanded(true);
    processPendingEvents();
    ASSERT_GE(werk->childCount(), 1);
    QTreeWidgetItem *buch = werk->child(werk->childCount() - 1);
    EXPECT_EQ(TWidgetInhalt::Daten(buch)->Typ, ihBuch);
    EXPECT_EQ(TWidgetInhalt::Daten(buch)->Stelle.B, 53);

    // The passage of the book in a new text display, in the current one and in the side window.
    w->VST2->setCurrentItem(buch);
    ASSERT_TRUE(anzeigen(mf).isEmpty());
    ausfuehren(*w, "AcZZielNeuAnz");
    ASSERT_EQ(anzeigen(mf).size(), 1);
    TWidgetTextanzeige *neu = anzeigen(mf).first();
    const IErgebnisPtr erg = neu->TextAnzeige->AO->ErgSL;
    ASSERT_NE(erg, nullptr);
    EXPECT_TRUE(erg->GetQuelle().startsWith(QStringLiteral("#Stelle(")));
    EXPECT_TRUE(erg->GetQuelle().endsWith(QLatin1Char(')')));
    EXPECT_EQ(gezeigteStellen(*neu).first().B, 53);
    ausfuehren(*w, "AcZZielAktAnz");
    EXPECT_EQ(anzeigen(mf).size(), 1);
    mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
    GlobalKfgObjekt->SetBool(kbWlNebenfText, true);
    mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
    mf.MF->ToolWindowNebenfensterVisibleChanged();
    auto *neben = dynamic_cast<TWidgetTextanzeige *>(mf.MFD->NebenfensterAnzeige);
    ASSERT_NE(neben, nullptr);
    ausfuehren(*w, "AcZZielNeben");
    EXPECT_EQ(anzeigen(mf).size(), 1);
    EXPECT_EQ(gezeigteStellen(*neben).first().B, 53);
    // The default target decides where Enter opens a node.
    ausfuehren(*w, "AcZZielDefNeuAnz");
    EXPECT_EQ(w->GetZielDefault(), 2);
    ausfuehren(*w, "AcZInhaltEnter");
    EXPECT_EQ(anzeigen(mf).size(), 2);
    // Enter on an edition expands it instead of opening it.
    werk->setExpanded(false);
    w->VST2->setCurrentItem(werk);
    ausfuehren(*w, "AcZInhaltEnter");
    EXPECT_TRUE(werk->isExpanded());
    EXPECT_EQ(anzeigen(mf).size(), 2);
    // The once-command opens the whole work.
    ausfuehren(*w, "AcZZielNeuAnz");
    ASSERT_EQ(anzeigen(mf).size(), 3);
    EXPECT_EQ(gezeigteStellen(*anzeigen(mf).last()).first().K, 1);
}

TEST_F(Inhalt, GroupsAreMadeRenamedAndDeletedAndEveryChangeIsStored)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetInhalt *w = inhalt(mf);
    ASSERT_NE(w, nullptr);
    const int32_t nr = GlobalBibHandler->BibNrAnhandUebers(1);
    w->SetLines({QStringLiteral("0,K,1,\"A\""), QStringLiteral("1,T,%1").arg(nr)});
    int aenderungen = 0;
    auto gespeichert = w->GetOnChanged();
    ASSERT_TRUE(gespeichert);
    w->SetOnChanged([&] {
        ++aenderungen;
        gespeichert();
    });
    ausfuehren(*w, "AcZTextgruppeNeu");
    EXPECT_EQ(aenderungen, 1);
    ASSERT_EQ(w->VST2->topLevelItemCount(), 2);
    EXPECT_EQ(w->VST2->topLevelItem(1)->text(0), QStringLiteral("Neue Textgruppe"));
    QTreeWidgetItem *werk = w->VST2->topLevelItem(0)->child(0);
    // Deleting a group moves its editions to the end of the top level.
    dialoge->Antworten = {mrYes};
    w->VST2->setCurrentItem(w->VST2->topLevelItem(0));
    ausfuehren(*w, "AcZInhaltLoeschen");
    EXPECT_EQ(aenderungen, 2);
    ASSERT_EQ(w->VST2->topLevelItemCount(), 2);
    EXPECT_EQ(w->VST2->topLevelItem(1), werk);
    EXPECT_EQ(w->GetLines(), QStringList({QStringLiteral("0,K,0,\"Neue Textgruppe\""),
                                          QStringLiteral("0,T,%1").arg(nr)}));
    // The structure is in section "Inhalt-Struktur" and comes back at the next set-up.
    mf.MF->NebenfensterInhaltUndTaAuswahlSetzen();
    EXPECT_EQ(w->GetLines(), QStringList({QStringLiteral("0,K,0,\"Neue Textgruppe\""),
                                          QStringLiteral("0,T,%1").arg(nr)}));
}

// Storing the settings keeps the structure as it stands, a group opened or
// closed by the user included.
TEST_F(Inhalt, StoringTheSettingsKeepsWhichGroupsAreOpen)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetInhalt *w = inhalt(mf);
    ASSERT_NE(w, nullptr);
    const int32_t nr = GlobalBibHandler->BibNrAnhandUebers(1);
    for (const bool offen : {false, true}) {
        SCOPED_TRACE(offen);
        // Two groups: a single one is always shown open.
        w->SetLines({QStringLiteral("0,K,%1,\"A\"").arg(offen ? 0 : 1),
                     QStringLiteral("1,T,%1").arg(nr), QStringLiteral("0,K,0,\"B\"")});
        ASSERT_GE(w->VST2->topLevelItemCount(), 1);
        w->VST2->topLevelItem(0)->setExpanded(offen);
        ASSERT_TRUE(GlobalFensterKomm->FkEinstellungenSpeichern());
        w->SetLines({});
        mf.MF->NebenfensterInhaltUndTaAuswahlSetzen();
        const QStringList zeilen = w->GetLines();
        ASSERT_FALSE(zeilen.isEmpty());
        EXPECT_EQ(zeilen.first(), QStringLiteral("0,K,%1,\"A\"").arg(offen ? 1 : 0));
    }
}

TEST_F(Inhalt, GroupingsOfWorksNotLoadedAreKeptAndComeBackWithTheWork)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetInhalt *w = inhalt(mf);
    ASSERT_NE(w, nullptr);
    const int32_t nr = GlobalBibHandler->BibNrAnhandUebers(1);
    // A work of the group is missing now (a medium not inserted, an update running).
    const QStringList zeilen = {QStringLiteral("0,K,1,\"Urtext\""), QStringLiteral("1,T,99998"),
                                QStringLiteral("1,T,%1").arg(nr), QStringLiteral("0,T,99999")};
    w->SetLines(zeilen);
    ASSERT_EQ(w->VST2->topLevelItemCount(), 2);
    QTreeWidgetItem *g = w->VST2->topLevelItem(0);
    ASSERT_EQ(g->childCount(), 2);
    EXPECT_TRUE(g->child(0)->isHidden());
    EXPECT_FALSE(g->child(1)->isHidden());
    // The one visible edition at the top is still the last one that can not be deleted.
    w->VST2->setCurrentItem(g->child(1));
    // A change by the user stores the missing works' lines with the rest.
    TVeskAction *neu = w->Befehl(QStringLiteral("AcZTextgruppeNeu"));
    neu->OnExecute(neu);
    processPendingEvents();
    const QStringList gespeichert = w->GetLines();
    EXPECT_EQ(gespeichert.mid(0, 4), zeilen);
    // The stored structure, read again as at the next start, still holds them:
    // a work that is loaded again finds its group.
    mf.MF->NebenfensterInhaltUndTaAuswahlSetzen();
    EXPECT_EQ(w->GetLines(), gespeichert);
    // The edition choice shows only what is loaded.
    ASSERT_NE(TextauswahlCombo(), nullptr);
    EXPECT_FALSE(GlobalTaAuswahlMgr->TextausgabenStringList.contains(QStringLiteral("1,T,99998")));
    // The same lines with the work loaded put it into its group.
    QStringList mitWerk2 = zeilen;
    mitWerk2[1] = QStringLiteral("1,T,%1").arg(nr);
    w->SetLines(mitWerk2);
    EXPECT_FALSE(w->VST2->topLevelItem(0)->child(0)->isHidden());
    EXPECT_EQ(w->VST2->topLevelItem(0)->child(0)->text(0), GlobalBibHandler->HoleName(1));
}

TEST_F(Inhalt, NodesAreDraggedByTheRulesAndCopiedWithCtrl)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetInhalt *w = inhalt(mf);
    ASSERT_NE(w, nullptr);
    const int32_t nr = GlobalBibHandler->BibNrAnhandUebers(1);
    w->SetLines({QStringLiteral("0,K,0,\"A\""), QStringLiteral("0,K,0,\"B\""),
                 QStringLiteral("0,T,%1").arg(nr)});
    int aenderungen = 0;
    w->SetOnChanged([&] { ++aenderungen; });
    QTreeWidgetItem *a = w->VST2->topLevelItem(0);
    QTreeWidgetItem *b = w->VST2->topLevelItem(1);
    QTreeWidgetItem *werk = w->VST2->topLevelItem(2);
    using M = TAblageModus;
    struct Fall {
        QTreeWidgetItem *quelle;
        QTreeWidgetItem *ziel;
        M modus;
        bool erlaubt;
    };
    const Fall faelle[] = {
        {a, b, M::alsKind, false}, // a group is never dropped on a node
        {a, b, M::dahinter, true}, {a, werk, M::davor, true}, {werk, a, M::alsKind, true},
        {werk, a, M::davor, true}, {a, a, M::davor, false},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(TWidgetInhalt::AblageErlaubt(f.quelle, f.ziel, f.modus), f.erlaubt)
            << f.quelle->text(0).toStdString() << " " << int(f.modus);
    // An edition dropped on a group becomes its last child and the group opens.
    ASSERT_TRUE(w->Ablegen({werk}, a, M::alsKind, false));
    EXPECT_EQ(aenderungen, 1);
    EXPECT_EQ(werk->parent(), a);
    EXPECT_TRUE(a->isExpanded());
    // A book of the edition is no drag source and no target for an edition.
    werk->setExpanded(true);
    processPendingEvents();
    ASSERT_GT(werk->childCount(), 0);
    QTreeWidgetItem *buch = werk->child(0);
    EXPECT_FALSE(buch->flags() & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(TWidgetInhalt::AblageErlaubt(buch, b, M::alsKind));
    EXPECT_FALSE(w->Ablegen({werk}, buch, M::davor, false));
    // Ctrl copies: the edition is then in both groups.
    ASSERT_TRUE(w->Ablegen({werk}, b, M::alsKind, true));
    EXPECT_EQ(w->GetLines(),
              QStringList({QStringLiteral("0,K,1,\"A\""), QStringLiteral("1,T,%1").arg(nr),
                           QStringLiteral("0,K,1,\"B\""), QStringLiteral("1,T,%1").arg(nr)}));
    // A group moved below another.
    ASSERT_TRUE(w->Ablegen({a}, b, M::dahinter, false));
    EXPECT_EQ(w->VST2->topLevelItem(0), b);
    EXPECT_EQ(w->VST2->topLevelItem(1), a);
    EXPECT_EQ(aenderungen, 3);
}

TEST_F(Inhalt, ThePopupHoldsTheWidgetsCommands)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetInhalt *w = inhalt(mf);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->dxBarPopupMenuWgInhalt, nullptr);
    QStringList namen;
    for (QAction *a : w->dxBarPopupMenuWgInhalt->actions())
        namen << a->objectName();
    for (const char *n : {"AcZTextgruppeNeu", "AcZTextgruppeUmbenennen", "AcZInhaltLoeschen",
                          "AcZZielNeuAnz", "AcZZielDefNeuAnz"})
        EXPECT_TRUE(namen.contains(QString::fromLatin1(n))) << n;
    // A right click picks the node under the mouse.
    w->SetLines({});
    w->VST2->setCurrentItem(nullptr);
    const QRect r = w->VST2->visualItemRect(w->VST2->topLevelItem(0));
    GlobalVerfuegbar[vfgEinbind] = false;
    w->PopupZeigen(r.center());
    EXPECT_EQ(w->VST2->currentItem(), w->VST2->topLevelItem(0));
    EXPECT_FALSE(w->dxBarPopupMenuWgInhalt->isVisible());
}

TEST_F(Inhalt, ABookOpensIntoEveryTarget)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetInhalt *w = inhalt(mf);
    ASSERT_NE(w, nullptr);
    QStringList hinweise;
    GlobalNochNichtVerfuegbarHook = [&](const QString &was) { hinweise << was; };
    GlobalKfgObjekt->SetBool(kbWlNebenfText, true);
    mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
    mf.MF->ToolWindowNebenfensterVisibleChanged();
    auto *neben = dynamic_cast<TWidgetTextanzeige *>(mf.MFD->NebenfensterAnzeige);
    ASSERT_NE(neben, nullptr);
    w->SetLines({});
    QTreeWidgetItem *werk = w->VST2->topLevelItem(0);
    werk->setExpanded(true);
    processPendingEvents();
    QTreeWidgetItem *buch = werk->child(werk->childCount() - 1);
    ASSERT_EQ(TWidgetInhalt::Daten(buch)->Typ, ihBuch);
    w->VST2->setCurrentItem(buch);
    struct Fall {
        const char *befehl;
        int anzeigen;  // text displays open afterwards
        int hinweise;  // notices of subsystems still to come
    };
    const Fall faelle[] = {
        {"AcZZielAktAnz", 1, 0}, // no display yet: a new one
        {"AcZZielAktAnz", 1, 0}, {"AcZZielNeuAnz", 2, 0}, {"AcZZielListe", 3, 0},
        {"AcZZielNeben", 3, 0},  {"AcZZielAktTxt", 3, 1}, {"AcZZielNeuTxt", 3, 2},
    };
    for (const Fall &f : faelle) {
        ausfuehren(*w, f.befehl);
        EXPECT_EQ(anzeigen(mf).size(), f.anzeigen) << f.befehl;
        EXPECT_EQ(hinweise.size(), f.hinweise) << f.befehl;
        ASSERT_FALSE(anzeigen(mf).isEmpty());
        EXPECT_EQ(gezeigteStellen(*anzeigen(mf).last()).first().B, 53) << f.befehl;
    }
    EXPECT_EQ(gezeigteStellen(*neben).first().B, 53);
    GlobalNochNichtVerfuegbarHook = nullptr;
}

// The context-help command asks the program help for the widget's context.
TEST_F(Inhalt, TheContextHelpCommandAsksForTheWidgetsHelpContext)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetInhalt *w = inhalt(mf);
    ASSERT_NE(w, nullptr);
    auto hilfe = std::make_shared<HilfeAufzeichnung>();
    const std::shared_ptr<IHelpManager> vorher = GlobalHelpManager;
    GlobalHelpManager = hilfe;
    w->HelpContext = 12345;
    ausfuehren(*w, "AcZInhaltKontexthilfe");
    GlobalHelpManager = vorher;
    ASSERT_EQ(hilfe->aufrufe.size(), 1u);
    EXPECT_EQ(hilfe->aufrufe[0].kind, kHilfeKontext);
    EXPECT_EQ(hilfe->aufrufe[0].kontext, 12345);
}
