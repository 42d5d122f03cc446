/*
 * Serves commentaries, a study course and a topical guide whose text is addressed by book, chapter
 * and verse although readers cite a volume and a paragraph or entry number. Typed text becomes
 * such a passage in two ways: a number is split arithmetically into a byte-sized chapter and
 * verse, or a Bible passage is looked up in one of the work's own indexes. The name tables fix the
 * book numbering for both typing and display. Results go into the list passed in, and failures
 * into the global error state, which the helpers for paragraph entries clear as they start or
 * while they compare names.
 */
#include "textmodules/commentary_works.h"

#include "textmodules/edition_tables.h"
#include "textmodules/passage_ranges.h"
#include "textmodules/picture_bibles.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/works/work_factory.h"
#include "textengine/works/work_manager.h"
#include "textengine/works/work_services.h"

#include <algorithm>

namespace {

// Paragraphs held by one chapter. The same number serves for reading entries and for showing
// passages, so the two sides must change together.
constexpr int kKommentarAbsaetze = 25;
constexpr int32_t kKommentarKeineStellen = 64;
// The books a typed name is compared with.
constexpr int kKommentarNamenBis = 50;

// The position in the list is the book number, so names may not be reordered. AbsatzAngabeLesen
// cuts an entry at the first abs, so a name containing these letters could not be typed.
const std::vector<QString> &reihenNamen()
{
    static const std::vector<QString> namen = namensListe(
        {u"Mk",     u"Mt",    u"Lk",    u"Joh",   u"Apg",  u"Röm",     u"1.Kor",
         u"2.Kor",  u"Gal",   u"Eph",   u"Phil",  u"Kol",  u"1.Thess", u"2.Thess",
         u"Phlm",   u"1.Tim", u"2.Tim", u"Tit",   u"Hebr", u"Jak",     u"1.Petr",
         u"2.Petr", u"1.Joh", u"2.Joh", u"3.Joh", u"Jud",  u"Offb",    u"Register"});
    return namen;
}

const std::vector<QString> &reihenNamenB()
{
    static const std::vector<QString> namen = namensListe(
        {u"Mt",   u"Mk",   u"Lk",   u"Jh",     u"Apg",     u"Röm",     u"1Kor",    u"2Kor",
         u"Gal",  u"Eph",  u"Phil", u"Kol",    u"1Thess",  u"2Thess",  u"1Tim",    u"2Tim",
         u"Tit",  u"Phlm", u"Hebr", u"Jak",    u"1Petr",   u"2Petr",   u"Jud",     u"1Joh",
         u"2Joh", u"3Joh", u"Offb", u"Mk_ALT", u"Röm_ALT", u"Gal_ALT", u"Eph_ALT", u"Jak_ALT"});
    return namen;
}

const std::vector<QString> &kursNamen()
{
    static const std::vector<QString> namen = namensListe({u"Einf_Ev",     u"Mk",
                                                           u"Mt",          u"Lk",
                                                           u"Jh",          u"Apg",
                                                           u"Einf_Briefe", u"Chronologie_Paulus",
                                                           u"Röm",         u"1.Kor",
                                                           u"2.Kor",       u"Gal",
                                                           u"Eph",         u"Phil",
                                                           u"Kol",         u"1.Thes",
                                                           u"2.Thes",      u"Pastoralbriefe",
                                                           u"Phlm",        u"Hebr",
                                                           u"Jak",         u"1.Petr",
                                                           u"2.Petr",      u"1.Joh",
                                                           u"2.Joh",       u"3.Joh",
                                                           u"Jud",         u"Offb",
                                                           u"Kanon"});
    return namen;
}

const std::vector<QString> &kommentarAusgabeNamen()
{
    static const std::vector<QString> namen = namensListe(
        {u"Mt",      u"Mk",      u"Lk",      u"JohA",   u"JohB",  u"Apg",    u"Röm",
         u"1.Kor",   u"2.Kor",   u"Gal",     u"Eph",    u"Phil",  u"Kol",    u"Thess",
         u"1.Thess", u"2.Thess", u"1.Tim",   u"2.Tim",  u"Tit",   u"Phlm",   u"Hebr",
         u"Jak",     u"1.Petr",  u"2Pt&Jud", u"2.Petr", u"Jud",   u"JohBrf", u"1.Joh",
         u"2.Joh",   u"3.Joh",   u"Offb",    u"E_Mk",   u"E_Gal", u"E_Eph"});
    return namen;
}

// Error 72: only one passage may be given.
constexpr int32_t kKommentarNurEineStelle = 72;

constexpr int kKursAbsaetze = 100;
constexpr int kLeitfadenEintraege = 100;

// Form in which the index is asked: a label such as 1. Kor 3,5 becomes 1Kor3,5? with the question
// mark at the end.
QString kommentarKompakt(const QString &Label)
{
    QString s = Label;
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('.'));
    return s + QLatin1Char('?');
}

void ersteEntfernen(QByteArray &S, const char *Text)
{
    if (const qsizetype p = S.indexOf(Text); p >= 0)
        S.remove(p, qsizetype(qstrlen(Text)));
}

} // namespace

// Reads one entry made up of volume, abs and number. The flags in the result tell callers how far
// it got: abs seen, volume known, passage formed. An unusable number leaves buchGefunden set
// without a passage.
TAbsatzAngabe AbsatzAngabeLesen(LabelledTextWork &W, const QByteArray &Teil, uint8_t U, int P,
                                int Erster, bool OhneZahlNull)
{
    TAbsatzAngabe a;
    const QByteArray s = kleinAnsi(Teil).trimmed();
    const qsizetype abs = s.indexOf("abs");
    if (abs < 0)
        return a;
    a.mitAbs = true;
    const QByteArray buch = s.left(abs).trimmed();
    // Without a book part the paragraph names no volume.
    if (buch.isEmpty())
        return a;
    for (int b = 1; b <= kKommentarNamenBis; ++b) {
        const QByteArray name = kleinAnsi(unicodeToAnsi(W.HoleBuchbezeichnung(uint8_t(b))));
        // Numbers beyond the work's own list are asked for too, so an error that such a lookup may
        // leave is wiped; an error set before the call is lost with it.
        LoescheFehler();
        if (name != buch)
            continue;
        a.buchGefunden = true;
        const bool ohneZahl = s.isEmpty() || s.back() < '0' || s.back() > '9';
        const int n = KommentarEndzahl(s);
        // A missing number counts as paragraph 0 only when OhneZahlNull allows it.
        // KommentarEndzahl reports too long a number as -1, which is below an Erster of 0; the
        // limit 254 keeps the chapter within a byte.
        if ((ohneZahl && !OhneZahlNull) || n < Erster || (n - Erster) / P + 1 > 254)
            return a;
        // With 25 paragraphs per chapter and Erster 0, paragraph 30 is chapter 2, verse 5, and
        // paragraph 25 is chapter 2, verse 0. With Erster 1, paragraph 25 is still chapter 1,
        // verse 25.
        a.stelle = TStelle::Create(U, uint8_t(b), uint8_t((n - Erster) / P + 1),
                                   uint8_t((n - Erster) % P + Erster));
        return a;
    }
    return a;
}

// True means that the text was a paragraph entry and is dealt with, even if nothing was added to
// SL. Klein is filled in both cases, and TCommentarySeries goes on with it after false.
bool AbsatzAngabenLesen(TEvt2aBibel &W, const QByteArray &S, QByteArray &Klein, uint8_t U,
                        TOperatorenStellenListe &SL)
{
    LoescheFehler();
    Klein = kleinAnsi(S).trimmed();
    if (!Klein.contains("abs"))
        return false;
    W.AngabenListe2Liste(Klein, U, SL);
    return true;
}

// Reads only the digits at the end: mk abs. 30 gives 30, an entry without a final digit gives 0.
// The limit of six digits also keeps toInt from overflowing.
int KommentarEndzahl(const QByteArray &S)
{
    qsizetype i = S.size();
    while (i > 0 && S.at(i - 1) >= '0' && S.at(i - 1) <= '9')
        --i;
    const QByteArray ziffern = S.mid(i);
    // Longer numbers name no paragraph of a byte-sized chapter.
    if (ziffern.size() > 6)
        return -1;
    return ziffern.isEmpty() ? 0 : ziffern.toInt();
}

QString TCommentarySeries::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintrag(reihenNamen(), B);
}

QString TCommentarySeries::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_BuchZIntToStrKV(St, QStringLiteral(" Abs. "));
}

void TCommentarySeries::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang,
                                             const TStelle &St, int Len, QString &Stelle)
{
    Stelle = (HoleStelleBezeichnung(St) + HoleStellebezeichnungImText(QStringLiteral("/"), St))
                 .left(std::max(0, Len));
    Titel = ((Lang ? HoleLangname() : HoleKompname()) + QStringLiteral(" - "))
                .left(std::max(0, MaxLen));
}

void TCommentarySeries::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

TCommentarySeries::Absatz TCommentarySeries::absatzLesen(const QByteArray &Teil, uint8_t U)
{
    return AbsatzAngabeLesen(*this, Teil, U, kKommentarAbsaetze, 0, true);
}

// Three outcomes: the passage that could be formed, the default passage for an unknown volume name
// before abs, and false for the rest, such as abs without a volume or a known volume with an
// unusable number.
bool TCommentarySeries::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    const Absatz a = absatzLesen(S, Default.U);
    if (a.stelle) {
        St = *a.stelle;
        return true;
    }
    // A book part that names no volume stands for the default passage.
    if (a.mitAbs && !a.buchGefunden && !kleinAnsi(S).trimmed().startsWith("abs")) {
        St = Default;
        return true;
    }
    return false;
}

void TCommentarySeries::bibelstellenSuchen(TOperatorenStellenListe &bibel, int Kon, uint8_t U,
                                           bool Umkodiert, const char16_t *Routine,
                                           bool NichtsIstFehler, TOperatorenStellenListe &SL)
{
    const auto suchtext = [this, Umkodiert](const QString &label) {
        return unicodeToAnsi(Umkodiert ? BibelstelleUmkodieren2(label) : kommentarKompakt(label));
    };
    // An empty result becomes error 64 only if the index search returned true and the caller asked
    // for it, so an error from a failed search is not covered by this one.
    if (BibelstellenImIndex(*this, bibel, Kon, U, suchtext, QString::fromUtf16(Routine), SL)
        && NichtsIstFehler && SL.Count() == 0)
        SetzeFehler(kKommentarKeineStellen);
}

// Tries three readings in a fixed order: paragraph, volume and page, Bible passage. The first that
// applies decides, and a later one is not tried when it finds nothing.
void TCommentarySeries::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                           TOperatorenStellenListe &SL)
{
    QByteArray s;
    if (AbsatzAngabenLesen(*this, S, s, Default.U, SL))
        return;
    TKonkordanz *stellen = GetKon(3);
    if (!stellen) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    qsizetype band = s.indexOf("bd");
    if (const qsizetype wort = s.indexOf("band"); wort >= 0 && (band < 0 || wort < band))
        band = wort;
    if (band >= 0) {
        // Volume and page: "bd 3, 120" asks the index for "Bd3,120".
        s = s.mid(band);
        // Each piece is removed once: band 3,120 becomes 3,120 and then the query Bd3,120. Without
        // a comma the page part stays empty and the query ends in the comma.
        for (const char *weg : {"bd", "band", " ", "."})
            ersteEntfernen(s, weg);
        const qsizetype komma = s.indexOf(',');
        const QByteArray frage = "Bd" + (komma < 0 ? s : s.left(komma)) + ','
                                 + (komma < 0 ? QByteArray() : s.mid(komma + 1));
        std::shared_ptr<IErgebnis> treffer = NeuesErgebnisStd();
        stellen->AltAngabe2Liste(frage, Default.U, treffer, true);
        if (TOperatorenStellenListe *l = treffer->GetListe())
            SL = *l;
        return;
    }
    TOperatorenStellenListe bibel;
    if (BibelstellenLesen(*this, S, Kv, bibel))
        bibelstellenSuchen(bibel, 3, Default.U, false, u"TCommentarySeries.AnsiStAngabe2Liste",
                           false, SL);
}

void TCommentarySeries::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    TExtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    Info.FText.replace(QStringLiteral("f.;"), QStringLiteral("f;"));
}

QString TCommentarySeriesB::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintrag(reihenNamenB(), B);
}

QString TCommentarySeriesB::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_BuchNr(St, AbsatzNummer(St, kKommentarAbsaetze));
}

void TCommentarySeriesB::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char TA)
{
    TCommentarySeries::HoleVerweisAc(Daten, Info, P, R, A, TA);
    VerweisToggleNormieren(Info);
    while (Info.FText.endsWith(QLatin1Char(',')))
        Info.FText.chop(1);
}

// --- the New Testament commentary volumes -------------------------------------------

QString TCommentaryEdition::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintrag(kommentarAusgabeNamen(), B);
}

QString TCommentaryEdition::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_StelleInhalt(St, AbsatzNummer(St, kKommentarAbsaetze));
}

void TCommentaryEdition::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

// Unlike the series, it takes exactly one paragraph or one Bible passage. A paragraph needs a
// number here, since OhneZahlNull is false, and it also becomes the new Default.
void TCommentaryEdition::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                            TOperatorenStellenListe &SL)
{
    LoescheFehler();
    const QByteArray s = kleinAnsi(S).trimmed();
    if (s.contains("abs")) {
        // One paragraph, which becomes the default passage.
        const TAbsatzAngabe a = AbsatzAngabeLesen(*this, s, Default.U, kKommentarAbsaetze, 0,
                                                  false);
        if (a.stelle) {
            Default = *a.stelle;
            SL.StelleDazu(Default);
        }
        return;
    }
    TKonkordanz *stellen = GetKon(2);
    if (!stellen) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    TOperatorenStellenListe bibel;
    if (!BibelstellenLesen(*this, S, Kv, bibel))
        return;
    if (bibel.Count() != 1) {
        SetzeFehler(kKommentarNurEineStelle);
        return;
    }
    // Only the start of the range is searched for, so 3,5-9 is looked up by its first verse.
    const QString label = WerkMgr->HoleStelleBezeichnung(bibel.GetAlsBereich(0).Von);
    if (label.isEmpty()) {
        SetzeFehlerMitText(feUngueltigerIndex,
                           QStringLiteral("TCommentaryEdition.AnsiStAngabe2Liste"));
        return;
    }
    std::shared_ptr<IErgebnis> treffer = NeuesErgebnisStd();
    stellen->AltAngabe2Liste(unicodeToAnsi(kommentarKompakt(label)), Default.U, treffer, true);
    if (TOperatorenStellenListe *l = treffer->GetListe())
        SL = *l;
}

// Builds a picture file name from reference text: Bild 12 becomes 12.wmf, Bild Erg.3 becomes
// E_3.wmf. Each word and the blank are removed only once. ModulDateiname has the last say, and the
// caller must expect an empty result.
QString KommentarBildDatei(QString Text)
{
    for (const char16_t *weg : {u"Bild", u"Seite", u" "})
        if (const qsizetype p = Text.indexOf(QString::fromUtf16(weg)); p >= 0)
            Text.remove(p, qsizetype(std::char_traits<char16_t>::length(weg)));
    if (Text.startsWith(QStringLiteral("Erg.")))
        Text.replace(0, 4, QStringLiteral("E_"));
    // The name comes from the module's text: only a plain file name may leave.
    return ModulDateiname(Text + QStringLiteral(".wmf"));
}

void TCommentaryEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    // The base class must have filled Info before its text is tested. A picture name that comes
    // out empty leaves the reference without a type; for other references TA 12 keeps the type the
    // base class set.
    if (Info.FText.contains(QStringLiteral("Bild"))) {
        Info.FText = KommentarBildDatei(Info.FText);
        Info.VTyp = Info.FText.isEmpty() ? QChar() : QLatin1Char('D');
    } else if (TA != 12) {
        Info.VTyp = QLatin1Char('B');
    }
}

// --- the Bible-study course ---------------------------------------------------------

QString TBibleStudyCourse::HoleBuchbezeichnung(uint8_t B) { return NamensEintrag(kursNamen(), B); }

QString TBibleStudyCourse::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_BuchNr(St, AbsatzNummer(St, kKursAbsaetze));
}

void TBibleStudyCourse::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

void TBibleStudyCourse::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    VerweisToggleNormieren(Info);
}

// The first word is the unit, the rest an optional paragraph, so names in kursNamen must not
// contain a blank. An unknown unit or a rest not starting with abs leaves SL unchanged and sets no
// error here.
void TBibleStudyCourse::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                           TOperatorenStellenListe &SL)
{
    const QByteArray s = kleinAnsi(S);
    const qsizetype blank = s.indexOf(' ');
    const QByteArray wort = (blank < 0 ? s : s.left(blank)).trimmed();
    const QByteArray rest = blank < 0 ? QByteArray() : s.mid(blank).trimmed();
    for (int b = 1; b <= int(kursNamen().size()); ++b) {
        if (kleinAnsi(unicodeToAnsi(HoleBuchbezeichnung(uint8_t(b)))) != wort)
            continue;
        if (rest.isEmpty()) {
            TStellenBereich einheit{TStelle::Create(Default.U, 1, 1, 1),
                                    TStelle::Create(Default.U, 1, 1, 1)};
            BuecherBereich(*this, uint8_t(b), uint8_t(b), einheit);
            if (HoleFehler() == 0)
                SL.StelleBereichDazu(einheit);
            return;
        }
        if (!rest.startsWith("abs"))
            return;
        QByteArray zahl = rest.mid(3);
        if (zahl.startsWith('.'))
            zahl.remove(0, 1);
        bool ok = false;
        const qlonglong n = zahl.trimmed().toLongLong(&ok);
        // Clamping before the cast to int keeps the tests below meaningful: a negative number
        // becomes -1 and a huge one 1048576, and both are turned down. Text that is no number
        // counts as paragraph 0.
        const int absatz = ok ? int(std::clamp<qlonglong>(n, -1, 1 << 20)) : 0;
        // A paragraph beyond a byte-sized chapter names none.
        if (absatz < 0 || absatz / kKursAbsaetze + 1 > 254)
            return;
        // The entry mk abs. 130 gives chapter 2, verse 30; paragraph 0 is chapter 1, verse 0.
        SL.StelleDazu(TStelle::Create(Default.U, uint8_t(b), uint8_t(absatz / kKursAbsaetze + 1),
                                      uint8_t(absatz % kKursAbsaetze)));
        return;
    }
}

// --- the topical guide ----------------------------------------------------------------

QString TTopicalGuide::HoleBuchbezeichnung(uint8_t B)
{
    // Counterpart of the letters read in AnsiStAngabe2Liste: v is book 1, a to i are books 2 to
    // 10. The X for other numbers cannot be typed.
    if (B == 1)
        return QStringLiteral("V");
    if (B >= 2 && B <= 10)
        return QString(QChar(char16_t(u'A' + B - 2)));
    return QStringLiteral("X");
}

QString TTopicalGuide::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_W(St, kLeitfadenEintraege);
}

void TTopicalGuide::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St,
                                         int Len, QString &Stelle)
{
    Stelle = HoleStelleBezeichnung(St).left(std::max(0, Len));
    Titel = ((Lang ? HoleLangname() : HoleKompname()) + QStringLiteral(" - "))
                .left(std::max(0, MaxLen));
}

void TTopicalGuide::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                       TOperatorenStellenListe &SL)
{
    const QByteArray s = kleinAnsi(S);
    // The entry is one letter followed by digits, such as c12. A blank, a dot or an umlaut already
    // ends in an error here.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) {
            SetzeFehlerMitText(feAngabeUngueltigesZeichen, ansiToUnicode(S));
            return;
        }
    uint8_t b = 0;
    if (!s.isEmpty() && s.at(0) >= 'a' && s.at(0) <= 'i')
        b = uint8_t(s.at(0) - 'a' + 2);
    else if (s.startsWith('v'))
        b = 1;
    // The entry number; a number beyond a byte-sized chapter names none.
    const QByteArray zahl = s.mid(1);
    bool ok = false;
    const int n = zahl.size() <= 6 ? zahl.toInt(&ok) : 0;
    // A letter alone leaves ok false, and 0 is no entry either; both end in the same error as an
    // unknown letter, and so does an empty input, which passes the loop above.
    if (b == 0 || !ok || n <= 0 || n / kLeitfadenEintraege + 1 > 254) {
        // The message quotes what was typed.
        SetzeFehlerMitText(feAngabeBuchUnbekannt, ansiToUnicode(S));
        return;
    }
    // Entry c12 becomes book 4, chapter 1, verse 13, and c100 chapter 2, verse 1: the verse is one
    // above the remainder, so it is never 0. Default changes only after the checks have passed.
    Default = TStelle::Create(Default.U, b, uint8_t(n / kLeitfadenEintraege + 1),
                              uint8_t(n % kLeitfadenEintraege + 1));
    SL.StelleDazu(Default);
}

std::vector<TAdapterKlasse> KommentarreihenKlassen()
{
    using F = TAdapterFamilie;
    // The quoted names are independent of the C++ class names, so renaming a class must not touch
    // them. The family has to go with the base class, as ExtBibel does for TCommentarySeries,
    // which builds on TExtBibel.
    return {
        {werkKlasse<TCommentarySeries>(QStringLiteral("TKomReihe")), F::ExtBibel},
        {werkKlasse<TCommentarySeriesB>(QStringLiteral("TKomReihB")), F::ExtBibel},
        {werkKlasse<TBibleStudyCourse>(QStringLiteral("TBibelKurs")), F::EvtBibel},
        {werkKlasse<TTopicalGuide>(QStringLiteral("TLeitfaden")), F::ExtBibel},
        {werkKlasse<TCommentaryEditionB>(QStringLiteral("TKomAusgB")), F::EvtBibel},
    };
}
