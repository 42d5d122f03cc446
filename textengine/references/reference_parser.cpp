/*
 * Turns a typed reference such as «Joh 3,16-18; 4» into passage ranges added to a list.
 * AnsiStAngabe2Liste cleans the text and runs up to four trials, which may differ in book list and
 * letter table; einParse puts the text into the shared scan state S and runs a ReferenceScanner on
 * it. The scanner classifies the element at S.Index, builds passages from such elements and asks
 * the work for first and last chapters and verses where a part was left open (255). Failures
 * travel through the thread's error state, which a later book lookup may clear, so each step's
 * error must be tested before the next element is looked at.
 */
#include "textengine/references/reference_parser.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// ":" is put into both the chapter/verse set and the list set. After a chapter it is taken as the
// separator, while after a finished range parse() accepts it as a list sign: with convention 1,
// «Joh 3,16:18» gives verses 16 and 18 of chapter 3.
TKonventionInfo buildConvention(char kapVers, char aufz)
{
    TKonventionInfo k;
    k.Prefix = '.';
    for (char c : {kapVers, ':'})
        k.KapVersTrenner.Einschliessen(uint8_t(c));
    for (char c : {'+', aufz, ';'})
        k.Strichpunkt.Einschliessen(uint8_t(c));
    for (char c : {'+', aufz, ':', ';'})
        k.Aufzaehlung.Einschliessen(uint8_t(c));
    k.Bereich.Einschliessen('-');
    return k;
}

// Indexed by convention number minus one. The second and third entries are equal, so both
// conventions read "3.16" and "3:16" as chapter and verse and take "," as a list sign.
const TKonventionInfo kKonvention[kKonventionen] = {
    buildConvention(',', '.'),
    buildConvention('.', ','),
    buildConvention('.', ','),
};

constexpr int kKeinFehler = 0;

bool isSkipped(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '(' || c == ')'; }

} // namespace

// A number outside 1..kKonventionen, 0 included, falls back to the first convention, so the
// returned reference is always valid.
const TKonventionInfo &KonventionInfo(int Nr)
{
    return kKonvention[(Nr >= 1 && Nr <= kKonventionen) ? Nr - 1 : 0];
}

// The scanner and the reference reader of one parse.
class ReferenceScanner {
public:
    // The reading methods do not ask for Strichpunkt: where a reference should begin it ends in
    // the invalid character error like Zeichen, and between ranges parse() tests the raw character
    // against the Aufzaehlung set instead.
    enum class Typ {
        Ende,
        Buch,
        KapWort,
        VersWort,
        Wort,
        Zahl,
        KVTrenner,
        Strichpunkt,
        Bereich,
        Zeichen,
        Fehler
    };

    struct Element {
        Typ typ = Typ::Ende;
        int64_t zahl = 0;
        uint8_t buch = 0;
        char zeichen = 0;
        // The word, upper-cased as read: where it starts in the text and how
        // long it is (the scan allocates nothing per element).
        uint32_t wortVon = 0;
        uint32_t wortLaenge = 0;
        // A lookup that failed: applied when the element stands where a book
        // could be; its text is the word looked up, made only when the
        // error is reported.
        int32_t fehler = kKeinFehler;
        uint32_t fehlerVon = 0;
        uint32_t fehlerLaenge = 0;
        // The index just behind the element. Looking at an element moves nothing; only lies()
        // carries this value into W.S.Index.
        uint32_t ende = 0;
    };

    // Text pointer, length and letter table are copied here, so W.S and W.BuchstabenTab have to be
    // set before a scanner is made, and a scanner serves one parse only.
    ReferenceScanner(TIpretTextObjekt &w, TOperatorenStellenListe &sl, LastErrorState &f,
                     TIpretTextObjekt::FehlerTextQuelle &q)
        : W(w), SL(sl), F(f), Q(q), T(w.S.Speicher), L(w.S.Laenge), Tab(w.BuchstabenTab)
    {}

    // Reads ranges separated by list signs until the text ends. def moves on with each range read,
    // so a later item may leave out book and chapter. On failure, rest starts at the range that
    // could not be read, or at the first character behind a complete range that is no list sign;
    // it holds at most 255 bytes. Ranges already read stay in SL.
    bool parse(TStelle &def, QByteArray &rest)
    {
        // fromRawData copies nothing, so the buffer behind W.S.Speicher must stay in place for the
        // whole parse.
        const QByteArray text = QByteArray::fromRawData(W.S.Speicher, qsizetype(L));
        if (ueberspringe(0) >= L)
            return true; // nothing but blanks
        bool kapErwartet = false;
        for (;;) {
            const uint32_t start = W.S.Index;
            if (!liesBereich(def, kapErwartet)) {
                rest = text.mid(start).left(255);
                return false;
            }
            const uint32_t p = ueberspringe(W.S.Index);
            if (p < L && W.Ki->Aufzaehlung.Enthaelt(uint8_t(text[p]))) {
                // Only ";" makes a following bare number a chapter. In convention 1 «Joh 3,16.18»
                // goes on with verse 18, while «Joh 3,16; 4» goes on with chapter 4.
                kapErwartet = text[p] == ';';
                W.S.Index = p + 1;
                continue;
            }
            if (p < L) {
                rest = text.mid(p).left(255);
                // The error text points into rest, not into a copy, so the caller's rest must stay
                // unchanged until the text has been made.
                return fehlerMitText(feAngabeUnvollstaendig, rest.constData(),
                                     uint32_t(rest.size()), nullptr);
            }
            rest.clear();
            return true;
        }
    }

private:
    TIpretTextObjekt &W;
    TOperatorenStellenListe &SL;
    // The calling thread's error state, read directly: the parse asks for
    // the last error after nearly every step.
    LastErrorState &F;
    TIpretTextObjekt::FehlerTextQuelle &Q;
    // The text and the letter table, which stay in place for the whole parse.
    const char *const T;
    const uint32_t L;
    const uint8_t *const Tab;
    mutable Element FCache;
    // UINT32_MAX marks the cache as empty. The position is the only key, which holds because text,
    // book list and letter table do not change during a parse.
    mutable uint32_t FCachePos = UINT32_MAX;

    char an(uint32_t i) const { return T[i]; }

    int32_t fehlerNr() const { return F.Nr.load(); }

    // Parentheses and line breaks count as blanks, so «(Joh 3,16)» reads like the bare reference.
    // Returns L when nothing else follows.
    uint32_t ueberspringe(uint32_t i) const
    {
        while (i < L && isSkipped(an(i)))
            ++i;
        return i;
    }

    // "_" stays a word character whatever the letter table says about it, because bereinigen()
    // joins the words of a book name with it.
    uint8_t gross(char c) const { return c == '_' ? uint8_t('_') : Tab[uint8_t(c)]; }

    bool istWortzeichen(uint32_t i) const { return i < L && gross(an(i)) != 0; }

    bool istZiffer(uint32_t i) const { return i < L && an(i) >= '0' && an(i) <= '9'; }

    uint32_t wortEnde(uint32_t i) const
    {
        while (istWortzeichen(i))
            ++i;
        return i;
    }

    char wortZeichen(const Element &e, uint32_t i) const { return char(gross(an(e.wortVon + i))); }

    // The word as typed; lookups and comparisons upper-case it on the way.
    QByteArrayView wortRoh(const Element &e) const
    {
        return QByteArrayView(W.S.Speicher + e.wortVon, qsizetype(e.wortLaenge));
    }

    // w must be given in upper case, since only the text's side is passed through the letter
    // table.
    bool wortIst(const Element &e, std::string_view w) const
    {
        if (e.wortLaenge != w.size())
            return false;
        for (uint32_t i = 0; i < e.wortLaenge; ++i)
            if (wortZeichen(e, i) != w[i])
                return false;
        return true;
    }

    bool einBuchstabe(const Element &e) const { return e.typ == Typ::Wort && e.wortLaenge == 1; }

    // The value is capped at 1000000000 in every step, so a digit run of any length cannot
    // overflow; the later limit of 255 still rejects it. All digits are consumed even when the cap
    // is reached.
    uint32_t zahlEnde(uint32_t i, int64_t &zahl) const
    {
        zahl = 0;
        while (istZiffer(i)) {
            zahl = std::min<int64_t>(zahl * 10 + (an(i) - '0'), 1000000000);
            ++i;
        }
        return i;
    }

    // One "." after a book or keyword is part of it.
    uint32_t punktDanach(uint32_t i) const
    {
        const uint32_t p = ueberspringe(i);
        return (p < L && an(p) == '.') ? p + 1 : i;
    }

    // n is the number before the word, 0 for none, cut to 1000 to fit an int. As a failed lookup
    // clears the error state, a pending error is lost if naechstes() is called before fehlerNr()
    // has been tested.
    uint8_t suche(QByteArrayView wort, int64_t n, int32_t &fehler) const
    {
        const BuchSuche r = sucheBuchStill(*W.AktMinMaxBuchListe, wort,
                                           int(std::min<int64_t>(n, 1000)), W.BuchstabenTab);
        if (r.buch != 0)
            return r.buch;
        // A failed lookup leaves the error channel clear, as it always has.
        LoescheFehler();
        fehler = r.fehler != kKeinFehler ? r.fehler : feAngabeBuchUnbekannt;
        return 0;
    }

    // These words can follow a verse or chapter number as a suffix. Without this test the "f" in
    // «Joh 3,16f» would be looked up as a book name with the number 16.
    bool keinBuchwort(const Element &w) const
    {
        for (std::string_view k : {"F", "FF", "A", "B", "C", "AB", "G"})
            if (wortIst(w, k))
                return true;
        return false;
    }

    // The element at the scanner's position; the one computed last is kept,
    // since references look at the same element several times.
    const Element &naechstes() const
    {
        if (FCachePos != W.S.Index) {
            berechne(FCache);
            FCachePos = W.S.Index;
        }
        return FCache;
    }

    void berechne(Element &e) const
    {
        e = Element{};
        const uint32_t p = ueberspringe(W.S.Index);
        e.ende = p;
        if (p >= L)
            return;
        // The word test comes before the digit test, so a digit reaches the number branch only
        // because the letter table gives 0 for it. Within a word the book lookup comes first: a
        // name in the list wins over a keyword such as "V".
        if (istWortzeichen(p)) {
            e.wortVon = p;
            e.ende = wortEnde(p);
            e.wortLaenge = e.ende - p;
            int32_t fehler = 0;
            const uint8_t b = suche(wortRoh(e), 0, fehler);
            if (b != 0) {
                e.typ = Typ::Buch;
                e.buch = W.BuchnrSpez(b);
                e.ende = punktDanach(e.ende);
            } else if (fehler == 55 || fehler == 56) {
                e.typ = Typ::Fehler;
                e.fehler = fehler;
                e.fehlerVon = e.wortVon;
                e.fehlerLaenge = e.wortLaenge;
            } else if (wortIst(e, "KAP") || wortIst(e, "CHAP")) {
                e.typ = Typ::KapWort;
                e.ende = punktDanach(e.ende);
            } else if (wortIst(e, "V") || wortIst(e, "VERS") || wortIst(e, "VERSE")) {
                e.typ = Typ::VersWort;
                e.ende = punktDanach(e.ende);
            } else {
                e.typ = Typ::Wort;
            }
            return;
        }
        if (istZiffer(p)) {
            e.typ = Typ::Zahl;
            e.ende = zahlEnde(p, e.zahl);
            // Looks ahead for a numbered book such as «1. Joh». e.ende moves only when a book is
            // found; otherwise the element stays the bare number and the dot and the word remain
            // unread. The failed lookup is just noted, since the number may be a verse, where it
            // does not matter.
            uint32_t q = ueberspringe(e.ende);
            if (q < L && an(q) == W.Ki->Prefix)
                q = ueberspringe(q + 1);
            if (istWortzeichen(q)) {
                Element wort;
                wort.wortVon = q;
                const uint32_t wEnde = wortEnde(q);
                wort.wortLaenge = wEnde - q;
                if (!keinBuchwort(wort)) {
                    int32_t fehler = 0;
                    const uint8_t b = suche(wortRoh(wort), e.zahl, fehler);
                    if (b != 0) {
                        e.typ = Typ::Buch;
                        e.buch = W.BuchnrSpez(b);
                        e.ende = punktDanach(wEnde);
                    } else {
                        e.fehler = fehler;
                        e.fehlerVon = wort.wortVon;
                        e.fehlerLaenge = wort.wortLaenge;
                    }
                }
            }
            return;
        }
        e.zeichen = an(p);
        e.ende = p + 1;
        const auto c = uint8_t(e.zeichen);
        // The order of the tests decides for signs that are in several sets: ":" is in the
        // chapter/verse set and in the list set, and is typed as KVTrenner.
        if (W.Ki->KapVersTrenner.Enthaelt(c))
            e.typ = Typ::KVTrenner;
        else if (W.Ki->Strichpunkt.Enthaelt(c))
            e.typ = Typ::Strichpunkt;
        else if (W.Ki->Bereich.Enthaelt(c))
            e.typ = Typ::Bereich;
        else
            e.typ = Typ::Zeichen;
        return;
    }

    void lies(const Element &e) { W.S.Index = e.ende; }

    // Returns false so that a reading method can set the error and leave in one statement.
    static bool fehler(int32_t nr)
    {
        SetzeFehler(nr);
        return false;
    }

    // An error whose text is a piece of the text (upper-cased through tab
    // unless it is nullptr): the error is set at once, its text is made only
    // when the trial's error is the one kept.
    bool fehlerMitText(int32_t nr, const char *von, uint32_t laenge, const uint8_t *tab) const
    {
        LoescheFehler();
        SetzeFehler(nr);
        Q = TIpretTextObjekt::FehlerTextQuelle{nr, von, laenge, tab};
        return false;
    }

    // A failed lookup: its text is the word as looked up, at most 255
    // characters.
    bool suchFehler(const Element &e) const
    {
        return fehlerMitText(e.fehler, T + e.fehlerVon, std::min<uint32_t>(e.fehlerLaenge, 255),
                             Tab);
    }

    // The limit is tested before narrowing to 8 bits; otherwise 300 would silently become chapter
    // 44. vers() does the same for verses.
    bool kapitel(TStelle &st, int64_t n) const
    {
        if (n > 255)
            return fehler(feKapitelZuGross);
        st.K = uint8_t(n);
        return true;
    }

    bool vers(TStelle &st, int64_t n) const
    {
        if (n > 255)
            return fehler(feVersZuGross);
        st.V = uint8_t(n);
        return true;
    }

    // After a chapter: an optional separator, then the verse (255 when none).
    bool trennerUndVers(TStelle &st, bool &kapErwartet, bool &versGelesen)
    {
        Element e = naechstes();
        st.V = 255;
        if (e.typ != Typ::KVTrenner)
            return true;
        lies(e);
        // A separator fixes the chapter, so in the rest of the list a bare number is a verse until
        // ";" turns this round.
        kapErwartet = false;
        e = naechstes();
        if (e.typ != Typ::Zahl)
            return true;
        lies(e);
        versGelesen = true;
        return vers(st, e.zahl);
    }

    // The chapter is optional: with no number after the book, K and V both stay 255, and
    // liesBereichInnen later widens the passage to the whole book.
    bool kapitelTrennerVers(TStelle &st, bool &kapErwartet, bool &versGelesen)
    {
        const Element e = naechstes();
        st.K = 255;
        if (e.typ == Typ::Zahl) {
            lies(e);
            if (!kapitel(st, e.zahl))
                return false;
        }
        return trennerUndVers(st, kapErwartet, versGelesen);
    }

    // The letters A to F are stored as chapters 201 to 206, for example "C" as 203. c has to be
    // upper case already, as wortZeichen() delivers it.
    bool buchstabenKapitel(TStelle &st, char c, bool &kapErwartet, bool &versGelesen)
    {
        if (c < 'A' || c > 'F')
            return fehler(feKapitelZuGross);
        st.K = uint8_t(201 + (c - 'A'));
        return trennerUndVers(st, kapErwartet, versGelesen);
    }

    // Reads what may follow a book or a chapter keyword. In the keyword case st.B is still the
    // book of the preceding passage. The special cases are chosen by BuchnrStd, because st.B holds
    // the number that BuchnrSpez gave for the work.
    bool nachBuch(TStelle &st, bool &kapErwartet, bool &versGelesen)
    {
        const int std = W.BuchnrStd(st.B);
        if (std == 17 || std == 47 || std == 48) {
            const Element e = naechstes();
            if (einBuchstabe(e)) {
                lies(e);
                return buchstabenKapitel(st, wortZeichen(e, 0), kapErwartet, versGelesen);
            }
            return kapitelTrennerVers(st, kapErwartet, versGelesen);
        }
        // Here one number carries both parts: 1607 becomes chapter 16, verse 7. With no number the
        // passage is chapter 0, verse 1.
        if (std == 81) {
            const Element e = naechstes();
            if (e.typ == Typ::Zahl) {
                lies(e);
                versGelesen = true;
                return kapitel(st, e.zahl / 100) && vers(st, e.zahl % 100);
            }
            st.K = 0;
            st.V = 1;
            return true;
        }
        // In a book cited by verse only, the first number is the verse, and the chapter is filled
        // in when the book has exactly one. A full form is accepted too: «1,5» gives chapter 1,
        // verse 5. If no number follows the separator, the index goes back in front of it, so that
        // it can still act as a list sign.
        if (W.NurVersAngabe(st.B)) {
            uint8_t kMin = 255, kMax = 255;
            W.HoleKapitelBereich(kMin, kMax, st.B);
            if (fehlerNr() != 0)
                return false;
            st.K = kMin == kMax ? kMin : 255;
            st.V = 255;
            Element e = naechstes();
            if (e.typ != Typ::Zahl)
                return true;
            lies(e);
            const int64_t n = e.zahl;
            const uint32_t zurueck = W.S.Index;
            e = naechstes();
            if (e.typ == Typ::KVTrenner) {
                lies(e);
                const Element m = naechstes();
                if (m.typ == Typ::Zahl) {
                    lies(m);
                    versGelesen = true;
                    kapErwartet = false;
                    return kapitel(st, n) && vers(st, m.zahl);
                }
                W.S.Index = zurueck;
            }
            versGelesen = true;
            return vers(st, n);
        }
        return kapitelTrennerVers(st, kapErwartet, versGelesen);
    }

    // Reads one passage without suffix or check against the work. st comes in as the preceding
    // passage and only the parts that are named get replaced, which is how «18» after «Joh 3,16»
    // becomes Joh 3,18. versGelesen tells the caller whether a letter behind it can be a verse
    // suffix.
    bool liesReferenzInnen(TStelle &st, bool &kapErwartet, bool &versGelesen)
    {
        const Element e = naechstes();
        switch (e.typ) {
        case Typ::Ende:
            return fehler(50);
        case Typ::Wort:
            if (e.wortLaenge == 1) {
                lies(e);
                return buchstabenKapitel(st, wortZeichen(e, 0), kapErwartet, versGelesen);
            }
            return fehlerMitText(feAngabeBuchUnbekannt, T + e.wortVon, e.wortLaenge, Tab);
        case Typ::Fehler:
            return suchFehler(e);
        case Typ::Zahl: {
            lies(e);
            // The number stands where a book could be, so the failed lookup of the word behind it
            // counts now: the number and the word were tried as a numbered book and not found.
            if (e.fehler != kKeinFehler)
                return suchFehler(e);
            const int64_t n = e.zahl;
            const uint32_t zurueck = W.S.Index;
            const Element t = naechstes();
            if (t.typ == Typ::KVTrenner) {
                lies(t);
                const Element m = naechstes();
                if (m.typ == Typ::Zahl) {
                    lies(m);
                    // Without a book name in front, chapter and verse are refused if the current
                    // book is cited by verse only; nachBuch() does accept them directly after the
                    // name.
                    if (W.NurVersAngabe(st.B))
                        return fehler(feAngabeNurVerse);
                    versGelesen = true;
                    kapErwartet = false;
                    return kapitel(st, n) && vers(st, m.zahl);
                }
                kapErwartet = false;
                (void)zurueck;
            }
            // A bare number is a verse unless a chapter is expected, and in a book cited by verse
            // only it is a verse in either case. As a chapter it leaves V at 255, meaning the
            // whole chapter.
            if (!kapErwartet || W.NurVersAngabe(st.B)) {
                versGelesen = true;
                return vers(st, n);
            }
            st.V = 255;
            return kapitel(st, n);
        }
        case Typ::Buch:
        case Typ::KapWort:
            lies(e);
            if (e.typ == Typ::Buch)
                st.B = e.buch;
            return nachBuch(st, kapErwartet, versGelesen);
        case Typ::VersWort: {
            lies(e);
            const Element n = naechstes();
            if (n.typ != Typ::Zahl)
                return fehler(feAngabeVersFehlt);
            lies(n);
            versGelesen = true;
            return vers(st, n.zahl);
        }
        default:
            return fehler(feAngabeUngueltigesZeichen);
        }
    }

    // One passage, starting from st.
    bool liesReferenz(TStelle &st, bool &kapErwartet)
    {
        const uint32_t start = W.S.Index;
        bool versGelesen = false;
        // The blank and the suffixes "a" to "z", made once.
        static const std::array<QString, 27> kSuffix = [] {
            std::array<QString, 27> t;
            t[0] = QString(QLatin1Char(' '));
            for (int i = 0; i < 26; ++i)
                t[size_t(i + 1)] = QString(QLatin1Char(char('a' + i)));
            return t;
        }();
        const QString *suffix = &kSuffix[0];
        bool ok = liesReferenzInnen(st, kapErwartet, versGelesen);
        if (ok && versGelesen) {
            const Element e = naechstes();
            const char c = einBuchstabe(e) ? wortZeichen(e, 0) : '\0';
            // A letter right after a verse is its suffix: "b" in «16b» selects entry 2 of kSuffix.
            // "F" is left unread because liesBereichInnen takes it as "and the following".
            if (c >= 'A' && c <= 'Z' && c != 'F') {
                lies(e);
                suffix = &kSuffix[size_t(c - 'A' + 1)];
            }
        }
        if (!ok || fehlerNr() != 0) {
            W.S.Index = start;
            return false;
        }
        W.StelleKorrigieren(st, *suffix);
        // StelleOK is asked only for a complete passage, since 255 marks a part still open. Its
        // result is not used here; the error state tested next decides.
        if (fehlerNr() == 0 && st.B != 255 && st.K != 255 && st.V != 255)
            W.StelleOK(st);
        if (fehlerNr() != 0) {
            W.S.Index = start;
            return false;
        }
        return true;
    }

    bool istWort(const Element &e, std::string_view w) const
    {
        return e.typ == Typ::Wort && wortIst(e, w);
    }

    // The words are tried once each in the order given, so the list's order matters: with "A"
    // before "B", «a b» is skipped whole, but of «b a» only the "b".
    void ueberspringeWorte(std::initializer_list<std::string_view> worte)
    {
        for (std::string_view w : worte) {
            const Element &e = naechstes();
            // Where no word stands, nothing is skipped and nothing moves.
            if (e.typ != Typ::Wort)
                return;
            if (wortIst(e, w))
                lies(e);
        }
    }

    bool testament(const Element &e, TTestament &t) const
    {
        if (e.typ != Typ::Wort)
            return false;
        auto eines = [&](std::initializer_list<std::string_view> worte) {
            for (std::string_view w : worte)
                if (wortIst(e, w))
                    return true;
            return false;
        };
        if (eines({"AT", "SZ", "OT"}))
            t = tmtAT;
        else if (eines({"DAP", "DC", "APO"}))
            t = tmtAp;
        else if (eines({"NT", "NZ"}))
            t = tmtNT;
        else
            return false;
        return true;
    }

    // The chapter must be settled before the verse, because the first verse is asked for within
    // st's chapter. Parts that are already set stay as they are; letzterVers() works alike from
    // the other end.
    void ersterVers(TStelle &st)
    {
        if (st.K == 255)
            W.FirstKapitel(st);
        if (fehlerNr() == 0 && st.V == 255)
            W.FirstVers(st);
    }

    void letzterVers(TStelle &st)
    {
        if (st.K == 255)
            W.LastKapitel(st);
        if (fehlerNr() == 0 && st.V == 255)
            W.LastVers(st);
    }

    // Reads one range and adds it to SL with both ends filled in. def is changed only after the
    // range has been added, so a failure leaves the default for the next reader as it was.
    bool liesBereichInnen(TStelle &def, bool &kapErwartet)
    {
        Element e = naechstes();
        TTestament t = tmtUndef;
        if (testament(e, t)) {
            lies(e);
            TStellenBereich sb{def, def};
            W.HoleTestament(t, sb);
            if (fehlerNr() != 0 || !W.StelleOK(sb.Von) || !W.StelleOK(sb.Bis))
                return false;
            SL.StelleBereichDazu(sb);
            def = sb.Bis;
            return true;
        }
        TStelle von = def;
        if (!liesReferenz(von, kapErwartet))
            return false;
        TStelle bis = von;
        bool mitEnde = false;
        e = naechstes();
        if (istWort(e, "F")) {
            lies(e);
            if (von.V != 255) {
                // «Joh 3,16f» becomes verses 16 to 17. If the work has no further verse, the
                // feKeinWeiteres below is cleared and the range is verse 16 alone.
                W.NextVers(bis);
                mitEnde = true;
            } else if (von.K != 255) {
                // «Joh 3f» runs from the first verse of chapter 3 to the end of chapter 4. The
                // verse is set first so that NextKapitel starts from a complete passage; V goes
                // back to 255 afterwards so that letzterVers() finds the end of the chapter
                // reached. With no next chapter, the range ends with chapter 3.
                W.FirstVers(von);
                if (fehlerNr() != 0)
                    return false;
                bis = von;
                W.NextKapitel(bis);
                if (fehlerNr() == feKeinWeiteres) {
                    LoescheFehler();
                    bis = von;
                }
                bis.V = 255;
                mitEnde = true;
            }
            if (fehlerNr() == feKeinWeiteres) {
                LoescheFehler();
                bis = von;
            }
            // Must come before the next naechstes(), whose lookup could clear the error.
            if (fehlerNr() != 0)
                return false;
            const Element punkt = naechstes();
            // The dot in «16f.» belongs to the abbreviation and is consumed. If a number follows,
            // as in «16f.20», the dot may be a list sign, so the index is put back in front of it.
            if (punkt.zeichen == '.' && (punkt.typ != Typ::Buch && punkt.typ != Typ::Wort)) {
                const uint32_t vorher = W.S.Index;
                lies(punkt);
                if (naechstes().typ == Typ::Zahl)
                    W.S.Index = vorher;
            }
        }
        // "ff" is passed over without widening the range: «Joh 3,16ff» gives verse 16 alone.
        ueberspringeWorte({"FF", "A", "B", "C", "AB", "G"});
        e = naechstes();
        if (e.typ == Typ::Bereich) {
            lies(e);
            // Decides what a bare number after the dash means. «Joh 3-5» has no verse in von, so 5
            // is a chapter; in «Joh 3,16-18» 18 is a verse. bis starts as a copy of von, so book
            // and chapter need not be repeated.
            bool flag = kapErwartet || von.V == 255;
            bis = von;
            if (!liesReferenz(bis, flag))
                return false;
            kapErwartet = flag;
            mitEnde = true;
            ueberspringeWorte({"F", "FF", "A", "B", "C"});
        }
        if (von.B == 255 || bis.B == 255)
            return fehler(feAngabeKapitelNichtErlaubt);
        if (mitEnde) {
            ersterVers(von);
            if (fehlerNr() == 0)
                letzterVers(bis);
        } else {
            // One passage supplies both ends: «Joh 3» becomes the first to the last verse of
            // chapter 3, and a book alone runs from its first to its last chapter. The untouched
            // copy is needed because ersterVers() fills the open parts of von, which letzterVers()
            // must still find open.
            const TStelle roh = von;
            ersterVers(von);
            bis = roh;
            if (fehlerNr() == 0)
                letzterVers(bis);
        }
        if (fehlerNr() != 0)
            return false;
        if (von.B == 255 || von.K == 255)
            return fehler(feAngabeKapitelNichtErlaubt);
        SL.StelleBereichDazu(TStellenBereich{von, bis});
        def = bis;
        return true;
    }

    // Guarantees that a failure leaves a non-zero error number, since some steps return false
    // without setting one, and puts the index back so that parse() can cut rest at the start of
    // this range.
    bool liesBereich(TStelle &def, bool &kapErwartet)
    {
        const uint32_t start = W.S.Index;
        if (liesBereichInnen(def, kapErwartet) && fehlerNr() == 0)
            return true;
        if (fehlerNr() == 0)
            SetzeFehler(feAngabeUngueltigesZeichen);
        W.S.Index = start;
        return false;
    }
};

// --- TIpretTextObjekt --------------------------------------------------------------

void TIpretTextObjekt::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    IndexingTextWork::Create(AWerkMgr, Pfad, RW, ADesc);
    BuchstabenTab = HoleBuchstabenTab();
    AktMinMaxBuchListe = &FallbackBuchListe();
    AktMinMaxHash = &AktMinMaxBuchListe->Hash;
    Ki = &KonventionInfo(AktKonvention);
}

const uint8_t *TIpretTextObjekt::HoleBuchstabenTab() { return StandardBuchstabenTab(); }

void TIpretTextObjekt::UpString(QByteArray &S) const
{
    for (char &c : S)
        c = char(UpBuchst(uint8_t(c)));
}

void TIpretTextObjekt::UpStringMitUnterstrich(QByteArray &S) const
{
    for (char &c : S)
        c = char(UpBuchstMitUnterstrich(uint8_t(c)));
}

// Prepares free text for the scanner, editing it in place: cut at "[", drop a leading "V. …:" or
// "Kap. …:", join blanks, remove the words of kWeg, then rewrite dashes and the blanks inside
// names. The order matters, because the word list is matched against text whose blanks have
// already been joined.
void TIpretTextObjekt::bereinigen(QByteArray &T) const
{
    static constexpr std::string_view kWeg[] = {"z.B.", "Z.B.", "Vgl.", "vgl.", "->", "u. \xF6."};
    // What the first look stops at: 1 "[", 2 ":", 4 a blank, 8 the first
    // byte of a word to remove, 16 an en dash; any other byte is passed at
    // once.
    static constexpr auto kArt = [] {
        std::array<uint8_t, 256> t{};
        t[uint8_t('[')] |= 1;
        t[uint8_t(':')] |= 2;
        t[uint8_t(' ')] |= 4;
        for (std::string_view weg : kWeg)
            t[uint8_t(weg[0])] |= 8;
        t[150] |= 16;
        return t;
    }();
    // One look at the text finds what the steps below have work for, so that
    // a shared text is copied only where a step changes it. Cutting at "["
    // and dropping a prefix leave no word to remove that was not there
    // before; joining blanks may, so it sends the text through the removal.
    // It also finds whether the last step has anything to change in a text
    // that no other step changes.
    const uint8_t *tab = BuchstabenTab;
    const char *c = T.constData();
    qsizetype ende = T.size();
    bool doppelpunkt = false, blankPaar = false, wegDa = false, ersetzen = false;
    for (qsizetype i = 0; i < ende; ++i) {
        const uint8_t art = kArt[uint8_t(c[i])];
        if (art == 0)
            continue;
        if (art & 1) {
            ende = i;
            break;
        }
        doppelpunkt |= (art & 2) != 0;
        if (art & 4) {
            blankPaar |= i > 0 && c[i - 1] == ' ';
            ersetzen |= i > 0 && i + 2 < ende && tab[uint8_t(c[i - 1])] != 0
                        && tab[uint8_t(c[i + 1])] != 0 && tab[uint8_t(c[i + 2])] != 0;
        }
        ersetzen |= (art & 16) != 0;
        if ((art & 8) != 0 && !wegDa) {
            const std::string_view rest(c + i, size_t(T.size() - i));
            for (std::string_view weg : kWeg)
                wegDa |= rest.starts_with(weg);
        }
    }
    const qsizetype laenge = T.size();
    if (ende < T.size())
        T.truncate(ende);
    // doppelpunkt was set only for a ":" before the cut, so indexOf finds one here. «V. 5: Joh
    // 3,16» becomes « Joh 3,16»; the scanner skips the blank left in front.
    if (doppelpunkt && (T.startsWith("V.") || T.startsWith("Kap.")))
        T.remove(0, T.indexOf(':') + 1);
    if (blankPaar) {
        // Runs of blanks become one blank.
        char *d = T.data();
        qsizetype n = 0;
        for (qsizetype i = 0; i < T.size(); ++i)
            if (d[i] != ' ' || n == 0 || d[n - 1] != ' ')
                d[n++] = d[i];
        T.truncate(n);
        wegDa = true;
    }
    // One of the words contains a blank itself and matches only once double blanks have been
    // joined.
    if (wegDa)
        for (std::string_view weg : kWeg)
            T.replace(QByteArrayView(weg.data(), qsizetype(weg.size())), QByteArrayView());
    if (T.size() >= 4 && (ersetzen || wegDa || T.size() != laenge)) {
        c = T.constData();
        // The bounds keep c[i - 1] and c[i + 2] inside the text. A blank becomes "_" only between
        // a letter and two further letters, so «Hohes Lied» turns into one word for the lookup,
        // while the blank in «Joh 3» stays.
        for (qsizetype i = 1; i <= T.size() - 3; ++i) {
            const auto z = uint8_t(c[i]);
            if (z != 150 && z != ' ')
                continue;
            if (z == 150) {
                T[i] = '-';
                // Writing through T[i] may detach a shared array and move its bytes, so the read
                // pointer is fetched again.
                c = T.constData();
            } else if (tab[uint8_t(c[i - 1])] != 0 && tab[uint8_t(c[i + 1])] != 0
                       && tab[uint8_t(c[i + 2])] != 0) {
                T[i] = '_';
                c = T.constData();
            }
        }
    }
}

// Builds the text only when an error is reported. With a table it is upper-cased the way the
// lookup saw the word, "_" kept; without one it is converted as typed.
QString TIpretTextObjekt::FehlerTextQuelle::Text() const
{
    if (!Tab)
        return ansiToUnicode(QByteArrayView(Von, qsizetype(Laenge)));
    QByteArray gross(qsizetype(Laenge), Qt::Uninitialized);
    for (uint32_t i = 0; i < Laenge; ++i)
        gross[qsizetype(i)] = Von[i] == '_' ? '_' : char(Tab[uint8_t(Von[i])]);
    return ansiToUnicode(gross);
}

// Runs one trial with the book list and letter table the caller has selected. Kv 0 means the
// default convention. Text must outlive the call, because S points into it; S is emptied
// afterwards so that no pointer to it remains. Success needs both a completed parse and a clear
// error state.
bool TIpretTextObjekt::einParse(const QByteArray &Text, TStelle &Default, int Kv,
                                TOperatorenStellenListe &SL, QByteArray &Rest,
                                LastErrorState &Fehler, FehlerTextQuelle &Quelle)
{
    S.Speicher = Text.constData();
    S.Laenge = uint32_t(Text.size());
    S.Index = 0;
    S.Mode = 0;
    AktKonvention = uint8_t(Kv != 0 ? Kv : DefaultKonvention());
    Ki = &KonventionInfo(AktKonvention);
    AktMinMaxHash = &AktMinMaxBuchListe->Hash;
    ReferenceScanner scanner(*this, SL, Fehler, Quelle);
    const bool ok = scanner.parse(Default, Rest);
    S.Speicher = nullptr;
    S.Laenge = 0;
    S.Index = 0;
    return ok && Fehler.Nr.load() == 0;
}

// Trials run in turn: the work's own list, the interface language's list, the fallback list, then
// the work's list on what the fallback trial left over. The first success ends the search. Then
// Text is empty, Default is the end of the last range read and SL has gained the ranges. If none
// succeeds, the chosen trial's ranges and default are still handed out, Text is the cleaned text
// and the error is set.
void TIpretTextObjekt::AnsiStAngabe2Liste(QByteArray &Text, TStelle &Default, int Kv,
                                          TOperatorenStellenListe &SL)
{
    // F refers to the state behind this handle, so the handle is held for the whole call.
    const LastErrorHandle fehlerHandle = currentLastErrorHandle();
    LastErrorState &F = *fehlerHandle;
    const uint8_t *werkTab = HoleBuchstabenTab();
    BuchstabenTab = werkTab;
    bereinigen(Text);
    // The trials and the stored error sources point into this copy, so it stays unchanged while
    // Text is overwritten at the end.
    const QByteArray bereinigt = Text;

    const TMinMaxBuchListe *eigene = FDesc ? EigeneBuchListe(FDesc->Sprache) : nullptr;
    const TMinMaxBuchListe *oberflaeche = TLowLang::SprachDesc
                                              ? EigeneBuchListe(TLowLang::SprachDesc->Sprache)
                                              : nullptr;
    // Both languages may lead to the same list; a second run over it would only repeat the first
    // trial.
    if (oberflaeche == eigene)
        oberflaeche = nullptr;
    const TMinMaxBuchListe &werkListe = eigene ? *eigene : FallbackBuchListe();

    // Each trial reads into SL as it came in; a failing trial hands its
    // entries to its record and puts SL back, so that only the chosen
    // trial's entries stand and a winning trial's list is never copied.
    struct Versuch {
        TOperatorenStellenListe liste; // a failed trial's entries
        TStelle def;
        QByteArray rest;
        int32_t fehler = 0;
        QString fehlerText;
        FehlerTextQuelle quelle; // the text of the scanner's own error
    };
    const TStelle ausgang = Default;
    const TOperatorenStellenListe anfang = SL;
    auto versuch = [&](Versuch &v, const TMinMaxBuchListe &liste, const uint8_t *tab,
                       const QByteArray &text, const TStelle &start) {
        LoescheFehler();
        AktMinMaxBuchListe = &liste;
        BuchstabenTab = tab;
        v.def = start;
        v.rest.clear();
        v.quelle = FehlerTextQuelle{};
        const bool ok = einParse(text, v.def, Kv, SL, v.rest, F, v.quelle);
        if (!ok) {
            v.fehler = F.Nr.load();
            v.fehlerText = F.Text;
            // The scanner's source is kept only if it belongs to the error that finally stands and
            // that error has no text of its own; otherwise the wrong words would be reported.
            if (v.quelle.Nr != v.fehler || !v.fehlerText.isEmpty())
                v.quelle = FehlerTextQuelle{};
            v.liste = SL;
            SL = anfang;
        }
        return ok;
    };
    auto fertig = [&](Versuch &v, bool gewonnen) {
        // The text has to be made here, while the cleaned text and the trials' rests that it
        // points into still exist.
        if (!gewonnen && v.quelle.Von)
            v.fehlerText = v.quelle.Text();
        if (!gewonnen)
            SL = v.liste;
        Default = v.def;
        Text = gewonnen ? v.rest : bereinigt;
        if (gewonnen)
            LoescheFehler();
        else if (v.fehlerText.isEmpty())
            SetzeFehlerNeu(v.fehler);
        else
            SetzeFehlerMitText(v.fehler, v.fehlerText);
        // A trial may have left another language's table and list selected, so the work's own are
        // put back whichever trial is chosen.
        BuchstabenTab = werkTab;
        AktMinMaxBuchListe = &werkListe;
        AktMinMaxHash = &werkListe.Hash;
    };
    // Of the failing trials, the first that read every reference and failed
    // only on trailing characters (63) is the best answer; otherwise the last.
    Versuch versuche[4];
    int anzahl = 0;
    int mitRest = -1;
    auto gescheitert = [&](int i) {
        if (mitRest < 0 && versuche[i].fehler == feAngabeUnvollstaendig)
            mitRest = i;
    };
    bool ersteOderZweite = false;
    if (eigene) {
        ersteOderZweite = true;
        Versuch &v = versuche[anzahl];
        if (versuch(v, *eigene, werkTab, bereinigt, ausgang))
            return fertig(v, true);
        gescheitert(anzahl++);
    }
    if (oberflaeche) {
        ersteOderZweite = true;
        Versuch &v = versuche[anzahl];
        if (versuch(v, *oberflaeche, werkTab, bereinigt, ausgang))
            return fertig(v, true);
        gescheitert(anzahl++);
    }
    int drei = -1;
    if (!(eigene && eigene->Sprache == 7)) {
        Versuch &v = versuche[anzahl];
        if (versuch(v, FallbackBuchListe(), StandardBuchstabenTab(), bereinigt, ausgang))
            return fertig(v, true);
        drei = anzahl;
        gescheitert(anzahl++);
    }
    if (ersteOderZweite) {
        // Continues on what trial three left unread, keeping what it read.
        Versuch &v = versuche[anzahl];
        // Puts the ranges of trial three into SL before the new trial adds its own. Its rest and
        // default go in as well, so reading resumes at the range that failed, with the last
        // passage read as context. If trial three was skipped, the whole cleaned text is read from
        // the original default.
        if (drei >= 0)
            SL = versuche[drei].liste;
        const bool ok = drei >= 0 ? versuch(v, werkListe, werkTab, versuche[drei].rest,
                                            versuche[drei].def)
                                  : versuch(v, werkListe, werkTab, bereinigt, ausgang);
        if (ok)
            return fertig(v, true);
        gescheitert(anzahl++);
    }
    if (anzahl == 0) {
        Text = bereinigt;
        BuchstabenTab = werkTab;
        AktMinMaxBuchListe = &werkListe;
        AktMinMaxHash = &werkListe.Hash;
        return;
    }
    fertig(versuche[mitRest >= 0 ? mitRest : anzahl - 1], false);
}
