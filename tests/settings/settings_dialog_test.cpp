// The settings dialog: which nodes the tree holds for each group and the
// availability, which page it reopens, pages made once per type, automatic
// and explicit apply, cancel back to the opening state, the song group, the
// help of the pages, the assistant column, and the main window's commands
// that open it.

#include "tests/shell/help_recording.h"
#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "core/engine_services.h"
#include "core/program_state.h"
#include "core/vocabulary/program_texts.h"
#include "settings/ui/settings_assistant.h"
#include "settings/ui/settings_dialog.h"
#include "settings/ui/settings_pages_misc_frames.h"
#include "shell/availability.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/settings_dialog_hook.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <map>

namespace einstellungsdialog_test {

// A page with one check box bound to "Vollbild" (and to the note size of a
// song layout), counting what the dialog asks of it.
class TTestSeite : public TFrameKfgBasis {
public:
    TTestSeite(TNodeTyp Typ, QWidget *Owner) : TFrameKfgBasis(Owner), typ(Typ)
    {
        // The dialog adds an underscore and the number of the node type to this name, so a page of
        // type 15 is later found as FrameTest_15.
        setObjectName(QStringLiteral("FrameTest"));
        Box = new QCheckBox(this);
        // The signal is clicked and not toggled: setChecked during loading sends no clicked, so
        // showing a node never counts as a change by the user.
        QObject::connect(Box, &QCheckBox::clicked, this, [this] { Change(Box); });
    }
    void SetzeDaten(TKfgFrameData Daten) override
    {
        TFrameKfgBasis::SetzeDaten(Daten);
        // Counts loads, not pages. One page that serves two nodes of the same type reaches 2.
        ++geladen;
        // The settings win when both pointers are set; the note size is read only when Kfg is
        // null, as in the dialog for a single piece.
        if (Daten.Kfg)
            Box->setChecked(Daten.Kfg->GetBool(kbVollbild));
        else if (Daten.Dimensions)
            Box->setChecked(Daten.Dimensions->Notengroesse == 99);
    }
    void Uebernehmen(TKfgFrameData Daten) override
    {
        // Counted before anything is written, so a test can tell that the dialog did not ask for
        // an apply at all from one that wrote the same value again.
        ++uebernommen;
        if (Daten.Kfg)
            Daten.Kfg->SetBool(kbVollbild, Box->isChecked());
        // No else here, unlike in SetzeDaten: with both pointers set one apply writes the flag and
        // the note size. 99 means ticked; 1 or any other number loads as not ticked.
        if (Daten.Dimensions)
            Daten.Dimensions->Notengroesse = Box->isChecked() ? 99 : 1;
    }
    // A user's click on the box.
    void klicken() { Box->click(); }

    TNodeTyp typ;
    QCheckBox *Box;
    int geladen = 0;
    int uebernommen = 0;
};

// The tree as indented captions.
QStringList baum(QTreeWidget *t)
{
    // The iterator visits a parent before its children, so the list keeps the order seen on
    // screen. The depth is the number of parents climbed, with two spaces for each: "Textarten"
    // has one parent and becomes "  Textarten", "Titel" has two and gets four spaces.
    QStringList r;
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        int tiefe = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++tiefe;
        r << QString(tiefe * 2, QLatin1Char(' ')) + (*it)->text(0);
    }
    return r;
}

QString auswahl(const TKonfigurationDlg &d)
{
    // Without a current item the result is an empty string, which lets the tables of expected
    // captions use "" for no selection.
    QTreeWidgetItem *i = d.cxTreeView1->currentItem();
    return i ? i->text(0) : QString();
}

// Every test here runs on its own settings in a temporary folder and on global hooks replaced by
// SetUp. The hooks hold the fixture's this pointer or its objects, so whatever SetUp redirects,
// TearDown has to put back before the fixture is destroyed.
class Einstellungsdialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because Qt widgets can't be created before the application object exists.
        testApplication();
        ASSERT_TRUE(dir.isValid());
        kfg = std::make_unique<TKnfData>(dir.path());
        GlobalState.SetKfg(kfg.get());
        // The table is copied before it is cleared below; in the other order TearDown would bring
        // back a table with everything off.
        alteFlags = GlobalVerfuegbar;
        // All features go off first, so the expected trees depend only on the list that follows.
        // vfgKfgAssi is not in that list: the test of the assistant column turns it on itself.
        GlobalVerfuegbar.fill(false);
        for (TVerfuegbar v :
             {vfgImmer, vfgDeutsch, vfgKfgVerw, vfgRhnfolge, vfgKfgSymL, vfgKfgHebr, vfgSynopse,
              vfgKfgDErw, vfgKfgDiag, vfgHervor, vfgTransfer, vfgRecherche, vfgKarte, vfgKfgLay,
              vfgLied, vfgDe3, vfg9Lied, vfgKfgVerz, vfgStLstSrt})
            GlobalVerfuegbar[v] = true;
        // Replaces the program's page factory, so the tests see which types the dialog asks for
        // and can reach the pages. The dialog's widget owns each page; the list holds only
        // QPointers, which turn null when the page is deleted.
        GlobalKfgSeiteErzeugen = [this](TNodeTyp Typ, QWidget *Owner) -> TFrameKfgBasis * {
            auto *s = new TTestSeite(Typ, Owner);
            seiten.push_back(s);
            return s;
        };
        alteTasten = GlobalKfgBetaTastenGedrueckt;
        // The hook reads the member at each call, so a test can switch the held keys between two
        // dialogs without setting the hook again.
        GlobalKfgBetaTastenGedrueckt = [this] { return beta; };
        alterLeser = GlobalTvzDataLesen;
        // This reader leaves the buffer as it was given, so no test depends on a data file.
        GlobalTvzDataLesen = [](const QString &, QByteArray &) {};
        hilfe = std::make_shared<textfenster::HilfeAufzeichnung>();
        GlobalHelpManager = hilfe;
    }
    void TearDown() override
    {
        GlobalHelpManager.reset();
        GlobalTvzDataLesen = alterLeser;
        GlobalKfgSeiteErzeugen = ErzeugeKfgSeite;
        GlobalKfgBetaTastenGedrueckt = alteTasten;
        GlobalVerfuegbar = alteFlags;
        // The settings object is a member and dies after this method, so the global state must let
        // go of it here.
        GlobalState.SetKfg(nullptr);
    }
    // A dialog for the group, shown as the program shows it.
    std::unique_ptr<TKonfigurationDlg> oeffnen(TKonfigurationsDlgTyp Typ)
    {
        // The constructor takes no group, so the type and both data pointers have to be set before
        // show(); the tree read by the tests depends on them. Handling the pending events lets the
        // work queued by showing finish before the first check.
        auto d = std::make_unique<TKonfigurationDlg>();
        d->DlgTyp = Typ;
        d->XKfg = kfg.get();
        d->XLiedDimensions = &kfg->KfgLied.DaDimensions;
        d->show();
        processPendingEvents();
        return d;
    }
    TKfgNode *node(TKonfigurationDlg &d, const QString &Bez, int Nr = 1)
    {
        // The count goes down only on a matching caption, because && skips the decrement
        // otherwise. With Nr = 2, "Extra Stellenangabe" skips the node below Textarten and gives
        // the one below Export. With fewer matches the result is null.
        for (QTreeWidgetItemIterator it(d.cxTreeView1); *it; ++it)
            if ((*it)->text(0) == Bez && --Nr == 0)
                return dynamic_cast<TKfgNode *>(*it);
        return nullptr;
    }
    TTestSeite *seite(TNodeTyp Typ)
    {
        // Pages of dialogs that are already gone are null in the list and are skipped. The first
        // living page of the type is returned, or null when the dialog has not asked for one.
        for (const QPointer<TTestSeite> &s : seiten)
            if (s && s->typ == Typ)
                return s;
        return nullptr;
    }

    // Declared before kfg on purpose of order: members are destroyed in reverse, so the folder is
    // still there while the settings object is being destroyed.
    QTemporaryDir dir;
    std::unique_ptr<TKnfData> kfg;
    TVerfuegbarTabelle alteFlags{};
    std::vector<QPointer<TTestSeite>> seiten;
    bool beta = false;
    std::function<bool()> alteTasten;
    std::function<void(const QString &, QByteArray &)> alterLeser;
    std::shared_ptr<textfenster::HilfeAufzeichnung> hilfe;
};

TEST_F(Einstellungsdialog, TheTreeOfTheSettingsCommandHoldsEveryAvailablePageInOrder)
{
    // The general group with every flag from SetUp on gives the largest tree of these tests,
    // except for the beta page and the assistant.
    auto d = oeffnen(kdtKfg);
    // One comparison covers captions, order and depth, since the indentation is part of each
    // string. A new node has to be entered here at its exact place.
    const QStringList erwartet = {
        "Nach Programmstart", "Benutzeroberfläche", "Nebenfenster", "Stellenangabe/-liste",
        "Verweisauswertung-Optionen", "Verweisauswertung-Texte", "Textanzeige", "  Textarten",
        "    Extra Stellenangabe", "  Sonstiges", "    Hintergrund normal", "    Hintergrund Wort",
        "    Hintergrund markiert", "    linker Balken", "    rechter Balken", "  Hervorhebung",
        "Export", "  Extra Stellenangabe", "Auto-Recherche", "  Schrift", "Diagramm",
        "  Beschriftung", "  Balken AT", "  Balken NT", "  Spätschriften", "  Sonstiges",
        "  Hintergrund", "Liedbearbeitung", "  Allgemein", "  Vorlagen", "  Layout", "  Stimmen",
        "  Abstände", "  Umbruch", "  Textdarstellung/Schrift", "    Text - Strophen",
        "    Akkordsymbole", "    Zusatztexte", "    Titel", "    Autoren", "Kartenvorlagen",
        "Karteneinstellungen", "Synopse/Vergleichsfenster", "Online", "Hebräisch",
        "Druckeinstellungen", "Verzeichnisse", "  Textausgaben", "Sonstiges"};
    EXPECT_EQ(baum(d->cxTreeView1), erwartet);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Programmeinstellungen"));
    // The font nodes carry the entry they edit: kind 12 in the display and in exports.
    EXPECT_EQ(node(*d, QStringLiteral("Extra Stellenangabe"))->Data.FarbIndex, 12);
    // The second node of this caption belongs to Export and edits another entry than the one in
    // the display: 39 and not 12.
    EXPECT_EQ(node(*d, QStringLiteral("Extra Stellenangabe"), 2)->Data.FarbIndex, 39);
    // The lookup compares whole captions, so "Textdarstellung/Schrift" does not match and the node
    // below Auto-Recherche is found.
    EXPECT_EQ(node(*d, QStringLiteral("Schrift"))->Data.FarbIndex, 54);
    EXPECT_EQ(node(*d, QStringLiteral("Verweisauswertung-Texte"))->Data.Reihenfolge, 2);
}

TEST_F(Einstellungsdialog, GroupsAndAvailabilityDecideTheNodes)
{
    struct Fall {
        const char *name;
        TKonfigurationsDlgTyp typ;
        // Flags turned off for this case alone. They are set to true again afterwards, which is
        // right only for flags that SetUp turned on; a case with another flag would change the
        // cases after it.
        std::vector<TVerfuegbar> aus;
        QStringList baum;     // the whole tree, when given
        QStringList enthalten; // lines that must be in it
        QStringList fehlen;    // lines that must not
    };
    // A case gives either the whole tree or lines that must or must not occur. Lines are compared
    // with their indentation: in the case without German, "Sonstiges" forbids only the node at the
    // top, while "  Sonstiges" below another node is a different line.
    const std::vector<Fall> faelle = {
        {"online group", kdtOnline, {}, {"Online"}, {}, {}},
        {"song group",
         kdtLied,
         {},
         {"Liedbearbeitung", "  Vorlagen", "  Layout", "  Stimmen", "  Abstände", "  Umbruch",
          "  Textdarstellung/Schrift", "    Text - Strophen", "    Akkordsymbole", "    Zusatztexte",
          "    Titel", "    Autoren"},
         {},
         {}},
        {"without extended display",
         kdtKfg,
         {vfgKfgDErw},
         {},
         {"Textanzeige", "  Extra Stellenangabe", "  Hervorhebung"},
         {"  Textarten", "    Hintergrund normal", "    rechter Balken"}},
        {"without German, songs and maps",
         kdtKfg,
         {vfgDeutsch, vfgLied, vfgKarte, vfgStLstSrt},
         {},
         {"Nach Programmstart", "Stellenangabe", "Hebräisch", "Verzeichnisse"},
         {"Benutzeroberfläche", "Verweisauswertung-Optionen", "Verweisauswertung-Texte",
          "Auto-Recherche", "  Schrift", "Online", "Sonstiges", "Liedbearbeitung",
          "Kartenvorlagen", "Stellenangabe/-liste"}},
        // A child whose parent is missing stands at the top.
        {"folders without the pages", kdtKfg, {vfgKfgVerz}, {}, {}, {"Verzeichnisse", "  Textausgaben"}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The flags change before the dialog is made, because the tree is built from the table as
        // it is at opening.
        for (TVerfuegbar v : f.aus)
            GlobalVerfuegbar[v] = false;
        auto d = oeffnen(f.typ);
        const QStringList b = baum(d->cxTreeView1);
        if (!f.baum.isEmpty()) {
            EXPECT_EQ(b, f.baum);
        }
        for (const QString &z : f.enthalten)
            EXPECT_TRUE(b.contains(z)) << z.toStdString();
        for (const QString &z : f.fehlen)
            EXPECT_FALSE(b.contains(z)) << z.toStdString();
        // Put back inside the loop, so that the next case starts from the full set and not from
        // what this one removed.
        for (TVerfuegbar v : f.aus)
            GlobalVerfuegbar[v] = true;
    }
}

TEST_F(Einstellungsdialog, TheLastPageIsReopened)
{
    // letzte is the stored node type and farbe the stored entry number. Many nodes share one type,
    // so the second number picks the node: type 15 with entry 24 is "Hintergrund markiert".
    struct Fall {
        int32_t letzte;
        int32_t farbe;
        bool beta;
        const char *erwartet;
    };
    // Numbers that belong to no node type, 99 and -3, fall back to the first node, and so does 7
    // while the keys are not held. With the keys held the same 7 opens the beta page.
    const Fall faelle[] = {
        {33, 0, false, "Textdarstellung/Schrift"}, // a song font page
        {7, 0, false, "Nach Programmstart"},       // the beta page without Ctrl and Shift
        {7, 0, true, "Test"},
        {99, 0, false, "Nach Programmstart"},
        {-3, 0, false, "Nach Programmstart"},
        {15, 24, false, "Hintergrund markiert"},
        {42, 0, false, "Online"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.letzte);
        // Closing a dialog stores its own page in these two entries, so both are set again for
        // each case before the next dialog opens.
        kfg->SetInt(kiKfgLastOpen, f.letzte);
        kfg->SetInt(kiKfgLastOpen2, f.farbe);
        beta = f.beta;
        auto d = oeffnen(kdtKfg);
        EXPECT_EQ(auswahl(*d), QString::fromUtf8(f.erwartet));
        // The beta page comes last, only with both keys held.
        const QStringList b = baum(d->cxTreeView1);
        EXPECT_EQ(b.last() == QLatin1String("Test"), f.beta);
        d->reject();
    }
}

TEST_F(Einstellungsdialog, ALastPageThatIsGoneLeavesNoSelection)
{
    // Unlike 99 above, this is a valid type whose node is merely not available. The dialog then
    // does not fall back to the first node: nothing is selected and no page is made.
    kfg->SetInt(kiKfgLastOpen, ntKarteVorlagen);
    GlobalVerfuegbar[vfgKarte] = false;
    auto d = oeffnen(kdtKfg);
    EXPECT_EQ(d->cxTreeView1->currentItem(), nullptr);
    EXPECT_EQ(d->AktFrame, nullptr);
    // Help without a page is the dialog's own.
    d->BitBtnHilfe->click();
    ASSERT_EQ(hilfe->aufrufe.size(), 1u);
    EXPECT_EQ(hilfe->aufrufe.back().kontext, 12400);
}

TEST_F(Einstellungsdialog, EachGroupStartsAtItsNode)
{
    // The last entry expects no selection: the tree has no start node for the symbol group. The
    // general group is not listed, since it opens at the stored last page.
    const std::pair<TKonfigurationsDlgTyp, const char *> faelle[] = {
        {kdtDarst, "Textarten"},          {kdtLied, "Vorlagen"},
        {kdtReihen, "Verweisauswertung-Texte"}, {kdtHervor, "Hervorhebung"},
        {kdtKarte, "Kartenvorlagen"},     {kdtTransfer, "Export"},
        {kdtOnline, "Online"},            {kdtVerzText, "Textausgaben"},
        {kdtSymbole, ""},
    };
    for (const auto &[typ, erwartet] : faelle) {
        SCOPED_TRACE(erwartet);
        auto d = oeffnen(typ);
        EXPECT_EQ(auswahl(*d), QString::fromUtf8(erwartet));
        d->reject();
    }
    // The transfer group opens its node with every child.
    auto d = oeffnen(kdtTransfer);
    EXPECT_TRUE(node(*d, QStringLiteral("Export"))->isExpanded());
}

TEST_F(Einstellungsdialog, PagesAreMadeOncePerTypeAndLoadedForEveryNode)
{
    // Type and entry number together choose the node at opening; the type alone would fit every
    // single entry of the display and of exports.
    kfg->SetInt(kiKfgLastOpen, ntDarstellEinzel);
    kfg->SetInt(kiKfgLastOpen2, 22);
    auto d = oeffnen(kdtKfg);
    TTestSeite *s = seite(ntDarstellEinzel);
    ASSERT_NE(s, nullptr);
    // The name given by the page's constructor with the node type, 15, added by the dialog.
    EXPECT_EQ(s->objectName(), QStringLiteral("FrameTest_15"));
    EXPECT_EQ(s->XKfgFrameData.FarbIndex, 22);
    EXPECT_EQ(s->XKfgFrameData.Kfg, kfg.get());
    EXPECT_TRUE(s->isVisible());
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("rechter Balken")));
    // Same type, so the dialog must reuse the page object and only hand it new data. A second page
    // of this type would leave the tests and the user with two pages for one node kind.
    EXPECT_EQ(seite(ntDarstellEinzel), s);
    // One load came from opening at entry 22, the other from choosing entry 26. Reusing the page
    // must not skip the second load, or it would go on editing entry 22.
    EXPECT_EQ(s->geladen, 2);
    EXPECT_EQ(s->XKfgFrameData.FarbIndex, 26);
    EXPECT_EQ(d->AktFarbIndex, 26);
    // Another type gets its own page; the first hides.
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("Verweisauswertung-Texte")));
    TTestSeite *r = seite(ntVerweisauswertungTxt);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->XKfgFrameData.Reihenfolge, 2);
    EXPECT_FALSE(s->isVisible());
    // The song fonts tell their page which font it is.
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("Titel")));
    // The data and the page's own LiedSchriftANr must agree, here both 4 for "Titel".
    EXPECT_EQ(seite(ntLiedSchrift4)->XKfgFrameData.Nr, 4);
    EXPECT_EQ(seite(ntLiedSchrift4)->LiedSchriftANr, 4);
    // Help for the page of the node type.
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("Online")));
    d->BitBtnHilfe->click();
    // Checked first because back() on an empty vector is undefined.
    ASSERT_FALSE(hilfe->aufrufe.empty());
    EXPECT_EQ(hilfe->aufrufe.back().kontext, 12443);
}

TEST_F(Einstellungsdialog, AChangeAppliesAtOnceOnlyWhileAutomaticApplyIsTicked)
{
    int geaendert = 0;
    // Built by hand and not with oeffnen, since OnChanged has to be in place before the dialog is
    // shown.
    auto d = std::make_unique<TKonfigurationDlg>();
    d->XKfg = kfg.get();
    d->OnChanged = [&geaendert](TKonfigurationDlg *) { ++geaendert; };
    d->show();
    processPendingEvents();
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("Nach Programmstart")));
    TTestSeite *s = seite(ntProgrammstart);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(d->CheckBoxAutomatisch->isChecked());
    // The setting runs through these values: false at opening, true after this click, still true
    // after the second click with automatic apply off, and false again after the explicit apply.
    s->klicken();
    EXPECT_TRUE(kfg->GetBool(kbVollbild));
    EXPECT_EQ(geaendert, 1);
    EXPECT_TRUE(kfg->KfgChanged);

    d->CheckBoxAutomatisch->click();
    // Comparing with the count taken here proves that the click did not reach Uebernehmen at all;
    // the setting alone could look unchanged for other reasons.
    const int vorher = s->uebernommen;
    s->klicken();
    EXPECT_EQ(s->uebernommen, vorher);
    EXPECT_TRUE(kfg->GetBool(kbVollbild));
    // The box is unticked but the setting still true, so this apply is the first to carry the
    // click over, and it gives the second report through OnChanged.
    d->BitBtnUebernehmen->click();
    EXPECT_FALSE(kfg->GetBool(kbVollbild));
    EXPECT_EQ(geaendert, 2);
    // Back at the opening state the settings count as unchanged.
    EXPECT_FALSE(kfg->KfgChanged);
}

TEST_F(Einstellungsdialog, CancelRestoresTheOpeningStateButKeepsTheFinishedAssistant)
{
    // Values are set before opening, because the state that Cancel returns to is the one found
    // when the dialog opens.
    kfg->SetBool(kbVollbild, false);
    kfg->SetInt(kiHebraeischBreite, 50);
    kfg->SetBool(kbKfgAssistentFertig, false);
    kfg->SetInt(kiKfgLastOpen, 0);
    auto d = oeffnen(kdtKfg);
    TTestSeite *s = seite(ntProgrammstart);
    ASSERT_NE(s, nullptr);
    // Three clicks in all with automatic apply on: true, then false, then true, so the flag
    // differs from the opening state when Cancel comes.
    s->klicken();
    // An explicit apply must not move the point Cancel goes back to; otherwise the flag would stay
    // true at the end.
    d->BitBtnUebernehmen->click();
    // Changed directly, past every page. Getting 50 back shows that Cancel restores the settings
    // as a whole and not only what the visited pages hold.
    kfg->SetInt(kiHebraeischBreite, 70);
    s->klicken();
    s->klicken();
    EXPECT_TRUE(kfg->GetBool(kbVollbild));
    d->FrameKfgAssistent->cxButtonBeenden->click();
    EXPECT_TRUE(d->isVisible()); // ending the assistant applies, the dialog stays
    // Moves away from the first page, so that the last page kept after Cancel differs from the 0
    // stored before opening.
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("Hebräisch")));
    d->BitBtnAbbruch->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(kfg->GetBool(kbVollbild));
    EXPECT_EQ(kfg->GetInt(kiHebraeischBreite), 50);
    EXPECT_TRUE(kfg->GetBool(kbKfgAssistentFertig));
    EXPECT_EQ(kfg->GetInt(kiKfgLastOpen), int(ntHebraeisch));
    // This node has no entry number, so the second value is 0.
    EXPECT_EQ(kfg->GetInt(kiKfgLastOpen2), 0);
}

TEST_F(Einstellungsdialog, OkKeepsWhatWasChanged)
{
    kfg->SetBool(kbVollbild, false);
    auto d = oeffnen(kdtKfg);
    // With automatic apply off the click lives only in the page, and OK itself has to apply the
    // current page before it closes.
    d->CheckBoxAutomatisch->click();
    seite(ntProgrammstart)->klicken();
    EXPECT_FALSE(kfg->GetBool(kbVollbild));
    d->BitBtnOk->click();
    EXPECT_EQ(d->result(), int(QDialog::Accepted));
    EXPECT_TRUE(kfg->GetBool(kbVollbild));
}

TEST_F(Einstellungsdialog, ThePiecesLayoutIsAppliedEveryTimeAndRestoredOnCancel)
{
    // The dialog writes into this object through a pointer and the callback counts in a local
    // variable, so both are declared before the dialog and outlive it.
    TDimensions stueck;
    stueck.Notengroesse = 1;
    // The stored page is Layout, yet the song group opens at its own start node, "Vorlagen": the
    // last page counts only for the general group here.
    kfg->SetInt(kiKfgLastOpen, ntLiedLayout);
    int neuAufgebaut = 0;
    // XKfg stays unset. That is why the page gets a null Kfg and works on the piece's dimensions
    // alone.
    auto d = std::make_unique<TKonfigurationDlg>();
    d->DlgTyp = kdtLied;
    d->XLiedDimensions = &stueck;
    d->DlgTitelZusatz = QStringLiteral("EG 1");
    d->OnChanged = [&](TKonfigurationDlg *) { ++neuAufgebaut; };
    d->show();
    processPendingEvents();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Einstellungen für das aktuelle Stück EG 1"));
    EXPECT_EQ(auswahl(*d), QStringLiteral("Vorlagen"));
    d->cxTreeView1->setCurrentItem(node(*d, QStringLiteral("Layout")));
    TTestSeite *s = seite(ntLiedLayout);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->XKfgFrameData.Kfg, nullptr);
    EXPECT_EQ(s->XKfgFrameData.Dimensions, &stueck);
    s->klicken();
    EXPECT_EQ(stueck.Notengroesse, 99u);
    EXPECT_EQ(neuAufgebaut, 1);
    // Nothing changed since the click, but a piece is reported again on every apply, so the count
    // goes from 1 to 2.
    d->BitBtnUebernehmen->click();
    EXPECT_EQ(neuAufgebaut, 2);
    // Cancel copies the opening layout back into the caller's object, so the note size drops from
    // 99 to 1.
    d->reject();
    EXPECT_EQ(stueck.Notengroesse, 1u);
    // The last page is kept in the program's settings also for a piece.
    EXPECT_EQ(kfg->GetInt(kiKfgLastOpen), int(ntLiedLayout));
}

TEST_F(Einstellungsdialog, TheAssistantColumnWidensTheDialogAndTheToggleNarrowsItAgain)
{
    kfg->SetBool(kbKfgAssistent, true);
    kfg->SetBool(kbKfgAssistentFertig, true);
    GlobalVerfuegbar[vfgKfgAssi] = true;
    auto d = std::make_unique<TKonfigurationDlg>();
    d->XKfg = kfg.get();
    // The position is set before show(), so that the dialog can move itself while it widens.
    d->move(600, 100);
    d->show();
    processPendingEvents();
    // The column takes 400 pixels and grows to the left: 570 becomes 970 and x goes from 600 to
    // 200, so the right edge stays at 1170. Hiding the column reverses both numbers.
    EXPECT_EQ(d->width(), 970);
    EXPECT_EQ(d->x(), 200);
    EXPECT_TRUE(d->PanelAssistent->isVisible());
    EXPECT_TRUE(d->BtnAssistent->isVisible());
    d->BtnAssistent->click();
    EXPECT_FALSE(kfg->GetBool(kbKfgAssistent));
    EXPECT_EQ(d->width(), 570);
    EXPECT_EQ(d->x(), 600);
    EXPECT_FALSE(d->PanelAssistent->isVisible());
    // Without the feature the column and its button stay away.
    d.reset();
    // The setting asks for the column again, so the narrow width below can come only from the
    // missing feature.
    kfg->SetBool(kbKfgAssistent, true);
    GlobalVerfuegbar[vfgKfgAssi] = false;
    auto ohne = oeffnen(kdtKfg);
    EXPECT_EQ(ohne->width(), 570);
    EXPECT_FALSE(ohne->BtnAssistent->isVisible());
}

TEST_F(Einstellungsdialog, ATypeWithoutAPageShowsAnEmptyPageArea)
{
    // Replaces the factory of SetUp; TearDown puts in the program's own. A null page is a valid
    // answer: the node stays selected and AktTyp follows it, while AktFrame is null.
    GlobalKfgSeiteErzeugen = [](TNodeTyp, QWidget *) -> TFrameKfgBasis * { return nullptr; };
    kfg->SetInt(kiKfgLastOpen, ntSonstiges);
    auto d = oeffnen(kdtKfg);
    EXPECT_EQ(auswahl(*d), QStringLiteral("Sonstiges"));
    EXPECT_EQ(d->AktFrame, nullptr);
    EXPECT_EQ(d->AktTyp, ntSonstiges);
    // Apply and OK both ask the current page to write, so they have to cope with there being none.
    d->BitBtnUebernehmen->click();
    d->BitBtnOk->click();
    EXPECT_EQ(d->result(), int(QDialog::Accepted));
}

// --- through the main window ---------------------------------------------------------------

class EinstellungsdialogImProgramm : public textfenster::TextFenster {
protected:
    void SetUp() override
    {
        textfenster::TextFenster::SetUp();
        // The dialog is under test here, not the pages.
        GlobalKfgSeiteErzeugen = [](TNodeTyp, QWidget *) -> TFrameKfgBasis * { return nullptr; };
    }
    void TearDown() override
    {
        // The hooks set in the tests capture local variables by reference, and those are gone once
        // the test body ends. They are cleared before the base class takes the program down, so
        // nothing can call them during that.
        GlobalKfgSeiteErzeugen = ErzeugeKfgSeite;
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalKonfigurationsDialogZeigen = nullptr;
        GlobalNochNichtVerfuegbarHook = nullptr;
        textfenster::TextFenster::TearDown();
    }
};

TEST_F(EinstellungsdialogImProgramm, TheHighlightCommandOpensTheDialogOnTheProgramsSettings)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ASSERT_TRUE(GlobalKfgObjekt);
    // Connects the dialog to the main window's commands. Without it the command ends in the
    // notice, as the test further down shows.
    EinstellungsdialogAnmelden();
    QStringList hinweise;
    GlobalNochNichtVerfuegbarHook = [&hinweise](const QString &was) { hinweise << was; };
    // Set to true here and expected as false inside the dialog: opening it for the program's
    // settings has to lift the lock on the voices.
    GlobalKfgObjekt->KfgLied.DaDimensions.StimmenauswahlDeaktiviert = true;
    GlobalKfgObjekt->KfgData.Hervorhebungen[0].Bezeichnung = QStringLiteral("Alt");
    QString titel, gewaehlt;
    bool stimmenGesperrt = true;
    TKnfData *bearbeitet = nullptr;
    // Takes the place of exec(), which would wait for a user. It shows the dialog, copies out what
    // is checked later, presses OK and returns the result, so the command runs on as after a real
    // answer. Dialogs of another class are rejected.
    GlobalDialogAusfuehren = [&](QDialog &dlg) {
        auto *d = dynamic_cast<TKonfigurationDlg *>(&dlg);
        if (!d)
            return int(QDialog::Rejected);
        d->show();
        processPendingEvents();
        titel = d->windowTitle();
        gewaehlt = auswahl(*d);
        bearbeitet = d->XKfg;
        stimmenGesperrt = d->XLiedDimensions->StimmenauswahlDeaktiviert;
        // No page exists in this fixture, so the name is changed directly in the settings before
        // OK is pressed; the main window must pick it up afterwards.
        GlobalKfgObjekt->KfgData.Hervorhebungen[0].Bezeichnung = QStringLiteral("Neu");
        d->BitBtnOk->click();
        return d->result();
    };
    TVeskAction *a = mf.aclMain->Find(QStringLiteral("AcNhHervorhebung"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->OnExecute);
    a->OnExecute(a);
    EXPECT_TRUE(hinweise.isEmpty());
    EXPECT_EQ(titel, QStringLiteral("Programmeinstellungen"));
    EXPECT_EQ(bearbeitet, GlobalKfgObjekt.get());
    EXPECT_FALSE(stimmenGesperrt);
    // The start node exists only while highlighting is available, which depends on the started
    // program and is not forced here.
    if (GlobalVerfuegbar[vfgHervor]) {
        EXPECT_EQ(gewaehlt, QStringLiteral("Hervorhebung"));
    }
    // The highlight commands carry the new name.
    TVeskAction *anlegen = mf.aclMain->Find(QStringLiteral("AcNHAnlegen01"));
    ASSERT_NE(anlegen, nullptr);
    EXPECT_TRUE(anlegen->text().endsWith(QStringLiteral(": Neu"))) << anlegen->text().toStdString();
}

// The pages the program has: every node opens its page, and Abbruch brings
// every setting back.
TEST_F(EinstellungsdialogImProgramm, EveryNodeOpensWithTheProgramsPagesAndCancelRestores)
{
    ini(mitWerk());
    starten();
    ASSERT_TRUE(GlobalKfgObjekt);
    // This test needs the real pages, so it undoes the replacement made by SetUp before the dialog
    // opens.
    GlobalKfgSeiteErzeugen = ErzeugeKfgSeite;
    GlobalKfgObjekt->SetBool(kbKfgAssistent, false);
    TKfgData vorher;
    // Copies of the settings and of the song layout, taken before the dialog exists, since it
    // edits both in place.
    vorher.Copy(GlobalKfgObjekt->KfgData);
    const TDimensions liedVorher = GlobalKfgObjekt->KfgLied.DaDimensions;
    int besucht = 0;
    TKonfigurationDlg d;
    d.XKfg = GlobalKfgObjekt.get();
    d.XLiedDimensions = &GlobalKfgObjekt->KfgLied.DaDimensions;
    d.show();
    processPendingEvents();
    for (QTreeWidgetItemIterator it(d.cxTreeView1); *it; ++it) {
        SCOPED_TRACE((*it)->text(0).toStdString());
        d.cxTreeView1->setCurrentItem(*it);
        processPendingEvents();
        // A node without a page is passed over. The count makes sure at the end that the loop has
        // not simply passed over all of them.
        if (d.AktFrame) {
            ++besucht;
            EXPECT_TRUE(d.AktFrame->isVisible());
            EXPECT_TRUE(d.AktFrame->objectName().endsWith(QLatin1Char('_') + QString::number(d.AktTyp)));
        }
        // Each page writes back what its controls show. Should a control round or limit a value,
        // the settings change here, and Cancel has to undo that as well.
        d.BitBtnUebernehmen->click();
    }
    EXPECT_GT(besucht, 0);
    d.BitBtnAbbruch->click();
    processPendingEvents();
    // Only the last page is kept.
    GlobalKfgObjekt->SetInt(kiKfgLastOpen, vorher.Integers[kiKfgLastOpen]);
    // Cancel keeps the last page by design, so both entries are set back by hand; otherwise the
    // comparison would report this wanted difference.
    GlobalKfgObjekt->SetInt(kiKfgLastOpen2, vorher.Integers[kiKfgLastOpen2]);
    EXPECT_TRUE(GlobalKfgObjekt->KfgData.Check(vorher));
    EXPECT_TRUE(GlobalKfgObjekt->KfgData.Darstellung.SchriftenTA == vorher.Darstellung.SchriftenTA);
    EXPECT_TRUE(GlobalKfgObjekt->KfgLied.DaDimensions.DimensionGetAsString()
                == liedVorher.DimensionGetAsString());
}

TEST_F(EinstellungsdialogImProgramm, WithoutTheDialogTheCommandShowsTheNotice)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // Cleared after the start, so that the command finds no dialog to open whatever was connected
    // before.
    GlobalKonfigurationsDialogZeigen = nullptr;
    QStringList hinweise;
    GlobalNochNichtVerfuegbarHook = [&hinweise](const QString &was) { hinweise << was; };
    mf.MF->FkKonfigurationsDialog(kdtKfg);
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Der Einstellungsdialog")});
}

// The online page keeps the shop login only protected for the user, through
// the online services the registration connects.
TEST(EinstellungsdialogAnmeldung, TheLoginIsProtectedByTheOnlineServicesAndTheInputLineIsOffered)
{
    QTemporaryDir konfiguration;
    ASSERT_TRUE(konfiguration.isValid());
    const QByteArray vorher = qgetenv("XDG_CONFIG_HOME");
    // Points the configuration folder to a temporary one before the services are connected, so
    // that nothing the test stores ends up in the user's own settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(konfiguration.path()));
    EinstellungsdialogAnmelden();
    ASSERT_TRUE(GlobalLoginVerschluesseln);
    ASSERT_TRUE(GlobalLoginEntschluesseln);
    ASSERT_TRUE(GlobalVerzeichnisAuswaehlen);
    // The song window asks for another melody with the one-line input.
    EXPECT_TRUE(GlobalEingabeAbfrage);
    // The text must not hold the password in readable form, and decoding it must give both parts
    // back. The round trip matters, since the page stores only this text.
    const QString text = GlobalLoginVerschluesseln(QStringLiteral("nutzer"), QStringLiteral("geheim"));
    EXPECT_FALSE(text.contains(QStringLiteral("geheim")));
    QString name, passwort;
    GlobalLoginEntschluesseln(text, name, passwort);
    EXPECT_EQ(name, QStringLiteral("nutzer"));
    EXPECT_EQ(passwort, QStringLiteral("geheim"));
    // There is no fixture behind this test, so it clears the global hooks itself; left in place
    // they would reach into later tests.
    GlobalLoginVerschluesseln = nullptr;
    GlobalLoginEntschluesseln = nullptr;
    GlobalVerzeichnisAuswaehlen = nullptr;
    GlobalEingabeAbfrage = nullptr;
    GlobalKonfigurationsDialogZeigen = nullptr;
    // A null array means the variable was not set, which differs from set but empty, so the two
    // cases are restored in different ways.
    if (vorher.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", vorher);
}

} // namespace einstellungsdialog_test
