/*
 * Splits and checks the answers of the learning check's task types. LzkAntwortZerlegen separates
 * the solution letters from the options, and the checks for single choice, multiple choice and
 * ordering turn those letters into 1-based option numbers through LzkOptionNummer. Gap texts are
 * cut into pieces by LueckentextZerlegen, whose gap pieces carry the solution that
 * LueckeVergleichen later compares with the input. The functions work on their arguments alone.
 */
#include "search/learning_check_tasks.h"

#include "core/string_routines.h"

// "a c|rot|blau|grün" gives the solution "ac" and three options. Blanks go only from the solution
// part; without "|" there are no options.
TLzkAntwort LzkAntwortZerlegen(const QString &AktAntwort)
{
    TLzkAntwort a;
    const qsizetype strich = AktAntwort.indexOf(u'|');
    a.Loesung = RemoveChars(strich < 0 ? AktAntwort : AktAntwort.left(strich), u" ");
    if (strich >= 0)
        a.Optionen = AktAntwort.mid(strich + 1).split(u'|');
    return a;
}

// "c" gives 3. Capitals and other characters give 0, which callers treat as no option.
int LzkOptionNummer(QChar Buchstabe)
{
    const char16_t c = Buchstabe.unicode();
    return c >= u'a' && c <= u'z' ? int(c - u'a') + 1 : 0;
}

// Only the first letter counts. Requiring a number above 0 stops an invalid letter from matching a
// choice of 0.
bool LzkEinfachRichtig(const QString &Loesung, int Gewaehlt)
{
    if (Loesung.isEmpty())
        return false;
    const int soll = LzkOptionNummer(Loesung.at(0));
    return soll > 0 && soll == Gewaehlt;
}

// Order and repetition of the letters don't matter: "ca" with three boxes expects the first and
// third. One tick too many is as wrong as one missing.
bool LzkMehrfachRichtig(const QString &Loesung, const QList<bool> &Angekreuzt)
{
    if (Loesung.isEmpty())
        return false;
    QList<bool> soll(Angekreuzt.size(), false);
    for (QChar c : Loesung) {
        const int n = LzkOptionNummer(c);
        // A letter that names no box can never be ticked.
        if (n < 1 || n > soll.size())
            return false;
        soll[n - 1] = true;
    }
    return soll == Angekreuzt;
}

// Compares texts, not positions, so two options with the same text are interchangeable. Rows
// beyond the number of letters are not checked.
bool LzkOrdnenRichtig(const QString &Loesung, const QStringList &Optionen,
                      const QStringList &Zeilen)
{
    if (Loesung.isEmpty())
        return false;
    for (qsizetype i = 0; i < Loesung.size(); ++i) {
        const int n = LzkOptionNummer(Loesung.at(i));
        if (n < 1 || n > Optionen.size() || i >= Zeilen.size()
            || Zeilen.at(i) != Optionen.at(n - 1))
            return false;
    }
    return true;
}

// Rows without a valid letter keep their present text.
QStringList LzkOrdnenLoesung(const QString &Loesung, const QStringList &Optionen,
                             const QStringList &Zeilen)
{
    QStringList r = Zeilen;
    for (qsizetype i = 0; i < Loesung.size() && i < r.size(); ++i) {
        const int n = LzkOptionNummer(Loesung.at(i));
        if (n >= 1 && n <= Optionen.size())
            r[i] = Optionen.at(n - 1);
    }
    return r;
}

// Cuts a line into words with their trailing blank and gaps without their braces: "Am {7}. Tag"
// becomes "Am ", gap "7", ". " and "Tag". Each pass moves p forward, which ends the loop.
QList<TLueckenStueck> LueckentextZerlegen(const QString &Zeile)
{
    QList<TLueckenStueck> stuecke;
    qsizetype p = 0;
    const qsizetype n = Zeile.size();
    while (p < n) {
        if (Zeile.at(p) == u'{') {
            qsizetype ende = Zeile.indexOf(u'}', p + 1);
            // A gap that is never closed runs to the end of the line.
            if (ende < 0)
                ende = n;
            const QString loesung = Zeile.mid(p + 1, ende - p - 1);
            if (loesung.isEmpty())
                break;
            stuecke.append({true, loesung});
            p = ende + 1;
            continue;
        }
        qsizetype q = p;
        while (q < n) {
            const QChar c = Zeile.at(q);
            if (c == u' ') {
                ++q;
                break;
            }
            if (c == u'.') {
                // A full stop ends a sentence only with a blank after it.
                if (q + 1 < n && Zeile.at(q + 1) == u' ')
                    q += 2;
                break;
            }
            if (c == u'{' || c == u'}')
                break;
            ++q;
        }
        if (q == p)
            q = p + 1; // a lone "." or "}" is a piece of its own
        stuecke.append({false, Zeile.mid(p, q - p)});
        p = q;
    }
    return stuecke;
}

// Solutions made only of digits and blanks get the narrow field, an empty one included.
int LueckenBreite(const QString &Loesung)
{
    for (QChar c : Loesung)
        if (!(c == u' ' || (c >= u'0' && c <= u'9')))
            return 80;
    return 30;
}

namespace {

// Ignores blanks, full stops and the case of A to Z: "1. Mose" becomes "1mose". Umlauts keep their
// case.
QString lueckenForm(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        if (c == u' ' || c == u'.')
            continue;
        r.append(c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c);
    }
    return r;
}

} // namespace

// "%" separates alternatives. In one with "§" the left part is the least that must be typed and
// the right part the full form: for "mt§matthäus" the input "Matth." passes, as it contains m and
// t in order and its letters occur in order in the full form.
bool LueckeVergleichen(const QString &Loesung, const QString &Eingabe)
{
    const QString eingabe = lueckenForm(Eingabe);
    for (const QString &alternative : lueckenForm(Loesung).split(u'%')) {
        const qsizetype para = alternative.indexOf(u'§');
        if (para >= 0) {
            const QString minimum = alternative.left(para);
            const QString voll = alternative.mid(para + 1);
            if (IsSubsequence(minimum, eingabe) && IsSubsequence(eingabe, voll))
                return true;
        } else if (alternative == eingabe) {
            return true;
        }
    }
    return false;
}

// Shows the first alternative only, in its full form: "mt§Matthäus%Mt" gives "Matthäus".
QString LueckeLoesungAnzeigen(const QString &Loesung)
{
    QString erste = Loesung.section(u'%', 0, 0);
    const qsizetype para = erste.indexOf(u'§');
    return para >= 0 ? erste.mid(para + 1) : erste;
}

QString LzkAbschlussMeldung(int Richtig, int Versuche)
{
    if (Versuche <= 0)
        return {};
    // Integer division rounds down, so 2 of 3 gives 66. The check above keeps the divisor from
    // being zero.
    return QStringLiteral("Sie haben ") + QString::number(Richtig * 100 / Versuche)
           + QStringLiteral(" Prozent der bearbeiteten Aufgaben vollständig richtig gelöst.");
}

QString LzkErgebnisText(int Richtig, int Versuche)
{
    return QStringLiteral("Richtig: ") + QString::number(Richtig) + QStringLiteral(" von ")
           + QString::number(Versuche);
}
