#pragma once
// The church-year calendar: date helpers, Easter and the movable and fixed
// dates of a year with a table of the year's marked days, the occasion list
// of a calendar module and TTerminTxkp, the base of every calendar-type work,
// which finds out which occasion falls on which day of a year.
//
// Dates are TDateTime values (days since 30 December 1899); the calendar
// accepts the years 1600 to 3999.

#include "textengine/works/extended_works.h"

#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

using TDateTime = double;

// --- date helpers ------------------------------------------------------------------------

inline constexpr int32_t kKalenderErstesJahr = 1600;
inline constexpr int32_t kKalenderLetztesJahr = 3999;

// Divisible by 4, not by 4000, and not by 100 unless by 400.
bool IstSchaltjahr(int32_t Jahr);
// A two-digit year resolved against the pivot year; others unchanged.
int32_t JahrAufloesen(int32_t Jahr, int32_t Pivot);
// Days of a month; 0 for a year outside 1600..3999 or a month outside 1..12.
int TageImMonat(int Monat, int32_t Jahr, int32_t Pivot);
// 1 for 1 January; 0 when the date cannot be split.
int TagImJahr(TDateTime Datum);
void TageAddieren(TDateTime &Datum, int Anzahl);
// Count of at most 12 in size; the day is cut to the target month's length.
void MonateAddieren(TDateTime &Datum, int Anzahl);
void JahreAddieren(TDateTime &Datum, int Anzahl);

// The date of a year, month and day; 0 when it cannot be formed.
TDateTime KalenderDatum(int Jahr, int Monat, int Tag);
// Year, month and day of a date; false when it lies outside years 1..9999.
bool DatumAufloesen(TDateTime Datum, int &Jahr, int &Monat, int &Tag);
std::chrono::sys_days AlsSysDays(TDateTime Datum);
TDateTime AusSysDays(std::chrono::sys_days Tage);
// 1 = Sunday ... 7 = Saturday.
int WochentagNr(TDateTime Datum);

// Easter Sunday of the Gregorian calendar; 0 when it cannot be formed.
TDateTime Ostersonntag(uint16_t Jahr);

// By day of week (1 = Sunday).
extern const char *const Wochentagskuerzel[7];
QString WochentagskuerzelZu(TDateTime Datum);

// --- the dates of a year --------------------------------------------------------------------

struct TFesttagsDaten {
    TDateTime Datum1Advent = 0;
    TDateTime DatumOstern = 0;
    TDateTime Datum16November = 0;
    TDateTime DatumWeihnacht = 0;
    TDateTime DatumWeihnacht1S = 0;
    TDateTime DatumWeihnacht2S = 0;
    TDateTime DatumJahreskreis = 0;
    TDateTime DatumMichaelis1S = 0;
};
// The dates of the year given last to FeiertageImJahrBerechnen.
extern TFesttagsDaten GlobalFesttagsDaten;

// One byte per day of the year: 0 an ordinary day, else the code of a marked
// day. Element 0 is 1 January.
using TFeiertage = std::array<uint8_t, 366>;
using PFeiertage = TFeiertage *;

// Fills GlobalFesttagsDaten for the year (unless it holds that year already)
// and, when given, the day table.
void FeiertageImJahrBerechnen(uint16_t Jahr, PFeiertage Tage);

// --- the occasion list ---------------------------------------------------------------------------

class TTerminliste {
public:
    void SetItem(int Index);
    QString HoleFeld(int Nr) const;
    QChar AktLeseJahr() const { return ersterBuchstabe(1); }
    QChar AktPrio() const { return ersterBuchstabe(3); }
    QChar AktVorlage() const { return ersterBuchstabe(4); }
    QString AktDatum() const { return HoleFeld(2); }
    void HoleGvDaten(int Index, QString &ValVorlage, QString &ValLj, QString &ValBib,
                     QString &ValBez);
    // Field Nr of every line with an order key, sorted by the key as text
    // (ignoring case).
    void HoleListeSortiertNachOrdnung(QStringList &SL, int Nr) const;
    void SetItemAnhandFeld(int Nr, const QString &Inhalt);
    static QString ItemBauen(const QString &Lj, const QString &Da, const QString &Pr,
                             const QString &Vorlage, const QString &Bi, const QString &An,
                             const QString &Krz, const QString &Idn, const QString &Orz,
                             const QString &Pk1, const QString &Pk2, const QString &Pk3,
                             const QString &Pk4, const QString &Pk5, const QString &Pk6,
                             const QString &KjB);
    static QString ItemBauenS(const QString &S);

    int Count() const { return int(Zeilen.size()); }
    // The lines of an occasion file: ANSI unless it starts with a byte-order
    // mark.
    void LadeAusDaten(const QByteArray &Daten);

    QStringList Zeilen;
    QString AktItem;

private:
    QChar ersterBuchstabe(int Nr) const;
};

// --- the year table --------------------------------------------------------------------------------

enum class TAnlassAmTag : uint8_t { erst, zweit };

struct TAnlass {
    uint8_t Art = 0; // 1 = occupied
    uint8_t Prio = 0;
    uint16_t Index = 0; // line of the occasion list, from 0
    uint16_t Tag = 0;   // day of the year
};

struct TTagesEintrag {
    std::array<TAnlass, 2> Anlass{}; // by TAnlassAmTag
    TAnlass &operator[](TAnlassAmTag A) { return Anlass[size_t(A)]; }
    const TAnlass &operator[](TAnlassAmTag A) const { return Anlass[size_t(A)]; }
};

struct TFeiertageJahresFeld {
    int32_t Jahr = 0;
    bool LRU = false;
    PFeiertage Feiertage = nullptr;         // owned by the work
    std::array<TTagesEintrag, 372> Liste{}; // index = day of year - 1
    TDateTime Datum1Advent = 0;
    TDateTime DatumOstern = 0;
    TDateTime DatumWeihnacht = 0;
    TDateTime DatumWeihnacht1S = 0;
    TDateTime DatumWeihnacht2S = 0;
    TDateTime DatumJahreskreis = 0;
    TDateTime DatumFasten = 0;
    TDateTime DatumPfingsten = 0;
    TDateTime DatumMichaelis1S = 0;
    uint32_t TageJahreskreisVorOstern = 0;
    uint32_t TageJahreskreisVorAdvent = 0;
    uint32_t TageJahreskreisMitOsterzyklus = 0;
};
using PFeiertageJahresFeld = TFeiertageJahresFeld *;

// --- the calendar work ---------------------------------------------------------------------------------

class TTerminTxkp : public TExtBibel {
public:
    TTerminTxkp();
    ~TTerminTxkp() override;

    // Loads the occasion file (component name + "_Termine.txt") through the
    // module-file loader, then revises it.
    void TerminListeHolenUndUeberarbeiten();
    // The year table of AJahr, computed when it is not one of the two kept.
    PFeiertageJahresFeld HoleFeiertagfeld(int32_t AJahr);
    void FeiertagfeldBerechnen(TFeiertageJahresFeld &FeiertageJahresFeld);
    // The date of the current occasion in the table's year; 0 when none.
    TDateTime DatumAusRohliste(const TFeiertageJahresFeld &FeiertageJahresFeld);
    QChar LesejahrGross(TDateTime Datum);
    QChar LesejahrKlein(TDateTime Datum);

    // Revises the occasion list after loading; nothing here.
    virtual void EingabeListeUeberarbeiten() {}

    TTerminliste Terminliste;
    std::array<TFeiertageJahresFeld, 2> AFeiertageJahresFeld;

private:
    int32_t kirchenjahr(TDateTime Datum);
    std::array<std::unique_ptr<TFeiertage>, 2> FTage;
};
