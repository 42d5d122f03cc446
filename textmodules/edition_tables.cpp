/*
 * Expands the rows an edition family writes down into lookups: book ranges become 256-entry maps,
 * while label and typed-verse rows are searched by book, chapter and verse. Label goes from a
 * stored verse to its printed text, Korrigieren from a typed verse and letter back to the stored
 * one, so the two row lists of a LabelTabelle have to be changed together. In these searches the
 * first matching row or rule wins, which makes the order inside a list significant.
 */
#include "textmodules/edition_tables.h"

namespace {

void fuelle(std::array<uint8_t, 256> &Tabelle, std::initializer_list<BuchBereich> Bereiche)
{
    // The counter is an int because a range may end at 255, where a byte would wrap to 0 and the
    // loop would not end. A later range overwrites an earlier one.
    for (const BuchBereich &b : Bereiche)
        for (int n = b.von; n <= b.bis; ++n)
            Tabelle[size_t(n)] = uint8_t(b.ziel + (n - b.von));
}

template<class Zeile>
const Zeile *zeileZu(const std::vector<Zeile> &Zeilen, uint8_t B, uint8_t K, bool MitMarkierten)
{
    for (const Zeile &z : Zeilen)
        if (z.B == B && z.K == K && (MitMarkierten || !z.Markiert))
            return &z;
    return nullptr;
}

} // namespace

BuchTabelle::BuchTabelle(std::initializer_list<BuchBereich> OwnToStd,
                         std::initializer_list<BuchBereich> StdToOwn)
{
    fuelle(FStd, OwnToStd);
    fuelle(FSpez, StdToOwn);
}

std::vector<QString> namensListe(std::initializer_list<const char16_t *> Namen)
{
    std::vector<QString> liste;
    liste.reserve(Namen.size());
    for (const char16_t *n : Namen)
        liste.push_back(QString::fromUtf16(n));
    return liste;
}

QString NamensEintrag(const std::vector<QString> &Namen, int B)
{
    if (B < 1 || B > int(Namen.size()))
        return {};
    return Namen[size_t(B - 1)];
}

QString NamensEintragBisBMax(const TBibDesc *Desc, const std::vector<QString> &Namen, int B)
{
    if (!Desc || B > Desc->BMax)
        return {};
    return NamensEintrag(Namen, B);
}

void BuchstabenKapitelKorrigieren(TStelle &St, int Anzahl, bool ZahlenBleiben, bool NullBleibt)
{
    // With Anzahl 6, code 203 becomes 3 and 207 becomes 254; a typed 3 stays only under
    // ZahlenBleiben.
    const bool zahl = St.K >= 1 && St.K <= Anzahl;
    if (St.K > 200 && St.K <= 200 + Anzahl)
        St.K = uint8_t(St.K - 200);
    else if (St.K != 255 && !(ZahlenBleiben && zahl) && !(NullBleibt && St.K == 0))
        St.K = 254;
}

QChar LabelLetter(int I, int Basis)
{
    const int d = I - Basis;
    // d 1 gives 97 ("a"), 9 gives 105 ("i") and 10 jumps to 107 ("k").
    return QChar(char16_t(96 + d + (d > 9 ? 1 : 0)));
}

QChar LabelLetterLong(int I, int Basis)
{
    const int d = I - Basis;
    // d 20 is still 117 ("u"); 21 gets 3 added and lands on 120 ("x").
    return QChar(char16_t(96 + d + (d > 9 ? 1 : 0) + (d > 20 ? 2 : 0)));
}

QChar PostfixBuchstabe(const QString &Postfix)
{
    if (Postfix.isEmpty())
        return QLatin1Char(' ');
    return Postfix.at(0).toLower();
}

LabelTabelle::LabelTabelle(std::vector<LabelZeile> Labels, std::vector<EingabeZeile> Eingaben)
    : FLabels(std::move(Labels)), FEingaben(std::move(Eingaben))
{}

QString LabelTabelle::Label(const TStelle &St, bool MitMarkierten) const
{
    const int i = St.V;
    if (const LabelZeile *z = zeileZu(FLabels, St.B, St.K, MitMarkierten))
        for (const VersLabel &r : z->Regeln) {
            if (i < r.von || i > r.bis)
                continue;
            // lZahl leaves text null when the label has no prefix.
            const QString text = r.text ? QString::fromUtf16(r.text) : QString();
            switch (r.art) {
            case VersLabel::Zahl:
                return text + QString::number(i + r.wert);
            case VersLabel::Fest:
                return text;
            case VersLabel::Buchstabe:
                return text + LabelLetter(i, r.wert);
            case VersLabel::BuchstabeLang:
                return text + LabelLetterLong(i, r.wert);
            }
        }
    return QString::number(i);
}

bool LabelTabelle::HatEingabe(uint8_t B, uint8_t K) const
{
    return zeileZu(FEingaben, B, K, true) != nullptr;
}

void LabelTabelle::Korrigieren(TStelle &St, QChar Postfix, bool MitMarkierten) const
{
    if (St.V == 255)
        return;
    const EingabeZeile *z = zeileZu(FEingaben, St.B, St.K, MitMarkierten);
    if (!z)
        return;
    const int n = St.V;
    // A letter beyond Latin-1 turns into 0, which fits no letter list; rules without a list still
    // apply.
    const char c = Postfix.isNull() ? ' ' : char(Postfix.toLatin1());
    for (const VersEingabe &r : z->Regeln) {
        if (n < r.von || n > r.bis)
            continue;
        int lage = 0;
        if (r.buchstaben) {
            const char *p = r.buchstaben;
            while (*p && *p != c)
                ++p;
            if (!*p)
                continue;
            lage = int(p - r.buchstaben);
        }
        int v = n;
        switch (r.art) {
        case VersEingabe::Versatz:
            v = n + r.wert;
            break;
        case VersEingabe::Ziel:
            v = r.wert;
            break;
        case VersEingabe::Folge:
            // With the letters " ab" and wert 7, no letter gives 7, "a" gives 8 and "b" gives 9.
            v = r.wert + lage;
            break;
        }
        St.V = (v < 0 || v > 255) ? 254 : uint8_t(v);
        if (r.kapitel)
            St.K = r.kapitel;
        // Stops at the first fit, so a verse already shifted is not shifted again by a later rule.
        return;
    }
}

bool LeseSchrittAnwenden(const std::vector<LeseSchritt> &Schritte, TStelle &St)
{
    for (const LeseSchritt &s : Schritte)
        if (s.B == St.B && s.K == St.K && s.V == St.V) {
            St.K = s.nachK;
            St.V = s.nachV;
            // One step per call: the new place is not looked up again in the same pass.
            return true;
        }
    return false;
}
