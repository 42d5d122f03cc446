#pragma once
// What the buttons of the integration dialog do to the components:
// integrating the product of a medium, copying and deleting the selected
// components, bringing them up to date from a medium, the periodical
// module's supplement, the components of the shop and the online run. The
// dialog owns one object of this class and reaches the few things of its
// own (the list's selection, the refresh, closing and reloading the works)
// through the callbacks below. Every run reports through the last error.

#include "modules/component_installer.h"
#include "modules/integration_model.h"

#include <QString>

#include <functional>

// The set-up triggers the main window read at start-up.
struct TEinbindungsTrigger {
    bool SetupSofortPruefen = false;
    bool SetupUpdate = false;
    bool SetupEinbindungAuswahl = false;
};

// The columns of a list line, by the mouse's x.
enum class TEinbindungsSpalte { Markierung, Speicherort, Hilfe, Text };
TEinbindungsSpalte EinbindungsSpalteBei(int X, int ListboxDrawWidth);

class TEinbindungsLaeufe {
public:
    explicit TEinbindungsLaeufe(TEinbindung &AEB) : EB(AEB) {}

    TEinbindung &EB;
    TEinbindungsTrigger Trigger;

    // Saves the notes and closes every work (before files change).
    std::function<void()> HierBibelnFree;
    // Reloads the works and checks that their data are there.
    std::function<void()> HierInitBibMitPruefenObAlleDatenDa;
    // Rebuilds the shown list (ends every run).
    std::function<void()> Aktualisieren;
    std::function<void()> SchaltflaechenSetzen;
    // Whether line i of the shown list is selected.
    std::function<bool(int Zeile)> ZeileAusgewaehlt;
    // Raised for the time a run changes the works' files.
    std::function<void(int Schritt)> EinbindungZaehlen;

    // The product whose marker file lies on the medium root; -1 when none.
    static int ProduktAufMedium(const QString &Laufwerk);

    bool VomLaufwerkEinbinden(const QString &Laufwerk);
    int AuswahlUndEinbinden(const QString &Produkt);
    // Liste is the list whose Selected flags the choice set.
    void GewaehlteEinbinden(bool Alle, TKompListeEx &Liste);
    void EinbindenKomponente(const TBibDesc &Desc, bool Gezeigt, int Durchgang);
    void KopierenWennPlatz(const TBibDesc &Desc);
    bool ProduktdatenAufFestplatte();
    void AktualisierenVomMedium(bool NurUnvollstaendige);
    void AusgewaehlteVerschieben(bool Alle, TInstZiel Ziel, bool NurNichtAufHd);
    void AufFestplatte(TInstZiel Ziel);
    void Loeschen();
    void PeriodischesUpdateEinbinden(const QString &Laufwerk);
    void KomponentenUebernehmen(TKompListeEx &Liste);
    void SpracheNeuLaden();
    // The button "&Online".
    void OnlineEinbinden();
    // The button "&CD-ROM": the installation source, or the medium root
    // while none is set.
    void CdRomEinbinden(const QString &Medium);

    // Whether "&Festplatte" and "Löschen" apply to the selected lines.
    void SchaltflaechenBerechnen(bool &Festplatte, bool &Loeschbar);
    // A click in the mark column: switches a text component on or off in
    // the settings file and in the shown entry; false when nothing changed.
    bool MarkierungUmschalten(int Zeile);
    // The number of the hint text at x of line Zeile (-1: no line).
    int32_t HinweisNummer(int Zeile, int X, int ListboxDrawWidth);
    // The "XLg" component of the interface language in use.
    static bool IstAktuelleSprachkomponente(const QString &Komponente);

private:
    void aktualisieren();
    bool ausgewaehlt(int Zeile);
};
