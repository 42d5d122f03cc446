/*
 * Builds the "|"-separated control strings of form slots, takes them apart again and reads tagged
 * lines of the form parts. The readers find a parameter by its key; the Nimm variant also cuts it
 * out of the caller's string, so a later call no longer sees it. Values must not contain "|",
 * since reading a value stops there.
 */
#include "wordproc/planner/form_control_strings.h"

#include "core/string_routines.h"

#include <QStringList>

namespace {

// The position of "|" Schluessel "=" in S, -1 when missing.
qsizetype schluesselPosition(const QString &S, const QString &Schluessel, qsizetype Ab = 0)
{
    // The "=" makes the key match whole, so "%t" does not hit "|%tx=". A key at the very start,
    // without a bar, is not found.
    return S.indexOf(u'|' + Schluessel + u'=', Ab);
}

} // namespace

void TSuchangaben::Leeren()
{
    feldtyp.clear();
    auto_.clear();
    beschriftung.clear();
    textausgabe.clear();
    ziel.clear();
    aktion.clear();
    form.clear();
    steuerinfo.clear();
    proprium.clear();
    kategorien.clear();
}

QString SteuerstringBauen(const TSuchangaben &S, int Nr, const QString &Kuerzel)
{
    QString textausgabe = S.textausgabe;
    if (!S.ziel.isEmpty() && textausgabe.isEmpty())
        textausgabe = Kuerzel;
    QStringList p;
    if (S.auto_ == u"1" || (Nr == 0 && !S.ziel.isEmpty()))
        p << QStringLiteral("%auto=1");
    const std::pair<const char *, const QString *> werte[] = {
        {"%b=", &S.beschriftung},    {"%t=", &textausgabe}, {"%z=", &S.ziel},
        {"%aktion=", &S.aktion},     {"%f=", &S.form},      {"%si=", &S.steuerinfo},
        {"%proprium=", &S.proprium},
    };
    for (const auto &[schluessel, wert] : werte)
        if (!wert->isEmpty())
            p << QLatin1String(schluessel) + *wert;
    // feldtyp is not a parameter, so a slot that has only that gives an empty string.
    if (p.isEmpty() && S.kategorien.isEmpty())
        return {};
    QString art;
    // The first filled field picks the letter, but the others are still written: form and aktion
    // together give "A" with both "%aktion=" and "%f=".
    if (!S.proprium.isEmpty())
        art = QStringLiteral("D");
    else if (!S.form.isEmpty())
        art = QStringLiteral("A");
    else if (!S.aktion.isEmpty())
        art = QStringLiteral("X");
    else if (!S.feldtyp.isEmpty())
        art = S.feldtyp;
    else
        art = QStringLiteral("T");
    // Slot 0 with only the target "Lied" and the Kuerzel "ZIv" gives "$T|%auto=1|%t=ZIv|%z=Lied".
    QString r = u'$' + art;
    if (!p.isEmpty())
        r += u'|' + p.join(u'|');
    // The list's first "|" is the separator.
    return r + S.kategorien;
}

QString HoleSteuerParameter(const QString &S, const QString &Schluessel)
{
    const qsizetype p = schluesselPosition(S, Schluessel);
    if (p < 0)
        return {};
    // The 2 covers the bar and the "=": in "$T|%b=Lied" the key is found at 2 and its value starts
    // at 6.
    const qsizetype anfang = p + Schluessel.size() + 2;
    const qsizetype ende = S.indexOf(u'|', anfang);
    return ende < 0 ? S.mid(anfang) : S.mid(anfang, ende - anfang);
}

QString NimmSteuerParameter(QString &S, const QString &Schluessel)
{
    const QString wert = HoleSteuerParameter(S, Schluessel);
    if (schluesselPosition(S, Schluessel) < 0)
        return wert;
    // Whole parameters only: "|%t=ZIv" never cuts into "|%t=ZIvX".
    const QString teil = u'|' + Schluessel + u'=' + wert;
    qsizetype p = 0;
    // Only parameters with the first one's value go: of "|%t=A|%t=B" the "|%t=B" stays. After a
    // removal p stays put, because the following text has moved up to it.
    while ((p = S.indexOf(teil, p)) >= 0) {
        const qsizetype ende = p + teil.size();
        if (ende == S.size() || S.at(ende) == u'|')
            S.remove(p, teil.size());
        else
            p = ende;
    }
    return wert;
}

void ZerlegeSteuertext(QString &S, TSteuertext &Teile)
{
    Teile.Beschriftung = NimmSteuerParameter(S, QStringLiteral("%b"));
    Teile.Hinweis = HoleSteuerParameter(S, QStringLiteral("%h"));
    Teile.Textausgabe = NimmSteuerParameter(S, QStringLiteral("%t"));
    Teile.Form = HoleSteuerParameter(S, QStringLiteral("%f"));
    Teile.Ziel = NimmSteuerParameter(S, QStringLiteral("%z"));
    Teile.Info = HoleSteuerParameter(S, QStringLiteral("%i"));
    Teile.Referenz = HoleSteuerParameter(S, QStringLiteral("referenz"));
    Teile.Steuerinfo = HoleSteuerParameter(S, QStringLiteral("%si"));
    Teile.Proprium = HoleSteuerParameter(S, QStringLiteral("%proprium"));
}

QString HoleKategorieKennung(const QString &S)
{
    if (S.size() <= 1)
        return QStringLiteral(" ");
    if (S.at(0) != u'$')
        return QStringLiteral("S");
    return S.mid(1, 1);
}

QString HoleTitelParameter(QString &S)
{
    if (S.size() <= 1)
        return {};
    if (S.at(0) == u'$')
        return NimmSteuerParameter(S, QStringLiteral("%t"));
    const QString wort = ExtractWordL(1, QStringView(S).left(255), u"|");
    if (wort.isEmpty())
        return wort;
    // The word itself stays in S: "ZIv|%t=ZIv|%b=x" gives "ZIv" and leaves "ZIv|%b=x".
    const QString weg = QStringLiteral("|%t=") + wort;
    S.remove(weg);
    return wort;
}

bool HatOeffnendenTag(const QString &Zeile, const QString &Name)
{
    return Zeile.contains(u'<' + Name + u'>');
}

QString TagInhalt(const QString &Zeile, const QString &Name)
{
    QString s = Zeile.trimmed();
    const QString auf = u'<' + Name + u'>';
    const QString zu = QStringLiteral("</") + Name + u'>';
    // Each tag is looked for on its own, so a line with just the opening or just the closing tag
    // loses that one.
    if (const qsizetype p = s.indexOf(auf); p >= 0)
        s.remove(p, auf.size());
    if (const qsizetype p = s.indexOf(zu); p >= 0)
        s.remove(p, zu.size());
    return s.trimmed();
}
