#pragma once
// The one interface through which widgets, child windows, dialogs and the
// other subsystems reach the main window: they announce themselves, ask for
// new windows, report changed settings and hand over results and references.
// The main-window logic implements it and publishes itself in
// GlobalFensterKomm. Every operation runs on the user-interface thread.
#include "shell/ui/widget_framework.h"
#include "core/vocabulary/display_template.h"
#include "core/vocabulary/link_info.h"
#include "core/vocabulary/verse_address.h"
#include "textengine/lists/search_result.h"

#include <QCursor>
#include <QString>
#include <memory>
#include <vector>

class TVeskAction;

enum TKonfigurationsDlgTyp : uint8_t {
    kdtKfg,
    kdtDarst,
    kdtLied,
    kdtSymbole,
    kdtReihen,
    kdtHervor,
    kdtKarte,
    kdtTransfer,
    kdtOnline,
    kdtVerzText,
};
enum TKategorieDlgAktion : uint8_t { kdaNix, kdaAuto, kdaUnsichtbar, kdaSichtbar, kdaAnzeige };

using IErgebnisPtr = std::shared_ptr<IErgebnis>;

class IFensterKomm {
public:
    virtual ~IFensterKomm() = default;
    // A word-processor window on a document; nullptr when none could be made.
    virtual IWidget *FkTextverFormCreate(int32_t ABibNr, uint16_t Fileformat,
                                         const QString &ADateiname, const TStil &AStil,
                                         bool ANurAnzeige) = 0;
    virtual void FkBibWinFormCreateErg(const TStil &AStil, IErgebnisPtr &AErg, uint8_t AltU,
                                       QWidget *ATextAnzeige) = 0;
    virtual void FkMdiChildCreate(IWidget *WidgetI) = 0;
    virtual void FkMdiChildDestroy(IWidget *WidgetI) = 0;
    virtual void FkWidgetDestroying(QWidget *WidgetT) = 0;
    virtual void FkEinbindung() = 0;
    // Stores all settings; false when writing failed (the error is shown).
    virtual bool FkEinstellungenSpeichern() = 0;
    virtual void FkExterneHilfeAufrufen(const QString &Komponente, const QString &Datei) = 0;
    virtual void FkTextdateiOeffnen(const QString &Dateiname) = 0;
    virtual void FkMapdateiOeffnen(const QString &Dateiname) = 0;
    virtual void FkRepaint() = 0;
    virtual void FkBeginUpdate() = 0;
    virtual void FkEndUpdate() = 0;
    virtual void FkDoComponentsTB() = 0;
    virtual void FkHtmlInIntTextv(const QString &HtmlData) = 0;
    virtual void FkZwischenablageInIntTextv() = 0;
    virtual void FkZwischenablageInExtTextv() = 0;
    virtual void FkKonfigurationsDialog(TKonfigurationsDlgTyp Typ) = 0;
    virtual void FkDarstellungsdialog() = 0;
    virtual void FkStellenlisteAnzeige(const QString &Dateiname, int Ziel) = 0;
    virtual void FkStellenlisteAnzeigeOperationDatei(const QString &Dateiname, int typ,
                                                     bool gruen) = 0;
    virtual void FkStellenlisteAnzeigeOperationErg(IErgebnisPtr &AErg, int typ, bool gruen) = 0;
    virtual void FkErgebnisAnzeige(IErgebnisPtr &Erg, int Ziel, int typ) = 0;
    virtual void FkVerweisSynopse(QObject *Container, const TStelle &AktSt,
                                  TOperatorenStellenListe *SL1, TOperatorenStellenListe *SL2,
                                  TOperatorenStellenListe *SL3, TOperatorenStellenListe *SL4,
                                  TOperatorenStellenListe *SL5) = 0;
    virtual void FkAddVerlauf(const IErgebnisPtr &Erg) = 0;
    virtual void FkInitBib(bool CheckeReihenfolge) = 0;
    virtual bool FkParallel(TVerweisInfo Info) = 0;
    virtual bool FkSendAppInfo(TVerweisInfo &Info) = 0;
    virtual bool FkTextinfo(TTextinfoParameter &Info) = 0;
    virtual void FkSetzeVorlagenSchaltflaechen(const TStil *MyStil) = 0;
    virtual void FkUpdateSymbole() = 0;
    virtual void FkUnbedingtUpdateSymbole(bool MitDialog) = 0;
    virtual void FkSetVfgInAbhaengigVonBibelUndErweitert() = 0;
    virtual void FkSetFunktionenVoll() = 0;
    virtual void FkKorrigiereFocus() = 0;
    virtual void FkMdiChildResize() = 0;
    virtual void FkGeaendertHint() = 0;
    virtual void FkGeaendertAnzeigeFonts() = 0;
    virtual void FkGeaendertDiagramm() = 0;
    virtual void FkGeaendertSymbolleisten() = 0;
    virtual void FkGeaendertReihenfolgen() = 0;
    virtual void FkGeaendertTheme() = 0;
    virtual void FkGeaendertKarteVorlagen() = 0;
    virtual void FkGeaendertTextdarstellung() = 0;
    virtual void FkGeaendertAction(TVeskAction *Ac) = 0;
    virtual bool FkActive(QWidget *Control) = 0;
    virtual void FkGeaendertMdiTitel(QWidget *Control, const QString &S) = 0;
    virtual QString FkSynopseToHtml(const TVerweisInfo &Info) = 0;
    virtual std::vector<uint8_t> FkParallelanzeige(TOperatorenStellenListe &AListe) = 0;
    virtual void FkZeigeHtml(const QString &HtmlDaten, const QString &ABeschreibung,
                             const QString &AZusatz) = 0;
    virtual void FkNachVorneBringen(IWidget *AWidget) = 0;
    virtual void FkMainCursor(const QCursor &ACursor) = 0;
    virtual void FkKategorieDlg(const QString &S, const QString &SI,
                                TKategorieDlgAktion Aktion) = 0;
    // The screen's active-form change for a widget that has just become the
    // active one (a new text display), so that the main window it lies in
    // refreshes its commands; nothing for a widget outside the main window.
    virtual void activeFormChanged(QWidget *Form) = 0;
};

// Set when the main-window logic is created, released at the program's end.
// Callers test it for null only during start-up and shut-down.
extern std::shared_ptr<IFensterKomm> GlobalFensterKomm;

// Windows may refresh their bars and titles; set at the end of AfterInit,
// cleared while an integration run lasts.
extern bool GlobalAnzeigeBereit;
