/*
 * Turns references in lexicon modules into readable names, and stored or typed references into
 * something the program can follow. Book and place names are built from a book byte, a chapter and
 * a verse, and the parser of the numbered lexicons goes the other way, from a letter and a running
 * entry number. Stored references are first read and normalised, then reshaped by class: picture
 * names, trimmed text or bracket clean-up. Errors travel through a shared error state, so many
 * steps clear it before a call whose result they test, or after one whose failure should not show.
 */
#include "textmodules/lexicon_adapters.h"

#include "textmodules/picture_bibles.h"
#include "core/code_pages.h"
#include "textmodules/reference_reading.h"

#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/lists/search_result.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/wordindex/concordance_query.h"

#include <algorithm>
#include <vector>

namespace {

// Expects a to z already folded to capitals. Codes from 192 up count as word characters, so an
// accented letter lengthens the run in the parser instead of ending it.
bool istLexikonWortzeichen(uint8_t C) { return (C >= 'A' && C <= 'Z') || C == '_' || C >= 192; }

// The heading of an entry: the run of characters from code 32 upward from From.
QString ueberschriftAb(const QByteArrayView &Text, qsizetype From)
{
    QByteArray r;
    // A start before or behind the text gives an empty heading, so callers may pass a position
    // just past a marker without checking it.
    for (qsizetype i = From; i >= 0 && i < Text.size() && uint8_t(Text[i]) >= 32; ++i)
        r.append(Text[i]);
    return ansiToUnicode(r);
}

bool beginntMitKuerzel(const QString &Text, qsizetype Pos, bool Appendix)
{
    const QStringView rest = QStringView(Text).mid(Pos);
    // This test must come before the lower-case one, which would otherwise match "vgl" and have
    // the whole bracket removed along with its references.
    if (rest.startsWith(QLatin1String("vgl")))
        return false;
    if (!rest.isEmpty() && rest[0] >= QLatin1Char('a') && rest[0] <= QLatin1Char('z'))
        return true;
    if (Appendix && rest.startsWith(QLatin1Char('?')))
        return true;
    for (const QString &k : LexikonUebersetzungskuerzel())
        if (rest.startsWith(k))
            return true;
    return false;
}

} // namespace

// --- the family base ---------------------------------------------------------------------

QString TTavLexikon::HoleBuchLangname(uint8_t B)
{
    if (B == 1)
        return QStringLiteral("Vorwort");
    // Book 2 gives code 65, "A", and book 27 gives code 90, "Z". The parser subtracts the same 63
    // to get back from letter to book.
    if (B >= 2 && B <= 27)
        return QString(QChar(char16_t(B + 63)));
    if (B == 28)
        return QStringLiteral("Zahlen");
    return {};
}

QString TTavLexikon::HoleStelleBezeichnung(const TStelle &St)
{
    const QString buch = HoleBuchbezeichnung(St.B);
    if (HoleFehler() != 0)
        return buch;
    // Chapters only split up a running entry number: with 100 entries per chapter, chapter 3 verse
    // 7 is shown as 207.
    return buch + QString::number((int(St.K) - 1) * EintraegeProKapitel() + St.V);
}

void TTavLexikon::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // These lexicons have no testaments, so the range is always undefined and the error is set for
    // every value asked for.
    Bereich = kStellenBereichUndefiniert;
    SetzeFehler(feNichtDefiniert);
}

void TTavLexikon::VerweisAuswerten(TVerweisInfo &Info, char TA, const QString &Endung)
{
    // Picture references must be handled before the type is used further, because they turn from
    // no type or "B" into "D".
    if (TA == 4 && (Info.VTyp.isNull() || Info.VTyp == QLatin1Char('B'))
        && Info.FText.contains(QStringLiteral("Bild"))) {
        Info.Beschreibung = Info.FText;
        const qsizetype doppelpunkt = Info.FText.indexOf(QLatin1Char(':'));
        // A colon from position 2 on separates file name and caption: "Bild12: Tempel" gives the
        // name "Bild12", while the description keeps the full text. With no colon, or one at
        // position 0 or 1, the whole text serves as the name.
        if (doppelpunkt < 2) {
            const qsizetype e = Info.Beschreibung.indexOf(Endung);
            if (e >= 0)
                Info.Beschreibung.remove(e, Endung.size());
        } else {
            Info.FText.truncate(doppelpunkt);
        }
        // The name comes from the module: only a plain file name may leave.
        Info.FText = ModulDateiname(Info.FText + Endung);
        // A refused name comes back empty, and the reference then loses its type instead of
        // pointing to a file.
        Info.VTyp = Info.FText.isEmpty() ? QChar() : QLatin1Char('D');
        return;
    }
    if (TA == 14) {
        Info.VTyp = QLatin1Char('Z');
        qsizetype a = 0, e = Info.FText.size();
        // Strips control codes as well as blanks at both ends; a text made up only of these
        // becomes empty.
        while (a < e && Info.FText[a].unicode() <= 32)
            ++a;
        while (e > a && Info.FText[e - 1].unicode() <= 32)
            --e;
        Info.FText = Info.FText.mid(a, e - a);
    }
}

void TTavLexikon::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                char TA)
{
    if (VerweisLesenUndNormieren(*this, Daten, Info, P, R, A, TA))
        VerweisAuswerten(Info, TA, QStringLiteral(".bmp"));
}

void TMarkedLexicon::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                   char TA)
{
    TTavLexikon::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        VerweisToggleNormieren(Info);
}

void TPngLexicon::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                char TA)
{
    if (!VerweisLesenUndNormieren(*this, Daten, Info, P, R, A, TA))
        return;
    // Must run before the evaluation, which looks for ".png" in the description and would leave a
    // ".bmp" standing there.
    Info.FText.replace(QStringLiteral(".bmp"), QStringLiteral(".png"));
    VerweisAuswerten(Info, TA, QStringLiteral(".png"));
}

void TConcordanceLexicon::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                        int A, char TA)
{
    TTavLexikon::HoleVerweisAc(Daten, Info, P, R, A, TA);
    // Tested after the base call, since that may have changed a "B" into a picture or a "Z"
    // reference, which must not get the number.
    if (!Info.Zusatzinfo && Info.VTyp == QLatin1Char('B'))
        Info.BibNr = 1;
}

// --- the reference parser of the numbered lexicons -----------------------------------------

void TNumberedLexicon::KorrigiereBuchangabe(QByteArray &S)
{
    // "[" has code 91, and 91 - 63 = 28, the book of numbers. The run arrives here in capitals.
    if (S == "ZAHLEN")
        S = "[";
}

// Reads one entry such as "B207". With 100 verses per chapter, "B" is 66 - 63 = book 3, and 207
// gives chapter 207 / 100 + 1 = 3 and verse 7. St stays undefined unless the place passes the
// final check.
bool TNumberedLexicon::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    St = kStelleUndefiniert;
    QByteArray ziffern;
    // Digits are gathered from the whole text, wherever they stand, so a blank between word and
    // number does no harm.
    for (char c : S)
        if (c >= '0' && c <= '9')
            ziffern.append(c);
    if (S.size() <= 1)
        return false;
    QByteArray lauf;
    for (char c : S) {
        uint8_t u = uint8_t(c);
        if (u >= 'a' && u <= 'z')
            u = uint8_t(u - 32);
        if (!istLexikonWortzeichen(u))
            break;
        lauf.append(char(u));
    }
    KorrigiereBuchangabe(lauf);
    // After the correction just one character may remain, so an ordinary word is refused here and
    // left to the word search.
    if (lauf.size() != 1 || uint8_t(lauf[0]) < 65 || uint8_t(lauf[0]) > 92)
        return false;
    bool ok = false;
    // Nine digits always fit an int. A missing number or 0 means entry 1.
    int n = ziffern.left(9).toInt(&ok);
    if (!ok || n == 0)
        n = 1;
    const int p = GetVerseProKapitel();
    // Chapters are stored in one byte, so this check must precede the cast. With 100 per chapter,
    // 25499 still gives chapter 255, while 25500 would give 256 and is refused.
    if (n / p + 1 > 255) {
        SetzeFehler(feKapitelZuGross);
        return false;
    }
    const TStelle st = TStelle::Create(Default.U, uint8_t(uint8_t(lauf[0]) - 63),
                                       uint8_t(n / p + 1), uint8_t(n % p));
    // Cleared first, so that an error found afterwards comes from this check and not from an
    // earlier call.
    LoescheFehler();
    StelleOK(st);
    if (HoleFehler() != 0)
        return false;
    St = st;
    return true;
}

void TNumberedLexicon::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                          TOperatorenStellenListe &SL)
{
    LoescheFehler();
    // The list parser works on a copy, because S is needed unchanged for the word search below.
    QByteArray teile = S;
    AngabenListe2Liste(teile, Default.U, SL);
    LoescheFehler();
    if (SL.Count() > 0)
        return;
    TKonkordanz *k2 = GetKon(2);
    TKonkordanz *k3 = k2 ? GetKon(3) : nullptr;
    if (!k2 || !k3) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
    k3->AltAngabe2Liste(S, Default.U, erg, true);
    // The second search runs in capitals on concordance 2 when concordance 3 finds nothing or
    // rejects the mask. The error is cleared first so that the rejected mask does not outlast a
    // successful second try.
    if (erg->GetListe()->Count() == 0 || HoleFehler() == feUngueltigeMaske) {
        LoescheFehler();
        QByteArray gross = S;
        GrossschreibenA(gross);
        k2->AltAngabe2Liste(gross, Default.U, erg, true);
    }
    // The hits must be copied out before the result is closed.
    SL.Copy(*erg->GetListe());
    erg->Done();
}

// --- headings in window titles ------------------------------------------------------------

void THeadingLexicon::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St,
                                           int Len, QString &Stelle)
{
    TNumberedLexicon::HoleTitelBezeichnung(Titel, MaxLen, Lang, St, Len, Stelle);
    if (!Lang)
        return;
    auto d = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*d, St);
    // The mask bits lie one below the codes searched for: bits 6 and 13 go with codes 7 and 14,
    // and bit 14 further down with code 15. Change mask and test together.
    d->FilterAttribute((1u << 6) | (1u << 13), true);
    QString kopf;
    {
        const QByteArrayView t = d->Text();
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == 7 || t[i] == 14) {
                kopf = ueberschriftAb(t, i + 1);
                break;
            }
    }
    if (kopf.isEmpty()) {
        // The text is read afresh because the first filter has already altered the buffer. This
        // second search skips two bytes, the marker and the one after it.
        HoleStelleInhaltEinzelA(*d, St);
        d->FilterAttribute(1u << 14, true);
        const QByteArrayView t = d->Text();
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == 15 || t[i] == '!') {
                kopf = ueberschriftAb(t, i + 2);
                break;
            }
    }
    // A failed read only costs the heading; the title itself must not leave an error behind.
    LoescheFehler();
    if (kopf.isEmpty())
        return;
    if (kopf.size() > 20)
        kopf = kopf.left(20) + QStringLiteral("...");
    // The heading is cut to 20 characters plus dots first, then the joined text to Len; a negative
    // Len counts as 0 and empties it.
    Stelle = (Stelle + QStringLiteral(" - ") + kopf).left(std::max(0, Len));
}

// --- editions with an appendix ------------------------------------------------------------

const QStringList &LexikonUebersetzungskuerzel()
{
    static const QStringList k = {QStringLiteral("Luth"), QStringLiteral("Elbf"),
                                  QStringLiteral("LX")};
    return k;
}

// Drops brackets that open with a translation abbreviation or a lower-case word, and turns the
// others into separate entries: with Appendix set, "Mt 5 (Mk 2)" becomes "Mt 5;Mk 2", while "(Luth
// 7)" vanishes whole.
QString KlammernBereinigen(const QString &Text, bool Appendix)
{
    QString s = Text;
    if (!Appendix) {
        if (s.size() >= 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
            s = s.mid(1, s.size() - 2);
        s.replace(QStringLiteral("; vgl."), QStringLiteral(";"));
        s.remove(QStringLiteral("bff"));
    }
    s += QLatin1Char(' ');
    std::vector<bool> weg(size_t(s.size()), false);
    // A closing bracket without an opening one closes a span from the start.
    qsizetype offen = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            offen = i;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            // Spans are only marked here and removed in the next loop, so the positions in s stay
            // valid while it is scanned.
            if (beginntMitKuerzel(s, offen + 1, Appendix))
                for (qsizetype j = offen; j <= i; ++j)
                    weg[size_t(j)] = true;
        }
    }
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (weg[size_t(i)])
            continue;
        const QChar c = s[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            r += QLatin1Char(';');
        else if (c == QLatin1Char(')') || c == QLatin1Char(']'))
            r += QLatin1Char(' ');
        else
            r += c;
    }
    r.replace(QStringLiteral("f."), QStringLiteral("f ."));
    r = r.trimmed();
    const QStringList weg2 = {QStringLiteral("*"),     QStringLiteral("u.ö."),
                              QStringLiteral("usw."),  QStringLiteral("/Hes"),
                              QStringLiteral("/Hiob"), QStringLiteral("/Pred")};
    if (Appendix) {
        for (const QString &w : weg2)
            r.remove(w);
        // Blanks before semicolons go first, so that "; ;" becomes ";;" and the next line can
        // reduce it to one.
        r.replace(QStringLiteral(" ;"), QStringLiteral(";"));
        r.replace(QStringLiteral(";;"), QStringLiteral(";"));
    } else {
        // In this mode only the first occurrence of each mark is removed, not all of them as
        // above.
        for (const QString &w : weg2) {
            const qsizetype p = r.indexOf(w);
            if (p >= 0)
                r.remove(p, w.size());
        }
    }
    return r;
}

QString TAppendixLexicon::HoleBuchLangname(uint8_t B)
{
    return B == 28 ? QStringLiteral("Anhang") : TEvt2Lexikon::HoleBuchLangname(B);
}

void TAppendixLexicon::KorrigiereBuchangabe(QByteArray &S)
{
    // Replaces the base rule, so "Anhang 3" leads to book 28 here and "Zahlen" is no longer a book
    // name.
    if (S == "ANHANG")
        S = "[";
}

void TAppendixLexicon::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                     int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    // Additional information and type "W" are passed on as read; the bracket clean-up would alter
    // their text.
    if (Info.Zusatzinfo || Info.VTyp == QLatin1Char('W'))
        return;
    VerweisToggleNormieren(Info);
    Info.FText = KlammernBereinigen(Info.FText, true);
}

// The pocket lexicon's books follow the family numbering, so that the names
// and the parser agree: "A" is book 2 and the appendix book 28.
QString TPocketLexicon::HoleBuchLangname(uint8_t B)
{
    return B == 28 ? QStringLiteral("Anhang") : TEvt2Lexikon::HoleBuchLangname(B);
}

void TPocketLexicon::KorrigiereBuchangabe(QByteArray &S)
{
    if (S == "ANHANG")
        S = "[";
}

void TPocketLexicon::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                   char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo || Info.VTyp == QLatin1Char('W'))
        return;
    // Uses the mode without appendix, which also strips an outer pair of brackets: "(Mt 5,3)"
    // becomes "Mt 5,3".
    Info.FText = KlammernBereinigen(Info.FText, false);
}
