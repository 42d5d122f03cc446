#pragma once
// The two small windows of the installation media: the request for a disk
// with a label, and the choice of a folder on one of the drives (the root
// folder, the home folder and the mounted removable media).

#include "shell/ui/base_forms.h"

#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

class TVerzeichnisAuswahlDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TVerzeichnisAuswahlDlg(QWidget *parent = nullptr);

    // Opens the tree at the folder when it exists (more than one
    // character); else, with StartBeiC, on the root drive.
    void Starten(bool StartBeiC, const QString &StartOrdner);
    // Moves the tree to that drive.
    void LaufwerkWechseln(const QString &Laufwerk);
    // The folder of the tree's current line; the drive when there is none.
    QString Verzeichnis() const;

    QComboBox *ComboLaufwerk;
    QTreeView *TreeVerzeichnis;
    QFileSystemModel *Modell;
    QPushButton *ButtonOk;
    QPushButton *ButtonAbbruch;
};

class TDisketteDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TDisketteDlg(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *LabelBezeichnung;
    QLabel *Label2;
    QLineEdit *EditLaufwerk;
    QPushButton *ButtonWaehlen;
    QPushButton *ButtonOk;
    QPushButton *ButtonAbbruch;
};

// The window "Verzeichnis auswählen"; empty on cancel.
QString VerzeichnisAuswaehlen(bool StartBeiC, const QString &StartOrdner);
// The window "Diskette einlegen"; the folder typed or chosen, empty on cancel.
QString DisketteVerlangen(QObject *Owner, const QString &Bezeichnung);
