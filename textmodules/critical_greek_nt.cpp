/*
 * Reads the verses of a Greek New Testament text and its apparatus, rewrites their special signs
 * as the program's own marks and turns their links into references that can be looked up. A verse
 * passes through HoleVersPufferU, and Get_vers_buf only converts that result to ANSI. A link
 * passes through HoleVerweisAcU, where its text is taken out and its book abbreviations are
 * replaced; the apparatus then tests which work can resolve it. Create must run before letters are
 * mapped, because it fills the letter map. Several steps clear or read the program's last error,
 * so their order matters.
 */
#include "textmodules/critical_greek_nt.h"

#include "textmodules/original_text_editions.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_import.h"
#include "textengine/references/label_rules.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/works/work_manager.h"

#include <array>
#include <utility>

namespace {

// The apparatus' book abbreviations and the program's short names.
const std::pair<const char *, const char *> kApparatKuerzel[35] = {
    {"Sap", "SapS"},   {"Mc", "Mk"},      {"L", "Lk"},     {"Act", "Apg"},  {"R", "Röm"},
    {"1K", "1Kor"},    {"2K", "2Kor"},    {"G", "Gal"},    {"E", "Eph"},    {"Ph", "Phil"},
    {"1Th", "1Thess"}, {"2Th", "2Thess"}, {"1T", "1Tim"},  {"2T", "2Tim"},  {"Tt", "Tit"},
    {"Phm", "Phlm"},   {"H", "Hebr"},     {"Jc", "Jak"},   {"1P", "1Petr"}, {"2P", "2Petr"},
    {"1J", "1Joh"},    {"2J", "2Joh"},    {"3J", "3Joh"},  {"J", "Joh"},    {"Jd", "Jud"},
    {"Ap", "Offb"},    {"1Rg", "1Kön"},   {"2Rg", "2Kön"}, {"Ct", "Hld"},   {"Jr", "Jer"},
    {"Zph", "Zef"},    {"Hgg", "Hag"},    {"Ml", "Mal"},   {"Mch", "Mi"},   {"Zch", "Zah"}};

// Writings outside the Bible, whose references cannot be resolved; the last
// four are the classical authors the apparatus cites.
const char *const kAusserbiblisch[] = {
    "unde",      "1Hen",           "2Hen",    "2Bar",        "4Bar",
    "ApcAbr",    "ApcEliae",       "AssMos ", "JosAs",       "Jub",
    "MartIs",    "TestBenj",       "TestDan", "TestIss",     "TestJob",
    "TestJos",   "TestJud",        "TestLev", "TestNaph",    "TestRub",
    "TestSeb",   "TestSim",        "VitAd",   "VitProph",    "3Esr",
    "4Esr",      "3Mcc",           "4Mcc",    "PsSal",       "Sus",
    "Bel",       "EpistJer ",      "fp",      "Plato, Resp", "Homer, Il",
    "Homer, Od", "Aristot, EthNic"};

bool istZiffer(char C) { return C >= '0' && C <= '9'; }

// The Latin transliteration letters and their Greek small letters.
constexpr std::pair<char, char16_t> kGriechischKlein[] = {
    {'a', u'\u03B1'}, {'b', u'\u03B2'}, {'c', u'\u03C7'}, {'d', u'\u03B4'}, {'e', u'\u03B5'},
    {'f', u'\u03C6'}, {'g', u'\u03B3'}, {'i', u'\u03B9'}, {'j', u'\u03B7'}, {'k', u'\u03BA'},
    {'l', u'\u03BB'}, {'m', u'\u03BC'}, {'n', u'\u03BD'}, {'o', u'\u03BF'}, {'p', u'\u03C0'},
    {'q', u'\u03B8'}, {'r', u'\u03C1'}, {'s', u'\u03C3'}, {'t', u'\u03C4'}, {'u', u'\u03C5'},
    {'w', u'\u03C9'}, {'x', u'\u03BE'}, {'y', u'\u03C8'}, {'z', u'\u03B6'}};

// Appends code 30, S, code 30, "S": a run in another script.
void schriftLauf(TTextUni &Daten, const QString &S)
{
    // The character right behind a code 30 names the script, so S has to begin with that
    // character: "LM" is written as 30, L, M, 30, S.
    Daten.ZeichenAnhaengen(char16_t(30));
    Daten.StringAnhaengen(S);
    Daten.ZeichenAnhaengen(char16_t(30));
    Daten.ZeichenAnhaengen(u'S');
}

} // namespace

// --- the family base ---------------------------------------------------------------------

uint8_t TCriticalNtBase::BuchnrStd(uint8_t MyB) const { return GriechischesNtBuchnrStd(MyB); }

uint8_t TCriticalNtBase::BuchnrSpez(uint8_t StdB) const { return GriechischesNtBuchnrSpez(StdB); }

QString TCriticalNtBase::HoleBuchbezeichnung(uint8_t B) { return GriechischerBuchname(B); }

QString TCriticalNtBase::HoleTestamentBez(TTestament Testament, bool Lang)
{
    return QString::fromLatin1(HoleTestamentKurz(uint8_t(Testament), Lang));
}

// The Greek letter table folds the accented letters of the font as well.
PCharTab TCriticalNtBase::BawHoleBuchstabenTab(uint8_t K) { return GriechischeBuchstabenTab(); }

// Takes out the link text first and then evaluates it for the Greek New Testament;
// TCriticalNtEditionBase replaces the second half with its own evaluation.
void TCriticalNtBase::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                                     char16_t TA)
{
    HoleVerweisText2U(Daten, Info, P, R, A, TA);
    VerweisAuswerten(Info, TA);
}

void TCriticalNtBase::VerweisAuswerten(TVerweisInfo &Info, int TA)
{
    GriechischenVerweisAuswerten(*this, WerkMgr, BibNr, Info, TA);
}

// --- the three modules -------------------------------------------------------------------

TTextausgabenIstSet TCriticalNtEditionBase::HoleZusatzFlags() const
{
    return TTextausgabenIstSet::Aus({tis3FontAusgabe76});
}

void TCriticalNtEditionBase::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW,
                                    PBibDesc ADesc)
{
    // The letter map is read last, through the module's own file access. It gives BawBuchstabenTab
    // the 65536 entries that BawUpBuchst indexes without a range check.
    TCriticalNtBase::Create(AWerkMgr, Pfad, RW, ADesc);
    buchstabenKarteLesen();
}

// Builds a table from each UTF-16 unit to a one-byte letter. Only positions 0 (source) and 4
// (target) of a line count: "ά = a" stores a under ά. Shorter lines, a zero source and targets
// outside 1 to 255 are skipped, and a later line for the same source wins. An entry of 0 means the
// letter is not mapped.
void BuchstabenKarteFuellen(const QStringList &Zeilen, std::vector<uint8_t> &Karte)
{
    Karte.assign(65536, 0);
    for (const QString &z : Zeilen) {
        if (z.size() < 5 || z[0].unicode() == 0)
            continue;
        const char16_t ziel = z[4].unicode();
        if (ziel != 0 && ziel < 256)
            Karte[z[0].unicode()] = uint8_t(ziel);
    }
}

void TCriticalNtEditionBase::buchstabenKarteLesen()
{
    QStringList zeilen;
    HoleTvzDatei2Strings(QStringLiteral("CharMap.txt"), zeilen);
    BuchstabenKarteFuellen(zeilen, BawBuchstabenTab);
    // A missing map leaves every letter unmapped; it is no error.
    LoescheFehler();
}

uint8_t TCriticalNtEditionBase::BuchnrStd(uint8_t MyB) const
{
    if (MyB == 28)
        return 77;
    if (MyB == 29)
        return 80;
    return TCriticalNtBase::BuchnrStd(MyB);
}

uint8_t TCriticalNtEditionBase::BuchnrSpez(uint8_t StdB) const
{
    return StdB == 80 ? 28 : TCriticalNtBase::BuchnrSpez(StdB);
}

// Goes through the virtual HoleVersPufferU, so a derived class that reads its verses differently
// needs to override only the Unicode method.
void TCriticalNtEditionBase::Get_vers_buf(TTextAnsi &Daten)
{
    auto uni = std::make_unique<TTextUni>();
    HoleVersPufferU(*uni);
    TextUniNachAnsi(*uni, Daten);
}

// Decodes one verse from the current file position: each byte is XORed with a mask from a state
// that advances once per byte, and two bytes make a character, low byte first. The raw verse is
// collected completely before KritischenVersUmschreiben rewrites it, since that step has to look
// ahead by one unit.
void TCriticalNtEditionBase::HoleVersPufferU(TTextUni &Daten)
{
    auto roh = std::make_unique<TTextUni>();
    // The first two bytes of the file are no part of the text and are read without touching the
    // state.
    if (Bf.Position() == 0) {
        Bf.LiesByte();
        Bf.LiesByte();
    }
    // The state starts from the file position, taken after the two leading bytes are skipped.
    // Reading must therefore begin exactly at a verse start; from another position the masks would
    // not fit the bytes.
    uint32_t state = uint32_t(Bf.Position());
    auto naechstes = [&]() {
        state = VerwuerfelSchritt(state);
        return uint8_t(Bf.LiesByte() ^ verwuerfelMaske(state));
    };
    while (roh->Laenge < roh->Kapazitaet && !Bf.AmEnde()) {
        const uint8_t lo = naechstes();
        // A single byte left at the end of the file makes no character and is dropped.
        if (Bf.AmEnde())
            break;
        const char16_t c = char16_t(lo | (naechstes() << 8));
        // Code 29 is left out but its two bytes have already advanced the state, so the following
        // characters still decode correctly.
        if (c == 29)
            continue;
        // A zero ends the verse and is not stored, whereas the end-of-file code below is stored
        // before the loop ends, so the caller can still see it.
        if (c == 0)
            break;
        roh->ZeichenAnhaengen(c);
        if (c == kCodeDateiende)
            break;
    }
    roh->Abschliessen();
    KritischenVersUmschreiben(*roh, Daten);
}

void KritischenVersUmschreiben(const TTextUni &Roh, TTextUni &Daten)
{
    Daten.Leeren();
    const QString mPG = QStringLiteral("MPG");
    for (int i = 0; i < Roh.Laenge; ++i) {
        const char16_t c = Roh.Puffer[size_t(i)];
        if (QChar::isHighSurrogate(c) && i + 1 < Roh.Laenge
            && QChar::isLowSurrogate(Roh.Puffer[size_t(i + 1)])) {
            const char32_t u = QChar::surrogateToUcs4(c, Roh.Puffer[size_t(i + 1)]);
            // The result indexes mPG, so U+1D510 becomes the run "LM", U+1D513 "LP" and U+1D50A
            // "LG". The additional step of i then passes over the low half of the pair.
            const qsizetype welcher = u == 0x1D510 ? 0 : u == 0x1D513 ? 1 : u == 0x1D50A ? 2 : -1;
            if (welcher >= 0) {
                // The Gothic sigla of the majority text and the papyri.
                schriftLauf(Daten, QStringLiteral("L") + mPG[welcher]);
                ++i;
                continue;
            }
            // For other pairs only the high half is copied here; the low half follows unchanged in
            // the next round.
            Daten.ZeichenAnhaengen(c);
            continue;
        }
        if (c == 0x2666) {
            schriftLauf(Daten, QStringLiteral("0") + QChar(c));
            continue;
        }
        Daten.ZeichenAnhaengen(c);
        // After codes 1 to 14 and 16 to 20 the script is set back to S; code 15 gets no such mark.
        if ((c >= 1 && c <= 14) || (c >= 16 && c <= 20)) {
            Daten.ZeichenAnhaengen(char16_t(30));
            Daten.ZeichenAnhaengen(u'S');
        }
    }
    Daten.Abschliessen();
}

// Calls the text extraction directly instead of the base method, so the general Greek evaluation
// does not run on these links.
void TCriticalNtEditionBase::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R,
                                            int A, char16_t TA)
{
    HoleVerweisText2U(Daten, Info, P, R, A, TA);
    VerweisAuswerten(Info);
}

void TCriticalNtEditionBase::VerweisAuswerten(TVerweisInfo &Info)
{
    // Links with Zusatzinfo stay exactly as extracted. Of the others, type W only changes to Z and
    // keeps its text, and the text of the rest is prepared unless it is a term.
    if (Info.Zusatzinfo)
        return;
    if (Info.VTyp == QLatin1Char('W'))
        Info.VTyp = QLatin1Char('Z');
    else if (Info.tc != azBegriff)
        Info.FText = ansiToUnicode(ApparatVerweisVorbereiten(unicodeToAnsi(Info.FText)));
}

bool TCriticalNtEditionBase::VerweisSaeubern(QString &S)
{
    S = ansiToUnicode(KtgBibSaeubern(unicodeToAnsi(S)));
    return TCriticalNtBase::VerweisSaeubern(S);
}

QChar TCriticalNtEditionBase::BawUpBuchst(QChar C)
{
    // Half of a surrogate pair gives 0, the same answer as for an unmapped letter.
    if (C.isSurrogate())
        return QChar(0);
    return QChar(char16_t(BawBuchstabenTab[C.unicode()]));
}

// Turns a small Latin transliteration letter into its Greek one. Capitals, h, v and characters
// that are already Greek have no entry and come back unchanged.
QChar TCriticalNtEditionBase::BawLoBuchst(QChar C)
{
    for (const auto &[latein, griechisch] : kGriechischKlein)
        if (C == QLatin1Char(latein))
            return QChar(griechisch);
    return C;
}

QByteArray TCriticalNtEditionBase::KtgBibSaeubern(const QByteArray &S)
{
    return ApparatVerweisSaeubern(TCriticalNtBase::KtgBibSaeubern(S));
}

// Brings an apparatus reference into the program's notation: "Mc 3,5s" becomes "Mk 3,5f". The
// steps work on each other's results. An abbreviation is replaced only with a blank behind it, so
// "G " does not touch a finished "Gal ".
QByteArray ApparatVerweisVorbereiten(const QByteArray &S)
{
    QByteArray t = S;
    // 1. Script marks, empty readings and the later Greek versions.
    t.replace("\x1eS\xb7", "");
    // Has to follow the longer pattern above; the other way round its last byte would be left
    // standing in the text.
    t.replace("\x1eS", "");
    t.replace("\x1f\xb1\xff\xff\x1f\xb1", ";");
    for (const char *weg : {"(B)", "Aqu", "Theod", "Symm"})
        t.replace(weg, "");
    // 2. A page ("p") after a number.
    for (qsizetype i = 1; i < t.size(); ++i)
        if (t[i] == 'p' && istZiffer(t[i - 1]))
            t[i] = ' ';
    // 3. Words that are no part of a reference.
    for (const char *weg : {"etc", "\x1e\xb7", "?", "v.l.", "of", "app", "!", "sed"})
        t.replace(weg, "");
    // 4. "s" (and "ss") after a number: the following verses.
    for (qsizetype i = 1; i < t.size(); ++i)
        if (t[i] == 's' && istZiffer(t[i - 1])) {
            // "12s" becomes "12f" and "12ss" becomes "12ff". The second s is changed here because
            // it no longer follows a digit.
            t[i] = 'f';
            if (i + 1 < t.size() && t[i + 1] == 's')
                t[i + 1] = 'f';
        }
    // 5. The book abbreviations.
    for (const auto &[kurz, name] : kApparatKuerzel)
        t.replace(QByteArray(kurz) + ' ', unicodeToAnsi(QString::fromUtf8(name)) + ' ');
    return t;
}

// One name from kAusserbiblisch anywhere in the text empties the whole reference, even if it also
// holds Bible passages. Otherwise the first "LG" mark is removed with its code 30, which the
// preparation alone leaves in place.
QByteArray ApparatVerweisSaeubern(const QByteArray &S)
{
    QByteArray t = ApparatVerweisVorbereiten(S);
    for (const char *k : kAusserbiblisch)
        if (t.contains(k))
            return {};
    const qsizetype lg = t.indexOf("\x1eLG");
    if (lg >= 0)
        t.remove(lg, 3);
    return t;
}

void TCriticalNtText::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                                     char16_t TA)
{
    TCriticalNtEditionBase::HoleVerweisAcU(Daten, Info, P, R, A, TA);
    // Cross references of the text open the apparatus.
    if (TA == 4 && WerkMgr)
        Info.BibNr = kBibNrKritischerApparat;
}

// Makes a link from a verse to the same passage in the apparatus. The passage travels only in the
// text, as "//", component name, "/" and label, while St carries just the work number and 255 for
// the rest. Without a work manager the number is 0 and the component name stays empty.
void TCriticalNtText::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    Info.tc = azInfo;
    Info.VTyp = QLatin1Char('S');
    Info.AnzTyp = 5;
    const uint8_t u = WerkMgr
                          ? WerkMgr->SucheUebersAnhandBibNrMitAlternative(kBibNrKritischerApparat)
                          : 0;
    QString kompname;
    if (WerkMgr)
        if (auto *apparat = dynamic_cast<TBibel *>(WerkMgr->Get_Werk(u)))
            kompname = apparat->HoleKompname();
    const TStelle st = Info.AufSt;
    Info.St = TStelle::Create(u, 255, 255, 255);
    Info.FText = QStringLiteral("//") + kompname + QLatin1Char('/') + HoleStelleBezeichnung(st);
}

// Book 28 is the appendix, standard number 80. The other books go straight to the family base,
// past the special numbers of the edition base.
uint8_t TCriticalNtApparatus::BuchnrStd(uint8_t MyB) const
{
    return MyB == 28 ? 80 : TCriticalNtBase::BuchnrStd(MyB);
}

QString TCriticalNtApparatus::HoleBuchbezeichnung(uint8_t B)
{
    return B == 28 ? QStringLiteral("Appendix") : TCriticalNtEditionBase::HoleBuchbezeichnung(B);
}

void TCriticalNtApparatus::HoleVersPufferU(TTextUni &Daten)
{
    LiesVersKodiertU(Daten);
    VersZeichenUmsetzenU(Daten);
}

void TCriticalNtApparatus::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R,
                                          int A, char16_t TA)
{
    TCriticalNtEditionBase::HoleVerweisAcU(Daten, Info, P, R, A, TA);
    ApparatVerweisZiel(Info);
}

// Decides which work a link of the apparatus opens by test-reading its text. If no work can read
// it, BibNr, St and the text keep their values.
void TCriticalNtApparatus::ApparatVerweisZiel(TVerweisInfo &Info)
{
    // The evaluation before this leaves W in place when Zusatzinfo is set, so it is changed here
    // for those links too.
    if (Info.VTyp == QLatin1Char('W'))
        Info.VTyp = QLatin1Char('Z');
    if (!WerkMgr)
        return;
    // Reads Text as a reference in work U. It counts as a hit when the list has entries and the
    // error is 0 or 63; only then are number and work entered in Info. The error is cleared
    // beforehand so that an older one cannot spoil the result.
    auto versuche = [&](uint8_t U, int32_t Nr, const QString &Text) {
        if (U == 0)
            return false;
        QByteArray s = unicodeToAnsi(Text);
        TStelle def = TStelle::Create(U, 255, 255, 255);
        TOperatorenStellenListe liste;
        LoescheFehler();
        WerkMgr->StellenAngabe2ListeA(s, def, liste, 0);
        const int fehler = HoleFehler();
        if (liste.Count() == 0 || (fehler != 0 && fehler != 63))
            return false;
        LoescheFehler();
        Info.BibNr = Nr;
        Info.St.U = U;
        return true;
    };
    // A link with this mark is tried in the Septuagint first, with the mark taken out. FText loses
    // the mark only on a hit; after a miss the critical text is tried with the unchanged text.
    const QString lg = QStringLiteral("\x1eLG");
    bool gefunden = false;
    if (Info.FText.contains(lg)) {
        QString text = Info.FText;
        text.remove(text.indexOf(lg), lg.size());
        const uint8_t lxx = WerkMgr->ErsteUebersIstLxx(2);
        gefunden = versuche(lxx, WerkMgr->BibNrAnhandUebers(lxx), text);
        if (gefunden)
            Info.FText = text;
    }
    if (!gefunden)
        versuche(WerkMgr->SucheUebersAnhandBibNrMitAlternative(kBibNrKritischerText),
                 kBibNrKritischerText, Info.FText);
    // A failed attempt may leave its error behind, which must not reach the caller, because an
    // unresolved link is no error.
    LoescheFehler();
}
