// The last two phases of a synopsis: the words of every cell and the runs of
// equal words two columns share, then the HTML page.
#include "search/synopsis.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/last_error.h"
#include "search/html_text.h"

namespace {

const QString kSynCrLf = QStringLiteral("\r\n");

// Words count as equal by their comparison forms, not by their spelling. An empty form equals
// nothing, so an entry that holds only punctuation can neither start nor lengthen a run.
bool gleich(const TSynWort &A, const TSynWort &B)
{
    return !A.WortVergleich.isEmpty() && A.WortVergleich == B.WortVergleich;
}

} // namespace

// Rebuilds Zeilen from Texte, so the texts must be there first and a second call starts afresh. It
// splits each cell into words, records for each pair of columns where equal runs begin and end,
// and turns the runs that are long enough into the bit sets zelleHtml works from. Rows are
// compared one at a time, so a run never crosses from one table row into the next.
void TSynopseBase::phase3()
{
    TBibHandler *h = GlobalBibHandler;
    const uint8_t u = wortSlot();
    Zeilen.clear();
    for (const TSynTextZeile &t : Texte) {
        TSynZeile zeile;
        for (size_t g = 0; g < 4; ++g) {
            QString text = t.Text[g];
            // An empty small-print pair would make a cell without words look filled. Skipped cells
            // keep an empty field, for which zelleHtml writes a non-breaking space.
            text.remove(QStringLiteral("{4}{/4}"));
            if (text.isEmpty())
                continue;
            TSynFeld &feld = zeile.Feld[g];
            TSynWort w;
            for (const QChar c : std::as_const(text)) {
                // Characters up to '?', digits and blanks among them, are ruled out before the
                // index is asked. The rest are letters if the index of the slot has an upper form
                // for them. Without a handler nothing is a letter, and the whole text ends up in
                // ZeichenVorher of one entry.
                const bool buchstabe = c > u'?' && c != u'[' && c != u']' && h
                                       && !h->BawUpBuchst(u, c).isNull();
                if (buchstabe) {
                    w.WortOrginal += c;
                } else if (!w.WortOrginal.isEmpty()) {
                    // The first other character after a word closes it and already belongs to the
                    // next entry. If the index knows its letters, "Am Anfang." gives three
                    // entries: Am with nothing before it, Anfang after a blank, and one with just
                    // the full stop.
                    feld.push_back(w);
                    w = TSynWort();
                    w.ZeichenVorher = c;
                } else {
                    w.ZeichenVorher += c;
                }
            }
            // Pushed even without letters, since this entry carries whatever follows the last
            // word, closing markup included.
            feld.push_back(w);
            for (TSynWort &x : feld)
                x.WortVergleich = h ? h->BawUpStringU(u, x.WortOrginal) : x.WortOrginal.toUpper();
        }
        Zeilen.push_back(std::move(zeile));
    }
    LoescheFehler();
    for (TSynZeile &z : Zeilen) {
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                TSynFeld &A = z.Feld[size_t(a)];
                TSynFeld &B = z.Feld[size_t(b)];
                // Each word of A is tried as a start, also inside a run already found. Four
                // different words in common are recorded with length 4, then from the second word
                // with length 3 and so on; the shorter runs cover no word the longest has missed.
                for (size_t j = 0; j < A.size(); ++j) {
                    size_t k = 0;
                    while (k < B.size()) {
                        if (!gleich(A[j], B[k])) {
                            ++k;
                            continue;
                        }
                        size_t n = 1;
                        while (j + n < A.size() && k + n < B.size() && gleich(A[j + n], B[k + n]))
                            ++n;
                        const auto par = [&](TSynErgebnisTyp typ) {
                            return TSynErgebnis::CreatePar(typ, a + 1, b + 1, j, k, n);
                        };
                        // Both columns get the same record, each at its own first and last word. A
                        // run of one word puts start and end on the same entry.
                        A[j].Ergebnisse.push_back(par(TSynErgebnisTyp::anfang));
                        B[k].Ergebnisse.push_back(par(TSynErgebnisTyp::anfang));
                        A[j + n - 1].Ergebnisse.push_back(par(TSynErgebnisTyp::ende));
                        B[k + n - 1].Ergebnisse.push_back(par(TSynErgebnisTyp::ende));
                        k += n + 1;
                    }
                }
            }
        for (TSynFeld &feld : z.Feld)
            for (size_t i = 0; i < feld.size(); ++i)
                for (const TSynErgebnis &e : feld[i].Ergebnisse) {
                    // Only start records count here, as the run extends forward from them. The
                    // lower bound of 1 keeps a negative MinAnzahl from becoming a huge unsigned
                    // number.
                    if (e.typ != TSynErgebnisTyp::anfang
                        || e.AnzahlGleich < size_t(qMax(Kfg.MinAnzahl, 1)))
                        continue;
                    const TSymEvangeliumSet set = evangeliumBit(e.Evangelium1)
                                                  | evangeliumBit(e.Evangelium2);
                    // Sets are joined, not replaced. A word of column 1 in a run with column 2
                    // gets 2|4 = 6; a run with column 3 adds 8 and makes it 14, the set of all
                    // three.
                    for (size_t x = i; x < i + e.AnzahlGleich && x < feld.size(); ++x)
                        feld[x].EvangeliumSet |= set;
                }
    }
}

// Matches among columns 1 to 3 show as background colour, a match with column 4 as underline, so
// one word can have both. Tags change only where the marks of a word differ from those of the word
// before, or where markup comes between.
QString TSynopseBase::zelleHtml(const TSynFeld &Feld) const
{
    if (Feld.empty())
        return QStringLiteral("&nbsp;");
    const QString vers = HtmlFarbe(Kfg.FarbeVers);
    const auto farbe = [this](TSymEvangeliumSet set) {
        // A match with column 4 alone leaves a single bit, say 2 from 2|16. That fits no
        // combination below and gives the plain background.
        const TSymEvangeliumSet ohneJoh = set & ~evangeliumBit(4);
        if (!Kfg.Farben)
            return Kfg.FarbeHintergrund;
        const TSymEvangeliumSet mt = evangeliumBit(1), mk = evangeliumBit(2), lk = evangeliumBit(3);
        if (ohneJoh == (mt | mk | lk))
            return Kfg.FarbeMtMkLk;
        if (ohneJoh == (mt | mk))
            return Kfg.FarbeMtMk;
        if (ohneJoh == (mt | lk))
            return Kfg.FarbeMtLk;
        if (ohneJoh == (mk | lk))
            return Kfg.FarbeMkLk;
        return Kfg.FarbeHintergrund;
    };
    QString r;
    bool fontOffen = false, uOffen = false;
    int letztesSet = -1;
    bool letzteU = false;
    const auto schliessen = [&] {
        if (uOffen)
            r += QStringLiteral("</u>");
        if (fontOffen)
            r += QStringLiteral("</font>");
        uOffen = fontOffen = false;
        letztesSet = -1;
        letzteU = false;
    };
    for (const TSynWort &w : Feld) {
        const QString buchstaben = HtmlMaskiereText(w.WortOrginal);
        const int set = w.EvangeliumSet & ~evangeliumBit(4);
        const bool unterstrichen = (w.EvangeliumSet & evangeliumBit(4)) != 0;
        // Markup in braces brings tags of its own. Colour and underline end before it so that the
        // tags do not overlap, and the reset to -1 makes the font open again for this word.
        if (w.ZeichenVorher.contains(QLatin1Char('{')))
            schliessen();
        QString vor = w.ZeichenVorher;
        // Paragraph marks pass the escaping as the placeholder {0}. Tags may go in only after it,
        // or they would be escaped too.
        vor.replace(QChar(29), QStringLiteral("{0}"));
        vor.replace(QStringLiteral("\r\n"), QStringLiteral("{0}"));
        vor = HtmlMaskiereText(vor);
        vor.replace(QStringLiteral("{0}"), QStringLiteral("<p>"));
        vor.replace(QStringLiteral("{1}"),
                    QStringLiteral("<sup><font color=") + vers + QLatin1Char('>'));
        vor.replace(QStringLiteral("{/1}"), QStringLiteral(" </font></sup>") + kSynCrLf);
        vor.replace(QStringLiteral("{2}"),
                    QStringLiteral("<sup><font color=") + vers + QLatin1Char('>'));
        vor.replace(QStringLiteral("{/2}"), QStringLiteral("</font></sup>"));
        vor.replace(QStringLiteral("{3}"), QStringLiteral("<font face=\"SIL Galatia\">"));
        vor.replace(QStringLiteral("{/3}"), QStringLiteral("</font><!--G-->"));
        vor.replace(QStringLiteral("{4}"), QStringLiteral("<font size=-1>"));
        vor.replace(QStringLiteral("{/4}"), QStringLiteral("</font>"));
        vor.replace(QStringLiteral("{5}"), QStringLiteral("<font face=\"SBL Greek\">"));
        vor.replace(QStringLiteral("{/5}"), QStringLiteral("</font><!--G-->"));
        vor.replace(QStringLiteral("{6}"), QStringLiteral("<p/>"));
        vor.remove(QStringLiteral("{7}"));
        // A brace of the text itself.
        vor.replace(QStringLiteral("&#57344;"), QStringLiteral("&#123;"));
        if (unterstrichen != letzteU && uOffen) {
            r += QStringLiteral("</u>");
            uOffen = false;
        }
        if (set != letztesSet && fontOffen) {
            r += QStringLiteral("</font>");
            fontOffen = false;
        }
        // Written between closing and opening: the characters stay inside the coloured span when
        // both neighbours have the same set, and stand outside it where the set changes.
        r += vor;
        if (set != letztesSet) {
            r += kSynCrLf + QStringLiteral("<font style=\"background-color:")
                 + HtmlFarbe(farbe(TSymEvangeliumSet(set))) + QStringLiteral("\">");
            fontOffen = true;
        }
        if (unterstrichen && !letzteU) {
            r += QStringLiteral("<u>");
            uOffen = true;
        }
        r += buchstaben;
        letztesSet = set;
        letzteU = unterstrichen;
    }
    schliessen();
    return r;
}

// Needs the finished Zeilen of phase3. The heading row and the body rows leave out columns by the
// same test on EtwasDa; if the two differed, cells would slip under the wrong heading.
QString TSynopseBase::phase4()
{
    const QString normal = HtmlFarbe(Kfg.FarbeNormal);
    QString rumpf;
    if (Kfg.Perikopentitel)
        rumpf += QStringLiteral("<h2>") + HoleTitel() + QStringLiteral("</h2>") + kSynCrLf
                 + HoleUntertitel() + QStringLiteral("<p>") + kSynCrLf;
    rumpf += QStringLiteral("<table CELLSPACING=0 BGCOLOR=") + HtmlFarbe(Kfg.FarbeHintergrund)
             + QStringLiteral(" border=1>") + kSynCrLf + kSynCrLf;
    rumpf += QStringLiteral("<tr>");
    for (int g = 1; g <= 4; ++g)
        if (EtwasDa[size_t(g - 1)]) {
            QString kopf = HoleSpaltentitel(g);
            kopf.replace(QStringLiteral("ü"), QStringLiteral("&uuml;"));
            rumpf += QStringLiteral("<td><font color=") + normal + QLatin1Char('>') + kopf
                     + QStringLiteral("</font></td>");
        }
    rumpf += QStringLiteral("</tr>") + kSynCrLf + kSynCrLf;
    for (const TSynZeile &z : Zeilen) {
        rumpf += QStringLiteral("<tr valign=top>") + kSynCrLf;
        for (size_t g = 0; g < 4; ++g)
            if (EtwasDa[g])
                rumpf += QStringLiteral("<td><font color=") + normal + QLatin1Char('>')
                         + zelleHtml(z.Feld[g]) + QStringLiteral("</font></td>") + kSynCrLf
                         + kSynCrLf;
        rumpf += QStringLiteral("</tr>") + kSynCrLf + kSynCrLf + kSynCrLf;
    }
    return QStringLiteral("<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">")
           + kSynCrLf + QStringLiteral("<html>") + kSynCrLf + QStringLiteral("<head>") + kSynCrLf
           + QStringLiteral("   <meta name=\"GENERATOR\" content=\"Tavro\">") + kSynCrLf
           + QStringLiteral("<title>") + HoleTitel() + QStringLiteral("</title>") + kSynCrLf
           + QStringLiteral("</head>") + kSynCrLf + QStringLiteral("<body>") + kSynCrLf
           + QStringLiteral("<font color=") + normal + QLatin1Char('>') + rumpf
           + QStringLiteral("</table>") + kSynCrLf + QStringLiteral("</font></body>") + kSynCrLf
           + QStringLiteral("</html>") + kSynCrLf;
}
