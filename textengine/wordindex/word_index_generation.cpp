// Word-index generation: five passes from the verse text to a ".baw" file.
// Pass 1 counts the words per range of 200 books into sorted pass files,
// pass 2 merges them into one list of all words, pass 3 lays out the head,
// word blocks and list offsets, pass 4 enters every occurrence, pass 5 packs
// the lists against the verse index. The index is assembled in memory and
// written under a temporary name that replaces the old index only after a run
// without any error.
//
// The text is read once: pass 1 keeps the words of every verse, and pass 4
// enters them from there whenever pass 1 walked the verses pass 4 would.

#include "textengine/wordindex/word_index_work.h"

#include "core/byte_order.h"
#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/format/verse_index.h"
#include "textengine/references/book_names.h"
#include "textengine/wordindex/word_index.h"
#include "textengine/wordindex/word_index_generation_data.h"
#include "core/write_errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

bool bytesLess(const QByteArray &a, const QByteArray &b)
{
    const int n = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    return n != 0 ? n < 0 : a.size() < b.size();
}

// One line of a pass file: the count (at most 65535) right-aligned in five
// places, a blank, the word, CR LF.
void passLine(QByteArray &aus, uint32_t anzahl, QByteArrayView wort)
{
    char kopf[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    uint32_t a = std::min<uint32_t>(anzahl, 65535);
    int i = 4;
    do {
        kopf[i--] = char('0' + a % 10);
        a /= 10;
    } while (a != 0);
    aus.append(kopf, 6);
    aus.append(wort);
    aus.append("\r\n", 2);
}

// The count of a pass-file line: blanks, then digits (what the writer
// makes); anything else is read as the counts were always read.
bool passAnzahl(const char *z, uint32_t &anzahl)
{
    int i = 0;
    while (i < 5 && z[i] == ' ')
        ++i;
    if (i == 5)
        return false;
    uint32_t a = 0;
    int j = i;
    for (; j < 5 && z[j] >= '0' && z[j] <= '9'; ++j)
        a = a * 10 + uint32_t(z[j] - '0');
    if (j == 5) {
        anzahl = a;
        return true;
    }
    bool ok = false;
    anzahl = QByteArray::fromRawData(z, 5).trimmed().toUInt(&ok);
    return ok;
}

// Pass files are working files of one run, read again by the next pass:
// written whole, a failed write leaves none behind. They need not reach the
// disk before the index does (only the index replaces a file of the user).
bool passDateiSchreiben(const QString &Name, const QByteArray &Text)
{
    QFile f(Name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Text) == Text.size()
        && f.flush())
        return true;
    f.close();
    QFile::remove(Name);
    return false;
}

// The lines of a pass file, read at once: count and word of each; lines
// that are too short or have no count are passed over.
class PassLeser {
public:
    bool oeffnen(const QString &Name)
    {
        QFile f(Name);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        daten = f.readAll();
        return f.error() == QFileDevice::NoError;
    }
    // False at the end.
    bool zeile(uint32_t &anzahl, QByteArray &wort)
    {
        while (pos < daten.size()) {
            qsizetype ende = daten.indexOf('\n', pos);
            ende = ende < 0 ? daten.size() : ende + 1;
            const char *z = daten.constData() + pos;
            qsizetype n = ende - pos;
            pos = ende;
            while (n > 0 && (z[n - 1] == '\n' || z[n - 1] == '\r'))
                --n;
            if (n < 7)
                continue;
            if (!passAnzahl(z, anzahl))
                continue;
            wort = QByteArray(z + 6, n - 6);
            return true;
        }
        return false;
    }

private:
    QByteArray daten;
    qsizetype pos = 0;
};

void log(const QString &s)
{
    if (GlobalLog)
        GlobalLog(s);
}

// The first verse of a book or chapter is logged with its label, with a
// mark (1) after it where only the chapter changes.
void kapitelAnfangLoggen(TBawTextObjekt &Werk, const TStelle &St, const TStelle &VorigeSt)
{
    if (St.B == VorigeSt.B && St.K == VorigeSt.K)
        return;
    QString l = Werk.HoleStelleBezeichnung(St);
    if (St.B == VorigeSt.B)
        l += QChar(1);
    log(l);
}

void put3(QByteArray &bild, qsizetype pos, uint32_t wert)
{
    bild[pos] = char((wert >> 16) & 0xFF);
    bild[pos + 1] = char((wert >> 8) & 0xFF);
    bild[pos + 2] = char(wert & 0xFF);
}

// Words are short: a loop beats a call.
inline bool gleicheBytes(const char *a, const char *b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && gleicheBytes(a.constData(), b.constData(), a.size());
}

inline uint64_t lade64(const char *p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline uint32_t lade32(const char *p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

// Words are short: whole machine words of them are mixed, the ends read
// overlapping, never past the word.
uint32_t TBawGenWortTabelle::Streuwert(QByteArrayView w)
{
    const char *p = w.data();
    const size_t n = size_t(w.size());
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    uint64_t h = n * k;
    if (n >= 8) {
        size_t i = 0;
        for (; i + 8 < n; i += 8)
            h = (h ^ lade64(p + i)) * k;
        h = (h ^ lade64(p + n - 8)) * k;
    } else if (n >= 4) {
        h = (h ^ ((uint64_t(lade32(p)) << 32) | lade32(p + n - 4))) * k;
    } else if (n > 0) {
        h = (h
             ^ (uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << 8
                | uint64_t(uint8_t(p[n - 1])) << 16))
            * k;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return uint32_t(h >> 32);
}

namespace {

// Each byte as it comes out of the way to 16-bit text and back: the
// characters the code page lacks become "?" there.
struct Rundweg {
    std::array<char, 256> zeichen{};
    Rundweg()
    {
        for (int c = 0; c < 256; ++c) {
            uint8_t b = 0;
            zeichen[size_t(c)] = unicodeCharToAnsi(ansiCharToUnicode(uint8_t(c)), b) ? char(b)
                                                                                     : '?';
        }
    }
};

// Eight bytes at a time: the first from i on below 32 (codes), or with
// Auch128 also from 128 up (what the code page may map), else len.
template<bool Auch128> int naechstesBesonderes(const char *text, int i, int len)
{
    constexpr uint64_t eins = 0x0101010101010101ull;
    for (; i + 8 <= len; i += 8) {
        const uint64_t v = lade64(text + i);
        // Borrows only reach bytes above the first hit, which is exact.
        const uint64_t treffer = Auch128 ? ((v - 32 * eins) | v) & (128 * eins)
                                         : (v - 32 * eins) & ~v & (128 * eins);
        if (treffer != 0)
            return i + std::countr_zero(treffer) / 8;
    }
    for (; i < len; ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (c < 32 || (Auch128 && c >= 128))
            return i;
    }
    return len;
}

// Keeps the text kinds of Mask with their codes, as the 16-bit filter does
// (codes 30 and 31 take their argument along), and maps every byte as the
// way through 16-bit text would; the result fits an 8-bit buffer. Runs of
// plain ASCII in a kept kind are moved whole, runs of a dropped kind are
// passed over up to the next code.
int filterVers(char *text, int len, uint32_t mask)
{
    static const Rundweg rundweg;
    const auto &rt = rundweg.zeichen;
    bool keeping = mask & 1u;
    int i = 0;
    int out = 0;
    while (i < len) {
        if (keeping) {
            const int j = naechstesBesonderes<true>(text, i, len);
            if (out != i)
                std::memmove(text + out, text + i, size_t(j - i));
            out += j - i;
            i = j;
        } else {
            i = naechstesBesonderes<false>(text, i, len);
        }
        if (i >= len)
            break;
        const uint8_t c = uint8_t(text[i]);
        if (c == kCodeFormat || c == kCodeSchrift) {
            if (keeping) {
                text[out++] = char(c);
                if (i + 1 < len)
                    text[out++] = rt[uint8_t(text[i + 1])];
            }
            ++i;
        } else if (istAttributCode(c)) {
            keeping = (mask >> (c - 1)) & 1u;
            if (keeping)
                text[out++] = char(c);
        } else if (keeping) {
            text[out++] = rt[c];
        }
        ++i;
    }
    return std::min(out, kTextKapazitaet - 1);
}

// Whether a filtered verse holds anything an index could take: a letter of
// the table or a digit.
template<class Char> bool hasWordCharacters(const Char *text, int len, PCharTab tab)
{
    for (int i = 0; i < len; ++i) {
        const auto c = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        if (c >= 256 || (c >= '0' && c <= '9') || (c >= 32 && tab[c] != 0))
            return true;
    }
    return false;
}

// Packs a word's occurrences (triples of book, chapter, verse) against the
// verse index the way TBitBuffer::PutListe does, a machine word at a time.
class ListPacker {
public:
    explicit ListPacker(const TBax &Bax) : bax(Bax) {}

    // Appends the packed list to Aus; false with error 12 when an occurrence
    // is not in the verse index or the list is longer than a list may be.
    bool pack(const uint8_t *Tripel, uint32_t Anzahl)
    {
        // At most 1 + 8 + 8 + 8 bits an occurrence, and a word of slack for
        // the last store.
        if (daten.size() < size_t(Anzahl) * 4 + 16)
            daten.resize(size_t(Anzahl) * 4 + 16);
        // The bit state lives in locals: stores of bytes could otherwise
        // alias it and the verse index, and every step would reload them.
        uint8_t *ziel = daten.data();
        uint64_t akku = 0;
        int belegt = 0;
        int64_t bits = 0;
        // Bits go to the accumulator from its low end; whole bytes are
        // stored four at a time once 32 have gathered.
        const auto put = [&](uint32_t w, int n) {
            akku |= uint64_t(w) << belegt;
            belegt += n;
            bits += n;
            if (belegt >= 32) {
                const uint32_t vier = uint32_t(akku);
                std::memcpy(ziel, &vier, sizeof vier);
                ziel += 4;
                akku >>= 32;
                belegt -= 32;
            }
        };
        const int bMin = bax.DU.BMin, bMax = bax.DU.BMax;
        int prevB = bMin, prevK = 0, prevV = 0;
        int kMin = 0, kMax = 0, vMin = 0, vMax = 0;
        // The bits of one occurrence gather in code (at most 25) and are
        // stored with one put.
        for (uint32_t i = 0; i < Anzahl; ++i) {
            int b = Tripel[3 * i], k = Tripel[3 * i + 1], v = Tripel[3 * i + 2];
            if (k == 0 && v == 0)
                b = 0; // an empty entry, as the list of triples reads it
            uint32_t code = 0;
            int n = 0;
            if (i > 0 && b == prevB) {
                if (k == prevK) {
                    if (v < prevV || v > vMax)
                        return fehler();
                    code = 3;
                    n = 2;
                    wert(code, n, v, prevV, vMax);
                } else {
                    if (k < prevK || k > kMax)
                        return fehler();
                    code = 1;
                    n = 2;
                    wert(code, n, k, prevK, kMax);
                    if (!chapterRange(bax, b, k, vMin, vMax) || v < vMin || v > vMax)
                        return fehler();
                    wert(code, n, v, vMin, vMax);
                }
            } else {
                n = i > 0 ? 1 : 0;
                if (b < prevB || !bookRange(bax, b, kMin, kMax))
                    return fehler();
                wert(code, n, b, prevB, bMax);
                if (k < kMin || k > kMax)
                    return fehler();
                wert(code, n, k, kMin, kMax);
                if (!chapterRange(bax, b, k, vMin, vMax) || v < vMin || v > vMax)
                    return fehler();
                wert(code, n, v, vMin, vMax);
            }
            put(code, n);
            prevB = b;
            prevK = k;
            prevV = v;
            if (bits > int64_t(kBitBufferGroesse) * 8)
                return fehler();
        }
        std::memcpy(ziel, &akku, sizeof akku);
        anzahlBytes = qsizetype((bits + 7) / 8);
        return true;
    }

    const char *Daten() const { return reinterpret_cast<const char *>(daten.data()); }
    qsizetype Bytes() const { return anzahlBytes; }

private:
    // A value of Min … Max appended to Code (N bits so far) in as many bits
    // as the count of values needs; ranges of more than 255 values write
    // nothing, as in the reader.
    static void wert(uint32_t &Code, int &N, int Wert, int Min, int Max)
    {
        const int size = Max - Min + 1;
        if (size > 255 || size < 0)
            return;
        const int n = std::bit_width(unsigned(size));
        Code |= (uint32_t(uint8_t(Wert - Min)) & ((1u << n) - 1u)) << N;
        N += n;
    }
    bool fehler()
    {
        SetzeFehler(feUngueltigerIndex);
        return false;
    }
    const TBax &bax;
    std::vector<uint8_t> daten;
    qsizetype anzahlBytes = 0;
};

} // namespace

// --- the words of a run --------------------------------------------------------------

TBawGenWortTabelle::TBawGenWortTabelle() = default;
TBawGenWortTabelle::~TBawGenWortTabelle() = default;

namespace {

// The first n < 8 bytes of a word as one number, read without passing its end.
inline uint64_t kurzesWort(const char *p, uint32_t n)
{
    if (n >= 4) {
        const uint64_t lo = lade32(p), hi = lade32(p + n - 4);
        return lo | (hi << (8 * (n - 4)));
    }
    uint64_t v = 0;
    for (uint32_t i = 0; i < n; ++i)
        v |= uint64_t(uint8_t(p[i])) << (8 * i);
    return v;
}

// Whether the table's bytes T (readable eight bytes past any word) equal the
// n bytes of W, a machine word at a time.
inline bool gleicheWorte(const char *T, const char *W, uint32_t n)
{
    if (n < 8)
        return (lade64(T) & ((uint64_t(1) << (8 * n)) - 1)) == kurzesWort(W, n);
    uint32_t i = 0;
    for (; i + 8 < n; i += 8)
        if (lade64(T + i) != lade64(W + i))
            return false;
    return lade64(T + n - 8) == lade64(W + n - 8);
}

// A word as the index takes it: a number spelled out in words where the
// work asks for it, for type 8 only the words marked "!" (without it);
// false when the word is not taken.
inline bool wortVorbereiten(const TBawGenData &g, QByteArray &wort)
{
    if (g.ZahlenInWorten && IstNurZiffern(wort)) {
        QString s = QString::fromLatin1(wort);
        ZahlInWorte(s);
        wort = unicodeToAnsi(s.toUpper());
    }
    if (g.Kon.TTyp == 8) {
        if (!wort.startsWith('!'))
            return false;
        wort.remove(0, 1);
    }
    return wort.size() >= g.MinWortLen;
}

} // namespace

inline const TBawGenWortTabelle::Platz *TBawGenWortTabelle::platz(QByteArrayView Wort,
                                                                  uint32_t Hash) const
{
    const uint32_t maske = uint32_t(FPlaetze.size()) - 1;
    const uint32_t n = uint32_t(Wort.size());
    for (uint32_t p = Hash & maske;; p = (p + 1) & maske) {
        const Platz &e = FPlaetze[p];
        if (e.Nr == 0)
            return &e;
        if (e.Hash == Hash && lade32(e.Daten - 4) == n && gleicheWorte(e.Daten, Wort.data(), n))
            return &e;
    }
}

const char *TBawGenWortTabelle::ablegen(QByteArrayView Wort)
{
    // The length before the bytes, a 0 after them (for readers of C strings).
    const size_t n = size_t(Wort.size());
    const size_t bedarf = (4 + n + 1 + 3) & ~size_t(3);
    if (bedarf > FRest) {
        const size_t groesse = std::max<size_t>(bedarf, 64 * 1024);
        // Eight bytes more: words are compared a machine word at a time.
        FBloecke.push_back(std::make_unique<char[]>(groesse + 8));
        FFrei = FBloecke.back().get();
        FRest = groesse;
    }
    char *p = FFrei;
    const uint32_t laenge = uint32_t(n);
    std::memcpy(p, &laenge, 4);
    if (n > 0)
        std::memcpy(p + 4, Wort.data(), n);
    p[4 + n] = '\0';
    FFrei += bedarf;
    FRest -= bedarf;
    return p + 4;
}

uint32_t TBawGenWortTabelle::Finden(QByteArrayView Wort, uint32_t Hash) const
{
    if (FPlaetze.empty())
        return kKein;
    const uint32_t e = platz(Wort, Hash)->Nr;
    return e == 0 ? kKein : e - 1;
}

uint32_t TBawGenWortTabelle::Eintragen(QByteArrayView Wort, uint32_t Hash, const char **Daten)
{
    if (2 * (FWoerter.size() + 1) > FPlaetze.size())
        wachsen();
    Platz &p = const_cast<Platz &>(*platz(Wort, Hash));
    if (p.Nr == 0) {
        const char *daten = ablegen(Wort);
        FWoerter.push_back(QByteArray::fromRawData(daten, Wort.size()));
        p = {Hash, uint32_t(FWoerter.size()), daten};
    }
    if (Daten)
        *Daten = p.Daten;
    return p.Nr - 1;
}

void TBawGenWortTabelle::wachsen()
{
    std::vector<Platz> neu(std::max<size_t>(1024, FPlaetze.size() * 2));
    const uint32_t maske = uint32_t(neu.size()) - 1;
    for (const Platz &e : FPlaetze) {
        if (e.Nr == 0)
            continue;
        uint32_t p = e.Hash & maske;
        while (neu[p].Nr != 0)
            p = (p + 1) & maske;
        neu[p] = e;
    }
    FPlaetze = std::move(neu);
}

TBawGenData::TBawGenData() = default;
TBawGenData::~TBawGenData() = default;

uint32_t TBawGenData::WortNummer(QByteArrayView Wort)
{
    const uint32_t nr = Tabelle.Eintragen(Wort);
    if (nr >= Eintraege.size())
        Eintraege.resize(size_t(nr) + 1);
    return nr;
}

QHash<QByteArray, uint32_t> TBawGenData::Pass1Woerter() const
{
    QHash<QByteArray, uint32_t> r;
    for (const uint32_t nr : Bereich)
        r.insert(Tabelle.Wort(nr), Eintraege[nr].Anzahl);
    return r;
}

// --- the run ----------------------------------------------------------------------------

void TBawTextObjekt::genFehlerZaehlen() { ++FGenFehler; }

QString TBawTextObjekt::indexZielname() { return SchreibDateiExtName(BawGetExt(BawData->KonNr)); }

void TBawTextObjekt::PassDateiname(uint8_t First, uint8_t Last, QString &Name, char Digit)
{
    Name = HoleArbeitsverzeichnis()
           + QStringLiteral("/$%1-%2.ps%3")
                 .arg(First, 3, 10, QLatin1Char('0'))
                 .arg(Last, 3, 10, QLatin1Char('0'))
                 .arg(QLatin1Char(Digit));
}

void TBawTextObjekt::PassKopfProtokollieren(int Pass)
{
    const QString strich(92, QLatin1Char('-'));
    log(QString());
    log(strich);
    log(holeText(13040435) + SchreibDateiExtName(BawGetExt(BawData ? BawData->KonNr : 1)));
    log(holeText(13040436) + QString::number(FDesc ? FDesc->BibNr : 0)
        + QStringLiteral("   Lange Bezeichnung: ") + HoleLangname());
    log(holeText(13040437) + QString::number(BawData ? BawData->KonNr : 0)
        + QStringLiteral("   Durchgang: ") + QString::number(Pass));
    log(holeText(13040438) + DateiPfad);
    log(holeText(13040439) + QStringLiteral("..."));
    log(strich);
}

void TBawTextObjekt::GenBaw(uint8_t AKonNr, bool AIntern)
{
    FGenFehler = 0;
    BawData = std::make_unique<TBawGenData>();
    TBawGenData &g = *BawData;
    g.KonNr = AKonNr;
    if (const TKonDesc *kd = konDesc(AKonNr))
        g.Kon = *kd;
    g.MinWortLen = g.Kon.MinWortLen;
    g.ZahlenInWorten = DescIst(tis3Zahlen) && g.Kon.TTyp == 4;
    g.Unicode = DescIst(tisUnicode);
    if (g.Kon.TTyp == 17) {
        const QString lm1 = DateiExtSuchen(QStringLiteral("lm1"));
        QFile f(lm1);
        if (!lm1.isEmpty() && f.open(QIODevice::ReadOnly))
            g.Lemmaliste = zeilenAusBytes(f.readAll());
    }
    if (BaxFehler(holeText(13040100)) || BaxFehler(holeText(13040101))) {
        BawData.reset();
        return;
    }
    HoleBuchBereich(g.BMin, g.BMax);
    LoescheFehler();
    g.BibelstellenUebers = WerkMgr ? WerkMgr->SucheUebersFuerBibelstellensuche(FDesc, AKonNr) : 0;
    g.SpezialMarke = FDesc && FDesc->BibNr == 133 && AKonNr == 2;

    if (HoleFehler() == 0)
        bawPass1();
    if (HoleFehler() == 0 && g.WoerterGesamt == 0 && g.VerseMitWoertern > 0) {
        // Text of the indexed kinds but not one word from it: the index
        // would be empty, so the old one stays.
        SetzeFehlerMitText(feUngueltigerIndex, indexZielname());
        log(QStringLiteral("Keine Wörter für den Index in ") + QString::number(g.VerseMitWoertern)
            + QStringLiteral(" Versen mit Text"));
    }
    if (HoleFehler() == 0)
        BawPass2();
    if (HoleFehler() == 0)
        BawPass3();
    if (!AIntern && HoleFehler() == 0) {
        QFile::remove(SchreibDateiExtName(QStringLiteral("ps1")));
        QFile::remove(SchreibDateiExtName(BawGetExt(AKonNr) + QStringLiteral(".ps2")));
        QFile::remove(SchreibDateiExtName(QStringLiteral("ps3")));
    }
    if (HoleFehler() == 0)
        BawPass4();
    if (HoleFehler() == 0)
        BawPass5();
    if (HoleFehler() == 0 && FGenFehler > 0) {
        // Passed-over errors make the index incomplete: the old one stays.
        SetzeFehlerMitText(feUngueltigerIndex, QStringLiteral("%1 Fehler").arg(FGenFehler));
        log(holeText(13040446) + QString::number(FGenFehler));
    }
    if (HoleFehler() == 0) {
        Done1Kon(AKonNr);
        const QString ziel = indexZielname();
        if (writeFileSettingError(ziel, g.Bild))
            log(ziel + QStringLiteral(" o.k."));
        // The next use opens the new index.
        Done1Kon(AKonNr);
        FKonZustand[size_t(AKonNr - 1)] = KonZustand::keine;
    }
    BawData.reset();
}

// --- pass 1 -------------------------------------------------------------------------

void TBawTextObjekt::bawPass1()
{
    TBawGenData &g = *BawData;
    g.Pass = 1;
    PassKopfProtokollieren(1);
    if (BawAnzahl() < g.KonNr || g.KonNr < 1) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    SetzeBawBuchstabenTab(g.KonNr);
    // One range walks the verses pass 4 walks: its words are kept for pass 4.
    g.Aufzeichnen = g.BMax - g.BMin < 200;
    if (g.Aufzeichnen) {
        // About 26 words a verse in Bible text; room for more, never copied.
        const int verse = MBax() ? MBax()->AnzahlVersplaetze() : 0;
        g.Vorkommen.reserve(size_t(std::max(verse, 0)) * 32);
        g.Verse.reserve(size_t(std::max(verse, 0)));
    }
    for (int first = g.BMin; first <= g.BMax; first += 200) {
        const int last = std::min(first + 199, int(g.BMax));
        if (HoleFehler() == feBuchNichtImIndex)
            LoescheFehler();
        pass1Bereich(uint8_t(first), uint8_t(last));
        if (HoleFehler() == feBuchNichtImIndex)
            LoescheFehler();
        if (HoleFehler() != 0 || last >= g.BMax)
            break;
    }
    g.Aufgezeichnet = g.Aufzeichnen && HoleFehler() == 0;
    if (!g.Aufgezeichnet) {
        g.Vorkommen = {};
        g.Verse = {};
    }
}

void TBawTextObjekt::textDurchlaufen(int Pass, uint8_t First, uint8_t Last)
{
    TBawGenData &g = *BawData;
    if (!g.UniPuffer)
        g.UniPuffer = std::make_unique<TTextUni>();
    if (!g.AnsiPuffer)
        g.AnsiPuffer = std::make_unique<TTextAnsi>();
    TTextUni &daten = *g.UniPuffer;
    TTextAnsi &ansi = *g.AnsiPuffer;
    const PCharTab tab = BawBuchstabenTab ? BawBuchstabenTab : StandardBuchstabenTab();
    // 8-bit works are read as bytes once it is clear that no adapter adjusts
    // their verses (the base adjustment, which changes nothing, was reached).
    bool alsBytes = false;
    TStelle st = TStelle::Create(1, First, 255, 255);
    TStelle vorige = kStelleUndefiniert;
    FirstKapitel(st);
    FirstVers(st);
    while (HoleFehler() == 0 && st.B <= Last) {
        if (st.B != vorige.B)
            log(QStringLiteral("  Buch:") + HoleBuchbezeichnung(st.B));
        g.Stelle = st;
        bool woerter = false;
        if (alsBytes) {
            HoleStelleInhaltEinzelA(ansi, st);
            if (HoleFehler() != 0)
                break;
            ansi.Laenge = uint16_t(filterVers(ansi.Puffer.data(), ansi.Laenge, g.Kon.Textarten));
            ansi.Abschliessen();
            if (ansi.Laenge > 0) {
                woerter = hasWordCharacters(ansi.Puffer.data(), ansi.Laenge, tab);
                VersWoerterA(Pass, ansi, st, vorige);
            }
        } else {
            daten.Leeren();
            HoleStelleInhaltEinzelU(daten, st);
            if (HoleFehler() != 0)
                break;
            FVersUnveraendert = false;
            BawStelleAnpassen(daten, st);
            alsBytes = FVersUnveraendert && !g.Unicode;
            // The codes stay: they end words and carry the markups.
            daten.FilterAttribute(g.Kon.Textarten, true);
            if (daten.Laenge > 0) {
                woerter = hasWordCharacters(daten.Puffer.data(), daten.Laenge, tab);
                if (g.Unicode) {
                    VersWoerterU(Pass, daten, st, vorige);
                } else {
                    ansi.Leeren();
                    ansi.AnsiStringAnhaengen(unicodeToAnsi(daten.Text()));
                    VersWoerterA(Pass, ansi, st, vorige);
                }
            }
        }
        if (woerter && Pass == 1)
            ++g.VerseMitWoertern;
        if (Pass == 1 && g.Aufzeichnen
            && (g.Verse.empty() || g.Verse.back().Ende != g.Vorkommen.size()))
            g.Verse.push_back({st, uint32_t(g.Vorkommen.size())});
        ++g.VerseGelesen;
        vorige = st;
        NextVersPhys(st);
    }
    if (HoleFehler() == feKeinWeiteres)
        LoescheFehler();
}

void TBawTextObjekt::pass1Bereich(uint8_t First, uint8_t Last)
{
    TBawGenData &g = *BawData;
    g.WoerterGezaehlt = 0;
    g.LaengsteLaenge = 0;
    g.LaengstesWort.clear();
    g.VerseGelesen = 0;
    QString name;
    PassDateiname(First, Last, name, '1');
    log(holeText(13040442) + name);
    for (const uint32_t nr : g.Bereich)
        g.Eintraege[nr].Anzahl = 0;
    g.Bereich.clear();
    if (!DescIst(tis2Apokryphen)) {
        const uint8_t first = First, last = Last;
        if (First >= 40 && First <= 49)
            First = 50;
        if (Last >= 40 && Last <= 49)
            Last = 39;
        // Pass 4 walks the books this range leaves out.
        if (First != first || Last != last)
            g.Aufzeichnen = false;
    }
    textDurchlaufen(1, First, Last);
    if (HoleFehler() == 0) {
        std::vector<uint32_t> folge = g.Bereich;
        std::sort(folge.begin(), folge.end(), [&g](uint32_t a, uint32_t b) {
            return bytesLess(g.Tabelle.Wort(a), g.Tabelle.Wort(b));
        });
        QByteArray text;
        qsizetype groesse = 0;
        for (const uint32_t nr : folge)
            groesse += g.Tabelle.Wort(nr).size() + 8;
        text.reserve(groesse);
        for (const uint32_t nr : folge)
            passLine(text, g.Eintraege[nr].Anzahl, g.Tabelle.Wort(nr));
        if (!passDateiSchreiben(name, text))
            setWriteError(feSchreibfehler, name);
    }
    log(QString());
    if (HoleFehler() == 25)
        log(QStringLiteral("Bibelausgabe für Index-Erstellung nicht installiert"));
    else
        log(ansiToUnicode(g.LaengstesWort) + QLatin1Char(':') + QString::number(g.LaengsteLaenge)
            + QLatin1Char(' ') + QString::number(g.WoerterGezaehlt) + holeText(13040444)
            + QString::number(g.Bereich.size()));
    if (HoleFehler() != 0)
        log(holeText(13040446) + QString::number(HoleFehler()));
    g.WoerterGesamt += g.WoerterGezaehlt;
    for (const uint32_t nr : g.Bereich)
        g.Eintraege[nr].Anzahl = 0;
    g.Bereich.clear();
}

void TBawTextObjekt::passWordOn(int Pass, const TStelle &St, QByteArray &Wort)
{
    wortWeitergeben(Pass, St, Wort, TBawGenWortTabelle::Streuwert(Wort));
}

void TBawTextObjekt::wortWeitergeben(int Pass, const TStelle &St, QByteArray &Wort, uint32_t Hash)
{
    TBawGenData &g = *BawData;
    if (Pass != 1 && Pass != 4)
        return;
    const char *daten = nullptr;
    uint32_t nr;
    if (Pass == 1) {
        nr = g.Tabelle.Eintragen(Wort, Hash, &daten);
        if (nr >= g.Eintraege.size())
            g.Eintraege.resize(size_t(nr) + 1);
        if (g.Aufzeichnen)
            g.Vorkommen.push_back(nr);
    } else {
        nr = g.Tabelle.Finden(Wort, Hash);
        if (nr != TBawGenWortTabelle::kKein)
            daten = g.Tabelle.Wort(nr).constData();
    }
    if (nr == TBawGenWortTabelle::kKein) {
        WortStelleEintragen(St, Wort);
        return;
    }
    // The table's bytes go on, shared: any change to them makes a copy. The
    // caller's buffer stays its own for the next word.
    QByteArray geteilt = QByteArray::fromRawData(daten, Wort.size());
    g.Hinweis = nr;
    g.HinweisDaten = daten;
    if (Pass == 1)
        WortZaehlen(geteilt);
    else
        WortStelleEintragen(St, geteilt);
    g.Hinweis = TBawGenWortTabelle::kKein;
    g.HinweisDaten = nullptr;
}

uint32_t TBawTextObjekt::indexWortNummer(const QByteArray &Wort, bool Neu)
{
    TBawGenData &g = *BawData;
    const uint32_t h = g.Hinweis;
    // Most often: the word handed on, unchanged, no longer than the index
    // keeps it.
    if (h != TBawGenWortTabelle::kKein && Wort.constData() == g.HinweisDaten
        && g.Eintraege[h].Kurz == h)
        return h;
    return indexWortNummerSuchen(Wort, Neu);
}

uint32_t TBawTextObjekt::indexWortNummerSuchen(const QByteArray &Wort, bool Neu)
{
    TBawGenData &g = *BawData;
    const uint32_t h = g.Hinweis;
    if (h != TBawGenWortTabelle::kKein) {
        // The word handed on, cut to the index's length: known after its
        // first occurrence.
        uint32_t kurz = g.Eintraege[h].Kurz;
        if (kurz == TBawGenWortTabelle::kKein) {
            const QByteArray &ganz = g.Tabelle.Wort(h);
            kurz = ganz.size() <= g.WortLaenge()
                       ? h
                       : g.WortNummer(QByteArrayView(ganz).first(g.WortLaenge()));
            g.Eintraege[h].Kurz = kurz;
        }
        if ((Wort.constData() == g.HinweisDaten && kurz == h)
            || sameBytes(g.Tabelle.Wort(kurz), Wort))
            return kurz;
    }
    return Neu ? g.WortNummer(Wort) : g.Tabelle.Finden(Wort);
}

void TBawTextObjekt::sammleWoerter(int Pass, const TTextAnsi &Daten, const TStelle &St)
{
    TBawGenData &g = *BawData;
    if (HoleFehler() != 0)
        return;
    // The words of the verse are read first and handed on after, so that
    // the table's places of all of them are on their way meanwhile.
    std::vector<char> &bytes = g.VersBytes;
    auto &woerter = g.VersWoerter;
    size_t belegt = 0;
    woerter.clear();
    int pos = 0;
    QByteArray wort;
    wort.reserve(kWortPuffer);
    while (pos < Daten.Laenge) {
        BawHoleNextWortA(Daten, pos, 255, wort);
        if (wort.isEmpty() || !wortVorbereiten(g, wort))
            continue;
        const uint32_t h = TBawGenWortTabelle::Streuwert(wort);
        g.Tabelle.Vormerken(h);
        const size_t n = size_t(wort.size());
        if (belegt + n > bytes.size())
            bytes.resize(std::max(2 * bytes.size(), belegt + n + size_t(kTextKapazitaet)));
        std::memcpy(bytes.data() + belegt, wort.constData(), n);
        woerter.push_back({uint32_t(belegt), uint32_t(n), h});
        belegt += n;
    }
    for (const TBawGenData::VersWort &w : woerter) {
        if (HoleFehler() != 0)
            break;
        // A word of its own for each: a change to it stays its own.
        QByteArray einzeln = QByteArray::fromRawData(bytes.data() + w.Anfang, w.Laenge);
        wortWeitergeben(Pass, St, einzeln, w.Hash);
    }
}

namespace {

inline uint32_t zeichenCode(char c) { return uint8_t(c); }
inline uint32_t zeichenCode(QChar c) { return c.unicode(); }

// The text a font-marked concordance indexes: the characters in the fonts
// "9" and "G" for type 15, those outside them for the others. A font change
// stays with its characters, and with its argument: the word reader skips
// the character after the code, which would otherwise be the span's first
// letter.
template <class Ergebnis, class Text>
Ergebnis schriftAuswahl(const Text &t, bool fuerTyp15)
{
    Ergebnis rest;
    bool markiert = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const auto c = t[i];
        if (zeichenCode(c) == kCodeSchrift) {
            const uint32_t arg = i + 1 < t.size() ? zeichenCode(t[i + 1]) : 0;
            markiert = arg == '9' || arg == 'G';
            if (markiert == fuerTyp15) {
                rest += c;
                if (i + 1 < t.size())
                    rest += t[i + 1];
            }
            ++i;
            continue;
        }
        if (markiert == fuerTyp15)
            rest += c;
    }
    return rest;
}

} // namespace

void TBawTextObjekt::VersWoerterA(int Pass, TTextAnsi &Daten, const TStelle &St,
                                  const TStelle &VorigeSt)
{
    TBawGenData &g = *BawData;
    try {
        if (g.Kon.Flags & (1u << 11)) {
            const QByteArray rest = schriftAuswahl<QByteArray>(Daten.Text(), g.Kon.TTyp == 15);
            Daten.Leeren();
            Daten.AnsiStringAnhaengen(rest);
        }
        kapitelAnfangLoggen(*this, St, VorigeSt);
        sammleWoerter(Pass, Daten, St);
    } catch (...) {
        // The verse is given up; the run counts it as failed.
        genFehlerZaehlen();
    }
}

void TBawTextObjekt::VersWoerterU(int Pass, TTextUni &Daten, const TStelle &St,
                                  const TStelle &VorigeSt)
{
    // The words are read from the 16-bit text itself: the work's letters may
    // lie outside the code page (Greek, combining marks), and an adapter's
    // word reader and letter mapping decide what a word is.
    TBawGenData &g = *BawData;
    try {
        if (g.Kon.Flags & (1u << 11)) {
            const QString rest = schriftAuswahl<QString>(Daten.Text(), g.Kon.TTyp == 15);
            Daten.Leeren();
            Daten.StringAnhaengen(rest);
        }
        kapitelAnfangLoggen(*this, St, VorigeSt);
        int pos = 0;
        QString wortU;
        while (pos < Daten.Laenge && HoleFehler() == 0) {
            const int vorher = pos;
            HoleNaechstesWortU(Daten, pos, wortU);
            if (pos <= vorher)
                break; // a reader that does not move on ends the verse
            if (wortU.isEmpty())
                continue;
            QByteArray wort = unicodeToAnsi(wortU);
            if (!wortVorbereiten(g, wort))
                continue;
            passWordOn(Pass, St, wort);
        }
    } catch (...) {
        // The verse is given up; the run counts it as failed.
        genFehlerZaehlen();
    }
}

void TBawTextObjekt::WortZaehlen(QByteArray &Wort)
{
    TBawGenData &g = *BawData;
    if (Wort.size() > g.WortLaenge())
        Wort.truncate(g.WortLaenge());
    if (Wort.size() < g.MinWortLen)
        return;
    if (g.Hinweis == TBawGenWortTabelle::kKein) {
        // Counted past passWordOn: pass 1 did not see every word pass 4 will.
        g.Aufzeichnen = false;
    }
    const uint32_t nr = indexWortNummer(Wort, true);
    if (g.Eintraege[nr].Anzahl++ == 0)
        g.Bereich.push_back(nr);
    ++g.WoerterGezaehlt;
    if (Wort.size() > g.LaengsteLaenge) {
        g.LaengsteLaenge = int(Wort.size());
        // A copy of its own: the word may lie in the run's table.
        g.LaengstesWort = QByteArray(Wort.constData(), Wort.size());
        if (GlobalAbbruch.load())
            SetzeFehler(feAbgebrochen);
    }
}

// --- pass 2 -------------------------------------------------------------------------

void TBawTextObjekt::PassDateienMischen(const QString &Quelle1, const QString &Quelle2,
                                        const QString &Ziel)
{
    log(holeText(13040447) + QFileInfo(Quelle1).fileName() + holeText(13040448)
        + QFileInfo(Quelle2).fileName() + holeText(13040449) + QFileInfo(Ziel).fileName());
    PassLeser q1, q2;
    QFile z(Ziel);
    const bool offen1 = q1.oeffnen(Quelle1), offen2 = offen1 && q2.oeffnen(Quelle2);
    if (!offen1 || !offen2) {
        SetzeFehlerMitText(feDateiFehlt, !offen1 ? Quelle1 : Quelle2);
        log(holeText(13040450) + GlobalFehlerText.get());
        return;
    }
    if (!z.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setWriteError(feDateiFehlt, Ziel);
        log(holeText(13040450) + GlobalFehlerText.get());
        return;
    }
    uint32_t a1 = 0, a2 = 0;
    QByteArray w1, w2;
    // An input at its end sorts after every word, whatever bytes a word holds.
    bool ende1 = !q1.zeile(a1, w1);
    bool ende2 = !q2.zeile(a2, w2);
    QByteArray aus;
    while (!ende1 || !ende2) {
        if (!ende1 && !ende2 && w1 == w2) {
            passLine(aus, std::min<uint32_t>(a1 + a2, 65535), w1);
            ende1 = !q1.zeile(a1, w1);
            ende2 = !q2.zeile(a2, w2);
        } else if (ende2 || (!ende1 && bytesLess(w1, w2))) {
            passLine(aus, a1, w1);
            ende1 = !q1.zeile(a1, w1);
        } else {
            passLine(aus, a2, w2);
            ende2 = !q2.zeile(a2, w2);
        }
    }
    if (z.write(aus) != aus.size() || !z.flush()) {
        z.close();
        QFile::remove(Ziel);
        setWriteError(feSchreibfehler, Ziel);
        log(holeText(13040450) + GlobalFehlerText.get());
        return;
    }
    QFile::remove(Quelle1);
    QFile::remove(Quelle2);
}

void TBawTextObjekt::BawPass2()
{
    TBawGenData &g = *BawData;
    g.Pass = 2;
    PassKopfProtokollieren(2);
    const QString ziel = SchreibDateiExtName(BawGetExt(g.KonNr) + QStringLiteral(".ps2"));
    log(holeText(13040451) + ziel);
    const int spanne = g.BMax - g.BMin + 1;
    int w = 400;
    for (int k = 1; k <= 6 && HoleFehler() == 0; ++k, w *= 2) {
        if (k > 1 && w >= 2 * spanne)
            break;
        log(holeText(13040451 + k) + QString::number(w) + QLatin1Char(')'));
        const char quelle = k == 1 ? '1' : '9';
        for (int first = g.BMin; first <= g.BMax && HoleFehler() == 0; first += w) {
            const int mid = std::min(first + w / 2, int(g.BMax));
            const int end = std::min(first + w - 1, int(g.BMax));
            const int h = std::min(first + w / 2 - 1, int(g.BMax));
            QString in, out, in2;
            PassDateiname(uint8_t(first), uint8_t(h), in, quelle);
            if (w >= spanne)
                out = ziel;
            else
                PassDateiname(uint8_t(first), uint8_t(end), out, '9');
            if (in == out)
                continue;
            if (h < mid) {
                PassDateiname(uint8_t(mid), uint8_t(end), in2, quelle);
                PassDateienMischen(in, in2, out);
            } else {
                // A single input becomes the output: renamed where both lie
                // on one file system, else copied.
                QFile::remove(out);
                if (!QFileInfo::exists(in) || !(QFile::rename(in, out) || QFile::copy(in, out)))
                    SetzeFehlerMitText(feDateiFehlt, in);
                else
                    QFile::remove(in);
            }
        }
    }
    log(holeText(13040459) + ziel + holeText(13040460));
}

// --- pass 3 -------------------------------------------------------------------------

namespace {

struct BlockWriter {
    bool byteWorte = false;
    bool typ3 = false;
    TWortBlock block{};
    int belegt = 0;
    QByteArray vorher;
    std::vector<TWortBlock> bloecke;
    QByteArray infos;
    std::vector<std::pair<QByteArray, uint32_t>> ersteWorte; // of each block, for the log
    bool fehler = false;

    void neuerBlock()
    {
        block.fill(0xFF);
        belegt = 0;
        vorher.clear();
    }

    void info(const QByteArray &wort, uint32_t nr)
    {
        const int max = typ3 ? kBlkInfoWortMax73 : kBlkInfoWortMax35;
        QByteArray e(typ3 ? kBlkInfoGroesse73 : kBlkInfoGroesse35, '\0');
        const QByteArray w = wort.left(max);
        e[0] = char(w.size());
        std::memcpy(e.data() + 1, w.constData(), size_t(w.size()));
        const int p = max + 1;
        if (typ3)
            put32(e.data() + p, nr);
        else
            put16(e.data() + p, uint16_t(nr));
        infos += e;
        ersteWorte.emplace_back(w, nr);
    }

    // The entry bytes of a word against the previous word of the block, in
    // eintrag; their count, or -1 when the word cannot be coded.
    std::vector<char> eintrag;
    int kodiere(const QByteArray &wort, uint32_t anzahl)
    {
        static const std::array<uint8_t, 256> fuenfBit = [] {
            std::array<uint8_t, 256> t{};
            for (int c = 0; c < 256; ++c)
                t[size_t(c)] = uint8_t(bawFuenfBitIndex(char(c)));
            return t;
        }();
        int prefix = 0;
        while (prefix < vorher.size() && prefix < wort.size() && vorher[prefix] == wort[prefix])
            ++prefix;
        if (prefix > 31 && !byteWorte)
            prefix = 31;
        const char *suffix = wort.constData() + prefix;
        const int laenge = int(wort.size()) - prefix;
        if (eintrag.size() < size_t(laenge) * 2 + 16)
            eintrag.resize(size_t(laenge) * 2 + 16);
        char *z = eintrag.data();
        if (byteWorte) {
            *z++ = char(prefix);
            *z++ = char(laenge);
            std::memcpy(z, suffix, size_t(laenge));
            z += laenge;
            *z++ = char((anzahl >> 8) & 0xFF);
            *z++ = char(anzahl & 0xFF);
            return int(z - eintrag.data());
        }
        // Groups of three 5-bit indexes, the prefix first, the last group
        // marked.
        const int n = 1 + laenge;
        const auto index = [&](int i) -> int {
            return i == 0 ? prefix : i < n ? fuenfBit[uint8_t(suffix[i - 1])] : 0;
        };
        for (int i = 1; i < n; ++i)
            if (index(i) == 0)
                return -1;
        const int gruppen = (n + 2) / 3;
        for (int g = 0; g < gruppen; ++g) {
            uint16_t grp = uint16_t((index(3 * g) << 10) | (index(3 * g + 1) << 5)
                                    | index(3 * g + 2));
            if (g + 1 == gruppen)
                grp |= 0x8000;
            put16(z, grp);
            z += 2;
        }
        if (anzahl < 128) {
            *z++ = char(anzahl);
        } else if (anzahl < 32512) {
            *z++ = char(0x80 | (anzahl >> 8));
            *z++ = char(anzahl & 0xFF);
        } else {
            *z++ = char(0xFF);
            *z++ = char((anzahl >> 8) & 0xFF);
            *z++ = char(anzahl & 0xFF);
        }
        return int(z - eintrag.data());
    }

    // False when the word cannot be coded at all.
    bool wort(const QByteArray &w, uint32_t anzahl, uint32_t nr)
    {
        int n = kodiere(w, anzahl);
        if (n < 0)
            return false;
        if (belegt + n > kWortBlockGroesse) {
            abschliessen();
            neuerBlock();
            n = kodiere(w, anzahl);
        }
        if (belegt == 0)
            info(w, nr);
        std::memcpy(block.data() + belegt, eintrag.data(), size_t(n));
        belegt += n;
        vorher = w;
        return true;
    }

    void abschliessen()
    {
        if (belegt > 0)
            bloecke.push_back(block);
    }
};

} // namespace

bool TBawTextObjekt::stoplisteLaden()
{
    TBawGenData &g = *BawData;
    g.Stopliste.clear();
    QString ext = BawGetExt(g.KonNr);
    ext = QStringLiteral("st") + ext.mid(2);
    // The work's own stop list, else "stoplist.txt" beside the work or the
    // program; never the current folder.
    QString name = DateiExtSuchen(ext);
    if (name.isEmpty())
        name = Dateisuchen(QStringLiteral("stoplist.txt"));
    if (name.isEmpty() && QCoreApplication::instance()) {
        const QString prog = QCoreApplication::applicationDirPath()
                             + QStringLiteral("/stoplist.txt");
        if (QFileInfo(prog).isFile())
            name = prog;
    }
    LoescheFehler();
    if (name.isEmpty())
        return false;
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray wort;
    while (!f.atEnd()) {
        QByteArray z = f.readLine();
        while (z.endsWith('\n') || z.endsWith('\r'))
            z.chop(1);
        bool ok = false;
        if (z.size() >= 7 && (z.left(5).trimmed().toUInt(&ok), ok))
            wort = z.mid(6);
        else
            wort = z.trimmed();
        if (wort.isEmpty())
            continue;
        BawUpAnsiString(wort);
        g.Stopliste.insert(wort);
    }
    return true;
}

void TBawTextObjekt::BawPass3()
{
    TBawGenData &g = *BawData;
    g.Pass = 3;
    PassKopfProtokollieren(3);
    if (BawAnzahl() < g.KonNr) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    stoplisteLaden();
    TNewHead head;
    head.Flags = uint16_t((g.Kon.Flags & 0xFFFF) | kBawFlagAnsiInfo);
    g.HeadFlags = head.Flags;
    BlockWriter bs;
    bs.byteWorte = head.Flags & kBawFlagByteWorte;
    bs.typ3 = head.Flags & kBawFlagTyp3;
    bs.neuerBlock();

    const QString ps2 = SchreibDateiExtName(BawGetExt(g.KonNr) + QStringLiteral(".ps2"));
    log(holeText(13040468) + HoleKompname() + holeText(13040469));
    PassLeser f;
    if (!f.oeffnen(ps2)) {
        SetzeFehlerMitText(feDateiFehlt, ps2);
        return;
    }
    std::vector<std::pair<QByteArray, uint32_t>> woerter;
    uint32_t anzahl = 0;
    QByteArray wort;
    int64_t summe = 0;
    while (f.zeile(anzahl, wort)) {
        if (wort.size() < g.MinWortLen)
            continue;
        const uint32_t nr = uint32_t(woerter.size());
        if (!bs.wort(wort, anzahl, nr)) {
            log(holeText(13040485) + ansiToUnicode(wort));
            genFehlerZaehlen();
            continue;
        }
        woerter.emplace_back(wort, anzahl);
        summe += anzahl;
    }
    bs.abschliessen();
    const int64_t bloecke = int64_t(bs.bloecke.size());
    const int64_t anzWorte = int64_t(woerter.size());
    // Room of the block-info table, and the 16-bit word numbers of its short form.
    if ((!bs.typ3 && (bloecke > 256 || anzWorte > 65535)) || bloecke > kMaxWortBloecke) {
        SetzeFehlerMitText(feUngueltigerIndex, SchreibDateiExtName(BawGetExt(g.KonNr)));
        return;
    }
    const int eintrag = bs.typ3 ? kBlkInfoGroesse73 : kBlkInfoGroesse35;
    head.AnzWorteHigh = uint16_t(uint32_t(anzWorte) >> 16);
    head.AnzWorte = uint16_t(uint32_t(anzWorte) & 0xFFFF);
    head.AnzWortBlk = uint16_t(bloecke);
    head.BegWBlkInfo = kBawBlkInfoStart;
    head.BegGap1 = int32_t(kBawBlkInfoStart + bloecke * eintrag);
    head.BegWortBlk = (head.BegGap1 + kWortBlockGroesse - 1) / kWortBlockGroesse
                      * kWortBlockGroesse;
    head.BegOffsets = int32_t(head.BegWortBlk + kWortBlockGroesse * bloecke);
    head.BegListen = int32_t(head.BegOffsets + 3 * anzWorte);
    log(holeText(13040470) + QString::number(anzWorte));
    log(holeText(13040471) + QString::number(bloecke));
    log(holeText(13040472) + QString::number(head.BegWBlkInfo));
    log(holeText(13040473) + QString::number(head.BegGap1));
    log(holeText(13040474) + QString::number(head.BegWortBlk));
    log(holeText(13040475) + QString::number(head.BegOffsets));
    log(holeText(13040476) + QString::number(head.BegListen));
    log(holeText(13040477) + QString::number(eintrag));
    log(holeText(13040478));
    for (size_t i = 0; i < bs.ersteWorte.size(); ++i)
        log(QString::number(i) + QStringLiteral(":0 ") + QString::number(bs.ersteWorte[i].second)
            + QLatin1Char(':') + ansiToUnicode(bs.ersteWorte[i].first));

    QByteArray &bild = g.Bild;
    bild = bawKopfText();
    bild.resize(kBawKopfTextGroesse, '@');
    QByteArray h(kBawHeadGroesse, '\0');
    head.Schreiben(reinterpret_cast<uint8_t *>(h.data()));
    bild += h;
    bild += bs.infos;
    bild.resize(head.BegWortBlk, '\0');
    for (const TWortBlock &b : bs.bloecke)
        bild.append(reinterpret_cast<const char *>(b.data()), kWortBlockGroesse);
    bild.resize(head.BegListen, '\0');

    int64_t offset = head.BegListen;
    g.Woerter.clear();
    g.Woerter.reserve(woerter.size());
    g.WortNummern.clear();
    g.WortNummern.reserve(woerter.size());
    for (size_t i = 0; i < woerter.size(); ++i) {
        const auto &[w, a] = woerter[i];
        TBawGenWort info;
        info.Nr = uint32_t(i);
        info.Anzahl = a;
        if (!g.Stopliste.contains(w) && a < 65531) {
            info.Offset = uint32_t(offset);
            offset += 3 * int64_t(a);
        }
        put3(bild, head.BegOffsets + 3 * int64_t(i), info.Offset);
        const uint32_t nr = g.WortNummer(w);
        g.Eintraege[nr].Index = int32_t(i);
        g.Woerter.push_back(info);
        g.WortNummern.push_back(nr);
    }
    if (offset >= (int64_t(1) << 23)) {
        // Plain list offsets have 23 bits.
        SetzeFehlerMitText(feUngueltigerIndex, SchreibDateiExtName(BawGetExt(g.KonNr)));
        return;
    }
    log(holeText(13040464) + QString::number(anzWorte) + QStringLiteral("  Reale Anzahl:")
        + QString::number(woerter.size()));
    log(holeText(13040465) + QString::number(offset) + QStringLiteral("  Länge fertige BAW:")
        + QString::number(head.BegListen + offset));
    // The list area; pass 5 cuts what the packed lists do not need.
    bild.resize(qsizetype(head.BegListen + offset), '\0');
    g.BegListen = head.BegListen;
    g.BegOffsets = head.BegOffsets;
    Q_UNUSED(summe);
    g.Stopliste.clear();
}

// --- pass 4 -------------------------------------------------------------------------

bool TBawTextObjekt::stopwort(uint32_t Nr, const QByteArray &Wort)
{
    TBawGenData &g = *BawData;
    if (g.Stopliste.isEmpty())
        return false;
    if (Nr == TBawGenWortTabelle::kKein)
        return g.Stopliste.contains(Wort);
    int8_t &stop = g.Eintraege[Nr].Stop;
    if (stop < 0)
        stop = g.Stopliste.contains(Wort) ? 1 : 0;
    return stop == 1;
}

void TBawTextObjekt::WortStelleEintragen(const TStelle &St, QByteArray &Wort)
{
    TBawGenData &g = *BawData;
    if (Wort.size() > g.WortLaenge())
        Wort.truncate(g.WortLaenge());
    if (Wort.size() < g.MinWortLen)
        return;
    const uint32_t nr = indexWortNummer(Wort, false);
    if (!g.Stopliste.isEmpty() && stopwort(nr, Wort))
        return;
    const int32_t index = nr == TBawGenWortTabelle::kKein ? -1 : g.Eintraege[nr].Index;
    if (index < 0) {
        SetzeFehler(feUngueltigeMaske);
    } else {
        TBawGenWort &w = g.Woerter[size_t(index)];
        if (w.Anzahl <= 65530 && w.Offset != 0) {
            if (w.Gefuellt >= w.Anzahl) {
                SetzeFehler(feUngueltigerIndex);
            } else {
                char *p = g.Bild.data() + qsizetype(w.Offset) + 3 * qsizetype(w.Gefuellt);
                p[0] = char(St.B);
                p[1] = char(St.K);
                p[2] = char(St.V);
                ++w.Gefuellt;
            }
        }
    }
    const int32_t fe = HoleFehler();
    if (fe != 0) {
        const int nrText = fe == feUngueltigeMaske    ? 13040483
                           : fe == feUngueltigerIndex ? 13040484
                                                      : 13040485;
        log(holeText(nrText) + ansiToUnicode(Wort));
        LoescheFehler();
        genFehlerZaehlen();
    }
}

void TBawTextObjekt::vorkommenEintragen()
{
    TBawGenData &g = *BawData;
    // The words' entries, list heads and list places lie all over memory:
    // they are asked for a few occurrences ahead, each step from the one
    // before, so that entering waits for none of them. (Written out in the
    // loop: a function that only prefetches counts as one without effect,
    // and its calls are dropped.)
    const uint32_t alle = uint32_t(g.Vorkommen.size());
    // Each table word's list head, a small table only for asking ahead.
    std::vector<const TBawGenWort *> liste(g.Eintraege.size(), nullptr);
    for (size_t nr = 0; nr < g.Eintraege.size(); ++nr) {
        const TBawGenEintrag &e = g.Eintraege[nr];
        const size_t kurz = e.Kurz < g.Eintraege.size() ? e.Kurz : nr;
        const int32_t index = g.Eintraege[kurz].Index;
        if (index >= 0 && size_t(index) < g.Woerter.size())
            liste[nr] = &g.Woerter[size_t(index)];
    }
    uint32_t k = 0;
    uint8_t vorigesBuch = 255;
    for (const TBawGenVers &v : g.Verse) {
        if (HoleFehler() != 0)
            break;
        if (v.St.B != vorigesBuch) {
            vorigesBuch = v.St.B;
            log(QStringLiteral("  Buch:") + HoleBuchbezeichnung(v.St.B));
        }
        g.Stelle = v.St;
        try {
            for (; k < v.Ende && HoleFehler() == 0; ++k) {
                if (k + 12 < alle) {
                    const uint32_t spaeter = g.Vorkommen[k + 12];
                    __builtin_prefetch(&g.Eintraege[spaeter]);
                    __builtin_prefetch(&g.Tabelle.Wort(spaeter));
                    if (const TBawGenWort *w = liste[spaeter])
                        __builtin_prefetch(w);
                }
                if (k + 4 < alle)
                    if (const TBawGenWort *w = liste[g.Vorkommen[k + 4]]; w && w->Offset != 0)
                        __builtin_prefetch(g.Bild.constData() + qsizetype(w->Offset)
                                               + 3 * qsizetype(w->Gefuellt),
                                           1);
                const uint32_t nr = g.Vorkommen[k];
                // Shared with the table, as passWordOn hands words on.
                QByteArray wort = g.Tabelle.Wort(nr);
                g.Hinweis = nr;
                g.HinweisDaten = wort.constData();
                WortStelleEintragen(v.St, wort);
            }
        } catch (...) {
            // As when splitting the verse: it is given up and counted.
            k = v.Ende;
            genFehlerZaehlen();
        }
        g.Hinweis = TBawGenWortTabelle::kKein;
        g.HinweisDaten = nullptr;
        ++g.VerseGelesen;
    }
}

void TBawTextObjekt::BawPass4()
{
    TBawGenData &g = *BawData;
    g.Pass = 4;
    DoneKon();
    PassKopfProtokollieren(4);
    g.VerseGelesen = 0;
    if (BawAnzahl() < g.KonNr) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    stoplisteLaden();
    for (TBawGenEintrag &e : g.Eintraege)
        e.Stop = -1;
    if (g.Bild.isEmpty()) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    g.Bild.detach();
    if (g.Aufgezeichnet)
        vorkommenEintragen();
    else
        textDurchlaufen(4, g.BMin, g.BMax);
    g.Stopliste.clear();
    // Every counted occurrence must have found its place.
    for (size_t i = 0; i < g.Woerter.size(); ++i) {
        const TBawGenWort &w = g.Woerter[i];
        if (w.Offset != 0 && w.Gefuellt != w.Anzahl) {
            log(holeText(13040485) + ansiToUnicode(g.Tabelle.Wort(g.WortNummern[i])));
            genFehlerZaehlen();
        }
    }
}

// --- pass 5 -------------------------------------------------------------------------

void TBawTextObjekt::BawPass5()
{
    TBawGenData &g = *BawData;
    g.Pass = 5;
    PassKopfProtokollieren(5);
    if (g.Bild.isEmpty()) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    if (g.HeadFlags & kBawFlagOhneKompression)
        return;
    if (!g.SpezialMarke) {
        TBax *bax = MBax();
        if (!bax) {
            SetzeFehler(feIndexNichtGeoeffnet);
        } else {
            // The packed lists replace the lists of triples in place: a list
            // packed is no longer than its triples, except in works whose
            // lists jump across far books, which are packed into a copy.
            ListPacker packer(*bax);
            int64_t pos = g.BegListen;
            char ersterBuchstabe = 0;
            QByteArray kopie;
            bool inPlace = true;
            for (size_t i = 0; i < g.Woerter.size(); ++i) {
                const TBawGenWort &info = g.Woerter[i];
                if (info.Offset == 0)
                    continue;
                const QByteArray &w = g.Tabelle.Wort(g.WortNummern[i]);
                if (!w.isEmpty() && w[0] != ersterBuchstabe) {
                    ersterBuchstabe = w[0];
                    log(QStringLiteral("Komprimieren: ") + ansiToUnicode(w.left(1)));
                }
                const auto *tripel = reinterpret_cast<const uint8_t *>(g.Bild.constData());
                if (!packer.pack(tripel + info.Offset, info.Anzahl))
                    break;
                const int64_t n = packer.Bytes();
                if (pos + n >= (int64_t(1) << 23)) {
                    SetzeFehler(feUngueltigerIndex);
                    break;
                }
                if (inPlace && pos + n > int64_t(info.Offset) + 3 * int64_t(info.Anzahl)) {
                    inPlace = false;
                    kopie = g.Bild.left(qsizetype(pos));
                }
                if (inPlace) {
                    std::memmove(g.Bild.data() + pos, packer.Daten(), size_t(n));
                    put3(g.Bild, g.BegOffsets + 3 * int64_t(info.Nr), uint32_t(pos) | 0x800000u);
                } else {
                    kopie.append(packer.Daten(), qsizetype(n));
                    put3(kopie, g.BegOffsets + 3 * int64_t(info.Nr), uint32_t(pos) | 0x800000u);
                }
                pos += n;
            }
            if (HoleFehler() == 0) {
                if (inPlace)
                    g.Bild.truncate(qsizetype(pos));
                else
                    g.Bild = kopie;
            }
        }
    }
    g.SpezialMarke = false;
    if (BaxFehler(QStringLiteral("beim Komprimieren"))) {
        LoescheFehler();
        genFehlerZaehlen();
    }
}
