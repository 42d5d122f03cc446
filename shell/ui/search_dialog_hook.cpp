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

TAngabeDlgData &GlobalAngabeDlgData()
{
    static TAngabeDlgData data;
    return data;
}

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
    const int typ = Data.Art >= 1 && Data.Art <= 3 ? int(Data.Art) : 4;
    MF.PutErgebnis(typ, ziel, false, 0, erg, QString());
}

void KategorieDlgAusfuehren(TMainForm &MF, const QString &S, const QString &SI,
                            TKategorieDlgAktion Aktion)
{
    TBibHandler *h = GlobalBibHandler;
    if (S.size() <= 1 || !h)
        return;
    TAngabeDlgData &data = GlobalAngabeDlgData();
    data.Art = 3;
    // The link names its edition by its short name in front of the first "|".
    const uint8_t u = h->UebersetzungAnhandKuerzelMaEg(S.section(QLatin1Char('|'), 0, 0));
    LoescheFehler();
    if (u != 0)
        data.Begriff.Auswahl = AngabeDlgAuswahlAnhandUebers(u);
    TAngabeDlgAufruf aufruf;
    aufruf.FelderErweitertInhalt = S;
    aufruf.AufrufVonTxFeld = Aktion == kdaAuto || Aktion == kdaUnsichtbar
                             || SI == QStringLiteral("S");
    const bool automatisch = Aktion == kdaAuto || Aktion == kdaUnsichtbar;
    aufruf.Still = automatisch || Aktion == kdaAnzeige;
    IErgebnisPtr erg = NeuesErgebnisStd();
    LoescheFehler();
    const TAngabeDlgAntwort a = GlobalAngabeDlgHook(MF.M, data, erg, aufruf);
    int ziel = a.Ziel;
    if (Aktion == kdaAnzeige) {
        auto *neben = dynamic_cast<QWidget *>(MF.MFD->NebenfensterAnzeige);
        ziel = neben && neben->isVisible() ? zielNebenanzeige : zielNeueAnzeige;
    }
    const bool bestaetigt = a.ModalResult == 1;
    const bool leer = !erg->GetListe() || erg->GetListe()->Count() == 0;
    if ((bestaetigt && !leer) || (automatisch && !a.FelderErweitertInhaltFehler)) {
        MF.PutErgebnis(3, ziel, false, 0, erg, QString());
        MF.FkAddVerlauf(erg);
    } else if (bestaetigt) {
        ZeigeFehlerNrMitFehlertext(MF.M, 79);
    }
    LoescheFehler();
}
