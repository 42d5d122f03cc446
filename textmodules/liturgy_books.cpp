/*
 * Turns typed numbers into passages of a liturgy book, titles its entries, and reads the
 * references in their text as Bible, song or entry references. For a title, the entry's number is
 * read from its text and its range decides between a fixed heading and one taken from the text.
 * Reference reading sets a type and a cleaned text in TVerweisInfo; the derived classes replace
 * this reading or the title ranges, each with its own treatment of brackets. Typed input reports
 * failure through the stored error code, which is cleared before a list is read.
 */
#include "textmodules/liturgy_books.h"

#include "core/code_pages.h"
#include "core/int_parse.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/works/work_factory.h"

#include <memory>

namespace {

// Control codes in the entry text. Codes 15 and 29 both introduce a section key and end a section
// title; code 29 also ends a reference, and code 21 precedes the passage read under TA 1.
constexpr char kCode15 = 15;
constexpr char kCode21 = 21;
constexpr char kCode29 = 29;
const QChar kTypLied(135);

// True for an empty text as well, so the caller has to test for that itself.
bool nurZiffernUndStriche(const QByteArray &S)
{
    for (char c : S)
        if (!(c == '-' || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Capitals of the ANSI text, with the bytes of Ä, Ö and Ü. The casts are needed because char may
// be signed, and a negative value would never equal 0xC4.
bool istGross(char c)
{
    return (c >= 'A' && c <= 'Z') || uint8_t(c) == 0xC4 || uint8_t(c) == 0xD6 || uint8_t(c) == 0xDC;
}

// "(" after "," becomes a blank, other brackets become Klammer.
QByteArray klammernLesen(const QByteArray &S, char Klammer)
{
    // With '.' as Klammer, "3,(4)5" becomes "3, 4.5": the bracket after the comma must not become
    // a second separator.
    QByteArray r;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char c = S[i];
        if (c == '(' && i > 0 && S[i - 1] == ',')
            r += ' ';
        else if (c == '(' || c == ')')
            r += Klammer;
        else
            r += c;
    }
    return r;
}

int zahlOderNull(const QByteArray &S) { return StrToIntTrimA(S); }

} // namespace

// All three parts are stored one higher than they are shown: book 13, chapter 35, verse 3 gives
// "#1234-2". Verse 1 stands for the entry itself and adds no sub-number.
QString TLiturgyBook::HoleStelleBezeichnung(const TStelle &St)
{
    QString s = QLatin1Char('#') + QString::number((int(St.B) - 1) * 100 + (int(St.K) - 1));
    if (St.V >= 2)
        s += QLatin1Char('-') + QString::number(int(St.V) - 1);
    return s;
}

// Accepts digits and hyphens with one optional leading "#"; anything else sets error 52 with the
// text as typed. The result depends on the stored error code, so an error left from an earlier
// call would also make it false.
bool TLiturgyBook::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    QByteArray s = S.trimmed();
    if (s.startsWith('#'))
        s.remove(0, 1);
    if (!nurZiffernUndStriche(s) || s.isEmpty()) {
        SetzeFehlerMitText(52, ansiToUnicode(S));
        return false;
    }
    // All fields start undefined, so nothing of an earlier passage stays in St; the work U is then
    // taken from Default, since the number does not name one.
    St = kStelleUndefiniert;
    StelleAusNummerntext(QString::fromLatin1(s), St);
    St.U = Default.U;
    return HoleFehler() == 0;
}

void TLiturgyBook::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                      TOperatorenStellenListe &SL)
{
    // EinzelStAngabe2Liste judges success by the stored error, so an old one must not carry over
    // into this list.
    LoescheFehler();
    AngabenListe2Liste(S, Default.U, SL);
}

// Looks for the first "#" behind code 15 that directly follows code 29 or "!"; other "#" signs are
// passed over. Without code 15 or such a "#" the result is empty.
QByteArray TLiturgyBook::EintragsNummer(const TStelle &St)
{
    auto daten = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*daten, St);
    daten->FilterAttribute(1u << 14, true);
    const QByteArray t = daten->Text().toByteArray();
    qsizetype i = t.indexOf(kCode15);
    if (i < 0)
        return {};
    for (; i < t.size(); ++i)
        if (t[i] == '#' && i > 0 && (t[i - 1] == kCode29 || t[i - 1] == '!'))
            break;
    QByteArray nr;
    // Starts behind the "#". Characters other than digits and hyphens are skipped and do not end
    // the number.
    for (++i; i < t.size(); ++i)
        if (t[i] == '-' || (t[i] >= '0' && t[i] <= '9'))
            nr += t[i];
    return nr;
}

// Finds the first code 15 or 29 followed by X and ":", and returns the text up to the next of
// these codes. Other control characters within the title are dropped; without the key the title is
// empty.
QString TLiturgyBook::abschnittsTitel(const TStelle &St, char X)
{
    auto daten = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*daten, St);
    const QByteArray t = daten->Text().toByteArray();
    // From the first code 15, but never from the text's first character.
    qsizetype i = std::max<qsizetype>(t.indexOf(kCode15), 1);
    // The bound keeps the two characters after the code readable.
    for (; i + 2 < t.size(); ++i) {
        if ((t[i] == kCode15 || t[i] == kCode29) && t[i + 1] == X && t[i + 2] == ':') {
            QByteArray titel;
            for (qsizetype j = i + 3; j < t.size() && t[j] != kCode15 && t[j] != kCode29; ++j)
                if (uint8_t(t[j]) >= 32)
                    titel += t[j];
            return ansiToUnicode(titel);
        }
    }
    return {};
}

// Only the part before the hyphen decides, so "1234-2" counts as 1234 and takes the section title
// under key G. The ranges are tested in ascending order, each relying on the earlier ones having
// returned.
QString TLiturgyBook::eintragsTitel(const QByteArray &Nummer, const TStelle &St)
{
    const int n = zahlOderNull(
        Nummer.left(Nummer.indexOf('-') < 0 ? Nummer.size() : Nummer.indexOf('-')));
    switch (n) {
    case 1:
        return QStringLiteral("Gottesdienst");
    case 2:
        return QStringLiteral("Abendmahlsgottesdienst");
    case 3:
        return QStringLiteral("Taufgottesdienst");
    case 4:
        return QStringLiteral("Buß- und Bittgottesdienst");
    default:
        break;
    }
    if (n <= 0)
        return ansiToUnicode(Nummer);
    if (n <= 856)
        return abschnittsTitel(St, 'T');
    if (n <= 1521)
        return abschnittsTitel(St, 'G');
    if (n <= 1599)
        return QString::fromUtf16(kLiturgiePsalmen);
    return QStringLiteral("Texte und Lieder");
}

void TLiturgyBook::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St,
                                        int Len, QString &Stelle)
{
    // The separator is added before the cut, so MaxLen covers it too.
    Titel = ((Lang ? HoleLangname() : HoleKompname()) + QStringLiteral(" - ")).left(MaxLen);
    // eintragsTitel is virtual, so a derived class changes the ranges without repeating this
    // method. An empty title gets no separator, which leaves the bare "#" label.
    QString s = eintragsTitel(EintragsNummer(St), St);
    if (!s.isEmpty())
        s += QStringLiteral(" - ");
    Stelle = (s + HoleStelleBezeichnung(St)).left(Len);
}

// The base call is made for Stelle, which it builds with this class's eintragsTitel; the work's
// title is then emptied.
void TLiturgyBookRevised::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang,
                                               const TStelle &St, int Len, QString &Stelle)
{
    TLiturgyBook::HoleTitelBezeichnung(Titel, MaxLen, Lang, St, Len, Stelle);
    Titel.clear();
}

QString TLiturgyBookRevised::eintragsTitel(const QByteArray &Nummer, const TStelle &St)
{
    const QByteArray vor = Nummer.left(Nummer.indexOf('-') < 0 ? Nummer.size()
                                                               : Nummer.indexOf('-'));
    // A text that is no number is a service.
    const int n = parseDelphiInt(QByteArrayView(vor)).value_or(1);
    // The base gets the parsed number instead of Nummer, because a text that is no number has
    // become 1 here and must lead to "Gottesdienst".
    if (n >= 1 && n <= 4)
        return TLiturgyBook::eintragsTitel(QByteArray::number(n), St);
    if (n <= 0)
        return ansiToUnicode(Nummer);
    auto markup = [&](char a, char b) {
        auto daten = std::make_unique<TTextAnsi>();
        HoleStelleInhaltEinzelA(*daten, St);
        QByteArray r;
        TTextExtractor::ExtraktAuszeichnung(*daten, TAuszeichnung{a, b}, r);
        return ansiToUnicode(r);
    };
    if (n <= 856)
        return markup('T', 'G');
    if (n <= 1521)
        return markup('G', 'A');
    if (n <= 1599)
        return QString::fromUtf16(kLiturgiePsalmen);
    if (n <= 1699)
        return QStringLiteral("Texte und Lieder");
    if (n <= 1799)
        return QStringLiteral("Gebete zur Taufe");
    return QStringLiteral("Mehrsprachige Gebete");
}

// Decides between song and Bible passage by the leading abbreviation alone. The return value tells
// whether it was a song; a Bible passage keeps its text and only gets type B.
bool TLiturgyBook::liedVerweis(TVerweisInfo &Info, bool OhneLeerstelle)
{
    const QString kuerzel = QString::fromLatin1(kLiturgieLiederbuch);
    if (!Info.FText.startsWith(kuerzel)) {
        Info.VTyp = QLatin1Char('B');
        return false;
    }
    Info.VTyp = kTypLied;
    QString rest = Info.FText.mid(kuerzel.size()).trimmed();
    const qsizetype punkt = rest.indexOf(QLatin1Char('.'));
    // Only the digits before the first dot count as the song number: "LB 541.2" is song 541 and
    // becomes "NO 541.2", while "LB 12" stays as it is.
    const int n = (punkt < 0 ? rest : rest.left(punkt)).toInt();
    if (n > 535)
        Info.FText = QString::fromLatin1(kLiturgieRegionalcode)
                     + (OhneLeerstelle ? QString() : QStringLiteral(" ")) + rest;
    return true;
}

// Tries the forms in order: a number at A, then a passage marked in the text under TA 1 or 15,
// then the reading of TExtBibel. Each form that yields text ends the search, so only the last one
// reaches the song check.
void TLiturgyBook::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                 char TA)
{
    const QByteArray t = Daten.Text().toByteArray();
    // A reference to another entry.
    QByteArray eintrag;
    // A itself must stand on the "#" or a digit; otherwise the run is empty and the next form is
    // tried.
    for (qsizetype i = A; i >= 0 && i < t.size() && (t[i] == '#' || (t[i] >= '0' && t[i] <= '9'));
         ++i)
        eintrag += t[i];
    if (!eintrag.isEmpty()) {
        Info.FText = ansiToUnicode(eintrag);
        return;
    }
    QByteArray text;
    if (TA == 1) {
        qsizetype i = A + 1;
        // The passage counts only if code 21 comes before code 29.
        while (i < t.size() && t[i] != kCode21 && t[i] != kCode29)
            ++i;
        if (i < t.size() && t[i] == kCode21) {
            ++i;
            while (i < t.size() && t[i] == ' ')
                ++i;
            // Byte 31 is skipped together with the byte after it.
            if (i < t.size() && t[i] == 31)
                i += 2;
            Info.VTyp = QLatin1Char('B');
            QByteArray teil;
            // Collects one passage in three steps: what precedes the first capital, such as "1. ",
            // then the run of capitals, then the rest up to the next capital. From "Joh 3,16 Mt 5"
            // only "Joh 3,16 " is taken, so a second book does not run into the first.
            while (i < t.size() && t[i] != kCode29 && !istGross(t[i]))
                teil += t[i++];
            while (i < t.size() && istGross(t[i]))
                teil += t[i++];
            QByteArray rest;
            while (i < t.size() && t[i] != kCode29 && !istGross(t[i]))
                rest += t[i++];
            text = teil + klammernLesen(rest, '.');
        }
    } else if (TA == 15 && t.mid(A, 2) == "B:") {
        Info.VTyp = QLatin1Char('B');
        qsizetype i = A + 2;
        QByteArray teil;
        while (i < t.size() && t[i] != kCode29)
            teil += t[i++];
        text = klammernLesen(teil, ';');
    }
    if (!text.isEmpty()) {
        Info.FText = ansiToUnicode(text);
        return;
    }
    TExtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    // Songs are looked for under TA 1 and 4 only; other references and entry numbers keep their
    // type and are cut to 255 characters.
    if ((TA != 1 && TA != 4) || Info.FText.startsWith(QLatin1Char('#'))) {
        Info.FText.truncate(255);
        return;
    }
    liedVerweis(Info, false);
}

// The order of the replacements matters, as later ones work on the dots made by the first two.
// "3,(4)5(6)(7); 8" becomes "3,.4.5.6..7.; 8" and ends as "3,4.5.6;7; 8".
QString TServiceLiturgy::KlammernAusVerweisWeg(const QString &AVerweis)
{
    QString s = AVerweis;
    s.replace(QLatin1Char('('), QLatin1Char('.'));
    s.replace(QLatin1Char(')'), QLatin1Char('.'));
    s.replace(QStringLiteral(",."), QStringLiteral(","));
    s.replace(QStringLiteral(".."), QStringLiteral(";"));
    s.replace(QStringLiteral(".;"), QStringLiteral(";"));
    return s;
}

void TServiceLiturgy::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    VerweisToggleNormieren(Info);
    if (Info.FText.isEmpty() || Info.VTyp == QLatin1Char('D'))
        return;
    if ((TA != 1 && TA != 4) || Info.FText.startsWith(QLatin1Char('#')))
        return;
    // Song references keep their brackets, as the dots put in their place belong to verse lists.
    if (!Info.FText.startsWith(QLatin1String(kLiturgieLiederbuch)))
        Info.FText = KlammernAusVerweisWeg(Info.FText);
    liedVerweis(Info, false);
}

QByteArray TServiceLiturgy::KtgBibSaeubern(const QByteArray &S)
{
    return TExtBibel::KtgBibSaeubern(unicodeToAnsi(KlammernAusVerweisWeg(ansiToUnicode(S))));
}

// Under TA 4, a text starting with the hymnal's abbreviation or made of digits alone is a song;
// everything else is a Bible passage. File references (D), type S and other TA values stay as they
// were read.
void TFuneralLiturgy::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    VerweisToggleNormieren(Info);
    if (TA != 4 || Info.FText.isEmpty() || Info.VTyp == QLatin1Char('D')
        || Info.VTyp == QLatin1Char('S'))
        return;
    QString s = Info.FText;
    const qsizetype nach = s.indexOf(QStringLiteral("nach "));
    if (nach >= 0)
        s.remove(nach, 5);
    s = s.trimmed();
    StripParentheses(s);
    const QString kuerzel = QString::fromLatin1(kLiturgieLiederbuch);
    bool nurZiffern = !s.isEmpty();
    for (QChar c : s)
        if (!c.isDigit())
            nurZiffern = false;
    if (!s.startsWith(kuerzel) && !nurZiffern) {
        // Unlike in the service books, a double dot becomes a single one and no semicolon. "Ps
        // 23,(1)2;" gives "Ps 23,1.2", the trailing semicolon being removed last.
        s.replace(QLatin1Char('('), QLatin1Char('.'));
        s.replace(QLatin1Char(')'), QLatin1Char('.'));
        s.replace(QStringLiteral(" ."), QStringLiteral("."));
        s.replace(QStringLiteral(".."), QStringLiteral("."));
        s.replace(QStringLiteral(",."), QStringLiteral(","));
        while (s.endsWith(QLatin1Char(';')))
            s.chop(1);
        Info.FText = s;
        Info.VTyp = QLatin1Char('B');
        return;
    }
    Info.VTyp = kTypLied;
    // The abbreviation is taken off and put back without a blank, so "LB 12" and a bare "12" both
    // become "LB12", while "541" becomes "NO541".
    s.remove(kuerzel);
    s = s.trimmed();
    const int n = s.toInt();
    Info.FText = (n < 536 ? kuerzel : QString::fromLatin1(kLiturgieRegionalcode)) + s;
}

QByteArray TFuneralLiturgy::KtgBibSaeubern(const QByteArray &S)
{
    QByteArray s = S;
    s.replace("nach ", "");
    const QByteArray kuerzel(kLiturgieLiederbuch);
    // Everything from the song on is dropped. The bracketed form goes first, so that its opening
    // bracket does not stay behind and turn into a dot.
    const qsizetype klammer = s.indexOf("(" + kuerzel);
    if (klammer >= 0)
        s.truncate(klammer);
    const qsizetype p = s.indexOf(kuerzel);
    if (p >= 0)
        s.truncate(p);
    for (const char *t : {"(", ")", " .", ". ", ".."})
        s.replace(t, ".");
    s.replace(",.", ",");
    // What holds only digits, blanks and semicolons names no book and is returned as empty.
    bool nurZahlen = true;
    for (char c : s)
        if (!(c == ' ' || c == ';' || (c >= '0' && c <= '9')))
            nurZahlen = false;
    return nurZahlen ? QByteArray() : s;
}

std::vector<TAdapterKlasse> LiturgieKlassen()
{
    using F = TAdapterFamilie;
    // The class names given here differ from the C++ names; the family matches the common base
    // TExtBibel.
    return {
        {werkKlasse<TLiturgyBook>(QStringLiteral("TLiturgie")), F::ExtBibel},
        {werkKlasse<TLiturgyBookRevised>(QStringLiteral("TLiturgie123")), F::ExtBibel},
        {werkKlasse<TServiceLiturgy>(QStringLiteral("TLitGd")), F::ExtBibel},
        {werkKlasse<TFuneralLiturgy>(QStringLiteral("TLitBestatt")), F::ExtBibel},
    };
}
