#include "textengine/references/book_names.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

#include "textengine/references/book_names_table.inc"

QByteArrayView withoutFiller(const char *p, int n)
{
    int len = 0;
    while (len < n && uint8_t(p[len]) != kBuchFueller)
        ++len;
    return QByteArrayView(p, len);
}

TMinMaxBuchListe buildList(const BuchListeQuelle &q)
{
    TMinMaxBuchListe l;
    l.Eintraege = reinterpret_cast<const TBuchEintrag *>(q.Daten);
    l.Anzahl = q.Anzahl;
    l.Sprache = uint8_t(q.Sprache);
    // Walking backwards leaves the first entry of each group in the index.
    for (int i = q.Anzahl - 1; i >= 0; --i)
        l.Hash[uint8_t(l.Eintraege[i].Abk[0])] = uint16_t(i + 1);
    return l;
}

const std::vector<TMinMaxBuchListe> &allLists()
{
    static const std::vector<TMinMaxBuchListe> listen = [] {
        static_assert(alignof(TBuchEintrag) == 1);
        std::vector<TMinMaxBuchListe> v;
        for (const BuchListeQuelle &q : kBuchListen)
            v.push_back(buildList(q));
        return v;
    }();
    return listen;
}

// Whether every character of a occurs in b in the same order.
bool isSubsequence(QByteArrayView a, QByteArrayView b)
{
    qsizetype j = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        while (j < b.size() && b[j] != a[i])
            ++j;
        if (j >= b.size())
            return false;
        ++j;
    }
    return true;
}

int toUpper(QByteArrayView s, const uint8_t *tab, char *out)
{
    for (qsizetype i = 0; i < s.size(); ++i)
        out[i] = s[i] == '_' ? '_' : char(tab[uint8_t(s[i])]);
    return int(s.size());
}

// A list's abbreviations and names upper-cased through one letter table.
// One bit per character class (the byte modulo 32): a text whose bits are
// not all in another's cannot be a subsequence of it.
uint32_t zeichenMaske(QByteArrayView s)
{
    uint32_t m = 0;
    for (char c : s)
        m |= 1u << (uint8_t(c) & 31);
    return m;
}

struct GrossEintrag {
    char abk[kBuchAbkLaenge];
    char name[kBuchNameVergleich];
    uint8_t abkLaenge;
    uint8_t nameLaenge;
    uint32_t abkMaske;
    uint32_t nameMaske;

    QByteArrayView Abk() const { return QByteArrayView(abk, abkLaenge); }
    QByteArrayView Name() const { return QByteArrayView(name, nameLaenge); }
};

struct GrossListe {
    const TBuchEintrag *eintraege;
    int anzahl;
    std::array<uint8_t, 256> tab;
    bool standard; // tab holds the standard table
    std::vector<GrossEintrag> e;
};

// Lookups upper-case each list once per letter table (kept per thread, so
// that no lookup waits for another); the table's content is part of the key,
// as a work may build its table anywhere.
const GrossListe &grossListe(const TMinMaxBuchListe &Liste, const uint8_t *Tab,
                             const uint8_t *standardTab)
{
    thread_local std::vector<std::unique_ptr<GrossListe>> schon;
    // The standard table never changes, so its address alone stands for its
    // content: a parse's trials switch between lists of that table without
    // comparing it.
    const bool standard = Tab == standardTab;
    for (const auto &g : schon)
        if (g->eintraege == Liste.Eintraege && g->anzahl == Liste.Anzahl
            && (standard ? g->standard : std::memcmp(g->tab.data(), Tab, 256) == 0))
            return *g;
    auto g = std::make_unique<GrossListe>();
    g->eintraege = Liste.Eintraege;
    g->anzahl = Liste.Anzahl;
    std::memcpy(g->tab.data(), Tab, 256);
    g->standard = standard || std::memcmp(Tab, standardTab, 256) == 0;
    g->e.resize(size_t(std::max(Liste.Anzahl, 0)));
    for (int i = 0; i < Liste.Anzahl; ++i) {
        const TBuchEintrag &q = Liste.Eintraege[i];
        GrossEintrag &z = g->e[size_t(i)];
        z.abkLaenge = uint8_t(toUpper(q.AbkOhneFueller(), Tab, z.abk));
        const QByteArrayView n = q.NameOhneFueller();
        z.nameLaenge = uint8_t(
            toUpper(n.first(std::min<qsizetype>(n.size(), kBuchNameVergleich)), Tab, z.name));
        z.abkMaske = zeichenMaske(z.Abk());
        z.nameMaske = zeichenMaske(z.Name());
    }
    schon.push_back(std::move(g));
    return *schon.back();
}

} // namespace

QByteArrayView TBuchEintrag::NameOhneFueller() const
{
    return withoutFiller(Name, kBuchNameLaenge);
}

QByteArrayView TBuchEintrag::AbkOhneFueller() const { return withoutFiller(Abk, kBuchAbkLaenge); }

const TMinMaxBuchListe &FallbackBuchListe() { return allLists().front(); }

const TMinMaxBuchListe *EigeneBuchListe(uint8_t Sprache)
{
    if (Sprache == 0)
        return nullptr;
    for (const TMinMaxBuchListe &l : allLists())
        if (l.Sprache == Sprache)
            return &l;
    return nullptr;
}

const TMinMaxBuchListe &BuchListeFuerSprache(uint8_t Sprache)
{
    const TMinMaxBuchListe *l = EigeneBuchListe(Sprache);
    return l ? *l : FallbackBuchListe();
}

const uint8_t *StandardBuchstabenTab()
{
    static const std::array<uint8_t, 256> tab = [] {
        std::array<uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const auto g = uint8_t(GrossbuchstabeA(char(c)));
            const bool grossbuchstabe = (g >= 'A' && g <= 'Z') || g == 0xC4 || g == 0xD6
                                        || g == 0xDC || g == 0xDF;
            t[size_t(c)] = grossbuchstabe ? g : 0;
        }
        return t;
    }();
    return tab.data();
}

namespace {

// The lookup of the upper-cased W, without touching the error channel.
BuchSuche sucheBuch(const TMinMaxBuchListe &Liste, QByteArrayView W, int N,
                       const GrossListe &gross)
{
    auto nichtGefunden = [](int32_t nr) { return BuchSuche{0, nr}; };
    if (W.isEmpty())
        return nichtGefunden(feAngabeBuchUnbekannt);
    const char erstes = W[0];
    int pos = Liste.Hash[uint8_t(erstes)];
    if (pos == 0)
        return nichtGefunden(feAngabeBuchUnbekannt);
    bool nummerFehlt = false;
    const TBuchEintrag *treffer = nullptr;
    const uint32_t wMaske = zeichenMaske(W);
    for (int i = pos - 1; i < Liste.Anzahl; ++i) {
        const TBuchEintrag &e = Liste.Eintraege[i];
        if (uint8_t(e.Abk[0]) == 0xFF || e.Abk[0] != erstes)
            break;
        const GrossEintrag &g = gross.e[size_t(i)];
        // Cheap tests first: most entries of a letter's group fail them.
        if (g.abkLaenge > W.size() || g.nameLaenge < W.size() || (g.abkMaske & ~wMaske) != 0
            || (wMaske & ~g.nameMaske) != 0)
            continue;
        if (!isSubsequence(g.Abk(), W))
            continue;
        const QByteArrayView n = g.Name();
        if (!isSubsequence(W, n) || e.MaxPrefix < N)
            continue;
        if (N != 0 || e.MaxPrefix < 2) {
            treffer = &e;
            break;
        }
        // A numbered book typed without its number.
        nummerFehlt = true;
        if (W == n) {
            treffer = &e;
            break;
        }
    }
    if (!treffer)
        return nichtGefunden(nummerFehlt ? 56 : feAngabeBuchUnbekannt);
    const int b = treffer->Buch;
    if (b == 53) {
        if (N == 0)
            return {53, 0};
        if (N <= 3)
            return {uint8_t(71 + N), 0};
        return nichtGefunden(55);
    }
    if (N == 0) {
        if (treffer->MaxPrefix >= 2)
            return nichtGefunden(56);
        return {uint8_t(b), 0};
    }
    if (N > treffer->MaxPrefix)
        return nichtGefunden(55);
    return {uint8_t(b + N - 1), 0};
}

// The last lookups in the built-in lists, which never change: a text names
// the same few books again and again, and each lookup walks a letter's
// group of names in five languages. The word is kept padded with zeros, so
// that a comparison is a fixed-size compare; its hash picks one of four
// groups of four places, so that any four words are kept side by side.
constexpr int kGemerktLaenge = 24;
constexpr int kGemerkt = 16;
constexpr int kWege = 4;

struct GemerkteSuche {
    uint64_t h = 0;
    const void *liste = nullptr; // the upper-cased list, or the list itself
    int n = 0;
    int laenge = 0;
    std::array<uint64_t, 3> w{};
    BuchSuche ergebnis;
};
static_assert(sizeof(std::array<uint64_t, 3>) == kGemerktLaenge);

class Gedaechtnis {
public:
    using Schluessel = std::array<uint64_t, 3>;

    static Schluessel schluessel(const char (&w)[kGemerktLaenge])
    {
        Schluessel t;
        std::memcpy(t.data(), w, sizeof(t));
        return t;
    }

    static uint64_t streuwert(const Schluessel &t, const void *liste, int n, int laenge)
    {
        uint64_t h = reinterpret_cast<uintptr_t>(liste) ^ uint64_t(uint32_t(n)) << 8
                     ^ uint64_t(laenge);
        for (uint64_t x : t)
            h = (h ^ x) * 0x9E3779B97F4A7C15ull;
        return h;
    }

    const BuchSuche *finde(uint64_t h, const Schluessel &w, const void *liste, int n,
                              int laenge) const
    {
        const size_t gruppe = gruppeVon(h);
        for (size_t i = gruppe; i < gruppe + kWege; ++i) {
            const GemerkteSuche &g = e[i];
            if (g.h == h && g.liste == liste && g.n == n && g.laenge == laenge && g.w == w)
                return &g.ergebnis;
        }
        return nullptr;
    }

    void merke(uint64_t h, const Schluessel &w, const void *liste, int n, int laenge,
               const BuchSuche &r)
    {
        const size_t gruppe = gruppeVon(h);
        uint8_t &z = naechster[gruppe / kWege];
        GemerkteSuche &g = e[gruppe + z];
        z = uint8_t((z + 1) % kWege);
        g.h = h;
        g.liste = liste;
        g.n = n;
        g.laenge = laenge;
        g.w = w;
        g.ergebnis = r;
    }

private:
    static size_t gruppeVon(uint64_t h) { return size_t(h >> 62) * kWege; }

    std::array<GemerkteSuche, kGemerkt> e;
    std::array<uint8_t, kGemerkt / kWege> naechster{};
};

bool eingebauteListe(const TMinMaxBuchListe &Liste)
{
    const std::vector<TMinMaxBuchListe> &l = allLists();
    return !l.empty() && &Liste >= l.data() && &Liste < l.data() + l.size();
}

// The lookup of W (not yet upper-cased, at most 255 characters); wPuffer
// receives W upper-cased and its length is returned through wLaenge.
BuchSuche suche(const TMinMaxBuchListe &Liste, QByteArrayView WEingabe, int N,
                   const uint8_t *Tab, char (&wPuffer)[256], int &wLaenge)
{
    const uint8_t *standardTab = StandardBuchstabenTab();
    if (!Tab)
        Tab = standardTab;
    const QByteArrayView wRoh = WEingabe.first(std::min<qsizetype>(WEingabe.size(), 255));
    // The first bytes zeroed make the padded key of a short word.
    std::memset(wPuffer, 0, kGemerktLaenge);
    wLaenge = toUpper(wRoh, Tab, wPuffer);
    const QByteArrayView W(wPuffer, wLaenge);
    const GrossListe &gross = grossListe(Liste, Tab, standardTab);
    if (W.size() > kGemerktLaenge || !eingebauteListe(Liste))
        return sucheBuch(Liste, W, N, gross);
    thread_local Gedaechtnis gemerkt;
    const Gedaechtnis::Schluessel schluessel = Gedaechtnis::schluessel(
        reinterpret_cast<const char(&)[kGemerktLaenge]>(wPuffer));
    const uint64_t h = Gedaechtnis::streuwert(schluessel, &gross, N, wLaenge);
    if (const BuchSuche *da = gemerkt.finde(h, schluessel, &gross, N, wLaenge))
        return *da;
    const BuchSuche r = sucheBuch(Liste, W, N, gross);
    gemerkt.merke(h, schluessel, &gross, N, wLaenge, r);
    return r;
}

} // namespace

BuchSuche sucheBuchStill(const TMinMaxBuchListe &Liste, QByteArrayView W, int N, const uint8_t *Tab)
{
    char wPuffer[256];
    int wLaenge = 0;
    const uint8_t *standardTab = StandardBuchstabenTab();
    if ((Tab && Tab != standardTab) || W.size() > kGemerktLaenge || !eingebauteListe(Liste))
        return suche(Liste, W, N, Tab, wPuffer, wLaenge);
    // With the standard table, which never changes, a word answers as typed:
    // the parser asks for the same few words in every trial, and this spares
    // it the upper-casing and the search for the list's upper-cased names.
    thread_local Gedaechtnis gemerkt;
    char getippt[kGemerktLaenge] = {};
    for (qsizetype i = 0; i < W.size(); ++i)
        getippt[i] = W[i];
    const Gedaechtnis::Schluessel schluessel = Gedaechtnis::schluessel(getippt);
    const auto laenge = int(W.size());
    const uint64_t h = Gedaechtnis::streuwert(schluessel, &Liste, N, laenge);
    if (const BuchSuche *da = gemerkt.finde(h, schluessel, &Liste, N, laenge))
        return *da;
    const BuchSuche r = suche(Liste, W, N, standardTab, wPuffer, wLaenge);
    gemerkt.merke(h, schluessel, &Liste, N, laenge, r);
    return r;
}

uint8_t SucheBuchInListe(const TMinMaxBuchListe &Liste, QByteArrayView W, int N, const uint8_t *Tab)
{
    char wPuffer[256];
    int wLaenge = 0;
    const BuchSuche r = suche(Liste, W, N, Tab, wPuffer, wLaenge);
    if (r.buch == 0)
        SetzeFehlerMitText(r.fehler, ansiToUnicode(QByteArrayView(wPuffer, wLaenge)));
    return r.buch;
}
