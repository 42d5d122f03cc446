/*
 * Finds the folder that stands for the installation medium, measures the space of file systems,
 * and asks the user for a medium until a marker file is on it. The medium root comes from the
 * installation source or the mounted volumes and is worked out anew on each call, so a medium
 * mounted in the meantime is seen. A request joins that root with the marker name, tests for the
 * file, and after each confirmed question waits for the root to report a size.
 */
#include "modules/media.h"

#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "platform/paths.h"
#include "textengine/format/file_access.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

#include <algorithm>
#include <limits>

std::function<QString(QObject *, const QString &)> GlobalDisketteVerlangen;

namespace {

constexpr int kMediumWarteMs = 5000;

// A language text, or the German one while the table lacks it.
QString mediumText(int32_t Nr)
{
    // Only these two numbers have a built-in text. Any other number keeps what the table gave,
    // even if that counts as missing.
    QString t = holeText(Nr);
    if (TextFehlt(Nr, t)) {
        switch (Nr) {
        case 3000016:
            t = QStringLiteral("Zum Fortfahren mit der Einbindung wird die CD-ROM '%s' benötigt."
                               "<nl>Bitte legen Sie die CD in das Laufwerk '%s:' ein und klicken "
                               "auf 'OK'! Sie können auch über die Einbindung die Daten Online "
                               "holen.");
            break;
        case 3000027:
            t = QStringLiteral("Mindestens eine eingebundene Textausgabe wurde nicht gefunden. Die "
                               "CD-ROM '%s' wird benötigt. Bitte klicken Sie, wenn Sie die CD "
                               "eingelegt haben, auf 'OK'! Sie können auch über die Einbindung "
                               "die Daten Online holen.");
            break;
        default:
            break;
        }
    }
    return t;
}

// The folder itself, or its nearest existing parent.
QString mediumVorhandenerOrdner(const QString &Ordner)
{
    QString p = QDir::cleanPath(Ordner);
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        // Each round drops one level: with only /mnt there, /mnt/a/b becomes /mnt/a and then /mnt.
        // The parent of the root is the root itself, so an unchanged path ends the climb with an
        // empty result, which the callers replace by the root folder.
        const QString oben = QFileInfo(p).absolutePath();
        p = oben == p ? QString() : oben;
    }
    return p;
}

void mediumStandardWarten(const std::function<bool()> &bereit)
{
    const QDeadlineTimer frist(kMediumWarteMs);
    // The condition is tested before the deadline, so a medium that is already there costs no
    // wait. Events are processed on the user interface thread alone; a worker thread just sleeps
    // between two tests.
    while (!bereit() && !frist.hasExpired()) {
        if (ImBedienThread() && QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(100);
    }
}

} // namespace

QString MediumText(int32_t Nr) { return mediumText(Nr); }

bool LaufwerkPlatz(const QString &Laufwerk, int64_t &FreeAvailable, int64_t &TotalSpace,
                   int64_t &TotalFree)
{
    // Zeroed before any test, so a caller that ignores the result reads 0 and no leftover values.
    FreeAvailable = TotalSpace = TotalFree = 0;
    if (Laufwerk.isEmpty() || !QFileInfo(Laufwerk).isDir())
        return false;
    const QStorageInfo s(Laufwerk);
    if (!s.isValid() || !s.isReady() || s.bytesTotal() <= 0)
        return false;
    FreeAvailable = s.bytesAvailable();
    TotalSpace = s.bytesTotal();
    TotalFree = s.bytesFree();
    return true;
}

QStringList Wechselmedien()
{
    QStringList l;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        const QString w = s.rootPath();
        if (!s.isValid() || !s.isReady())
            continue;
        // The closing slash limits the match to folders below these three; a volume mounted on
        // /mnt itself is not offered.
        if (w.startsWith(QLatin1String("/media/")) || w.startsWith(QLatin1String("/run/media/"))
            || w.startsWith(QLatin1String("/mnt/")))
            l << w;
    }
    l.sort();
    l.removeDuplicates();
    return l;
}

QString StandardMediumWurzel()
{
    const QStringList l = Wechselmedien();
    return l.isEmpty() ? QStringLiteral("/media/cdrom") : l.first();
}

QString MediumWurzel()
{
    const QString q = platform::folderPath(GlobalState.folder(vt9Quell));
    return q.startsWith(QLatin1Char('/')) ? q : StandardMediumWurzel();
}

QString MarkerPfad(const QString &Wurzel, const QString &Checkfile)
{
    // Tested before the separators are normalized: a name that starts with a backslash is
    // therefore not absolute and ends up below the medium root. "E:\x.chk" loses its drive and its
    // leading separator and becomes "x.chk" under the root.
    if (Checkfile.startsWith(QLatin1Char('/')))
        return resolveFileName(Checkfile);
    QString m = platform::normalizeSeparators(Checkfile);
    if (m.size() >= 2 && m.at(1) == QLatin1Char(':') && m.at(0).isLetter())
        m.remove(0, 2);
    while (m.startsWith(QLatin1Char('/')))
        m.remove(0, 1);
    // With an empty root the joined name would start at "/" and point into the system's own file
    // tree.
    if (m.isEmpty() || Wurzel.isEmpty())
        return QString();
    return resolveFileName(platform::withoutTrailingSlash(Wurzel) + QLatin1Char('/') + m);
}

TInstMedium::TInstMedium() : Warten(mediumStandardWarten) {}

int64_t TInstMedium::FreierPlatz(const QString &Ordner)
{
    int64_t frei = 0, gesamt = 0, gesamtFrei = 0;
    const QString o = mediumVorhandenerOrdner(Ordner);
    // What the user may write, not what only the system may; unknown space
    // never blocks a copy, a full disk is then a write error.
    if (!LaufwerkPlatz(o.isEmpty() ? QDir::rootPath() : o, frei, gesamt, gesamtFrei))
        return std::numeric_limits<int64_t>::max();
    return frei;
}

QString TInstMedium::Laufwerk(const QString &Ordner)
{
    const QString o = mediumVorhandenerOrdner(Ordner);
    const QStorageInfo s(o.isEmpty() ? QDir::rootPath() : o);
    return s.isValid() ? s.rootPath() : Ordner;
}

bool TInstMedium::VerlangeCD(QObject *Owner, int32_t Text, int hc, bool AlteCD)
{
    return VerlangeLetzteCD(*this, Owner, mediumText(Text), hc, AlteCD);
}

bool TInstMedium::VerlangeCDPrim(QObject *Owner, const QString &Text, int hc,
                                 const QString &Produkt, const QString &Checkfile)
{
    // The message shows its text as it stands, so an ampersand of the
    // product name needs no doubling here.
    QString format = Text;
    format.replace(QStringLiteral("<nl>"), QStringLiteral("\n"));
    // An empty marker path counts as not there, and so does a folder that bears the marker's name.
    const auto da = [&Checkfile](const QString &Wurzel) {
        const QString m = MarkerPfad(Wurzel, Checkfile);
        return !m.isEmpty() && QFileInfo(m).isFile();
    };
    QString wurzel = MediumWurzel();
    if (da(wurzel))
        return true;
    for (;;) {
        // The text is formatted in every round because the root may have changed since the last
        // question, and the user should see the folder that is searched now.
        const QString frage = SprachtextFormat(format, QStringList{Produkt, wurzel});
        if (FrageOkAbbrechen(Owner, hc, frage) != mrOk) {
            SetzeFehler(feAbgebrochen);
            return false;
        }
        // The wait ends as soon as the root reports a size, not when the marker is found. The root
        // is looked up in every test, since inserting a disc can change it from the default folder
        // to a new mount point.
        Warten([&wurzel] {
            wurzel = MediumWurzel();
            int64_t a = 0, b = 0, c = 0;
            return LaufwerkPlatz(wurzel, a, b, c);
        });
        // Read once more because Warten can be replaced by a function that never calls the
        // condition. A wrong medium fails the marker test and leads to the next question.
        wurzel = MediumWurzel();
        if (da(wurzel))
            return true;
    }
}

QString TInstMedium::DisketteVerlangen(QObject *Owner, const QString &Bezeichnung)
{
    return GlobalDisketteVerlangen ? GlobalDisketteVerlangen(Owner, Bezeichnung) : QString();
}
