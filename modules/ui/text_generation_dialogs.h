#pragma once
// The two dialogs of the text editions users generate from Online Bible
// exports: the list of the 90 places (Bible numbers 140 to 229) and the
// dialog that creates or edits one of them and runs its three generation
// steps, each with the protocol window.

#include "shell/ui/base_forms.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class THistoryCombo;

inline constexpr int32_t kOlbErsteBibNr = 140;
inline constexpr int32_t kOlbLetzteBibNr = 229;

// One line of the list: "%2.2d. %-8.8s %-30.30s %s".
QString OnlineBibelZeile(int32_t BibNr, bool Angelegt);
// The module folder of the generated editions: the settings' Online Bible
// path made absolute against the data folder (all of its entries).
QString OnlineBibelOrdnertext();

class TOnlineBibel2Dlg : public TDialogForm {
    Q_OBJECT
public:
    TOnlineBibel2Dlg(QWidget *AOwner, const QString &AOrdner, int32_t ABibNr);

    // The files of the place; the concordance's by the chosen number.
    QString EvtDatei() const;
    QString BaxDatei() const;
    QString BawDatei() const;
    void Aktualisieren();
    void DescriptorSpeichern();
    void VorgabeGewaehlt(int Index);

    void Erzeugen5Click();
    void Erzeugen6Click();
    void Erzeugen7Click();
    void AlleClick();
    void LoeschenClick(const QString &Datei);
    void ProtokollClick();

    int32_t BibNr = 0;
    bool Frei = false;
    QString Ordner;
    QStringList VorgabeZeilen; // per title: the type digit, a blank, the short name

    QLineEdit *EditOrdner = nullptr;
    QComboBox *ComboBoxBezeichnung = nullptr;
    QLineEdit *EditKurzname = nullptr;
    QComboBox *ComboBoxTyp = nullptr;
    QPushButton *BtnAuswaehlen = nullptr;
    QLineEdit *EditQuelle = nullptr;
    QLabel *LabelEvt[3] = {};
    QLabel *LabelBax[3] = {};
    QLabel *LabelBaw[3] = {};
    QPushButton *BtnErzeugen5 = nullptr;
    QPushButton *BtnErzeugen6 = nullptr;
    QPushButton *BtnErzeugen7 = nullptr;
    QPushButton *BtnLoeschenEvt = nullptr;
    QPushButton *BtnLoeschenBax = nullptr;
    QPushButton *BtnLoeschenBaw = nullptr;
    QSpinBox *SpinKonkordanz = nullptr;
    QPushButton *BtnAlle = nullptr;
    QPushButton *BtnProtokoll = nullptr;
    QPushButton *BtnSchliessen = nullptr;

private:
    // Start, title, the work, Ende; then the error is shown and cleared.
    template<class F> void schritt(const QString &Titel, F &&Arbeit);
    void konkordanz(int KonNr);
    bool FLaedt = false;
};

class TOnlineBibelDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TOnlineBibelDlg(QWidget *AOwner);

    void ListeAktualisieren();
    void AuswahlGeaendert();
    void BearbeitenClick();
    // Writes the descriptors and the three controls when the settings may
    // be written.
    void Speichern();

    QLabel *LabelKopf = nullptr;
    QListWidget *ListBoxPlaetze = nullptr;
    QPushButton *BtnBearbeiten = nullptr;
    QCheckBox *CheckBoxIntern = nullptr;
    THistoryCombo *HistoryComboInternNr = nullptr;
    THistoryCombo *HistoryComboInternVerzeichnis = nullptr;
    QPushButton *BtnSchliessen = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    bool FErstesZeigen = true;
};

// The main window's command: the list dialog modally, 10 pixels right of
// the owner window's left edge; then the works are reloaded, the displays
// repainted and the commands refreshed.
void OnlineBibelDialogZeigen(QWidget *Owner);
