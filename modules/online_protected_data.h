#pragma once
// Bytes protected for the current user on this machine, in place of the
// data-protection service of the original platform: AES-256-GCM under a key
// derived (HKDF-SHA256) from a random 32-byte key file of the user ("Tavro/
// login.key" in the user's configuration folder, mode 0600) and the machine
// id. Only the same user on the same machine can turn the bytes back.
// The machine scope derives its key from the machine id alone.
//
// Protected form: 12 bytes nonce, the cipher text, 16 bytes tag.

#include <QByteArray>

#include <cstdint>

enum class TDataProtectionScope : uint8_t { CurrentUser, LocalMachine };

// Empty data raises std::invalid_argument("AUserData"); a missing key or
// machine id raises std::runtime_error.
QByteArray Protect(const QByteArray &AUserData, const QByteArray &AOptionalEntropy,
                   TDataProtectionScope AScope);
QByteArray Protect(const QByteArray &AUserData, TDataProtectionScope AScope);

// Empty data raises std::invalid_argument("AEncryptedDataData"); data of
// another key, changed or cut bytes raise std::runtime_error.
QByteArray Unprotect(const QByteArray &AEncryptedData, const QByteArray &AOptionalEntropy,
                     TDataProtectionScope AScope);
QByteArray Unprotect(const QByteArray &AEncryptedData, TDataProtectionScope AScope);

// The user's key file.
QString ProtectionKeyFile();
