/*
 * Adapts two works whose text is read in 16 bits, a New Testament study edition and a service
 * book. The template TSixteenBitStudyWork holds what they share: reading, feeding the passage
 * indexes and resolving passage pointers by a search in those indexes. The edition adds its book
 * numbers, running paragraph numbers and a repair of italic spans; the service book adds orders
 * found by a four-digit number. Index building and searching depend on each other, so markers and
 * spellings used for one must match the other.
 */
#include "textmodules/study_service_editions.h"

#include "textmodules/commentary_works.h"
#include "textmodules/edition_tables.h"
#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/lists/search_result.h"
#include "textengine/references/passage_labels.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/wordindex/word_index_generation_data.h"
#include "textengine/works/work_factory.h"
#include "textengine/works/work_manager.h"

#include <memory>

namespace {

// Paragraphs in a chapter. Labels and the parsing of paragraph numbers both use it and must agree.
constexpr int kStudienAbsaetze = 20;
constexpr int32_t kStudienKeineStellen = 64;
// The passage indexes: 7 the text after code 15 + character 165, 8 after
// code 15 + character 163; 6 the reference parts.
constexpr uint8_t kStudienVerweisIndex = 6;
constexpr uint8_t kStudienStellenIndex = 7;
constexpr uint8_t kStudienStellenIndex2 = 8;
constexpr char16_t kStudienStellenMarke = 165;
constexpr char16_t kStudienStellenMarke2 = 163;
// The passage pointers of the text.
constexpr char16_t kStudienZeiger = 134;
constexpr char16_t kStudienZeiger2 = 9312;
// The order numbers of the service book.
constexpr uint8_t kAgendenNummernIndex = 3;

// Each triple is first number, last number and the number the first one maps to: {8, 29, 55} turns
// 8 into 55 and 29 into 76. The second list is the inverse of the first, so a change to one needs
// the same change in the other.
const BuchTabelle &studienBuchTabelle()
{
    // Own 1, 7 and 30 have no standard book: they take numbers above 200.
    static const BuchTabelle tabelle(
        {{1, 1, 201}, {2, 6, 50}, {7, 7, 202}, {8, 29, 55}, {30, 30, 203}, {31, 31, 77}},
        {{50, 54, 2}, {55, 76, 8}, {77, 77, 31}, {201, 201, 1}, {202, 202, 7}, {203, 203, 30}});
    return tabelle;
}

const std::vector<QString> &agendenNamen()
{
    // The position in this list, counted from 1, is the book number; the limits in BAXp1Stelle
    // rely on the same numbering.
    static const std::vector<QString> namen = namensListe({u"Agende", u"Vorwort", u"Einleitung",
                                                           u"Ordnungen", u"Besondere", u"Umfeld",
                                                           u"Texte", u"Anhang", u"Fußnoten"});
    return namen;
}

bool studienSatzzeichen(QChar C)
{
    return C == QLatin1Char(',') || C == QLatin1Char('.') || C == QLatin1Char(':')
           || C == QLatin1Char(';');
}

} // namespace

// Pulls punctuation and brackets that touch a span marked by code 31 + "i" into that span. The
// same pair opens and closes a span, so offen holds the position of the opening one, or -1.
// Characters are only moved, so the length of the text stays the same.
void StudienSpannenErweitern(QString &Vers)
{
    qsizetype offen = -1;
    for (qsizetype i = 0; i + 1 < Vers.size(); ++i) {
        const char16_t c = Vers.at(i).unicode();
        // Without this reset, an opening pair before the code would be matched with a pair in the
        // next attribute section.
        if (c >= 1 && c <= 20) {
            // An attribute code ends whatever span was open.
            offen = -1;
            continue;
        }
        if (c != 31)
            continue;
        // Code 31 with another letter is a different toggle; its letter is skipped and an open
        // span stays open.
        if (Vers.at(i + 1) != QLatin1Char('i')) {
            ++i;
            continue;
        }
        if (offen < 0) {
            offen = i;
            ++i;
            continue;
        }
        const qsizetype nach = i + 2;
        if (nach < Vers.size() && studienSatzzeichen(Vers.at(nach))) {
            const QChar z = Vers.at(nach);
            // The sign after the closing pair goes in front of it: code 31 + "i", "Wort", code 31
            // + "i", "," becomes code 31 + "i", "Wort,", code 31 + "i". The extra step then puts i
            // back on the moved code 31.
            Vers.remove(nach, 1);
            Vers.insert(i, z);
            ++i;
        } else if (nach < Vers.size() && Vers.at(nach) == QLatin1Char(')')) {
            qsizetype n = 1;
            // A sign straight after the bracket moves along with it, so "),", as a unit, keeps its
            // order.
            if (nach + 1 < Vers.size() && studienSatzzeichen(Vers.at(nach + 1)))
                n = 2;
            const QString zug = Vers.mid(nach, n);
            Vers.remove(nach, n);
            Vers.insert(i, zug);
            i += n;
            // The opening bracket changes places with the opening pair, from before code 31 to
            // behind the "i". One character is removed and one inserted ahead of i, so i still
            // points at the closing pair.
            if (offen > 0 && Vers.at(offen - 1) == QLatin1Char('(')) {
                Vers.remove(offen - 1, 1);
                Vers.insert(offen + 1, QLatin1Char('('));
            }
        }
        offen = -1;
        // Steps onto the "i" of the closing pair, and the loop then passes it; otherwise the scan
        // would look at the pair's letter again.
        ++i;
    }
}

// --- what both 16-bit works share ---------------------------------------------------------

template<class Basis> void TSixteenBitStudyWork<Basis>::Get_vers_buf(TTextAnsi &Daten)
{
    // Goes through HoleVersPufferU and converts afterwards, so the 8-bit text comes from the
    // 16-bit reading.
    auto uni = std::make_unique<TTextUni>();
    this->HoleVersPufferU(*uni);
    TextUniNachAnsi(*uni, Daten);
}

template<class Basis> void TSixteenBitStudyWork<Basis>::HoleVersPufferU(TTextUni &Daten)
{
    this->LiesVersKodiertU(Daten);
}

template<class Basis> void TSixteenBitStudyWork<Basis>::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    // Read in 16 bits: the 8-bit form would take character 165 for a letter
    // of the OEM code page.
    auto d = std::make_unique<TTextUni>();
    this->HoleStelleInhaltEinzelU(*d, Info.AufSt);
    d->FilterAttribute(1u << 14, true);
    const QStringView t = d->Text();
    const qsizetype p = t.indexOf(QChar(kStudienStellenMarke));
    if (p < 0)
        return;
    qsizetype e = p + 1;
    // The passage text runs from behind the marker to the first control character or the end. With
    // the marker at 0 and "Mt 5,3" after it, e stops at 7 and 7 - 0 - 1 = 6 characters are taken.
    // Without a marker Info is left untouched.
    while (e < t.size() && t.at(e).unicode() >= 32)
        ++e;
    this->SetzeInfoVerweis(t.mid(p + 1, e - p - 1).toString(), Info);
}

template<class Basis> QChar TSixteenBitStudyWork<Basis>::BawUpBuchst(QChar C)
{
    // Transliteration letters with dots and lines below.
    switch (C.unicode()) {
    case 0x1E07:
        return QLatin1Char('B');
    case 0x1E25:
        return QLatin1Char('H');
    case 0x1E35:
        return QLatin1Char('K');
    case 0x1E63:
        return QLatin1Char('S');
    case 0x1E6D:
        return QLatin1Char('T');
    default:
        return Basis::BawUpBuchst(C);
    }
}

template<class Basis>
void TSixteenBitStudyWork<Basis>::VerweiseAusVersU(TTextUni &Daten, const TStelle &St)
{
    // Outside index building BawData is null, and 0 matches none of the special indexes, so the
    // base class does the work.
    const uint8_t kon = this->BawData ? this->BawData->KonNr : 0;
    if (kon == kStudienVerweisIndex) {
        QString v;
        TTextExtractor::ExtraktVerweisU_Ex(Daten, v);
        // The names are joined so that the blanks do not split them;
        // TStudyNtEdition::BibelstelleUmkodieren writes the same joined form for searching.
        v.replace(QStringLiteral("St zu Est"), QStringLiteral("StzuEst"));
        v.replace(QStringLiteral("St zu Dan"), QStringLiteral("StzuDan"));
        // Backslash and middle dot both separate references: "Mt 5\Lk 6·Joh 1" is evaluated as
        // three pieces.
        for (const QString &teil : v.split(QLatin1Char('\\')))
            for (const QString &stueck : teil.split(QChar(0x00B7)))
                this->verweisteilAuswerten(stueck, St, false, true);
        return;
    }
    // These two indexes differ only in the marker character, 165 for index 7 and 163 for index 8.
    if (kon == kStudienStellenIndex || kon == kStudienStellenIndex2) {
        QString t;
        TTextExtractor::OneControlAfterChar(
            Daten,
            QChar(kon == kStudienStellenIndex ? kStudienStellenMarke : kStudienStellenMarke2), t);
        if (!t.isEmpty())
            this->verweisteilAuswerten(t, St, false, true);
        return;
    }
    Basis::VerweiseAusVersU(Daten, St);
}

template<class Basis>
QString TSixteenBitStudyWork<Basis>::HoleStelleBezeichnungFuerLog(const TStelle &St)
{
    return this->WerkMgr ? this->WerkMgr->HoleStelleBezeichnung(St)
                         : Basis::HoleStelleBezeichnungFuerLog(St);
}

// Finds the places of this work that deal with given Bible passages. The text is read as a passage
// list, then looked up in both passage indexes, which must therefore both exist. True is returned
// only when SL holds at least one place; an empty result sets an error that carries the search
// text.
template<class Basis>
bool TSixteenBitStudyWork<Basis>::SucheBibelstellen(const QByteArray &Text, uint8_t U,
                                                    TOperatorenStellenListe &SL)
{
    if (!this->GetKon(kStudienStellenIndex) || !this->GetKon(kStudienStellenIndex2)) {
        SetzeFehler(feKonNrUngueltig);
        return false;
    }
    TOperatorenStellenListe bibel;
    if (!BibelstellenLesen(*this, Text, 0, bibel))
        return false;
    const auto suchtext = [this](const QString &Label) {
        return unicodeToAnsi(this->BibelstelleUmkodieren2(Label));
    };
    if (!BibelstellenImIndex(*this, bibel, kStudienStellenIndex, U, suchtext,
                             QStringLiteral("TStudyNtEdition.SucheBibelstellen"), SL,
                             kStudienStellenIndex2))
        return false;
    if (SL.Count() == 0) {
        SetzeFehlerMitText(kStudienKeineStellen, ansiToUnicode(Text));
        return false;
    }
    return true;
}

// Replaces a passage pointer by the places of this work that treat the passage. On false Info is
// unchanged, so callers can go on with their normal handling.
template<class Basis> bool TSixteenBitStudyWork<Basis>::stellenzeigerAufloesen(TVerweisInfo &Info)
{
    if (Info.VTyp != QChar(kStudienZeiger) && Info.VTyp != QChar(kStudienZeiger2))
        return false;
    TOperatorenStellenListe gefunden;
    if (!SucheBibelstellen(unicodeToAnsi(Info.FText), Info.AufSt.U, gefunden)) {
        // A pointer without a hit is no error for the reader, so the one set by the search is
        // cleared.
        LoescheFehler();
        return false;
    }
    QString t;
    // Only the start of each range is used, and each label ends in a semicolon, the last one too.
    for (int i = 0; i < gefunden.Count(); ++i)
        t += this->HoleStelleBezeichnungKurz(gefunden.GetAlsBereich(i).Von) + QLatin1Char(';');
    Info.FText = t;
    Info.VTyp = QChar(0);
    return true;
}

// The template bodies are in this source file, so each base class in use must be instantiated
// here, after the definitions; a further base without such a line would fail to link.
template class TSixteenBitStudyWork<TExplanationBible>;
template class TSixteenBitStudyWork<TEvt2Bibel>;

// --- the New Testament study edition --------------------------------------------------------

uint8_t TStudyNtEdition::BuchnrStd(uint8_t MyB) const { return studienBuchTabelle().Std(MyB); }

// The inverse of BuchnrStd through the second list of the table: 77 gives own book 31 and 201
// gives 1.
uint8_t TStudyNtEdition::BuchnrSpez(uint8_t StdB) const { return studienBuchTabelle().Spez(StdB); }

QString TStudyNtEdition::HoleBuchbezeichnung(uint8_t B)
{
    // These four are the edition's own parts; the others take the short name of their standard
    // book.
    switch (B) {
    case 1:
        return QStringLiteral("EvApo");
    case 7:
        return QStringLiteral("BrOffb");
    case 30:
        return QStringLiteral("Essays");
    case 31:
        return QStringLiteral("Glossar");
    default:
        return StandardBuchKurzname(BuchnrStd(B));
    }
}

QString TStudyNtEdition::HoleStelleBezeichnung(const TStelle &St)
{
    // Paragraphs are numbered through the book: chapter 1, verse 1 is 1, and chapter 3, verse 5 is
    // 20 * 3 + 5 - 20 = 45.
    return HoleStellebezeichnung_BuchNr(St, kStudienAbsaetze * St.K + St.V - kStudienAbsaetze);
}

bool TStudyNtEdition::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    const TAbsatzAngabe a = AbsatzAngabeLesen(*this, S, Default.U, kStudienAbsaetze, 1, false);
    // St is overwritten on failure as well, with the undefined place.
    St = a.stelle.value_or(kStelleUndefiniert);
    return a.stelle.has_value();
}

void TStudyNtEdition::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                         TOperatorenStellenListe &SL)
{
    QByteArray s;
    // Own paragraph numbers take precedence; only text that cannot be read as such is searched as
    // a Bible passage.
    if (AbsatzAngabenLesen(*this, S, s, Default.U, SL))
        return;
    SucheBibelstellen(S, Default.U, SL);
}

void TStudyNtEdition::HoleVersPufferU(TTextUni &Daten)
{
    LiesVersKodiertU(Daten);
    QString v = Daten.Text().toString();
    StudienSpannenErweitern(v);
    Daten.SetzeString(v);
}

void TStudyNtEdition::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                                     char16_t TA)
{
    HoleVerweisText2U(Daten, Info, P, R, A, TA);
    // Additional information and resolved pointers are finished at this point; a resolved pointer
    // has type 0 and its text is already a list of places.
    if (Info.Zusatzinfo || stellenzeigerAufloesen(Info))
        return;
    VerweisToggleNormieren(Info);
    if (Info.VTyp == QLatin1Char('W'))
        Info.VTyp = QLatin1Char('Z');
}

void TStudyNtEdition::HoleNaechstesWortU(const TTextUni &Daten, int &Pos, QString &Wort)
{
    if (!BawData || BawData->Kon.ATyp != 3) {
        TExplanationBible::HoleNaechstesWortU(Daten, Pos, Wort);
        return;
    }
    QByteArray w;
    HoleNaechstesStichwortU(Daten, Pos, w);
    // Removes the first pair of code 31 and byte DE from the keyword while it is still in 8-bit
    // form, before the conversion to Unicode.
    if (const qsizetype p = w.indexOf("\x1f\xde"); p >= 0)
        w.remove(p, 2);
    Wort = ansiToUnicode(w);
}

int32_t TStudyNtEdition::BibelFuerBibelstellensuche(uint8_t AKonNr)
{
    // The passage indexes 6 to 8 use 248, every other index 302.
    return AKonNr >= kStudienVerweisIndex && AKonNr <= kStudienStellenIndex2 ? 248 : 302;
}

QString TStudyNtEdition::BibelstelleUmkodieren(const QString &W)
{
    QString s = BibelstelleUmkodieren2(W);
    s.replace(QStringLiteral("St zu Est"), QStringLiteral("StzuEst"));
    s.replace(QStringLiteral("St zu Dan"), QStringLiteral("StzuDan"));
    return s;
}

// --- the service book ---------------------------------------------------------------------------

QString TServiceBookEdition::HoleBuchbezeichnung(uint8_t B)
{
    if (B >= 1 && B <= int(agendenNamen().size()))
        return NamensEintrag(agendenNamen(), B);
    // A number without a name still gets a label: 12 gives "12_".
    return QString::number(B) + QLatin1Char('_');
}

QString TServiceBookEdition::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_BuchIntToStrKV(St);
}

// Accepts exactly four ASCII digits, leading zeros included: "0415" passes, "415" does not.
bool TServiceBookEdition::IstVierstelligeNummer(const QByteArray &S)
{
    if (S.size() != 4)
        return false;
    for (char c : S)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void TServiceBookEdition::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                             TOperatorenStellenListe &SL)
{
    LoescheFehler();
    // The first attempt works on a copy, so that S is still whole for the number test below.
    QByteArray s = S;
    if (EinzelAngabe2Liste(s, Default.U, SL))
        return;
    const QByteArray nummer = kleinAnsi(S).trimmed();
    // The error of the failed first attempt stays set here, which tells the caller that the text
    // was not understood.
    if (!IstVierstelligeNummer(nummer))
        return;
    // An order named by its number.
    LoescheFehler();
    TKonkordanz *nummern = GetKon(kAgendenNummernIndex);
    if (!nummern) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    std::shared_ptr<IErgebnis> treffer = NeuesErgebnisStd();
    nummern->AltAngabe2Liste(nummer, Default.U, treffer, true);
    // A hit replaces whatever SL held. S is emptied once the index has been asked, and keeps its
    // text on the earlier returns.
    if (TOperatorenStellenListe *l = treffer->GetListe())
        SL = *l;
    S.clear();
}

bool TServiceBookEdition::EinzelStAngabe2Liste(QByteArray &, const TStelle &, TStelle &St)
{
    // Single places are never read here; passages go through EinzelStAngabe2ListeSB as ranges.
    St = kStelleUndefiniert;
    return false;
}

bool TServiceBookEdition::EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                                 TStellenBereich &SB)
{
    return EinzelAngabe2Bereich(S, Default.U, SB);
}

void TServiceBookEdition::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char16_t TA)
{
    HoleVerweisText2U(Daten, Info, P, R, A, TA);
    VerweisToggleNormieren(Info);
    if (Info.Zusatzinfo)
        return;
    if (TA == 4 && Info.VTyp != QLatin1Char('W')) {
        const QString marke = QString::fromUtf16(kAgendenBibelMarke);
        if (const qsizetype p = Info.FText.indexOf(marke); p >= 0) {
            // A passage of the companion Bible edition.
            Info.FText.remove(p, marke.size());
            // The marker is already gone from the text at this point; number and translation are
            // set only if a matching edition is found, so without one the reference keeps its old
            // target.
            if (WerkMgr)
                if (const uint8_t u = WerkMgr->SucheUebersAnhandBibNrMitAlternative(
                        kBibNrAgendenBibel)) {
                    Info.BibNr = WerkMgr->BibNrAnhandUebers(u);
                    Info.St.U = u;
                }
        }
        // Code 4 references end here with or without the marker, so passage pointers are resolved
        // only for the rest.
        return;
    }
    if (stellenzeigerAufloesen(Info))
        return;
    if (Info.VTyp == QLatin1Char('W'))
        Info.VTyp = QLatin1Char('Z');
}

void TServiceBookEdition::HoleNaechstesWortU(const TTextUni &Daten, int &Pos, QString &Wort)
{
    if (!BawData || BawData->KonNr != kAgendenNummernIndex) {
        TSixteenBitStudyWork<TEvt2Bibel>::HoleNaechstesWortU(Daten, Pos, Wort);
        return;
    }
    // One number a paragraph: after code 15 + ":" up to the first code 6,
    // or the paragraph itself when it is a four-digit number.
    Wort.clear();
    const QString t = Daten.Text().toString();
    if (Pos >= t.size())
        return;
    const QString rest = t.mid(Pos);
    // The whole rest counts as used before it is examined, so the next call finds nothing more and
    // a paragraph yields at most one number.
    Pos = int(t.size());
    if (const qsizetype m = rest.indexOf(QStringLiteral("\x0f:")); m >= 0) {
        QString w = rest.mid(m + 2);
        // Code 15, ":0415", code 6 and further text give "0415"; without a code 6 everything after
        // the colon is taken.
        if (const qsizetype sechs = w.indexOf(QChar(6)); sechs >= 0)
            w.truncate(sechs);
        Wort = w;
        return;
    }
    const QString zahl = rest.trimmed();
    if (IstVierstelligeNummer(unicodeToAnsi(zahl)))
        Wort = zahl;
}

// Moves St to the place of the next paragraph while the index is built; 255 marks a part not yet
// set. A heading opens the next book and is tested first, text under attribute 2 opens the next
// chapter, and anything else takes the next verse.
void TServiceBookEdition::BAXp1Stelle(TPassDatei &, TStelle &St, TGenBaxData &Daten)
{
    if (St.B == 255)
        St.B = 0;
    if (St.K == 255)
        St.K = 1;
    if (St.V == 255)
        St.V = 1;
    if (!Daten.Puffer.HoleWertNachKennung("K").isEmpty()) {
        // A heading opens the next part.
        St.B = uint8_t(St.B + 1);
        St.K = 1;
        St.V = 1;
        return;
    }
    QByteArray kapitel;
    Daten.Puffer.HoleAttributTextShort(kapitel, 255, 2);
    if (!kapitel.isEmpty()) {
        St.K = uint8_t(St.K + 1);
        St.V = 1;
        return;
    }
    St.V = uint8_t(St.V + 1);
    // Chapters without a heading of their own end after a fixed number of verses: 4 in book 4, 2
    // in books 7 and 8, 10 elsewhere. In book 4, verse 4 is therefore followed by verse 1 of the
    // next chapter.
    const int grenze = St.B == 4 ? 4 : (St.B == 7 || St.B == 8) ? 2 : 10;
    if (St.V > grenze) {
        St.K = uint8_t(St.K + 1);
        St.V = 1;
    }
}

std::vector<TAdapterKlasse> StudienAusgabenKlassen()
{
    using F = TAdapterFamilie;
    // The registered names differ from the C++ class names, so renaming a class does not change
    // the name it is registered under.
    return {
        {werkKlasse<TStudyNtEdition>(QStringLiteral("TStudNtAusg")), F::Evt2Bibel},
        {werkKlasse<TServiceBookEdition>(QStringLiteral("TAgendeAusg")), F::Evt2Bibel},
    };
}
