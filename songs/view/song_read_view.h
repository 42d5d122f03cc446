#pragma once
// The song view model behind one song window: which song of which song-book
// work is shown, its per-song settings, and the layout-ready song built from
// the song book's records and the score.
#include "songs/assembly/chord_symbols.h"
#include "songs/assembly/transposition.h"
#include "songs/model/score_reader.h"
#include "songs/model/song_book_reader.h"
#include "songs/view/song_settings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

enum class TZoomMode { seite, breite, zoom };

// The song's state shown in the song ribbon groups.
struct TFrameInfoLied {
    std::string NTonart;
    int32_t NTransp = 0;
    bool NKreuz = false, NB = false;
    int32_t NSpeedPosition = 100;
    bool NSpeedVisible = true;
    bool NEnabledPlay = false, NEnabledPlay1 = false, NEnabledPause = false, NDownPause = false,
         NEnabledStop = false;
    int32_t NPlayPosition = 0;
    bool GAus = false, GEin = false;
    std::string GRegion;
    std::string GTonart;
    int32_t GTransp = 0;
    bool GKreuz = false, GB = false;
    std::string GCapo;
    bool Geblockt = false;
};

// The edition data of the song-book families: two-letter beginnings of a
// work's names that select behaviour, and the captions of the six regional
// chord sets. Empty prefixes select no family.
struct TLiedEditionsDaten {
    QString RegionalPraefix;
    QString CopyrightWahlPraefix;
    QString MelodiePraefix;
    // Index 0 empty, 1..6 the regional chord sets, 7 the own chord text.
    std::array<QString, 8> RegionTitel{QString(),
                                       QStringLiteral("Region &1"),
                                       QStringLiteral("Region &2"),
                                       QStringLiteral("Region &3"),
                                       QStringLiteral("Region &4"),
                                       QStringLiteral("Region &5"),
                                       QStringLiteral("Region &6"),
                                       QStringLiteral("Eigene &Akkordsymbole")};
};
extern TLiedEditionsDaten GlobalLiedEditionsDaten;

// The Roman numeral of 1..11; the number itself beyond.
std::string KapoZahl(int n);

class TLiedReadView {
public:
    // Makes the per-song settings over "lied.ini" in the settings folder.
    TLiedReadView();
    ~TLiedReadView();
    TLiedReadView(const TLiedReadView &) = delete;
    TLiedReadView &operator=(const TLiedReadView &) = delete;

    std::unique_ptr<TLiedImFertigFormatTransp> LiedImFertigFormat;
    std::shared_ptr<ILiedEditIni> LiedIni;
    TFrameInfoLied InfoLied;
    std::unique_ptr<TLiedDatenLeser> LiedDatenStrophen;
    std::unique_ptr<TLiedDatenLeser> LiedDatenMusik;
    int StreamNr = 0;
    QString LiedIniDatei;
    QString DlgTitelZusatz;
    TZoomMode ZoomMode = TZoomMode::breite;
    double ZoomFaktor = 100;
    std::string Ausgangstonart;
    std::string Orginaltonart;
    std::string TonartModus;
    std::string TransponierteTonart;
    QString Verzeichnis;
    QString DataName;
    std::string OrgTextNr;
    std::string OrgMusikNr;
    std::string Gitarrengriff;
    bool KannMelodieAbspielen = false;
    bool StrophenNurNachNoten = false;

    // Opens a song: "12" or "12,34" (verses of 12, melody of 34). Stops with
    // the last error set when a reader cannot be positioned.
    void InitNachCreate(const QString &AVerzeichnis, const QString &XAName, const std::string &ANr);
    void SetzeLiedAufNr(const std::string &TextNr, const std::string &MelNr);
    void HoleLiedDatenMusik();
    int32_t AkkordangabeKorrigierenFallsNotwendig(int32_t Region) const;
    // Builds the layout-ready song; the error text, empty on success.
    std::string ErzeugeStreams(const QByteArray &Stream, const QString &Datei);
    void AddStreamAkkord(TAkkModeFuerB AkkModeFuerB, TAkkModeOutB AkkModeOutB,
                         const TAkkordModeFlags &AkkordModeFlags);
    void AddStreamStrophenZwischen();
    void AddStreamStrophenNach();
    void StropheEinfuegen(uint32_t Nr);
    void HoleAkkordeUndCapo(int32_t &Kapo, std::string &Akkorde, int32_t &Region,
                            std::size_t Laenge) const;
    QString GetCaption();
    QString GetDruckname() const;
    // The melody work's component name; empty without a reader.
    QString MelodieKompname() const;

private:
    bool naechsterSlot();
    void setzeStream(std::unique_ptr<TLiedStream> s);
    TNotenStream *notenStream(TCapXmlDatenLeser &Leser, int Staff, const TNotenStream *Vorher);
    void streamsAlleSysteme(TCapXmlDatenLeser &Leser);
    void streamsNachSystemschema(TCapXmlDatenLeser &Leser);
    std::string melodieSatz(const char *Schluessel) const;
    std::string strophenText(uint32_t Nr, bool InNoten) const;
    bool strophenSchalter(const TLiedStrophenSchalter &s, int i) const { return s.At(i) == '+'; }
};
