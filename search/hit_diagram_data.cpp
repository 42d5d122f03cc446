/*
 * Computes how the passages of a search result spread over the books of one work. Berechnen takes
 * the work from the first passage, lets SameInitLoad find its book range, measures each book in
 * verses, counts the passages and derives the shares and maxima. Calls to the handler report
 * failure through a global error state, which is cleared around each group of calls so that one
 * book's failure doesn't affect the next.
 */
#include "search/hit_diagram_data.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

#include <algorithm>
#include <exception>

// DiaSt.U must name the work before the call. The lookups use DiaSt as their working variable, so
// its book has changed afterwards.
void TDiagrammData::SameInitLoad()
{
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return;
    h->FirstBuch(DiaSt);
    BMin = DiaSt.B;
    h->LastBuch(DiaSt);
    BMax = DiaSt.B;
    LoescheFehler();
    BAnz = 0;
    // 255 stands for no book. The range then becomes 0 to 0 with a count of 0.
    if (BMin == 255 || BMax == 255 || BMin > BMax) {
        BMin = BMax = 0;
        return;
    }
    // Books inside the range may be missing from the work, so BAnz can be smaller than BMax - BMin
    // + 1.
    for (int b = BMin; b <= BMax; ++b) {
        if (h->BuchDa(DiaSt.U, uint8_t(b)))
            ++BAnz;
        LoescheFehler();
    }
}

// An early return leaves the numbers of an earlier call in place, so the object may still hold
// another result's figures.
void TDiagrammData::Berechnen(const IErgebnis &Erg)
{
    TBibHandler *h = GlobalBibHandler;
    TOperatorenStellenListe *liste = Erg.GetListe();
    if (!h || !liste || liste->Count() == 0)
        return;
    try {
        IstEinheit = false;
        TStelle von, bis;
        liste->GetVonBis(von, bis, 0);
        if (!h->UebersDa(von.U))
            return;
        DiaSt = von;
        SameInitLoad();
        GesamtAnzVorkommen = size_t(liste->Count());
        AnzVorkommenProBuch.fill(0);
        AnzStellenGesammtProBuch.fill(0);
        VorkommenProBuchRelativ.fill(0);
        IWerk *w = h->Get_Werk(DiaSt.U);
        for (int b = 1; b < kDiagrammBuecher; ++b) {
            LoescheFehler();
            TStelle erster = TStelle::Create(DiaSt.U, uint8_t(b), 255, 255);
            TStelle letzter = erster;
            {
                // The lock covers one book's whole chain of lookups and is released before the
                // next book.
                WerkSperre sperre;
                w->FirstKapitel(erster);
                // Each step needs the position found by the one before, so the first error ends
                // the chain and the book's length stays 0.
                if (HoleFehler() == 0)
                    w->FirstVers(erster);
                if (HoleFehler() == 0)
                    w->LastKapitel(letzter);
                if (HoleFehler() == 0)
                    w->LastVers(letzter);
                if (HoleFehler() == 0)
                    AnzStellenGesammtProBuch[size_t(b)] = w->VersAbstand(letzter, erster);
            }
        }
        LoescheFehler();
        // A number in no group of alternatives stands for itself.
        const auto neueste = [](int32_t nr) {
            const int32_t n = TVorBibHandler::SucheNeuesteAlternativeBibNr(nr);
            return n != 0 ? n : nr;
        };
        // Both numbers are mapped to their newest alternative first, so different numbers of the
        // same group count as equal.
        IstEinheit = neueste(h->BibNrAnhandUebers(von.U)) == neueste(100);
        LoescheFehler();
        const int anzahl = liste->Count();
        for (int i = 0; i < anzahl; ++i) {
            liste->GetVonBis(von, bis, i);
            // A passage counts for the book it starts in. Books outside 1 to 91 are left out, so
            // these counts can add up to less than GesamtAnzVorkommen.
            if (von.B >= 1 && von.B < kDiagrammBuecher)
                ++AnzVorkommenProBuch[size_t(von.B)];
        }
        GesammtAnzStellen = 0;
        for (int b = 1; b < kDiagrammBuecher; ++b)
            GesammtAnzStellen += AnzStellenGesammtProBuch[size_t(b)];
        MaxAnzVorkommen = *std::max_element(AnzVorkommenProBuch.begin(), AnzVorkommenProBuch.end());
        for (int b = 1; b < kDiagrammBuecher; ++b) {
            const int32_t laenge = AnzStellenGesammtProBuch[size_t(b)];
            // 5 passages in a book of 250 verses give 2.0. A book without a length gets 0, which
            // avoids a division by zero.
            VorkommenProBuchRelativ[size_t(b)] = laenge != 0
                                                     ? double(AnzVorkommenProBuch[size_t(b)])
                                                           / laenge * 100.0
                                                     : 0.0;
        }
        MaxAnzVorkommenRelativ = *std::max_element(VorkommenProBuchRelativ.begin(),
                                                   VorkommenProBuchRelativ.end());
        // Keeps the maximum above zero when no passage fell into a counted book.
        if (MaxAnzVorkommen == 0)
            MaxAnzVorkommen = 100;
    } catch (const std::exception &) {
        // What was computed so far stays.
    }
}
