#pragma once
// The dialog "Hilfethemen": picks a help topic from the alphabetical index
// of topic titles or by a full-text search, and gives its identifier.
#include "shell/ui/base_forms.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class TVeskHelpHtml;

enum THilfeIndexToDo { tdEditSuchen, tdListBoxSuchenWoerter };

class THilfeIndexDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit THilfeIndexDlg(QWidget *parent = nullptr);

    QWidget *AktSheet = nullptr;
    TVeskHelpHtml *Hilfedaten = nullptr; // the caller's
    THilfeIndexToDo ToDo = tdEditSuchen;
    QString GewaehlerterTopic;
    // The text the last search ran for.
    QString Suchtext;

    QTabWidget *cxPageControl1;
    QWidget *cxTabSheetIndex;
    QWidget *cxTabSheetSuchen;
    QLabel *LabelIndex1;
    QLabel *LabelIndex2;
    QLabel *LabelSuchen1;
    QLabel *LabelSuchen2;
    QLabel *LabelSuchen3;
    QLineEdit *EditIndex;
    QListWidget *ListBoxIndex;
    QLineEdit *EditSuchen;
    QListWidget *ListBoxSuchenWoerter;
    QListWidget *ListBoxSuchenTitel;
    QPushButton *BitBtnOK;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;
    QTimer *TimerSuchen;

    void EditIndexChange();
    void ListBoxIndexClick();
    void TimerSuchenTimer();
    void BitBtnOKClick();
    void OkAktualisieren();

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void titelFuellen(const QList<QByteArray> &Titel);
    bool FSucheLaeuft = false;
};
