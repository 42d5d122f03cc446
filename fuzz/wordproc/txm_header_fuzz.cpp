// Any bytes as a ".txm" file: the header is read or refused, and a read
// header never points past the data it came from.

#include "tests/support/test_application.h"
#include "wordproc/ui/tav_text_control.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView in(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TTxmKopf kopf;
    if (TxmKopfLesen(in, kopf)) {
        if (kopf.Rumpf > in.size() || kopf.Stil.size() != kopf.StilBytes)
            std::abort();
    }
    // The whole file through the control: false or a document, never more.
    testApplication("fuzz");
    static QTemporaryDir *dir = new QTemporaryDir;
    static TTavTXTextControl *tx = new TTavTXTextControl;
    const QString datei = dir->filePath(QStringLiteral("f.txm"));
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(in.data(), in.size()) != in.size())
        return 0;
    f.close();
    tx->LoadFileTxm(datei, false, 3);
    return 0;
}
