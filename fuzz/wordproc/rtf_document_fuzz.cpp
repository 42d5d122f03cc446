// Any bytes as RTF pasted into a document: refused with the document as it
// was, or read; what is read writes out as RTF that reads back to the same
// text.
#include "tests/support/test_application.h"
#include "wordproc/ui/rtf_document.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testApplication("fuzz");
    const QByteArray rtf(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument d;
    QTextCursor c(&d);
    c.insertText(QStringLiteral("vorher"));
    if (!RtfLesen(rtf, c)) {
        if (d.toPlainText() != QStringLiteral("vorher"))
            std::abort();
        return 0;
    }
    QTextDocument wieder;
    QTextCursor w(&wieder);
    if (!RtfLesen(RtfSchreiben(d), w) || wieder.toPlainText() != d.toPlainText())
        std::abort();
    return 0;
}
