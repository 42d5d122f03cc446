#include "textengine/works/text_work.h"

#include "core/code_pages.h"
#include "platform/paths.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/format/text_import.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

TTextausgabenIstSet TDescObjekt::Ist() const
{
    TTextausgabenIstSet s = FDesc ? FDesc->Ist : TTextausgabenIstSet{};
    const TTextausgabenIstSet z = HoleZusatzFlags();
    for (size_t i = 0; i < s.Bytes.size(); ++i)
        s.Bytes[i] |= z.Bytes[i];
    return s;
}

TTextObjekt::TTextObjekt() : FTempAnsi(std::make_unique<TTextAnsi>()) { FTempAnsi->Init(); }

TTextObjekt::~TTextObjekt() { close_text(); }

void TTextObjekt::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    LoescheFehler();
    WerkMgr = AWerkMgr;
    DateiPfad = platform::normalizeSeparators(Pfad);
    FDesc = ADesc;
    ReadWrite = RW;
    AktFNr = 0;
    AktKonvention = DefaultKonvention();
    FIndexName.clear();
    AfterCreate();
}

// --- descriptor and files ----------------------------------------------------

QString TTextObjekt::HoleKompname() const { return FDesc ? FDesc->Kompname : QString(); }

QString TTextObjekt::HoleTextkuerzel() const { return FDesc ? FDesc->Textkuerzel : QString(); }

QString TTextObjekt::HoleLangname() const { return FDesc ? FDesc->LName : QString(); }

QString TTextObjekt::Dateisuchen(const QString &Dateiname) const
{
    if (Dateiname.isEmpty())
        return {};
    const QString name = platform::normalizeSeparators(Dateiname);
    if (name.startsWith(QLatin1Char('/')))
        return platform::findPathCaseInsensitive(name);
    for (const QString &ordner : DateiPfad.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString o = ordner.trimmed();
        if (o.isEmpty())
            continue;
        if (!o.endsWith(QLatin1Char('/')))
            o += QLatin1Char('/');
        const QString found = platform::findPathCaseInsensitive(o + name);
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return QFileInfo(found).absoluteFilePath();
    }
    return {};
}

QString TTextObjekt::DateiExtSuchen(const QString &Ext) const
{
    const QString name = HoleDateiname() + QLatin1Char('.') + Ext;
    GlobalFehlerText = name;
    return Dateisuchen(name);
}

QString TTextObjekt::HoleIndexname()
{
    if (!FIndexName.isEmpty())
        return FIndexName;
    QString name = Dateisuchen(HoleKompname() + QStringLiteral(".bax"));
    if (name.isEmpty()) {
        name = Dateisuchen(HoleKompname() + QStringLiteral(".evt"));
        if (!name.isEmpty())
            name = name.left(name.size() - 4) + QStringLiteral(".bax");
    }
    FIndexName = name;
    return FIndexName;
}

QString TTextObjekt::HoleArbeitsverzeichnis()
{
    const QString index = HoleIndexname();
    const qsizetype slash = index.lastIndexOf(QLatin1Char('/'));
    QString ordner = slash > 0 ? index.left(slash) : QString();
    if (ordner.isEmpty()) {
        ordner = DateiPfad;
        const qsizetype p = ordner.indexOf(QLatin1Char(';'));
        if (p >= 0)
            ordner = ordner.mid(p + 1).section(QLatin1Char(';'), 0, 0);
    }
    return ordner;
}

QString TTextObjekt::SchreibDateiExtName(const QString &Ext)
{
    return HoleArbeitsverzeichnis() + QLatin1Char('/') + HoleKompname() + QLatin1Char('.') + Ext;
}

QString TTextObjekt::GetFileName(int Nr) { return HoleDateiname() + QStringLiteral(".evt"); }

int TTextObjekt::GetFileNr(uint8_t B, uint8_t K, uint8_t V)
{
    return DescIst(tis3OneFilePerBook) ? B : 1;
}

bool TTextObjekt::OeffneTextDatei(int Nr)
{
    if (Nr == AktFNr && AktFNr != 0 && Bf.IstOffen())
        return true;
    close_text();
    GlobalFehlerText = QString();
    const QString name = GetFileName(Nr);
    if (name.isEmpty()) {
        SetzeFehler(feUngueltigerIndex);
        return false;
    }
    GlobalFehlerText = name;
    const QString voll = Dateisuchen(name);
    if (voll.isEmpty()) {
        SetzeFehler(feDateiFehlt);
        GlobalFehlerIo = 2; // file not found
        return false;
    }
    if (!Bf.Init(voll)) {
        LoescheFehler();
        if (GlobalDateienSchliessen)
            GlobalDateienSchliessen();
        if (!Bf.Init(voll))
            return false;
    }
    AktFNr = uint16_t(Nr);
    return true;
}

void TTextObjekt::close_text()
{
    if (AktFNr != 0 || Bf.IstOffen()) {
        AktFNr = 0;
        Bf.Done();
    }
}

void TTextObjekt::SetzeAnfang(uint8_t B)
{
    if (!(FDesc && B == FDesc->BMin) && !DescIst(tis3OneFilePerBook))
        return;
    Bf.Positioniere(DescIst(tisUnicode) ? 2 : 0);
    if (DescIst(tis2EvtHeader)) {
        Get_vers_buf(*FTempAnsi);
        FTempAnsi->Leeren();
    }
}

// --- the index ------------------------------------------------------------------

bool TTextObjekt::evtPruefungNoetig(const TBibDesc &Desc)
{
    const bool altesFormat = Desc.BibNr >= 140 && Desc.BibNr <= 229;
    return altesFormat || (Desc.Ist.Enthaelt(tis2VindalKon) && Desc.Ist.Enthaelt(tis2TtEvt));
}

TBax *TTextObjekt::mbaxOeffnen()
{
    FBax = std::make_unique<TBax>();
    FBax->Create(HoleIndexname());
    if (ReadWrite) {
        // Index generation expects no index yet.
        LoescheFehler();
        PruefungEvtDateiErfolgreich = true;
    } else if (int32_t(GlobalFehlerIo) != 0 || HoleFehler() != 0) {
        // The reader's own number says what is wrong with the file; the
        // caller only learns that the index did not open.
        GlobalLog(
            QStringLiteral("Versindex nicht geöffnet: Fehler %1 (E/A %2) %3")
                .arg(HoleFehler())
                .arg(int32_t(GlobalFehlerIo))
                .arg(GlobalFehlerText.get().isEmpty() ? HoleIndexname() : GlobalFehlerText.get()));
        close_text();
        SetzeFehler(feIndexNichtGeoeffnet);
        FBax.reset();
        return nullptr;
    }
    if (PruefungEvtDateiErforderlich && !PruefungEvtDateiErfolgreich) {
        PruefeEvtDatei();
        close_text();
    }
    return FBax.get();
}

void TTextObjekt::PruefeEvtDatei()
{
    if (DescIst(tisUnicode)) {
        PruefungEvtDateiErfolgreich = true;
        return;
    }
    if (!OeffneTextDatei(1))
        return;
    Bf.Positioniere(0);
    if (HoleFehler() != 0)
        return;
    TTextAnsi &rec = *FTempAnsi;
    if (FDesc && FDesc->Ist.Enthaelt(tis3HatAbsaetze))
        LiesVersKodiert(rec);
    else
        Get_vers_buf(rec);
    const QByteArrayView text = rec.Text();
    const qsizetype p = text.indexOf("Dateiname=");
    const bool altesFormat = FDesc && FDesc->BibNr >= 140 && FDesc->BibNr <= 229;
    if (altesFormat && p >= 0) {
        SetzeFehlerMitText(feUngueltigerIndex, QStringLiteral("Evt:miss name"));
    } else if (DescIst(tis2VindalKon) && DescIst(tis2TtEvt)) {
        if (p < 0) {
            SetzeFehler(feUngueltigerIndex);
        } else {
            const qsizetype start = text.indexOf('=', p) + 1;
            qsizetype end = start;
            while (end < text.size() && uint8_t(text[end]) >= 32)
                ++end;
            const QString name = ansiToUnicode(text.sliced(start, end - start));
            if (name.compare(GetFileName(0), Qt::CaseInsensitive) != 0)
                SetzeFehlerMitText(feUngueltigerIndex, QStringLiteral("Evt:wrong"));
        }
    }
    rec.Leeren();
    PruefungEvtDateiErfolgreich = HoleFehler() == 0;
}

// --- readers ----------------------------------------------------------------------

void TTextObjekt::Get_vers_buf(TTextAnsi &Daten) { Daten.Leeren(); }

namespace {

// The scrambler state j steps on is m[j] * state + c[j]: all states of a
// piece of the record come from the same start and do not wait for each other.
constexpr int kStueck = 16;       // a piece of the portable reader
constexpr int kStueckAvx2 = 32;   // a piece of the vector reader
constexpr int kStueckAvx512 = 64; // a piece of the wide vector reader
struct Schritte {
    std::array<uint32_t, kStueckAvx512 + 1> m{}, c{};
};
constexpr Schritte kSchritte = [] {
    Schritte s;
    s.m[0] = 1;
    s.c[0] = 0;
    for (size_t j = 1; j <= size_t(kStueckAvx512); ++j) {
        s.m[j] = s.m[j - 1] * kVerwuerfelFaktor;
        s.c[j] = s.c[j - 1] * kVerwuerfelFaktor + kVerwuerfelSummand;
    }
    return s;
}();

inline uint32_t schritte(uint32_t state, int j)
{
    return state * kSchritte.m[size_t(j)] + kSchritte.c[size_t(j)];
}

// The number of bytes at the start of a piece that neither end the record
// (0, 26) nor are dropped (29 when `ohne29`).
[[maybe_unused]] int freeBytes(const uint8_t (&b)[kStueck], bool ohne29)
{
    for (int j = 0; j < kStueck; ++j)
        if (b[j] == 0 || b[j] == kDateiendeByte || (ohne29 && b[j] == kCodeZeilenumbruch))
            return j;
    return kStueck;
}

// The same on a piece held as two little-endian machine words: the lowest
// byte flagged is exact.
int freeBytes(const uint64_t (&w)[2], bool ohne29)
{
    constexpr uint64_t eins = 0x0101010101010101u, hoch = 0x8080808080808080u;
    auto null = [](uint64_t v) { return (v - eins) & ~v & hoch; };
    auto flags = [&](uint64_t v) {
        uint64_t f = null(v) | null(v ^ (eins * kDateiendeByte));
        if (ohne29)
            f |= null(v ^ (eins * kCodeZeilenumbruch));
        return f;
    };
    if (const uint64_t f = flags(w[0]))
        return std::countr_zero(f) / 8;
    if (const uint64_t f = flags(w[1]))
        return 8 + std::countr_zero(f) / 8;
    return kStueck;
}

// The scrambler bytes of steps von + 1 .. von + 8 from `state`, the first in
// the lowest byte, to be combined with eight text bytes at once.
inline uint64_t maskenWort(uint32_t state, int von)
{
    uint64_t m = 0;
    for (int j = 0; j < 8; ++j)
        m |= uint64_t(verwuerfelMaske(schritte(state, von + j + 1))) << (8 * j);
    return m;
}

// Undoes the scrambling of one piece at q into z; returns how many bytes
// came through before one that ends the record or is dropped. All sixteen
// bytes are stored (z has room for them); those after the count are
// overwritten or lie past the end.
inline int entwuerfleStueck(const uint8_t *q, uint32_t state, bool ohne29, char *z)
{
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t w[2];
        std::memcpy(w, q, sizeof w);
        w[0] ^= maskenWort(state, 0);
        w[1] ^= maskenWort(state, 8);
        std::memcpy(z, w, sizeof w);
        return freeBytes(w, ohne29);
    } else {
        uint8_t b[kStueck];
        for (int j = 0; j < kStueck; ++j)
            b[j] = uint8_t(q[j] ^ verwuerfelMaske(schritte(state, j + 1)));
        std::memcpy(z, b, sizeof b);
        return freeBytes(b, ohne29);
    }
}

// The state split in halves: the low half L steps on its own,
// L' = a_l L + c_l (mod 2^16), and runs through all 65536 values in one
// cycle; the high half H' = a_l H + t(L) (mod 2^16) follows it. Over the
// cycle this sums up to H_n = a_l^(k+n) (R + Q[k+n]) for a start at place k
// of the cycle with R from the start's H, so that the mask of a byte needs
// two table reads and one 16-bit multiply instead of a 32-bit one.
struct MaskenTafeln {
    static constexpr int kZyklus = 65536;
    static constexpr int kUeber = 64; // a piece may run past the cycle's end
    std::array<uint16_t, kZyklus + kUeber> Potenz{}, Summe{}; // a_l^k, Q[k]

    // The place k0 of a record's start `state` in the cycle, and the R of its high half.
    uint32_t start(uint32_t state, uint16_t &R) const
    {
        const uint32_t k0 = platz(state & 0xFFFF);
        // a_l^-k0 is a_l^(2^14 - k0): the order of an odd number mod 2^16 divides 2^14.
        R = uint16_t(Potenz[(0u - k0) & 0x3FFF] * (state >> 16) - Summe[k0]);
        return k0;
    }

    // The place k of L in the cycle that starts at 0, from four small tables
    // that stay in the first-level cache: k mod 256 follows from L mod 256
    // alone, and with L_(m+n) = a_l^n L_m + L_n the rest from
    // L_(256 j) = (L - L_(k mod 256)) a_l^-(k mod 256), a multiple of 256.
    uint32_t platz(uint32_t L) const
    {
        const uint32_t unten = PlatzUnten[L & 0xFF];
        const uint32_t u = uint16_t((L - LUnten[unten]) * InversUnten[unten]) >> 8;
        return unten + 256 * PlatzOben[u];
    }

    MaskenTafeln()
    {
        constexpr uint32_t al = kVerwuerfelFaktor & 0xFFFF, ah = kVerwuerfelFaktor >> 16;
        constexpr uint32_t cl = kVerwuerfelSummand & 0xFFFF, ch = kVerwuerfelSummand >> 16;
        uint32_t inv = al; // a_l is odd: its inverse mod 2^16 by Newton steps
        for (int i = 0; i < 4; ++i)
            inv = uint16_t(inv * (2 - al * inv));
        uint32_t l = 0, p = 1, q = 0, ip = inv, ipUnten = 1;
        for (int k = 0; k < kZyklus + kUeber; ++k) {
            if (k < 256) {
                PlatzUnten[l & 0xFF] = uint8_t(k);
                LUnten[size_t(k)] = uint16_t(l);
                InversUnten[size_t(k)] = uint16_t(ipUnten);
                ipUnten = uint16_t(ipUnten * inv);
            }
            if (k % 256 == 0 && k < kZyklus)
                PlatzOben[l >> 8] = uint8_t(k / 256);
            Potenz[size_t(k)] = uint16_t(p);
            Summe[size_t(k)] = uint16_t(q);
            const uint32_t t = uint16_t(ah * l + ch + ((al * l + cl) >> 16));
            q = uint16_t(q + ip * t);
            ip = uint16_t(ip * inv);
            p = uint16_t(p * al);
            l = uint16_t(al * l + cl);
        }
    }

private:
    std::array<uint8_t, 256> PlatzUnten{}, PlatzOben{};
    std::array<uint16_t, 256> LUnten{}, InversUnten{};
};

const MaskenTafeln &maskenTafeln()
{
    static const MaskenTafeln t;
    return t;
}

// Bytes descrambled in this process: the tables pay off once a work is
// read at length, and a single verse does not wait for them.
std::atomic<int64_t> gEntwuerfelt{0};
constexpr int64_t kTafelnAb = int64_t(1) << 20;

std::atomic<int> gBreite{512}; // BegrenzeEntwuerfelBreite

// Where the reader expects the record to end: its bytes before the end
// mark, and the state the record after it starts from.
struct Hinweis {
    int64_t inhalt = -1; // unknown
    uint32_t folgeZustand = 0;
};

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
// Combines a piece with its mask, stores it and returns the bit set of the
// bytes that end the record or are dropped (bit j for byte j).
__attribute__((target("avx2"))) inline uint32_t entwuerfelnUndPruefen(const uint8_t *q,
                                                                     __m256i maske, char *z,
                                                                     bool ohne29)
{
    const __m256i d = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(q)),
                                       maske);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(z), d);
    // Without ohne29 the third test repeats the first.
    const __m256i f = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(d, _mm256_setzero_si256()),
                        _mm256_cmpeq_epi8(d, _mm256_set1_epi8(char(kDateiendeByte)))),
        _mm256_cmpeq_epi8(d, _mm256_set1_epi8(char(ohne29 ? kCodeZeilenumbruch : 0))));
    return uint32_t(_mm256_movemask_epi8(f));
}

// The masks of successive pieces straight from the state, where the
// processor has AVX2: thirty-two steps in four vector registers of eight
// 32-bit states each, their top bytes packed into the mask.
struct MaskenDirekt {
    explicit MaskenDirekt(uint32_t) {}
    std::array<const void *, 0> voraus(uint32_t) const { return {}; }
    __attribute__((target("avx2"))) __m256i naechste(uint32_t state) const
    {
        const auto *m = reinterpret_cast<const __m256i *>(&kSchritte.m[1]);
        const auto *c = reinterpret_cast<const __m256i *>(&kSchritte.c[1]);
        const __m256i s = _mm256_set1_epi32(int(state));
        __m256i a[4];
        for (int j = 0; j < 4; ++j)
            a[j] = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_mullo_epi32(s, _mm256_loadu_si256(m + j)),
                                 _mm256_loadu_si256(c + j)),
                24);
        // Per 128-bit lane the packs interleave the four; the permute restores order.
        return _mm256_permutevar8x32_epi32(
            _mm256_packus_epi16(_mm256_packus_epi32(a[0], a[1]), _mm256_packus_epi32(a[2], a[3])),
            _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    }
};

// The same masks through the tables, piece after piece from the start's place.
struct MaskenAusTafeln {
    __attribute__((target("avx2"))) MaskenAusTafeln(const MaskenTafeln &Tafeln, uint32_t state)
        : T(Tafeln)
    {
        const uint32_t k0 = T.start(state, r);
        rv = _mm256_set1_epi16(short(r));
        s = &T.Summe[k0 + 1];
        p = &T.Potenz[k0 + 1];
    }
    // The table lines a record starting from `state` begins with.
    std::array<const void *, 3> voraus(uint32_t state) const
    {
        const uint32_t kf = T.platz(state & 0xFFFF);
        return {&T.Summe[kf], &T.Potenz[kf], &T.Potenz[(0u - kf) & 0x3FFF]};
    }
    __attribute__((target("avx2"))) __m256i naechste(uint32_t)
    {
        if (s >= &T.Summe[MaskenTafeln::kZyklus]) {
            s -= MaskenTafeln::kZyklus;
            p -= MaskenTafeln::kZyklus;
            r = uint16_t(r + T.Summe[MaskenTafeln::kZyklus]);
            rv = _mm256_set1_epi16(short(r));
        }
        const auto *sv = reinterpret_cast<const __m256i *>(s);
        const auto *pv = reinterpret_cast<const __m256i *>(p);
        const __m256i h0 = _mm256_mullo_epi16(_mm256_add_epi16(_mm256_loadu_si256(sv), rv),
                                              _mm256_loadu_si256(pv));
        const __m256i h1 = _mm256_mullo_epi16(_mm256_add_epi16(_mm256_loadu_si256(sv + 1), rv),
                                              _mm256_loadu_si256(pv + 1));
        s += kStueckAvx2;
        p += kStueckAvx2;
        // Per 128-bit lane the pack interleaves the halves; the permute restores order.
        return _mm256_permute4x64_epi64(
            _mm256_packus_epi16(_mm256_srli_epi16(h0, 8), _mm256_srli_epi16(h1, 8)), 0xD8);
    }
    const MaskenTafeln &T;
    const uint16_t *s, *p; // the place of the next piece in Summe and Potenz
    __m256i rv;
    uint16_t r;
};

// Whole pieces of kBreite bytes while none of their bytes ends the record
// or is dropped; `stueck(i, st)` unscrambles the piece at i with the state
// st before it, stores all its bytes (z has room for them) and returns the
// bit set of those that end or are dropped. Returns the bytes taken, which
// came through as they are. With a hint the pieces before the expected end
// run without a branch that waits on the data, and the piece holding the
// end is taken whole. Written once for both vector widths: the callers'
// pieces carry the processor target, which this walk cannot.
template<int kBreite, class Stueck>
[[gnu::always_inline]] inline int64_t stueckeLaufen(const uint8_t *q, int64_t verfuegbar, int platz,
                                                    uint32_t &state, const Hinweis &h,
                                                    Stueck stueck)
{
    uint32_t st = state; // a local: stores through z may alias the reference
    int64_t i = 0;
    const int64_t raum = std::min<int64_t>(verfuegbar, platz);
    const int64_t voll = (h.inhalt >= 0 ? std::min(raum, h.inhalt) : raum) - kBreite;
    while (i <= voll) {
        // The next page is asked for early: the processor's own prefetch
        // stops at page edges, and the pages of the page cache lie apart.
        _mm_prefetch(reinterpret_cast<const char *>(reinterpret_cast<uintptr_t>(q) + i + 4096),
                     _MM_HINT_T0);
        if (const uint64_t treffer = stueck(i, st)) {
            const int frei = std::countr_zero(treffer);
            state = schritte(st, frei);
            return i + frei;
        }
        i += kBreite;
        st = schritte(st, kBreite);
    }
    if (h.inhalt >= 0 && raum - i >= kBreite) {
        const uint64_t treffer = stueck(i, st);
        const int frei = treffer ? std::countr_zero(treffer) : kBreite;
        state = schritte(st, frei);
        return i + frei;
    }
    state = st;
    return i;
}

// The walk on 32-byte pieces; the next record's masks are asked for meanwhile.
template <class Masken, class... Quelle>
__attribute__((target("avx2"))) int64_t ganzeStuecke(const uint8_t *q, int64_t verfuegbar,
                                                     char *z, int platz, uint32_t &state,
                                                     bool ohne29, const Hinweis &h,
                                                     const Quelle &...quelle)
{
    Masken masken(quelle..., state);
    // Prefetched here, not in a helper: the compiler drops a call that only prefetches.
    if (h.inhalt >= 0)
        for (const void *a : masken.voraus(h.folgeZustand))
            _mm_prefetch(static_cast<const char *>(a), _MM_HINT_T0);
    auto stueck = [&](int64_t i, uint32_t st) __attribute__((target("avx2"))) {
        return uint64_t(entwuerfelnUndPruefen(q + i, masken.naechste(st), z + i, ohne29));
    };
    return stueckeLaufen<kStueckAvx2>(q, verfuegbar, platz, state, h, stueck);
}

// The table reader on sixty-four bytes a piece, where the processor has
// AVX-512 with byte permutes: the powers of a_l step on by one multiply
// instead of a second table read, and one permute packs the mask.
#define VESK_AVX512 "avx512f,avx512bw,avx512vbmi"
struct MaskenAusTafeln512 {
    __attribute__((target(VESK_AVX512)))
    MaskenAusTafeln512(const MaskenTafeln &Tafeln, uint32_t state)
        : T(Tafeln)
    {
        const uint32_t k0 = T.start(state, r);
        rv = _mm512_set1_epi16(short(r));
        s = &T.Summe[k0 + 1];
        p0 = _mm512_loadu_si512(&T.Potenz[k0 + 1]);
        p1 = _mm512_loadu_si512(&T.Potenz[k0 + 1 + 32]);
        schritt = _mm512_set1_epi16(short(T.Potenz[kStueckAvx512]));
    }
    // The table lines of the first piece of a record starting from `state`,
    // which the constructor waits for.
    std::array<const void *, 7> voraus(uint32_t state) const
    {
        const uint32_t kf = T.platz(state & 0xFFFF);
        return {&T.Summe[kf],
                &T.Summe[kf + 32],
                &T.Summe[kf + 64],
                &T.Potenz[kf],
                &T.Potenz[kf + 32],
                &T.Potenz[kf + 64],
                &T.Potenz[(0u - kf) & 0x3FFF]};
    }
    __attribute__((target(VESK_AVX512))) __m512i naechste()
    {
        if (s >= &T.Summe[MaskenTafeln::kZyklus]) {
            s -= MaskenTafeln::kZyklus;
            r = uint16_t(r + T.Summe[MaskenTafeln::kZyklus]);
            rv = _mm512_set1_epi16(short(r));
        }
        const __m512i h0 = _mm512_mullo_epi16(_mm512_add_epi16(_mm512_loadu_si512(s), rv), p0);
        const __m512i h1 = _mm512_mullo_epi16(_mm512_add_epi16(_mm512_loadu_si512(s + 32), rv), p1);
        // a_l^(k+64) = a_l^k a_l^64, also across the cycle's end
        p0 = _mm512_mullo_epi16(p0, schritt);
        p1 = _mm512_mullo_epi16(p1, schritt);
        s += kStueckAvx512;
        // The high byte of every word, those of h0 first: byte 2j + 1 of the pair.
        const __m512i hoch = _mm512_set_epi8(127, 125, 123, 121, 119, 117, 115, 113, 111, 109, 107,
                                             105, 103, 101, 99, 97, 95, 93, 91, 89, 87, 85, 83, 81,
                                             79, 77, 75, 73, 71, 69, 67, 65, 63, 61, 59, 57, 55, 53,
                                             51, 49, 47, 45, 43, 41, 39, 37, 35, 33, 31, 29, 27, 25,
                                             23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
        return _mm512_permutex2var_epi8(h0, hoch, h1);
    }
    const MaskenTafeln &T;
    const uint16_t *s; // the place of the next piece in Summe
    __m512i rv, p0, p1, schritt;
    uint16_t r;
};

// The walk on 64-byte pieces.
__attribute__((target(VESK_AVX512))) int64_t ganzeStuecke512(const uint8_t *q, int64_t verfuegbar,
                                                             char *z, int platz, uint32_t &state,
                                                             bool ohne29, const Hinweis &h,
                                                             const MaskenTafeln &Tafeln)
{
    MaskenAusTafeln512 masken(Tafeln, state);
    if (h.inhalt >= 0)
        for (const void *a : masken.voraus(h.folgeZustand))
            _mm_prefetch(static_cast<const char *>(a), _MM_HINT_T0);
    const __m512i ende = _mm512_set1_epi8(char(kDateiendeByte));
    const __m512i fallen = _mm512_set1_epi8(char(kCodeZeilenumbruch));
    // The vector units bound this walk: without ohne29 it tests for two bytes, not three.
    auto stueck = [&](auto mit29) {
        return [&](int64_t i, uint32_t) __attribute__((target(VESK_AVX512)))
        {
            const __m512i d = _mm512_xor_si512(_mm512_loadu_si512(q + i), masken.naechste());
            _mm512_storeu_si512(z + i, d);
            uint64_t treffer = _mm512_testn_epi8_mask(d, d) | _mm512_cmpeq_epi8_mask(d, ende);
            if constexpr (decltype(mit29)::value)
                treffer |= _mm512_cmpeq_epi8_mask(d, fallen);
            return treffer;
        };
    };
    return ohne29 ? stueckeLaufen<kStueckAvx512>(q, verfuegbar, platz, state, h,
                                                 stueck(std::true_type{}))
                  : stueckeLaufen<kStueckAvx512>(q, verfuegbar, platz, state, h,
                                                 stueck(std::false_type{}));
}
#undef VESK_AVX512

const bool kHatAvx2 = __builtin_cpu_supports("avx2");
const bool kHatAvx512 =
    __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
bool mitAvx2() { return kHatAvx2 && gBreite.load(std::memory_order_relaxed) >= 256; }
bool mitAvx512() { return kHatAvx512 && gBreite.load(std::memory_order_relaxed) >= 512; }
#else
constexpr bool mitAvx2() { return false; }
constexpr bool mitAvx512() { return false; }
struct MaskenDirekt {};
struct MaskenAusTafeln {};
template <class Masken, class... Quelle>
int64_t ganzeStuecke(const uint8_t *, int64_t, char *, int, uint32_t &, bool, const Hinweis &,
                     const Quelle &...)
{
    return 0;
}
inline int64_t ganzeStuecke512(const uint8_t *, int64_t, char *, int, uint32_t &, bool,
                               const Hinweis &, const MaskenTafeln &)
{
    return 0;
}
#endif

// One run of a record in the newer code sets: at most `verfuegbar` bytes from
// q, into at most `platz` bytes at z (which holds `platz` + 1). Every byte
// steps the state; 0 ends the record unstored, the end mark 26 stored, 29 is
// dropped when `ohne29`. Returns the bytes taken from q. A hint, right or
// wrong, changes the speed only.
[[gnu::always_inline]] inline int64_t entwuerfleLauf(const uint8_t *q, int64_t verfuegbar, char *z,
                                                   int platz, uint32_t &state, bool ohne29,
                                                   int &out, bool &ende, Hinweis h = {})
{
    int64_t i = 0;
    out = 0;
    ende = false;
    while (i < verfuegbar && out < platz) {
        // Whole pieces while none of their bytes ends the record or is
        // dropped; the state of the next piece then does not wait on the data.
        if (mitAvx2()) {
            const int64_t bisher = gEntwuerfelt.load(std::memory_order_relaxed);
            int64_t n;
            if (bisher < kTafelnAb)
                n = ganzeStuecke<MaskenDirekt>(q + i, verfuegbar - i, z + out, platz - out,
                                               state, ohne29, h);
            else if (mitAvx512())
                n = ganzeStuecke512(q + i, verfuegbar - i, z + out, platz - out, state, ohne29, h,
                                    maskenTafeln());
            else
                n = ganzeStuecke<MaskenAusTafeln>(q + i, verfuegbar - i, z + out, platz - out,
                                                  state, ohne29, h, maskenTafeln());
            // A count, not a tally: threads may lose each other's additions.
            if (bisher < kTafelnAb)
                gEntwuerfelt.store(bisher + n, std::memory_order_relaxed);
            i += n;
            out += int(n);
            h = {};
        } else {
            while (verfuegbar - i >= kStueck && platz - out >= kStueck) {
                const int frei = entwuerfleStueck(q + i, state, ohne29, z + out);
                i += frei;
                out += frei;
                state = schritte(state, frei);
                if (frei < kStueck)
                    break;
            }
        }
        if (i >= verfuegbar || out >= platz)
            break;
        // One byte alone: the one that ends or is dropped, or the tail.
        state = VerwuerfelSchritt(state);
        const auto c = uint8_t(q[i++] ^ verwuerfelMaske(state));
        if (c == 0) {
            ende = true;
            break;
        }
        if (ohne29 && c == kCodeZeilenumbruch)
            continue;
        z[out++] = char(c);
        if (c == kDateiendeByte) {
            ende = true;
            break;
        }
    }
    return i;
}

} // namespace

void BegrenzeEntwuerfelBreite(int bits)
{
    gBreite.store(bits, std::memory_order_relaxed);
    gEntwuerfelt.store(0, std::memory_order_relaxed);
}

void TTextObjekt::liesKodiert(TTextAnsi &Daten, Kodierung art)
{
    Daten.Leeren();
    // The scrambler state is seeded with the record's own file position.
    uint32_t state = uint32_t(Bf.Position());
    char schalter = '0';
    if (art != Kodierung::Alt) {
        const bool ohne29 = art == Kodierung::Ohne29;
        if (const uint8_t *abbild = Bf.Abbild()) {
            // A mapped file is read in one run over the block edges.
            const int64_t pos = Bf.Position();
            if (pos < Bf.Dateigroesse) {
                int out = 0;
                bool ende = false;
                Hinweis h;
                if (pos == FHinweisAb && FHinweisBis > pos) {
                    h.inhalt = FHinweisBis - pos - 1;
                    h.folgeZustand = uint32_t(FHinweisBis);
                }
                const int64_t n = entwuerfleLauf(abbild + pos, Bf.Dateigroesse - pos,
                                                 Daten.Puffer.data(), Daten.Kapazitaet, state,
                                                 ohne29, out, ende, h);
                Bf.Vorruecken(n);
                Daten.Laenge = uint16_t(out);
            }
            Daten.Abschliessen();
            return;
        }
        // Else block by block on the buffer.
        bool ende = false;
        while (!ende && Daten.Laenge < Daten.Kapazitaet) {
            if (uint32_t(Bf.PosImBlock) >= uint32_t(kFileBlockSize)) {
                if (Bf.AmEnde())
                    break;
                Bf.NaechsterBlock();
            }
            const int64_t imDatei = Bf.Dateigroesse - Bf.Position();
            if (imDatei <= 0)
                break;
            const int64_t n = std::min<int64_t>(kFileBlockSize - Bf.PosImBlock, imDatei);
            int out = 0;
            const int64_t genommen = entwuerfleLauf(Bf.Block() + Bf.PosImBlock, n,
                                                    Daten.Puffer.data() + Daten.Laenge,
                                                    Daten.Kapazitaet - Daten.Laenge, state, ohne29,
                                                    out, ende);
            Bf.PosImBlock += int32_t(genommen);
            Daten.Laenge = uint16_t(Daten.Laenge + out);
        }
        Daten.Abschliessen();
        return;
    }
    while (!Bf.AmEnde() && Daten.Laenge < Daten.Kapazitaet) {
        state = VerwuerfelSchritt(state);
        const auto c = uint8_t(Bf.LiesByte() ^ verwuerfelMaske(state));
        if (c == 0)
            break;
        switch (c) {
        case 17:
            Daten.ZeichenAnhaengen(char(21));
            continue;
        case 18:
            Daten.ZeichenAnhaengen(char(29));
            continue;
        case 19:
            Daten.ZeichenAnhaengen(char(17));
            continue;
        case 20:
            Daten.ZeichenAnhaengen(char(18));
            continue;
        case 21:
            Daten.ZeichenAnhaengen(char(19));
            continue;
        case 31:
            Daten.ZeichenAnhaengen(char(20));
            continue;
        case 24:
        case 25:
        case 28:
            schalter = schalter == '0' ? (c == 24 ? '1' : c == 25 ? '2' : '3') : '0';
            Daten.ZeichenAnhaengen(char(kCodeSchrift));
            Daten.ZeichenAnhaengen(schalter);
            continue;
        default:
            break;
        }
        Daten.ZeichenAnhaengen(char(c));
        if (c == kDateiendeByte)
            break;
    }
    Daten.Abschliessen();
}

void TTextObjekt::LiesVersKodiert(TTextAnsi &Daten) { liesKodiert(Daten, Kodierung::Neu); }

void TTextObjekt::LiesVersKodiertOhne29(TTextAnsi &Daten) { liesKodiert(Daten, Kodierung::Ohne29); }

void TTextObjekt::LiesVersAltKodiert(TTextAnsi &Daten) { liesKodiert(Daten, Kodierung::Alt); }

void TTextObjekt::OemToQuorvinA(TTextAnsi &Daten) const
{
    int modus = 0;
    for (int i = 0; i < Daten.Laenge; ++i) {
        const auto c = uint8_t(Daten.Puffer[size_t(i)]);
        if (c >= 22 && c <= 27) {
            modus = modus == 0 ? c : 0;
        } else if (c == '<') {
            Daten.Puffer[size_t(i)] = char(139);
        } else if (c == '>') {
            Daten.Puffer[size_t(i)] = char(155);
        } else if (modus != 24) {
            Daten.Puffer[size_t(i)] = char(OemZeichenUebersetzen(c));
        }
    }
}

void TTextObjekt::OemToQuorvinU(TTextUni &Daten) const
{
    int modus = 0;
    for (int i = 0; i < Daten.Laenge; ++i) {
        const char16_t c = Daten.Puffer[size_t(i)];
        if (c >= 22 && c <= 27) {
            modus = modus == 0 ? c : 0;
        } else if (c == u'<') {
            Daten.Puffer[size_t(i)] = 0x2039;
        } else if (c == u'>') {
            Daten.Puffer[size_t(i)] = 0x203A;
        } else if (modus != 24 && c < 256) {
            Daten.Puffer[size_t(i)] = ansiCharToUnicode(OemZeichenUebersetzen(uint8_t(c)));
        }
    }
}

void TTextObjekt::OemToQuorvinOhneAttr(TTextAnsi &Daten) const
{
    for (int i = 0; i < Daten.Laenge; ++i)
        Daten.Puffer[size_t(i)] = char(OemZeichenUebersetzen(uint8_t(Daten.Puffer[size_t(i)])));
}

bool TTextObjekt::HervorhebungWeiter(char C)
{
    const auto c = uint8_t(C);
    return c > 32 && c != 160;
}

bool TTextObjekt::HervorhebungWeiter(char16_t C) { return C >= 33 && C != 160; }

void TTextObjekt::NurNormal(TTextAnsi &Daten) { Daten.FilterAttribute(1, true); }

void TTextObjekt::HoleVersPufferU(TTextUni &Daten)
{
    TTextAnsi &tmp = *FTempAnsi;
    Get_vers_buf(tmp);
    tmp.Abschliessen();
    if (!DescIst(tis2Ansi))
        OemToQuorvinA(tmp);
    TextAnsiNachUni(tmp, Daten);
    tmp.Leeren();
}

bool TTextObjekt::positioniereAufVers(const TStelle &St)
{
    if (!StelleOK(St))
        return false;
    const int32_t kapitel = St.B * 256 + St.K;
    if (kapitel != FDateiFuer || FDateiNr != AktFNr || !Bf.IstOffen()) {
        const int nr = GetFileNr(St.B, St.K, St.V);
        if (nr == 0) {
            SetzeFehler(feUngueltigerIndex);
            return false;
        }
        if (!OeffneTextDatei(nr))
            return false;
        FDateiFuer = kapitel;
        FDateiNr = nr;
    }
    const int32_t pos = FBax->VPos;
    if (pos < 0 || pos >= Bf.Dateigroesse) {
        SetzeFehlerMitText(feLesefehler, Bf.Dateiname);
        return false;
    }
    Bf.Positioniere(pos);
    FHinweisAb = pos;
    FHinweisBis = FBax->FolgePos();
    return HoleFehler() == 0;
}

void TTextObjekt::HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &St)
{
    Daten.Leeren();
    if (!positioniereAufVers(St))
        return;
    Get_vers_buf(Daten);
    Daten.Abschliessen();
    if (!DescIst(tis2Ansi))
        OemToQuorvinA(Daten);
}

void TTextObjekt::HoleStelleInhaltEinzelU(TTextUni &Daten, const TStelle &St)
{
    Daten.Leeren();
    if (!positioniereAufVers(St))
        return;
    HoleVersPufferU(Daten);
}

// --- passages and navigation ------------------------------------------------------

bool TTextObjekt::StelleOK(const TStelle &St)
{
    TBax *bax = MBax();
    if (!bax)
        return false;
    bax->SetStelle(St);
    return HoleFehler() == 0;
}

bool TTextObjekt::BuchDa(uint8_t B)
{
    TBax *bax = MBax();
    if (!bax)
        return false;
    bax->SetAkt_B(B);
    return HoleFehler() == 0;
}

void TTextObjekt::HoleBuchBereich(uint8_t &Min, uint8_t &Max)
{
    if (TBax *bax = MBax()) {
        Min = bax->DU.BMin;
        Max = bax->DU.BMax;
    }
}

void TTextObjekt::HoleKapitelBereich(uint8_t &Min, uint8_t &Max, uint8_t B)
{
    if (!BuchDa(B))
        return;
    Min = FBax->DB.KMin;
    Max = FBax->DB.KMax;
}

void TTextObjekt::HoleVersBereich(uint8_t &Min, uint8_t &Max, uint8_t K, uint8_t B)
{
    if (!BuchDa(B))
        return;
    FBax->SetAkt_K(K);
    if (HoleFehler() != 0)
        return;
    Min = FBax->DK.VMin;
    Max = FBax->DK.VMax;
}

void TTextObjekt::FirstBuch(TStelle &St)
{
    if (TBax *bax = MBax())
        St.B = bax->DU.BMin;
}

void TTextObjekt::LastBuch(TStelle &St)
{
    if (TBax *bax = MBax())
        St.B = bax->DU.BMax;
}

void TTextObjekt::NextBuch(TStelle &St)
{
    if (HoleFehler() != 0)
        return;
    TBax *bax = MBax();
    if (!bax)
        return;
    for (int b = St.B + 1; b <= bax->DU.BMax; ++b) {
        LoescheFehler();
        if (BuchDa(uint8_t(b))) {
            St.B = uint8_t(b);
            return;
        }
    }
    SetzeFehler(feKeinWeiteres);
}

void TTextObjekt::PrevBuch(TStelle &St)
{
    if (HoleFehler() != 0)
        return;
    TBax *bax = MBax();
    if (!bax)
        return;
    for (int b = St.B - 1; b >= bax->DU.BMin; --b) {
        LoescheFehler();
        if (BuchDa(uint8_t(b))) {
            St.B = uint8_t(b);
            return;
        }
    }
    SetzeFehler(feKeinWeiteres);
}

void TTextObjekt::FirstKapitel(TStelle &St)
{
    if (BuchDa(St.B))
        St.K = FBax->DB.KMin;
}

void TTextObjekt::LastKapitel(TStelle &St)
{
    if (BuchDa(St.B))
        St.K = FBax->DB.KMax;
}

void TTextObjekt::NextKapitel(TStelle &St)
{
    if (!BuchDa(St.B))
        return;
    if (St.K < FBax->DB.KMax) {
        ++St.K;
        return;
    }
    TStelle s = St;
    NextBuch(s);
    if (HoleFehler() != 0)
        return;
    FirstKapitel(s);
    if (HoleFehler() == 0)
        St = s;
}

void TTextObjekt::PrevKapitel(TStelle &St)
{
    if (!BuchDa(St.B))
        return;
    if (St.K > FBax->DB.KMin) {
        --St.K;
        return;
    }
    TStelle s = St;
    PrevBuch(s);
    if (HoleFehler() != 0)
        return;
    LastKapitel(s);
    if (HoleFehler() == 0)
        St = s;
}

void TTextObjekt::FirstVers(TStelle &St)
{
    if (!BuchDa(St.B))
        return;
    FBax->SetAkt_K(St.K);
    if (HoleFehler() == 0)
        St.V = FBax->DK.VMin;
}

void TTextObjekt::LastVers(TStelle &St)
{
    if (!BuchDa(St.B))
        return;
    FBax->SetAkt_K(St.K);
    if (HoleFehler() == 0)
        St.V = FBax->DK.VMax;
}

void TTextObjekt::NextVers(TStelle &St)
{
    if (!StelleOK(St))
        return;
    // Within a chapter the index steps on from the verse it stands on.
    if (FBax->NaechsterEigenerVers()) {
        St.V = FBax->AktV;
        return;
    }
    const int32_t pos = FBax->VPos;
    TStelle s = St;
    for (;;) {
        if (s.V < FBax->DK.VMax) {
            ++s.V;
        } else {
            NextKapitel(s);
            if (HoleFehler() != 0)
                return;
            FirstVers(s);
        }
        if (HoleFehler() != 0 || !StelleOK(s))
            return;
        if (FBax->VPos != pos)
            break;
    }
    St = s;
}

void TTextObjekt::NextVersPhys(TStelle &St) { NextVers(St); }

void TTextObjekt::PrevVers(TStelle &St)
{
    if (!StelleOK(St))
        return;
    TStelle s = St;
    if (s.V > FBax->DK.VMin) {
        --s.V;
    } else {
        PrevKapitel(s);
        if (HoleFehler() != 0)
            return;
        LastVers(s);
    }
    if (HoleFehler() != 0 || !StelleOK(s))
        return;
    St = s;
}

void TTextObjekt::FirstStelle(TStelle &St)
{
    FirstBuch(St);
    if (HoleFehler() == 0)
        FirstKapitel(St);
    if (HoleFehler() == 0)
        FirstVers(St);
}

void TTextObjekt::LastStelle(TStelle &St)
{
    LastBuch(St);
    if (HoleFehler() == 0)
        LastKapitel(St);
    if (HoleFehler() == 0)
        LastVers(St);
}

void TTextObjekt::GesammterStellenbereich(TStellenBereich &Sb)
{
    FirstStelle(Sb.Von);
    LastStelle(Sb.Bis);
}

void TTextObjekt::StelleAnhandNr(TStelle &St, int32_t Nr)
{
    if (TBax *bax = MBax())
        bax->StelleAnhandNr(St, Nr);
}

int32_t TTextObjekt::VersAbstand(const TStelle &St1, const TStelle &St2)
{
    if (!StelleOK(St1))
        return 0;
    const int32_t n1 = FBax->VNr;
    if (!StelleOK(St2))
        return 0;
    return n1 - FBax->VNr;
}
