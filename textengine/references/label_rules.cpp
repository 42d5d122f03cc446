/*
 * Translates between the chapter numbers a work uses internally and the labels readers see, in two
 * numbering schemes. Each scheme has one function that returns a label and one that rewrites a
 * TStelle in place; the rewriting ones keep chapter 255 and use 254 for a label without a chapter.
 * The remaining functions are small text rules that keep no state between calls.
 */
#include "textengine/references/label_rules.h"

#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"

#include <array>

QByteArray HoleTeilKapitelNr(const TStelle &St)
{
    switch (St.K) {
    case 1:
        return "3";
    case 2:
        return "13";
    case 3:
        return "14";
    default:
        return {};
    }
}

void TeilKapitelKorrigieren(TStelle &St)
{
    switch (St.K) {
    case 3:
    case 201:
        St.K = 1;
        break;
    case 13:
    case 202:
        St.K = 2;
        break;
    case 14:
    case 203:
        St.K = 3;
        break;
    case 255:
        break;
    default:
        St.K = 254;
        break;
    }
}

QByteArray HoleKapitelKennung(const TStelle &St)
{
    // Chapters 4 and 6 share the label "3", and 13 and 15 share "8": each pair is one label
    // chapter held in two parts. The order must stay the mirror of KapitelKennungKorrigieren,
    // where the letters A to F come in as 201 to 206.
    static constexpr std::array<const char *, 19> kKennungen = {"0", "A", "1", "2",  "3", "B", "3",
                                                                "4", "C", "D", "5",  "6", "7", "8",
                                                                "E", "8", "9", "10", "F"};
    if (St.K >= kKennungen.size())
        return {};
    return kKennungen[St.K];
}

namespace {

// A label chapter whose verses run on in a second internal chapter past
// `teil` verses.
void splitChapter(TStelle &St, uint8_t erstes, uint8_t zweites, uint8_t teil)
{
    // Verse 255 is no countable verse here; it goes to the first part unchanged.
    if ((St.V >= 1 && St.V <= teil) || St.V == 255) {
        St.K = erstes;
    } else if (St.V > teil && St.V <= 254) {
        St.K = zweites;
        // Verses start again at 1 in the second part: label chapter 3, verse 14 becomes chapter 6,
        // verse 1 (14 - 13).
        St.V = uint8_t(St.V - teil);
    } else {
        // Verse 0 lies in neither part: no passage.
        St.K = 254;
    }
}

} // namespace

void KapitelKennungKorrigieren(TStelle &St)
{
    switch (St.K) {
    case 0:
        break;
    case 1:
        St.K = 2;
        break;
    case 2:
        St.K = 3;
        break;
    case 3:
        splitChapter(St, 4, 6, 13);
        break;
    case 4:
        St.K = 7;
        break;
    case 5:
        St.K = 10;
        break;
    case 6:
        St.K = 11;
        break;
    case 7:
        St.K = 12;
        break;
    case 8:
        splitChapter(St, 13, 15, 12);
        break;
    case 9:
        St.K = 16;
        break;
    case 10:
        St.K = 17;
        break;
    case 201:
        St.K = 1;
        break;
    case 202:
        St.K = 5;
        break;
    case 203:
        St.K = 8;
        break;
    case 204:
        St.K = 9;
        break;
    case 205:
        St.K = 14;
        break;
    case 206:
        St.K = 18;
        break;
    case 255:
        break;
    default:
        St.K = 254;
        break;
    }
}

QByteArray HoleTestamentKurz(uint8_t Nr, bool Lang)
{
    if (Nr == 0)
        return "NT";
    if (Nr <= 3)
        return "-";
    SetzeFehler(feUngueltigerIndex);
    return {};
}

QString KlammernEntfernen(const QString &S)
{
    QString s = TrimL(S);
    if (s.size() >= 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
        s = s.mid(1, s.size() - 2);
    // Runs after the outer pair is gone: "(Teil (a))" is first "Teil (a)" and then "Teil ", with
    // the blank before the bracket kept.
    const qsizetype p = s.indexOf(QLatin1Char('('));
    if (p >= 0 && s.endsWith(QLatin1Char(')')))
        s.truncate(p);
    return s;
}

void RelativWert(const QString &S, int32_t &N)
{
    const QString s = TrimL(S);
    // A leading sign makes the number relative, so with N = 10 the text "-3" gives 7, not -3.
    if (s.startsWith(QLatin1Char('+')))
        N += StrToIntTrim(QStringView(s).mid(1));
    else if (s.startsWith(QLatin1Char('-')))
        N -= StrToIntTrim(QStringView(s).mid(1));
    else
        N = StrToIntTrim(s);
}

int inhEinrueckung(const QString &Zeile)
{
    int j = 0;
    while (j < Zeile.size() && (Zeile.at(j) == QLatin1Char(' ') || Zeile.at(j) == QChar(8)))
        ++j;
    return j;
}

void inhEinrueckungenNormieren(QStringList &Zeilen)
{
    // Holds the indent after cutting, so the limit builds up line by line from 0: indents 3, 3, 0,
    // 2 become 1, 2, 0, 1.
    int vorige = 0;
    for (QString &zeile : Zeilen) {
        int j = inhEinrueckung(zeile);
        while (j > vorige + 1) {
            zeile.remove(0, 1);
            --j;
        }
        vorige = j;
    }
}
