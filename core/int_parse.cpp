/*
 * Turns decimal or hexadecimal text into a 32-bit integer with one template, which serves UTF-16
 * and byte text through an accessor returning the character at an index. Failure is an empty
 * optional, which the Def functions replace by the caller's default.
 */
#include "core/int_parse.h"

namespace {

template<typename CharAt> std::optional<int32_t> parse(qsizetype n, CharAt at)
{
    qsizetype i = 0;
    while (i < n && at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (at(i) == u'+' || at(i) == u'-')) {
        negative = at(i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && at(i) == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && at(i) == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    } else if (i < n && (at(i) == u'x' || at(i) == u'X')) {
        hex = true;
        ++i;
    }
    // Empty text, blanks alone, or a sign or prefix without digits, such as "-" or "$", is no
    // number.
    if (i >= n)
        return std::nullopt;
    uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = at(i);
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // Checking after each digit keeps value below 2^32, so the next 64-bit multiplication
        // cannot overflow.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (hex) {
        // "$FFFFFFFF" becomes -1 here. Widening to 64 bits lets the lowest value, -2147483648, be
        // negated without overflow.
        auto v = static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(value)));
        return static_cast<int32_t>(negative ? -v : v);
    }
    if (negative) {
        // The negative range reaches one further: "-2147483648" is valid, "2147483648" is not.
        if (value > 2147483648ull)
            return std::nullopt;
        return static_cast<int32_t>(-static_cast<int64_t>(value));
    }
    if (value > 2147483647ull)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<int32_t> parseDelphiInt(QStringView text)
{
    return parse(text.size(), [&](qsizetype i) { return text[i].unicode(); });
}

std::optional<int32_t> parseDelphiInt(QByteArrayView text)
{
    return parse(text.size(),
                 [&](qsizetype i) { return static_cast<char16_t>(static_cast<uint8_t>(text[i])); });
}

int32_t parseDelphiIntDef(QStringView text, int32_t def)
{
    return parseDelphiInt(text).value_or(def);
}
int32_t parseDelphiIntDef(QByteArrayView text, int32_t def)
{
    return parseDelphiInt(text).value_or(def);
}
