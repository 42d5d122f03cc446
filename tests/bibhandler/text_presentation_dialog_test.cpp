/*
 * Checks that a TStil survives the trip through the text style dialog: it is loaded into the
 * controls, edited there and rebuilt in the dialog's Stil. The fixture creates dialogs without
 * showing them, from one umfeld that holds the highlight names, the settings record and a change
 * callback, so a test adjusts umfeld first and builds the dialog afterwards. Values move back into
 * the style through Uebernehmen, accept or a button click. The last test runs the modal entry
 * functions instead, which obtain their umfeld through a global hook that TearDown clears.
 */
#include "bibhandler/ui/text_presentation_dialog.h"

#include "core/code_pages.h"
#include "core/configuration_record.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "tests/bibhandler/test_setup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Receives what the dialog applies. Styles are kept as copies in order of arrival while redraws
// are only counted, so a test can match the number of styles handed over against the number of
// redraws.
class FakeAnzeige : public ITextdarstellungsEmpfaenger {
public:
    void SetzeStil(const TStil &Stil) override { Stile.push_back(Stil); }
    void NeuZeichnen() override { ++Neu; }
    std::vector<TStil> Stile;
    int Neu = 0;
};

// The four bracket and quote fields all hold different characters, so a swap of front and back, or
// of the two pairs, shows up in a comparison.
TStil beispielStil()
{
    TStil s;
    // The first five values belong to boxes 0, 1, 6, 7 and 8. 4096 is bit 12, which lies in the
    // gap between box 10 (bit 10) and box 11 (bit 13).
    s.Arten = 1 | 2 | 64 | 128 | 256 | 4096;
    s.Vers = kVersLinie | kVersStelle | kVersKlammern | kVersAnfuehrung;
    s.TextVorne = QStringLiteral("»");
    s.TextHinten = QStringLiteral("«");
    s.AngabeVorne = QStringLiteral("[");
    s.AngabeHinten = QStringLiteral("]");
    s.Bez = QStringLiteral("Predigt");
    s.ZusSt = {2, 1};
    // Bits 0, 2 and 4, so checked and unchecked boxes alternate over the five highlight names of
    // the fixture.
    s.Hervorhebungen = 0b10101;
    s.Unterstreichungen = 3;
    return s;
}

class TextPresentationDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stelleAnwendungSicher(); }
    void SetUp() override
    {
        rec = RegistriereAufzeichnendeTaskDialoge();
        // An ASSERT inside a helper leaves only that helper; the wrapper makes SetUp stop as well
        // when the language cannot be loaded.
        ASSERT_NO_FATAL_FAILURE(ladeDeutscheSprache(lang));
        umfeld.HervorhebungNamen = {QStringLiteral("Gelb"), QStringLiteral("Grün"),
                                    QStringLiteral("Rot"), QStringLiteral("Blau"),
                                    QStringLiteral("Grau")};
        umfeld.Kfg = &kfg;
        // Counts the change reports; applying a style to a view is expected to raise this by
        // exactly one.
        umfeld.GeaendertTextdarstellung = [this] { ++geaendert; };
    }
    void TearDown() override
    {
        // The hook may hold a lambda that captures this fixture, so it must be cleared before the
        // fixture is destroyed.
        GlobalTextdarstellungUmfeld = nullptr;
        lang.reset();
    }

    // The three flags are easy to mix up at the call: isAkt chooses between the titles for the
    // current style and for a template, isFrei decides whether the name can be edited, and isTextv
    // selects the word processor rules. The constructor takes frame between them, in a different
    // order from this helper.
    std::unique_ptr<TTextdarstellungsDlg> dialog(const TStil &s, bool isTextv, bool isFrei,
                                                 bool isAkt,
                                                 ITextdarstellungsEmpfaenger *frame = nullptr)
    {
        return std::make_unique<TTextdarstellungsDlg>(s, isTextv, frame, isFrei, isAkt, umfeld);
    }

    std::shared_ptr<TTskDlgAufzeichnung> rec;
    std::unique_ptr<TLang> lang;
    TKnfLowData kfg;
    TTextdarstellungUmfeld umfeld;
    int geaendert = 0;
};

TEST_F(TextPresentationDialog, OpensWithGermanTexts)
{
    auto d = dialog(beispielStil(), false, true, true);
    EXPECT_EQ(d->objectName(), QStringLiteral("TextdarstellungsDlg"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Aktuelle Textdarstellung"));
    EXPECT_EQ(dialog(beispielStil(), false, true, false)->windowTitle(),
              QStringLiteral("Vorlage für Textdarstellung"));
    EXPECT_EQ(d->GroupBoxTextarten->title(), QStringLiteral("Anzeige &Textarten"));
    EXPECT_EQ(d->GroupBoxZusaetze->title(), QStringLiteral("Anzeige &Zusätze"));
    EXPECT_EQ(d->GroupBoxHervorhebungen->title(), QStringLiteral("Anzeige Herv&orhebungen"));
    EXPECT_EQ(d->CheckBoxTA[0]->text(), QStringLiteral("Normaler Text"));
    EXPECT_EQ(d->CheckBoxTA[10]->text(), QStringLiteral("Grammatikkürzel"));
    EXPECT_EQ(d->CheckBoxTA[11]->text(), QStringLiteral("Stichwörter 1"));
    EXPECT_EQ(d->CheckBoxTA[17]->text(), QStringLiteral("Stichwörter 2"));
    EXPECT_EQ(d->CheckBoxVers[3]->text(), QStringLiteral("E&xtra Stellenangabe"));
    EXPECT_EQ(d->CheckboxZusatzinfo->text(), QStringLiteral("Zusatzinformationen"));
    EXPECT_EQ(d->CheckBoxHervorhebung[1]->text(), QStringLiteral("Grün"));
    EXPECT_EQ(d->BitBtnUebernehmen->text(), QStringLiteral("Ü&bernehmen"));
    EXPECT_EQ(d->Edit1->maxLength(), 62);
    EXPECT_EQ(d->EditKlammern1->maxLength(), 30);
    EXPECT_EQ(d->EditAnfuehrungszeichen1->text(), QStringLiteral("»"));
    EXPECT_EQ(d->HelpContext(), 12062);
}

// Umfeld names two additional kinds, 11 and 14. Boxes 0 to 8 show regardless, so eleven boxes are
// visible and 9, 10, 12, 13 and 15 upwards stay hidden.
TEST_F(TextPresentationDialog, TextKindBoxesFollowTheLoadedWorksAndStack)
{
    umfeld.Textarten = TextartBoxBit(11) | TextartBoxBit(14);
    auto d = dialog(beispielStil(), false, true, true);
    for (int k = 0; k < kTextartBoxAnzahl; ++k) {
        const bool erwartet = k <= 8 || k == 11 || k == 14;
        // isHidden reports an explicit hide. isVisible would be false for every box here, because
        // the dialog itself is not shown.
        EXPECT_EQ(!d->CheckBoxTA[size_t(k)]->isHidden(), erwartet) << k;
    }
    // Order 0, 1, 14, 2, ..., 8, then 11; 20 pixels apart.
    const std::vector<int> folge = {0, 1, 14, 2, 3, 4, 5, 6, 7, 8, 11};
    // Only distances between neighbours are compared, so the list may start at any height. Box 14
    // sits between 1 and 2, which a layout in plain index order would fail.
    for (size_t i = 1; i < folge.size(); ++i)
        EXPECT_EQ(d->CheckBoxTA[size_t(folge[i])]->y() - d->CheckBoxTA[size_t(folge[i - 1])]->y(),
                  20)
            << i;
    // The bit is not simply the box number: box 10 uses bit 10 (1024), but box 11 uses bit 13
    // (8192) and box 17 bit 19 (524288).
    EXPECT_EQ(TextartBoxBit(11), 8192u);
    EXPECT_EQ(TextartBoxBit(17), 524288u);
    EXPECT_EQ(TextartBoxBit(10), 1024u);
}

TEST_F(TextPresentationDialog, TakeOverRebuildsTheStyleFromTheControls)
{
    TStil s = beispielStil();
    s.Vers |= 0x8000; // not a box: dropped
    auto d = dialog(s, false, true, false);
    d->Uebernehmen();
    // The exact comparison also catches surplus bits. Besides the five kinds with checked boxes,
    // the result must carry kArtenExtraStellenangabe and kArtenImmer.
    EXPECT_EQ(d->Stil.Arten,
              uint32_t(1 | 2 | 64 | 128 | 256 | kArtenExtraStellenangabe | kArtenImmer));
    EXPECT_EQ(d->Stil.Vers, uint16_t(kVersLinie | kVersStelle | kVersKlammern | kVersAnfuehrung));
    EXPECT_EQ(d->Stil.TextVorne, QStringLiteral("»"));
    EXPECT_EQ(d->Stil.AngabeHinten, QStringLiteral("]"));
    EXPECT_EQ(d->Stil.ZusSt.Vor, 2);
    EXPECT_EQ(d->Stil.ZusSt.Nach, 1);
    EXPECT_EQ(d->Stil.Hervorhebungen, 0b10101u);
    EXPECT_EQ(d->Stil.Unterstreichungen, 3u);
    EXPECT_EQ(d->Stil.Bez, QStringLiteral("Predigt"));

    // This box works inversely: clearing it sets the bit kVersOhneZusatzinfo in the style.
    d->CheckboxZusatzinfo->setChecked(false);
    d->CheckBoxUnterstreichung1->setChecked(false);
    d->CheckBoxStellenZusammenfassen->setChecked(true);
    d->Edit1->setText(QStringLiteral("Neu"));
    d->Uebernehmen();
    EXPECT_EQ(d->Stil.Vers & kVersOhneZusatzinfo, kVersOhneZusatzinfo);
    EXPECT_EQ(d->Stil.Vers & kVersAbsaetze, kVersAbsaetze);
    // The style started with 3, both underlines. Clearing CheckBoxUnterstreichung1 removes the
    // value 2 and leaves 1.
    EXPECT_EQ(d->Stil.Unterstreichungen, 1u);
    EXPECT_EQ(d->Stil.Bez, QStringLiteral("Neu"));
}

// With isTextv set, box 4 is forced on and box 5 forced off, and both are locked. The sample style
// has no kVersListOnly and gets kVersMarkWord added, so both bits have to flip on the way through
// the dialog.
TEST_F(TextPresentationDialog, WordProcessorStyleListOnlyAndNoWordMarks)
{
    TStil s = beispielStil();
    s.Vers |= kVersMarkWord;
    auto d = dialog(s, true, false, true);
    EXPECT_TRUE(d->CheckBoxVers[4]->isChecked());
    EXPECT_FALSE(d->CheckBoxVers[5]->isChecked());
    EXPECT_FALSE(d->CheckBoxVers[4]->isEnabled());
    EXPECT_FALSE(d->CheckBoxVers[5]->isEnabled());
    EXPECT_FALSE(d->SpinEditVor->isEnabled());
    EXPECT_FALSE(d->GroupBoxHervorhebungen->isEnabled());
    EXPECT_FALSE(d->CheckBoxUnterstreichung1->isEnabled());
    EXPECT_TRUE(d->CheckBoxStellenZusammenfassen->isEnabled());
    // No call of Uebernehmen comes before this, so accept itself must transfer the controls into
    // Stil.
    d->accept();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Stil.Vers & kVersListOnly, kVersListOnly);
    EXPECT_EQ(d->Stil.Vers & kVersMarkWord, 0);
}

TEST_F(TextPresentationDialog, EnablingRulesFollowExtraReference)
{
    struct Fall {
        bool isTextv, isFrei, extra;
        bool klammern, zusammenfassen, absaetze;
    };
    // The rows follow three rules: klammern equals extra, absaetze equals isTextv or isFrei, and
    // zusammenfassen needs both of these conditions. The second row, for example, has extra alone
    // and therefore enables the brackets but neither of the others.
    const Fall faelle[] = {
        {false, false, false, false, false, false}, {false, false, true, true, false, false},
        {false, true, false, false, false, true},   {false, true, true, true, true, true},
        {true, false, true, true, true, true},
    };
    for (const Fall &f : faelle) {
        TStil s = beispielStil();
        // The extra reference box is loaded from kVersStelle, so removing the bit gives a dialog
        // that starts with the box cleared.
        if (!f.extra)
            s.Vers &= uint16_t(~kVersStelle);
        auto d = dialog(s, f.isTextv, f.isFrei, false);
        for (int i : {7, 8, 9})
            EXPECT_EQ(d->CheckBoxVers[size_t(i)]->isEnabled(), f.klammern) << i;
        EXPECT_EQ(d->EditKlammern1->isEnabled(), f.klammern);
        EXPECT_EQ(d->CheckBoxVers[13]->isEnabled(), f.zusammenfassen);
        EXPECT_EQ(d->CheckBoxVers[11]->isEnabled(), f.zusammenfassen);
        EXPECT_EQ(d->CheckBoxStellenZusammenfassen->isEnabled(), f.absaetze);
    }
    // The rules run again after a change.
    TStil s = beispielStil();
    auto d = dialog(s, false, true, false);
    // This dialog starts like the fourth row, with everything enabled, so the two disabled boxes
    // below can only result from this change.
    d->CheckBoxVers[3]->setChecked(false);
    EXPECT_FALSE(d->CheckBoxVers[9]->isEnabled());
    EXPECT_FALSE(d->CheckBoxVers[13]->isEnabled());
}

// With isFrei false the name is fixed: the edit is hidden and a label shows the name instead. The
// name for the current text display gets a remark that it is not saved permanently, while "Druck"
// is shown unchanged.
TEST_F(TextPresentationDialog, NameLabelForFixedStyles)
{
    TStil s = beispielStil();
    s.Bez = QStringLiteral("Für aktuelle Textanzeige");
    auto d = dialog(s, false, false, true);
    EXPECT_TRUE(d->Edit1->isHidden());
    EXPECT_EQ(
        d->LabelBezeichnung->text(),
        QStringLiteral("Für aktuelle Textanzeige (Einstellung wird nicht dauerhaft gespeichert)"));
    EXPECT_EQ(d->HelpContext(), 12063);
    // The name survives taking over from the hidden edit.
    d->Uebernehmen();
    // The remark belongs to the label only and must not end up in the stored name.
    EXPECT_EQ(d->Stil.Bez, s.Bez);

    s.Bez = QStringLiteral("Druck");
    EXPECT_EQ(dialog(s, false, false, true)->LabelBezeichnung->text(), QStringLiteral("Druck"));
}

TEST_F(TextPresentationDialog, NoKindAndNoExtraReferenceGivesError219)
{
    TStil s = beispielStil();
    s.Arten |= TextartBoxBit(12); // hidden box: does not count
    auto d = dialog(s, false, true, false);
    // Hidden boxes are left as they are, so the bit of box 12 stays set and the error proves that
    // it is ignored.
    for (QCheckBox *b : d->CheckBoxTA)
        if (!b->isHidden())
            b->setChecked(false);
    d->CheckBoxVers[3]->setChecked(false);
    d->accept();
    // The refused accept leaves the dialog usable; the same object is corrected and accepted
    // further down.
    EXPECT_NE(d->result(), QDialog::Accepted);
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_EQ(rec->Aufrufe[0].Msg,
              QStringLiteral("Es dürfen nicht alle Arten und Extra Stellenangabe abgewählt sein"));
    EXPECT_EQ(rec->Aufrufe[0].DlgType, mtError);

    d->CheckBoxVers[3]->setChecked(true); // the extra reference alone is enough
    d->accept();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(rec->Aufrufe.size(), 1u);
}

TEST_F(TextPresentationDialog, ApplyHandsTheStyleToTheView)
{
    // Declared before the dialog, so it is destroyed after the dialog that holds a pointer to it.
    FakeAnzeige anzeige;
    auto d = dialog(beispielStil(), false, false, true, &anzeige);
    EXPECT_FALSE(d->BitBtnUebernehmen->isHidden());
    EXPECT_FALSE(d->CheckBoxAutomatisch->isHidden());
    d->CheckBoxTA[6]->setChecked(false); // not applied yet
    EXPECT_TRUE(anzeige.Stile.empty());
    d->BitBtnUebernehmen->click();
    ASSERT_EQ(anzeige.Stile.size(), 1u);
    EXPECT_EQ(anzeige.Stile[0].Arten & 64u, 0u);
    EXPECT_EQ(anzeige.Neu, 1);
    EXPECT_EQ(geaendert, 1);
    // SaveStil must follow the style that was applied last.
    EXPECT_TRUE(StilGleich(d->SaveStil, anzeige.Stile[0]));

    // Switching on the automatic mode applies nothing by itself: the second style to arrive is the
    // one that already lacks kVersLinie.
    d->CheckBoxAutomatisch->setChecked(true);
    d->CheckBoxVers[1]->setChecked(false);
    ASSERT_EQ(anzeige.Stile.size(), 2u);
    EXPECT_EQ(anzeige.Stile[1].Vers & kVersLinie, 0);
    EXPECT_EQ(geaendert, 2);

    // Without a view there is nothing to apply.
    auto ohne = dialog(beispielStil(), false, false, true);
    EXPECT_TRUE(ohne->BitBtnUebernehmen->isHidden());
    EXPECT_TRUE(ohne->CheckBoxAutomatisch->isHidden());
}

TEST_F(TextPresentationDialog, MissingFunctionsHideTheirPanels)
{
    umfeld.TxDarExt = false;
    umfeld.Hervor = false;
    auto d = dialog(beispielStil(), false, true, false);
    // Either way of hiding is accepted, on the box itself or on the panel around it.
    EXPECT_TRUE(d->CheckBoxVers[7]->isHidden() || d->CheckBoxVers[7]->parentWidget()->isHidden());
    EXPECT_TRUE(d->CheckBoxStellenZusammenfassen->parentWidget()->isHidden());
    EXPECT_TRUE(d->GroupBoxHervorhebungen->isHidden());
    // Without the highlights group the underline group moves up by 140 pixels, from 185 to 45.
    EXPECT_EQ(d->GroupBoxUnterstreichungen->y(), 45);
    umfeld.Hervor = true;
    EXPECT_EQ(dialog(beispielStil(), false, true, false)->GroupBoxUnterstreichungen->y(), 185);
}

TEST_F(TextPresentationDialog, ChangeOnlyOnOk)
{
    // The lambda returns a copy of umfeld, but its Kfg pointer still leads to the fixture's kfg.
    GlobalTextdarstellungUmfeld = [this] { return umfeld; };
    const TStil alt = beispielStil();
    TStil s = alt;
    // The modal call below blocks in its own event loop. The timer has to be queued first, so that
    // it fires inside that loop and can press the button.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TTextdarstellungsDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->CheckBoxVers[2]->setChecked(true);
        d->BitBtnAbbruch->click();
    });
    EXPECT_FALSE(TextdarstellungAendern(s, false, nullptr, false));
    // The checked box was in the dialog when it was cancelled, yet the caller's style must be
    // equal to the old one.
    EXPECT_TRUE(StilGleich(s, alt));

    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TTextdarstellungsDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Aktuelle Textdarstellung"));
        d->CheckBoxVers[2]->setChecked(true);
        d->BitBtnOk->click();
    });
    EXPECT_TRUE(TextdarstellungAendern(s, false, nullptr, false));
    EXPECT_EQ(s.Vers & kVersLeerzeile, kVersLeerzeile);

    // A template: the settings are marked as changed.
    TStil &v = kfg.Vorlage(5);
    v = alt;
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TTextdarstellungsDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Vorlage für Textdarstellung"));
        d->Edit1->setText(QStringLiteral("Kurz"));
        d->BitBtnOk->click();
    });
    // v refers into kfg, so the edited name must be visible through a new call of Vorlage(5).
    EXPECT_TRUE(VorlageBearbeiten(v, false, true));
    EXPECT_EQ(kfg.Vorlage(5).Bez, QStringLiteral("Kurz"));
    EXPECT_TRUE(kfg.KfgChanged);
}

} // namespace
