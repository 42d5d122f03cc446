/*
 * Runs a planner dialog through its hook, makes a dated document in the personal folder from a
 * form template, and lets the new text window fill it. Both commands take the same path: dialog,
 * work slot, GottesdienstformularOeffnen, then calls on the window it returns. TTerminDlgErgebnis
 * carries the choice from the dialog into the file name and the filling. A cancelled dialog, a
 * work that is not found or a window that did not open ends the command there.
 */
#include "shell/ui/service_form_hook.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "shell/ui/document_windows.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/splash_window.h"

#include <QCoreApplication>
#include <QFile>

TTerminDlgHook GlobalTerminZivDlgAusfuehren;
TTerminDlgHook GlobalTerminRurDlgAusfuehren;
TTerminDlgHook GlobalTerminDlgAusfuehren;

namespace {

const QString kFormularWirdErzeugt = QStringLiteral(
    "Das Formular wird erzeugt, bitte haben Sie einen Moment Geduld.");

// The splash closes however the generation ends.
class FormularSplash {
public:
    explicit FormularSplash(const QString &Text) { ZeigeSplash(Text, true); }
    ~FormularSplash() { SchliesseSplash(); }
    // A copy would close the splash at its own end, while the first object still needs it.
    FormularSplash(const FormularSplash &) = delete;
    FormularSplash &operator=(const FormularSplash &) = delete;
};

QString dokumentImPersoenlichen(const QString &Name)
{
    return main_form::appendName(main_form::folder(vt5Personal), Name);
}

// Slot 0 means that the work was not found or that there is no handler; both commands stop on it.
uint8_t formularSlotVon(int32_t BibNr)
{
    return GlobalBibHandler ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(BibNr) : 0;
}

} // namespace

IWidgetTextv *GottesdienstformularOeffnen(TMyMainFormMFD &M, uint8_t U, const QString &Vorlage,
                                          const QString &Dokument)
{
    bool extrahiert = false;
    QString pfad;
    SucheModulDatei(U, Vorlage, extrahiert, pfad);
    IWidgetTextv *fenster = nullptr;
    // With an empty path the bare template name is passed on, so that the main form still has a
    // name to report.
    M.FormularOeffnen(pfad.isEmpty() ? Vorlage : pfad, Dokument, fenster);
    // Only an extracted copy is deleted, and only after FormularOeffnen has returned; any other
    // path is a permanent file.
    if (extrahiert)
        QFile::remove(pfad);
    return fenster;
}

void ServicebuchFormularErzeugen(TMyMainFormMFD &M, const TTerminDlgHook &Dialog, int32_t BibNr,
                                 const QString &Praefix, const QString &Kuerzel, uint8_t Typ)
{
    if (!Dialog) {
        NochNichtVerfuegbar(QStringLiteral("Das Gottesdienstformular"));
        return;
    }
    TTerminDlgErgebnis e;
    if (!Dialog(&M, e))
        return;
    const uint8_t u = formularSlotVon(BibNr);
    if (u == 0)
        return; // the dialog cannot have chosen anything without its work
    // A prefix "X" and 31 March 2024 give "X2024-03-31.txm".
    const QString dokument = dokumentImPersoenlichen(Praefix + e.TerminWahl.toString(u"yyyy-MM-dd")
                                                     + QStringLiteral(".txm"));
    IWidgetTextv *fenster = GottesdienstformularOeffnen(M, u, QStringLiteral("Form_Haupt.txm"),
                                                        dokument);
    if (!fenster)
        return;
    // Created only once the window exists, so the early returns above show no splash; it stays
    // until the function ends.
    FormularSplash splash(kFormularWirdErzeugt);
    fenster->ZivOderRuRExecute(u, e.VorlageAusgefuellt, Typ, Kuerzel, QString(), e.Rueckgabe,
                               e.FormulareTeile, e.TerminWahl);
}

void LeseordnungFormularErzeugen(TMyMainFormMFD &M, int32_t BibNr)
{
    if (!GlobalTerminDlgAusfuehren) {
        NochNichtVerfuegbar(QStringLiteral("Das Gottesdienstformular"));
        return;
    }
    TTerminDlgErgebnis e;
    e.Termin = QDate::currentDate();
    e.IsVorlagen = true;
    if (!GlobalTerminDlgAusfuehren(&M, e))
        return;
    const uint8_t u = formularSlotVon(BibNr);
    if (u == 0)
        return;
    // A choice of "E7" gives the template "GDF_E7.txm"; the document name carries date, time of
    // day and template, so each combination has its own file.
    const QString vorlage = QStringLiteral("GDF_") + e.Vorlage + QStringLiteral(".txm");
    const QString dokument = dokumentImPersoenlichen(
        QStringLiteral("GD") + e.TerminWahl.toString(u"yyyy-MM-dd") + e.Tageszeit + e.Vorlage
        + QStringLiteral(".txm"));
    IWidgetTextv *fenster = GottesdienstformularOeffnen(M, u, vorlage, dokument);
    if (!fenster)
        return;
    // The planner record is handed over even when the user did not ask for the fields to be
    // filled.
    fenster->UebernehmeTermine(e.Rueckgabe, 0);
    if (!e.VorlageAusgefuellt)
        return;
    if (vorlage == u"GDF_E7.txm") {
        MeldungInfo(QStringLiteral(
            "Die Felder werden nun ausgefüllt. Bitte drücken Sie OK um fortzufahren."));
        fenster->AnzeigeBugWorkaround();
    }
    fenster->AlleSuchFelderausfuellen();
    fenster->AnzeigeBugWorkaround();
}
