#pragma once
// The topics dialog: pick the current topic (or the general notes), create,
// rename, delete and save topics; and the small dialog asking for a topic's
// file name and description. Both work directly on the program-wide notes
// objects: creating, renaming and deleting touch the files at once.

#include "bibhandler/ui/dialog_helpers.h"

#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

class TThemenBezDlg : public THandlerDialog {
    Q_OBJECT
public:
    explicit TThemenBezDlg(QWidget *parent = nullptr);

    QLineEdit *Edit1; // file name
    QLineEdit *Edit2; // description
    QPushButton *BitBtnOk;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;

protected:
    void showEvent(QShowEvent *Event) override;
};

// Asks for file name and description; false when cancelled. Tests put their
// own answer in place of the dialog.
using TThemenBezFrage = std::function<bool(QWidget *Owner, QString &Datei, QString &Beschreibung)>;
extern TThemenBezFrage GlobalThemenBezFrage;
bool ThemenBezFragen(QWidget *Owner, QString &Datei, QString &Beschreibung);

class TTThemenDlg : public THandlerDialog {
    Q_OBJECT
public:
    explicit TTThemenDlg(QWidget *parent = nullptr);

    void MakeListe();
    void BitBtnAuswaehlenClick();
    void BitBtnNeuClick();
    void BitBtnUmbenennenClick();
    void BitBtnLoeschenClick();
    void BitBtnSpeichernClick();

    QGroupBox *GroupBox1;
    QLabel *LabelAktThema;
    QGroupBox *GroupBox2;
    QLabel *LabelDatei;
    QLabel *LabelBeschreibung;
    QLabel *LabelAnzahl;
    QTreeWidget *ListBox;
    QPushButton *BitBtnAuswaehlen;
    QPushButton *BitBtnNeu;
    QPushButton *BitBtnUmbenennen;
    QPushButton *BitBtnLoeschen;
    QPushButton *BitBtnSpeichern;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;

protected:
    void resizeEvent(QResizeEvent *Event) override;
    void showEvent(QShowEvent *Event) override;

private:
    // The selected row, -1 for none.
    int zeile() const;
    // The columns start at the headings' left edges; the number ends at the
    // right edge of its heading.
    void spaltenAnordnen();
    QString FLetzteDatei;
    QString FLetzteBeschreibung;
};

// Shows the topics dialog modally, then shows and clears a pending error;
// true when an error was shown.
bool ThemenDlgZeigen(QWidget *Owner);
