#pragma once
// The planner record: the one text of "|"-separated fields in which the
// planner dialogs hand a chosen date and occasion to the word processor.
// Fields are counted like ExtractWordL words, so a run of "|" is one
// separator and an empty field would shift the fields behind it; the
// service-book records therefore write an empty field as "-".
//
// Layouts (field: periodical / first service book / second service book):
//  1 date "dd.mm.yyyy" (+ time-of-day letter) / date / date
//  2 weekday abbreviation
//  3 reading year as shown / series "1".."6" / series "1".."8"
//  4 designation / occasion / occasion
//  5 passages ("+" between groups) / preaching text / preaching text
//  6 - / item field 7 / item field 7
//  7 - / item field 16 / item field 16
//  8 - / theme / "-"
//  9 - / "ZIv" / "RuR"
// 10 - / item field 21 / item field 21
// 11 - / form name or " " / first reading
// 12 - / - / second reading, then a final "|"
//
// A date field of a document holds a kind number, "|" and the record.

#include <QDate>
#include <QString>

#include <cstdint>

// Which planner wrote a record; chooses how a date field shows its fields.
enum TTerminTexttyp : uint8_t { tttKath = 0, tttZIv = 1, tttRuR = 2 };

inline constexpr QChar kTerminTrenner = u'|';
// Field 9 of the service-book records.
inline constexpr char16_t kTerminKennungZIv[] = u"ZIv";
inline constexpr char16_t kTerminKennungRuR[] = u"RuR";

// --- reading ----------------------------------------------------------------------

// Field Nr (from 1) of a record; empty when missing. Runs of "|" count as
// one separator.
QString TerminFeld(const QString &Termin, int Nr);
// The number of (non-empty) fields.
int TerminFeldAnzahl(const QString &Termin);
// The date of field 1 (its first ten characters "dd.mm.yyyy"); an invalid
// date when they are not one.
QDate TerminDatum(const QString &Termin);
// "dd.mm.yyyy" read by character positions; an invalid date otherwise.
QDate TerminDatumAusText(const QString &S);
// The planner that wrote the record, by field 9: "ZIv", "RuR", else the
// periodical.
TTerminTexttyp TerminTexttypAusTermin(const QString &Termin);

// The record field that a placeholder of a form takes ("[Variable-Thema]"
// gives 8); 0 for a text that is no such placeholder.
int TerminFeldFuerVariable(const QString &Platzhalter);

// --- date-field contents ---------------------------------------------------------

// Kind number "|" record.
QString DatumsfeldInhalt(int Art, const QString &Termin);
// The kind number: word 1 as an integer, 0 when it is not one.
int DatumsfeldArt(const QString &Inhalt);
// The content less its first word: the record.
QString DatumsfeldTermin(const QString &Inhalt);
// The content of a new date field of a form: kind 12 and an empty record
// whose field 9 names the edition the form was made for.
QString LeererDatumsfeldInhalt(const QString &Kuerzel);

// --- writing ----------------------------------------------------------------------

// "dd.mm.yyyy".
QString TerminDatumText(QDate Datum);
// "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"; empty for an invalid date.
QString TerminWochentag(QDate Datum);
// Every "||" becomes "|-|", until none is left.
QString TerminLueckenFuellen(const QString &Termin);

// The periodical's time-of-day letter of a designation: "N" for the holy
// night, "M" for the morning, else empty.
QString TerminTageszeit(const QString &Bezeichnung);
// The reading year as the periodical shows it: "Z" is "ABC", "z" is "ab".
QString LesejahrAnzeige(const QString &Lesejahr);

// The periodical's record. Bezeichnung is the item's designation
// unshortened, Stellen its passages with "+" between groups. Empty fields are
// left as they are.
QString TerminKathBauen(QDate Datum, const QString &Lesejahr, const QString &Bezeichnung,
                        const QString &Stellen);

// The first service book's record.
struct TTerminZivDaten {
    QDate Datum;
    int Reihe = 0; // 0 .. 5, written as 1 .. 6
    QString Anlass;
    QString Predigttext;
    QString Feld7;  // item field 7, or word 2 of the theme
    QString Feld16; // item field 16
    QString Thema;
    QString Feld21; // item field 21
    QString Form;   // form name, " " for none
};
QString TerminZivBauen(const TTerminZivDaten &D);

// The second service book's record.
struct TTerminRuRDaten {
    QDate Datum;
    int Reihe = 0; // 0 .. 7, written as 1 .. 8
    QString Anlass;
    QString Predigttext;
    QString Feld7;
    QString Feld16;
    QString Feld21;
    QString Lesung1;
    QString Lesung2;
};
QString TerminRuRBauen(const TTerminRuRDaten &D);

// The record with its empty fields left out, so that a reader that counts
// every "|" sees the fields as the planner counts them.
QString TerminOhneLeereFelder(const QString &Termin);
