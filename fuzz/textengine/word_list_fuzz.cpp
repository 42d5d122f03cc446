// The word-list text file reader and the word-list stream reader on
// arbitrary bytes.

#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/word_list.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

// Gives the same bytes to both readers of TWortListe, Import by file name and Load through a
// stream over memory. The list from the stream then goes through Oder into an empty one, which
// gets another comparison before each entry is turned into a string.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    LoescheFehler();
    {
        QTemporaryFile f;
        if (f.open()) {
            f.write(bytes);
            // Closing flushes the bytes for Import, which gets just the name; the file stays on
            // disk until f is destroyed.
            f.close();
            TWortListe l;
            l.Import(f.fileName());
            LoescheFehler();
        }
    }
    QByteArray kopie = bytes;
    QBuffer dev(&kopie);
    dev.open(QIODevice::ReadOnly);
    TExtStream s(&dev);
    TWortListe l;
    l.Load(s);
    TWortListe m;
    m.Oder(l);
    m.SetCompare(WortVergleichNummern);
    for (int i = 0; i < m.Count(); ++i)
        (void)m.At(i)->ZeileAlsString();
    LoescheFehler();
    return 0;
}
