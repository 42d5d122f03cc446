#pragma once
// The object behind the integration dialog: the list of integrated
// components it shows, the components a product on a medium offers, the
// preparation of each list entry, and the online steps (module list,
// program update, shop articles, data updates). One chain of classes, each
// level adding one concern; the dialog owns the last level, TEinbindung.

#include "modules/component_list.h"
#include "modules/online_shop_data.h"
#include "modules/product_handler.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class TModuleInf;

// The shop client lives with the windows; the program sets this at start-up
// to its routine that gives the component names of the user's bought
// articles (empty when the exchange stopped early). Unset: no shop.
using TKpvAlle = std::function<IKpvComponents(QObject *AOwner)>;
extern TKpvAlle GlobalKpvAlle;

// A text of the integration, or the German one while the language table
// lacks it.
QString EinbindungText(int32_t Nr);

class TEinbindungHelper {
public:
    virtual ~TEinbindungHelper() = default;
};

class TEinbindungData : public TEinbindungHelper {
public:
    explicit TEinbindungData(QObject *AOwner);

    QObject *Owner;
    // The text editions (ending with 0) of the product whose components are
    // being collected; null otherwise.
    const int32_t *AktuelleTxAus = nullptr;
    bool DatenkomplettMitCD = true;
    bool DatenkomplettOhneCD = true;
    QString ProduktBezeichnung;
    // The medium root (a folder) examined last; empty before the first.
    QString ZuletztGeprueftesLaufwerk;
    TKompListeEx RegistrierbarUnsichtbar;
    TKompListeEx RegistrierbarSichtbar;
    TKompListeEx KompListeAnzeige;
    TProduktInfoFlags AktProduktInfoFlags;
    bool isBitBtnCClickDone = false;
};

class TEinbindungKomponenten : public TEinbindungData {
public:
    using TEinbindungData::TEinbindungData;

    // Whether an offered component of that kind (KomponentenTyp) is shown
    // for choice rather than integrated without asking.
    bool Sichtbar(int Art, int32_t BibNr) const;
    void Vormerken(int32_t BibNr);
};

class TEinbindungKomplex : public TEinbindungKomponenten {
public:
    using TEinbindungKomponenten::TEinbindungKomponenten;
};

class TEinbindungWasWeissIch : public TEinbindungKomplex {
public:
    using TEinbindungKomplex::TEinbindungKomplex;

    void AlleKomponentenDesProduktesHinzu(const TProduktInfo &Info);
    void Registrierbar_Clear();
    // The storage place and the mark of a list entry; text components also
    // lower the two "complete" flags.
    void KomponenteFuerListeVorbereiten(const QString &Komponente,
                                        TTextKomponenteDateiZustand &Speicherort, bool &fEnabled,
                                        TKompItemMark &CEnabled);
    bool HatHilfe(const TKompListeItem &Item) const;
    QString ViewText(const TKompListeItem &Item) const;
};

class TEinbindungOnline : public TEinbindungWasWeissIch {
public:
    // Starts on the module list stored by an earlier run.
    explicit TEinbindungOnline(QObject *AOwner);
    ~TEinbindungOnline() override;

    void UpdateOnlineState();
    // 0 when the entry file was loaded, else non-zero.
    int DownloadModuleInf();
    void HandleOnlineProg(bool &AUpdateRequiered);
    bool HandleOnlineKpvShop(QObject *AOwner, QString &Ergebnis, TKompListeEx &KpvKomponenten);
    bool HandleOnlineData(QString &Ergebnis, TKompListeEx &KpvKomponenten);

    std::unique_ptr<TModuleInf> ModuleInf;
    // The shop client's exchange; GlobalKpvAlle unless a test sets another.
    TKpvAlle KpvAll;
};

class TEinbindung : public TEinbindungOnline {
public:
    using TEinbindungOnline::TEinbindungOnline;

    void EinEintrag(const QString &Komponente, const TBibDesc *Desc, bool Fix, bool fEnabled,
                    QStringList &Items);
    void ListeFuellen(QStringList &Items);
    // The list as the dialog shows it: every integrated component, the
    // headers, sorted, with online states, filtered; one line per entry.
    void ListeAufbauen(bool Alle, QStringList &Items);
};
