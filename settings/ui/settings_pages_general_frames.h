/*
 * Declares configuration pages that share one life cycle through TFrameKfgBasis: the constructor
 * builds the controls, SetzeDaten fills them from the data handed in, EnabledUndVisible adapts
 * controls that depend on others, and Uebernehmen writes the result back. The evaluation order
 * page has no Uebernehmen of its own, because its moves reach the configuration at once.
 * TFrameKfgSynopseFarbe is no page but a plain widget, of which the synopsis page holds seven. The
 * control pointers have no initialisers, so a constructor must set them before another method uses
 * them.
 */
#pragma once
// The general pages of the settings dialog: start, user interface, side
// windows, references, the evaluation order of references, Hebrew, synopsis
// and auto-research.

#include "settings/ui/settings_page_base.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Forward declarations are enough because the pages hold only pointers; code that calls into a
// control has to include its header itself.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;
class TTavRadioPanel;

class TFrameKfgProgrammstart : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgProgrammstart(QWidget *Owner = nullptr);
    // Depends on the state of the controls or the program, not on a click alone, so it has to run
    // after loading as well.
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QCheckBox *CheckBoxVollbild;
    QCheckBox *CheckBoxPrgInfo;
    QCheckBox *CheckBoxStartAnzeige;
    QCheckBox *CheckBoxPruefen;
    QCheckBox *CheckBoxKB2603229;
    QCheckBox *CheckBoxAgendeDialog;
    QWidget *PanelLage;
    QCheckBox *CheckBoxLageSpeichern;
};

class TFrameKfgStellen : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgStellen(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    TTavRadioPanel *PanelKonvention;
    QGroupBox *PanelSortierung;
    TTavRadioPanel *PanelSortEingabe;
    TTavRadioPanel *PanelSortVerweis;
    TTavRadioPanel *PanelSortDatei;
};

class TFrameKfgVerweise : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgVerweise(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QCheckBox *CheckBoxMaushand;
    QCheckBox *CheckBoxNebenfBeiMaushand;
    QWidget *PanelAutoverweise;
    QCheckBox *CheckBoxAutoverweise;
    QGroupBox *GroupBoxDoppelklick;
    TTavRadioPanel *PanelStrgDoppelklick;
};

// The evaluation order of one translation order. Up and down change the
// configuration's order at once.
class TFrameKfgReihenfolgenEinzel : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgReihenfolgenEinzel(QWidget *Owner = nullptr);
    // With no Uebernehmen beside it, nothing is held back here for a later apply: leaving the
    // dialog does not undo a move through this class.
    void SetzeDaten(TKfgFrameData Daten) override;

    void KfgToControlsReihenfolge();
    void Aufwaerts();
    void Abwaerts();
    void KnoepfeAktualisieren();

    // Public, so it can be changed from outside. Rows and FPositionen belong to the order they
    // were built from, so both have to be rebuilt after a change.
    int32_t AktReihenfolgeNr = 0;
    QListWidget *ListBoxReihenfolge;
    QPushButton *BtnAufwaerts;
    QPushButton *BtnAbwaerts;

private:
    // A row must be translated through FPositionen before the order is touched. With five entries
    // of which position 1 is not listed, the rows 0, 1, 2, 3 stand for the positions 0, 2, 3, 4,
    // so moving row 1 means moving position 2.
    void verschieben(int Richtung);
    // The position in the order of each listed row: entries without a
    // descriptor or a loaded work are not listed, so rows and positions
    // differ once such an entry precedes a row.
    std::vector<int> FPositionen;
};

class TFrameKfgOberflaeche : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgOberflaeche(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QCheckBox *CheckBoxTxAusKurz;
    QCheckBox *CheckBoxChildVollbild;
    QCheckBox *CheckBoxKfgAssistent;
    QWidget *PanelThemes;
    QComboBox *ComboBoxSkin;
    QComboBox *ComboBoxSymbolDesign;
};

class TFrameKfgSymbolleisten : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgSymbolleisten(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QCheckBox *CheckBoxInhalt;
    QCheckBox *CheckBoxFavoriten;
    QCheckBox *CheckBoxVerlauf;
    QCheckBox *CheckBoxText;
    QCheckBox *CheckBoxGrafik;
    QCheckBox *CheckBoxKarte;
    QCheckBox *CheckBoxRecherche;
};

// Leaves EnabledUndVisible to the base class, as its single spin box has no other control here to
// depend on.
class TFrameKfgHebraeisch : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgHebraeisch(QWidget *Owner = nullptr);
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QSpinBox *SpinEditBreite;

private:
    bool FLaden = false;
};

// One colour of the synopsis: a label, a swatch and a button that opens the
// colour dialog.
class TFrameKfgSynopseFarbe : public QWidget {
    Q_OBJECT
public:
    TFrameKfgSynopseFarbe(const QString &Beschriftung, QWidget *Parent = nullptr);

    uint32_t Farbe() const { return FFarbe; }
    // The swatch has to follow the value, since FarbeAuswaehlen starts the dialog with the colour
    // the user sees.
    void SetFarbe(uint32_t Wert);
    // The button's action: the dialog starts with the swatch colour.
    void FarbeAuswaehlen();

    QLabel *LabelFarbe;
    QLabel *ShapeFarbe;
    QToolButton *ButtonFarbe;
    // Empty until the owner assigns it. Calling an empty std::function throws
    // std::bad_function_call, so test it before the call.
    std::function<void()> OnChange;

private:
    // Packed as the settings keep colours, with red in the lowest byte: 0 is black, 255 pure red,
    // 65280 pure green.
    uint32_t FFarbe = 0;
};

class TFrameKfgSynopse : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgSynopse(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QLabel *LabelBibel;
    QComboBox *ComboBoxBibel;
    QCheckBox *CheckBoxTitelStellen;
    QCheckBox *CheckBoxPerikopenTitel;
    QCheckBox *CheckBoxFarben;
    QSpinBox *SpinEditMinAnzahl;
    TFrameKfgSynopseFarbe *FarbeHintergrund;
    TFrameKfgSynopseFarbe *FarbeNormal;
    TFrameKfgSynopseFarbe *FarbeMtMkLk;
    TFrameKfgSynopseFarbe *FarbeMtMk;
    TFrameKfgSynopseFarbe *FarbeMtLk;
    TFrameKfgSynopseFarbe *FarbeMkLk;
    TFrameKfgSynopseFarbe *FarbeVers;

private:
    bool FLaden = false;
};

class TFrameKfgTextinfo : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgTextinfo(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;
    // Font entry 54 back to its default.
    void StandardwerteClick();

    QCheckBox *CheckBoxTextinfo;
    QCheckBox *CheckBoxTextinfoStrg;
    QCheckBox *CheckBoxTextinfoLang;
    TTavRadioPanel *PanelAnzeigeKomp;
    QSpinBox *SpinEditGroesse;
    QPushButton *ButtonStandardwerte;
};
