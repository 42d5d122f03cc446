#pragma once
// The small windows of the installation media and of the installer: the
// request for a disk with a label, the choice of a folder on one of the
// drives (the root folder, the home folder and the mounted removable
// media), the copy window and the list of files that may be deleted.

#include "modules/component_installer.h"
#include "shell/ui/base_forms.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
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

// The window "Kopieren": shown while a component is copied, with the file
// now copied and both folders. Its cancel sets error 16, which ends the copy
// after the current file.
class TInstKopierenDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TInstKopierenDlg(QWidget *parent = nullptr);

    void Anzeigen(const QString &Datei, const QString &Von, const QString &Nach);

    QLabel *LabelKopieren;
    QLabel *LabelDatei;
    QLabel *LabelVon;
    QLabel *LabelVonOrdner;
    QLabel *LabelNach;
    QLabel *LabelNachOrdner;
    QPushButton *ButtonAbbruch;
    QPushButton *BitBtnHilfe;

public slots:
    // The close box cancels as well; the copy closes the window itself.
    void reject() override;
};

// The window "Dateien löschen": three label lines and the files; the user
// deletes the selected ones, all or none.
class TInstLoeschListeDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TInstLoeschListeDlg(QWidget *parent = nullptr);

    // "&Markierte" only while a line is selected.
    void SetBtnEnabled();
    // The files the button that closed the window chose.
    QStringList Gewaehlt() const { return FGewaehlt; }

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QListWidget *ListBoxDateien;
    QPushButton *ButtonMarkierte;
    QPushButton *ButtonAlle;
    QPushButton *ButtonKeine;

private:
    QStringList FGewaehlt;
};

// Shows "Dateien löschen" modally; the files to delete (none on cancel).
QStringList InstLoeschListe(QObject *Owner, const QStringList &Zeilen, const QStringList &Dateien);

// The installer's display with these windows: the copy window is made for
// one copy and shown modeless while its owner is disabled.
class TInstFensterAnzeige : public IInstAnzeige {
public:
    ~TInstFensterAnzeige() override;

    void KopierenBeginnt(QObject *Owner, const QString &Von, const QString &Nach) override;
    void KopierenEndet(QObject *Owner) override;
    void KopierenDatei(const QString &Datei, const QString &Von, const QString &Nach) override;
    QStringList LoeschListe(QObject *Owner, const QStringList &Zeilen,
                            const QStringList &Dateien) override;

    // The copy window while a copy runs; null otherwise.
    TInstKopierenDlg *Fenster() const { return FFenster; }

private:
    QPointer<TInstKopierenDlg> FFenster;
    QPointer<QWidget> FGesperrt;
};
