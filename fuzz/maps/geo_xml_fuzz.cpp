// Any text parses into some document without crashing, and what that
// document writes parses again.

#include "maps/geo/xml_document.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TGXML_Document doc;
    doc.SetAsString(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const QByteArray once = doc.AsString();
    TGXML_Document again;
    again.SetAsString(once);
    again.SetCompressed(true);
    TGXML_Document third;
    third.SetAsString(again.AsString());
    return 0;
}
