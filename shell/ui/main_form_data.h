#pragma once
// What the main form and the main-window logic share: the side widgets, the
// guards and flags of the main window, the two command handlers and the menu
// builder; and the helper that drives the ribbon's context tabs, its skins and
// the docked widgets.
#include "shell/command_model.h"
#include "shell/ui/bar_presentation.h"
#include "shell/ui/widget_framework.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QDockWidget;
class QMainWindow;
class TEingabehilfe;
namespace platform {
class Ribbon;
}

// Which window the ribbon commands act on: its kind and the control itself.
struct TActControlInfo {
    TActiveContainerTyp Act = actNone;
    QWidget *ActiveContainer = nullptr;
    bool operator==(const TActControlInfo &) const = default;
};

// The character set of the input help now chosen.
enum TEingabehilfeFont : uint8_t { efLateinisch, efGalatia, efSblGreek, efHebraeisch };

class TMainFormData {
public:
    // The side widgets; references only, the dock panels own the widgets.
    IWidget *NebenfensterInhalt = nullptr;
    IWidget *NebenfensterFavoriten = nullptr;
    IWidget *NebenfensterVerlauf = nullptr;
    IWidget *NebenfensterAnzeige = nullptr;
    IWidget *NebenfensterKarte = nullptr;
    IWidget *NebenfensterInfoI = nullptr;
    // The text-information widget that receives passage information now.
    IWidget *AktWidgetTextInfo = nullptr;
    bool todoNebenfensterAnordnen = false;
    TEingabehilfeFont EingabehilfeFont = efLateinisch;
    // The character input help of the input line and the input dialog.
    std::shared_ptr<TEingabehilfe> Eingabehilfe;
    bool InitBibFirstDone = false;
    bool SetupEmpfehlen = false;
    bool Datenkomplett = true;
    bool Running = false;
    uint8_t Symbolsatz = 4;
    TActControlInfo Last;
    TActControlInfo Akt;
    TMainTbItemHandler *MainTbItemHandler = nullptr;
    TActionhandler *ActionhandlerMain = nullptr;
    TActionhandler *ActionhandlerEingabezeile = nullptr;
    bool InMenuHelp = false;
    bool BlockdxTabContainerDockSiteVisibleChanged = false;
    bool dxBarFontNameComboVZSchriftnameCurChangeBlock = false;
    bool BlockVisibleDockPanel = false;
    bool MacheEingabezeileBlock = false;

    // Releases the seven side references, in field order.
    void NebenfensterClear();
    // Clears every side reference to a widget that goes away.
    void WidgetEntfernt(const IWidget *Widget);
};

// True while a skin is in use (the edition box draws its check box transparent then).
extern bool SkinsVerwendet;

class TMainFormHelperDX {
public:
    TMainFormData *MFD = nullptr;
    // The tab that was active when a text display last lost the focus.
    int LastTextanzTab = -1;
    platform::Ribbon *dxRibbon = nullptr;
    QMainWindow *Form = nullptr;

    void Init(TMainFormData *AMFD, platform::Ribbon *AdxRibbon, QMainWindow *AForm);
    // The context tabs, the tab to activate and the bars and tabs that
    // depend on the availability table, for a change of container.
    void HandleContexts(const TActControlInfo &OldInfo, const TActControlInfo &NewInfo);
    // The offered skins, in gallery order.
    static QStringList FillGallery();
    // The German caption of a skin or gallery group; unknown captions stay.
    static QString TranslateGalleryCaption(const QString &Caption);
    // The German caption of a skin of the gallery, by its name.
    static QString GalleryCaption(const QString &SkinName);
    // Applies a skin; the empty name, "Default" and "Standard - Verbessert"
    // mean "Office2016Colorful". Returns the name applied.
    QString SetzeSkin(const QString &Skin);
    void BringDockedWidgetToFront(IWidget *AWidget);
    static TWidgetType FormnameToTyp(const QString &Formname);
    void UpdateVisibilities() {}

    // Bars of the main window by name, set by the main window; a name
    // without a bar is skipped.
    std::function<void(const QString &Name, bool Visible)> BarSichtbar;
};
