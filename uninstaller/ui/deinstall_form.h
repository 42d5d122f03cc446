#pragma once
// The uninstaller's window: waits until no main program runs, shows what a
// removal would do (a dry run), lets the user choose what to remove and
// starts the real run.

#include "uninstaller/deinstaller.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class QWidget;

class TDeinstallForm : public QDialog {
    Q_OBJECT
public:
    // `AOps` and `AProgrammOrdner` as for TDeinstaller.
    explicit TDeinstallForm(std::shared_ptr<IDeinstallOps> AOps = nullptr,
                            const QString &AProgrammOrdner = QString(), QWidget *parent = nullptr);
    ~TDeinstallForm() override;

    static constexpr int HelpContext = 12099;

    // Shows the failure of a run; tests put their own here.
    std::function<void(QWidget *, const QString &)> ShowError;

    std::unique_ptr<TDeinstaller> Deinstaller;

    QTextEdit *MemoInfo = nullptr;
    QCheckBox *CheckBoxExtended = nullptr;
    QWidget *PanelOptionen = nullptr;
    QPlainTextEdit *MemoToDo = nullptr;
    QLabel *PanelLaeuft = nullptr;
    QWidget *PanelButtons = nullptr;
    QPushButton *cxButtonDeinstall = nullptr;
    QPushButton *cxButtonAbbrechen = nullptr;
    QPushButton *cxButtonBeenden = nullptr;
    QTimer *StartTimer = nullptr;

    QCheckBox *CheckBoxOpt1Programfiles = nullptr;
    QCheckBox *CheckBoxOpt2TxTextcontrol = nullptr;
    QCheckBox *CheckBoxOpt3Fonts = nullptr;
    QCheckBox *CheckBoxOpt4AppData = nullptr;
    QCheckBox *CheckBoxOpt5Symbols = nullptr;
    QCheckBox *CheckBoxOpt6UserData = nullptr;
    QCheckBox *CheckBoxDryRun = nullptr;
    QLabel *cxLabelPath = nullptr;
    QPushButton *cxButtonCopyLog = nullptr;

    void ReadOptions();

public slots:
    void StartTimerTimer();
    void cxButtonDeinstallClick();
    void cxButtonCopyLogClick();
    void CheckBoxExtendedClick();
    void CheckBoxDryRunClick();
    void cxButtonAbbrechenClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void WaitForMainProgram();
    void nachDemFenster();
    void warteEnde();
    bool doAll();
    void passeHoeheAn(QWidget *Memo, int Zeilen);

    QTimer *waitTimer = nullptr;
    bool shownOnce = false;
};
