/*
 * Turns references into plain text and moves passages between works, with GlobalBibHandler doing
 * the lookups. A reference is parsed into a verse list, the list becomes one 8-bit string with
 * control codes, and ordered replacements turn that into readable Unicode text. The link export
 * builds a reference with an edition prefix and sends it down the same path. Failures travel
 * through the shared last error, so it is cleared before parsing and checked right after. Passage
 * lists are changed in place.
 */
#include "bibhandler/handler/passage_helpers.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/message_dialogs.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

std::function<bool()> GlobalStellenlistenSortierbar = [] { return true; };

QString StellentextHolen(const QString &Angabe, const QString &Marker, uint32_t Arten)
{
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return {};
    WerkSperre sperre;
    std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
    uint8_t u = h->ErsteUebersIstTis(2, tis2StelleNDef, false);
    // If no slot meets the condition, the first one serves as default. A "//" prefix in Angabe
    // still overrides it.
    if (u == 0 && h->AnzBib() > 0)
        u = 1;
    LoescheFehler();
    TStelle def = TStelle::Create(u, 255, 255, 255);
    QByteArray a = unicodeToAnsi(Angabe);
    h->TPreHandler::StellenAngabe2ListeA(a, def, *erg->GetListe(), 0);
    if (HoleFehler() != 0)
        return {};
    QByteArray t = h->StellenlisteAsBinString(*erg->GetListe(), nullptr, Arten, true);
    if (!Marker.isEmpty()) {
        // The marker's sequence is byte 15, a dollar sign, the marker and a colon. If it is not
        // found, the text is kept from its start.
        const QByteArray folge = QByteArray("\x0F$") + unicodeToAnsi(Marker) + ':';
        const qsizetype p = t.indexOf(folge);
        if (p >= 0)
            t.remove(0, p + folge.size());
        // With a marker the part ends at the first control code, so the steps below find no tab or
        // line break in it.
        for (qsizetype i = 0; i < t.size(); ++i)
            if (uint8_t(t[i]) < 32) {
                t.truncate(i);
                break;
            }
    }
    const qsizetype tab = t.indexOf('\t');
    if (tab > 0 && t.left(tab).contains('\x08') && t[tab - 1] != ' ')
        t.insert(tab, ',');
    // Code 31 and the character after it form a pair: 172 becomes a blank, 222 a line break,
    // anything else vanishes. This must precede the filter, which would drop the 31 and leave its
    // partner as visible text.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != char(31))
            continue;
        t[i] = char(1);
        if (i + 1 < t.size()) {
            const uint8_t n = uint8_t(t[i + 1]);
            t[i + 1] = n == 172 ? ' ' : n == 222 ? char(29) : char(1);
            ++i;
        }
    }
    // Line breaks are code 29 and would fall to the filter for codes below 32, so they pass it as
    // "@@@".
    t.replace(char(29), "@@@");
    QByteArray r;
    r.reserve(t.size());
    for (char c : t)
        if (uint8_t(c) >= 32 && uint8_t(c) != 164)
            r.append(c);
    r.replace("@@@", "\r\n");
    // One pass is not enough: three breaks in a row become two, and only the next pass makes them
    // one.
    while (r.contains("\r\n\r\n"))
        r.replace("\r\n\r\n", "\r\n");
    return ansiToUnicode(r);
}

QString VerweisTextFuerExport(const QString &Kuerzel, const QString &Verweis, const QString &Art)
{
    QString r;
    if (!Art.contains(QLatin1String("verweis")))
        return r;
    r = Verweis;
    TBibHandler *h = GlobalBibHandler;
    if (!Art.contains(QLatin1String("verweisinhalt")) || !h)
        return r;
    WerkSperre sperre;
    QString angabe = Verweis;
    if (!Kuerzel.isEmpty()) {
        const uint8_t u = h->UebersetzungAnhandKuerzel(Kuerzel);
        if (u != 0)
            h->GetBibel(u)->VerweisSaeubern(angabe);
    }
    const uint8_t ziel = h->ErsteUebersIstTis(2, tisNVerweisBibel, true);
    const QString komp = ziel ? h->HoleKompname(ziel) : QString();
    LoescheFehler();
    angabe = QStringLiteral("//") + komp + QLatin1Char('/') + angabe;
    r += QStringLiteral("\r\n") + StellentextHolen(angabe, QString(), kArtenVerweisinhalt);
    return r;
}

void StelleAufWerkUmstellen(TStelle &Stelle, uint8_t Werk)
{
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return;
    // The standard number must be fetched while Stelle still has its old slot and book; both are
    // overwritten next.
    const uint8_t std = h->BuchnrStd(Stelle.U, Stelle.B);
    Stelle.B = h->BuchnrSpez(Werk, std);
    Stelle.U = Werk;
}

void ListeAufWerkUmstellen(uint8_t Werk, IErgebnis &Erg)
{
    TOperatorenStellenListe &l = *Erg.GetListe();
    for (int i = 0; i < l.Count(); ++i) {
        TStellenBereich *b = l.ItemAddrStelleBereich(i);
        StelleAufWerkUmstellen(b->Von, Werk);
        StelleAufWerkUmstellen(b->Bis, Werk);
    }
}

bool FrageBeiVielenStellen(QObject *Owner, TOperatorenStellenListe &Liste, int Limit)
{
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return true;
    const int32_t anzahl = h->AnzStellenInListe(Liste);
    if (anzahl < Limit)
        return true;
    return FrageJaNeinNrFormat(Owner, 3000003, QString::number(anzahl)) == mrYes;
}

void BereinigeListeNachEinstellung(TOperatorenStellenListe &Liste, bool Einstellung)
{
    // The function object is tested before the call, since calling an empty std::function throws.
    if (Einstellung || !GlobalStellenlistenSortierbar || !GlobalStellenlistenSortierbar())
        Liste.Bereinigen();
}
