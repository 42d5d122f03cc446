/*
 * Keeps one fixed table of song book editions and answers questions about it. LiedAusgaben builds
 * the table on its first call; the name lookup, the region codes and the class list walk it afresh
 * each time and hold no state of their own. LiedAusgabenKlassen turns every row into a registrable
 * adapter class. The archive hymnals that refer to one another stand in a second small table,
 * which must be kept in step with the first by hand.
 */
#include "textmodules/song_books_catalogue.h"

#include "textmodules/song_book_works.h"

#include "textengine/works/work_factory.h"

#include <algorithm>

namespace {

// Edition data of our own sample song books.
constexpr char16_t kRechteLiederbuch[] = u"Satz und Zusammenstellung: Tavro-Liederwerkstatt";
constexpr char16_t kRechteChoral[] = u"Noten: Tavro-Choralverlag";
constexpr char16_t kRechteArchiv[] = u"Aufnahmen: Tavro-Tonarchiv";
constexpr char16_t kRechteAlternativ[] = u"Texte und Weisen: Tavro-Wechseltextausgabe";
constexpr char16_t kArchivArchiv[] = u"_ton.tvz";

} // namespace

const std::vector<TLiedAusgabe> &LiedAusgaben()
{
    // Built once and not changed afterwards, so row pointers handed out stay valid until the
    // program ends. Values are positional: a row that sets a later field must fill those before
    // it, which is why the archive rows pass an empty notes edition to reach kArchivArchiv.
    static const std::vector<TLiedAusgabe> ausgaben = {
        // Regional hymnal, first revision: text and notes edition per region.
        {u"LB_NO01", &werkKlasse<TRegionalHymnal>, 401, u"Liederbuch Nord", "LB",
         kRechteLiederbuch},
        {u"LBlNO01", &werkKlasse<TRegionalHymnal>, 402, u"Liederbuch Nord (Noten)", "LB",
         kRechteLiederbuch},
        {u"LB_OE01", &werkKlasse<TRegionalHymnal>, 403, u"Liederbuch Ost", "LB", kRechteLiederbuch},
        {u"LBlOE01", &werkKlasse<TRegionalHymnal>, 404, u"Liederbuch Ost (Noten)", "LB",
         kRechteLiederbuch},
        // Second revision.
        {u"LB_NO02", &werkKlasse<TRegionalHymnalV2>, 405, u"Liederbuch Nord, 2. Ausgabe", "LB",
         kRechteLiederbuch},
        {u"LBlNO02", &werkKlasse<TRegionalHymnalV2Notes>, 406,
         u"Liederbuch Nord, 2. Ausgabe (Noten)", "LB", kRechteLiederbuch},
        // The complete edition of the second revision holds the songs of every region.
        {u"LB_GE02", &werkKlasse<TRegionalHymnalV2>, 419, u"Liederbuch, 2. Ausgabe (gesamt)", "LB",
         kRechteLiederbuch},
        // The chorale book.
        {u"CB_Choral", &werkKlasse<TChoraleBook>, 407, u"Choralbuch", "CB", kRechteChoral},
        {u"CBlChoral", &werkKlasse<TChoraleBook>, 408, u"Choralbuch (Noten)", "CB", kRechteChoral},
        // Service books of the calendar and their notes editions.
        {u"Gottesdienst", &werkKlasse<TServiceBook>, 136, u"Gottesdienstbuch (Kirchenjahr)"},
        {u"GdNoten", &werkKlasse<TServiceBookNotes>, 409, u"Gottesdienstbuch (Noten)"},
        {u"GdRegional", &werkKlasse<TRegionalServiceBook>, 310, u"Regionales Gottesdienstbuch"},
        {u"GdRegNoten", &werkKlasse<TRegionalServiceBookNotes>, 410,
         u"Regionales Gottesdienstbuch (Noten)"},
        // Songs meet texts, and a song guide along the church year.
        {u"LiedText", &werkKlasse<TSongTextCompanion>, 411, u"Lied trifft Text"},
        {u"LiedWeg", &werkKlasse<TChurchYearSongGuide>, 412, u"Liedweg durch das Kirchenjahr"},
        // Hymnals with recordings in the family's big archive.
        {u"TonAA_01", &werkKlasse<TArchiveAudioHymnal>, 413, u"Tonliederbuch A", "AA",
         kRechteArchiv, u"", kArchivArchiv},
        {u"TonAAl01", &werkKlasse<TArchiveAudioHymnal>, 414, u"Tonliederbuch A (Noten)", "AA",
         kRechteArchiv, u"", kArchivArchiv, true},
        {u"TonBB_01", &werkKlasse<TArchiveAudioHymnal>, 420, u"Tonliederbuch B", "BB",
         kRechteArchiv, u"", kArchivArchiv},
        {u"TonBBl01", &werkKlasse<TArchiveAudioHymnal>, 421, u"Tonliederbuch B (Noten)", "BB",
         kRechteArchiv, u"", kArchivArchiv, true},
        {u"TonCC_01", &werkKlasse<TArchiveAudioHymnal>, 422, u"Tonliederbuch C", "CC",
         kRechteArchiv, u"", kArchivArchiv},
        {u"TonCCl01", &werkKlasse<TArchiveAudioHymnal>, 423, u"Tonliederbuch C (Noten)", "CC",
         kRechteArchiv, u"", kArchivArchiv},
        // The hymnal with alternative verse texts.
        {u"WT_Lieder", &werkKlasse<TAlternativeTextHymnal>, 415, u"Wechseltext-Liederbuch", "WT",
         kRechteAlternativ, u"WTlNoten"},
        {u"WTlNoten", &werkKlasse<TAlternativeTextHymnal>, 416, u"Wechseltext-Liederbuch (Noten)",
         "WT", kRechteAlternativ, u"WTlNoten"},
    };
    return ausgaben;
}

const TLiedAusgabe *LiedAusgabeZuKompname(const QString &Kompname)
{
    // Case is ignored, so "lb_no01" finds the row LB_NO01.
    for (const TLiedAusgabe &a : LiedAusgaben())
        if (Kompname.compare(QString::fromUtf16(a.Kompname), Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

namespace {

// Each short name repeats a component name from LiedAusgaben; renaming the row there means
// renaming it here.
const TLiedSchwester kArchivHymnale[] = {
    {"AA", u"TonAA_01"},
    {"BB", u"TonBB_01"},
    {"CC", u"TonCC_01"},
};

} // namespace

std::vector<TLiedSchwester> ArchivSchwestern(const char *EigenerPraefix)
{
    std::vector<TLiedSchwester> r;
    // The comparison is exact: "AA" yields BB and CC, while a prefix outside this table, such as
    // "WT", yields all three.
    for (const TLiedSchwester &s : kArchivHymnale)
        if (qstrcmp(s.Praefix, EigenerPraefix) != 0)
            r.push_back(s);
    return r;
}

std::vector<QString> RegionalLiederbuchCodes()
{
    std::vector<QString> codes;
    for (const TLiedAusgabe &a : LiedAusgaben()) {
        const QString k = QString::fromUtf16(a.Kompname);
        // More than five characters guarantee that position 2 exists and that a code is left
        // between the three leading characters and the two closing digits. The underscore drops
        // notes editions such as LBlNO01.
        if (qstrcmp(a.Praefix, kRegionalLiederbuchKuerzel) != 0 || k.size() <= 5
            || k.at(2) != QLatin1Char('_'))
            continue;
        // LB_NO01 has 7 characters, so 2 are taken from position 3, giving "NO".
        QString code = k.mid(3, k.size() - 5);
        // Component names spell the umlaut as OE, but the code handed out is the single letter.
        if (code == QLatin1String("OE"))
            code = QStringLiteral("\u00d6");
        // Both revisions of a region give the same code: NO is added at LB_NO01 and skipped at
        // LB_NO02. The order of first appearance is kept.
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

std::vector<TAdapterKlasse> LiedAusgabenKlassen()
{
    std::vector<TAdapterKlasse> klassen;
    // The class name is T plus the component name, so LB_NO01 registers as TLB_NO01.
    for (const TLiedAusgabe &a : LiedAusgaben())
        klassen.push_back({a.Klasse(QLatin1Char('T') + QString::fromUtf16(a.Kompname)),
                           TAdapterFamilie::LiedWerk});
    return klassen;
}
