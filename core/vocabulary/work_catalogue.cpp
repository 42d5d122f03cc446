/*
 * Builds tables of work descriptors and answers lookups on them. A table comes either from JSON
 * through LadeBibDescTabelle, which checks ranges and lengths, or from compiled-in rows through
 * gebauteTabelle, which standardTabelle runs once and kopie duplicates for the caller. Either way
 * Datensaetze owns the records and Zeilen holds plain pointers to them, so several rows can share
 * the data-module record. The TDescHandler constructor then gives the shared rows private,
 * numbered copies, so that searches by number can tell them apart. Searches without a match end at
 * row 0, which is why both builders add a default row to an empty table.
 */
#include "core/vocabulary/work_catalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Pairs the spelling of a flag in the JSON with its bit number in the flag set.
struct FlagName {
    const char *name;
    int nr;
};

// TextausgabenIstNummer searches this list from the top. A flag name that is not listed here is
// reported by leseDesc as unknown and left unset, so a new flag needs an entry before the JSON can
// name it.
const FlagName kFlagNamen[] = {
    {"tisGrosseTa", tisGrosseTa},
    {"tisReserviert1", tisReserviert1},
    {"tisReserviert2", tisReserviert2},
    {"tisReserviert3", tisReserviert3},
    {"tisReserviert4", tisReserviert4},
    {"tisUebersetzungsDlg", tisUebersetzungsDlg},
    {"tisStelleBKV", tisStelleBKV},
    {"tisUnicode", tisUnicode},
    {"tisEvt2", tisEvt2},
    {"tisKonGeteiltMitAusgabe1", tisKonGeteiltMitAusgabe1},
    {"tisKonGeteiltMitAusgabe2", tisKonGeteiltMitAusgabe2},
    {"tisVerweissuche", tisVerweissuche},
    {"tisHauptBibelsuche", tisHauptBibelsuche},
    {"tisGriechischsuche", tisGriechischsuche},
    {"tisAutoVerweise", tisAutoVerweise},
    {"tisHatGrafik", tisHatGrafik},
    {"tisHatHtml", tisHatHtml},
    {"tisHatLieder", tisHatLieder},
    {"tisHatLiederAkkorde", tisHatLiederAkkorde},
    {"tisEinstLiedErweitert", tisEinstLiedErweitert},
    {"tisReserviert20", tisReserviert20},
    {"tisGrafikDrucken", tisGrafikDrucken},
    {"tisOlbRus", tisOlbRus},
    {"tisEingabeGriechisch", tisEingabeGriechisch},
    {"tisEingabeHebraeisch", tisEingabeHebraeisch},
    {"tisErlaubtNebenfenster", tisErlaubtNebenfenster},
    {"tisErlaubtRtfKompakt", tisErlaubtRtfKompakt},
    {"tisStellenId", tisStellenId},
    {"tisNVerweisBibel", tisNVerweisBibel},
    {"tisKonAbBw1", tisKonAbBw1},
    {"tisHtmlTitle", tisHtmlTitle},
    {"tisHilfeStd", tisHilfeStd},
    {"tisHilfeExtraHlp", tisHilfeExtraHlp},
    {"tisHilfeExtraEwf", tisHilfeExtraEwf},
    {"tisFontSILGreek", tisFontSILGreek},
    {"tisFontSILHebr", tisFontSILHebr},
    {"tisFontSILGreekT", tisFontSILGreekT},
    {"tisFontSILHebrT", tisFontSILHebrT},
    {"tisFontFrakspec", tisFontFrakspec},
    {"tisFontNSS", tisFontNSS},
    {"tisFontVeskSp1", tisFontVeskSp1},
    {"tisFontWingdings", tisFontWingdings},
    {"tis3SyncPlus", tis3SyncPlus},
    {"tis3Zahlen", tis3Zahlen},
    {"tis3HatLemm", tis3HatLemm},
    {"tis3HatAbsaetze", tis3HatAbsaetze},
    {"tisAktiv", tisAktiv},
    {"tis2TtEvt", tis2TtEvt},
    {"tis2Vorlagenzuordnung", tis2Vorlagenzuordnung},
    {"tis2EvtHeader", tis2EvtHeader},
    {"tis2Apokryphen", tis2Apokryphen},
    {"tis2Ansi", tis2Ansi},
    {"tis2MitTvz", tis2MitTvz},
    {"tis2Kodiert", tis2Kodiert},
    {"tis2BegriffErw", tis2BegriffErw},
    {"tis2StelleNDef", tis2StelleNDef},
    {"tis2FremdParSt", tis2FremdParSt},
    {"tis2NoStelle", tis2NoStelle},
    {"tis2EigNotizen", tis2EigNotizen},
    {"tis2Stichwort", tis2Stichwort},
    {"tis2NSynchronize", tis2NSynchronize},
    {"tis2Griechisch", tis2Griechisch},
    {"tis2Hebraeisch", tis2Hebraeisch},
    {"tis2TextlayoutAusgabe", tis2TextlayoutAusgabe},
    {"tis2KBuchliste", tis2KBuchliste},
    {"tis2EBuchliste", tis2EBuchliste},
    {"tis2SBuchliste", tis2SBuchliste},
    {"tis2VindalKon", tis2VindalKon},
    {"tis2Sauber", tis2Sauber},
    {"tis2ParStGanz", tis2ParStGanz},
    {"tis2NeuBaxP1", tis2NeuBaxP1},
    {"tis2NichtCodeSeg", tis2NichtCodeSeg},
    {"tis3OlbTypTsk", tis3OlbTypTsk},
    {"tis3OlbTypImportNT", tis3OlbTypImportNT},
    {"tis3OneFilePerBook", tis3OneFilePerBook},
    {"tis3Dummy", tis3Dummy},
    {"tis3FontAusgabe76", tis3FontAusgabe76},
    {"tis4Adress", tis4Adress},
    {"tis4Termin", tis4Termin},
    {"tis4Dummy", tis4Dummy},
};

// First number handed to the rows of the shared data-module record; the TDescHandler constructor
// counts up from here.
constexpr int kDatenModulStart = kBibNrDatenModulStart;
// Upper limit on table rows in both builders. It also bounds `count` of a shared row, so one bad
// number cannot inflate the table.
constexpr int kMaxZeilen = 4096;

// A null list drops the message, which lets the readers report without checking whether the caller
// wants reports.
void problem(QStringList *p, const QString &text)
{
    if (p)
        p->append(text);
}

// Reads a whole number between min and max inclusive. A missing key gives 0 silently; a wrong
// type, a fraction or a value out of range gives 0 with a report. With the range 0 to 255, 300 and
// 2.5 both end as 0.
int zahl(const QJsonObject &o, const char *key, int min, int max, const QString &wo, QStringList *p)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return 0;
    if (!v.isDouble()) {
        problem(p, wo + QStringLiteral(": %1 is not a number").arg(QLatin1String(key)));
        return 0;
    }
    const double d = v.toDouble();
    // The range tests come first because converting a double beyond the qint64 range is undefined.
    // The last test rejects fractions: 2.5 turns into 2 and no longer compares equal.
    if (d < min || d > max || d != double(qint64(d))) {
        problem(p, wo + QStringLiteral(": %1 out of range").arg(QLatin1String(key)));
        return 0;
    }
    return static_cast<int>(d);
}

// A missing key or a value that is not a string gives an empty text without a report. Text that is
// too long is reported but kept up to max characters.
QString text(const QJsonObject &o, const char *key, int max, const QString &wo, QStringList *p)
{
    QString s = o.value(QLatin1String(key)).toString();
    if (s.size() > max) {
        problem(p, wo + QStringLiteral(": %1 longer than %2").arg(QLatin1String(key)).arg(max));
        s.truncate(max);
    }
    return s;
}

// Separate from zahl because a 32-bit mask can exceed the int range: 4294967295 is accepted here.
uint32_t bits(const QJsonObject &o, const char *key, const QString &wo, QStringList *p)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return 0;
    // The default of -1 makes a value that is not a number fail the range test below, so it is
    // reported too.
    const double d = v.toDouble(-1);
    if (d < 0 || d > 4294967295.0) {
        problem(p, wo + QStringLiteral(": %1 out of range").arg(QLatin1String(key)));
        return 0;
    }
    return static_cast<uint32_t>(d);
}

// Turns one JSON object into a record of its own. Bad fields are reported under the label `wo` and
// fall back to a default or a shortened text, so the result is never null and the row keeps its
// place in the table.
std::unique_ptr<TBibDesc> leseDesc(const QJsonObject &o, const QString &wo, QStringList *p)
{
    auto d = std::make_unique<TBibDesc>();
    d->BibNr = zahl(o, "bibNr", 0, 99999, wo, p);
    d->Sprache = uint8_t(zahl(o, "sprache", 0, 255, wo, p));
    d->BMin = uint8_t(zahl(o, "bmin", 0, 255, wo, p));
    d->BMax = uint8_t(zahl(o, "bmax", 0, 255, wo, p));
    d->Typ = zahl(o, "typ", 0, 1, wo, p) == 1 ? OneFilePerBook : OneFile;
    d->VRes = uint8_t(zahl(o, "vres", 0, 255, wo, p));
    d->Urheber = uint8_t(zahl(o, "urheber", 0, 255, wo, p));
    d->Textarten = bits(o, "textarten", wo, p);
    d->Kompname = text(o, "kompname", kKompnameMax, wo, p);
    d->Textkuerzel = text(o, "textkuerzel", kTextkuerzelMax, wo, p);
    d->LName = text(o, "lname", kLangnameMax, wo, p);
    for (const QJsonValue &f : o.value(QLatin1String("flags")).toArray()) {
        // A flag may be given by number or by name. Both failures, a fractional number and an
        // unknown name, become -1 and are caught by the check below, which also keeps numbers
        // outside the flag set away from Einschliessen.
        const int nr = f.isDouble() ? f.toInt(-1) : TextausgabenIstNummer(f.toString());
        if (nr < 0 || nr >= kTextausgabenIstAnzahl)
            problem(p, wo + QStringLiteral(": unknown flag %1").arg(f.toVariant().toString()));
        else
            d->Ist.Einschliessen(nr);
    }
    const QJsonArray kon = o.value(QLatin1String("kon")).toArray();
    if (kon.size() > kKonDescAnzahl)
        problem(p, wo + QStringLiteral(": more than %1 word indexes").arg(kKonDescAnzahl));
    // Counts the entries actually stored, at most kKonDescAnzahl; surplus entries were reported
    // above and are dropped.
    int n = 0;
    for (const QJsonValue &kv : kon) {
        if (n >= kKonDescAnzahl)
            break;
        const QJsonObject k = kv.toObject();
        TKonDesc &kd = d->KonDesc[size_t(n++)];
        kd.ATyp = uint8_t(zahl(k, "aTyp", 0, 255, wo, p));
        kd.TTyp = uint8_t(zahl(k, "tTyp", 0, 255, wo, p));
        kd.MinWortLen = uint8_t(zahl(k, "minWortLen", 0, 255, wo, p));
        const QByteArray a = k.value(QLatin1String("auszeichnung")).toString().toLatin1();
        // Takes the first two characters; those missing become '\0', so "b" gives {'b', '\0'}.
        kd.Auszeichnung = {a.size() > 0 ? a[0] : '\0', a.size() > 1 ? a[1] : '\0'};
        kd.Textarten = bits(k, "textarten", wo, p);
        kd.Flags = bits(k, "flags", wo, p);
    }
    // An explicit bawAnz wins over the number of entries read, even when it is invalid and
    // therefore read as 0.
    d->BawAnz = uint8_t(
        o.contains(QLatin1String("bawAnz")) ? zahl(o, "bawAnz", 0, kKonDescAnzahl, wo, p) : n);
    return d;
}

} // namespace

// The comparison is case-sensitive and needs the whole name.
int TextausgabenIstNummer(const QString &Name)
{
    for (const FlagName &f : kFlagNamen)
        if (Name == QLatin1String(f.name))
            return f.nr;
    return -1;
}

TBibDescTabelle LadeBibDescTabelle(const QByteArray &Json, QStringList *Probleme)
{
    TBibDescTabelle t;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(Json, &err);
    // Reading goes on after the report: the root object is then empty, so the caller gets the
    // single default row and "no rows" is reported as well.
    if (doc.isNull() || !doc.isObject()) {
        problem(Probleme, QStringLiteral("not a JSON object: %1").arg(err.errorString()));
    }
    const QJsonObject root = doc.object();
    const QJsonObject shared = root.value(QLatin1String("shared")).toObject();
    // Must come before the rows, since a row that refers to the shared record is rejected while
    // DatenModulDesc is null. The pointer stays valid as Datensaetze grows, because growth moves
    // the unique_ptrs and not the records.
    if (shared.contains(QLatin1String("datenModul"))) {
        t.Datensaetze.push_back(leseDesc(shared.value(QLatin1String("datenModul")).toObject(),
                                         QStringLiteral("shared datenModul"), Probleme));
        t.DatenModulDesc = t.Datensaetze.back().get();
    }
    const QJsonArray rows = root.value(QLatin1String("rows")).toArray();
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject o = rows[i].toObject();
        // The label counts entries of the JSON array. After a shared entry with a count other than
        // 1 it differs from the row index in the table.
        const QString wo = QStringLiteral("row %1").arg(i);
        if (o.contains(QLatin1String("shared"))) {
            if (o.value(QLatin1String("shared")).toString() != QLatin1String("datenModul")
                || !t.DatenModulDesc) {
                problem(Probleme, wo + QStringLiteral(": unknown shared descriptor"));
                continue;
            }
            // An entry with "count": 3 adds three pointers to the same record. A missing or bad
            // count reads as 0 and adds none; pointers beyond kMaxZeilen are dropped without a
            // report.
            const int count = zahl(o, "count", 0, kMaxZeilen, wo, Probleme);
            for (int k = 0; k < count && int(t.Zeilen.size()) < kMaxZeilen; ++k)
                t.Zeilen.push_back(t.DatenModulDesc);
            continue;
        }
        if (int(t.Zeilen.size()) >= kMaxZeilen) {
            problem(Probleme, wo + QStringLiteral(": too many rows"));
            break;
        }
        t.Datensaetze.push_back(leseDesc(o, wo, Probleme));
        t.Zeilen.push_back(t.Datensaetze.back().get());
    }
    if (t.Zeilen.empty()) {
        // Row 0 is always there: lookups fall back to it.
        problem(Probleme, QStringLiteral("no rows"));
        t.Datensaetze.push_back(std::make_unique<TBibDesc>());
        t.Zeilen.push_back(t.Datensaetze.back().get());
    }
    return t;
}

namespace {

// The rows of core/data/work_descriptors.json as the build wrote them
// (tools/gen_work_catalogue.py): the catalogue is there without reading JSON.
struct KatalogKon {
    // Field order matters here and in the structs below if the included table fills them by
    // position.
    uint8_t aTyp, tTyp, minWortLen;
    char a0, a1;
    uint32_t textarten, flags;
};
// flagAnz and konAnz say how many leading array elements count. They must not exceed the array
// sizes, since ausZeile uses them as loop bounds.
struct KatalogZeile {
    int32_t bibNr;
    uint8_t sprache, bmin, bmax, typ, vres, urheber;
    uint32_t textarten;
    const char16_t *kompname, *textkuerzel, *lname;
    int flagAnz;
    std::array<int, 16> flags;
    int konAnz;
    std::array<KatalogKon, kKonDescAnzahl> kon;
    int bawAnz; // -1: as many as kon has
};
// When `geteilt` is set, only `anzahl` is used; otherwise only `zeile` is.
struct KatalogEintrag {
    bool geteilt; // stands for `anzahl` rows of the shared data-module record
    int anzahl;
    KatalogZeile zeile;
};

#include "work_descriptors_table.inc"

// A name of the compiled catalogue, used in place: the catalogue stays
// while the program runs.
QString katalogText(const char16_t *s, qsizetype max)
{
    // The QString refers to the literal without copying it, so `s` must outlive every QString
    // sharing the data. Changing such a QString gives it storage of its own and leaves the literal
    // alone. Names longer than max are cut by length alone.
    const auto n = qsizetype(std::char_traits<char16_t>::length(s));
    return QString::fromRawData(reinterpret_cast<const QChar *>(s), std::min(n, max));
}

// Counterpart of leseDesc for a compiled row: the same fields and limits, but no reports. Flag
// numbers outside the flag set are skipped silently.
std::unique_ptr<TBibDesc> ausZeile(const KatalogZeile &z)
{
    auto d = std::make_unique<TBibDesc>();
    d->BibNr = z.bibNr;
    d->Sprache = z.sprache;
    d->BMin = z.bmin;
    d->BMax = z.bmax;
    d->Typ = z.typ == 1 ? OneFilePerBook : OneFile;
    d->VRes = z.vres;
    d->Urheber = z.urheber;
    d->Textarten = z.textarten;
    d->Kompname = katalogText(z.kompname, kKompnameMax);
    d->Textkuerzel = katalogText(z.textkuerzel, kTextkuerzelMax);
    d->LName = katalogText(z.lname, kLangnameMax);
    for (int i = 0; i < z.flagAnz; ++i)
        if (z.flags[size_t(i)] >= 0 && z.flags[size_t(i)] < kTextausgabenIstAnzahl)
            d->Ist.Einschliessen(z.flags[size_t(i)]);
    for (int i = 0; i < z.konAnz; ++i) {
        const KatalogKon &k = z.kon[size_t(i)];
        d->KonDesc[size_t(i)] = {k.aTyp, k.tTyp, k.minWortLen, {k.a0, k.a1}, k.textarten, k.flags};
    }
    // A row with bawAnz -1 and konAnz 2 gets 2, while an explicit 0 stays 0.
    d->BawAnz = uint8_t(z.bawAnz >= 0 ? z.bawAnz : z.konAnz);
    return d;
}

// Follows the same steps as LadeBibDescTabelle, so a change to how rows are built or limited
// belongs in both.
TBibDescTabelle gebauteTabelle()
{
    TBibDescTabelle t;
    // Created first because the shared entries below copy this pointer; without it they add no
    // rows.
    if (kKatalogHatDatenModul) {
        t.Datensaetze.push_back(ausZeile(kKatalogDatenModul));
        t.DatenModulDesc = t.Datensaetze.back().get();
    }
    for (const KatalogEintrag &e : kKatalog) {
        if (e.geteilt) {
            for (int k = 0; k < e.anzahl && t.DatenModulDesc && int(t.Zeilen.size()) < kMaxZeilen;
                 ++k)
                t.Zeilen.push_back(t.DatenModulDesc);
            continue;
        }
        if (int(t.Zeilen.size()) >= kMaxZeilen)
            break;
        t.Datensaetze.push_back(ausZeile(e.zeile));
        t.Zeilen.push_back(t.Datensaetze.back().get());
    }
    // Row 0 must exist here too, as HoleBibDesc falls back to it without looking at the table
    // size.
    if (t.Zeilen.empty()) {
        t.Datensaetze.push_back(std::make_unique<TBibDesc>());
        t.Zeilen.push_back(t.Datensaetze.back().get());
    }
    return t;
}

// The compiled catalogue never changes while the program runs: it is built
// once, and every caller gets a copy of its own to change as it likes.
const TBibDescTabelle &standardTabelle()
{
    // Initialisation of a local static runs once, even when several threads arrive together.
    static const TBibDescTabelle t = gebauteTabelle();
    return t;
}

// Copying the row pointers alone would leave the new table pointing into the old one's records.
// Each record is therefore duplicated, and the rows are translated through a map from old to new
// address. Sharing survives: rows A, M, M become A', M', M', which the TDescHandler constructor
// relies on to recognise data-module rows.
TBibDescTabelle kopie(const TBibDescTabelle &Quelle)
{
    TBibDescTabelle t;
    t.Datensaetze.reserve(Quelle.Datensaetze.size());
    std::unordered_map<const TBibDesc *, TBibDesc *> neu;
    for (const auto &d : Quelle.Datensaetze) {
        t.Datensaetze.push_back(std::make_unique<TBibDesc>(*d));
        neu[d.get()] = t.Datensaetze.back().get();
    }
    t.Zeilen.reserve(Quelle.Zeilen.size());
    for (const TBibDesc *z : Quelle.Zeilen)
        t.Zeilen.push_back(neu.at(z));
    t.DatenModulDesc = Quelle.DatenModulDesc ? neu.at(Quelle.DatenModulDesc) : nullptr;
    return t;
}

} // namespace

TBibDescTabelle StandardBibDescTabelle(QStringList *)
{
    // The copy keeps later edits, such as the numbering in TDescHandler, out of the cached table.
    return kopie(standardTabelle());
}

// --- TDescHandler -------------------------------------------------------------

TDescHandler::TDescHandler(TBibDescTabelle ABibDescTabelle) : FTabelle(std::move(ABibDescTabelle))
{
    // Numbers follow row order: if rows 5 and 9 share the record, they get kDatenModulStart and
    // kDatenModulStart + 1.
    int nr = kDatenModulStart;
    for (int i = 0; i < int(FTabelle.Zeilen.size()); ++i) {
        if (FTabelle.DatenModulDesc && FTabelle.Zeilen[size_t(i)] == FTabelle.DatenModulDesc) {
            // The copy has to be made before the number is written. Otherwise the number would
            // land in the shared record and show in all rows that still point to it.
            BibDescInData(i);
            FTabelle.Zeilen[size_t(i)]->BibNr = nr++;
        }
    }
}

void TDescHandler::BibDescInData(int DescNr)
{
    if (DescNr < 0 || DescNr > DescAnzahl())
        return;
    // A reference to the table slot, so that the assignment below redirects the row itself.
    TBibDesc *&zeile = FTabelle.Zeilen[size_t(DescNr)];
    // The flag marks a row that already has its own record. A second call changes nothing, and
    // pointers handed out for that row stay valid.
    if (zeile->Ist.Enthaelt(tis2NichtCodeSeg))
        return;
    auto kopie = std::make_unique<TBibDesc>(*zeile);
    kopie->Ist.Einschliessen(tis2NichtCodeSeg);
    // Only this row moves to the copy. The former record stays owned by Datensaetze, so pointers
    // obtained earlier remain usable but no longer see edits made through the row.
    zeile = kopie.get();
    FPrivateKopien.push_back(std::move(kopie));
}

// The handler is const but the record is not: callers can edit it, and the edit shows in later
// lookups of that row. The table needs at least one row.
TBibDesc *TDescHandler::HoleBibDesc(int DescNr) const
{
    if (DescNr < 0 || DescNr > DescAnzahl())
        DescNr = 0;
    return FTabelle.Zeilen[size_t(DescNr)];
}

TBibDesc *TDescHandler::HoleBibDescAnhandBibNr(int32_t BibNr) const
{
    return HoleBibDesc(SucheDescNrAnhandBibNr(BibNr));
}

// Comparing the number afterwards unmasks the fallback: an unknown number leads to row 0, whose
// own number differs, and so gives null.
TBibDesc *TDescHandler::BibDescOderNull(int32_t BibNr) const
{
    TBibDesc *d = HoleBibDescAnhandBibNr(BibNr);
    return d && d->BibNr == BibNr ? d : nullptr;
}

// The first match wins when several rows carry the same number. A result of 0 can mean a match in
// row 0 or no match.
int TDescHandler::SucheDescNrAnhandBibNr(int32_t BibNr) const
{
    for (size_t i = 0; i < FTabelle.Zeilen.size(); ++i)
        if (FTabelle.Zeilen[i]->BibNr == BibNr)
            return static_cast<int>(i);
    return 0;
}

int TDescHandler::SucheDescNrAnhandKompname(const QString &S) const
{
    // Case is ignored, unlike in the search by long name. Only the first 255 characters of the
    // search text count.
    const QString gesucht = S.left(255).toLower();
    for (size_t i = 0; i < FTabelle.Zeilen.size(); ++i)
        if (FTabelle.Zeilen[i]->Kompname.toLower() == gesucht)
            return static_cast<int>(i);
    return 0;
}

// Falls back to row 0 and not to null, so a caller has to check the record it receives.
TBibDesc *TDescHandler::SucheDescAnhandKompname(const QString &S) const
{
    return HoleBibDesc(SucheDescNrAnhandKompname(S));
}

// Exact, case-sensitive comparison of the full name; the first match wins.
int TDescHandler::SucheDescNrAnhandLangname(const QString &S) const
{
    for (size_t i = 0; i < FTabelle.Zeilen.size(); ++i)
        if (FTabelle.Zeilen[i]->LName == S)
            return static_cast<int>(i);
    return 0;
}

QString TDescHandler::KurznameAnhandBibDesc(const TBibDesc *Desc)
{
    return Desc ? Desc->Kompname : QString();
}

// An index outside the table yields the name of row 0, not an empty text.
QString TDescHandler::KurznameAnhandIndex(int Index) const
{
    return KurznameAnhandBibDesc(HoleBibDesc(Index));
}

TDescHandler *GlobalDescHandlerAccess::get() const
{
    // One handler serves all callers, so a descriptor edited through it is changed for the whole
    // program. It is built on the first call, which avoids depending on the order in which global
    // objects are initialised.
    static TDescHandler handler(StandardBibDescTabelle());
    return &handler;
}

// --- helpers ----------------------------------------------------------------

bool BibDescIst(const TBibDesc *Desc, int FlagNr) { return Desc && Desc->Ist.Enthaelt(FlagNr); }

// "XLgDe" gives 1 and "xlgDe" gives 0. For "_Modul" the whole name must match, while a leading "Y"
// is enough.
int KomponentenTyp(const QString &Name)
{
    if (Name.startsWith(QLatin1String("XLg")))
        return 1;
    if (Name.startsWith(QLatin1String("XPg")))
        return 2;
    if (Name.startsWith(QLatin1Char('Y')) || Name == QLatin1String("_Modul"))
        return 3;
    return 0;
}

// Narrower than what the JSON reader accepts: leseDesc takes 0 to 99999, but 0 and numbers from
// 10000 up fail here.
bool BibNrGueltig(int32_t BibNr) { return BibNr >= 1 && BibNr <= 9999; }

// The bytes 1, 2, 3 give 65536 + 512 + 3 = 66051. The result lies between 0 and 16777215 and is
// never negative.
int32_t DreiByteZuInt(uint8_t B0, uint8_t B1, uint8_t B2)
{
    return int32_t(B0) * 65536 + int32_t(B1) * 256 + int32_t(B2);
}

// Buf needs room for three bytes. Bits above the lowest 24 are lost, so only 0 to 16777215 survive
// the way back through DreiByteZuInt: 66051 gives 1, 2, 3, while -1 gives 255, 255, 255 and reads
// back as 16777215.
void IntZuDreiByte(uint8_t *Buf, int32_t N)
{
    const uint32_t u = static_cast<uint32_t>(N);
    Buf[0] = uint8_t(u >> 16);
    Buf[1] = uint8_t(u >> 8);
    Buf[2] = uint8_t(u);
}
