#pragma once
// The products the maker sells on one medium each: a name, the marker file
// by which the medium is recognised and the text editions it contains, and
// the older files of the data folder that an integrated edition makes
// superfluous. The rows come with the edition data; the program needs only
// their structure.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TKompListeEx;

enum TProduktInfoFlag : uint8_t { CDTypUndefiniert, CDTypX, CDTypAlt, CDTypNeu };
using TProduktInfoFlags = std::bitset<4>;

struct TProduktInfo {
    uint8_t TxAus = 0; // index of the product's list of text editions
    // CDTypNeu: integrating the product needs the basic data of every other
    // product on the hard disk.
    TProduktInfoFlags piFlags;
    uint8_t CdNr = 0;
    QByteArray Chars; // marker file, "|", product name (ANSI)
};

// Files of the data folder that a Bible number makes superfluous: the masks
// Erster..Letzter of the mask list (none when Erster is 0).
struct TUeberfluessigeDateienEintrag {
    int32_t BibNr = 0;
    int32_t Erster = 0;
    int32_t Letzter = 0;
};

struct TProduktTabellen {
    std::vector<TProduktInfo> Produkte;
    // Each list ends with 0.
    std::vector<std::vector<int32_t>> Textausgaben;
    // Ends with Bible number 0.
    std::vector<TUeberfluessigeDateienEintrag> Ueberfluessig;
    // Relative paths with wildcards ("Ordner\Tab_*.hed"); entry 0 is unused,
    // a mask beginning "%" is skipped.
    std::vector<QString> Dateimasken;
};

// The program's own tables.
const TProduktTabellen &EingebauteProduktTabellen();

class IProductHandler {
public:
    virtual ~IProductHandler() = default;

    virtual int GetCount() const = 0;
    // Throws std::out_of_range for an index outside the list.
    virtual const TProduktInfo &Get_MhInfo(int Nr) const = 0;
    // The text after the first "|"; the whole text without one; empty below 0.
    virtual QString Get_MhName(int Nr) const = 0;
    // The text before the first "|"; "$name" stands for "KompProg\name.inf".
    virtual QString Get_MhCheckfile(int Nr) const = 0;
    virtual int SucheNachCdNr(int CdNr) const = 0;
    // Compared exactly with Get_MhCheckfile; -1 when none.
    virtual int SucheAnhandCheckfile(const QString &Checkfile) const = 0;
    virtual void HoleProduktDaten(int Nr, TProduktInfo &Info) const = 0;
    // The product's Bible numbers, ending with 0.
    virtual const int32_t *HoleProduktTextausgaben(const TProduktInfo &Info) const = 0;
    // Adds, for every file matching Ordner + "/" + Maske whose name does not
    // begin with ".", the mask's folder part followed by the file's name.
    virtual void DateienAnhandMaskeHinzufuegen(const QString &Ordner, const QString &Maske,
                                               QStringList &Liste) const = 0;
    virtual QString HoleDateiEintrag(int Nr) const = 0;
    // Clears the list, then adds the superfluous files of the Bible number.
    virtual void HoleDateienZuLoeschen(const QString &Ordner, int32_t BibNr,
                                       QStringList &Liste) const = 0;
    // Component and long name of the first edition of the product with that
    // medium number; both empty when there is none.
    virtual void HoleKompname(int CdNr, QString &Kompname, QString &Langname) const = 0;
    virtual void HoleKompliste(int CdNr, QStringList &Liste) const = 0;
};

class TProductHandler : public IProductHandler {
public:
    explicit TProductHandler(TProduktTabellen Tabellen = EingebauteProduktTabellen());

    int GetCount() const override;
    const TProduktInfo &Get_MhInfo(int Nr) const override;
    QString Get_MhName(int Nr) const override;
    QString Get_MhCheckfile(int Nr) const override;
    int SucheNachCdNr(int CdNr) const override;
    int SucheAnhandCheckfile(const QString &Checkfile) const override;
    void HoleProduktDaten(int Nr, TProduktInfo &Info) const override;
    const int32_t *HoleProduktTextausgaben(const TProduktInfo &Info) const override;
    void DateienAnhandMaskeHinzufuegen(const QString &Ordner, const QString &Maske,
                                       QStringList &Liste) const override;
    QString HoleDateiEintrag(int Nr) const override;
    void HoleDateienZuLoeschen(const QString &Ordner, int32_t BibNr,
                               QStringList &Liste) const override;
    void HoleKompname(int CdNr, QString &Kompname, QString &Langname) const override;
    void HoleKompliste(int CdNr, QStringList &Liste) const override;

private:
    TProduktTabellen FTabellen;
};

// Lives from program start to program end.
extern std::shared_ptr<IProductHandler> GlobalProductHandler;

// The choice among the components a product on a medium offers: shows them
// with the product's name and sets their Selected flags; gives 6 (all), 7
// (the marked ones) or 2 (none). Set by the selection window at start-up;
// empty until then.
using TEinbindungsAuswahl =
    std::function<int(QObject *Owner, TKompListeEx &Liste, const QString &Produkt)>;
extern TEinbindungsAuswahl EinbindungsAuswahl;
