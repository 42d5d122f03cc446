/*
 * Looks for a newer program version in the module list, downloads it with the user's consent,
 * checks its signature, and registers it to be started when the program ends. The settings choose
 * the series, which decides the version, the address and the file name. Every step that fails
 * writes its reason to the protocol and ends the run, so the start is registered only after the
 * signature has been accepted.
 */
#include "modules/online_program_update.h"

#include "modules/download_file.h"
#include "modules/online_addresses.h"
#include "modules/protocol.h"

#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace online_pu {

void add(const QString &S)
{
    // The update also runs without a protocol; its lines are then dropped.
    if (GlobalProtokoll)
        GlobalProtokoll->Add(S);
}

void replace(const QString &S)
{
    if (GlobalProtokoll)
        GlobalProtokoll->Replace(S);
}

void fehlgeschlagen(const QString &Url)
{
    add(QStringLiteral("Das Laden des Programm-Updates ist fehlgeschlagen."));
    add(QStringLiteral("url:") + Url);
    add(ForumZeile());
}

// These deleters let the unique_ptr objects release the OpenSSL data on each early return of the
// signature check.
struct PkeyFrei {
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
};
struct MdCtxFrei {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};

QByteArray dateiInhalt(const QString &Datei)
{
    QFile f(Datei);
    // A file that cannot be opened gives empty bytes, which SignaturGueltig rejects as a
    // signature.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace online_pu

TBeta BetaAusEinstellung()
{
    // Missing settings count as 0, and like any value outside 1 to 3 they select the main series.
    switch (GlobalState.FKfg ? GlobalState.FKfg->GetInt(kiBetaLoadBetaUpdate) : 0) {
    case 1:
        return TBeta::Next;
    case 2:
        return TBeta::Beta;
    case 3:
        return TBeta::Dev;
    default:
        return TBeta::Main;
    }
}

bool IstNeuereVersion(const QString &AVersion)
{
    // With this switch set every version counts as newer, even an equal, older or empty one.
    if (GlobalState.FKfg && GlobalState.FKfg->GetBool(kbBetaIgnoreOlder))
        return true;
    return QString::compare(AVersion, GlobalState.ExeVersion) > 0;
}

bool SignaturGueltig(const QString &Datei, const QByteArray &Signatur,
                     const QString &SchluesselBase64)
{
    if (Signatur.isEmpty())
        return false;
    const QByteArray der = QByteArray::fromBase64(SchluesselBase64.toLatin1());
    // d2i_PUBKEY moves the pointer it is given past the data it has read, so it gets a variable of
    // its own. A text that is no valid key yields null and the check fails.
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    std::unique_ptr<EVP_PKEY, online_pu::PkeyFrei> key(d2i_PUBKEY(nullptr, &p, long(der.size())));
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, online_pu::MdCtxFrei> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    QFile f(Datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The file is read in blocks: an update is far too large to hold at once.
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        // A negative count is a read error and must not pass for the end of the file, or the
        // signature would be tested against only part of it.
        const qint64 n = f.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (EVP_DigestVerifyUpdate(ctx.get(), block.constData(), size_t(n)) != 1)
            return false;
    }
    // OpenSSL gives 1 for a match, 0 for a mismatch and may give negative values for other errors,
    // so only the comparison with 1 is correct; a plain truth test would accept errors.
    return EVP_DigestVerifyFinal(ctx.get(),
                                 reinterpret_cast<const unsigned char *>(Signatur.constData()),
                                 size_t(Signatur.size()))
           == 1;
}

void CheckProgramUpdate(QObject *AOwner, const TModuleInf &AModuleInf, bool &Registriert)
{
    // Set first, so that every early return below reports that nothing was registered.
    Registriert = false;
    online_pu::add(QStringLiteral("Suche Updates für das Programm."));
    const TBeta beta = BetaAusEinstellung();
    const QString version = AModuleInf.ProgramVersion(beta);
    if (!IstNeuereVersion(version)) {
        online_pu::replace(
            QStringLiteral("Suche Updates für das Programm ... kein neueres Update verfügbar."));
        return;
    }
    online_pu::replace(QStringLiteral("Suche Updates für das Programm ... Update verfügbar."));
    if (!FrageProgrammUpdate(AOwner, version, GlobalState.ExeVersionKurz())) {
        online_pu::replace(
            QStringLiteral("Suche Updates für das Programm ... Update wird nicht geladen."));
        return;
    }
    const QString url = AModuleInf.ProgramUrl(beta);
    const QString name = AModuleInf.ProgramName(beta);
    const QString ordner = OnlineOrdner();
    // The name is cut from an address in the downloaded list and becomes part of a local path, so
    // it is tested before the two are joined.
    if (ordner.isEmpty() || !IstSichererDateiname(name)) {
        online_pu::fehlgeschlagen(url);
        return;
    }
    const QString ziel = ordner + name;
    online_pu::add(QStringLiteral("Lade Programm-Update."));
    if (GlobalDownload(AOwner, url, ziel)) {
        online_pu::fehlgeschlagen(url);
        return;
    }
    const QFileInfo info(ziel);
    // A missing file gets -1, so the one comparison below covers both an absent and a too small
    // download.
    const int64_t groesse = info.isFile() ? info.size() : -1;
    if (groesse < kProgrammUpdateMindestgroesse) {
        online_pu::add(
            QStringLiteral("Das Laden des Programm-Updates ist fehlgeschlagen. Die geladene Datei "
                           "ist zu klein oder existiert. Sie können versuchen das Updates selber "
                           "zu laden."));
        online_pu::add(QStringLiteral("url:") + url);
        online_pu::add(ForumZeile());
        return;
    }
    const QString signatur = ziel + QStringLiteral(".sig");
    // The order matters: the signature file is read only after its download succeeded, so one left
    // by an earlier run is not used in its place.
    if (GlobalDownload(AOwner, url + QStringLiteral(".sig"), signatur)
        || !SignaturGueltig(ziel, online_pu::dateiInhalt(signatur),
                            OnlineAdressen().UpdateSchluessel)) {
        online_pu::fehlgeschlagen(url);
        return;
    }
    // The right to execute is added to the existing permissions, and only now that the signature
    // matched; without it the file could not be started.
    QFile::setPermissions(ziel, QFile::permissions(ziel) | QFileDevice::ExeOwner);
    const QString exe = GlobalState.folder(vt1Exe);
    // These two fields only store the command for the end of the program; nothing is started here.
    // The quotes keep a program path with blanks together as one argument after "/call".
    GlobalState.AppNachPrgEnde = ziel;
    GlobalState.ParNachPrgEnde = QStringLiteral("/call \"") + exe + u'"';
    online_pu::add(
        QStringLiteral("Das Programm-Update wurde geladen. Sobald Sie das Programm beenden wird "
                       "dieses gestartet. Wir empfehlen Ihnen nach dem Start mit der neuen "
                       "Version nochmals die Funktion \"Online\" zu benutzen."));
    online_pu::add(QStringLiteral("Bei Probleme können Sie Hilfe erhalten über das Forum ")
                   + OnlineAdressen().Forum);
    Registriert = true;
}
