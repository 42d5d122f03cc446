// Reading and writing passage-list files.

#include "bibhandler/handler/passage_list_files.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/int_parse.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/file_access.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "core/vocabulary/work_catalogue.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>

// Saves passage lists as line-based text and loads them back. A "//number/" line sets the work for
// the lines after it, "@Quelle=" names the source, and a passage is either "$" with hexadecimal
// book, chapter and verse or a reference text for the passage parser. Saving builds the whole text
// in memory before it touches the file; loading parses each line into a temporary list and appends
// that to the result. Whether the current work is one of the numbers tested here decides if a "#"
// line is a passage or is skipped.
bool istAgendenBibNr(int32_t BibNr)
{
    return BibNr == 81 || BibNr == 93 || BibNr == 123 || BibNr == 243 || BibNr == 325;
}

// "liste.abc" becomes "liste.~ab", and "liste" becomes "liste.~". A dot counts only after the last
// path separator, so "a.b/liste" becomes "a.b/liste.~".
QString StellenlisteSicherungsname(const QString &Datei)
{
    const qsizetype punkt = Datei.lastIndexOf(QLatin1Char('.'));
    const bool hatExt = punkt >= 0 && Datei.indexOf(QLatin1Char('\\'), punkt) < 0
                        && Datei.indexOf(QLatin1Char('/'), punkt) < 0;
    if (!hatExt)
        return Datei + QStringLiteral(".~");
    return Datei.left(punkt + 1) + QLatin1Char('~') + Datei.mid(punkt + 1).left(2);
}

namespace {

bool hexField(const QByteArray &Z, int Pos, uint8_t &Wert)
{
    if (Pos + 2 > Z.size())
        return false;
    bool ok = false;
    const int v = QByteArray(Z.constData() + Pos, 2).toInt(&ok, 16);
    // toInt also accepts signs and blanks, so "+5" would pass as 5; both characters must be
    // hexadecimal digits themselves.
    if (!ok || !isxdigit(uchar(Z[Pos])) || !isxdigit(uchar(Z[Pos + 1])))
        return false;
    Wert = uint8_t(v);
    return true;
}

// Two digits are needed because the reader works with fixed positions: 10 becomes "0A".
QByteArray hex2(int v) { return QByteArray::number(v & 0xFF, 16).toUpper().rightJustified(2, '0'); }

} // namespace

// "$2B0310-$2B0312" gives 43, 3, 16 and 43, 3, 18. The end's digits begin at position 9, after the
// "-" and its own "$". On false the arrays may be partly filled, so the caller must not use them.
bool StellenlisteHexZeile(const QByteArray &Zeile, uint8_t Von[3], uint8_t Bis[3], bool &Bereich)
{
    Bereich = false;
    if (!Zeile.startsWith('$'))
        return false;
    for (int i = 0; i < 3; ++i)
        if (!hexField(Zeile, 1 + 2 * i, Von[i]))
            return false;
    if (Zeile.size() > 7 && Zeile[7] == '-') {
        // A range needs all of its end; a cut line is an error, never a read
        // past its end.
        for (int i = 0; i < 3; ++i)
            if (!hexField(Zeile, 9 + 2 * i, Bis[i]))
                return false;
        Bereich = true;
    }
    return true;
}

// --- writing ----------------------------------------------------------------------------

namespace {

QByteArray passageText(TBibel *w, const TStelle &St)
{
    // Such works are written by their short designation, which the reader hands to the passage
    // parser because it lacks the "$". An entry without a loaded work falls through to the digits.
    if (w && w->TDescObjekt::DescIst(tisStellenId))
        return unicodeToAnsi(w->HoleStelleBezeichnungKurz(St));
    return "$" + hex2(St.B) + hex2(St.K) + hex2(St.V);
}

} // namespace

void TPreHandler::StellenlisteSpeichern(const IErgebnis &Erg, const QString &Datei)
{
    WerkSperre sperre;
    TOperatorenStellenListe *liste = Erg.GetListe();
    // A result without a list is saved as a file with no passages.
    const int anzahl = liste ? liste->Count() : 0;
    if (anzahl > kStellenlisteMaxEintraege) {
        SetzeFehlerMitText(feUngueltigerIndex, Datei);
        return;
    }
    // The whole text first: the file is replaced only by a complete one.
    QByteArray text = QByteArray(kStellenlisteKopf) + "\r\n";
    if (!Erg.GetQuelle().isEmpty())
        text += "@Quelle=" + unicodeToAnsi(Erg.GetQuelle()) + "\r\n";
    int letzterU = 0;
    for (int i = 0; i < anzahl; ++i) {
        const TStellenBereich b = liste->GetAlsBereich(i);
        const uint8_t u = b.Von.U;
        TBibel *w = (u <= FAnzBib && FBFeld[u]) ? FBFeld[u].get() : nullptr;
        // The work is written only when it changes, and for the first entry only if it is not 0.
        // It is taken from the start of the range; the reader gives both ends of a "$" range the
        // same work.
        if (i == 0 ? u != 0 : u != letzterU) {
            const int32_t nr = w ? w->BibNr : 0;
            text += "//" + QByteArray::number(nr) + "/\r\n";
        }
        letzterU = u;
        QByteArray zeile = passageText(w, b.Von);
        if (b.Bis != b.Von)
            zeile += "-" + passageText(w, b.Bis);
        text += zeile + "\r\n";
    }

    const QString name = resolveFileName(Datei);
    const QString sicherung = StellenlisteSicherungsname(name);
    // The old file becomes the backup; failures of that step are ignored.
    platform::ReplaceFileOptions optionen;
    optionen.beforeReplace = [&] {
        if (QFileInfo::exists(name)) {
            // QFile::copy does not overwrite an existing file, so the previous backup has to go
            // first.
            QFile::remove(sicherung);
            QFile::copy(name, sicherung);
        }
    };
    bool angelegt = false;
    optionen.created = &angelegt;
    int fehler = platform::replaceFileContent(name, text, optionen);
    // A file that cannot be made is tried once more after the works have
    // closed their files.
    if (fehler != 0 && !angelegt && GlobalDateienSchliessen) {
        // The retry applies only if the file could not be created; after a failure during writing,
        // closing the works' files is not tried.
        GlobalDateienSchliessen();
        fehler = platform::replaceFileContent(name, text, optionen);
    }
    // The error comes from the last attempt, and its message names the file as the caller gave it,
    // not the resolved name.
    if (fehler != 0)
        SetzeDateiFehler(angelegt ? feSchreibfehler : feDateiFehlt, Datei, fehler);
}

// --- reading ----------------------------------------------------------------------------

void TPreHandler::StellenlisteLaden(IErgebnis &Erg, const QString &Datei, uint8_t StdU)
{
    WerkSperre sperre;
    if (Datei.isEmpty())
        return;
    QFile f;
    if (!DateiLesenOeffnen(f, Datei))
        return;
    // Checked before reading, so an oversized file is neither loaded into memory nor cut off
    // silently.
    if (f.size() > kStellenlisteMaxBytes) {
        SetzeFehlerMitText(feDateiDefekt, Datei);
        return;
    }
    const QByteArray inhalt = f.read(kStellenlisteMaxBytes);
    f.close();
    if (StdU == 0)
        StdU = ErsteUebersIstTis(2, tis2StelleNDef, false);
    // Up to here Erg is untouched, so a file that cannot be opened or is too large leaves the old
    // result in place. The file name serves as source until an "@Quelle=" line replaces it. Erg
    // must have a list, as the pointer is dereferenced next.
    Erg.SetQuelle(Datei);
    TOperatorenStellenListe &liste = *Erg.GetListe();
    liste.FreeAll();
    bool agende = false;
    TStelle def = TStelle::Create(StdU, 255, 255, 255);
    TOperatorenStellenListe temp;

    qsizetype start = 0;
    while (start < inhalt.size()) {
        qsizetype ende = inhalt.indexOf('\n', start);
        // The last line may lack its line break; start then moves past the end and the loop stops.
        if (ende < 0)
            ende = inhalt.size();
        QByteArray zeile = inhalt.mid(start, ende - start);
        start = ende + 1;
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        if (zeile.isEmpty())
            continue;
        // After a line such as "//325/" a "#" line is a passage and is handled below; otherwise it
        // is skipped.
        if (zeile.startsWith('#') && !agende)
            continue;
        if (zeile.startsWith('@')) {
            const QByteArray rest = zeile.mid(1);
            const qsizetype gleich = rest.indexOf('=');
            if (gleich >= 0 && rest.left(gleich) == "Quelle") {
                Erg.SetQuelle(ansiToUnicode(rest.mid(gleich + 1)));
                continue;
            }
            // Any other "@" line ends the load, and the message carries its key: both "@Foo=1" and
            // "@Foo" report "Foo".
            SetzeFehlerMitText(feDateiDefekt,
                               ansiToUnicode(gleich >= 0 ? rest.left(gleich) : rest));
            return;
        }
        if (zeile.startsWith('/')) {
            QByteArray zahl = zeile;
            zahl.replace("/", "");
            // "//81/" becomes "81" once the slashes are gone; text that is not a number counts as
            // 0.
            const int32_t nr = parseDelphiIntDef(QByteArrayView(zahl.trimmed()), 0);
            const uint8_t u = SucheUebersAnhandBibNrMitAlternative(nr);
            agende = istAgendenBibNr(nr);
            // Only the work changes: book, chapter and verse stay as the
            // previous line's parse left them.
            StdU = u;
            def.U = u;
            if (u == 0) {
                const TBibDesc *d = GlobalDescHandler->BibDescOderNull(nr);
                SetzeFehlerMitText(1002, d ? d->Kompname : QString::number(nr));
                return;
            }
            continue;
        }
        temp.FreeAll();
        // Only the work is set anew for each line, so a reference text can build on the book and
        // chapter left in def, and the order of lines matters.
        def.U = StdU;
        if (zeile.startsWith('#')) {
            if (def.U == 0)
                def.U = SucheUebersAgende();
            QString s = ansiToUnicode(zeile);
            StellenAngabe2ListeU(s, def, temp, 0);
        } else if (zeile.startsWith('$')) {
            uint8_t von[3] = {}, bis[3] = {};
            bool bereich = false;
            if (!StellenlisteHexZeile(zeile, von, bis, bereich)) {
                SetzeFehlerMitText(feDateiDefekt, ansiToUnicode(zeile));
                return;
            }
            const TStelle a = TStelle::Create(def.U, von[0], von[1], von[2]);
            if (bereich) {
                temp.SetModeBereich(true);
                temp.PutLastBereich(
                    TStellenBereich::Create(a, TStelle::Create(def.U, bis[0], bis[1], bis[2])));
            } else {
                temp.PutLastEinzel(a);
            }
        } else {
            QString s = ansiToUnicode(zeile);
            StellenAngabe2ListeU(s, def, temp, 0);
        }
        // A line that fails adds nothing, but the passages of earlier lines stay in the result.
        if (HoleFehler() != 0)
            return;
        for (int i = 0; i < temp.Count(); ++i) {
            const TStellenBereich b = temp.GetAlsBereich(i);
            // The list holds single passages until the first true range arrives. From then on it
            // is in range mode, and single passages are also added as ranges with equal ends.
            if (b.Bis != b.Von) {
                liste.SetModeBereich(true);
                liste.PutLastBereich(b);
            } else if (liste.ModeBereich()) {
                liste.PutLastBereich(b);
            } else {
                liste.PutLastEinzel(b.Von);
            }
        }
    }
}
