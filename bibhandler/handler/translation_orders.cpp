// The four translation orders mapped onto the loaded works. An order stores
// Bible numbers; an entry's slot is that of its number or of an alternative.

#include "bibhandler/handler/bib_handler.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

// The base class finishes first, then the orders numbered 1 to 3 are brought into line with the
// loaded works. A number without an order is passed over, and nothing is adjusted while the orders
// are absent or the caller turns the check off.
void TReihenfolgenHandler::CreateAbschluss(bool CheckeReihenfolge)
{
    TVorBibHandler::CreateAbschluss(CheckeReihenfolge);
    if (!XReihenfolgen || !CheckeReihenfolge)
        return;
    for (uint8_t nr : {uint8_t(1), uint8_t(2), uint8_t(3)})
        if (IReihenfolge *r = reihenfolge(nr))
            CheckReihenfolge(*r);
}

// Works in two passes: entries whose number no longer leads to a work are dropped, then the
// numbers of loaded works not yet listed are appended. Surviving entries keep their sequence, so
// the user's arrangement holds. With 5, 9, 7 stored and works 5, 7 and 8 loaded, the result is 5,
// 7, 8.
void TReihenfolgenHandler::CheckReihenfolge(IReihenfolge &Reihenfolge)
{
    WerkSperre sperre;
    // Runs backwards because Delete moves later entries down; a forward loop would skip the entry
    // after each deletion.
    for (int i = Reihenfolge.Count() - 1; i >= 0; --i)
        if (!UebersDaAnhandBibNr(Reihenfolge.GetItems(i)))
            Reihenfolge.Delete(i);
    for (int u = 1; u <= FAnzBib; ++u) {
        TBibel *w = FBFeld[size_t(u)].get();
        if (!w || !w->FDesc)
            continue;
        const int32_t nr = w->FDesc->BibNr;
        if (Reihenfolge.IndexOf(nr) < 0)
            Reihenfolge.Add(nr);
    }
}

uint8_t TReihenfolgenHandler::ErsteUebersIstTis(uint8_t Reihenfolge, int tisNr, bool State)
{
    return NummerUebersIstTis(0, Reihenfolge, tisNr, State);
}

// Nr counts from 0 over the matching entries, not over positions in the order. If the slots are 3,
// 0, 5, 2 and only 3 and 2 match, Nr 1 gives slot 2. The answer is 0 when the order is missing or
// has too few matches.
uint8_t TReihenfolgenHandler::NummerUebersIstTis(int Nr, uint8_t Reihenfolge, int tisNr, bool State)
{
    WerkSperre sperre;
    IReihenfolge *r = reihenfolge(Reihenfolge);
    if (!r)
        return 0;
    int gefunden = 0;
    for (int i = 0; i < r->Count(); ++i) {
        const uint8_t u = slotVon(r->GetItems(i));
        // An entry whose work is not loaded fits neither state; asking for
        // it would answer the slot 0 and leave error 15 behind.
        if (u == 0)
            continue;
        if (IstTis(u, tisNr) == State) {
            if (gefunden == Nr)
                return u;
            ++gefunden;
        }
    }
    return 0;
}

uint8_t TReihenfolgenHandler::ErsteUebersIstLxx(uint8_t Reihenfolge)
{
    WerkSperre sperre;
    IReihenfolge *r = reihenfolge(Reihenfolge);
    if (!r)
        return 0;
    for (int i = 0; i < r->Count(); ++i) {
        const uint8_t u = slotVon(r->GetItems(i));
        if (u == 0 || u > FAnzBib || !FBFeld[u])
            continue;
        // Tests the work's own number, since the order entry may be an alternative number for the
        // same slot.
        const int32_t n = FBFeld[u]->BibNr;
        if (n == 322 || n == 323 || n == 398 || n == 399)
            return u;
    }
    return 0;
}

// Auswahl is a position in the order, not a slot. It stays as it is if it already fits, otherwise
// it moves to the first fitting position; with no fitting entry it is left unchanged.
void TReihenfolgenHandler::SetzeAuswahlAufAusgabeIst(int &Auswahl, uint8_t Reihenfolge, int tisNr,
                                                     bool State)
{
    WerkSperre sperre;
    IReihenfolge *r = reihenfolge(Reihenfolge);
    if (FAnzBib == 0 || !r)
        return;
    // The range check comes first, so a negative or outdated selection simply counts as not
    // fitting.
    auto passt = [&](int pos) {
        return pos >= 0 && pos < r->Count() && IstTis(slotVon(r->GetItems(pos)), tisNr) == State;
    };
    if (passt(Auswahl))
        return;
    for (int i = 0; i < r->Count(); ++i)
        if (passt(i)) {
            Auswahl = i;
            return;
        }
}

// Positions count from 0, but 1 is also the answer for a missing order or an unlisted slot, so a
// result of 1 does not prove that U stands there.
int TReihenfolgenHandler::NrInReihenfolgeAnhandUebers(uint8_t Reihenfolge, uint8_t U)
{
    WerkSperre sperre;
    IReihenfolge *r = reihenfolge(Reihenfolge);
    if (!r)
        return 1;
    for (int i = 0; i < r->Count(); ++i)
        if (slotVon(r->GetItems(i)) == U)
            return i;
    return 1;
}

std::vector<int32_t> TReihenfolgenHandler::HoleReihenfolgeBibeln(uint8_t Reihenfolge)
{
    WerkSperre sperre;
    std::vector<int32_t> ergebnis;
    IReihenfolge *r = reihenfolge(Reihenfolge);
    if (!r)
        return ergebnis;
    for (int i = 0; i < r->Count(); ++i) {
        LoescheFehler();
        const int32_t nr = r->GetItems(i);
        if (!IstTis(slotVon(nr), tisNVerweisBibel))
            ergebnis.push_back(nr);
    }
    LoescheFehler();
    return ergebnis;
}

// Converts the place 50, 1, 1 to the work's own numbering and checks that it exists there. The
// verdict is read from the error state, so the caller must clear old errors first; a negative
// answer leaves an error set.
bool TReihenfolgenHandler::hatNt(uint8_t U)
{
    const TStelle std = TStelle::Create(U, 50, 1, 1);
    const TStelle spez = StelleSpeziell(std);
    if (HoleFehler() != 0)
        return false;
    StelleOK(spez);
    return HoleFehler() == 0;
}

// Calls visit for each slot that passes the filters, in order, until it returns false. The lock is
// held during the callbacks, and errors they leave are cleared at the end.
void TReihenfolgenHandler::walkOrderSlots(uint8_t Reihenfolge, int skipTis, bool ntOnly,
                                          const std::function<bool(uint8_t)> &visit)
{
    WerkSperre sperre;
    IReihenfolge *r = reihenfolge(Reihenfolge);
    for (int i = 0; r && i < r->Count(); ++i) {
        // An entry whose work is missing leaves an error that must not reach
        // the test of the next one.
        LoescheFehler();
        const uint8_t u = slotVon(r->GetItems(i));
        if (u == 0 || IstTis(u, skipTis) || (ntOnly && !hatNt(u)))
            continue;
        if (!visit(u))
            break;
    }
    LoescheFehler();
}

void TReihenfolgenHandler::orderLabels(uint8_t Reihenfolge, bool ntOnly, QStringList &Strings)
{
    Strings.clear();
    walkOrderSlots(Reihenfolge, tisNVerweisBibel, ntOnly, [&](uint8_t u) {
        Strings.append(HoleKompname(u) + QStringLiteral(": ") + HoleName(u));
        return true;
    });
}

// Nr counts from 0 over the visited slots: for Nr 2 the first two visits go on and the third
// stores its slot and stops. Too few slots give 0.
uint8_t TReihenfolgenHandler::orderSlotAt(uint8_t Reihenfolge, int skipTis, bool ntOnly, int Nr)
{
    uint8_t found = 0;
    int counted = 0;
    walkOrderSlots(Reihenfolge, skipTis, ntOnly, [&](uint8_t u) {
        if (counted++ != Nr)
            return true;
        found = u;
        return false;
    });
    return found;
}

void TReihenfolgenHandler::HoleNtBibelbezeichnungen(uint8_t Reihenfolge, QStringList &Strings)
{
    orderLabels(Reihenfolge, true, Strings);
}

// Uses the same filters as HoleNtBibelbezeichnungen, so a position in that label list can be
// passed as Nr.
uint8_t TReihenfolgenHandler::HoleNtBibelIndex(uint8_t Reihenfolge, int Nr)
{
    return orderSlotAt(Reihenfolge, tisNVerweisBibel, true, Nr);
}

void TReihenfolgenHandler::HoleBibelbezeichnungen(uint8_t Reihenfolge, QStringList &Strings)
{
    orderLabels(Reihenfolge, false, Strings);
}

uint8_t TReihenfolgenHandler::HoleBibelIndex(uint8_t Reihenfolge, int Nr)
{
    return orderSlotAt(Reihenfolge, tis2StelleNDef, false, Nr);
}
