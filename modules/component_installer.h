#pragma once
// The component installer: where a component's files lie on the installation
// source and on the hard disk, its file list in the component ".inf", the
// space a copy needs, copying a component to the hard disk and removing it,
// where an integrated component's files are, and the removal of files and
// older editions that a new component makes superfluous.
//
// Every operation reports through the last error: 16 cancelled, 17 an ".inf"
// naming a file outside the component's folder, 18 a file that cannot be
// opened (its name as text), 24 too little space (the drive as text).

#include "modules/component_list.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

enum TInstZiel : uint8_t {
    ZuHd,    // copy everything to the hard disk
    ZuHalb,  // copy, but leave the B entries on the medium
    ZuCd,    // remove the copies, the component is used from the medium
    ZuMuell, // remove the component's files
};

inline constexpr int32_t feZuWenigPlatz = 24;

// Descriptor flags the installer asks for. The catalogue's 80 flags have no
// place for them, so no descriptor carries them and the ".inf" decides.
inline constexpr int tisKopieren = kTextausgabenIstAnzahl;
inline constexpr int tisKopierenOrginalCD = kTextausgabenIstAnzahl + 1;

// One entry of section [Dateien], from the text after the first "=": a plain
// relative name, or ">size:flag|name[|label]".
struct TInfEintrag {
    bool Markiert = false; // the second form
    QChar Flag;            // B, L, x, X (second form only)
    int64_t Groesse = 0;   // declared size (second form only)
    QString Name;
    QString Bezeichnung; // label of the disk with the archive (flag X)
};
TInfEintrag InfEintragZerlegen(const QString &Wert);
// The text after the first "=" of a line (the whole line without one).
QString InfZeilenWert(const QString &Zeile);
bool IstInfLeerOderKommentar(const QString &Zeile);

// The version date of a component: -1 without its ".inf" in the folder, else
// the newest modification day of the listed files there, 0 when none exists.
double InstallierteVersion(const QString &Ordner, const QString &InfName);
// "yyyy-mm-dd" of a day number (0 is 1899-12-30).
QString VersionsdatumText(double Tage);
// True when the path (or, while it does not exist, its nearest existing
// folder) lies inside the base folder once links are followed.
bool BleibtInnerhalb(const QString &Basis, const QString &Pfad);

// The installation media (drives, the medium request, the disk request).
class IInstMedium {
public:
    virtual ~IInstMedium() = default;
    // Free bytes of the file system that holds (or will hold) the folder.
    virtual int64_t FreierPlatz(const QString &Ordner) = 0;
    // The name by which messages refer to that file system.
    virtual QString Laufwerk(const QString &Ordner) = 0;
    // Asks for the medium of the last (complete) product; false with error
    // 16 when it was not supplied.
    virtual bool VerlangeCD(QObject *Owner, int32_t Text, int hc, bool AlteCD) = 0;
    virtual bool VerlangeCDPrim(QObject *Owner, const QString &Text, int hc,
                                const QString &Produkt, const QString &Checkfile) = 0;
    // The folder that holds the disk with that label; empty on cancel.
    virtual QString DisketteVerlangen(QObject *Owner, const QString &Bezeichnung) = 0;
};

// VerlangeCD of both media: the medium of the last (complete) product the
// settings name, asked for through M.VerlangeCDPrim with Text; false without
// asking when they name no product or no marker file.
bool VerlangeLetzteCD(IInstMedium &M, QObject *Owner, const QString &Text, int hc, bool AlteCD);

// Without a user interface: the medium counts as supplied when its marker
// file is there, and no disk is ever supplied.
class TSystemInstMedium : public IInstMedium {
public:
    int64_t FreierPlatz(const QString &Ordner) override;
    QString Laufwerk(const QString &Ordner) override;
    bool VerlangeCD(QObject *Owner, int32_t Text, int hc, bool AlteCD) override;
    bool VerlangeCDPrim(QObject *Owner, const QString &Text, int hc, const QString &Produkt,
                        const QString &Checkfile) override;
    QString DisketteVerlangen(QObject *Owner, const QString &Bezeichnung) override;
};

// Registration of the word-processor control.
class IComServerRegistrierung {
public:
    virtual ~IComServerRegistrierung() = default;
    virtual void RegistiereMistFuerTx() = 0;
};
// There are no component servers to register here: it does nothing.
class TSystemComServerRegistrierung : public IComServerRegistrierung {
public:
    void RegistiereMistFuerTx() override {}
};

// What the copy window and the delete list show.
class IInstAnzeige {
public:
    virtual ~IInstAnzeige() = default;
    // A copy begins (the owner is disabled) and ends (enabled again).
    virtual void KopierenBeginnt(QObject *Owner, const QString &Von, const QString &Nach) = 0;
    virtual void KopierenEndet(QObject *Owner) = 0;
    // The file now copied (empty while deleting). The window's cancel sets
    // error 16 here; the copy stops before the next file.
    virtual void KopierenDatei(const QString &Datei, const QString &Von, const QString &Nach) = 0;
    // The list "Dateien löschen": three label lines and the files; gives the
    // files to delete (all, the selected ones or none).
    virtual QStringList LoeschListe(QObject *Owner, const QStringList &Zeilen,
                                    const QStringList &Dateien) = 0;
};
// Shows nothing and deletes nothing it would have to ask about.
class TStilleInstAnzeige : public IInstAnzeige {
public:
    void KopierenBeginnt(QObject *, const QString &, const QString &) override {}
    void KopierenEndet(QObject *) override {}
    void KopierenDatei(const QString &, const QString &, const QString &) override {}
    QStringList LoeschListe(QObject *, const QStringList &, const QStringList &) override
    {
        return {};
    }
};

// The files of the data folder (relative names) that are superfluous for a
// Bible number; the product handler answers it.
using TUeberfluessigeDateien = std::function<QStringList(int32_t BibNr, const QString &Ordner)>;

// One copy of the copy window: from Von to Nach, the [Dateien] lines.
class TInstKopieren {
public:
    TInstKopieren(IInstMedium &Medium, IInstAnzeige &Anzeige) : FMedium(Medium), FAnzeige(Anzeige) {}

    QString Von;
    QString Nach;
    QStringList DateiListe;
    QObject *Owner = nullptr;

    void CopyExeute(TInstZiel InstZiel);

private:
    void entpacken(const TInfEintrag &E);

    IInstMedium &FMedium;
    IInstAnzeige &FAnzeige;
    TInstZiel FInstZiel = ZuHd;
};

class TInst {
public:
    // With the system's medium, registration and a silent display.
    TInst();

    bool Kopieren(const QString &Komponente);
    void LeseDateienAusInf(const QString &Komponente, QStringList &Liste);
    void LeseDateienAusInfSpez(const QString &Inf, QStringList &Liste);
    QString InfDateiSuchen(const QString &Komponente);
    void PlatzbedarfListe(const QString &Von, const QString &Nach, const QStringList &Liste,
                          int64_t &SizeNeed, int64_t &SizeGesamt, int64_t &SizeFree);
    bool KomponenteVerschieben(QObject *Owner, TInstZiel Ziel, const QString &Komponente);
    bool KomponenteAufFestplatte(QObject *Owner, const QString &Komponente)
    {
        return KomponenteVerschieben(Owner, ZuHd, Komponente);
    }
    TTextKomponenteDateiZustand PruefeDateienUeberall(const QString &Komponente);
    // The worse of two states.
    static TTextKomponenteDateiZustand
    SetzeTextKomponenteDateiZustand(TTextKomponenteDateiZustand Alt,
                                    TTextKomponenteDateiZustand Neu);
    void AlteTextausgabenLoeschen(QObject *Owner, const QString &Komponente);
    // "/KompText", "/KompLang" or "/KompProg".
    static QString QuellKompStammVerzeichnis(const QString &Komponente);
    QString QuellKompVerzeichnis(const QString &Komponente);
    // The folder the component is copied to.
    static QString ZielVerzeichnis(const QString &Komponente);

    bool VerlangeCD(QObject *Owner, int32_t Text, int hc, bool AlteCD);
    void RegistiereMistFuerTx();

    std::shared_ptr<IInstMedium> Medium;
    std::shared_ptr<IComServerRegistrierung> ComServer;
    std::shared_ptr<IInstAnzeige> Anzeige;
    // Supplied with the edition data: the editions of one text, newer before
    // older, each group ending with 0 and the table with -1; the product
    // handler's superfluous files; the language component of the hymnal
    // edition, which is never moved or removed.
    std::vector<int32_t> Vorgaengertabelle;
    TUeberfluessigeDateien UeberfluessigeDateien;
    QString GesangbuchSprachkomponente;

private:
    void AlteDateienLoeschen(QObject *Owner, const TBibDesc &Desc);
};

// Lives from program start to program end.
extern std::unique_ptr<TInst> GlobalInst;
