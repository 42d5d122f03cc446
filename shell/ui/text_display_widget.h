#pragma once
// The text-display widget: one passage or search result in a text display
// control, in an MDI child, in the side window "Text" or in the side-window
// frame. It takes results, keeps the window title and the comment line,
// applies templates, scrolls, keeps the back/forward history and stores its
// state in desktops.
#include "shell/ui/widget_framework.h"
#include "shell/ui/window_communication.h"

#include <QStringList>

class QWidget;
class TWortListe;

// The text display's own operations, beside its IWidget (reached from a
// widget by a cast).
class IWidgetTextanzeige {
public:
    virtual ~IWidgetTextanzeige() = default;
    virtual void AcTBegriffExecute(QObject *Sender) = 0;
    virtual QWidget *HolePanelAnzeige() = 0;
    virtual void AcTStellenangabeExecute(QObject *Sender) = 0;
    virtual void AcTStichwortExecute(QObject *Sender) = 0;
    virtual void AutomatischeInfoVerweise(int Art) = 0;
    virtual void CreateMdi() = 0;
    virtual void CreateSame() = 0;
    virtual void Invalidate() = 0;
    virtual void ListToAnzeige(IErgebnisPtr &Erg, const TStil *Stil) = 0;
    virtual void NachCreate() = 0;
    virtual void NachCreateErg(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle,
                               uint8_t AltU) = 0;
    virtual void ParInitZV(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle, uint8_t AltU) = 0;
    virtual void PopupMenuAnzeigePopup(QObject *Sender) = 0;
    virtual void AnzeigeErneuern() = 0;
    virtual void AnzeigeSetAllTo() = 0;
    virtual void SetzeInfoVerweiseGrafikAussetzen(bool Wert) = 0;
    virtual void SetzeInfoVerweiseKarteAussetzen(bool Wert) = 0;
    virtual void SetFocus() = 0;
    virtual void AnzeigeFokussieren() = 0;
    virtual void SetzeVorlage(int n) = 0;
    virtual void SetzeStil(const TStil *Stil) = 0;
    virtual void VorlagenTexteSetzen() = 0;
    virtual void StellenlisteDateiVerknuepfen(const QString &Dateiname, int Typ, bool Gruen) = 0;
    virtual void StellenlisteErgVerknuepfen(IErgebnisPtr &Erg, int Typ, bool Gruen) = 0;
    virtual void TakeErg(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle, uint8_t AltU) = 0;
    virtual void TakeList(IErgebnisPtr &Erg, const TStil *Stil) = 0;
    virtual void AnzeigeUpdateAll() = 0;
    virtual void AnzeigeUpdateCurs(int Ignoriert) = 0;
    virtual void Syncronisieren(QWidget *Sender) = 0;
    virtual TWortListe *HoleWoerter() = 0;
    virtual QStringList HoleZVCaptions() = 0;
    virtual void ZVHolen(int Index) = 0;
    virtual int HoleZVPosition() = 0;
};

// Registers the text-display widget for its kind (when it is built in).
void RegistriereTextanzeigeWidget();

// --- the widget -------------------------------------------------------------------

class QMenu;
class QPlainTextEdit;
class QSplitter;
class TActionList;
class TTextAnzeige;
class TUsedScrollBar;
class TVeskAction;

class TWidgetTextanzeige : public TFrameWidgetBase, public IWidgetTextanzeige {
    Q_OBJECT
public:
    explicit TWidgetTextanzeige(QWidget *AOwner);
    ~TWidgetTextanzeige() override;
    void AfterConstruction() override;

    // --- answers to the widget base
    TWidgetType WgTyp() const override { return wtTextanz; }
    TActiveContainerTyp WgActiveContainerTyp() const override { return actTextanz; }
    TStelle WgAktStelle() const override;
    const TStil *WgStil() const override;
    QString WgFormname() const override { return QStringLiteral("TBibWinForm"); }
    int WgIconIndex() const override { return 1; }
    void SetWgIsNebenfenster(bool V) override;
    void WgAnzeigeAktualisieren() override { AnzeigeErneuern(); }
    void WgActionsAktualisieren() override;
    void WgFormActivate(QObject *Sender) override;
    void WgFormDeactivate(QObject *Sender) override;
    void WgFocusVerlust() override;
    void WgLoad(IBibStream &S) override;
    void WgStore(IBibStream &S) override;
    void WgSetzeErgebnis(IErgebnis *E) override;
    void WgFormMouseWheel(QObject *Sender, Qt::KeyboardModifiers Shift, int WheelDelta,
                          QPoint MousePos, bool &Handled) override;
    void WgMdiChildResize(QObject *) override { FormResize(); }

    // --- IWidgetTextanzeige
    void AcTBegriffExecute(QObject *Sender) override;
    QWidget *HolePanelAnzeige() override { return PanelAnzeige; }
    void AcTStellenangabeExecute(QObject *Sender) override;
    void AcTStichwortExecute(QObject *Sender) override;
    void AutomatischeInfoVerweise(int Art) override;
    void CreateMdi() override;
    void CreateSame() override;
    void Invalidate() override;
    void ListToAnzeige(IErgebnisPtr &Erg, const TStil *Stil) override;
    void NachCreate() override;
    void NachCreateErg(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle,
                       uint8_t AltU) override;
    void ParInitZV(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle, uint8_t AltU) override;
    void PopupMenuAnzeigePopup(QObject *Sender) override;
    void AnzeigeErneuern() override;
    void AnzeigeSetAllTo() override;
    void SetzeInfoVerweiseGrafikAussetzen(bool Wert) override;
    void SetzeInfoVerweiseKarteAussetzen(bool Wert) override;
    void SetFocus() override;
    void AnzeigeFokussieren() override;
    void SetzeVorlage(int n) override;
    void SetzeStil(const TStil *Stil) override;
    void VorlagenTexteSetzen() override;
    void StellenlisteDateiVerknuepfen(const QString &Dateiname, int Typ, bool Gruen) override;
    void StellenlisteErgVerknuepfen(IErgebnisPtr &Erg, int Typ, bool Gruen) override;
    void TakeErg(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle, uint8_t AltU) override;
    void TakeList(IErgebnisPtr &Erg, const TStil *Stil) override;
    void AnzeigeUpdateAll() override;
    void AnzeigeUpdateCurs(int Ignoriert) override;
    void Syncronisieren(QWidget *Sender) override;
    TWortListe *HoleWoerter() override;
    QStringList HoleZVCaptions() override;
    void ZVHolen(int Index) override;
    int HoleZVPosition() override;

    // --- parts, public for the commands and the tests
    TTextAnzeige *TextAnzeige = nullptr;
    TUsedScrollBar *MfScrollBar = nullptr;
    QWidget *ContainerpanelTextanzeige = nullptr;
    QWidget *PanelAnzeige = nullptr;
    QWidget *PanelKommentar = nullptr;
    QPlainTextEdit *KommentarMemo1 = nullptr;
    QSplitter *cxSplitter1 = nullptr;
    TActionList *ActionListAnzeige = nullptr;
    QMenu *dxBarPopupMenuWgTextanzeige = nullptr;
    bool Splitter = false;
    QString LongCaption, ShortCaption, AktCaption, LastCaption;
    bool Ready = false;

    // The title (run whenever the display reports a caption change).
    void UpdateTitel();
    void SetSplitter();
    void SetzeZurueckVorEnabled();
    // The template commands for a style (the second form).
    void SetzeVorlagenSchaltflaechen(const TStil &S);
    void FormResize();
    TVeskAction *Befehl(const QString &Name) const;
    // Runs a command of the widget by name, as the menu or the ribbon would.
    bool BefehlAusfuehren(const QString &Name);
    // The plain text the copy command puts on the clipboard for a sub-text
    // marking.
    QString MarkierterKlartext();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    void befehleAnlegen();
    void befehleVerbinden();
    void kontextmenueAufbauen();
    void kontextmenue(QPoint Pos);
    void scrollen(int Aktion);
    // After back, forward or a history jump.
    void nachHistorie();
    // The display set up for a result, as for a new window.
    void initialisieren(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle, uint8_t AltU);
    IErgebnisPtr ergebnis() const;
    // Command handlers of the groups.
    void kopieren();
    void parallelanzeige();
    void verweiseSynopse();
    void listeSpeichern(bool Markierung);
    void listeLaden(bool Markierung);
    void listeVerknuepfenMitDatei(int Typ, bool Gruen);
    void notizBearbeiten();
    void vorlageAuswaehlen();
    void textdarstellung();
    void bewegen(const std::function<void()> &Schritt, bool FehlerZeigen = false);
    int FRadRest = 0;
    bool FImRad = false;
};
