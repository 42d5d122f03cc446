// The attribute dialog: filling and reading back its controls, the apply
// boxes that editing checks, templates and their cycle test, automatic
// applying and the undo of "Abbruch".
#include "maps/ui/map_attribute_dialog.h"

#include "map_fixture.h"

#include "core/di_container.h"
#include "core/message_dialogs.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace kartentest;

namespace {

// Opens the attribute dialog on a set of attributes, works its controls from code and checks what
// arrives in the set. The dialog writes into the caller's set while it is open, so each test
// declares the set before the dialog and the set outlives it. A callback counts the changes
// reported to the caller. Messages go through the global container to a recorder, so a test can
// read their text and nobody has to answer them. The template list is loaded afresh from the
// built-in lines for each test.
class AttributeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        vorlagen.LoadFromStrings(MapBuiltInTemplateLines());
        // The factory captures its own shared pointer rather than the fixture, and hands out the
        // same recorder on each request.
        GlobalDiContainer.RegisterType<ITskDlg>([m = meldungen] { return m; });
    }
    void TearDown() override
    {
        // The container outlives the test. This replaces the factory that holds the recorder, so
        // later tests do not write into an old one.
        GlobalDiContainer.RegisterType<ITskDlg>([] { return std::shared_ptr<ITskDlg>(); });
    }
    // Uses show(), which returns at once, so the test goes on while the dialog is open. Pending
    // events are handled before the controls are touched.
    std::unique_ptr<TMapAttributeDlg> zeigen(TMapAttributes &a)
    {
        auto d = std::make_unique<TMapAttributeDlg>(nullptr, a, vorlagen,
                                                    [this] { ++aenderungen; });
        d->show();
        processPendingEvents();
        return d;
    }

    TMapAttributesList vorlagen;
    std::shared_ptr<Meldungen> meldungen = std::make_shared<Meldungen>();
    int aenderungen = 0;
};

} // namespace

TEST_F(AttributeDialog, TheRootTemplateSetsEverything)
{
    TMapAttributes a(*vorlagen.Get(0));
    // The number of the template being edited. With -1, as in other tests here, the set belongs to
    // a single map element and the name is shown but cannot be edited.
    a.AktualTemplate = 0;
    auto d = zeigen(a);
    EXPECT_EQ(d->windowTitle(), u"Eigenschaften für Kartenelemente");
    // The root template has no parent to take values from, so each box from 1 on is checked and
    // locked.
    for (int m = 1; m < kMapApplyCount; ++m) {
        ASSERT_NE(d->ApplyBox(TMapApply(m)), nullptr) << m;
        EXPECT_TRUE(d->ApplyBox(TMapApply(m))->isChecked()) << m;
        EXPECT_FALSE(d->ApplyBox(TMapApply(m))->isEnabled()) << m;
    }
    EXPECT_FALSE(d->ComboTemplate->isEnabled());
    EXPECT_EQ(d->LabelNameGruppe->text(), u"Name der Formatvorlage");
    EXPECT_FALSE(d->EditName->isHidden());
    EXPECT_EQ(d->EditName->text(), u"Standard");
    EXPECT_EQ(d->ComboTemplate->itemText(0), u"<keine>");
    EXPECT_EQ(d->ComboTemplate->itemText(1), u"Standard");
    // Ten built-in templates and the entry for none at index 0. Combo index and template number
    // therefore differ by one.
    EXPECT_EQ(d->ComboTemplate->count(), 11);
}

TEST_F(AttributeDialog, ControlsShowTheSetAndReadBackTheSame)
{
    TMapAttributes a(*vorlagen.Get(6));
    a.AktualTemplate = -1;
    a.Name = QStringLiteral("Ort 'Jerusalem'");
    TMapAttributesPrim &p = a.CreateSingle();
    p.Point.PointType = 7;
    p.Title.Alignment = 2;
    auto d = zeigen(a);
    EXPECT_EQ(d->LabelNameGruppe->text(), u"Aussehen für das Karten-Element");
    EXPECT_TRUE(d->EditName->isHidden());
    EXPECT_EQ(d->LabelName->text(), u"Ort 'Jerusalem'");
    // The list has an order of its own: stored point type 7 is entry 4. Index and type must be
    // translated both when filling and when reading back.
    EXPECT_EQ(d->ComboPointType->currentIndex(), 4);
    EXPECT_EQ(d->ComboPointType->itemText(4), u"Dreieck Oben");
    // Button index and stored alignment do not differ by a fixed amount: button 3 stands for 2
    // here, while button 8 stands for 9 in the next test.
    EXPECT_TRUE(d->RadioPlatzierung[3]->isChecked()); // left
    EXPECT_EQ(d->ComboTemplate->currentIndex(), a.ParentTemplate + 1);
    d->Uebernehmen();
    EXPECT_EQ(a.Single->Point, p.Point);
    EXPECT_EQ(a.Single->Title.Alignment, 2);
    EXPECT_EQ(a.Single->Apply, p.Apply);
    EXPECT_EQ(a.Name, u"Ort 'Jerusalem'");
    // Exactly one report, from the explicit call above. Filling the controls on opening must not
    // count as a change.
    EXPECT_EQ(aenderungen, 1);
}

TEST_F(AttributeDialog, EditingChecksTheApplyBoxBesideTheEditor)
{
    TMapAttributes a;
    a.AktualTemplate = -1;
    a.CreateSingle();
    auto d = zeigen(a);
    EXPECT_FALSE(d->ApplyBox(maFontSize)->isChecked());
    // Setting the value from code raises the same change signal as typing, which checks the box
    // beside it and applies the value at once.
    d->SpinFontSize->setValue(24);
    EXPECT_TRUE(d->ApplyBox(maFontSize)->isChecked());
    EXPECT_FALSE(d->ApplyBox(maPointSize)->isChecked());
    // Applied at once: the caller's set and its callback.
    EXPECT_TRUE(a.Single->Apply.Has(maFontSize));
    EXPECT_EQ(a.Single->Title.FontSize, 24);
    EXPECT_GE(aenderungen, 1);
    d->FarbeGewaehlt(maPenColor, 0x00123456);
    EXPECT_TRUE(d->ApplyBox(maPenColor)->isChecked());
    EXPECT_EQ(a.Single->Point.PenColor, 0x00123456u);
    d->RadioPlatzierung[8]->click();
    EXPECT_TRUE(d->ApplyBox(maAlignment)->isChecked());
    EXPECT_EQ(a.Single->Title.Alignment, 9);
    // Visibility has three states: visible, invisible, and as in the template. Choosing invisible
    // needs both the apply bit and the value false.
    d->RadioUnsichtbar->setChecked(true);
    EXPECT_TRUE(a.Single->Apply.Has(maVisible));
    EXPECT_FALSE(a.Single->Visible);
    // Clears the apply bits, so nothing deviates from the template any more and visibility falls
    // back to the third state.
    d->ButtonKeineAbweichungen->click();
    EXPECT_EQ(a.Single->Apply, TMapApplySet{});
    EXPECT_TRUE(d->RadioGemaessVorlage->isChecked());
}

TEST_F(AttributeDialog, WithoutAutomaticApplyingOnlyTheButtonApplies)
{
    TMapAttributes a;
    a.CreateSingle();
    auto d = zeigen(a);
    d->CheckAutomatisch->setChecked(false);
    // Taken after automatic applying is switched off, so that only what follows is measured.
    const int vorher = aenderungen;
    d->SpinPointSize->setValue(40);
    EXPECT_EQ(a.Single->Point.PointSize, 0);
    EXPECT_EQ(aenderungen, vorher);
    d->ButtonUebernehmen->click();
    EXPECT_EQ(a.Single->Point.PointSize, 40);
    EXPECT_EQ(aenderungen, vorher + 1);
}

TEST_F(AttributeDialog, ATemplateCannotDependOnItself)
{
    // Template 6 ("Linie normal") is based on template 0; 0 cannot take 6.
    TMapAttributes a(*vorlagen.Get(2));
    a.AktualTemplate = 2;
    auto d = zeigen(a);
    const int vorher = d->ComboTemplate->currentIndex();
    // The argument is a combo index: 3 means template 2, the one being edited. The choice is
    // refused with a message and the combo goes back to its former entry.
    d->VorlageGewaehlt(3); // itself
    ASSERT_EQ(meldungen->texte.size(), 1u);
    EXPECT_EQ(meldungen->texte[0], u"Vorlage ist von aktueller Vorlage abhängig oder identisch.");
    EXPECT_EQ(d->ComboTemplate->currentIndex(), vorher);
    // Index 1 is template 0, which does not depend on template 2, so no second message appears.
    d->VorlageGewaehlt(1);
    EXPECT_EQ(meldungen->texte.size(), 1u);
    EXPECT_EQ(a.ParentTemplate, 0);
}

TEST_F(AttributeDialog, CancelRestoresTheSetAfterSeveralApplications)
{
    TMapAttributes a(*vorlagen.Get(7));
    a.AktualTemplate = -1;
    // The saved line serves as a snapshot of the set, taken before the dialog can change anything.
    const QString vorher = a.GetSaveString();
    auto d = zeigen(a);
    // These three edits are applied one by one. Cancelling must return to the state at opening,
    // not to the one before the last edit.
    d->SpinPenWidth->setValue(77);
    d->EditOtherTitle->setText(QStringLiteral("Anders"));
    d->CheckBold->setChecked(!d->CheckBold->isChecked());
    EXPECT_NE(a.GetSaveString(), vorher);
    const int n = aenderungen;
    d->ButtonAbbruch->click();
    EXPECT_EQ(a.GetSaveString(), vorher);
    // The restored set is reported once more, because the caller has already been told of the
    // edited values.
    EXPECT_EQ(aenderungen, n + 1);
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(AttributeDialog, OkKeepsTheResult)
{
    TMapAttributes a;
    a.CreateSingle();
    auto d = zeigen(a);
    d->CheckAutomatisch->setChecked(false);
    d->SpinAngle->setValue(30);
    // With automatic applying off, OK itself has to write the angle and its apply bit before
    // closing.
    d->ButtonOk->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(a.Single->Title.Angle, 30);
    EXPECT_TRUE(a.Single->Apply.Has(maAngle));
}

TEST_F(AttributeDialog, TheFontNameStaysUntilTheUserPicksAFont)
{
    // A font list offers just the installed families, so a stored name may have no entry there.
    // Reading the name back from the list would replace it.
    for (const char *name : {"Tahoma", "Eine Schrift, die es nicht gibt", ""}) {
        SCOPED_TRACE(name);
        TMapAttributes a(*vorlagen.Get(0));
        a.AktualTemplate = -1;
        a.CreateSingle().Title.FontName = QString::fromUtf8(name);
        auto d = zeigen(a);
        // A value that really differs, since a spin box sends no signal when set to the value it
        // already has. The edit causes an application that has nothing to do with the font.
        d->SpinPointSize->setValue(d->SpinPointSize->value() + 1);
        d->ButtonOk->click();
        EXPECT_EQ(a.Single->Title.FontName, QString::fromUtf8(name));
    }
    // A font chosen in the list is taken.
    TMapAttributes a;
    a.AktualTemplate = -1;
    a.CreateSingle().Title.FontName = QStringLiteral("Eine Schrift, die es nicht gibt");
    auto d = zeigen(a);
    ASSERT_GT(d->ComboFont->count(), 1);
    // Takes an entry other than the current one, because choosing the same index again would not
    // signal a change.
    const int neu = d->ComboFont->currentIndex() == 0 ? 1 : 0;
    d->ComboFont->setCurrentIndex(neu);
    const QString gewaehlt = d->ComboFont->currentFont().family();
    EXPECT_TRUE(d->ApplyBox(maFontName)->isChecked());
    EXPECT_EQ(a.Single->Title.FontName, gewaehlt);
}
