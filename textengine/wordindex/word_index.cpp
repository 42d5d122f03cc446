/*
 * Reads, searches and edits a word index: a head, a table of block infos, fixed-size blocks of
 * front-coded words, three-byte list offsets and the verse lists. Loading keeps the words and
 * block infos in memory; a search bisects the blocks' first words and yields a word number and an
 * entry count, and both are needed to fetch the list. Lists are plain three-byte verses or a bit
 * stream whose field widths come from the text's book and chapter ranges, so packing and unpacking
 * must see the same ranges. Edits go to a memory image that is written out on closing. Failures
 * are reported through the shared last error, which callers must check.
 */
#include "textengine/wordindex/word_index.h"

#include "core/byte_order.h"
#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/file_access.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/text_work.h"
#include "textengine/format/verse_index.h"
#include "core/write_errors.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace {

// The position in this table is the code stored in the word blocks, so the order belongs to the
// file format. Code 0 stands for no character; 'A' is 5, 'Z' is 30 and '_' is 31.
constexpr char kFuenfBit[32] = {
    '\0', char(0xC4), char(0xD6), char(0xDC), char(0xDF), 'A', 'B', 'C', 'D', 'E', 'F',
    'G',  'H',        'I',        'J',        'K',        'L', 'M', 'N', 'O', 'P', 'Q',
    'R',  'S',        'T',        'U',        'V',        'W', 'X', 'Y', 'Z', '_'};

} // namespace

// The table starts at book BMin, hence the subtraction. An entry whose KMax is 0 counts as a book
// that is absent. KMin and KMax stay unchanged when the result is false.
bool bookRange(const TBax &Bax, int B, int &KMin, int &KMax)
{
    if (B < Bax.DU.BMin || B > Bax.DU.BMax || size_t(B - Bax.DU.BMin) >= Bax.PB.size())
        return false;
    const TBDaten &d = Bax.PB[size_t(B - Bax.DU.BMin)];
    if (d.KMax == 0)
        return false;
    KMin = d.KMin;
    KMax = d.KMax;
    return true;
}

// B must have passed bookRange before, since its table index is not checked again here.
bool chapterRange(const TBax &Bax, int B, int K, int &VMin, int &VMax)
{
    const TBDaten &d = Bax.PB[size_t(B - Bax.DU.BMin)];
    if (K < d.KMin || K > d.KMax)
        return false;
    // PK holds the chapters of all books in one row, and VorKapitel is where the book begins in
    // it. With VorKapitel 50 and KMin 1, chapter 3 is at index 52.
    const size_t i = size_t(K) + d.VorKapitel - d.KMin;
    if (i >= Bax.PK.size())
        return false;
    VMin = Bax.PK[i].VMin;
    VMax = Bax.PK[i].VMax;
    return VMin <= VMax;
}

namespace {

// Ende is the regular end of a block, Defekt an entry that breaks a bound. After either of them
// the position and the word are not to be used.
enum class BlkSchritt { Wort, Ende, Defekt };

// One word of a front-coded block at z into W (which holds the word before
// it, Len bytes, and has room for kWortMax + 4), and its entry count A.
BlkSchritt blkWortDekodieren(const uint8_t *Block, uint16_t Flags, int &z, char *W, int &Len,
                             int32_t &A)
{
    // 0xFF where an entry would begin closes a block that is not filled to its last byte.
    if (z >= kWortBlockGroesse || Block[z] == 0xFF)
        return BlkSchritt::Ende;
    if (Flags & kBawFlagByteWorte) {
        if (z + 2 > kWortBlockGroesse)
            return BlkSchritt::Defekt;
        // Byte form: length of the prefix kept from the word before, length of the new part, the
        // new part, then the count with its high byte first. After "ABEL" the bytes 2, 3, "END",
        // 0, 7 give "ABEND" with count 7.
        const int p = Block[z];
        const int n = Block[z + 1];
        z += 2;
        // The 2 covers the count bytes behind the new part, so they need no check of their own. A
        // prefix longer than the word before would take in characters that word never had.
        if (p > Len || z + n + 2 > kWortBlockGroesse || p + n > kWortMax)
            return BlkSchritt::Defekt;
        std::memcpy(W + p, Block + z, size_t(n));
        Len = p + n;
        z += n;
        A = (Block[z] << 8) | Block[z + 1];
        z += 2;
        return BlkSchritt::Wort;
    }
    // Five-bit form: each 16-bit group holds three codes, and its top bit marks the last group.
    // The first code of the first group is the prefix length, not a character. After "ABEL" the
    // codes 2, 9, 18 and then 8, 0, 0 give "ABEND".
    bool erste = true;
    for (;;) {
        if (z + 2 > kWortBlockGroesse)
            return BlkSchritt::Defekt;
        const uint16_t g = getU16(Block + z);
        z += 2;
        const int s1 = (g >> 10) & 31, s2 = (g >> 5) & 31, s3 = g & 31;
        if (erste) {
            if (s1 > Len)
                return BlkSchritt::Defekt;
            Len = s1;
            erste = false;
        } else if (s1) {
            W[Len++] = kFuenfBit[s1];
        }
        if (s2)
            W[Len++] = kFuenfBit[s2];
        if (s3)
            W[Len++] = kFuenfBit[s3];
        // Checked only after a group has added up to three characters; the spare room in W takes
        // them.
        if (Len > kWortMax)
            return BlkSchritt::Defekt;
        if (g & 0x8000)
            break;
    }
    if (z + 1 > kWortBlockGroesse)
        return BlkSchritt::Defekt;
    const int c = Block[z++];
    // Counts come in three lengths: one byte below 128, two bytes with seven high bits in the
    // first, or 255 followed by two full bytes. 0x81 0x2C is 300. As 255 is the mark of the long
    // form, the middle form ends at 32511.
    if (c < 128) {
        A = c;
    } else if (c < 255) {
        if (z + 1 > kWortBlockGroesse)
            return BlkSchritt::Defekt;
        A = ((c & 0x7F) << 8) | Block[z++];
    } else {
        if (z + 2 > kWortBlockGroesse)
            return BlkSchritt::Defekt;
        A = (Block[z] << 8) | Block[z + 1];
        z += 2;
    }
    return BlkSchritt::Wort;
}

} // namespace

QByteArray bawKopfText()
{
    QByteArray t("Bibel-Arbeit-W");
    t.append(char(0x94));
    t.append("rter (Konkordanz) Format V5.50");
    // 0x1A is the DOS end-of-file character, at which a text display of the file stops. The 18
    // fill characters behind it bring the text to 64 bytes.
    t.append(char(0x1A));
    t.append(QByteArray(18, '@'));
    return t;
}

char bawFuenfBitZeichen(int Index) { return Index > 0 && Index < 32 ? kFuenfBit[Index] : '\0'; }

// The inverse of bawFuenfBitZeichen for codes 1 to 31. A result of 0 means the character has no
// code, as with lower-case 'a', so a word containing it cannot be stored in the five-bit form.
int bawFuenfBitIndex(char C)
{
    for (int i = 1; i < 32; ++i)
        if (kFuenfBit[i] == C)
            return i;
    return 0;
}

// --- TNewHead ----------------------------------------------------------------------

TNewHead TNewHead::Lesen(const uint8_t *Data)
{
    // The last field ends at byte 88, so Data must hold at least that many bytes. Gap is carried
    // along unread, which lets Schreiben give its bytes back unchanged.
    TNewHead h;
    h.Flags = getU16(Data);
    std::memcpy(h.Gap.data(), Data + 2, h.Gap.size());
    h.AnzWorteHigh = getU16(Data + 62);
    h.AnzWorte = getU16(Data + 64);
    h.AnzWortBlk = getU16(Data + 66);
    h.BegWBlkInfo = getI32(Data + 68);
    h.BegGap1 = getI32(Data + 72);
    h.BegWortBlk = getI32(Data + 76);
    h.BegOffsets = getI32(Data + 80);
    h.BegListen = getI32(Data + 84);
    return h;
}

// Must use the same positions as Lesen; a field moved in one of them has to move in the other.
void TNewHead::Schreiben(uint8_t *Data) const
{
    put16(Data, Flags);
    std::memcpy(Data + 2, Gap.data(), Gap.size());
    put16(Data + 62, AnzWorteHigh);
    put16(Data + 64, AnzWorte);
    put16(Data + 66, AnzWortBlk);
    put32(Data + 68, BegWBlkInfo);
    put32(Data + 72, BegGap1);
    put32(Data + 76, BegWortBlk);
    put32(Data + 80, BegOffsets);
    put32(Data + 84, BegListen);
}

// --- TBitBuffer ----------------------------------------------------------------------

TBitBuffer::TBitBuffer() : Dat(size_t(kBitBufferGroesse), 0) {}

void TBitBuffer::Clear()
{
    // PutBit touches only its own bit. The unused bits in the last byte of a packed list are zero
    // only because the buffer is zeroed before.
    std::fill(Dat.begin(), Dat.end(), uint8_t(0));
    Anz = 0;
    Cnt = 0;
    Ueberlauf = false;
    Erschoepft = false;
}

// Takes the number of possible values, not the largest one. Five values need 3 bits, but eight
// take 4 and a single one takes 1. These widths are part of the stored lists, so a tighter formula
// would make them unreadable.
uint8_t TBitBuffer::CalcBitCnt(uint8_t Size) { return uint8_t(std::bit_width(unsigned(Size))); }

// Bits fill each byte from its lowest bit up. When the buffer is full the bit is dropped and
// Ueberlauf stays set until Clear or Laden, so a writer may check once after several calls.
void TBitBuffer::PutBit(bool Bit)
{
    if (Anz >= int32_t(Dat.size()) * 8) {
        Ueberlauf = true;
        return;
    }
    uint8_t &b = Dat[size_t(Anz / 8)];
    const uint8_t m = uint8_t(1u << (Anz % 8));
    b = Bit ? uint8_t(b | m) : uint8_t(b & ~m);
    ++Anz;
}

namespace {

// The bits of a buffer read from a copy of its position, in reach of the
// inliner: decoding a list, the position stays out of the buffer's member,
// which every entry stored into the list could otherwise change.
struct BitLeser {
    // Keeps a bare pointer into B, so B must outlive the reader and its Dat must not be resized
    // meanwhile. B itself stays at its old position until zurueck is called.
    explicit BitLeser(const TBitBuffer &B)
        : Dat(B.Dat.data()), Groesse(B.Dat.size()), Anz(B.Anz), Cnt(B.Cnt), Erschoepft(B.Erschoepft)
    {}
    // Hands the position and the exhausted state back.
    void zurueck(TBitBuffer &B) const
    {
        B.Cnt = Cnt;
        B.Erschoepft = Erschoepft;
    }

    // Past the end every read gives false and the position stands still. Erschoepft is what tells
    // such a bit from a stored zero.
    bool bit()
    {
        if (Cnt >= Anz) {
            Erschoepft = true;
            return false;
        }
        const bool r = (Dat[size_t(Cnt / 8)] >> (Cnt % 8)) & 1u;
        ++Cnt;
        return r;
    }

    uint8_t bits(int Anzahl)
    {
        // When all the bits are there they are taken at once from the two
        // bytes they lie in; lists of common words take many thousands of reads.
        const int n = std::min(Anzahl, 8);
        if (n <= 0)
            return 0;
        // The shift is at most 7 and n at most 8, so the wanted bits never reach into a third
        // byte. At Cnt 13 with n 5 they are bits 5 to 7 of byte 1 and bits 0 and 1 of byte 2.
        if (Cnt >= 0 && Cnt <= Anz - n) {
            const size_t i = size_t(Cnt) / 8;
            unsigned w = Dat[i];
            // In the last byte of the buffer there is no second byte to fetch; the length test
            // above ensures that none is needed then.
            if (i + 1 < Groesse)
                w |= unsigned(Dat[i + 1]) << 8;
            const unsigned r = (w >> (Cnt % 8)) & ((1u << n) - 1u);
            Cnt += n;
            return uint8_t(r);
        }
        // Near the end the bits are taken singly, so those still there count, the missing ones are
        // zero and Erschoepft gets set.
        unsigned r = 0;
        for (int i = 0; i < n; ++i)
            if (bit())
                r |= 1u << i;
        return uint8_t(r);
    }

    // The counterpart of PutWert: the stream holds the distance from Min. The width can code more
    // than the range holds, for example 3 bits for five values, so the result may exceed Max and
    // the caller has to check it.
    int wert(int Min, int Max)
    {
        const int size = Max - Min + 1;
        // PutWert writes no bits for such a range, so none may be read here, or everything after
        // it would be shifted.
        if (size > 255 || size < 0)
            return Min;
        // The width CalcBitCnt gives, counted here: the call costs a query 10%.
        return bits(std::bit_width(unsigned(size))) + Min;
    }

    const uint8_t *Dat;
    size_t Groesse;
    int32_t Anz, Cnt;
    bool Erschoepft;
};

} // namespace

// GetBit, GetBits and GetWert each copy the position out and back for a single read. GetListe uses
// one BitLeser for a whole list instead.
bool TBitBuffer::GetBit()
{
    BitLeser l(*this);
    const bool r = l.bit();
    l.zurueck(*this);
    return r;
}

// Lowest bit first, as BitLeser reads them, and never more than eight.
void TBitBuffer::PutBits(uint8_t Wert, int Anzahl)
{
    for (int i = 0; i < Anzahl && i < 8; ++i)
        PutBit((Wert >> i) & 1u);
}

uint8_t TBitBuffer::GetBits(int Anzahl)
{
    BitLeser l(*this);
    const uint8_t r = l.bits(Anzahl);
    l.zurueck(*this);
    return r;
}

// Stores the distance from Min in the width CalcBitCnt gives. 7 in the range 5 to 12 is the
// distance 2, written in 4 bits. Wert must lie within the range; PutListe checks that beforehand.
void TBitBuffer::PutWert(int Wert, int Min, int Max)
{
    const int size = Max - Min + 1;
    if (size > 255 || size < 0)
        return;
    PutBits(uint8_t(Wert - Min), CalcBitCnt(uint8_t(size)));
}

int TBitBuffer::GetWert(int Min, int Max)
{
    BitLeser l(*this);
    const int r = l.wert(Min, Max);
    l.zurueck(*this);
    return r;
}

// The number of bits is taken from whole bytes, so it can include padding after the last entry.
// Only the entry count handed to GetListe says where a list ends. Bytes beyond the buffer size are
// left out.
void TBitBuffer::Laden(const uint8_t *Data, int32_t Count)
{
    Count = std::clamp<int32_t>(Count, 0, int32_t(Dat.size()));
    if (Count > 0)
        std::memcpy(Dat.data(), Data, size_t(Count));
    Anz = Count * 8;
    Cnt = 0;
    Ueberlauf = false;
    Erschoepft = false;
}

// Codes each verse against the one before: a bit for the same book, a bit for the same chapter,
// then only the parts that changed. In a chapter with 31 verses, going from verse 10 to a later
// one takes the two flag bits and 5 bits for the range 10 to 31, not 24 bits. It appends to what
// the buffer holds, so call Clear first. Only Von is stored, and the last error reports a refusal.
void TBitBuffer::PutListe(TOperatorenStellenListe &SL, TBax &Bax)
{
    int prevB = Bax.DU.BMin, prevK = 0, prevV = 0;
    int kMin = 0, kMax = 0, vMin = 0, vMax = 0;
    for (int i = 0; i < SL.Count(); ++i) {
        const TStelle st = SL.ItemAddrStelleBereich(i)->Von;
        const int b = st.B, k = st.K, v = st.V;
        // The first entry has no verse before it, so it carries neither flag bit, and GetListe
        // expects none.
        const bool gleichesBuch = i > 0 && b == prevB;
        if (i > 0)
            PutBit(gleichesBuch);
        bool neuesKapitel = true;
        if (!gleichesBuch) {
            // A previous value is the lower bound of the next field, so a verse that goes
            // backwards would give a negative distance. The list must therefore be in ascending
            // order.
            if (b < prevB || !bookRange(Bax, b, kMin, kMax)) {
                SetzeFehler(feUngueltigerIndex);
                return;
            }
            PutWert(b, prevB, Bax.DU.BMax);
            if (k < kMin || k > kMax) {
                SetzeFehler(feUngueltigerIndex);
                return;
            }
            PutWert(k, kMin, kMax);
        } else {
            neuesKapitel = k != prevK;
            PutBit(!neuesKapitel);
            if (neuesKapitel) {
                // prevK stays the lower bound although an equal chapter cannot occur here.
                // GetListe computes the width from the same bound.
                if (k < prevK || k > kMax) {
                    SetzeFehler(feUngueltigerIndex);
                    return;
                }
                PutWert(k, prevK, kMax);
            }
        }
        // A new chapter starts again with the full verse range. Within the same chapter the range
        // begins at the previous verse itself, so a verse occurring twice can be coded as the
        // distance 0.
        if (neuesKapitel) {
            if (!chapterRange(Bax, b, k, vMin, vMax) || v < vMin || v > vMax) {
                SetzeFehler(feUngueltigerIndex);
                return;
            }
            PutWert(v, vMin, vMax);
        } else {
            if (v < prevV || v > vMax) {
                SetzeFehler(feUngueltigerIndex);
                return;
            }
            PutWert(v, prevV, vMax);
        }
        prevB = b;
        prevK = k;
        prevV = v;
        if (Ueberlauf) {
            // More than the buffer holds: refuse rather than wrap.
            SetzeFehler(feUngueltigerIndex);
            return;
        }
    }
}

// Mirrors PutListe step by step; a change to bounds or order in one must be made in the other. It
// stops at the first entry that leads out of the text's ranges or beyond the buffer and keeps the
// entries before it, so SL may end up with fewer than A. The stream does not contain u; each verse
// gets it from the caller.
void TBitBuffer::GetListe(TOperatorenStellenListe &SL, int A, uint8_t u, TBax &Bax)
{
    SL.FreeAll();
    SL.SetGroesse(std::max(A, 0));
    // The entries are written in place: appending one by one would look up
    // the last error for every entry. An error pending before appends none.
    const bool eintragen = HoleFehler() == 0 && A > 0;
    if (eintragen)
        SL.SetCount(A);
    int n = 0;
    bool absteigend = false;
    int prevB = Bax.DU.BMin, prevK = 0, prevV = 0;
    int kMin = 0, kMax = 0, vMin = 0, vMax = 0;
    BitLeser l(*this);
    for (int i = 0; i < A; ++i) {
        // The test of i comes first so that no bit is consumed for the first entry.
        const bool gleichesBuch = i > 0 && l.bit();
        int b = prevB, k = prevK, v = 0;
        bool neuesKapitel = true;
        if (!gleichesBuch) {
            b = l.wert(prevB, Bax.DU.BMax);
            if (!bookRange(Bax, b, kMin, kMax))
                break;
            k = l.wert(kMin, kMax);
        } else {
            // kMin and kMax still hold the values of the current book, because only a change of
            // book looks them up again.
            neuesKapitel = !l.bit();
            if (neuesKapitel)
                k = l.wert(prevK, kMax);
        }
        if (neuesKapitel) {
            if (!chapterRange(Bax, b, k, vMin, vMax))
                break;
            v = l.wert(vMin, vMax);
        } else {
            v = l.wert(prevV, vMax);
        }
        // The verse has not been checked by any lookup yet, and missing bits read as zero could
        // still look like a valid entry.
        if (l.Erschoepft || v > vMax || v < vMin)
            break;
        if (eintragen) {
            const TStelle st = TStelle::Create(u, uint8_t(b), uint8_t(k), uint8_t(v));
            if (n > 0 && st < SL.ItemAddrStelleBereich(n - 1)->Von)
                absteigend = true;
            *SL.ItemAddrStelleBereich(n++) = TStellenBereich{st, st};
        }
        prevB = b;
        prevK = k;
        prevV = v;
    }
    l.zurueck(*this);
    if (eintragen) {
        // Cuts off the places prepared above that decoding did not fill.
        SL.SetCount(n);
        // As appending would have: an entry out of order ends the sorted state.
        if (absteigend && SL.SLSorted())
            SL.SetSLSorted(false);
    }
}

// --- TBawDatei -------------------------------------------------------------------------

int64_t TBawDatei::groesse() const
{
    // The memory image comes first, then the mapped file, then the stream. The read methods below
    // choose in the same order, so size and content belong to the same source.
    if (BawIsMemory)
        return BawSpeicher.size();
    if (FKarte)
        return FKartenGroesse;
    return BawStream ? BawStream->size() : 0;
}

// Reads as much as there is and returns the number of bytes: with a size of 100, asking for 25
// bytes at 90 gives 10. At or behind the end the result is 0, while a file that is not open or a
// negative argument gives -1.
int64_t TBawDatei::lesenBis(int64_t Pos, void *Dest, int64_t Count)
{
    if (!offen() || Pos < 0 || Count < 0)
        return -1;
    const int64_t n = std::min(Count, std::max<int64_t>(0, groesse() - Pos));
    if (n <= 0)
        return 0;
    if (BawIsMemory) {
        std::memcpy(Dest, BawSpeicher.constData() + Pos, size_t(n));
        return n;
    }
    if (FKarte) {
        std::memcpy(Dest, FKarte + Pos, size_t(n));
        return n;
    }
    if (!BawStream->seek(Pos))
        return -1;
    return BawStream->read(static_cast<char *>(Dest), n);
}

// All or nothing in its result, unlike lesenBis. The size is reduced by Count instead of adding
// Count to Pos, so a huge Pos cannot overflow.
bool TBawDatei::lesen(int64_t Pos, void *Dest, int64_t Count)
{
    if (Pos < 0 || Count < 0 || Pos > groesse() - Count)
        return false;
    return lesenBis(Pos, Dest, Count) == Count;
}

// Changes the memory image only, so an index opened as a stream or map refuses. Writing behind the
// end enlarges the image and fills the space between with zeros. The disk sees nothing of it until
// DateiSchliessen.
bool TBawDatei::schreiben(int64_t Pos, const void *Src, int64_t Count)
{
    if (!BawIsMemory || !FSpeicherOffen || Pos < 0 || Count < 0)
        return false;
    if (Pos + Count > BawSpeicher.size())
        BawSpeicher.resize(Pos + Count, '\0');
    std::memcpy(BawSpeicher.data() + Pos, Src, size_t(Count));
    BawGeaendert = true;
    return true;
}

// --- TBaw --------------------------------------------------------------------------------

TBaw::TBaw(const QString &Name, bool AUebergross, TTextObjekt *ATextObjekt, bool LO, bool RW)
{
    // Loading reports through the last error, which is cleared here so that an older one does not
    // stop it. After construction the caller has to check HoleFehler.
    LoescheFehler();
    Dateiname = Name;
    BawDateiname = Name;
    Uebergross = AUebergross;
    TextObjekt = ATextObjekt;
    ReadWrite = RW;
    // 65535 means that no block is current; walking the words gives nothing until SetzeWortBlk has
    // run.
    AktBlock = 65535;
    laden();
}

// Destroying a changed read-write index writes it to disk, too. To notice a failed write, call
// DateiSchliessen beforehand and check the last error.
TBaw::~TBaw() { DateiSchliessen(); }

// Does nothing when the file is already open, so it may be called before any access. DateiOff is
// set only at the very end, so a failed attempt counts as closed.
void TBaw::DateiOeffnen()
{
    if (DateiOff)
        return;
    // The flag in Head is known only once the head has been read, which is why laden may have to
    // open the file a second time.
    const bool ganz = ReadWrite || (Head.Flags & kBawFlagImSpeicher);
    QFile f;
    if (!DateiLesenOeffnen(f, Dateiname)) {
        SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
        return;
    }
    if (ganz) {
        BawSpeicher = f.readAll();
        if (f.error() != QFile::NoError) {
            BawSpeicher.clear();
            SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
            return;
        }
        BawIsMemory = true;
        FSpeicherOffen = true;
        BawGeaendert = false;
    } else {
        BawIsMemory = false;
        // The stream has to live on after this method, as the mapping and later reads depend on
        // it, whereas f is local and supplies only the name that was opened.
        BawStream = std::make_unique<QFile>();
        BawStream->setFileName(f.fileName());
        f.close();
        if (!BawStream->open(QIODevice::ReadOnly)) {
            BawStream.reset();
            SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
            return;
        }
        // Queries read the file in place: no seek, read or size call per
        // query. Where the file cannot be mapped, it is read as a stream.
        FKartenGroesse = BawStream->size();
        FKarte = FKartenGroesse > 0 ? BawStream->map(0, FKartenGroesse) : nullptr;
    }
    DateiOff = true;
}

// Writes only a changed image of a read-write index. Image and mapping are given up in any case,
// even if writing failed; that failure remains in the last error.
void TBaw::DateiSchliessen()
{
    if (!DateiOff)
        return;
    if (BawIsMemory && ReadWrite && BawGeaendert) {
        // Written whole under a temporary name, so that a failure keeps the old file.
        writeFileSettingError(resolveFileName(Dateiname), BawSpeicher, feSchreibfehler,
                              feSchreibfehler, Dateiname);
    }
    BawSpeicher.clear();
    FSpeicherOffen = false;
    BawIsMemory = false;
    BawGeaendert = false;
    FKarte = nullptr; // the file's closing unmaps it
    FKartenGroesse = 0;
    BawStream.reset();
    DateiOff = false;
}

// The head comes first, since it gives the size of everything else. Each size from it is checked
// against the file before memory is reserved or read. On failure the file is closed and the last
// error set.
void TBaw::laden()
{
    DateiOeffnen();
    if (HoleFehler() != 0)
        return;
    const int64_t gr = groesse();
    uint8_t kopf[kBawHeadGroesse];
    if (!lesen(kBawHeadOffset, kopf, kBawHeadGroesse)) {
        DateiSchliessen();
        SetzeFehlerMitText(feDateiDefekt, Dateiname);
        return;
    }
    Head = TNewHead::Lesen(kopf);
    Typ3 = Head.Flags & kBawFlagTyp3;
    if ((Head.Flags & kBawFlagImSpeicher) && !BawIsMemory) {
        // The head asks for the whole file in memory.
        DateiSchliessen();
        DateiOeffnen();
        if (HoleFehler() != 0)
            return;
    }

    // The table's length is the distance between two head fields, computed in 64 bits because the
    // difference of two damaged values could overflow 32.
    const int64_t infoGroesse = int64_t(Head.BegGap1) - Head.BegWBlkInfo;
    const int eintrag = Typ3 ? kBlkInfoGroesse73 : kBlkInfoGroesse35;
    if (infoGroesse < 0 || kBawBlkInfoStart + infoGroesse > gr
        || int64_t(Head.AnzWortBlk) * eintrag > infoGroesse) {
        DateiSchliessen();
        SetzeFehlerMitText(feDateiDefekt, Dateiname);
        return;
    }
    // More blocks or words than the block-info form can number.
    if (Head.AnzWortBlk > kMaxWortBloecke || (!Typ3 && HoleWortAnzahl() > 65535u)) {
        DateiSchliessen();
        SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
        return;
    }
    WBlkInfo.resize(infoGroesse);
    if (!lesen(kBawBlkInfoStart, WBlkInfo.data(), infoGroesse)) {
        DateiSchliessen();
        SetzeFehlerMitText(feLesefehler, Dateiname);
        return;
    }
    // The work buffer for plain lists stays allocated while TripleBlkEver is set; otherwise
    // StelleAnListe releases it after each use.
    TripleBlk.assign(size_t(kTripleBlkGroesse), 0);
    TripleBlkEver = true;

    if (Head.BegWortBlk < 0
        || int64_t(Head.BegWortBlk) + int64_t(Head.AnzWortBlk) * kWortBlockGroesse > gr) {
        DateiSchliessen();
        SetzeFehlerMitText(feDateiDefekt, Dateiname);
        return;
    }
    WortBloecke.resize(Head.AnzWortBlk);
    // Decoded words belong to the former blocks; dekodierterBlock fills the cache anew as searches
    // need it.
    FDekodiert.clear();
    for (int i = 0; i < Head.AnzWortBlk; ++i) {
        if (!lesen(int64_t(Head.BegWortBlk) + int64_t(i) * kWortBlockGroesse,
                   WortBloecke[size_t(i)].data(), kWortBlockGroesse)) {
            WortBloecke.clear();
            DateiSchliessen();
            SetzeFehlerMitText(feLesefehler, Dateiname);
            return;
        }
    }

    FBlkWorte.resize(Head.AnzWortBlk);
    FBlkNr.resize(Head.AnzWortBlk);
    const int wortMax = Typ3 ? kBlkInfoWortMax73 : kBlkInfoWortMax35;
    for (int i = 0; i < Head.AnzWortBlk; ++i) {
        const uint8_t *e = reinterpret_cast<const uint8_t *>(WBlkInfo.constData())
                           + size_t(i) * size_t(eintrag);
        // The length byte is limited to the word field of the form in use, so a wrong value cannot
        // pull the bytes behind it into the word.
        const int len = std::min<int>(e[0], wortMax);
        QByteArray w(reinterpret_cast<const char *>(e + 1), len);
        // SucheWort compares these words byte by byte with the words of the blocks and with the
        // searched word, so all must be in the same character set.
        FBlkWorte[size_t(i)] = (Head.Flags & kBawFlagAnsiInfo) ? w : oemToAnsi(w);
        FBlkNr[size_t(i)] = Typ3 ? getU32(e + 65) : getU16(e + 29);
    }
    // Words can now be searched without the file. Offsets and lists are still read from it, so on
    // a read-only index DateiOeffnen must be called before HoleListe.
    if (!ReadWrite)
        DateiSchliessen();
}

QByteArray TBaw::HoleWBlkInfoErstesWort(int Nr) const
{
    if (Nr < 0 || size_t(Nr) >= FBlkWorte.size())
        return {};
    return FBlkWorte[size_t(Nr)];
}

// The result 0 for an invalid block is also a possible first number, so it does not serve as an
// error sign.
uint32_t TBaw::HoleWBlkInfoErsteNr(int Nr) const
{
    if (Nr < 0 || size_t(Nr) >= FBlkNr.size())
        return 0;
    return FBlkNr[size_t(Nr)];
}

void TBaw::SetzeWortBlk(int BlkNr)
{
    if (BlkNr < 0 || BlkNr >= int(WortBloecke.size())) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    // Going back to the start of the current block needs no new copy, only the two resets below.
    if (AktBlock != BlkNr) {
        Block = WortBloecke[size_t(BlkNr)];
        AktBlock = uint16_t(BlkNr);
    }
    BlockZ = 0;
    // The first word of a block has no predecessor. With length 0 the decoder accepts only the
    // prefix 0, which lets each block be read on its own.
    FAWLaenge = 0;
}

// Decodes on copies of position and length and takes them over only for a complete word, so
// further calls at the end of a block keep returning false. False also stands for a damaged block;
// the last error tells the two apart.
bool TBaw::HoleNextBlkWort(QByteArray &W, int32_t &A)
{
    if (AktBlock == 65535)
        return false;
    int z = BlockZ;
    int len = FAWLaenge;
    switch (blkWortDekodieren(Block.data(), Head.Flags, z, FAW.data(), len, A)) {
    case BlkSchritt::Ende:
        return false;
    case BlkSchritt::Defekt:
        // Moving to the end makes later calls see the end of the block instead of reading the
        // damaged entry again.
        BlockZ = kWortBlockGroesse;
        SetzeFehlerMitText(feDateiDefekt, Dateiname);
        return false;
    case BlkSchritt::Wort:
        break;
    }
    BlockZ = uint16_t(z);
    FAWLaenge = len;
    // Resizing keeps W's own buffer, so walking words allocates only once.
    W.resize(len);
    std::memcpy(W.data(), FAW.data(), size_t(len));
    return true;
}

// Decodes a block once and keeps it. The words lie end to end with their end positions: "ABEL" and
// "ABEND" give "ABELABEND" with 4 and 9. Beside each word stand its count and the position behind
// it, from which a walk can go on. Blk must be valid. In a damaged block the words before the
// damage are kept.
const TBaw::DekodierterBlock &TBaw::dekodierterBlock(int Blk)
{
    if (FDekodiert.size() != WortBloecke.size())
        FDekodiert.assign(WortBloecke.size(), DekodierterBlock{});
    DekodierterBlock &d = FDekodiert[size_t(Blk)];
    if (d.fertig)
        return d;
    std::array<char, kWortMax + 4> w{};
    int len = 0, z = 0;
    int32_t a = 0;
    const uint8_t *block = WortBloecke[size_t(Blk)].data();
    for (;;) {
        const BlkSchritt r = blkWortDekodieren(block, Head.Flags, z, w.data(), len, a);
        if (r != BlkSchritt::Wort) {
            d.defekt = r == BlkSchritt::Defekt;
            break;
        }
        d.worte.append(w.data(), size_t(len));
        d.ende.push_back(uint32_t(d.worte.size()));
        d.z.push_back(uint16_t(z));
        d.anz.push_back(a);
    }
    d.fertig = true;
    return d;
}

// Goes on across block borders. False without an error means the last word has been passed; false
// with one means the walk broke off. An error already pending also ends it at the first border.
bool TBaw::HoleNextWort(QByteArray &W, int32_t &A)
{
    for (;;) {
        if (HoleNextBlkWort(W, A))
            return true;
        if (HoleFehler() != 0)
            return false;
        if (AktBlock == 65535 || AktBlock + 1 >= int(WortBloecke.size())) {
            LoescheFehler();
            return false;
        }
        SetzeWortBlk(AktBlock + 1);
    }
}

// Finds the last block whose first number is not above Nr, which requires ascending first numbers.
// With 0, 40 and 90, word 57 is in block 1. The result is -1 when Nr lies before the first block.
int TBaw::blockVonWort(uint32_t Nr) const
{
    const auto it = std::partition_point(FBlkNr.begin(), FBlkNr.end(),
                                         [Nr](uint32_t n) { return n <= Nr; });
    return int(it - FBlkNr.begin()) - 1;
}

bool TBaw::HoleWort(QByteArray &W, uint32_t Nr, int32_t &A)
{
    if (Nr >= HoleWortAnzahl())
        return false;
    const int blk = blockVonWort(Nr);
    if (blk < 0)
        return false;
    SetzeWortBlk(blk);
    if (HoleFehler() != 0)
        return false;
    // Each word builds on the one before, so there is no direct jump and the block is decoded from
    // its start. Afterwards the walk stands behind word Nr, and HoleNextWort delivers the next
    // one; Kompress and ExportWortliste depend on this.
    for (uint32_t i = FBlkNr[size_t(blk)]; i <= Nr; ++i)
        if (!HoleNextBlkWort(W, A))
            return false;
    return true;
}

// True only for an exact match. On a miss inside a block, Nr and A belong to the first word after
// S; if S comes after all words of its block, Nr is one past the last of them and A is that last
// word's count. An empty S, or one before the first word, leaves both 0.
bool TBaw::SucheWort(const QByteArray &S, int32_t &A, uint32_t &Nr)
{
    A = 0;
    Nr = 0;
    if (S.isEmpty() || FBlkWorte.empty() || S < FBlkWorte[0])
        return false;
    // The last block whose first word is not after S is the only one that can contain it. The test
    // above ensures that there is such a block.
    const auto it = std::partition_point(FBlkWorte.begin(), FBlkWorte.end(),
                                         [&S](const QByteArray &w) { return w <= S; });
    const int blk = int(it - FBlkWorte.begin()) - 1;
    SetzeWortBlk(blk);
    if (HoleFehler() != 0)
        return false;
    Nr = FBlkNr[size_t(blk)];
    // The block's words, decoded once, are searched in place.
    const DekodierterBlock &d = dekodierterBlock(blk);
    const std::string_view such(S.constData(), size_t(S.size()));
    auto wort = [&d](size_t i) {
        const uint32_t von = i == 0 ? 0 : d.ende[i - 1];
        return std::string_view(d.worte.data() + von, d.ende[i] - von);
    };
    // Ends with lo at the first word not smaller than S, or at the number of words if all are
    // smaller. string_view compares characters as unsigned bytes, so the words must be stored in
    // that order.
    size_t lo = 0, hi = d.ende.size();
    while (lo < hi) {
        const size_t mitte = (lo + hi) / 2;
        if (wort(mitte) < such)
            lo = mitte + 1;
        else
            hi = mitte;
    }
    // The walk stands after the word found (or the first one after S), as
    // a word-by-word search would leave it.
    auto stehenBei = [&](size_t i) {
        const std::string_view w = wort(i);
        // The next entry in the block takes its prefix from FAW, so a walk continued from here
        // needs the word itself and not just the position.
        std::memcpy(FAW.data(), w.data(), w.size());
        FAWLaenge = int(w.size());
        BlockZ = d.z[i];
        A = d.anz[i];
    };
    // Words are numbered consecutively: in a block starting at 40, index 3 is word 43.
    Nr += uint32_t(lo);
    if (lo < d.ende.size()) {
        stehenBei(lo);
        return wort(lo) == such;
    }
    if (lo > 0)
        stehenBei(lo - 1);
    // S is behind all readable words and could be in the damaged part, so this is reported as an
    // error and not as a simple miss.
    if (d.defekt) {
        BlockZ = kWortBlockGroesse;
        SetzeFehlerMitText(feDateiDefekt, Dateiname);
    }
    return false;
}

// Offsets are three bytes, high byte first. Normally the top bit marks a packed list: 0x800123 is
// a packed list at 0x123. With KomprimierungNichtAuswerten all 24 bits are the offset, and for an
// oversized index small values lie 16777216 bytes further on. Offset 0 means there is no list,
// also after an error.
void TBaw::GetListOffset(uint32_t Nr, uint32_t &Offset, bool AUebergross, bool &Komprimiert)
{
    Offset = 0;
    Komprimiert = false;
    if (Nr >= HoleWortAnzahl()) {
        SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
        return;
    }
    uint8_t b[3];
    if (Head.BegOffsets < 0 || !lesen(int64_t(Head.BegOffsets) + int64_t(Nr) * 3, b, 3)) {
        SetzeFehlerMitText(feLesefehler, Dateiname);
        return;
    }
    const uint32_t v = uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
    if (KomprimierungNichtAuswerten) {
        Offset = v;
        if (AUebergross && v != 0 && v < kUebergrossGrenze)
            Offset = v + 16777216u;
    } else {
        Komprimiert = v & 0x800000u;
        Offset = v & 0x7FFFFFu;
    }
}

// A packed offset has 23 bits, a plain one 24. 0x1234 packed is stored as 80 12 34. A plain offset
// from 0x800000 up has the same top bit as a packed one and reads back as plain only with
// KomprimierungNichtAuswerten.
void TBaw::PutListOffset(uint32_t Nr, uint32_t Offset, bool Komprimiert)
{
    if (Nr >= HoleWortAnzahl() || Offset >= (Komprimiert ? 0x800000u : 0x1000000u)) {
        SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
        return;
    }
    const uint32_t v = Offset | (Komprimiert ? 0x800000u : 0u);
    const uint8_t b[3] = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    if (Head.BegOffsets < 0 || !schreiben(int64_t(Head.BegOffsets) + int64_t(Nr) * 3, b, 3))
        SetzeFehlerMitText(feSchreibfehler, Dateiname);
}

// Nr and A must come from the same lookup, because the list does not carry its own length. Plain
// lists are converted from triples; packed ones also need the verse index of the text object.
void TBaw::HoleListe(uint32_t Nr, int32_t A, TOperatorenStellenListe &List, uint8_t u)
{
    uint32_t offset = 0;
    bool komprimiert = false;
    GetListOffset(Nr, offset, Uebergross, komprimiert);
    if (HoleFehler() != 0)
        return;
    // This return comes before FreeAll, so for a word without a list List keeps what it held.
    if (offset == 0) {
        LoescheFehler();
        return;
    }
    List.FreeAll();
    if (A <= 0)
        return;
    if (!komprimiert) {
        if (int64_t(A) * 3 > kTripleBlkGroesse) {
            SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
            return;
        }
        if (TripleBlk.size() < size_t(kTripleBlkGroesse))
            TripleBlk.assign(size_t(kTripleBlkGroesse), 0);
        if (!lesen(offset, TripleBlk.data(), int64_t(A) * 3)) {
            SetzeFehlerMitText(feLesefehler, Dateiname);
            return;
        }
        List.Triple2List(u, A, std::span<const uint8_t>(TripleBlk.data(), size_t(A) * 3));
        return;
    }
    if (A >= kMaxListenEintraege) {
        SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
        return;
    }
    TBax *bax = TextObjekt ? TextObjekt->MBax() : nullptr;
    if (!bax) {
        // An error already reported while fetching the verse index says more than the general one
        // and is kept.
        if (HoleFehler() == 0)
            SetzeFehler(feIndexNichtGeoeffnet);
        return;
    }
    // The packed size of a list is about A x 3 bytes; a change of book can
    // take a bit more, so up to 25 bits per entry are read.
    const int64_t wunsch = std::min<int64_t>((int64_t(A) * 25 + 7) / 8, kBitBufferGroesse);
    if (!FBits)
        FBits = std::make_unique<TBitBuffer>();
    TBitBuffer &bits = *FBits;
    // The wanted size is only an upper estimate, and a list near the end of the file has fewer
    // bytes, hence lesenBis and not lesen. Bytes of the following list that come along do no harm,
    // since GetListe stops after A entries.
    const int64_t n = lesenBis(offset, bits.Dat.data(), wunsch);
    if (n <= 0) {
        SetzeFehlerMitText(feLesefehler, Dateiname);
        return;
    }
    // The bytes were read straight into the buffer, so its position is set here as Laden would do
    // it, without a second copy.
    bits.Anz = int32_t(n) * 8;
    bits.Cnt = 0;
    bits.Erschoepft = false;
    bits.GetListe(List, A, u, *bax);
    // Decoded lists ascend by construction; the flag spares the merges a sort.
    List.SetSLSorted(true);
}

// Adds a verse to a word that is already in the index; its count and the space for its list must
// exist beforehand. An unknown word is an error that carries the word as text. Words whose count
// has reached the maximum are passed over without one.
void TBaw::WortHinzu(const TStelle &St, const QByteArray &W)
{
    int32_t a = 0;
    uint32_t nr = 0;
    if (!SucheWort(W, a, nr)) {
        if (HoleFehler() == 0)
            SetzeFehlerMitText(feUngueltigeMaske, ansiToUnicode(W));
        return;
    }
    if (a > kMaxListenEintraege - 1)
        return;
    StelleAnListe(nr, a, St);
}

void TBaw::StelleAnListe(uint32_t Nr, int32_t A, const TStelle &St)
{
    uint32_t offset = 0;
    bool komprimiert = false;
    GetListOffset(Nr, offset, Uebergross, komprimiert);
    // Stop words have no list.
    if (HoleFehler() != 0 || offset == 0 || A <= 0)
        return;
    if (komprimiert || int64_t(A) * 3 > kTripleBlkGroesse) {
        SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
        return;
    }
    if (TripleBlk.size() < size_t(kTripleBlkGroesse))
        TripleBlk.assign(size_t(kTripleBlkGroesse), 0);
    const int64_t n = int64_t(A) * 3;
    if (!lesen(offset, TripleBlk.data(), n)) {
        SetzeFehlerMitText(feLesefehler, Dateiname);
    } else {
        // A slot with book 0 is free, so the list area must have been zeroed at first. Slots are
        // filled in the order of the calls; nothing is sorted here.
        int frei = -1;
        for (int i = 0; i < A; ++i) {
            if (TripleBlk[size_t(i) * 3] == 0) {
                frei = i;
                break;
            }
        }
        // More verses arrive than the word's count provides for. Writing on would run into the
        // list of another word.
        if (frei < 0) {
            SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
        } else {
            TripleBlk[size_t(frei) * 3] = St.B;
            TripleBlk[size_t(frei) * 3 + 1] = St.K;
            TripleBlk[size_t(frei) * 3 + 2] = St.V;
            if (!schreiben(offset, TripleBlk.data(), n))
                SetzeFehlerMitText(feSchreibfehler, Dateiname);
        }
    }
    if (!TripleBlkEver) {
        TripleBlk.clear();
        TripleBlk.shrink_to_fit();
    }
}

// Replaces the verse at Position and moves on by three bytes, but only if writing succeeded. Bit 7
// of the old first byte is kept and returned: 0x81 overwritten with book 5 becomes 0x85, and the
// result is true. A failed read also gives false, without setting an error.
bool TBaw::SchreibeNextStelle(const TStelle &St)
{
    uint8_t alt[3];
    if (!lesen(Position, alt, 3))
        return false;
    const bool bit7 = alt[0] & 0x80;
    const uint8_t neu[3] = {uint8_t(bit7 ? (St.B | 0x80) : St.B), St.K, St.V};
    if (!schreiben(Position, neu, 3)) {
        SetzeFehlerMitText(feSchreibfehler, Dateiname);
        return bit7;
    }
    Position += 3;
    return bit7;
}

// Packs the plain lists in place, in word order, from BegListen on. This needs the memory image,
// as schreiben refuses otherwise. The words are walked in step with nr, so nothing in the loop may
// move the current block position. Stopping on an error leaves the lists done so far packed in the
// image.
void TBaw::Kompress()
{
    TBax *bax = TextObjekt ? TextObjekt->MBax() : nullptr;
    if (!bax) {
        if (HoleFehler() == 0)
            SetzeFehler(feIndexNichtGeoeffnet);
        return;
    }
    if (Head.BegListen < 0 || Head.BegListen > groesse()) {
        SetzeFehlerMitText(feDateiDefekt, Dateiname);
        return;
    }
    int64_t laufend = Head.BegListen;
    QByteArray w;
    int32_t a = 0;
    char buchstabe = 0;
    TOperatorenStellenListe liste;
    TBitBuffer bits;
    const uint32_t anzahl = HoleWortAnzahl();
    for (uint32_t nr = 0; nr < anzahl; ++nr) {
        if (!(nr == 0 ? HoleWort(w, 0, a) : HoleNextWort(w, a))) {
            if (HoleFehler() == 0)
                SetzeFehlerMitText(feLesefehler, Dateiname);
            return;
        }
        // Reports progress once for each new first letter.
        if (!w.isEmpty() && w[0] != buchstabe) {
            buchstabe = w[0];
            if (GlobalLog)
                GlobalLog(ansiToUnicode(w.left(1)));
        }
        uint32_t offset = 0;
        bool komprimiert = false;
        GetListOffset(nr, offset, Uebergross, komprimiert);
        if (HoleFehler() != 0)
            return;
        // Stop words, lists already packed and words without entries have no plain list to
        // convert.
        if (offset == 0 || komprimiert || a <= 0)
            continue;
        if (int64_t(a) * 3 > kTripleBlkGroesse) {
            SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
            return;
        }
        if (TripleBlk.size() < size_t(kTripleBlkGroesse))
            TripleBlk.assign(size_t(kTripleBlkGroesse), 0);
        if (!lesen(offset, TripleBlk.data(), int64_t(a) * 3)) {
            SetzeFehlerMitText(feLesefehler, Dateiname);
            return;
        }
        liste.FreeAll();
        // The 0 is without effect on the file: PutListe writes only book, chapter and verse.
        liste.Triple2List(0, a, std::span<const uint8_t>(TripleBlk.data(), size_t(a) * 3));
        bits.Clear();
        bits.PutListe(liste, *bax);
        if (HoleFehler() != 0)
            return;
        // For a list of 10 verses at offset 1000 the limit is 1030. With laufend at 980, a packed
        // size of 22 ends at 1002 and fits.
        const int64_t groesse = bits.GetByteAnzahl();
        // The packed list must neither overtake the plain lists still to be
        // read nor pass the 23 bits of a packed offset.
        if (laufend + groesse > int64_t(offset) + int64_t(a) * 3 || laufend >= 0x800000) {
            SetzeFehlerMitText(feUngueltigerIndex, Dateiname);
            return;
        }
        if (!schreiben(laufend, bits.Dat.data(), groesse)) {
            SetzeFehlerMitText(feDateiDefekt, Dateiname);
            return;
        }
        // The offset is changed only after the packed bytes are in place; from then on the word is
        // read as packed.
        PutListOffset(nr, uint32_t(laufend), true);
        if (HoleFehler() != 0)
            return;
        laufend += groesse;
    }
    if (BawIsMemory) {
        // Cuts off what remains of the plain lists. Everything behind the packed lists goes with
        // it, so the lists have to be the last part of the file.
        BawSpeicher.truncate(laufend);
        BawGeaendert = true;
    }
}

// Writes a line per word with its count, right-aligned to five places, and the word in the bytes
// of the index. The words are in memory, so the file need not be open.
void TBaw::ExportWortliste(const QString &Name)
{
    QByteArray out;
    QByteArray w;
    int32_t a = 0;
    for (uint32_t nr = 0; nr < HoleWortAnzahl(); ++nr) {
        if (nr == 0 ? !HoleWort(w, 0, a) : !HoleNextWort(w, a))
            break;
        out += QByteArray::number(a).rightJustified(5, ' ') + ' ' + w + "\r\n";
    }
    writeFileSettingError(resolveFileName(Name), out, feSchreibfehler, feSchreibfehler, Name);
}

void TBaw::ExportOffsetliste(const QString &Name)
{
    QByteArray out;
    // Offsets are read from the file, which is opened if necessary. It is closed afterwards only
    // if it was closed before, so a caller in the middle of its work keeps it open.
    const bool warOffen = DateiOff;
    DateiOeffnen();
    for (uint32_t nr = 0; nr < HoleWortAnzahl() && HoleFehler() == 0; ++nr) {
        uint8_t b[3];
        if (!lesen(int64_t(Head.BegOffsets) + int64_t(nr) * 3, b, 3)) {
            SetzeFehlerMitText(feLesefehler, Dateiname);
            break;
        }
        // The raw value is exported, including the mark of a packed list: a packed list at 16
        // appears as 8388624.
        const uint32_t v = uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
        out += QByteArray::number(nr).rightJustified(5, ' ') + ' ' + QByteArray::number(v) + "\r\n";
    }
    if (!warOffen)
        DateiSchliessen();
    // A list cut short by a read error does not replace the old one.
    if (HoleFehler() == 0)
        writeFileSettingError(resolveFileName(Name), out, feSchreibfehler, feSchreibfehler, Name);
}

// Turns a pending input/output error into the error XFe with the file's name as its text. Without
// one nothing changes and the result is false.
bool TBaw::MyErr(int32_t XFe)
{
    if (GlobalFehlerIo == 0)
        return false;
    SetzeFehler(XFe);
    GlobalFehlerText = Dateiname;
    return true;
}

// Adds the file name to an error set elsewhere and leaves its code alone.
void TBaw::SetErr() { GlobalFehlerText = Dateiname; }
