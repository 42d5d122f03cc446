#pragma once
// The display and export pages of the settings dialog: the fonts and
// colours of the text kinds in the text display and in exports, the
// background and marking colours, the hit diagram, the highlight styles and
// the export target. One font page edits any entry of the font table; the
// tree node's FarbIndex says which.

#include "core/configuration_record.h"
#include "settings/ui/settings_page_base.h"

#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QWidget;
class TTavRadioPanel;

// The text kinds in the order the tree lists them, for display and export.
inline constexpr std::array<int, 20> kTextartenReihenfolge = {7,  8, 9, 2, 17, 18, 19, 14, 20, 1,
                                                              16, 3, 4, 5, 6,  10, 11, 12, 13, 15};
// First font entry of the exported text kinds: entry = kind + 27.
inline constexpr int kExportSchriftVersatz = 27;
inline constexpr int kSchriftRechercheIndex = 54;

// Language text 120060199 + Art, or the German name of the text kind 1 to 20.
QString TextartBezeichnung(int Art);
// The heading of font entry FarbIndex: language text 120061000 + FarbIndex,
// or the German name of the entry.
QString SchriftEintragBezeichnung(int FarbIndex);

// What an entry of the font table is, by the first character of its name:
// empty or ";" a colour only, "(" neither colour nor font, else a font with
// a colour.
enum class TSchriftEintragArt : uint8_t { seFarbe, seSchrift, seKeine };
TSchriftEintragArt SchriftEintragArt(const QString &Name);

class TFrameKfgDarstellGesamt : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgDarstellGesamt(QWidget *Owner = nullptr);
    // Display fonts and colours 1 to 26 back to their defaults.
    void StandardwerteClick();

    QPushButton *ButtonStandardwerte;
};

// The group nodes: only the node's explanatory text.
class TFrameKfgDarstellBereich : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgDarstellBereich(QWidget *Owner = nullptr);
    void SetzeDaten(TKfgFrameData Daten) override;

    QLabel *LabelZusatz;
};

class TFrameKfgDarstellEinzel : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgDarstellEinzel(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    // Writes the entry the page was loaded with into the font table.
    void Uebernehmen(TKfgFrameData Daten) override;
    // The "..." button.
    void FarbeAuswaehlen();

    QLabel *LabelUeberschrift;
    QWidget *PanelFarbe;
    QSlider *TrackBarRot;
    QSlider *TrackBarGruen;
    QSlider *TrackBarBlau;
    QLabel *ShapeFarbe;
    QToolButton *ButtonFarbe;
    QWidget *PanelSchrift;
    QComboBox *ComboBoxSchriftname;
    QSpinBox *SpinEditGroesse;
    QLabel *LabelBeispiel;
    QWidget *PanelAbstaende;
    QSpinBox *SpinEditVersatz;
    QSpinBox *SpinEditAbstandOben;
    QSpinBox *SpinEditAbstandUnten;

    bool FontChangeBlocked = false;

private:
    void laden();
    void geaendert();
    void beispielSetzen();
    void sichtbarkeitSetzen();

    TSchriftTA FBeispiel;
    TSchriftEintragArt FArt = TSchriftEintragArt::seKeine;
    bool FGeladen = false;
};

class TFrameKfgDarstellDiagramm : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgDarstellDiagramm(QWidget *Owner = nullptr);
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;
    // The diagram's fonts and colours 48 to 53 back to their defaults.
    void StandardwerteClick();

    QLabel *LabelErklaerung;
    QCheckBox *CheckBoxTitel;
    QCheckBox *CheckBoxRaster;
    TTavRadioPanel *RadioGroupRelativ;
    QCheckBox *CheckBoxBuecherOhne;
    QPushButton *ButtonStandardwerte;
};

class TFrameKfgHervorhebung : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgHervorhebung(QWidget *Owner = nullptr);
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;
    // The text field of style i (1 to 5): the first control of its panel.
    QLineEdit *Feld(int i) const;
    // The "..." button of style i.
    void FarbeAuswaehlen(int i);

private:
    bool FLaden = false;
};

class TFrameKfgTransfer : public TFrameKfgBasis {
    Q_OBJECT
public:
    explicit TFrameKfgTransfer(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;
    // Export fonts and colours 28 to 47 back to their defaults.
    void StandardwerteClick();
    // The two groups follow the chosen kind of word processor.
    void GruppenAnpassen();

    TTavRadioPanel *RadioGroupArt;
    QGroupBox *GroupBoxVordefiniert;
    QComboBox *ComboBoxTyp;
    QGroupBox *GroupBoxAndere;
    QLineEdit *EditKommando;
    QLineEdit *EditName;
    QLineEdit *EditKlasse;
    QLineEdit *EditBesitzer;
    QCheckBox *CheckBoxRev;
    QGroupBox *GroupBoxRtf;
    TTavRadioPanel *RadioGroupRtf;
    QPushButton *ButtonStandardwerte;
};
