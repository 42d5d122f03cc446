#pragma once
// A child window of the main window's MDI area. It hosts exactly one widget,
// is that widget's container, forwards the window's events to it and frees
// it when the window goes away.
#include "shell/ui/widget_framework.h"

#include <QMdiSubWindow>
#include <QPoint>

class IBibStream;

class TMDIChild : public QMdiSubWindow, public IWidgetContainer {
    Q_OBJECT
public:
    // The child and its widget of kind ATyp; the main window is the owner.
    // The widget may be missing when its kind has no registered class.
    TMDIChild(QWidget *AOwner, TWidgetType ATyp);
    ~TMDIChild() override;

    // Creates the child, announces it to the main window (window list and
    // window bar) and sets its icon. Nullptr when the kind has no widget.
    static TMDIChild *CreateWithWidget(QWidget *AOwner, TWidgetType ATyp);

    // Creates the widget when the child has none.
    void CreateWidget(TWidgetType ATyp);
    IWidget *Widget() const { return FWidgetI; }
    // Whether the window may close: a widget with unsaved work may refuse.
    bool KannSchliessen();

    // --- IWidgetContainer
    void BringToFront() override;
    QPoint GetClientSize() const override;
    TContainerPlatzierung GetPlacement() const override;
    void SetActiveControl(QWidget *Control) override;
    void SetClientSize(const QPoint &P) override;
    void SetClientSizeOhneScrollbars(const QPoint &P, bool Hide) override;
    void SetFocus() override;
    void SetPlacement(const TContainerPlatzierung &P) override;

    void Load(IBibStream &S);
    void Store(IBibStream &S);

    // The window states of a desktop file.
    static int32_t FensterzustandNummer(Qt::WindowStates S);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void afterConstruction();
    IWidget *FWidgetI = nullptr;
    // The bounds a normal window had before it was minimised or maximised.
    QRect FNormalBounds;
};

// The side-window frame: a picture, an HTML and a text-display widget of
// which at most one is visible.
enum TFrameMultiTyp : uint8_t { fmNone, fmGrafik, fmHTML, fmText };

class TFrameMulti : public QFrame, public IWidgetContainer {
    Q_OBJECT
public:
    explicit TFrameMulti(QWidget *AOwner);
    ~TFrameMulti() override;
    void BeiCreate();
    TFrameMultiTyp Typ() const { return FTyp; }
    void SetTyp(TFrameMultiTyp ATyp);
    void ZeigeAn(TFrameMultiTyp ATyp, const TVerweisInfo &Info);
    QString HoleTitel() const;

    IWidget *WidgetGrafik = nullptr;
    IWidget *WidgetHtml = nullptr;
    IWidget *WidgetTextanzeige = nullptr;

    TContainerPlatzierung GetPlacement() const override { return {}; }
    void SetPlacement(const TContainerPlatzierung &) override {}

private:
    TFrameMultiTyp FTyp = fmNone;
};
