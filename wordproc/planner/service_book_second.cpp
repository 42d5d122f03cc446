/*
 * Works out the parts, readings and planner record of the second service book from a date, an
 * occasion and four list indexes. SetzeAlles gives the order: SetzeEnabled first forces baptism
 * and creed to values the form allows, then the readings are taken, then the part files are
 * listed. The readings come from the calendar's current item, so SynchronisiereDatumZuAnlass or
 * AnlassZuDatum has to select it beforehand. DatumGeaendert supplies the series and the special
 * periods on which readings and parts depend.
 */
#include "wordproc/planner/service_book_second.h"

#include "wordproc/planner/planner_record.h"

// The position is IdxForm, which SetzeEnabled and Teile test by number. A new or moved entry needs
// changes in both.
QStringList RuRFormen()
{
    return {QStringLiteral("Predigtgottesdienst"),
            QStringLiteral("Abendmahlsgottesdienst (Oberdeutsche Form)"),
            QStringLiteral("Abendmahlsgottesdienst (Form der Messe)"),
            QStringLiteral("Kurze Feier des Abendmahls (Oberdeutsche Form)"),
            QStringLiteral("Kurze Feier des Abendmahls (Form der Messe)"),
            QStringLiteral("Kurze Feier des Abendmahls im Anschluss an einen Predigtgottesdienst"),
            QStringLiteral("Krankensegnung"),
            QStringLiteral("Kindersegnung"),
            QStringLiteral("Friedensgebet"),
            QStringLiteral("Osternacht (erste Form)"),
            QStringLiteral("Osternacht (zweite Form)"),
            QStringLiteral("Agape")};
}

QStringList RuRTaufen()
{
    return {QStringLiteral("ohne Taufe"), QStringLiteral("Taufe vor der Predigt"),
            QStringLiteral("Taufe nach der Predigt")};
}

QStringList RuRBekenntnisse()
{
    return {QStringLiteral("nach der Schriftlesung"), QStringLiteral("nach der Predigt"),
            QStringLiteral("entfällt bzw. Teil der Taufliturgie")};
}

TTerminRur::TTerminRur(ServiceBookCalendar *Kalender) : TerminTxkpRur(Kalender)
{
    FormulareTeile.clear();
    SetzeEnabled();
    // With all indexes at 0 the list starts as "PG-A.txt;PG-B2-oT-GnS.txt;PG-D.txt;". Readings are
    // not fetched yet.
    ErgebnisAlles();
}

void TTerminRur::FuelleAnlass(QStringList &Liste) const
{
    Liste = TerminTxkpRur ? AnlassListe(*TerminTxkpRur) : QStringList{QString()};
}

void TTerminRur::SynchronisiereDatumZuAnlass()
{
    if (!TerminTxkpRur)
        return;
    // Also makes that item the calendar's current one, from which SetzeLesungenUndId reads. A day
    // without an item empties the occasion.
    Anlass = TerminTxkpRur->selectDayItem(Datum, false) ? TerminTxkpRur->field(kFeldBezeichnung)
                                                        : QString();
}

// Datum itself is left alone; a caller that wants to move it has to take over the returned date.
// The other effect is that the calendar stands on the occasion.
QDate TTerminRur::AnlassZuDatum()
{
    if (!TerminTxkpRur)
        return {};
    const QDate d = AnlassDatumImJahr(*TerminTxkpRur, Datum, Anlass);
    // An occasion that does not fall in this year still brings its own
    // readings, not those of the last day looked at.
    if (!d.isValid() && !Anlass.isEmpty())
        TerminTxkpRur->selectItemByField(kFeldBezeichnung, Anlass);
    return d;
}

// Derives series, series list and special periods from the date. Occasion and readings are not
// touched, so they have to be renewed separately.
void TTerminRur::DatumGeaendert()
{
    if (!Datum.isValid() || !TerminTxkpRur)
        return;
    const ServiceBookYearDates t = TerminTxkpRur->yearDates(Datum.year());
    const QDate &A = t.FirstAdvent, &E = t.Easter, &Z = t.November16;
    // The church year starts on the first Sunday of Advent, so from that day on the next year's
    // number counts. On 1 December 2024, the first Advent, it is 2025 and the index 2026 % 6 = 4,
    // series "V".
    const int kirchenjahr = A.isValid() && Datum >= A ? Datum.year() + 1 : Datum.year();
    int reihe = (kirchenjahr + 1) % 6;
    const QDate gruendonnerstag = E.addDays(-3);
    // From Palm Sunday to the Saturday before Easter, both included.
    SonderdatumK = E.addDays(-7) <= Datum && Datum <= E.addDays(-1);
    // From five weeks before Easter to Easter Monday, without Maundy Thursday. With Easter on 31
    // March 2024 that is 25 February to 1 April.
    SonderdatumO = E.addDays(-35) <= Datum && Datum <= E.addDays(1) && Datum != gruendonnerstag;
    SonderdatumP = (A.addDays(7) <= Datum && Datum <= A.addDays(21))
                   || (E.addDays(-42) <= Datum && Datum < E && Datum != gruendonnerstag)
                   || Datum == Z;
    QStringList reihen{QStringLiteral("I"),  QStringLiteral("II"), QStringLiteral("III"),
                       QStringLiteral("IV"), QStringLiteral("V"),  QStringLiteral("VI")};
    // The list has eight entries in this period and seven outside it, so index 6 means "Wa" or "W"
    // and index 7 exists only here.
    if (SonderdatumO)
        reihen << QStringLiteral("Wa") << QStringLiteral("Wb");
    else
        reihen << QStringLiteral("W");
    ReiheText = reihen.join(u'\n');
    // Within the period the two extra series replace the normal one every seven years: 2007, 2014
    // and 2021 give "Wa", while 2010, 2017 and 2024 give "Wb".
    if (SonderdatumO && (Datum.year() - 2007) % 7 == 0)
        reihe = 6;
    if (SonderdatumO && (Datum.year() - 2010) % 7 == 0)
        reihe = 7;
    IdxReihe = reihe;
}

// Later blocks override earlier ones, so their order is part of the rules. Besides the flags it
// corrects IdxTaufe and IdxBekenntnis, which is why it runs before Teile.
void TTerminRur::SetzeEnabled()
{
    TaufeAuswahlMoeglich = true;
    if (IdxForm == 1) {
        BekenntnisAuswahlMoeglich = true;
        BekenntnisNachLesungMoeglich = true;
        BekenntnisEntfaelltMoeglich = false;
        // The creed cannot be dropped in this form, so a selection of 2 falls back to 0. With a
        // baptism the block further down sets it to 2 again, since the creed is then part of that
        // liturgy.
        if (IdxBekenntnis == 2)
            IdxBekenntnis = 0;
    } else if (IdxForm == 2) {
        BekenntnisAuswahlMoeglich = false;
        // The creed is not a free choice here: with a baptism it is 2, otherwise it follows the
        // sermon (1).
        IdxBekenntnis = IdxTaufe != 0 ? 2 : 1;
    } else {
        BekenntnisAuswahlMoeglich = IdxTaufe == 0 && IdxForm <= 2;
        BekenntnisNachLesungMoeglich = BekenntnisAuswahlMoeglich;
        BekenntnisEntfaelltMoeglich = true;
    }
    if (IdxTaufe != 0) {
        BekenntnisAuswahlMoeglich = false;
        IdxBekenntnis = 2;
    }
    // These forms have neither a baptism nor a creed choice, so both indexes are forced, even if a
    // baptism was selected before.
    if (IdxForm >= 3 && IdxForm <= 11) {
        BekenntnisAuswahlMoeglich = false;
        IdxBekenntnis = 2;
        TaufeAuswahlMoeglich = false;
        IdxTaufe = 0;
    }
}

void TTerminRur::SetzeLesungenUndId()
{
    if (!TerminTxkpRur)
        return;
    const ServiceBookCalendar &k = *TerminTxkpRur;
    // The sermon texts lie in fields 10 to 15 and the readings in pairs from 25 on. Index 2 reads
    // fields 12, 29 and 30.
    if (IdxReihe >= 0 && IdxReihe <= 5) {
        Predigttext = k.field(10 + IdxReihe);
        Lesung1 = k.field(25 + 2 * IdxReihe);
        Lesung2 = k.field(26 + 2 * IdxReihe);
    } else if (IdxReihe == 6 && SonderdatumO) {
        // Index 6 is "Wa" in the special period and "W" outside it, so DatumGeaendert must have
        // set SonderdatumO for the same date.
        Predigttext = k.field(23);
        Lesung1 = k.field(39);
        // "Wa" and "Wb" have a single reading; clearing removes the second one of the series shown
        // before.
        Lesung2.clear();
    } else if (IdxReihe == 6) {
        Predigttext = k.field(22);
        Lesung1 = k.field(37);
        Lesung2 = k.field(38);
    } else if (IdxReihe == 7) {
        Predigttext = k.field(24);
        Lesung1 = k.field(40);
        Lesung2.clear();
    }
}

QStringList TTerminRur::Teile() const
{
    const bool K = SonderdatumK, P = SonderdatumP;
    // Part B of the preaching service and of the Upper German communion.
    auto teilB = [this](const QString &Vor) -> QString {
        // A baptism decides part B before the creed is looked at. For "Ao" and baptism 2 the
        // result is "Ao-B3-mTnP".
        if (IdxTaufe == 1)
            return Vor + QStringLiteral("-B4-mTvP");
        if (IdxTaufe == 2)
            return Vor + QStringLiteral("-B3-mTnP");
        switch (IdxBekenntnis) {
        case 0:
            return Vor + QStringLiteral("-B2-oT-GnS");
        case 1:
            return Vor + QStringLiteral("-B1-oT-GnP");
        case 2:
            // Only the preaching service has a part without creed. For "Ao" the part is empty and
            // drops out of the list.
            return Vor == u"PG" ? QStringLiteral("PG-B5-oT-oG") : QString();
        default:
            return {};
        }
    };
    QString a, b, c, d;
    switch (IdxForm) {
    case 0:
        a = K ? QStringLiteral("PG-A-K") : QStringLiteral("PG-A");
        b = teilB(QStringLiteral("PG"));
        d = QStringLiteral("PG-D");
        break;
    case 1:
        a = K ? QStringLiteral("Ao-A-K") : QStringLiteral("Ao-A");
        b = teilB(QStringLiteral("Ao"));
        c = QStringLiteral("Ao-C");
        d = QStringLiteral("Ao-D");
        break;
    case 2:
        // K is tested first because its days, apart from Maundy Thursday, also lie in period P;
        // the other way round they would get "AM-A-P".
        a = K ? QStringLiteral("AM-A-K") : P ? QStringLiteral("AM-A-P") : QStringLiteral("AM-A");
        // The creed plays no role here, as SetzeEnabled fixes it for this form.
        b = IdxTaufe == 1   ? QStringLiteral("AM-B3-mTvP")
            : IdxTaufe == 2 ? QStringLiteral("AM-B2-mTnP")
                            : QStringLiteral("AM-B1-oT");
        c = QStringLiteral("AM-C");
        d = QStringLiteral("AM-D");
        break;
    case 3:
        a = QStringLiteral("Ao-kurz");
        break;
    case 4:
        a = P ? QStringLiteral("AM-kurz-P") : QStringLiteral("AM-kurz");
        break;
    case 5:
        a = QStringLiteral("PG-mA");
        break;
    case 6:
        a = QStringLiteral("Krankensegnung");
        break;
    case 7:
        a = QStringLiteral("Kindersegnung");
        break;
    case 8:
        a = QStringLiteral("Friedensgebet");
        break;
    case 9:
        a = QStringLiteral("Osternacht1-A-M1");
        b = QStringLiteral("Osternacht1-B");
        d = QStringLiteral("Osternacht-D-PG");
        break;
    case 10:
        a = QStringLiteral("Osternacht2-A");
        b = QStringLiteral("Osternacht2-B-M1");
        d = QStringLiteral("Osternacht-D-PG");
        break;
    case 11:
        a = QStringLiteral("Agape");
        break;
    default:
        break;
    }
    QStringList r;
    // Parts a form does not have stayed empty and are skipped, so the short forms give a list of
    // one.
    for (const QString &t : {a, b, c, d})
        if (!t.isEmpty())
            r << t;
    return r;
}

void TTerminRur::ErgebnisAlles()
{
    FormulareTeile.clear();
    // Each name ends with a semicolon, the last one included: form 3 gives "Ao-kurz.txt;".
    for (const QString &t : Teile())
        FormulareTeile += t + QStringLiteral(".txt;");
}

void TTerminRur::SetzeAlles()
{
    SetzeEnabled();
    SetzeLesungenUndId();
    ErgebnisAlles();
}

QDate TTerminRur::NaechsterSonntag() { return NaechsterSonntagAb(QDate::currentDate()); }

void TTerminRur::UebernehmenOK()
{
    TerminWahl = Datum;
    TTerminRuRDaten d;
    d.Datum = Datum;
    d.Reihe = IdxReihe;
    d.Anlass = Anlass;
    d.Predigttext = Predigttext;
    // Without an occasion no item is taken: an empty designation would pick
    // a heading line of the date list.
    if (TerminTxkpRur && !Anlass.isEmpty()) {
        // Reads the remaining fields from the occasion's own item, wherever the calendar stood.
        // The sermon text and readings are those SetzeLesungenUndId stored earlier.
        TerminTxkpRur->selectItemByField(kFeldBezeichnung, Anlass);
        d.Feld7 = TerminTxkpRur->field(7);
        d.Feld16 = TerminTxkpRur->field(16);
        d.Feld21 = TerminTxkpRur->field(21);
    }
    d.Lesung1 = Lesung1;
    d.Lesung2 = Lesung2;
    Rueckgabe = TerminRuRBauen(d);
}
