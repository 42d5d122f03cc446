/*
 * Turns short typed references into passages or ranges of a slot, supplies book titles and decodes
 * scrambled verse text. The reference parsers follow one path: the input is cut to 255 bytes and
 * lower-cased, a book label is split off and compared with the short names book by book, and what
 * follows becomes chapter and verse. With nothing after the label the whole book is meant, and
 * buchBereich finds its bounds. The contents-file titles are a separate path with their own cache.
 * Several methods read, set or clear the shared last error, so the order of those calls matters.
 */
#include "textengine/works/work_services.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/format/text_import.h"

// Going through Unicode lets letters outside ASCII change case too, so "Ä" becomes "ä" and matches
// istKleinbuchstabeAnsi.
QByteArray kleinAnsi(const QByteArray &S) { return unicodeToAnsi(ansiToUnicode(S).toLower()); }

bool istKleinbuchstabeAnsi(char C)
{
    const auto c = uint8_t(C);
    return (c >= 'a' && c <= 'z') || c == 0xDF || c == 0xE4 || c == 0xF6 || c == 0xFC;
}

TServiceBibel::~TServiceBibel() = default;

QByteArray TServiceBibel::HoleBuchLangnameAusInh(uint8_t B)
{
    // The file is read on the first call and its lines are kept. Empty lines and lines that start
    // with a blank or control character are dropped before counting, so B numbers the remaining
    // lines, not the lines of the file. A file without a usable line is cached too, as an empty
    // list.
    if (!Buchbezeichnungen) {
        const QString inh = TTextObjekt::DateiExtSuchen(QStringLiteral("inh"));
        QByteArray daten;
        if (inh.isEmpty() || !readFileBytes(inh, daten))
            return {}; // looked for again next time
        auto liste = std::make_unique<QStringList>();
        for (const QString &z : TTvzTextObjekt::zeilenAusBytes(daten))
            if (!z.isEmpty() && z.at(0).unicode() > 32)
                liste->append(z);
        Buchbezeichnungen = std::move(liste);
    }
    if (B == 0 || B > Buchbezeichnungen->size())
        return {};
    const QString &z = Buchbezeichnungen->at(B - 1);
    const qsizetype p = z.indexOf(QLatin1Char('|'));
    return unicodeToAnsi(p < 0 ? z : z.left(p));
}

QByteArray TServiceBibel::kleinerBuchname(uint8_t B)
{
    return kleinAnsi(unicodeToAnsi(HoleBuchbezeichnung(B)));
}

TStellenBereich TServiceBibel::kapitelBereich(uint8_t U, uint8_t B, uint8_t K)
{
    uint8_t vMin = 0, vMax = 0;
    // Chapter comes before book in this call, the other way round from TStelle::Create.
    HoleVersBereich(vMin, vMax, K, B);
    return TStellenBereich::Create(TStelle::Create(U, B, K, vMin), TStelle::Create(U, B, K, vMax));
}

TStellenBereich TServiceBibel::buchBereich(uint8_t U, uint8_t B)
{
    uint8_t kMin = 0, kMax = 0;
    HoleKapitelBereich(kMin, kMax, B);
    // The first and last chapter are each resolved to verses, and the book runs from the start of
    // the one to the end of the other; a book of one chapter uses the same chapter twice.
    const TStellenBereich erstes = kapitelBereich(U, B, kMin);
    const TStellenBereich letztes = kapitelBereich(U, B, kMax);
    return TStellenBereich::Create(erstes.Von, letztes.Bis);
}

// The first word must equal a short book name. "abs. 205" after it gives 205 / 100 + 1 = chapter 3
// and 205 % 100 = verse 5; the dot may be missing. The first book without a name ends the search.
bool TServiceBibel::StellenangabeAusTitel(QByteArray &S, uint8_t U, TOperatorenStellenListe &Liste)
{
    const QByteArray s = kleinAnsi(S.left(255));
    const qsizetype blank = s.indexOf(' ');
    const QByteArray wort = TrimS(blank < 0 ? s : s.left(blank));
    if (wort.isEmpty())
        return false;
    for (int b = 1; b <= 255; ++b) {
        const QByteArray name = kleinerBuchname(uint8_t(b));
        if (name.isEmpty())
            return false;
        if (name != wort)
            continue;
        const QByteArray rest = TrimS(blank < 0 ? QByteArray() : s.mid(blank + 1));
        if (rest.isEmpty()) {
            Liste.StelleBereichDazu(buchBereich(U, uint8_t(b)));
            // Looking up the bounds of the book can set the last error, which then decides the
            // result although the range has been added.
            return HoleFehler() == 0;
        }
        if (!rest.startsWith("abs"))
            return false;
        QByteArray zahl = rest.mid(3);
        if (zahl.startsWith('.'))
            zahl.remove(0, 1);
        const int32_t n = StrToIntTrimA(zahl);
        if (n < 0)
            return false;
        Liste.StelleDazu(TStelle::Create(U, uint8_t(b), uint8_t(n / 100 + 1), uint8_t(n % 100)));
        return true;
    }
    return false;
}

// For "gen 3,5" the leading letters "gen" are the label, and "3,5" splits at the comma into
// chapter 3 and verse 5. "gen 3" and "gen 3," both give the whole chapter. Input that doesn't
// start with a letter returns false without an error, while an unknown label sets one.
bool TServiceBibel::EinzelAngabe2Bereich(QByteArray &S, uint8_t U, TStellenBereich &SB)
{
    SB = kStellenBereichUndefiniert;
    const QByteArray s = TrimS(kleinAnsi(S.left(255)));
    qsizetype n = 0;
    while (n < s.size() && istKleinbuchstabeAnsi(s[n]))
        ++n;
    if (n == 0)
        return false;
    const QByteArray label = s.left(n);
    TStelle letztes = TStelle::Create(U, 255, 255, 255);
    // LastBuch replaces the 255 by the last book of the work. If 255 is still there, no book is
    // known and the loop doesn't run. The error is cleared so that a failed lookup doesn't show up
    // as an error of the reference.
    LastBuch(letztes);
    LoescheFehler();
    const int bis = letztes.B == 255 ? 0 : letztes.B;
    for (int b = 1; b <= bis; ++b) {
        if (kleinerBuchname(uint8_t(b)) != label)
            continue;
        const QByteArray rest = TrimS(s.mid(n));
        if (rest.isEmpty()) {
            SB = buchBereich(U, uint8_t(b));
            return true;
        }
        const qsizetype komma = rest.indexOf(',');
        const int32_t k = StrToIntTrimA(komma < 0 ? rest : rest.left(komma));
        const QByteArray vers = komma < 0 ? QByteArray() : TrimS(rest.mid(komma + 1));
        if (vers.isEmpty()) {
            SB = kapitelBereich(U, uint8_t(b), uint8_t(k));
        } else {
            const TStelle st = TStelle::Create(U, uint8_t(b), uint8_t(k),
                                               uint8_t(StrToIntTrimA(vers)));
            SB = TStellenBereich::Create(st, st);
        }
        return true;
    }
    SetzeFehlerMitText(feAngabeBuchUnbekannt, ansiToUnicode(S));
    return false;
}

bool TServiceBibel::EinzelAngabe2Liste(QByteArray &S, uint8_t U, TOperatorenStellenListe &Liste)
{
    TStellenBereich sb;
    if (!EinzelAngabe2Bereich(S, U, sb))
        return false;
    Liste.StelleBereichDazu(sb);
    return true;
}

// Unlike EinzelAngabe2Bereich, the label may begin with one digit and a dot, as in "1.mose", and
// both belong to the name compared. A book without a name ends the search with false and no error.
bool TServiceBibel::NummerAngabe2Bereich(QByteArray &S, uint8_t U, TStellenBereich &SB, int Teiler)
{
    SB = kStellenBereichUndefiniert;
    // Keeps the division and remainder below from dividing by zero.
    Teiler = std::max(Teiler, 1);
    const QByteArray s = TrimS(kleinAnsi(S.left(255)));
    qsizetype n = 0;
    if (n < s.size() && s[n] >= '0' && s[n] <= '9')
        ++n;
    if (n < s.size() && s[n] == '.')
        ++n;
    const qsizetype buchstaben = n;
    while (n < s.size() && istKleinbuchstabeAnsi(s[n]))
        ++n;
    if (n == buchstaben)
        return false;
    const QByteArray label = s.left(n);
    TStelle letztes = TStelle::Create(U, 255, 255, 255);
    LastBuch(letztes);
    LoescheFehler();
    const int bis = letztes.B == 255 ? 0 : letztes.B;
    for (int b = 1; b <= bis; ++b) {
        const QByteArray name = kleinerBuchname(uint8_t(b));
        if (name.isEmpty())
            return false;
        if (name != label)
            continue;
        const QByteArray rest = TrimS(s.mid(n));
        if (rest.isEmpty()) {
            SB = buchBereich(U, uint8_t(b));
        } else {
            // With Teiler 100, "205" becomes chapter 3, verse 5. A negative number counts as 0,
            // which is chapter 1, verse 0.
            const int32_t nr = std::max(StrToIntTrimA(rest), 0);
            const TStelle st = TStelle::Create(U, uint8_t(b), uint8_t(nr / Teiler + 1),
                                               uint8_t(nr % Teiler));
            SB = TStellenBereich::Create(st, st);
        }
        return true;
    }
    SetzeFehlerMitText(feAngabeBuchUnbekannt, ansiToUnicode(S));
    return false;
}

TStelle TServiceBibel::ErsteStelleZuBegriff(const QByteArray &Begriff, uint8_t KonNr)
{
    TKonkordanz *kon = GetKon(KonNr);
    std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
    if (kon)
        kon->AltAngabe2Liste(Begriff, Uebers, erg, true);
    TOperatorenStellenListe *liste = erg ? erg->GetListe() : nullptr;
    // Any error left after the search counts as no result and is replaced by error 82. The list
    // belongs to erg, so it must be read before erg goes out of scope.
    if (!kon || !liste || liste->Count() == 0 || HoleFehler() != 0) {
        SetzeFehlerMitText(82, ansiToUnicode(Begriff));
        return kStelleUndefiniert;
    }
    TStellenBereich sb = liste->GetAlsBereich(0);
    return sb.Von;
}

// Two bytes make one character, low byte first: E4 and 00 after unscrambling give U+00E4. A zero
// character, a full buffer or the end of the file ends the verse.
void TServiceBibel::LiesVersKodiertU(TTextUni &Daten)
{
    Daten.Leeren();
    if (Bf.Position() == 0) {
        Bf.LiesByte();
        Bf.LiesByte();
    }
    // The mask sequence starts from the file position after the skipped bytes and moves on one
    // step per byte. The file must therefore stand exactly at the start of a verse; starting
    // elsewhere gives different masks.
    uint32_t state = uint32_t(Bf.Position());
    auto naechstes = [&]() {
        state = VerwuerfelSchritt(state);
        return uint8_t(Bf.LiesByte() ^ verwuerfelMaske(state));
    };
    while (Daten.Laenge < Daten.Kapazitaet) {
        if (Bf.AmEnde()) {
            Daten.ZeichenAnhaengen(kCodeDateiende);
            break;
        }
        const uint8_t lo = naechstes();
        if (Bf.AmEnde() && HoleFehler() == 0) {
            // An odd byte at the end closes the verse.
            Daten.ZeichenAnhaengen(kCodeDateiende);
            break;
        }
        const uint8_t hi = naechstes();
        const char16_t c = char16_t(lo | (hi << 8));
        if (c == 0)
            break;
        // Dropped line breaks take up no room in Daten, but their two bytes have already advanced
        // the mask.
        if (c == kCodeZeilenumbruch)
            continue;
        Daten.ZeichenAnhaengen(c);
    }
    Daten.Abschliessen();
}
