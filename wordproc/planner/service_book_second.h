#pragma once
// The decisions of the second service book's form choice: the reading
// series and the special periods of a date, which baptism and creed choices
// a service form allows, the readings of the chosen occasion and series, the
// list of form-part files of the service and the planner record. The dialog
// only copies between its controls and this object.

#include "wordproc/planner/service_book_calendar.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The service forms, in the order of the form list.
QStringList RuRFormen();
// The index of the first blessing in the form list, above which the list
// draws its separating line.
inline constexpr int kRuRErsteSegnung = 6;
QStringList RuRTaufen();
QStringList RuRBekenntnisse();

class TTerminRur {
public:
    // Kalender is the loaded work with Bible number 310, or nullptr when it
    // is not loaded; then there are no occasions and no readings.
    explicit TTerminRur(ServiceBookCalendar *Kalender);

    ServiceBookCalendar *TerminTxkpRur = nullptr;
    QDate Datum;
    QString Anlass;
    int IdxReihe = 0; // 0..5 "I".."VI", 6 "W" or "Wa", 7 "Wb"
    QString ReiheText;
    int IdxForm = 0;
    int IdxTaufe = 0;
    int IdxBekenntnis = 0;
    bool TaufeAuswahlMoeglich = true;
    bool BekenntnisAuswahlMoeglich = true;
    bool BekenntnisNachLesungMoeglich = true;
    bool BekenntnisEntfaelltMoeglich = true;
    bool SonderdatumK = false;
    bool SonderdatumO = false;
    bool SonderdatumP = false;
    bool isDatumSynchonisiert = true;
    QString Predigttext;
    QString Lesung1;
    QString Lesung2;
    QString FormulareTeile;
    QString Rueckgabe;
    QDate TerminWahl;
    bool VorlageAusgefuellt = false;
    bool NurDatum = false;
    QDate NurDatumTermin;

    // The occasion list: an empty entry, then the designations by order key.
    void FuelleAnlass(QStringList &Liste) const;
    // Anlass becomes the designation of the first item of Datum's day.
    void SynchronisiereDatumZuAnlass();
    // The date of Anlass in the year of Datum; invalid when it has none.
    QDate AnlassZuDatum();
    void DatumGeaendert();
    void SetzeEnabled();
    void SetzeLesungenUndId();
    void ErgebnisAlles();
    void SetzeAlles();
    static QDate NaechsterSonntag();
    void UebernehmenOK();

    // The part files as a list, in the order A, B, C, D.
    QStringList Teile() const;
};
