#pragma once
// The logic of the main window. The main form holds almost none of its own:
// its handlers forward to TMainForm through IMainForm, and every widget,
// child window and dialog reaches the main window through IFensterKomm.
// The definitions are split by concern: main_form_life_cycle.cpp,
// main_form_settings_works.cpp, main_form_symbols.cpp, main_form_windows.cpp,
// main_form_results.cpp, and main_form_pending.cpp for the requests of
// subsystems that are not part of the program yet.
#include "shell/ui/main_form_data.h"
#include "shell/ui/symbol_refresh.h"
#include "shell/ui/window_communication.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QDockWidget;
class QImage;
class TMainFormHelperMisc;
class TTransferZwischenablage;
class TVollMainForm;

// The one-shot set-up triggers of section "Verschiedenes", kept from
// FormCreate until AfterInit clears them.
struct TSetupTrigger {
    bool SetupSofortPruefen = false;
    bool SetupEinbindungVerlangen = false;
    bool SetupUpdate = false;
    bool SetupEinbindungAuswahl = false;
};

// The 18 availability entries of the side windows and bars.
using TNebenfensterVektor = std::array<bool, 18>;
// A panel is open unless it was closed; one behind another tab counts as open.
bool PanelSichtbar(const QDockWidget *Panel);

class IMainForm : public IFensterKomm {
public:
    // --- commands the main form forwards
    virtual void AcTAdresskarteiExecute() = 0;
    virtual void AcTBegriffausTextExecute() = 0;
    virtual void AcTStellenangabeExecute() = 0;
    virtual void AcTStichwortExecute() = 0;
    virtual void AcTTermin_ZivExecute() = 0;
    virtual void AcTTermin_RuRExecute() = 0;
    virtual void AcTTermin_GvExecute() = 0;
    // --- life cycle
    virtual void AfterInit() = 0;
    virtual bool UpdateUeberVersion(const QString &V) = 0;
    virtual void HilfeRegisterVorLayout() = 0;
    virtual void LayoutLaden() = 0;
    virtual void HilfeRegisterNachLayout() = 0;
    virtual void AktionenSetzenAcDmMainFmAction() = 0;
    virtual void StartanzeigeOeffnen() = 0;
    // Posts a message to every MDI child of a kind, last child first.
    virtual void AnFensterArtSenden(TWidgetType Art,
                                    const std::function<void(IWidget *)> &Nachricht) = 0;
    virtual void ErzeugeMenueUndSymbole() = 0;
    virtual void FontInstall() = 0;
    virtual void FontDeinstall() = 0;
    virtual void HilfeZuTexten() = 0;
    virtual void InitBibMitPruefenObAlleDatenDa(bool Quiet, bool CheckeReihenfolge) = 0;
    virtual void HilfeGruppeUebernehmen() = 0;
    // Places a result (kind, target, quiet, second work, result, source text).
    virtual void PutErgebnis(int typ, int id, bool Quiet, uint8_t AU, IErgebnisPtr &AErg,
                             const QString &SI) = 0;
    virtual bool SaveBars() = 0;
    virtual class TMainForm *HoleObjekt() = 0;
    virtual void SetzeVfgnVerlage() = 0;
    virtual IWidget *CreateTextvI(int32_t ABibNr, uint16_t Fileformat, const QString &ADateiname,
                                  const TStil &AStil, bool ANurAnzeige) = 0;
    virtual void DateiVerweisOeffnen(TVerweisInfo &Info) = 0;
    virtual void UpdatePaketeAusDateien(const QStringList &Dateien) = 0;
    virtual bool BegriffVerweisSuchen(TVerweisInfo &Info, int Typ, int Art) = 0;
    virtual void ArbeitsflaecheLaden(const QString &Name) = 0;
    virtual void ArbeitsflaecheSpeichern(const QString &Name) = 0;
    virtual void Einbindung(bool DialogZeigen, int Modus) = 0;
    virtual void EingabeHistorieLaden() = 0;
    virtual void EingabeHistorieSpeichern() = 0;
    virtual void KartenVerweisOeffnen(TVerweisInfo &Info) = 0;
    virtual void StandardmethodenZuweisen() = 0;
    virtual void FensterleisteAktualisieren() = 0;
    virtual void FormClose() = 0;
    virtual bool FormCloseQuery() = 0;
    virtual void FormCreate() = 0;
    virtual TActControlInfo GetActiveContainer() = 0;
    virtual TActControlInfo GetActiveContainerPrim(QWidget *Control) = 0;
    virtual bool VerweisInfoAnzeigen(TVerweisInfo &Info) = 0;
    virtual IWidget *WidgetVonControl(QWidget *Control) = 0;
    virtual void LoadedBefore() = 0;
    virtual void LoadedAfter() = 0;
    virtual void NebenfensterInhaltEigenschaftenHolen() = 0;
    virtual void NebenfensterInhaltUndTaAuswahlSetzen() = 0;
    virtual void NebenfensterInhaltVerfuegbarSetzen() = 0;
    virtual void NebenfensterRuecksetzen() = 0;
    virtual void PrgExecS(const QString &Kommandozeile) = 0;
    virtual void SetDskName(const QString &Name) = 0;
    virtual void SetTB() = 0;
    virtual void SetzeCaptionVonVorlagenActions() = 0;
    virtual void SetzeFree() = 0;
    virtual void SetzeLatGriHebrSymbole() = 0;
    virtual void SetzeSprache() = 0;
    virtual void SpracheGewechselt() = 0;
    virtual void StandardAktion(TVeskAction *Sender) = 0;
    virtual void ToolWindowNebenfensterVisibleChanged() = 0;
    virtual void UpdateSymbole(bool MitDialog) = 0;
    virtual void UpdateSymbolleisten() = 0;
    virtual void User_BegriffDlg(TVerweisInfo &Info) = 0;
    virtual void User_Par2Anzeige(TVerweisInfo &Info) = 0;
    virtual void User_StelleDlg(TVerweisInfo &Info) = 0;
    virtual void User_StichwortDlg(TVerweisInfo &Info) = 0;
    virtual void AcHProgramminformationenExecute() = 0;
    virtual void TimerAfterStartTimer() = 0;
    virtual void ReadKfgFromIni() = 0;
};

class TMainForm : public IMainForm {
public:
    // Stores the fields; the caller publishes the object in GlobalFensterKomm.
    TMainForm(TVollMainForm *AM, TMainFormData *AMFD, TMainFormHelperMisc *AMFhMC,
              TMainFormHelperDX *AMFhDX);
    ~TMainForm() override;

    TVollMainForm *M;
    TMainFormHelperDX *MFhDX;
    TMainFormHelperMisc *MFhMC;
    TMainFormData *MFD;
    TSetupTrigger Trigger;
    // The main window as the command refresh sees it.
    std::unique_ptr<ISymbolHost> SymbolHost;

    // --- IFensterKomm
    IWidget *FkTextverFormCreate(int32_t ABibNr, uint16_t Fileformat, const QString &ADateiname,
                                 const TStil &AStil, bool ANurAnzeige) override;
    void FkBibWinFormCreateErg(const TStil &AStil, IErgebnisPtr &AErg, uint8_t AltU,
                               QWidget *ATextAnzeige) override;
    void FkMdiChildCreate(IWidget *WidgetI) override;
    void FkMdiChildDestroy(IWidget *WidgetI) override;
    void FkWidgetDestroying(QWidget *WidgetT) override;
    void FkEinbindung() override;
    bool FkEinstellungenSpeichern() override;
    void FkExterneHilfeAufrufen(const QString &Komponente, const QString &Datei) override;
    void FkTextdateiOeffnen(const QString &Dateiname) override;
    void FkMapdateiOeffnen(const QString &Dateiname) override;
    void FkRepaint() override;
    void FkBeginUpdate() override {}
    void FkEndUpdate() override {}
    void FkDoComponentsTB() override;
    void FkHtmlInIntTextv(const QString &HtmlData) override;
    void FkZwischenablageInIntTextv() override;
    void FkZwischenablageInExtTextv() override;
    void FkKonfigurationsDialog(TKonfigurationsDlgTyp Typ) override;
    void FkDarstellungsdialog() override { FkKonfigurationsDialog(kdtDarst); }
    void FkStellenlisteAnzeige(const QString &Dateiname, int Ziel) override;
    void FkStellenlisteAnzeigeOperationDatei(const QString &Dateiname, int typ,
                                             bool gruen) override;
    void FkStellenlisteAnzeigeOperationErg(IErgebnisPtr &AErg, int typ, bool gruen) override;
    void FkErgebnisAnzeige(IErgebnisPtr &Erg, int Ziel, int typ) override;
    void FkVerweisSynopse(QObject *Container, const TStelle &AktSt, TOperatorenStellenListe *SL1,
                          TOperatorenStellenListe *SL2, TOperatorenStellenListe *SL3,
                          TOperatorenStellenListe *SL4, TOperatorenStellenListe *SL5) override;
    void FkAddVerlauf(const IErgebnisPtr &Erg) override;
    void FkInitBib(bool CheckeReihenfolge) override;
    bool FkParallel(TVerweisInfo Info) override;
    bool FkSendAppInfo(TVerweisInfo &Info) override;
    bool FkTextinfo(TTextinfoParameter &Info) override;
    void FkSetzeVorlagenSchaltflaechen(const TStil *MyStil) override;
    void FkUpdateSymbole() override { UpdateSymbole(false); }
    void FkUnbedingtUpdateSymbole(bool MitDialog) override;
    void FkSetVfgInAbhaengigVonBibelUndErweitert() override;
    void FkSetFunktionenVoll() override;
    void FkKorrigiereFocus() override {}
    void FkMdiChildResize() override {}
    void FkGeaendertHint() override;
    void FkGeaendertAnzeigeFonts() override;
    void FkGeaendertDiagramm() override;
    void FkGeaendertSymbolleisten() override;
    void FkGeaendertReihenfolgen() override {}
    void FkGeaendertTheme() override;
    void FkGeaendertKarteVorlagen() override;
    void FkGeaendertTextdarstellung() override;
    void FkGeaendertAction(TVeskAction *Ac) override;
    bool FkActive(QWidget *Control) override;
    void FkGeaendertMdiTitel(QWidget *Control, const QString &S) override;
    QString FkSynopseToHtml(const TVerweisInfo &Info) override;
    std::vector<uint8_t> FkParallelanzeige(TOperatorenStellenListe &AListe) override;
    void FkZeigeHtml(const QString &HtmlDaten, const QString &ABeschreibung,
                     const QString &AZusatz) override;
    void FkNachVorneBringen(IWidget *AWidget) override;
    void FkMainCursor(const QCursor &ACursor) override;
    void FkKategorieDlg(const QString &S, const QString &SI, TKategorieDlgAktion Aktion) override;
    void activeFormChanged(QWidget *Form) override;

    // --- IMainForm
    void AcTAdresskarteiExecute() override;
    void AcTBegriffausTextExecute() override;
    void AcTStellenangabeExecute() override;
    void AcTStichwortExecute() override;
    void AcTTermin_ZivExecute() override;
    void AcTTermin_RuRExecute() override;
    void AcTTermin_GvExecute() override;
    void AfterInit() override;
    bool UpdateUeberVersion(const QString &V) override;
    void HilfeRegisterVorLayout() override;
    void LayoutLaden() override;
    void HilfeRegisterNachLayout() override;
    void AktionenSetzenAcDmMainFmAction() override;
    void StartanzeigeOeffnen() override;
    void AnFensterArtSenden(TWidgetType Art,
                            const std::function<void(IWidget *)> &Nachricht) override;
    void ErzeugeMenueUndSymbole() override;
    void FontInstall() override;
    void FontDeinstall() override;
    void HilfeZuTexten() override;
    void InitBibMitPruefenObAlleDatenDa(bool Quiet, bool CheckeReihenfolge) override;
    void HilfeGruppeUebernehmen() override;
    void PutErgebnis(int typ, int id, bool Quiet, uint8_t AU, IErgebnisPtr &AErg,
                     const QString &SI) override;
    bool SaveBars() override;
    TMainForm *HoleObjekt() override { return this; }
    void SetzeVfgnVerlage() override;
    IWidget *CreateTextvI(int32_t ABibNr, uint16_t Fileformat, const QString &ADateiname,
                          const TStil &AStil, bool ANurAnzeige) override;
    void DateiVerweisOeffnen(TVerweisInfo &Info) override;
    void UpdatePaketeAusDateien(const QStringList &Dateien) override;
    bool BegriffVerweisSuchen(TVerweisInfo &Info, int Typ, int Art) override;
    void ArbeitsflaecheLaden(const QString &Name) override;
    void ArbeitsflaecheSpeichern(const QString &Name) override;
    void Einbindung(bool DialogZeigen, int Modus) override;
    void EingabeHistorieLaden() override;
    void EingabeHistorieSpeichern() override;
    void KartenVerweisOeffnen(TVerweisInfo &Info) override;
    void StandardmethodenZuweisen() override;
    void FensterleisteAktualisieren() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    void FormCreate() override;
    TActControlInfo GetActiveContainer() override;
    TActControlInfo GetActiveContainerPrim(QWidget *Control) override;
    bool VerweisInfoAnzeigen(TVerweisInfo &Info) override;
    IWidget *WidgetVonControl(QWidget *Control) override;
    void LoadedBefore() override;
    void LoadedAfter() override;
    void NebenfensterInhaltEigenschaftenHolen() override;
    void NebenfensterInhaltUndTaAuswahlSetzen() override;
    void NebenfensterInhaltVerfuegbarSetzen() override;
    void NebenfensterRuecksetzen() override;
    void PrgExecS(const QString &Kommandozeile) override;
    void SetDskName(const QString &Name) override;
    void SetTB() override;
    void SetzeCaptionVonVorlagenActions() override;
    void SetzeFree() override;
    void SetzeLatGriHebrSymbole() override;
    void SetzeSprache() override;
    void SpracheGewechselt() override;
    void StandardAktion(TVeskAction *Sender) override;
    void ToolWindowNebenfensterVisibleChanged() override;
    void UpdateSymbole(bool MitDialog) override;
    void UpdateSymbolleisten() override;
    void User_BegriffDlg(TVerweisInfo &Info) override;
    void User_Par2Anzeige(TVerweisInfo &Info) override;
    // A song reference opens in a new song window.
    void LiedVerweisOeffnen(const TVerweisInfo &Info);
    void User_StelleDlg(TVerweisInfo &Info) override;
    void User_StichwortDlg(TVerweisInfo &Info) override;
    void AcHProgramminformationenExecute() override;
    void TimerAfterStartTimer() override;
    void ReadKfgFromIni() override;

    // References: the passages of a reference, read in its work or, where
    // that fails, in the works of the reference order; the marked words of
    // the display a title reference comes from.
    void VerweisStellenErmitteln(TVerweisInfo &Info, IErgebnis &Erg);
    void InfoWortlisteHolen(const TVerweisInfo &Info, IErgebnis &LErg);
    // The side windows: the availability of the seven panels, panel
    // visibility and settings in both directions, the widgets of the panels.
    void VerfuegbarkeitenHolen(TNebenfensterVektor &V);
    void UpdateSymbolleistenNachEinbindung(const TNebenfensterVektor &SMF1,
                                           const TNebenfensterVektor &SMF2);
    void VisibleDockPanelToKfg();
    void VisibleKfgToDockPanel();
    void SetVisibleDockToFrame();
    void NebenfensterKarteErzeugen();
    // A referenced passage in the side text display; True when it has a text.
    bool VerweisStelleImNebenfenster(TVerweisInfo &Info);
    // The term of a reference searched as keyword (set 8), else as term (set 4);
    // error 75 when nothing is found. The error stays pending.
    IErgebnisPtr BegriffErgebnis(const TVerweisInfo &Info);
    // "Stellenliste laden": a passage-list file in a new text display.
    void AcTStellenlisteLadenExecute();
    // Linked files: in the side window, and the kinds that are handled apart
    // (True when the reference was of that kind).
    void DateiVerweisImNebenfenster(TVerweisInfo &Info);
    bool LernzielkontrolleOeffnen(TVerweisInfo &Info);
    bool DokumentExternOeffnen(TVerweisInfo &Info);
    bool SynopseOeffnen(TVerweisInfo &Info);
    // The picture commands of a map: 0 copy, 1 and 2 copy to the internal or
    // external word processor, 3 print preview, 4 save as bitmap.
    void WKCbBitmapActionEvent(QObject *Sender, const QImage &Bitmap, int Action,
                               const QString &Titel);

    // The result of the last close: the settings and the notes were saved.
    bool LetztesSchliessenOk() const { return FSchliessenOk; }
    // A notice in the status bar and the step log, for requests whose window
    // or subsystem is not part of this program yet.
    void Hinweis(const QString &Text);
    // A new child window with a widget of the kind; nullptr without its class.
    IWidget *mdiCreate(TWidgetType Typ);

private:
    QDockWidget *seitenPanel(int Index) const;
    bool lageUndEinstellungenSichern();
    void fensterlageSetzen();
    void transferHandlerErzeugen();
    void tippsAnbinden(bool Zeigen);
    bool FSchliessenOk = true;
    // The clipboard of GlobalTransferHandler.
    std::unique_ptr<TTransferZwischenablage> FTransferAblage;
};

// The one notice for a request whose subsystem is not part of the program
// yet: "<Was> ist in dieser Programmversion noch nicht verfügbar.", with the
// object of the request in brackets when one is given. It goes to the status
// bar and the step log (never a modal box); the hook, when set, sees the
// subject of every notice.
void NochNichtVerfuegbar(const QString &Was, const QString &Wofuer = QString());
extern std::function<void(const QString &Was)> GlobalNochNichtVerfuegbarHook;
// The import of update packages by the installation services: the files in,
// the report text out; empty while the program has none.
extern std::function<QString(const QStringList &Dateien)> GlobalUpdatePaketeEinspielen;

// The factory routine through which the main form obtains its logic; the
// logic publishes itself in GlobalFensterKomm.
using TMainFormFactory = std::function<std::shared_ptr<IMainForm>(
    TVollMainForm *AM, TMainFormData *AMFD, TMainFormHelperMisc *AMFhMC,
    TMainFormHelperDX *AMFhDX)>;
extern TMainFormFactory GlobalMainFormFactory;
