#pragma once
// The calendar work of a service book as its form choice reads it: the
// items of the work's date list (fields counted from 1, separated by "|"),
// the items that fall on a day of a year, and the church-year dates of a
// year. The window side puts a loaded calendar work behind it; the tests put
// a small table of their own.

#include <QDate>
#include <QString>
#include <QStringList>

// The dates of a calendar year that the choices depend on.
struct ServiceBookYearDates {
    QDate FirstAdvent;
    QDate Easter;
    QDate November16;
};

class ServiceBookCalendar {
public:
    virtual ~ServiceBookCalendar() = default;

    // Makes the first (Second false) or second item of the day current;
    // false when the day has no such item, the current item left as it is.
    virtual bool selectDayItem(QDate Day, bool Second) = 0;
    // Field Nr of the current item; empty when there is none.
    virtual QString field(int Nr) const = 0;
    // Makes the first item whose field Nr equals Value current; nothing
    // changes when none does.
    virtual void selectItemByField(int Nr, const QString &Value) = 0;
    // Field Nr of every item with an order key, in the order of the key.
    virtual QStringList fieldsByOrder(int Nr) const = 0;
    virtual ServiceBookYearDates yearDates(int Year) = 0;
};

// The designation of an item, the text the occasion lists show.
inline constexpr int kFeldBezeichnung = 6;

// The occasion lists: an empty entry, then the designations by order key.
QStringList AnlassListe(const ServiceBookCalendar &Kalender);
// The first item of the year of Im, day by day and on each day first then
// second, whose designation is Anlass; an invalid date when there is none or
// Anlass is empty. The item examined last stays current.
QDate AnlassDatumImJahr(ServiceBookCalendar &Kalender, QDate Im, const QString &Anlass);
// The church year of a date: its calendar year, one more from the first
// Sunday of Advent on.
int Kirchenjahr(ServiceBookCalendar &Kalender, QDate Datum);
// Heute when it is a Sunday, else the next Sunday.
QDate NaechsterSonntagAb(QDate Heute);
