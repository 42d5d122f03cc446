/*
 * Finds texts by number in a sorted list of lines. SetLines sorts by the nine-digit prefix, and
 * Strings relies on that order for its binary search.
 */
#include "core/int_str.h"

#include "core/text_codec.h"

#include <algorithm>

namespace {

constexpr qsizetype kDigits = 9;

// Only the number part takes part in sorting and search.
int compareKey(QStringView a, QStringView b)
{
    return a.first(std::min(a.size(), kDigits))
        .compare(b.first(std::min(b.size(), kDigits)), Qt::CaseSensitive);
}

} // namespace

QString TIntStr::Strings(int32_t n) const
{
    if (n < 0 || n > 999999999)
        return {};
    // 42 becomes "000000042"; the leading zeros make text order equal numeric order.
    const QString key = QStringLiteral("%1").arg(n, int(kDigits), 10, QLatin1Char('0'));
    const auto it = std::lower_bound(
        FIntStrInternal.begin(), FIntStrInternal.end(), key,
        [](const QString &line, const QString &k) { return compareKey(line, k) < 0; });
    if (it == FIntStrInternal.end() || compareKey(*it, key) != 0)
        return {};
    return it->mid(kDigits);
}

QString TIntStr::Text() const { return joinLines(FIntStrInternal); }

void TIntStr::SetText(const QString &text) { SetLines(splitLines(text)); }

void TIntStr::SetLines(QStringList lines)
{
    FIntStrInternal = std::move(lines);
    // Stable, so among lines with the same number the first one given stays first, and lower_bound
    // finds that one.
    std::stable_sort(FIntStrInternal.begin(), FIntStrInternal.end(),
                     [](const QString &a, const QString &b) { return compareKey(a, b) < 0; });
}
