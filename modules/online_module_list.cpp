/*
 * Fetches the server's entry file and module list, and answers which program versions and module
 * updates the list offers. The entry file comes first, since it holds the lowest program version
 * allowed and the address of the list; each file is tested against the running version before it
 * is used. A stored file is read into INI data, from which TModuleInf copies its fields, and later
 * queries work on those copies.
 */
#include "modules/online_module_list.h"

#include "modules/download_file.h"
#include "modules/online_addresses.h"

#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/text_codec.h"

#include <QDir>
#include <QFileInfo>

namespace online_ml {

constexpr int kNameBreite = 12; // the component-name width of a work descriptor

QString lesen(IIni &Ini, const char *Abschnitt, const char *Schluessel)
{
    // The section stays selected afterwards, so a caller that reads on must select its own section
    // first.
    Ini.SetCurSubKey(QString::fromLatin1(Abschnitt));
    return Ini.ReadString(QString::fromLatin1(Schluessel), QString());
}

QString zuAltText(const QString &Required)
{
    return QStringLiteral("Die Operation kann leider nicht fortgesetzt werden, da das Programm, "
                          "mit dem Sie gerade arbeiten, zu alt ist. Es ist mindestens folgende "
                          "Programmversion nötig: ")
           + Required;
}

// Shows the message when the data is too new for this program.
bool zuAltGemeldet(IIni &Ini)
{
    if (!ZuAltFuer(Ini))
        return false;
    MeldungInfo(zuAltText(lesen(Ini, "version", "required")));
    return true;
}

} // namespace online_ml

void TModuleInf::Init(std::shared_ptr<IIni> AIni)
{
    // FIni is never null after this, so the reads below need no test; empty data gives version 0,
    // empty texts and no modules.
    FIni = AIni ? std::move(AIni) : CreateStringIni(QString());
    IIni &i = *FIni;
    i.SetCurSubKey(QStringLiteral("Main"));
    FVersion = i.ReadInteger(QStringLiteral("Version"), 0);
    FPlace = online_ml::lesen(i, "Places", "Place1");
    FVersionMain = online_ml::lesen(i, "ProgUpdate", "version-main");
    FUrlMain = online_ml::lesen(i, "ProgUpdate", "url-main");
    FVersionNext = online_ml::lesen(i, "ProgUpdate", "version-next");
    FUrlNext = online_ml::lesen(i, "ProgUpdate", "url-next");
    FVersionBeta = online_ml::lesen(i, "ProgUpdate", "version-beta");
    FUrlBeta = online_ml::lesen(i, "ProgUpdate", "url-beta");
    FVersionDev = online_ml::lesen(i, "ProgUpdate", "version-dev");
    FUrlDev = online_ml::lesen(i, "ProgUpdate", "url-dev");
    // Must directly precede the reading of the lines, as every call of lesen above has moved the
    // current section. This is the section "Place1", not the key of that name in "Places".
    i.SetCurSubKey(QStringLiteral("Place1"));
    FModules = i.ReadSectionValues();
}

void TModuleInf::neuestes(const QString &AKomponente, QString &Version, QString &Zeile) const
{
    // Both sides are cut to 12 characters; without this a longer component name would never match.
    // Components that agree in their first 12 characters are the same here.
    const QString gesucht = AKomponente.left(online_ml::kNameBreite);
    Version.clear();
    Zeile.clear();
    for (const QString &z : *FModules) {
        const qsizetype l = z.size();
        // Shorter lines have no name and match nothing.
        if (l < 16)
            continue;
        // A line is taken apart from its end: 4 characters of suffix, 10 of version, one
        // separator, and the name before them. "Modul_0000000123.zip" has 20 characters, so the
        // name is the first 5 and the version starts at 6.
        if (z.left(l - 15).left(online_ml::kNameBreite) != gesucht)
            continue;
        const QString v = z.mid(l - 14, 10);
        // The empty start value is less than any version, and the strict comparison keeps the
        // first of equal entries.
        if (QString::compare(v, Version) > 0) {
            Version = v;
            Zeile = z;
        }
    }
}

QString TModuleInf::NewestVersion(const QString &AKomponente) const
{
    QString v, z;
    neuestes(AKomponente, v, z);
    return v;
}

QString TModuleInf::NewestUpdateFile(const QString &AKomponente) const
{
    QString v, z;
    neuestes(AKomponente, v, z);
    return z;
}

QString TModuleInf::ProgramUrl(TBeta ABeta) const
{
    switch (ABeta) {
    case TBeta::Next:
        return FUrlNext;
    case TBeta::Beta:
        return FUrlBeta;
    case TBeta::Dev:
        return FUrlDev;
    case TBeta::Main:
        break;
    }
    return FUrlMain;
}

QString TModuleInf::ProgramVersion(TBeta ABeta) const
{
    switch (ABeta) {
    case TBeta::Next:
        return FVersionNext;
    case TBeta::Beta:
        return FVersionBeta;
    case TBeta::Dev:
        return FVersionDev;
    case TBeta::Main:
        break;
    }
    return FVersionMain;
}

QString TModuleInf::ProgramName(TBeta ABeta) const
{
    const QString url = ProgramUrl(ABeta);
    const qsizetype p = url.indexOf(QLatin1String("Tavro-"));
    // An address ending in "/dl/Tavro-x" gives "Tavro-x". Without the word the whole address is
    // returned, slashes included, which is why CheckProgramUpdate tests the name before it builds
    // a path.
    return p < 0 ? url : url.mid(p);
}

std::shared_ptr<IIni> OnlineDateiLesen(const QString &Datei)
{
    QByteArray bytes;
    if (Datei.isEmpty() || !QFileInfo(Datei).isFile() || !readFileBytes(Datei, bytes))
        return CreateStringIni(QString());
    return CreateStringIni(decodeText(bytes, TextEncoding::Ansi));
}

QString OnlineOrdner()
{
    if (!GlobalState.F)
        return QString();
    QString o = GlobalState.F->Get_V(vt3OnlineI);
    // Callers append a bare file name. An empty folder stays empty, because a lone "/" would mean
    // the root of the file system.
    if (!o.isEmpty() && !o.endsWith(u'/'))
        o += u'/';
    return o;
}

bool ZuAltFuer(IIni &AIni)
{
    // Data without the key gives empty text, which is never greater, so it counts as usable. The
    // comparison goes character by character: "9.0" ranks above "10.0".
    return QString::compare(online_ml::lesen(AIni, "version", "required"), GlobalState.ExeVersion)
           > 0;
}

bool DownloadModuleInf(QObject *AOwner, TModuleInf &AModuleInf)
{
    const QString ordner = OnlineOrdner();
    if (ordner.isEmpty() || !QDir().mkpath(ordner))
        return true;
    const QString einstieg = ordner + QLatin1String(kOnlineEinstiegDatei);
    // GlobalDownload answers true on failure or cancel, and this function passes that meaning on.
    if (GlobalDownload(AOwner, OnlineAdressen().Programmserver + QLatin1String(kOnlineEinstiegPfad),
                       einstieg))
        return true;
    const std::shared_ptr<IIni> e = OnlineDateiLesen(einstieg);
    // False although nothing was read: the entry file did arrive, the user has seen the message,
    // and AModuleInf keeps its data.
    if (online_ml::zuAltGemeldet(*e))
        return false;
    const QString liste = ordner + QLatin1String(kOnlineModullisteDatei);
    // A failed transfer leaves the list of an earlier retrieval, which is read instead.
    GlobalDownload(AOwner, QStringLiteral("http://") + online_ml::lesen(*e, "redirect", "path"),
                   liste);
    const std::shared_ptr<IIni> l = OnlineDateiLesen(liste);
    // If no list was ever stored, the data is empty, passes the test and empties AModuleInf, whose
    // VersionOk then gives false.
    if (!online_ml::zuAltGemeldet(*l))
        AModuleInf.Init(l);
    return false;
}
