/*
 * Keeps lists of verse passages as rows with a start and an end, and sorts, merges, combines,
 * stores and loads them. In single-verse mode both halves of a row are equal; range mode uses them
 * separately, and the set operations accept a mix of both. Those operations need order by start,
 * so they sort their argument as well, then walk the two lists with one index each and either
 * collect new rows or mark rows as undefined and drop them. Failures go into the last error, and
 * while one is pending the PutLast methods add nothing.
 */
#include "textengine/lists/verse_list.h"

#include "core/byte_order.h"
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/verse_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// SetCount fills new rows with this zero passage, which is a value of its own: it sorts first, and
// UndefinierteLoeschen, which looks for 0xFFFFFFFF, leaves it in place.
constexpr TStellenBereich kNullBereich{TStelle::Create(0, 0, 0, 0), TStelle::Create(0, 0, 0, 0)};

bool errorPending() { return HoleFehler() != 0; }

TStellenBereich asRange(const TStelle &St) { return TStellenBereich{St, St}; }

// The four bytes of a passage as one word, and as its sort key (what
// TStelle::Schluessel gives, read at once).
uint32_t asWord(const TStelle &St)
{
    // Copied instead of cast, which avoids trouble with alignment and aliasing. The value depends
    // on the byte order of the machine, so by itself it serves for equality tests, not for
    // sorting.
    uint32_t w;
    std::memcpy(&w, &St, sizeof w);
    return w;
}

uint32_t sortKey(const TStelle &St)
{
    const uint32_t w = asWord(St);
    if constexpr (std::endian::native == std::endian::big)
        return w;
    // Reverses the bytes so that the first one weighs most: 01 02 03 04 in memory loads as
    // 0x04030201 and becomes 0x01020304.
    return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
}

bool sameChapter(const TStelle &a, const TStelle &b)
{
    return a.U == b.U && a.B == b.B && a.K == b.K;
}

// Sorted, merged copy of the spans of a list (ranges or single verses).
std::vector<TStellenBereich> mergedSpans(const std::vector<TStellenBereich> &rows)
{
    // A copy, since sorting in place would reorder the caller's rows.
    std::vector<TStellenBereich> spans(rows);
    std::sort(spans.begin(), spans.end(),
              [](const TStellenBereich &a, const TStellenBereich &b) { return a.Von < b.Von; });
    std::vector<TStellenBereich> out;
    for (const TStellenBereich &s : spans) {
        if (s.Von.IstUndefiniert())
            continue;
        // After sorting, it is enough to look at the last span kept. 1-3 and 3-6 become 1-6, while
        // 1-3 and 4-6 stay apart; the maximum covers a span that lies wholly inside the one
        // before.
        if (!out.empty() && out.back().Bis >= s.Von)
            out.back().Bis = std::max(out.back().Bis, s.Bis);
        else
            out.push_back(s);
    }
    return out;
}

} // namespace

// --- TExtStLMatrix ----------------------------------------------------------

void TExtStLMatrix::SetCount(int Value)
{
    if (Value < 0)
        Value = 0;
    FRows.resize(size_t(Value), kNullBereich);
    // The stated capacity grows with the list but does not shrink with it.
    if (FKapazitaet < Value)
        FKapazitaet = Value;
}

void TExtStLMatrix::SetGroesse(int Value)
{
    // A size below the current count is raised to it, so no row is lost.
    FKapazitaet = std::max(Value, Count());
    FRows.reserve(size_t(FKapazitaet) + 1);
}

void TExtStLMatrix::SortiereSpalte(int Col)
{
    // Column 1 exists only in range mode, where FCols is 2. A wrong column throws, whereas a wrong
    // row index in the accessors below sets the last error.
    if (Col < 0 || Col >= FCols)
        throw std::out_of_range("TStLMatrix column index");
    if (FRows.size() < 2)
        return;
    if (Col == 0)
        std::sort(FRows.begin(), FRows.end(),
                  [](const TStellenBereich &a, const TStellenBereich &b) { return a.Von < b.Von; });
    else
        std::sort(FRows.begin(), FRows.end(),
                  [](const TStellenBereich &a, const TStellenBereich &b) { return a.Bis < b.Bis; });
}

// --- TDirektStellenListe ----------------------------------------------------

TStelle TDirektStellenListe::GetAlsEinzel(int Nr)
{
    if (Nr < 0 || Nr >= Count()) {
        SetzeFehler(feUngueltigerIndex);
        return kStelleUndefiniert;
    }
    return FRows[size_t(Nr)].Von;
}

void TDirektStellenListe::PutAlsEinzel(int Nr, const TStelle &St)
{
    if (Nr < 0 || Nr >= Count()) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    // In range mode just the start changes and the end stays; in single mode both halves are set.
    // The order is not checked here, so FSorted can be out of date until SetSLSorted(true) runs.
    FRows[size_t(Nr)] = FModeBereich ? TStellenBereich{St, FRows[size_t(Nr)].Bis} : asRange(St);
}

TStellenBereich TDirektStellenListe::GetAlsBereich(int Nr)
{
    // An empty list gives the undefined range without an error; a bad index into a filled list
    // sets one.
    if (Count() == 0)
        return kStellenBereichUndefiniert;
    if (Nr < 0 || Nr >= Count()) {
        SetzeFehler(feUngueltigerIndex);
        return kStellenBereichUndefiniert;
    }
    const TStellenBereich &r = FRows[size_t(Nr)];
    return FModeBereich ? r : asRange(r.Von);
}

void TDirektStellenListe::PutAlsBereich(int Nr, const TStellenBereich &SB)
{
    if (Nr < 0 || Nr >= Count()) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    // In single mode the end of SB is dropped.
    FRows[size_t(Nr)] = FModeBereich ? SB : asRange(SB.Von);
}

// --- TBaxStellenListe -------------------------------------------------------

void TBaxStellenListe::SetModeBereich(bool Value)
{
    // Going to ranges costs nothing, going back expands each range into its verses. With rows but
    // no Bax the list stays in range mode and no error is set, so a caller that needs single
    // verses has to check the mode afterwards.
    if (errorPending() || Value == FModeBereich)
        return;
    if (Value) {
        // Single verses already carry Bis = Von.
        FModeBereich = true;
        FCols = 2;
        return;
    }
    if (FRows.empty()) {
        FModeBereich = false;
        FCols = 1;
        return;
    }
    // Ranges become their verses only through the work's verse index.
    if (!Bax)
        return;
    std::vector<TStellenBereich> verse;
    for (const TStellenBereich &r : FRows) {
        if (r.Von.IstUndefiniert())
            continue;
        Bax->SetStelle(r.Von);
        if (errorPending())
            break;
        TStelle akt = Bax->GetStelle();
        for (;;) {
            verse.push_back(asRange(akt));
            // With >= the loop also ends when the index steps past an end that it does not hold
            // itself.
            if (akt >= r.Bis)
                break;
            Bax->NextStelle();
            if (errorPending())
                break;
            akt = Bax->GetStelle();
        }
        if (errorPending())
            break;
    }
    // After an index error the verses found so far still replace the ranges, and the error stays
    // set for the caller.
    FRows = std::move(verse);
    FModeBereich = false;
    FCols = 1;
}

namespace {

// The verse before or after St in the verse index, or by the numbering
// where there is none; false when there is no such verse.
bool neighbourVerse(TPrimBAX *Bax, TStelle &St, bool forward)
{
    if (Bax) {
        // Later compared with the state before the call, so that an older error is not taken for a
        // missing neighbour.
        const int vorher = HoleFehler();
        Bax->SetStelle(St);
        if (HoleFehler() == vorher)
            forward ? Bax->NextStelle() : Bax->PrevStelle();
        if (HoleFehler() != vorher) {
            // No verse before or after: that is an answer, not an error of the caller.
            if (vorher == 0)
                LoescheFehler();
            return false;
        }
        St = Bax->GetStelle();
        return true;
    }
    // Without an index the numbering itself gives the neighbour. Backwards,
    // 255 stands for "up to the end" of the chapter or book; forwards, a new
    // chapter or book starts at 1.
    uint8_t *const parts[] = {&St.V, &St.K, &St.B};
    // Verse, chapter, book: the first part that can move is stepped and the smaller ones are
    // reset. Forwards, chapter 3 verse 254 becomes chapter 4 verse 1; backwards, chapter 3 verse 1
    // becomes chapter 2 verse 255. The work U is not among the parts, so the result is false when
    // no book is left in that direction.
    for (size_t i = 0; i < std::size(parts); ++i) {
        uint8_t &part = *parts[i];
        if (forward ? part < 254 : (part > 1 && part != 255)) {
            part = uint8_t(forward ? part + 1 : part - 1);
            for (size_t j = 0; j < i; ++j)
                *parts[j] = forward ? 1 : 255;
            return true;
        }
    }
    return false;
}

} // namespace

bool TBaxStellenListe::vorherigeStelle(TStelle &St) { return neighbourVerse(Bax, St, false); }

bool TBaxStellenListe::naechsteStelle(TStelle &St) { return neighbourVerse(Bax, St, true); }

// Needs the index and leaves St alone without one; an error from the index stays set.
// naechsteStelle, in contrast, falls back on the numbering and reports a missing neighbour by its
// result.
void TBaxStellenListe::NextStelle(TStelle &St)
{
    if (!Bax)
        return;
    Bax->SetStelle(St);
    Bax->NextStelle();
    St = Bax->GetStelle();
}

void TBaxStellenListe::PrevStelle(TStelle &St)
{
    if (!Bax)
        return;
    Bax->SetStelle(St);
    Bax->PrevStelle();
    St = Bax->GetStelle();
}

void TBaxStellenListe::anhaengen(const TStellenBereich &SB)
{
    // Lists grow one entry at a time, most of them to a few entries (a
    // parsed reference, a passage list): room for four at once spares the
    // first growth steps.
    if (FRows.capacity() == 0)
        FRows.reserve(4);
    // Keeps the rule that rows in single mode have equal halves, which spares SetModeBereich(true)
    // a rewrite.
    FRows.push_back(FModeBereich ? SB : asRange(SB.Von));
    FKapazitaet = std::max(FKapazitaet, Count());
}

void TBaxStellenListe::PutLastEinzel(const TStelle &St)
{
    if (errorPending())
        return;
    anhaengen(asRange(St));
}

void TBaxStellenListe::PutLastBereich(const TStellenBereich &SB)
{
    if (errorPending())
        return;
    anhaengen(SB);
}

// --- TSortedStellenListe ----------------------------------------------------

void TSortedStellenListe::SetSLSorted(bool Value)
{
    // With false just the flag is cleared; the rows stay as they are.
    if (Value) {
        // Entries written in place (PutAlsEinzel, ChangeUebers, ...) can
        // break the order behind a set flag; the merges rely on it, so the
        // order is checked again, which costs one pass.
        // Without the flag a list in order is left as it is too (lists
        // decoded from an index arrive so) when entries with the same start
        // are all alike: sorting could only swap those. The pass has no
        // branches, as repeated starts (a word twice in a verse) come at
        // random.
        bool steigend = true, gleicheGleich = true;
        for (size_t i = 1; i < FRows.size(); ++i) {
            const TStellenBereich &a = FRows[i - 1], &b = FRows[i];
            const uint32_t va = sortKey(a.Von), vb = sortKey(b.Von);
            steigend &= va <= vb;
            gleicheGleich &= (va != vb) | (asWord(a.Bis) == asWord(b.Bis));
        }
        // With the flag clear, 5-7 followed by 5-9 is sorted although the starts ascend, because
        // rows with the same start differ in their ends; with the flag set the two are left alone.
        if (!steigend || (!FSorted && !gleicheGleich))
            SortiereSpalte(0);
    }
    FSorted = Value;
}

void TSortedStellenListe::PutLastEinzel(const TStelle &St)
{
    // Takes the way over PutLastBereich so that a single verse gets the same order check.
    PutLastBereich(TStellenBereich{St, St});
}

void TSortedStellenListe::PutLastBereich(const TStellenBereich &SB)
{
    // An append out of order ends the sorted state instead of leaving a
    // stale flag that the set operations would trust.
    if (HoleFehler() != 0)
        return;
    // An equal start keeps the flag. Appending can clear the flag but does not set it.
    if (FSorted && !FRows.empty() && SB.Von < FRows.back().Von)
        FSorted = false;
    TBaxStellenListe::PutLastBereich(SB);
}

// --- TVorStellenListe -------------------------------------------------------

TVorStellenListe::TVorStellenListe(const TStelle &St)
{
    FRows.push_back(asRange(St));
    FKapazitaet = 1;
}

TVorStellenListe::TVorStellenListe(const TStellenBereich &SB)
{
    FModeBereich = true;
    FCols = 2;
    FRows.push_back(SB);
    FKapazitaet = 1;
}

// Also returns the list to single mode. FSorted is not touched, which is why Load, Copy and Oder2
// reset it themselves after this call.
void TVorStellenListe::FreeAll()
{
    FRows.clear();
    FRows.shrink_to_fit();
    FKapazitaet = 0;
    FCols = 1;
    FModeBereich = false;
}

// The row stays, so the indexes of the others hold; UndefinierteLoeschen can remove it later. A
// wrong index is ignored without an error.
void TVorStellenListe::SetUndefiniert(int Index)
{
    if (Index >= 0 && Index < Count())
        FRows[size_t(Index)] = kStellenBereichUndefiniert;
}

void TVorStellenListe::GetVonBis(TStelle &Von, TStelle &Bis, int Nr)
{
    if (Nr < 0 || Nr >= Count()) {
        Von = kStelleUndefiniert;
        Bis = kStelleUndefiniert;
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    const TStellenBereich &r = FRows[size_t(Nr)];
    Von = r.Von;
    Bis = FModeBereich ? r.Bis : r.Von;
}

void TVorStellenListe::GetBereich(TStellenBereich &SB, int Nr) { GetVonBis(SB.Von, SB.Bis, Nr); }

void TVorStellenListe::putVonBis(const TStelle &Von, const TStelle &Bis)
{
    if (errorPending())
        return;
    // A real range turns a single-verse list into a range list; the rows already there need no
    // change, as their end equals their start.
    if (FModeBereich || !(Von == Bis)) {
        SetModeBereich(true);
        if (errorPending())
            return;
        anhaengen(TStellenBereich{Von, Bis});
    } else {
        anhaengen(asRange(Von));
    }
}

void TVorStellenListe::PutVonBisS(const TStelle &Von, const TStelle &Bis)
{
    // Clearing the flag first makes the later SetSLSorted(true) look at equal starts with
    // different ends too. PutBereich keeps a valid flag and so has just the order checked.
    SetSLSorted(false);
    putVonBis(Von, Bis);
    SetSLSorted(true);
}

void TVorStellenListe::PutBereich(const TStellenBereich &SB)
{
    // A list flagged sorted must stay sorted: an entry that arrives out of
    // order clears the flag so that the list is sorted again.
    if (FSorted && !FRows.empty() && SB.Von < FRows.back().Von)
        FSorted = false;
    putVonBis(SB.Von, SB.Bis);
    SetSLSorted(true);
}

// Replaces the list by A rows made from triples of book, chapter and verse, all in work U. An
// earlier error is cleared first. If A is 0 or less, or Feld is too short, the old rows stay
// untouched.
void TVorStellenListe::Triple2List(uint8_t U, int A, std::span<const uint8_t> Feld)
{
    SetzeFehler(0);
    if (A <= 0)
        return;
    if (Feld.size() < size_t(A) * 3) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    FreeAll();
    SetCount(A);
    for (int i = 0; i < A; ++i) {
        const uint8_t b = Feld[size_t(3 * i)];
        const uint8_t k = Feld[size_t(3 * i + 1)];
        const uint8_t v = Feld[size_t(3 * i + 2)];
        // A triple without chapter and verse keeps the zero passage from SetCount, so row i still
        // belongs to triple i: 1,2,3,5,0,0 gives 1,2,3 in work U and then a row of zeros.
        if (k != 0 || v != 0)
            FRows[size_t(i)] = asRange(TStelle::Create(U, b, k, v));
    }
}

// Goes through the rows one by one, so the list need not be sorted. With an error pending the
// answer is false, even for a verse that is in the list.
bool TVorStellenListe::Contains(const TStelle &St)
{
    for (const TStellenBereich &r : FRows) {
        if (errorPending())
            return false;
        const TStelle &bis = FModeBereich ? r.Bis : r.Von;
        if (r.Von <= St && St <= bis)
            return true;
    }
    return false;
}

// Rows marked undefined can lose that mark when U changes, so they have to be removed beforehand.
// In a list with several works the order by start can break, which the next SetSLSorted(true) puts
// right.
void TVorStellenListe::ChangeUebers(uint8_t U)
{
    for (TStellenBereich &r : FRows) {
        r.Von.U = U;
        r.Bis.U = U;
    }
}

// --- TVor3StellenListe ------------------------------------------------------

void TVor3StellenListe::Bereinigen()
{
    // Lists straight from an index are ascending already, with nothing to
    // merge or drop: one pass shows it and the list stays as it is.
    bool schonRein = FRows.empty() || !FRows[0].Von.IstUndefiniert();
    for (size_t i = 1; schonRein && i < FRows.size(); ++i) {
        const TStellenBereich &a = FRows[i - 1], &e = FRows[i];
        const uint32_t ev = sortKey(e.Von);
        // Both comparisons are strict: 3 followed by 3, or 1-4 followed by 4-6, share a verse and
        // take the long way below.
        schonRein = sortKey(a.Von) < ev && sortKey(a.Bis) < ev && ev != 0xFFFFFFFFu;
    }
    if (schonRein) {
        FSorted = true;
        return;
    }
    // Undefined entries have the largest key and end up at the back.
    SetSLSorted(true);
    if (FRows.empty())
        return;
    // Merging and dropping the undefined entries in one pass.
    size_t k = 0;
    // akt is the entry still open for merging; it is kept once the next one no longer joins it.
    // Inside the loops k stays below i, so the writes do not reach rows that are still to be read.
    TStellenBereich akt = FRows[0];
    if (!FModeBereich) {
        // Single verses: a repeated verse (a word twice in it) drops out.
        // Without branches, as repeats come at random; the slot after the
        // last entry kept is scratch.
        for (size_t i = 1; i < FRows.size(); ++i) {
            const TStellenBereich e = FRows[i];
            const bool definiert = sortKey(akt.Von) != 0xFFFFFFFFu;
            // For 3, 3, 5: the second 3 is equal, so slot 0 is written but k stays 0; at 5 slot 0
            // is written again and k becomes 1; the 5 itself follows after the loop.
            const bool gleich = definiert & (sortKey(akt.Bis) >= sortKey(e.Von));
            FRows[k] = akt;
            k += size_t(definiert & !gleich);
            akt = gleich ? akt : e;
        }
        if (!akt.Von.IstUndefiniert())
            FRows[k++] = akt;
        FRows.resize(k);
        return;
    }
    // For example 1-4, 3-6, 7-8 become 1-6 and 7-8; the neighbours 6 and 7 do not join.
    for (size_t i = 1; i < FRows.size(); ++i) {
        const TStellenBereich e = FRows[i];
        // Ranges merge only when they share a verse.
        if (!akt.Von.IstUndefiniert() && akt.Bis >= e.Von) {
            if (FModeBereich && e.Bis > akt.Bis)
                akt.Bis = e.Bis;
        } else {
            if (!akt.Von.IstUndefiniert())
                FRows[k++] = akt;
            akt = e;
        }
    }
    if (!akt.Von.IstUndefiniert())
        FRows[k++] = akt;
    FRows.resize(k);
}

// Tests just the start of a row. The remaining rows keep their order, so a set FSorted stays
// valid.
void TVor3StellenListe::UndefinierteLoeschen()
{
    FRows.erase(
        std::remove_if(FRows.begin(), FRows.end(),
                       [](const TStellenBereich &r) { return asWord(r.Von) == 0xFFFFFFFFu; }),
        FRows.end());
}

// --- TFileStellenListe ------------------------------------------------------

void TFileStellenListe::Store(IBibStream &S) const
{
    // The header holds the count in 16 bits, so a list over the limit is refused before anything
    // is written.
    if (Count() > kStreamMaxAnzahl) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    const uint16_t n = static_cast<uint16_t>(Count());
    // Byte 0 is the mode, bytes 2 and 3 are the count, the rest stays zero. Three ranges take 8 +
    // 24 bytes, three single verses 8 + 12.
    uint8_t kopf[8] = {uint8_t(FModeBereich ? 1 : 0), 0, 0, 0, 0, 0, 0, 0};
    put16(kopf + 2, n);
    S.WriteB(kopf, 8);
    std::vector<uint8_t> daten;
    daten.reserve(size_t(n) * (FModeBereich ? 8 : 4));
    for (const TStellenBereich &r : FRows) {
        daten.insert(daten.end(), {r.Von.U, r.Von.B, r.Von.K, r.Von.V});
        if (FModeBereich)
            daten.insert(daten.end(), {r.Bis.U, r.Bis.B, r.Bis.K, r.Bis.V});
    }
    S.WriteB(daten.data(), static_cast<int32_t>(daten.size()));
}

void TFileStellenListe::Load(IBibStream &S)
{
    // Emptied before reading, so a bad header leaves an empty list and not the old one. Nothing is
    // known about the order of stored rows, hence the cleared flag.
    FreeAll();
    FSorted = false;
    uint8_t kopf[8];
    if (S.ReadB(kopf, 8) != 8) {
        SetzeFehler(feLesefehler);
        return;
    }
    if (kopf[0] > 1) {
        SetzeFehler(feDateiDefekt);
        return;
    }
    const bool bereich = kopf[0] == 1;
    const int n = getU16(kopf + 2);
    const int groesse = bereich ? 8 : 4;
    // Never trust the count further than the stream reaches.
    const int64_t vorhanden = std::min<int64_t>(n, S.Restlaenge() / groesse);
    std::vector<uint8_t> daten(size_t(vorhanden) * size_t(groesse));
    const int32_t gelesen = S.ReadB(daten.data(), static_cast<int32_t>(daten.size()));
    // With a count of 10 and 30 bytes left in single mode, 30 / 4 allows 7 entries: 28 bytes are
    // read, 7 rows are kept, and the read error is set at the end because 7 is less than 10.
    const int m = gelesen / groesse;

    FModeBereich = bereich;
    FCols = bereich ? 2 : 1;
    FRows.reserve(size_t(m));
    for (int i = 0; i < m; ++i) {
        const uint8_t *p = daten.data() + size_t(i) * size_t(groesse);
        TStellenBereich r;
        r.Von = TStelle::Create(p[0], p[1], p[2], p[3]);
        r.Bis = bereich ? TStelle::Create(p[4], p[5], p[6], p[7]) : r.Von;
        FRows.push_back(r);
    }
    FKapazitaet = m;

    // The slot bytes are kept as stored, also those of a work that is no
    // longer loaded: the handler answers for such a slot when it is used,
    // and the reader of the enclosing record goes on without an error.
    if (m < n)
        SetzeFehler(feLesefehler);
}

// --- TOperatorenStellenListe ------------------------------------------------

void TOperatorenStellenListe::Copy(const TOperatorenStellenListe &L2)
{
    // Without this, FreeAll would wipe the source before it is copied.
    if (&L2 == this)
        return;
    FreeAll();
    FSorted = false;
    // An empty source gives a list in single mode, whatever mode L2 has. Bax is not copied in
    // either case, so this list goes on with its own index.
    if (L2.Count() == 0)
        return;
    FModeBereich = L2.FModeBereich;
    FCols = L2.FCols;
    FRows = L2.FRows;
    FKapazitaet = std::max(FKapazitaet, Count());
    FSorted = L2.FSorted;
}

// Compares row by row, so the same verses in another order count as different. The mode does not
// matter: a single verse 5 equals the range 5-5.
bool TOperatorenStellenListe::Equ(const TOperatorenStellenListe &L2) const
{
    if (Count() != L2.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        const TStellenBereich &a = FRows[size_t(i)];
        const TStellenBereich &b = L2.FRows[size_t(i)];
        const TStelle aBis = FModeBereich ? a.Bis : a.Von;
        const TStelle bBis = L2.FModeBereich ? b.Bis : b.Von;
        if (!(a.Von == b.Von) || !(aBis == bBis))
            return false;
    }
    return true;
}

void TOperatorenStellenListe::Oder(TOperatorenStellenListe &L2)
{
    if (L2.Count() == 0)
        return;
    // Here the rows of L2 come over as they are, neither sorted nor freed of repeats.
    if (Count() == 0) {
        Copy(L2);
        return;
    }
    // Oder2 empties its target before it reads the inputs, so the present rows go in as a copy.
    TOperatorenStellenListe kopie;
    kopie.Copy(*this);
    Oder2(kopie, L2);
}

void TOperatorenStellenListe::Oder2(TOperatorenStellenListe &L1, TOperatorenStellenListe &L2)
{
    // The target may also be one of the inputs; then both are copied first, as FreeAll below would
    // destroy their rows.
    if (&L1 == this || &L2 == this) {
        TOperatorenStellenListe a, b;
        a.Copy(L1);
        b.Copy(L2);
        Oder2(a, b);
        return;
    }
    FreeAll();
    FSorted = false;
    if (L1.Count() == 0 && L2.Count() == 0)
        return;
    if (L1.Count() == 0) {
        Copy(L2);
        return;
    }
    if (L2.Count() == 0) {
        Copy(L1);
        return;
    }
    // This may reorder the rows of the inputs themselves, not just of the result.
    L1.SetSLSorted(true);
    L2.SetSLSorted(true);

    std::vector<TStellenBereich> out;
    out.reserve(L1.FRows.size() + L2.FRows.size());
    size_t i = 0, j = 0;
    const size_t n1 = L1.FRows.size(), n2 = L2.FRows.size();
    const bool bereich = L1.FModeBereich || L2.FModeBereich;
    if (bereich) {
        auto x = [&](size_t k) { return L1.FModeBereich ? L1.FRows[k] : asRange(L1.FRows[k].Von); };
        auto y = [&](size_t k) { return L2.FModeBereich ? L2.FRows[k] : asRange(L2.FRows[k].Von); };
        while (i < n1 && j < n2) {
            const TStellenBereich X = x(i), Y = y(j);
            // The smaller start goes first. Y 2-5 and X 4-8 join to 2-8 and both lists move on.
            // With Y 2-9 the range X 4-8 lies inside, so Y goes out alone and X follows, to be
            // swallowed by Bereinigen.
            if (X.Von > Y.Von) {
                if (Y.Bis >= X.Von && Y.Bis < X.Bis) {
                    out.push_back({Y.Von, X.Bis});
                    ++i;
                    ++j;
                } else {
                    out.push_back(Y);
                    ++j;
                }
            } else {
                if (X.Bis >= Y.Von && X.Bis < Y.Bis) {
                    out.push_back({X.Von, Y.Bis});
                    ++i;
                    ++j;
                } else {
                    out.push_back(X);
                    ++i;
                }
            }
        }
        for (; i < n1; ++i)
            out.push_back(x(i));
        for (; j < n2; ++j)
            out.push_back(y(j));
    } else {
        while (i < n1 && j < n2) {
            const TStelle X = L1.FRows[i].Von, Y = L2.FRows[j].Von;
            // A verse in both lists goes out once. Repeats within one list pass through here and
            // are dropped by Bereinigen.
            if (X == Y) {
                out.push_back(asRange(X));
                ++i;
                ++j;
            } else if (X < Y) {
                out.push_back(asRange(X));
                ++i;
            } else {
                out.push_back(asRange(Y));
                ++j;
            }
        }
        for (; i < n1; ++i)
            out.push_back(asRange(L1.FRows[i].Von));
        for (; j < n2; ++j)
            out.push_back(asRange(L2.FRows[j].Von));
    }
    FModeBereich = bereich;
    FCols = bereich ? 2 : 1;
    FRows = std::move(out);
    FKapazitaet = std::max(FKapazitaet, Count());
    // Merges what the walk left overlapping or repeated and sets FSorted again.
    Bereinigen();
}

void TOperatorenStellenListe::undMitBereichen(TOperatorenStellenListe &L2)
{
    // Called with both lists sorted and non-empty and at least one of them
    // in range mode.
    std::vector<TStellenBereich> out;
    size_t i = 0, j = 0;
    const size_t n1 = FRows.size(), n2 = L2.FRows.size();
    // The overlap runs from the later start to the earlier end, and the list whose range ends
    // first moves on. X 2-6 and Y 4-9 give 4-6; then i advances, as Y may still reach into the
    // next X.
    if (FModeBereich && L2.FModeBereich) {
        while (i < n1 && j < n2) {
            const TStellenBereich X = FRows[i], Y = L2.FRows[j];
            if (Y.Von > X.Von) {
                if (Y.Von > X.Bis) {
                    ++i;
                } else {
                    out.push_back({Y.Von, std::min(Y.Bis, X.Bis)});
                    if (Y.Bis > X.Bis)
                        ++i;
                    else
                        ++j;
                }
            } else {
                if (X.Von > Y.Bis) {
                    ++j;
                } else {
                    out.push_back({X.Von, std::min(X.Bis, Y.Bis)});
                    if (Y.Bis > X.Bis)
                        ++i;
                    else
                        ++j;
                }
            }
        }
        FRows = std::move(out);
    } else if (FModeBereich) {
        // Ranges against single verses: the verses inside the ranges.
        while (i < n1 && j < n2) {
            const TStellenBereich X = FRows[i];
            const TStelle Y = L2.FRows[j].Von;
            if (Y < X.Von) {
                ++j;
            } else if (X.Bis >= Y) {
                // Just j moves on after a hit, because further verses of L2 can lie in the same
                // range.
                out.push_back(asRange(Y));
                ++j;
            } else {
                ++i;
            }
        }
        FRows = std::move(out);
        // The hits are verses of L2, so the result is a single-verse list from here on.
        FModeBereich = false;
        FCols = 1;
    } else {
        // Single verses against ranges: the verses that lie in a range.
        while (i < n1 && j < n2) {
            const TStelle X = FRows[i].Von;
            const TStellenBereich Y = L2.FRows[j];
            if (X < Y.Von) {
                FRows[i] = kStellenBereichUndefiniert;
                ++i;
            } else if (Y.Bis >= X) {
                // A verse inside the range is kept by not being marked; j stays, as the next verse
                // may lie in the same range.
                ++i;
            } else {
                ++j;
            }
        }
        // No range is left that could hold these verses.
        for (; i < n1; ++i)
            FRows[i] = kStellenBereichUndefiniert;
        UndefinierteLoeschen();
    }
    FKapazitaet = std::max(FKapazitaet, Count());
}

void TOperatorenStellenListe::Und(TOperatorenStellenListe &L2)
{
    // L2 gets sorted and read while the rows of this list are being marked, so the two must be
    // separate objects.
    if (&L2 == this) {
        TOperatorenStellenListe kopie;
        kopie.Copy(L2);
        Und(kopie);
        return;
    }
    if (Count() == 0)
        return;
    if (L2.Count() == 0) {
        FRows.clear();
        return;
    }
    SetSLSorted(true);
    L2.SetSLSorted(true);
    if (FModeBereich || L2.FModeBereich) {
        undMitBereichen(L2);
        return;
    }
    size_t i = 0, j = 0;
    const size_t n1 = FRows.size(), n2 = L2.FRows.size();
    while (i < n1 && j < n2) {
        const uint32_t X = sortKey(FRows[i].Von), Y = sortKey(L2.FRows[j].Von);
        if (Y > X) {
            FRows[i] = kStellenBereichUndefiniert;
            ++i;
        } else if (X > Y) {
            ++j;
        } else {
            // Both move on, so a repeated verse survives only as often as L2 has it too: 3, 3
            // against one 3 leaves one 3.
            ++i;
            ++j;
        }
    }
    for (; i < n1; ++i)
        FRows[i] = kStellenBereichUndefiniert;
    UndefinierteLoeschen();
}

// Keeps verses of both lists that come near each other, not just the ones in common. With a range
// list on either side it falls back to the plain intersection and Range has no effect.
void TOperatorenStellenListe::UndUebergreifend(int Range, TOperatorenStellenListe &L2)
{
    if (&L2 == this) {
        TOperatorenStellenListe kopie;
        kopie.Copy(L2);
        UndUebergreifend(Range, kopie);
        return;
    }
    if (Count() == 0)
        return;
    if (L2.Count() == 0) {
        FRows.clear();
        return;
    }
    SetSLSorted(true);
    L2.SetSLSorted(true);
    if (FModeBereich || L2.FModeBereich) {
        undMitBereichen(L2);
        return;
    }
    // Range 0 accepts the whole chapter. Range 3 accepts a distance of up to 2: verses 5 and 7 are
    // near, 5 and 8 are not. Verses of different chapters are not near, however close they lie.
    auto nah = [Range](const TStelle &a, const TStelle &b) {
        return sameChapter(a, b) && (Range == 0 || std::abs(int(a.V) - int(b.V)) < Range);
    };
    std::vector<TStellenBereich> out;
    size_t i = 0, j = 0;
    const size_t n1 = FRows.size(), n2 = L2.FRows.size();
    while (i < n1 && j < n2) {
        const TStelle X = FRows[i].Von, Y = L2.FRows[j].Von;
        if (X == Y) {
            out.push_back(asRange(X));
            ++i;
            ++j;
        } else if (X > Y) {
            if (nah(X, Y)) {
                out.push_back(asRange(Y));
                out.push_back(asRange(X));
            }
            ++j;
        } else {
            if (nah(X, Y)) {
                out.push_back(asRange(X));
                out.push_back(asRange(Y));
            }
            ++i;
        }
    }
    FRows = std::move(out);
    // A verse near several others is pushed several times and out of order: with Range 3, X 7
    // against Y 5 and then Y 6 gives 5, 7, 6, 7. The cleared flag makes Bereinigen check the order
    // anew before it drops the repeats.
    FSorted = false;
    Bereinigen();
}

// Removes the passages of L2 from this list. Single verses are marked and dropped, ranges are cut;
// cutting needs the neighbour of a verse, which comes from Bax or, without it, from the numbering.
void TOperatorenStellenListe::UndNicht(TOperatorenStellenListe &L2)
{
    if (&L2 == this) {
        TOperatorenStellenListe kopie;
        kopie.Copy(L2);
        UndNicht(kopie);
        return;
    }
    if (Count() == 0 || L2.Count() == 0)
        return;
    SetSLSorted(true);
    L2.SetSLSorted(true);
    const size_t n1 = FRows.size(), n2 = L2.FRows.size();
    if (!FModeBereich && !L2.FModeBereich) {
        size_t j = 0;
        for (size_t i = 0; i < n1; ++i) {
            const TStelle X = FRows[i].Von;
            while (j < n2 && L2.FRows[j].Von < X)
                ++j;
            // j stays on a hit, so a repeated verse is removed each time it occurs.
            if (j < n2 && L2.FRows[j].Von == X)
                FRows[i] = kStellenBereichUndefiniert;
        }
        UndefinierteLoeschen();
        return;
    }
    // The spans of L2 as one sorted, merged list; L2 itself stays unchanged.
    const std::vector<TStellenBereich> weg = mergedSpans(L2.FRows);
    if (!FModeBereich) {
        size_t j = 0;
        for (size_t i = 0; i < n1; ++i) {
            const TStelle X = FRows[i].Von;
            // weg is merged, so its ends ascend with its starts and j does not have to go back.
            while (j < weg.size() && weg[j].Bis < X)
                ++j;
            if (j < weg.size() && weg[j].Von <= X && X <= weg[j].Bis)
                FRows[i] = kStellenBereichUndefiniert;
        }
        UndefinierteLoeschen();
        return;
    }
    // Ranges are cut around every removed span; the pieces end at the verse
    // before a span and start at the verse after it.
    std::vector<TStellenBereich> out;
    for (const TStellenBereich &r0 : FRows) {
        if (r0.Von.IstUndefiniert())
            continue;
        // r is the part still to be cut and shrinks from the front. Taking 4-5 out of 1-10 pushes
        // 1-3, sets r to 6-10 and pushes that after the loop.
        TStellenBereich r = r0;
        bool rest = true;
        for (const TStellenBereich &s : weg) {
            if (s.Bis < r.Von)
                continue;
            // The spans ascend, so no later one can touch this range either.
            if (s.Von > r.Bis)
                break;
            if (s.Von > r.Von) {
                TStelle vor = s.Von;
                // Where the index does not hold the start of r, the verse before the span can lie
                // in front of r; then there is no piece to keep.
                if (vorherigeStelle(vor) && vor >= r.Von)
                    out.push_back({r.Von, std::min(vor, r.Bis)});
            }
            if (s.Bis >= r.Bis) {
                rest = false;
                break;
            }
            TStelle nach = s.Bis;
            // No verse after the span, or one beyond the end of r, means that nothing more of the
            // range remains.
            if (!naechsteStelle(nach) || nach > r.Bis) {
                rest = false;
                break;
            }
            r.Von = nach;
        }
        if (rest && r.Von <= r.Bis)
            out.push_back(r);
    }
    FRows = std::move(out);
    FKapazitaet = std::max(FKapazitaet, Count());
    UndefinierteLoeschen();
}

// An unsorted list gets the verse at the end, even if it is there already; a sorted one takes it
// by union, which keeps the order and adds no repeat.
void TOperatorenStellenListe::StelleDazu(const TStelle &St)
{
    if (!FSorted) {
        PutLastEinzel(St);
        return;
    }
    TOperatorenStellenListe eins(St);
    Oder(eins);
}

void TOperatorenStellenListe::StelleBereichDazu(const TStellenBereich &SB)
{
    if (!FModeBereich && SB.Von == SB.Bis) {
        StelleDazu(SB.Von);
        return;
    }
    // A real range needs range mode, since anhaengen would otherwise drop its end.
    SetModeBereich(true);
    if (!FSorted) {
        PutLastBereich(SB);
        return;
    }
    TOperatorenStellenListe eins(SB);
    Oder(eins);
}

// Takes out the rows equal to the verse and splits ranges around it: 1-10 without 5 leaves 1-4 and
// 6-10.
void TOperatorenStellenListe::StelleWeg(const TStelle &St)
{
    TOperatorenStellenListe eins(St);
    UndNicht(eins);
}

void TOperatorenStellenListe::StelleInvertieren(const TStelle &St)
{
    if (Contains(St))
        StelleWeg(St);
    else
        StelleDazu(St);
}

// The first row that holds the verse decides. In a range 3-7, verse 3 gives anfang, 5 gives mitte
// and 7 gives ende. Unlike Contains it pays no heed to a pending error.
TAME TOperatorenStellenListe::ContainsAME(const TStelle &St) const
{
    for (const TStellenBereich &r : FRows) {
        const TStelle bis = FModeBereich ? r.Bis : r.Von;
        if (r.Von <= St && St <= bis) {
            // Tested first, because a row of one verse would also pass as anfang.
            if (St == r.Von && St == bis)
                return einzel;
            if (St == r.Von)
                return anfang;
            if (St == bis)
                return ende;
            return mitte;
        }
    }
    return nicht;
}

// Appends the rows of L2 at the end, without sorting them in or dropping repeats as Oder does.
void TOperatorenStellenListe::StellenAnhaengen(const TOperatorenStellenListe &L2)
{
    if (L2.Count() == 0)
        return;
    // Without the switch the ends of the ranges would be lost.
    if (!FModeBereich && L2.FModeBereich)
        SetModeBereich(true);
    const bool warSortiert = FSorted;
    const std::vector<TStellenBereich> quelle = L2.FRows; // L2 may be this list
    for (const TStellenBereich &r : quelle)
        FRows.push_back(FModeBereich ? (L2.FModeBereich ? r : asRange(r.Von)) : asRange(r.Von));
    FKapazitaet = std::max(FKapazitaet, Count());
    // The flag stays as it was unless the appended part broke the order.
    if (warSortiert
        && !std::is_sorted(
            FRows.begin(), FRows.end(),
            [](const TStellenBereich &a, const TStellenBereich &b) { return a.Von < b.Von; }))
        FSorted = false;
}
