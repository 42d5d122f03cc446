/*
 * Maps books, verse order, verse labels and references for editions that put standard books 70 to
 * 74 ahead of 68 and 69. The base edition steps from verse to verse through tables of exceptions.
 * Its revisions use label tables instead, one half turning a stored verse into its printed label
 * and the other half turning a typed number back into the stored verse, so both halves have to
 * change together. The explanation Bibles read a reference out of the text, clean it, and settle
 * whether it is a passage or a keyword before it is followed.
 */
#include "textmodules/traditional_order_editions.h"

#include "textmodules/catholic_canon_edition.h"
#include "textmodules/modern_german_edition.h"
#include "textmodules/reference_reading.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"
#include "textengine/wordindex/concordance_query.h"

#include <array>

namespace {

// Book numbers as these editions count them, used as keys in the step and label tables. All of
// them lie below 68, where the book table leaves a number unchanged.
enum KlassischesBuch : uint8_t {
    ktRi = 7,
    kt1Sam = 9,
    kt1Koen = 11,
    ktNeh = 16,
    ktHiob = 18,
    ktSir = 43,
    ktZuEst = 47,
    ktZuDan = 48,
};

// Stored verse to printed label, for the passages that both revisions rearrange alike. In 1 Samuel
// 9 the stored verses 9, 10 and 11 print as 10, 11 and 9. In Nehemiah 3 stored verse 28 prints as
// 26a, and from 29 on each label is one lower, so 29 prints as 28.
const std::vector<LabelZeile> &klassischeGemeinsameLabels()
{
    static const std::vector<LabelZeile> zeilen = {
        {kt1Sam, 9, false, {lFest(9, u"10"), lFest(10, u"11"), lFest(11, u"9")}},
        {ktNeh, 3, false, {lFest(26, u"26b"), lFest(28, u"26a"), lZahl(29, 44, -1)}},
        {ktHiob,
         31,
         false,
         {lFest(35, u"38"), lFest(36, u"39"), lFest(37, u"40a"), lFest(38, u"35"), lFest(39, u"36"),
          lFest(40, u"37"), lFest(41, u"40b")}},
    };
    return zeilen;
}

// The reverse of the labels above, from the typed number to the stored verse. Typed 9 in 1 Samuel
// 9 leads to stored verse 11, which prints as 9. Where a printed verse is split, the letter
// decides: in Job 31 typed 40b leads to stored verse 41, and 40 otherwise to 37, the verse
// labelled 40a.
const std::vector<EingabeZeile> &klassischeGemeinsameEingaben()
{
    static const std::vector<EingabeZeile> zeilen = {
        {kt1Sam, 9, false, {eZiel(9, 11), eZiel(10, 9), eZiel(11, 10)}},
        {ktNeh, 3, false, {eZiel(26, 28, "a"), eZiel(26, 26), eVersatz(28, 38, 1)}},
        {ktHiob,
         31,
         false,
         {eZiel(35, 38), eZiel(36, 39), eZiel(37, 40), eZiel(38, 35), eZiel(39, 36),
          eZiel(40, 41, "b"), eZiel(40, 37)}},
    };
    return zeilen;
}

// Joins the shared rows with those of one revision in a new vector, so the shared static table
// stays unchanged for the other revision.
template<class Zeile>
std::vector<Zeile> mit(const std::vector<Zeile> &Basis, std::initializer_list<Zeile> Dazu)
{
    std::vector<Zeile> alle = Basis;
    alle.insert(alle.end(), Dazu.begin(), Dazu.end());
    return alle;
}

} // namespace

const BuchTabelle &TraditionelleBuchTabelle()
{
    // The first list leads from own to standard numbers, the second back; each row gives first,
    // last and the number the first one maps to. Own 68 to 72 become 70 to 74, and own 73 and 74
    // become 68 and 69. A change in one list needs its inverse in the other.
    static const BuchTabelle tabelle({{1, 67, 1}, {68, 72, 70}, {73, 74, 68}, {75, 77, 75}},
                                     {{1, 67, 1}, {68, 69, 73}, {70, 74, 68}, {75, 77, 75}});
    return tabelle;
}

// --- TClassicEdition -----------------------------------------------------------------------

const std::vector<LeseSchritt> &TClassicEdition::LeseordnungVor()
{
    // Each row names a book, the verse left and the verse reached. Judges 16 is thus read 23, 25,
    // 24, 26, and 1 Samuel 9 is read 8, 10, 11, 9, 12. The step from 10 to 11 is missing here
    // because ordinary counting already makes it.
    static const std::vector<LeseSchritt> schritte = {
        {ktRi, 16, 23, 16, 25},   {ktRi, 16, 24, 16, 26},   {ktRi, 16, 25, 16, 24},
        {kt1Sam, 9, 8, 9, 10},    {kt1Sam, 9, 9, 9, 12},    {kt1Sam, 9, 11, 9, 9},
        {ktHiob, 31, 34, 31, 38}, {ktHiob, 31, 37, 31, 40}, {ktHiob, 31, 39, 31, 35},
    };
    return schritte;
}

const std::vector<LeseSchritt> &TClassicEdition::LeseordnungZurueck()
{
    // The same jumps backwards. Each row must undo one row of the forward table, or paging forth
    // and back would end at another verse: 34 to 38 in Job 31 is undone by 38 to 34.
    static const std::vector<LeseSchritt> schritte = {
        {ktRi, 16, 24, 16, 25},   {ktRi, 16, 25, 16, 23},   {ktRi, 16, 26, 16, 24},
        {kt1Sam, 9, 9, 9, 11},    {kt1Sam, 9, 10, 9, 8},    {kt1Sam, 9, 12, 9, 9},
        {ktHiob, 31, 35, 31, 39}, {ktHiob, 31, 38, 31, 34}, {ktHiob, 31, 40, 31, 37},
    };
    return schritte;
}

void TClassicEdition::NextVers(TStelle &St)
{
    // The base step runs only when no row fits, since a row already sets the final position and a
    // further step would skip a verse.
    if (!LeseSchrittAnwenden(LeseordnungVor(), St))
        TEvt2Bibel::NextVers(St);
}

void TClassicEdition::PrevVers(TStelle &St)
{
    if (!LeseSchrittAnwenden(LeseordnungZurueck(), St))
        TEvt2Bibel::PrevVers(St);
}

void TClassicEditionIndexed::HoleInhalt()
{
    TClassicEdition::HoleInhalt();
    InhaltAusKonkordanz(2);
}

// --- TClassicRevision --------------------------------------------------------------------------

const LabelTabelle &TClassicRevision::Labels()
{
    // Adds the passages that only this revision rearranges. In 1 Kings 11 stored verse 23 prints
    // as 25b and 26 as 25a, and from 27 on labels are one lower. The input side reverses this: 25a
    // leads to 26, plain 25 to 23, and 26 to 43 move up by one to 27 to 44.
    static const LabelTabelle tabelle(
        mit(klassischeGemeinsameLabels(),
            {
                {ktRi, 16, false, {lFest(24, u"25"), lFest(25, u"24")}},
                {ktRi, 20, false, {lFest(22, u"23"), lFest(23, u"22")}},
                {kt1Koen,
                 11,
                 false,
                 {lFest(23, u"25b"), lFest(24, u"23"), lFest(25, u"24"), lFest(26, u"25a"),
                  lZahl(27, 99, -1)}},
            }),
        mit(klassischeGemeinsameEingaben(), {
                                                {ktRi, 16, false, eTausch(24, 25)},
                                                {ktRi, 20, false, eTausch(22, 23)},
                                                {kt1Koen,
                                                 11,
                                                 false,
                                                 {eZiel(23, 24), eZiel(24, 25), eZiel(25, 26, "a"),
                                                  eZiel(25, 23), eVersatz(26, 43, 1)}},
                                            }));
    return tabelle;
}

QString TClassicRevision::HoleVersbezeichnung(const TStelle &St) { return Labels().Label(St); }

void TClassicRevision::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    // The letter after a typed verse number picks the half of a split verse, so it is handed on
    // together with the position.
    Labels().Korrigieren(St, PostfixBuchstabe(Postfix));
}

QByteArray KlassischeRevisionVersText(const QByteArray &Vers)
{
    if (Vers.isEmpty())
        return Vers;
    QByteArray s = Vers;
    // A line mark followed by five blanks gets a visible sign in front and loses the blanks. The
    // second replacement puts a paragraph sign between two paragraph marks and drops the second
    // mark. A mark pair at the very end has no follower to match, so the sign is appended
    // separately.
    s.replace(QByteArray("\x01     "), QByteArray("\x1f~\x01"));
    s.replace(QByteArray("\x1d\x01\x1d"), QByteArray("\x1d\x1f\xa7\x01"));
    if (s.endsWith("\x1d\x01"))
        s += "\x1f\xa7";
    return MarkiereCode4Abschnitte(s);
}

void TClassicRevision::Get_vers_buf(TTextAnsi &Daten)
{
    TEvtServiceBibel::Get_vers_buf(Daten);
    // The converted text is complete in its own array before the buffer is reset, because the
    // conversion reads from that buffer.
    const QByteArray neu = KlassischeRevisionVersText(Daten.Text().toByteArray());
    Daten.LaengeNull();
    Daten.AnsiStringAnhaengen(neu);
}

void TClassicRevision::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                     int A, char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    // The range of A is tested before the buffer is read. A star at the reference, or a keyword
    // type, has punctuation removed; other references lose their reference letter, except for text
    // attributes 3 and 5.
    const bool stern = A >= 0 && A < Daten.Laenge && Daten.Puffer[size_t(A)] == '*';
    if (stern || Info.VTyp == QLatin1Char('W'))
        InfoTextEntferneSatzzeichenInStInfo(Info);
    else if (TA != 3 && TA != 5)
        InfoTextEntferneVerweisbuchstabe(Info);
}

void TClassicRevisionIndexed::HoleInhalt()
{
    TClassicRevision::HoleInhalt();
    InhaltAusKonkordanz(3);
}

bool TClassicRevisionSync::KannLemmatisierung()
{
    // The hook may be unset, which counts as not available.
    return GlobalLemmaSucheVerfuegbar && GlobalLemmaSucheVerfuegbar();
}

void TClassicRevisionChecked::Get_vers_buf(TTextAnsi &Daten)
{
    TClassicRevision::Get_vers_buf(Daten);
    FehlendenTextMelden(Daten);
}

// --- TClassicRevisionNew --------------------------------------------------------------------------

const LabelTabelle &TClassicRevisionNew::Labels()
{
    // Additions for the other revision. In Sirach 43 stored 16 and 18 are the halves 17a and 17b,
    // around them 17 prints as 16. The additions to Daniel are stored from verse 1 but printed
    // from 24, so the label adds 23 and the input subtracts it: typed 90 leads to stored verse 67.
    static const LabelTabelle tabelle(
        mit(klassischeGemeinsameLabels(),
            {
                {ktSir, 17, false, {lFest(9, u"10"), lFest(10, u"9")}},
                {ktSir,
                 43,
                 false,
                 {lFest(16, u"17a"), lFest(17, u"16"), lFest(18, u"17b"), lZahl(19, 34, -1)}},
                {ktZuDan, 3, false, {lZahl(1, 99, 23)}},
            }),
        mit(klassischeGemeinsameEingaben(),
            {
                {ktSir, 17, false, eTausch(9, 10)},
                {ktSir,
                 43,
                 false,
                 {eZiel(16, 17), eZiel(17, 18, "b"), eZiel(17, 16), eVersatz(18, 33, 1)}},
                {ktZuDan, 3, false, {eZiel(0, 1), eVersatz(24, 90, -23)}},
            }));
    return tabelle;
}

// Needed although it reads like the inherited method: Labels() is static, so the inherited one
// would use the table of TClassicRevision.
QString TClassicRevisionNew::HoleVersbezeichnung(const TStelle &St) { return Labels().Label(St); }

QString TClassicRevisionNew::HoleKapitelbezeichnung(const TStelle &St)
{
    if (St.B != ktZuEst)
        return QString::number(St.K);
    if (St.K == 0)
        return QStringLiteral("0");
    // Chapters 1 to 6 of the additions to Esther are printed as the letters A to F; 3 gives C.
    if (St.K <= 6)
        return QString(QChar(char16_t(u'A' + St.K - 1)));
    return QStringLiteral("X");
}

void TClassicRevisionNew::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    if (St.B == ktZuEst) {
        // The 6 is the number of lettered chapters and has to agree with HoleKapitelbezeichnung.
        // This book has no rows in the label table, so the method ends here.
        BuchstabenKapitelKorrigieren(St, 6, false, true);
        return;
    }
    Labels().Korrigieren(St, PostfixBuchstabe(Postfix));
}

// --- the explanation Bible ----------------------------------------------------------------------

void ErklaerungsVerweisSaeubern(TVerweisInfo &Info)
{
    VerweisToggleNormieren(Info);
    RemoveSubStr(Info.FText, u"\x1fi");
    Info.FText.replace(QChar(0xA0), QLatin1Char(' '));
    RemoveSubStr(Info.FText, u"»");
    RemoveSubStr(Info.FText, u"«");
    if (Info.VTyp != QLatin1Char('B'))
        return;
    // Tested after toggles and quotation marks are gone, as these could stand before the arrow.
    // The arrow is cut off and the type turns to keyword, so the replacement of "und" below
    // touches passages only: "5,3 und 6,1" becomes "5,3 ; 6,1".
    if (Info.FText.startsWith(QStringLiteral("->"))) {
        Info.FText = Info.FText.mid(2).trimmed();
        Info.VTyp = QLatin1Char('W');
        return;
    }
    Info.FText = StrReplaceAll(Info.FText, QStringLiteral("und"), QStringLiteral(";"));
}

void TExplanationBibleText::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                          int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    // Determined before the cleaning, which cuts the arrow off; keywords keep the work number they
    // were read with. If no edition is found, the result is 0 and the number stays as well.
    const bool stelle = Info.VTyp == QLatin1Char('B')
                        && !Info.FText.startsWith(QStringLiteral("->"));
    ErklaerungsVerweisSaeubern(Info);
    if (stelle && WerkMgr) {
        // Passages of the text point into the Bible edition read beside it.
        if (const uint8_t u = WerkMgr->SucheUebersAnhandBibNrMitAlternative(303))
            Info.BibNr = WerkMgr->BibNrAnhandUebers(u);
    }
}

uint8_t TStudyExplanationBible::BuchnrStd(uint8_t MyB) const
{
    // Own book 77 stands for standard book 80 here, unlike in the shared table, and higher numbers
    // have no counterpart.
    if (MyB == 77)
        return 80;
    return MyB < 77 ? TraditionelleBuchTabelle().Std(MyB) : 0;
}

uint8_t TStudyExplanationBible::BuchnrSpez(uint8_t StdB) const
{
    if (StdB == 80)
        return 77;
    // Own 77 is taken by standard 80, so standard 77 has no book here; the table would wrongly
    // return 77.
    if (StdB == 77)
        return 0;
    return TraditionelleBuchTabelle().Spez(StdB);
}

void TStudyExplanationBible::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                           int A, char TA)
{
    VerweisLesenUndNormieren(*this, Daten, Info, P, R, A, TA);
}

void TStudyExplanationBible::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    const QByteArray text = HoleStelleTextart(Info.AufSt, 0x4000);
    const qsizetype p = text.indexOf('\xa5');
    if (p < 0)
        return;
    qsizetype e = p + 1;
    // The information runs from behind the marker to the next control code or the end of the text.
    // The cast matters where char is signed, as letters above 127 would otherwise compare as
    // negative and end it early. Without a marker, or with nothing behind it, Info stays
    // untouched.
    while (e < text.size() && uint8_t(text[e]) >= 32)
        ++e;
    const QByteArray teil = text.mid(p + 1, e - p - 1);
    if (!teil.isEmpty())
        SetzeInfoVerweis(ansiToUnicode(teil), Info);
}

uint8_t TStudyExplanationCanon::BuchnrStd(uint8_t MyB) const
{
    // The limit is checked before the table is asked, so larger numbers give 0, meaning no such
    // book.
    return MyB <= 78 ? KatholischeBuchTabelle().Std(MyB) : 0;
}

uint8_t TStudyExplanationCanon::BuchnrSpez(uint8_t StdB) const
{
    return StdB <= 83 ? KatholischeBuchTabelle().Spez(StdB) : 0;
}

QString TStudyExplanationCanon::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintragBisBMax(FDesc, KatholischeBuchnamen(), B);
}

void TStudyExplanationCanon::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                           int A, char TA)
{
    if (!VerweisLesenUndNormieren(*this, Daten, Info, P, R, A, TA))
        return;
    if (Info.VTyp == QLatin1Char('B')) {
        Info.FText = StrReplaceAll(Info.FText, QStringLiteral("und"), QStringLiteral(";"));
        return;
    }
    if (Info.VTyp != QLatin1Char('W'))
        return;
    // Keywords are filed per Testament in word index 3.
    const uint8_t b = Info.AufSt.B;
    const bool nt = (b >= 49 && b <= 75) || b == 77;
    const QString wort = Info.FText;
    QString gesucht;
    // Named arrays: lists built inside the condition would end with it.
    static constexpr std::array<const char *, 2> ntZuerst{"NT_", "AT_"}, atZuerst{"AT_", "NT_"};
    // The Testament of the book being read is tried first: from book 50 a keyword is looked up
    // with "NT_" and then with "AT_". The list found is dropped; only the error state tells
    // whether the word exists. It is therefore cleared before each try, and a missing index sets
    // an error so that the try counts as failed.
    for (const char *vor : nt ? ntZuerst : atZuerst) {
        gesucht = QLatin1String(vor) + wort;
        LoescheFehler();
        if (TKonkordanz *kon = GetKon(3)) {
            TOperatorenStellenListe liste;
            int32_t anzahl = 0;
            kon->Wort2Liste(unicodeToAnsi(gesucht), Info.AufSt.U, liste, true, anzahl);
        } else if (HoleFehler() == 0) {
            SetzeFehler(feKonNrUngueltig);
        }
        if (HoleFehler() == 0)
            break;
    }
    // After two failures this is the second form tried, and the error of that try remains set for
    // the caller.
    Info.FText = gesucht;
}
