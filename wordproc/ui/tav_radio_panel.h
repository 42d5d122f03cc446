#pragma once
// Radio buttons that stand for a number, and panels whose radio buttons form
// one group read and set by that number. Exclusivity is kept by the panel,
// not by Qt's auto-exclusive groups: a panel may have no button selected,
// and several buttons may carry the same number.

#include <QRadioButton>
#include <QWidget>

#include <functional>

class TTavRadioPanel;

class TTavRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TTavRadioButton(const QString &Text = QString(), QWidget *Parent = nullptr);

    int Nummer = 0;

    // The parent when it is a radio panel, else nullptr.
    TTavRadioPanel *ParentPanel() const;

protected:
    void nextCheckState() override;
};

class TTavRadioPanel : public QWidget {
    Q_OBJECT
public:
    explicit TTavRadioPanel(QWidget *Parent = nullptr);

    // Nummer of the first selected button in child order, -1 for none.
    int ItemIndex() const;
    // Selects every button with that number and deselects the others.
    void SetItemIndex(int Wert);
    void AlleAktiv(bool Zustand);

    // Hears every click of the panel's buttons, with the panel as sender.
    std::function<void(TTavRadioPanel *Sender)> OnClick;
};

// These accept any widget; only its direct radio-button children count.
void RadioKnoepfeAktiv(QWidget *Panel, bool Zustand);
int HolePanelNummer(const QWidget *Panel);         // -1 when none is selected
void SetzePanelNummer(QWidget *Panel, int Wert);
void SetzeTavRadioNummer(QWidget *Panel, int Wert);
int HoleTavRadioNummer(const QWidget *Panel);      // 0 when none is selected
