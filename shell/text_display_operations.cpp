/*
 * Extracts plain text from display text with embedded control codes, and combines two passage
 * lists in place. The extraction feeds the codes through a running description whose kind mask
 * decides what is shown. The combination changes the first result's list and source text together,
 * once its checks have passed.
 */
#include "shell/text_display_operations.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/display/passage_text_fetcher.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

QString AnzeigetextAlsKlartext(QStringView Text, int Von, int Bis, uint32_t Arten)
{
    QString r;
    TTextBeschreibung tb;
    TGetObj::TextBeschreibungClear(tb);
    const int n = int(Text.size());
    const int ende = Bis < 0 || Bis > n ? n : Bis;
    const int start = std::max(0, Von);
    // The mask reflects the codes before i, since tb is updated only at the end of a pass; a
    // control code is therefore judged by the kind in force before it.
    auto gezeigt = [&](int i) { return i >= start && i < ende && (tb.XbMaske & Arten) != 0; };
    // Begins at 0 and not at start, because the codes skipped over still set the kind in force at
    // Von.
    for (int i = 0; i < n && i < ende; ++i) {
        const char16_t c = Text[i].unicode();
        if (c >= 32) {
            if (gezeigt(i))
                r += QChar(c);
            continue;
        }
        const char16_t next = i + 1 < n ? Text[i + 1].unicode() : 0;
        switch (c) {
        case 21:
            if (gezeigt(i))
                r += QLatin1Char('\t');
            break;
        case 28:
            if (gezeigt(i))
                r += QString(50, QLatin1Char('-'));
            break;
        case 29:
            if (gezeigt(i))
                r += QStringLiteral("\r\n");
            break;
        case 31:
            if ((next == 0x00AC || next == 0x00DE) && gezeigt(i))
                r += QStringLiteral("\r\n");
            break;
        default:
            break;
        }
        // True means the code took next as its argument; without the skip that argument would be
        // read as a character of the text.
        if (TGetObj::TextBeschreibungSet(tb, c, next))
            ++i;
    }
    return r;
}

void KlartextAbschliessen(QString &Text)
{
    if (!Text.isEmpty() && !Text.endsWith(QLatin1Char('\n')))
        Text += QStringLiteral("\r\n");
}

namespace {
bool firstWork(IErgebnis &E, uint8_t &U)
{
    TOperatorenStellenListe *l = E.GetListe();
    if (!l || l->Count() == 0)
        return false;
    TStelle von, bis;
    l->GetVonBis(von, bis, 0);
    U = von.U;
    return true;
}
} // namespace

bool StellenlistenVerknuepfen(IErgebnis &A, IErgebnis &B, int Typ, const QString &BKomponente)
{
    uint8_t ua = 0, ub = 0;
    // An empty or absent list has no first work, so the mismatch test applies only when both have
    // entries; an empty list still takes part in the operation.
    if (firstWork(A, ua) && firstWork(B, ub) && ua != ub) {
        SetzeFehlerMitText(1001, BKomponente);
        return false;
    }
    TOperatorenStellenListe *la = A.GetListe();
    TOperatorenStellenListe *lb = B.GetListe();
    if (!la || !lb)
        return false;
    const QString qa = A.GetQuelle();
    const QString qb = B.GetQuelle();
    switch (Typ) {
    case lvOder:
        la->Oder(*lb);
        A.SetQuelle(QLatin1Char('(') + qa + QStringLiteral(");(") + qb + QLatin1Char(')'));
        break;
    case lvUnd:
        la->Und(*lb);
        A.SetQuelle(QLatin1Char('(') + qa + QStringLiteral(")&(") + qb + QLatin1Char(')'));
        break;
    case lvUndNicht:
        if (GlobalBibHandler)
            GlobalBibHandler->StellenlisteUndNicht(*la, *lb);
        else
            la->UndNicht(*lb);
        A.SetQuelle(QLatin1Char('(') + qa + QStringLiteral(")^(") + qb + QLatin1Char(')'));
        break;
    default:
        return false;
    }
    return true;
}
