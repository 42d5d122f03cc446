// The song pages of the settings dialog, one by one: each is made through the
// factory, loaded with a configuration read from a temporary folder and a
// song layout record, changed through its controls and applied.

#include "bibhandler/handler/bible_number_list.h"
#include "core/code_pages.h"
#include "core/configuration_io.h"
#include "core/di_container.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/song_dimensions.h"
#include "core/ui/history_combo.h"
#include "settings/ui/input_line_dialog.h"
#include "settings/ui/settings_pages_song_frames.h"
#include "shell/availability.h"
#include "shell/ui/main_form_dialogs.h"
#include "tests/settings/settings_test_world.h"
#include "tests/support/test_application.h"
#include "wordproc/ui/paper_layout_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace lied_seiten_test {

// Each test runs one round trip: oeffnen makes a page and loads it from daten, the test works its
// controls, and uebernehmen writes the result back into dim and the configuration, where it is
// checked. daten only borrows kfg and dim through pointers, so a test prepares dim before oeffnen
// and reads it again after uebernehmen. Changes reported by the page are counted in geaendert, and
// name dialogs are answered through the global dialog hook, which TearDown puts back.
class LiedSeiten : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper would only leave the helper. The wrapper also ends
        // SetUp, so kfg is not used half built.
        ASSERT_NO_FATAL_FAILURE(settings_test::kfgWelt(dir, kfg));
        dim.InitDimensions(true);
        daten.Kfg = kfg.get();
        daten.Dimensions = &dim;
    }
    void TearDown() override
    {
        // The page goes first, while the configuration and the record it was loaded from still
        // exist.
        seite.reset();
        // The hook is global, and nameAntwort stores a lambda in it that holds this fixture's
        // address. Left in place, it would outlive the fixture and be called by a later dialog.
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        settings_test::kfgWeltEnde(kfg);
    }

    // Returns the page as its concrete class, or null after a recorded failure. It uses EXPECT
    // because ASSERT needs a void function, so each caller must check the result with ASSERT_NE
    // before using it.
    template<typename T> T *oeffnen(TNodeTyp Typ, int Nr = 1)
    {
        // There is no parent widget, so the unique_ptr is the sole owner; reset also deletes a
        // page opened earlier.
        seite.reset(ErzeugeKfgSeiteLied(Typ, nullptr));
        auto *s = dynamic_cast<T *>(seite.get());
        EXPECT_NE(s, nullptr) << int(Typ);
        if (!s)
            return nullptr;
        daten.Nr = Nr;
        s->SetzeDaten(daten);
        s->EnabledUndVisible();
        // Connected only after loading, so filling the controls does not count. From here on
        // geaendert holds just the changes made by the test.
        s->OnKfgChanged = [this](TFrameKfgBasis *) { ++geaendert; };
        return s;
    }
    void uebernehmen() { seite->Uebernehmen(daten); }
    // The name dialog answers with this text; none cancels it.
    void nameAntwort(std::optional<QString> Antwort)
    {
        // Stands in for the modal dialog loop, which would otherwise wait for a user. It must be
        // set before the click that opens the dialog. The answer is captured by value and serves
        // each later dialog until it is replaced.
        GlobalDialogAusfuehren = [this, Antwort](QDialog &d) {
            auto *e = qobject_cast<TEingabeDlg *>(&d);
            EXPECT_NE(e, nullptr);
            if (!e)
                return int(QDialog::Rejected);
            // Suggestion and title are noted before the answer is looked at, so a cancelled dialog
            // can be checked as well.
            vorschlag = e->EditWert->text();
            titel = d.windowTitle();
            if (!Antwort)
                return int(QDialog::Rejected);
            e->EditWert->setText(*Antwort);
            return int(QDialog::Accepted);
        };
    }

    // Members are destroyed in reverse order, so the folder is removed after the configuration
    // that was read from it is gone.
    QTemporaryDir dir;
    std::unique_ptr<TKnfData> kfg;
    TDimensions dim;
    TKfgFrameData daten;
    std::unique_ptr<TFrameKfgBasis> seite;
    int geaendert = 0;
    QString vorschlag, titel;
};

// Typed as the user types, so that the field reports an edit.
void liedTippen(QLineEdit *Feld, const QString &Text)
{
    // With the old text selected, the first key replaces it and the following ones append. An
    // empty Text would therefore leave the field as it was.
    Feld->selectAll();
    for (const QChar c : Text) {
        // The key code may be 0 because the line edit inserts the event's text. Each character is
        // an edit of its own, so typing "30" passes through "3".
        QKeyEvent taste(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Feld, &taste);
    }
}

QStringList listenNamen(const QListWidget *l)
{
    QStringList n;
    for (int i = 0; i < l->count(); ++i)
        n << l->item(i)->text();
    return n;
}

TEST_F(LiedSeiten, TheFactoryAnswersForTheSongTypesOnly)
{
    // Pairs a node type with a check for the page class expected for it. Several types may share
    // one class, as the font types 1 and 7 do.
    struct Fall {
        TNodeTyp Typ;
        bool (*Passt)(TFrameKfgBasis *);
    };
    const Fall faelle[] = {
        {ntLiedGesamt, settings_test::ist<TFrameKfgLied>},
        {ntLiedAllgemein, settings_test::ist<TFrameKfgLiedAllgemein>},
        {ntLiedVorlagen, settings_test::ist<TFrameKfgLiedVorlagen>},
        {ntLiedLayout, settings_test::ist<TFrameKfgLiedLayout>},
        {ntLiedStimmen, settings_test::ist<TFrameKfgLiedStimmenauswahl>},
        {ntLiedAbstaende, settings_test::ist<TFrameKfgLiedAbstaende>},
        {ntLiedUmbruch, settings_test::ist<TFrameKfgLiedUmbruch>},
        {ntLiedSchriften, settings_test::ist<TFrameKfgLiedSchriften>},
        {ntLiedSchrift1, settings_test::ist<TFrameKfgLiedSchrift>},
        {ntLiedSchrift7, settings_test::ist<TFrameKfgLiedSchrift>},
        {ntLiedAkkordRegion, settings_test::ist<TFrameKfgLiedAkkordeRegion>},
        {ntLiedAkkordForm, settings_test::ist<TFrameKfgLiedAkkordeForm>},
    };
    for (const Fall &f : faelle) {
        std::unique_ptr<TFrameKfgBasis> s(ErzeugeKfgSeiteLied(f.Typ, nullptr));
        // The null test comes first, so a missing page is reported as a failure and not handed to
        // the check.
        EXPECT_TRUE(s && f.Passt(s.get())) << int(f.Typ);
    }
    // Types without a page here yield null. ntLiedGroessen is among them in spite of its song
    // prefix.
    for (TNodeTyp t : {ntProgrammstart, ntKarteVorlagen, ntOnline, ntLiedGroessen, ntNix})
        EXPECT_EQ(std::unique_ptr<TFrameKfgBasis>(ErzeugeKfgSeiteLied(t, nullptr)), nullptr)
            << int(t);
}

TEST_F(LiedSeiten, GeneralSwitchesGoToTheSongSection)
{
    // The flag is global and TearDown does not touch it, so the test sets what it needs. It has to
    // come before oeffnen, which already calls EnabledUndVisible.
    GlobalVerfuegbar[vfgDe3] = false;
    auto *s = oeffnen<TFrameKfgLiedAllgemein>(ntLiedAllgemein);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->CheckBoxSaveStueck->isChecked());
    EXPECT_FALSE(s->CheckBoxStdAlleStrophen->isChecked());
    EXPECT_TRUE(s->CheckBoxHintergrund->isChecked());
    EXPECT_TRUE(s->CheckBoxDe3Neu->isChecked());
    EXPECT_TRUE(s->RadioButtonMitRand->isChecked());
    // isHidden is asked because the page itself is not shown: isVisible would be false for all its
    // controls, whatever the page decided.
    EXPECT_TRUE(s->CheckBoxDe3Neu->isHidden());
    EXPECT_TRUE(s->RadioButtonMitRand->isHidden());
    s->CheckBoxSaveStueck->click();
    s->CheckBoxHintergrund->click();
    s->RadioButtonOhneRand->click();
    // Choosing the other radio button toggles two buttons but counts as one change, so three
    // clicks give three.
    EXPECT_EQ(geaendert, 3);
    uebernehmen();
    EXPECT_TRUE(kfg->GetBool(kbLiedAllgSaveStueck));
    EXPECT_FALSE(kfg->GetBool(kbLiedAllgHintergrund));
    EXPECT_FALSE(kfg->GetBool(kbLiedAllgRand));
    // The hidden check box is written back too, with the value it was loaded with.
    EXPECT_TRUE(kfg->GetBool(kbLiedAllgHx3Neu));
    GlobalVerfuegbar[vfgDe3] = true;
    // A changed flag has no effect on an open page until this call evaluates it again.
    s->EnabledUndVisible();
    EXPECT_FALSE(s->RadioButtonMitRand->isHidden());
    EXPECT_FALSE(s->RadioButtonOhneRand->isHidden());
}

TEST_F(LiedSeiten, TemplateButtonsFollowTheSelection)
{
    auto *s = oeffnen<TFrameKfgLiedVorlagen>(ntLiedVorlagen);
    ASSERT_NE(s, nullptr);
    // A nameless fourth template.
    TDimensions ohne;
    ohne.InitDimensions(true);
    ohne.Name.clear();
    s->Vorlagen.append(ansiToUnicode(ohne.DimensionGetAsString()));
    // Building the list gives the nameless entry a name from its position, index 3 becoming
    // "Vorlage 4". The name also goes into the stored line, not just the display.
    s->ListeAufbauen();
    EXPECT_EQ(listenNamen(s->ListBoxVorlagen),
              (QStringList{QStringLiteral("A4 hochkant mit Akkorden (z.B. für Musiker)"),
                           QStringLiteral("A5 hochkant (für A4-Liedblatt, einmal gefaltet)"),
                           QStringLiteral("A5 schmal hoch (für A4-Liedblatt, zweimal gefaltet)"),
                           QStringLiteral("Vorlage 4")}));
    EXPECT_TRUE(s->Vorlagen.at(3).contains(QStringLiteral("\"Vorlage 4\"")));
    struct Fall {
        int Zeile;
        bool Standard, Laden, Umbenennen, Loeschen;
    };
    // Row -1 means no selection and leaves only "save as". Rows 0 and 2 are built in and can be
    // reset, row 3 is the user's own and can be deleted.
    for (const Fall &f : {Fall{-1, false, false, false, false}, Fall{0, true, true, true, false},
                          Fall{2, true, true, true, false}, Fall{3, false, true, true, true}}) {
        s->ListBoxVorlagen->setCurrentRow(f.Zeile);
        EXPECT_FALSE(s->ButtonSpeichernUnter->isHidden()) << f.Zeile;
        EXPECT_EQ(!s->ButtonStandard->isHidden(), f.Standard) << f.Zeile;
        EXPECT_EQ(!s->ButtonLaden->isHidden(), f.Laden) << f.Zeile;
        EXPECT_EQ(!s->ButtonUmbenennen->isHidden(), f.Umbenennen) << f.Zeile;
        EXPECT_EQ(!s->ButtonLoeschen->isHidden(), f.Loeschen) << f.Zeile;
    }
    // The built-in ones are reset, not deleted; a later one the reverse.
    s->ListBoxVorlagen->setCurrentRow(1);
    s->LoeschenClick();
    EXPECT_EQ(s->Vorlagen.size(), 4);
    s->ListBoxVorlagen->setCurrentRow(3);
    s->StandardClick();
    EXPECT_TRUE(s->Vorlagen.at(3).contains(QStringLiteral("\"Vorlage 4\"")));
    // Neither refused action may report a change.
    EXPECT_EQ(geaendert, 0);
    s->LoeschenClick();
    EXPECT_EQ(s->Vorlagen.size(), 3);
    // The deleted row 3 was the last, so the selection moves to the new last row, 2.
    EXPECT_EQ(s->ListBoxVorlagen->currentRow(), 2);
    EXPECT_EQ(geaendert, 1);
    uebernehmen();
    EXPECT_EQ(kfg->KfgData.LiedVorlagen.size(), 3);
}

TEST_F(LiedSeiten, RenamingAndResettingATemplate)
{
    auto *s = oeffnen<TFrameKfgLiedVorlagen>(ntLiedVorlagen);
    ASSERT_NE(s, nullptr);
    s->ListBoxVorlagen->setCurrentRow(0);
    nameAntwort(QStringLiteral("Chor"));
    EXPECT_TRUE(s->UmbenennenClick());
    EXPECT_EQ(titel, QStringLiteral("Name der Vorlage"));
    // The dialog starts with the present name of the selected template.
    EXPECT_EQ(vorschlag, QStringLiteral("A4 hochkant mit Akkorden (z.B. für Musiker)"));
    EXPECT_EQ(s->ListBoxVorlagen->item(0)->text(), QStringLiteral("Chor"));
    EXPECT_EQ(geaendert, 1);
    // Cancel keeps the name.
    nameAntwort(std::nullopt);
    EXPECT_FALSE(s->UmbenennenClick());
    EXPECT_EQ(s->ListBoxVorlagen->item(0)->text(), QStringLiteral("Chor"));
    // "Standard" brings back the built-in line as it stands.
    s->StandardClick();
    // The whole line is compared, so the reset must restore the settings as well as the name.
    EXPECT_EQ(s->Vorlagen.at(0), s->VorlagenDefault.at(0));
    EXPECT_TRUE(s->VorlagenDefault.at(2).startsWith(QStringLiteral(" 9780,")));
    EXPECT_EQ(s->ListBoxVorlagen->item(0)->text(),
              QStringLiteral("A4 hochkant mit Akkorden (z.B. für Musiker)"));
    // Renaming and resetting count once each; the cancelled dialog adds nothing.
    EXPECT_EQ(geaendert, 2);
}

TEST_F(LiedSeiten, SaveAsKeepsTheCopyOnlyWithAName)
{
    dim.Name = "Eigenes";
    auto *s = oeffnen<TFrameKfgLiedVorlagen>(ntLiedVorlagen);
    ASSERT_NE(s, nullptr);
    s->ListBoxVorlagen->setCurrentRow(1);
    const QStringList vorher = s->Vorlagen;
    nameAntwort(std::nullopt);
    s->SpeichernUnterClick();
    // The suggestion comes from the name in the layout record, not from the template selected in
    // row 1.
    EXPECT_EQ(vorschlag, QStringLiteral("Kopie von Eigenes"));
    // After a cancel, the list, its contents and the selection must all be as before.
    EXPECT_EQ(s->Vorlagen, vorher);
    EXPECT_EQ(s->ListBoxVorlagen->count(), 3);
    EXPECT_EQ(s->ListBoxVorlagen->currentRow(), 1);
    EXPECT_EQ(geaendert, 0);

    nameAntwort(QStringLiteral("Posaunenchor"));
    s->SpeichernUnterClick();
    ASSERT_EQ(s->Vorlagen.size(), 4);
    EXPECT_EQ(s->ListBoxVorlagen->currentRow(), 3);
    EXPECT_EQ(s->ListBoxVorlagen->item(3)->text(), QStringLiteral("Posaunenchor"));
    EXPECT_EQ(geaendert, 1);
    // Loading a template puts it into the layout record.
    s->ListBoxVorlagen->setCurrentRow(2);
    s->LadenClick();
    // The record holds its name in single bytes, with \xFC for the ü that the list shows as
    // Unicode.
    EXPECT_EQ(dim.Name, "A5 schmal hoch (f\xFCr A4-Liedblatt, zweimal gefaltet)");
    // 5613 twips are about 99 mm, a third of the 297 mm long side of A4.
    EXPECT_EQ(dim.Seitenlayout.PapierBreiteTwips, 5613);
    EXPECT_EQ(geaendert, 2);
    uebernehmen();
    ASSERT_EQ(kfg->KfgData.LiedVorlagen.size(), 4);
    EXPECT_TRUE(kfg->KfgData.LiedVorlagen.at(3).contains(QStringLiteral("\"Posaunenchor\"")));
}

TEST_F(LiedSeiten, TemplatesBelongToTheProgramAlsoForOnePiece)
{
    // The song window gives no configuration, only the piece's record.
    daten.Kfg = nullptr;
    auto *s = oeffnen<TFrameKfgLiedVorlagen>(ntLiedVorlagen);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ListBoxVorlagen->count(), 3);
    s->ListBoxVorlagen->setCurrentRow(0);
    nameAntwort(QStringLiteral("Neu"));
    s->SpeichernUnterClick();
    uebernehmen();
    // The new template still reaches the program's configuration, although the frame data held no
    // pointer to it.
    EXPECT_EQ(kfg->KfgData.LiedVorlagen.size(), 4);
}

TEST_F(LiedSeiten, LayoutWidthFollowsThePage)
{
    // 11906 by 16840 twips is A4, 210 by 297 mm. With the width tied to the page, two margins of
    // 10 mm leave the 190 expected below.
    dim.Seitenlayout.PapierBreiteTwips = 11906;
    dim.Seitenlayout.PapierHoeheTwips = 16840;
    dim.Seitenlayout.RandLinks = 10;
    dim.Seitenlayout.RandRechts = 10;
    dim.BreiteFix = true;
    dim.MasseBerechnen();
    auto *s = oeffnen<TFrameKfgLiedLayout>(ntLiedLayout);
    ASSERT_NE(s, nullptr);
    TFrameLayout *f = s->FrameLayout;
    EXPECT_EQ(f->cboPaperSize->currentIndex(), 0);
    EXPECT_EQ(f->txtLeftMargin->text(), QStringLiteral("10"));
    EXPECT_TRUE(s->RadioButtonBreiteSeite->isChecked());
    EXPECT_FALSE(s->EditBreite->isEnabled());
    s->MasseBerechnen();
    EXPECT_EQ(s->EditBreite->currentText(), QStringLiteral("190"));

    // Letter puts its size into the fields, the user-defined entry nothing.
    QString b, h;
    // 12240 by 15840 twips is 8.5 by 11 inches. The expected texts come from the same conversion
    // as the dialog's, so the test does not depend on the number format.
    Twips2DlgString(b, 12240);
    Twips2DlgString(h, 15840);
    f->cboPaperSize->setCurrentIndex(5);
    EXPECT_EQ(f->txtPaperWidth->text(), b);
    EXPECT_EQ(f->txtPaperHeight->text(), h);
    // Both size fields were filled, yet one choice of paper counts as one change.
    EXPECT_EQ(geaendert, 1);
    f->cboPaperSize->setCurrentIndex(kPapierBenutzerdefiniert);
    EXPECT_EQ(f->txtPaperWidth->text(), b);
    EXPECT_EQ(geaendert, 1);

    // A margin typed by the user recomputes the width.
    liedTippen(f->txtRightMargin, QStringLiteral("30"));
    EXPECT_GT(geaendert, 1);
    // The width starts from the text in the field, since rounding there may shift the twips.
    // Integer division then cuts to whole millimetres: 12240 * 10 / 567 gives 215, times 100 is
    // 21500, less 4000 for margins of 10 and 30 mm is 17500, so 175 is shown.
    EXPECT_EQ(s->EditBreite->currentText(),
              QString::number((DlgString2Twips(b) * 10 / 567 * 100 - 4000) / 100));

    s->RadioButtonBreiteAngabe->click();
    EXPECT_TRUE(s->EditBreite->isEnabled());
    s->EditBreite->setEditText(QStringLiteral(" 150 "));
    uebernehmen();
    EXPECT_FALSE(dim.BreiteFix);
    // Despite its name the field counts hundredths of a millimetre: 150 becomes 15000. The blanks
    // around the number do not matter here, but the history below keeps the text as typed.
    EXPECT_EQ(dim.Liedlayout.BildbreiteMm, 15000);
    EXPECT_EQ(dim.XSize, 15000);
    EXPECT_EQ(dim.Seitenlayout.RandRechts, 30);
    EXPECT_EQ(dim.Seitenlayout.PapierBreiteTwips, DlgString2Twips(b));
    // The width joins its history in the settings file.
    QStringList verlauf;
    kfg->KfgIni()->LoadMruStringsFromIni(verlauf, QStringLiteral("HistorySeitenbreite"), 10);
    EXPECT_EQ(verlauf.value(0), QStringLiteral(" 150 "));
}

TEST_F(LiedSeiten, APictureWidthThatIsNoNumberIsOneHundredMillimetres)
{
    dim.BreiteFix = false;
    dim.HoeheFix = false;
    auto *s = oeffnen<TFrameKfgLiedLayout>(ntLiedLayout);
    ASSERT_NE(s, nullptr);
    s->EditBreite->setEditText(QStringLiteral("abc"));
    // The comma keeps this from being read as a number, so the height falls back to 100 mm, stored
    // as 10000, just like the width.
    s->EditHoehe->setText(QStringLiteral("12,5"));
    uebernehmen();
    EXPECT_EQ(dim.Liedlayout.BildbreiteMm, 10000);
    EXPECT_EQ(dim.XSize, 10000);
    EXPECT_EQ(dim.Liedlayout.BildhoeheMm, 10000);
}

TEST_F(LiedSeiten, VoicesInNormalModeKeepTheHigherVoicesOn)
{
    GlobalVerfuegbar[vfg9Lied] = true;
    // Bit n belongs to box n, so 0x2 ticks the second box alone.
    dim.StimmenAuswahl = 0x2;
    auto *s = oeffnen<TFrameKfgLiedStimmenauswahl>(ntLiedStimmen);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->SchemaModus);
    EXPECT_TRUE(s->CheckBoxStimme[1]->isChecked());
    EXPECT_TRUE(s->CheckBoxSystemschema[0]->isHidden());
    s->CheckBoxStimme[1]->click();
    s->CheckBoxStimme[0]->click();
    s->CheckBoxStimme[2]->click();
    EXPECT_EQ(geaendert, 3);
    uebernehmen();
    // Box 1 is now off, boxes 0 and 2 are on: binary 101, or 0x05. The upper 24 bits, which have
    // no box here, are written as ones even though they were loaded as zero.
    EXPECT_EQ(dim.StimmenAuswahl, 0xFFFFFF05u);
    s->AlleClick();
    EXPECT_EQ(geaendert, 4);
    s->NurErsteStimmeClick();
    EXPECT_EQ(geaendert, 5);
    uebernehmen();
    EXPECT_EQ(dim.StimmenAuswahl, 0xFFFFFF01u);
    GlobalVerfuegbar[vfg9Lied] = false;
    s->EnabledUndVisible();
    EXPECT_TRUE(s->PanelSeite->isHidden());
}

TEST_F(LiedSeiten, VoicesInSchemaModeFollowTheSchema)
{
    GlobalVerfuegbar[vfg9Lied] = true;
    // A schema in the record switches the page to schema mode. Each character gets one box in
    // order: # for the current verses, 1 for a voice, a for a text; the fourth box stays hidden.
    dim.SystemSchema = "#1a";
    dim.StimmenAuswahl = 0xFFFFFFFFu;
    auto *s = oeffnen<TFrameKfgLiedStimmenauswahl>(ntLiedStimmen);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->SchemaModus);
    EXPECT_EQ(s->CheckBoxSystemschema[0]->text(), QStringLiteral("Aktuell ausgewählte Strophen"));
    EXPECT_EQ(s->CheckBoxSystemschema[1]->text(), QStringLiteral("Stimme Nr. 1"));
    EXPECT_EQ(s->CheckBoxSystemschema[2]->text(), QStringLiteral("Strophe/Text Nr. 1"));
    EXPECT_TRUE(s->CheckBoxSystemschema[3]->isHidden());
    EXPECT_TRUE(s->CheckBoxStimme[0]->isHidden());
    uebernehmen();
    // Loaded with all bits set, the mask comes back cut to the three elements of the schema.
    // Unlike normal mode, no upper bits are filled in.
    EXPECT_EQ(dim.StimmenAuswahl, 0x7u);
    s->CheckBoxSystemschema[1]->click();
    uebernehmen();
    // Taking away the second element clears bit 1: 0x7 becomes 0x5.
    EXPECT_EQ(dim.StimmenAuswahl, 0x5u);
    s->AlleClick();
    uebernehmen();
    EXPECT_EQ(dim.StimmenAuswahl, 0x7u);

    // Sixteen elements all get their box; other characters no label.
    dim.SystemSchema = "123456789abcdefX";
    dim.StimmenAuswahl = 0;
    // Loading again sets up the same page for the new schema; no second page is needed.
    s->SetzeDaten(daten);
    EXPECT_FALSE(s->CheckBoxSystemschema[15]->isHidden());
    EXPECT_EQ(s->CheckBoxSystemschema[15]->text(), QString());
    s->AlleClick();
    uebernehmen();
    EXPECT_EQ(dim.StimmenAuswahl, 0xFFFFu);
}

TEST_F(LiedSeiten, SpacingsRoundTripInStepsOfFive)
{
    GlobalVerfuegbar[vfg9Lied] = false;
    dim.Notengroesse = 90;
    dim.AbstandAkkorde = -150;
    auto *s = oeffnen<TFrameKfgLiedAbstaende>(ntLiedAbstaende);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(geaendert, 0);
    EXPECT_EQ(s->SpinNotengroesse->value(), 90);
    EXPECT_EQ(s->SpinAbstandAkkorde->value(), -150);
    // The hidden field still carries its loaded value, and -150 must survive applying further
    // down.
    EXPECT_TRUE(s->SpinAbstandAkkorde->isHidden());
    EXPECT_TRUE(s->LabelNachNotenZwischenzeilen->isHidden());
    struct Bereich {
        QSpinBox *Spin;
        int Min, Max;
    };
    // Minimum and maximum differ from field to field, and some reach below zero; the step is 5
    // throughout.
    for (const Bereich &b :
         {Bereich{s->SpinNotengroesse, 20, 500}, Bereich{s->SpinTextOben, -100, 500},
          Bereich{s->SpinZwischensystem, 0, 500},
          Bereich{s->SpinNachNotenZwischenzeilen, -100, 500},
          Bereich{s->SpinAbstandAkkorde, -200, 800}}) {
        EXPECT_EQ(b.Spin->minimum(), b.Min) << b.Spin->objectName().toStdString();
        EXPECT_EQ(b.Spin->maximum(), b.Max) << b.Spin->objectName().toStdString();
        EXPECT_EQ(b.Spin->singleStep(), 5);
    }
    // One step leads from 90 to 95. setValue signals only a real change, so the 130 below counts
    // because it differs from the loaded value.
    s->SpinNotengroesse->stepUp();
    s->SpinZwischenstrophen->setValue(130);
    EXPECT_EQ(geaendert, 2);
    uebernehmen();
    EXPECT_EQ(dim.Notengroesse, 95u);
    EXPECT_EQ(dim.Zwischenstrophen, 130);
    EXPECT_EQ(dim.AbstandAkkorde, -150);
    GlobalVerfuegbar[vfg9Lied] = true;
    s->EnabledUndVisible();
    EXPECT_FALSE(s->SpinAbstandAkkorde->isHidden());
}

TEST_F(LiedSeiten, BreaksAndStrophenumbers)
{
    // The buttons are found by object name, whose number picks the value: note is button 2 and
    // takt button 1 of the first group, nein is button 0 of the second.
    dim.Umbruch = {TKriterium::note, TLetzteZeile::auto_};
    dim.StrophenZifferJedeZeile = false;
    auto *s = oeffnen<TFrameKfgLiedUmbruch>(ntLiedUmbruch);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(
        s->RadioGroupKriterium->findChild<QRadioButton *>(QStringLiteral("RadioButtonKriterium_2"))
            ->isChecked());
    s->RadioGroupKriterium->findChild<QRadioButton *>(QStringLiteral("RadioButtonKriterium_1"))
        ->click();
    s->RadioGroupLetzteZeile->findChild<QRadioButton *>(QStringLiteral("RadioButtonLetzteZeile_0"))
        ->click();
    s->CheckBoxStrophenZiffer->click();
    EXPECT_EQ(geaendert, 3);
    uebernehmen();
    EXPECT_EQ(dim.Umbruch.Kriterium, TKriterium::takt);
    EXPECT_EQ(dim.Umbruch.LetzteZeile, TLetzteZeile::nein);
    EXPECT_TRUE(dim.StrophenZifferJedeZeile);
}

TEST_F(LiedSeiten, FontPagesShowTheirOptionsByNumber)
{
    auto *s = oeffnen<TFrameKfgLiedSchrift>(ntLiedSchrift1, 1);
    ASSERT_NE(s, nullptr);
    struct Fall {
        int Nr;
        bool Darstellen, Lage;
    };
    // Number 1 offers neither option, 2 and 3 can be switched on or off, and 4 and 7 also have a
    // position. One page serves all numbers, since Nr is read afresh on loading.
    for (const Fall &f : {Fall{1, false, false}, Fall{2, true, false}, Fall{3, true, false},
                          Fall{4, true, true}, Fall{7, true, true}}) {
        daten.Nr = f.Nr;
        s->SetzeDaten(daten);
        s->EnabledUndVisible();
        EXPECT_EQ(!s->CheckBoxDarstellen->isHidden(), f.Darstellen) << f.Nr;
        EXPECT_EQ(!s->RadioGroupLage->isHidden(), f.Lage) << f.Nr;
        EXPECT_FALSE(s->LabelErklaerung->text().isEmpty()) << f.Nr;
    }
}

TEST_F(LiedSeiten, AFontEntryRoundTrips)
{
    // A reference into the record, so the checks after applying see what the page wrote to entry
    // 4.
    TLiedSchrift &schrift = dim.LiedSchrift[4];
    schrift = {};
    schrift.Groesse = 1650;
    schrift.SchriftName = "Nicht installiert";
    schrift.SollEin = true;
    schrift.Schnitt.Fett = true;
    schrift.Lage = 1;
    auto *s = oeffnen<TFrameKfgLiedSchrift>(ntLiedSchrift4, 4);
    ASSERT_NE(s, nullptr);
    // Sizes are stored in hundredths and shown whole: 1650 is cut to 16, and the 20 set below is
    // stored as 2000.
    EXPECT_EQ(s->SpinEditGroesse->value(), 16);
    // A font name missing on this machine must be shown as it is, not replaced by an installed
    // one.
    EXPECT_EQ(s->ComboBoxSchriftname->currentText(), QStringLiteral("Nicht installiert"));
    EXPECT_TRUE(s->CheckBoxFett->isChecked());
    EXPECT_FALSE(s->CheckBoxKursiv->isChecked());
    EXPECT_EQ(geaendert, 0);
    s->SpinEditGroesse->setValue(20);
    s->CheckBoxKursiv->click();
    s->RadioGroupLage->findChild<QRadioButton *>(QStringLiteral("RadioButtonLage_2"))->click();
    s->ComboBoxSchriftname->setEditText(QString(300, u'ä'));
    EXPECT_EQ(geaendert, 4);
    uebernehmen();
    EXPECT_EQ(schrift.Groesse, 2000);
    EXPECT_TRUE(schrift.Schnitt.Kursiv);
    EXPECT_EQ(schrift.Lage, 2u);
    // Of the 300 characters 255 are kept, each ä as the single byte \xE4.
    EXPECT_EQ(schrift.SchriftName, std::string(255, '\xE4'));
    // Without a font number nothing is written.
    const TLiedSchriften vorher = dim.LiedSchrift;
    // The field is changed first, so an unwanted write would show up in the comparison with the
    // saved copy.
    s->SpinEditGroesse->setValue(30);
    TKfgFrameData ohne = daten;
    ohne.Nr = 0;
    // Called directly, because the helper would pass daten with its valid number 4.
    s->Uebernehmen(ohne);
    EXPECT_EQ(dim.LiedSchrift, vorher);
}

TEST_F(LiedSeiten, ChordRegionZeroIsTheFirst)
{
    dim.AkkordRegion = 0;
    auto *s = oeffnen<TFrameKfgLiedAkkordeRegion>(ntLiedAkkordRegion);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(
        s->RadioGroupRegion->findChild<QRadioButton *>(QStringLiteral("RadioButtonRegion_1"))
            ->isChecked());
    uebernehmen();
    // Applying stores the shown region 1 in place of 0, even though the user touched nothing.
    EXPECT_EQ(dim.AkkordRegion, 1);
    s->RadioGroupRegion->findChild<QRadioButton *>(QStringLiteral("RadioButtonRegion_4"))->click();
    EXPECT_EQ(geaendert, 1);
    uebernehmen();
    EXPECT_EQ(dim.AkkordRegion, 4);
}

TEST_F(LiedSeiten, ChordFormGoesToTheRecordAndTheProgram)
{
    dim.AkkordModi = {};
    dim.AkkordModi.AkkModeOutB = BbB;
    // Opened for one piece: no configuration in the frame data.
    daten.Kfg = nullptr;
    auto *s = oeffnen<TFrameKfgLiedAkkordeForm>(ntLiedAkkordForm);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->CheckBoxAlterationHoch->isEnabled());
    // This click has to come before the next one: once CheckBoxAlterationLang is ticked this box
    // is disabled, and click() on a disabled button does nothing.
    s->CheckBoxAlterationHoch->click();
    s->CheckBoxAlterationLang->click();
    EXPECT_FALSE(s->CheckBoxAlterationHoch->isEnabled());
    s->CheckBoxMollKlein->click();
    s->RadioGroupSchreibweise
        ->findChild<QRadioButton *>(QStringLiteral("RadioButtonSchreibweise_2"))
        ->click();
    EXPECT_EQ(geaendert, 4);
    uebernehmen();
    // The box is disabled by now, but its tick is still written.
    EXPECT_TRUE(dim.AkkordModi.AlterationHoch);
    EXPECT_TRUE(dim.AkkordModi.AlterationLang);
    EXPECT_TRUE(dim.AkkordModi.MollKlein);
    EXPECT_EQ(dim.AkkordModi.AkkModeOutB, BH);
    // The choices land in the program's configuration as well as in the record, even with no
    // configuration in the frame data.
    EXPECT_TRUE(kfg->GetBool(kbLiedAkkoAlterationHoch));
    EXPECT_TRUE(kfg->GetBool(kbLiedAkkoAlterationLang));
    EXPECT_TRUE(kfg->GetBool(kbLiedAkkoMollKlein));
    EXPECT_FALSE(kfg->GetBool(kbLiedAkkoZusatzHoch));
    EXPECT_EQ(kfg->GetInt(kiLiedAkkModeOutB), 2);
    s->CheckBoxAlterationLang->click();
    EXPECT_TRUE(s->CheckBoxAlterationHoch->isEnabled());
}

TEST_F(LiedSeiten, ExplanationPagesChangeNothing)
{
    for (TNodeTyp t : {ntLiedGesamt, ntLiedSchriften}) {
        seite.reset(ErzeugeKfgSeiteLied(t, nullptr));
        ASSERT_NE(seite, nullptr);
        // The record is compared as its full text form, so a change in any value written there
        // would be noticed.
        const QByteArray vorher = dim.DimensionGetAsString();
        seite->SetzeDaten(daten);
        seite->Uebernehmen(daten);
        EXPECT_EQ(dim.DimensionGetAsString(), vorher);
    }
}

} // namespace lied_seiten_test
