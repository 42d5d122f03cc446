// Any bytes as a table file: the engine must refuse them with its own
// messages or read them, and never crash, hang or read out of bounds.

#include "converter/engine/engine_errors.h"
#include "converter/engine/open_tables.h"
#include "converter/program/read_only_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <vector>

namespace {

QTemporaryDir &folder()
{
    // One folder serves all inputs of the process, each overwriting the table file of the one
    // before.
    static QTemporaryDir dir;
    return dir;
}

// Reads the table forwards, then backwards from its end, then by the record order in the file.
// Engine errors outside the blob read go to the caller and end the walk.
void walkEverything(TffServerEngine &engine, const QString &path)
{
    auto cursor = engine.OpenCursor(path, QStringLiteral("Adresskartei"));
    const TffServerDataDict &dict = cursor->dictionary();
    std::vector<uint8_t> rec(cursor->recordLength());
    int records = 0;
    // The cap ends the loop even if damaged links make the records repeat.
    while (cursor->NextRecord(rec.data()) == resultOk && ++records < 100000) {
        for (int f = 0; f < dict.fieldCount(); ++f) {
            const TffFieldValue v = cursor->GetField(f, rec.data());
            if (v.kind == TffFieldValue::BlobNumber) {
                // Caught here so that a bad blob costs only its own field and the remaining
                // records are still read.
                try {
                    cursor->GetBlobField(f, rec.data());
                } catch (const TableEngineError &) {
                }
            }
        }
    }
    cursor->SetToEnd();
    for (int i = 0; i < 50 && cursor->PriorRecord(rec.data()) == resultOk; ++i) {
    }
    TffFileInfo &fi = cursor->table().baseFile();
    int steps = 0;
    // A reference of 0 ends the chain; the step limit bounds one that does not end.
    for (uint64_t r = ffNextRecordInFileOrder(fi, 0); r && steps < 100000;
         r = ffNextRecordInFileOrder(fi, r))
        ++steps;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = folder().path();
    {
        // The file stem must match the table name given to both readers, and the block closes the
        // file before the engine opens it.
        QFile f(path + QStringLiteral("/Adresskartei.ff2"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    TffServerEngine engine(2);
    try {
        walkEverything(engine, path);
    } catch (const TableEngineError &) {
    }
    // The client road as the converter takes it.
    ReadOnlyTable table(engine);
    // Has its own try block, so this road runs even when the walk above threw.
    try {
        table.Open(path, QStringLiteral("Adresskartei"));
        for (int n = 0; !table.Eof() && n < 1000; table.Next(), ++n)
            for (int f = 0; f < table.FieldCount(); ++f)
                table.AsText(f);
    } catch (const DatabaseError &) {
    }
    return 0;
}
