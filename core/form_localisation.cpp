/*
 * Derives text numbers from tags and converts colours, in-place strings and radio button names by
 * small rules that share no state.
 */
#include "core/form_localisation.h"

#include "core/parameter_tokenizer.h"

#include <cstring>

int32_t TextNummerAnhandTag(int32_t base, int32_t tag)
{
    if (base > 100000000)
        return base;
    if (tag < 0)
        return 0;
    if (tag >= 1000)
        return tag;
    // Steps of ten leave room for the texts that go with a caption: base 12010 and tag 5 give
    // 120100050, and tag 999 still stays below the next base.
    if (base >= 12000 && base <= 12999)
        return base * 10000 + tag * 10;
    return 0;
}

int32_t AktionsTextNummerAnhandTag(int32_t tag)
{
    if (tag >= 11000 && tag <= 11999)
        return tag * 10 + 100000000;
    return 0;
}

uint32_t TextZuFarbe(const QString &text)
{
    TExtractParameter p(text);
    const uint32_t r = uint32_t(p.ExtractNextParameterIntegerKA());
    const uint32_t g = uint32_t(p.ExtractNextParameterIntegerKA());
    const uint32_t b = uint32_t(p.ExtractNextParameterIntegerKA());
    return r | (g << 8) | (b << 16);
}

QString RgbZuText(uint32_t colour)
{
    return QStringLiteral("%1,%2,%3")
        .arg(colour & 0xFF)
        .arg((colour >> 8) & 0xFF)
        .arg((colour >> 16) & 0xFF);
}

char *ShortZuPChar(char *buffer)
{
    // Read before the move overwrites the length, and as unsigned so that lengths above 127 work.
    const size_t n = uint8_t(buffer[0]);
    std::memmove(buffer, buffer + 1, n);
    buffer[n] = '\0';
    return buffer;
}

char *PCharZuShort(char *buffer, int maxLen)
{
    // The length must fit into one byte.
    if (maxLen > 255)
        maxLen = 255;
    size_t n = 0;
    while (int(n) < maxLen && buffer[n] != '\0')
        ++n;
    std::memmove(buffer + 1, buffer, n);
    buffer[0] = char(n);
    return buffer;
}

int RadioNummerAusName(const QString &name)
{
    qsizetype i = name.size();
    // Only ASCII digits count, as isDigit also accepts those of other scripts.
    while (i > 1 && name.at(i - 1).isDigit() && name.at(i - 1).unicode() < 128)
        --i;
    if (i == name.size())
        return 0;
    bool ok = false;
    const int n = name.mid(i).toInt(&ok);
    return ok ? n : 0;
}
