/*
 * Gives works that are stored like Bible editions their own section names, passage labels and
 * readers for typed references and cross-references. Labels and typed input are two directions of
 * one numbering, so a change to a label method needs the matching change in the parser beside it.
 * The parsers put their hits into the caller's list and report failure through the global error
 * state, which is why several clear it first or test it between steps. The cross-reference readers
 * let a shared reader fill the TVerweisInfo and then adjust it, leaving entries with Zusatzinfo as
 * they were read. The function at the end lists the classes for registration.
 */
#include "textmodules/section_works.h"

#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/lists/search_result.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/works/work_factory.h"
#include "textengine/works/work_manager.h"
#include "textengine/works/work_services.h"

#include <array>

namespace {

using F = TAdapterFamilie;

// The place in this table is the section's book number, counted from 1: "Einl_AT" is 1, "Gen" is
// 3, "Tabellen" is 147. An entry inserted or moved renames every section after it.
constexpr const char16_t *kKompendiumAbschnitte[] = {
    u"Einl_AT",
    u"Pentateuch",
    u"Gen",
    u"Ex",
    u"Lev",
    u"Num",
    u"Dtn",
    u"DtrG",
    u"Jos",
    u"Ri",
    u"Rut",
    u"Sam",
    u"1Sam",
    u"2Sam",
    u"Kön",
    u"1Kön",
    u"2Kön",
    u"ChrG",
    u"Chr",
    u"Esra_Neh",
    u"Ester",
    u"Schriften",
    u"Hi",
    u"Ps",
    u"Spr",
    u"Pre",
    u"Hld",
    u"Proph",
    u"Jes",
    u"Protojes",
    u"Deuterojes",
    u"Tritojes",
    u"Jer",
    u"Klgl",
    u"Ez",
    u"Dan",
    u"Dodekaproph",
    u"Hos",
    u"Joel",
    u"Am",
    u"Ob",
    u"Jona",
    u"Mi",
    u"Nah",
    u"Hab",
    u"Zef",
    u"Hag",
    u"Sach",
    u"Mal",
    u"Apokr",
    u"Tob",
    u"Jdt",
    u"Zu_Est",
    u"Mak",
    u"1Mak",
    u"2Mak",
    u"Weish",
    u"Sir",
    u"Bar",
    u"BrJer",
    u"Zu_Dan",
    u"Themen_AT",
    u"Israel_Nachbarn",
    u"Schöpfung",
    u"Theorien_Pentateuch",
    u"Bund",
    u"Dekalog",
    u"Exodus_Landnahme",
    u"Opfer",
    u"Richterzeit",
    u"Israel_Juda",
    u"Tempel",
    u"Joschija",
    u"Exil",
    u"Nach_Exil",
    u"Ps_Gattungen",
    u"Weisheit",
    u"Theodizee",
    u"Prophet_Kritik",
    u"Messias",
    u"Apokalyptik_AT",
    u"Frauen",
    u"Engel",
    u"Qumran_AT",
    u"Gottesname",
    u"Theologie_AT",
    u"Einl_NT",
    u"Evang",
    u"Synopt",
    u"Mt",
    u"Mk",
    u"Lk",
    u"Joh",
    u"Apg",
    u"Paulinen",
    u"Röm",
    u"1Kor",
    u"2Kor",
    u"Gal",
    u"Eph",
    u"Phil",
    u"Kolosser",
    u"1Thess",
    u"2Thess",
    u"Pastoralbr",
    u"1Tim",
    u"2Tim",
    u"Tit",
    u"Phlm",
    u"Hebr",
    u"Kath_Briefe",
    u"Jak",
    u"1Petr",
    u"2Petr",
    u"Joh_Briefe",
    u"1Joh",
    u"2Joh",
    u"3Joh",
    u"Jud",
    u"Offb",
    u"Apost_Väter",
    u"Did",
    u"Barn",
    u"1Clem",
    u"2Clem",
    u"Ign",
    u"Polyk",
    u"Mart_Pol",
    u"Papias",
    u"Diog",
    u"Herm",
    u"Themen_NT",
    u"Jesus",
    u"Titel",
    u"Gleichnisse",
    u"Wunder",
    u"Urchristentum",
    u"Kirche",
    u"Parteien",
    u"Apokalyptik_NT",
    u"Qumran_NT",
    u"Theologie_NT",
    u"Lzk",
    u"Glossar",
    u"Karten",
    u"Abbildungen",
    u"Tabellen",
};
// Stops the build when an entry is lost or doubled, which would otherwise shift the names without
// any sign.
static_assert(std::size(kKompendiumAbschnitte) == 147);

// The names are converted on the first call and then kept, so the returned reference stays valid
// while the program runs.
const std::vector<QString> &kompendiumAbschnitte()
{
    static const std::vector<QString> namen = [] {
        std::vector<QString> v;
        for (const char16_t *n : kKompendiumAbschnitte)
            v.push_back(QString::fromUtf16(n));
        return v;
    }();
    return namen;
}

// The later member's list: two topics more.
const std::vector<QString> &kompendiumAbschnitteC()
{
    // Built from the shorter list, so a change there carries over. "Menschenbild" becomes number
    // 82, right after "Apokalyptik_AT" (81), which moves "Frauen" from 82 to 83. "Götter" becomes
    // 141, and from there on every section stands two places later: "Tabellen" is 149 instead of
    // 147.
    static const std::vector<QString> namen = [] {
        std::vector<QString> v;
        for (const QString &n : kompendiumAbschnitte()) {
            v.push_back(n);
            if (n == QLatin1String("Apokalyptik_AT"))
                v.push_back(QStringLiteral("Menschenbild"));
            else if (n == QLatin1String("Parteien"))
                v.push_back(QStringLiteral("Götter"));
        }
        return v;
    }();
    return namen;
}

// Book numbers start at 1. Number 0 and numbers past the end give a null string instead of reading
// outside the list.
QString abschnittsName(const std::vector<QString> &Namen, uint8_t B)
{
    return B >= 1 && B <= Namen.size() ? Namen[B - 1] : QString();
}

// N is deduced from the array, so the range check follows the table's length by itself.
template<size_t N> QString tabellenName(const char16_t *const (&Namen)[N], uint8_t B)
{
    return B >= 1 && B <= N ? QString::fromUtf16(Namen[B - 1]) : QString();
}

constexpr const char16_t *kApostolischeVaeter[] = {
    u"1Clem", u"IgnEph", u"IgnMagn", u"IgnTrall", u"IgnRöm", u"IgnPhld",
    u"IgnSm", u"IgnPol", u"Pol",     u"Quad",     u"Did",    u"Barn",
    u"2Clem", u"Diog",   u"Pap",     u"Herm",     u"",
};

constexpr const char16_t *kAusserkanonischeTexte[] = {
    u"Apokryphen", u"EvPetr", u"UBE",  u"GehMk",  u"ProtevJac", u"EpJac",   u"Did", u"EvThom",
    u"LibThom",    u"EvMar",  u"Dial", u"EvPhil", u"EvJud",     u"ActPetr", u"Abb",
};

// The place of "Pol" in kApostolischeVaeter, counted from 1. It has to move along if entries are
// put before it.
constexpr uint8_t kPolykarp = 9;

// Paragraph numbers: chapter 1 verse 5 is paragraph 5, chapter 2 verse 1
// paragraph 101.
int absatzNummer(const TStelle &St) { return St.K * 100 + St.V - 100; }

// The first pages of the chapters 1 to 14 of volumes 1 to 3; 0 where the
// chapter does not exist.
constexpr std::array<std::array<uint8_t, 14>, 3> kErsteSeiten = {{
    {1, 14, 31, 43, 52, 60, 69, 92, 0, 0, 0, 0, 0, 99},
    {1, 6, 9, 13, 16, 23, 29, 30, 36, 40, 46, 48, 52, 55},
    {1, 15, 21, 30, 36, 42, 47, 57, 61, 70, 0, 0, 0, 77},
}};

// Error code set together with the typed text when a volume or page cannot be read.
constexpr int kSeitenFehler = 64;

} // namespace

// --- the introduction compendium ---------------------------------------------------------

QString TIntroductionCompendium::HoleBuchbezeichnung(uint8_t B)
{
    return abschnittsName(kompendiumAbschnitte(), B);
}

// Only the short name is overridden. The long name follows, because the base's HoleBuchLangname
// calls this virtual method.
QString TIntroductionCompendiumC::HoleBuchbezeichnung(uint8_t B)
{
    return abschnittsName(kompendiumAbschnitteC(), B);
}

// Passes the running paragraph number to the shared label builder: chapter 3 verse 7 goes in as
// 207. The numbers stay distinct only while verses lie between 1 and 100, since chapter 1 verse
// 101 would share 101 with chapter 2 verse 1.
QString TIntroductionCompendium::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_BuchNr(St, absatzNummer(St));
}

void TIntroductionCompendium::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

// Reads S first as a title of this work. If it is none, S is taken as a Bible reference: it is
// parsed in a Bible edition, each resulting range becomes a search string for this work's passage
// index, and the hits of all ranges are united. S itself is overwritten with its trimmed
// lower-case form on the way.
void TIntroductionCompendium::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                                 TOperatorenStellenListe &SL)
{
    if (StellenangabeAusTitel(S, Default.U, SL))
        return;
    S = kleinAnsi(S).trimmed();
    // Index 7 is the one searched further down, but index 3 has to be there as well: without it
    // the call ends with error 2, after any error left by the index lookups is cleared.
    TKonkordanz *stellen = GetKon(7);
    if (!GetKon(3)) {
        LoescheFehler();
        SetzeFehler(2);
        return;
    }
    // The passages are read in the Bible chosen for reference searches and
    // then found in this work through its passage index.
    const uint8_t bibel = WerkMgr ? WerkMgr->SucheUebersFuerBibelstellensuche(FDesc, 255) : 0;
    // Without a work manager this list stays empty, and the call then ends with feUngueltigerIndex
    // unless another error is already pending.
    TOperatorenStellenListe bibelstellen;
    if (WerkMgr) {
        // Parsing starts from chapter 1 verse 1 of book 1 in the chosen Bible. The caller's
        // Default belongs to this work's own numbering and would be the wrong starting point.
        TStelle def = TStelle::Create(bibel, 1, 1, 1);
        WerkMgr->StellenAngabe2ListeA(S, def, bibelstellen, Kv);
    }
    if (HoleFehler() != 0)
        return;
    if (bibelstellen.Count() == 0) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    std::shared_ptr<IErgebnis> alle = NeuesErgebnisStd();
    for (int i = 0; i < bibelstellen.Count(); ++i) {
        QByteArray such = unicodeToAnsi(
            SuchstringAnhandStellenBereich(Uebers, bibelstellen.GetAlsBereich(i)));
        // The last character goes in any case, then a comma if one now stands at the end. On an
        // empty string chop and endsWith do no harm.
        such.chop(1);
        if (such.endsWith(','))
            such.chop(1);
        if (!stellen)
            continue;
        std::shared_ptr<IErgebnis> treffer = NeuesErgebnisStd();
        stellen->AltAngabe2Liste(such, Default.U, treffer, true);
        // Results are joined with "or", so a paragraph need match only one of the typed ranges.
        alle->Oder(*treffer);
    }
    // The caller's list is emptied only here. The error returns above leave it without this step,
    // so earlier contents are not lost to a reference that could not be read.
    SL.FreeAll();
    if (TOperatorenStellenListe *l = alle->GetListe())
        SL = *l;
}

// PositionAusFText works on the text after the toggles are normalised but before it is trimmed;
// the trimming comes last.
void TIntroductionCompendium::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P,
                                            int R, int A, char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    Info.PositionAusFText();
    Info.Beschreibung = Info.Beschreibung.trimmed();
    Info.FText = Info.FText.trimmed();
}

// Shows the BZ markup text of the passage the reference stands in, not the text of its target.
void TIntroductionCompendium::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    auto daten = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*daten, Info.AufSt);
    QByteArray bz;
    TTextExtractor::ExtraktAuszeichnung(*daten, TAuszeichnung{'B', 'Z'}, bz);
    // The marker is two bytes of the ANSI text, so it has to go before the conversion to Unicode.
    // Only its first occurrence is removed.
    const qsizetype marke = bz.indexOf("\x1f\xDE");
    if (marke >= 0)
        bz.remove(marke, 2);
    SetzeInfoVerweis(ansiToUnicode(bz), Info);
}

// --- the Apostolic Fathers ---------------------------------------------------------------

QString TApostolicFathersEdition::HoleBuchbezeichnung(uint8_t B)
{
    return tabellenName(kApostolischeVaeter, B);
}

// Turns stored chapter numbers into the displayed ones, the reverse of StelleKorrigieren. It
// changes a copy, so the passage keeps its stored numbers.
QString TApostolicFathersEdition::HoleStelleBezeichnung(const TStelle &St)
{
    // The letter of Polycarp stores its last chapter first, as chapter 0.
    TStelle s = St;
    // The "else" matters: a stored chapter 0 has just become 13 and must not move on to 14.
    if (s.B == kPolykarp && s.K == 0)
        s.K = 13;
    else if (s.B == kPolykarp && s.K == 13)
        s.K = 14;
    return TEvtBibel::HoleStelleBezeichnung(s);
}

// Takes a displayed chapter back to the stored one, for the letter of Polycarp alone. A typed
// chapter 13 is looked up as 0 and 14 as 13. Both methods have to change together, or a label
// would lead to another chapter.
void TApostolicFathersEdition::StelleKorrigieren(TStelle &St, const QString &)
{
    if (St.B != kPolykarp)
        return;
    if (St.K == 13)
        St.K = 0;
    else if (St.K == 14)
        St.K = 13;
}

// References of kinds 8 and 9 lose their text after reading; with Zusatzinfo set they keep it.
void TApostolicFathersEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P,
                                             int R, int A, char TA)
{
    HoleVerweisGenerisch(Daten, Info, P, R, A, TA);
    if ((TA == 8 || TA == 9) && !Info.Zusatzinfo)
        Info.FText.clear();
}

// Differs from the base class only in the shared reader it uses. The base's override is not
// called, so a change to its rule for kinds 8 and 9 must be repeated here.
void TApostolicFathersEditionB::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P,
                                              int R, int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if ((TA == 8 || TA == 9) && !Info.Zusatzinfo)
        Info.FText.clear();
}

// --- the non-canonical texts -------------------------------------------------------------

QString TNonCanonicalTextsEdition::HoleBuchbezeichnung(uint8_t B)
{
    return tabellenName(kAusserkanonischeTexte, B);
}

QString TNonCanonicalTextsEdition::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_StelleInhalt(St, absatzNummer(St));
}

// An error left from before would make the HoleFehler test in EinzelStAngabe2Liste turn down a
// readable paragraph number, hence the clearing.
void TNonCanonicalTextsEdition::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                                   TOperatorenStellenListe &SL)
{
    LoescheFehler();
    AngabenListe2Liste(S, Default.U, SL);
}

// Text with "Abs." is read as a paragraph number, with 100 passed to match the hundred paragraphs
// per chapter in absatzNummer; of the range found only the start is used. If that fails, the whole
// text, "Abs." included, is tried as a keyword.
bool TNonCanonicalTextsEdition::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default,
                                                     TStelle &St)
{
    if (S.contains("Abs.")) {
        QByteArray s = S;
        s.replace("Abs.", "");
        TStellenBereich sb;
        if (NummerAngabe2Bereich(s, Default.U, sb, 100) && HoleFehler() == 0) {
            St = sb.Von;
            return true;
        }
    }
    // Otherwise the text is a keyword of the work.
    LoescheFehler();
    // Spaces are removed from a copy, so S stays as typed. St is assigned even when the search
    // fails, so callers must go by the return value.
    QByteArray begriff = S;
    begriff.replace(" ", "");
    St = ErsteStelleZuBegriff(begriff, 3);
    return HoleFehler() == 0;
}

void TNonCanonicalTextsEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P,
                                              int R, int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    if (TA == 8 || TA == 9)
        Info.FText.clear();
    Info.FText = StrReplaceAll(Info.FText, QStringLiteral("und"), QStringLiteral("+"));
}

// --- works in volumes --------------------------------------------------------------------

void TVolumeWork::HoleTestament(TTestament, TStellenBereich &Bereich) { OhneTestamente(Bereich); }

void TVolumeWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    // VTyp is filled by the base reader, so this test can only follow it.
    if (Info.VTyp == QLatin1Char('S') && !Info.Zusatzinfo)
        Info.AnzTyp = 1;
}

int TVolumePageWork::ErsteSeite(int B, int K)
{
    if (B < 1 || B > 3 || K < 1 || K > 14)
        return 0;
    // Volume and chapter count from 1, the table from 0. The check above must stay in front, as a
    // negative number would turn into a huge index.
    return kErsteSeiten[size_t(B - 1)][size_t(K - 1)];
}

QString TVolumePageWork::HoleBuchbezeichnung(uint8_t B)
{
    return QStringLiteral("Band") + QString::number(B);
}

// Verse 1 is the title entry and verse 2 the first page. Volume 1 chapter 2 starts on page 14, so
// verse 1 reads "Band1,14t", verse 2 "Band1,14" and verse 3 "Band1,15". Where the chapter does not
// exist or the verse is 0, only the volume is named.
QString TVolumePageWork::HoleStelleBezeichnung(const TStelle &St)
{
    const QString band = HoleBuchbezeichnung(St.B);
    const int erste = ErsteSeite(St.B, St.K);
    if (erste == 0 || St.V == 0)
        return band;
    if (St.V == 1)
        return band + QLatin1Char(',') + QString::number(erste) + QLatin1Char('t');
    return band + QLatin1Char(',') + QString::number(erste + St.V - 2);
}

void TVolumePageWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                         TOperatorenStellenListe &SL)
{
    qsizetype z = 0;
    // Whatever stands before the first digit is skipped, so "Band2,16" and "2,16" read alike.
    while (z < S.size() && (S[z] < '0' || S[z] > '9'))
        ++z;
    const QByteArray text = S.mid(z);
    const qsizetype komma = text.indexOf(',');
    bool ok = false;
    const int band = (komma < 0 ? text : text.left(komma)).trimmed().toInt(&ok);
    // The limit 255 keeps the number within the uint8_t used for books. Volumes above 3 pass here,
    // but are turned down below once a page is given.
    if (!ok || band < 1 || band > 255) {
        // The message quotes what was typed.
        SetzeFehlerMitText(kSeitenFehler, ansiToUnicode(S));
        return;
    }
    if (komma < 0) {
        const TStelle st = TStelle::Create(Default.U, uint8_t(band), 255, 255);
        TStellenBereich ganz = TStellenBereich::Create(st, st);
        // Without a comma the whole volume is meant. The range is added only when no error is set
        // afterwards, and an error pending from before the call keeps it out too.
        BuecherBereich(*this, uint8_t(band), uint8_t(band), ganz);
        if (HoleFehler() == 0)
            SL.StelleBereichDazu(ganz);
        return;
    }
    QByteArray seitenText = text.mid(komma + 1).trimmed();
    const bool titel = seitenText.endsWith('t');
    if (titel)
        seitenText.chop(1);
    const int seite = seitenText.trimmed().toInt(&ok);
    // The first page of chapter 14 is also the highest page accepted: 99, 55 and 77 for the three
    // volumes. For volumes above 3 this gives 0.
    const int letzte = ErsteSeite(band, 14);
    if (!ok || band > 3 || seite < 1 || seite > letzte) {
        SetzeFehlerMitText(kSeitenFehler, ansiToUnicode(S));
        return;
    }
    // Typed pages follow the printed labels: a chapter's title entry is its
    // first verse, its first page the second.
    int kapitel = 0;
    // Finds the last chapter that starts on or before the page, passing over the gaps marked 0.
    // Page 95 of volume 1 falls into chapter 8, which starts on page 92. Each volume's chapter 1
    // starts on page 1, so a chapter is always found.
    for (int k = 1; k <= 14; ++k)
        if (const int erste = ErsteSeite(band, k); erste != 0 && erste <= seite)
            kapitel = k;
    const int erste = ErsteSeite(band, kapitel);
    // The "t" counts only on a chapter's first page: "2,16t" gives chapter 5 verse 1 and "2,16"
    // verse 2. On other pages it is ignored. Page 95 of volume 1 becomes verse 95 - 92 + 2 = 5.
    const int vers = titel && seite == erste ? 1 : seite - erste + 2;
    SL.StelleDazu(TStelle::Create(Default.U, uint8_t(band), uint8_t(kapitel), uint8_t(vers)));
}

// The name is put directly before the chapter number. Books from 4 on are named by digits and so
// need the hyphen: chapter 2 verse 5 reads "II2,5" in book 3 and "4-2,5" in book 4.
QString TSectionWork::HoleBuchbezeichnung(uint8_t B)
{
    switch (B) {
    case 1:
        return QStringLiteral("E");
    case 2:
        return QStringLiteral("I");
    case 3:
        return QStringLiteral("II");
    default:
        return QString::number(B) + QLatin1Char('-');
    }
}

QString TSectionWork::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleBuchbezeichnung(St.B) + QString::number(St.K) + QLatin1Char(',')
           + QString::number(St.V);
}

void TSectionWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                      TOperatorenStellenListe &SL)
{
    LoescheFehler();
    AngabenListe2ListeSB(S, Default.U, SL);
}

bool TSectionWork::EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                          TStellenBereich &SB)
{
    return EinzelAngabe2Bereich(S, Default.U, SB);
}

// --- the catalogue -----------------------------------------------------------------------

std::vector<TAdapterKlasse> AbschnittsWerkKlassen()
{
    // The quoted names are the registration names and differ from the C++ class names, so renaming
    // a class must leave them alone. The family has to match the base class: EvtBibel for the two
    // derived from TEvtBibel, ExtBibel for the others.
    return {
        {werkKlasse<TIntroductionCompendium>(QStringLiteral("TKompendium")), F::ExtBibel},
        {werkKlasse<TIntroductionCompendiumB>(QStringLiteral("TKompendiumB")), F::ExtBibel},
        {werkKlasse<TIntroductionCompendiumC>(QStringLiteral("TKompendiumC")), F::ExtBibel},
        {werkKlasse<TApostolicFathersEdition>(QStringLiteral("TApVaeter")), F::EvtBibel},
        {werkKlasse<TApostolicFathersEditionB>(QStringLiteral("TApVaeterB")), F::EvtBibel},
        {werkKlasse<TNonCanonicalTextsEdition>(QStringLiteral("TAusserkanon")), F::ExtBibel},
        {werkKlasse<TVolumePageWork>(QStringLiteral("TBandSeiten")), F::ExtBibel},
        {werkKlasse<TSectionWork>(QStringLiteral("TAbschnitte")), F::ExtBibel},
    };
}
