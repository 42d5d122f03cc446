// Calls on the work of a slot or of a passage's slot: take the works lock,
// check the slot (error 15 and a neutral result when it names no work), call
// the work, leave the lock.

#include "bibhandler/handler/bib_handler.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

namespace {

// Matches BibNr, the work's own number, and not the slot it is loaded in. Both HoleVersTextArt
// overloads use it to decide whether code 22 may be dropped from the verse text.
bool isWordNumberBible(int32_t n) { return n == 11 || n == 104 || n == 109 || n == 138; }

// A template, so that the 8-bit and the 16-bit text share one rule; it deletes in place.
template<class Text> void entferneCode22(Text &Daten)
{
    // Runs backwards because a deletion moves the following characters down. With two 22s at
    // positions 3 and 4, a forward loop would delete the first and step over the second, which is
    // then at 3. The signed index also makes an empty text start at -1, so the loop body never
    // runs.
    for (int i = int(Daten.Laenge) - 1; i >= 0; --i)
        if (Daten.Puffer[size_t(i)] == 22)
            Daten.Loeschen(i, 1);
}

// Takes off one 29 at the very end at most; a 29 inside the text stays.
template<class Text> void removeClosing29(Text &Daten)
{
    // The length is tested first, since Laenge - 1 would be no valid index for an empty text.
    if (Daten.Laenge > 0 && Daten.Puffer[size_t(Daten.Laenge - 1)] == 29)
        Daten.Loeschen(int(Daten.Laenge) - 1, 1);
}

} // namespace

// --- TBibelWrapperHandler --------------------------------------------------------------

bool TBibelWrapperHandler::BuchDa(uint8_t U, uint8_t B)
{
    // The lock is taken before the slot is looked up and held until the result is computed,
    // because w points at a work owned by the slot table.
    WerkSperre sperre;
    TBibel *w = werkOderFehler(U);
    return w ? w->BuchDa(B) : false;
}

// Turns a book number of the work in slot U into the standard numbering; BuchnrSpez goes the other
// way. A 0 may come from an empty slot, which the last error tells apart.
uint8_t TBibelWrapperHandler::BuchnrStd(uint8_t U, uint8_t B)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(U);
    return w ? w->BuchnrStd(B) : 0;
}

uint8_t TBibelWrapperHandler::BuchnrSpez(uint8_t U, uint8_t B)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(U);
    return w ? w->BuchnrSpez(B) : 0;
}

// Without a work Min and Max keep what the caller put there, so preset them or check the error
// before using them.
void TBibelWrapperHandler::HoleBuchBereich(uint8_t &Min, uint8_t &Max, uint8_t U)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(U))
        w->HoleBuchBereich(Min, Max);
}

void TBibelWrapperHandler::HoleKapitelBereich(uint8_t &Min, uint8_t &Max, const TStelle &St)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(St.U))
        w->HoleKapitelBereich(Min, Max, St.B);
}

// Slot, book and chapter of St must be filled in. The work takes the chapter before the book.
void TBibelWrapperHandler::HoleVersBereich(uint8_t &Min, uint8_t &Max, const TStelle &St)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(St.U))
        w->HoleVersBereich(Min, Max, St.K, St.B);
}

QString TBibelWrapperHandler::HoleBuchbezeichnung(const TStelle &St)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    return w ? w->HoleBuchbezeichnung(St.B) : QString();
}

QString TBibelWrapperHandler::HoleBuchLangname(const TStelle &St)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    return w ? w->HoleBuchLangname(St.B) : QString();
}

QString TBibelWrapperHandler::HoleKapitelbezeichnung(const TStelle &St)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    return w ? w->HoleKapitelbezeichnung(St) : QString();
}

QString TBibelWrapperHandler::HoleVersbezeichnung(const TStelle &St)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    return w ? w->HoleVersbezeichnung(St) : QString();
}

QString TBibelWrapperHandler::HoleStelleBezeichnung(const TStelle &St)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    return w ? w->HoleStelleBezeichnung(St) : QString();
}

// The qualified call runs TTextObjekt's own version even where a derived class overrides it.
QString TBibelWrapperHandler::HoleKompname(uint8_t U)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(U);
    return w ? w->TTextObjekt::HoleKompname() : QString();
}

QString TBibelWrapperHandler::HoleName(uint8_t U)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(U);
    return w ? w->HoleLangname() : QString();
}

QString TBibelWrapperHandler::HoleTextkuerzel(uint8_t U)
{
    WerkSperre sperre;
    // Slot 0 is refused by a test of its own, so the outcome here does not depend on how
    // werkOderFehler treats slot 0.
    if (U == 0) {
        SetzeFehler(feKeinWerk);
        return {};
    }
    TBibel *w = werkOderFehler(U);
    return w ? w->HoleTextkuerzel() : QString();
}

void TBibelWrapperHandler::HoleTestament(uint8_t U, TTestament Testament, TStellenBereich &Bereich)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(U))
        w->HoleTestament(Testament, Bereich);
}

QString TBibelWrapperHandler::HoleTestamentBez(uint8_t U, TTestament Testament, bool Lang)
{
    WerkSperre sperre;
    // Reads the slot table directly and sets no error: a slot without a work just gives an empty
    // name. The range test has to come before FBFeld is indexed.
    if (U == 0 || U > FAnzBib || !FBFeld[U])
        return {};
    return FBFeld[U]->HoleTestamentBez(Testament, Lang);
}

// The type of Daten picks the reader, ZA for 8-bit and ZU for 16-bit text. Without a work Daten is
// left as it was.
void TBibelWrapperHandler::HoleStelleInhaltEinzelH(TTextAnsi &Daten, const TStelle &St,
                                                   bool Zusatzinfo)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(St.U))
        w->HoleStelleInhaltEinzelZA(Daten, St, Zusatzinfo);
}

void TBibelWrapperHandler::HoleStelleInhaltEinzelH(TTextUni &Daten, const TStelle &St,
                                                   bool Zusatzinfo)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(St.U))
        w->HoleStelleInhaltEinzelZU(Daten, St, Zusatzinfo);
}

void TBibelWrapperHandler::StelleOK(const TStelle &St)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(St.U))
        w->StelleOK(St);
}

TStelle TBibelWrapperHandler::StelleStandard(const TStelle &St)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    if (!w)
        return kStelleUndefiniert;
    // The work converts its argument in place, so a copy is passed and the caller's passage stays
    // unchanged.
    TStelle r = St;
    w->StelleStandard(r);
    return r;
}

TStelle TBibelWrapperHandler::StelleSpeziell(const TStelle &St)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    if (!w)
        return kStelleUndefiniert;
    TStelle r = St;
    w->StelleSpeziell(r);
    return r;
}

// The neutral value here is 1, unlike the 0 of the other numeric calls.
uint8_t TBibelWrapperHandler::Symbole(const TStelle &St)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    return w ? w->Symbole(St) : 1;
}

int32_t TBibelWrapperHandler::VersAbstand(const TStelle &St1, const TStelle &St2)
{
    WerkSperre sperre;
    // Only the work of St1 is asked for the distance, so the slot of St2 must be checked here by
    // hand.
    if (St1.U == 0 || St2.U == 0 || St2.U > FAnzBib) {
        SetzeFehler(feKeinWerk);
        return 0;
    }
    TBibel *w = werkOderFehler(St1.U);
    if (!w)
        return 0;
    const int32_t r = w->TTextObjekt::VersAbstand(St1, St2);
    // An error raised while computing voids the number. Since 0 is a valid distance too, only the
    // last error tells the two cases apart.
    return HoleFehler() != 0 ? 0 : r;
}

// --- TMoveBibHandler ---------------------------------------------------------------------

#define VESK_NAVIGATION(Klasse, Name)                                                              \
    void Klasse::Name(TStelle &St)                                                                 \
    {                                                                                              \
        WerkSperre sperre;                                                                         \
        if (TBibel *w = werkOderFehler(St.U))                                                      \
            w->Name(St);                                                                           \
    }

// The work moves St in place and finds itself through St.U, which must be set beforehand. If the
// slot holds no work, St stays where it was.
VESK_NAVIGATION(TMoveBibHandler, FirstBuch)
VESK_NAVIGATION(TMoveBibHandler, LastBuch)
VESK_NAVIGATION(TMoveBibHandler, FirstKapitel)
VESK_NAVIGATION(TMoveBibHandler, LastKapitel)
VESK_NAVIGATION(TMoveBibHandler, FirstVers)
VESK_NAVIGATION(TMoveBibHandler, LastVers)
VESK_NAVIGATION(TVorBibHandler, NextBuch)
VESK_NAVIGATION(TVorBibHandler, PrevBuch)
VESK_NAVIGATION(TVorBibHandler, NextKapitel)
VESK_NAVIGATION(TVorBibHandler, PrevKapitel)
VESK_NAVIGATION(TVorBibHandler, NextVers)
VESK_NAVIGATION(TVorBibHandler, PrevVers)

#undef VESK_NAVIGATION

void TMoveBibHandler::FirstStelle(TStelle &St)
{
    // Written out rather than generated by the macro, because the call has to name TTextObjekt's
    // version.
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(St.U))
        w->TTextObjekt::FirstStelle(St);
}

void TMoveBibHandler::LastStelle(TStelle &St)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(St.U))
        w->TTextObjekt::LastStelle(St);
}

// --- TVorBibHandler: over the work's order and over two works -----------------------------

void TVorBibHandler::StelleAnhandNr(TStelle &St, int32_t Nr)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(St.U))
        w->StelleAnhandNr(St, Nr);
}

void TVorBibHandler::StelleKorrigieren(TStelle &St)
{
    WerkSperre sperre;
    // Character 97 is the letter a, handed over as a string of one character.
    if (TBibel *w = werkOderFehler(St.U))
        w->StelleKorrigieren(St, QString(QChar(97)));
}

uint8_t TVorBibHandler::BuchnrSpez2Spez(uint8_t USrc, uint8_t UDst, uint8_t B)
{
    WerkSperre sperre;
    TBibel *quelle = werkOderFehler(USrc);
    // The target is looked up only when the source exists, so the error belongs to the first slot
    // that fails.
    TBibel *ziel = quelle ? werkOderFehler(UDst) : nullptr;
    if (!quelle || !ziel)
        return 0;
    // Within one slot the number is returned as it is, without asking whether the work has such a
    // book.
    if (USrc == UDst)
        return B;
    // The standard numbering is the bridge: if the source's book 5 has standard number 7, the
    // result is whatever the target uses for standard book 7.
    return ziel->BuchnrSpez(quelle->BuchnrStd(B));
}

QString TVorBibHandler::HoleBereichbezeichnung(const TStelle &Von, const TStelle &Bis)
{
    WerkSperre sperre;
    // As in VersAbstand, the work of the first passage does the job, so the second slot is checked
    // separately.
    if (Von.U == 0 || Bis.U == 0 || Bis.U > FAnzBib) {
        SetzeFehler(feKeinWerk);
        return {};
    }
    TBibel *w = werkOderFehler(Von.U);
    return w ? w->HoleBereichbezeichnung(Von, Bis) : QString();
}

// Joins the name part of the work in slot U with the passage part of the work St belongs to, so
// the two may be different works.
QString TVorBibHandler::HoleTitelbezeichnung(uint8_t U, const TStelle &St, bool Lang)
{
    WerkSperre sperre;
    TBibel *stWerk = werkOderFehler(St.U);
    if (!stWerk)
        return {};
    TBibel *werk = werkOderFehler(U);
    QString titel;
    if (werk) {
        QString nameTeil, stelleTeil, unbenutzt;
        // Each call delivers both parts; the one not wanted goes into unbenutzt.
        werk->HoleTitelBezeichnung(nameTeil, 255, Lang, St, 255, unbenutzt);
        stWerk->HoleTitelBezeichnung(unbenutzt, 255, Lang, St, 255, stelleTeil);
        titel = nameTeil + stelleTeil;
    }
    // An empty slot U has set an error by now and ends up here with the substitute text. A missing
    // work for St has returned earlier and keeps its error.
    if (HoleFehler() != 0)
        titel = holeText(13040514);
    // With a title or its substitute in hand, the call counts as successful.
    LoescheFehler();
    return titel;
}

void TVorBibHandler::HoleVersTextArt(TTextAnsi &Daten, const TStelle &St, uint32_t Arten, bool Flag)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    if (!w)
        return;
    w->HoleStelleInhaltEinzelZA(Daten, St, false);
    Daten.FilterAttribute(Arten, Flag);
    // In the four works code 22 survives only if Arten contains bit 512: Arten 515 keeps it, Arten
    // 3 removes it.
    if (isWordNumberBible(w->BibNr) && !(Arten & 512))
        entferneCode22(Daten);
    // Has to be the last step, because the filter and the removal of code 22 can make a 29 the
    // last character.
    removeClosing29(Daten);
}

// The 16-bit text is filtered as it is: going through the 8-bit code page
// would lose every character outside it (Greek, Hebrew).
void TVorBibHandler::HoleVersTextArt(TTextUni &Daten, const TStelle &St, uint32_t Arten, bool Flag)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    if (!w)
        return;
    w->HoleStelleInhaltEinzelZU(Daten, St, false);
    Daten.FilterAttribute(Arten, Flag);
    if (isWordNumberBible(w->BibNr) && !(Arten & 512))
        entferneCode22(Daten);
    removeClosing29(Daten);
}

int32_t TVorBibHandler::AnzStellenInListe(TOperatorenStellenListe &SL)
{
    // VersAbstand takes the same lock again for each range, so the lock must allow nested entry by
    // one thread.
    WerkSperre sperre;
    int32_t summe = 0;
    for (int i = 0; i < SL.Count(); ++i) {
        const TStellenBereich b = SL.GetAlsBereich(i);
        // The added one counts the start of the range itself: a distance of 4 makes 5 passages, a
        // single verse 0 + 1. A range whose distance fails yields 0 and so counts as one.
        summe += VersAbstand(b.Bis, b.Von) + 1;
    }
    return summe;
}
