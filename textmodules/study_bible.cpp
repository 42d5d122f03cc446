/*
 * Adapts a family of study works: two Bible editions, a lexicon and a topic register. The Bible
 * classes translate between own and standard book numbers and, once a reference is read, rewrite
 * its type, target and text. The lexicon and the register clean reference texts through
 * VerweisSaeubernU before the base class sees them, and the lexicon also adds captions to
 * pictures. Reading comes first in each HoleVerweisAc, since the later steps change the
 * TVerweisInfo it filled.
 */
#include "textmodules/study_bible.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/references/verse_text_rules.h"

namespace {

// In these masks code n is bit n-1: code 15 is 1 << 14 = 16384, code 4 is 1 << 3 = 8, and codes 4
// and 20 together are 524288 + 8 = 524296.
constexpr uint32_t kStudienTextartMarkup = 16384; // code 15
constexpr uint32_t kStudienTextartCode4 = 8;
constexpr uint32_t kStudienTextartBeschriftung = 524296; // codes 4 and 20

// Own books of the full Bible: their standard numbers (introductions above 101).
constexpr uint8_t kStudienbibelStd[72] = {
    102, 1,  2,  3,  4,  5,  6,   7,  8,  9,  10, 11, 12,  13, 14, 15, 16, 17,
    103, 18, 19, 20, 21, 22, 104, 23, 24, 25, 26, 27, 28,  29, 30, 31, 32, 33,
    34,  35, 36, 37, 38, 39, 105, 50, 51, 52, 53, 54, 106, 55, 56, 57, 58, 59,
    60,  61, 62, 63, 64, 65, 66,  67, 68, 69, 70, 71, 72,  73, 74, 75, 76, 80,
};

// The letters that name the books of the lexicon and of the register.
const QString kStudienLexikonBuchstaben = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWYZ");
// The position in the string is the book number, so a letter must not be added or dropped on its
// own. The lexicon lacks X, the register lacks Q, X and Y: book 17 is Q in the lexicon but R in
// the register.
const QString kStudienRegisterBuchstaben = QStringLiteral("ABCDEFGHIJKLMNOPRSTUVWZ");

QString studienBuchstabe(const QString &Buchstaben, uint8_t B)
{
    // Book numbers count from 1; 0 or a number past the last letter gives an empty string.
    return B >= 1 && B <= Buchstaben.size() ? QString(Buchstaben[B - 1]) : QString();
}

} // namespace

// --- the two Bible editions ---------------------------------------------------------------

void TStudyBibleBase::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    HoleVerweisText2b(Daten, Info, P, R, A, TA);
    VerweisAuswerten(Info);
}

// Works through the cases in order, and the first two end the method: a link into a companion
// module, then a keyword of the verse. What remains is an ordinary reference, whose text is
// normalised and whose book names are changed.
void TStudyBibleBase::VerweisAuswerten(TVerweisInfo &Info)
{
    if (Info.VTyp == QChar(0x00A5)) {
        // A link into a companion module: the lexicon holds the explanations.
        Info.VTyp = QLatin1Char('Z');
        // Only the own book given by lexikonBuch(), 29 unless overridden, leads to the lexicon
        // 363; any other book leads to 362.
        Info.BibNr = Info.St.B == lexikonBuch() ? kBibNrStudienLexikon : kBibNrStudienNtPsalmen;
        return;
    }
    // A keyword counts only as a whole entry between a colon and the code, so "Bund" does not
    // match ":Bundes". The code appended to the verse text lets the last entry match as well.
    // FText must still be as read here, hence the test before the normalising below.
    if (Info.VTyp == QLatin1Char('W')
        && (ansiToUnicode(HoleStelleTextart(Info.AufSt, kStudienTextartMarkup))
            + QChar(kCodeAuszeichnung))
               .contains(QLatin1Char(':') + Info.FText + QChar(kCodeAuszeichnung))) {
        // A keyword of the verse itself.
        Info.VTyp = QLatin1Char('S');
        Info.AnzTyp = 6;
        Info.FText = HoleStelleBezeichnung(Info.AufSt);
        return;
    }
    VerweisToggleNormieren(Info);
    Info.FText = StrReplaceAllNoCase(Info.FText, QStringLiteral("Weisheit Salomos"),
                                     QStringLiteral("Weisheit"));
    Info.FText = StrReplaceAllNoCase(Info.FText, QStringLiteral("Sprichwörter"),
                                     QStringLiteral("Sprüche"));
    // Only the full Bible switches this on; there "Kapitel 3" becomes "Kap 3".
    if (kapitelKuerzen())
        Info.FText = StrReplaceAllNoCase(Info.FText, QStringLiteral("Kapitel"),
                                         QStringLiteral("Kap"));
}

// Own book 1 is the Psalms, 2 to 28 map to 50 to 76 by adding 48, and 29 is 77. Zero means no such
// book. BuchnrSpez must stay the exact inverse.
uint8_t TStudyNtPsalms::BuchnrStd(uint8_t MyB) const
{
    if (MyB == 1)
        return 19;
    if (MyB >= 2 && MyB <= 28)
        return uint8_t(MyB + 48);
    return MyB == 29 ? 77 : 0;
}

uint8_t TStudyNtPsalms::BuchnrSpez(uint8_t StdB) const
{
    if (StdB == 19)
        return 1;
    if (StdB >= 50 && StdB <= 76)
        return uint8_t(StdB - 48);
    return StdB == 77 ? 29 : 0;
}

// Own book 1 gives 102, the first introduction, and own book 2 gives 1. Numbers outside 1 to 72
// give 0.
uint8_t TStudyBible::BuchnrStd(uint8_t MyB) const
{
    return MyB >= 1 && MyB <= 72 ? kStudienbibelStd[MyB - 1] : 0;
}

uint8_t TStudyBible::BuchnrSpez(uint8_t StdB) const
{
    if (StdB == 0 || StdB > 106)
        return 0;
    // The table is not sorted throughout, because the introductions stand between the books, so it
    // is searched from the start: 104 is found at index 24 and gives own book 25. Standard numbers
    // absent from it, such as 40, give 0.
    for (int b = 0; b < 72; ++b)
        if (kStudienbibelStd[b] == StdB)
            return uint8_t(b + 1);
    return 0;
}

// The five cases are the own books that the table maps to 102 to 106. Their names must keep the
// part "Einl", by which AnsiStAngabe2Liste recognises them.
QString TStudyBible::HoleBuchbezeichnung(uint8_t B)
{
    switch (B) {
    case 1:
        return QStringLiteral("EinlGesch");
    case 19:
        return QStringLiteral("EinlPoet");
    case 25:
        return QStringLiteral("EinlProh");
    case 43:
        return QStringLiteral("EinlEvang");
    case 49:
        return QStringLiteral("EinlBriefe");
    default:
        return TStudyBibleBase::HoleBuchbezeichnung(B);
    }
}

void TStudyBible::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                     TOperatorenStellenListe &SL)
{
    // One introduction anywhere in the text sends the whole list down the second path. The test is
    // case-sensitive.
    if (!S.contains("Einl")) {
        TStudyBibleBase::AnsiStAngabe2Liste(S, Default, Kv, SL);
        return;
    }
    AngabenListe2ListeSB(S, Default.U, SL);
}

bool TStudyBible::EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default, TStellenBereich &SB)
{
    // An introduction named without a chapter means its chapter 1.
    if (!S.contains(',')) {
        // "EinlGesch 5" becomes "EinlGesch 1,5". Text without a blank, or with a comma already,
        // stays as it is.
        const qsizetype blank = S.indexOf(' ');
        if (blank >= 0)
            S.insert(blank + 1, "1,");
    }
    return EinzelAngabe2Bereich(S, Default.U, SB);
}

// --- the lexicon and the register -----------------------------------------------------------

QString TStudyLexiconBase::VerweisSaeubernU(const QString &S)
{
    QString t = TrimL(S);
    // This has to come before the names are removed, so that "Ezechiël/" is caught by the
    // "Ezechiel/" entry below.
    t.replace(QChar(0x00EB), QLatin1Char('e'));
    // Double names lose one half: "1 Mose/Genesis" and "Genesis/1 Mose" both become "1 Mose".
    for (const char *weg :
         {"/Genesis", "/Exodus", "/Levitikus", "/Numeri", "/Deuteronomium", "Genesis/", "Exodus/",
          "Levitikus/", "Numeri/", "Deuteronomium/", "Ezechiel/", "Kohelet/"})
        t.remove(QString::fromLatin1(weg));
    t.replace(QStringLiteral("Jesus Sirach"), QStringLiteral("Sirach"));
    t.replace(QStringLiteral("Ester (griechisch)"), QStringLiteral("EstG"));
    // Joining the words gives a one-word book name. The capital B also protects it from
    // TStudyLexicon::VerweisSaeubern, which removes only the lower-case "brief".
    t.replace(QStringLiteral("Brief Jeremias"), QStringLiteral("BriefJeremias"));
    t.replace(QStringLiteral("Gebet Manasses"), QStringLiteral("GebetManasses"));
    t.replace(QStringLiteral("Zusätze zu Daniel"), QStringLiteral("ZusätzeDaniel"));
    return t;
}

QString TStudyLexicon::HoleBuchLangname(uint8_t B)
{
    return studienBuchstabe(kStudienLexikonBuchstaben, B);
}

bool TStudyLexicon::EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                           TStellenBereich &SB)
{
    return NummerAngabe2Bereich(S, Default.U, SB, 10);
}

bool TStudyLexicon::IstTvzDateiBig(const QString &Datei, bool isNebenfenster)
{
    // Only the videos lie in the large archive.
    return Datei.toLower().endsWith(QStringLiteral(".mpg"));
}

QByteArray TStudyLexicon::BigTvzInfo(TBigTvzInfo bmi)
{
    // An abbreviation "X" gives the file "X__Ov.tav"; the path puts it below KompText in a folder
    // named after the component.
    const QByteArray datei = unicodeToAnsi(HoleTextkuerzel()) + "__Ov.tav";
    switch (bmi) {
    case bmiPfad:
        return "KompText/" + unicodeToAnsi(HoleKompname()) + '/' + datei;
    case bmiDatei:
        return datei;
    case bmiText:
        return unicodeToAnsi(HoleLangname());
    }
    return {};
}

void TStudyLexicon::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                  char TA)
{
    HoleVerweisText2b(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        VerweisAuswerten(Info);
}

void TStudyLexicon::VerweisAuswerten(TVerweisInfo &Info)
{
    VerweisToggleNormieren(Info);
    // The text of type W references is left uncleaned, as the book name replacements would alter
    // it.
    if (Info.VTyp != QLatin1Char('W'))
        VerweisSaeubern(Info.FText);
    if (Info.VTyp != QLatin1Char('D'))
        return;
    // A picture gets its caption: the text before the code-4 span that names it.
    const QString text = ansiToUnicode(HoleStelleTextart(Info.AufSt, kStudienTextartBeschriftung));
    const qsizetype p = text.indexOf(QChar(kCodeVerweis) + Info.Beschreibung + QChar(kCodeVerweis));
    if (p >= 0) {
        QString vorher = text.left(p);
        // Only the text after the last code 20 before the span is the caption; without a code 20
        // all the preceding text is used. Code 20, "Tempel" and then the span "Bild" make the
        // description "Bild (Tempel)".
        const qsizetype code20 = vorher.lastIndexOf(QChar(20));
        if (code20 >= 0)
            vorher = vorher.mid(code20 + 1);
        const QString titel = TrimL(EntferneCodes30und31(vorher));
        if (!titel.isEmpty())
            Info.Beschreibung += QStringLiteral(" (") + titel + QLatin1Char(')');
    }
    // Reached only for pictures: the lookup of the caption is optional, so an error it may have
    // set must not outlive it.
    LoescheFehler();
}

bool TStudyLexicon::VerweisSaeubern(QString &S)
{
    S = VerweisSaeubernU(S);
    const bool r = TStudyLexiconBase::VerweisSaeubern(S);
    // Runs after the shared cleaning: "Römerbrief" is cut to "Römer", and "und" becomes a
    // separator between passages. The return value is that of the base class and does not reflect
    // these replacements.
    S.remove(QStringLiteral("brief"));
    S.replace(QStringLiteral("und"), QStringLiteral("; "));
    return r;
}

QByteArray TStudyLexicon::KtgBibSaeubern(const QByteArray &S)
{
    QString s = VerweisSaeubernU(ansiToUnicode(S));
    // Unlike the register, the lexicon also runs VerweisSaeubern here, so the "brief" and "und"
    // replacements apply to this text too.
    VerweisSaeubern(s);
    return VerweistextSaeubern(unicodeToAnsi(s));
}

QString TStudyTopicRegister::HoleBuchLangname(uint8_t B)
{
    return studienBuchstabe(kStudienRegisterBuchstaben, B);
}

// Moves St to the place of the next paragraph while the index is built. 255 marks a part not yet
// set. A heading, attribute 7, takes verse 1 of the new book; each further paragraph adds a verse,
// and after verse 9 comes verse 1 of the next chapter, so 1,1,9 is followed by 1,2,1.
void TStudyTopicRegister::BAXp1Stelle(TPassDatei &F, TStelle &St, TGenBaxData &Daten)
{
    if (St.B == 255)
        St.B = 0;
    if (St.K == 255)
        St.K = 1;
    if (St.V == 255)
        St.V = 0;
    QByteArray kopf;
    Daten.Puffer.HoleAttributTextShort(kopf, 255, 7);
    if (!kopf.isEmpty()) {
        // A heading opens the next book.
        GlobalLog(QStringLiteral("Buch:") + ansiToUnicode(kopf));
        St.B = uint8_t(St.B + 1);
        St.K = 1;
        St.V = 1;
        return;
    }
    St.V = uint8_t(St.V + 1);
    if (St.V > 9) {
        St.V = 1;
        St.K = uint8_t(St.K + 1);
    }
}

void TStudyTopicRegister::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                        int A, char TA)
{
    HoleVerweisText2b(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    if (Info.VTyp != QLatin1Char('W'))
        VerweisSaeubern(Info.FText);
}

bool TStudyTopicRegister::VerweisSaeubern(QString &S)
{
    S = VerweisSaeubernU(S);
    return TStudyLexiconBase::VerweisSaeubern(S);
}

void TStudyTopicRegister::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    QByteArray t = HoleStelleTextartClean(Info.AufSt, kStudienTextartCode4);
    t.replace(char(kCodeVerweis), ';');
    // Neighbouring spans leave two separators side by side: ";Gen 1;;Ex 2;" is reduced to ";Gen
    // 1;Ex 2;".
    ReplaceAllStrA(t, ";;", ";");
    SetzeInfoVerweis(ansiToUnicode(TrimS(t)), Info);
}

QByteArray TStudyTopicRegister::KtgBibSaeubern(const QByteArray &S)
{
    return VerweistextSaeubern(unicodeToAnsi(VerweisSaeubernU(ansiToUnicode(S))));
}

QString TStudyTopicRegister::VerweisSaeubernU(const QString &S)
{
    // The bullet is removed here, in the override, so that VerweisSaeubern and KtgBibSaeubern both
    // get it.
    QString t = TStudyLexiconBase::VerweisSaeubernU(S);
    t.remove(QChar(0x2022));
    return t;
}
