#pragma once
// "Eigenschaften für Kartenelemente": edits one attribute set (a template or
// the look of one map element). Every attribute has a value and a check box
// that says whether the set overrides what its template gives; changes can
// be shown on the map at once and are undone by "Abbruch".

#include "maps/front/map_attributes.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TMapAttributeDlg : public QDialog {
public:
    TMapAttributeDlg(QWidget *AOwner, TMapAttributes &MapAttributes,
                     const TMapAttributesList &AttributesTemplates, std::function<void()> OnChange);
    ~TMapAttributeDlg() override;

    // Shows the dialog modally; true when it was closed with OK.
    static bool Execute(QWidget *AOwner, TMapAttributes &MapAttributes,
                        const TMapAttributesList &AttributesTemplates,
                        const std::function<void()> &OnChange);

    TMapAttributes &AttributesWork;
    TMapAttributes AttributesAktual;
    TMapAttributes AttributesOriginal;
    const TMapAttributesList &MapAttributesList;
    bool Running = false;
    bool Block = false;
    int32_t SaveParentId = 0;

    // The controls, for the form's tests.
    QCheckBox *ApplyBox(TMapApply m) const { return FApply[m]; }
    QSpinBox *SpinPointSize, *SpinPenWidth, *SpinFontSize, *SpinAngle, *SpinOffset;
    QComboBox *ComboPointType, *ComboTemplate;
    QFontComboBox *ComboFont;
    QCheckBox *CheckBold, *CheckItalic, *CheckStrikeOut, *CheckUnderline, *CheckHalo, *CheckOpaque;
    QCheckBox *CheckAutomatisch;
    QLineEdit *EditOtherTitle, *EditName;
    QLabel *LabelName, *LabelNameGruppe;
    QRadioButton *RadioGemaessVorlage, *RadioSichtbar, *RadioUnsichtbar;
    std::array<QRadioButton *, 9> RadioPlatzierung{};
    QPushButton *ButtonKeineAbweichungen, *ButtonUebernehmen, *ButtonOk, *ButtonAbbruch;

    // A colour chosen with the colour button of that attribute.
    void FarbeGewaehlt(TMapApply m, uint32_t Farbe);
    // The template entry chosen in the list (0 "<keine>").
    void VorlageGewaehlt(int Eintrag);
    void Uebernehmen();
    void Abbrechen();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fill();
    void readBack();
    void editorGeaendert(QWidget *Editor);
    void automatisch();
    QWidget *panel(QWidget *parent, TMapApply m, const QString &Caption, QWidget *Editor);
    QWidget *farbPanel(QWidget *parent, TMapApply m, const QString &Caption);
    void farbeZeigen(TMapApply m);
    uint32_t &farbe(TMapApply m);

    std::array<QCheckBox *, kMapApplyCount> FApply{};
    std::array<QLabel *, kMapApplyCount> FFarbLabel{};
    std::function<void()> FOnChange;
    QString FFontName;
};
