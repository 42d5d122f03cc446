/*
 * Installs, removes and checks the components of the program from the file lists in their ".inf"
 * files. TInst works out the source and target folders and reads the "Dateien" section; each line
 * is split into a TInfEintrag, whose mark and flag decide what TInstKopieren does with the file.
 * Names from a list and from an archive have to be plain relative names, and BleibtInnerhalb tests
 * the resolved target path. Failures are passed on in the shared last-error state (HoleFehler), so
 * a pending error ends a running copy and KomponenteVerschieben clears it before it starts.
 */
#include "modules/component_installer.h"

#include "modules/component_registry.h"

#include "core/file_utils.h"
#include "core/ini_engine.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "textengine/format/file_access.h"
#include "textengine/format/module_archive.h"
#include "platform/paths.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <zip.h>

#include <cmath>
#include <exception>
#include <limits>

// Starts out null and has to be assigned before use.
std::unique_ptr<TInst> GlobalInst;

namespace {

// Shares its value with feDateiDefekt, so a refused name is reported as a defective file and
// callers cannot tell the two apart by number.
constexpr int32_t feInfUnsicher = feDateiDefekt;

// A language text, or the built-in German one when the table lacks it.
QString sprachtext(int32_t Nr, const QString &Vorgabe = QString())
{
    // The "<nl>" marks are replaced after the lookup, so they work in the table's text and in the
    // built-in one alike.
    QString t = holeTextOder(Nr, Vorgabe);
    return t.replace(QStringLiteral("<nl>"), QStringLiteral("\n"));
}

QString ordner(TVerzeichnistyp Typ) { return platform::folderPath(GlobalState.folder(Typ)); }

QString kompOrdner(TBibPfadeIndex Index)
{
    // Without the ini the folder is empty, which callers such as PruefeDateienUeberall take as
    // "skip this place".
    const TEinbIni *ini = EinbIni();
    return ini ? ini->ComponentDirectory(Index) : QString();
}

// Folder + "/" + name, found ignoring case; empty for an empty folder, so
// that an unset folder never turns into the root.
QString unter(const QString &Ordner, const QString &Name)
{
    if (Ordner.isEmpty())
        return QString();
    return resolveFileName(Ordner + QLatin1Char('/') + Name);
}

bool istDatei(const QString &Pfad)
{
    return !Pfad.isEmpty() && QFileInfo(Pfad).isFile();
}

int64_t groesse(const QString &Pfad)
{
    // A missing file counts as 0 bytes, so platzbedarf needs no separate case for a file that is
    // new at the target.
    const QFileInfo fi(Pfad);
    return !Pfad.isEmpty() && fi.isFile() ? fi.size() : 0;
}

// The ".inf" of a component: its name up to the first "\".
QString infName(const QString &Komponente)
{
    QString n = Komponente;
    const qsizetype i = n.indexOf(QLatin1Char('\\'));
    if (i >= 0)
        n.truncate(i);
    return n + QStringLiteral(".inf");
}


// The lines of a section of an ".inf"; false when the file cannot be read.
bool infAbschnitt(const QString &Inf, const QString &Abschnitt, QStringList &Zeilen)
{
    Zeilen.clear();
    if (!istDatei(Inf))
        return false;
    // An exception from the ini reader becomes a plain false, the same answer as for a missing
    // file.
    try {
        const std::shared_ptr<IFileIni> ini = CreateFileIni(Inf);
        ini->SetCurSubKey(Abschnitt);
        ini->ReadSectionValues(Zeilen);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

bool hatEintraege(const QStringList &Zeilen)
{
    // Tells a real list from one made up of comments and blanks only; PruefeDateienUeberall goes
    // on to the next folder in the second case.
    for (const QString &z : Zeilen) {
        if (!IstInfLeerOderKommentar(z))
            return true;
    }
    return false;
}

// The first entry name that is no plain relative name; empty when all are.
QString unsichererName(const QStringList &Zeilen)
{
    for (const QString &z : Zeilen) {
        if (IstInfLeerOderKommentar(z))
            continue;
        const TInfEintrag e = InfEintragZerlegen(InfZeilenWert(z));
        // An empty result means that the list is fine, so for a refused entry without a name the
        // whole line is returned instead.
        if (!isSafeRelativeName(e.Name))
            return e.Name.isEmpty() ? z : e.Name;
    }
    return QString();
}

// Deletes a file of the component's folder; failures are ignored.
void loescheImZiel(const QString &Nach, const QString &Name)
{
    const QString p = unter(Nach, Name);
    // The name comes from a list, and a symbolic link on the way could lead out of the folder;
    // such a path is left alone.
    if (p.isEmpty() || !BleibtInnerhalb(Nach, p))
        return;
    const QFileInfo fi(p);
    // A dangling link is no file for isFile, hence the second test; remove then takes away the
    // link itself. Folders are not touched here.
    if (fi.isFile() || fi.isSymLink())
        QFile::remove(p);
}

// Unpacks every member of an archive into the folder; members with other
// than plain relative names are refused before anything is written.
void archivEntpacken(const QString &Archiv, const QString &Nach)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(Archiv).constData(), ZIP_RDONLY, &err);
    if (!z) {
        SetzeFehlerMitText(feDateiDefekt, Archiv);
        return;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *name = zip_get_name(z, zip_uint64_t(i), 0);
        if (!name || !isSafeRelativeName(QString::fromUtf8(name))) {
            SetzeFehlerMitText(feInfUnsicher, name ? QString::fromUtf8(name) : Archiv);
            zip_close(z);
            return;
        }
    }
    // Writing goes on only while no error is pending, so an error left over from before the call
    // would unpack nothing; entpacken clears it first.
    for (zip_int64_t i = 0; i < n && HoleFehler() == 0; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !st.name)
            continue;
        QString name = QString::fromUtf8(st.name);
        // Archives may use "\" as separator: "a\b.txt" has to become the file b.txt in folder a,
        // not one file with a backslash in its name.
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Folder members carry no data; the folders are made as needed for the files in them.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        const QString ziel = Nach + QLatin1Char('/') + name;
        ForceDirectory(QFileInfo(ziel).absolutePath());
        if (!BleibtInnerhalb(Nach, ziel)) {
            SetzeFehlerMitText(feInfUnsicher, name);
            break;
        }
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        QSaveFile out(ziel);
        if (!f || !out.open(QIODevice::WriteOnly)) {
            if (f)
                zip_fclose(f);
            // A member that cannot be opened is a read error of the archive; if only the output
            // fails to open, it is a write error of the target.
            SetzeFehlerMitText(f ? feSchreibfehler : feLesefehler, f ? ziel : Archiv);
            break;
        }
        char puffer[32768];
        qint64 gelesen = 0;
        bool ok = true;
        for (;;) {
            const zip_int64_t k = zip_fread(f, puffer, sizeof puffer);
            // The limit is applied to the bytes really unpacked, not to the size the archive
            // declares. A negative count is a read error and is tested first, so it is never added
            // to the sum.
            if (k < 0 || (gelesen += k) > kMaxArchiveMemberOnDisk) {
                ok = false;
                break;
            }
            if (k == 0)
                break;
            if (out.write(puffer, k) != k) {
                ok = false;
                break;
            }
        }
        zip_fclose(f);
        // QSaveFile puts the new content in place only on commit, so a member that breaks off
        // leaves an older file of that name as it was. Members finished before it stay on disk.
        if (!ok || !out.commit()) {
            out.cancelWriting();
            SetzeFehlerMitText(feLesefehler, Archiv);
            break;
        }
    }
    zip_close(z);
}

// The space need of a copy: what the listed files add at the target.
void platzbedarf(IInstMedium &Medium, const QString &Von, const QString &Nach,
                 const QStringList &Liste, int64_t &SizeNeed, int64_t &SizeGesamt,
                 int64_t &SizeFree)
{
    SizeNeed = 0;
    SizeGesamt = 0;
    // The medium may set an error while it is asked for the space; the sums then stay 0 and the
    // error is left for the caller.
    SizeFree = Medium.FreierPlatz(Nach);
    if (HoleFehler() != 0)
        return;
    for (const QString &z : Liste) {
        if (HoleFehler() != 0)
            return;
        if (IstInfLeerOderKommentar(z))
            continue;
        const TInfEintrag e = InfEintragZerlegen(InfZeilenWert(z));
        if (!isSafeRelativeName(e.Name)) {
            SetzeFehlerMitText(feInfUnsicher, e.Name);
            return;
        }
        const int64_t amZiel = groesse(unter(Nach, e.Name));
        // SizeNeed is the net growth, SizeGesamt the full amount. A file of 500 bytes replacing
        // one of 200 adds 300 to the first and 500 to the second; a smaller replacement lowers
        // SizeNeed, which may even become negative.
        if (!e.Markiert) {
            const int64_t quelle = groesse(unter(Von, e.Name));
            SizeNeed += quelle - amZiel;
            SizeGesamt += quelle;
        } else {
            // Marked entries bring their size in the ".inf" itself. Only flag B counts towards the
            // needed space; other flags appear in the total alone.
            if (e.Flag == QLatin1Char('B'))
                SizeNeed += e.Groesse - amZiel;
            SizeGesamt += e.Groesse;
        }
    }
    if (SizeFree < SizeNeed)
        SetzeFehlerMitText(feZuWenigPlatz, Medium.Laufwerk(Nach));
}

} // namespace

// True when Pfad, with links resolved, is Basis or lies below it. Pfad need not exist: it is cut
// back to its nearest existing parent, so for Basis "/data/A" the path "/data/A/x/y.txt" without a
// folder x is judged as "/data/A". Basis must exist, otherwise the answer is false for any path.
bool BleibtInnerhalb(const QString &Basis, const QString &Pfad)
{
    const QString basis = QFileInfo(Basis).canonicalFilePath();
    if (basis.isEmpty())
        return false;
    QString p = Pfad;
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const qsizetype i = p.lastIndexOf(QLatin1Char('/'));
        // Nothing but the root, or a relative name without a slash, is left: no existing parent
        // was found that could lie in Basis.
        if (i <= 0)
            return false;
        p.truncate(i);
    }
    const QString c = QFileInfo(p).canonicalFilePath();
    // The added slash keeps neighbours apart: "/data/AB/f" starts with "/data/A" but not with
    // "/data/A/".
    return c == basis || c.startsWith(basis + QLatin1Char('/'));
}

// --- The ".inf" --------------------------------------------------------------

QString InfZeilenWert(const QString &Zeile)
{
    // Cuts at the first "=" only: "1=>20=B=a.txt" gives ">20=B=a.txt", whose further "=" are
    // separators for InfEintragZerlegen. A line without "=" is the value itself.
    const qsizetype i = Zeile.indexOf(QLatin1Char('='));
    return i < 0 ? Zeile : Zeile.mid(i + 1);
}

bool IstInfLeerOderKommentar(const QString &Zeile)
{
    // Nothing is trimmed: a line of blanks, or a ";" after a blank, counts as an entry.
    return Zeile.isEmpty() || Zeile.startsWith(QLatin1Char(';'));
}

// A value without ">" is just a file name. A marked one holds size, flag, name and label in this
// order: ">2048|B|a.txt|Disk 1" gives Groesse 2048, Flag B, Name "a.txt" and Bezeichnung "Disk 1".
// Fields missing at the end stay empty, and an unreadable size becomes 0.
TInfEintrag InfEintragZerlegen(const QString &Wert)
{
    TInfEintrag e;
    if (!Wert.startsWith(QLatin1Char('>'))) {
        e.Name = Wert;
        return e;
    }
    e.Markiert = true;
    QStringList w;
    QString wort;
    for (const QChar ch : Wert) {
        if (QStringView(u"|\\=<>:").contains(ch)) {
            // Empty words are dropped, so a field left out moves the others up: ">|B|a.txt" would
            // read B as the size and "a" as the flag. A marked entry therefore has to state its
            // size. It also means that w[1] below always has a first character.
            if (!wort.isEmpty())
                w << wort;
            wort.clear();
        } else {
            wort += ch;
        }
    }
    if (!wort.isEmpty())
        w << wort;
    bool ok = false;
    e.Groesse = w.size() > 0 ? w[0].toLongLong(&ok) : 0;
    if (!ok)
        e.Groesse = 0;
    e.Flag = w.size() > 1 ? w[1].at(0) : QChar();
    e.Name = w.size() > 2 ? w[2] : QString();
    e.Bezeichnung = w.size() > 3 ? w[3] : QString();
    return e;
}

// Uses the newest modification date among the plain listed files as the version, in whole days. -1
// means that the ".inf" cannot be read, 0 that none of its plain files is there.
double InstallierteVersion(const QString &Ordner, const QString &InfName)
{
    QStringList zeilen;
    if (!infAbschnitt(unter(Ordner, InfName), QStringLiteral("Dateien"), zeilen))
        return -1;
    double neuester = 0;
    for (const QString &z : zeilen) {
        if (IstInfLeerOderKommentar(z))
            continue;
        const QString name = InfZeilenWert(z);
        // Marked entries do not count towards the version, nor do names that could point outside
        // the folder.
        if (name.startsWith(QLatin1Char('>')) || !isSafeRelativeName(name))
            continue;
        const QFileInfo fi(unter(Ordner, name));
        if (fi.isFile())
            neuester = std::max(neuester, std::floor(dateTimeToDays(fi.lastModified())));
    }
    return neuester;
}

QString VersionsdatumText(double Tage)
{
    // Day 0 is 1899-12-30, so 36526 gives "2000-01-01" and a fraction of a day is cut off. The
    // special results -1 and 0 of InstallierteVersion would also come out as dates, so test for
    // them before.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(Tage))).toString(QStringLiteral("yyyy-MM-dd"));
}

// --- Media -----------------------------------------------------------------

int64_t TSystemInstMedium::FreierPlatz(const QString &Ordner)
{
    // The target folder may not exist yet, so the nearest existing parent is measured. At the root
    // absolutePath returns the same path again, which ends the walk.
    QString p = Ordner;
    while (!p.isEmpty() && !QFileInfo::exists(p))
        p = QFileInfo(p).absolutePath() == p ? QString() : QFileInfo(p).absolutePath();
    const QStorageInfo s(p.isEmpty() ? QDir::rootPath() : p);
    // Unknown space never blocks a copy; a full disk is then a write error.
    return s.isValid() ? s.bytesAvailable() : std::numeric_limits<int64_t>::max();
}

QString TSystemInstMedium::Laufwerk(const QString &Ordner)
{
    QString p = Ordner;
    while (!p.isEmpty() && !QFileInfo::exists(p))
        p = QFileInfo(p).absolutePath() == p ? QString() : QFileInfo(p).absolutePath();
    const QStorageInfo s(p.isEmpty() ? QDir::rootPath() : p);
    // Yields the mount point of the folder, which platzbedarf puts into the message about too
    // little space; for an unknown volume the folder itself is named.
    return s.isValid() ? s.rootPath() : Ordner;
}

bool VerlangeLetzteCD(IInstMedium &M, QObject *Owner, const QString &Text, int hc, bool AlteCD)
{
    const TEinbIni *ini = EinbIni();
    if (!ini)
        return false;
    const QString produkt = AlteCD ? ini->GetOemLetztesVollProdukt()
                                   : ini->GetOemLetztesProdukt();
    const QString marker = AlteCD ? ini->GetOemLetztesVollCheckfile()
                                  : ini->GetOemLetztesCheckfile();
    // Without a recorded product and check file there is nothing to ask for. This false sets no
    // error, unlike a refused request in TSystemInstMedium::VerlangeCDPrim.
    if (produkt.isEmpty() || marker.isEmpty())
        return false;
    return M.VerlangeCDPrim(Owner, Text, hc, produkt, marker);
}

bool TSystemInstMedium::VerlangeCD(QObject *Owner, int32_t Text, int hc, bool AlteCD)
{
    return VerlangeLetzteCD(*this, Owner, holeText(Text), hc, AlteCD);
}

bool TSystemInstMedium::VerlangeCDPrim(QObject *, const QString &, int, const QString &,
                                       const QString &Checkfile)
{
    QString marker = Checkfile;
    marker.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A marker with a leading slash, after the backslashes are turned, is a full path; any other
    // is looked for below the source folder.
    if (!marker.startsWith(QLatin1Char('/')))
        marker = unter(ordner(vt9Quell), marker);
    if (istDatei(resolveFileName(marker)))
        return true;
    // Nobody here can insert the medium: as if the request was cancelled.
    SetzeFehler(feAbgebrochen);
    return false;
}

QString TSystemInstMedium::DisketteVerlangen(QObject *, const QString &)
{
    // entpacken takes the empty folder as a cancelled request, so with this medium an entry with
    // flag X ends the copy with feAbgebrochen.
    return QString();
}

// --- The copy --------------------------------------------------------------

void TInstKopieren::CopyExeute(TInstZiel InstZiel)
{
    // Returns without setting an error when a folder is unset or the target is neither ZuHd nor
    // ZuHalb; removing a component does not go through here.
    if (Von.isEmpty() || Nach.isEmpty() || (InstZiel != ZuHd && InstZiel != ZuHalb))
        return;
    FInstZiel = InstZiel;
    FAnzeige.KopierenDatei(QString(), Von, Nach);
    if (!ForceDirectory(Nach)) {
        SetzeFehlerMitText(feSchreibfehler, Nach);
        return;
    }
    // The whole list is refused before any file is touched.
    const QString unsicher = unsichererName(DateiListe);
    if (!unsicher.isEmpty()) {
        SetzeFehlerMitText(feInfUnsicher, unsicher);
        return;
    }
    // The space is checked for the whole list before the first file is copied. With an empty list
    // only the target folder is made.
    if (!DateiListe.isEmpty()) {
        int64_t bedarf = 0, gesamt = 0, frei = 0;
        platzbedarf(FMedium, Von, Nach, DateiListe, bedarf, gesamt, frei);
        if (HoleFehler() != 0)
            return;
    }
    // Errors of the copy and of entpacken are noticed here, before the next entry; an error at the
    // last entry is left for the caller.
    for (const QString &z : DateiListe) {
        if (HoleFehler() != 0)
            break;
        if (IstInfLeerOderKommentar(z))
            continue;
        const TInfEintrag e = InfEintragZerlegen(InfZeilenWert(z));
        bool kopieren = false;
        bool loeschen = false;
        // Unmarked files are copied for both targets. Flag B files are copied for ZuHd but deleted
        // for ZuHalb, which leaves them on the source only. L and x delete, X unpacks an archive,
        // and other flags do nothing. The case of the letter matters: x and X are opposites.
        if (!e.Markiert) {
            kopieren = true;
        } else if (e.Flag == QLatin1Char('B')) {
            kopieren = FInstZiel == ZuHd;
            loeschen = FInstZiel == ZuHalb;
        } else if (e.Flag == QLatin1Char('L') || e.Flag == QLatin1Char('x')) {
            loeschen = true;
        } else if (e.Flag == QLatin1Char('X')) {
            entpacken(e);
            continue;
        }
        if (kopieren) {
            FAnzeige.KopierenDatei(e.Name, Von, Nach);
            if (HoleFehler() != 0)
                break; // cancelled in the window
            const QString ziel = Nach + QLatin1Char('/') + e.Name;
            ForceDirectory(QFileInfo(ziel).absolutePath());
            // The list was checked by name only; a link among the folders of the target shows up
            // just here, with the parent folder in place.
            if (!BleibtInnerhalb(Nach, ziel)) {
                SetzeFehlerMitText(feInfUnsicher, e.Name);
                break;
            }
            DateiKopierenWennNeuer(Von + QLatin1Char('/') + e.Name, ziel);
        } else if (loeschen) {
            FAnzeige.KopierenDatei(QString(), Von, Nach);
            loescheImZiel(Nach, e.Name);
        }
    }
}

// Asks for the disk until the archive is found on it or the request is cancelled; a wrong disk is
// reported and the question comes again.
void TInstKopieren::entpacken(const TInfEintrag &E)
{
    for (;;) {
        // Takes away the error of the last round; archivEntpacken writes nothing while one is
        // pending.
        LoescheFehler();
        const QString ordner = FMedium.DisketteVerlangen(Owner, E.Bezeichnung);
        if (ordner.isEmpty()) {
            SetzeFehler(feAbgebrochen);
            return;
        }
        const QString archiv = unter(platform::folderPath(ordner), E.Name);
        if (!istDatei(archiv)) {
            SetzeFehlerMitText(feDateiFehlt, ordner + QLatin1Char('/') + E.Name);
            ZeigeUndLoescheFehler(Owner);
            continue;
        }
        archivEntpacken(archiv, Nach);
        if (HoleFehler() != 0)
            return;
        // The result is not used, but an error set by the request remains and stops CopyExeute
        // before its next entry.
        FMedium.VerlangeCD(Owner, 3000016, 12102, false);
        return;
    }
}

// --- TInst -----------------------------------------------------------------

TInst::TInst()
    : Medium(std::make_shared<TSystemInstMedium>()),
      ComServer(std::make_shared<TSystemComServerRegistrierung>()),
      Anzeige(std::make_shared<TStilleInstAnzeige>())
{
}

// "XPabc" belongs to "/KompProg", "XLgabc" to "/KompLang" and a name without X to "/KompText". A
// lone "X" also goes to "/KompText", which keeps at(1) within the name.
QString TInst::QuellKompStammVerzeichnis(const QString &Komponente)
{
    if (!Komponente.startsWith(QLatin1Char('X')) || Komponente.size() == 1)
        return QStringLiteral("/KompText");
    return Komponente.at(1) == QLatin1Char('P') ? QStringLiteral("/KompProg")
                                                : QStringLiteral("/KompLang");
}

QString TInst::QuellKompVerzeichnis(const QString &Komponente)
{
    const QString q = ordner(vt9Quell);
    const QString stamm = QuellKompStammVerzeichnis(Komponente);
    const QString kandidaten[] = {
        q + stamm + QLatin1Char('/') + Komponente,
        q + QStringLiteral("/quorvin") + stamm + QLatin1Char('/') + Komponente,
        q + QLatin1Char('/') + Komponente,
    };
    // The source may be laid out in several ways; the first folder that holds the component's
    // ".inf" wins.
    for (const QString &k : kandidaten) {
        if (istDatei(resolveFileName(k + QLatin1Char('/') + infName(Komponente))))
            return resolveFileName(k);
    }
    // No ".inf" anywhere: the regular place is returned all the same, so that a later error
    // message can name a path.
    return resolveFileName(kandidaten[0]);
}

QString TInst::ZielVerzeichnis(const QString &Komponente)
{
    // Types 0 and 1 get a folder of their own below the data folder; the others share the program
    // folder. An unset data folder gives an empty path, which KomponenteVerschieben refuses.
    const int typ = KomponentenTyp(Komponente);
    if (typ == 0 || typ == 1) {
        const QString daten = ordner(vt8ZielData);
        return daten.isEmpty() ? QString() : resolveFileName(daten + QLatin1Char('/') + Komponente);
    }
    return ordner(vt3ZielPrg);
}

QString TInst::InfDateiSuchen(const QString &Komponente)
{
    const QString name = infName(Komponente);
    const QString ziel = unter(ZielVerzeichnis(Komponente), name);
    const QString quelle = unter(QuellKompVerzeichnis(Komponente), name);
    const QFileInfo zi(ziel);
    const QFileInfo qi(quelle);
    const bool zielDa = istDatei(ziel);
    const bool quelleDa = istDatei(quelle);
    // The installed ".inf" is taken only if the source has none or an older one. With equal times
    // the source wins.
    const QString gewaehlt =
        zielDa && (!quelleDa || qi.lastModified() < zi.lastModified()) ? ziel : quelle;
    if (!istDatei(gewaehlt)) {
        SetzeFehlerMitText(feDateiFehlt, gewaehlt.isEmpty() ? name : gewaehlt);
        return QString();
    }
    return gewaehlt;
}

void TInst::LeseDateienAusInfSpez(const QString &Inf, QStringList &Liste)
{
    Liste.clear();
    if (!infAbschnitt(resolveFileName(Inf), QStringLiteral("Dateien"), Liste))
        SetzeFehlerMitText(feDateiFehlt, Inf);
}

void TInst::LeseDateienAusInf(const QString &Komponente, QStringList &Liste)
{
    Liste.clear();
    const QString inf = InfDateiSuchen(Komponente);
    // An error pending before the call also leaves the list empty, so callers start with a cleared
    // error state.
    if (HoleFehler() == 0)
        LeseDateienAusInfSpez(inf, Liste);
}

// Tells whether the component has to lie on the disk to be usable; KomponenteVerschieben warns
// before it removes such a one for ZuCd. The descriptor is asked first, then the "Kopieren" entry
// of the ".inf", which counts as false when missing.
bool TInst::Kopieren(const QString &Komponente)
{
    if (Komponente.startsWith(QLatin1String("XLg")))
        return false;
    const TBibDesc *d = GlobalDescHandler->SucheDescAnhandKompname(Komponente);
    // The entry found counts only if its name is exactly the one asked for.
    if (d && d->Kompname == Komponente && DescIst(d, tisKopieren))
        return true;
    const QString inf = InfDateiSuchen(Komponente);
    // A missing ".inf" merely means no here, so the error is cleared; one that was pending before
    // the call is lost with it.
    if (HoleFehler() != 0) {
        LoescheFehler();
        return false;
    }
    try {
        const std::shared_ptr<IFileIni> ini = CreateFileIni(inf);
        ini->SetCurSubKey(QStringLiteral("Programminformation"));
        return ini->ReadBool(QStringLiteral("Kopieren"), false);
    } catch (const std::exception &) {
        return false;
    }
}

void TInst::PlatzbedarfListe(const QString &Von, const QString &Nach, const QStringList &Liste,
                             int64_t &SizeNeed, int64_t &SizeGesamt, int64_t &SizeFree)
{
    platzbedarf(*Medium, Von, Nach, Liste, SizeNeed, SizeGesamt, SizeFree);
}

// ZuCd and ZuMuell delete the listed files, the other targets copy from the source. The result
// alone does not tell success: in the deleting branch each exit returns true, also after a failure
// or a "no", and what went wrong remains in the error state. The copying branch shows its error at
// the end.
bool TInst::KomponenteVerschieben(QObject *Owner, TInstZiel Ziel, const QString &Komponente)
{
    LoescheFehler();
    if (!GesangbuchSprachkomponente.isEmpty() && Komponente == GesangbuchSprachkomponente)
        return true;
    // The name becomes a folder that is filled or emptied, so it must be one single path element.
    if (!isSafeRelativeName(Komponente) || Komponente.contains(QLatin1Char('/'))) {
        SetzeFehlerMitText(feInfUnsicher, Komponente);
        return false;
    }
    const QString ziel = ZielVerzeichnis(Komponente);
    if (ziel.isEmpty()) {
        SetzeFehlerMitText(feDateiFehlt, Komponente);
        return false;
    }
    if (Ziel == ZuCd || Ziel == ZuMuell) {
        // The language component for the current Sprachkuerzel is in use and is kept.
        if (Komponente == QStringLiteral("XLg") + TLowLang::Sprachkuerzel)
            return true;
        QStringList liste;
        LeseDateienAusInf(Komponente, liste);
        if (HoleFehler() != 0)
            return true;
        // Only ZuCd asks here. For ZuMuell the question comes earlier, in
        // AlteTextausgabenLoeschen, and would otherwise appear twice.
        if (Ziel == ZuCd && Kopieren(Komponente)) {
            const QString frage = SprachtextFormat(
                sprachtext(3000025, QStringLiteral("Wenn Komponente '%s' von der Festplatte "
                                                   "entfernt wird, so kann diese nicht mehr "
                                                   "benutzt werden! Fortsetzen?")),
                Komponente);
            if (ZeigeMeldung(Owner, 5, 0, QString(), frage) != mrYes)
                return true;
        }
        // Checked as a whole first, so that a bad entry further down does not leave the component
        // half deleted.
        const QString unsicher = unsichererName(liste);
        if (!unsicher.isEmpty()) {
            SetzeFehlerMitText(feInfUnsicher, unsicher);
            return true;
        }
        // The flags play no part here: files that were unpacked or belong to the other target are
        // deleted too if they are listed.
        for (const QString &z : liste) {
            if (!IstInfLeerOderKommentar(z))
                loescheImZiel(ziel, InfEintragZerlegen(InfZeilenWert(z)).Name);
        }
        if (QFileInfo(ziel).isDir())
            QDir().rmdir(ziel); // only when empty
        return true;
    }

    const QString quelle = QuellKompVerzeichnis(Komponente);
    const QString quellInf = quelle + QLatin1Char('/') + infName(Komponente);
    const TBibDesc *d = GlobalDescHandler->SucheDescAnhandKompname(Komponente);
    // Components with tisKopierenOrginalCD need their medium. The ".inf" in the source folder
    // doubles as the check file: if it is there, nobody is asked.
    if (d && d->Kompname == Komponente && DescIst(d, tisKopierenOrginalCD)
        && !istDatei(resolveFileName(quellInf))) {
        QString text = sprachtext(
            3000043, QStringLiteral("Zur Weiterarbeit wird die CD-ROM '%s' benötigt. Bitte legen "
                                    "Sie diese in Ihr CD-ROM Laufwerk <X:> ein. Sie können auch "
                                    "über die Einbindung die Daten Online holen."));
        text.replace(QStringLiteral("<X:>"), kompOrdner(exInst));
        // A refused request ends here, before the display is opened, and leaves the error to the
        // caller.
        if (!Medium->VerlangeCDPrim(nullptr, text, 12102, QString(), quellInf))
            return true;
    }
    QStringList liste;
    LeseDateienAusInfSpez(quellInf, liste);
    if (HoleFehler() == 0) {
        Anzeige->KopierenBeginnt(Owner, quelle, ziel);
        TInstKopieren k(*Medium, *Anzeige);
        k.Von = quelle;
        k.Nach = ziel;
        k.DateiListe = liste;
        k.Owner = Owner;
        k.CopyExeute(Ziel);
        // Runs after a failed copy as well, so that each KopierenBeginnt has its KopierenEndet.
        Anzeige->KopierenEndet(Owner);
    }
    // False only when an error is pending and ZeigeUndLoescheFehler returns true; without an error
    // it is not called at all.
    if (HoleFehler() != 0 && ZeigeUndLoescheFehler(Owner))
        return false;
    return true;
}

// Returns the worse of two states, the one with the smaller weight; on a tie Alt stays. Starting
// from icHd (9), a file with icCD (4) gives icCD, and a later icHd1 (8) does not improve it. An
// unlisted state weighs 0 and beats them all.
TTextKomponenteDateiZustand
TInst::SetzeTextKomponenteDateiZustand(TTextKomponenteDateiZustand Alt,
                                       TTextKomponenteDateiZustand Neu)
{
    const auto gewicht = [](TTextKomponenteDateiZustand z) {
        switch (z) {
        case icHd:
            return 9;
        case icHd1:
            return 8;
        case icHd2:
            return 7;
        case icHdCd:
            return 6;
        case icCD:
            return 4;
        case icNix:
            return 1;
        default:
            return 0;
        }
    };
    return gewicht(Neu) < gewicht(Alt) ? Neu : Alt;
}

// Finds out where the files of a component lie and returns the worst state among them: with one
// file in the data folder and another only on the source the result is icCD. Type 3 counts as
// installed without a look at the disk.
TTextKomponenteDateiZustand TInst::PruefeDateienUeberall(const QString &Komponente)
{
    const int typ = KomponentenTyp(Komponente);
    if (typ == 3)
        return icHd;
    if (!isSafeRelativeName(Komponente))
        return icNix;
    const QString daten = kompOrdner(exData);
    const QString alt1 = kompOrdner(exAlt1);
    const QString alt2 = kompOrdner(exAlt2);
    const QString inst = kompOrdner(exInst);
    const QString instText = inst.isEmpty() ? QString() : inst + QStringLiteral("/KompText");
    const QString name = infName(Komponente);

    QStringList liste;
    for (const QString &o : {daten, alt1, alt2, instText}) {
        if (o.isEmpty())
            continue;
        const QString ordnerDerInf = typ == 2 ? o : o + QLatin1Char('/') + Komponente;
        QStringList l;
        // The first ".inf" with real entries is used; one holding only comments does not hide a
        // fuller one in a later folder.
        if (infAbschnitt(unter(ordnerDerInf, name), QStringLiteral("Dateien"), l) && hatEintraege(l)) {
            liste = l;
            break;
        }
    }
    if (liste.isEmpty()) {
        LoescheFehler();
        return icNix;
    }
    const auto da = [&](const QString &o, const QString &n) {
        return !o.isEmpty() && istDatei(unter(o, Komponente + QLatin1Char('/') + n));
    };
    TTextKomponenteDateiZustand zustand = icHd;
    for (const QString &z : liste) {
        if (IstInfLeerOderKommentar(z))
            continue;
        const TInfEintrag e = InfEintragZerlegen(InfZeilenWert(z));
        // Entries with L, X or another flag say nothing about the state, as their files need not
        // be there under that name.
        if (e.Markiert && e.Flag != QLatin1Char('B') && e.Flag != QLatin1Char('x'))
            continue;
        // The folders are tried from best to worst. A flag B file found in none of the disk
        // folders is icHdCd without a look at the source; tested after instText it would drop to
        // icCD.
        TTextKomponenteDateiZustand s;
        if (!isSafeRelativeName(e.Name))
            s = icNix;
        else if (da(daten, e.Name))
            s = icHd;
        else if (da(alt1, e.Name))
            s = icHd1;
        else if (da(alt2, e.Name))
            s = icHd2;
        else if (e.Markiert && e.Flag == QLatin1Char('B'))
            s = icHdCd;
        else if (da(instText, e.Name))
            s = icCD;
        else
            s = icNix;
        zustand = SetzeTextKomponenteDateiZustand(zustand, s);
    }
    return zustand;
}

void TInst::AlteDateienLoeschen(QObject *Owner, const TBibDesc &Desc)
{
    // The list of superfluous files comes from a hook that may be unset; then there is nothing to
    // offer.
    if (!UeberfluessigeDateien)
        return;
    const QString daten = ordner(vt8ZielData);
    if (daten.isEmpty())
        return;
    const QStringList dateien = UeberfluessigeDateien(Desc.BibNr, daten);
    if (dateien.isEmpty())
        return;
    QStringList zeilen;
    if (Desc.Kompname.startsWith(QLatin1Char('X'))) {
        zeilen << sprachtext(3000035) << sprachtext(3000036) + u' ' + daten << sprachtext(3000037);
    } else {
        zeilen << sprachtext(3000030, QStringLiteral("Durch die Einbindung der Textausgabe"))
                          + QStringLiteral(" '") + Desc.LName + u'\''
               << sprachtext(3000031, QStringLiteral("können im Verzeichnis")) + u' ' + daten
               << sprachtext(3000032,
                             QStringLiteral("folgende alte Dateien gelöscht werden. Durchführen?"));
    }
    // The display returns the names the user agreed to delete; an empty answer deletes nothing.
    const QStringList weg = Anzeige->LoeschListe(Owner, zeilen, dateien);
    for (const QString &n : weg) {
        // Only what was offered, and only inside the data folder.
        if (!dateien.contains(n) || !isSafeRelativeName(n))
            continue;
        const QString p = unter(daten, n);
        if (!BleibtInnerhalb(daten, p) || !QFileInfo(p).isFile())
            continue;
        QFile::remove(p);
        // The folder the file was in goes too once it is empty, but never the data folder itself.
        // Canonical paths are compared because the same folder can be written in different ways
        // through links.
        const QString o = QFileInfo(p).absolutePath();
        if (QFileInfo(o).canonicalFilePath() != QFileInfo(daten).canonicalFilePath())
            QDir().rmdir(o);
    }
    // Clearing out old files is optional, so its errors are dropped and do not make the
    // installation look failed.
    LoescheFehler();
}

// Offers the component's superfluous files and then its predecessors for deletion. A pending error
// means that the installation did not succeed, so the old edition is kept.
void TInst::AlteTextausgabenLoeschen(QObject *Owner, const QString &Komponente)
{
    if (HoleFehler() != 0)
        return;
    TBibDesc *d = GlobalDescHandler->SucheDescAnhandKompname(Komponente);
    if (!d || d->Kompname != Komponente)
        return;
    AlteDateienLoeschen(Owner, *d);
    const int32_t nr = d->BibNr;
    size_t gruppe = 0;
    // Vorgaengertabelle holds groups with the newest number first, split by 0 and closed by -1. In
    // 12, 11, 10, 0, 21, 20, -1 the number 11 has only 10 as predecessor, and 21 has only 20.
    while (gruppe < Vorgaengertabelle.size() && Vorgaengertabelle[gruppe] != -1) {
        size_t ende = gruppe;
        while (ende < Vorgaengertabelle.size() && Vorgaengertabelle[ende] != 0
               && Vorgaengertabelle[ende] != -1)
            ++ende;
        for (size_t i = gruppe; i < ende; ++i) {
            if (Vorgaengertabelle[i] != nr)
                continue;
            // The component's own files were offered above already.
            for (size_t j = i + 1; j < ende; ++j) {
                TBibDesc *alt = GlobalDescHandler->BibDescOderNull(Vorgaengertabelle[j]);
                if (!alt || alt->BibNr == nr)
                    continue;
                AlteDateienLoeschen(Owner, *alt);
                // An edition that is not registered has nothing to remove beyond the old files
                // offered above.
                if (!EinbIni() || !IstKomponenteEingetragen(alt->Kompname))
                    continue;
                const QString frage = SprachtextFormat(
                    sprachtext(3000039,
                               QStringLiteral("Durch die Einbindung der Textausgabe<nl>'%s'<nl>"
                                              "kann die Vorgängerversion<nl>'%s'<nl>gelöscht "
                                              "werden, um Platz zu sparen. Durchführen?")),
                    QStringList{d->LName, alt->LName});
                // The registration is taken out even if some files could not be deleted; the error
                // is cleared before so that it does not carry over to the next predecessor.
                if (ZeigeMeldung(Owner, 5, 0, QString(), frage) == mrYes) {
                    KomponenteVerschieben(Owner, ZuMuell, alt->Kompname);
                    LoescheFehler();
                    KomponenteAustragen(alt->Kompname);
                }
            }
            break;
        }
        // Steps over the 0 to the next group; at -1 or the end of the table it stays there, and
        // the loop condition ends the search.
        gruppe = ende < Vorgaengertabelle.size() && Vorgaengertabelle[ende] == 0 ? ende + 1 : ende;
    }
}

bool TInst::VerlangeCD(QObject *Owner, int32_t Text, int hc, bool AlteCD)
{
    // The constructor fills Medium, ComServer and Anzeige with default objects; they are used
    // without a null test, so a replacement must not be null.
    return Medium->VerlangeCD(Owner, Text, hc, AlteCD);
}

void TInst::RegistiereMistFuerTx()
{
    ComServer->RegistiereMistFuerTx();
}
