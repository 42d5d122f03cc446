#pragma once
// Text-to-integer hash tables with short keys: every key is cut to 60
// characters first. Both tables hash the upper-cased key, so keys that are
// equal in either table meet in the same slot.

#include <QString>
#include <cstdint>
#include <vector>

// The hash of a key: the key in the ANSI code page (upper-cased for the
// NoCase form); byte i rotated left by i mod 32 and combined by exclusive or.
uint32_t HashAnsiStr(const QString &key);
uint32_t HashAnsiStrNoCase(const QString &key);

class TStrIntHashTable {
public:
    static constexpr int kMaxKeyLength = 60;

    explicit TStrIntHashTable(int AHashSize);
    virtual ~TStrIntHashTable() = default;

    bool NodeExists(const QString &key, int32_t &value) const;
    // False (and nothing changes) when the key is already there.
    bool NodeAdd(const QString &key, int32_t value);
    bool NodeDelete(const QString &key);
    // False when the key is absent.
    bool NodeUpdate(const QString &key, int32_t value);
    // The key stored for a value.
    bool NodeFind(int32_t value, QString &key) const;
    // -1 when the key is absent.
    int32_t nhtGetNode(const QString &key) const;
    void nhtSetNode(const QString &key, int32_t value);

    int32_t Items(const QString &key) const { return nhtGetNode(key); }
    void SetItems(const QString &key, int32_t value) { nhtSetNode(key, value); }
    qsizetype Count() const { return FCount; }

protected:
    virtual bool keysEqual(const QString &a, const QString &b) const;

private:
    struct Node {
        QString key;
        int32_t value;
    };
    std::vector<Node> &slot(const QString &key);
    const std::vector<Node> &slot(const QString &key) const;
    const Node *find(const QString &key) const;

    std::vector<std::vector<Node>> FSlots;
    qsizetype FCount = 0;
};

// The same table with case-sensitive keys.
class TStrCSIntHashTable : public TStrIntHashTable {
public:
    using TStrIntHashTable::TStrIntHashTable;

protected:
    bool keysEqual(const QString &a, const QString &b) const override;
};
