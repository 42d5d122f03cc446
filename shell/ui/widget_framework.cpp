/*
 * Provides what the display widgets have in common: creation by type through a factory, the search
 * for the host window, titles, command refresh and storage in a stream. The factory builds a
 * widget, finishes its construction and only then puts it into its container. From there the
 * widget finds its host by walking up its parents, and while it has the focus it passes its
 * command state to the main form through global callbacks, which may be unset. The stream
 * functions come in pairs that must keep the same field order.
 */
#include "shell/ui/widget_framework.h"

#include "textengine/format/bib_stream.h"
#include <QAbstractButton>
#include <QDockWidget>
#include <QMenu>

TWidgetRueckrufe GlobalWidgetRueckrufe;
std::unique_ptr<TWidgetFactory> GlobalWidgetFactory;

std::function<bool(IWidget &Widget, const TVerweisInfo &Info)> GlobalLiedVerweisOeffnen;

void WidgetFactorySicherstellen()
{
    if (!GlobalWidgetFactory)
        GlobalWidgetFactory = std::make_unique<TWidgetFactory>();
}

TFrameWidgetBase::TFrameWidgetBase(QWidget *AOwner) : QFrame(AOwner) {}

TFrameWidgetBase::~TFrameWidgetBase()
{
    // Runs while the container and window bar pointers are still set. The derived part is already
    // destroyed, so virtual calls on this widget no longer reach the derived class.
    if (GlobalWidgetRueckrufe.FkWidgetDestroying)
        GlobalWidgetRueckrufe.FkWidgetDestroying(this);
    FWgContainer = nullptr;
    FWgFensterleisteItem = nullptr;
}

void TFrameWidgetBase::AfterConstruction()
{
    // A handler that a derived class created earlier is kept.
    if (!FWgActionhandler)
        FWgActionhandler = new TActionhandler(this);
}

QWidget *TFrameWidgetBase::WgHost() const
{
    // The walk starts at the widget itself and stops at the nearest match, so a docked widget
    // yields its dock and not the window around it.
    for (QWidget *w = const_cast<TFrameWidgetBase *>(this); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QDockWidget *>(w) || w->inherits("QMdiSubWindow"))
            return w;
    return nullptr;
}

void TFrameWidgetBase::SetWgTitel(const QString &Titel, bool Docked)
{
    QWidget *host = WgHost();
    if (!host)
        return;
    if (auto *dock = qobject_cast<QDockWidget *>(host)) {
        // A floating dock, or a call without Docked, leaves the title as it is. The window bar
        // item is not touched for docks at all.
        if (Docked && !dock->isFloating())
            dock->setWindowTitle(Titel);
        return;
    }
    host->setWindowTitle(Titel);
    if (FWgFensterleisteItem)
        FWgFensterleisteItem->setText(Titel);
}

QMenu *TFrameWidgetBase::ActionlistPopup(TActionList *L, TActiveContainerTyp Art,
                                         const QString &Name, bool AlleBefehle)
{
    auto *m = new QMenu(this);
    m->setObjectName(Name);
    if (AlleBefehle)
        for (TVeskAction *a : L->Actions)
            m->addAction(a);
    // Recalculated at each opening. The general visibility comes first, so the widget's own update
    // has the last word. The list must live as long as the menu, since the pointer is captured.
    connect(m, &QMenu::aboutToShow, this, [this, L, Art] {
        SetzeActionlistSichtbarkeit(L, Art);
        WgActionsAktualisieren();
    });
    return m;
}

void TFrameWidgetBase::WgUpdateSymbole()
{
    // The main form's commands are shared, so only the widget with the focus may write its state
    // there. Its own commands are updated first, as the next step copies them.
    if (!hatFocus)
        return;
    if (GlobalWidgetRueckrufe.FkBeginUpdate)
        GlobalWidgetRueckrufe.FkBeginUpdate();
    WgActionsAktualisieren();
    SetzeCheckedInMainFormAlle(FWgActionhandler);
    if (GlobalWidgetRueckrufe.FkDoComponentsTB)
        GlobalWidgetRueckrufe.FkDoComponentsTB();
    if (GlobalWidgetRueckrufe.FkEndUpdate)
        GlobalWidgetRueckrufe.FkEndUpdate();
}

void WriteContainerPlatzierung(IBibStream &S, const TContainerPlatzierung &P)
{
    S.WriteInt(P.Height);
    S.WriteInt(P.Top);
    S.WriteInt(P.Left);
    S.WriteInt(P.Width);
    S.WriteInt(P.WindowState);
}

TContainerPlatzierung ReadContainerPlatzierung(IBibStream &S)
{
    TContainerPlatzierung p;
    p.Height = S.ReadInt();
    p.Top = S.ReadInt();
    p.Left = S.ReadInt();
    p.Width = S.ReadInt();
    p.WindowState = S.ReadInt();
    return p;
}

void TFrameWidgetBase::WgLoadContainer(IBibStream &S)
{
    // Read even without a container, so that the stream stands at the right place for the data
    // that follows; WgStoreContainer writes a default placement for the same reason.
    const TContainerPlatzierung p = ReadContainerPlatzierung(S);
    if (FWgContainer)
        FWgContainer->SetPlacement(p);
}

void TFrameWidgetBase::WgStoreContainer(IBibStream &S)
{
    WriteContainerPlatzierung(S, FWgContainer ? FWgContainer->GetPlacement()
                                              : TContainerPlatzierung());
}

void WgStoreVerweisInfo(IBibStream &S, const TVerweisInfo &Info)
{
    S.WriteInt(Info.cm);
    S.WriteInt(int32_t(Info.tc));
    S.WriteInt(Info.AnzTyp);
    S.WriteInt(Info.VTyp.unicode());
    // Goes through uint8_t so that the stored number is never negative: a signed char of -28 is
    // written as 228, and the cast on loading gives -28 again.
    S.WriteInt(uint8_t(Info.TextArt));
    S.WriteStelle(Info.AufSt);
    S.WriteStelle(Info.St);
    S.WriteInt(Info.BibNr);
    S.WriteStringUtf8(Info.FText);
    S.WriteStringUtf8(Info.Zusatz1);
    S.WriteStringUtf8(Info.Beschreibung);
    S.WriteInt(Info.PosX);
    S.WriteInt(Info.PosY);
}

// Must read in exactly the order WgStoreVerweisInfo writes; a field added to one side only shifts
// everything behind it.
void WgLoadVerweisInfo(IBibStream &S, TVerweisInfo &Info)
{
    Info.cm = uint16_t(S.ReadInt());
    Info.tc = TypSC(S.ReadInt());
    Info.AnzTyp = S.ReadInt();
    Info.VTyp = QChar(char16_t(S.ReadInt()));
    Info.TextArt = char(S.ReadInt());
    Info.AufSt = S.ReadStelle();
    Info.St = S.ReadStelle();
    Info.BibNr = S.ReadInt();
    Info.SetzeFText(S.ReadStringUtf8());
    Info.Zusatz1 = S.ReadStringUtf8();
    Info.Beschreibung = S.ReadStringUtf8();
    Info.PosX = S.ReadInt();
    Info.PosY = S.ReadInt();
}

void TWidgetFactory::RegisterWidgetClass(TWidgetType AExt, TWidgetClass AWidgetClass)
{
    FClasses[AExt] = std::move(AWidgetClass);
}

bool TWidgetFactory::GetWidgetClass(TWidgetType ATyp, TWidgetClass &AWidgetClass) const
{
    AWidgetClass = FClasses[ATyp];
    return true;
}

IWidget *TWidgetFactory::GetWidgetI(TWidgetType ATyp, QWidget *AContainer,
                                    const std::function<void(IWidget *)> &AAfterCreation)
{
    const TWidgetClass &c = FClasses[ATyp];
    if (!c)
        return nullptr;
    TFrameWidgetBase *w = c(nullptr);
    if (!w)
        return nullptr;
    // Called after the constructor has finished, so virtual calls made from it reach the derived
    // class.
    w->AfterConstruction();
    if (AAfterCreation)
        AAfterCreation(w);
    // The callback above still sees the widget without a parent. In Qt, setParent also hides a
    // widget, so it has to be shown afterwards.
    w->setParent(AContainer);
    return w;
}
