#pragma once
// The window "Einbindung": the integrated components with their mark,
// where their files lie and whether they have help, and the buttons that
// add components from a medium, from update packages and online, copy them
// to the hard disk and delete them.

#include "modules/integration_model.h"
#include "modules/integration_runs.h"
#include "shell/ui/base_forms.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPainter;
class QPlainTextEdit;
class QPushButton;
struct TSetupTrigger;

enum TUpdateMode : uint8_t { umNormal, umUpdate, umAuswahl };

// The pictures of the list and its legend.
enum class TEinbindungsBild {
    Mark,
    UnMark,
    Hd,
    Cd,
    Nix,
    XLg,
    XPg,
    HdCd,
    Alt1,
    Alt2,
    XMd,
    Help,
    HelpNo,
};
QPixmap EinbindungsBild(TEinbindungsBild Bild);

class TEinbindungsDlg : public TDialogForm {
    Q_OBJECT
public:
    // Trigger may be null; an automatic set-up run ("SetupSofortPruefen")
    // integrates from the medium and closes the dialog here already.
    TEinbindungsDlg(QWidget *parent, TUpdateMode AUpdateMode, std::function<void()> AHierBibelnFree,
                    std::function<void()> AHierInitBibMitPruefenObAlleDatenDa,
                    TSetupTrigger *ATrigger = nullptr);
    ~TEinbindungsDlg() override;

    void Aktualisieren();
    void SchaltflaechenSetzen();
    void LaufwerkWaehlen();
    // The medium root the medium buttons use; empty when there is none.
    QString MediumLaufwerk() const;

    void ButtonCDROMClick();
    void ButtonUpdateClick();
    void ButtonOnlineClick();
    void ButtonOnlineConfigClick();
    void BitBtnToHdClick();
    void BitBtnLoeschenClick();
    void BitBtnSchliesenClick();
    void ComboBoxDriveChange(int Index);
    void DateienFallengelassen(const QStringList &Dateien);
    void FormCloseQuery();

    // One line of the list (the delegate's painting).
    void ListBoxRegistriertDrawItem(QPainter &P, const QRect &Rect, int Zeile, bool Gewaehlt);
    void ListBoxRegistriertMouseUp(Qt::MouseButton Button, const QPoint &Pos);
    void ListBoxRegistriertMouseMove(const QPoint &Pos);

    std::unique_ptr<TEinbindung> EB;
    std::unique_ptr<TEinbindungsLaeufe> Laeufe;
    int ListboxDrawWidth = 0;
    TUpdateMode FUpdateMode;
    std::function<void()> FHierBibelnFree;
    std::function<void()> FHierInitBibMitPruefenObAlleDatenDa;

    QWidget *PanelTop;
    QPlainTextEdit *MemoInfoTop;
    QPushButton *ButtonCDROM;
    QPushButton *ButtonUpdate;
    QComboBox *cxComboBoxDrive;
    QPushButton *ButtonOnline;
    QPushButton *ButtonOnlineConfig;
    QWidget *PanelErweitert;
    QListWidget *ListBoxRegistriert;
    QLabel *MemoInfoKomponenten;
    QPushButton *BitBtnToHd;
    QPushButton *BitBtnLoeschen;
    QLabel *LabelVersion;
    QPushButton *BitBtnHilfe;
    QCheckBox *CheckBoxAlle;
    QPushButton *BitBtnSchliesen;
    // The text number of the list's hint shown last.
    int32_t LetzterHinweis = 0;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void mitFehlerAbfangen(const std::function<void()> &Lauf);

    TSetupTrigger *FTrigger;
    bool FAngezeigt = false;
};

// Creates the dialog with the main window as owner, shows it modally when
// asked and frees it: the routine behind GlobalEinbindungsDialog.
struct TEinbindungsAufruf;
void EinbindungsDialogAusfuehren(const TEinbindungsAufruf &Aufruf);
