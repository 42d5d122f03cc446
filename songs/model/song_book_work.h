#pragma once
// What the song code uses of a song-book work: its text side (the verse
// text of a passage and moves between passages) and its song-book side.
// The song-book adapters implement both; the song code reaches a work only
// through these interfaces, and the work manager hands it out by name.
#include "core/vocabulary/verse_address.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The text-work operations the song reader needs.
class ILiedBuchText {
public:
    virtual ~ILiedBuchText() = default;
    QString DebugString;

    // The 8-bit text of a passage (for a song book: the song's records).
    virtual QByteArray HoleStelleInhaltEinzelA(const TStelle &St) = 0;
    // Moves; they set the last error when there is no such place.
    virtual void FirstStelle(TStelle &St) = 0;
    virtual void NextVers(TStelle &St) = 0;
    virtual void PrevVers(TStelle &St) = 0;
    virtual QString HoleKompname() const = 0;
};

// The song-book contract. The defaults are the behaviour of the base
// song-book work; editions override what they adapt.
class ILiedWerk {
public:
    virtual ~ILiedWerk() = default;

    // The work's normal form of a song number: the first blank removed and a
    // non-empty number lower-cased.
    virtual QByteArray AngabeAnpassen(const QByteArray &Nr);
    // The passage of a song number (last error 2 without a concordance).
    virtual TStelle HoleStelleAnhandNr(const QByteArray &Nr) = 0;
    virtual QByteArray HoleLiednrFuerStelle(const QByteArray &VersText) = 0;
    virtual QByteArray HoleLiednrFuerDruck(const QByteArray &VersText) { return {}; }
    virtual QByteArray HoleLiednrFuerIni(const QByteArray &VersText) = 0;
    virtual QByteArray HoleLiedTitel(const QByteArray &VersText) = 0;
    virtual QByteArray HoleCopyright(const QByteArray &VersText, const TStelle &St) { return {}; }
    virtual void HoleNotenAusgabe(QString &Kompname, QString &Verzeichnis) = 0;
    virtual QString GetScoreFileExtension() { return QStringLiteral("cap"); }
    virtual QString GetAudioFileExtension() { return QStringLiteral("mid"); }
    virtual QByteArray TonartAnpassen(const QByteArray &Tonart) { return Tonart; }
    virtual bool HoleMehrSilbenProBalken() { return false; }
    virtual bool HoleAkkModeFuerB() { return false; }
    virtual void WiederholungsschemaAnpassen(QByteArray &Text) {}
    virtual void TaktstrichtypAnpassen(QByteArray &Text) {}
    virtual void StrophenTextAnpassenInNoten(const QByteArray &SystemSchema, QByteArray &Text) {}
    virtual void StrophenTextAnpassenNachNoten(QByteArray &Text) {}
};

// The work manager as the song code sees it: creates a work by component
// name from a folder (flag 0: read only). A song-book work also implements
// ILiedWerk.
class ILiedWerkMgr {
public:
    virtual ~ILiedWerkMgr() = default;
    virtual std::unique_ptr<ILiedBuchText> CreateWerk(const QString &Name,
                                                      const QString &Verzeichnis, int RW) = 0;
};

// Installed by the program with the Bible handler; none until then.
extern ILiedWerkMgr *GlobalLiedWerkMgr;
