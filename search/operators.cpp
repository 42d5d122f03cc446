/*
 * Holds the table of operator buttons and the routine that writes an operator into a search
 * field's text. The Code of a table row is the value OperatorText switches on, so a new button
 * needs both a row and a case. The new text is built from a copy of the old one and stored only at
 * the end, so an unknown code adds nothing.
 */
#include "search/operators.h"

// The rows stand in button order, so the codes do not ascend and cannot serve as an index. Code
// 107 has no row, though OperatorText handles it.
const std::array<TOperatorKommando, 10> kOperatorKommandos = {{
    {100, u"Ode&r ;", u"Operator für ODER-Verknüpfung einfügen",
     u"Stellen, die mindestens einen der beiden Begriffe enthalten »;«"},
    {101, u"&Und &&", u"Operator für UND-Verknüpfung einfügen",
     u"Stellen mit sowohl dem einen als auch dem anderen Begriff »&&«"},
    {102, u"Und&-Nicht ^",
     u"Operator für UND-NICHT Verknüpfung einfügen.|Operator für UND-NICHT Verknüpfung einfügen",
     u"Stellen mit dem ersten, aber ohne den zweiten Begriff »^«"},
    {103, u"\"&Phrase\"", u"Zeichen für Phrasensuche einfügen.",
     u"Stellen mit den Wörtern in dieser direkten Abfolge »\"…\"«"},
    {106, u"'Reihenfolge'", u"Zeichen für Reihenfolgensuche einfügen.",
     u"Stellen mit den Wörtern in dieser Reihenfolge »'…'«"},
    {104, u"( Klamm&er )", u"Klammerung einfügen",
     u"Dient zur Gliederung komplexer Begriffsangaben »(…)«"},
    {108, u"&Lemma %", u"Operator für Lemmatisierung einfügen",
     u"Stellen mit dem Begriff in einer beliebigen grammatik. Form »%«"},
    {109, u"Namenslis&te", u"Operator für Namenliste einfügen",
     u"Stellen mit dem Namen in dieser oder anderer Form »§«"},
    {110, u"&Groß / Klein", u"Operator zur Berücksichtigung der Gross-/Klein-Schreibung einfügen",
     u"Berücksichtigung der Groß-/Kleinschreibung »~«"},
    {105, u"Date&i", u"Datei mit Stellenliste einfügen",
     u"Erlaubt das Einlesen von Stellen aus einer Datei »#Datei()«"},
}};

bool OperatorText(QString &Text, int Code, bool Hebraeisch, bool Leeren, const QString &Wert)
{
    // Emptying comes before the copy is taken, so code 103 then yields two bare quotation marks
    // for a term to go between.
    if (Leeren)
        Text.clear();
    const QString t = Text;
    const QString q(QLatin1Char('"'));
    QString neu;
    switch (Code) {
    case 100:
        neu = Hebraeisch ? QStringLiteral(";") + t : t + QStringLiteral(";");
        break;
    case 101:
        neu = Hebraeisch ? QStringLiteral(" ") + t : t + QStringLiteral("&");
        break;
    case 102:
        neu = Hebraeisch ? QStringLiteral("!") + t : t + QStringLiteral("^");
        break;
    case 103:
        neu = q + t + q;
        break;
    case 106:
        neu = QStringLiteral("'") + t + QStringLiteral("'");
        break;
    case 104:
        // The term search reverses Hebrew input as a whole, so the brackets go in swapped: )abc(
        // becomes (cba) there.
        neu = Hebraeisch ? QStringLiteral(")") + t + QStringLiteral("(")
                         : QStringLiteral("(") + t + QStringLiteral(")");
        break;
    case 108:
        neu = Hebraeisch ? t + QStringLiteral("%") : QStringLiteral("%") + t;
        break;
    case 109:
        neu = Hebraeisch ? t + QStringLiteral("§") : QStringLiteral("§") + t;
        break;
    case 110:
        neu = Hebraeisch ? t + QStringLiteral("~") : QStringLiteral("~") + t;
        break;
    case 105:
        if (Wert.isEmpty())
            return false;
        neu = t + QStringLiteral("#Datei(") + q + Wert + q + QStringLiteral(")");
        break;
    case 107:
        // The semicolon only joins the value to text already there; an empty field takes the value
        // alone.
        if (t.isEmpty())
            neu = Wert;
        else
            neu = Hebraeisch ? Wert + QStringLiteral(";") + t : t + QStringLiteral(";") + Wert;
        break;
    default:
        return false;
    }
    // Trimming Hebrew text would remove the leading blank that code 101 puts in front.
    Text = Hebraeisch ? neu : neu.trimmed();
    return true;
}
