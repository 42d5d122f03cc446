#pragma once
// The learning check "Lernzielkontrolle": the choice of questions, paging,
// the four kinds of tasks, their judging and the score.
#include "search/learning_check_data.h"
#include "shell/ui/base_forms.h"

#include <QListWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QSpinBox;
class QTextEdit;

// The ordering list: the row under the pointer moves while it is dragged.
class TLzkOrdnenListe : public QListWidget {
    Q_OBJECT
public:
    explicit TLzkOrdnenListe(QWidget *parent = nullptr);
    static constexpr int kZeilenHoehe = 16;
    int Typ3ListBoxStartIndex = -1;
    // The drag begins on the selected row.
    void ZiehenBeginnen();
    // The pointer is at y (in the list's viewport) while dragging.
    void ZiehenUeber(int Y);
    // Called after a move and a click.
    std::function<void()> Geaendert;

protected:
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    bool FZieht = false;
};

// The question after a wrong answer: mrRetry for another try, mrYes to see
// the solution.
class TLernzielkontrolleNachfrageDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TLernzielkontrolleNachfrageDlg(QWidget *parent = nullptr);
    QLabel *LabelText;
    QPushButton *ButtonNochmals;
    QPushButton *ButtonLoesung;
};

class TLernzielkontrolleDlg : public TDialogForm {
    Q_OBJECT
public:
    TLernzielkontrolleDlg(QWidget *AOwner, const QString &ADateiErgebnisse,
                          const QString &ADateiDaten, int AFrage, int AAbschnitt);
    ~TLernzielkontrolleDlg() override;

    bool Block = true;
    std::unique_ptr<TLernzielkontrolleDaten> LZKD;
    QString SFrage;
    QString SAntwort;
    QStringList Typ3Liste;
    QList<QLineEdit *> Typ4EditListe;
    QStringList Typ4LoesungsListe;

    // The question after a wrong answer; tests answer it in place of the user.
    std::function<int()> Nachfrage;

    // Choice.
    QComboBox *ComboBoxAbschnittVon;
    QCheckBox *cxCheckBoxAbschnittBis;
    QComboBox *ComboBoxAbschnittBis;
    std::array<QCheckBox *, 4> CheckBoxLevel{};
    QCheckBox *cxCheckBoxUngeloest;
    QCheckBox *cxCheckBoxMischen;
    QCheckBox *cxCheckBoxMaxAnzahl;
    QSpinBox *cxSpinEditMaxAnzahl;
    // Task area.
    QFrame *PanelTitel;
    QLabel *LabelTitelFrage;
    QLabel *LabelErgebnis;
    QWidget *PanelVorbemerkung;
    QTextEdit *MemoVorbemerkung;
    QWidget *PanelTyp1;
    QLabel *LabelTyp1;
    std::array<QRadioButton *, 9> RadioButtonTyp1{};
    QWidget *PanelTyp2;
    QLabel *LabelTyp2;
    std::array<QCheckBox *, 12> CheckBoxTyp2{};
    QWidget *PanelTyp3;
    QLabel *LabelTyp3;
    TLzkOrdnenListe *Typ3ListBox;
    QPushButton *ButtonAuf;
    QPushButton *ButtonAb;
    QWidget *PanelTyp4;
    QLabel *LabelTyp4;
    QScrollArea *Typ4ScrollBox;
    // Bottom.
    QLabel *LabelBlaettern;
    QScrollBar *ScrollBarFrage;
    QPushButton *ButtonBestaetigen;
    QPushButton *ButtonHilfe;
    QPushButton *ButtonBeenden;
    QPushButton *ButtonLueckentext;

    void FilterAnwenden();
    void BisListeFuellen();
    void FrageAnzeigen();
    void SeiteZeigen(QWidget *Seite);
    void KnoepfeSetzen();
    void AntwortWerten(bool Richtig);
    void ErgebnisZeigen();
    void LueckentextAufbauen();

    void BestaetigenClick();
    void BeendenClick();
    void LueckentextClick();
    void AufClick();
    void AbClick();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void baueOberflaeche();
    void seiteTyp1bis3();
    bool typ1bis3Richtig() const;
    void typ1bis3LoesungZeigen();
    void ordnenZeilenSetzen(const QStringList &Zeilen);
    QStringList ordnenZeilen() const;
    void zeileVerschieben(int Von, int Nach);
    bool FGezeigt = false;
    bool FOeffnungsFehler = false;
};

// The text of the introduction page.
QString LernzielkontrolleEinfuehrung();

// Runs the dialog modally and frees it; what the shell's link to a
// learning-check file calls.
void LernzielkontrolleZeigen(QWidget *Owner, const QString &DateiErgebnisse,
                             const QString &DateiDaten, int Frage, int Abschnitt);
