// The word processor's dialogs on a text control: what OK changes and that
// "Abbruch" changes nothing.
#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "core/ui/history_combo.h"
#include "tests/support/recording_file_dialog.h"
#include "tests/support/test_application.h"
#include "tests/wordproc/word_document_fixture.h"
#include "wordproc/ui/field_dialog.h"
#include "wordproc/ui/frame_dialog.h"
#include "wordproc/ui/insert_table_dialog.h"
#include "wordproc/ui/page_dialog.h"
#include "wordproc/ui/paper_layout_frame.h"
#include "wordproc/ui/picture_dialog.h"
#include "wordproc/ui/print_preview_dialog.h"
#include "wordproc/ui/tav_text_control.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Shared ground for the dialog tests. SetUp builds a text control with one line of text and puts a
// recorder in place of the message dialogs, and the tests open dialogs on that control. Dialogs
// are locals of the test body, so they are gone before TearDown destroys the control they point
// to.
class WordProcessorDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt widgets need an application object, so this comes before the control is made.
        testApplication();
        kfg.SetInt(kiMeasurement, 2);
        // GlobalState only borrows the address of the fixture's kfg. The setting is in place
        // before the control and the dialogs are created.
        GlobalState.FKfg = &kfg;
        meldungen = RegistriereAufzeichnendeTaskDialoge();
        control = std::make_unique<TTavTXTextControl>();
        control->SetText(QStringLiteral("Erster Absatz mit Text"));
    }
    void TearDown() override
    {
        // The control goes first, while the configuration is still reachable. The global pointer
        // is then cleared, because kfg dies with the fixture and the next test has a new one. The
        // file dialog display is dropped too, since the link button test installs its own.
        control.reset();
        GlobalDateiDialogAnzeige.reset();
        GlobalState.FKfg = nullptr;
    }

    // A field over the characters Von..Bis with the kind, name and content.
    int feld(int Von, int Bis, int Art, const QString &Name, const QString &Inhalt)
    {
        // Bis is exclusive: feld(0, 6, ...) covers the six letters of "Erster". The field is made
        // from the selection, so the selection has to be set before FieldInsert.
        control->SetSelStart(Von);
        control->SetSelLength(Bis - Von);
        const int id = control->FieldInsert(QString());
        // Id 0 means that no field was made. EXPECT is used because the ASSERT macros return
        // without a value and cannot stand in a function that returns int.
        EXPECT_NE(id, 0);
        TTxFeldData d;
        d.FieldId = uint16_t(id);
        d.VerweisTyp = Art;
        d.VerweisName = Name;
        d.VerweisInhalt = Inhalt;
        control->SetzeFeldDaten(d, id);
        // Puts the caret back to the start with nothing selected. A test that wants the caret
        // somewhere else has to set it after calling feld.
        control->SetSelStart(0);
        control->SetSelLength(0);
        return id;
    }
    // Collects the ids of the fields in the control. For FieldNext, 0 is both the value that
    // starts the walk and the answer that ends it, so a control without fields gives an empty
    // vector.
    std::vector<int> felder()
    {
        std::vector<int> ids;
        for (int id = control->FieldNext(0, 0); id != 0; id = control->FieldNext(id, 0))
            ids.push_back(id);
        return ids;
    }
    TTxFeldData daten(int id)
    {
        TTxFeldData d;
        control->HoleFeldDaten(d, id);
        return d;
    }

    // Declared before control, so it is also destroyed after it. GlobalState.FKfg points here for
    // the length of a test.
    TKnfLowData kfg;
    // Records the message dialogs that the code under test asks for. Tests look at the last entry
    // of Aufrufe or compare its size before and after a step.
    std::shared_ptr<TTskDlgAufzeichnung> meldungen;
    std::unique_ptr<TTavTXTextControl> control;
};

// --- Field dialog ------------------------------------------------------------------------

TEST_F(WordProcessorDialogs, FieldDialogLaysOutItsPanelsAndShowsTheKindsPanel)
{
    TTxFeldDlg d(nullptr, control.get());
    EXPECT_EQ(d.width(), 450);
    // The panels lie on top of each other at one position, and the chosen kind decides which of
    // them is visible. Moving one panel alone would make the dialog jump when the kind changes.
    const QGroupBox *panels[] = {d.GroupBoxKein,          d.GroupBoxSprung,     d.GroupBoxIntern,
                                 d.GroupBoxSeitennr,      d.GroupBoxSprungziel, d.GroupBoxHighlight,
                                 d.GroupBoxTopic,         d.GroupBoxAdress,     d.GroupBoxTermin,
                                 d.GroupBoxSuche,         d.GroupBoxInfo,       d.GroupBoxFrei,
                                 d.GroupBoxUnterformular, d.GroupBoxAbschnitt};
    for (const QGroupBox *g : panels) {
        EXPECT_EQ(g->pos(), QPoint(10, 200)) << g->objectName().toStdString();
        EXPECT_TRUE(g->objectName().startsWith(QStringLiteral("GroupBox")));
    }
    // Indexed by kind number in the loop below, so the captions must stand in the order of the
    // kinds and there must be at least kVerweisTypAnzahl of them.
    const QStringList beschriftungen = {
        "&Kein",      "Sprung e&xtern", "Sprung &intern", "&Seitennr.", "Sprung&ziel",
        "Reserviert", "Reserviert",     "Adr&esse",       "Termin",     "Su&che",
        "Inf&o",      "F&rei",          "&Unterformular", "A&bschnitt"};
    for (int k = 0; k < kVerweisTypAnzahl; ++k)
        EXPECT_EQ(d.RadioArt[size_t(k)]->text(), beschriftungen[k]);
    // isVisible() is true only once the window itself is shown, so the checks on panels have to
    // come after show().
    d.show();
    EXPECT_TRUE(d.RadioArt[0]->isChecked());
    EXPECT_TRUE(d.GroupBoxKein->isVisible());
    EXPECT_EQ(d.LabelKein->text(),
              QStringLiteral("Wenn Sie OK betätigen, so wird kein Verweis erstellt"));
    d.RadioArt[vtSeitennummer]->click();
    EXPECT_FALSE(d.GroupBoxKein->isVisible());
    EXPECT_TRUE(d.GroupBoxSeitennr->isVisible());
    EXPECT_TRUE(d.GroupBoxSeitennr->findChild<QLabel *>()->text().startsWith(
        QStringLiteral("Dieser Typ für ein Feld ist für zukünftige")));
}

TEST_F(WordProcessorDialogs, AnAddressFieldIsMadeAtACaretOutsideAnyField)
{
    // With the caret at 6 and no field in the text, FeldBeiCreate is 0. OK then makes a new field
    // instead of changing one.
    control->SetSelStart(6);
    control->SetSelLength(0);
    TTxFeldDlg d(nullptr, control.get());
    EXPECT_EQ(d.FeldBeiCreate, 0);
    d.show();
    d.RadioArt[vtAdresse]->click();
    EXPECT_TRUE(d.GroupBoxAdress->isVisible());
    d.HistoryComboFeldname->setEditText(QStringLiteral("Kopf"));
    d.Memo[vtAdresse]->setPlainText(QStringLiteral("1|2|3"));
    d.BitBtnOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Exactly one field must exist, and the ASSERT also protects the access to ids[0] that
    // follows.
    const auto ids = felder();
    ASSERT_EQ(ids.size(), 1u);
    const TTxFeldData f = daten(ids[0]);
    EXPECT_EQ(f.VerweisTyp, vtAdresse);
    EXPECT_EQ(f.VerweisName, QStringLiteral("Kopf"));
    EXPECT_EQ(f.VerweisInhalt, QStringLiteral("1|2|3"));
    // FieldData and FieldEditAttr answer for the current field, so it is selected first. The
    // stored string is the kind's prefix, the name, the character U+00FE and the content: "Kopf"
    // and "1|2|3" become "adress:Kopf", U+00FE, "1|2|3".
    control->SetFieldCurrent(ids[0]);
    EXPECT_EQ(control->FieldData(), QStringLiteral("adress:Kopf\u00fe1|2|3"));
    EXPECT_EQ(control->FieldEditAttr(), 19);
}

TEST_F(WordProcessorDialogs, AFieldThatCannotBeInsertedIsReported)
{
    control->SetEditMode(1); // read-only: no new field
    control->SetSelStart(3);
    TTxFeldDlg d(nullptr, control.get());
    d.show();
    d.RadioArt[vtFrei]->click();
    d.BitBtnOk->click();
    // ASSERT rather than EXPECT, because back() on an empty list is undefined behaviour.
    ASSERT_FALSE(meldungen->Aufrufe.empty());
    EXPECT_EQ(meldungen->Aufrufe.back().Msg, QStringLiteral("Feld kann nicht eingefügt werden."));
    EXPECT_EQ(meldungen->Aufrufe.back().DlgType, mtInformation);
    EXPECT_TRUE(felder().empty());
}

TEST_F(WordProcessorDialogs, KeinDeletesAFieldAndChangesNothingWithoutOne)
{
    const int id = feld(0, 6, vtInfo, QStringLiteral("n"), QStringLiteral("i"));
    // Position 2 lies inside the field over 0..6. The dialog looks for the field at the caret when
    // it is constructed, so the caret must be placed before that.
    control->SetSelStart(2);
    {
        TTxFeldDlg d(nullptr, control.get());
        EXPECT_EQ(d.FeldBeiCreate, id);
        d.show();
        // For an existing field the dialog opens on that field's kind, with its content and name
        // already filled in.
        EXPECT_TRUE(d.RadioArt[vtInfo]->isChecked());
        EXPECT_EQ(d.Memo[vtInfo]->toPlainText(), QStringLiteral("i"));
        EXPECT_EQ(d.HistoryComboFeldname->currentText(), QStringLiteral("n"));
        d.RadioArt[vtKein]->click();
        // The same panel has two texts: with a field at the caret it announces the deletion,
        // without one it says that no link will be made.
        EXPECT_EQ(d.LabelKein->text(),
                  QStringLiteral("Wenn Sie OK betätigen, so wird der aktuelle Verweis gelöscht"));
        d.BitBtnOk->click();
    }
    EXPECT_TRUE(felder().empty());
    // The text is taken after the deletion, so the comparison at the end covers only the second
    // dialog. That one opens on "Kein" with no field at the caret, and OK must then leave the text
    // alone.
    const QString text = control->Text();
    control->SetSelStart(10);
    TTxFeldDlg d(nullptr, control.get());
    d.show();
    d.BitBtnOk->click();
    EXPECT_TRUE(felder().empty());
    EXPECT_EQ(control->Text(), text);
}

TEST_F(WordProcessorDialogs, AbbruchLeavesTheFieldAsItWas)
{
    // Both the kind and the content are changed in the dialog before "Abbruch", so a change that
    // was written early would show in either of the two checks.
    const int id = feld(0, 6, vtFrei, QStringLiteral("a"), QStringLiteral("b"));
    control->SetSelStart(1);
    TTxFeldDlg d(nullptr, control.get());
    d.show();
    d.RadioArt[vtSuche]->click();
    d.Memo[vtSuche]->setPlainText(QStringLiteral("neu"));
    d.findChild<QPushButton *>(QStringLiteral("BitBtnAbbruch"))->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    const TTxFeldData f = daten(id);
    EXPECT_EQ(f.VerweisTyp, vtFrei);
    EXPECT_EQ(f.VerweisInhalt, QStringLiteral("b"));
}

TEST_F(WordProcessorDialogs, JumpTargetsAreListedFoundAndReported)
{
    control->SetText(QStringLiteral("Ziel eins und Ziel zwei und Rest"));
    // "Ziel eins" takes the positions 0 to 8 and "Ziel zwei" 14 to 22. The caret at 30 is in
    // "Rest", outside both targets.
    const int eins = feld(0, 9, vtSprungziel, QStringLiteral("eins"), QString());
    feld(14, 23, vtSprungziel, QStringLiteral("zwei"), QString());
    control->SetSelStart(30);
    {
        TTxFeldDlg d(nullptr, control.get());
        d.show();
        ASSERT_EQ(d.ComboBoxIntern->count(), 2);
        // An entry is the target's name, U+00FE and its content. The content is empty here, so the
        // separator ends the entry, and the text typed below must include it to match.
        EXPECT_EQ(d.ComboBoxIntern->itemText(0), QStringLiteral("eins\u00fe"));
        d.RadioArt[vtSprungziel]->click();
        d.ComboBoxSprungziel->setEditText(QStringLiteral("eins\u00fe"));
        EXPECT_TRUE(d.BitBtnGeheZu->isEnabled());
        EXPECT_FALSE(d.BitBtnHinzufuegen->isEnabled());
        EXPECT_FALSE(d.BitBtnLoeschen->isEnabled());
        d.BitBtnGeheZu->click();
        EXPECT_FALSE(d.isVisible());
    }
    control->SetFieldCurrent(eins);
    // FieldStart counts from 1 and FieldEnd is inclusive, while SelStart counts from 0. For "Ziel
    // eins" the field runs from 1 to 9, which gives selection start 0 and length 9 - 1 + 1 = 9.
    EXPECT_EQ(control->SelStart(), control->FieldStart() - 1);
    EXPECT_EQ(control->SelLength(), control->FieldEnd() - control->FieldStart() + 1);
    EXPECT_EQ(control->SelText(), QStringLiteral("Ziel eins"));

    control->SetSelStart(30);
    control->SetSelLength(0);
    TTxFeldDlg d(nullptr, control.get());
    d.show();
    d.RadioArt[vtSprungziel]->click();
    d.ComboBoxSprungziel->setEditText(QStringLiteral("drei"));
    EXPECT_FALSE(d.BitBtnGeheZu->isEnabled());
    EXPECT_TRUE(d.BitBtnHinzufuegen->isEnabled());
    // Earlier steps may have left messages in the record, so the test counts from here and expects
    // exactly one more.
    const size_t vorher = meldungen->Aufrufe.size();
    // The handler is called directly, because click() does nothing on a disabled button and the
    // message would never be reached.
    d.BitBtnGeheZuClick();
    ASSERT_EQ(meldungen->Aufrufe.size(), vorher + 1);
    EXPECT_EQ(meldungen->Aufrufe.back().Msg, QStringLiteral("Textmarke nicht gefunden."));
    EXPECT_EQ(meldungen->Aufrufe.back().DlgType, mtError);
}

TEST_F(WordProcessorDialogs, LoeschenDeletesOnlyTheFieldAtTheCaret)
{
    control->SetText(QStringLiteral("Ziel eins und Info und Rest"));
    // The jump target covers 0 to 8 and "Info" 14 to 17. Position 24, used first, is in "Rest" and
    // belongs to neither.
    const int ziel = feld(0, 9, vtSprungziel, QStringLiteral("eins"), QString());
    const int info = feld(14, 18, vtInfo, QStringLiteral("n"), QStringLiteral("i"));
    // No field at the caret: nothing to delete.
    control->SetSelStart(24);
    {
        TTxFeldDlg d(nullptr, control.get());
        d.show();
        d.RadioArt[vtSprungziel]->click();
        // The typed name only serves to enable the button. Which field is deleted depends on the
        // caret, as the two runs with the same name show.
        d.ComboBoxSprungziel->setEditText(QStringLiteral("drei"));
        ASSERT_TRUE(d.BitBtnLoeschen->isEnabled());
        d.BitBtnLoeschen->click();
    }
    EXPECT_EQ(felder(), (std::vector<int>{ziel, info}));
    // The caret in the jump target: that one goes, the last field stays.
    control->SetSelStart(3);
    {
        TTxFeldDlg d(nullptr, control.get());
        d.show();
        d.ComboBoxSprungziel->setEditText(QStringLiteral("drei"));
        ASSERT_TRUE(d.BitBtnLoeschen->isEnabled());
        d.BitBtnLoeschen->click();
    }
    // The deleted field is the first of the two, so code that took the last field found would fail
    // here.
    EXPECT_EQ(felder(), (std::vector<int>{info}));
}

TEST_F(WordProcessorDialogs, TheJumpTargetButtonsFollowTheBoxOfTheChosenKind)
{
    control->SetText(QStringLiteral("Ziel eins und Rest"));
    feld(0, 9, vtSprungziel, QStringLiteral("eins"), QString());
    control->SetSelStart(15);
    TTxFeldDlg d(nullptr, control.get());
    d.show();
    // Both kinds share the buttons, but each has its own box. "eins" with its separator is typed
    // into the box for internal jumps only. Switching to the jump target kind judges that kind's
    // empty box, and switching back finds the first text still there.
    d.RadioArt[vtSprungIntern]->click();
    d.ComboBoxIntern->setEditText(QStringLiteral("eins\u00fe"));
    d.RadioArt[vtSprungziel]->click();
    EXPECT_TRUE(d.ComboBoxSprungziel->currentText().isEmpty());
    EXPECT_FALSE(d.BitBtnGeheZu->isEnabled());
    EXPECT_TRUE(d.BitBtnHinzufuegen->isEnabled());
    d.RadioArt[vtSprungIntern]->click();
    EXPECT_TRUE(d.BitBtnGeheZu->isEnabled());
    EXPECT_FALSE(d.BitBtnHinzufuegen->isEnabled());
}

TEST_F(WordProcessorDialogs, TheLinkButtonsMakeTextAndFileLinks)
{
    TTxFeldDlg d(nullptr, control.get());
    const struct {
        const char *eingabe;
        const char *ergebnis;
    } faelle[] = {{"text://Joh4,5", "text://Joh4,5"},
                  {"TEXT:Mt1", "text://Mt1"},
                  {"Joh3", "text://Joh3"},
                  {"mailto:x", "text://"},
                  {"file:///a.txm", "text://"}};
    for (const auto &f : faelle) {
        d.HistoryComboSprung->setEditText(QString::fromLatin1(f.eingabe));
        d.BitBtnStelle->click();
        EXPECT_EQ(d.HistoryComboSprung->currentText(), QString::fromLatin1(f.ergebnis))
            << f.eingabe;
    }
    auto anzeige = std::make_shared<TDateiDialogAufzeichnung>();
    anzeige->antwort = QStringLiteral("/home/u/Predigt.txm");
    GlobalDateiDialogAnzeige = anzeige;
    d.BitBtnDatei->click();
    EXPECT_EQ(d.HistoryComboSprung->currentText(), QStringLiteral("file:///home/u/Predigt.txm"));
    // An empty answer stands for a cancelled file dialog, and the link chosen before must survive
    // it.
    anzeige->antwort.clear();
    d.BitBtnDatei->click();
    EXPECT_EQ(d.HistoryComboSprung->currentText(), QStringLiteral("file:///home/u/Predigt.txm"));
}

TEST_F(WordProcessorDialogs, AnExternalLinkIsWrittenIntoItsTypeData)
{
    const int id = feld(0, 6, vtSprungExtern, QString(), QStringLiteral("text://Mt1"));
    control->SetSelStart(3);
    TTxFeldDlg d(nullptr, control.get());
    d.show();
    EXPECT_TRUE(d.GroupBoxSprung->isVisible());
    EXPECT_EQ(d.HistoryComboSprung->currentText(), QStringLiteral("text://Mt1"));
    d.HistoryComboSprung->setEditText(QStringLiteral("text://Joh3,16"));
    d.BitBtnOk->click();
    const TTxFeldData f = daten(id);
    EXPECT_EQ(f.FieldType, 1);
    // An external link is kept in the type data and not behind a kind prefix as the address field
    // is. The name is empty, so the string starts with the separator U+00FE.
    EXPECT_EQ(f.FieldTypeData, QStringLiteral("\u00fetext://Joh3,16"));
}

// --- Paragraph frame ----------------------------------------------------------------------

TEST_F(WordProcessorDialogs, TheFrameDialogChangesOnlyTheClickedBoxes)
{
    // The style is a bit mask: 1 is left, 2 right, 4 top and 128 the joined frame. Line width and
    // distance are in twips, 20 to the point, so 40 shows as "2 pt" and 60 as "3 pt".
    control->SetFrameStyle(1 | 4 | 128);
    control->SetFrameLineWidth(40);
    control->SetFrameDistance(60);
    {
        TTxRahmenDlg d(nullptr, control.get());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Absatz-Rahmen"));
        d.show();
        EXPECT_TRUE(d.CheckBoxLinks->isChecked());
        EXPECT_TRUE(d.CheckBoxOben->isChecked());
        EXPECT_FALSE(d.CheckBoxRechts->isChecked());
        EXPECT_TRUE(d.CheckBoxVerbunden->isChecked());
        EXPECT_EQ(d.ComboBoxLinienbreite->currentText(), QStringLiteral("2 pt"));
        EXPECT_EQ(d.ComboBoxAbstand->currentText(), QStringLiteral("3 pt"));
        EXPECT_EQ(d.ComboBoxLinienbreite->count(), 12);
        EXPECT_EQ(d.ComboBoxAbstand->itemText(0), QStringLiteral("0 pt"));
        d.CheckBoxRechts->click(); // on
        d.CheckBoxOben->click();   // off
        // This mask holds the boxes that were clicked, not their state: right was switched on and
        // top off, and both bits are set. OK changes just these, so left and joined keep their
        // values.
        EXPECT_EQ(d.glwCheckboxStateChanged, 2u | 4u);
        // 20 pt would be 400 twips, but the width ends at 240, which is 12 pt. The distance is
        // typed without a unit and still read as points: 5 * 20 = 100.
        d.ComboBoxLinienbreite->setEditText(QStringLiteral("20 pt"));
        d.ComboBoxAbstand->setEditText(QStringLiteral("5"));
        d.findChild<QPushButton *>(QStringLiteral("BitBtnOk"))->click();
    }
    EXPECT_EQ(control->FrameStyle(), 1 | 2 | 128);
    EXPECT_EQ(control->FrameLineWidth(), 240);
    EXPECT_EQ(control->FrameDistance(), 100);

    TTxRahmenDlg d(nullptr, control.get());
    d.show();
    d.CheckBoxUnten->click();
    d.ComboBoxLinienbreite->setEditText(QStringLiteral("1 pt"));
    d.findChild<QPushButton *>(QStringLiteral("BitBtnAbbruch"))->click();
    EXPECT_EQ(control->FrameStyle(), 1 | 2 | 128);
    EXPECT_EQ(control->FrameLineWidth(), 240);
}

// --- Page ------------------------------------------------------------------------------------

TEST_F(WordProcessorDialogs, ThePageDialogSetsPaperMarginsAndTheListIndex)
{
    // Paper and margins are in twips, 1440 to the inch. 11906 x 16840 is A4, and the left margin
    // of 1134 is 20.0 mm, the unit shown in the dialog.
    control->SetPageWidth(11906);
    control->SetPageHeight(16840);
    control->SetPageMarginL(1134);
    // The stored index disagrees with the paper on purpose. The dialog must choose its entry by
    // the actual size and so show entry 0, not 7.
    control->DocData.nPaperSize = 7;
    {
        TTxSeiteDlg d(nullptr, control.get());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen für die Seite"));
        d.show();
        TFrameLayout &f = *d.FrameLayout;
        EXPECT_EQ(f.cboPaperSize->count(), 8);
        EXPECT_EQ(f.cboPaperSize->currentIndex(), 0); // the size is A4
        EXPECT_EQ(f.txtLeftMargin->text(), QStringLiteral("20.0"));
        f.cboPaperSize->setCurrentIndex(5); // Letter
        f.txtTopMargin->setText(QStringLiteral("15"));
        EXPECT_TRUE(d.OKBtnClick());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Letter is 8.5 x 11 inches, so 12240 x 15840 twips. The tolerance leaves room for rounding
    // between millimetres and twips. The top margin is 15 mm, about 850.4 twips, stored as 850.
    EXPECT_LE(std::abs(control->PageWidth() - 12240), 2);
    EXPECT_LE(std::abs(control->PageHeight() - 15840), 2);
    EXPECT_EQ(control->PageMarginT(), 850);
    EXPECT_LE(std::abs(control->PageMarginL() - 1134), 1);
    EXPECT_EQ(control->DocData.nPaperSize, 5);

    TTxSeiteDlg d(nullptr, control.get());
    d.show();
    d.FrameLayout->txtLeftMargin->setText(QStringLiteral("300")); // wider than the paper
    // A left margin of 300 mm does not fit on paper about 216 mm wide. OKBtnClick returns false
    // and the dialog stays open, so the input can be corrected.
    EXPECT_FALSE(d.OKBtnClick());
    EXPECT_TRUE(d.isVisible());
    // Choosing A4 and then cancelling must leave the Letter size and index 5 from the first dialog
    // in the control.
    d.FrameLayout->cboPaperSize->setCurrentIndex(0);
    d.findChild<QPushButton *>(QStringLiteral("BitBtnAbbruch"))->click();
    EXPECT_LE(std::abs(control->PageWidth() - 12240), 2);
    EXPECT_EQ(control->DocData.nPaperSize, 5);
}

// --- Table -----------------------------------------------------------------------------------

TEST_F(WordProcessorDialogs, TheTableDialogInsertsTableTen)
{
    {
        TTxInsertTabDlg d(nullptr, control.get());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Tabelle einfügen"));
        EXPECT_EQ(d.ComboBoxSpalten->count(), 12);
        EXPECT_EQ(d.ComboBoxZeilen->count(), 100);
        EXPECT_EQ(d.ComboBoxSpalten->currentText(), QStringLiteral("2"));
        EXPECT_EQ(d.ComboBoxZeilen->currentText(), QStringLiteral("2"));
        d.findChild<QPushButton *>(QStringLiteral("BitBtnAbbruch"))->click();
    }
    // TableNext(0) asks for the first table, and the answer 0 means there is none, so "Abbruch"
    // inserted nothing.
    EXPECT_EQ(control->TableNext(0), 0);
    control->SetSelStart(6);
    TTxInsertTabDlg d(nullptr, control.get());
    // Different numbers for columns and rows, so that swapping them would show.
    d.ComboBoxSpalten->setCurrentText(QStringLiteral("3"));
    d.ComboBoxZeilen->setCurrentText(QStringLiteral("4"));
    d.findChild<QPushButton *>(QStringLiteral("BitBtnOk"))->click();
    EXPECT_EQ(control->TableNext(0), kTabellenId);
    EXPECT_EQ(control->TableColumns(kTabellenId), 3);
    EXPECT_EQ(control->TableRows(kTabellenId), 4);
}

// --- Picture ---------------------------------------------------------------------------------

TEST_F(WordProcessorDialogs, ThePictureDialogShowsDistancesOnlyForFlowingPictures)
{
    // The directory and the picture in it are deleted when dir goes out of scope, so it is
    // declared at the top and lasts for the whole test.
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("bild.png"));
    ASSERT_TRUE(fixtureBild().save(datei));
    control->SetSelStart(0);
    // A picture inserted as a character sits in the line like a letter. No text flows around it,
    // so the margin group and the edits in it are disabled.
    const int zeichen = control->ObjectInsertAsChar(1, datei, -1, 100, 100);
    ASSERT_NE(zeichen, 0);
    // The dialog and the image properties read below work on the current object, so each inserted
    // picture is made current first.
    control->SetObjectCurrent(zeichen);
    {
        TTxGrafikDlg d(nullptr, control.get());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften der Grafik"));
        d.show();
        EXPECT_FALSE(d.GroupBoxRaender->isEnabled());
        EXPECT_FALSE(d.EditOben->isEnabled());
        d.CheckBoxSchnell->setChecked(true);
        d.CheckBoxDaten->setChecked(true);
        d.findChild<QPushButton *>(QStringLiteral("BitBtnOk"))->click();
    }
    EXPECT_EQ(control->ImageDisplayMode(), 1);
    EXPECT_EQ(control->ImageSaveMode(), 1);

    const int fest = control->ObjectInsertFixed(1, datei, 567, 0, 100, 100);
    ASSERT_NE(fest, 0);
    control->SetObjectCurrent(fest);
    // The precondition of the second half: the distances can be edited only when text flows around
    // the picture.
    ASSERT_NE(control->ObjectTextflow(), 0);
    // Index 2 is the distance at the top and index 1 the one at the left. 567 twips are 1 cm and
    // show as "1.00", and the 2 typed for the left side is stored as 1134.
    control->SetObjectDistance(2, 567);
    {
        TTxGrafikDlg d(nullptr, control.get());
        d.show();
        EXPECT_TRUE(d.EditOben->isEnabled());
        EXPECT_EQ(d.EditOben->text(), QStringLiteral("1.00"));
        d.EditLinks->setText(QStringLiteral("2"));
        d.findChild<QPushButton *>(QStringLiteral("BitBtnOk"))->click();
    }
    EXPECT_EQ(control->ObjectDistance(1), 1134);
    EXPECT_EQ(control->ObjectDistance(2), 567);

    TTxGrafikDlg d(nullptr, control.get());
    d.show();
    d.EditOben->setText(QStringLiteral("5"));
    d.CheckBoxSchnell->setChecked(!d.CheckBoxSchnell->isChecked());
    d.findChild<QPushButton *>(QStringLiteral("BitBtnAbbruch"))->click();
    EXPECT_EQ(control->ObjectDistance(2), 567);
}

// --- Print preview ---------------------------------------------------------------------------

TEST(PrintPreviewZoom, FitsThePageIntoThePicture)
{
    // Page sizes are in twips and become pixels by dpi / 1440. The zoom is the smaller of the two
    // ratios in percent, rounded down and kept between 10 and 400. Landscape A4 is about 1122 x
    // 793 pixels: 420 / 1122 gives 37 and 594 / 793 gives 74, so 37 is taken.
    const struct {
        int bildB, bildH, seiteB, seiteH, dpi, zoom;
    } faelle[] = {
        {420, 594, 11906, 16840, 96, 52},     // A4 at 96 dpi: 793 x 1122 pixels
        {420, 594, 16840, 11906, 96, 37},     // landscape: the width decides
        {420, 594, 100, 100, 96, 400},        // capped
        {420, 594, 1000000, 1000000, 96, 10}, // raised
        {420, 594, 0, 0, 96, 400},            // no page: no division
    };
    // VorschauZoom is static and works on plain numbers, so this test needs neither a dialog nor
    // the fixture.
    for (const auto &f : faelle)
        EXPECT_EQ(TTxDruckvorschauDlg::VorschauZoom(f.bildB, f.bildH, f.seiteB, f.seiteH, f.dpi),
                  f.zoom)
            << f.seiteB << " x " << f.seiteH;
}

TEST_F(WordProcessorDialogs, ThePreviewWalksThePagesAndRestoresTheZoom)
{
    control->SetPrintZoom(100);
    TTxDruckvorschauDlg d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Druckvorschau"));
    // This dialog gets its control through a field and not through the constructor. It has to be
    // set before show(), which already fills in the page label and changes the print zoom.
    d.TextControl = control.get();
    d.show();
    EXPECT_EQ(d.LabelSeite->text(), QStringLiteral("Seite: 1"));
    EXPECT_EQ(control->CurrentPages(), 1);
    EXPECT_FALSE(d.BitBtnZurueck->isEnabled());
    EXPECT_FALSE(d.BitBtnWeiter->isEnabled());
    // The preview sets its own zoom on the control itself. Without restoring it on closing, the
    // 100 set above would be lost.
    EXPECT_NE(control->PrintZoom(), 100);
    d.findChild<QPushButton *>(QStringLiteral("BitBtnAbbruch"))->click();
    EXPECT_EQ(control->PrintZoom(), 100);

    QString lang;
    // Enough lines for at least three pages. The ASSERT checks this first, because the steps below
    // need a page after the first one.
    for (int i = 0; i < 300; ++i)
        lang += QStringLiteral("Zeile %1\n").arg(i);
    control->SetText(lang);
    ASSERT_GT(control->CurrentPages(), 2);
    // The same dialog object is shown again, and it must start at page 1 with the buttons set for
    // the new, longer text.
    d.show();
    EXPECT_TRUE(d.BitBtnWeiter->isEnabled());
    EXPECT_FALSE(d.BitBtnZurueck->isEnabled());
    d.BitBtnWeiter->click();
    EXPECT_EQ(d.LabelSeite->text(), QStringLiteral("Seite: 2"));
    EXPECT_TRUE(d.BitBtnZurueck->isEnabled());
    d.BitBtnZurueck->click();
    d.BitBtnZurueck->click(); // not below 1
    EXPECT_EQ(d.nCurPage, 1);
    // Closing through reject() without the button must restore the zoom as well.
    d.reject();
    EXPECT_EQ(control->PrintZoom(), 100);
}

TEST(PrintPreviewDialog, OneInstanceServesTheProgram)
{
    // There is no fixture here, so the application object has to be created before the call that
    // makes the dialog.
    testApplication();
    // Both calls must return the same dialog, so the first creates it and later ones reuse it.
    EXPECT_EQ(TxDruckvorschauDlg(), TxDruckvorschauDlg());
}

} // namespace
