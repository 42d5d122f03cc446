/*
 * Paints the globe and turns raw mouse input into clicks, pans and callbacks. A press starts a
 * gesture, a move beyond a small tolerance makes it a drag, and a release without one goes through
 * Klick, which zooms or selects before OnMouseUp is called.
 */
#include "maps/ui/globe_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TGlobeView::TGlobeView(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so Render has to cover the whole widget on each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGlobeView::paintEvent(QPaintEvent *)
{
    FGlobe.SetViewportSize(size());
    QPainter p(this);
    FGlobe.OnRender = OnRender;
    FGlobe.Render(p);
}

void TGlobeView::resizeEvent(QResizeEvent *e)
{
    FGlobe.SetViewportSize(size());
    QWidget::resizeEvent(e);
}

void TGlobeView::mousePressEvent(QMouseEvent *e)
{
    FPressAt = FLastAt = e->position().toPoint();
    FPressed = true;
    FMoved = false;
    if (OnMouseDown)
        OnMouseDown(e->button(), FPressAt);
}

void TGlobeView::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    if (FPressed && (e->buttons() & Qt::LeftButton)) {
        // The distance is |dx| + |dy|: (2, 1) gives 3 and is still a click, (2, 2) gives 4 and
        // starts a drag.
        if ((at - FPressAt).manhattanLength() > 3)
            FMoved = true;
        if (FMoved && FGlobe.MousePan) {
            FGlobe.PanBy(at - FLastAt);
            update();
        }
    }
    FLastAt = at;
    if (OnMouseMove)
        OnMouseMove(at);
}

void TGlobeView::Klick(const QPoint &at, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    if (FGlobe.MouseZoom) {
        FGlobe.ScaleAbout(2.0, at);
        update();
        return;
    }
    if (!FGlobe.MouseSelect)
        return;
    IGMapPoint *obj = FGlobe.ObjectAtDevice(at);
    FGlobe.SelectObject(obj);
    update();
    if (obj) {
        if (OnObjectClick)
            OnObjectClick(obj);
    } else if (OnClick) {
        OnClick();
    }
}

void TGlobeView::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    const bool klick = FPressed && !FMoved;
    FPressed = false;
    if (klick)
        Klick(at, e->button());
    if (OnMouseUp)
        OnMouseUp(e->button(), at);
}

// Qt sends this in place of the second press, so FPressed stays false and the following release is
// not a second click.
void TGlobeView::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}

void TGlobeView::wheelEvent(QWheelEvent *e)
{
    if (OnWheel && e->angleDelta().y() != 0)
        OnWheel(e->angleDelta().y(), e->position().toPoint());
    e->accept();
}

void TGlobeView::contextMenuEvent(QContextMenuEvent *e)
{
    if (OnPopup)
        OnPopup(e->globalPos());
}
