// The main-window logic's linked files: pictures, maps, HTML pages,
// synopses, office documents, learning checks and text documents that
// references point to, in a new window or in the side window; and the
// import of dropped update packages.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "core/file_utils.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "core/ui/file_dialog.h"
#include "core/write_errors.h"
#include "shell/availability.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/learning_check_link.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_child.h"
#include "shell/ui/picture_widget.h"
#include "textengine/format/file_access.h"
#include "textengine/works/bible_work.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QImage>
#include <QFile>
#include <QFileInfo>

using main_form::appendName;
using main_form::folder;

namespace {

// Null both when no handler exists and when U is 0, so 0 counts as "no work" and callers must test
// the result.
IWerk *werkVon(uint8_t U)
{
    return GlobalBibHandler && U ? GlobalBibHandler->Get_Werk(U) : nullptr;
}

// A linked file as it lies on disk: the name itself when it exists, else
// the work's copy extracted into the temporary folder; empty when neither.
QString dateiAufPlatte(const TVerweisInfo &Info, bool &Extrahiert)
{
    // Set first so that every early return leaves it false; it turns true only when the work
    // delivered a copy.
    Extrahiert = false;
    if (QFileInfo::exists(Info.FText))
        return Info.FText;
    // The work of St comes first and AufSt stands in only when St.U is 0. With St.U = 0 and
    // AufSt.U = 5, work 5 is asked; with both 0 there is no work and the result is empty.
    IWerk *w = werkVon(Info.St.U ? Info.St.U : Info.AufSt.U);
    // A name that fails the check never reaches the extraction, which writes into the temporary
    // folder.
    if (!w || !IstSichererModulDateiname(Info.FText))
        return QString();
    const QString pfad = w->HoleTvzDatei(folder(vt2Temp), Info.FText, true);
    Extrahiert = !pfad.isEmpty();
    return pfad;
}

} // namespace

// Sends a reference to the first display that accepts its file name, in a fixed order: picture,
// map, synopsis, HTML, external document, learning check. Only what none of them claims goes on to
// the text window, so a new file kind must be placed with the later tests in mind.
void TMainForm::DateiVerweisOeffnen(TVerweisInfo &Info)
{
    const QString &text = Info.FText;
    if (TVerweisFileInfo::IstFuerGrafikanzeige(text)) {
        if (TMDIChild *k = M->MdiCreate(wtGrafik))
            if (auto *g = dynamic_cast<IWidgetGrafik *>(k->Widget()))
                g->ZeigeVerweisNeu(Info);
        return;
    }
    if (TVerweisFileInfo::IstFuerKartenAnzeige(text)) {
        KartenVerweisOeffnen(Info);
        return;
    }
    if (SynopseOeffnen(Info))
        return;
    if (TVerweisFileInfo::IstFuerHtmlAnzeige(text)) {
        if (TMDIChild *k = M->MdiCreate(wtHtml))
            k->Widget()->WgZeigeVerweisInfo(Info);
        else
            NochNichtVerfuegbar(QStringLiteral("Die HTML-Anzeige"), text);
        return;
    }
    // The second call runs only if the first declines. A document kind meant for an external
    // program counts as handled even when its file was not found, so it never falls through to the
    // text window.
    if (DokumentExternOeffnen(Info) || LernzielkontrolleOeffnen(Info))
        return;
    // The case of the letter decides: 'D' opens for display only, 'd' for editing. Other types end
    // here, though the displays tried above take them without looking at VTyp.
    bool nurAnzeige;
    if (Info.VTyp == u'D')
        nurAnzeige = true;
    else if (Info.VTyp == u'd')
        nurAnzeige = false;
    else
        return;
    // This overrides 'D' as well, and since the work lookup below needs nurAnzeige, werk then
    // stays 0.
    if (GlobalVerfuegbar[vfgGrWList])
        nurAnzeige = false;
    int32_t werk = 0;
    if (nurAnzeige && GlobalBibHandler && GlobalBibHandler->IstTis(Info.St.U, tis2MitTvz))
        werk = GlobalBibHandler->BibNrAnhandUebers(Info.St.U);
    TDateiArt art;
    DateiArtAnhandExtension(text, art);
    // A work's document is taken from the work itself, by its own name.
    const QString datei = werk != 0 && QFileInfo(text).isAbsolute() ? QFileInfo(text).fileName()
                                                                     : text;
    // With a work found, "C:/x/plan.rtf" is passed as "plan.rtf"; with werk 0 the name goes
    // through unchanged, path included.
    CreateTextvI(werk, uint16_t(art.Art), datei, VorlageFuer(7, 0), nurAnzeige);
}

// Counterpart of DateiVerweisOeffnen for the side window. It takes only types 'D' and 'd', and it
// removes a temporary extract once the display calls have returned.
void TMainForm::DateiVerweisImNebenfenster(TVerweisInfo &Info)
{
    if (Info.VTyp != u'D' && Info.VTyp != u'd')
        return;
    // A copy rather than a reference, because Info is handed on as modifiable and the name is
    // still needed for the deletion at the end.
    const QString text = Info.FText;
    TFrameMulti *multi = M->NebenfensterMulti;
    QDockWidget *grafik = M->DockPanel(QStringLiteral("dxDockPanelGrafik"));
    if (TVerweisFileInfo::IstFuerGrafikanzeige(text)) {
        // Pictures are shown only while their dock panel is visible; otherwise the reference is
        // passed over, but the cleanup below still runs.
        if (multi && grafik && grafik->isVisible())
            multi->ZeigeAn(fmGrafik, Info);
    } else if (TVerweisFileInfo::IstFuerHtmlAnzeige(text)) {
        if (multi)
            multi->ZeigeAn(fmHTML, Info);
    } else if (TVerweisFileInfo::IstFuerKartenAnzeige(text)) {
        if (MFD->NebenfensterKarte)
            MFD->NebenfensterKarte->WgZeigeVerweisInfo(Info);
    } else if (!SynopseOeffnen(Info) && Info.tc != azInfo) {
        // Reached only when the name is no synopsis and the call does not come from the info
        // display (azInfo).
        LernzielkontrolleOeffnen(Info);
    }
    // A "$" name is a temporary extract: only a plain name in the temporary
    // folder is ever deleted, never a file a reference merely names.
    if (text.startsWith(QLatin1Char('$')) && !text.contains(QLatin1Char('/'))
        && !text.contains(QLatin1Char('\\')) && !folder(vt2Temp).isEmpty())
        QFile::remove(appendName(folder(vt2Temp), text));
}

bool TMainForm::LernzielkontrolleOeffnen(TVerweisInfo &Info)
{
    return ::LernzielkontrolleOeffnen(M, Info);
}

// Returns whether the file kind belongs to an external program, not whether opening worked: a
// missing file shows error 18 and still yields true, which stops the caller from trying other
// displays.
bool TMainForm::DokumentExternOeffnen(TVerweisInfo &Info)
{
    const QString ext = QFileInfo(Info.FText).suffix().toLower();
    // The suffix was lowered, so "Brief.DOC" counts as doc. A doc goes outside only while
    // vfgIntTextv is off; otherwise the caller may open it in the text window.
    if (!(ext == u"pdf" || ext == u"ppt" || ext == u"docx"
          || (ext == u"doc" && !GlobalVerfuegbar[vfgIntTextv])))
        return false;
    bool extrahiert = false;
    const QString pfad = dateiAufPlatte(Info, extrahiert);
    if (pfad.isEmpty())
        ZeigeFehlerNr(M, 18, Info.FText);
    else
        ShellOpen(pfad, QString());
    return true;
}

// True means the name is a synopsis and is thereby dealt with, even if nothing could be shown. For
// azInfo it goes to the side window, for other sources into a new HTML window.
bool TMainForm::SynopseOeffnen(TVerweisInfo &Info)
{
    if (!TVerweisFileInfo::IstFuerSynopse(Info.FText))
        return false;
    if (Info.tc != azInfo) {
        if (TMDIChild *k = M->MdiCreate(wtHtml))
            k->Widget()->WgZeigeVerweisInfo(Info);
        else
            NochNichtVerfuegbar(QStringLiteral("Die Synopse"), Info.FText);
    } else if (M->NebenfensterMulti) {
        M->NebenfensterMulti->ZeigeAn(fmHTML, Info);
    }
    return true;
}

void TMainForm::WKCbBitmapActionEvent(QObject *Sender, const QImage &Bitmap, int Action,
                                      const QString &Titel)
{
    (void)Sender;
    if (Bitmap.isNull())
        return;
    switch (Action) {
    case 0:
    case 1:
    case 2:
        // All three actions fill the clipboard first, because the follow-up calls for 1 and 2 get
        // no image passed; action 0 stops at the copy.
        QApplication::clipboard()->setImage(Bitmap);
        if (Action == 1)
            FkZwischenablageInIntTextv();
        else if (Action == 2)
            FkZwischenablageInExtTextv();
        break;
    case 3:
        BildDruckvorschau(M, Bitmap, Titel);
        break;
    case 4: {
        QString datei;
        DateiDialog(19, folder(vt5Personal), Titel + QStringLiteral(".bmp"), datei, nullptr, M);
        // An empty name means no file was chosen, so nothing is written and no error appears.
        if (datei.isEmpty())
            break;
        const QFileInfo fi(datei);
        // Forces the ending to match the format written: "Karte.alt.png" becomes "Karte.alt.bmp",
        // as only the last suffix is replaced.
        datei = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".bmp");
        if (!Bitmap.save(datei, "BMP")) {
            setWriteError(feSchreibfehler, datei);
            ZeigeUndLoescheFehler(M);
        }
        break;
    }
    default:
        break;
    }
}

void TMainForm::UpdatePaketeAusDateien(const QStringList &Dateien)
{
    StartSchritt(QStringLiteral("UpdatePaketeAusDateien"));
    if (Dateien.isEmpty())
        return;
    // A dropped file changes installed works only when the user wants it.
    if (FrageJaNeinText(M, QStringLiteral("Sollen diese Dateien als Update-Pakete eingespielt "
                                          "werden?\n")
                               + Dateien.join(QLatin1Char('\n')))
        != mrYes)
        return;
    // Tested before the notes are released, so without an importer the open works and notes stay
    // untouched.
    if (!GlobalUpdatePaketeEinspielen) {
        NochNichtVerfuegbar(QStringLiteral("Das Einspielen von Update-Paketen"),
                            Dateien.join(QStringLiteral(", ")));
        return;
    }
    // Must precede the import: notes are stored and let go before packages can change the works
    // they belong to.
    NotizenSpeichernUndFreigeben();
    const QString bericht = GlobalUpdatePaketeEinspielen(Dateien);
    // The works come back whether or not a package was taken.
    FkInitBib(true);
    // Follows the reload so that the windows draw from the newly initialised works; the report
    // comes last, when the display is current again.
    AnzeigenNeuZeichnen();
    GlobalSymboleNeu = true;
    FkUnbedingtUpdateSymbole(false);
    if (!bericht.isEmpty())
        MeldungInfo(bericht);
}
