/*
 * Writes and reads the "|"-separated planner record and the date-field content that puts a kind
 * number before it. The builders join their values in field order and the readers find them again
 * by counting words, so a value's position is its only label. The two service-book builders pass
 * their text through TerminLueckenFuellen to hold those positions, and TerminTexttypAusTermin
 * tells the records apart by field 9.
 */
#include "wordproc/planner/planner_record.h"

#include "core/string_routines.h"

#include <array>

namespace {

constexpr QStringView kTrenner = u"|";

struct VariablenFeld {
    const char16_t *Name;
    int Feld;
};

// Two placeholders may share a field, as Anlass and Tag do. Fields 11 and 12 are the readings of a
// TerminRuRBauen record; TerminZivBauen puts the form name in 11.
constexpr std::array<VariablenFeld, 8> kVariablen{{
    {u"[Variable-Predigtreihe]", 3},
    {u"[Variable-Predigttext]", 5},
    {u"[Variable-Anlass]", 6},
    {u"[Variable-Tag]", 6},
    {u"[Variable-Kirchenjahr]", 7},
    {u"[Variable-Thema]", 8},
    {u"[Variable-Lesung1]", 11},
    {u"[Variable-Lesung2]", 12},
}};

QString zweistellig(int n) { return QString::number(n).rightJustified(2, u'0'); }

} // namespace

QString TerminFeld(const QString &Termin, int Nr) { return ExtractWordL(Nr, Termin, kTrenner); }

int TerminFeldAnzahl(const QString &Termin) { return WordCountL(Termin, kTrenner); }

QDate TerminDatumAusText(const QString &S)
{
    if (S.size() < 10 || S.at(2) != u'.' || S.at(5) != u'.')
        return {};
    bool okT = false, okM = false, okJ = false;
    const int tag = S.mid(0, 2).toInt(&okT);
    const int monat = S.mid(3, 2).toInt(&okM);
    const int jahr = S.mid(6, 4).toInt(&okJ);
    if (!okT || !okM || !okJ)
        return {};
    // Numbers that form no calendar day, such as "31.02.2025", pass the checks above and become an
    // invalid QDate here. Text after the tenth character is ignored, so "24.12.2025N" is read.
    return QDate(jahr, monat, tag);
}

QDate TerminDatum(const QString &Termin) { return TerminDatumAusText(TerminFeld(Termin, 1)); }

TTerminTexttyp TerminTexttypAusTermin(const QString &Termin)
{
    const QString kennung = TerminFeld(Termin, 9);
    if (kennung == QStringView(kTerminKennungZIv))
        return tttZIv;
    if (kennung == QStringView(kTerminKennungRuR))
        return tttRuR;
    return tttKath;
}

int TerminFeldFuerVariable(const QString &Platzhalter)
{
    for (const VariablenFeld &v : kVariablen)
        if (Platzhalter == QStringView(v.Name))
            return v.Feld;
    return 0;
}

QString DatumsfeldInhalt(int Art, const QString &Termin)
{
    return QString::number(Art) + kTerminTrenner + Termin;
}

int DatumsfeldArt(const QString &Inhalt) { return StrToIntTrim(ExtractWordL(1, Inhalt, kTrenner)); }

QString DatumsfeldTermin(const QString &Inhalt)
{
    int p = 0;
    if (!WordPositionL(2, Inhalt, kTrenner, p))
        return {};
    // p counts from 1 and mid from 0: in "12|01.01.2003" the second word starts at p = 4, so the
    // text from index 3 on is returned.
    return Inhalt.mid(p - 1);
}

QString LeererDatumsfeldInhalt(const QString &Kuerzel)
{
    // The seven "-" fill fields 2 to 8, which puts Kuerzel in field 9, where
    // TerminTexttypAusTermin looks.
    return QStringLiteral("12|01.01.2003|-|-|-|-|-|-|-|") + Kuerzel;
}

QString TerminDatumText(QDate Datum)
{
    if (!Datum.isValid())
        return {};
    return zweistellig(Datum.day()) + u'.' + zweistellig(Datum.month()) + u'.'
           + QString::number(Datum.year()).rightJustified(4, u'0');
}

QString TerminWochentag(QDate Datum)
{
    static constexpr std::array<const char16_t *, 7> kKuerzel{u"Mo", u"Di", u"Mi", u"Do",
                                                              u"Fr", u"Sa", u"So"};
    // An invalid date has day number 0 and would index before the table, whose first entry is
    // Monday, day 1.
    if (!Datum.isValid())
        return {};
    return QString::fromUtf16(kKuerzel[size_t(Datum.dayOfWeek() - 1)]);
}

QString TerminLueckenFuellen(const QString &Termin)
{
    // Only a gap between two bars is filled; an empty first or last field has one bar and stays
    // empty.
    QString r = Termin;
    // One pass leaves "|-||" from "|||"; the loop closes every gap.
    while (r.contains(u"||"))
        r.replace(QStringLiteral("||"), QStringLiteral("|-|"));
    return r;
}

QString TerminTageszeit(const QString &Bezeichnung)
{
    if (Bezeichnung.contains(u"In der Heiligen Nacht"))
        return QStringLiteral("N");
    if (Bezeichnung.contains(u"Am Morgen"))
        return QStringLiteral("M");
    return {};
}

QString LesejahrAnzeige(const QString &Lesejahr)
{
    if (Lesejahr == u"Z")
        return QStringLiteral("ABC");
    if (Lesejahr == u"z")
        return QStringLiteral("ab");
    return Lesejahr;
}

QString TerminKathBauen(QDate Datum, const QString &Lesejahr, const QString &Bezeichnung,
                        const QString &Stellen)
{
    // The letter follows the date without a bar, as in "24.12.2025N|Mi|", so it shifts no field
    // and TerminDatum still reads the date.
    return TerminDatumText(Datum) + TerminTageszeit(Bezeichnung) + kTerminTrenner
           + TerminWochentag(Datum) + kTerminTrenner + LesejahrAnzeige(Lesejahr) + kTerminTrenner
           + Bezeichnung + kTerminTrenner + Stellen;
}

QString TerminZivBauen(const TTerminZivDaten &D)
{
    // The order is the field numbering, with the kind mark ninth. Datum must be valid, or the
    // empty first field would move the others up by one.
    const QStringList felder{TerminDatumText(D.Datum),
                             TerminWochentag(D.Datum),
                             QString::number(D.Reihe + 1),
                             D.Anlass,
                             D.Predigttext,
                             D.Feld7,
                             D.Feld16,
                             D.Thema,
                             QString::fromUtf16(kTerminKennungZIv),
                             D.Feld21,
                             D.Form};
    return TerminLueckenFuellen(felder.join(kTerminTrenner));
}

QString TerminRuRBauen(const TTerminRuRDaten &D)
{
    const QStringList felder{TerminDatumText(D.Datum),
                             TerminWochentag(D.Datum),
                             QString::number(D.Reihe + 1),
                             D.Anlass,
                             D.Predigttext,
                             D.Feld7,
                             D.Feld16,
                             QString(), // no theme in this service book
                             QString::fromUtf16(kTerminKennungRuR),
                             D.Feld21,
                             D.Lesung1,
                             D.Lesung2,
                             QString()};
    // The empty last entry sets a bar behind Lesung2, so an empty reading is a gap too: with both
    // readings empty the closing "|||" becomes "|-|-|".
    return TerminLueckenFuellen(felder.join(kTerminTrenner));
}

QString TerminOhneLeereFelder(const QString &Termin)
{
    // Doubled bars and a final one go: "a||b|" becomes "a|b".
    QStringList felder = Termin.split(kTerminTrenner, Qt::SkipEmptyParts);
    return felder.join(kTerminTrenner);
}
