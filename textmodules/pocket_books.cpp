/*
 * Turns chapter numbers of small works into names or letters, builds passage labels from them and
 * tidies the references read from their text. A work on the shared base supplies the chapter name,
 * which the base joins with K and V for the short label. References pass through the generic
 * reader first, then through a static clean-up that needs nothing but the result. The lexicon also
 * turns a typed chapter into its family's one-letter form.
 */
#include "textmodules/pocket_books.h"

#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"

#include <initializer_list>

// Read anew at each label, so a change takes effect at once; its length sets how many chapters
// have a letter. With this value chapter 4 is "A" and chapter 8 a blank.
QString GlobalTaschenbuchBuchstaben = QStringLiteral("VMLABCD");

namespace {

// Chapter B of a list of chapter names, else the number B followed by "-".
QString kapitelname(std::initializer_list<const char16_t *> Namen, uint8_t B)
{
    if (B >= 1 && B <= Namen.size())
        return QString::fromUtf16(Namen.begin()[B - 1]);
    return QString::number(B) + QLatin1Char('-');
}

// Character B of a letter string; a blank for 0 and beyond its end.
QString kapitelbuchstabe(const QString &Buchstaben, uint8_t B)
{
    return B >= 1 && B <= Buchstaben.size() ? QString(Buchstaben[B - 1]) : QStringLiteral(" ");
}

} // namespace

QString TTaschenbuch::HoleStelleBezeichnungKurz(const TStelle &St)
{
    // Name and number join without a gap: in TPocketBookA, B 6, K 2, V 5 gives "Wie2,5", and the
    // unnamed B 9 gives "9-2,5".
    return HoleBuchbezeichnung(St.B) + QString::number(St.K) + QLatin1Char(',')
           + QString::number(St.V);
}

void TTaschenbuch::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // Whichever part is asked for, the caller gets the undefined range together with the error.
    Bereich = kStellenBereichUndefiniert;
    SetzeFehler(feNichtDefiniert);
}

void TTaschenbuch::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                 char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    VerweisAuswerten(Info, TA);
}

void TTaschenbuch::VerweisAuswerten(TVerweisInfo &Info, char TA)
{
    if (Info.Zusatzinfo)
        return;
    ReplaceFirstStr(Info.Beschreibung, u"\x1fi", u"");
    if (TA != 12)
        return;
    // A passage followed by its title: only the passage is looked up.
    for (QChar ende : {QChar(0x00B7), QChar(u'/')}) {
        // Both signs are tried, so the text ends before whichever comes first.
        const qsizetype p = Info.FText.indexOf(ende);
        if (p >= 0)
            Info.FText.truncate(p);
    }
    Info.FText = TrimL(Info.FText);
}

QString TPocketBookA::HoleBuchbezeichnung(uint8_t B)
{
    return kapitelname({u"Vorwort", u"Einführung", u"Mensch", u"Wachsen", u"Wenn", u"Wie",
                        u"Literatur", u"Anhang"},
                       B);
}

QString TPocketBookB::HoleBuchbezeichnung(uint8_t B)
{
    return kapitelname({u"Vorwort", u"Einleitung", u"Abgrenzung", u"Grundlagen", u"Untersuchung",
                        u"Praxis", u"Literatur"},
                       B);
}

QString TPocketBookC::HoleBuchbezeichnung(uint8_t B)
{
    return kapitelbuchstabe(GlobalTaschenbuchBuchstaben, B);
}

QString TPocketBookD::HoleBuchbezeichnung(uint8_t B)
{
    return kapitelname(
        {u"Vorwort", u"I", u"II", u"III", u"IV", u"V", u"VI", u"VII", u"Ermutigung", u"Anhang"}, B);
}

QString TPocketBookE::HoleBuchbezeichnung(uint8_t B)
{
    return kapitelname(
        {u"Einführung", u"Grundlagen", u"Bausteine", u"Rhetorik", u"Schluss", u"Anhang"}, B);
}

QString TPocketBookF::HoleBuchbezeichnung(uint8_t B)
{
    return kapitelbuchstabe(QStringLiteral("LJKWVFZGPMBEÜ"), B);
}

QString TPocketBibleStories::HoleBuchbezeichnung(uint8_t B)
{
    return kapitelname({u"Einführung", u"Abraham", u"David", u"Daniel", u"Jesus", u"Sturm",
                        u"Schaf", u"Zachäus", u"Bartimäus", u"Anmerkungen"},
                       B);
}

QString TPocketBibleTopics::HoleBuchbezeichnung(uint8_t B)
{
    if (B == 1)
        return QStringLiteral("Vorwort");
    // Book 2 is "A" (code 65), book 27 "Z".
    return QString(QChar(char16_t(B + 63)));
}

QString TPocketBookLexicon::HoleBuchLangname(uint8_t B)
{
    if (B == 2)
        return QStringLiteral("Vorwort");
    if (B >= 3 && B <= 28)
        return QString(QChar(char16_t(B + 62)));
    return B == 29 ? QStringLiteral("Anhang") : QString();
}

void TPocketBookLexicon::KorrigiereBuchangabe(QByteArray &S)
{
    if (S.isEmpty())
        return;
    // Both names become the character one below their book letter, because the last line raises
    // the first byte of every entry: "VORWORT" ends as "A", and a typed "A" as "B", which is book
    // 3.
    if (S == "VORWORT")
        S = "@";
    else if (S == "ANHANG")
        S = "[";
    // The family's book letter: "A" is book 2, the backslash book 29.
    S[0] = char(uint8_t(S[0]) + 1);
}
