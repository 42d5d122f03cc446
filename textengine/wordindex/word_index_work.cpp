/*
 * Opens the concordances of a work on demand and supplies what indexing and searching share: the
 * mapping of characters to index letters, the readers that cut words and keywords out of verse
 * text, and the search strings for passages. GetKon drives the opening: it runs Init1Kon the first
 * time a number is asked for and then answers from FKonZustand. The readers take Pos by reference
 * and move it past what they read, so repeated calls walk through a verse. Letters are mapped
 * through BawBuchstabenTab, which Create sets for concordance 1; SetzeBawBuchstabenTab switches it
 * for another one.
 */
#include "textengine/wordindex/word_index_work.h"

#include "core/code_pages.h"
#include "textengine/references/book_names.h"
#include "core/vocabulary/last_error.h"
#include "textengine/wordindex/word_index.h"
#include "textengine/wordindex/word_index_generation_data.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace {

bool isCode30or31(uint8_t c) { return c == kCodeSchrift || c == kCodeFormat; }

uint8_t ansiByte(char c) { return uint8_t(c); }

} // namespace

PCharTab BuchstabenTabMitZiffern()
{
    // Built once, on the first call, and kept for the whole program. Each call returns the same
    // pointer, which matters because tables are compared by address in Init1Kon and
    // asciiBuchstabenWieTabelle.
    static const std::array<uint8_t, 256> tab = [] {
        std::array<uint8_t, 256> t{};
        const uint8_t *std = StandardBuchstabenTab();
        std::copy(std, std + 256, t.begin());
        for (int c = '0'; c <= '9'; ++c)
            t[size_t(c)] = uint8_t(c);
        return t;
    }();
    return tab.data();
}

TBawTextObjekt::TBawTextObjekt() = default;

// The concordances were given this object when they were made, so they are released here while it
// is still whole.
TBawTextObjekt::~TBawTextObjekt() { DoneKon(); }

void TBawTextObjekt::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    TTvzTextObjekt::Create(AWerkMgr, Pfad, RW, ADesc);
    WerkMgr = AWerkMgr;
    ReadWrite = RW;
    // Without a descriptor the object stays bare: no letter table is set, which is why
    // BawUpBuchstA and BawHoleNextWortA fall back to the standard one.
    if (!ADesc)
        return;
    SetzeBawBuchstabenTab(1);
    if (HoleFehler() != 0)
        return;
    // Only a work opened read-only can need this check. The success flag starts as the opposite,
    // so a work that needs no check counts as passed from the start.
    PruefungEvtDateiErforderlich = !RW && evtPruefungNoetig(*ADesc);
    PruefungEvtDateiErfolgreich = !PruefungEvtDateiErforderlich;
    MBax();
    if (HoleFehler() == 0)
        InitKon();
    const int32_t fe = HoleFehler();
    // A work opened for writing may lack its index, so that one error is let through; any other
    // error still set here ends in an exception.
    if (fe != 0 && !(RW && fe == feIndexNichtGeoeffnet))
        throw ETavroException(
            QStringLiteral("TBawTextObjekt.Create %1 %2").arg(fe).arg(GlobalFehlerText.get()));
}

// --- concordances --------------------------------------------------------------

uint8_t TBawTextObjekt::BawAnzahl() const { return FDesc ? FDesc->BawAnz : 0; }

// KonNr counts from 1 while the array counts from 0. Callers get nullptr for a number out of range
// or a work without descriptor and have to test for it.
const TKonDesc *TBawTextObjekt::konDesc(uint8_t KonNr) const
{
    if (!FDesc || KonNr < 1 || KonNr > kKonDescAnzahl)
        return nullptr;
    return &FDesc->KonDesc[size_t(KonNr - 1)];
}

// Two numbering schemes exist, and the same extension means different numbers in them. With either
// descriptor flag, 1 gives "bw1", 10 gives "bwa" and 20 gives "bwk". Without them, 1 gives "baw"
// and the digits lag by one: 2 gives "bw1", 3 gives "bw2".
QString BawEndung(const TBibDesc *Desc, uint8_t Nr)
{
    static const char kZeichen[] = "123456789abcdefghijk";
    const bool abBw1 = Desc
                       && (Desc->Ist.Enthaelt(tis2VindalKon) || Desc->Ist.Enthaelt(tisKonAbBw1));
    if (abBw1) {
        if (Nr < 1 || Nr > 20)
            return QStringLiteral("bw");
        return QStringLiteral("bw") + QLatin1Char(kZeichen[Nr - 1]);
    }
    if (Nr <= 1)
        return QStringLiteral("baw");
    return QStringLiteral("bw") + QChar(char16_t(Nr + 47));
}

QString TBawTextObjekt::BawGetExt(uint8_t Nr) const { return BawEndung(FDesc, Nr); }

// Opens nothing; it puts every number back to "not tried". This also forgets earlier failures, so
// a concordance that could not be opened before gets a new attempt at the next GetKon.
void TBawTextObjekt::InitKon()
{
    for (size_t i = 0; i < FKon.size(); ++i) {
        FKon[i].reset();
        FKonZustand[i] = KonZustand::keine;
    }
}

void TBawTextObjekt::DoneKon()
{
    for (uint8_t k = 1; k <= kKonDescAnzahl; ++k)
        Done1Kon(k);
}

void TBawTextObjekt::Done1Kon(uint8_t KonNr)
{
    if (KonNr < 1 || KonNr > kKonDescAnzahl)
        return;
    const size_t i = KonNr - 1;
    // Only an open concordance goes back to "not tried". One marked nichtVerfuegbar keeps that
    // mark, so closing does not cause another search for its file.
    if (FKonZustand[i] == KonZustand::offen) {
        FKon[i].reset();
        FKonZustand[i] = KonZustand::keine;
    }
}

void TBawTextObjekt::Init1Kon(uint8_t KonNr)
{
    if (KonNr < 1 || KonNr > kKonDescAnzahl)
        return;
    const size_t i = KonNr - 1;
    FKon[i].reset();
    // The failure state is set first, so each way out below leaves it in place, and only a
    // complete opening overwrites it. GetKon therefore tries a missing file once, not at every
    // call.
    FKonZustand[i] = KonZustand::nichtVerfuegbar;
    if (KonNr > BawAnzahl())
        return;
    const QString name = DateiExtSuchen(BawGetExt(KonNr));
    MBax();
    if (!name.isEmpty()) {
        const bool uebergross = BawData && BawData->SpezialMarke;
        auto kon = std::make_unique<TKonkordanz>(name, uebergross, this, false, ReadWrite);
        if (HoleFehler() == 0) {
            const PCharTab tab = BawHoleBuchstabenTab(KonNr);
            // The standard table is passed on as nullptr; a concordance gets a pointer only when
            // its letters differ from the standard.
            kon->BuchstabenTab = tab == StandardBuchstabenTab() ? nullptr : tab;
            FKon[i] = std::move(kon);
            FKonZustand[i] = KonZustand::offen;
        }
    }
    // A concordance that cannot be opened is no error for the work: the state records it and the
    // error is cleared. Only lack of memory stays set for the caller to see.
    if (HoleFehler() != feKeinSpeicher)
        LoescheFehler();
}

TKonkordanz *TBawTextObjekt::GetKon(uint8_t KonNr)
{
    if (KonNr < 1 || KonNr > kKonDescAnzahl)
        return nullptr;
    const size_t i = KonNr - 1;
    if (FKonZustand[i] == KonZustand::keine)
        Init1Kon(KonNr);
    return FKonZustand[i] == KonZustand::offen ? FKon[i].get() : nullptr;
}

// --- letters -------------------------------------------------------------------

PCharTab TBawTextObjekt::BawHoleBuchstabenTab(uint8_t K)
{
    const TKonDesc *kd = konDesc(K);
    // Digits count as letters only when the work has tis3Zahlen and this concordance has TTyp 4. A
    // number out of range has no descriptor and gets the ordinary table of the work.
    if (kd && DescIst(tis3Zahlen) && kd->TTyp == 4)
        return BuchstabenTabMitZiffern();
    return HoleBuchstabenTab();
}

void TBawTextObjekt::SetzeBawBuchstabenTab(uint8_t K)
{
    BawBuchstabenTab = BawHoleBuchstabenTab(K);
}

char TBawTextObjekt::BawUpBuchstA(char C) const
{
    const PCharTab tab = BawBuchstabenTab ? BawBuchstabenTab : StandardBuchstabenTab();
    return char(tab[ansiByte(C)]);
}

QChar TBawTextObjekt::BawUpBuchst(QChar C)
{
    uint8_t b = 0;
    // Codes below 256 are used directly as table positions; higher ones must first be converted to
    // the 8-bit set. A character without a counterpart there is no letter.
    if (C.unicode() < 256)
        b = uint8_t(C.unicode());
    else if (!unicodeCharToAnsi(C.unicode(), b))
        return QChar(0);
    const uint8_t m = uint8_t(BawUpBuchstA(char(b)));
    // 0 and 1 are marks of the table, not characters, so they are returned as they are and never
    // converted to Unicode.
    if (m <= 1)
        return QChar(char16_t(m));
    return QChar(ansiCharToUnicode(m));
}

void TBawTextObjekt::BawUpString(QString &S)
{
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar m = BawUpBuchst(S[i]);
        // Characters that are no letters stay as they are, so spaces and wildcards in a search
        // text survive and its length does not change.
        if (m.unicode() != 0)
            S[i] = m;
    }
}

void TBawTextObjekt::BawUpAnsiString(QByteArray &S) const
{
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char m = BawUpBuchstA(S[i]);
        if (m != 0)
            S[i] = m;
    }
}

void TBawTextObjekt::BawUpPChar(char *P) const
{
    for (; P && *P; ++P) {
        const char m = BawUpBuchstA(*P);
        if (m != 0)
            *P = m;
    }
}

void TBawTextObjekt::BawLoString(QString &S)
{
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar m = BawLoBuchst(S[i]);
        if (m.unicode() != 0)
            S[i] = m;
    }
}

bool TBawTextObjekt::BawBuchstIstZeichen(const TTextAnsi &Daten, int p) const
{
    // The bounds are tested before the buffer is read, so a caller may ask about a position before
    // the start or past the end and gets false.
    if (p < 0 || p >= Daten.Laenge || BawUpBuchstA(Daten.Puffer[size_t(p)]) == 0)
        return false;
    return p < 2 || !isCode30or31(ansiByte(Daten.Puffer[size_t(p - 1)]));
}

bool TBawTextObjekt::BawBuchstIstZeichenU(const TTextUni &Daten, int p)
{
    if (p < 0 || p >= Daten.Laenge || BawUpBuchst(QChar(Daten.Puffer[size_t(p)])).unicode() == 0)
        return false;
    if (p < 2)
        return true;
    const char16_t v = Daten.Puffer[size_t(p - 1)];
    return v != kCodeSchrift && v != kCodeFormat;
}

bool TBawTextObjekt::asciiBuchstabenWieTabelle(PCharTab Tab)
{
    // The answer is remembered for the last table only and recognised by its address, so a table's
    // contents must not change once it has been looked at. Only letters are compared ('a', 0x61,
    // must give 0x41), so the table with digits can pass too.
    if (Tab != FGeprueftTab) {
        FGeprueftTab = Tab;
        FAsciiWieTabelle = true;
        for (int c = 0; c < 128; ++c)
            if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && Tab[c] != (c & 0xDF))
                FAsciiWieTabelle = false;
    }
    return FAsciiWieTabelle;
}

bool TBawTextObjekt::KannLemmatisierung() { return FDesc && FDesc->Ist.Enthaelt(tis3HatLemm); }

// --- words of verse text -----------------------------------------------------

namespace {

template<class IstBuchstabe, class Abbild>
void collectLetters(int Laenge, int &Pos, int MaxLen, QByteArray &Wort, IstBuchstabe istBuchstabe,
                    Abbild abbild)
{
    // A MaxLen of 0 or less means no limit of the caller's own; kWortMax, the size of the buffer,
    // holds in any case.
    const int grenze = std::min(MaxLen > 0 ? MaxLen : kWortMax, kWortMax);
    // Letters gather in place and reach the word in one step.
    char buchstaben[kWortMax];
    int n = 0;
    while (Pos < Laenge && istBuchstabe(Pos)) {
        const uint8_t m = abbild(Pos);
        if (m > 1 && n < grenze)
            buchstaben[n++] = char(m);
        // Pos moves on for letters that are not stored as well. Otherwise the tail of a word
        // longer than the limit would come back as the next word.
        ++Pos;
    }
    // Sized, not appended: the buffer keeps its room from word to word.
    Wort.resize(n);
    if (n > 0)
        std::memcpy(Wort.data(), buchstaben, size_t(n));
}

} // namespace

void TBawTextObjekt::BawHoleNextWortA(const TTextAnsi &Daten, int &Pos, int MaxLen,
                                      QByteArray &Wort)
{
    // The generator builds every word in one buffer: it is sized once the
    // word is read, never freed in between. Position and letters stay in
    // locals: stores of letters could otherwise alias Pos.
    const int n = Daten.Laenge;
    const PCharTab tab = BawBuchstabenTab ? BawBuchstabenTab : StandardBuchstabenTab();
    const auto *t = reinterpret_cast<const uint8_t *>(Daten.Puffer.data());
    int p = Pos;
    while (p < n) {
        // A byte right after a font or format code belongs to that code, so no word may start
        // there even if the table calls it a letter.
        if (tab[t[p]] != 0 && !(p > 0 && isCode30or31(t[p - 1])))
            break;
        ++p;
    }
    const int grenze = std::min(MaxLen > 0 ? MaxLen : kWortMax, kWortMax);
    // The letters gather on the stack, with room for the longest word and a
    // machine word more; the caller's buffer may have lost room at its front.
    char ziel[kWortPuffer];
    int k = 0;
    const bool ascii = tab == FGeprueftTab ? FAsciiWieTabelle : asciiBuchstabenWieTabelle(tab);
    if (ascii) {
        // Plain ASCII letters eight at a time: the table gives them their
        // capitals, as clearing bit 5 does. All eight go to the buffer; the
        // bytes past the run are overwritten or lie past the word.
        constexpr uint64_t eins = 0x0101010101010101ull;
        // Runs only while eight bytes of text are left, so nothing past the verse's length is
        // read; shorter rests go to the loop below.
        while (p + 8 <= n) {
            uint64_t v;
            std::memcpy(&v, t + p, sizeof v);
            const uint64_t x = v & (0x5F * eins);
            // Sets the top bit of each byte that is an ASCII letter. The mask 0x5F folds case: 'a'
            // (0x61) becomes 0x41, and adding 0x3F gives 0x80. 'z' folds to 0x5A, and adding 0x25
            // gives 0x7F, still inside; '{' folds to 0x5B and reaches 0x80, so it is out. ~v drops
            // bytes from 0x80 up. The largest sum is 0x5F + 0x3F = 0x9E, so no byte carries into
            // the next.
            const uint64_t ab = (x + 0x3F * eins) & ~(x + 0x25 * eins) & ~v & (0x80 * eins);
            const uint64_t halt = ~ab & (0x80 * eins);
            // The lowest marked byte is the first non-letter. If that is byte 3, the lowest set
            // bit is 31, and 31 / 8 = 3 letters. This counts on the first text byte being the
            // lowest one, as on little-endian machines.
            const int lauf = halt != 0 ? std::countr_zero(halt) / 8 : 8;
            const uint64_t gross = v & (0xDF * eins);
            std::memcpy(ziel + k, &gross, sizeof gross);
            // k stops at the limit while p takes the whole run. As k never exceeds kWortMax, the
            // eight bytes written above always fit into kWortPuffer.
            k += std::min(lauf, grenze - k);
            p += lauf;
            if (halt != 0)
                break;
        }
    }
    // The rest letter by letter. Every letter is stored, the count moves on
    // for kept ones only: no branch on what a letter is.
    for (; p < n; ++p) {
        const uint8_t m = tab[t[p]];
        if (m == 0)
            break;
        ziel[k] = char(m);
        k += int(m > 1) & int(k < grenze);
    }
    Pos = p;
    // A word made only of characters mapped to 1 comes out empty although Pos has moved, so an
    // empty word alone does not mean the end of the verse.
    Wort.resize(k);
    if (k > 0)
        std::memcpy(Wort.data(), ziel, size_t(k));
}

void TBawTextObjekt::HoleNaechstesWortA(const TTextAnsi &Daten, int &Pos, int MaxLen,
                                        QByteArray &Wort)
{
    Wort.clear();
    const int n = Daten.Laenge;
    const auto istBuchstabe = [&](int p) { return BawUpBuchstA(Daten.Puffer[size_t(p)]) != 0; };
    while (Pos < n && !istBuchstabe(Pos))
        Pos += isCode30or31(ansiByte(Daten.Puffer[size_t(Pos)])) ? 2 : 1;
    // A code in the last byte makes the step of two land at n + 1; Pos is brought back to the end.
    if (Pos > n)
        Pos = n;
    collectLetters(n, Pos, MaxLen, Wort, istBuchstabe,
                   [&](int p) { return uint8_t(BawUpBuchstA(Daten.Puffer[size_t(p)])); });
}

void TBawTextObjekt::HoleNaechstesWortU(const TTextUni &Daten, int &Pos, QString &Wort)
{
    Wort.clear();
    const int n = Daten.Laenge;
    const auto abbild = [&](int p) { return BawUpBuchst(QChar(Daten.Puffer[size_t(p)])); };
    while (Pos < n) {
        const bool nachCode = Pos > 0
                              && (Daten.Puffer[size_t(Pos - 1)] == kCodeSchrift
                                  || Daten.Puffer[size_t(Pos - 1)] == kCodeFormat);
        if (abbild(Pos).unicode() != 0 && !nachCode)
            break;
        ++Pos;
    }
    while (Pos < n) {
        const QChar m = abbild(Pos);
        if (m.unicode() == 0)
            break;
        if (m.unicode() > 1 && Wort.size() < kWortMax)
            Wort.append(m);
        ++Pos;
    }
}

void TBawTextObjekt::HoleNaechstesStichwortA(const TTextAnsi &Daten, int &Pos, int MaxLen,
                                             QByteArray &Wort)
{
    Wort.clear();
    const int n = Daten.Laenge;
    bool code15 = false;
    // Skips the control codes before the keyword; codes 30 and 31 take the byte after them along.
    // A kCodeAuszeichnung among them is remembered, because it decides below whether the keyword
    // counts.
    while (Pos < n && ansiByte(Daten.Puffer[size_t(Pos)]) < 32) {
        const uint8_t c = ansiByte(Daten.Puffer[size_t(Pos)]);
        if (c == kCodeAuszeichnung)
            code15 = true;
        if (isCode30or31(c))
            ++Pos;
        ++Pos;
    }
    const int grenze = std::min(MaxLen > 0 ? MaxLen : kWortMax, kWortMax);
    while (Pos < n && ansiByte(Daten.Puffer[size_t(Pos)]) >= 31) {
        // Bytes are kept as they stand, without the letter table. The limit applies before the
        // prefix and spaces are removed: with MaxLen 28, a long keyword starting with "JD:" keeps
        // at most 25 bytes.
        if (Wort.size() < grenze)
            Wort.append(Daten.Puffer[size_t(Pos)]);
        ++Pos;
    }
    if (Wort.startsWith("JD:"))
        Wort.remove(0, 3);
    Wort = Wort.trimmed();
    while (Wort.startsWith(' '))
        Wort.remove(0, 1);
    // After kCodeAuszeichnung only text marked with '!' or ':' is a keyword, and it loses that
    // mark: "!Abend" gives "Abend", while plain "Abend" gives an empty word.
    if (code15) {
        if (Wort.startsWith('!') || Wort.startsWith(':'))
            Wort.remove(0, 1);
        else
            Wort.clear();
    }
}

void TBawTextObjekt::HoleNaechstesStichwortU(const TTextUni &Daten, int &Pos, QByteArray &Wort)
{
    auto ansi = std::make_unique<TTextAnsi>();
    TextUniNachAnsi(Daten, *ansi);
    // Pos counts in the 8-bit copy, and the copy is made anew at each call, so walking a long
    // verse converts it once per keyword.
    HoleNaechstesStichwortA(*ansi, Pos, 255, Wort);
}

void TBawTextObjekt::HoleNaechstesWortJeTyp(const TTextAnsi &Daten, int &Pos, int MaxLen,
                                            QByteArray &Wort)
{
    // Outside a generation run there is no BawData, and words are read by their letters.
    if (BawData && BawData->Kon.ATyp == 3)
        HoleNaechstesStichwortA(Daten, Pos, MaxLen, Wort);
    else
        HoleNaechstesWortA(Daten, Pos, MaxLen, Wort);
}

// --- passages and search texts -------------------------------------------------

QString TBawTextObjekt::BibelstelleUmkodieren(const QString &W)
{
    QString s = W;
    s.remove(QLatin1Char(' '));
    // A label that would shrink below three characters is returned untouched, spaces included: "1
    // M" stays "1 M", while "1 Mo" becomes "1Mo".
    return s.size() < 3 ? W : s;
}

QString TBawTextObjekt::BibelstelleUmkodieren2(const QString &W)
{
    QString s = W;
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('.'));
    return s.size() < 3 ? W : s;
}

QString TBawTextObjekt::SuchstringAnhandStellenBereich(uint8_t TextU, const TStellenBereich &StB)
{
    if (!WerkMgr)
        return {};
    const auto label = [&](const TStelle &St) {
        return WerkMgr->BibelstelleUmkodierenBaw(TextU, WerkMgr->HoleStelleBezeichnung(St));
    };
    const TStelle &von = StB.Von;
    const TStelle &bis = StB.Bis;
    if (von.K != bis.K) {
        QString l1 = label(von);
        QString l2 = label(bis);
        // Builds one wildcard pattern from what both labels share. "Mt3" and "Mt12": the first is
        // padded to "Mt3*", "Mt" is common, the rest of the second turns into "Mt**", and the loop
        // below shortens that to "Mt*".
        while (l1.size() < l2.size())
            l1 += QLatin1Char('*');
        QString r = l2;
        qsizetype diff = 0;
        while (diff < r.size() && diff < l1.size() && l1[diff] == r[diff])
            ++diff;
        for (qsizetype i = diff; i < r.size(); ++i)
            r[i] = QLatin1Char('*');
        while (r.size() >= 3 && r.endsWith(QLatin1String("**")))
            r.chop(1);
        return r;
    }
    if (von.V == bis.V)
        return label(von);
    uint8_t vMin = 0, vMax = 0;
    HoleVersBereich(vMin, vMax, von.K, von.B);
    // An error from looking up the range must not stay behind; the comparison below simply decides
    // between the short and the long form.
    LoescheFehler();
    if (von.V == vMin && bis.V == vMax) {
        QString l = label(von);
        const qsizetype komma = l.indexOf(QLatin1Char(','));
        // The whole range needs one pattern only: "Mt3,1" is cut after the comma and becomes
        // "Mt3,*". A label without a comma is kept whole before the star.
        if (komma >= 0)
            l.truncate(komma + 1);
        return l + QLatin1Char('*');
    }
    QStringList teile;
    // One label for each verse, joined by semicolons. With bis.V below von.V the loop does not run
    // and the result is empty.
    for (int v = von.V; v <= bis.V; ++v) {
        TStelle st = von;
        st.V = uint8_t(v);
        teile << label(st);
    }
    return teile.join(QLatin1Char(';'));
}

QByteArray TBawTextObjekt::SuchstringAnhandStellenListe(uint8_t TextU, TOperatorenStellenListe &SL)
{
    if (!WerkMgr)
        return {};
    TOperatorenStellenListe e;
    WerkMgr->StellenlisteBereicheWeg(e, SL);
    if (e.Count() == 0)
        return {};
    // At most 2555 passages fit into one search; beyond that error 237 is set and nothing is
    // returned, rather than a shortened list.
    if (e.Count() >= 2556) {
        SetzeFehler(237);
        return {};
    }
    QList<QByteArray> teile;
    for (int i = 0; i < e.Count(); ++i) {
        const TStelle st = e.ItemAddrStelleBereich(i)->Von;
        // Start and end are the same passage, so each call takes the single-label path and yields
        // no pattern of its own.
        teile << unicodeToAnsi(
            SuchstringAnhandStellenBereich(TextU, TStellenBereich::Create(st, st)));
    }
    return teile.join(';');
}
