#pragma once
// The word lookup frame beside the search dialog: the lookup's own input
// with its options, the list of the index words found with their hits, and
// the hand-over of chosen words to the term field.

#include "shell/ui/main_form_data.h"

#include <QFrame>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class IErgebnis;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class THistoryCombo;

class TFrameWortliste : public QFrame {
public:
    explicit TFrameWortliste(QWidget *parent = nullptr);

    void FrameZeigeWortliste(uint8_t AU, std::shared_ptr<IErgebnis> &AErg, TEingabehilfeFont AFont);
    QString HoleSuchtext() const;
    // The text "&Ersetzen" and "Erg&änzen" hand over.
    QString UebernahmeText() const;
    void SetzeItemHeight(TEingabehilfeFont AFont);
    // The buttons follow the selection.
    void KnoepfeEnablen();
    // An option counts when ticked, visible and enabled.
    static bool Gilt(const QCheckBox *Box);

    std::function<void(const QString &S)> FOnUebernehmen;
    std::function<void(const QString &S)> FOnErgaenzen;
    bool KannLemmatisierung = false;
    bool MitAnzahl = false;
    TEingabehilfeFont FFont = efLateinisch;
    TEingabehilfeFont SFont = efLateinisch;
    uint8_t U = 0;
    std::shared_ptr<IErgebnis> Erg;

    QLabel *LabelAnzahl;
    QListWidget *ListBoxWoerter;
    QPushButton *BitBtnErsetzen;
    QPushButton *BitBtnErgaenzen;
    QWidget *PanelOptionen;
    QCheckBox *CheckBoxLemma;
    QCheckBox *CheckBoxNamen;
    QCheckBox *CheckBoxThematisch;
    QCheckBox *CheckBoxWeit;
    THistoryCombo *HistoryComboEingabe;
    QPushButton *BitBtnLos;
};
