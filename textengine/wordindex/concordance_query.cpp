/*
 * Answers word queries against an index and fills a result with the words found and the verses
 * they stand in. AltAngabe2Liste cuts a query into masks and operators and hands the masks to
 * Maske2Liste, which looks up a plain word directly or walks the index for a wildcard. During a
 * walk the verse lists of the words are gathered in WortListenOder and written to the result in
 * one go at the end. Failures and cancelling travel through the shared error state and not through
 * return values, so callers test HoleFehler after a step, and a query that fails ends with an
 * emptied result.
 */
#include "textengine/wordindex/concordance_query.h"

#include "core/code_pages.h"
#include "core/int_parse.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/format/text_extraction.h"
#include "textengine/works/text_work.h"
#include "textengine/format/verse_text_buffer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A result of -1 means that the mask is a plain word; callers use this to choose between a direct
// lookup and a walk.
int firstWildcard(const QByteArray &M)
{
    for (int i = 0; i < M.size(); ++i)
        if (M[i] == '*' || M[i] == '?')
            return i;
    return -1;
}

// Gives a lower bound for the length of a matching word, a cheap test before the recursive
// MaskePasst. "AB?*" gives 3, as "*" may stand for nothing. Other characters, such as digits,
// aren't counted, which can make the bound too low but never too high.
int minimumLength(const QByteArray &M)
{
    int n = 0;
    for (char c : M)
        if (c == '?' || istKonkordanzBuchstabe(c))
            ++n;
    return n;
}

// Characters a query against a 5-bit index may hold.
bool allowedInFiveBit(char C)
{
    // The cast is needed for the case labels above 0x7F, which a signed char would never equal.
    // Digits are not in the list, so a query with a digit is refused for such an index.
    const uint8_t c = uint8_t(C);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    switch (c) {
    case ' ':
    case '!':
    case '"':
    case '#':
    case '%':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '.':
    case ';':
    case '?':
    case '@':
    case '^':
    case '_':
    case '~':
    case 0xA7:
    case 0xB5:
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xDF:
    case 0xE4:
    case 0xF6:
    case 0xFC:
        return true;
    default:
        return false;
    }
}

void removeLeadingBlanks(QByteArray &S)
{
    int i = 0;
    while (i < S.size() && S[i] == ' ')
        ++i;
    S.remove(0, i);
}

bool onlyBlanks(const QByteArray &S)
{
    for (char c : S)
        if (c != ' ')
            return false;
    return true;
}

void addWord(IErgebnis &Erg, const QByteArray &W, TWortTyp Typ, int32_t A)
{
    try {
        Erg.GetWoerter()->Insert(std::make_unique<TWort>(ansiToUnicode(W), Typ, A));
    } catch (const EDuplicateWort &) {
        // A damaged index may repeat a word; it is counted once.
    }
}

void clearResult(IErgebnis &Erg)
{
    if (Erg.GetListe())
        Erg.GetListe()->FreeAll();
    if (Erg.GetWoerter())
        Erg.GetWoerter()->Clear();
}

// The OR of the word lists of a walk. An index gives each word's list as
// single verses in passage order, so the lists are merged run by run
// instead of sorting all their entries.
class WortListenOder {
public:
    void dazu(TOperatorenStellenListe &L)
    {
        const int n = L.Count();
        if (n == 0)
            return;
        // An empty list has returned already, so a recorded run holds at least one key.
        const size_t start = FSchluessel.size();
        FLaeufe.push_back(start);
        FSchluessel.resize(start + size_t(n));
        // The pointer is taken after the resize, which may move the storage.
        uint32_t *k = FSchluessel.data() + start;
        bool steigend = true;
        for (int i = 0; i < n; ++i) {
            k[i] = schluessel(*L.ItemAddrStelleEinzel(i));
            steigend &= i == 0 || k[i - 1] <= k[i];
        }
        // std::merge needs sorted runs. A list that is already in order, the expected case, costs
        // only the comparison in the loop.
        if (!steigend)
            std::sort(k, k + n);
    }

    void nach(TOperatorenStellenListe &Ziel)
    {
        // After an error or without keys Ziel is left untouched, so the caller must have emptied
        // it beforehand.
        if (HoleFehler() != 0 || FSchluessel.empty())
            return;
        zusammenfuehren();
        // Repeats (a word twice in a verse, two words in one verse) and
        // undefined entries drop out.
        auto ende = std::unique(FSchluessel.begin(), FSchluessel.end());
        // The undefined key is the largest 32-bit value, so it sorts to the end, and after
        // std::unique there is at most one of it.
        if (ende != FSchluessel.begin() && *(ende - 1) == 0xFFFFFFFFu)
            --ende;
        const int n = int(ende - FSchluessel.begin());
        Ziel.FreeAll();
        Ziel.SetCount(n);
        for (int i = 0; i < n; ++i) {
            const TStelle st = stelle(FSchluessel[size_t(i)]);
            *Ziel.ItemAddrStelleBereich(i) = TStellenBereich{st, st};
        }
        // The keys were written in ascending order, so the list can be declared sorted without
        // sorting it again.
        Ziel.SetSLSorted(true);
    }

private:
    // U takes the highest byte and V the lowest, so comparing two keys as numbers compares U, B, K
    // and V in that order. U 0, B 1, K 2, V 3 gives 0x00010203, and stelle takes it apart again.
    static uint32_t schluessel(const TStelle &St)
    {
        return uint32_t(St.U) << 24 | uint32_t(St.B) << 16 | uint32_t(St.K) << 8 | St.V;
    }
    static TStelle stelle(uint32_t K)
    {
        return TStelle::Create(uint8_t(K >> 24), uint8_t(K >> 16), uint8_t(K >> 8), uint8_t(K));
    }

    // Pairs of neighbouring runs merge until one is left.
    void zusammenfuehren()
    {
        // The starts plus the total size bound the runs: run n reaches from laeufe[n] to laeufe[n
        // + 1]. With 0, 4, 6, 9 the first round merges the first two runs and copies the third,
        // giving 0, 6, 9; the second round gives 0, 9, which is one sorted run.
        std::vector<size_t> laeufe = FLaeufe;
        laeufe.push_back(FSchluessel.size());
        std::vector<uint32_t> ziel(FSchluessel.size());
        while (laeufe.size() > 2) {
            std::vector<size_t> neu;
            neu.reserve(laeufe.size() / 2 + 2);
            size_t i = 0;
            for (; i + 2 < laeufe.size(); i += 2) {
                neu.push_back(laeufe[i]);
                std::merge(FSchluessel.begin() + ptrdiff_t(laeufe[i]),
                           FSchluessel.begin() + ptrdiff_t(laeufe[i + 1]),
                           FSchluessel.begin() + ptrdiff_t(laeufe[i + 1]),
                           FSchluessel.begin() + ptrdiff_t(laeufe[i + 2]),
                           ziel.begin() + ptrdiff_t(laeufe[i]));
            }
            // A run without a partner must still be copied, because the buffers are swapped below
            // and its keys would otherwise be missing from the next round.
            if (i + 1 < laeufe.size()) {
                neu.push_back(laeufe[i]);
                std::copy(FSchluessel.begin() + ptrdiff_t(laeufe[i]),
                          FSchluessel.begin() + ptrdiff_t(laeufe[i + 1]),
                          ziel.begin() + ptrdiff_t(laeufe[i]));
            }
            neu.push_back(FSchluessel.size());
            laeufe.swap(neu);
            FSchluessel.swap(ziel);
        }
    }

    std::vector<uint32_t> FSchluessel;
    std::vector<size_t> FLaeufe; // where each list's run starts
};

// True when the walk must stop because the user cancelled: the flag is
// cleared and error 16 set.
bool checkCancel()
{
    if (WarteSchrittMitAbbruch()) {
        SetzeFehler(feAbgebrochen);
        return true;
    }
    return false;
}

} // namespace

bool istKonkordanzBuchstabe(char C)
{
    const uint8_t c = uint8_t(C);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xC4 || c == 0xD6 || c == 0xDC
           || c == 0xDF || c == 0xE4 || c == 0xF6 || c == 0xFC;
}

// These characters end a mask and are also what HoleOperatorZeichen accepts as operators. The
// wildcards "*" and "?" must stay out of this list, or a mask would be cut at them.
bool istStopZeichen(char C)
{
    switch (uint8_t(C)) {
    case ' ':
    case '!':
    case '"':
    case '#':
    case '%':
    case '&':
    case '\'':
    case '(':
    case ')':
    case ';':
    case '@':
    case '^':
    case '~':
    case 0xA7:
    case 0xB5:
        return true;
    default:
        return false;
    }
}

bool MaskePasst(const QByteArray &Wort, const QByteArray &Maske)
{
    // Equality ends the recursion for a mask rest without wildcards, and lets a plain mask match
    // itself.
    if (Wort == Maske)
        return true;
    const int j = firstWildcard(Maske);
    if (j < 0)
        return false;
    const QByteArray P = Maske.left(j);
    const char c = Maske[j];
    const QByteArray R = Maske.mid(j + 1);
    if (!Wort.startsWith(P))
        return false;
    const QByteArray T = Wort.mid(P.size());
    if (c == '?')
        return !T.isEmpty() && MaskePasst(T.mid(1), R);
    // With another wildcard behind the "*", the rest of the mask is tried at one start after
    // another. Without one, the end of the word decides: "GNADE" fits "G*E" because "NADE" ends
    // with "E".
    if (firstWildcard(R) >= 0) {
        for (int i = 0; i < T.size(); ++i)
            if (MaskePasst(T.mid(i), R))
                return true;
        return false;
    }
    return T.endsWith(R);
}

bool HoleOperatorZeichen(QByteArray &S, char &Op)
{
    removeLeadingBlanks(S);
    if (S.isEmpty())
        return false;
    if (istStopZeichen(S[0])) {
        Op = S[0];
        S.remove(0, 1);
        return true;
    }
    // Two words with only blanks between them are joined by an implied "&". The letter is not
    // taken off, since it belongs to the next mask.
    if (istKonkordanzBuchstabe(S[0])) {
        Op = '&';
        return true;
    }
    return false;
}

// --- masks -----------------------------------------------------------------------------

namespace {

bool takeMask(QByteArray &Q, QByteArray &M, uint16_t Flags, bool ApostrophGehoertZumWort)
{
    removeLeadingBlanks(Q);
    const bool bytes = Flags & kBawFlagByteWorte;
    const bool stop = Flags & kBawFlagStopzeichen;
    // An index of byte words without stop characters can hold any character in a word, so the
    // whole rest of the query is one mask and no operator can follow.
    if (bytes && !stop) {
        M = Q;
        Q.clear();
        return true;
    }
    int i = 0;
    // "AB;CD" gives the mask "AB" and leaves ";CD", so the operator is still there for
    // HoleOperatorZeichen. An empty rest, or one that starts with a stop character, returns false.
    while (i < Q.size() && !(istStopZeichen(Q[i]) && !(ApostrophGehoertZumWort && Q[i] == '\'')))
        ++i;
    M = Q.left(i);
    Q.remove(0, i);
    return i > 0;
}

} // namespace

bool TBaw::HoleMaskeAusString(QByteArray &Q, QByteArray &M)
{
    return takeMask(Q, M, Head.Flags, false);
}

bool TBaw::HoleMaskeAusStringA(QByteArray &S, QByteArray &M)
{
    S = S.trimmed();
    // The apostrophe counts as part of a word only for a Hebrew work whose index has both flags;
    // elsewhere it ends the mask like any other stop character.
    const bool hebraeisch = (Head.Flags & kBawFlagByteWorte) && (Head.Flags & kBawFlagStopzeichen)
                            && TextObjekt && TextObjekt->DescIst(tisEingabeHebraeisch);
    return takeMask(S, M, Head.Flags, hebraeisch);
}

// The list is emptied even when Stellen is false, so a caller that reuses one list for many words
// never sees the verses of the previous word.
void TBaw::wortListe(uint32_t Nr, int32_t A, TOperatorenStellenListe &List, uint8_t u, bool Stellen)
{
    List.FreeAll();
    if (Stellen)
        HoleListe(Nr, A, List, u);
}

void TBaw::Wort2Liste(const QByteArray &W, uint8_t u, TOperatorenStellenListe &List, bool Stellen,
                      int32_t &A)
{
    List.FreeAll();
    uint32_t nr = 0;
    int32_t a = 0;
    if (SucheWort(W, a, nr)) {
        A = a;
        wortListe(nr, a, List, u, Stellen);
    } else if (HoleFehler() != feAbgebrochen) {
        SetzeFehlerMitText(feUngueltigeMaske, ansiToUnicode(W));
    }
}

template<class Visit> void TBaw::maskeDurchlaufen(const QByteArray &M, Visit visit)
{
    // M must contain a wildcard, which both callers check first. The visitor gets the number, the
    // text and the value a of a matching word and returns false to end the walk.
    const int minLen = minimumLength(M);
    const QByteArray P = M.left(firstWildcard(M));
    int32_t a = 0;
    uint32_t nr = 0;
    // The return value is ignored on purpose: the prefix need not be a word itself, and only the
    // position left in nr and a matters as the start of the walk.
    SucheWort(P, a, nr);
    if (HoleFehler() != 0)
        return;
    QByteArray w;
    if (!HoleWort(w, nr, a))
        return;
    for (;;) {
        // The walk relies on words with the same prefix standing next to each other, so the first
        // word without it ends the search. For a mask such as "*EN" the prefix is empty and the
        // walk runs on to the end of the index.
        if (!w.startsWith(P))
            break;
        if (checkCancel())
            return;
        if (w.size() >= minLen && MaskePasst(w, M)) {
            if (!visit(nr, w, a) || HoleFehler() != 0)
                return;
        }
        // nr must move on for words that don't match too, or it would no longer name the word that
        // HoleNextWort delivers.
        ++nr;
        if (!HoleNextWort(w, a))
            break;
    }
}

void TBaw::Maske2Liste(QByteArray M, uint8_t u, IErgebnis &Erg, bool Stellen)
{
    LoescheFehler();
    clearResult(Erg);
    if (M.isEmpty())
        return;
    M.truncate(kMaskeMax);
    TOperatorenStellenListe &liste = *Erg.GetListe();
    if (firstWildcard(M) >= 0) {
        TOperatorenStellenListe wortStellen;
        WortListenOder sammel;
        maskeDurchlaufen(M, [&](uint32_t nr, const QByteArray &w, int32_t a) {
            wortListe(nr, a, wortStellen, u, Stellen);
            if (HoleFehler() != 0)
                return false;
            sammel.dazu(wortStellen);
            // The type records the outcome: wfX3 for a word with verses, wfX1 for a word whose
            // list is empty, which includes calls with Stellen false, and wfX2 below for a word
            // the index lacks.
            addWord(Erg, w, wortStellen.Count() > 0 ? wfX3 : wfX1, a);
            return true;
        });
        sammel.nach(liste);
    } else {
        int32_t a = 0;
        uint32_t nr = 0;
        if (SucheWort(M, a, nr)) {
            wortListe(nr, a, liste, u, Stellen);
            if (HoleFehler() == 0)
                addWord(Erg, M, liste.Count() > 0 ? wfX3 : wfX1, a);
        } else if (HoleFehler() == 0) {
            addWord(Erg, M, wfX2, 0);
        }
    }
    // Words are added while the walk is still running, so an error or a cancel halfway leaves a
    // partial result that has to go.
    if (HoleFehler() != 0)
        clearResult(Erg);
}

QByteArray TBaw::Maske2Woerter(QByteArray M)
{
    M.truncate(kMaskeMax);
    // A plain word comes back without a look into the index, so it may be one the index does not
    // contain.
    if (firstWildcard(M) < 0)
        return M;
    LoescheFehler();
    QByteArray r;
    maskeDurchlaufen(M, [&](uint32_t, const QByteArray &w, int32_t) {
        if (!r.isEmpty())
            r.append(';');
        r.append(w);
        return true;
    });
    // An empty answer means either no match or a failure; HoleFehler tells the two apart.
    if (HoleFehler() != 0)
        r.clear();
    return r;
}

void TBaw::Bereich2Liste(int32_t Von, int32_t Bis, IErgebnis &Erg, bool Stellen, uint8_t u)
{
    LoescheFehler();
    clearResult(Erg);
    TOperatorenStellenListe wortStellen;
    WortListenOder sammel;
    QByteArray w;
    int32_t a = 0;
    uint32_t nr = 0;
    // The walk starts at word 0 and reads a number from word after word, since no start position
    // is derived from Von.
    bool weiter = HoleWort(w, 0, a);
    while (weiter && HoleFehler() == 0) {
        if (checkCancel())
            break;
        // A word that can't be read as a number counts as 0.
        const int32_t zahl = parseDelphiIntDef(QByteArrayView(w.trimmed()), 0);
        if (zahl >= Von && zahl <= Bis) {
            wortListe(nr, a, wortStellen, u, Stellen);
            if (HoleFehler() != 0)
                break;
            sammel.dazu(wortStellen);
            addWord(Erg, w, wortStellen.Count() > 0 ? wfX3 : wfX1, a);
        }
        ++nr;
        weiter = HoleNextWort(w, a);
    }
    sammel.nach(*Erg.GetListe());
    if (HoleFehler() != 0)
        clearResult(Erg);
}

bool TBaw::IsWortinPChar(const QByteArray &Text, const QByteArray &Wort)
{
    if (Wort.isEmpty())
        return false;
    // The text ends at its first zero byte, as a zero-terminated text does.
    const int n = int(qstrnlen(Text.constData(), size_t(Text.size())));
    const QByteArrayView t(Text.constData(), n);
    // The search goes on one character further, not one word length, so overlapping places are
    // tried too. For "HAUS" in "HAUSHALT HAUS" the hit at 0 fails because a letter follows, and
    // the one at 9 counts.
    for (qsizetype p = t.indexOf(Wort); p >= 0; p = t.indexOf(Wort, p + 1)) {
        // The argument of a code 30 or 31 is no text: a word may follow it.
        const bool vorne =
            p == 0 || !istKonkordanzBuchstabe(t[p - 1])
            || (p >= 2 && (t[p - 2] == char(kCodeSchrift) || t[p - 2] == char(kCodeFormat)));
        const qsizetype e = p + Wort.size();
        const bool hinten = e >= t.size() || !istKonkordanzBuchstabe(t[e]);
        if (vorne && hinten)
            return true;
    }
    return false;
}

bool TBaw::IsWortInStelle(const TStelle &St, const QByteArray &Wort, int64_t TA)
{
    if (!TextObjekt)
        return false;
    auto daten = std::make_unique<TTextAnsi>();
    daten->Init();
    TextObjekt->HoleStelleInhaltEinzelA(*daten, St);
    if (HoleFehler() != 0)
        return false;
    // A TA of -1 leaves the attributes unfiltered.
    if (TA != -1)
        daten->FilterAttribute(uint32_t(TA), true);
    QByteArray text = daten->AlsAnsiString();
    // Only the text is converted here, so Wort must already be in the same upper case form to be
    // found.
    GrossschreibenA(text);
    return IsWortinPChar(text, Wort);
}

// --- TKonkordanz ---------------------------------------------------------------------

void TKonkordanz::grossschreiben(QByteArray &S) const
{
    if (!BuchstabenTab) {
        GrossschreibenA(S);
        return;
    }
    for (char &c : S) {
        // An entry of 0 means "leave this byte alone". The table is indexed with a full byte and
        // therefore needs 256 entries.
        const uint8_t m = BuchstabenTab[uint8_t(c)];
        if (m != 0)
            c = char(m);
    }
}

void TKonkordanz::AltAngabe2Liste(QByteArray A, uint8_t u, std::shared_ptr<IErgebnis> &Erg,
                                  bool Stellen)
{
    WerkSperre sperre;
    LoescheFehler();
    // The caller may pass an empty pointer and gets a new result; an existing one is emptied and
    // reused.
    if (!Erg)
        Erg = NeuesErgebnisStd();
    clearResult(*Erg);
    A.truncate(255);

    DateiOeffnen();
    if (HoleFehler() != 0)
        return;

    bool filtern = false;
    // A leading "@" asks for the verses found to be checked against the text itself. It is taken
    // off here because it is also a stop character and would leave the first mask empty.
    if (A.startsWith('@')) {
        filtern = true;
        A.remove(0, 1);
    }
    if (!(Head.Flags & kBawFlagByteWorte) && !(Head.Flags & kBawFlagStopzeichen)) {
        for (char c : A) {
            if (!allowedInFiveBit(c)) {
                SetzeFehlerMitText(feUngueltigesZeichen, ansiToUnicode(QByteArray(1, c)));
                // Erg was emptied above and nothing has been added since, so this exit needs no
                // clean-up.
                return;
            }
        }
    }

    auto fehler = [&]() { clearResult(*Erg); };
    {
        std::shared_ptr<IErgebnis> arbeit = NeuesErgebnisStd();
        QByteArray M;
        if (!HoleMaskeAusString(A, M)) {
            SetzeFehler(feUngueltigeMaske);
            return fehler();
        }
        Maske2Liste(M, u, *Erg, Stellen);
        if (HoleFehler() != 0)
            return fehler();
        // Blanks at the end are no error, while anything else must be an operator followed by a
        // mask. A is not empty inside the loop, so left(1) below names the offending character.
        while (!onlyBlanks(A)) {
            char op = 0;
            if (!HoleOperatorZeichen(A, op)) {
                SetzeFehlerMitText(feUngueltigesZeichen, ansiToUnicode(A.left(1)));
                return fehler();
            }
            if (!HoleMaskeAusString(A, M)) {
                SetzeFehler(feUngueltigeMaske);
                return fehler();
            }
            // Later masks are checked only: the result keeps the first mask's verses.
            Maske2Liste(M, u, *arbeit, Stellen);
            if (HoleFehler() != 0)
                return fehler();
        }
    }

    TOperatorenStellenListe &liste = *Erg->GetListe();
    TWortListe &woerter = *Erg->GetWoerter();
    if (!filtern || liste.Count() == 0 || woerter.Count() == 0)
        return;
    if (!TextObjekt) {
        SetzeFehler(feIndexNichtGeoeffnet);
        return fehler();
    }
    // The words are converted back to bytes once, before the loop, because the verse text is
    // searched as bytes.
    std::vector<QByteArray> gesucht;
    gesucht.reserve(size_t(woerter.Count()));
    for (int i = 0; i < woerter.Count(); ++i)
        gesucht.push_back(unicodeToAnsi(woerter.At(i)->Bez));
    auto daten = std::make_unique<TTextAnsi>();
    for (int i = liste.Count() - 1; i >= 0; --i) {
        const TStelle st = liste.ItemAddrStelleBereich(i)->Von;
        if (st.IstUndefiniert())
            continue;
        if (checkCancel())
            return fehler();
        daten->Init();
        TextObjekt->HoleStelleInhaltEinzelA(*daten, st);
        if (HoleFehler() != 0)
            return fehler();
        daten->FilterAttribute(1, true);
        QByteArray text = daten->AlsAnsiString();
        grossschreiben(text);
        bool treffer = false;
        // One of the words in the verse is enough, in line with the OR of the word lists.
        for (const QByteArray &w : gesucht) {
            if (IsWortinPChar(text, w)) {
                treffer = true;
                break;
            }
        }
        // A verse without a hit is marked undefined and not removed, so Count stays the same and
        // readers of the list must skip such entries, as this loop does above.
        if (!treffer)
            liste.SetUndefiniert(i);
    }
}

void TKonkordanz::AlleWoerter(QStringList *Liste)
{
    if (!Liste || HoleWortAnzahl() == 0)
        return;
    QByteArray w;
    int32_t a = 0;
    if (!HoleWort(w, 0, a))
        return;
    // HoleWort has set the position to word 0 and HoleNextWort goes on from there. The words are
    // appended, so entries already in Liste remain.
    do {
        Liste->append(ansiToUnicode(w));
    } while (HoleNextWort(w, a));
}
