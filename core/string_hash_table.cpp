/*
 * Stores integers under short text keys in a fixed number of slots, each a vector of nodes. The
 * public methods that take a key cut it first and pass the cut key to find and slot, which do no
 * cutting of their own. The upper-cased hash picks the slot and the virtual keysEqual picks the
 * node in it, so two keys that keysEqual calls equal must have the same upper-cased form.
 */
#include "core/string_hash_table.h"

#include "core/code_pages.h"

#include <algorithm>
#include <bit>

namespace {

QString cutKey(const QString &key) { return key.left(TStrIntHashTable::kMaxKeyLength); }

// Character by character, so that the length never changes (no "SS" for "ß").
QString upperKey(const QString &key)
{
    QString out = key;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

// The rotation makes byte order count: "AB" gives 0x41 ^ 0x84 = 0xC5, "BA" gives 0x42 ^ 0x82 =
// 0xC0.
uint32_t hashBytes(const QByteArray &bytes)
{
    uint32_t acc = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        acc ^= std::rotl(uint32_t(uint8_t(bytes[i])), int(i % 32));
    return acc;
}

} // namespace

uint32_t HashAnsiStr(const QString &key) { return hashBytes(unicodeToAnsi(key)); }
uint32_t HashAnsiStrNoCase(const QString &key) { return hashBytes(unicodeToAnsi(upperKey(key))); }

// At least one slot, because slot() takes the hash modulo the slot count. The count stays fixed
// afterwards, so nodes never have to move.
TStrIntHashTable::TStrIntHashTable(int AHashSize) : FSlots(size_t(std::max(1, AHashSize))) {}

bool TStrIntHashTable::keysEqual(const QString &a, const QString &b) const
{
    return upperKey(a) == upperKey(b);
}

bool TStrCSIntHashTable::keysEqual(const QString &a, const QString &b) const { return a == b; }

std::vector<TStrIntHashTable::Node> &TStrIntHashTable::slot(const QString &key)
{
    return FSlots[HashAnsiStrNoCase(key) % FSlots.size()];
}

const std::vector<TStrIntHashTable::Node> &TStrIntHashTable::slot(const QString &key) const
{
    return FSlots[HashAnsiStrNoCase(key) % FSlots.size()];
}

const TStrIntHashTable::Node *TStrIntHashTable::find(const QString &key) const
{
    for (const Node &n : slot(key))
        if (keysEqual(n.key, key))
            return &n;
    return nullptr;
}

bool TStrIntHashTable::NodeExists(const QString &key, int32_t &value) const
{
    const Node *n = find(cutKey(key));
    if (!n)
        return false;
    value = n->value;
    return true;
}

bool TStrIntHashTable::NodeAdd(const QString &key, int32_t value)
{
    const QString k = cutKey(key);
    if (find(k))
        return false;
    slot(k).push_back({k, value});
    ++FCount;
    return true;
}

bool TStrIntHashTable::NodeDelete(const QString &key)
{
    const QString k = cutKey(key);
    auto &nodes = slot(k);
    const auto it = std::find_if(nodes.begin(), nodes.end(),
                                 [&](const Node &n) { return keysEqual(n.key, k); });
    if (it == nodes.end())
        return false;
    nodes.erase(it);
    --FCount;
    return true;
}

bool TStrIntHashTable::NodeUpdate(const QString &key, int32_t value)
{
    // Only the value is written through this pointer; changing the key here would leave the node
    // in the wrong slot.
    Node *n = const_cast<Node *>(find(cutKey(key)));
    if (!n)
        return false;
    n->value = value;
    return true;
}

// Values have no index, so the slots are searched in turn. If several keys hold the value, the
// first in slot order is returned, whatever the order of adding.
bool TStrIntHashTable::NodeFind(int32_t value, QString &key) const
{
    for (const auto &nodes : FSlots)
        for (const Node &n : nodes)
            if (n.value == value) {
                key = n.key;
                return true;
            }
    return false;
}

int32_t TStrIntHashTable::nhtGetNode(const QString &key) const
{
    // A stored -1 looks like an absent key here; NodeExists tells the two apart.
    const Node *n = find(cutKey(key));
    return n ? n->value : -1;
}

void TStrIntHashTable::nhtSetNode(const QString &key, int32_t value)
{
    if (!NodeUpdate(key, value))
        NodeAdd(key, value);
}
