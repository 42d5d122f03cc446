/*
 * Answers song-book queries from a list in memory. Position, number and text are converted into
 * one another by indexing or scanning songs, so a test fills that list first and its order fixes
 * the verses. Failed number lookups and steps past either end set an error through SetzeFehler.
 * The manager then hands such a prepared work to its caller.
 */
#pragma once
// A song-book work over an in-memory map of song number -> record text.
#include "songs/model/song_book_work.h"

#include "core/vocabulary/last_error.h"

#include <map>
#include <string>
#include <vector>

class FakeSongBook : public ILiedBuchText, public ILiedWerk {
public:
    // Songs in passage order; passage i is book 1, chapter 1, verse i + 1.
    std::vector<std::pair<std::string, std::string>> songs;
    bool hatKonkordanz = true;

    QByteArray HoleStelleInhaltEinzelA(const TStelle &St) override
    {
        // Verses count from 1, so verse 0 becomes -1 and yields an empty text without setting an
        // error.
        int i = St.V - 1;
        if (St.B != 1 || i < 0 || i >= int(songs.size()))
            return {};
        return QByteArray::fromStdString(songs[std::size_t(i)].second);
    }
    void FirstStelle(TStelle &St) override { St.Assign(1, 1, 1, 1); }
    void NextVers(TStelle &St) override
    {
        // With 3 songs, verse 3 is the last: it stays put and the error is set.
        if (St.V >= songs.size())
            SetzeFehler(feKeinWeiteres);
        else
            ++St.V;
    }
    void PrevVers(TStelle &St) override
    {
        if (St.V <= 1)
            SetzeFehler(feKeinWeiteres);
        else
            --St.V;
    }
    QString HoleKompname() const override { return QStringLiteral("LBXY"); }

    TStelle HoleStelleAnhandNr(const QByteArray &Nr) override
    {
        // Logged before the checks, so failed lookups are recorded too.
        gefragt.push_back(Nr.toStdString());
        if (!hatKonkordanz) {
            SetzeFehler(feKonNrUngueltig);
            return {};
        }
        for (std::size_t i = 0; i < songs.size(); ++i)
            if (songs[i].first == Nr.toStdString())
                return TStelle::Create(1, 1, 1, uint8_t(i + 1));
        SetzeFehler(feNichtDefiniert);
        return {};
    }
    QByteArray HoleLiednrFuerStelle(const QByteArray &VersText) override
    {
        // The text is the key, so of two songs with equal text the first one's number is returned.
        for (auto &s : songs)
            if (s.second == VersText.toStdString())
                return QByteArray::fromStdString(s.first);
        return {};
    }
    QByteArray HoleLiednrFuerIni(const QByteArray &VersText) override
    {
        return HoleLiednrFuerStelle(VersText);
    }
    QByteArray HoleLiedTitel(const QByteArray &VersText) override { return VersText.left(300); }
    void HoleNotenAusgabe(QString &Kompname, QString &Verzeichnis) override
    {
        Kompname = QStringLiteral("LBXYN");
        Verzeichnis = QStringLiteral("/tmp");
    }

    std::vector<std::string> gefragt;
};

// A work manager that hands out one prepared work (or none).
class FakeWerkMgr : public ILiedWerkMgr {
public:
    std::unique_ptr<ILiedBuchText> naechstes;
    int fehlerBeimErzeugen = 0;
    QString name, verzeichnis;
    std::unique_ptr<ILiedBuchText> CreateWerk(const QString &Name, const QString &Verzeichnis,
                                              int) override
    {
        name = Name;
        verzeichnis = Verzeichnis;
        if (fehlerBeimErzeugen)
            SetzeFehler(fehlerBeimErzeugen);
        // Ownership moves to the caller, so a second call gives null until naechstes is refilled.
        // The work goes out even when an error was set above.
        return std::move(naechstes);
    }
};
