/*
 * Reads topics from a help work, applies their conditions and turns them into HTML, and also
 * searches the work and filters its topic list. A topic is a byte text whose lines are parted by
 * kCodeZeile and whose control codes mark titles, links, pictures, tables and code blocks.
 * HilfeZuHTML leads the way: TopicZeilen finds the lines, BedingungenAnwenden drops those that do
 * not fit FFunktionsumfang, and ZeilenZuHtml passes the rest through TZeilenwandler. Source text
 * is escaped on the way, and tags or attributes pass only if they are on the lists here. Create
 * must run before a search, as it sets up the handler that HilfeSuchen uses.
 */
#include "settings/help_html.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/text_codec.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/lists/verse_list.h"
#include "textengine/lists/word_list.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr char kCodeNormal = 1;
constexpr char kCodeFett3 = 2;
constexpr char kCodeLinktext = 4;
constexpr char kCodeLila = 5;
constexpr char kCodeDirektive = 6;
constexpr char kCodeBedingung = 11;
constexpr char kCodeTitel = 14;
constexpr char kCodeMarke = 15;
constexpr char kCodeLila2 = 16;
constexpr char kCodeTab = 17;
constexpr char kCodeSpalte = 21;
constexpr char kCodeZeile = 29;
constexpr char kDoppelkreuz = '\x87';   // "‡"
constexpr char kGeviertstrich = '\x96'; // "–"
constexpr char kEntfernt[] = "@";

// The help's own handler hands its one work back instead of freeing it:
// the work owns the handler.
class THilfeBibHandler : public TBibHandler {
public:
    // Gives up the pointer without deleting the object, and leaves the slot empty.
    void WerkAbgeben(uint8_t U) { (void)FBFeld[size_t(U)].release(); }
};

// Font sizes as HTML text: S1 for the text after a title, S2 for code and small headings, S3 for
// kCodeFett3 lines, S4 for the title. The pointers refer to string literals, so copies stay valid.
struct TGroessen {
    const char *S1, *S2, *S3, *S4;
};

TGroessen groessen(THilfeSize Size)
{
    switch (Size) {
    case sKlein:
        return {"01", "01", "02", "03"};
    case sGross:
        return {"03", "03", "04", "06"};
    case sNormal:
    default:
        return {"02", "02", "03", "05"};
    }
}

// Keeps empty pieces, so the result has at least one entry: an empty text gives one empty line,
// and "a", code, "b", code gives "a", "b" and "". The pieces are copies and outlive the buffer
// they came from.
QList<QByteArray> anCode29Trennen(QByteArrayView Text)
{
    QList<QByteArray> r;
    qsizetype a = 0;
    for (;;) {
        const qsizetype p = Text.indexOf(kCodeZeile, a);
        if (p < 0) {
            r << Text.sliced(a).toByteArray();
            break;
        }
        r << Text.sliced(a, p - a).toByteArray();
        a = p + 1;
    }
    return r;
}

// --- Escaping -------------------------------------------------------------------------------

bool istEntitaet(QByteArrayView S, qsizetype Pos, qsizetype &Laenge)
{
    // "&name;" or "&#digits;": a character reference cannot open markup.
    qsizetype i = Pos + 1;
    // "&amp;" at position 0 gives a length of 5, "&#160;" one of 6. Names hold letters only and
    // both kinds at most 8 characters, so "&frac12;" or a hexadecimal reference fails and the
    // caller escapes its "&".
    const bool zahl = i < S.size() && S[i] == '#';
    if (zahl)
        ++i;
    const qsizetype start = i;
    while (i < S.size() && i - start < 8
           && (zahl ? (S[i] >= '0' && S[i] <= '9')
                    : ((S[i] >= 'a' && S[i] <= 'z') || (S[i] >= 'A' && S[i] <= 'Z'))))
        ++i;
    if (i == start || i >= S.size() || S[i] != ';')
        return false;
    Laenge = i + 1 - Pos;
    return true;
}

void zeichenAnhaengen(QString &Html, char C)
{
    switch (C) {
    case '<':
        Html += QLatin1String("&lt;");
        break;
    case '>':
        Html += QLatin1String("&gt;");
        break;
    case '&':
        Html += QLatin1String("&amp;");
        break;
    case '"':
        Html += QLatin1String("&quot;");
        break;
    default:
        // The cast comes first because char may be signed, and a byte above 127 would otherwise
        // arrive as a negative number.
        Html += QChar(ansiCharToUnicode(uint8_t(C)));
    }
}

// A link target or picture name as an attribute value: bare when it holds
// nothing that could end the value, else quoted and escaped.
QString attributWert(QByteArrayView Wert)
{
    // An empty value must be quoted, or the attribute would swallow what follows it.
    bool nackt = !Wert.isEmpty();
    for (char c : Wert)
        if (uint8_t(c) <= 32 || c == '"' || c == '\'' || c == '<' || c == '>' || c == '='
            || c == '`' || c == '&')
            nackt = false;
    if (nackt)
        return ansiToUnicode(Wert);
    QString r = QStringLiteral("\"");
    // The quoted form drops control codes below 32 and escapes the rest, so a quote inside the
    // value cannot close it.
    for (char c : Wert)
        if (uint8_t(c) >= 32)
            zeichenAnhaengen(r, c);
    return r + QLatin1Char('"');
}

// --- The small set of markup a source may write (code blocks, the table's
// start tag, column attributes): known names, plain values.

bool erlaubterTag(const QByteArray &Name)
{
    static const char *const kTags[] = {
        "b",   "i",  "u",   "em",   "strong", "br",     "p",   "ul",  "ol",   "li",  "table",
        "tr",  "td", "th",  "font", "hr",     "center", "sup", "sub", "span", "div", "small",
        "big", "tt", "pre", "code", "dl",     "dt",     "dd",  "h1",  "h2",   "h3",  "h4"};
    return std::any_of(std::begin(kTags), std::end(kTags),
                       [&](const char *t) { return Name == t; });
}

bool erlaubtesAttribut(const QByteArray &Name)
{
    static const char *const kAttribute[] = {
        "class",       "width",       "height",  "align",   "valign", "border",
        "cellpadding", "cellspacing", "colspan", "rowspan", "color",  "size",
        "face",        "bgcolor",     "nowrap",  "type",    "start"};
    return std::any_of(std::begin(kAttribute), std::end(kAttribute),
                       [&](const char *a) { return Name == a; });
}

// One character outside the set refuses the whole value. An empty value passes, which lets an
// attribute without a value, such as nowrap, through.
bool sichererWert(QByteArrayView W)
{
    for (char c : W)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#'
              || c == '%' || c == '.' || c == '-' || c == '_' || c == ' ' || c == ','))
            return false;
    return true;
}

// The allowed attributes of a text like ' border=1 width="100%"', each as
// ' name="value"'.
QString attributeSaeubern(QByteArrayView S)
{
    QString r;
    qsizetype i = 0;
    // Also takes positions past the end, since i may have moved beyond an unclosed quote.
    const auto leer = [&](qsizetype p) { return p < S.size() && uint8_t(S[p]) <= 32; };
    while (i < S.size()) {
        while (leer(i))
            ++i;
        const qsizetype a = i;
        while (i < S.size() && S[i] != '=' && uint8_t(S[i]) > 32)
            ++i;
        const QByteArray name = S.sliced(a, i - a).toByteArray().toLower();
        // A stray "=" or trailing blanks leave no name; the step forward keeps the loop from
        // standing still.
        if (name.isEmpty()) {
            ++i;
            continue;
        }
        QByteArray wert;
        bool mitWert = false;
        while (leer(i))
            ++i;
        if (i < S.size() && S[i] == '=') {
            mitWert = true;
            ++i;
            while (leer(i))
                ++i;
            if (i < S.size() && (S[i] == '"' || S[i] == '\'')) {
                const char q = S[i++];
                const qsizetype e = S.indexOf(q, i);
                // An unclosed quote takes the rest of the text as its value.
                const qsizetype ende = e < 0 ? S.size() : e;
                wert = S.sliced(i, ende - i).toByteArray();
                i = ende + 1;
            } else {
                const qsizetype w = i;
                while (i < S.size() && uint8_t(S[i]) > 32)
                    ++i;
                wert = S.sliced(w, i - w).toByteArray();
            }
        }
        // The check comes after the whole attribute has been read, so a refused one is skipped
        // with its value and the next is still looked at. What passes is written anew: border=1
        // becomes border="1".
        if (!erlaubtesAttribut(name) || !sichererWert(wert))
            continue;
        r += QLatin1Char(' ') + QString::fromLatin1(name);
        if (mitWert)
            r += QStringLiteral("=\"") + QString::fromLatin1(wert) + QLatin1Char('"');
    }
    return r;
}

// "<name attributes>" or "</name>" of an allowed tag; empty otherwise.
QString tagSaeubern(QByteArrayView Tag)
{
    // The shortest tag is three characters, as in "<b>".
    if (Tag.size() < 3 || Tag.front() != '<' || Tag.back() != '>')
        return {};
    QByteArrayView innen = Tag.sliced(1, Tag.size() - 2);
    const bool schliessend = innen.startsWith('/');
    if (schliessend)
        innen = innen.sliced(1);
    // A closing slash is dropped, so "<br/>" comes out as "<br>".
    if (innen.endsWith('/'))
        innen.chop(1);
    qsizetype n = 0;
    // The digits 1 to 6 belong to the name because of the headings; the list of tags then decides
    // which of them exist.
    while (n < innen.size()
           && ((innen[n] >= 'a' && innen[n] <= 'z') || (innen[n] >= 'A' && innen[n] <= 'Z')
               || (innen[n] >= '1' && innen[n] <= '6')))
        ++n;
    const QByteArray name = innen.first(n).toByteArray().toLower();
    if (!erlaubterTag(name))
        return {};
    // An end tag carries no attributes, so anything after its name is left out.
    if (schliessend)
        return QStringLiteral("</") + QString::fromLatin1(name) + QLatin1Char('>');
    return QLatin1Char('<') + QString::fromLatin1(name) + attributeSaeubern(innen.sliced(n))
           + QLatin1Char('>');
}

// --- One line of a topic ------------------------------------------------------------------

class TZeilenwandler {
public:
    // One object serves one topic: table and code state carry over from line to line, and a new
    // topic needs a new object.
    TZeilenwandler(const TGroessen &G, bool NeueSymbole) : FG(G), FNeueSymbole(NeueSymbole) {}

    QStringList Wandeln(const QList<QByteArray> &Zeilen);

private:
    QString inline_(QByteArrayView S, bool Links) const;
    QString bild(QByteArrayView Name) const;
    QString tabellenzeile(QByteArrayView S) const;

    TGroessen FG;
    bool FNeueSymbole;
    bool FTabelle = false;
    bool FCode = false;
    // Cleaned attributes by column, set by a "row" directive and used by each table line until the
    // next "row" or "begin".
    QStringList FSpalten;
};

// Gives an image tag, or nothing when the name is refused. A name ending in "*.png" stands for two
// pictures: "Lupe*.png" becomes "Lupe_1.png" with FNeueSymbole and "Lupe.png" without. One slash
// is allowed, between component and picture.
QString TZeilenwandler::bild(QByteArrayView Name) const
{
    QByteArray n = Name.trimmed().toByteArray();
    if (n.endsWith("*.png"))
        n.replace(n.size() - 5, 5, FNeueSymbole ? "_1.png" : ".png");
    // A picture of the help work or of a named component, never a path.
    if (n.isEmpty() || n.contains("..") || n.startsWith('/') || n.contains('\\')
        || n.count('/') > 1)
        return {};
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
              || c == '-' || c == '.' || c == '/'))
            return {};
    return QStringLiteral("<IMG SRC=") + attributWert(n) + QLatin1Char('>');
}

// Walks the bytes once, and the order of the tests matters: codes with a meaning come before the
// line that drops everything below 32, and entities and allowed tags before the escaping. Links is
// false inside a link's own text, so links cannot nest.
QString TZeilenwandler::inline_(QByteArrayView S, bool Links) const
{
    QString r;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char c = S[i];
        if (c == kCodeLinktext && Links) {
            // A link is kCodeLinktext, text, the mark "\x0F#", target, kCodeNormal; "Suche" with
            // target "such" gives <A href=such>Suche</A>. If a part is missing, only the code is
            // dropped and the text goes on as plain text.
            const qsizetype marke = S.indexOf("\x0F#", i + 1);
            const qsizetype ende = marke < 0 ? -1 : S.indexOf(kCodeNormal, marke + 2);
            if (ende >= 0) {
                r += QStringLiteral("<A href=")
                     + attributWert(S.sliced(marke + 2, ende - marke - 2)) + QLatin1Char('>')
                     + inline_(S.sliced(i + 1, marke - i - 1), false) + QStringLiteral("</A>");
                i = ende;
            }
            continue;
        }
        if (c == kCodeMarke && S.sliced(i + 1).startsWith(">bmc")) {
            // The name starts 5 bytes on, after the code and ">bmc", and runs to kCodeNormal or,
            // without one, to the end of the line.
            qsizetype ende = S.indexOf(kCodeNormal, i + 5);
            if (ende < 0)
                ende = S.size();
            r += bild(S.sliced(i + 5, ende - i - 5));
            i = ende;
            continue;
        }
        // Column codes reach this point outside tables only in the role of a gap; tabellenzeile
        // has already split its lines at them. Code blocks ignore them.
        if (c == kCodeSpalte) {
            if (!FCode)
                r += QLatin1String("&nbsp;&nbsp;&nbsp;");
            continue;
        }
        if (c == kGeviertstrich) {
            r += QLatin1String("&nbsp;&nbsp;&nbsp;");
            continue;
        }
        if (uint8_t(c) < 32)
            continue; // codes that no rule turns into markup
        qsizetype n = 0;
        if (c == '&' && istEntitaet(S, i, n)) {
            r += ansiToUnicode(S.sliced(i, n));
            // The loop adds the last step itself.
            i += n - 1;
            continue;
        }
        // Markup in the source counts only inside a code block. A "<" without ">" or with a tag
        // that is not allowed falls through and is escaped.
        if (c == '<' && FCode) {
            const qsizetype e = S.indexOf('>', i);
            const QString tag = e < 0 ? QString() : tagSaeubern(S.sliced(i, e - i + 1));
            if (!tag.isEmpty()) {
                r += tag;
                i = e;
                continue;
            }
        }
        zeichenAnhaengen(r, c);
    }
    return r;
}

// Splits at kCodeSpalte, and a run of these codes counts as one: "A", code, code, "B" gives two
// cells. A cell without stored attributes gets a plain <td>.
QString TZeilenwandler::tabellenzeile(QByteArrayView S) const
{
    auto td = [&](int Spalte) {
        const QString a = Spalte < FSpalten.size() ? FSpalten[Spalte] : QString();
        return a.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td") + a + QLatin1Char('>');
    };
    QString r = QStringLiteral("<tr>") + td(0);
    int spalte = 0;
    qsizetype a = 0;
    // Runs one step past the last byte so that the final cell is written by the same code as the
    // others.
    for (qsizetype i = 0; i <= S.size(); ++i) {
        if (i < S.size() && S[i] != kCodeSpalte)
            continue;
        r += inline_(S.sliced(a, i - a), true);
        if (i == S.size())
            break;
        while (i + 1 < S.size() && S[i + 1] == kCodeSpalte)
            ++i;
        // Opens at most ten cells; later pieces are added to the tenth.
        if (spalte < 9)
            r += QStringLiteral("</td>") + td(++spalte);
        a = i + 1;
    }
    return r + QStringLiteral("</td></tr>");
}

// Yields one output string per input line. Directives are looked for anywhere in the line and come
// before the line's first code; a code directive wins over a table directive.
QStringList TZeilenwandler::Wandeln(const QList<QByteArray> &Zeilen)
{
    QStringList out;
    const QString s1 = QLatin1String(FG.S1), s2 = QLatin1String(FG.S2), s3 = QLatin1String(FG.S3),
                  s4 = QLatin1String(FG.S4);
    for (const QByteArray &zeile : Zeilen) {
        QString html;
        bool codeEnde = false;
        bool tabelleEnde = false;
        // The literal is split because "c" is a hexadecimal digit and would otherwise be read as
        // part of the escape.
        const qsizetype code = zeile.indexOf("\x06"
                                             "code");
        const qsizetype tabelle = zeile.indexOf("\x06"
                                                "table");
        if (code >= 0) {
            const QByteArray rest = zeile.mid(code + 5).trimmed();
            if (rest == "begin") {
                html = QStringLiteral("<font size=") + s2 + QLatin1Char('>');
                FCode = true;
            } else if (rest == "end") {
                html = QStringLiteral("</font>");
                // FCode stays on until the line is finished, so the end line itself gets no <br>.
                codeEnde = true;
            } else {
                html = inline_(rest, true);
            }
        } else if (tabelle >= 0) {
            const QByteArray rest = zeile.mid(tabelle + 6).trimmed();
            const qsizetype d = rest.indexOf(kDoppelkreuz);
            const QByteArray wort = (d < 0 ? rest : rest.left(d)).trimmed().toLower();
            const QByteArray nach = d < 0 ? QByteArray() : rest.mid(d + 1).trimmed();
            if (wort == "begin") {
                FSpalten.clear();
                FTabelle = true;
                const QString tag = tagSaeubern(nach);
                // Another allowed tag could stand here, so anything that does not start a table is
                // replaced by a plain one.
                html = tag.startsWith(QLatin1String("<table")) ? tag : QStringLiteral("<table>");
            } else if (wort == "end") {
                FTabelle = false;
                // FTabelle is already off at this point; the flag keeps the <br> away from the
                // closing line.
                tabelleEnde = true;
                html = QStringLiteral("</table>");
            } else if (wort == "row") {
                // All parts but the last are column attributes, the last is text.
                // "row‡width=20‡align=right‡" sets two columns and gives an empty line; split
                // returns at least one part, so last() is valid.
                const QList<QByteArray> teile = nach.split(kDoppelkreuz);
                FSpalten.clear();
                for (qsizetype i = 0; i + 1 < teile.size() && FSpalten.size() < 10; ++i)
                    FSpalten << attributeSaeubern(teile[i].trimmed());
                html = inline_(teile.last(), true);
            } else {
                html = inline_(nach, true);
            }
        } else {
            QByteArrayView inhalt(zeile);
            QString auf, zu;
            const char erstes = zeile.isEmpty() ? '\0' : zeile.front();
            if (erstes == kCodeTitel) {
                auf = QStringLiteral("<font color=\"#000080\" size=") + s4 + QStringLiteral("><b>");
                // The two font tags opened here stay open for the text of the topic; ZeilenZuHtml
                // closes them at the end of the page.
                zu = QStringLiteral("</b></font>\r\n<font color=\"#000000\"><font size=") + s1
                     + QLatin1Char('>');
            } else if (erstes == kCodeLila || erstes == kCodeLila2) {
                auf = QStringLiteral("<font color=\"#880088\" size=") + s2 + QStringLiteral("><b>");
                zu = QStringLiteral("</b></font>");
            } else if (erstes == kCodeFett3) {
                auf = QStringLiteral("<font size=") + s3 + QStringLiteral("><b>");
                zu = QStringLiteral("</b></font>");
            } else if (erstes == kCodeTab) {
                auf = QStringLiteral("<font size=") + s2 + QStringLiteral("><b>");
                zu = QStringLiteral("</b></font>");
            }
            if (!auf.isEmpty())
                inhalt = inhalt.sliced(1);
            html = FTabelle ? tabellenzeile(inhalt) : auf + inline_(inhalt, true) + zu;
        }
        if (!FTabelle && !FCode && !tabelleEnde)
            html += QStringLiteral("<br>");
        if (codeEnde)
            FCode = false;
        out << html;
    }
    return out;
}

// With kCodeNormal in the line, the condition covers only the text behind it; without, the line is
// a directive for those that follow.
bool istDirektive(const QByteArray &Z)
{
    return Z.startsWith(kCodeBedingung) && !Z.contains(kCodeNormal);
}

} // namespace

// Tests in a fixed order, ignoring case and looking anywhere in the target: one with both ".exe"
// and ".pdf" counts as Programm. Without a match it is a topic.
THilfeLinkArt HilfeLinkArt(const QString &Ziel)
{
    if (Ziel.contains(QLatin1String(".exe"), Qt::CaseInsensitive))
        return THilfeLinkArt::Programm;
    if (Ziel.contains(QLatin1String(".hlp"), Qt::CaseInsensitive))
        return THilfeLinkArt::WindowsHilfe;
    if (Ziel.contains(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return THilfeLinkArt::Dokument;
    return THilfeLinkArt::Thema;
}

// --- TVeskHelpHtml -------------------------------------------------------------------------------

TVeskHelpHtml::TVeskHelpHtml() = default;

// The handler holds this object in a unique_ptr while this object holds the handler. The work has
// to be taken out of slot 1 before the reset, or the handler would delete an object already being
// destroyed.
TVeskHelpHtml::~TVeskHelpHtml()
{
    if (FHilfeBibHandler) {
        static_cast<THilfeBibHandler *>(FHilfeBibHandler.get())->WerkAbgeben(1);
        // The handler's destructor resets the program's file-closing hook,
        // which belongs to the program's own handler.
        const TDateienSchliessenProcedure hook = GlobalDateienSchliessen;
        FHilfeBibHandler.reset();
        GlobalDateienSchliessen = hook;
    }
}

// Loads the topic list from the "inh" file, if there is one, and sets up the help's own handler.
// The feature level is emptied, and TopicListeGefiltert stays empty until SetFunktionsstufe brings
// a different level or TopicListeFiltern is called.
void TVeskHelpHtml::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    TVeskHelp::Create(AWerkMgr, Pfad, RW, ADesc);
    Size = sNormal;
    FFunktionsumfang.clear();
    TopicListeKomplett.clear();
    TopicListeGefiltert.clear();
    const QString inh = DateiExtSuchen(QStringLiteral("inh"));
    QByteArray text;
    if (!inh.isEmpty() && readFileBytes(inh, text)) {
        for (QByteArray z : text.split('\n')) {
            // Splitting at "\n" leaves the "\r" of Windows line ends behind.
            if (z.endsWith('\r'))
                z.chop(1);
            if (!z.isEmpty())
                TopicListeKomplett << z;
        }
    }
    GlobalFehlerText = QString();
    // The hook is put back right after construction, so the program's own handler keeps it.
    const TDateienSchliessenProcedure hook = GlobalDateienSchliessen;
    auto h = std::make_unique<THilfeBibHandler>();
    GlobalDateienSchliessen = hook;
    h->AInit(false, false, nullptr);
    // From here on the handler counts as owner of this object; the destructor undoes that.
    h->AddOne(std::unique_ptr<TBibel>(this));
    FHilfeBibHandler = std::move(h);
}

// Looks up an identifier and returns the lines of the first passage found. An empty or unknown
// identifier, or a missing concordance, gives an empty list, which is the only sign of failure
// because the error state is cleared.
QList<QByteArray> TVeskHelpHtml::TopicZeilen(const QString &Item)
{
    LoescheFehler();
    QByteArray wort = unicodeToAnsi(Item.trimmed());
    // Upper-casing comes before the cut, so the 64 characters are counted on the form that is
    // looked up.
    BawUpAnsiString(wort);
    // The index keeps the first 64 characters of an identifier.
    wort.truncate(64);
    TOperatorenStellenListe liste;
    if (TKonkordanz *k = wort.isEmpty() ? nullptr : GetKon(3)) {
        int32_t a = 0;
        k->DateiOeffnen();
        k->Wort2Liste(wort, Uebers, liste, true, a);
    }
    LoescheFehler();
    if (liste.Count() == 0)
        return {};
    auto puffer = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*puffer, liste.ItemAddrStelleBereich(0)->Von);
    LoescheFehler();
    return anCode29Trennen(puffer->Text());
}

// SL is emptied first, so an unknown topic leaves no old page behind. The conditions go first, as
// the HTML step no longer knows blocks.
void TVeskHelpHtml::HilfeZuHTML(const QString &Item, QStringList &SL)
{
    SL.clear();
    QList<QByteArray> z = TopicZeilen(Item);
    if (z.isEmpty())
        return;
    BedingungenAnwenden(z, FFunktionsumfang);
    SL = ZeilenZuHtml(z, FFunktionsumfang);
}

QString TVeskHelpHtml::HilfeZuHTML(const QString &Item)
{
    QStringList sl;
    HilfeZuHTML(Item, sl);
    // Every line ends in a line break, the last included; no lines give an empty string rather
    // than a lone break.
    return sl.isEmpty() ? QString() : sl.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Searches the complete list, so topics hidden by the current feature level are found too. The
// first match counts, upper and lower case alike.
QString TVeskHelpHtml::TopicAnhandTitel(const QString &Titel) const
{
    const QString t = Titel.trimmed();
    for (const QByteArray &z : TopicListeKomplett) {
        const THilfeTopic topic = TopicZeileZuAuftrennen(z);
        if (ansiToUnicode(topic.Titel).compare(t, Qt::CaseInsensitive) == 0)
            return ansiToUnicode(topic.Kennung);
    }
    return {};
}

void TVeskHelpHtml::SetFunktionsstufe(const QByteArray &FS)
{
    if (FS == FFunktionsumfang)
        return;
    FFunktionsumfang = FS;
    TopicListeFiltern();
}

void TVeskHelpHtml::TopicListeFiltern()
{
    TopicListeFilternOne(TopicListeKomplett, TopicListeGefiltert);
}

void TVeskHelpHtml::TopicListeFilternOne(const QList<QByteArray> &Src,
                                         QList<QByteArray> &Dest) const
{
    // Collects into a list of its own, so Src and Dest may be the same.
    QList<QByteArray> r;
    for (const QByteArray &z : Src)
        if (BedingungErfuellt(FFunktionsumfang, TopicZeileZuAuftrennen(z).Bedingung))
            r << z;
    // Compares the whole line, title first, as Unicode; lines that are equal apart from case keep
    // the order of the source.
    std::stable_sort(r.begin(), r.end(), [](const QByteArray &a, const QByteArray &b) {
        return ansiToUnicode(a).compare(ansiToUnicode(b), Qt::CaseInsensitive) < 0;
    });
    Dest = std::move(r);
}

// Reads "Titel|Kennung|Bedingung". Missing fields stay empty, and everything after the second bar,
// further bars included, belongs to the condition.
THilfeTopic TVeskHelpHtml::TopicZeileZuAuftrennen(const QByteArray &S)
{
    THilfeTopic t;
    const qsizetype a = S.indexOf('|');
    if (a < 0) {
        t.Titel = S;
        return t;
    }
    t.Titel = S.left(a);
    const qsizetype b = S.indexOf('|', a + 1);
    if (b < 0) {
        t.Kennung = S.mid(a + 1);
        return t;
    }
    t.Kennung = S.mid(a + 1, b - a - 1);
    t.Bedingung = S.mid(b + 1);
    return t;
}

QByteArray TVeskHelpHtml::TopicZeileSammeln(const QByteArray &Titel, const QByteArray &Bedingung,
                                            const QByteArray &Kennung)
{
    // The parameters come as title, condition, identifier, but the line holds the identifier
    // second, as TopicZeileZuAuftrennen expects.
    return Titel + '|' + Kennung + '|' + Bedingung;
}

// Searches for the whole input first, then for each word of that result on its own, and keeps in
// Woerter those that have hits by themselves. Titel gets one line per passage that fits the
// feature level, in the form of the topic list. Empty input or no hit leaves both empty.
void TVeskHelpHtml::HilfeSuchen(const QString &Eingabe, QStringList &Woerter,
                                QList<QByteArray> &Titel)
{
    Woerter.clear();
    Titel.clear();
    const QString text = Eingabe.trimmed().toUpper();
    if (text.isEmpty() || !FHilfeBibHandler)
        return;
    LoescheFehler();
    if (TKonkordanz *k = GetKon(1))
        k->DateiOeffnen();
    std::shared_ptr<IErgebnis> a = NeuesErgebnisStd();
    FHilfeBibHandler->BegriffAngabe2ListeU(text, QString(), indexBit(1), 0, Uebers, true, 0, *a);
    a->GetListe()->Bereinigen();
    LoescheFehler();
    if (a->GetListe()->Count() == 0)
        return;
    if (TWortListe *wl = a->GetWoerter()) {
        std::shared_ptr<IErgebnis> b = NeuesErgebnisStd();
        for (int i = 0; i < wl->Count(); ++i) {
            const QString wort = wl->At(i)->Bezeichnung();
            // The second result is reused, so the hits of the previous word must go first.
            b->Clear();
            FHilfeBibHandler->BegriffAngabe2ListeU(wort, QString(), indexBit(1), 0, Uebers, true, 0,
                                                   *b);
            LoescheFehler();
            if (b->GetListe()->Count() > 0)
                Woerter << wort;
        }
    }
    auto puffer = std::make_unique<TTextAnsi>();
    TOperatorenStellenListe &liste = *a->GetListe();
    for (int i = 0; i < liste.Count(); ++i) {
        HoleStelleInhaltEinzelA(*puffer, liste.ItemAddrStelleBereich(i)->Von);
        LoescheFehler();
        const QList<QByteArray> z = anCode29Trennen(puffer->Text());
        QByteArray bedingung, titel, kennung;
        if (!z.isEmpty() && z.front().startsWith(kCodeBedingung))
            bedingung = z.front().mid(1);
        for (const QByteArray &zeile : z) {
            if (zeile.startsWith(kCodeTitel) && titel.isEmpty())
                titel = zeile.mid(1).trimmed();
            else if (zeile.startsWith(kCodeMarke) && kennung.isEmpty())
                kennung = zeile.mid(2).trimmed();
            if (!titel.isEmpty() && !kennung.isEmpty())
                break;
        }
        // A passage without a title or identifier is still listed, with that field empty.
        if (BedingungErfuellt(FFunktionsumfang, bedingung))
            Titel << TopicZeileSammeln(titel, bedingung, kennung);
    }
}

// Works in two passes: lines to drop are first replaced by kEntfernt, then removed together, so
// the index still counts the original lines. A single state holds the current block, so blocks do
// not nest: a new "ifdef" replaces the one before it.
void TVeskHelpHtml::BedingungenAnwenden(QList<QByteArray> &Zeilen, const QByteArray &FU)
{
    enum { keiner, wennTeil, sonstTeil } block = keiner;
    bool ergebnis = false;
    for (qsizetype i = 0; i < Zeilen.size(); ++i) {
        QByteArray &z = Zeilen[i];
        if (istDirektive(z)) {
            QByteArray text = z.mid(1);
            const bool topic = text.startsWith("iftopic ");
            if (text.startsWith("ifdef ") || topic) {
                text.remove(0, topic ? 8 : 6);
                ergebnis = HilfeBedingungErfuellt(FU, text);
                block = wennTeil;
            } else if (text.contains("end")) {
                // Only a directive of its own ends or turns a block: a
                // condition word may hold "end" ("TxAgende").
                block = keiner;
            } else if (text.contains("else")) {
                block = sonstTeil;
            }
            // An "iftopic" line is kept because ZeilenZuHtml tests it to refuse the whole topic.
            if (!topic)
                z = kEntfernt;
            continue;
        }
        // The first three lines, 0 to 2, are not dropped by a block; a condition of their own
        // still applies to them.
        if (i >= 3 && ((block == wennTeil && !ergebnis) || (block == sonstTeil && ergebnis))) {
            z = kEntfernt;
            continue;
        }
        if (z.startsWith(kCodeBedingung)) {
            // The code is surely present, as istDirektive has taken the lines without it. With
            // "Foo" as condition n is 4, so mid(1, 3) is "Foo" and the text starts at 5.
            const qsizetype n = z.indexOf(kCodeNormal);
            if (!HilfeBedingungErfuellt(FU, z.mid(1, n - 1)))
                z = kEntfernt;
            else
                z = z.mid(n + 1);
        }
    }
    Zeilen.removeAll(QByteArray(kEntfernt));
}

QStringList TVeskHelpHtml::ZeilenZuHtml(QList<QByteArray> Zeilen, const QByteArray &FU) const
{
    if (Zeilen.isEmpty())
        return {};
    const QByteArray &erste = Zeilen.front();
    if (erste.startsWith("\x0B"
                         "ifdef ")
        || erste.startsWith("\x0B"
                            "iftopic ")) {
        if (!HilfeBedingungErfuellt(FU, erste.mid(erste.indexOf(' ') + 1)))
            return {};
    }
    const auto titel = std::find_if(Zeilen.cbegin(), Zeilen.cend(),
                                    [](const QByteArray &z) { return z.startsWith(kCodeTitel); });
    // Drops everything before the title line, conditions and identifiers included; without a title
    // all lines go.
    Zeilen.erase(Zeilen.cbegin(), titel);
    for (QByteArray &z : Zeilen)
        if (z.contains("bmc Begriff.bmp"))
            z += ' ';
    QStringList html = TZeilenwandler(groessen(Size), NeueSymbole).Wandeln(Zeilen);
    // Each prepend goes to the front, so the page starts in reverse order of these calls: <html>,
    // head, empty line, font.
    html.prepend(QStringLiteral("<font face=\"Segoe UI\">"));
    html.prepend(QString());
    html.prepend(QStringLiteral("<head><title>Hilfe</title></head><body><style "
                                "type=\"text/css\">.list_oumbr {margin-top:0px; "
                                "margin-bottom:0px;}</style>"));
    html.prepend(QStringLiteral("<html>"));
    // Closes the face set here and the colour and size opened behind the title.
    html << QStringLiteral("<hr>") << QStringLiteral("</font></font></font></body></html>");
    return html;
}

// Applies the conditions while a record is read, so its readers see only the lines for the level
// set at that moment.
void TVeskHelpHtml::Get_vers_buf(TTextAnsi &Daten)
{
    TVeskHelp::Get_vers_buf(Daten);
    // An empty record and the end mark stay as read: the readers of the
    // file stop at them.
    if (Daten.Laenge == 0 || Daten.Text().contains(char(kCodeDateiende)))
        return;
    QList<QByteArray> z = anCode29Trennen(Daten.Text());
    BedingungenAnwenden(z, FFunktionsumfang);
    QByteArray r;
    for (const QByteArray &s : z)
        r += s + kCodeZeile;
    Daten.Leeren();
    Daten.AnsiStringAnhaengen(r);
}

void TVeskHelpHtml::NurNormal(TTextAnsi &Daten)
{
    uint32_t maske = 0;
    // Code n maps to bit n - 1, so these five give the mask 0xA019.
    for (int c : {1, 4, 5, 14, 16})
        maske |= 1u << (c - 1);
    Daten.FilterAttribute(maske, true);
}

void RegistriereHilfeHtmlKlasse()
{
    // The check makes repeated calls harmless; the name asked for must match the one registered.
    if (!GlobalWerkFabrik->GetClass(QStringLiteral("TVeskHelpHtml")))
        GlobalWerkFabrik->RegisterAct(werkKlasse<TVeskHelpHtml>(QStringLiteral("TVeskHelpHtml")));
}
