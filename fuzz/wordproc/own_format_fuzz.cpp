// Any bytes as the text control's own document form: refused, or read into
// a document whose own form reads back to the same text.

#include "tests/support/test_application.h"
#include "wordproc/ui/own_format.h"
#include "wordproc/ui/text_fields.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testApplication("fuzz");
    const QByteArrayView in(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    std::unique_ptr<QTextDocument> dok(NeuesDokument());
    QTextCursor c(dok.get());
    if (!EigenformatLesen(in, c, true))
        return 0;
    // Laid out, as the editor shows it.
    dok->setTextWidth(500);
    (void)dok->size();
    std::unique_ptr<QTextDocument> zwei(NeuesDokument());
    QTextCursor z(zwei.get());
    if (!EigenformatLesen(EigenformatSchreiben(*dok), z, true)
        || zwei->toPlainText() != dok->toPlainText())
        std::abort();
    // Inserted into the middle of another text.
    QTextCursor m(zwei.get());
    m.setPosition(zwei->characterCount() / 2);
    if (!EigenformatLesen(in, m, false))
        std::abort();
    return 0;
}
