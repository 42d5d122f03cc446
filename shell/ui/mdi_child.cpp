/*
 * Ties a widget to the window that contains it: one class wraps a single widget in an MDI child,
 * the other keeps three widgets in a frame and shows the one chosen. The factory builds each
 * widget, which then gets its window or frame as container. An MDI child is announced through
 * GlobalFensterKomm once its widget exists and is signed off before that widget is deleted. In
 * between, window events go to the widget first, and for keys and the wheel the widget can stop
 * the default handling.
 */
#include "shell/ui/mdi_child.h"

#include "shell/ui/window_communication.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QResizeEvent>
#include <QScrollArea>
#include <QWheelEvent>

namespace {
// FensterzustandNummer writes these numbers and SetPlacement reads them back, so a changed value
// would misread placements that are already stored.
constexpr int32_t kWindowNormal = 0;
constexpr int32_t kWindowMinimised = 1;
constexpr int32_t kWindowMaximised = 2;
} // namespace

TMDIChild::TMDIChild(QWidget *AOwner, TWidgetType ATyp) : QMdiSubWindow(nullptr)
{
    (void)AOwner;
    // Closing frees the window and its widget.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContext", 12097);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(13);
    setFont(f);
    resize(579, 328);
    CreateWidget(ATyp);
}

// The constructor cannot report a missing widget, so the pointer is checked here. A child without
// one is deleted before it was announced, and its destructor then sends no sign-off either.
TMDIChild *TMDIChild::CreateWithWidget(QWidget *AOwner, TWidgetType ATyp)
{
    auto *c = new TMDIChild(AOwner, ATyp);
    if (!c->FWidgetI) {
        delete c;
        return nullptr;
    }
    c->afterConstruction();
    return c;
}

void TMDIChild::CreateWidget(TWidgetType ATyp)
{
    if (FWidgetI || !GlobalWidgetFactory)
        return;
    // The child knows its widget before the widget gets the child as parent.
    IWidget *w = GlobalWidgetFactory->GetWidgetI(ATyp, this,
                                                 [this](IWidget *neu) { FWidgetI = neu; });
    // The callback may have set the pointer already while the widget was being built. The
    // factory's result is final: if it is null, it clears that early value.
    FWidgetI = w;
    if (!FWidgetI)
        return;
    if (auto *qw = dynamic_cast<QWidget *>(FWidgetI))
        setWidget(qw);
    FWidgetI->SetWgContainer(this);
}

void TMDIChild::afterConstruction()
{
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkMdiChildCreate(FWidgetI);
    // The window icons follow the widget kinds' icon numbers.
    static const char *const kIcons[] = {"accessories-dictionary", "text-x-generic",
                                         "x-office-document",      "image-x-generic",
                                         "audio-x-generic",        "text-html"};
    // The index must follow the order of kIcons: 2 gives "x-office-document", while -1 or 6 lies
    // outside and leaves the window icon unchanged.
    const int i = FWidgetI ? FWidgetI->WgIconIndex() : 0;
    if (i >= 0 && i < int(std::size(kIcons)))
        setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kIcons[i])));
}

TMDIChild::~TMDIChild()
{
    IWidget *w = FWidgetI;
    if (GlobalFensterKomm && w)
        GlobalFensterKomm->FkMdiChildDestroy(w);
    // Cleared before the widget goes, because events raised during the teardown still reach this
    // class's handlers, which skip a null widget.
    FWidgetI = nullptr;
    if (auto *qw = dynamic_cast<QWidget *>(w)) {
        setWidget(nullptr);
        // The frame's own destruction tells the main window (FkWidgetDestroying).
        delete qw;
    }
}

// Minimised is tested first, so a window carrying both flags yields 1, not 2.
int32_t TMDIChild::FensterzustandNummer(Qt::WindowStates S)
{
    if (S & Qt::WindowMinimized)
        return kWindowMinimised;
    if (S & Qt::WindowMaximized)
        return kWindowMaximised;
    return kWindowNormal;
}

void TMDIChild::BringToFront()
{
    if (QMdiArea *a = mdiArea())
        a->setActiveSubWindow(this);
    raise();
}

QPoint TMDIChild::GetClientSize() const
{
    const QWidget *w = widget();
    const QSize s = w ? w->size() : contentsRect().size();
    return {s.width(), s.height()};
}

// The frame's share is the difference between the window and its content. With a window 579 wide,
// content 571 wide and 600 wanted, the new width is 579 + 600 - 571 = 608.
void TMDIChild::SetClientSize(const QPoint &P)
{
    const QSize innen = widget() ? widget()->size() : contentsRect().size();
    resize(width() + P.x() - innen.width(), height() + P.y() - innen.height());
}

void TMDIChild::SetClientSizeOhneScrollbars(const QPoint &P, bool Hide)
{
    SetClientSize(P);
    if (!Hide)
        return;
    // Only a widget that is itself a scroll area is affected; a scroll area nested deeper keeps
    // its bars.
    if (auto *s = qobject_cast<QScrollArea *>(widget())) {
        s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        s->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void TMDIChild::SetActiveControl(QWidget *Control)
{
    if (Control && isAncestorOf(Control))
        Control->setFocus(Qt::OtherFocusReason);
}

void TMDIChild::SetFocus() { setFocus(Qt::OtherFocusReason); }

TContainerPlatzierung TMDIChild::GetPlacement() const
{
    TContainerPlatzierung p;
    // A minimised or maximised window reports the bounds it returns to.
    const QRect r = (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
                            && FNormalBounds.isValid()
                        ? FNormalBounds
                        : geometry();
    p.Height = r.height();
    p.Top = r.top();
    p.Left = r.left();
    p.Width = r.width();
    p.WindowState = FensterzustandNummer(windowState());
    return p;
}

void TMDIChild::SetPlacement(const TContainerPlatzierung &P)
{
    // The bounds first, then the state, so that a maximised window keeps its
    // restored bounds.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        setWindowState(Qt::WindowNoState);
    setGeometry(P.Left, P.Top, qMax(P.Width, 1), qMax(P.Height, 1));
    // Read back rather than copied from P, since the window's minimum size can enlarge what was
    // requested. GetPlacement needs these bounds once the state below has changed.
    FNormalBounds = geometry();
    switch (P.WindowState) {
    case kWindowMinimised:
        showMinimized();
        break;
    case kWindowMaximised:
        showMaximized();
        break;
    // Zero and unknown numbers leave the window normal. This branch does not show the window,
    // whereas the two calls above also make it visible.
    default:
        break;
    }
}

void TMDIChild::Load(IBibStream &S)
{
    if (FWidgetI)
        FWidgetI->WgLoad(S);
}

void TMDIChild::Store(IBibStream &S)
{
    if (FWidgetI)
        FWidgetI->WgStore(S);
}

// Forwarding does not consume the event: the base class receives it in either case. Deactivation
// is passed on without the check for the active child.
bool TMDIChild::event(QEvent *e)
{
    if (FWidgetI) {
        // The main window's activation reaches every child: only the active
        // one is activated (the others would take the focus and the top).
        const bool aktiv = !mdiArea() || !mdiArea()->activeSubWindow()
                           || mdiArea()->activeSubWindow() == this;
        if (e->type() == QEvent::WindowActivate && aktiv)
            FWidgetI->WgFormActivate(this);
        else if (e->type() == QEvent::WindowDeactivate)
            FWidgetI->WgFormDeactivate(this);
    }
    // Back in the normal state the remembered bounds are out of date. The empty rectangle is
    // invalid, so GetPlacement cannot return them later.
    if (e->type() == QEvent::WindowStateChange
        && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        FNormalBounds = QRect();
    return QMdiSubWindow::event(e);
}

bool TMDIChild::KannSchliessen()
{
    bool kann = true;
    if (FWidgetI)
        FWidgetI->WgCloseQuery(this, kann);
    return kann;
}

void TMDIChild::closeEvent(QCloseEvent *e)
{
    if (!KannSchliessen()) {
        // An ignored close event keeps the window open, so deletion on close does not happen.
        e->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(e);
}

void TMDIChild::keyPressEvent(QKeyEvent *e)
{
    if (FWidgetI) {
        uint16_t key = uint16_t(e->key() & 0xFFFF);
        FWidgetI->WgFormKeyDown(this, key, e->modifiers());
        if (key == 0) {
            e->accept();
            return;
        }
        if (!e->text().isEmpty()) {
            // Only the first character is offered. If the widget sets it to null, the key is used
            // up; otherwise the base class gets the original event.
            QChar c = e->text().at(0);
            FWidgetI->WgFormKeyPress(this, c);
            if (c.isNull()) {
                e->accept();
                return;
            }
        }
    }
    QMdiSubWindow::keyPressEvent(e);
}

void TMDIChild::wheelEvent(QWheelEvent *e)
{
    bool handled = false;
    // Only vertical turning is passed on, in eighths of a degree: a usual wheel notch is 120.
    if (FWidgetI)
        FWidgetI->WgFormMouseWheel(this, e->modifiers(), e->angleDelta().y(),
                                   e->position().toPoint(), handled);
    if (handled)
        e->accept();
    else
        QMdiSubWindow::wheelEvent(e);
}

void TMDIChild::resizeEvent(QResizeEvent *e)
{
    QMdiSubWindow::resizeEvent(e);
    // The size of a minimised or maximised window must not overwrite the bounds it returns to.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        FNormalBounds = geometry();
    // The main window always learns of a resize, even without a widget.
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkMdiChildResize();
    if (FWidgetI)
        FWidgetI->WgMdiChildResize(this);
}

// --- side-window frame ----------------------------------------------------------------

TFrameMulti::TFrameMulti(QWidget *AOwner) : QFrame(AOwner)
{
    setObjectName(QStringLiteral("FrameMulti"));
    setFocusPolicy(Qt::TabFocus);
    // Without a factory all three pointers stay null, which is why the methods below test each
    // one.
    if (!GlobalWidgetFactory)
        return;
    auto erzeuge = [this](TWidgetType t) -> IWidget * {
        IWidget *w = GlobalWidgetFactory->GetWidgetI(t, this);
        if (w)
            w->SetWgContainer(this);
        return w;
    };
    WidgetGrafik = erzeuge(wtGrafik);
    WidgetHtml = erzeuge(wtHtml);
    WidgetTextanzeige = erzeuge(wtTextanz);
}

TFrameMulti::~TFrameMulti() = default;

// Runs after the constructor; setting fmNone hides all three widgets.
void TFrameMulti::BeiCreate()
{
    if (WidgetGrafik)
        WidgetGrafik->SetWgIsNebenfenster(true);
    SetTyp(fmNone);
}

void TFrameMulti::SetTyp(TFrameMultiTyp ATyp)
{
    // Stored even if the matching widget is missing; then nothing is visible although Typ() names
    // a kind.
    FTyp = ATyp;
    if (WidgetGrafik)
        WidgetGrafik->SetWgVisible(ATyp == fmGrafik);
    if (WidgetHtml)
        WidgetHtml->SetWgVisible(ATyp == fmHTML);
    if (WidgetTextanzeige)
        WidgetTextanzeige->SetWgVisible(ATyp == fmText);
}

void TFrameMulti::ZeigeAn(TFrameMultiTyp ATyp, const TVerweisInfo &Info)
{
    SetTyp(ATyp);
    // fmText and fmNone end here after the switch: they take no reference and bring nothing to the
    // front.
    IWidget *w = ATyp == fmGrafik ? WidgetGrafik : ATyp == fmHTML ? WidgetHtml : nullptr;
    if (!w)
        return;
    w->WgZeigeVerweisInfo(Info);
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkNachVorneBringen(w);
}

// The text display has no title here, so fmText gives an empty string, as fmNone does.
QString TFrameMulti::HoleTitel() const
{
    if (FTyp == fmGrafik && WidgetGrafik)
        return WidgetGrafik->WgHoleTitel();
    if (FTyp == fmHTML && WidgetHtml)
        return WidgetHtml->WgHoleTitel();
    return QString();
}
