/*
 * Adapts the Unicode modules of an early printed German Bible, its companion volume and later
 * revisions to the common Bible base. Tables map own book numbers to standard ones, and the
 * companion also shifts its Psalm chapters; letters followed by a small e above are folded to
 * ordinary umlauts in search terms and in the early printing's references. Reference text is read
 * first, then normalised and cleaned, and the Bible and its companion link to each other by
 * component name. passEinsStelle keeps chapter state between calls, so its texts must arrive in
 * module order.
 */
#include "textmodules/historical_unicode_editions.h"

#include "textmodules/german_editions_catalogue.h"
#include "textmodules/traditional_order_editions.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/label_rules.h"
#include "textengine/references/passage_labels.h"
#include "textengine/wordindex/word_index_generation_data.h"

#include <algorithm>

namespace {

constexpr char16_t kKleinesE = 0x0364; // combining small e above
// Psalms is book 19 in the standard numbers and in the companion's own, whose table leaves 1 to 67
// unchanged, so the same value serves before and after conversion. In the early printing itself,
// standard book 19 is own book 21.
constexpr uint8_t kPsalmen = 19;

const BuchTabelle &fruehdruckTabelle()
{
    // A row gives the first and last book of a run and the target of the first. The first list
    // leads from own to standard numbers, the second back, and both must stay exact inverses: own
    // 23 lies in {21, 24, 19} and becomes 21, which {19, 22, 21} turns into 23 again. The seven
    // prefaces sit between the books here and take the standard numbers 95 to 101.
    static const BuchTabelle tabelle({{1, 1, 95},
                                      {2, 19, 1},
                                      {20, 20, 96},
                                      {21, 24, 19},
                                      {25, 25, 97},
                                      {26, 29, 23},
                                      {30, 30, 98},
                                      {31, 53, 27},
                                      {54, 54, 99},
                                      {55, 59, 50},
                                      {60, 60, 100},
                                      {61, 73, 55},
                                      {74, 78, 70},
                                      {79, 80, 68},
                                      {81, 81, 75},
                                      {82, 82, 101},
                                      {83, 83, 76}},
                                     {{1, 18, 2},
                                      {19, 22, 21},
                                      {23, 26, 26},
                                      {27, 49, 31},
                                      {50, 54, 55},
                                      {55, 67, 61},
                                      {68, 69, 79},
                                      {70, 74, 74},
                                      {75, 75, 81},
                                      {76, 76, 83},
                                      {95, 95, 1},
                                      {96, 96, 20},
                                      {97, 97, 25},
                                      {98, 98, 30},
                                      {99, 99, 54},
                                      {100, 100, 60},
                                      {101, 101, 82}});
    return tabelle;
}

const BuchTabelle &begleiterTabelle()
{
    // Built like the table above. The two runs after book 67 change places: own 68 to 72 are
    // standard 70 to 74, own 73 and 74 are 68 and 69. The appendix, own book 77, is standard 80.
    static const BuchTabelle tabelle(
        {{1, 67, 1}, {68, 72, 70}, {73, 74, 68}, {75, 76, 75}, {77, 77, 80}},
        {{1, 67, 1}, {68, 69, 73}, {70, 74, 68}, {75, 76, 75}, {80, 80, 77}});
    return tabelle;
}

// The name reported by an actual work takes precedence; a null manager, a result of 0 or a null
// work leads to the catalogue's name instead.
QString hauptKompname(IWerkMgr *Mgr, int32_t BibNr)
{
    if (Mgr)
        if (const uint8_t u = Mgr->SucheUebersAnhandBibNrMitAlternative(BibNr))
            if (IWerk *w = Mgr->Get_Werk(u))
                return w->HoleKompname();
    return KompnameZuBibNr(BibNr);
}

} // namespace

QString UmlauteFalten(const QString &S)
{
    // Most text can be returned at once, without building a new string.
    if (!S.contains(QChar(kKleinesE)))
        return S;
    QString r;
    r.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S.at(i);
        if (i + 1 < S.size() && S.at(i + 1) == QChar(kKleinesE)) {
            // Just a, o and u in lower case have a folded form. After any other letter the 0 lets
            // both letter and mark through unchanged.
            const char16_t u = c == QLatin1Char('a')   ? u'ä'
                               : c == QLatin1Char('o') ? u'ö'
                               : c == QLatin1Char('u') ? u'ü'
                                                       : 0;
            if (u) {
                r += QChar(u);
                // Skips the mark, which is now part of the umlaut: "gu", U+0364, "t" becomes "gü"
                // and "t", one character shorter.
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

void UmlauteFalten(TTextUni &Daten)
{
    const QString alt = Daten.AlsString();
    const QString neu = UmlauteFalten(alt);
    // Every fold removes exactly one character and nothing else is altered, so equal lengths prove
    // that the text did not change and need not be set again.
    if (neu.size() != alt.size())
        Daten.SetzeString(neu);
}

// --- TUnicodeEditionBase ---------------------------------------------------------------------

void TUnicodeEditionBase::Get_vers_buf(TTextAnsi &Daten)
{
    // An ANSI request is served by reading the Unicode verse and converting it, so a derived class
    // needs to supply the Unicode text alone.
    auto uni = std::make_unique<TTextUni>();
    HoleVersPufferU(*uni);
    TextUniNachAnsi(*uni, Daten);
}

// --- TEarlyPrintingBase -----------------------------------------------------------------------

void TEarlyPrintingBase::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R,
                                        int A, char16_t TA)
{
    HoleVerweisText2U(Daten, Info, P, R, A, TA);
    Info.FText = UmlauteFalten(Info.FText);
}

QString TEarlyPrintingBase::BegriffSaeubern(const QString &S)
{
    return UmlauteFalten(TUnicodeEditionBase::BegriffSaeubern(S));
}

QChar TEarlyPrintingBase::BawUpBuchst(QChar C)
{
    // The mark belongs to its word but is not indexed.
    if (C.unicode() == kKleinesE)
        return QChar(char16_t(1));
    // Other characters are cut to their low byte before the base sees them. The mark has to be
    // caught earlier: U+0364 would be cut to 0x64, the letter d, and end up in the index.
    return TUnicodeEditionBase::BawUpBuchst(QChar(char16_t(C.unicode() & 0xFF)));
}

// Works out the passage of the next text from the previous one, which St still holds, and from the
// headings and numbers in Daten. In all three parts of St 255 means "not set", which is why
// counting stops at 254. The flags and EingefuegteKapitel outlive the call and are cleared by a
// book heading, not by a new chapter.
void TEarlyPrintingBase::passEinsStelle(TStelle &St, const TTextAnsi &Daten, bool Begleiter)
{
    auto protokoll = [&](const QString &Meldung) {
        if (GlobalLog)
            GlobalLog(QStringLiteral("%1 (b,k,v): (%2, %3, %4)")
                          .arg(Meldung)
                          .arg(St.B)
                          .arg(St.K)
                          .arg(St.V));
    };
    // Counts the added chapter in EingefuegteKapitel too, so that printed chapter numbers later in
    // the book move up with it.
    auto neuesKapitel = [&](const QString &Meldung) {
        St.K = uint8_t(std::min(St.K + 1, 254));
        St.V = 1;
        EingefuegteKapitel = uint8_t(std::min(EingefuegteKapitel + 1, 255));
        protokoll(Meldung);
    };
    if (St.B == 255)
        St.B = 0;
    if (St.K == 255)
        St.K = 1;
    if (St.V == 255)
        St.V = 1;
    const QString ueberschrift = Daten.HoleAttributText(7).trimmed();
    if (!ueberschrift.isEmpty()) {
        if (GlobalLog)
            GlobalLog(QStringLiteral("Buch:") + ueberschrift);
        St.B = uint8_t(std::min(St.B + 1, 254));
        St.K = 1;
        // Verse 0 lets a first text without a verse number be counted as verse 1 where counting
        // applies.
        St.V = 0;
        SternVerse = KapitelNull = KapitelGegeben = KapitelErzwungen = false;
        EingefuegteKapitel = 0;
    }
    KapitelGegeben = false;
    const QString marken = Daten.HoleAttributText(15);
    if (!Begleiter && marken.contains(QStringLiteral("¥V")))
        SternVerse = true;
    if (Begleiter && marken.contains(QStringLiteral("¥K"))) {
        // EingefuegteKapitel may stay as it is, because KapitelErzwungen makes the printed chapter
        // numbers irrelevant up to the next book heading.
        St.K = uint8_t(std::min(St.K + 1, 254));
        KapitelGegeben = KapitelErzwungen = true;
        protokoll(QStringLiteral("Kapitel eingefügt wegen ¥K"));
    }
    if (!KapitelGegeben) {
        QString kapitel = ansiToUnicode(Daten.HoleWertNachKennung(QByteArray("K"))).trimmed();
        if (kapitel.isEmpty())
            kapitel = Daten.HoleAttributText(8).trimmed();
        if (!kapitel.isEmpty()) {
            KapitelNull = kapitel == QLatin1String("0");
            // Once a chapter was forced, each printed number just means "one further". Otherwise
            // the number counts, plus the chapters added so far: with two added, a printed 5
            // becomes 7.
            if (KapitelErzwungen) {
                St.K = uint8_t(std::min(St.K + 1, 254));
                EingefuegteKapitel = uint8_t(std::min(EingefuegteKapitel + 1, 255));
                KapitelGegeben = false;
            } else {
                St.K = uint8_t(std::clamp(int(StrToIntTrim(kapitel)) + EingefuegteKapitel, 0, 254));
            }
            if (KapitelNull)
                protokoll(QStringLiteral("Kapitel 0 bei"));
        }
    }
    const QString vers = Daten.HoleAttributNummer(9).trimmed();
    if (!vers.isEmpty()) {
        if (KapitelNull && StrToIntTrim(vers) == 1)
            protokoll(QStringLiteral("Vers obwohl KapitelSpezialbehandlung0Kam"));
        St.V = uint8_t(std::clamp(int(StrToIntTrim(vers)), 0, 254));
        return;
    }
    // Texts without a verse number are counted in the companion's appendix, the one book above 76,
    // and in the early printing after a printed chapter 0. Elsewhere they keep the verse of the
    // text before.
    const bool zaehlen = Begleiter ? St.B > 76 : KapitelNull;
    if (!zaehlen)
        return;
    St.V = uint8_t(std::min(St.V + 1, 254));
    // Counted verses are grouped in tens: after verse 10 of chapter 3 comes verse 1 of chapter 4.
    // In the early printing this also needs a ¥V mark since the last book heading.
    if (St.V > 10 && (Begleiter || SternVerse))
        neuesKapitel(QStringLiteral("Kapitel eingefügt"));
}

// --- TEarlyPrintingBible ------------------------------------------------------------------------

uint8_t TEarlyPrintingBible::BuchnrStd(uint8_t MyB) const { return fruehdruckTabelle().Std(MyB); }

uint8_t TEarlyPrintingBible::BuchnrSpez(uint8_t StdB) const
{
    return StdB <= 101 ? fruehdruckTabelle().Spez(StdB) : 0;
}

QString TEarlyPrintingBible::HoleBuchbezeichnung(uint8_t B)
{
    // These are the own numbers of the seven prefaces in fruehdruckTabelle. All names begin with
    // "Vorrede", the word AnsiStAngabe2Liste looks for, so a renamed preface has to keep it.
    switch (B) {
    case 1:
        return QStringLiteral("VorredeAT");
    case 20:
        return QStringLiteral("VorredePs");
    case 25:
        return QStringLiteral("VorredePropheten");
    case 30:
        return QStringLiteral("VorredeDan");
    case 54:
        return QStringLiteral("VorredeNT");
    case 60:
        return QStringLiteral("VorredeRöm");
    case 82:
        return QStringLiteral("VorredeOffb");
    default:
        return TEarlyPrintingBase::HoleBuchbezeichnung(B);
    }
}

void TEarlyPrintingBible::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                             TOperatorenStellenListe &SL)
{
    // One preface name anywhere sends the whole list down the special path, ordinary passages
    // included. There only the work number of Default is used; its book, chapter and verse are not
    // passed on.
    if (!S.contains("Vorrede")) {
        TEarlyPrintingBase::AnsiStAngabe2Liste(S, Default, Kv, SL);
        return;
    }
    LoescheFehler();
    AngabenListe2ListeSB(S, Default.U, SL);
}

bool TEarlyPrintingBible::EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                                 TStellenBereich &SB)
{
    return EinzelAngabe2Bereich(S, Default.U, SB);
}

void TEarlyPrintingBible::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char16_t TA)
{
    TEarlyPrintingBase::HoleVerweisAcU(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        VerweisToggleNormieren(Info);
}

void TEarlyPrintingBible::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    const uint8_t u = WerkMgr
                          ? WerkMgr->SucheUebersAnhandBibNrMitAlternative(kBibNrFruehdruckBegleiter)
                          : 0;
    Info.tc = azInfo;
    Info.VTyp = QLatin1Char('S');
    Info.AnzTyp = 5;
    // Only the work is set, with 255 for book, chapter and verse; the passage itself travels in
    // the text, as "//", component name, "/" and the label of Info.AufSt. Without a manager or a
    // matching work u is 0, yet the text still names the companion through the catalogue.
    Info.St = TStelle::Create(u, 255, 255, 255);
    Info.FText = QStringLiteral("//") + hauptKompname(WerkMgr, kBibNrFruehdruckBegleiter)
                 + QLatin1Char('/') + HoleStelleBezeichnungU(Info.AufSt);
}

// --- TEarlyPrintingCompanion ----------------------------------------------------------------------

uint8_t TEarlyPrintingCompanion::BuchnrStd(uint8_t MyB) const
{
    return begleiterTabelle().Std(MyB);
}

uint8_t TEarlyPrintingCompanion::BuchnrSpez(uint8_t StdB) const
{
    return StdB <= 82 ? begleiterTabelle().Spez(StdB) : 0;
}

// Psalm 119 stands in chapters 119 to 127 of twenty verses each (the verses
// keep their numbers), every later Psalm eight chapters further on.
void TEarlyPrintingCompanion::StelleStandard(TStelle &St) const
{
    // The book is noted before the base converts St, since the Psalm test is meant for the
    // companion's own number.
    const uint8_t b = St.B;
    TEarlyPrintingBase::StelleStandard(St);
    if (b != kPsalmen || St.K == 255)
        return;
    if (St.K >= 119 && St.K <= 127)
        St.K = 119;
    else if (St.K >= 128)
        St.K = uint8_t(St.K - 8);
}

void TEarlyPrintingCompanion::StelleSpeziell(TStelle &St) const
{
    TEarlyPrintingBase::StelleSpeziell(St);
    if (St.B != kPsalmen || St.K == 255)
        return;
    // Verses 1 to 19 stay in 119, verse 20 opens 120, verse 45 lies in 121 and verse 176 in 127.
    // Without a verse the chapter stays 119, the first part.
    if (St.K == 119 && St.V != 255)
        St.K = uint8_t(119 + St.V / 20);
    else if (St.K >= 120)
        St.K = St.K + 8 <= 253 ? uint8_t(St.K + 8) : 254;
}

QString TEarlyPrintingCompanion::HoleBuchbezeichnung(uint8_t B)
{
    if (B == 77)
        return QStringLiteral("Anhang");
    return TEarlyPrintingBase::HoleBuchbezeichnung(B);
}

QString TEarlyPrintingCompanion::HoleKapitelbezeichnung(const TStelle &St)
{
    // Readers see the usual Psalm number: all nine parts are labelled 119, and chapter 130 is
    // labelled 122.
    if (St.B == kPsalmen && St.K >= 119 && St.K <= 127)
        return QStringLiteral("119");
    if (St.B == kPsalmen && St.K >= 128 && St.K != 255)
        return QString::number(St.K - 8);
    return TEarlyPrintingBase::HoleKapitelbezeichnung(St);
}

// Makes the same shift as StelleSpeziell but without converting the book. St must still hold the
// usual Psalm number, as a second pass would shift again: 120 becomes 128, then 136.
void TEarlyPrintingCompanion::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    if (St.B != kPsalmen || St.K == 255)
        return;
    if (St.K == 119) {
        // A whole Psalm 119 starts in its first part.
        if (St.V != 255)
            St.K = uint8_t(119 + St.V / 20);
    } else if (St.K >= 120) {
        St.K = St.K + 8 <= 253 ? uint8_t(St.K + 8) : 254;
    } else if (St.K == 0) {
        St.K = 8;
    }
}

void TEarlyPrintingCompanion::HoleNaechstesWortU(const TTextUni &Daten, int &Pos, QString &Wort)
{
    // For this type the keyword reader replaces the word reader; it delivers bytes, which are
    // converted back to Unicode for the caller.
    if (!BawData || BawData->Kon.ATyp != 3) {
        TEarlyPrintingBase::HoleNaechstesWortU(Daten, Pos, Wort);
        return;
    }
    QByteArray w;
    HoleNaechstesStichwortU(Daten, Pos, w);
    Wort = ansiToUnicode(w);
}

void BegleiterVerweisSaeubern(QString &Text)
{
    // Turns the printed ways of joining passages into the list sign: "3. u. 5" becomes "3; 5", and
    // "4.,6" becomes "4;6". The long dash of a range becomes a hyphen.
    Text = StrReplaceAll(Text, QStringLiteral(". u."), QStringLiteral(";"));
    Text = StrReplaceAll(Text, QStringLiteral(".,"), QStringLiteral(";"));
    Text.replace(QChar(0x2014), QLatin1Char('-'));
}

void TEarlyPrintingCompanion::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P,
                                             int R, int A, char16_t TA)
{
    if (Info.Zusatzinfo)
        return;
    // For type 5 nothing is read, so the text already in Info is what gets normalised and cleaned
    // below.
    if (TA != 5)
        TEarlyPrintingBase::HoleVerweisAcU(Daten, Info, P, R, A, TA);
    VerweisToggleNormieren(Info);
    BegleiterVerweisSaeubern(Info.FText);
    // Tested last, because reading may fill in a description or a type. A plain reference is then
    // pointed at the early printed Bible instead of the companion, and the prefix goes on after
    // the cleaning so that this cannot alter it.
    if (TA == 4 && !Info.FText.isEmpty() && Info.Beschreibung.isEmpty() && Info.VTyp.isNull())
        Info.FText = QStringLiteral("//") + hauptKompname(WerkMgr, kBibNrFruehdruck)
                     + QLatin1Char('/') + Info.FText;
}

// --- the revisions ---------------------------------------------------------------------------------

uint8_t TRevisionBase::BuchnrStd(uint8_t MyB) const { return TraditionelleBuchTabelle().Std(MyB); }

uint8_t TRevisionBase::BuchnrSpez(uint8_t StdB) const
{
    return TraditionelleBuchTabelle().Spez(StdB);
}

void RevisionVerweisSaeubern(QString &Text, bool MitBuchstabe)
{
    // The double signs must go first; removing "†)" from "††)" would leave a stray "†" behind.
    for (const char16_t *weg : {u"††)", u"†)", u"**)", u"*)"})
        DeleteAllSubStr(Text, weg);
    Text = StrReplaceAll(Text, QStringLiteral("K."), QStringLiteral("Kap"));
    // The letter is removed by a helper that works on a TVerweisInfo, hence the temporary one.
    // Everything up to the first colon is then dropped as lead-in; later colons stay.
    if (MitBuchstabe) {
        TVerweisInfo info;
        info.FText = Text;
        InfoTextEntferneVerweisbuchstabe(info);
        Text = info.FText;
        const qsizetype p = Text.indexOf(QLatin1Char(':'));
        if (p >= 0)
            Text = Text.mid(p + 1);
        Text = KlammernEntfernen(Text);
    }
    // Trimming comes before the full stops, as a blank at the end would hide them from the loop.
    Text = Text.trimmed();
    while (Text.endsWith(QLatin1Char('.')))
        Text.chop(1);
}

void TRevisionBible::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char16_t TA)
{
    HoleVerweisText2U(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    // Types 3 and 5 keep their letter, lead-in and brackets; they lose just the note signs and the
    // outer blanks and full stops.
    RevisionVerweisSaeubern(Info.FText, TA != 3 && TA != 5);
}

void TRevisionNtBase::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                                     char16_t TA)
{
    HoleVerweisText2U(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    // Here the letter goes before the normalising, and the note signs and lead-in that
    // TRevisionBible strips are left in the text.
    if (TA != 3 && TA != 5)
        InfoTextEntferneVerweisbuchstabe(Info);
    VerweisToggleNormieren(Info);
}
