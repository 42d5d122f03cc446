#pragma once
// Comma text as the database stores its metadata and key texts.

#include <string>
#include <vector>

// Splits comma text: items are separated by commas and by unquoted runs of
// characters 1..32; quoted items are unquoted ("" inside stands for one
// quote); a comma at the very end adds an empty item; a NUL ends the text.
std::vector<std::string> sdbSplitCommaText(const std::string &text);

// Joins items with commas; an item holding a character 0..32, a quote or a
// comma is written in quotes with its quotes doubled.
std::string sdbJoinCommaText(const std::vector<std::string> &items);
