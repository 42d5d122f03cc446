/*
 * Parses verse numbers into TStelle bytes, compares and completes the flags of a TStil, and edits
 * the text held in a TVerweisInfo. Character positions given to TVerweisInfo count from 1; reading
 * or deleting outside the text is harmless, while writing beyond its end pads with blanks.
 * PositionAusFText depends on the type that SetzeFTextMitTyp can set, as it splits only texts of
 * type 'D'.
 */
#include "textengine/engine_types.h"

#include "core/int_parse.h"
#include "textengine/last_error.h"

QString GlobalNotizZeichen;
QString GlobalDialogSchriftName;
uint8_t GlobalDialogSchriftZeichensatz = 0;

QString TLowLang::Sprachkuerzel;
const TBibDesc *TLowLang::SprachDesc = nullptr;

// Fills U, B, K, V in this order. With fewer than four bytes the remaining fields keep their
// values, and surplus bytes are ignored.
void TStelle::Assign(const uint8_t *Value, size_t Count)
{
    uint8_t *fields[4] = {&U, &B, &K, &V};
    for (size_t i = 0; i < 4 && i < Count; ++i)
        *fields[i] = Value[i];
}

// The text counts from 0, the fields from 1: "102-3" is padded to "0102" and gives B 2, K 3, V 4.
// Without a dash V is 1. If the verse is no number, an error is set and V stays as it was, but B
// and K are already changed. U is not touched.
void StelleAusNummerntext(const QString &Text, TStelle &St)
{
    const qsizetype dash = Text.indexOf(QLatin1Char('-'));
    QString nummer = dash < 0 ? Text : Text.left(dash);
    while (nummer.size() < 4)
        nummer.prepend(QLatin1Char('0'));
    St.B = uint8_t(parseDelphiIntDef(nummer.mid(0, 2).trimmed(), 0) + 1);
    St.K = uint8_t(parseDelphiIntDef(nummer.mid(2, 2).trimmed(), 0) + 1);
    if (dash < 0) {
        St.V = 1;
        return;
    }
    const auto vers = parseDelphiInt(QStringView(Text).mid(dash + 1));
    if (!vers) {
        SetzeFehlerMitText(feZahlUngueltig, Text);
        return;
    }
    St.V = uint8_t(*vers + 1);
}

bool StilGleich(const TStil &A, const TStil &B)
{
    // Compares bits 0 to 19 without bit 11, which StilFlagsAnpassen derives from Vers. The style's
    // name Bez does not count either.
    constexpr uint32_t artenMaske = 0xFFFFFu & ~(1u << 11);
    return (A.Arten & artenMaske) == (B.Arten & artenMaske) && A.Vers == B.Vers
           && A.TextVorne == B.TextVorne && A.TextHinten == B.TextHinten
           && A.AngabeVorne == B.AngabeVorne && A.AngabeHinten == B.AngabeHinten
           && A.Hervorhebungen == B.Hervorhebungen && A.Unterstreichungen == B.Unterstreichungen;
}

void StilFlagsAnpassen(TStil &S)
{
    const uint16_t alt = S.Vers;
    S.Vers &= uint16_t(~((1u << 12) | (1u << 13)));
    // Bits are only added to Arten, so a second call changes nothing more. Vers 0x3001 becomes
    // 0x0001 and sets bit 11 here.
    if (alt & ((1u << 0) | (1u << 1) | (1u << 2) | (1u << 9)))
        S.Arten |= 1u << 11;
    if (S.Vers & (1u << 5))
        S.Arten |= 1u << 12;
    S.Unterstreichungen |= 1u;
}

void TVerweisInfo::Clear()
{
    *this = TVerweisInfo();
}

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
    // Searching from the start again also catches matches that a replacement creates: two blanks
    // replaced by one shrink a run of four to a single blank, where one pass would leave two.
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

void TVerweisInfo::Delete(int Index, int Count)
{
    // A Count reaching beyond the end removes the rest of the text.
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
    if (FText.size() < I)
        FText = FText.leftJustified(I, QLatin1Char(' '));
    FText[I - 1] = C;
}

// A known first character becomes the type and is cut off: ">Bild:3:7" gives 'D' and "Bild:3:7".
// Otherwise the whole text is taken, VTyp stays and the result is false. An empty text changes
// nothing yet returns true.
bool TVerweisInfo::SetzeFTextMitTyp(const QString &S)
{
    if (S.isEmpty())
        return true;
    QChar typ;
    switch (S.at(0).unicode()) {
    case '#': typ = QLatin1Char('W'); break;
    case '>': typ = QLatin1Char('D'); break;
    case ']': typ = QLatin1Char('S'); break;
    case '}': typ = QLatin1Char('B'); break;
    case 0x00A3: typ = QChar(134); break;
    case 0x00A5: typ = QChar(165); break;
    case 0x2460: typ = QChar(9312); break;
    default:
        FText = S;
        return false;
    }
    VTyp = typ;
    FText = S.mid(1);
    return true;
}

// "Bild:3:7" becomes "Bild" with PosX 3 and PosY 7. A missing or unreadable number gives 0;
// without a colon the old position stays.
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

QString TLowLang::KuerzelAnhandSprachkomponenteDesc(const TBibDesc &Desc)
{
    // Drops the first three characters of the component name; a name of three or fewer gives an
    // empty text.
    return Desc.Kompname.mid(3);
}
