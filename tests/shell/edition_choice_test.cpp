// The edition choice: the structure lines reconciled with the loaded works,
// the ribbon combo filled from them and its choice walking to the next
// edition, translation order 1 in the combo's order, and the box of
// editions of the dialogs with its columns, captions and choice.

#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "core/vocabulary/translation_order.h"
#include "shell/input_line_work.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/edition_choice.h"
#include "shell/ui/main_form_logic.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>

using namespace textfenster;

namespace textauswahl {

std::vector<FixtureVerse> zweiKapitel()
{
    std::vector<FixtureVerse> v;
    for (int k = 1; k <= 2; ++k)
        for (int vers = 1; vers <= 5; ++vers)
            v.push_back(
                {53, uint8_t(k), uint8_t(vers), QStringLiteral("Johannes %1,%2").arg(k).arg(vers)});
    return v;
}

class Textauswahl : public TextFenster {
protected:
    // Two fixture works, "Bibel57" and "Einheit".
    QString zweiWerke() { return programmordner::zweiFixtureWerke(dir.path(), zweiKapitel()); }
    static int32_t nr(uint8_t U) { return GlobalBibHandler->BibNrAnhandUebers(U); }
    static QStringList eintraege(QComboBox &c)
    {
        QStringList l;
        for (int i = 0; i < c.count(); ++i)
            l << c.itemText(i);
        return l;
    }
    static std::vector<int32_t> reihenfolge1()
    {
        std::vector<int32_t> r;
        const IReihenfolge *l = GlobalKfgObjekt->KfgData.Reihenfolgen[1].get();
        for (int i = 0; l && i < l->Count(); ++i)
            r.push_back(l->GetItems(i));
        return r;
    }
};

TEST_F(Textauswahl, LinesAreReconciledWithTheLoadedWorks)
{
    ini(zweiWerke());
    starten();
    ASSERT_EQ(GlobalBibHandler->AnzBib(), 2);
    // A line of a work not loaded goes, a loaded work missing from the lines comes at the end.
    TTextausgabenStringList l{QStringLiteral("0,K,1,\"Gruppe\""), QStringLiteral("1,T,99999"),
                              QStringLiteral("1,T,%1").arg(nr(2))};
    l.Abgleichen();
    EXPECT_EQ(l,
              QStringList({QStringLiteral("0,K,1,\"Gruppe\""), QStringLiteral("1,T,%1").arg(nr(2)),
                           QStringLiteral("0,T,%1").arg(nr(1))}));
    EXPECT_TRUE(l.IstKategorie(0));
    EXPECT_FALSE(l.IstKategorie(1));
    EXPECT_FALSE(l.IstKategorie(-1));
    EXPECT_FALSE(l.IstKategorie(7));
    int ebene = -1;
    QString name;
    int32_t bibNr = 0;
    QChar typ;
    l.HoleItem(1, ebene, name, bibNr, typ);
    EXPECT_EQ(ebene, 1);
    EXPECT_EQ(bibNr, nr(2));
    EXPECT_EQ(typ, QLatin1Char('T'));
    // A kind of more than one character counts as an edition, a level that is no number as 0.
    TTextausgabenStringList schief{QStringLiteral("x,TT,5")};
    schief.HoleItem(0, ebene, name, bibNr, typ);
    EXPECT_EQ(ebene, 0);
    EXPECT_EQ(typ, QLatin1Char('T'));
    EXPECT_EQ(bibNr, 5);
}

TEST_F(Textauswahl, TheRibbonComboShowsGroupsAndShortNamesAndChoosesTheNextEdition)
{
    ini(zweiWerke());
    TVollMainForm &mf = starten();
    TTextauswahlCombo *c = TextauswahlCombo();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->objectName(), QStringLiteral("dxrcZEingabezeileTextausgabe"));
    TTaAuswahlMgrDx &m = *GlobalTaAuswahlMgr;
    const QStringList zeilen = {
        QStringLiteral("0,K,1,\"Neu\""), QStringLiteral("1,T,%1").arg(nr(2)),
        QStringLiteral("0,K,0,\"Leer\""), QStringLiteral("0,T,%1").arg(nr(1))};
    m.DatenUebernehmen(c, GlobalKfgObjekt->KfgData.Reihenfolgen[1].get(), zeilen);
    const QString k1 = GlobalBibHandler->HoleTextkuerzel(1);
    const QString k2 = GlobalBibHandler->HoleTextkuerzel(2);
    EXPECT_TRUE(c->isEnabled());
    EXPECT_EQ(eintraege(*c),
              QStringList({QStringLiteral("»»»Neu«««"), k2, QStringLiteral("»»»Leer«««"), k1}));
    // Translation order 1 follows the combo.
    EXPECT_EQ(reihenfolge1(), std::vector<int32_t>({nr(2), nr(1)}));

    // A group heading chooses the edition below it.
    m.SetIndex(c, 0);
    EXPECT_EQ(m.AktU, 2);
    EXPECT_EQ(m.AktText, k2);
    EXPECT_EQ(EingabeleisteUebers(), 2);
    m.SetIndex(c, 2);
    EXPECT_EQ(m.AktU, 1);
    EXPECT_EQ(m.AktText, k1);
    // The forced text arrives after the combo's own handling.
    c->setEditText(QString());
    processPendingEvents();
    EXPECT_EQ(c->currentText(), k1);
    // Beyond the last line the index is the last line.
    m.SetIndex(c, 40);
    EXPECT_EQ(m.AktItemindex, 3);

    // Only headings after a group: the walk goes on at the top.
    m.DatenUebernehmen(c, nullptr,
                       {QStringLiteral("0,T,%1").arg(nr(1)), QStringLiteral("0,T,%1").arg(nr(2)),
                        QStringLiteral("0,K,0,\"Ende\"")});
    // Both editions are in the lines, so none is appended.
    ASSERT_EQ(c->count(), 3);
    EXPECT_EQ(m.DoOnAdjustImageIndex(2), 4);
    EXPECT_EQ(m.DoOnAdjustImageIndex(1), 0);
    m.SetIndex(c, 2);
    EXPECT_EQ(m.AktU, 1);
    // An item click shows the text of the edition it stands for without choosing it.
    c->setCurrentIndex(1);
    m.DoOnItemClick(c);
    EXPECT_EQ(c->currentText(), k2);
    EXPECT_EQ(m.AktU, 1);
    // Choosing in the combo takes the line and stores the contents lines.
    c->setCurrentIndex(1);
    emit c->activated(1);
    EXPECT_EQ(m.AktU, 2);
    (void)mf;
}

TEST_F(Textauswahl, TheChosenEditionIsKeptForTheNextStart)
{
    ini(zweiWerke());
    starten();
    TTextauswahlCombo *c = TextauswahlCombo();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->count(), 2);
    GlobalTaAuswahlMgr->SetIndex(c, 1);
    const uint8_t gewaehlt = GlobalTaAuswahlMgr->AktU;
    ASSERT_NE(gewaehlt, 0);
    programmBeenden();
    starten();
    ASSERT_NE(GlobalTaAuswahlMgr, nullptr);
    EXPECT_EQ(GlobalTaAuswahlMgr->AktItemindex, 1);
    EXPECT_EQ(EingabeleisteUebers(), gewaehlt);
    EXPECT_EQ(TextauswahlCombo()->currentIndex(), 1);
}

TEST_F(Textauswahl, AWalkOverHeadingsOnlyEndsWithoutAnEdition)
{
    ini(zweiWerke());
    starten();
    TTaAuswahlMgrDx m;
    QComboBox c;
    // Lines of groups only (the loaded works are removed from the walk's view).
    m.TextausgabenStringList = TTextausgabenStringList{QStringLiteral("0,K,0,\"A\""),
                                                       QStringLiteral("0,K,0,\"B\"")};
    c.addItems({QStringLiteral("A"), QStringLiteral("B")});
    m.AktItemindex = 1;
    c.setCurrentIndex(-1);
    m.Setzen(&c);
    EXPECT_EQ(m.AktU, 0);
    EXPECT_TRUE(m.AktText.isEmpty());
    EXPECT_EQ(m.EintragText(0), QStringLiteral("A"));
    EXPECT_TRUE(m.EintragText(5).isEmpty());
}

TEST_F(Textauswahl, TheContentsWidgetsChangesReachTheComboAndTheStoredLines)
{
    ini(zweiWerke());
    TVollMainForm &mf = starten();
    auto *inhalt = dynamic_cast<TWidgetInhalt *>(mf.MFD->NebenfensterInhalt);
    ASSERT_NE(inhalt, nullptr);
    TVeskAction *neu = inhalt->Befehl(QStringLiteral("AcZTextgruppeNeu"));
    ASSERT_NE(neu, nullptr);
    neu->OnExecute(neu);
    processPendingEvents();
    TTextauswahlCombo *c = TextauswahlCombo();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(eintraege(*c).contains(QStringLiteral("»»»Neue Textgruppe«««")));
    // After a restart the group is in the contents tree and in the combo again.
    mf.MF->NebenfensterInhaltUndTaAuswahlSetzen();
    EXPECT_TRUE(eintraege(*c).contains(QStringLiteral("»»»Neue Textgruppe«««")));
}

// --- the box of editions ---------------------------------------------------------------

class Textausgabenbox : public Textauswahl {
protected:
    std::vector<TEditionField> felder(int n)
    {
        std::vector<TEditionField> f;
        for (int i = 0; i < n; ++i)
            f.push_back({100 + i, QStringLiteral("Ausgabe %1").arg(i + 1), true});
        return f;
    }
};

TEST_F(Textausgabenbox, TheLoadedWorksAreTheFieldsInTranslationOrder)
{
    ini(zweiWerke());
    starten();
    GlobalKfgObjekt->SetBool(kbTxAusKurz, false);
    TTextausgabenMultiBox box(QStringLiteral("Textausgaben"));
    box.resize(360, 100);
    box.show();
    processPendingEvents();
    ASSERT_EQ(box.fieldCount(), 2);
    const std::vector<int32_t> r = reihenfolge1();
    ASSERT_EQ(r.size(), 2u);
    const uint8_t u0 = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(r[0]);
    EXPECT_EQ(box.field(0)->text(), QStringLiteral("&1. ") + GlobalBibHandler->HoleName(u0));
    EXPECT_TRUE(qobject_cast<QRadioButton *>(box.field(0)));
    EXPECT_EQ(box.BitBtnAuf->toolTip(), QStringLiteral("Weniger Textausgaben anzeigen"));
    EXPECT_EQ(box.BitBtnAb->toolTip(), QStringLiteral("Mehr Textausgaben anzeigen"));
    EXPECT_EQ(box.CheckBoxMulti->text(), QStringLiteral("Mehrfachauswahl"));
    // One field row each, 20 pixels, and 36 for the frame.
    EXPECT_EQ(box.sizeHint().height(), 2 * 20 + 36);
    box.SetItemIndex(1);
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(box.GetTextausgabe(), GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(r[1]));
    // Switching to several keeps the choice and swaps the controls.
    box.SetMultiSelect(true);
    EXPECT_TRUE(qobject_cast<QCheckBox *>(box.field(0)));
    EXPECT_TRUE(box.GetFeldMarkiert(1));
    EXPECT_TRUE(box.CheckBoxMulti->isChecked());
    box.setChecked(0, true);
    EXPECT_EQ(box.AnzahlMarkiert(), 2);
    EXPECT_EQ(box.BibNrMarkiert(1), r[1]);
    EXPECT_EQ(box.BibNrMarkiert(2), 0);
    EXPECT_EQ(box.GetFeldBibNr(5), 0);
    EXPECT_FALSE(box.GetFeldMarkiert(-1));
    box.SetItemIndex(-1);
    EXPECT_EQ(box.AnzahlMarkiert(), 0);
    // An index beyond the fields checks the last field there is, never beyond.
    box.SetMultiSelect(false);
    box.SetItemIndex(255);
    EXPECT_EQ(box.ItemIndex(), 1);
}

TEST_F(Textausgabenbox, ShortNamesMakeColumnsByWidthAndNarrowBoxesCutTrailingNumbers)
{
    ini(zweiWerke());
    starten();
    GlobalKfgObjekt->SetBool(kbTxAusKurz, true);
    struct Fall {
        int breite;
        int spalten;
    };
    for (const Fall f : {Fall{399, 2}, Fall{400, 3}}) {
        TTextausgabenMultiBox box{QString()};
        box.setFields(felder(5));
        box.resize(f.breite, 200);
        box.show();
        processPendingEvents();
        EXPECT_EQ(box.Spalten, f.spalten) << f.breite;
    }
    GlobalKfgObjekt->SetBool(kbTxAusKurz, false);
    TTextausgabenMultiBox schmal{QString()};
    schmal.setFields(
        {{7, QStringLiteral("Lutherbibel 1912"), true}, {8, QStringLiteral("Elberfelder_"), true}});
    schmal.resize(300, 100);
    schmal.show();
    processPendingEvents();
    EXPECT_EQ(schmal.field(0)->text(), QStringLiteral("&1. Lutherbibel"));
    EXPECT_EQ(schmal.field(1)->text(), QStringLiteral("&2. Elberfelder"));
    schmal.resize(360, 100);
    processPendingEvents();
    EXPECT_EQ(schmal.field(0)->text(), QStringLiteral("&1. Lutherbibel 1912"));
}

TEST_F(Textausgabenbox, FewerAndMoreChangeTheNumberOfVisibleFields)
{
    ini(zweiWerke());
    starten();
    GlobalKfgObjekt->SetBool(kbTxAusKurz, true);
    GlobalKfgObjekt->SetInt(kiTextausgabenAuswahlAnzahl, 2);
    TTextausgabenMultiBox box{QString()};
    box.setFields(felder(12));
    box.resize(420, 200);
    box.show();
    processPendingEvents();
    ASSERT_EQ(box.Spalten, 3);
    int geaendert = 0;
    box.OnResize = [&] { ++geaendert; };
    // "Fewer" with the setting at 2 and three columns leaves one field: one row.
    box.Weniger();
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiTextausgabenAuswahlAnzahl), 1);
    EXPECT_EQ(box.sizeHint().height(), 20 + 36);
    EXPECT_FALSE(box.BitBtnAuf->isEnabled());
    box.Mehr();
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiTextausgabenAuswahlAnzahl), 4);
    EXPECT_EQ(box.sizeHint().height(), 2 * 20 + 36);
    EXPECT_EQ(geaendert, 2);
    // The fields of 9 on have no accelerator.
    EXPECT_EQ(box.field(9)->text(), QStringLiteral("10. Ausgabe 10"));
}

} // namespace textauswahl
