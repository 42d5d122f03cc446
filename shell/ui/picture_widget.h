#pragma once
// The picture and video widget: a picture of a text module or from disk, or
// a module's video, in an MDI child or the side window; zoomed, marked with
// a flag or a line, copied, printed through the print preview and saved.
#include "shell/ui/widget_framework.h"

#include <QImage>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QMediaPlayer;
class QScrollArea;
class QTimer;
class QVideoSink;
class TActionList;
class TVeskAction;

struct TBildInfo {
    uint8_t U = 0; // work slot; 0 for a disk file
    QString Datei;
    bool Loeschen = false; // delete the disk file after loading
    bool IstVideo = false;
    bool operator==(const TBildInfo &) const = default;
};

enum TZoomMode : uint8_t { zmGanzeSeite, zmSeitenbreite, zmSeitenhoehe, zmFrei };

// The display size of a picture for a zoom mode (integer arithmetic as the
// layout does it); BW x BH the scroll box, SX and SY the system's scroll-bar
// sizes, OW x OH the natural size. Zoom is read for the free mode and set
// for the others. An empty size when a side is 0.
QSize GrafikAnzeigeGroesse(uint8_t ZoomMode, double &ZoomFaktor, int BW, int BH, int SX, int SY,
                           int OW, int OH);
// A picture in the print preview, landscape when it is wider than high.
void BildDruckvorschau(QWidget *Owner, const QImage &Bild, const QString &Titel);
// The zoom after one "larger" or "smaller" step.
double ZoomGroesser(double Zoom);
double ZoomKleiner(double Zoom);

class TGrafikHelper {
public:
    TGrafikHelper(QMediaPlayer *AMediaPlayer, QLabel *APanelVideo, QLabel *AImage,
                  QScrollArea *AScrollBoxGrafik);

    // ZuLaden := the slot and file; Changed when they differ from Geladen.
    void LadeMediumInfo(uint8_t Slot, const QString &Datei, bool &Changed, bool Loeschen);
    // A picture decoded from the bytes of a file of that kind; null on failure.
    static QImage GenerateNewGraphic(const QByteArray &Daten, const QString &Extension);

    QMediaPlayer *MediaPlayer;
    QLabel *PanelVideo;
    QLabel *Image;
    QScrollArea *ScrollBoxGrafik;
    uint8_t ZoomMode = zmGanzeSeite;
    double ZoomFaktor = 100;
    int32_t OrgWidth = 0, OrgHeight = 0;
    int32_t AktWidth = 0, AktHeight = 0;
    bool isFahne = false;
    bool isStrich = false;
    TBildInfo ZuLaden;
    TBildInfo Geladen;
    QWidget *AktControl = nullptr;
};

class IWidgetGrafik {
public:
    virtual ~IWidgetGrafik() = default;
    virtual void InResizingLoeschen() = 0;
    virtual void ZeigeVerweis(const TVerweisInfo &Info) = 0;
    virtual void ZeigeVerweisNeu(const TVerweisInfo &Info) = 0;
};

class TWidgetGrafik : public TFrameWidgetBase, public IWidgetGrafik {
    Q_OBJECT
public:
    explicit TWidgetGrafik(QWidget *AOwner);
    ~TWidgetGrafik() override;
    void AfterConstruction() override;

    // --- IWidgetGrafik
    void InResizingLoeschen() override { InResizing = false; }
    void ZeigeVerweis(const TVerweisInfo &Info) override;
    void ZeigeVerweisNeu(const TVerweisInfo &Info) override;

    // --- widget hooks
    TWidgetType WgTyp() const override { return wtGrafik; }
    TActiveContainerTyp WgActiveContainerTyp() const override { return actGrafik; }
    QString WgFormname() const override { return QStringLiteral("TGrafikForm"); }
    TStelle WgAktStelle() const override { return OrgInfo.St; }
    int WgIconIndex() const override { return 3; }
    void WgActionsAktualisieren() override;
    QString WgHoleTitel() const override;
    void WgLoad(IBibStream &S) override;
    void WgStore(IBibStream &S) override;
    void WgZeigeVerweisInfo(const TVerweisInfo &Info) override { ZeigeVerweis(Info); }
    void WgMdiChildResize(QObject *Sender) override;

    TVeskAction *Befehl(const QString &Name) const;
    // The picture as loaded, at its natural size.
    const QImage &Bild() const { return FBild; }

    std::unique_ptr<TGrafikHelper> GH;
    bool InResizing = false;
    bool Created = false;
    QScrollArea *ScrollBoxGrafik;
    QWidget *Flaeche;
    QLabel *Image;
    QWidget *PaintBox;
    QLabel *ImageFahne;
    QMediaPlayer *MediaPlayer;
    QVideoSink *VideoSink;
    QLabel *PanelVideo;
    QLineEdit *Edit1;
    QTimer *Timer1;
    TActionList *ActionListGrafik;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *O, QEvent *E) override;

private:
    void uebernehmen(const TVerweisInfo &Info);
    void vorbereiten(bool Neu);
    void laden();
    void layout(bool ErstesZeigen);
    void titelAktualisieren();
    void zoomBefehl(uint8_t Modus, double Zoom);
    void hostSchliessen();
    void ladefehler(const QString &Datei);
    void drucken();
    void speichernUnter();
    void kopieren();
    void videoLaden(uint8_t Slot, const QString &Datei);
    QImage FBild;
    QString FVideoDatei;
};

void RegistriereGrafikWidget();
