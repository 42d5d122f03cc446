/*
 * Fills verse addresses from raw bytes or from number text.
 */
#include "core/vocabulary/verse_address.h"

#include "core/int_parse.h"
#include "core/vocabulary/last_error.h"

void TStelle::Assign(const uint8_t *Value, size_t Count)
{
    uint8_t *fields[4] = {&U, &B, &K, &V};
    for (size_t i = 0; i < 4 && i < Count; ++i)
        *fields[i] = Value[i];
}

void StelleAusNummerntext(const QString &Text, TStelle &St)
{
    const qsizetype dash = Text.indexOf(QLatin1Char('-'));
    QString nummer = dash < 0 ? Text : Text.left(dash);
    // Padding restores lost leading zeros: "102-03" becomes "0102", giving book 2, chapter 3 and
    // verse 4.
    while (nummer.size() < 4)
        nummer.prepend(QLatin1Char('0'));
    St.B = uint8_t(parseDelphiIntDef(nummer.mid(0, 2).trimmed(), 0) + 1);
    St.K = uint8_t(parseDelphiIntDef(nummer.mid(2, 2).trimmed(), 0) + 1);
    if (dash < 0) {
        St.V = 1;
        return;
    }
    const auto vers = parseDelphiInt(QStringView(Text).mid(dash + 1));
    // B and K are already overwritten at this point; only V keeps its old value.
    if (!vers) {
        SetzeFehlerMitText(feZahlUngueltig, Text);
        return;
    }
    St.V = uint8_t(*vers + 1);
}
