/*
 * Builds four-column synopses: the Gospels side by side from a tab-separated pericope table, or up
 * to four translations from a list of passages. Both classes first fill Eintraege, one row per
 * table line or list entry. The shared phase2 then merges rows that belong together and fetches
 * the verse texts into Texte, and phase3 and phase4 turn these into the returned text. Formatting
 * travels as numbered placeholders in braces. Lookups go through GlobalBibHandler and report by
 * the last error, which is cleared around them so that one missing verse leaves a gap and does not
 * stop the table.
 */
#include "search/synopsis.h"

#include "bibhandler/export/word_processor_transfer.h"
#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/last_error.h"
#include "search/html_text.h"
#include "textengine/format/text_extraction.h"
#include "textengine/lists/verse_list.h"

#include <QStringList>

#include <climits>
#include <tuple>

namespace {

// A placeholder brace of the verse text itself, kept apart from the codes.
constexpr char16_t kEigeneKlammer = 0xE000;

// Takes off one pair of quotation marks around a table field. Blanks inside the quotes stay, and a
// single quotation mark is too short to count as a pair.
QString ohneAnfuehrung(QString f)
{
    f = f.trimmed();
    if (f.size() >= 2 && f.front() == u'"' && f.back() == u'"')
        f = f.mid(1, f.size() - 2);
    return f;
}

// A chapter or verse field: trailing verse parts ignored, 0 when no number.
int zahlFeld(const QString &Feld)
{
    // For example, 12b gives 12, while an empty field, a word or a negative number gives 0, which
    // later steps read as no entry.
    QString f = ohneAnfuehrung(Feld);
    while (!f.isEmpty() && (f.back() == u'a' || f.back() == u'b' || f.back() == u'c'))
        f.chop(1);
    bool ok = false;
    const int n = f.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// Accepts both line endings. A line break at the end of the table leaves an empty last element,
// which PerikopenBlock passes over.
QStringList zeilenVon(const QString &Tabelle)
{
    QStringList zeilen = Tabelle.split(QLatin1Char('\n'));
    for (QString &z : zeilen)
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
    return zeilen;
}

QString vorErstemTab(const QString &Zeile)
{
    const qsizetype p = Zeile.indexOf(QLatin1Char('\t'));
    return (p < 0 ? Zeile : Zeile.left(p)).trimmed();
}

QString ersetzeErstes(QString S, const QString &Was, const QString &Durch, bool *Gefunden = nullptr)
{
    // Replaces the first occurrence only, and Gefunden lets the caller add a closing part just
    // when the opening one was there.
    const qsizetype p = S.indexOf(Was);
    if (Gefunden)
        *Gefunden = p >= 0;
    if (p >= 0)
        S.replace(p, Was.size(), Durch);
    return S;
}

// The verse text of kind 0 with its codes turned into placeholders.
QString versText(const TStelle &St)
{
    QString t = GlobalBibHandler->StelleAsBinStringU(St, nullptr, 1, true);
    // Must run before the first placeholder is inserted; afterwards a brace from the verse could
    // not be told from one of a code.
    t.replace(QLatin1Char('{'), QChar(kEigeneKlammer));
    const auto paar = [](int code, char16_t c) { return QString(QChar(code)) + QChar(c); };
    // The closing placeholder is added once at the end, so the format runs from its code to the
    // end of the verse.
    for (const auto &[code, auf, zu] : {std::tuple{u'G', "{3}", "{/3}"}, {u'S', "{5}", "{/5}"}}) {
        if (t.contains(paar(30, code))) {
            t.replace(paar(30, code), QLatin1String(auf));
            t += QLatin1String(zu);
        }
    }
    // The double code has to be replaced before its second half, which the next line turns into a
    // blank; otherwise {6} would never appear.
    t.replace(paar(31, u'§') + paar(31, u'Þ'), QStringLiteral("{6}"));
    t.replace(paar(31, u'Þ'), QStringLiteral(" "));
    t.replace(paar(31, u'~'), QStringLiteral("{7}"));
    t.replace(paar(31, u'¬'), QStringLiteral(" "));
    // Drops the remaining codes, so each code that is to survive must have become a placeholder by
    // now.
    t = EntferneCodes30und31(t);
    t.remove(QChar(22));
    t.remove(QChar(23));
    t.remove(QChar(27));
    // One pass only shortens longer runs: four blanks become two, and the next pass makes them
    // one.
    while (t.contains(QStringLiteral("  ")))
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
    return t;
}

TStelle alsStelle(const TSynEintrag &E)
{
    return TStelle::Create(uint8_t(E.U), uint8_t(E.B), uint8_t(E.K), uint8_t(E.V));
}

bool gleicherVers(const TSynEintrag &A, const TSynEintrag &B) { return A.K == B.K && A.V == B.V; }

} // namespace

// --- the pericope file -----------------------------------------------------------------

std::vector<TPerikopenZeile> PerikopenBlock(const QString &Tabelle, int32_t ID)
{
    // Finds the first line whose first field is the ID and reads on until another line has a first
    // field. An unknown ID leaves i at the end, so the result is empty.
    std::vector<TPerikopenZeile> block;
    const QStringList zeilen = zeilenVon(Tabelle);
    qsizetype i = 0;
    for (; i < zeilen.size(); ++i) {
        bool ok = false;
        const int id = ohneAnfuehrung(vorErstemTab(zeilen.at(i))).toInt(&ok);
        if (ok && id == ID)
            break;
    }
    // Holds the last chapter of each column, since the table names a chapter only where it
    // changes.
    std::array<int, 4> kapitel{};
    for (qsizetype j = i; j < zeilen.size(); ++j) {
        // The first line carries the ID itself, so the end test starts with the line after it.
        if (j > i && !vorErstemTab(zeilen.at(j)).isEmpty())
            break;
        // A blank line (the end of the file) holds no row.
        if (zeilen.at(j).trimmed().isEmpty())
            continue;
        const QStringList f = zeilen.at(j).split(QLatin1Char('\t'));
        // A line may end early; fields that are not there read as empty and so give no verse.
        const auto feld = [&f](int n) { return n < f.size() ? f.at(n) : QString(); };
        TPerikopenZeile z;
        z.Fortsetzung = ohneAnfuehrung(feld(1)) == QLatin1String("&");
        for (int g = 0; g < 4; ++g) {
            TSynEintrag &e = z.Spalte[size_t(g)];
            // After the ID and the continuation sign each column takes three fields: chapter,
            // verse and star. The third column (g = 2) therefore reads fields 8, 9 and 10.
            const int k = zahlFeld(feld(2 + 3 * g));
            e.K = k != 0 ? k : kapitel[size_t(g)];
            kapitel[size_t(g)] = e.K;
            e.V = zahlFeld(feld(3 + 3 * g));
            // The four columns stand for the books 50 to 53, in this order.
            e.B = 50 + g;
            e.Klein = ohneAnfuehrung(feld(4 + 3 * g)) == QLatin1String("*");
        }
        block.push_back(z);
    }
    return block;
}

// Cuts a reference line into one title per Gospel, looking for the first place of each short name.
// Positions count from 1, so 0 can mean that a name is missing.
std::array<QString, 4> SpaltentitelAusBibelstellen(const QString &S)
{
    static const char *const kNamen[4] = {"Mt", "Mk", "Lk", "Joh"};
    const int laenge = int(S.size());
    std::array<int, 4> start{};
    for (int g = 0; g < 4; ++g)
        start[size_t(g)] = int(S.indexOf(QLatin1String(kNamen[g]))) + 1;
    // An earlier Gospel standing behind a later one loses its title, and its place then limits the
    // others. In "Lk 3; Mt 5" Mt is dropped at 7, and Lk gets only the text before it, "Lk 3".
    int kleinsterWeg = INT_MAX;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (start[size_t(a)] > 0 && start[size_t(b)] > 0
                && start[size_t(b)] < start[size_t(a)]) {
                kleinsterWeg = qMin(kleinsterWeg, start[size_t(a)]);
                start[size_t(a)] = 0;
            }
    const auto zeichen = [&](int p) { return p >= 1 && p <= laenge ? S.at(p - 1) : QChar(); };
    // An opening bracket belongs to the name behind it: in "Mt 5; (Mk 3)" the start of Mk moves
    // from 8 to 7, so the titles are "Mt 5" and "(Mk 3)".
    for (int &s : start)
        if (s >= 2 && (zeichen(s - 1) == u'(' || zeichen(s - 1) == u'['))
            --s;
    std::array<QString, 4> titel;
    for (int g = 0; g < 4; ++g) {
        const int s = start[size_t(g)];
        if (s == 0)
            continue;
        // Without a later name the title runs to the end of the line, as mid stops there by
        // itself. The value is one below the largest int, so ende + 1 cannot overflow.
        int ende = 2147483646;
        for (int n = g + 1; n < 4; ++n)
            if (start[size_t(n)] > 0) {
                ende = start[size_t(n)];
                break;
            }
        ende = qMin(ende, kleinsterWeg);
        if (ende <= laenge && (zeichen(ende + 1) == u')' || zeichen(ende + 1) == u']'))
            ++ende;
        // The length leaves out the character just before the next title, normally the blank. In
        // "Mt 5; Mk 3" that is 7 - 1 - 1 = 5 characters, "Mt 5;", and the semicolon goes below.
        QString t = S.mid(s - 1, qMax(0, ende - s - 1));
        t.remove(QChar(4));
        t = t.trimmed();
        while (t.endsWith(QLatin1Char(';')))
            t.chop(1);
        titel[size_t(g)] = t.trimmed();
    }
    return titel;
}

// --- shared phases -------------------------------------------------------------------

void TSynopseBase::setzeSynParam(uint8_t AU, const QString &ATitel, const TSynopseKfg &AKfg,
                                 const QString &ABibelstellen)
{
    U = AU;
    Titel = ATitel;
    Kfg = AKfg;
    Bibelstellen = ABibelstellen;
}

// Gives a verse its label and text, or an empty string when the column has no verse or the text
// cannot be read. Letzter is the verse handled before it in the same column, or null for the
// first.
QString TSynopseBase::versMitBezeichnung(const TSynEintrag &E, const TSynEintrag *Letzter) const
{
    if (E.V == 0)
        return QString();
    const TStelle st = alsStelle(E);
    LoescheFehler();
    const QString text = versText(st);
    if (HoleFehler() != 0) {
        LoescheFehler();
        return QString();
    }
    QString marke;
    // The chapter is written for the first verse of a column, when it changes, or when the setting
    // asks for it. Verses 5,3 and 5,4 thus get {2}5,{/2}{1}3{/1} and then only {1}4{/1}.
    if (!Letzter || Letzter->K != E.K || Kfg.KapitelImmer) {
        QString k = GlobalBibHandler->HoleKapitelbezeichnung(st);
        k.replace(QLatin1Char('{'), QChar(kEigeneKlammer));
        marke = QStringLiteral("{2}") + k + QStringLiteral(",{/2}");
    }
    QString v = GlobalBibHandler->HoleVersbezeichnung(st);
    v.replace(QLatin1Char('{'), QChar(kEigeneKlammer));
    marke += QStringLiteral("{1}") + v + QStringLiteral("{/1}");
    // The text was read, so an error from fetching the labels is not allowed to reach the caller.
    LoescheFehler();
    if (E.Klein)
        marke = QStringLiteral("{4}") + marke + QStringLiteral("{/4}");
    return marke + text;
}

// Works in two passes: it first marks rows that must share a block, then opens a text row per
// block and fills its four cells. It needs Eintraege complete, because a later row can still pull
// earlier ones into a block.
void TSynopseBase::phase2()
{
    const size_t n = Eintraege.size();
    for (size_t g = 0; g < 4; ++g) {
        // Goes downwards, so a chapter passes through several rows without one.
        for (size_t i = 1; i < n; ++i)
            if (Eintraege[i].Spalte[g].K == 0)
                Eintraege[i].Spalte[g].K = Eintraege[i - 1].Spalte[g].K;
        // A verse named again joins every row since its first naming.
        size_t gemerkt = SIZE_MAX;
        for (size_t i = 0; i < n; ++i) {
            const TSynEintrag &e = Eintraege[i].Spalte[g];
            if (e.V == 0)
                continue;
            // Compares with the last verse named in this column; rows without a verse do not reset
            // it. Verse 3, an empty row and verse 3 again make one block of three rows, but 3, 4,
            // 3 stays apart. Marks set by continuation lines are kept.
            if (gemerkt != SIZE_MAX && i > 0 && gleicherVers(Eintraege[gemerkt].Spalte[g], e)) {
                for (size_t j = gemerkt + 1; j <= i; ++j)
                    Eintraege[j].GleicherBlockWieVor = true;
            } else {
                gemerkt = i;
            }
        }
    }
    Texte.clear();
    EtwasDa = {};
    size_t zeilenStart = 0;
    std::array<TSynEintrag, 4> letzter{};
    std::array<bool, 4> hatLetzten{};
    for (size_t i = 0; i < n; ++i) {
        const TSynEintragZeile &z = Eintraege[i];
        // The very first row opens a block even if it is marked, as there is none before it to
        // join.
        if (!z.GleicherBlockWieVor || Texte.empty()) {
            Texte.emplace_back();
            zeilenStart = i;
        }
        TSynTextZeile &t = Texte.back();
        for (size_t g = 0; g < 4; ++g) {
            const TSynEintrag &e = z.Spalte[g];
            if (e.V == 0)
                continue;
            bool schonDa = false;
            // Within a block a verse is printed once per column, however many rows repeat it.
            for (size_t j = zeilenStart; j < i && !schonDa; ++j)
                schonDa = Eintraege[j].Spalte[g].V != 0 && gleicherVers(Eintraege[j].Spalte[g], e);
            if (schonDa)
                continue;
            LoescheFehler();
            // The last verse is kept across blocks, so a new block in the same chapter does not
            // repeat the chapter by itself.
            QString text = versMitBezeichnung(e, hatLetzten[g] ? &letzter[g] : nullptr);
            if (e.Klein && !text.isEmpty())
                text = QStringLiteral("{4}") + text + QStringLiteral("{/4}");
            // Several verses in one cell are set apart by a line break, but a verse without text
            // adds none.
            if (!t.Text[g].isEmpty() && !text.isEmpty())
                t.Text[g] += QStringLiteral("\r\n");
            if (!text.isEmpty())
                EtwasDa[g] = true;
            t.Text[g] += text;
            letzter[g] = e;
            hatLetzten[g] = true;
        }
    }
}

// Returns names that are already HTML and must not be masked again. A column outside 1 to 4 gives
// an empty name.
QString TSynopseBase::HoleSpaltenname(int Spalte) const
{
    static const char *const kNamen[4] = {"Matth&auml;us", "Markus", "Lukas", "Johannes"};
    return Spalte >= 1 && Spalte <= 4 ? QLatin1String(kNamen[Spalte - 1]) : QString();
}

// --- the Gospel synopsis -----------------------------------------------------------------

namespace {

class TEvSynopse : public TSynopseBase, public ITestableEvSynopse {
public:
    void SetSynParam(uint8_t AU, const QString &ATitel, const TSynopseKfg &AKfg,
                     const QString &ABibelstellen) override
    {
        setzeSynParam(AU, ATitel, AKfg, ABibelstellen);
    }
    // SetSynParam has to come first, since the edition, settings and reference line are read here.
    // The phases depend on each other's results and must keep this order.
    QString EvSynopseHtml(const QString &ATabelle, int32_t ID) override
    {
        SynID = ID;
        Spaltentitel = SpaltentitelAusBibelstellen(Bibelstellen);
        Phase1(ATabelle, ID);
        Phase2();
        Phase3();
        return Phase4();
    }
    void Phase1(const QString &ATabelle, int32_t ID) override
    {
        Eintraege.clear();
        for (const TPerikopenZeile &p : PerikopenBlock(ATabelle, ID)) {
            TSynEintragZeile z;
            z.GleicherBlockWieVor = p.Fortsetzung;
            for (size_t g = 0; g < 4; ++g) {
                const TSynEintrag &q = p.Spalte[g];
                TSynEintrag &e = z.Spalte[g];
                e.Klein = q.Klein;
                e.U = U;
                // Leaves out empty columns and numbers that would not fit a verse address, where
                // 255 marks a missing part. The row is still added, so the other columns keep
                // their place.
                if (q.V == 0 || q.V > 254 || q.K == 0 || q.K > 254)
                    continue;
                LoescheFehler();
                // Converts the Gospel address into the edition's own numbering; a verse the
                // edition lacks leaves this column empty.
                const TStelle s = GlobalBibHandler->StelleSpeziell(
                    TStelle::Create(U, uint8_t(q.B), uint8_t(q.K), uint8_t(q.V)));
                if (HoleFehler() != 0 || s.B == 255 || s.K == 255 || s.V == 255) {
                    LoescheFehler();
                    continue;
                }
                e.U = s.U;
                e.B = s.B;
                e.K = s.K;
                e.V = s.V;
            }
            Eintraege.push_back(z);
        }
    }
    void Phase2() override { phase2(); }
    void Phase3() override { phase3(); }
    QString Phase4() override { return phase4(); }

    // Spalte counts from 1 and must lie within 1 to 4, because the passage titles are indexed with
    // it unchecked. Returns either the plain Gospel name or the passage title as a link.
    QString HoleSpaltentitel(int Spalte) const override
    {
        if (!Kfg.TitelStellen)
            return HoleSpaltenname(Spalte);
        const QString roh = Spaltentitel[size_t(Spalte - 1)].trimmed();
        if (roh.isEmpty())
            return QString();
        QString t = HtmlMaskiereText(roh);
        const QChar c = t.front();
        bool gefunden = false;
        t = ersetzeErstes(t, QStringLiteral("("), QStringLiteral("<font size=-1>("), &gefunden);
        if (gefunden)
            t = ersetzeErstes(t, QStringLiteral(")"), QStringLiteral(")</font>"));
        // Sets the title bold but leaves the bracketed part out of it. A title that itself starts
        // with a bracket stays without bold.
        if (c != u'(' && c != u'[') {
            t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
            t = ersetzeErstes(t, QStringLiteral("("), QStringLiteral("</b>("));
            t = ersetzeErstes(t, QStringLiteral(")"), QStringLiteral(")<b>"));
            t = ersetzeErstes(t, QStringLiteral("["), QStringLiteral("</b>["));
            t = ersetzeErstes(t, QStringLiteral("]"), QStringLiteral("]<b>"));
            // The replacements above leave bold and font elements crossing each other; these put
            // them back into proper nesting. The two cases with a separator come first, because
            // the general one after them would break up the pattern they look for.
            t.replace(QStringLiteral("<b>; <font size=-1></b>"),
                      QStringLiteral("; <font size=-1>"));
            t.replace(QStringLiteral("<b>. <font size=-1></b>"),
                      QStringLiteral(". <font size=-1>"));
            t.replace(QStringLiteral("<font size=-1></b>"), QStringLiteral("</b><font size=-1>"));
            t.replace(QStringLiteral("<b></font>"), QStringLiteral("</font><b>"));
        }
        // The link carries the unformatted title, while the visible text is the masked and
        // formatted one.
        return QStringLiteral("<a href=\"vesk:}") + HrefWert(roh) + QStringLiteral("\">") + t
               + QStringLiteral("</a>");
    }
    QString HoleTitel() const override { return HtmlMaskiereText(Titel); }
    QString HoleUntertitel() const override
    {
        const QString name = GlobalBibHandler ? GlobalBibHandler->HoleName(U) : QString();
        LoescheFehler();
        return HtmlMaskiereText(name);
    }
};

// --- the comparison of translations -------------------------------------------------------

class TBibSynopse : public TSynopseBase, public IBibSynopse {
public:
    void SetSynParam(uint8_t AU, const QString &ATitel, const TSynopseKfg &AKfg,
                     const QString &ABibelstellen) override
    {
        setzeSynParam(AU, ATitel, AKfg, ABibelstellen);
    }
    QString BibSynopseHtml(TOperatorenStellenListe &Liste, const TSynUebers &AUebers,
                           const QString &Stellentext) override
    {
        TBibHandler *h = GlobalBibHandler;
        if (!h)
            return QString();
        // Gives one table row per entry of the converted list; only the start of each entry is
        // used below.
        std::unique_ptr<TOperatorenStellenListe> einzeln = h->AlsEinzelListe(Liste);
        Uebers = AUebers;
        StellenString = Stellentext;
        SynID = 1;
        for (size_t g = 0; g < 4; ++g) {
            // A translation number of 0 means an unused column, which gets neither title nor
            // verses.
            Spaltentitel[g] = Uebers[g] ? h->HoleName(Uebers[g]) : QString();
            LoescheFehler();
        }
        Eintraege.clear();
        const int anzahl = einzeln->Count();
        for (int i = 0; i < anzahl; ++i) {
            TStelle von, bis;
            einzeln->GetVonBis(von, bis, i);
            TSynEintragZeile z;
            for (size_t g = 0; g < 4; ++g) {
                if (!Uebers[g])
                    continue;
                LoescheFehler();
                // Each translation may number its verses differently, so the passage is converted
                // per column. If that fails the cell stays empty and the row remains.
                const TStelle s = StelleInUebersetzung(von, Uebers[g]);
                if (HoleFehler() != 0 || s.B == 255 || s.K == 255 || s.V == 255) {
                    LoescheFehler();
                    continue;
                }
                z.Spalte[g] = TSynEintrag{s.U, s.B, s.K, s.V, false};
            }
            Eintraege.push_back(z);
        }
        phase2();
        phase3();
        return phase4();
    }
    QString HoleSpaltentitel(int Spalte) const override
    {
        const QString t = Spaltentitel[size_t(Spalte - 1)].trimmed();
        return t.isEmpty() ? QString()
                           : QStringLiteral("<b>") + HtmlMaskiereText(t) + QStringLiteral("</b>");
    }
    QString HoleTitel() const override
    {
        return HtmlMaskiereText(QStringLiteral("Vergleich Bibelübersetzungen"));
    }
    QString HoleUntertitel() const override { return HtmlMaskiereText(StellenString); }

    TSynUebers Uebers{};
    QString StellenString;

protected:
    // The columns come from different works; the first one decides.
    uint8_t wortSlot() const override
    {
        for (uint8_t u : Uebers)
            if (u)
                return u;
        // Reached only when no column has a translation.
        return 0;
    }
};

} // namespace

std::shared_ptr<ITestableEvSynopse> NeueTestableEvSynopse()
{
    return std::make_shared<TEvSynopse>();
}

// The factories are variables that can be assigned anew, so callers should create synopses through
// them. Each call makes a new object, because parameters and rows are kept in it.
std::function<std::shared_ptr<IEvSynopse>()> NeueEvSynopse = [] {
    return std::shared_ptr<IEvSynopse>(NeueTestableEvSynopse());
};
std::function<std::shared_ptr<IBibSynopse>()> NeueBibSynopse = [] {
    return std::shared_ptr<IBibSynopse>(std::make_shared<TBibSynopse>());
};
