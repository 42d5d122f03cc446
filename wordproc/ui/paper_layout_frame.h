#pragma once
// The paper size and margins of a page, as the page dialog and the settings
// pages for printing and song layout show them: paper in inches or
// centimetres, margins in tenths of an inch or millimetres (kiMeasurement).

#include <QFrame>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFrameLayout : public QFrame {
    Q_OBJECT
public:
    explicit TFrameLayout(QWidget *parent = nullptr);

    // The eight entries of the paper list, only when it is empty.
    void PaperSizeAddStd();
    // The paper size of an entry in twips; the last one is the typed size.
    void IndexToGroesse(int Index, int32_t &Breite, int32_t &Hoehe) const;
    // The entry of a paper size (each side within 0.2 %); the last one when none.
    static int GroesseToIndex(int32_t Breite, int32_t Hoehe);
    // Selects the entry of the typed paper size.
    void EingabeGroesseZuIndex();
    // True when the typed paper and margins are usable.
    bool PageSettingsValid() const;
    // The six fields in the window text colour when valid, red otherwise.
    void SetColorValid();

    // The fields in twips, shown in the measurement unit.
    void SeiteZeigen(int32_t Breite, int32_t Hoehe);
    void RaenderZeigen(int32_t Links, int32_t Oben, int32_t Rechts, int32_t Unten);
    int32_t PapierTwips(const QLineEdit *Feld) const;
    int32_t RandTwips(const QLineEdit *Feld) const;

    QComboBox *cboPaperSize;
    QLineEdit *txtPaperWidth, *txtPaperHeight;
    QLineEdit *txtTopMargin, *txtLeftMargin, *txtRightMargin, *txtBottomMargin;
    QGroupBox *GroupBoxRaender;
    QLabel *LabelBreite, *LabelHoehe;

private:
    void paperSizeChange();
};

inline constexpr int kPapierBenutzerdefiniert = 7;
