// The main window's settings commands open their dialogs: the template
// assignment, the language choice, and the choice of editions for a
// parallel display.

#include "tests/shell/text_window_fixture.h"

#include "shell/ui/language_dialog.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/parallel_display_dialog.h"
#include "shell/ui/template_assignment_dialog.h"
#include "textengine/lists/verse_list.h"

#include "platform/ui/ribbon.h"
#include "shell/ui/component_pack_texts.h"

#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QPushButton>

using namespace textfenster;

namespace einstellungsdialoge {

// The dialogs are reached through global function hooks. Each test puts its own function there,
// which inspects or operates the dialog without a modal loop that would wait for a user.
class Einstellungsdialoge : public TextFenster {
protected:
    // The hooks outlive a test, while the functions put there hold references to its local
    // variables. They are reset before the base class tears down, so no later call can reach a
    // dead variable.
    void TearDown() override
    {
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalParallelanzeigeDialog = ParallelanzeigeDialog;
        TextFenster::TearDown();
    }
};

TEST_F(Einstellungsdialoge, TheTemplateAssignmentCommandEditsTheSettings)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ASSERT_TRUE(GlobalKfgObjekt);
    // Cleared first, so that the true value checked at the end shows that the command changed the
    // settings.
    GlobalKfgObjekt->KfgChanged = false;
    QStringList gelistet;
    GlobalDialogAusfuehren = [&gelistet](QDialog &d) {
        auto *v = dynamic_cast<TVorlagenZuordnungDlg *>(&d);
        if (!v)
            return int(QDialog::Rejected);
        // Read before anything is added, so the list holds just what the dialog opened with.
        for (int i = 0; i < v->ListBox->count(); ++i)
            gelistet << v->ListBox->item(i)->text();
        // Takes the place of the choice of works: it picks every work on offer and reports the
        // choice as confirmed.
        v->TextausgabenWaehlen = [](QWidget *, const TZuordnungsWerke &w, std::vector<int32_t> &l) {
            for (const TZuordnungsWerk &z : w)
                l.push_back(z.BibNr);
            return true;
        };
        v->BitBtnHinzufuegen->click();
        v->BitBtnOk->click();
        // The dialog was never executed, so the code that the OK click left in it is handed back
        // as exec() would do.
        return v->result();
    };
    TVeskAction *a = mf.aclMain->Find(QStringLiteral("AcEVorlagenzuordnung"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->OnExecute);
    a->OnExecute(a);
    ASSERT_FALSE(gelistet.isEmpty());
    EXPECT_EQ(gelistet.first(), QStringLiteral("<<< Standard >>>"));
    EXPECT_TRUE(GlobalKfgObjekt->KfgChanged);
    EXPECT_GE(GlobalKfgObjekt->VorlagenZuordnung->SucheBibNr(57), 1);
}

TEST_F(Einstellungsdialoge, TheLanguageCommandOpensTheLanguageChoice)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    QString titel;
    GlobalDialogAusfuehren = [&titel](QDialog &d) {
        // Noted before the type is tested, so the title is recorded whichever dialog opens.
        titel = d.windowTitle();
        return dynamic_cast<TSpracheDlg *>(&d) ? int(QDialog::Rejected) : -1;
    };
    TVeskAction *a = mf.aclMain->Find(QStringLiteral("AcESprache"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->OnExecute);
    a->OnExecute(a);
    EXPECT_EQ(titel, QStringLiteral("Sprache"));
}

TEST_F(Einstellungsdialoge, TheParallelDisplayReturnsTheChosenSlotsAndStoresTheColumns)
{
    ini(mitWerk());
    starten();
    ASSERT_TRUE(GlobalBibHandler);
    ASSERT_GE(GlobalBibHandler->AnzBib(), 1);
    TParallelanzeigeAuswahl gezeigt;
    int startTab = -1;
    // Answers in place of the dialog: it keeps what was offered and confirms a single window with
    // work 57. The four comparison slots are {1, 0, 0, 0}, so only the first has a work chosen.
    GlobalParallelanzeigeDialog = [&](QWidget *, int tab, const TParallelanzeigeAuswahl &a,
                                      TParallelanzeigeDialogResult &r) {
        gezeigt = a;
        startTab = tab;
        r.ok = true;
        r.Typ = einzelfenster;
        r.Einzel = {57};
        r.VergleichErg = {1, 0, 0, 0};
    };
    // The stored value comes back as the tab the dialog starts on, here 1.
    GlobalKfgObjekt->SetInt(kiVergleichWahl, 1);
    TOperatorenStellenListe liste;
    const std::vector<uint8_t> werke = GlobalFensterKomm->FkParallelanzeige(liste);
    EXPECT_EQ(startTab, 1);
    ASSERT_GE(gezeigt[0].BibList.size(), 1);
    // There is one caption more than there are works, so a chosen index is one ahead of the list:
    // slot value 1 means BibList.at(0), and 0 means no work.
    EXPECT_EQ(gezeigt[0].Captions.size(), gezeigt[0].BibList.size() + 1);
    EXPECT_EQ(gezeigt[0].Index, 0);
    ASSERT_EQ(werke.size(), 1u);
    // The result holds the handler's own index of a work, not its number, so 57 has to be looked
    // up before comparing.
    EXPECT_EQ(werke[0], GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(57));
    // The settings store work numbers, not slot values: the 1 in the first slot becomes the number
    // at position 0, and the 0 in the second stays 0.
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiVergleichBibel1), gezeigt[0].BibList.at(0));
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiVergleichBibel2), 0);
    // A cancelled choice opens nothing.
    GlobalParallelanzeigeDialog = [](QWidget *, int, const TParallelanzeigeAuswahl &,
                                     TParallelanzeigeDialogResult &r) { r.ok = false; };
    EXPECT_TRUE(GlobalFensterKomm->FkParallelanzeige(liste).empty());
}

TEST_F(Einstellungsdialoge, TheParallelDisplayLeavesOutWorksWithTheNssFont)
{
    ini(mitWerk());
    starten();
    ASSERT_TRUE(GlobalBibHandler);
    const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(57);
    ASSERT_NE(u, 0);
    TBibDesc *desc = GlobalBibHandler->GetBibel(u)->GetDesc();
    ASSERT_NE(desc, nullptr);
    TParallelanzeigeAuswahl gezeigt;
    GlobalParallelanzeigeDialog = [&](QWidget *, int, const TParallelanzeigeAuswahl &a,
                                      TParallelanzeigeDialogResult &r) {
        gezeigt = a;
        r.ok = false;
    };
    TOperatorenStellenListe liste;
    GlobalFensterKomm->FkParallelanzeige(liste);
    // The check without the flag: work 57 is offered here, so its absence below is due to the flag
    // alone.
    EXPECT_TRUE(gezeigt[0].BibList.contains(57));
    // The descriptor belongs to the shared table: the flag goes again afterwards.
    const TTextausgabenIstSet vorher = desc->Ist;
    desc->Ist.Einschliessen(tisFontNSS);
    // Emptied so that the checks below cannot pass or fail on the lists of the first call.
    gezeigt = {};
    GlobalFensterKomm->FkParallelanzeige(liste);
    desc->Ist = vorher;
    EXPECT_FALSE(gezeigt[0].BibList.contains(57));
    // The caption has to go together with the work, or every index after it would point to the
    // wrong one.
    EXPECT_EQ(gezeigt[0].Captions.size(), gezeigt[0].BibList.size() + 1);
}

} // namespace einstellungsdialoge

namespace einstellungsdialoge {

TEST_F(Einstellungsdialoge, TheRibbonsMenuMinimisesItInGerman)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ASSERT_FALSE(mf.dxRibbon->isMinimized());
    QMenu *m = MenuebandMenue(*mf.dxRibbon);
    ASSERT_EQ(m->actions().size(), 1);
    QAction *a = m->actions().first();
    EXPECT_EQ(a->text(), QStringLiteral("Menüband minimieren"));
    a->trigger();
    EXPECT_TRUE(mf.dxRibbon->isMinimized());
    // The menu is handed over to the caller, who has to delete it.
    delete m;
    // With this policy Qt shows no menu itself but emits customContextMenuRequested, which lets
    // the ribbon's own menu be opened from the tab bar.
    EXPECT_EQ(mf.dxRibbon->findChild<QTabBar *>()->contextMenuPolicy(), Qt::CustomContextMenu);
}

} // namespace einstellungsdialoge
