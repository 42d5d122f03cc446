/*
 * Supports choosing Bible books by check boxes: it assigns group bits to book numbers, reads and
 * writes the string of marks, shortens a choice to ranges, and computes where the boxes lie. Book
 * numbers and marks count from 1, but box positions count from 0.
 */
#include "search/book_choice.h"

#include <QStringList>

namespace {
constexpr uint16_t kAtTora = bgAT | bgTora | bgGeschi;
constexpr uint16_t kAtVordere = bgAT | bgVordere | bgGeschi | bgDTRG;
constexpr uint16_t kAtSchriftGeschi = bgAT | bgSchrift | bgGeschi;
constexpr uint16_t kAtLehr = bgAT | bgSchrift | bgPs;
constexpr uint16_t kAtHintere = bgAT | bgHintere | bgProph;
constexpr uint16_t kAtSchriftProph = bgAT | bgSchrift | bgProph;
constexpr uint16_t kNtPaul = bgNT | bgBrief | bgPaul;
constexpr uint16_t kNtDeuter = bgNT | bgBrief | bgDeuter;
constexpr uint16_t kNtKath = bgNT | bgBrief | bgKath;

// The bits combine, so a book can belong to several groups. Numbers not assigned here, such as 0,
// 77 and 80 to 82, keep no bits at all.
constexpr std::array<uint16_t, kBuchBoxen> buchGruppen()
{
    std::array<uint16_t, kBuchBoxen> g{};
    for (int b = 1; b <= 4; ++b)
        g[b] = kAtTora;
    g[5] = kAtTora | bgDTRG;
    for (int b : {6, 7, 9, 10, 11, 12})
        g[b] = kAtVordere;
    for (int b : {8, 13, 14, 15, 16, 17})
        g[b] = kAtSchriftGeschi;
    for (int b = 18; b <= 22; ++b)
        g[b] = kAtLehr;
    for (int b = 23; b <= 39; ++b)
        g[b] = kAtHintere;
    // Must follow the loop above, which has just given 25 and 27 the bits of their neighbours.
    g[25] = g[27] = kAtSchriftProph;
    for (int b : {40, 42, 45, 46})
        g[b] = bgApo | bgGeschi;
    g[41] = g[43] = bgApo | bgPs;
    g[44] = bgApo | bgProph;
    for (int b : {47, 48, 49})
        g[b] = bgApo;
    for (int b = 83; b <= 94; ++b)
        g[b] = bgApo;
    for (int b = 50; b <= 53; ++b)
        g[b] = bgNT | bgEV;
    g[54] = g[76] = g[78] = bgNT;
    for (int b : {55, 56, 57, 58, 60, 62, 67})
        g[b] = kNtPaul;
    for (int b : {59, 61, 63, 64, 65, 66})
        g[b] = kNtDeuter;
    for (int b = 68; b <= 75; ++b)
        g[b] = kNtKath;
    g[79] = bgAT;
    return g;
}
} // namespace

const std::array<uint16_t, kBuchBoxen> kBuchGruppen = buchGruppen();
// AT, NT, Apo, Tora, Vordere, Hintere, Schriften, Dtr., Paulinen,
// Deuteropaulinen, Katholische Briefe, Geschichtsbücher, Lehrbücher,
// Propheten, Evangelien, Briefe.
const std::array<int, 16> kGruppenPositionen = {0,  1,  2,  3, 4, 5, 6,  12,
                                                13, 14, 15, 7, 8, 9, 10, 11};

// Brings a stored string to the fixed length: a longer one is cut, a shorter one is filled with
// "0", so books it does not mention count as not chosen.
QString BuchCheckAusEinstellung(const QString &Gespeichert)
{
    QString s = Gespeichert.left(kBuchCheckLaenge);
    return s.leftJustified(kBuchCheckLaenge, QLatin1Char('0'));
}

// In "0100" only P = 2 is set; a position outside the string counts as not set.
bool BuchCheckGesetzt(const QString &BuchCheck, int P)
{
    return P >= 1 && P <= BuchCheck.size() && BuchCheck.at(P - 1) == u'1';
}

// A position outside the string is ignored, so the string keeps its length.
void BuchCheckSetzen(QString &BuchCheck, int P, bool Wert)
{
    if (P >= 1 && P <= BuchCheck.size())
        BuchCheck[P - 1] = Wert ? u'1' : u'0';
}

// Joins runs of consecutive numbers: 1, 2, 3, 5 gives the names of 1 and 3 with a hyphen, a
// semicolon, then the name of 5. The numbers must ascend for runs to be found.
QString BereichsangabeAusBuechern(const std::vector<int> &Buecher,
                                  const std::function<QString(int)> &Name)
{
    // Above 40 books each name loses its first full stop, so "1.Mo." becomes "1Mo.".
    const bool ohnePunkt = Buecher.size() > 40;
    auto name = [&](int b) {
        QString n = Name(b);
        if (ohnePunkt) {
            const auto p = n.indexOf(QLatin1Char('.'));
            if (p >= 0)
                n.remove(p, 1);
        }
        return n;
    };
    QString text;
    size_t i = 0;
    while (i < Buecher.size()) {
        size_t j = i;
        while (j + 1 < Buecher.size() && Buecher[j + 1] == Buecher[j] + 1)
            ++j;
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += name(Buecher[i]);
        if (j > i)
            text += QLatin1Char('-') + name(Buecher[j]);
        i = j + 1;
    }
    return text;
}

namespace {
bool verschiebbar(QChar c) { return c == u' ' || c == u'.' || (c >= u'1' && c <= u'5'); }
} // namespace

// Moves leading digits from 1 to 5, blanks and full stops to the end, so that sorting goes by the
// word: "1. Kor" becomes "Kor1. " with 3 moved characters. The count is needed to undo it.
QString AlphabetischerName(const QString &Kurzname, int *Verschoben)
{
    int n = 0;
    while (n < Kurzname.size() && verschiebbar(Kurzname.at(n)))
        ++n;
    if (Verschoben)
        *Verschoben = n;
    return Kurzname.mid(n) + Kurzname.left(n);
}

// The reverse step: "Kor1. " with 3 gives "1. Kor" again. A count of zero or beyond the length
// leaves the name alone.
QString AlphabetischeBeschriftung(const QString &Name, int Verschoben)
{
    if (Verschoben <= 0 || Verschoben > Name.size())
        return Name;
    return Name.right(Verschoben) + Name.left(Name.size() - Verschoben);
}

// Each part begins in a fresh column of twelve. With nAT = 39 and nApo = 15, c is 1 + 3 + 2 = 6,
// so NtStart is 72 and NtLabelLeft 478; ApoStart is 48, or -1 without the label.
TBuchBoxBereiche BuchBoxBereiche(int nAT, int nApo, bool ApoLabel)
{
    TBuchBoxBereiche b;
    const int c = nApo / 12 + nAT / 12 + 2;
    b.ApoLabelLeft = (nAT / 12) * 78 + 88;
    b.NtLabelLeft = c * 78 + 10;
    b.NtStart = 12 * c;
    b.ApoStart = ApoLabel ? 12 * (nAT / 12 + 1) : -1;
    return b;
}

// Boxes run down a column first: I = 14 is column 1, row 2, at 88 and 71. The 78 and 10 must match
// those in BuchBoxBereiche, or the labels leave their columns.
TBoxRect BuchBoxRect(int I) { return {(I / 12) * 78 + 10, (I % 12) * 18 + 35, 73, 18}; }
