/*
 * Holds one result as two owned lists, words and verses, with a source text, flags and an id, and
 * hands copying, union, storing and loading on to the lists. Where both lists take part, the last
 * error decides whether the second one is still handled. After Done both are gone: Copy, Load and
 * the list setters create them anew, while Clear and Oder skip a missing one.
 */
#include "textengine/lists/search_result.h"

#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"

#include <atomic>

namespace {

// Ids are unique within a run; the first result gets 1.
std::atomic<uint32_t> naechsteId{0};

} // namespace

TErgebnisClass::TErgebnisClass() : TErgebnisClass(100, 1000, 0, 100) {}

TErgebnisClass::TErgebnisClass(int WLimit, int, int, int)
    : FWoerter(std::make_unique<TWortListe>(WLimit)), FId(++naechsteId),
      FListe(std::make_unique<TOperatorenStellenListe>())
{}

TErgebnisClass::~TErgebnisClass() { Done(); }

void TErgebnisClass::SetListe(std::unique_ptr<TOperatorenStellenListe> Value)
{
    FListe = Value ? std::move(Value) : std::make_unique<TOperatorenStellenListe>();
}

void TErgebnisClass::SetWoerter(std::unique_ptr<TWortListe> Value)
{
    FWoerter = Value ? std::move(Value) : std::make_unique<TWortListe>();
}

void TErgebnisClass::Done()
{
    FWoerter.reset();
    FListe.reset();
}

void TErgebnisClass::Clear()
{
    FQuelle.clear();
    if (FWoerter)
        FWoerter->Clear();
    if (FListe)
        FListe->FreeAll();
    FTextarten = 0;
    FAnyLemmatisierung = false;
}

void TErgebnisClass::Copy(const IErgebnis &Org)
{
    if (&Org == this)
        return;
    // The id is taken over as well, so a copy answers to the same id as its original.
    FId = Org.GetId();
    FQuelle = Org.GetQuelle();
    FTextarten = Org.GetTextarten();
    FAnyLemmatisierung = Org.GetAnyLemmatisierung();
    if (!FListe)
        FListe = std::make_unique<TOperatorenStellenListe>();
    if (!FWoerter)
        FWoerter = std::make_unique<TWortListe>();
    if (Org.GetListe())
        FListe->Copy(*Org.GetListe());
    else
        FListe->FreeAll();
    if (HoleFehler() == 0 && Org.GetWoerter())
        FWoerter->Copy(*Org.GetWoerter());
}

void TErgebnisClass::CopyC(const IErgebnis &Org) { Copy(Org); }

void TErgebnisClass::Oder(const IErgebnis &Hilfsliste)
{
    // A union with itself would change nothing but double the source text.
    if (&Hilfsliste == this)
        return;
    FQuelle = FQuelle + QLatin1Char(';') + Hilfsliste.GetQuelle();
    if (FListe && Hilfsliste.GetListe())
        FListe->Oder(*Hilfsliste.GetListe());
    if (HoleFehler() == 0 && FWoerter && Hilfsliste.GetWoerter())
        FWoerter->Oder(*Hilfsliste.GetWoerter());
    if (HoleFehler() == 0)
        FAnyLemmatisierung = FAnyLemmatisierung || Hilfsliste.GetAnyLemmatisierung();
}

// Writes source, words, verses, the order in which Load reads them. A missing list is written as
// an empty one, so the layout stays complete.
void TErgebnisClass::Store(IBibStream &S) const
{
    S.WriteStringAlsShort(FQuelle);
    if (FWoerter)
        FWoerter->Store(S);
    else
        TWortListe().Store(S);
    if (HoleFehler() == 0) {
        if (FListe)
            FListe->Store(S);
        else
            TOperatorenStellenListe().Store(S);
    }
}

void TErgebnisClass::Load(IBibStream &S)
{
    if (!FListe)
        FListe = std::make_unique<TOperatorenStellenListe>();
    if (!FWoerter)
        FWoerter = std::make_unique<TWortListe>();
    // Id, text kinds and the lemmatisation flag are not in the stream and keep their values.
    FQuelle = S.ReadStringAlsShort();
    FWoerter->Load(S);
    if (HoleFehler() == 0)
        FListe->Load(S);
    else
        FListe->FreeAll();
}

std::shared_ptr<IErgebnis> NeuesErgebnisStd() { return std::make_shared<TErgebnisClass>(); }

std::shared_ptr<IErgebnis> NeuesErgebnis(int WLimit, int A, int B, int C)
{
    return std::make_shared<TErgebnisClass>(WLimit, A, B, C);
}
