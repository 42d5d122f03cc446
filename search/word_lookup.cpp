/*
 * Turns lookup options, index words and picked rows into text, without touching a widget. The
 * labels of index words may hold several fields parted by tabs, and the word type decides which
 * field is shown or handed over. Row text and hand-over share one case rule, so a word reads the
 * same in both.
 */
#include "search/word_lookup.h"

#include <algorithm>

// The name list wraps first, so it ends up innermost: "Abraham" with Namensliste, Thematisch and
// Weit gives "µµ(§(Abraham))". Thematisch shuts out Lemma.
QString HoleSuchtext(const QString &Eingabe, bool Namensliste, bool Thematisch, bool Weit,
                     bool Lemma)
{
    QString t = Eingabe;
    if (Namensliste)
        t = QStringLiteral("§(") + t + QStringLiteral(")");
    if (Thematisch) {
        t = QStringLiteral("µ(") + t + QStringLiteral(")");
        if (Weit)
            t = QStringLiteral("µ") + t;
    } else if (Lemma) {
        t = QStringLiteral("%(") + t + QStringLiteral(")");
    }
    return t;
}

bool KleinschreibungNoetig(const QString &Wort)
{
    if (Wort.size() < 2)
        return false;
    // "HAUS" qualifies through its "A", "Haus" does not; the first character is never looked at.
    const char16_t c = Wort.at(1).unicode();
    return (c >= u'A' && c <= u'Z') || c == 142 || (c >= 192 && c <= 222);
}

namespace {
// Field n and all after it: "a\tb\tc" with n = 1 gives "b\tc", and too few fields give an empty
// string.
QString nachTab(const QString &s, int n) { return s.section(QLatin1Char('\t'), n); }
QString faelle(const QString &s, const std::function<QString(const QString &)> &Klein)
{
    return KleinschreibungNoetig(s) && Klein ? Klein(s) : s;
}
} // namespace

TWortZeilenText WortZeilenText(const TWort &W, const std::function<QString(const QString &)> &Klein)
{
    TWortZeilenText z;
    z.Wort = faelle(W.Bezeichnung(), Klein);
    z.Anzahl = QString::number(W.Anz);
    z.Marke = W.FlagAsString();
    if (W.WortTyp == wfLemmFlekform && z.Wort.contains(QLatin1Char('\t')))
        z.Wort = QStringLiteral("- ") + nachTab(z.Wort, 1);
    else if (W.WortTyp == wfThemStwWort)
        z.Wort = QStringLiteral("- ") + nachTab(z.Wort, 2);
    // The "- " put in front above counts as a hyphen here too.
    if (z.Wort.contains(QLatin1Char('-')) && W.Anz == 0
        && (W.WortTyp == wfLemmGrundform || W.WortTyp == wfLemmFlekform))
        z.Anzahl = QStringLiteral("?");
    // 29 characters stay whole; 30 become 28 and the ellipsis.
    if (z.Wort.size() > 29)
        z.Wort = z.Wort.left(28) + QStringLiteral("…");
    z.Grau = W.WortTyp == wfLemmFlekform;
    z.NurTrenner = W.WortTyp == wfThemStwWortgruppe;
    if (W.WortTyp == wfLemmFlekform)
        z.Marke.clear();
    if (W.WortTyp == wfThemStwSachgruppe || W.WortTyp == wfThemStwWortgruppe)
        z.Anzahl.clear();
    return z;
}

QString WortZeilenHinweis(const TWort &W)
{
    const QString b = W.Bezeichnung();
    const auto tab = b.indexOf(QLatin1Char('\t'));
    // "HAUS" found 12 times gives "haus 12 " and the sign; "gehen\tging" gives "ging Grundform:
    // gehen".
    if (tab < 0)
        return b.toLower() + u' ' + QString::number(W.Anz) + u' ' + W.FlagAsString();
    return b.mid(tab + 1) + QStringLiteral(" Grundform: ") + b.left(tab);
}

QString UebernahmeText(const std::vector<TUebernahmeZeile> &Zeilen, const TUebernahmeOptionen &O,
                       const std::function<QString(const QString &)> &Klein)
{
    const QString praefix = O.KannLemmatisierung ? QStringLiteral("%") : QString();
    QString liste;
    bool gruppe = false;
    for (const TUebernahmeZeile &z : Zeilen) {
        const TWort &w = *z.Wort;
        bool nehmen = false;
        switch (w.WortTyp) {
        case wfLemmFlekform:
        case wfThemStwWortgruppe:
            break;
        case wfThemStwSachgruppe:
            // A marked subject group takes in the words below it until the next such heading.
            gruppe = z.Markiert;
            break;
        case wfThemStwWort:
            nehmen = z.Markiert || gruppe;
            break;
        default:
            nehmen = z.Markiert;
        }
        if (!nehmen)
            continue;
        QString t = w.Bezeichnung();
        if (t.count(QLatin1Char('\t')) >= 2)
            t = nachTab(t, 2);
        t = faelle(t, Klein);
        if (O.Hebraeisch)
            std::reverse(t.begin(), t.end());
        if (t.contains(QLatin1Char('-')) && w.Anz == 0)
            t = u'"' + t + u'"';
        if (O.ThematischBox || O.LemmaBox)
            t = praefix + t;
        liste += t + u';';
    }
    if (liste.endsWith(QLatin1Char(';')))
        liste.chop(1);
    if (liste.isEmpty())
        return liste;
    // For haus and hof with LemmaBox set, KannLemmatisierung gives " %haus;%hof"; without it the
    // result is " (haus;hof)".
    if (!liste.contains(QLatin1Char('%')) && O.LemmaBox)
        liste = u' ' + praefix + u'(' + liste + u')';
    if (!liste.startsWith(QLatin1Char(' ')))
        liste = u' ' + liste;
    return liste;
}
