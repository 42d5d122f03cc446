/*
 * Turns comma text into a list of strings and back. The splitter walks the text once with a
 * pointer that stops at the closing NUL, and the joiner quotes the items that the splitter would
 * otherwise cut, so a list without NUL characters survives the round trip.
 */
#include "maps/sdb/comma_text.h"

namespace {

bool isBlank(char c)
{
    // Without the cast, codes above 127 would be negative where char is signed; excluding 0 makes
    // the skipping loops stop at the end.
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

} // namespace

std::vector<std::string> sdbSplitCommaText(const std::string &text)
{
    std::vector<std::string> items;
    const char *p = text.c_str(); // a NUL inside ends the text
    while (isBlank(*p))
        ++p;
    while (*p != 0) {
        std::string item;
        if (*p == '"') {
            ++p;
            while (*p != 0) {
                if (*p == '"') {
                    if (p[1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += *p++;
            }
        } else {
            const char *start = p;
            while (static_cast<unsigned char>(*p) > 32 && *p != ',')
                ++p;
            item.assign(start, p);
        }
        items.push_back(std::move(item));
        while (isBlank(*p))
            ++p;
        if (*p == ',') {
            // In "a," the comma is last, and the outer loop would end before adding the empty
            // second item.
            if (p[1] == 0)
                items.emplace_back();
            do
                ++p;
            while (isBlank(*p));
        }
    }
    return items;
}

std::string sdbJoinCommaText(const std::vector<std::string> &items)
{
    // An empty list also joins to an empty text, so a single empty item needs its quotes to
    // differ.
    if (items.size() == 1 && items[0].empty())
        return "\"\"";
    std::string out;
    bool first = true;
    for (const std::string &item : items) {
        if (!first)
            out += ',';
        first = false;
        bool quote = false;
        for (char c : item)
            if (static_cast<unsigned char>(c) <= 32 || c == '"' || c == ',') {
                quote = true;
                break;
            }
        if (!quote) {
            out += item;
            continue;
        }
        out += '"';
        for (char c : item) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}
