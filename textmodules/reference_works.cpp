/*
 * Converts between the stored B, K, V bytes and the units readers see in several reference works:
 * paragraph numbers, lettered blocks and dates. Typed entries go through list helpers into a
 * passage list, and labels are the way back, so both directions must keep the same arithmetic.
 * References found in the text are read by the generic reader and then cleaned by rules that suit
 * each work's wording. The dated work falls back to a Bible passage search when no date was typed.
 */
#include "textmodules/reference_works.h"

#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/lists/search_result.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/works/work_factory.h"
#include "textengine/works/work_manager.h"

namespace {

using F = TAdapterFamilie;

// Error for a Bible reference that could be read but is discussed on no day.
constexpr int32_t kKeineStellen = 64;
// The year before book 1: book bytes 1 to 255 stand for 1992 to 2246.
constexpr int kJahrNull = 1991;

// The kind-4 texts of a passage as one list of references.
QString alsVerweisListe(QString S)
{
    S.replace(QChar(char16_t(kCodeVerweis)), QLatin1Char(';'));
    return S;
}

// Deletes the first occurrence of each text.
void loescheErstes(QString &S, std::initializer_list<const char16_t *> Texte)
{
    for (const char16_t *t : Texte) {
        const QString s = QString::fromUtf16(t);
        const qsizetype p = S.indexOf(s);
        if (p >= 0)
            S.remove(p, s.size());
    }
}

void ersetzeAlle(QString &S,
                 std::initializer_list<std::pair<const char16_t *, const char16_t *>> Paare)
{
    for (const auto &[alt, neu] : Paare)
        S.replace(QString::fromUtf16(alt), QString::fromUtf16(neu));
}

// A decimal number of digits only; -1 otherwise.
int64_t nurZiffern(QByteArrayView S)
{
    // An empty text would otherwise count as 0; at most nine digits keep the result far inside the
    // type's range.
    if (S.isEmpty() || S.size() > 9)
        return -1;
    int64_t n = 0;
    for (char c : S) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

void TEigeneEinheitenWerk::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

// --- the grammar -------------------------------------------------------------------------

QString TParagraphGrammar::HoleStelleBezeichnung(const TStelle &St)
{
    return QString::number(100 * (St.B - 1) + 10 * (St.K - 1) + (St.V - 1));
}

bool TParagraphGrammar::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    // A text that is no number gives -1 and is refused by the same test as 0; 25499 is the last
    // paragraph that fits.
    const int64_t n = nurZiffern(QByteArrayView(S).trimmed());
    // Paragraphs beyond the last book byte name nothing.
    if (n <= 0 || n / 100 + 1 > 255)
        return false;
    // Reverses the label: 135 gives B 2, K 4, V 6, and the label adds 100 + 30 + 5. The bytes
    // count from 1, the digits from 0.
    St = TStelle::Create(Default.U, uint8_t(n / 100 + 1), uint8_t((n % 100) / 10 + 1),
                         uint8_t(n % 10 + 1));
    return true;
}

void TParagraphGrammar::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                           TOperatorenStellenListe &SL)
{
    LoescheFehler();
    AngabenListe2Liste(S, Default.U, SL);
}

QByteArray GrammatikVerweisSaeubern(const QByteArray &S)
{
    // Words turn into separators or vanish while blanks stay: "aus 12 und 15" gives " 12 ; 15".
    QByteArray s = S;
    s.replace(";.", ";");
    s.replace("und", ";");
    for (const char *weg : {"Aus", "aus", "auch"})
        s.replace(weg, "");
    return s;
}

QByteArray TParagraphGrammar::KtgBibSaeubern(const QByteArray &S)
{
    return GrammatikVerweisSaeubern(S);
}

void TParagraphGrammar::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    // The clean-up works on bytes, hence the way through ANSI and back.
    Info.FText = ansiToUnicode(KtgBibSaeubern(unicodeToAnsi(Info.FText)));
    // Tested on the cleaned text; a slash overrides the type the reader gave.
    if (Info.FText.contains(QLatin1Char('/')))
        Info.VTyp = QLatin1Char('S');
}

// --- lettered works ----------------------------------------------------------------------

QString TBuchstabenBlockWerk::HoleBuchbezeichnung(uint8_t B) { return QString(QChar(64 + B)); }

QString TBuchstabenBlockWerk::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_MitBezImText(St);
}

bool TBuchstabenBlockWerk::EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                                  TStellenBereich &SB)
{
    return EinzelAngabe2Bereich(S, Default.U, SB);
}

void TBuchstabenBlockWerk::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                              TOperatorenStellenListe &SL)
{
    // Takes the range variant of the list helper, since a single entry here yields a
    // TStellenBereich and not one TStelle.
    LoescheFehler();
    AngabenListe2ListeSB(S, Default.U, SL);
}

void TPictureTopicWork::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    QString s = alsVerweisListe(ansiToUnicode(HoleStelleTextartClean(Info.AufSt, 8)));
    // One pass only halves a run, so ";;;;" needs two; the loop ends when no pair is left.
    while (s.contains(QStringLiteral(";;")))
        s.replace(QStringLiteral(";;"), QStringLiteral(";"));
    SetzeInfoVerweis(s.trimmed(), Info);
}

QString TSermonDatabase::HoleBuchbezeichnung(uint8_t B)
{
    // Here the letter follows a fixed "B": book 1 is "BA", book 26 "BZ".
    if (B <= 26)
        return QStringLiteral("B") + QChar(64 + B);
    return QStringLiteral("B") + QChar(65 + B / 26) + QChar(64 + B % 26);
}

QString TSermonDatabase::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_BuchZIntToStrKV(St, QStringLiteral(" "));
}

void TSermonDatabase::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    // The text gives way to a label only if the reference is of one of these four kinds, the
    // reader has set no type, and TA is 2 or 17 to 19. Otherwise it stays as read, with its
    // toggles normalised.
    const bool art = Info.tc == azStelle || Info.tc == azVerweis || Info.tc == azInfo
                     || Info.tc == azMaushand;
    const bool ta = TA == 2 || (TA >= 17 && TA <= 19);
    if (!art || !Info.VTyp.isNull() || !ta)
        return;
    // A passage of the database itself is named by its own label.
    QString label = HoleStelleBezeichnung(Info.St);
    const qsizetype eins = label.indexOf(QStringLiteral(",1"));
    if (eins >= 0)
        label.remove(eins, 2);
    Info.FText = label;
    Info.VTyp = QLatin1Char('T');
}

void TSermonDatabase::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    auto daten = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*daten, Info.AufSt);
    QByteArray bz;
    TTextExtractor::ExtraktAuszeichnung(*daten, TAuszeichnung{'B', 'Z'}, bz);
    QString s = ansiToUnicode(bz).trimmed();
    EntferneMarken(s);
    Info.Vn = 1;
    SetzeInfoVerweis(s.trimmed(), Info);
}

// --- the dated study work ----------------------------------------------------------------

QString TDatedStudyWork::HoleBuchbezeichnung(uint8_t B)
{
    return QStringLiteral("%1").arg(kJahrNull + B, 4, 10, QLatin1Char('0'));
}

QString TDatedStudyWork::HoleStelleBezeichnung(const TStelle &St)
{
    // Day, month and year come from V, K and B: B 9, K 3, V 5 gives "05.03.2000".
    return QStringLiteral("%1.%2.%3")
        .arg(St.V, 2, 10, QLatin1Char('0'))
        .arg(St.K, 2, 10, QLatin1Char('0'))
        .arg(kJahrNull + St.B, 4, 10, QLatin1Char('0'));
}

bool TDatedStudyWork::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    const QByteArray s = S.trimmed();
    // Must come before the fixed positions are read; characters after the tenth are ignored.
    if (s.size() < 10)
        return false;
    // A part stays -1 when neither pattern fits and becomes -1 when it holds a non-digit; the
    // range test then refuses the entry.
    int64_t jahr = -1, monat = -1, tag = -1;
    if (s[4] == '/' && s[7] == '/') {
        jahr = nurZiffern(QByteArrayView(s).sliced(0, 4));
        monat = nurZiffern(QByteArrayView(s).sliced(5, 2));
        tag = nurZiffern(QByteArrayView(s).sliced(8, 2));
    } else if (s[2] == '.' && s[5] == '.') {
        tag = nurZiffern(QByteArrayView(s).sliced(0, 2));
        monat = nurZiffern(QByteArrayView(s).sliced(3, 2));
        jahr = nurZiffern(QByteArrayView(s).sliced(6, 4));
    }
    // A year outside the work's 255 years names no day of it.
    if (jahr <= kJahrNull || jahr > kJahrNull + 255 || monat < 0 || tag < 0)
        return false;
    // Two digits are at most 99, so month and day fit their bytes. "2000/03/05" and "05.03.2000"
    // both give B 9, K 3, V 5.
    St = TStelle::Create(Default.U, uint8_t(jahr - kJahrNull), uint8_t(monat), uint8_t(tag));
    return true;
}

void TDatedStudyWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                         TOperatorenStellenListe &SL)
{
    LoescheFehler();
    // The date reading gets a copy, because it takes its text by a changeable reference and the
    // Bible reading below needs the entry as typed.
    QByteArray text = S;
    AngabenListe2Liste(text, Default.U, SL);
    if (SL.Count() > 0)
        return;
    // No day typed: the text is a Bible reference, and the days that
    // discuss its verses are found through the passage index.
    LoescheFehler();
    TOperatorenStellenListe bibel;
    if (!BibelstellenLesen(*this, S, Kv, bibel))
        return;
    const auto suchtext = [this](const QString &label) {
        return unicodeToAnsi(BibelstelleUmkodieren2(label));
    };
    if (!BibelstellenImIndex(*this, bibel, 6, Default.U, suchtext,
                             QStringLiteral("TDatedStudyWork.AnsiStAngabe2Liste"), SL))
        return;
    // A lookup that fails has returned already, so this error means that nothing matched.
    if (SL.Count() == 0)
        SetzeFehler(kKeineStellen);
}

QString StudientageVerweisSaeubern(const QString &S)
{
    QString s = S;
    loescheErstes(s, {u"u.a"});
    // "Mt 5 bzw. Lk 6, dazu Mk 1" becomes "Mt 5 ;Lk 6; Mk 1".
    ersetzeAlle(s,
                {{u"bzw. ", u";"}, {u"und", u";"}, {u"[", u""}, {u"]", u";"}, {u", dazu", u";"}});
    // The empty pair comes last, since it also takes what the first deletion leaves of "(u.a)".
    loescheErstes(s, {u"(Teil 1)", u"(Teil 2)", u"(Überblick)", u"(Wiederholung)", u"(2)", u"()"});
    return s;
}

void TDatedStudyWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    Info.FText = StudientageVerweisSaeubern(Info.FText);
}

// --- the Bible word dictionary -----------------------------------------------------------

namespace {

// The abbreviation under which the dictionary's text cites a third German
// translation, beside "Einh" and "GN".
constexpr char16_t kDritteUebersetzung[] = u"Zürc";

bool klammerWeg(QStringView Inhalt)
{
    // Must be asked before the lower-case test, which would drop it too. So "(vgl. Röm 3)" and
    // "(Röm 3)" stay, while "(siehe oben)" and remarks naming a translation go. An empty pair
    // stays as well.
    if (Inhalt.startsWith(u"vgl"))
        return false;
    if (!Inhalt.isEmpty() && Inhalt.front().isLower())
        return true;
    return Inhalt.startsWith(u"Einh") || Inhalt.startsWith(u"GN")
           || Inhalt.startsWith(QStringView(kDritteUebersetzung));
}

} // namespace

QString WoerterbuchVerweisSaeubern(const QString &S)
{
    QString s = S + QLatin1Char(' ');
    // Remarks in brackets go; brackets around references part them.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar auf = s.at(i);
        if (auf != QLatin1Char('(') && auf != QLatin1Char('['))
            continue;
        const QChar zu = auf == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char(']');
        // The first closing sign of the same shape ends the remark. An opening sign without one is
        // left to the replacement below, which makes it a separator.
        const qsizetype e = s.indexOf(zu, i + 1);
        if (e < 0)
            continue;
        if (klammerWeg(QStringView(s).sliced(i + 1, e - i - 1))) {
            s.remove(i, e - i + 1);
            // The next character has moved to i, and the loop's own step would skip it.
            --i;
        }
    }
    // Must follow the loop, which needs the brackets: "Röm 3 (Gal 2)" ends as "Röm 3 ;Gal 2" once
    // trimmed.
    ersetzeAlle(s, {{u"(", u";"}, {u"[", u";"}, {u")", u" "}, {u"]", u" "}, {u"f.", u"f ."}});
    s = s.trimmed();
    // Of two book names joined by a slash the first remains: "Ps/Hiob 3" becomes "Ps 3".
    loescheErstes(s, {u"*", u"u.ö.", u"usw.", u"/Hes", u"/Hiob", u"/Pred"});
    return s;
}

void TBibleWordDictionary::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    // References of type 'W' stay as read, like additional information; for the others the toggles
    // are not normalised here.
    if (Info.Zusatzinfo || Info.VTyp == QLatin1Char('W'))
        return;
    Info.FText = WoerterbuchVerweisSaeubern(Info.FText);
}

// --- the catalogue -----------------------------------------------------------------------

std::vector<TAdapterKlasse> NachschlageWerkKlassen()
{
    return {
        {werkKlasse<TParagraphGrammar>(QStringLiteral("TGrammatik")), F::ExtBibel},
        {werkKlasse<TPictureTopicWork>(QStringLiteral("TBildthemen")), F::ExtBibel},
        {werkKlasse<TSermonDatabase>(QStringLiteral("TPredigten")), F::ExtBibel},
        {werkKlasse<TSermonDatabase2>(QStringLiteral("TPredigten2")), F::ExtBibel},
        {werkKlasse<TDatedStudyWork>(QStringLiteral("TStudientage")), F::ExtBibel},
        {werkKlasse<TBibleWordDictionary>(QStringLiteral("TBibelwoerter")), F::ExtBibel},
    };
}
