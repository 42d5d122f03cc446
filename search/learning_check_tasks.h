#pragma once
// Judging the four kinds of learning-check tasks, apart from the dialog that
// shows them: the answer line, gap texts and their solutions, the score.

#include <QList>
#include <QString>
#include <QStringList>

// The answer line of types 1 to 3: the solution letters (blanks removed)
// before the first "|", the options after it, as stored (empty ones kept,
// so that option n is the n-th field).
struct TLzkAntwort {
    QString Loesung;
    QStringList Optionen;
};
TLzkAntwort LzkAntwortZerlegen(const QString &AktAntwort);

// The option a solution letter names, from 1 ("a"); 0 for any other character.
int LzkOptionNummer(QChar Buchstabe);

// Type 1: right when the chosen button (from 1, 0 for none) is the one the
// first letter names.
bool LzkEinfachRichtig(const QString &Loesung, int Gewaehlt);
// Type 2: right when exactly the boxes the letters name are ticked (Angekreuzt
// holds one entry per box, box 1 first).
bool LzkMehrfachRichtig(const QString &Loesung, const QList<bool> &Angekreuzt);
// Type 3: right when row i holds the option letter i names, for every letter.
bool LzkOrdnenRichtig(const QString &Loesung, const QStringList &Optionen,
                      const QStringList &Zeilen);
// Type 3 solved: the rows in the order the letters give; rows no letter
// reaches stay as they are.
QStringList LzkOrdnenLoesung(const QString &Loesung, const QStringList &Optionen,
                             const QStringList &Zeilen);

// One piece of a gap-text line: a word (with its closing blank or ". ") or a
// gap with its solution.
struct TLueckenStueck {
    bool Luecke = false;
    QString Text;
};
// The pieces of one line; an empty gap solution ends the line.
QList<TLueckenStueck> LueckentextZerlegen(const QString &Zeile);
// The width of a gap's edit: 30 for a solution of digits and blanks only, else 80.
int LueckenBreite(const QString &Loesung);
// Whether an entry fits a gap solution: alternatives separated by "%", each
// either a text to equal or "minimum§full form" for every abbreviation
// between the two; case (A to Z), blanks and full stops do not count.
bool LueckeVergleichen(const QString &Loesung, const QString &Eingabe);
// What a gap shows as its solution: the first alternative, of it only the
// part after "§".
QString LueckeLoesungAnzeigen(const QString &Loesung);

// The closing message after Versuche answers; empty when none was given.
QString LzkAbschlussMeldung(int Richtig, int Versuche);
// The result label.
QString LzkErgebnisText(int Richtig, int Versuche);
