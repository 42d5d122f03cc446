// The name list and the thematic keyword tables.

#include "bibhandler/handler/name_lists.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/int_parse.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <algorithm>

// Splits at LF and drops one CR before it. Empty lines inside the text are kept, but a line break
// at the end adds none: "a", CR LF, CR LF, "b", CR LF gives "a", "" and "b".
QStringList ansiZeilen(const QByteArray &Text)
{
    QStringList zeilen;
    qsizetype start = 0;
    while (start < Text.size()) {
        qsizetype ende = Text.indexOf('\n', start);
        if (ende < 0)
            ende = Text.size();
        qsizetype e = ende;
        // The comparison with start keeps an empty line from looking at the byte before it, which
        // belongs to the previous line or lies before the text.
        if (e > start && Text[e - 1] == '\r')
            --e;
        zeilen.append(ansiToUnicode(QByteArrayView(Text.constData() + start, e - start)));
        start = ende + 1;
    }
    return zeilen;
}

int namenlisteVergleich(const QString &A, const QString &B)
{
    return QString::compare(A, B, Qt::CaseInsensitive);
}

QString namenlisteName(const QString &Zeile)
{
    const qsizetype tab = Zeile.indexOf(QLatin1Char('\t'));
    return tab < 0 ? Zeile : Zeile.left(tab);
}

void namenlisteSortieren(QStringList &Liste)
{
    // Only the names are compared, exactly as in namenlisteSuchen; any other order would break the
    // binary search there.
    std::stable_sort(Liste.begin(), Liste.end(), [](const QString &a, const QString &b) {
        return namenlisteVergleich(namenlisteName(a), namenlisteName(b)) < 0;
    });
}

// Needs a list sorted by namenlisteSortieren. The line found may carry a different name, so the
// caller has to compare it with Name.
int namenlisteSuchen(const QStringList &Liste, const QString &Name)
{
    auto it = std::lower_bound(Liste.begin(), Liste.end(), Name,
                               [](const QString &zeile, const QString &n) {
                                   return namenlisteVergleich(namenlisteName(zeile), n) < 0;
                               });
    return int(it - Liste.begin());
}

// --- TNrWortTabelle ---------------------------------------------------------------------

void TNrWortTabelle::LoadFromStream(const QByteArray &Sream)
{
    Nr2Wort.clear();
    Wort2Nr.clear();
    for (const QString &zeile : ansiZeilen(Sream)) {
        if (zeile.isEmpty())
            continue;
        Nr2Wort.append(zeile);
        // A line "00042Glaube" gives number 42 and keyword "Glaube". Five characters that are no
        // number give -1, which GetNummer shows as "00000".
        const int32_t nr = parseDelphiIntDef(QStringView(zeile).left(5), -1);
        const QString wort = zeile.mid(5).left(kSchluesselMax);
        // Runs in file order, before the sort, so of two lines with the same keyword the later one
        // in the file decides its number.
        Wort2Nr.insert_or_assign(wort, nr);
    }
    // GetBegriff searches this list by halving. As the numbers have a fixed width of five digits,
    // text order is also numeric order.
    Nr2Wort.sort();
}

void TNrWortTabelle::HoleItem(int Index, QString &Nr, QString &Begriff) const
{
    if (Index < 0 || Index >= Nr2Wort.size()) {
        Nr = QStringLiteral("00000");
        Begriff.clear();
        return;
    }
    Nr = Nr2Wort[Index].left(5);
    Begriff = Nr2Wort[Index].mid(5);
}

QString TNrWortTabelle::GetBegriff(const QString &Nr) const
{
    // A bare number sorts directly before the line that begins with it, "00042" before
    // "00042Glaube", so the search lands on that line. Nr needs its leading zeros; "42" finds
    // nothing.
    auto it = std::lower_bound(Nr2Wort.begin(), Nr2Wort.end(), Nr);
    if (it != Nr2Wort.end() && it->left(5) == Nr)
        return it->mid(5);
    return {};
}

QString TNrWortTabelle::GetNummer(const QString &Begriff) const
{
    // Cut to the same length as the keys at loading, or a longer keyword could never be found.
    auto it = Wort2Nr.find(Begriff.left(kSchluesselMax));
    if (it == Wort2Nr.end())
        return QStringLiteral("00000");
    return QStringLiteral("%1").arg(qMax(0, it->second), 5, 10, QLatin1Char('0'));
}

// --- TThemStichwSuche -------------------------------------------------------------------

void TThemStichwSuche::LoadStream(const QByteArray &SNrWort, const QByteArray &SWortfelder)
{
    NrWortTabelle.LoadFromStream(SNrWort);
    Wortfelder = ansiZeilen(SWortfelder);
}

// Looks for each line holding the keyword's number and copies the field around it. Lines starting
// with H open a subject group, those with G a group within it, and the others are keyword numbers.
void TThemStichwSuche::HoleWortfeld(const QString &Begriff, QStringList &Wortfeld,
                                    TtssWeite Weite) const
{
    Wortfeld.clear();
    static const char kStopp[2] = {'G', 'H'};
    // The narrow field ends at the next group, the wide one only at the next subject group.
    const QChar stopp = QLatin1Char(kStopp[Weite == tssEng ? 0 : 1]);
    const QString n = NrWortTabelle.GetNummer(Begriff);
    int letztesH = -1, letztesG = -1, zuletztHinzuH = -1;
    const int anzahl = int(Wortfelder.size());
    for (int i = 0; i < anzahl; ++i) {
        const QString &zeile = Wortfelder[i];
        if (zeile.startsWith(QLatin1Char('H')))
            letztesH = i;
        else if (zeile.startsWith(QLatin1Char('G')))
            letztesG = i;
        if (zeile != n)
            continue;
        // The heading is added once per subject group, even if the number occurs in it several
        // times.
        if (letztesH >= 0 && letztesH != zuletztHinzuH) {
            Wortfeld.append(Wortfelder[letztesH]);
            zuletztHinzuH = letztesH;
        }
        // With an H line at 10, a G line at 14 and the number at 16, the narrow copy starts at 14
        // and the wide one at 11. If no G line has come since the heading, the narrow copy starts
        // at 11 too.
        int j = (Weite == tssEng && letztesG > letztesH) ? letztesG : letztesH + 1;
        // The copy ends before the next line with the stop character; the
        // group line it starts at is its own head. A new subject group
        // always ends it.
        for (bool erste = true; j < anzahl; ++j, erste = false) {
            const QString &z = Wortfelder[j];
            if ((!erste && z.startsWith(stopp)) || z.startsWith(QLatin1Char('H')))
                break;
            if (z.startsWith(QLatin1Char('G'))) {
                // A group line directly after another replaces it, so no group without words stays
                // in the list. The size test protects the first entry.
                if (Wortfeld.size() >= 2 && Wortfeld.last().startsWith(QLatin1Char('G')))
                    Wortfeld.last() = z;
                else
                    Wortfeld.append(z);
            } else {
                Wortfeld.append(QStringLiteral("  ") + NrWortTabelle.GetBegriff(z));
            }
        }
    }
}

// --- the handler's name list ------------------------------------------------------------------

TKonHandler::TKonHandler() = default;
TKonHandler::~TKonHandler() = default;

QString TKonHandler::NamenlisteAufloesenEinfach(uint8_t U, const QString &A)
{
    WerkSperre sperre;
    if (Namenliste.isEmpty() || A.isEmpty())
        return A;
    const int i = namenlisteSuchen(Namenliste, A);
    // An index equal to the size means that each name sorts before A; reading the line would be
    // out of range.
    if (i >= Namenliste.size())
        return A;
    const QString &zeile = Namenliste[i];
    const QString name = namenlisteName(zeile);
    bool gleich = false;
    // Without a usable work, names are compared in lower case. With one, both sides are first
    // brought to the work's own letter forms, so spellings it treats alike count as equal.
    if (U == 0 || U == 255 || U > FAnzBib || !FBFeld[U]) {
        gleich = name.toLower() == A.toLower();
    } else {
        QByteArray a = unicodeToAnsi(A), n = unicodeToAnsi(name);
        FBFeld[U]->BawUpAnsiString(a);
        FBFeld[U]->BawUpAnsiString(n);
        gleich = a == n;
    }
    if (!gleich)
        return A;
    QString r = zeile;
    // The whole line is returned, name included: a name and two spellings separated by tabs become
    // "name;first;second".
    r.replace(QLatin1Char('\t'), QLatin1Char(';'));
    return r;
}
