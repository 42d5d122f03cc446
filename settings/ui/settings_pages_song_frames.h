/*
 * Declares the page classes that the dialog handles uniformly through the virtual methods of
 * TFrameKfgBasis. SetzeDaten brings data into the widgets, EnabledUndVisible fits their state to
 * it, and Uebernehmen carries the values back. The two explanation pages override none of these.
 * Widgets are public members, so other code can reach them directly, while the FBlock flags are
 * private to their pages.
 */
#pragma once
// The song pages of the settings dialog: they edit the song layout record
// the dialog hands over (the default layout or that of the piece shown), the
// song templates and a few song switches of the program's configuration.

#include "settings/ui/settings_page_base.h"

#include <QStringList>

#include <array>

// Pointers need no more than these declarations, which spares users of this header the widget
// headers. Code that calls into a widget must include its header itself.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TFrameLayout;
class THistoryCombo;

// "Liedbearbeitung": an explanation only.
class TFrameKfgLied : public TFrameKfgBasis {
public:
    explicit TFrameKfgLied(QWidget *Owner = nullptr);
    QLabel *LabelErklaerung;
};

// "Textdarstellung/Schrift": an explanation only.
class TFrameKfgLiedSchriften : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedSchriften(QWidget *Owner = nullptr);
    QLabel *LabelErklaerung;
};

// Works on switches of the program configuration, not on the layout record, so it loads and stores
// nothing when no configuration is available.
class TFrameKfgLiedAllgemein : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedAllgemein(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QCheckBox *CheckBoxSaveStueck, *CheckBoxStdAlleStrophen, *CheckBoxHintergrund;
    QCheckBox *CheckBoxDe3Neu; // hidden, carries its setting
    // Both buttons stand for one stored flag and are shown only if vfgDe3 is available.
    QRadioButton *RadioButtonMitRand, *RadioButtonOhneRand;
};

class TFrameKfgLiedVorlagen : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedVorlagen(QWidget *Owner = nullptr);
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    // The working copy of the configuration's templates, one text form each.
    QStringList Vorlagen;
    // The three built-in templates.
    QStringList VorlagenDefault;

    void ListeAufbauen();
    void KnoepfeAnpassen();
    void SpeichernUnterClick();
    void LadenClick();
    // False when the name dialog was cancelled.
    bool UmbenennenClick();
    void LoeschenClick();
    void StandardClick();

    QListWidget *ListBoxVorlagen;
    QPushButton *ButtonSpeichernUnter, *ButtonStandard, *ButtonLaden, *ButtonUmbenennen,
        *ButtonLoeschen;

private:
    bool vorlageBenennen(int Index, QString Vorschlag);
};

class TFrameKfgLiedLayout : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedLayout(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    // The word struct declares TSeitenlayout on the spot, so no include is needed here; callers
    // need its full definition. The result goes into the caller's object and the page stays
    // unchanged.
    void HoleSeitenlayout(struct TSeitenlayout &Seite) const;
    void MasseBerechnen();

    TFrameLayout *FrameLayout;
    QRadioButton *RadioButtonBreiteSeite, *RadioButtonBreiteAngabe;
    QRadioButton *RadioButtonHoeheSeite, *RadioButtonHoeheNoetig;
    THistoryCombo *EditBreite; // millimetres, with its history
    QLineEdit *EditHoehe;      // hidden

private:
    void radioGeklickt();
    bool FBlock = false;
};

class TFrameKfgLiedStimmenauswahl : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedStimmenauswahl(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    void NurErsteStimmeClick();
    void AlleClick();

    static constexpr int kSchemaBoxen = 16;
    QWidget *PanelSeite;
    // The empty braces set the entries of both arrays to null, so a box not yet created can be
    // told apart. The single pointers in these classes have no such start value.
    std::array<QCheckBox *, 8> CheckBoxStimme{};
    std::array<QCheckBox *, kSchemaBoxen> CheckBoxSystemschema{};
    QPushButton *ButtonNurErste, *ButtonAlle;
    // A system schema came with the record: one box per element of it.
    bool SchemaModus = false;

private:
    bool FBlock = false;
};

// Edits the sizes and distances of the layout record, one spin box per value.
class TFrameKfgLiedAbstaende : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedAbstaende(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QSpinBox *SpinNotengroesse, *SpinTextOben, *SpinTextUnten, *SpinZwischenstrophen,
        *SpinZwischensystem, *SpinNachNotenAbstand, *SpinNachNotenZwischenstrophen,
        *SpinNachNotenZwischenzeilen, *SpinAbstandAkkorde;
    // Kept as members because EnabledUndVisible hides them together with their spin boxes; the
    // other labels are not needed after construction.
    QLabel *LabelNachNotenZwischenzeilen, *LabelAbstandAkkorde;

private:
    // True while SetzeDaten fills the spin boxes, so that their valueChanged does not reach
    // Change.
    bool FBlock = false;
};

// Needs no FBlock: its inputs report through clicked, which setChecked does not emit.
class TFrameKfgLiedUmbruch : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedUmbruch(QWidget *Owner = nullptr);
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    // The buttons inside have no members of their own; they are read and set by number, and that
    // number is the enum value stored in the record.
    QGroupBox *RadioGroupKriterium, *RadioGroupLetzteZeile;
    QCheckBox *CheckBoxStrophenZiffer;
};

// The font pages 1 to 7: strophes, chord symbols, additional texts, title,
// number, authors, rights notice.
class TFrameKfgLiedSchrift : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedSchrift(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    // Font number, taken over by SetzeDaten. At the initial 0 EnabledUndVisible hides the show box
    // and the position.
    int Nr = 0;
    QLabel *LabelErklaerung;
    QCheckBox *CheckBoxDarstellen;
    // Shows whole units, while the record holds hundredths: 12 here is 1200 there.
    QSpinBox *SpinEditGroesse;
    QComboBox *ComboBoxSchriftname;
    QCheckBox *CheckBoxFett, *CheckBoxKursiv;
    QGroupBox *RadioGroupLage;

private:
    // Guards the size and the font name while loading. The check boxes and the position do not
    // need it.
    bool FBlock = false;
};

// Region numbers start at 1; a 0 in the record is shown as region 1.
class TFrameKfgLiedAkkordeRegion : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedAkkordeRegion(QWidget *Owner = nullptr);
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QGroupBox *RadioGroupRegion;
};

// Loads from the layout record but stores to the record and to the program's switches, as far as
// each is available.
class TFrameKfgLiedAkkordeForm : public TFrameKfgBasis {
public:
    explicit TFrameKfgLiedAkkordeForm(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    // CheckBoxAlterationHoch is disabled while CheckBoxAlterationLang is ticked, yet keeps its own
    // tick.
    QCheckBox *CheckBoxAlterationHoch, *CheckBoxAlterationLang, *CheckBoxMollKlein,
        *CheckBoxZusatzHoch, *CheckBoxBasstonKlein;
    QGroupBox *RadioGroupSchreibweise;
};
