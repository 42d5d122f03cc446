/*
 * Answers date and occasion questions from the calendar it is handed; AnlassDatumImJahr moves that
 * calendar's current item as it searches.
 */
#include "wordproc/planner/service_book_calendar.h"

QStringList AnlassListe(const ServiceBookCalendar &Kalender)
{
    QStringList r{QString()};
    r += Kalender.fieldsByOrder(kFeldBezeichnung);
    return r;
}

QDate AnlassDatumImJahr(ServiceBookCalendar &Kalender, QDate Im, const QString &Anlass)
{
    if (Anlass.isEmpty() || !Im.isValid())
        return {};
    const QDate ende(Im.year(), 12, 31);
    for (QDate d(Im.year(), 1, 1); d <= ende; d = d.addDays(1))
        for (const bool zweites : {false, true})
            if (Kalender.selectDayItem(d, zweites) && Kalender.field(kFeldBezeichnung) == Anlass)
                return d;
    return {};
}

int Kirchenjahr(ServiceBookCalendar &Kalender, QDate Datum)
{
    const ServiceBookYearDates j = Kalender.yearDates(Datum.year());
    // Without a valid first Advent the calendar year stands.
    return j.FirstAdvent.isValid() && Datum >= j.FirstAdvent ? Datum.year() + 1 : Datum.year();
}

// Saturday is day 6 and gives 1 day to add; Sunday is 7 and gives 0.
QDate NaechsterSonntagAb(QDate Heute) { return Heute.addDays((7 - Heute.dayOfWeek()) % 7); }
