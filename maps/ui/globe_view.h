#pragma once
// The globe on screen: a widget that draws a TGlobe5 at its own size and
// turns mouse and wheel input into the kit's pan, zoom and selection and
// into the events of the map widget.

#include "maps/ui/globe.h"

#include <QWidget>

#include <functional>

class TGlobeView : public QWidget {
public:
    explicit TGlobeView(QWidget *parent = nullptr);

    TGlobe5 &Globe() { return FGlobe; }

    std::function<void(Qt::MouseButton, const QPoint &)> OnMouseDown;
    std::function<void(const QPoint &)> OnMouseMove;
    std::function<void(Qt::MouseButton, const QPoint &)> OnMouseUp;
    // A click on an empty spot, on an object, and a double click.
    std::function<void()> OnClick;
    std::function<void(IGMapPoint *)> OnObjectClick;
    std::function<void()> OnDblClick;
    // Positive delta for wheel up; returns whether the widget handled it.
    std::function<void(int, const QPoint &)> OnWheel;
    std::function<void(QPainter &)> OnRender;
    std::function<void(const QPoint &)> OnPopup;

    // A click (press and release without moving) as the kit handles it.
    void Klick(const QPoint &at, Qt::MouseButton button = Qt::LeftButton);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    TGlobe5 FGlobe;
    QPoint FPressAt;
    QPoint FLastAt;
    bool FPressed = false;
    bool FMoved = false;
};
