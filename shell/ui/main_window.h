#pragma once
// The main window: ribbon with its tabs, groups and context tabs, seven dock
// panels, the MDI area, the status bar panels and the main-window commands.
// Its handlers and messages forward to the main-window logic (MF).
#include "shell/availability.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/data_module.h"
#include "shell/ui/document_windows.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/window_messages.h"

#include <QByteArray>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <memory>

class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolBar;
class SingleInstanceReceiver;

// The key of a song's notes or chords as the ribbon's spin boxes give it:
// rounded to half tones and kept within -11 to 11.
int TonartAusSpinEdit(double Wert);
namespace platform {
class Ribbon;
}

class TVollMainForm : public TMyMainForm {
    Q_OBJECT
public:
    explicit TVollMainForm(TDM *ADM, QWidget *parent = nullptr);
    ~TVollMainForm() override;
    // The popup of the dock sites: the toolbar and side-panel switches.
    QMenu *createPopupMenu() override;

    // The logic and what it shares with the form.
    std::unique_ptr<TMainFormData> MFD;
    std::unique_ptr<TMainFormHelperDX> MFhDX;
    std::unique_ptr<TMainFormHelperMisc> MFhMC;
    std::shared_ptr<IMainForm> MF;

    TDM *DM() const { return FDM; }
    QMdiArea *WidgetMdiArea() const override { return MdiArea; }
    TActionList *aclMain;
    TActionList *aclMainForm;
    platform::Ribbon *dxRibbon;
    QMdiArea *MdiArea;
    QList<QDockWidget *> DockPanels;
    // The picture/HTML frame of the panel "Grafik/Tabelle", made when the panel first shows.
    class TFrameMulti *NebenfensterMulti = nullptr;
    QToolBar *dxBarStatusFenster;
    QToolBar *dxBarStatusZoom;
    QLabel *StatusHint;
    QLabel *StatusTastatur;
    QLabel *StatusThema;
    QTimer *TimerAfterStart;
    // The window buttons of the status bar, by child window.
    QHash<QWidget *, QAbstractButton *> Fensterknoepfe;

    // The create event: accepts dropped files, then the logic's FormCreate.
    void FormCreate();
    void AfterInit();
    void TimerAfterStartTimer();
    bool FormCloseQuery();
    void FormClose();
    QDockWidget *DockPanel(const QString &Name) const;
    // The layout files in the settings folder.
    static QString RibbonLayoutDatei();
    static QString DockingLayoutDatei();
    // The text of "DockingManager.ini" for a docking state: the state with
    // its checksum, so that a damaged file is never handed to Qt, whose
    // reader of the state is not safe against damage.
    static QByteArray DockingLayoutText(const QByteArray &Zustand);
    // The state of such a text; empty when it is missing, or damaged (its
    // checksum does not match), or was written without a checksum.
    static QByteArray DockingLayoutZustand(const QByteArray &Text);
    bool LayoutsSpeichern();
    // Commands brought up to date for the active container, then the ribbon.
    void SymboleAktualisieren();
    // "Nebeneinander" puts the open children side by side (each the full
    // height), otherwise one above the other (each the full width).
    void FensterKacheln(bool Nebeneinander);
    void SymboleAnordnen();
    // F2: from a tool bar back to the active window, else to the input line.
    void EingabezeileSwitch();
    // The focus to the active text display or document.
    void ClientWindowSetFocus();
    void AutoRecherche();
    // The character input help for the input line's script: its bar shown
    // and filled for Greek and Hebrew, hidden for Latin.
    void HistoryComboEingabezeileEnterDX();
    // The bars of the main window by name (ribbon groups and status bars).
    void BarSichtbar(const QString &Name, bool Visible);

    // --- messages
    int WMUser_ProgrammParameter(const QString &Text);
    void WMUser_List2ParAnzeige(IErgebnisPtr &Erg);
    void WMUser_List2AnmAnzeige(IErgebnisPtr &Erg);
    // Posted by a text display after it moved; Sender is that display.
    void WMUser_Syncronize(uintptr_t WParam, QWidget *Sender);
    void WMUser_RepaintAnzeigen();
    void WMUser_Diagramm(IErgebnisPtr &Erg);
    void WMUser_FileOpen(const QString &Dateiname);
    void WMUser_ZuAktivierenTextv();
    void WMUser_ComboBoxEingabezeile();
    // WParam 0: an intermediate text; 1: the worker has finished.
    void WMUser_Textinfo(int WParam, const QString &Text);
    void CmDockPanelReset();
    // A panel was opened, closed or switched in its tab container.
    void DockPanelVisibleChanged(QDockWidget *Panel);
    void WMUser_SetzeLatGriHebrSymbole();
    void WMUser_List2IntTextv(IErgebnisPtr &Erg, uint32_t WParam);
    void WMUser_List2ExtTextv(IErgebnisPtr &Erg, uint32_t WParam);
    // The data block of a second instance: a length byte and at most 255
    // characters; never read beyond the block. -1 for the empty probe.
    int WMCopyData(const QByteArray &Block);
    void WMDROPFILES(const QStringList &Dateien);
    int WMQueryEndSession();
    int WMHELP() { return 1; }
    // Posting helpers: the queued forms of the posted messages.
    void PostSyncronize(uintptr_t WParam, QWidget *Sender);
    void PostCmDockPanelReset();
    void PostSetzeLatGriHebrSymbole();
    void PostZuAktivierenTextv();

    // --- application and screen hooks
    void AppOnHint();
    void AppOnIdle();
    void ScreenOnActiveFormChange();
    void ScreenOnActiveControlChange();
    void StandardAktion(TVeskAction *Sender);

signals:
    // The only message that crosses threads: emitted by a text-information
    // worker, delivered queued on the user-interface thread.
    void TextinfoNachricht(int WParam, const QString &Text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ribbonAufbauen();
    void fensterlisteAufbauen(int tab, int group);
    void nebenfensterMenueAufbauen(int tab, int group);
    void skinGalerieAufbauen(int tab, int group);
    void dockPanelsAufbauen();
    void statusleisteAufbauen();
    void befehleVerbinden();
    void weitereBefehleVerbinden();
    void parentloseBefehleAnlegen();
    // The text of a second instance to the command line in its run phase.
    int programmParameterRun(const QString &Text);
    TDM *FDM;
    SingleInstanceReceiver *FEmpfaenger = nullptr;
    QTimer *FIdle = nullptr;
    bool FGeschlossen = false;
};
