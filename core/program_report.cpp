/*
 * Assembles a plain-text report of the program's state, manages the demonstration programs, opens
 * the web links and trims or filters 8-bit strings. ProgrammBericht joins the sections from
 * BerichtAbschnitte, which takes its data from GlobalState, the settings file and the availability
 * service. That service is shared: the demonstration code writes flags into it by name, and the
 * report reads them back by index. Copying demonstrations ends in VorfuehrungenErmitteln, so the
 * flags follow what the folder holds. The string routines depend on nothing else here.
 */
#include "core/program_report.h"

#include "core/file_utils.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/text_codec.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cstring>

TVerfuegbarkeitsDienst GlobalVerfuegbarkeitsDienst;
TWebAdressen GlobalWebAdressen;

namespace {

const QString kNl = QStringLiteral("\r\n");
constexpr qint64 kMaxIni = 1024 * 1024;

// Pads the label to 16 columns and never cuts it, so the values line up as long as labels stay
// within that width.
QString zeile(const char *label, const QString &wert)
{
    return QString::fromLatin1(label).leftJustified(16, u' ') + wert + kNl;
}

// Appends one folder's heading and files, then calls itself for each subfolder, so every folder
// forms its own block below its parent's files. A folder that does not exist leaves just its
// heading.
void dateienListe(const QString &pfad, QString &out, qint64 &summe)
{
    out += kNl + QStringLiteral("Verzeichnis:") + pfad + kNl;
    QDir d(pfad);
    if (!d.exists())
        return;
    const QLocale loc;
    qint64 eigen = 0;
    for (const QFileInfo &f :
         d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        out += loc.toString(f.lastModified(), QLocale::ShortFormat)
               + loc.toString(f.size()).rightJustified(12, u' ') + u' ' + f.fileName() + kNl;
        eigen += f.size();
    }
    for (const QFileInfo &u :
         d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (!u.isSymLink()) // a link back up would never end
            dateienListe(u.filePath(), out, eigen);
    summe += eigen;
}

// Does nothing until the shell has installed the setter, so the demonstration code may run before
// that.
void setze(const QString &name, bool wert)
{
    if (GlobalVerfuegbarkeitsDienst.SetzeNachName)
        GlobalVerfuegbarkeitsDienst.SetzeNachName(name, wert);
}

// Matches by prefix alone, so programs missing from BekannteVorfuehrungen are found too. A missing
// folder gives an empty list.
QStringList vorfuehrungenIn(const QString &ordnerPfad)
{
    QStringList l;
    if (QFileInfo(ordnerPfad).isDir())
        FindFilesRecursive(ordnerPfad, QString::fromLatin1(kVorfuehrungPraefix) + u'*', l);
    return l;
}

} // namespace

// --- Report

QString BerichtVariablen()
{
    QString s;
    s += zeile("ExeVersion", GlobalState.ExeVersion);
    s += zeile("ExeName", GlobalState.ExeName);
    s += zeile("AppNachPrgEnde", GlobalState.AppNachPrgEnde);
    s += zeile("ExeDatei", GlobalState.ExeDatei);
    s += zeile("IniDatei", GlobalState.IniDatei);
    s += zeile("ExeVerz", GlobalState.folder(vt1Exe));
    s += zeile("Ini", GlobalState.folder(vt2Ini));
    s += zeile("TempVerz", GlobalState.folder(vt2Temp));
    s += zeile("FontSrc", GlobalState.folder(vt2FontSrc));
    s += zeile("FontWork", GlobalState.folder(vt2FontWork));
    s += zeile("ZielPrgVerz", GlobalState.folder(vt3ZielPrg));
    s += zeile("KompProgVerz", GlobalState.folder(vt3KompProg));
    s += zeile("Stellenlisten", GlobalState.folder(vt5Stellenlisten));
    s += zeile("XLangSrc", GlobalState.folder(vt7XLangSrc));
    s += zeile("XLangWork", GlobalState.folder(vt7XLangWork));
    s += zeile("HilfeVerz", GlobalState.folder(vt7Hilfe));
    s += zeile("ZielDataVerz", GlobalState.folder(vt8ZielData));
    s += zeile("Quellverzeichnis", GlobalState.folder(vt9Quell));
    s += zeile("Programmtitel", GlobalState.Programmtitel);
    return s;
}

// Walks the lines with one piece of state, geheim, which each section heading sets anew and which
// holds until the next heading. Under "[OnlineKpv]" the line "Name=abc" becomes "Name=***"; under
// another heading it stays as it is. Line count and order are unchanged.
QString BerichtOhneGeheimnisse(const QString &IniText)
{
    QStringList zeilen = splitLines(IniText);
    bool geheim = false;
    for (QString &z : zeilen) {
        const QString t = z.trimmed();
        if (t.startsWith(u'[')) {
            // The name starts at index 1, hence zu - 1 characters: in "[Abc]" zu is 4 and three
            // are taken. Without a closing bracket the length -1 takes the rest of the line, so
            // such a heading still switches the state.
            const qsizetype zu = t.indexOf(u']');
            const QString name = t.mid(1, zu < 0 ? -1 : zu - 1).trimmed();
            geheim = name.compare(QLatin1String("OnlineKpv"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!geheim || t.startsWith(u';'))
            continue;
        // Cuts at the first equals sign, so "Key=a=b" becomes "Key=***" and no part of a value
        // that contains the sign remains. Searching z instead of the trimmed t keeps the
        // indentation.
        const qsizetype gl = z.indexOf(u'=');
        if (gl >= 0)
            z = z.left(gl + 1) + QStringLiteral("***");
    }
    return joinLines(zeilen);
}

QString BerichtVeskIni()
{
    // A file that is unnamed or cannot be opened leaves b empty; the report then goes on without
    // an error.
    QFile f(GlobalState.IniDatei);
    QByteArray b;
    if (!GlobalState.IniDatei.isEmpty() && f.open(QIODevice::ReadOnly))
        b = f.read(kMaxIni);
    // Masking comes before anything is returned, so callers get only the filtered text. The line
    // end is added only where the last line lacks one, which keeps exactly one blank line after
    // the text.
    QString text = BerichtOhneGeheimnisse(decodeText(b));
    if (!text.isEmpty() && !text.endsWith(kNl))
        text += kNl;
    return text + kNl;
}

QString BerichtVerfuegbar()
{
    const auto &d = GlobalVerfuegbarkeitsDienst;
    // All three readers must be installed; with one missing the section is empty, since calling an
    // empty std::function throws.
    if (!d.Anzahl || !d.Name || !d.Ist)
        return {};
    QString s;
    const int n = d.Anzahl();
    for (int i = 0; i < n; ++i)
        s += d.Name(i) + (d.Ist(i) ? QStringLiteral("=1") : QStringLiteral("=0")) + kNl;
    return s;
}

QString BerichtDateien(const QString &Ordner)
{
    QString s;
    qint64 summe = 0;
    dateienListe(Ordner, s, summe);
    return s;
}

std::vector<TBerichtAbschnitt> BerichtAbschnitte()
{
    return {{QStringLiteral("Variablen"), BerichtVariablen()},
            {QStringLiteral("vesk.ini"), BerichtVeskIni()},
            {QStringLiteral("Verfügbar"), BerichtVerfuegbar()},
            {QStringLiteral("Dateien"), BerichtDateien(GlobalState.folder(vt1Exe))}};
}

QString ProgrammBericht()
{
    QString s;
    // The extra line end after each text puts a blank line before the next heading when the text
    // already ends its last line.
    for (const TBerichtAbschnitt &a : BerichtAbschnitte())
        s += u'[' + a.Name + u']' + kNl + a.Text + kNl;
    return s;
}

void BerichtNotieren(const QString &Text) { Q_UNUSED(Text); }

// --- Demonstrations

const std::vector<TVorfuehrung> &BekannteVorfuehrungen()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<TVorfuehrung> l = {
        {"Vorfuehrung_Einsteiger", "vfgVorfEinsteiger"},
        {"Vorfuehrung_Studienbibel", "vfgVorfStudienbibel"},
        {"Vorfuehrung_Grundtexte", "vfgVorfGrundtexte"},
        {"Vorfuehrung_Lexikon", "vfgVorfLexikon"},
        {"Vorfuehrung_Kommentar", "vfgVorfKommentar"},
        {"Vorfuehrung_Liederbuch", "vfgVorfLiederbuch"},
        {"Vorfuehrung_Karten", "vfgVorfKarten"},
        {"Vorfuehrung_Synopse", "vfgVorfSynopse"},
        {"Vorfuehrung_Hilfe", "vfgVorfHilfe"},
        {"Vorfuehrung_Nebenfenster", "vfgVorfNebenfenster"},
        {"Vorfuehrung_Symbolleisten", "vfgVorfSymbolleisten"},
        {"Vorfuehrung_Vorlagen", "vfgVorfVorlagen"},
    };
    return l;
}

QString VorfuehrungsOrdner()
{
    const QString exe = GlobalState.folder(vt1Exe);
    if (exe.isEmpty())
        return {};
    // The folder name contains an umlaut and must be decoded as UTF-8; the file prefix is plain
    // ASCII, so Latin-1 is enough for it.
    return QDir(exe).filePath(QString::fromUtf8(kVorfuehrungenOrdner));
}

bool VorfuehrungenKopieren(const QString &Medium)
{
    QString quelle;
    // A single letter is taken as a drive: "D" gives "D:/Vorführungen", while "/media/cd" gives
    // "/media/cd/Vorführungen".
    if (Medium.size() == 1 && Medium.at(0).isLetter())
        quelle = Medium + QStringLiteral(":/") + QString::fromUtf8(kVorfuehrungenOrdner);
    else
        quelle = QDir(Medium).filePath(QString::fromUtf8(kVorfuehrungenOrdner));
    const QString ziel = VorfuehrungsOrdner();
    if (ziel.isEmpty())
        return false;
    bool ok = false;
    // Only the bare file name is kept for the target, so a program found in a subfolder lands
    // directly in the demonstration folder. A file that fails is skipped and the others still get
    // their turn.
    for (const QString &datei : vorfuehrungenIn(quelle)) {
        const QFileInfo q(datei);
        const QString z = QDir(ziel).filePath(q.fileName());
        const QFileInfo zi(z);
        // An equal time stamp counts as up to date. Setting ok here makes a repeated run report
        // success and refresh the flags although nothing is copied.
        if (zi.exists() && zi.lastModified() >= q.lastModified()) {
            ok = true;
            continue;
        }
        // Created only once a file really needs copying, so a medium without demonstrations leaves
        // no empty folder behind.
        if (!QDir().mkpath(ziel))
            continue;
        if (copyFileAtomically(datei, z) == CopyResult::Ok)
            ok = true;
    }
    if (ok)
        VorfuehrungenErmitteln();
    return ok;
}

void VorfuehrungenErmitteln()
{
    // Writes every flag, false ones included, so a program removed from the folder loses its flag
    // on the next call. vfgVorfAny also counts programs without a flag of their own.
    const QString o = VorfuehrungsOrdner();
    const bool da = !o.isEmpty() && QFileInfo(o).isDir();
    const QStringList l = da ? vorfuehrungenIn(o) : QStringList();
    setze(QStringLiteral("vfgVorfuehr"), da);
    setze(QStringLiteral("vfgVorfAny"), !l.isEmpty());
    for (const TVorfuehrung &v : BekannteVorfuehrungen()) {
        const QString name = QString::fromLatin1(v.Programm) + QStringLiteral(".exe");
        bool hat = false;
        for (const QString &d : l)
            hat = hat || QFileInfo(d).fileName().compare(name, Qt::CaseInsensitive) == 0;
        setze(QString::fromLatin1(v.Flag), hat);
    }
}

bool VorfuehrungStarten(const QString &Programm)
{
    // Accepts a bare file name only: separators are refused so that the path stays inside the
    // demonstration folder, and the prefix must match in case. Nothing appends ".exe" here, unlike
    // in VorfuehrungenErmitteln.
    const QString o = VorfuehrungsOrdner();
    if (o.isEmpty() || Programm.isEmpty() || Programm.contains(u'/') || Programm.contains(u'\\')
        || !Programm.startsWith(QLatin1String(kVorfuehrungPraefix)))
        return false;
    const QString datei = platform::findPathCaseInsensitive(QDir(o).filePath(Programm));
    if (datei.isEmpty() || !QFileInfo(datei).isFile())
        return false;
    return platform::startProcess(datei, {}, o);
}

// --- Web links

bool OeffneWebShop() { return platform::openWithDesktop(GlobalWebAdressen.WebShop); }
bool OeffneForum() { return platform::openWithDesktop(GlobalWebAdressen.Forum); }
bool OeffneHomepage() { return platform::openWithDesktop(GlobalWebAdressen.Homepage); }

void WebLinksInstallieren()
{
    // The address is read when the link is used, so a later change to GlobalWebAdressen still
    // takes effect.
    GlobalOeffneForum = [] { OeffneForum(); };
}

// --- Null-terminated strings

char *StrTrimLeftP(char *s)
{
    size_t i = 0;
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // trimmed as blanks. Control characters count as blanks too.
    while (s[i] != '\0' && uint8_t(s[i]) <= 32)
        ++i;
    // Source and target overlap, which memmove allows and memcpy does not; the extra byte moves
    // the terminator along.
    if (i > 0)
        std::memmove(s, s + i, std::strlen(s + i) + 1);
    return s;
}

char *StrTrimRightP(char *s)
{
    size_t n = std::strlen(s);
    while (n > 0 && uint8_t(s[n - 1]) <= 32)
        --n;
    // Written even when nothing is trimmed, so s must be writable. Text made only of blanks ends
    // as an empty string.
    s[n] = '\0';
    return s;
}

// Trimming the right end first leaves fewer bytes for the left trim to move.
char *StrTrimP(char *s) { return StrTrimLeftP(StrTrimRightP(s)); }

// The whole text is copied before trimming, so the buffer must hold the untrimmed length plus
// terminator. It may overlap text.
char *StrCopyTrimP(char *buffer, const char *text)
{
    std::memmove(buffer, text, std::strlen(text) + 1);
    return StrTrimP(buffer);
}

// strchr also finds the terminator of set, so '\0' has to be ruled out first.
bool StrCharInSetP(const char *set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Drops the characters listed in set and keeps the rest: "a-b-c" with "-" gives "abc". Since j
// never passes i, buffer may be the same memory as text.
char *StrCopyFilterP(char *buffer, const char *text, const char *set)
{
    size_t j = 0;
    for (size_t i = 0; text[i] != '\0'; ++i)
        if (!StrCharInSetP(set, text[i]))
            buffer[j++] = text[i];
    buffer[j] = '\0';
    return buffer;
}
