/*
 * Turns bytes into a sealed block and back with AES-256-GCM. Both directions derive the key anew
 * on each call: the key file's bytes (user scope only) and the machine id go through HKDF together
 * with the scope's name. Only Protect may create a missing key file; Unprotect just reads it,
 * since a new key could not open old data. Both feed in the same additional data, so the caller's
 * entropy must match as well. A failure is thrown as an exception and no partial result is
 * returned.
 */
#include "modules/online_protected_data.h"

#include "platform/special_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace online_pd {

// Both the exact size of the key file and the length of the derived key; AES-256 needs 32 bytes.
constexpr int kSchluesselLaenge = 32;
constexpr int kNonceLaenge = 12;
constexpr int kTagLaenge = 16;
// Used as the HKDF salt and as the start of the authenticated data, so changing it makes every
// block protected earlier unreadable.
constexpr char kZusatz[] = "Tavro ProtectedData 1";

[[noreturn]] void fehler(const char *Text) { throw std::runtime_error(Text); }

// The first file that opens and is not blank wins. The id is trimmed so that a line break at its
// end does not change the key.
QByteArray maschinenKennung()
{
    for (const char *p : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(p));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray id = f.readAll().trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    fehler("Keine Kennung des Rechners");
}

// The key file's bytes, only from a regular file of the user that nobody
// else may read.
bool schluesselLesen(const QByteArray &Pfad, QByteArray &Schluessel)
{
    // O_NOFOLLOW refuses a symbolic link as the key file. The checks below run on the open
    // descriptor, not on the path, so they apply to the very file that is read.
    const int fd = ::open(Pfad.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The mask 077 covers the rights of group and others: mode 0600 gives 0 and passes, 0640 gives
    // 040 and is refused.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()
              && (st.st_mode & 077) == 0 && st.st_size == kSchluesselLaenge;
    if (ok) {
        Schluessel.resize(kSchluesselLaenge);
        // A short read counts as a failure; the caller may use the bytes only when the result is
        // true.
        ok = ::read(fd, Schluessel.data(), kSchluesselLaenge) == kSchluesselLaenge;
    }
    ::close(fd);
    return ok;
}

// A new key is written completely under a name of its own and then linked
// to the key file's name, so a reader never sees half a key and of two
// programs that start at once one key wins.
void schluesselAnlegen(const QString &Datei)
{
    const QString ordner = QFileInfo(Datei).absolutePath();
    if (!QDir().mkpath(ordner))
        fehler("Der Ordner des Schlüssels kann nicht angelegt werden");
    unsigned char neu[kSchluesselLaenge];
    if (RAND_bytes(neu, sizeof neu) != 1)
        fehler("Kein Zufall für den Schlüssel");
    // The temporary file lies in the same folder because a hard link cannot cross file systems.
    // mkstemp replaces the X characters in place, so the array holds the real name afterwards.
    QByteArray temp = QFile::encodeName(ordner + QStringLiteral("/.login.key.XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        fehler("Der Schlüssel kann nicht geschrieben werden");
    // The content is synced before the link below gives it its final name.
    const bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, neu, sizeof neu) == ssize_t(sizeof neu)
                    && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike a rename, link fails when the name exists and so never replaces a key. Its result is
    // ignored because the caller reads the file again; the temporary name goes in either case.
    if (ok)
        (void)::link(temp.constData(), QFile::encodeName(Datei).constData());
    ::unlink(temp.constData());
}

// The input for the derivation is the 32 file bytes followed by the machine id, or the id alone
// for the machine scope. A changed machine id therefore gives another key in both scopes.
QByteArray schluessel(TDataProtectionScope Scope, bool Anlegen)
{
    QByteArray ikm;
    if (Scope == TDataProtectionScope::CurrentUser) {
        const QString datei = ProtectionKeyFile();
        if (datei.isEmpty())
            fehler("Kein Konfigurationsordner");
        const QByteArray pfad = QFile::encodeName(datei);
        if (!schluesselLesen(pfad, ikm)) {
            // A file that exists but was refused, for its mode, owner or size, is not replaced: a
            // new key would make all data under the old one unreadable.
            if (!Anlegen || QFile::exists(datei))
                fehler("Kein gültiger Schlüssel");
            // The key is read back from the file, since another program may have linked its own
            // first.
            schluesselAnlegen(datei);
            if (!schluesselLesen(pfad, ikm))
                fehler("Kein gültiger Schlüssel");
        }
    }
    ikm += maschinenKennung();
    const QByteArray info = Scope == TDataProtectionScope::CurrentUser ? QByteArray("user")
                                                                       : QByteArray("machine");
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), EVP_PKEY_CTX_free);
    QByteArray key(kSchluesselLaenge, '\0');
    size_t laenge = size_t(key.size());
    const auto u = [](const QByteArray &b) {
        return reinterpret_cast<const unsigned char *>(b.constData());
    };
    const QByteArray salz(kZusatz);
    // The init call must come before the parameters and the derivation last; the chain stops at
    // the first failure. OpenSSL reports errors as 0 or negative values, hence the comparison with
    // 1.
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1
        || EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) != 1
        || EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), u(salz), int(salz.size())) != 1
        || EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), u(ikm), int(ikm.size())) != 1
        || EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), u(info), int(info.size())) != 1
        || EVP_PKEY_derive(ctx.get(), reinterpret_cast<unsigned char *>(key.data()), &laenge) != 1)
        fehler("Der Schlüssel kann nicht abgeleitet werden");
    // Overwrites the key material before its buffer is released.
    ikm.fill('\0');
    return key;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray zusatzDaten(const QByteArray &Entropy) { return QByteArray(kZusatz) + Entropy; }

} // namespace online_pd

// An empty result means there is no configuration folder; the key derivation turns that into an
// error.
QString ProtectionKeyFile()
{
    const QString c = platform::specialFolder(platform::SpecialFolder::Config);
    return c.isEmpty() ? QString() : c + QStringLiteral("/Tavro/login.key");
}

QByteArray Protect(const QByteArray &AUserData, const QByteArray &AOptionalEntropy,
                   TDataProtectionScope AScope)
{
    if (AUserData.isEmpty())
        throw std::invalid_argument("AUserData");
    QByteArray key = online_pd::schluessel(AScope, true);
    // Five bytes of data give 12 + 5 + 16 = 33: nonce at 0, cipher text at 12, tag at 17.
    QByteArray out(online_pd::kNonceLaenge + AUserData.size() + online_pd::kTagLaenge, '\0');
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    // GCM must not see the same nonce twice under one key, so each call draws a new one, straight
    // into the output where Unprotect finds it.
    if (RAND_bytes(o, online_pd::kNonceLaenge) != 1)
        online_pd::fehler("Kein Zufall");
    online_pd::CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const QByteArray aad = online_pd::zusatzDaten(AOptionalEntropy);
    int n = 0;
    int m = 0;
    // The update without an output buffer takes the additional data, which is authenticated but
    // not stored. The tag can be fetched only after the final step.
    const bool ok = ctx
                    && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                          reinterpret_cast<const unsigned char *>(key.constData()),
                                          o)
                           == 1
                    && EVP_EncryptUpdate(ctx.get(), nullptr, &n,
                                         reinterpret_cast<const unsigned char *>(aad.constData()),
                                         int(aad.size()))
                           == 1
                    && EVP_EncryptUpdate(
                           ctx.get(), o + online_pd::kNonceLaenge, &n,
                           reinterpret_cast<const unsigned char *>(AUserData.constData()),
                           int(AUserData.size()))
                           == 1
                    && EVP_EncryptFinal_ex(ctx.get(), o + online_pd::kNonceLaenge + n, &m) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, online_pd::kTagLaenge,
                                           o + online_pd::kNonceLaenge + AUserData.size())
                           == 1;
    key.fill('\0');
    if (!ok)
        online_pd::fehler("Die Daten können nicht geschützt werden");
    return out;
}

QByteArray Protect(const QByteArray &AUserData, TDataProtectionScope AScope)
{
    return Protect(AUserData, QByteArray(), AScope);
}

QByteArray Unprotect(const QByteArray &AEncryptedData, const QByteArray &AOptionalEntropy,
                     TDataProtectionScope AScope)
{
    if (AEncryptedData.isEmpty())
        throw std::invalid_argument("AEncryptedDataData");
    // At least 28 bytes are needed for nonce and tag. The length computed below can therefore not
    // become negative.
    if (AEncryptedData.size() < online_pd::kNonceLaenge + online_pd::kTagLaenge)
        online_pd::fehler("Die geschützten Daten sind unvollständig");
    QByteArray key = online_pd::schluessel(AScope, false);
    const auto *e = reinterpret_cast<const unsigned char *>(AEncryptedData.constData());
    const int laenge = int(AEncryptedData.size()) - online_pd::kNonceLaenge - online_pd::kTagLaenge;
    QByteArray out(laenge, '\0');
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    QByteArray tag = AEncryptedData.right(online_pd::kTagLaenge);
    online_pd::CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const QByteArray aad = online_pd::zusatzDaten(AOptionalEntropy);
    int n = 0;
    int m = 0;
    // The tag must be set before the final step, which compares it. Until then the bytes in the
    // output are unverified.
    const bool ok = ctx
                    && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                          reinterpret_cast<const unsigned char *>(key.constData()),
                                          e)
                           == 1
                    && EVP_DecryptUpdate(ctx.get(), nullptr, &n,
                                         reinterpret_cast<const unsigned char *>(aad.constData()),
                                         int(aad.size()))
                           == 1
                    && EVP_DecryptUpdate(ctx.get(), o, &n, e + online_pd::kNonceLaenge, laenge) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, online_pd::kTagLaenge,
                                           tag.data())
                           == 1
                    && EVP_DecryptFinal_ex(ctx.get(), o + n, &m) == 1;
    key.fill('\0');
    if (!ok) {
        // Wipes the unverified plain text before the exception leaves the function.
        out.fill('\0');
        online_pd::fehler("Die Daten gehören einem anderen Schlüssel oder sind verändert");
    }
    return out;
}

QByteArray Unprotect(const QByteArray &AEncryptedData, TDataProtectionScope AScope)
{
    return Unprotect(AEncryptedData, QByteArray(), AScope);
}
