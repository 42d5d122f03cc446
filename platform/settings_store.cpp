/*
 * Keeps a registry-like tree of settings as one flat JSON table: each key's full path is an entry
 * of its own, and parent and child are told apart only by the spelling of that path. Readers load
 * the whole file and look names up ignoring case. Changes go through modify(), which takes a lock,
 * loads the file again, lets a lambda edit the table and replaces the file if the lambda reports a
 * change. Look-ups made before that only spare the lock; the lambda decides on the locked state.
 */
#include "platform/settings_store.h"

#include "platform/safe_file.h"
#include "platform/special_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <cerrno>

namespace platform {

namespace {

// The file: {"keys": {"Software/Korvane/Tavro": {"Name": {"type": "string",
// "value": "..."}, ...}, ...}}. Integers are kept as decimal text so that
// 64-bit values survive the JSON number type.
const QString kKeys = QStringLiteral("keys");
const QString kType = QStringLiteral("type");
const QString kValue = QStringLiteral("value");
const QString kString = QStringLiteral("string");
const QString kInt = QStringLiteral("int");

// Skipping empty parts drops leading, trailing and doubled separators: "\Software\\Korvane/"
// becomes "Software/Korvane". Separators alone give an empty key, which stands for the root in
// subKeys() and is refused by the writers.
QString normalizeKey(const QString &key)
{
    QString k = key;
    k.replace(u'\\', u'/');
    return k.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

// `corrupt` is set only when the file was opened but did not parse as a JSON object; a missing
// file gives an empty table without it, so the first write simply creates the file.
struct Loaded {
    QJsonObject keys;
    bool corrupt = false;
};

Loaded load(const QString &path)
{
    Loaded l;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return l;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        l.corrupt = true;
        return l;
    }
    l.keys = doc.object().value(kKeys).toObject();
    return l;
}

// The stored spelling of a key or value name equal to `name` ignoring case.
QString findName(const QJsonObject &obj, const QString &name)
{
    if (obj.contains(name))
        return name;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return {};
}

std::optional<QJsonObject> valueOf(const QJsonObject &keys, const QString &key, const QString &name)
{
    const QString k = findName(keys, normalizeKey(key));
    if (k.isNull())
        return std::nullopt;
    const QJsonObject values = keys.value(k).toObject();
    const QString n = findName(values, name);
    if (n.isNull())
        return std::nullopt;
    return values.value(n).toObject();
}

// The character after the parent must be "/", so a mere common prefix does not count: for
// "Software/Korvane" (16 characters) "Software/Korvane/Tavro" has "/" at index 16 and is below,
// "Software/Korvane2" has "2" there and is not. The size test comes first to keep that index in
// range.
bool isBelow(const QString &candidate, const QString &parent)
{
    if (parent.isEmpty())
        return true;
    return candidate.size() > parent.size() && candidate.at(parent.size()) == u'/'
           && candidate.left(parent.size()).compare(parent, Qt::CaseInsensitive) == 0;
}

// Runs `change` on the key table under a lock file and writes the result by
// replacing the file; `change` returns false when nothing changed. A
// failure leaves the file and the reason in `*error`.
template<typename Change> bool modify(const QString &path, QString *error, Change change)
{
    error->clear();
    const QFileInfo fi(path);
    if (const int err = makeFolders(fi.absolutePath())) {
        *error = fileErrorText(fi.absolutePath(), err);
        return false;
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) {
        // The lock says only that it failed; a write beside it tells why.
        const int err = lock.error() == QLockFile::LockFailedError
                            ? EBUSY
                            : probeWritable(fi.absolutePath());
        *error = fileErrorText(path, err != 0 ? err : EACCES);
        return false;
    }
    // Loaded only once the lock is held: a table read earlier could lack what another process has
    // just written, and writing it back would undo that change. A corrupt file starts as an empty
    // table, so a deletion finds nothing, returns below and leaves the file where it is.
    Loaded l = load(path);
    if (!change(l.keys))
        return false;
    if (l.corrupt) {
        // Keep what cannot be read instead of writing over it.
        const QString bad = path + QStringLiteral(".bad");
        // QFile::rename() does not overwrite, so an earlier .bad has to go first; only the latest
        // unreadable file is kept.
        QFile::remove(bad);
        QFile::rename(path, bad);
    }
    QJsonObject root;
    root.insert(kKeys, l.keys);
    const QByteArray data = QJsonDocument(root).toJson(QJsonDocument::Indented);
    ReplaceFileOptions options;
    // Asks for owner-only rights on each write, even when the old file was open to others.
    options.mode = 0600;
    if (const int err = replaceFileContent(path, data, options)) {
        *error = fileErrorText(path, err);
        return false;
    }
    return true;
}

// For "Software/Korvane/Tavro" this tests "Software", "Software/Korvane" and the full path, adding
// an empty object for each one missing; subKeys() relies on these parent entries. `normKey` must
// not be empty: splitting an empty string yields one empty part, which would be stored as a key.
bool ensureKey(QJsonObject &keys, const QString &normKey)
{
    bool changed = false;
    const QStringList parts = normKey.split(u'/');
    QString prefix;
    for (const QString &part : parts) {
        prefix = prefix.isEmpty() ? part : prefix + u'/' + part;
        if (findName(keys, prefix).isNull()) {
            keys.insert(prefix, QJsonObject());
            changed = true;
        }
    }
    return changed;
}

bool writeValue(const QString &path, QString *error, const QString &key, const QString &name,
                const QString &type, const QString &value)
{
    const QString nk = normalizeKey(key);
    error->clear();
    if (nk.isEmpty())
        return false;
    return modify(path, error, [&](QJsonObject &keys) {
        ensureKey(keys, nk);
        // ensureKey() has made sure of a match, perhaps stored in another case; using the stored
        // spelling keeps one entry per key.
        const QString k = findName(keys, nk);
        QJsonObject values = keys.value(k).toObject();
        QString n = findName(values, name);
        if (n.isNull())
            n = name;
        QJsonObject v;
        v.insert(kType, type);
        v.insert(kValue, value);
        if (values.value(n).toObject() == v)
            return false;
        values.insert(n, v);
        keys.insert(k, values);
        return true;
    });
}

} // namespace

SettingsStore::SettingsStore(QString filePath) : path(std::move(filePath)) {}

QString SettingsStore::userFilePath()
{
    return specialFolder(SpecialFolder::Config) + QStringLiteral("/Korvane/registry.json");
}

SettingsStore SettingsStore::user() { return SettingsStore(userFilePath()); }

bool SettingsStore::keyExists(const QString &key) const
{
    const QString nk = normalizeKey(key);
    return !nk.isEmpty() && !findName(load(path).keys, nk).isNull();
}

bool SettingsStore::valueExists(const QString &key, const QString &name) const
{
    return valueOf(load(path).keys, key, name).has_value();
}

std::optional<QString> SettingsStore::readString(const QString &key, const QString &name) const
{
    const auto v = valueOf(load(path).keys, key, name);
    if (!v || v->value(kType).toString() != kString)
        return std::nullopt;
    return v->value(kValue).toString();
}

QString SettingsStore::readString(const QString &key, const QString &name, const QString &def) const
{
    return readString(key, name).value_or(def);
}

std::optional<int64_t> SettingsStore::readInt(const QString &key, const QString &name) const
{
    const auto v = valueOf(load(path).keys, key, name);
    if (!v || v->value(kType).toString() != kInt)
        return std::nullopt;
    bool ok = false;
    // Text that is not a decimal number or lies outside 64 bits counts as absent, so the overload
    // with a default returns `def`.
    const qlonglong n = v->value(kValue).toString().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

int64_t SettingsStore::readInt(const QString &key, const QString &name, int64_t def) const
{
    return readInt(key, name).value_or(def);
}

bool SettingsStore::createKey(const QString &key)
{
    const QString nk = normalizeKey(key);
    if (nk.isEmpty())
        return false;
    if (keyExists(nk))
        return true;
    return modify(path, &writeError, [&](QJsonObject &keys) { return ensureKey(keys, nk); });
}

bool SettingsStore::writeString(const QString &key, const QString &name, const QString &value)
{
    // A stored integer with the same digits reads as absent here, so it is replaced by a string.
    if (readString(key, name) == value)
        return true;
    return writeValue(path, &writeError, key, name, kString, value);
}

bool SettingsStore::writeInt(const QString &key, const QString &name, int64_t value)
{
    if (readInt(key, name) == value)
        return true;
    return writeValue(path, &writeError, key, name, kInt, QString::number(value));
}

bool SettingsStore::deleteValue(const QString &key, const QString &name)
{
    if (!valueExists(key, name))
        return false;
    // Looked up again under the lock, since another process may have removed the value meanwhile.
    // The key itself stays, even when this was its last value.
    return modify(path, &writeError, [&](QJsonObject &keys) {
        const QString k = findName(keys, normalizeKey(key));
        if (k.isNull())
            return false;
        QJsonObject values = keys.value(k).toObject();
        const QString n = findName(values, name);
        if (n.isNull())
            return false;
        values.remove(n);
        keys.insert(k, values);
        return true;
    });
}

bool SettingsStore::deleteKey(const QString &key)
{
    const QString nk = normalizeKey(key);
    if (nk.isEmpty() || !keyExists(nk))
        return false;
    return modify(path, &writeError, [&](QJsonObject &keys) {
        bool changed = false;
        // Walks a copy of the names because the loop removes entries from `keys`.
        const QStringList names = keys.keys();
        for (const QString &k : names) {
            if (k.compare(nk, Qt::CaseInsensitive) == 0 || isBelow(k, nk)) {
                keys.remove(k);
                changed = true;
            }
        }
        return changed;
    });
}

QStringList SettingsStore::valueNames(const QString &key) const
{
    const QJsonObject keys = load(path).keys;
    const QString k = findName(keys, normalizeKey(key));
    if (k.isNull())
        return {};
    return keys.value(k).toObject().keys();
}

QStringList SettingsStore::subKeys(const QString &key) const
{
    const QString nk = normalizeKey(key);
    const QJsonObject keys = load(path).keys;
    QStringList out;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (!isBelow(it.key(), nk))
            continue;
        // Only direct children pass: below "Software" (8 characters, cut at 9) "Software/Korvane"
        // leaves "Korvane", while "Software/Korvane/Tavro" leaves "Korvane/Tavro" and is dropped.
        // For the root nothing is cut.
        const QString rest = it.key().mid(nk.isEmpty() ? 0 : nk.size() + 1);
        if (!rest.contains(u'/'))
            out.append(rest);
    }
    return out;
}

} // namespace platform
