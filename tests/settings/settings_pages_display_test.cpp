// The display and export pages of the settings dialog: the font page over
// the font table (what it shows for each kind of entry, writing at once,
// the colour dialog), the resets, the diagram, the highlight styles and the
// export target.
#include "tests/settings/settings_pages_fixture.h"

#include "settings/ui/settings_pages_display_frames.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <optional>

using namespace kfg_seiten_test;

namespace kfg_darstellung_test {

class DarstellungsSeiten : public KfgSeitenTest {
protected:
    // Gives a reference into the live settings: assigning through it prepares an entry, and
    // reading it later shows what the page has stored. The index is not checked and must lie
    // inside the table; a negative one would become a huge size_t.
    TSchriftTA &eintrag(int i) { return kfg->KfgData.Darstellung.SchriftenTA[size_t(i)]; }
};

TTavRadioButton *radio(TTavRadioPanel *Panel, int Nummer)
{
    // Searches direct children only, so a button of a panel nested inside is not taken by mistake.
    // Null means the panel has no button of that number.
    for (auto *b : Panel->findChildren<TTavRadioButton *>(Qt::FindDirectChildrenOnly))
        if (b->Nummer == Nummer)
            return b;
    return nullptr;
}

TEST_F(DarstellungsSeiten, TheFactoryMakesThePageOfEachDisplayType)
{
    const std::pair<TNodeTyp, const char *> faelle[] = {
        {ntTextanzeige, "TFrameKfgDarstellGesamt"},
        {ntDarstellBereich1, "TFrameKfgDarstellBereich"},
        {ntDarstellBereich2, "TFrameKfgDarstellBereich"},
        {ntDarstellBereich3, "TFrameKfgDarstellBereich"},
        {ntDiagramm, "TFrameKfgDarstellDiagramm"},
        {ntDarstellEinzel, "TFrameKfgDarstellEinzel"},
        {ntHervorhebung, "TFrameKfgHervorhebung"},
        {ntTransfer, "TFrameKfgTransfer"},
    };
    for (const auto &[typ, klasse] : faelle) {
        // Made without a parent, so the unique_ptr is the only owner and deletes the page at the
        // end of each round.
        std::unique_ptr<TFrameKfgBasis> s(ErzeugeKfgSeiteDarstellung(typ, nullptr));
        ASSERT_NE(s, nullptr) << klasse;
        // The name comes from Qt's meta object. A page class without its own Q_OBJECT would report
        // the name of its base class and fail here.
        EXPECT_STREQ(s->metaObject()->className(), klasse);
    }
    // For types of other groups the factory must return null and not some default page.
    for (TNodeTyp andere :
         {ntProgrammstart, ntSynopse, ntInfoVerweise, ntKarteVorlagen, ntLiedSchrift3, ntNix})
        EXPECT_EQ(ErzeugeKfgSeiteDarstellung(andere, nullptr), nullptr) << int(andere);
}

TEST_F(DarstellungsSeiten, TextKindsHaveTheirOrderNamesAndEntryKinds)
{
    // A sorted copy has to read 1 to 20, which shows that each text kind occurs once among them,
    // without gaps or duplicates, whatever the display order is.
    auto arten = kTextartenReihenfolge;
    std::sort(arten.begin(), arten.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(arten[size_t(i)], i + 1);
    EXPECT_EQ(TextartBezeichnung(13), QStringLiteral("Notizen"));
    EXPECT_EQ(TextartBezeichnung(2), QStringLiteral("Überschrift 1"));
    EXPECT_EQ(SchriftEintragBezeichnung(23), QStringLiteral("Hintergrund Wort"));
    // The name of an entry decides its kind: empty or with a leading semicolon it holds only a
    // colour, in parentheses it can't be edited, and otherwise it names a font.
    const std::pair<const char *, TSchriftEintragArt> namen[] = {
        {"", TSchriftEintragArt::seFarbe},
        {";alt", TSchriftEintragArt::seFarbe},
        {"(frei)", TSchriftEintragArt::seKeine},
        {"Segoe UI", TSchriftEintragArt::seSchrift},
    };
    for (const auto &[name, art] : namen)
        EXPECT_EQ(SchriftEintragArt(QString::fromLatin1(name)), art) << name;
}

TEST_F(DarstellungsSeiten, AFontEntryShowsItsPanelsAndEveryChangeIsStoredAtOnce)
{
    GlobalVerfuegbar[vfgHochst] = true;
    // The colour keeps red in the lowest byte, so 0x102030 loads as red 0x30, green 0x20 and blue
    // 0x10. The last three numbers are the raise and the two spacings.
    eintrag(7) = TSchriftTA{0x102030, 24, 1, 0, 1, QStringLiteral("Eine Schrift"), 5, 7, 9};
    auto *s = oeffnen<TFrameKfgDarstellEinzel>(ntDarstellEinzel, 7);
    ASSERT_NE(s, nullptr);
    // Filling the controls must not count as a change, or opening the page would already write to
    // the settings.
    EXPECT_EQ(geaendert, 0);
    EXPECT_EQ(s->LabelUeberschrift->text(), QStringLiteral("Buchangabe"));
    EXPECT_TRUE(s->PanelFarbe->isVisibleTo(s));
    EXPECT_TRUE(s->PanelSchrift->isVisibleTo(s));
    EXPECT_TRUE(s->PanelAbstaende->isVisibleTo(s));
    EXPECT_EQ(s->TrackBarRot->value(), 0x30);
    EXPECT_EQ(s->TrackBarGruen->value(), 0x20);
    EXPECT_EQ(s->TrackBarBlau->value(), 0x10);
    EXPECT_EQ(s->ComboBoxSchriftname->currentText(), QStringLiteral("Eine Schrift"));
    EXPECT_EQ(s->SpinEditGroesse->value(), 24);
    EXPECT_EQ(s->SpinEditAbstandUnten->value(), 9);
    EXPECT_TRUE(s->LabelBeispiel->font().bold());
    EXPECT_TRUE(s->LabelBeispiel->font().underline());

    // Each slider stores at once and reports once, three changes in all. The colour becomes 1 + 2
    // * 256 + 3 * 65536 = 197121.
    s->TrackBarRot->setValue(1);
    s->TrackBarGruen->setValue(2);
    s->TrackBarBlau->setValue(3);
    // Before any Apply.
    EXPECT_EQ(eintrag(7).Farbe, 197121u);
    EXPECT_EQ(geaendert, 3);
    s->SpinEditGroesse->setValue(30);
    s->SpinEditVersatz->setValue(-4);
    // The whole entry is compared, so the fields not touched, such as the name and the spacings 7
    // and 9, must come through each write unchanged.
    EXPECT_EQ(eintrag(7),
              (TSchriftTA{197121, 30, 1, 0, 1, QStringLiteral("Eine Schrift"), -4, 7, 9}));
}

TEST_F(DarstellungsSeiten, ColourOnlyEntriesShowOnlyTheColourAndStoreNoName)
{
    GlobalVerfuegbar[vfgHochst] = true;
    for (int i : {22, 23, 24, 25, 26, 48, 49, 50, 51, 53}) {
        SCOPED_TRACE(i);
        // The semicolon form also counts as colour only. Storing a new colour replaces it with an
        // empty name.
        eintrag(i).Name = QStringLiteral(";alt");
        // The font panel is hidden for these entries, so the height must not be overwritten from a
        // control the user can't see.
        const int32_t hoehe = eintrag(i).Hoehe;
        auto *s = oeffnen<TFrameKfgDarstellEinzel>(ntDarstellEinzel, i);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->PanelFarbe->isVisibleTo(s));
        EXPECT_FALSE(s->PanelSchrift->isVisibleTo(s));
        EXPECT_FALSE(s->PanelAbstaende->isVisibleTo(s));
        s->TrackBarBlau->setValue(200);
        EXPECT_TRUE(eintrag(i).Name.isEmpty());
        // Blue is the third byte, hence the shift by 16.
        EXPECT_EQ((eintrag(i).Farbe >> 16) & 0xFF, 200u);
        EXPECT_EQ(eintrag(i).Hoehe, hoehe);
    }
}

TEST_F(DarstellungsSeiten, RaiseAndSpacingOnlyBelowTheDiagramLabelAndWithTheFeature)
{
    // The second value tells whether the entry has a raise at all. The panel needs that and the
    // feature: 1 and 35 show it only with vfgHochst, 52 and 54 never do, though their font panel
    // is always there.
    const std::pair<int, bool> faelle[] = {{1, true}, {35, true}, {52, false}, {54, false}};
    for (bool hochst : {true, false}) {
        GlobalVerfuegbar[vfgHochst] = hochst;
        for (const auto &[index, mit] : faelle) {
            SCOPED_TRACE(testing::Message() << index << " " << hochst);
            auto *s = oeffnen<TFrameKfgDarstellEinzel>(ntDarstellEinzel, index);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->PanelSchrift->isVisibleTo(s));
            EXPECT_EQ(s->PanelAbstaende->isVisibleTo(s), mit && hochst);
        }
    }
    // A hidden raise keeps the stored values.
    GlobalVerfuegbar[vfgHochst] = false;
    eintrag(52).Versatz = 150;
    auto *s = oeffnen<TFrameKfgDarstellEinzel>(ntDarstellEinzel, 52);
    ASSERT_NE(s, nullptr);
    // Changing the colour writes the entry back, and the raise of 150 has to survive this although
    // its panel is hidden.
    s->TrackBarRot->setValue(9);
    EXPECT_EQ(eintrag(52).Versatz, 150);
    EXPECT_EQ(eintrag(52).Farbe & 0xFF, 9u);
}

TEST_F(DarstellungsSeiten, EntriesThePageCannotEditStayUntouched)
{
    const TSchriftTA vorher = eintrag(3);
    // An index of -1 means no entry. Apply and leaving the page must then do nothing, since there
    // is no place in the table to write to.
    auto *s = oeffnen<TFrameKfgDarstellEinzel>(ntDarstellEinzel, -1);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->LabelUeberschrift->isVisibleTo(s));
    EXPECT_FALSE(s->PanelFarbe->isVisibleTo(s));
    uebernehmen();
    s->FrameExit();

    eintrag(3).Name = QStringLiteral("(reserviert)");
    // Taken after the renaming, so the comparison below shows only what Apply did. The parentheses
    // make the entry one that can't be edited.
    const TSchriftTA klammer = eintrag(3);
    s = oeffnen<TFrameKfgDarstellEinzel>(ntDarstellEinzel, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->PanelFarbe->isVisibleTo(s));
    EXPECT_FALSE(s->PanelSchrift->isVisibleTo(s));
    uebernehmen();
    EXPECT_EQ(eintrag(3), klammer);
    EXPECT_NE(vorher, klammer);
}

TEST_F(DarstellungsSeiten, ApplyWritesTheLoadedEntryAndTheColourDialogSetsTheSliders)
{
    auto *s = oeffnen<TFrameKfgDarstellEinzel>(ntDarstellEinzel, 9);
    ASSERT_NE(s, nullptr);
    // Kept because an apply that lost its entry number could easily write to entry 0.
    const TSchriftTA null = eintrag(0);
    const uint32_t alt = eintrag(9).Farbe;
    // The colour the replaced colour dialog returns; without a value it acts as cancelled.
    // startFarbe holds the colour the dialog was opened with.
    farbAntwort = QColor(10, 20, 30);
    s->ButtonFarbe->click();
    EXPECT_EQ(startFarbe, QColor(int(alt & 0xFF), int((alt >> 8) & 0xFF), int(alt >> 16)));
    EXPECT_EQ(s->TrackBarRot->value(), 10);
    EXPECT_EQ(s->TrackBarBlau->value(), 30);
    EXPECT_EQ(eintrag(9).Farbe, 10u + 20u * 256 + 30u * 65536);
    // The dialog moves three sliders but counts as one change, unlike three moves by hand.
    EXPECT_EQ(geaendert, 1);
    farbAntwort.reset();
    s->ButtonFarbe->click();
    EXPECT_EQ(geaendert, 1);

    // The dialog's Apply passes no entry number.
    eintrag(9).Farbe = 0;
    // The entry was set to 0 behind the page's back. The page must remember that it loaded entry 9
    // and write the colour of its sliders there.
    uebernehmen();
    EXPECT_EQ(eintrag(9).Farbe, 10u + 20u * 256 + 30u * 65536);
    EXPECT_EQ(eintrag(0), null);

    // The page serves the next node: loading it writes nothing.
    const TSchriftTA acht = eintrag(8);
    // Loading entry 8 moves the sliders of the same page. That must neither report a change nor
    // write to the new entry, or the colours of 9 would end up in 8.
    daten.FarbIndex = 8;
    s->SetzeDaten(daten);
    EXPECT_EQ(geaendert, 1);
    EXPECT_EQ(eintrag(8), acht);
    EXPECT_EQ(s->LabelUeberschrift->text(), QStringLiteral("Kapitelangabe"));
}

TEST_F(DarstellungsSeiten, TheResetsRestoreTheirOwnEntriesOnly)
{
    // von and bis are both included. The ranges 1 to 26, 28 to 47 and 48 to 53 leave out 27 and
    // 54, which no reset here may touch.
    struct Fall {
        TNodeTyp typ;
        int von, bis;
    };
    for (const Fall &f :
         {Fall{ntTextanzeige, 1, 26}, Fall{ntDiagramm, 48, 53}, Fall{ntTransfer, 28, 47}}) {
        SCOPED_TRACE(int(f.typ));
        // The new settings still hold the default values at this point, so the copy serves as the
        // expected result and, at the end of the round, as a clean start for the next page.
        std::array<TSchriftTA, kSchriftenTAAnzahl> vorgabe = kfg->KfgData.Darstellung.SchriftenTA;
        for (int i = 1; i <= 54; ++i)
            eintrag(i).Farbe = 0x010203;
        // Both counters run on over the rounds, so they start from 0 for each page.
        geaendert = 0;
        komm->AnzeigeFonts = 0;
        auto *s = oeffnen<TFrameKfgBasis>(f.typ);
        ASSERT_NE(s, nullptr);
        // Found by its object name, because the three pages are of different classes and share
        // only the base.
        auto *knopf = s->findChild<QPushButton *>(QStringLiteral("ButtonStandardwerte"));
        ASSERT_NE(knopf, nullptr);
        knopf->click();
        for (int i = 1; i <= 54; ++i) {
            if (i >= f.von && i <= f.bis)
                EXPECT_EQ(eintrag(i), vorgabe[size_t(i)]) << i;
            else
                EXPECT_EQ(eintrag(i).Farbe, 0x010203u) << i;
        }
        // A reset changes many entries but sends one font message and one change, not one for each
        // entry.
        EXPECT_EQ(komm->AnzeigeFonts, 1);
        EXPECT_EQ(geaendert, 1);
        kfg->KfgData.Darstellung.SchriftenTA = vorgabe;
    }
}

TEST_F(DarstellungsSeiten, DiagramOptions)
{
    auto *s = oeffnen<TFrameKfgDarstellDiagramm>(ntDiagramm, 0, 120060014);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->LabelErklaerung->text().isEmpty());
    EXPECT_TRUE(s->CheckBoxTitel->isChecked());
    EXPECT_TRUE(s->CheckBoxRaster->isChecked());
    EXPECT_EQ(s->RadioGroupRelativ->ItemIndex(), 0);
    EXPECT_FALSE(s->CheckBoxBuecherOhne->isChecked());
    // Three clicks give three changes. The title box is left alone and must still be stored as
    // true; button 1 of the relative group stands for true.
    s->CheckBoxRaster->click();
    radio(s->RadioGroupRelativ, 1)->click();
    s->CheckBoxBuecherOhne->click();
    EXPECT_EQ(geaendert, 3);
    uebernehmen();
    EXPECT_TRUE(kfg->GetBool(kbDiagrammTitel));
    EXPECT_FALSE(kfg->GetBool(kbDiagrammRaster));
    EXPECT_TRUE(kfg->GetBool(kbDiagrammRelativ));
    EXPECT_TRUE(kfg->GetBool(kbDiagrammBuecherOhne));
}

TEST_F(DarstellungsSeiten, GroupPagesShowTheNodesText)
{
    auto *s = oeffnen<TFrameKfgDarstellBereich>(ntDarstellBereich1, 0, 120060011);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->LabelZusatz->text(), QStringLiteral("Wählen Sie links im Baum eine Textart aus!"));
    // The same page gets another text number and must replace its label, since several group nodes
    // can share one page.
    daten.ZusatzTextNr = 120060012;
    s->SetzeDaten(daten);
    EXPECT_NE(s->LabelZusatz->text(), QStringLiteral("Wählen Sie links im Baum eine Textart aus!"));
}

TEST_F(DarstellungsSeiten, HighlightNamesAreCutTo40AndColoursComeFromTheDialog)
{
    TKfgHervorhebungen &h = kfg->KfgData.Hervorhebungen;
    for (size_t i = 0; i < h.size(); ++i) {
        h[i].Bezeichnung = QStringLiteral("Stil ") + QString::number(i + 1);
        // Each style gets its own colour, so a mix-up shows: style 4 has index 3 and 0x00FF03,
        // which is red 3, green 255, blue 0.
        h[i].Farbe = 0x00FF00u + uint32_t(i);
    }
    auto *s = oeffnen<TFrameKfgHervorhebung>(ntHervorhebung);
    ASSERT_NE(s, nullptr);
    for (int i = 1; i <= 5; ++i) {
        ASSERT_NE(s->Feld(i), nullptr);
        EXPECT_EQ(s->Feld(i)->text(), QStringLiteral("Stil ") + QString::number(i));
    }
    EXPECT_EQ(geaendert, 0);
    EXPECT_EQ(s->Feld(1)->contextMenuPolicy(), Qt::NoContextMenu);
    // Ten characters too long; only 40 may reach the settings. Feld counts from 1 while the table
    // counts from 0, so this is h[1].
    s->Feld(2)->setText(QString(50, u'x'));
    farbAntwort = QColor(0, 0, 255);
    s->findChild<QToolButton *>(QStringLiteral("ButtonHervorhebung4"))->click();
    EXPECT_EQ(startFarbe, QColor(3, 255, 0));
    // One change for the name and one for the colour. Blue is the highest of the three bytes, so
    // pure blue is stored as 0xFF0000.
    EXPECT_EQ(geaendert, 2);
    uebernehmen();
    EXPECT_EQ(h[1].Bezeichnung, QString(40, u'x'));
    EXPECT_EQ(h[3].Farbe, 0xFF0000u);
    EXPECT_EQ(h[4].Farbe, 0x00FF04u);
    EXPECT_EQ(h[0].Bezeichnung, QStringLiteral("Stil 1"));
}

TEST_F(DarstellungsSeiten, ExportTargetAndTheGroupsThatFollowIt)
{
    GlobalVerfuegbar[vfgRtf] = false;
    auto *s = oeffnen<TFrameKfgTransfer>(ntTransfer);
    ASSERT_NE(s, nullptr);
    // An ASSERT, because the captions up to item 30 are read next. The item index is the stored
    // type, so the order of the list must stay as it is.
    ASSERT_EQ(s->ComboBoxTyp->count(), 31);
    EXPECT_EQ(s->ComboBoxTyp->itemText(0), QStringLiteral("Notizblock (Windows bis XP)"));
    EXPECT_EQ(s->ComboBoxTyp->itemText(30), QStringLiteral("TextMaker 7.0 bei Windows95"));
    for (int i : {5, 6, 7})
        EXPECT_EQ(s->ComboBoxTyp->itemText(i).size(), 26) << i;
    // Stored 1: the clipboard, item 0.
    EXPECT_EQ(s->RadioGroupArt->ItemIndex(), 0);
    EXPECT_FALSE(s->GroupBoxVordefiniert->isVisibleTo(s));
    EXPECT_FALSE(s->GroupBoxAndere->isVisibleTo(s));
    EXPECT_FALSE(s->GroupBoxRtf->isVisibleTo(s));
    EXPECT_EQ(s->RadioGroupRtf->ItemIndex(), 1);

    // The stored kind is the button's item plus 1: item 1 is stored as 2 and item 2 as 3. The
    // choice also switches which group box is visible.
    radio(s->RadioGroupArt, 1)->click();
    EXPECT_TRUE(s->GroupBoxVordefiniert->isVisibleTo(s));
    EXPECT_FALSE(s->GroupBoxAndere->isVisibleTo(s));
    s->ComboBoxTyp->setCurrentIndex(12);
    uebernehmen();
    EXPECT_EQ(kfg->GetInt(kiTransferArt), 2);
    EXPECT_EQ(kfg->GetInt(kiTransferTyp), 12);

    radio(s->RadioGroupArt, 2)->click();
    EXPECT_FALSE(s->GroupBoxVordefiniert->isVisibleTo(s));
    EXPECT_TRUE(s->GroupBoxAndere->isVisibleTo(s));
    // Blanks around the number are ignored, and text that is no number is stored as 0.
    const std::pair<const char *, int32_t> kommandos[] = {{" 12 ", 12}, {"abc", 0}, {"", 0}};
    for (const auto &[text, zahl] : kommandos) {
        s->EditKommando->setText(QString::fromLatin1(text));
        s->EditName->setText(QStringLiteral("Editor"));
        s->CheckBoxRev->setChecked(true);
        uebernehmen();
        EXPECT_EQ(kfg->GetInt(kiTransferCm), zahl) << text;
    }
    // The RTF group is hidden here, but its choice is stored all the same; item 0 stands for
    // false.
    radio(s->RadioGroupRtf, 0)->click();
    uebernehmen();
    EXPECT_EQ(kfg->GetInt(kiTransferArt), 3);
    EXPECT_EQ(kfg->GetString(ksTransferName), QStringLiteral("Editor"));
    EXPECT_TRUE(kfg->GetBool(kbTransferRev));
    EXPECT_FALSE(kfg->GetBool(kbTransferRtf));

    // A stored kind or type without a control stays as it is.
    kfg->SetInt(kiTransferArt, 4);
    // Kind 4 would need an item 3, and type 40 lies beyond the last item 30, so both controls show
    // -1. Apply must not write that back, or the stored values would be lost.
    kfg->SetInt(kiTransferTyp, 40);
    s->SetzeDaten(daten);
    EXPECT_EQ(s->RadioGroupArt->ItemIndex(), -1);
    EXPECT_EQ(s->ComboBoxTyp->currentIndex(), -1);
    uebernehmen();
    EXPECT_EQ(kfg->GetInt(kiTransferArt), 4);
    EXPECT_EQ(kfg->GetInt(kiTransferTyp), 40);

    GlobalVerfuegbar[vfgRtf] = true;
    // The availability table is a plain global, so the page is asked to look at it again after the
    // flag has changed.
    s->EnabledUndVisible();
    EXPECT_TRUE(s->GroupBoxRtf->isVisibleTo(s));
}

} // namespace kfg_darstellung_test
