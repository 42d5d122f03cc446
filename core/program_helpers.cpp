/*
 * Helper routines for file names, module files, text clean-up, measurements and messages to the
 * main window. A module file is looked for in the personal folder first, then through the hooks in
 * GlobalModulDateiZugriff, which may find a file on disk or read it from an archive. Measurements
 * are kept in twips and converted by the unit in the configuration record. The folders come from
 * GlobalState, and the hooks may stay unset, since they are tested before each call.
 */
#include "core/program_helpers.h"

#include "core/code_pages.h"
#include "core/configuration_record.h"
#include "core/engine_services.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/text_codec.h"
#include "platform/paths.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <cmath>
#include <limits>

TModulDateiZugriff GlobalModulDateiZugriff;
THauptfensterNachricht GlobalHauptfensterNachricht;

namespace {

bool istTrenner(QChar c) { return c == u'/' || c == u'\\'; }

QString endungKlein(const QString &name)
{
    // The ending includes its dot. A last dot that lies in a folder name does not count: "a.b/c"
    // has no ending.
    const int p = int(name.lastIndexOf(u'.'));
    if (p < 0)
        return {};
    const QString e = name.mid(p);
    if (e.contains(u'/') || e.contains(u'\\'))
        return {};
    return e.toLower();
}

// The name cut at a ':' after its second character, so that a link target
// with an anchor or parameter still shows its file's extension.
QString ohneAnker(const QString &name)
{
    // The search starts at index 2 so that the colon of a drive letter is not taken for an anchor:
    // "C:\x.bmp:12" becomes "C:\x.bmp".
    const int p = int(name.indexOf(u':', 2));
    return p < 0 ? name : name.left(p);
}

bool endungIn(const QString &name, std::initializer_list<const char *> liste)
{
    // The ending is compared in lower case, so the entries of the list must be lower case and
    // begin with the dot.
    const QString e = endungKlein(name);
    for (const char *x : liste)
        if (e == QLatin1String(x))
            return true;
    return false;
}

int einheit() { return GlobalState.FKfg ? GlobalState.FKfg->GetInt(kiMeasurement) : 0; }

int32_t zuTwips(double wert, bool &ok)
{
    // Range and finiteness are tested before the cast, because converting a double that does not
    // fit into an int32_t is undefined.
    ok = std::isfinite(wert) && wert >= double(std::numeric_limits<int32_t>::min())
         && wert <= double(std::numeric_limits<int32_t>::max());
    return ok ? int32_t(std::trunc(wert)) : 0;
}

int32_t zahlZuTwips(double zahl, const char *routine)
{
    // Unit 1 is inches with 1440 twips each, unit 2 centimetres with about 567. In centimetres 2.5
    // gives 1417.5 and is cut to 1417. Any other unit, also the 0 of a missing configuration,
    // shows an error and gives 0; a result out of range gives 0 without a message.
    const int u = einheit();
    double f;
    if (u == 1)
        f = 1440.0;
    else if (u == 2)
        f = 567.0;
    else {
        MeldungFehler(QStringLiteral("Interner Fehler in %1()").arg(QLatin1String(routine)));
        return 0;
    }
    bool ok;
    return zuTwips(zahl * f, ok);
}

} // namespace

bool IstTempDatei(const QString &Name)
{
    if (Name.startsWith(QLatin1String("$$$")))
        return true;
    const QString temp = GlobalState.folder(vt2Temp);
    if (temp.isEmpty())
        return false;
    const QString n = platform::normalizeSeparators(Name);
    QString t = platform::normalizeSeparators(temp);
    // The delimiter is needed so that the prefix matches files directly inside the folder. A "$$$"
    // file in a subfolder of it does not match.
    if (!t.endsWith(u'/'))
        t += u'/';
    return n.startsWith(t + QLatin1String("$$$"), Qt::CaseInsensitive);
}

bool IstVerborgenerDateityp(const QString &Name)
{
    return endungIn(Name, {".thn", ".thm", ".anm", ".~an", ".~th", ".ffd", ".f01"});
}

QString StellenlistenDateiname(const QString &Text)
{
    QString r;
    for (QChar c : Text) {
        if (c.unicode() < 32 || QStringView(u"\\/:*?\"<>|").contains(c))
            continue;
        r += c;
    }
    // The text is cut before the ending is added, so the ending always survives and the name has
    // at most 63 characters. "a/b: c" gives "ab c.sl".
    return r.left(60) + QStringLiteral(".sl");
}

QString RelativerDateiname(const QString &Name, const QString &Ordner)
{
    if (Ordner.isEmpty() || !Name.startsWith(Ordner, Qt::CaseInsensitive))
        return Name;
    qsizetype p = Ordner.size();
    // The folder must end at a path boundary: with "C:\Data", "C:\Data\x.sl" gives "x.sl", but
    // "C:\Database\x.sl" comes back whole.
    if (!istTrenner(Ordner.back())) {
        if (p >= Name.size() || !istTrenner(Name[p]))
            return Name;
        ++p;
    }
    return Name.mid(p).left(255);
}

QString RelativZuPersoenlich(const QString &Name)
{
    return RelativerDateiname(Name, GlobalState.folder(vt5Personal));
}

QString AbsoluterDateiname(const QString &Name, const QString &Ordner)
{
    // A drive letter, a network path or a leading slash marks a name as absolute; it is returned
    // unchanged.
    if ((Name.size() >= 2 && Name[1] == u':') || Name.startsWith(QLatin1String("\\\\"))
        || Name.startsWith(u'/'))
        return Name;
    if (Ordner.isEmpty())
        return Name;
    if (istTrenner(Ordner.back()))
        return Ordner + Name;
    return Ordner + platform::kPathDelimiter + Name;
}

QString AbsolutZuPersoenlich(const QString &Name)
{
    return AbsoluterDateiname(Name, GlobalState.folder(vt5Personal));
}

bool IstSichererModulDateiname(const QString &Name)
{
    if (Name.isEmpty())
        return false;
    // Accepts only names relative to a base folder, because callers append them to one. A ".." as
    // a whole path part is refused, as in "a/../b", while "a..b" passes.
    if ((Name.size() >= 2 && Name[1] == u':') || istTrenner(Name[0]))
        return false;
    const QStringList teile = platform::normalizeSeparators(Name).split(u'/');
    for (const QString &t : teile)
        if (t == QLatin1String(".."))
            return false;
    return true;
}

QString PersoenlicheModulDatei(const QString &Name)
{
    // Without a personal folder the name would resolve in the current one.
    if (GlobalState.folder(vt5Personal).isEmpty() || !IstSichererModulDateiname(Name))
        return QString();
    // The lookup ignores case, and a folder of that name does not count as a hit.
    const QString pfad = platform::findPathCaseInsensitive(
        platform::normalizeSeparators(AbsolutZuPersoenlich(Name)));
    return !pfad.isEmpty() && QFileInfo(pfad).isFile() ? pfad : QString();
}

void SucheModulDatei(TAnzBib Werk, const QString &Name, bool &Extrahiert, QString &Pfad)
{
    // Pfad is empty on return if nothing was found. Extrahiert is only ever set to true here, so
    // the caller must set it to false beforehand.
    Pfad.clear();
    if (Werk == 0 || !IstSichererModulDateiname(Name))
        return;
    Pfad = PersoenlicheModulDatei(Name);
    if (!Pfad.isEmpty())
        return;
    IWerk *w = GlobalModulDateiZugriff.WerkZuSlot ? GlobalModulDateiZugriff.WerkZuSlot(Werk)
                                                  : nullptr;
    if (!w)
        return;
    if (GlobalModulDateiZugriff.Dateisuchen) {
        const QString p = GlobalModulDateiZugriff.Dateisuchen(w, Name);
        if (!p.isEmpty()) {
            Pfad = p;
            return;
        }
    }
    QByteArray daten;
    if (!GlobalModulDateiZugriff.AusArchiv || !GlobalModulDateiZugriff.AusArchiv(w, Name, daten))
        return;
    // Into the private temporary folder, under the bare file name only.
    const QString temp = GlobalState.folder(vt2Temp);
    if (temp.isEmpty())
        return;
    // Folder parts of the name are dropped: "Bilder/a.bmp" is written as "a.bmp" in the temporary
    // folder, replacing a file of that name.
    const QString ziel = temp + platform::kPathDelimiter
                         + QFileInfo(platform::normalizeSeparators(Name)).fileName();
    QFile f(ziel);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(daten) != daten.size())
        return;
    f.close();
    Pfad = ziel;
    Extrahiert = true;
}

bool LadeModulDateiInStream(const QString &Name, IWerk *Werk, QByteArray &Stream)
{
    if (!IstSichererModulDateiname(Name))
        return false;
    // The file name is empty when the personal folder has no such file; the search then goes on.
    if (QFile f(PersoenlicheModulDatei(Name));
        !f.fileName().isEmpty() && f.open(QIODevice::ReadOnly)) {
        Stream = f.readAll();
        return true;
    }
    if (Werk && GlobalModulDateiZugriff.Dateisuchen) {
        const QString p = GlobalModulDateiZugriff.Dateisuchen(Werk, Name);
        QFile f(p);
        if (!p.isEmpty() && f.open(QIODevice::ReadOnly)) {
            Stream = f.readAll();
            return true;
        }
    }
    if (Werk && GlobalModulDateiZugriff.AusArchiv
        && GlobalModulDateiZugriff.AusArchiv(Werk, Name, Stream))
        return true;
    // The last resort is the program data, asked by bare file name. The result is false even if
    // this fills Stream, so false means that neither the personal folder nor the work had the
    // file.
    GlobalTvzDataLesen(QFileInfo(platform::normalizeSeparators(Name)).fileName(), Stream);
    return false;
}

bool LadeModulDateiInListe(const QString &Name, IWerk *Werk, QStringList &Liste)
{
    QByteArray b;
    const bool r = LadeModulDateiInStream(Name, Werk, b);
    // The list is replaced in every case and may hold lines from the program data although the
    // result is false.
    Liste = splitLines(decodeText(b));
    return r;
}

bool OrdnerEnthaeltWerke(const QString &Ordner)
{
    const QString o = platform::findPathCaseInsensitive(Ordner);
    if (o.isEmpty())
        return false;
    QDirIterator it(o, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        if (fi.suffix().toLower() != QLatin1String("inf"))
            continue;
        const QString stamm = fi.completeBaseName();
        // An .inf file counts if its base name is the component name of a known descriptor, apart
        // from case, and the number lies between 1 and 9999. The first such file ends the search
        // through the subfolders.
        const TBibDesc *d = GlobalDescHandler->SucheDescAnhandKompname(stamm);
        if (d && d->Kompname.compare(stamm, Qt::CaseInsensitive) == 0 && d->BibNr >= 1
            && d->BibNr <= 9999)
            return true;
    }
    return false;
}

void DragDateienLesen(const QMimeData *Daten, QStringList &Liste)
{
    if (!Daten)
        return;
    // Paths are appended to what the list already holds; links that are not local files are
    // skipped.
    for (const QUrl &u : Daten->urls())
        if (u.isLocalFile())
            Liste.append(u.toLocalFile().left(255));
}

void ZeilenumbruecheErsetzen(QString &S)
{
    // A line end of CR and LF becomes "; ", so "a", CR, LF, "b" gives "a; b"; a single LF becomes
    // a space.
    S.replace(u'\r', u';');
    S.replace(u'\n', u' ');
}

QString SteuerzeichenZuLeerzeichen(const QString &Text)
{
    QString r = Text;
    // The text ends at the first null character. This cut must come before the loop, which would
    // turn the null into a space and keep what follows it.
    const qsizetype ende = r.indexOf(QChar(0));
    if (ende >= 0)
        r.truncate(ende);
    for (QChar &c : r)
        if (c.unicode() < 32)
            c = u' ';
    return r;
}

QByteArray OemZuAnsi(const QByteArray &Quelle)
{
    QByteArray q = Quelle;
    const qsizetype ende = q.indexOf('\0');
    if (ende >= 0)
        q.truncate(ende);
    return oemToAnsi(q);
}

void ZielName(int N, QString &Name)
{
    static const char16_t *namen[] = {u"Aktuelle Textanzeige",
                                      u"Neue Textanzeige",
                                      u"Aktuelle interne Textverarb.",
                                      u"Neue interne Textverarbeitung",
                                      u"Externe Textverarbeitung",
                                      u"Ermitteln/Wortliste",
                                      u"In Nebenfenster"};
    // Any other number leaves Name unchanged.
    if (N >= 1 && N <= 7)
        Name = QString::fromUtf16(namen[N - 1]);
}

double TextZuZahl(const QString &Text)
{
    QString t = Text;
    t.replace(u',', u'.');
    t = t.trimmed();
    // The longest leading part that reads as a number counts.
    bool ok = false;
    double v = t.toDouble(&ok);
    while (!ok && !t.isEmpty()) {
        t.chop(1);
        v = t.toDouble(&ok);
    }
    return ok ? v : 0.0;
}

void Twips2DlgString(QString &S, int32_t Twips)
{
    // The small addition tips values just below a rounding limit upwards. In centimetres 1417
    // twips give about 2.499 and show as 2.50, with the decimal sign of the locale. For an unknown
    // unit S keeps its old text.
    const int u = einheit();
    if (u == 1)
        S = QLocale().toString((double(Twips) + 0.0005) / 1440.0, 'f', 2);
    else if (u == 2)
        S = QLocale().toString((double(Twips) + 0.0005) / 567.0, 'f', 2);
    else
        MeldungFehler(QStringLiteral("Interner Fehler in Twips2DlgString()"));
}

void Twips2DlgStringMm(QString &S, int32_t Twips)
{
    const int u = einheit();
    if (u == 1)
        S = QLocale().toString((double(Twips) + 0.0005) / 1440.0, 'f', 2);
    else if (u == 2)
        S = QLocale().toString((double(Twips) * 10.0 + 0.0005) / 567.0, 'f', 1);
    else
        MeldungFehler(QStringLiteral("Interner Fehler in Twips2DlgString()"));
}

int32_t DlgString2Twips(const QString &Text)
{
    return zahlZuTwips(TextZuZahl(Text), "DlgString2Twips");
}

int32_t DlgStringMm2Twips(const QString &Text)
{
    return zahlZuTwips(TextZuZahl(Text) / 10.0, "DlgString2Twips");
}

// N counts tenths of the current unit: 25 stands for 2.5, which is 3600 twips in inches.
int32_t DlgZehntel2Twips(int32_t N) { return zahlZuTwips(double(N) / 10.0, "DlgString2Twips"); }

intptr_t SendeAnHauptfenster(uint32_t Msg, uint32_t WParam, intptr_t LParam)
{
    if (!GlobalHauptfensterNachricht)
        return 0;
    // Both numbers are cut to 16 bits before the hook sees them, so a WParam of 65537 arrives as
    // 1; LParam passes in full width.
    return GlobalHauptfensterNachricht(uint16_t(Msg), uint16_t(WParam), LParam);
}

intptr_t SendeAnHauptfensterB(uint32_t Msg, uint8_t B, intptr_t LParam)
{
    return SendeAnHauptfenster(Msg, B, LParam);
}

intptr_t SendeAnHauptfensterL(uint32_t Msg, intptr_t LParam)
{
    return SendeAnHauptfenster(Msg, 0, LParam);
}

void AnzeigenNeuZeichnen() { SendeAnHauptfenster(WM_USER + 4, 0, 0); }

bool FehlerZeigenUndFragen(QObject *Owner)
{
    // True tells the caller to go on: at once when no error is pending, otherwise only after Yes.
    // The error is already cleared when the question appears, so a No does not bring it back.
    if (GlobalFehlerNr == 0)
        return true;
    ZeigeUndLoescheFehler(Owner);
    return FrageJaNeinNr(Owner, 13000059) == mrYes;
}

bool TVerweisFileInfo::IstFuerGrafikanzeige(const QString &Name)
{
    // The anchor is cut off first, so "bild.bmp:3" still counts as a picture. Videos (.mpg) are
    // included, so a caller that treats them differently has to ask IstVideo as well.
    return endungIn(ohneAnker(Name), {".bmp", ".png", ".gif", ".jpg", ".wmf", ".mpg", ".evb"});
}

bool TVerweisFileInfo::IstVideo(const QString &Name) { return endungIn(ohneAnker(Name), {".mpg"}); }

bool TVerweisFileInfo::IstFuerHtmlAnzeige(const QString &Name)
{
    // The name is tested uncut here, so a target with a ':' part after the ending does not match.
    return endungIn(Name, {".htm", ".html"});
}

bool TVerweisFileInfo::IstFuerKartenAnzeige(const QString &Name)
{
    return endungIn(ohneAnker(Name), {".map"});
}

bool TVerweisFileInfo::IstFuerLernzielkontrolle(const QString &Name)
{
    return endungIn(Name, {".lzk"});
}

bool TVerweisFileInfo::IstFuerSynopse(const QString &Name) { return endungIn(Name, {".syn"}); }
