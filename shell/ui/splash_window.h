#pragma once
// The splash window with the language's picture, a status text and a line of
// progress marks while the program starts; the information dialog; and the
// character input help, a bar of 24 Greek or Hebrew letters for the input
// line or a history combo box.
#include "shell/ui/base_forms.h"
#include "shell/ui/main_form_data.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class THistoryCombo;

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    TSplashForm();
    // The Shift key's state when the window was last shown (bit 15 while down).
    uint16_t StartKeyState = 0;
    int32_t HelpContext = 12016;
    QLabel *Image;
    QWidget *PanelBottom;
    QLabel *LabelSterne;
    QLabel *LabelText;
    QPushButton *BitBtnAbbruch;

    void SetImage();
    void AddPunkt();
    void ChangePunkt();
};

// The one splash window; nullptr while none is shown.
TSplashForm *GlobalSplash();
void ZeigeSplash(const QString &Text, bool StayOnTop);
void SchliesseSplash();

class TInfoDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TInfoDlg(QWidget *parent = nullptr);
    QLabel *LabelBezeichnung;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnHilfe;

protected:
    // Every character closes the dialog; Enter shows its help first.
    void keyPressEvent(QKeyEvent *e) override;
};

// True when the dialog was closed with OK.
bool ZeigeInfoDlg(const QString &Caption, const QString &Titel, const QString &Text);

struct TButtonStaticInfo {
    QString Ergebnis;
    QString Caption;
    QString Hint;
};
struct TButtonInfo {
    uint8_t Nummer = 0;
    QToolButton *Button = nullptr;
};
inline constexpr int kEingabehilfeKnoepfe = 24;

class TEingabehilfe {
public:
    TEingabehilfe();
    // The tables of the four sets, by set and button number 1..24 (index 0 unused).
    std::array<std::array<TButtonStaticInfo, kEingabehilfeKnoepfe + 1>, 4> StaticInfos;
    std::array<TButtonInfo, kEingabehilfeKnoepfe + 1> ButtonInfos{};
    TEingabehilfeFont AktFontIst = efLateinisch;
    THistoryCombo *AktHistoryCombo = nullptr;
    QComboBox *AktBarEditItem = nullptr;
    QToolBar *AktBar = nullptr;
    bool Visible = false;

    // The ribbon's input line (the main form, when the line gets the focus).
    void SetzeEingabehilfeDX(TEingabehilfeFont EingabehilfeFont, QComboBox *EditItem,
                             QToolBar *dxBar);
    // A history combo box of the input dialog.
    void SetzeEingabehilfeHc(TEingabehilfeFont EingabehilfeFont, THistoryCombo *HistoryCombo,
                             QToolBar *dxBar);
    void EingabehilfeZuruecksetzen();

private:
    void fuellen(QToolBar *Bar, bool Eingabezeile);
    void klickEingabezeile(uint8_t Nummer);
    void klickHistoryCombo(uint8_t Nummer);
};
