/*
 * Edits the text of a link and splits its encoded parts into fields. SetzeFTextMitTyp turns a
 * leading mark into the link type, and PositionAusFText then cuts a position off the text of type
 * D, so they must run in that order. Positions in the text are counted from 1.
 */
#include "core/vocabulary/link_info.h"

#include "core/int_parse.h"

void TVerweisInfo::Clear() { *this = TVerweisInfo(); }

void TVerweisInfo::DeleteFirstFromText()
{
    if (!FText.isEmpty())
        FText.remove(0, 1);
}

bool TVerweisInfo::ChangeAll(const QString &Sub, const QString &New)
{
    if (Sub.isEmpty())
        return false;
    bool found = false;
    if (New.contains(Sub)) {
        // Restarting after each replacement would never end: one pass.
        if (FText.contains(Sub)) {
            FText.replace(Sub, New);
            found = true;
        }
        return found;
    }
    // Searching from the start again also catches matches formed by a replacement: removing "ab"
    // from "aabb" leaves "ab" and then nothing.
    for (qsizetype p = FText.indexOf(Sub); p >= 0; p = FText.indexOf(Sub)) {
        FText.replace(p, Sub.size(), New);
        found = true;
    }
    return found;
}

bool TVerweisInfo::Elim(const QString &Sub)
{
    if (Sub.isEmpty())
        return false;
    const qsizetype p = FText.indexOf(Sub);
    if (p < 0)
        return false;
    FText.remove(p, Sub.size());
    return true;
}

// Delete(2, 3) turns "abcdef" into "aef"; a Count past the end removes the rest.
void TVerweisInfo::Delete(int Index, int Count)
{
    if (Index < 1 || Index > FText.size() || Count <= 0)
        return;
    FText.remove(Index - 1, Count);
}

QChar TVerweisInfo::FTextZeichen(int I) const
{
    if (I < 1 || I > FText.size())
        return QChar(0);
    return FText.at(I - 1);
}

void TVerweisInfo::SetzeFTextZeichen(int I, QChar C)
{
    if (I < 1)
        return;
    // Pads with spaces up to the position: setting character 5 of "ab" to x gives "ab", two spaces
    // and x.
    if (FText.size() < I)
        FText = FText.leftJustified(I, QLatin1Char(' '));
    FText[I - 1] = C;
}

// ">a:10:20" gives type D and the text "a:10:20". Without a known mark the whole string becomes
// the text, the type stays and the result is false. An empty string changes nothing yet returns
// true.
bool TVerweisInfo::SetzeFTextMitTyp(const QString &S)
{
    if (S.isEmpty())
        return true;
    QChar typ;
    switch (S.at(0).unicode()) {
    case '#':
        typ = QLatin1Char('W');
        break;
    case '>':
        typ = QLatin1Char('D');
        break;
    case ']':
        typ = QLatin1Char('S');
        break;
    case '}':
        typ = QLatin1Char('B');
        break;
    case 0x00A3:
        typ = QChar(134);
        break;
    case 0x00A5:
        typ = QChar(165);
        break;
    case 0x2460:
        typ = QChar(9312);
        break;
    default:
        FText = S;
        return false;
    }
    VTyp = typ;
    FText = S.mid(1);
    return true;
}

// "a:10:20" gives PosX 10, PosY 20 and the text "a". Without a first colon nothing changes, and
// without a second one PosY is parsed from an empty string with 0 as the default.
void TVerweisInfo::PositionAusFText()
{
    if (VTyp != QLatin1Char('D'))
        return;
    const qsizetype p1 = FText.indexOf(QLatin1Char(':'));
    if (p1 < 0)
        return;
    const QString rest = FText.mid(p1 + 1);
    const qsizetype p2 = rest.indexOf(QLatin1Char(':'));
    const QString x = p2 < 0 ? rest : rest.left(p2);
    const QString y = p2 < 0 ? QString() : rest.mid(p2 + 1);
    PosX = parseDelphiIntDef(x, 0);
    PosY = parseDelphiIntDef(y, 0);
    FText = FText.left(p1);
}
