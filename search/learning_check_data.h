#pragma once
// The learning check's data: the question file (an INI text ".lzk"), the
// results file "lzk.ini", the list of all questions and the current
// selection, which is filtered, shuffled and cut.

#include "core/vesk_ini.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

// One question: section and question number from 1; both 0 is the
// preliminary note. As one 16-bit value the section is the low byte.
struct TFrageID {
    uint8_t Abschnitt = 0;
    uint8_t Frage = 0;

    uint16_t AlsWort() const { return uint16_t(Abschnitt | (Frage << 8)); }
    static TFrageID AusWort(uint16_t W) { return {uint8_t(W & 0xFF), uint8_t(W >> 8)}; }
    bool operator==(const TFrageID &) const = default;
};
static_assert(sizeof(TFrageID) == 2);

class TFragenIdListe {
public:
    // The preliminary note for a position beyond the end.
    TFrageID GetItems(int Index) const;
    void SetItems(int Index, TFrageID Value);
    void Swap(int Index1, int Index2);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    void Add(TFrageID FrageID) { FItems.push_back(FrageID); }
    // Each position p from Index1 to Index2 in turn is swapped with
    // Index1 + a number drawn from 0 to Index2 - Index1.
    void Randomize(int Index1, int Index2, std::mt19937 &Zufall);
    // Cuts the list to its first Anzahl entries.
    void Kuerzen(int Anzahl);

private:
    std::vector<TFrageID> FItems;
};

// Task types of an entry.
enum TLzkTyp : int32_t {
    lzkVorbemerkung = 0,
    lzkEinfach = 1,
    lzkMehrfach = 2,
    lzkOrdnen = 3,
    lzkLueckentext = 4
};

class TLernzielkontrolleDaten {
public:
    TLernzielkontrolleDaten(const QString &ADateiDaten, const QString &ADateiErgebnisse);

    void LeseDaten();
    void Filtern(int Von, int Bis, int Max, bool L1, bool L2, bool L3, bool L4, bool Ungeloeste,
                 bool Mischen);
    void SetzeAbschnittD(int Von, int Bis, int Max, bool L1, bool L2, bool L3, bool L4,
                         bool Ungeloest, bool Mischen);
    void SetzeFrageD();
    // False with the error set when the results file could not be written.
    bool ErgebnisSpeichern(bool Richtig);
    bool ErgebnisLesen(TFrageID Frage);

    // The name of a section (from 1); empty for one the file does not hold.
    QString AbschnittName(int Abschnitt) const;

    int32_t AufrufAbschnitt = 0;
    int32_t AufrufFrage = 0;
    QString DateiDaten;
    QString DateiErgebnisse;
    QStringList AbschnittNamen;
    bool RichtigZaehlenErlaubt = false;
    int32_t AktuellerAbschnitt = 0;
    int32_t AktuelleFrage = 0;
    int32_t AnzahlFragenAusgewaehlt = 0;
    int32_t AnzahlFragenImAbschnitt = 0;
    int32_t AnzahlRichtig = 0;
    int32_t AnzahlVersuche = 0;
    QString FrageTitel;
    int32_t AktTyp = lzkVorbemerkung;
    QString AktFrage;
    QString AktAntwort;
    QStringList AktTyp4Liste;
    std::shared_ptr<IVeskIni> Daten;
    std::shared_ptr<IVeskIni> Ergebnisse;
    TFragenIdListe FragenAlle;
    TFragenIdListe FragenAuswahl;
    // The shuffle's source; tests seed it.
    std::mt19937 Zufall;

private:
    static QString frageSektion(TFrageID Id);
};

// The section and key names of the files.
QString LzkNummer3(int N);
QString LzkNummer2(int N);
