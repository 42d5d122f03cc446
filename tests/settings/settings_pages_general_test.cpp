// The general pages of the settings dialog, each made by the page factory,
// loaded from a configuration, changed as a user would and applied: start,
// user interface, side windows, references, the evaluation order, Hebrew,
// synopsis and auto-research.
#include "tests/settings/settings_pages_fixture.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/work_catalogue.h"
#include "settings/ui/settings_pages_general_frames.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <optional>

using namespace kfg_seiten_test;

namespace kfg_allgemein_test {

// Checks the general settings pages by running each the way a user would. A test sets the
// availability table, lets the fixture create, load and refresh one page, works its controls and
// applies it. The results are then read from the configuration, from the count of change reports
// and from the recorded window requests. The page looks at the availability table when it is
// refreshed, so a later change to the table needs another EnabledUndVisible. Pages that list works
// use a derived fixture, which adds a handler with a few minimal works and fills the evaluation
// orders of the configuration.
class AllgemeineSeiten : public KfgSeitenTest {};

// The radio button of a panel that stands for Nummer.
TTavRadioButton *knopf(TTavRadioPanel *Panel, int Nummer)
{
    // Only direct children are searched, so a button nested in a panel inside this one is not
    // taken for one of its own.
    for (auto *b : Panel->findChildren<TTavRadioButton *>(Qt::FindDirectChildrenOnly))
        if (b->Nummer == Nummer)
            return b;
    // Null when no button has the number. The callers click the result at once, so they must pass
    // a number the panel has.
    return nullptr;
}

TEST_F(AllgemeineSeiten, TheFactoryMakesThePageOfEachGeneralType)
{
    // The names are compared as text because className() gives the exact class, while a
    // dynamic_cast would also accept a derived one. This relies on each page class having its own
    // meta-object.
    const std::pair<TNodeTyp, const char *> faelle[] = {
        {ntProgrammstart, "TFrameKfgProgrammstart"},
        {ntStellenangabe, "TFrameKfgStellen"},
        {ntVerweisauswertungOpt, "TFrameKfgVerweise"},
        {ntVerweisauswertungTxt, "TFrameKfgReihenfolgenEinzel"},
        {ntBenutzeroberflaeche, "TFrameKfgOberflaeche"},
        {ntSymbolleisten, "TFrameKfgSymbolleisten"},
        {ntHebraeisch, "TFrameKfgHebraeisch"},
        {ntSynopse, "TFrameKfgSynopse"},
        {ntInfoVerweise, "TFrameKfgTextinfo"},
    };
    for (const auto &[typ, klasse] : faelle) {
        // The page is made without a parent, so this pointer owns it.
        std::unique_ptr<TFrameKfgBasis> s(ErzeugeKfgSeiteAllgemein(typ, nullptr));
        ASSERT_NE(s, nullptr) << klasse;
        EXPECT_STREQ(s->metaObject()->className(), klasse);
    }
    // Types of other pages must give null. ntNeu and ntOnline, for example, are answered by
    // ErzeugeKfgSeiteSonstige.
    for (TNodeTyp andere :
         {ntSchaltflaechen, ntNeu, ntTextanzeige, ntDarstellEinzel, ntLiedGesamt, ntOnline, ntNix})
        EXPECT_EQ(ErzeugeKfgSeiteAllgemein(andere, nullptr), nullptr) << int(andere);
}

TEST_F(AllgemeineSeiten, StartOptionsAreLoadedAndAppliedAndTheWindowOptionsExcludeEachOther)
{
    GlobalVerfuegbar[vfgKfgLage] = true;
    auto *s = oeffnen<TFrameKfgProgrammstart>(ntProgrammstart);
    ASSERT_NE(s, nullptr);
    // The defaults of a new settings file.
    EXPECT_TRUE(s->CheckBoxVollbild->isChecked());
    EXPECT_TRUE(s->CheckBoxPrgInfo->isChecked());
    EXPECT_TRUE(s->CheckBoxPruefen->isChecked());
    EXPECT_FALSE(s->CheckBoxAgendeDialog->isChecked());
    EXPECT_FALSE(s->CheckBoxLageSpeichern->isChecked());
    // isVisibleTo tells whether the panel would show if the page did. The page itself is not shown
    // in the test, so isVisible would be false in either case.
    EXPECT_TRUE(s->PanelLage->isVisibleTo(s));

    // Ticking this box clears CheckBoxVollbild, yet the click counts as one change, not two.
    s->CheckBoxLageSpeichern->click();
    EXPECT_TRUE(s->CheckBoxLageSpeichern->isChecked());
    EXPECT_FALSE(s->CheckBoxVollbild->isChecked());
    EXPECT_EQ(geaendert, 1);
    EXPECT_EQ(letzterSender, s);
    s->CheckBoxVollbild->click();
    EXPECT_TRUE(s->CheckBoxVollbild->isChecked());
    EXPECT_FALSE(s->CheckBoxLageSpeichern->isChecked());

    // Both boxes are flipped from their defaults: the first goes from true to false, the second
    // from false to true.
    s->CheckBoxPrgInfo->click();
    s->CheckBoxAgendeDialog->click();
    uebernehmen();
    EXPECT_TRUE(kfg->GetBool(kbVollbild));
    EXPECT_FALSE(kfg->GetBool(kbLageSpeichern));
    EXPECT_FALSE(kfg->GetBool(kbPrgInfo));
    EXPECT_TRUE(kfg->GetBool(kbAgendeDialog));
    EXPECT_TRUE(kfg->GetBool(kbStartAnzeige));

    // Both set in the file: loading keeps both until the page is refreshed.
    kfg->SetBool(kbLageSpeichern, true);
    s->SetzeDaten(daten);
    EXPECT_TRUE(s->CheckBoxLageSpeichern->isChecked());
    // The refresh enforces the exclusion, not SetzeDaten. With both boxes ticked,
    // CheckBoxLageSpeichern is the one that gives way.
    s->EnabledUndVisible();
    EXPECT_FALSE(s->CheckBoxLageSpeichern->isChecked());

    GlobalVerfuegbar[vfgKfgLage] = false;
    s->EnabledUndVisible();
    EXPECT_FALSE(s->PanelLage->isVisibleTo(s));
}

TEST_F(AllgemeineSeiten, ReferenceConventionAndSortingAreRadioNumbers)
{
    // Set before the page is opened, because oeffnen already refreshes the visibility.
    GlobalVerfuegbar[vfgStLstSrt] = false;
    auto *s = oeffnen<TFrameKfgStellen>(ntStellenangabe);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->PanelSortierung->isVisibleTo(s));
    EXPECT_EQ(s->PanelKonvention->ItemIndex(), 0);
    EXPECT_EQ(s->PanelSortEingabe->ItemIndex(), 0);

    // The Nummer of the button is the stored value: button 2 of the convention becomes 2, and
    // button 1 of a sort panel becomes true.
    knopf(s->PanelKonvention, 2)->click();
    knopf(s->PanelSortEingabe, 1)->click();
    // Going to 1 and back to 0 ends where it began but still reports twice, so with the two clicks
    // above the count is 4.
    knopf(s->PanelSortDatei, 1)->click();
    knopf(s->PanelSortDatei, 0)->click();
    EXPECT_EQ(geaendert, 4);
    // The sort options are written although their panel is hidden at this moment.
    uebernehmen();
    EXPECT_EQ(kfg->GetInt(kiKonvention), 2);
    EXPECT_TRUE(kfg->GetBool(kbSortStLstEingabe));
    EXPECT_FALSE(kfg->GetBool(kbSortStLstVerweis));
    EXPECT_FALSE(kfg->GetBool(kbSortStLstDatei));

    GlobalVerfuegbar[vfgStLstSrt] = true;
    s->SetzeDaten(daten);
    s->EnabledUndVisible();
    EXPECT_TRUE(s->PanelSortierung->isVisibleTo(s));
    EXPECT_EQ(s->PanelSortEingabe->ItemIndex(), 1);
    EXPECT_EQ(s->PanelKonvention->ItemIndex(), 2);
}

TEST_F(AllgemeineSeiten, SideWindowOnlyWithoutClickFollowsTheMouseHand)
{
    GlobalVerfuegbar[vfgEMausHnd] = true;
    GlobalVerfuegbar[vfgNfText] = true;
    GlobalVerfuegbar[vfgAutoVerw] = false;
    GlobalVerfuegbar[vfgZiel] = true;
    auto *s = oeffnen<TFrameKfgVerweise>(ntVerweisauswertungOpt);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->CheckBoxMaushand->isChecked());
    EXPECT_TRUE(s->CheckBoxNebenfBeiMaushand->isEnabled());
    EXPECT_FALSE(s->PanelAutoverweise->isVisibleTo(s));
    EXPECT_TRUE(s->GroupBoxDoppelklick->isVisibleTo(s));
    // The stored truth value appears as a radio number: true is 1, and clicking button 0 below
    // stores false.
    EXPECT_EQ(s->PanelStrgDoppelklick->ItemIndex(), 1);

    s->CheckBoxMaushand->click();
    EXPECT_FALSE(s->CheckBoxNebenfBeiMaushand->isEnabled());
    EXPECT_EQ(geaendert, 1);
    // The other options take effect on Apply, without a change report.
    s->CheckBoxAutoverweise->click();
    knopf(s->PanelStrgDoppelklick, 0)->click();
    EXPECT_EQ(geaendert, 1);
    uebernehmen();
    EXPECT_FALSE(kfg->GetBool(kbMaushand));
    EXPECT_FALSE(kfg->GetBool(kbAutoverweise));
    EXPECT_FALSE(kfg->GetBool(kbStrgDoppelklick));

    // There are two separate rules for this box: the mouse hand option only enables or disables
    // it, while the availability of the side window text hides it.
    GlobalVerfuegbar[vfgNfText] = false;
    s->EnabledUndVisible();
    EXPECT_TRUE(s->CheckBoxMaushand->isVisibleTo(s));
    EXPECT_FALSE(s->CheckBoxNebenfBeiMaushand->isVisibleTo(s));
}

TEST_F(AllgemeineSeiten, UserInterfaceWritesSkinAndSymbolSetBackAsTheyWere)
{
    GlobalVerfuegbar[vfgKfgAssi] = false;
    kfg->SetString(ksSkin, QStringLiteral("Eine unbekannte Oberfläche"));
    kfg->SetInt(kiSymbolDesign, 1);
    auto *s = oeffnen<TFrameKfgOberflaeche>(ntBenutzeroberflaeche);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->CheckBoxKfgAssistent->isVisibleTo(s));
    EXPECT_FALSE(s->ComboBoxSkin->isVisibleTo(s));
    s->CheckBoxTxAusKurz->click();
    s->CheckBoxChildVollbild->click();
    EXPECT_EQ(geaendert, 2);
    // Both settings are changed after loading, so the old values found after Apply can only be
    // those the page kept from SetzeDaten.
    kfg->SetString(ksSkin, QString());
    kfg->SetInt(kiSymbolDesign, 0);
    uebernehmen();
    EXPECT_TRUE(kfg->GetBool(kbTxAusKurz));
    EXPECT_TRUE(kfg->GetBool(kbChildVollbild));
    // The hidden box keeps its loaded value, so Apply does not clear the option.
    EXPECT_TRUE(kfg->GetBool(kbKfgAssistent));
    EXPECT_EQ(kfg->GetString(ksSkin), QStringLiteral("Eine unbekannte Oberfläche"));
    EXPECT_EQ(kfg->GetInt(kiSymbolDesign), 1);
}

TEST_F(AllgemeineSeiten, SideWindowBoxesFollowTheirAvailability)
{
    GlobalVerfuegbar[vfgFavVlauf] = true;
    GlobalVerfuegbar[vfgKarte] = false;
    auto *s = oeffnen<TFrameKfgSymbolleisten>(ntSymbolleisten);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->CheckBoxInhalt->isVisibleTo(s));
    EXPECT_TRUE(s->CheckBoxVerlauf->isVisibleTo(s));
    EXPECT_FALSE(s->CheckBoxKarte->isVisibleTo(s));
    EXPECT_FALSE(s->CheckBoxGrafik->isChecked());
    // A hidden box is loaded like the others. Its tick must be right, because Apply writes it back
    // as well.
    EXPECT_TRUE(s->CheckBoxKarte->isChecked());
    s->CheckBoxGrafik->click();
    s->CheckBoxInhalt->click();
    uebernehmen();
    EXPECT_TRUE(kfg->GetBool(kbWlNebenfGrafik));
    EXPECT_FALSE(kfg->GetBool(kbWlNebenfInhalt));
    EXPECT_TRUE(kfg->GetBool(kbWlNebenfKarte));
}

TEST_F(AllgemeineSeiten, HebrewWidthIsASpinEdit)
{
    auto *s = oeffnen<TFrameKfgHebraeisch>(ntHebraeisch);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SpinEditBreite->value(), 50);
    // oeffnen attaches the change callback last, so filling the controls is not counted.
    EXPECT_EQ(geaendert, 0);
    // The spin box cuts 120 down to its maximum of 99 and reports the change once.
    s->SpinEditBreite->setValue(120);
    EXPECT_EQ(s->SpinEditBreite->value(), 99);
    EXPECT_EQ(geaendert, 1);
    uebernehmen();
    EXPECT_EQ(kfg->GetInt(kiHebraeischBreite), 99);
}

TEST_F(AllgemeineSeiten, AutoResearchOptionsAndItsFontReset)
{
    auto *s = oeffnen<TFrameKfgTextinfo>(ntInfoVerweise);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->CheckBoxTextinfo->isChecked());
    EXPECT_TRUE(s->CheckBoxTextinfoStrg->isEnabled());
    EXPECT_EQ(s->PanelAnzeigeKomp->ItemIndex(), 2);
    EXPECT_EQ(s->SpinEditGroesse->value(), -1);
    s->CheckBoxTextinfo->click();
    EXPECT_FALSE(s->CheckBoxTextinfoStrg->isEnabled());
    knopf(s->PanelAnzeigeKomp, 0)->click();
    EXPECT_EQ(geaendert, 2);
    uebernehmen();
    EXPECT_FALSE(kfg->GetBool(kbTextinfo));
    EXPECT_EQ(kfg->GetInt(kiRechercheAnzeigeKomp), 0);
    EXPECT_EQ(kfg->GetInt(kiRechercheGroesse), -1);

    auto &tab = kfg->KfgData.Darstellung.SchriftenTA;
    // This must be a copy: a reference would follow the changed colour below and the comparison
    // would prove nothing.
    const TSchriftTA vorgabe54 = tab[54];
    tab[54].Farbe = 0x123456;
    // The neighbouring entry is changed too, to show that the reset touches entry 54 and leaves
    // entry 53 alone.
    tab[53].Farbe = 0x654321;
    // The reset writes straight into the font table without Apply, asks the main window once to
    // refresh the display fonts and counts as the third change.
    s->ButtonStandardwerte->click();
    EXPECT_EQ(tab[54], vorgabe54);
    EXPECT_EQ(tab[53].Farbe, 0x654321u);
    EXPECT_EQ(komm->AnzeigeFonts, 1);
    EXPECT_EQ(geaendert, 3);
}

// --- Synopsis and evaluation order over loaded works ---------------------------------------

// A work that only answers who it is; every passage is there, so it counts
// as holding New Testament text.
class TNurNameWerk : public TBibel {
public:
    bool StelleOK(const TStelle &) override { return true; }
};

// Adds works to the base fixture. The catalogue supplies the descriptions, laden puts a work into
// the handler, and ordnung fills one evaluation order, which the pages then read.
class WerkSeiten : public AllgemeineSeiten {
protected:
    void SetUp() override
    {
        // The base comes first because it creates the configuration, and the handler is given the
        // address of the orders inside it.
        AllgemeineSeiten::SetUp();
        handler.XReihenfolgen = &kfg->KfgData.Reihenfolgen;
        GlobalBibHandler = &handler;
        // Descriptions are counted from 1. The first four are taken that have a positive number,
        // both names, and are found again under their own number. The last condition drops an
        // entry whose number leads to a different description.
        for (int i = 1; i <= GlobalDescHandler->DescAnzahl() && katalog.size() < 4; ++i) {
            const TBibDesc *d = GlobalDescHandler->HoleBibDesc(i);
            if (d && d->BibNr > 0 && !d->LName.isEmpty() && !d->Kompname.isEmpty()
                && GlobalDescHandler->HoleBibDescAnhandBibNr(d->BibNr) == d)
                katalog.push_back(d);
        }
        // Three works can be loaded and the fourth is left as one that is known but not loaded.
        ASSERT_EQ(katalog.size(), 4u);
    }
    void TearDown() override
    {
        // Cleared before the base ends the configuration that the handler points into.
        GlobalBibHandler = nullptr;
        AllgemeineSeiten::TearDown();
    }
    // Loads the catalogue's work n with extra feature flags.
    void laden(size_t n, std::initializer_list<int> Flags = {})
    {
        // A copy, so that the extra flags do not reach the shared catalogue and later tests.
        auto d = std::make_unique<TBibDesc>(*katalog[n]);
        for (int f : Flags)
            d->Ist.Einschliessen(f);
        auto w = std::make_unique<TNurNameWerk>();
        w->BibNr = d->BibNr;
        // The work holds a plain pointer. Moving the descriptor into eigene below changes its
        // owner but not its address, so the pointer stays valid.
        w->FDesc = d.get();
        eigene.push_back(std::move(d));
        handler.AddOne(std::move(w));
    }
    void ordnung(int Nr, std::initializer_list<int32_t> BibNr)
    {
        IReihenfolge &r = *kfg->KfgData.Reihenfolgen[size_t(Nr)];
        r.Clear();
        for (int32_t b : BibNr)
            r.Add(b);
    }
    QStringList zeilen(const QListWidget *L) const
    {
        QStringList z;
        for (int i = 0; i < L->count(); ++i)
            z << L->item(i)->text();
        return z;
    }

    // The works point to these descriptors: they go after the handler.
    std::vector<std::unique_ptr<TBibDesc>> eigene;
    std::vector<const TBibDesc *> katalog;
    // Must stay below eigene: members are destroyed in reverse order, so the handler releases its
    // works before their descriptors go.
    TBibHandler handler;
};

TEST_F(WerkSeiten, TheOrderListsLoadedWorksWithTheirMarkAndMovesRowsInTheOrder)
{
    laden(0);
    laden(1, {tisNVerweisBibel});
    laden(2, {tis2Stichwort});
    const int32_t a = katalog[0]->BibNr, b = katalog[1]->BibNr, c = katalog[2]->BibNr;
    const int32_t nichtGeladen = katalog[3]->BibNr;
    // Index 0 means not found, which confirms that the fourth work is really missing from the
    // handler.
    ASSERT_EQ(handler.SucheUebersAnhandBibNrMitAlternative(nichtGeladen), 0);
    const int32_t ohneBeschreibung = 99998;
    const TBibDesc *keine = GlobalDescHandler->HoleBibDescAnhandBibNr(ohneBeschreibung);
    // The lookup may give null or the description of another number. Either way the number has no
    // description of its own.
    ASSERT_TRUE(!keine || keine->BibNr != ohneBeschreibung);
    // Five entries give three rows, since the two without a loaded work are skipped. Rows 0, 1 and
    // 2 stand for entries 0, 2 and 4.
    ordnung(2, {a, nichtGeladen, b, ohneBeschreibung, c});

    auto *s = oeffnen<TFrameKfgReihenfolgenEinzel>(ntVerweisauswertungTxt, 0, 0, 2);
    ASSERT_NE(s, nullptr);
    const QString na = katalog[0]->LName, nb = katalog[1]->LName, nc = katalog[2]->LName;
    EXPECT_EQ(zeilen(s->ListBoxReihenfolge),
              (QStringList{QStringLiteral("+") + na, QStringLiteral("-") + nb,
                           QStringLiteral("+") + nc}));
    EXPECT_FALSE(s->BtnAufwaerts->isEnabled());
    EXPECT_FALSE(s->BtnAbwaerts->isEnabled());

    // The last row moves above the middle one: the two works change places
    // in the order, the entries between them stay where they are.
    s->ListBoxReihenfolge->setCurrentRow(2);
    EXPECT_TRUE(s->BtnAufwaerts->isEnabled());
    EXPECT_FALSE(s->BtnAbwaerts->isEnabled());
    // Row 2 is entry 4 and row 1 is entry 2. Exchanging them turns a, x, b, y, c into a, x, c, y,
    // b.
    s->BtnAufwaerts->click();
    EXPECT_EQ(zeilen(s->ListBoxReihenfolge),
              (QStringList{QStringLiteral("+") + na, QStringLiteral("+") + nc,
                           QStringLiteral("-") + nb}));
    // The selection follows the moved work, so a second click moves the same work on.
    EXPECT_EQ(s->ListBoxReihenfolge->currentRow(), 1);
    EXPECT_EQ(geaendert, 1);
    // A reference to the live order: the moves are visible here before any Apply.
    const IReihenfolge &r = *kfg->KfgData.Reihenfolgen[2];
    ASSERT_EQ(r.Count(), 5);
    EXPECT_EQ(r.GetItems(0), a);
    EXPECT_EQ(r.GetItems(1), nichtGeladen);
    EXPECT_EQ(r.GetItems(2), c);
    EXPECT_EQ(r.GetItems(3), ohneBeschreibung);
    EXPECT_EQ(r.GetItems(4), b);
    s->BtnAufwaerts->click();
    EXPECT_EQ(r.GetItems(0), c);
    EXPECT_EQ(r.GetItems(2), a);
    EXPECT_EQ(s->ListBoxReihenfolge->currentRow(), 0);
    s->BtnAbwaerts->click();
    EXPECT_EQ(r.GetItems(0), a);
    EXPECT_EQ(r.GetItems(2), c);

    // Apply changes nothing: the moves are in the order already.
    uebernehmen();
    EXPECT_EQ(r.GetItems(2), c);

    // The mark of the other orders.
    const std::pair<int, QStringList> marken[] = {
        {1, {QStringLiteral("+") + na, QStringLiteral("+") + nc, QStringLiteral("+") + nb}},
        {3, {QStringLiteral("-") + na, QStringLiteral("+") + nc, QStringLiteral("-") + nb}},
        {0, {QStringLiteral("-") + na, QStringLiteral("-") + nc, QStringLiteral("-") + nb}},
    };
    // The mark depends on the order as well as on the work. With a, c, b in each, order 1 marks
    // all with plus, order 3 only c, which has tis2Stichwort, and order 0 none.
    for (const auto &[nr, erwartet] : marken) {
        ordnung(nr, {a, c, b});
        daten.Reihenfolge = nr;
        s->SetzeDaten(daten);
        EXPECT_EQ(zeilen(s->ListBoxReihenfolge), erwartet) << nr;
    }
}

TEST_F(WerkSeiten, SynopsisListsTheNewTestamentEditionsAndItsColours)
{
    GlobalVerfuegbar[vfgSynopse] = true;
    laden(0);
    laden(1, {tisNVerweisBibel});
    laden(2);
    ordnung(1, {katalog[0]->BibNr, katalog[1]->BibNr, katalog[2]->BibNr});
    kfg->SetInt(kiSynopseBibel, 7);
    auto *s = oeffnen<TFrameKfgSynopse>(ntSynopse);
    ASSERT_NE(s, nullptr);
    // Three works are loaded but two are offered: the one with tisNVerweisBibel is left out, so
    // entry 1 is catalogue work 2.
    ASSERT_EQ(s->ComboBoxBibel->count(), 2);
    EXPECT_EQ(s->ComboBoxBibel->itemText(1),
              katalog[2]->Kompname + QStringLiteral(": ") + katalog[2]->LName);
    // A stored index beyond the list selects the first edition.
    EXPECT_EQ(s->ComboBoxBibel->currentIndex(), 0);
    EXPECT_TRUE(s->ComboBoxBibel->isVisibleTo(s));
    EXPECT_TRUE(s->CheckBoxTitelStellen->isChecked());
    EXPECT_EQ(s->SpinEditMinAnzahl->value(), 3);
    // The number holds blue in its highest byte and red in its lowest, while the stored text runs
    // red, green, blue. So 000,000,160 is read as 0xA00000, and the choice of 1, 2, 3 below gives
    // 0x030201.
    EXPECT_EQ(s->FarbeVers->Farbe(), 0xA00000u);
    EXPECT_EQ(s->FarbeMtLk->Farbe(), 0x4080FFu);

    // The colour dialog starts with the swatch; a cancelled one changes nothing.
    farbAntwort = QColor(1, 2, 3);
    s->FarbeMtMk->ButtonFarbe->click();
    EXPECT_EQ(startFarbe, QColor(128, 255, 255));
    EXPECT_EQ(s->FarbeMtMk->Farbe(), 0x030201u);
    // Without an answer the fixture rejects the dialog, so the swatch keeps its colour and the
    // count stays at 1.
    farbAntwort.reset();
    s->FarbeVers->ButtonFarbe->click();
    EXPECT_EQ(s->FarbeVers->Farbe(), 0xA00000u);
    EXPECT_EQ(geaendert, 1);

    s->CheckBoxFarben->click();
    s->SpinEditMinAnzahl->setValue(0);
    uebernehmen();
    // The first edition was selected in place of the stored 7, and Apply writes that selection
    // back.
    EXPECT_EQ(kfg->GetInt(kiSynopseBibel), 0);
    EXPECT_FALSE(kfg->GetBool(kbSynopseFarben));
    EXPECT_EQ(kfg->GetInt(kiSynopseMinAnzahl), 0);
    EXPECT_EQ(kfg->GetString(ksSynopseFarbeMtMk), QStringLiteral("1,2,3"));
    // Colours left alone keep their text.
    EXPECT_EQ(kfg->GetString(ksSynopseFarbeVers), QStringLiteral("000,000,160"));

    GlobalVerfuegbar[vfgSynopse] = false;
    s->EnabledUndVisible();
    EXPECT_FALSE(s->ComboBoxBibel->isVisibleTo(s));
    EXPECT_FALSE(s->LabelBibel->isVisibleTo(s));
}

TEST_F(WerkSeiten, SynopsisWithoutNewTestamentEditionsKeepsTheStoredChoice)
{
    // With no work loaded the list is empty and has no current entry. Apply must then leave the
    // stored 4 alone instead of writing the missing selection.
    kfg->SetInt(kiSynopseBibel, 4);
    auto *s = oeffnen<TFrameKfgSynopse>(ntSynopse);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ComboBoxBibel->count(), 0);
    uebernehmen();
    EXPECT_EQ(kfg->GetInt(kiSynopseBibel), 4);
}

TEST_F(AllgemeineSeiten, LeavingAPageTakesItsControlsOver)
{
    auto *s = oeffnen<TFrameKfgSymbolleisten>(ntSymbolleisten);
    ASSERT_NE(s, nullptr);
    s->CheckBoxRecherche->setChecked(false);
    // Leaving the page writes its controls to the configuration passed in SetzeDaten. No Apply
    // follows here.
    s->FrameExit();
    EXPECT_FALSE(kfg->GetBool(kbWlNebenfRecherche));
}

} // namespace kfg_allgemein_test
