// Any bytes as a form part: the generator writes a main form and a sub-form
// against it without failing, and every field it writes carries a form
// field's name.
#include "tests/support/test_application.h"
#include "wordproc/ui/service_form_generator.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void pruefen(TTavTXTextControl &TX)
{
    TTxFeldData d;
    for (int id = TX.FieldNext(0, 0); id != 0; id = TX.FieldNext(id, 0)) {
        TX.HoleFeldDaten(d, id);
        if (!d.VerweisName.startsWith(QStringLiteral("Feld")))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testApplication("fuzz");
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList zeilen = text.split(u'\n');
    TTavTXTextControl haupt;
    FormularErzeugenAusListe(QStringLiteral("ZIv"), QStringLiteral("F1.txt"), QString(), 1, nullptr,
                             &haupt, zeilen);
    pruefen(haupt);
    TTavTXTextControl unter;
    FormularErzeugenAusListe(QStringLiteral("ZIv"), QStringLiteral("F1.txt"),
                             QStringLiteral("Kinder"), 1, &haupt, &unter, zeilen);
    pruefen(unter);
    return 0;
}
