/*
 * Gives tests a window interface whose calls have no effect, so code that talks to the main window
 * can run without one. Arguments are ignored, and those passed by non-const reference come back
 * unchanged. Requests that return something answer with null, false or an empty value, except
 * saving the settings, which reports success. The class holds no state, so a derived test class
 * keeps its own records and needn't call the base version.
 */
#pragma once
// A window communication that does nothing: tests derive from it and record
// the few requests they watch.

#include "shell/ui/window_communication.h"

#include <QString>

#include <cstdint>
#include <vector>

// The override marks tie each signature to IFensterKomm: when a signature changes there,
// compilation stops here instead of leaving a function that is no longer called.
class TStilleFensterKomm : public IFensterKomm {
public:
    // Code that goes on to use the created form has to cope with null, or the test overrides this
    // to supply a widget.
    IWidget *FkTextverFormCreate(int32_t, uint16_t, const QString &, const TStil &, bool) override
    {
        return nullptr;
    }
    void FkBibWinFormCreateErg(const TStil &, IErgebnisPtr &, uint8_t, QWidget *) override {}
    void FkMdiChildCreate(IWidget *) override {}
    void FkMdiChildDestroy(IWidget *) override {}
    void FkWidgetDestroying(QWidget *) override {}
    void FkEinbindung() override {}
    // True lets a caller that depends on saved settings carry on, although nothing is stored.
    bool FkEinstellungenSpeichern() override { return true; }
    void FkExterneHilfeAufrufen(const QString &, const QString &) override {}
    void FkTextdateiOeffnen(const QString &) override {}
    void FkMapdateiOeffnen(const QString &) override {}
    void FkRepaint() override {}
    void FkBeginUpdate() override {}
    void FkEndUpdate() override {}
    void FkDoComponentsTB() override {}
    void FkHtmlInIntTextv(const QString &) override {}
    void FkZwischenablageInIntTextv() override {}
    void FkZwischenablageInExtTextv() override {}
    void FkKonfigurationsDialog(TKonfigurationsDlgTyp) override {}
    void FkDarstellungsdialog() override {}
    void FkStellenlisteAnzeige(const QString &, int) override {}
    void FkStellenlisteAnzeigeOperationDatei(const QString &, int, bool) override {}
    // The result is passed by reference and neither taken over nor reset, so the caller still
    // holds it after the call.
    void FkStellenlisteAnzeigeOperationErg(IErgebnisPtr &, int, bool) override {}
    void FkErgebnisAnzeige(IErgebnisPtr &, int, int) override {}
    void FkVerweisSynopse(QObject *, const TStelle &, TOperatorenStellenListe *,
                          TOperatorenStellenListe *, TOperatorenStellenListe *,
                          TOperatorenStellenListe *, TOperatorenStellenListe *) override
    {}
    void FkAddVerlauf(const IErgebnisPtr &) override {}
    void FkInitBib(bool) override {}
    // False here and in the next two requests means not handled by this stub; the referenced info
    // and parameter objects stay as the caller filled them.
    bool FkParallel(TVerweisInfo) override { return false; }
    bool FkSendAppInfo(TVerweisInfo &) override { return false; }
    bool FkTextinfo(TTextinfoParameter &) override { return false; }
    void FkSetzeVorlagenSchaltflaechen(const TStil *) override {}
    void FkUpdateSymbole() override {}
    void FkUnbedingtUpdateSymbole(bool) override {}
    void FkSetVfgInAbhaengigVonBibelUndErweitert() override {}
    void FkSetFunktionenVoll() override {}
    void FkKorrigiereFocus() override {}
    void FkMdiChildResize() override {}
    void FkGeaendertHint() override {}
    void FkGeaendertAnzeigeFonts() override {}
    void FkGeaendertDiagramm() override {}
    void FkGeaendertSymbolleisten() override {}
    void FkGeaendertReihenfolgen() override {}
    void FkGeaendertTheme() override {}
    void FkGeaendertKarteVorlagen() override {}
    void FkGeaendertTextdarstellung() override {}
    void FkGeaendertAction(TVeskAction *) override {}
    // No widget counts as active, not even one the test has just shown. A test of behaviour that
    // depends on the active window has to override this.
    bool FkActive(QWidget *) override { return false; }
    void FkGeaendertMdiTitel(QWidget *, const QString &) override {}
    QString FkSynopseToHtml(const TVerweisInfo &) override { return {}; }
    std::vector<uint8_t> FkParallelanzeige(TOperatorenStellenListe &) override { return {}; }
    void FkZeigeHtml(const QString &, const QString &, const QString &) override {}
    void FkNachVorneBringen(IWidget *) override {}
    void FkMainCursor(const QCursor &) override {}
    void FkKategorieDlg(const QString &, const QString &, TKategorieDlgAktion) override {}
    void activeFormChanged(QWidget *) override {}
};
