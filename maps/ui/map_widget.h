#pragma once
// The map widget (kind wtKarte): one map in an MDI child window or in the
// side panel "Karte", with its status text, the distance bar, the map
// commands and the popup menu. It owns the globe handler that does the map
// work and reaches the rest of the program only through its callback.

#include "maps/ui/globe_handler.h"
#include "maps/ui/globe_view.h"
#include "shell/ui/widget_framework.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class IIni;
class QAction;
class TActionList;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

// What the map widget asks of the main window.
class IWidgetKarteCallback {
public:
    virtual ~IWidgetKarteCallback() = default;
    // Action 0 clipboard, 1 and 2 internal and external word processor,
    // 3 print preview, 4 picture file.
    virtual void WKCbBitmapActionEvent(QObject *Sender, const QImage &Bitmap, const QString &Titel,
                                       int Action) = 0;
    // The file dialog (action 1 save) for files of a type ("KARTE"); false
    // when the user cancelled.
    virtual bool WKCbHoleDateinamenEvent(int DateiAktion, const QString &DateinamenTyp,
                                         QString &Name, const QString &Vorschlag) = 0;
    virtual bool WKCbHoleTextausgabenDatei2StreamEvent(uint8_t U, const QString &Datei,
                                                       QByteArray &Stream) = 0;
    virtual bool WKCbHoleTextausgabenDateiPathEvent(uint8_t U, const QString &Datei,
                                                    QString &Pfad) = 0;
    virtual void WKCbInfoAnzeigenEvent(TVerweisInfo &Info) = 0;
    virtual void WKCbKopieInNeuesFensterEvent(QObject *Sender) = 0;
    virtual IIni *WKCbHoleIni() = 0;
};

// The callback of the program's main window.
std::shared_ptr<IWidgetKarteCallback> MainFormKarteCallback();

class TWidgetKarte : public TFrameWidgetBase {
public:
    explicit TWidgetKarte(QWidget *AOwner);
    ~TWidgetKarte() override;

    // --- IWidgetKarte ---
    void ActivateMist();
    void AssignI(TWidgetKarte &Source);
    void KarteMDIClientGewaltsamAnzeigen();
    void NachCreate();
    void Repaint();
    void SetIni(IIni *Ini) { FIni = Ini; }
    void SetOnHoleTextausgabenDatei2Stream(THoleTextausgabenDatei2Stream Event)
    {
        FOnHoleTextausgabenDatei2Stream = std::move(Event);
    }
    void SetOrgInfo(const TVerweisInfo &Info) { OrgInfo = Info; }
    void SetWidgetKarteCallback(std::shared_ptr<IWidgetKarteCallback> Callback);
    void ZeigeKarteAn(const TVerweisInfo &Info, bool Sofort);

    // --- the widget base ---
    TActiveContainerTyp WgActiveContainerTyp() const override { return actKarte; }
    TWidgetType WgTyp() const override { return wtKarte; }
    QString WgFormname() const override { return QStringLiteral("TKarteForm"); }
    QString WgHoleTitel() const override;
    void WgAnzeigeAktualisieren() override { Repaint(); }
    void WgZeigeVerweisInfo(const TVerweisInfo &Info) override;
    void WgFormCloseQuery(QObject *Sender, bool &CanClose) override;
    void WgActionsAktualisieren() override;
    void WgLoad(IBibStream &S) override;
    void WgStore(IBibStream &S) override;
    void WgSetzeCallback(void *Callback) override;
    void AfterConstruction() override;

    // The commands, by their names ("AcKWZeiger", ...).
    QAction *Aktion(const char *Name) const;
    void SetMouseState(TMouseState State);
    void Bildaktion(int Action);
    void AcDSpeichern();
    void AcDSpeichernUnter();
    // Info about the selected place of kind k.
    void InfoAnzeigen(TypSC k);

    TGlobeHandler *GlobeHandler() const { return FGlobeHandler.get(); }
    TGlobeView *GlobeView() const { return FGlobe; }
    QLabel *LabelStatus() const { return FLabelStatus; }
    QLabel *LabelEntfernung() const { return FLabelEntfernung; }
    QFrame *PanelKarteOben() const { return FPanelKarteOben; }
    QTimer *Timer1() const { return FTimer1; }
    QMenu *Popup() const { return FPopup; }
    const TVerweisInfo &GeladenInfo() const { return FGeladenInfo; }

    // The shown reference was chosen by the user (a file dialog, a saved
    // file, a desktop): only then may it name a dataset file of the user's.
    bool VomBenutzer = false;

    // The work slot of a Bible number or its alternative (346 the map
    // module, 345 the place articles); tests put in their own.
    static std::function<uint8_t(int32_t BibNr)> UebersAnhandBibNr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void laden();
    void titelSetzen();
    void statusZeigen(const QString &Text);
    void globusZeigen();
    void groesseGeaendert();
    void saveDataset(const QString &Name);
    void erzeugeAktionen();
    void aktionenVerknuepfen();
    QAction *neueAktion(const char *Name, const QString &Caption, std::function<void()> Tun,
                        bool Checkable = false);

    IIni *FIni = nullptr;
    std::shared_ptr<IWidgetKarteCallback> FWidgetKarteCallback;
    THoleTextausgabenDatei2Stream FOnHoleTextausgabenDatei2Stream;
    TVerweisInfo FGeladenInfo;
    std::unique_ptr<TGlobeHandler> FGlobeHandler;
    TGPointLL ptLL;
    bool newKoords = false;

    QFrame *FPanelKarteOben = nullptr;
    QLabel *FLabelEntfernung = nullptr;
    QFrame *FPanelKarteGlobe = nullptr;
    QLabel *FLabelStatus = nullptr;
    TGlobeView *FGlobe = nullptr;
    QTimer *FTimer1 = nullptr;
    QMenu *FPopup = nullptr;
    std::vector<QAction *> FAktionen;
    // The commands as the main window's ribbon and menus reach them.
    TActionList *ActionlistKarte = nullptr;
};

// Registers the widget for wtKarte and installs the map hooks of the shell.
void RegistriereKarteWidget();
