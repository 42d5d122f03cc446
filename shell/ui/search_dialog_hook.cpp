/*
 * Runs the search dialog through an installable hook and passes its outcome to the main form, as a
 * shown result and as a history entry. One path serves a search entered by the user, the other a
 * category text that names its edition and may be evaluated without showing the dialog. Both use
 * the same hook, which must be installed before either is called. The list of editions built here
 * also defines the selection index that the dialog data carries.
 */
#include "shell/ui/search_dialog_hook.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/vocabulary/last_error.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_form_data.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "textengine/lists/search_result.h"

#include <QWidget>

TAngabeDlgHook GlobalAngabeDlgHook;

// One object for the whole run, built on first use. KategorieDlgAusfuehren writes into it, so its
// values are still there for the next caller.
TAngabeDlgData &GlobalAngabeDlgData()
{
    static TAngabeDlgData data;
    return data;
}

// Keeps the configured order and drops unknown numbers (slot 0) and repeats: slots 3, 1, 0, 3 give
// 3, 1. If nothing is left, all slots from 1 up to the handler's count are offered; without a
// handler the list is empty.
std::vector<uint8_t> AngabeDlgTextausgaben()
{
    std::vector<uint8_t> werke;
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return werke;
    for (int32_t nr : h->HoleReihenfolgeBibeln(1)) {
        const uint8_t u = h->SucheUebersAnhandBibNrMitAlternative(nr);
        if (u != 0 && std::find(werke.begin(), werke.end(), u) == werke.end())
            werke.push_back(u);
    }
    LoescheFehler();
    if (werke.empty())
        for (int u = 1; u <= int(h->AnzBib()); ++u)
            werke.push_back(uint8_t(u));
    return werke;
}

// A position in the list above, not a slot: with 3, 1, 7 slot 1 gives 1. An edition that is not
// listed gives 0, the same as the first entry.
uint32_t AngabeDlgAuswahlAnhandUebers(uint8_t U)
{
    const std::vector<uint8_t> werke = AngabeDlgTextausgaben();
    const auto it = std::find(werke.begin(), werke.end(), U);
    return it == werke.end() ? 0 : uint32_t(it - werke.begin());
}

int DoAngabeDlg(TMainForm &MF, int &AZiel, TAngabeDlgData &Data, IErgebnisPtr &Erg)
{
    LoescheFehler();
    AZiel = zielAktAnzeige;
    const TAngabeDlgAntwort a = GlobalAngabeDlgHook(MF.M, Data, Erg, TAngabeDlgAufruf());
    AZiel = a.Ziel;
    // Only a confirmed dialog, result 1, enters the history; this happens before the caller looks
    // at whether anything was found.
    if (a.ModalResult == 1)
        MF.FkAddVerlauf(Erg);
    return a.ModalResult;
}

void AngabeDlgAusfuehren(TMainForm &MF, bool WoerterLoeschen, TAngabeDlgData &Data)
{
    IErgebnisPtr erg = NeuesErgebnisStd();
    int ziel = zielAktAnzeige;
    if (DoAngabeDlg(MF, ziel, Data, erg) != 1 || !erg->GetListe() || erg->GetListe()->Count() == 0)
        return;
    if (WoerterLoeschen && erg->GetWoerter())
        erg->GetWoerter()->Clear();
    // Kinds 1 to 3 pass through unchanged; any other becomes 4.
    const int typ = Data.Art >= 1 && Data.Art <= 3 ? int(Data.Art) : 4;
    MF.PutErgebnis(typ, ziel, false, 0, erg, QString());
}

namespace {

// The edition a category text names: a "$" line carries it as "%t" (taken
// out of the text), another text as its first "|"-separated word (every
// "|%t=" with that word taken out).
QString titelParameter(QString &S)
{
    if (S.size() <= 1)
        return {};
    if (S.at(0) == u'$') {
        const QString schluessel = QStringLiteral("|%t=");
        QString wert;
        // Searching resumes at the place of the cut, so every occurrence goes while the first
        // non-empty value is kept. "$Sab|%t=XY|c" returns "XY" and leaves "$Sab|c".
        for (qsizetype p = S.indexOf(schluessel); p >= 0; p = S.indexOf(schluessel, p)) {
            const qsizetype anfang = p + schluessel.size();
            const qsizetype ende = S.indexOf(u'|', anfang);
            const qsizetype laenge = (ende < 0 ? S.size() : ende) - anfang;
            if (wert.isEmpty())
                wert = S.mid(anfang, laenge);
            S.remove(p, schluessel.size() + laenge);
        }
        return wert;
    }
    // Leading bars are skipped and the word itself stays in the text: "XY|Haus|%t=XY" returns "XY"
    // and leaves "XY|Haus".
    const QString wort = S.left(255).section(u'|', 0, 0, QString::SectionSkipEmpty);
    if (!wort.isEmpty())
        S.remove(QStringLiteral("|%t=") + wort);
    return wort;
}

} // namespace

void KategorieDlgAusfuehren(TMainForm &MF, const QString &S, const QString &SI,
                            TKategorieDlgAktion Aktion)
{
    TBibHandler *h = GlobalBibHandler;
    LoescheFehler();
    if (S.size() <= 1 || !h)
        return;
    TAngabeDlgData &data = GlobalAngabeDlgData();
    data.Art = 3;
    data.Begriff.Default = kStelleUndefiniert;
    QString text = S;
    // Shortens text in passing, so this has to come before text is handed to the dialog. The
    // leading "$" or first word survives, which keeps text.at(0) below valid.
    const uint8_t u = h->UebersetzungAnhandKuerzelMaEg(titelParameter(text));
    LoescheFehler();
    // A category text searches its own edition; without it there is nothing to do.
    if (u == 0)
        return;
    data.Begriff.Default.U = u;
    data.Begriff.Auswahl = AngabeDlgAuswahlAnhandUebers(u);
    // The kind letter follows a leading "$"; any other text is of kind "S".
    const QString kennung = text.at(0) != u'$' ? QStringLiteral("S") : text.mid(1, 1);
    const bool automatisch = Aktion == kdaAuto || Aktion == kdaUnsichtbar;
    TAngabeDlgAufruf aufruf;
    aufruf.FelderErweitertInhalt = text;
    aufruf.AufrufVonTxFeld = kennung == QLatin1String("S") || automatisch;
    // Display only is silent too, but does not count as automatic; that matters below when nothing
    // is found.
    aufruf.Still = automatisch || Aktion == kdaAnzeige;
    IErgebnisPtr erg = NeuesErgebnisStd();
    const TAngabeDlgAntwort a = GlobalAngabeDlgHook(MF.M, data, erg, aufruf);
    int ziel = a.Ziel;
    // Replaces the target from the answer: the side window if it is visible, otherwise a new
    // display.
    if (Aktion == kdaAnzeige) {
        auto *neben = dynamic_cast<QWidget *>(MF.MFD->NebenfensterAnzeige);
        ziel = neben && neben->isVisible() ? zielNebenanzeige : zielNeueAnzeige;
    }
    // Evaluated without being shown, the outcome counts as confirmed.
    const bool bestaetigt = (aufruf.Still && !a.FelderErweitertInhaltFehler) || a.ModalResult == 1;
    const bool leer = !erg->GetListe() || erg->GetListe()->Count() == 0;
    // An automatic run passes on even an empty result, while the other actions report message 79
    // instead. A cancelled dialog does neither.
    if (bestaetigt && (!leer || automatisch)) {
        const int typ = data.Art >= 1 && data.Art <= 3 ? int(data.Art) : 4;
        MF.PutErgebnis(typ, ziel, automatisch, 0, erg, SI);
        MF.FkAddVerlauf(erg);
    } else if (bestaetigt) {
        ZeigeFehlerNrMitFehlertext(MF.M, 79);
    }
    LoescheFehler();
}
