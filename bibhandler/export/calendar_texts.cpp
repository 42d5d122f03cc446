#include "bibhandler/export/calendar_texts.h"

#include <QStringList>

namespace {

// An integer as the runtime's "%<width>.<precision>d" gives it: at least
// `stellen` digits with leading zeros, then blanks in front up to `breite`.
QString paddedNumber(int v, int breite, int stellen)
{
    QString s = QString::number(v < 0 ? -v : v).rightJustified(stellen, u'0');
    if (v < 0)
        s.prepend(u'-');
    return s.rightJustified(breite, u' ');
}

bool startsGroup(const QString &referenz)
{
    if (referenz.contains(u'/'))
        return true;
    for (QChar c : referenz)
        if (c >= u'A' && c <= u'Z')
            return true;
    return false;
}

// Group `nummer` (from 1) of a reading list, or the last group when the list
// has fewer.
QString readingGroup(const QString &liste, int nummer)
{
    // Start positions of the groups.
    QList<qsizetype> starts;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype semi = liste.indexOf(u';', pos);
        const QString ref = liste.mid(pos, semi < 0 ? -1 : semi - pos);
        if (starts.isEmpty() || startsGroup(ref))
            starts.append(pos);
        if (semi < 0)
            break;
        pos = semi + 1;
    }
    QString g;
    if (nummer >= 1 && nummer < starts.size()) {
        const qsizetype a = starts.at(nummer - 1);
        const qsizetype b = starts.at(nummer) - 1; // the ';' before the next group
        g = liste.mid(a, b - a);
    } else {
        g = liste.mid(starts.constLast());
    }
    return g.trimmed().replace(u'+', u';');
}

} // namespace

void TTextinfoKfg::Init()
{
    KompAnzeige = tikaLang;
    Perikopentitel = true;
    TitelStellen = true;
    KapitelImmer = false;
    Farben = true;
    MinAnzahl = 3;
}

QString DatumAlsText(QDate Date)
{
    return paddedNumber(Date.day(), 2, 2) + u'.' + paddedNumber(Date.month(), 2, 2) + u'.'
           + paddedNumber(Date.year(), 4, 2);
}

QString DatumAlsIsoText(QDate Date)
{
    return paddedNumber(Date.year(), 4, 2) + u'-' + paddedNumber(Date.month(), 2, 2) + u'-'
           + paddedNumber(Date.day(), 2, 2);
}

QString DatumstextZuIso(const QString &S)
{
    return S.mid(6, 4) + u'-' + S.mid(3, 2) + u'-' + S.mid(0, 2);
}

QString TerminTextVorZusatz(const QString &S)
{
    const qsizetype auf = S.indexOf(u'{');
    const qsizetype zu = S.indexOf(u'}');
    QString r = S;
    const qsizetype bs = r.indexOf(u'\\');
    if (bs >= 0)
        r.truncate(bs);
    if (auf >= 0 && zu >= 0) {
        // Positions from before the cut; the later one goes first.
        const qsizetype hinten = std::max(auf, zu);
        const qsizetype vorn = std::min(auf, zu);
        if (hinten < r.size())
            r.remove(hinten, 1);
        if (vorn < r.size())
            r.remove(vorn, 1);
    }
    return r;
}

QString TerminTextImZusatz(const QString &S)
{
    QString r = S;
    const qsizetype bs = r.indexOf(u'\\');
    if (bs >= 0)
        r = r.mid(bs + 1);
    // The braces are looked for in the addition itself, so that braces in
    // the part before the "\" cannot shift them.
    const qsizetype auf = r.indexOf(u'{');
    const qsizetype zu = auf >= 0 ? r.indexOf(u'}', auf + 1) : -1;
    if (auf >= 0 && zu >= 0)
        r = r.mid(auf + 1, zu - auf - 1);
    return r;
}

void HoleTerminFeld(int Kind, const QString &Eintrag, bool Vor, QString &S, int Aufruf)
{
    int f = 0;
    switch (Aufruf) {
    case 0:
        f = Kind < 5 ? Kind : (Kind <= 13 ? 5 : Kind - 2);
        break;
    case 1:
        f = Kind < 5 ? Kind : (Kind <= 7 ? 5 : Kind - 2);
        break;
    case 2:
        f = Kind;
        break;
    default:
        f = 0;
        break;
    }
    const QStringList felder = Eintrag.split(u'|');
    S = (f >= 1 && f <= felder.size()) ? felder.at(f - 1) : QString();
    if (Aufruf == 2)
        return;
    if (Kind == 4)
        S = Vor ? TerminTextVorZusatz(S) : TerminTextImZusatz(S);
    else if (Kind >= 5 && Kind <= 13)
        S = readingGroup(S, Kind - 4);
}
