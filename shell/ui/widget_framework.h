#pragma once
// The widget framework: the widget kinds, the interfaces through which the
// main window and the containers drive a widget, the frame base with its
// hooks, and the factory with one class slot per kind.
#include "shell/command_model.h"
#include "shell/ui/vesk_action.h"
#include "core/vocabulary/display_template.h"
#include "core/vocabulary/link_info.h"
#include "core/vocabulary/verse_address.h"
#include <QFrame>
#include <array>
#include <functional>

class IBibStream;
class IErgebnis;
class QAbstractButton;
class QMenu;

enum TWidgetType : uint8_t {
    wtUndefined,
    wtTextanz,
    wtTextver,
    wtDiagramm,
    wtGrafik,
    wtLied,
    wtHtml,
    wtKarte,
    wtRecherche,
    wtEingabe,
    wtInhalt,
    wtFavoriten,
    wtVerlauf,
    wtTextInfo,
};
inline constexpr int kWidgetTypeAnzahl = wtTextInfo + 1;

// The placement of a container: Height, Top, Left, Width, WindowState.
struct TContainerPlatzierung {
    int32_t Height = 0, Top = 0, Left = 0, Width = 0, WindowState = 0;
};

class IWidgetContainer {
public:
    virtual ~IWidgetContainer() = default;
    virtual TContainerPlatzierung GetPlacement() const = 0;
    virtual void SetPlacement(const TContainerPlatzierung &P) = 0;
    // Containers that are no window keep the defaults.
    virtual void BringToFront() {}
    virtual QPoint GetClientSize() const { return {}; }
    virtual void SetActiveControl(QWidget *) {}
    virtual void SetClientSize(const QPoint &) {}
    virtual void SetClientSizeOhneScrollbars(const QPoint &P, bool) { SetClientSize(P); }
    virtual void SetFocus() {}
};

class IWidgetBase : public IVerweisinfoWidget {
public:
    virtual TActiveContainerTyp WgActiveContainerTyp() const = 0;
    virtual TActionhandler *GetWgActionhandler() const = 0;
    virtual TStelle WgAktStelle() const = 0;
    virtual IWidgetContainer *GetWgContainer() const = 0;
    virtual QAbstractButton *GetWgFensterleisteItem() const = 0;
    virtual bool GetWgIsNebenfenster() const = 0;
    virtual QString GetWgName() const = 0;
    virtual QString WgFormname() const = 0;
    virtual void ClearVerweisInfo(TVerweisInfo &Info) const = 0;
    virtual const TStil *WgStil() const = 0;
    virtual TWidgetType WgTyp() const = 0;
    virtual bool GetWgVisible() const = 0;
    virtual void SetWgActionhandler(TActionhandler *H) = 0;
    virtual void SetWgContainer(IWidgetContainer *C) = 0;
    virtual void SetWgFensterleisteItem(QAbstractButton *B) = 0;
    virtual void SetWgIsNebenfenster(bool V) = 0;
    virtual void SetWgName(const QString &N) = 0;
    virtual void SetWgVisible(bool V) = 0;
    virtual void WgNeuAufbauen() = 0;
    virtual void WgAnzeigeAktualisieren() = 0;
    virtual void WgFocusErhalten() = 0;
    virtual void WgFocusVerlust() = 0;
    virtual void WgFormActivate(QObject *Sender) = 0;
    virtual void WgCloseQuery(QObject *Sender, bool &CanClose) = 0;
    virtual void WgFormDeactivate(QObject *Sender) = 0;
    virtual void WgFormKeyDown(QObject *Sender, uint16_t &Key, Qt::KeyboardModifiers Shift) = 0;
    virtual void WgFormKeyPress(QObject *Sender, QChar &Key) = 0;
    virtual WId GetWgHandle() = 0;
    virtual QString WgHoleTitel() const = 0;
    virtual void WgSetzeCallback(void *Callback) = 0;
    virtual void WgLoad(IBibStream &S) = 0;
    virtual void SetWgTitel(const QString &Titel, bool Docked) = 0;
    virtual void WgStore(IBibStream &S) = 0;
    virtual void WgAufraeumen() = 0;
    virtual void WgThemeGeaendert() = 0;
    virtual void WgSetzeErgebnis(IErgebnis *E) = 0;
    virtual void WgFormMouseWheel(QObject *Sender, Qt::KeyboardModifiers Shift, int WheelDelta,
                                  QPoint MousePos, bool &Handled) = 0;
    virtual void WgMdiChildResize(QObject *Sender) = 0;
    virtual void WgZeigeVerweisInfo(const TVerweisInfo &Info) = 0;
    virtual void WgUpdateSymbole() = 0;
};

class IWidget : public IWidgetBase {
public:
    virtual int WgIconIndex() const = 0;
};

// Called back from the frame base; the main window installs them.
struct TWidgetRueckrufe {
    std::function<void(IWidget *)> FkWidgetDestroying;
    std::function<void()> FkBeginUpdate;
    std::function<void()> FkDoComponentsTB;
    std::function<void()> FkEndUpdate;
};
extern TWidgetRueckrufe GlobalWidgetRueckrufe;

class TFrameWidgetBase : public QFrame, public IWidget {
    Q_OBJECT
public:
    explicit TFrameWidgetBase(QWidget *AOwner);
    ~TFrameWidgetBase() override;
    // The construction step the factory calls after the constructor.
    virtual void AfterConstruction();

    int32_t HelpContext = 0;
    int32_t Tag = 0;
    TVerweisInfo OrgInfo;
    bool hatFocus = false;

    virtual void WgActionsAktualisieren() {}
    virtual void WgFormCloseQuery(QObject *, bool &CanClose) { CanClose = true; }

    TActiveContainerTyp WgActiveContainerTyp() const override { return actNone; }
    TActionhandler *GetWgActionhandler() const override { return FWgActionhandler; }
    TStelle WgAktStelle() const override { return kStelleUndefiniert; }
    IWidgetContainer *GetWgContainer() const override { return FWgContainer; }
    QAbstractButton *GetWgFensterleisteItem() const override { return FWgFensterleisteItem; }
    bool GetWgIsNebenfenster() const override { return FWgIsNebenfenster; }
    QString GetWgName() const override { return objectName(); }
    QString WgFormname() const override { return QString(); }
    void ClearVerweisInfo(TVerweisInfo &Info) const override { Info = TVerweisInfo(); }
    const TStil *WgStil() const override { return nullptr; }
    TWidgetType WgTyp() const override { return wtUndefined; }
    bool GetWgVisible() const override { return isVisible(); }
    void SetWgActionhandler(TActionhandler *H) override { FWgActionhandler = H; }
    void SetWgContainer(IWidgetContainer *C) override { FWgContainer = C; }
    void SetWgFensterleisteItem(QAbstractButton *B) override { FWgFensterleisteItem = B; }
    void SetWgIsNebenfenster(bool V) override { FWgIsNebenfenster = V; }
    void SetWgName(const QString &N) override { setObjectName(N); }
    void SetWgVisible(bool V) override { setVisible(V); }
    void WgNeuAufbauen() override {}
    void WgAnzeigeAktualisieren() override {}
    void WgFocusErhalten() override { hatFocus = true; }
    void WgFocusVerlust() override { hatFocus = false; }
    void WgFormActivate(QObject *) override {}
    void WgCloseQuery(QObject *Sender, bool &CanClose) override
    {
        WgFormCloseQuery(Sender, CanClose);
    }
    void WgFormDeactivate(QObject *) override {}
    void WgFormKeyDown(QObject *, uint16_t &, Qt::KeyboardModifiers) override {}
    void WgFormKeyPress(QObject *, QChar &) override {}
    WId GetWgHandle() override { return winId(); }
    QString WgHoleTitel() const override { return QString(); }
    void WgSetzeCallback(void *) override {}
    void WgLoad(IBibStream &) override {}
    void SetWgTitel(const QString &Titel, bool Docked) override;
    void WgStore(IBibStream &) override {}
    void WgAufraeumen() override {}
    void WgThemeGeaendert() override {}
    void WgSetzeErgebnis(IErgebnis *) override {}
    void WgFormMouseWheel(QObject *, Qt::KeyboardModifiers, int, QPoint, bool &) override {}
    void WgMdiChildResize(QObject *) override {}
    void WgZeigeVerweisInfo(const TVerweisInfo &) override {}
    void WgUpdateSymbole() override;
    int WgIconIndex() const override { return 0; }

    // The nearest form or dock panel among the frame and its parents.
    QWidget *WgHost() const;
    void WgLoadContainer(IBibStream &S);
    void WgStoreContainer(IBibStream &S);

protected:
    // A context menu of the list's commands (empty without AlleBefehle, for a
    // caller that picks them); before it shows, their visibility for a side
    // window of kind Art and their state are brought up to date.
    QMenu *ActionlistPopup(TActionList *L, TActiveContainerTyp Art, const QString &Name,
                           bool AlleBefehle = true);

private:
    IWidgetContainer *FWgContainer = nullptr;
    TActionhandler *FWgActionhandler = nullptr;
    QAbstractButton *FWgFensterleisteItem = nullptr;
    bool FWgIsNebenfenster = false;
};

// The reference record in a desktop stream.
void WgStoreVerweisInfo(IBibStream &S, const TVerweisInfo &Info);
void WgLoadVerweisInfo(IBibStream &S, TVerweisInfo &Info);
void WriteContainerPlatzierung(IBibStream &S, const TContainerPlatzierung &P);
TContainerPlatzierung ReadContainerPlatzierung(IBibStream &S);

class TWidgetFactory {
public:
    using TWidgetClass = std::function<TFrameWidgetBase *(QWidget *AOwner)>;
    void RegisterWidgetClass(TWidgetType AExt, TWidgetClass AWidgetClass);
    bool GetWidgetClass(TWidgetType ATyp, TWidgetClass &AWidgetClass) const;
    // Nullptr when the kind has no class.
    IWidget *GetWidgetI(TWidgetType ATyp, QWidget *AContainer,
                        const std::function<void(IWidget *)> &AAfterCreation = {});

private:
    std::array<TWidgetClass, kWidgetTypeAnzahl> FClasses{};
};
extern std::unique_ptr<TWidgetFactory> GlobalWidgetFactory;
void WidgetFactorySicherstellen();

// Opens a song reference in a song widget that the factory made; installed
// by the program together with the song window's class. False when the song
// cannot be opened (the last error says why); unset while the program has
// no song window.
extern std::function<bool(IWidget &Widget, const TVerweisInfo &Info)> GlobalLiedVerweisOeffnen;
