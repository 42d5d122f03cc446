#pragma once
// The format dialogs of the text control. Each shows the values it is given
// and hands back what the user chose; the control applies them.

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TTXTextControl;

// Centimetres in the dialogs, twips in the control.
int ZentimeterZuTwips(double Zentimeter);
double TwipsZuZentimeter(int Twips);

class TTXFontDialog : public QDialog {
public:
    explicit TTXFontDialog(QWidget *Parent = nullptr);
    QFontComboBox *Schrift;
    QSpinBox *Groesse;
    QCheckBox *Fett;
    QCheckBox *Kursiv;
    QCheckBox *Unterstrichen;
};

class TTXParagraphDialog : public QDialog {
public:
    explicit TTXParagraphDialog(QWidget *Parent = nullptr);
    QComboBox *Ausrichtung;       // 0 left, 1 right, 2 centred, 3 justified
    QDoubleSpinBox *EinzugLinks;  // cm
    QDoubleSpinBox *EinzugRechts; // cm
    QDoubleSpinBox *ErsteZeile;   // cm
    QDoubleSpinBox *AbstandVor;   // pt
    QDoubleSpinBox *AbstandNach;  // pt
    QSpinBox *Zeilenabstand;      // percent
};

// Tab stops as (position in twips, type 1 left, 2 right, 3 centred, 4 decimal).
class TTXTabDialog : public QDialog {
public:
    explicit TTXTabDialog(QWidget *Parent = nullptr);
    void SetzeTabs(const std::vector<std::pair<int, int>> &Tabs);
    std::vector<std::pair<int, int>> Tabs() const;
    QListWidget *Liste;
    QDoubleSpinBox *Position; // cm
    QComboBox *Art;
    QPushButton *Setzen;
    QPushButton *Loeschen;
    QPushButton *AlleLoeschen;

private:
    std::vector<std::pair<int, int>> FTabs;
    void zeigen();
};

// Find and replace on the control; the buttons act at once.
class TTXFindReplaceDialog : public QDialog {
public:
    TTXFindReplaceDialog(TTXTextControl &Control, bool Ersetzen, QWidget *Parent = nullptr);
    QLineEdit *Suchen;
    QLineEdit *ErsetzenDurch;
    QCheckBox *GrossKlein;
    QCheckBox *GanzeWoerter;
    QPushButton *Weitersuchen;
    QPushButton *Ersetzen;
    QPushButton *AlleErsetzen;
    // What the last button did: the position found (-1 none) and the number
    // of replacements.
    int Gefunden = -1;
    int Ersetzt = 0;

    bool weitersuchen();
    void ersetzen();
    int alleErsetzen();

private:
    TTXTextControl &FControl;
    int optionen() const;
};

class TTXTableAttrDialog : public QDialog {
public:
    explicit TTXTableAttrDialog(QWidget *Parent = nullptr);
    QDoubleSpinBox *Spaltenbreite; // cm, 0 automatic
    QDoubleSpinBox *Rahmenbreite;  // pt
    QDoubleSpinBox *Innenabstand;  // pt
    QCheckBox *MitHintergrund;
    QLineEdit *Hintergrund; // #rrggbb
};
