/*
 * Brings packages into component folders below the data folder and builds the text that tells the
 * user the outcome. For one package, the control file gives type, component and version date; only
 * a newer date leads on to the component's own member list, the extraction into a temporary folder
 * and the move into place. The component is then registered, even if nothing was extracted.
 * Failures on this path are thrown and caught at one point, which adds a single tag to the report.
 * The report string is handed through all packages, and its tags become readable text only at the
 * end.
 */
#include "modules/update_package.h"

#include "modules/component_installer.h"
#include "modules/component_registry.h"

#include "core/code_pages.h"
#include "core/configuration_io.h"
#include "core/file_utils.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/string_routines.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "platform/paths.h"
#include "textengine/format/file_access.h"
#include "textengine/format/module_archive.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

// Text of a report tag, or the German one while the table lacks it.
QString updateText(int32_t Nr, const char *Vorgabe)
{
    // Table texts and defaults alike write a line break as "<nl>", so the replacement runs on
    // whichever of the two was chosen.
    QString t = holeTextOder(Nr, QString::fromUtf8(Vorgabe));
    return t.replace(QStringLiteral("<nl>"), QStringLiteral("\r\n"));
}

// Tag 4 with the argument "ABC" appends a line end and "[4]ABC"; the bracketed number is what the
// rendering later searches for.
void updateZeile(QString &Bericht, int Tag, const QString &Argument = QString())
{
    Bericht += QStringLiteral("\r\n[%1]").arg(Tag) + Argument;
}

// An error of the import; the package is then reported invalid.
struct UpdateFehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A component name names one folder inside the data folder.
bool updateKomponenteZulaessig(const QString &K)
{
    // A separator would lead into a deeper folder and "." would be the data folder itself, so
    // neither counts as a component name.
    return !K.isEmpty() && isSafeRelativeName(K) && !K.contains(QLatin1Char('/'))
           && !K.contains(QLatin1Char('\\')) && K != QLatin1String(".");
}

// The package opened for streaming its members; closed with the object.
class UpdateArchiv {
public:
    explicit UpdateArchiv(const QString &Paket)
    {
        int err = 0;
        FZip = zip_open(QFile::encodeName(resolveFileName(Paket)).constData(), ZIP_RDONLY, &err);
        // Throwing from the constructor means the destructor does not run, so zip_discard never
        // sees the null handle.
        if (!FZip)
            throw UpdateFehler("Archiv");
        // libzip takes the password as bytes, hence the ANSI conversion; an empty setting is
        // passed as null, which means no default password.
        FPasswort = unicodeToAnsi(UpdatePaketPasswort());
        zip_set_default_password(FZip, FPasswort.isEmpty() ? nullptr : FPasswort.constData());
    }
    // The archive is only read, so it is discarded rather than closed with a write-back.
    ~UpdateArchiv() { zip_discard(FZip); }
    UpdateArchiv(const UpdateArchiv &) = delete;
    UpdateArchiv &operator=(const UpdateArchiv &) = delete;

    // Streams the member (its name compared ignoring case, "\" as "/") into
    // a new file and gives it the member's date; throws when it fails.
    void schreiben(const QString &Mitglied, const QString &Datei)
    {
        const QString gesucht = platform::normalizeSeparators(Mitglied);
        // -1 stands for not found. The loop ends at the first match, so of two members whose names
        // differ only in case the earlier one is taken; a name that is not a safe relative one is
        // passed over even if it matches.
        zip_int64_t index = -1;
        const zip_int64_t n = zip_get_num_entries(FZip, 0);
        for (zip_int64_t i = 0; i < n && index < 0; ++i) {
            const char *roh = zip_get_name(FZip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            const QString m = roh ? platform::normalizeSeparators(QString::fromUtf8(roh))
                                  : QString();
            if (!m.isEmpty() && m.compare(gesucht, Qt::CaseInsensitive) == 0
                && isSafeRelativeName(m))
                index = i;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (index < 0 || zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0)
            throw UpdateFehler("Mitglied");
        // The declared size turns an oversized member away before anything is written. It may be
        // absent, so the copy loop also counts the bytes it really gets.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaxArchiveMemberOnDisk))
            throw UpdateFehler("Groesse");
        zip_file_t *f = zip_fopen_index(FZip, zip_uint64_t(index), 0);
        if (!f)
            throw UpdateFehler("Mitglied");
        QFile out(Datei);
        // NewOnly makes the open fail when the file already exists, so an extraction cannot
        // overwrite an earlier one.
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        qint64 gesamt = 0;
        char puffer[65536];
        while (ok) {
            const zip_int64_t k = zip_fread(f, puffer, sizeof puffer);
            // zip_fread gives 0 at the end of the member and a negative value on an error, so only
            // a clean end leaves ok set.
            if (k <= 0) {
                ok = k == 0;
                break;
            }
            gesamt += k;
            ok = gesamt <= kMaxArchiveMemberOnDisk && out.write(puffer, k) == k;
        }
        zip_fclose(f);
        // The buffer has to be written out before the date is set, because a later write would
        // move the modification time to the present.
        ok = ok && out.flush();
        if (ok && (st.valid & ZIP_STAT_MTIME))
            out.setFileTime(QDateTime::fromSecsSinceEpoch(qint64(st.mtime)),
                            QFileDevice::FileModificationTime);
        out.close();
        if (!ok) {
            SetzeFehlerMitText(feSchreibfehler, Datei);
            throw UpdateFehler("Schreiben");
        }
    }

private:
    zip_t *FZip = nullptr;
    QByteArray FPasswort;
};

struct UpdateEntpackt {
    QString Mitglied;
    QString Datei; // in the folder of the run
};

// Extracts every member into the folder of the run; throws when one fails.
std::vector<UpdateEntpackt>
updateAllesEntpacken(const QString &Paket, const QStringList &Mitglieder, const QString &Ordner)
{
    UpdateArchiv archiv(Paket);
    std::vector<UpdateEntpackt> r;
    for (const QString &m : Mitglieder) {
        // The files are named by their running number, the third member going to "2" in the run's
        // folder. Names with subfolders therefore need no directories here, and two entries cannot
        // collide; the real name is kept in Mitglied for the move.
        UpdateEntpackt e{platform::normalizeSeparators(m),
                         Ordner + QLatin1Char('/') + QString::number(r.size())};
        archiv.schreiben(m, e.Datei);
        r.push_back(e);
    }
    return r;
}

// Puts the extracted files in place; throws at the first that fails.
void updateEinsetzen(const std::vector<UpdateEntpackt> &Dateien, const QString &Ziel)
{
    const QString fonts = platform::folderPath(GlobalState.folder(vt2FontWork));
    for (const UpdateEntpackt &e : Dateien) {
        const QString ziel = resolveFileName(Ziel + QLatin1Char('/') + e.Mitglied);
        if (!ForceDirectory(QFileInfo(ziel).absolutePath()) || !BleibtInnerhalb(Ziel, ziel))
            throw UpdateFehler("Ziel");
        const QFileInfo zi(ziel);
        // An existing regular file gets write permission for its owner first. A link is left out,
        // since the change would reach the file it points to.
        if (zi.isFile() && !zi.isSymLink())
            QFile::setPermissions(ziel, QFile::permissions(ziel) | QFileDevice::WriteOwner);
        // Both lie in the data folder: the new file replaces the old one
        // whole, and a link in its place is replaced, not followed.
        // (A component folder on a file system of its own gets a copy.)
        if (std::rename(QFile::encodeName(e.Datei).constData(), QFile::encodeName(ziel).constData())
                != 0
            && copyFileAtomically(e.Datei, ziel) != CopyResult::Ok) {
            SetzeFehlerMitText(feSchreibfehler, ziel);
            throw UpdateFehler("Schreiben");
        }
        // Fonts also go to the program's font work folder, if one is set. An error left by that
        // extra copy is cleared, so it does not affect the import.
        if (!fonts.isEmpty() && QFileInfo(ziel).suffix() == QLatin1String("ttf")) {
            ForceDirectory(fonts);
            DateiKopierenWennNeuer(ziel, fonts + QLatin1Char('/') + QFileInfo(ziel).fileName());
            LoescheFehler();
        }
    }
}

} // namespace

QString UpdatePaketPasswort()
{
    // The cast also yields null for a null pointer, so one test covers a missing configuration and
    // one of another type; both give the default, as does a configuration without its ini.
    auto *kfg = dynamic_cast<TKnfData *>(GlobalState.FKfg);
    if (!kfg || !kfg->KfgIni())
        return QString::fromLatin1(kUpdatePaketPasswortVorgabe);
    return kfg->SingleStringValue(QStringLiteral("Oem"), QStringLiteral("UpdatePasswort"),
                                  QString::fromLatin1(kUpdatePaketPasswortVorgabe));
}

QStringList UpdateTextZeilen(const QByteArray &Daten)
{
    QString t = ansiToUnicode(Daten);
    // The pairs must go first: replacing single carriage returns before them would turn each CR LF
    // into two line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList l = t.split(QLatin1Char('\n'));
    // A final line end leaves an empty last piece, which is dropped: "a", CR LF, "b", CR LF gives
    // two lines. Empty data gives no lines at all, which the import relies on to recognise an
    // empty Update.inf.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

QString UpdateInfWert(const QStringList &Zeilen, const QString &Schluessel)
{
    // The "=" belongs to the compared prefix, so the key "Typ" does not match a line starting
    // "Typen=".
    const QString anfang = Schluessel + QLatin1Char('=');
    for (const QString &z : Zeilen) {
        if (z.startsWith(anfang))
            return z.mid(anfang.size());
    }
    return QString();
}

TUpdateInfo UpdateInfAuswerten(const QStringList &Zeilen)
{
    TUpdateInfo i;
    i.Typ = StrToIntTrim(UpdateInfWert(Zeilen, QStringLiteral("Typ")).trimmed());
    i.Komponente = UpdateInfWert(Zeilen, QStringLiteral("Komponente"));
    i.Version = UpdateInfWert(Zeilen, QStringLiteral("Version"));
    return i;
}

QStringList UpdatePaketDateien(const QStringList &InfZeilen)
{
    QStringList r;
    bool drin = false;
    for (const QString &z : InfZeilen) {
        // Any heading after [Dateien] ends the search, so a second section of that name further
        // down is not read.
        if (z.startsWith(QLatin1Char('['))) {
            if (drin)
                break;
            drin = z.trimmed().compare(QLatin1String("[Dateien]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!drin || z.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype gleich = z.indexOf(QLatin1Char('='));
        if (gleich < 0)
            continue;
        QString name = z.mid(gleich + 1);
        // "1=x:B|sub/a.txt" gives "sub/a.txt", while "1=a.txt" has no marker and gives "a.txt".
        const qsizetype b = name.indexOf(QLatin1String(":B|"));
        if (b >= 0)
            name = name.mid(b + 3);
        r << name;
    }
    return r;
}

bool UpdatePaketEinspielen(const QString &Datei, QString &Bericht)
{
    updateZeile(Bericht, 1, Datei);
    if (Datei.isEmpty() || !QFileInfo(resolveFileName(Datei)).isFile()) {
        updateZeile(Bericht, 6);
        return false;
    }
    bool entpackt = false;
    try {
        TTavroUnzipper z;
        z.SetFilename(Datei);
        z.SetPassword(UpdatePaketPasswort());
        QByteArray daten;
        z.ExtractToStream(QStringLiteral("Update.inf"), daten);
        const QStringList zeilen = UpdateTextZeilen(daten);
        if (zeilen.isEmpty())
            throw UpdateFehler("Update.inf");
        const TUpdateInfo info = UpdateInfAuswerten(zeilen);
        // Other types are not treated as invalid: the import ends without a further tag, and the
        // report shows only the file name.
        if (info.Typ != 0 && info.Typ != 2)
            return false;
        const QString k = info.Komponente;
        const QString datenOrdner = platform::folderPath(GlobalState.GetDataVerz());
        // A package writes into its component's folder and nowhere else.
        if (!updateKomponenteZulaessig(k) || datenOrdner.isEmpty())
            throw UpdateFehler("Komponente");
        const QString ordner = resolveFileName(datenOrdner + QLatin1Char('/') + k);
        // The date becomes a day count from 30 December 1899, so 1900-01-01 is 2. An invalid QDate
        // counts as 0 and can never be newer than the installed version.
        const double paketTag = double(QDate(1899, 12, 30).daysTo(IsoStrToDate(info.Version)));
        // The lower limit of 0 keeps a negative result from making a package with day 0 look
        // newer.
        const double installiert = std::max(
            0.0, InstallierteVersion(ordner, k + QStringLiteral(".inf")));
        if (paketTag > installiert) {
            QByteArray inf;
            // The list comes from the package's own ".inf", not the installed one. Only listed
            // members are extracted, so this ".inf" reaches the component folder only if it lists
            // itself.
            if (!z.ExtractToStream(k + QStringLiteral(".inf"), inf))
                throw UpdateFehler("inf");
            const QStringList mitglieder = UpdatePaketDateien(UpdateTextZeilen(inf));
            // All names are checked before the first extraction, so one bad name refuses the
            // package with no member written.
            for (const QString &m : mitglieder) {
                if (!isSafeRelativeName(m))
                    throw UpdateFehler("Name");
            }
            // The members come out into a folder of this run beside the
            // component's, so that they replace its files only when all are
            // whole.
            ForceDirectory(datenOrdner);
            // The temporary folder is deleted with the object, also when an exception leaves this
            // block, and takes any files not yet moved with it.
            QTemporaryDir zwischen(datenOrdner + QStringLiteral("/.update-XXXXXX"));
            if (!zwischen.isValid())
                throw UpdateFehler("Ordner");
            const std::vector<UpdateEntpackt> dateien = updateAllesEntpacken(Datei, mitglieder,
                                                                             zwischen.path());
            // The component folder is created only now, so a package that fails to extract leaves
            // no empty new folder behind.
            if (!ForceDirectory(ordner) || !BleibtInnerhalb(datenOrdner, ordner))
                throw UpdateFehler("Ordner");
            updateEinsetzen(dateien, ordner);
            updateZeile(Bericht, 4, k);
            entpackt = true;
        } else {
            updateZeile(Bericht, 3, k);
        }
        // This also runs when the installed version is already current, so a component whose files
        // are present still gets registered.
        if (!KomponenteEintragen(k))
            throw UpdateFehler("Eintragen");
        if (entpackt)
            updateZeile(Bericht, 5, k);
    } catch (const std::exception &) {
        // The report says it; nothing is left pending for later requests.
        LoescheFehler();
        updateZeile(Bericht, 2);
        return false;
    }
    return entpackt;
}

bool UpdatePaketeEinspielen(const QStringList &Dateien, QString &Bericht)
{
    Bericht.clear();
    bool geaendert = false;
    for (const QString &d : Dateien) {
        // A package that fails or brings nothing new does not stop the list; one success is enough
        // for a true result.
        if (UpdatePaketEinspielen(d, Bericht))
            geaendert = true;
    }
    return geaendert;
}

QString UpdateBerichtText(const QString &Bericht)
{
    static const char *const kTexte[] = {
        "Bearbeite Datei: ",
        "- Datei ist ungültig!",
        "- Textausgabe bereits auf dem neuesten Stand: ",
        "- Textausgabe wurde auf den neuesten Stand gebracht: ",
        "- Textausgabe wurde registriert: ",
        "- Datei existiert nicht",
        "Zuviele Dateien, maximal zehn pro Durchgang erlaubt.",
    };
    QString t = Bericht;
    // Tag n takes text number 3000050 + n and the default at n - 1, so "[4]" uses 3000054 and the
    // fourth entry. A new tag needs an entry at its place in the table and a higher loop limit.
    for (int n = 1; n <= 7; ++n)
        t.replace(QStringLiteral("[%1]").arg(n), updateText(3000050 + n, kTexte[n - 1]));
    t += QStringLiteral("\r\n")
         + updateText(3000059, "Hinweise zur Benutzung der Module oder Komponenten finden Sie<nl>"
                               "u.a. beim Klick auf das Fragezeichen hinter dem Namen im<nl>"
                               "Dialogfenster Einbindung (Menüpunkt Text/Einbindung)");
    const QString drei = QStringLiteral("\r\n\r\n\r\n");
    // One pass can leave three line ends in a row again: four become three, and only the next pass
    // brings them to two.
    while (t.contains(drei))
        t.replace(drei, QStringLiteral("\r\n\r\n"));
    return SprachtextFormat(updateText(3000050, "Ergebnis des Updates: %s"), t);
}

void ZeigeUpdateBericht(const QString &Bericht)
{
    MeldungInfoHilfe(nullptr, 19900, UpdateBerichtText(Bericht));
}
