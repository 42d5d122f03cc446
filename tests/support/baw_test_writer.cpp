/*
 * Builds the bytes of a word index and gathers the words that go into one. Verse text is split
 * into words by woerterDesTextes, sammleIndexWoerter maps each word to its verses, and
 * alsTestWoerter turns that sorted map into the input of schreibeBawTestIndex. There the words are
 * coded into blocks first, since the number of blocks fixes where the later sections begin; then
 * the fixed sections are written in place and the verse lists are appended behind them. Failure
 * travels up as false or an empty array, with a message if the caller passed fehler.
 */
#include "tests/support/baw_test_writer.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/text_work.h"
#include "textengine/format/verse_index.h"
#include "textengine/format/verse_text_buffer.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The position of a letter is its 5-bit code: 1 to 4 for the umlauts and sharp s, 5 for A up to 30
// for Z, 31 for the underscore. The literal is split because the last hex escape would otherwise
// take in the A to F that follow.
const char kLetters5[] = "\0\xC4\xD6\xDC\xDF"
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZ_";

// The search starts at 1, so 0 is free to mean that the letter has no code.
int index5(char c)
{
    for (int i = 1; i < 32; ++i)
        if (kLetters5[i] == c)
            return i;
    return 0;
}

// Writes in place, low byte first: 0x1234 becomes 34 12. The array must already reach at + 1.
void put16le(QByteArray &out, int at, uint32_t v)
{
    out[at] = char(v & 0xFF);
    out[at + 1] = char((v >> 8) & 0xFF);
}
void put32le(QByteArray &out, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// One word coded against the word before it in its block.
bool codeWord(const QByteArray &prev, const QByteArray &w, int32_t count, bool bytes,
              QByteArray &out, QString *fehler)
{
    // Only the length of the shared start and the letters after it are stored: ABER after ABEL
    // keeps p = 3 and the letter R. With an empty prev the whole word is written.
    int p = 0;
    while (p < prev.size() && p < w.size() && prev[p] == w[p])
        ++p;
    if (bytes) {
        // The length has one byte here; the cap only moves letters into the new part.
        p = std::min(p, 255);
        const QByteArray neu = w.mid(p);
        if (neu.size() > 255 || count < 0 || count > 65535) {
            if (fehler)
                *fehler = QStringLiteral("word too long or count out of range");
            return false;
        }
        out.append(char(p));
        out.append(char(neu.size()));
        out.append(neu);
        // High byte first, unlike the head fields. ABER after ABEL with count 3 gives 03 01 52 00
        // 03.
        out.append(char(count >> 8));
        out.append(char(count & 0xFF));
        return true;
    }
    // The length travels as the first 5-bit value, so it may not pass 31.
    p = std::min(p, 31);
    std::vector<int> teile{p};
    for (char c : w.mid(p)) {
        const int i = index5(c);
        if (i == 0) {
            if (fehler)
                *fehler = QStringLiteral("letter outside the 5-bit code in ")
                          + QString::fromLatin1(w);
            return false;
        }
        teile.push_back(i);
    }
    // Padding cannot be taken for a letter, as letter codes start at 1.
    while (teile.size() % 3 != 0)
        teile.push_back(0);
    for (size_t g = 0; g < teile.size(); g += 3) {
        uint32_t v = uint32_t(teile[g]) << 10 | uint32_t(teile[g + 1]) << 5
                     | uint32_t(teile[g + 2]);
        // Three 5-bit values leave the top bit of 16 free, and it marks the last group, so no
        // length is stored. ABER after ABEL is {3, 22, 0}, that is 0x0EC0, with the mark 0x8EC0,
        // written as C0 8E.
        if (g + 3 == teile.size())
            v |= 0x8000;
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    }
    // The word is already in out by now, so a caller that gets false must discard out.
    if (count < 0 || count > 65535) {
        if (fehler)
            *fehler = QStringLiteral("count out of range");
        return false;
    }
    // One byte below 128, two bytes up to 32511, else 0xFF and two full bytes. 300 (0x012C)
    // becomes 81 2C. The two-byte form stops at a high byte of 126, because 127 would give 0xFF,
    // the mark of the long form.
    if (count < 128) {
        out.append(char(count));
    } else if (count <= 126 * 256 + 255) {
        out.append(char(0x80 | (count >> 8)));
        out.append(char(count & 0xFF));
    } else {
        out.append(char(0xFF));
        out.append(char(count >> 8));
        out.append(char(count & 0xFF));
    }
    return true;
}

// Fills each byte from its lowest bit upward. n counts the bits written, and a new zero byte is
// added whenever n is a multiple of 8.
class BitWriter {
public:
    void bit(bool b)
    {
        if (n % 8 == 0)
            bytes.append('\0');
        if (b)
            bytes[n / 8] = char(uint8_t(bytes[n / 8]) | (1u << (n % 8)));
        ++n;
    }
    // value - min in as many bits as the size class of max - min + 1 asks.
    void value(int v, int min, int max)
    {
        const int size = max - min + 1;
        if (size > 255)
            return;
        int bits = 0;
        // Takes the fewest bits whose power of two exceeds size, so 31 values need 5 bits but 32
        // need 6. Verse 7 in the range 3 to 31 has size 29 and goes out as 4 in 5 bits, low bit
        // first: 0 0 1 0 0.
        while (bits < 8 && (1 << bits) <= size)
            ++bits;
        for (int i = 0; i < bits; ++i)
            bit(((v - min) >> i) & 1);
    }
    QByteArray bytes;
    int n = 0;
};

struct Shape {
    const TBax &bax;
    bool book(int b, int &kmin, int &kmax) const
    {
        if (b < bax.DU.BMin || b > bax.DU.BMax || size_t(b - bax.DU.BMin) >= bax.PB.size())
            return false;
        const TBDaten &d = bax.PB[size_t(b - bax.DU.BMin)];
        kmin = d.KMin;
        kmax = d.KMax;
        // A book whose KMax is 0 counts as absent.
        return d.KMax != 0;
    }
    // b is not checked here, so book() must have accepted it first.
    bool chapter(int b, int k, int &vmin, int &vmax) const
    {
        const TBDaten &d = bax.PB[size_t(b - bax.DU.BMin)];
        // PK holds the chapters of the books in one row, and VorKapitel is the place of this
        // book's first one. The sum is meaningless for k below KMin, but the next test rejects
        // that before it is used.
        const size_t i = size_t(d.VorKapitel) + size_t(k - d.KMin);
        if (k < d.KMin || k > d.KMax || i >= bax.PK.size())
            return false;
        vmin = bax.PK[i].VMin;
        vmax = bax.PK[i].VMax;
        return true;
    }
};

// Each passage is coded against the one before, in ranges that start at the previous book, chapter
// or verse, so the list must ascend. out is set only after the last passage; a break leaves it
// untouched and ends in the message below.
bool packList(const std::vector<TStelle> &list, const TBax &bax, QByteArray &out, QString *fehler)
{
    const Shape s{bax};
    BitWriter w;
    // pb starts at the lowest book, so the first passage is coded in the full range of books.
    int pb = bax.DU.BMin, pk = 0, pv = 0, kmin = 0, kmax = 0, vmin = 0, vmax = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const int b = list[i].B, k = list[i].K, v = list[i].V;
        const bool sameBook = i > 0 && b == pb;
        if (i > 0)
            w.bit(sameBook);
        bool newChapter = true;
        if (!sameBook) {
            if (!s.book(b, kmin, kmax))
                break;
            w.value(b, pb, bax.DU.BMax);
            w.value(k, kmin, kmax);
        } else {
            newChapter = k != pk;
            w.bit(!newChapter);
            if (newChapter)
                w.value(k, pk, kmax);
        }
        if (newChapter) {
            if (!s.chapter(b, k, vmin, vmax))
                break;
            w.value(v, vmin, vmax);
        } else {
            // Within a chapter the range starts at the previous verse. Verse 7 after verse 3, in a
            // chapter that ends at 31, costs two 1 bits (same book, same chapter) and five bits
            // for the 4.
            w.value(v, pv, vmax);
        }
        pb = b;
        pk = k;
        pv = v;
        if (i + 1 == list.size()) {
            out = w.bytes;
            return true;
        }
    }
    // An empty list never enters the loop, so it must be told apart from a break here.
    if (list.empty()) {
        out.clear();
        return true;
    }
    if (fehler)
        *fehler = QStringLiteral("a passage the verse index does not have");
    return false;
}

} // namespace

QByteArray schreibeBawTestIndex(const std::vector<BawTestWort> &woerter,
                                const BawTestOptionen &optionen, const TBax *bax, QString *fehler)
{
    const bool bytes = optionen.flags & 0x0001;
    const bool typ3 = optionen.flags & 0x0008;
    const bool ansiInfo = optionen.flags & 0x0004;

    // Word blocks.
    std::vector<QByteArray> blocks;
    std::vector<QByteArray> firstWords;
    std::vector<uint32_t> firstNumbers;
    QByteArray block, prev;
    int inBlock = 0;
    for (size_t i = 0; i < woerter.size(); ++i) {
        const BawTestWort &w = woerter[i];
        // The order must be strict, so a repeated word is refused too.
        if (i > 0 && !(woerter[i - 1].wort < w.wort)) {
            if (fehler)
                *fehler = QStringLiteral("words not sorted at ") + QString::fromLatin1(w.wort);
            return {};
        }
        const int32_t count = w.anzahl >= 0 ? w.anzahl : int32_t(w.stellen.size());
        QByteArray coded;
        // Coded against the current block first, because that size decides whether the word still
        // fits.
        if (!codeWord(prev, w.wort, count, bytes, coded, fehler))
            return {};
        const bool full = optionen.worteJeBlock > 0 && inBlock >= optionen.worteJeBlock;
        if (inBlock > 0 && (full || block.size() + coded.size() > 2048)) {
            blocks.push_back(block);
            block.clear();
            prev.clear();
            inBlock = 0;
            // The first word of a block has no predecessor, so it is coded again in full and the
            // block can be decoded on its own.
            coded.clear();
            codeWord(prev, w.wort, count, bytes, coded, fehler);
        }
        // Keeps one entry per block, in step with blocks: its first word and that word's number,
        // counted from 0.
        if (inBlock == 0) {
            firstWords.push_back(w.wort);
            firstNumbers.push_back(uint32_t(i));
        }
        block.append(coded);
        prev = w.wort;
        ++inBlock;
    }
    if (inBlock > 0)
        blocks.push_back(block);

    // An entry is a length byte, 64 or 28 bytes of word and the number in 4 or 2 bytes; its last 4
    // bytes stay zero.
    const int entry = typ3 ? 73 : 35;
    const int maxWord = typ3 ? 64 : 28;
    // 64 bytes of signature and 88 of head.
    const int begInfo = 152;
    const int begGap1 = begInfo + int(blocks.size()) * entry;
    // Rounds up to a multiple of 2048: three entries of 35 bytes end at 257, so the blocks start
    // at 2048.
    const int begBlocks = (begGap1 + 2047) / 2048 * 2048;
    const int begOffsets = begBlocks + int(blocks.size()) * 2048;
    const int begLists = begOffsets + 3 * int(woerter.size());

    // Zero-filled up to begLists, so gaps and unset fields read as zero. Up to there, writes must
    // keep the size, or the later sections would shift.
    QByteArray out(begLists, '\0');
    // Signature.
    QByteArray sig = QByteArray("Bibel-Arbeit-W") + char(0x94)
                     + QByteArray("rter (Konkordanz) Format V5.50");
    // 45 bytes of text, this byte and 18 fillers make exactly 64.
    sig.append(char(0x1A));
    sig.append(QByteArray(18, '@'));
    out.replace(0, 64, sig);
    // Head at 64.
    put16le(out, 64 + 0, optionen.flags);
    // The high half comes first, though each half is low byte first: 70000 (0x11170) is stored as
    // 01 00 70 11.
    put16le(out, 64 + 62, uint32_t(woerter.size()) >> 16);
    put16le(out, 64 + 64, uint32_t(woerter.size()) & 0xFFFF);
    put16le(out, 64 + 66, uint32_t(blocks.size()));
    put32le(out, 64 + 68, uint32_t(begInfo));
    put32le(out, 64 + 72, uint32_t(begGap1));
    put32le(out, 64 + 76, uint32_t(begBlocks));
    put32le(out, 64 + 80, uint32_t(begOffsets));
    put32le(out, 64 + 84, uint32_t(begLists));
    // Block infos.
    for (size_t b = 0; b < blocks.size(); ++b) {
        const int at = begInfo + int(b) * entry;
        QByteArray w = firstWords[b].left(maxWord);
        if (!ansiInfo)
            w = ansiToOem(w);
        out[at] = char(w.size());
        out.replace(at + 1, w.size(), w);
        if (typ3)
            put32le(out, at + 65, firstNumbers[b]);
        else
            put16le(out, at + 29, firstNumbers[b]);
    }
    // Blocks, the rest of each filled with 0xFF.
    for (size_t b = 0; b < blocks.size(); ++b) {
        QByteArray full = blocks[b];
        full.append(QByteArray(2048 - full.size(), char(0xFF)));
        out.replace(begBlocks + int(b) * 2048, 2048, full);
    }
    // Lists and their offsets.
    for (size_t i = 0; i < woerter.size(); ++i) {
        const BawTestWort &w = woerter[i];
        uint32_t offset = 0;
        if (w.liste == BawTestWort::Liste::Plain) {
            offset = uint32_t(out.size());
            const int32_t count = w.anzahl >= 0 ? w.anzahl : int32_t(w.stellen.size());
            // The loop follows the stored count, not the verses: anzahl 3 with one verse leaves
            // two free slots, and anzahl 1 with three verses writes only the first.
            for (int32_t j = 0; j < count; ++j) {
                if (size_t(j) < w.stellen.size()) {
                    out.append(char(w.stellen[size_t(j)].B));
                    out.append(char(w.stellen[size_t(j)].K));
                    out.append(char(w.stellen[size_t(j)].V));
                } else {
                    out.append(QByteArray(3, '\0')); // a free slot
                }
            }
        } else if (w.liste == BawTestWort::Liste::Gepackt) {
            if (!bax) {
                if (fehler)
                    *fehler = QStringLiteral("packed lists need a verse index");
                return {};
            }
            QByteArray packed;
            if (!packList(w.stellen, *bax, packed, fehler))
                return {};
            // The top bit of the 24-bit offset marks a packed list. One at 0x1234 is stored, high
            // byte first, as 80 12 34.
            offset = uint32_t(out.size()) | 0x800000u;
            out.append(packed);
        }
        // A larger offset would run into the bit that marks packed lists.
        if (out.size() >= 0x800000) {
            if (fehler)
                *fehler = QStringLiteral("lists beyond 8 MiB");
            return {};
        }
        out[begOffsets + int(i) * 3] = char((offset >> 16) & 0xFF);
        out[begOffsets + int(i) * 3 + 1] = char((offset >> 8) & 0xFF);
        out[begOffsets + int(i) * 3 + 2] = char(offset & 0xFF);
    }
    return out;
}

bool schreibeBawTestDatei(const QString &datei, const std::vector<BawTestWort> &woerter,
                          const BawTestOptionen &optionen, const TBax *bax, QString *fehler)
{
    const QByteArray daten = schreibeBawTestIndex(woerter, optionen, bax, fehler);
    // Even without words the index has 2048 bytes, so an empty array can only mean failure, and
    // the message is already set.
    if (daten.isEmpty())
        return false;
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(daten) != daten.size()) {
        if (fehler)
            *fehler = QStringLiteral("cannot write ") + datei;
        return false;
    }
    return true;
}

namespace {

// The standard letter table: the index letter of an ANSI character, 0 for none.
uint8_t standardLetter(uint8_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c;
    if (c >= 'a' && c <= 'z')
        return uint8_t(c - 32);
    // Accented letters fold to their base letter, but the umlauts keep a code of their own in
    // upper case, and sharp s stays as it is. Each result is also in kLetters5, so these words fit
    // the 5-bit code.
    switch (c) {
    case '$':
    case 0x8A:
    case 0x9A:
        return 'S';
    case 0x9F:
    case 0xDD:
    case 0xFD:
    case 0xFF:
        return 'Y';
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC3:
    case 0xC5:
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3:
    case 0xE5:
        return 'A';
    case 0xC4:
    case 0xE4:
        return 0xC4;
    case 0xC7:
    case 0xE7:
        return 'C';
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB:
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB:
        return 'E';
    case 0xCC:
    case 0xCD:
    case 0xCE:
    case 0xCF:
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF:
        return 'I';
    case 0xD0:
        return 'D';
    case 0xD1:
    case 0xF1:
        return 'N';
    case 0xD2:
    case 0xD3:
    case 0xD4:
    case 0xD5:
    case 0xF0:
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
        return 'O';
    case 0xD6:
    case 0xF6:
        return 0xD6;
    case 0xD9:
    case 0xDA:
    case 0xDB:
    case 0xF9:
    case 0xFA:
    case 0xFB:
        return 'U';
    case 0xDC:
    case 0xFC:
        return 0xDC;
    case 0xDF:
        return 0xDF;
    default:
        return 0;
    }
}

} // namespace

std::vector<QByteArray> woerterDesTextes(const QByteArray &text)
{
    std::vector<QByteArray> r;
    QByteArray w;
    for (int i = 0; i < text.size(); ++i) {
        const uint8_t c = uint8_t(text[i]);
        // The code ends the word, and the extra step skips its argument, which could look like a
        // letter: A B 30 C D gives AB and D.
        if (c == 30 || c == 31) {
            if (!w.isEmpty())
                r.push_back(w);
            w.clear();
            ++i;
            continue;
        }
        const uint8_t m = standardLetter(c);
        if (m) {
            w.append(char(m));
        } else {
            if (!w.isEmpty())
                r.push_back(w);
            w.clear();
        }
    }
    if (!w.isEmpty())
        r.push_back(w);
    return r;
}

std::map<QByteArray, std::vector<TStelle>>
sammleIndexWoerter(TTextObjekt &werk, const std::vector<TStelle> &verse, uint32_t textarten)
{
    std::map<QByteArray, std::vector<TStelle>> r;
    auto daten = std::make_unique<TTextAnsi>();
    for (const TStelle &st : verse) {
        daten->Init();
        // Clears any earlier error, so that the check below speaks for this verse alone; a verse
        // that fails is left out.
        LoescheFehler();
        werk.HoleStelleInhaltEinzelA(*daten, st);
        if (HoleFehler() != 0)
            continue;
        daten->FilterAttribute(textarten, true);
        for (const QByteArray &w : woerterDesTextes(daten->AlsAnsiString())) {
            std::vector<TStelle> &l = r[w];
            // A word repeated within a verse is listed once. Looking at the last entry is enough,
            // since the words of one verse are handled together.
            if (l.empty() || !(l.back() == st))
                l.push_back(st);
        }
    }
    LoescheFehler();
    return r;
}

std::vector<BawTestWort> alsTestWoerter(const std::map<QByteArray, std::vector<TStelle>> &woerter,
                                        BawTestWort::Liste liste)
{
    std::vector<BawTestWort> r;
    r.reserve(woerter.size());
    // The map yields unique words in ascending order, as schreibeBawTestIndex demands.
    for (const auto &[w, st] : woerter)
        r.push_back({w, st, -1, liste});
    return r;
}
