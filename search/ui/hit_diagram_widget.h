#pragma once
// The hit diagram (widget type wtDiagramm): one horizontal bar per book of
// the result's work, the hits in the book or the hits per hundred verses,
// painted with QPainter; zoom, wheel, copy and print.
#include "search/hit_diagram_data.h"
#include "shell/ui/widget_framework.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <memory>
#include <vector>

class QMenu;
class QScrollArea;
class TActionList;
class TDlgDruckvorschau;
class TDiagrammFlaeche;

struct TDiagrammBalken {
    QString Beschriftung;
    double Wert = 0;
    QColor Farbe;
    uint8_t Buch = 0;
};

class TWidgetDiagramm : public TFrameWidgetBase {
    Q_OBJECT
public:
    explicit TWidgetDiagramm(QWidget *AOwner);
    ~TWidgetDiagramm() override;
    void AfterConstruction() override;

    TActiveContainerTyp WgActiveContainerTyp() const override { return actDiagramm; }
    QString WgFormname() const override { return QStringLiteral("TDiagrammForm"); }
    TWidgetType WgTyp() const override { return wtDiagramm; }
    int WgIconIndex() const override { return 2; }
    void WgAnzeigeAktualisieren() override;
    void WgActionsAktualisieren() override;
    void WgNeuAufbauen() override;
    void WgSetzeErgebnis(IErgebnis *E) override;
    void WgLoad(IBibStream &S) override;
    void WgStore(IBibStream &S) override;
    void WgFormKeyDown(QObject *Sender, uint16_t &Key, Qt::KeyboardModifiers Shift) override;
    void WgFormKeyPress(QObject *Sender, QChar &Key) override;
    void WgFormMouseWheel(QObject *Sender, Qt::KeyboardModifiers Shift, int WheelDelta,
                          QPoint MousePos, bool &Handled) override;

    // Reads the settings, computes and lays out the bars (Umsetzen).
    void Umsetzen();
    // Draws the chart into R; the foot text only with MitFuss.
    void Zeichnen(QPainter &P, const QRect &R, bool MitFuss) const;
    // The chart as a picture of the chart's size, without the foot text.
    QImage DruckBild() const;
    // The print preview prepared with the chart, orientation and title.
    std::unique_ptr<TDlgDruckvorschau> DruckvorschauErzeugen();
    void SetZoomMode(uint8_t Mode);
    // The commands, linked to the main data module's actions of the same
    // names, and the popup menu built from them.
    TActionList *ActionListStandard = nullptr;
    QMenu *KontextMenue();

    void AcBKopierenExecute();
    void AcBDruckenExecute();

    std::unique_ptr<TDiagrammData> DiagrammData;
    std::shared_ptr<IErgebnis> Erg;
    uint8_t ZoomMode = 0;
    uint8_t BOffset = 0;
    QString SCaption;
    QString Titel;
    std::vector<TDiagrammBalken> Balken;
    double Achsenmaximum = 100;
    bool ZeigeTitel = true, Raster = true, Relativ = false;
    QColor Hintergrund = Qt::white;
    QFont Schrift;
    QColor Schriftfarbe = Qt::black;
    // The visible book range; automatic until the wheel changes it.
    bool BereichAutomatisch = true;
    int BereichVon = 0, BereichBis = 0;
    double Balkenbreite = 0.9;
    QScrollArea *ScrollBox = nullptr;
    TDiagrammFlaeche *Flaeche = nullptr;

protected:
    void resizeEvent(QResizeEvent *E) override;

private:
    void layoutFlaeche();
};

void RegistriereDiagrammWidget();
