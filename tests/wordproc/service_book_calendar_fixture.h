#pragma once
// A date list of a few items on given days, with the church-year dates of
// the real calendar, for the service books' choices.

#include "textmodules/church_calendar.h"
#include "wordproc/planner/service_book_calendar.h"

#include <QStringList>

#include <map>
#include <utility>

namespace service_book_test {

inline QDate ausTDateTime(TDateTime d)
{
    return d == 0 ? QDate() : QDate(1899, 12, 30).addDays(qint64(d));
}

class Kalender : public ServiceBookCalendar {
public:
    // Fields from 1; missing ones are empty.
    int item(const std::map<int, QString> &Felder)
    {
        QStringList z(40);
        for (const auto &[n, w] : Felder)
            z[n - 1] = w;
        Zeilen << z.join(u'|');
        return int(Zeilen.size()) - 1;
    }
    // The day's first item and, where it has one, its second.
    void amTag(QDate Tag, int Erst, int Zweit = -1) { Tage[Tag] = {Erst, Zweit}; }

    bool selectDayItem(QDate Day, bool Second) override
    {
        const auto it = Tage.find(Day);
        if (it == Tage.end())
            return false;
        const int i = Second ? it->second.second : it->second.first;
        if (i < 0)
            return false;
        Akt = Zeilen[i];
        return true;
    }
    QString field(int Nr) const override { return Akt.section(u'|', Nr - 1, Nr - 1); }
    void selectItemByField(int Nr, const QString &Value) override
    {
        for (const QString &z : Zeilen)
            if (z.section(u'|', Nr - 1, Nr - 1) == Value) {
                Akt = z;
                return;
            }
    }
    QStringList fieldsByOrder(int Nr) const override
    {
        QStringList r;
        for (const QString &z : Zeilen)
            r << z.section(u'|', Nr - 1, Nr - 1);
        return r;
    }
    ServiceBookYearDates yearDates(int Year) override
    {
        FeiertageImJahrBerechnen(uint16_t(Year), nullptr);
        return {ausTDateTime(GlobalFesttagsDaten.Datum1Advent),
                ausTDateTime(GlobalFesttagsDaten.DatumOstern), QDate(Year, 11, 16)};
    }

    QStringList Zeilen;
    std::map<QDate, std::pair<int, int>> Tage;
    QString Akt;
};

} // namespace service_book_test
