#pragma once
// The text-information computation: for one passage and one word, what every
// loaded work holds about them, as information lines and as an HTML page in
// which every found result links to its entry in the result list. It knows
// nothing of threads; the front end routes the report event and sets the
// cancel flag.

#include "bibhandler/export/calendar_texts.h"
#include "core/vocabulary/verse_address.h"
#include "textengine/lists/search_result.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class IWerk;

enum TTiArt : uint8_t {
    ctbUndefined,
    ctbStKopf,
    ctbStAnderNBibel,
    ctbStAnderBibel,
    ctbStSynopse,
    ctbStAnderePar,
    ctbStParSt,
    ctbStAnmTxt,
    ctbWoKopf,
    ctbWoStichw,
    ctbWoBilder,
    ctbWoKarten,
    ctbWoBegriff,
    ctbWoBegriffL,
    ctbStDummy,
};
inline constexpr int kTiArtAnzahl = ctbStDummy + 1;

struct TTextbeschreibungenItem {
    QString Tag, Kurz, Singular, Plural, Innen, HtmlStart, HtmlEnd;
};
const TTextbeschreibungenItem &Textbeschreibung(TTiArt Art);

// One found result; it releases its lists when it goes.
class TErgebnisC {
public:
    explicit TErgebnisC(std::shared_ptr<IErgebnis> AErg) : Erg(std::move(AErg)) {}
    ~TErgebnisC()
    {
        if (Erg)
            Erg->Done();
    }
    TErgebnisC(const TErgebnisC &) = delete;
    TErgebnisC &operator=(const TErgebnisC &) = delete;
    std::shared_ptr<IErgebnis> Erg;
};

// The owning list of the results of one request; a position is the number
// that the page's links carry.
class TErgebnisse {
public:
    size_t Count() const { return FItems.size(); }
    TErgebnisC *getItem(size_t Index) const { return FItems.at(Index).get(); }
    void Add(std::unique_ptr<TErgebnisC> Item) { FItems.push_back(std::move(Item)); }
    // A copy of Erg appended.
    void AddErg(const IErgebnis &Erg);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TErgebnisC>> FItems;
};

class TTextinfoWork {
public:
    explicit TTextinfoWork(TTextinfoKfg *AZiKfg);
    ~TTextinfoWork();

    // Computes the page for Parameter; nothing without a Bible handler.
    void DoInfo(const TTextinfoParameter &Parameter);

    // Copies result Index into Erg under the list's lock; false (Erg
    // unchanged) when there is no such entry.
    bool HoleErgebnis(size_t Index, IErgebnis &Erg);
    size_t ErgebnisAnzahl();

    std::atomic<bool> Break{false};
    TTextinfoKfg *ZiKfg;
    QStringList InfoErgebnis;
    // The page built at the last report; read during the report only.
    QString ErgebnisHtml;
    std::function<void()> FNeueTextinfoEvent;
    // One information line: consecutive entries of one kind join one line.
    void InfoHinzufuegen(TTiArt Art, const QString &Text);
    // The HTML block of one information line.
    QString ZeileZuHtml(const QString &Zeile) const;

    // How a report waits while the mouse moves (milliseconds).
    std::function<void(int)> FWarten;
    // The passage-input convention of the request (setting "Konvention").
    int Konvention = 0;

private:
    void rechnen();
    void SetzeWerk(uint8_t Slot);
    bool FuerAlleWerke(const std::function<void()> &Schritt);
    void ErgebnisHinzufuegen(TTiArt Art, const QString &Text, IErgebnis &AErg);
    bool StandMelden();
    void HtmlErzeugen();
    void parallelstellen();
    void fussnote();
    void parse(const QString &S, const TStelle &Def);
    void begriffSuchen(const QString &T, uint32_t Indexarten);
    bool hatStellen() const;
    bool hatWoerter() const;

    std::mutex FErgebnisseSperre;
    TErgebnisse Ergebnisse;
    TTextinfoParameter AktPar;
    TTiArt LastAddTiArt = ctbUndefined;
    QString SStelle, SWortS, SWortK, SQuelle, SErg, SKomp, SK;
    std::shared_ptr<IErgebnis> Erg;
    TStelle Default;
    uint8_t U = 0;
    IWerk *Werk = nullptr;
    IWerk *Ausgangswerk = nullptr;
    int32_t BibNr = 0;
    int64_t AnzahlLetztesMal = -1;
    bool FastAmEnde = false;
};
