/*
 * Turns typed references and the reference spans of stored text into places, for a gospel synopsis
 * counted by pericope, a set of commentary volumes and a harmony in parts. When a span is opened,
 * HoleVerweisText2 fills the reference record first and the work then reshapes its text, unless
 * Zusatzinfo is set. Typed text goes through AnsiStAngabe2Liste: the volumes and the harmony try
 * their own notation first, then read a Bible passage and look it up in an index. Failures travel
 * through the shared error state of SetzeFehler, HoleFehler and LoescheFehler, so the order of
 * checks and clears matters.
 */
#include "textmodules/synopsis_harmony_works.h"

#include "textmodules/edition_tables.h"
#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/format/verse_index.h"
#include "textengine/lists/search_result.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/works/work_factory.h"
#include "textengine/works/work_manager.h"
#include "textengine/works/work_services.h"
#include "textmodules/picture_bibles.h"

#include <array>

namespace {

using F = TAdapterFamilie;

// The first pericope of each of the 18 sections; 368 closes the last.
constexpr std::array<int, 19> kAbschnittAnfang = {1,   2,   13,  21,  30,  50,  77,  84,  157, 174,
                                                  238, 251, 269, 287, 296, 305, 352, 362, 368};

constexpr char16_t kSynopsenDatei[] = u"EvSyn.syn";
// The reference type under which a span carries a bare pericope number; HoleVerweisAc tests for it
// and synopsenVerweis then rewrites it to 'D'.
constexpr char16_t kSynopsenVerweis = 0xA5;

// Text kinds as bit masks (bit n: code n + 1).
constexpr uint32_t kArtVerweise = 8;         // code 4
constexpr uint32_t kArtAuszeichnung = 16384; // code 15
// Two bits joined: 8 (bit 3, code 4) plus 32768 (bit 15, code 16) gives 32776.
constexpr uint32_t kArtZusatz = 32776;       // codes 4 and 16
constexpr uint32_t kArtTitel = 131072;       // code 18

// The commentary volumes: 30 books, 25 paragraphs to a chapter.
constexpr int kBandAbsaetze = 25;

// The position in this list, counted from 1, is the volume work's own book number, to which
// kommentarBandTabelle maps. Moving a name means changing the table as well.
const std::vector<QString> &kommentarBandNamen()
{
    static const std::vector<QString> namen = namensListe(
        {u"Mt",   u"Mk",   u"Lk",      u"Joh",     u"Apg",   u"Röm",   u"1.Kor", u"2.Kor",
         u"Gal",  u"Eph",  u"Kol",     u"Phil",    u"Phlm",  u"1.Thess", u"2.Thess", u"1.Tim",
         u"2.Tim", u"Tit", u"Hebr",    u"Jak",     u"1.Petr", u"2.Petr", u"Jud",   u"1.Joh",
         u"2.Joh", u"3.Joh", u"Offb",  u"Reg",     u"Einf",  u"Log"});
    return namen;
}

// Each row gives the first and last standard book and the own number of the first, so 62 to 66
// become 14 to 18 ("1.Thess" to "Tit"). The rows break where the own order differs: 60 goes to 12
// ("Phil") but 61 to 11 ("Kol"). The own books 28 to 30 are not Bible books and have no row.
const BuchTabelle &kommentarBandTabelle()
{
    // Standard → own only; the own volumes are not read back.
    static const BuchTabelle t({}, {{50, 59, 1},
                                    {60, 60, 12},
                                    {61, 61, 11},
                                    {62, 66, 14},
                                    {67, 67, 13},
                                    {68, 71, 19},
                                    {72, 74, 24},
                                    {75, 75, 23},
                                    {76, 76, 27}});
    return t;
}

// The first run of digits of S from From on, and where it ends; -1 without
// one or when it is too long for a volume or page.
int bandZahl(const QByteArray &S, qsizetype From, qsizetype &Ende)
{
    // From is passed by value, so a caller may hand in the same variable as From and Ende to read
    // one number after another. In "3 s 120" the first call gives 3 and ends at 1, the second
    // starts there and gives 120.
    qsizetype i = From;
    while (i < S.size() && !(S.at(i) >= '0' && S.at(i) <= '9'))
        ++i;
    qsizetype e = i;
    while (e < S.size() && S.at(e) >= '0' && S.at(e) <= '9')
        ++e;
    Ende = e;
    // Six digits at most keep toInt within range. Ende has already been set, even when -1 is
    // returned.
    if (e == i || e - i > 6)
        return -1;
    return S.mid(i, e - i).toInt();
}

// The words are matched in lower case only, so the text has to go through kleinAnsi first or be
// lower case already.
QByteArray ohneBandWorte(QByteArray S)
{
    S.replace("band", "");
    S.replace("bd", "");
    S.replace(".", "");
    return S;
}

bool hatBandWort(const QByteArray &S) { return S.contains("bd") || S.contains("band"); }

} // namespace

// --- the gospel synopsis -------------------------------------------------------------------

bool TGospelSynopsisWork::PerikopeZuStelle(int N, uint8_t U, TStelle &St)
{
    // The last table entry, 368, is an end mark and not a pericope, so 1 to 367 are accepted. On
    // refusal St keeps what the caller put there.
    if (N < 1 || N >= kAbschnittAnfang.back())
        return false;
    int b = 0;
    // Stops at the last section whose first pericope is not above N; the bound keeps the end mark
    // from being taken for a section.
    while (b + 1 < int(kAbschnittAnfang.size()) - 1 && kAbschnittAnfang[size_t(b + 1)] <= N)
        ++b;
    const int d = N - kAbschnittAnfang[size_t(b)];
    // Ten pericopes make a chapter, and book, chapter and verse count from 1. Pericope 100 lies in
    // the section starting at 84, the eighth; the distance 16 gives chapter 2, verse 7.
    St = TStelle::Create(U, uint8_t(b + 1), uint8_t(d / 10 + 1), uint8_t(d % 10 + 1));
    return true;
}

void TGospelSynopsisWork::NachBibelCreate()
{
    // The base class sets itself up before the picture list is built, because the hook receives
    // this work. The hook is optional; without it ZusatzInfosList is left as it is.
    TBibManBibel::NachBibelCreate();
    if (GlobalBilderListeErzeugen)
        ZusatzInfosList = GlobalBilderListeErzeugen(TBilderListe::Synopse, *this);
}

QString TGospelSynopsisWork::HoleStelleBezeichnung(const TStelle &St)
{
    // The pericope number in the label is the verse's running number in the verse index, which
    // counts from 0. Without that index the label is the section name alone.
    TBax *bax = MBax();
    if (!bax)
        return HoleBuchbezeichnung(St.B);
    bax->SetStelle(St);
    return HoleBuchbezeichnung(St.B) + QString::number(bax->VNr + 1);
}

bool TGospelSynopsisWork::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    // Preset to 255 so that a text that is no number, or a number outside the pericopes, leaves a
    // recognisably undefined place beside the false result.
    St = TStelle::Create(Default.U, 255, 255, 255);
    QByteArray s = S;
    // Works on a copy and removes the first occurrence of each piece, in this order: "Nr. 100"
    // becomes ". 100", then " 100", then "100".
    for (const char *weg : {"Nr", ".", " "})
        if (const qsizetype p = s.indexOf(weg); p >= 0)
            s.remove(p, qsizetype(qstrlen(weg)));
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok && PerikopeZuStelle(n, Default.U, St);
}

void TGospelSynopsisWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                             TOperatorenStellenListe &SL)
{
    LoescheFehler();
    AngabenListe2Liste(S, Default.U, SL);
}

bool TGospelSynopsisWork::VerweisSaeubern(QString &S)
{
    for (QChar c : {QLatin1Char('('), QLatin1Char(')'), QLatin1Char('['), QLatin1Char(']')})
        S.remove(c);
    S = ansiToUnicode(VerweistextSaeubern(unicodeToAnsi(S)));
    // Whatever follows a '#' is not part of the reference and is dropped, together with the sign
    // itself.
    if (const qsizetype raute = S.indexOf(QLatin1Char('#')); raute >= 0)
        S.truncate(raute);
    S = S.trimmed();
    return true;
}

QString TGospelSynopsisWork::perikopenZusatz(const TStelle &St)
{
    QByteArray s = HoleStelleTextart(St, kArtZusatz);
    // The cut looks for a raw marker pair, so it has to come before EntferneMarkenA strips the
    // markers.
    if (const qsizetype ende = s.indexOf("\x1f\xDE"); ende >= 0)
        s.truncate(ende);
    EntferneMarkenA(s);
    return ansiToUnicode(s);
}

void TGospelSynopsisWork::synopsenVerweis(TVerweisInfo &Info, int Perikope)
{
    // The title comes from AufSt, the place the reference stands at, while the additional text
    // below comes from St. FText is overwritten with the file name, so callers must have read the
    // pericope number out of it beforehand.
    Info.Beschreibung = ansiToUnicode(HoleStelleTextartClean(Info.AufSt, kArtTitel));
    Info.PosX = Perikope;
    Info.FText = QString::fromUtf16(kSynopsenDatei);
    Info.VTyp = QLatin1Char('D');
    Info.Zusatz1 = perikopenZusatz(Info.St);
}

void TGospelSynopsisWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                        int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    if (Info.VTyp == QChar(kSynopsenVerweis)) {
        // The number is taken from FText as an argument, before the call replaces that text. A
        // negative result is raised to 0.
        synopsenVerweis(Info, std::max(0, StrToIntTrim(Info.FText)));
        return;
    }
    VerweisSaeubern(Info.FText);
}

void TGospelSynopsisWork::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    QString s = ansiToUnicode(HoleStelleTextartClean(Info.AufSt, kArtVerweise));
    s.replace(QChar(char16_t(kCodeVerweis)), QLatin1Char(';'));
    for (QChar c : {QLatin1Char('['), QLatin1Char(']'), QLatin1Char('('), QLatin1Char(')')})
        s.remove(c);
    // One pass is not enough: ";;;" shrinks to ";;" and only the next round leaves a single
    // separator. The brackets go first because removing them can bring two separators together.
    while (s.contains(QStringLiteral(";;")) || s.contains(QStringLiteral("; ;"))) {
        s.replace(QStringLiteral(";;"), QStringLiteral(";"));
        s.replace(QStringLiteral("; ;"), QStringLiteral(";"));
    }
    SetzeInfoVerweis(s.trimmed(), Info);
}

void TGospelSynopsisWork::HoleInfoVerweisGrafik(TVerweisInfo &Info)
{
    // The first two bytes are skipped before the search, so a marker code among them cannot end
    // the number; the next marker code does.
    QByteArray s = HoleStelleTextart(Info.AufSt, kArtAuszeichnung).mid(2);
    if (const qsizetype p = s.indexOf(char(kCodeAuszeichnung)); p >= 0)
        s.truncate(p);
    Info.tc = azInfo;
    Info.AnzTyp = 5;
    synopsenVerweis(Info, std::max(0, StrToIntTrim(ansiToUnicode(s))));
}

// --- the commentary volumes -----------------------------------------------------------------

uint8_t TNtCommentaryVolumes::BandZuBuch(uint8_t StdB) { return kommentarBandTabelle().Spez(StdB); }

QString TNtCommentaryVolumes::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintrag(kommentarBandNamen(), B);
}

QString TNtCommentaryVolumes::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_BuchNr(St, AbsatzNummer(St, kBandAbsaetze));
}

void TNtCommentaryVolumes::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

void KommentarbandVerweisSaeubern(QString &Text, bool Stichwort)
{
    // The order counts: "LXX." is removed before "LXX", which would otherwise leave its dot
    // behind, and "bzw." becomes a separator so that both alternatives are read. For a keyword,
    // brackets, hyphens and commas turn into spaces instead of vanishing, which keeps the words
    // apart.
    Text.replace(QStringLiteral("f.;"), QStringLiteral("f;"));
    for (const char16_t *weg : {u"vgl.", u"u.a"})
        Text.remove(QString::fromUtf16(weg));
    Text.replace(QStringLiteral("bzw."), QStringLiteral(";"));
    for (const char16_t *weg : {u"LXX.", u"LXX"})
        Text.remove(QString::fromUtf16(weg));
    if (Stichwort)
        for (const char16_t *weg : {u"(", u")", u"-", u", "})
            Text.replace(QString::fromUtf16(weg), QStringLiteral(" "));
}

void TNtCommentaryVolumes::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    // Type 'W' is treated as a keyword and gets the additional replacements.
    if (!Info.Zusatzinfo)
        KommentarbandVerweisSaeubern(Info.FText, Info.VTyp == QLatin1Char('W'));
}

bool TNtCommentaryVolumes::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    const QByteArray s = kleinAnsi(S).trimmed();
    // Paragraph notation is tested before volume and page; a text with "abs" that cannot be read
    // as a paragraph is refused here and not tried as a volume.
    if (s.contains("abs")) {
        const Absatz a = absatzLesen(s, Default.U);
        if (!a.stelle)
            return false;
        St = *a.stelle;
        return true;
    }
    if (!hatBandWort(s))
        return false;
    // Volume and page: "bd 3 s 120" is the paragraph the index names "Bd3S120".
    const QByteArray rest = ohneBandWorte(s);
    qsizetype ende = 0;
    const int band = bandZahl(rest, 0, ende);
    const int seite = band < 0 ? -1 : bandZahl(rest, ende, ende);
    // From here the text counts as a volume reference: the result is true even when a number, the
    // index or a hit is missing, and St then stays at 255.
    St = TStelle::Create(Default.U, 255, 255, 255);
    TKonkordanz *stellen = GetKon(3);
    if (band < 0 || seite < 0 || !stellen)
        return true;
    std::shared_ptr<IErgebnis> treffer = NeuesErgebnisStd();
    stellen->AltAngabe2Liste("Bd" + QByteArray::number(band) + 'S' + QByteArray::number(seite),
                             Default.U, treffer, true);
    if (TOperatorenStellenListe *l = treffer->GetListe(); l && l->Count() > 0)
        St = l->GetAlsBereich(0).Von;
    return true;
}

// Answers a passage that covers exactly one complete book with the whole range of its commentary
// volume. It returns false for several passages, a range across books, a book without a volume or
// a partial passage, and the caller then searches by passage.
bool TNtCommentaryVolumes::ganzesBuch(TOperatorenStellenListe &Bibel, uint8_t U,
                                      TOperatorenStellenListe &SL)
{
    IWerk *referenz = WerkMgr ? WerkMgr->GetReferenz() : nullptr;
    if (!referenz || Bibel.Count() != 1)
        return false;
    const TStellenBereich b = Bibel.GetAlsBereich(0);
    const uint8_t eigen = BandZuBuch(b.Von.B);
    if (b.Von.B != b.Bis.B || eigen == 0)
        return false;
    TStelle a = b.Von, e = b.Bis;
    // The reference work supplies the true first and last chapter and verse of the book, against
    // which the passage is compared below.
    referenz->FirstKapitel(a);
    referenz->FirstVers(a);
    referenz->LastKapitel(e);
    referenz->LastVers(e);
    if (HoleFehler() != 0) {
        // A failure in the reference work only means that completeness cannot be judged, so the
        // error is cleared and the passage search can still run.
        LoescheFehler();
        return false;
    }
    if (a.K != b.Von.K || a.V != b.Von.V || e.K != b.Bis.K || e.V != b.Bis.V)
        return false;
    TStellenBereich band{TStelle::Create(U, 1, 1, 1), TStelle::Create(U, 1, 1, 1)};
    BuecherBereich(*this, eigen, eigen, band);
    if (HoleFehler() != 0)
        return false;
    SL.StelleBereichDazu(band);
    return true;
}

void TNtCommentaryVolumes::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                              TOperatorenStellenListe &SL)
{
    QByteArray s;
    if (AbsatzAngabenLesen(*this, S, s, Default.U, SL))
        return;
    if (hatBandWort(s)) {
        // The end of a page range lies in the volume of its start.
        if (const qsizetype strich = s.indexOf('-'); strich >= 0) {
            qsizetype ende = 0;
            // In "bd 3 s 120-130" the volume is read from the part before the hyphen, giving "bd 3
            // s 120-Bd3,130", so the end names its volume when read by itself.
            const int band = bandZahl(ohneBandWorte(s.left(strich)), 0, ende);
            if (band >= 0)
                s.insert(strich + 1, "Bd" + QByteArray::number(band) + ',');
        }
        // A volume without a page stands for all its pages: "bd 3" becomes "bd 3 S0-bd 3 S999".
        // The comma inserted above keeps ranges out of this step.
        if (!s.contains('s') && !s.contains(','))
            s = s + " S0-" + s + " S999";
        AngabenListe2Liste(s, Default.U, SL);
        return;
    }
    if (!GetKon(3)) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    TOperatorenStellenListe bibel;
    if (!BibelstellenLesen(*this, S, Kv, bibel))
        return;
    // Comes before the search so that a whole book gives one continuous range and not a list of
    // single hits.
    if (ganzesBuch(bibel, Default.U, SL))
        return;
    bibelstellenSuchen(bibel, 6, Default.U, true,
                       u"TNtCommentaryVolumes.AnsiStAngabe2Liste", true, SL);
}

// --- the harmony ---------------------------------------------------------------------------

QString THarmonyWork::HoleBuchbezeichnung(uint8_t B)
{
    // Book 1 and book 59 are the introductions, and the parts are counted from the book after
    // each: book 4 is "AT_Teil_3", book 62 is "NT_Teil_3". AnsiStAngabe2Liste reverses this by
    // adding the part number to 1 or 59, so both must change together.
    if (B == 1)
        return QStringLiteral("AT_Einl");
    if (B >= 2 && B <= 58)
        return QStringLiteral("AT_Teil_") + QString::number(B - 1);
    if (B == 59)
        return QStringLiteral("NT_Einl");
    if (B >= 60 && B <= 99)
        return QStringLiteral("NT_Teil_") + QString::number(B - 59);
    return {};
}

QString THarmonyWork::HoleStelleBezeichnung(const TStelle &St)
{
    const QString buch = HoleBuchbezeichnung(St.B);
    if (HoleFehler() != 0)
        return buch;
    // Chapters are steps of ten: chapter 3, verse 5 gives "/25". The parser in AnsiStAngabe2Liste
    // relies on the same formula.
    return buch + QLatin1Char('/') + QString::number(10 * (St.K - 1) + St.V);
}

void THarmonyWork::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St,
                                        int Len, QString &Stelle)
{
    // Negative lengths are raised to 0 because QString::left returns the whole string for them.
    Stelle = HoleStelleBezeichnung(St).left(std::max(0, Len));
    Titel = ((Lang ? HoleLangname() : HoleKompname()) + QStringLiteral(" - "))
                .left(std::max(0, MaxLen));
}

void THarmonyWork::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    switch (Testament) {
    case tmtAT:
        return BuecherBereich(*this, 1, 59, Bereich);
    case tmtNT:
        return BuecherBereich(*this, 60, 72, Bereich);
    case tmtAp:
    case tmtWo:
        return UndefinierterBereich(Bereich);
    default:
        SetzeFehler(feUngueltigerIndex);
    }
}

void HarmonieVerweisSaeubern(QString &Text)
{
    Text.replace(QChar(char16_t(kCodeKursiv)), QLatin1Char(' '));
    if (const qsizetype p = Text.indexOf(QStringLiteral("\x1fi")); p >= 0)
        Text.remove(p, 2);
    Text.replace(QStringLiteral("- vgl."), QStringLiteral(";"));
    Text.replace(QStringLiteral("und"), QStringLiteral(" + "));
    // Follows the "- vgl." replacement because that can create the double separator: "Mt 5; - vgl.
    // Lk 6" becomes "Mt 5; ; Lk 6" and then "Mt 5; Lk 6".
    Text.replace(QStringLiteral("; ; "), QStringLiteral("; "));
    if (Text.endsWith(QLatin1Char(':')))
        Text.chop(1);
}

void THarmonyWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                 char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        HarmonieVerweisSaeubern(Info.FText);
}

void THarmonyWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                      TOperatorenStellenListe &SL)
{
    // The passage index is required up front, even for part labels that would not use it. Clearing
    // first makes error 2 replace whatever error was standing.
    TKonkordanz *stellen = GetKon(2);
    if (!stellen) {
        LoescheFehler();
        SetzeFehler(2);
        return;
    }
    const QByteArray s = kleinAnsi(S);
    if (s.size() >= 3 && s.mid(1, 2) == "t_") {
        // A part named as labelled: "at_teil_3/25".
        uint8_t b = s.startsWith('a') ? 1 : 59;
        uint8_t k = 1, v = 1;
        if (const qsizetype strich = s.indexOf('/'); strich >= 0) {
            bool ok = false;
            const int n = s.mid(strich + 1).trimmed().toInt(&ok);
            // Splits the number after the slash: 25 gives chapter 3, verse 5, and 20 gives chapter
            // 3, verse 0. The bound keeps the chapter within a byte, so 2549 is the highest
            // number; beyond that, or for unreadable text, chapter 1, verse 1 remains.
            if (ok && n >= 0 && n / 10 + 1 <= 255) {
                k = uint8_t(n / 10 + 1);
                v = uint8_t(n % 10);
            }
        }
        if (s.mid(3, 4) == "teil") {
            bool ok = false;
            const qsizetype strich = s.indexOf('/');
            // The part number starts at position 8, after "at_teil_" or "nt_teil_". If it cannot
            // be read, the introduction's book number remains.
            const int n = s.mid(8, strich < 0 ? -1 : strich - 8).trimmed().toInt(&ok);
            if (ok && n >= 0 && b + n <= 255)
                b = uint8_t(b + n);
        }
        SL.StelleDazu(TStelle::Create(Default.U, b, k, v));
        return;
    }
    if (s.contains("at")) {
        TStellenBereich sb{Default, Default};
        HoleTestament(tmtAT, sb);
        if (HoleFehler() == 0)
            SL.StelleBereichDazu(sb);
        // A testament that could not be resolved adds nothing, and its error is cleared so that
        // the steps below can still run.
        LoescheFehler();
    }
    if (s.contains("nt")) {
        TStellenBereich sb{Default, Default};
        HoleTestament(tmtNT, sb);
        if (HoleFehler() == 0)
            SL.StelleBereichDazu(sb);
        LoescheFehler();
    }
    if (SL.Count() > 0)
        return;
    TOperatorenStellenListe bibel;
    if (!BibelstellenLesen(*this, S, Kv, bibel))
        return;
    if (bibel.Count() > 1) {
        SetzeFehler(72);
        return;
    }
    // The index is searched by label: the start of the passage is written out by the work manager,
    // then spaces and dots are removed, so that "1. Kor 3,5" would become "1Kor3,5". The end of a
    // range plays no part.
    QString label = WerkMgr->HoleStelleBezeichnung(bibel.GetAlsBereich(0).Von);
    label.remove(QLatin1Char(' '));
    label.remove(QLatin1Char('.'));
    if (label.isEmpty()) {
        SetzeFehlerMitText(feUngueltigerIndex, QStringLiteral("THarmonyWork.AnsiStAngabe2Liste"));
        return;
    }
    std::shared_ptr<IErgebnis> treffer = NeuesErgebnisStd();
    stellen->AltAngabe2Liste(unicodeToAnsi(label), Default.U, treffer, true);
    // Replaces the list outright; nothing is lost, since a filled list has already returned above.
    if (TOperatorenStellenListe *l = treffer->GetListe())
        SL = *l;
}

// --- the catalogue -------------------------------------------------------------------------

std::vector<TAdapterKlasse> SynopsenKlassen()
{
    return {
        {werkKlasse<TGospelSynopsisWork>(QStringLiteral("TEvSynopse")), F::BibManBibel},
        {werkKlasse<TNtCommentaryVolumes>(QStringLiteral("TNtKomBd")), F::ExtBibel},
        {werkKlasse<THarmonyWorkA>(QStringLiteral("THarmonieA")), F::EvtBibel},
        {werkKlasse<THarmonyWorkB>(QStringLiteral("THarmonieB")), F::EvtBibel},
    };
}
