#pragma once
// The widget that stands for the ribbon's input line while the line holds the
// focus: it shows nothing, but the command refresh treats the line through it
// like any other active container.
#include "shell/ui/widget_framework.h"

class TActionList;

class TWidgetEingabe : public TFrameWidgetBase {
    Q_OBJECT
public:
    explicit TWidgetEingabe(QWidget *AOwner);
    void AfterConstruction() override;

    TWidgetType WgTyp() const override { return wtEingabe; }
    TActiveContainerTyp WgActiveContainerTyp() const override { return actEingabe; }
    // The undefined passage in the work chosen for the input line.
    TStelle WgAktStelle() const override;
    void WgActionsAktualisieren() override {}
    int WgIconIndex() const override { return 0; }

    // The main window's command list that the widget's handler holds; set
    // before AfterConstruction, or added later with it.
    static TActionList *HauptBefehle;
};

// Registers the input widget, the text display and its kin in the factory.
void RegistriereTextfensterWidgets();
