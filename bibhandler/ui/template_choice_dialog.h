#pragma once
// The choice among the 18 named templates of the settings: pick one to copy
// its style, or edit one. Template i of the dialog is the configured
// template i (entry i + 8 of the template array, which starts at -8).

#include "bibhandler/ui/dialog_helpers.h"
#include "bibhandler/ui/text_presentation_dialog.h"

#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class QMouseEvent;

inline constexpr int kVorlagenWahlAnzahl = 18;
// Hints of the choice: edit only, or copy into the presentation dialog.
inline constexpr int32_t kHinweisVorlageAendern = 13000075;
inline constexpr int32_t kHinweisVorlageKopieren = 13000070;

class TVorlageAuswahlDlg : public THandlerDialog {
    Q_OBJECT
public:
    TVorlageAuswahlDlg(int32_t AHinweis, TTextdarstellungUmfeld AUmfeld, QWidget *parent = nullptr);

    // The panels show the templates' names again.
    void NamenZeigen();
    // Runs the presentation dialog on template Nr (1..18).
    void Bearbeiten(int Nr);
    // The chosen template, -1 while none.
    int Auswahl() const { return FAuswahl; }

    QLabel *LabelTitel;
    std::array<QPushButton *, kVorlagenWahlAnzahl + 1> BitBtnSel{};  // [1..18]
    std::array<QLabel *, kVorlagenWahlAnzahl + 1> Panel{};           // [1..18]
    std::array<QPushButton *, kVorlagenWahlAnzahl + 1> BitBtnEdit{}; // [1..18]
    QPushButton *BitBtnSchliessen;
    QPushButton *BitBtnHilfe;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TTextdarstellungUmfeld FUmfeld;
    int FAuswahl = -1;
};

// Shows the template choice; returns the chosen number 1..18 (Stil and Bez,
// when given, take a copy of its style and name) or -1 when cancelled.
int VorlageAuswaehlen(QWidget *Owner, TStil *Stil, QString *Bez, int32_t Hinweis);
int VorlageAuswaehlen(QWidget *Owner, TStil *Stil, QString *Bez, int32_t Hinweis,
                      const TTextdarstellungUmfeld &Umfeld);
