#pragma once
// The main window: ribbon with its tabs, groups and context tabs, seven dock
// panels, the MDI area, the status bar panels and the main-window commands.
#include "shell/ui/base_forms.h"
#include "shell/ui/data_module.h"
#include <QHash>

class QDockWidget;
class QLabel;
class QMdiArea;
class QToolBar;
namespace platform {
class Ribbon;
}

class TVollMainForm : public TLanguageForm {
    Q_OBJECT
public:
    explicit TVollMainForm(TDM *ADM, QWidget *parent = nullptr);
    ~TVollMainForm() override;

    TActionList *aclMain;
    TActionList *aclMainForm;
    TActionhandler *Actionhandler;
    platform::Ribbon *dxRibbon;
    QMdiArea *MdiArea;
    QList<QDockWidget *> DockPanels;
    QToolBar *dxBarStatusFenster;
    QToolBar *dxBarStatusZoom;
    QLabel *StatusHint;
    QLabel *StatusTastatur;
    QLabel *StatusThema;
    bool Running = false;

    // The creation step: settings write test, whole configuration, use
    // counters, the works through the handler.
    void FormCreate();
    // Layouts, skin, start display; last the program runs.
    void AfterInit();
    bool FormCloseQuery();
    void FormClose();
    QDockWidget *DockPanel(const QString &Name) const;
    // The layout files in the settings folder.
    static QString RibbonLayoutDatei();
    static QString DockingLayoutDatei();
    bool LayoutsSpeichern();
    void AlleEinstellungenSpeichern();
    // Commands brought up to date for the main window, then the ribbon.
    void SymboleAktualisieren();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ribbonAufbauen();
    void dockPanelsAufbauen();
    void statusleisteAufbauen();
    void standardAktion(TVeskAction *Sender);
    TDM *FDM;
    bool FGeschlossen = false;
};
