#pragma once
// A small settings file of our own in place of the system registry: keys
// are paths like "Software/Korvane/Tavro" ("\" is accepted too), compared
// ignoring case; each key holds named string and integer values. The
// per-user file lives in the XDG config folder. Every call reads the file
// afresh and every change is written to a temporary file and renamed over
// the old one, so several processes may use it one after another.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace platform {

class SettingsStore {
public:
    explicit SettingsStore(QString filePath);

    // The store of the user: $XDG_CONFIG_HOME (or ~/.config) +
    // "/Korvane/registry.json".
    static SettingsStore user();
    static QString userFilePath();

    const QString &filePath() const { return path; }

    bool keyExists(const QString &key) const;
    bool valueExists(const QString &key, const QString &name) const;

    // A value of the other type reads as absent.
    std::optional<QString> readString(const QString &key, const QString &name) const;
    QString readString(const QString &key, const QString &name, const QString &def) const;
    std::optional<int64_t> readInt(const QString &key, const QString &name) const;
    int64_t readInt(const QString &key, const QString &name, int64_t def) const;

    // Create the key with its parents when missing. False when the file
    // cannot be written.
    bool createKey(const QString &key);
    bool writeString(const QString &key, const QString &name, const QString &value);
    bool writeInt(const QString &key, const QString &name, int64_t value);

    // True when something was removed and the file written.
    bool deleteValue(const QString &key, const QString &name);
    // Removes the key with all its values and subkeys.
    bool deleteKey(const QString &key);

    QStringList valueNames(const QString &key) const;
    QStringList subKeys(const QString &key) const;

    // Why the last change that returned false failed: the file and the
    // system's reason; empty when it failed for no reason of the file
    // (nothing to change, an empty key).
    const QString &lastWriteError() const { return writeError; }

private:
    QString path;
    QString writeError;
};

} // namespace platform
