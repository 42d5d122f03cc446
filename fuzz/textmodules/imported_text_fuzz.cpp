// Pass 1 of an imported Online Bible text over arbitrary file contents, with
// and without the converted text's header, and typed short-text references.
// Every pass-1 line holds a book, chapter and verse an index can store.
#include "textmodules/imported_texts.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Made on the first call and kept for the whole process, because the work created below stays
// bound to this path.
QTemporaryDir &ordner()
{
    static QTemporaryDir dir;
    return dir;
}

TImportedEvtText &werk()
{
    // Static because Create receives its address and the work outlives this call.
    static TBibDesc desc = [] {
        TBibDesc d;
        d.BibNr = 150;
        d.Kompname = QStringLiteral("Olb150");
        d.BMin = 1;
        d.BMax = 3;
        return d;
    }();
    static std::unique_ptr<TImportedEvtText> w = [] {
        // Replaced before Create, so that log messages go nowhere from the start.
        GlobalLog = [](const QString &) {};
        auto n = std::make_unique<TImportedEvtText>();
        n->Create(nullptr, ordner().path(), true, &desc);
        return n;
    }();
    return *w;
}

// Traps unless the first three fields of a line are whole numbers from 0 to 255: "1 2 256 x"
// traps, while "1 2 3" has too few fields and is passed over. If the file can't be opened, nothing
// is checked.
void zeilenPruefen()
{
    QFile f(ordner().filePath(QStringLiteral("Olb150.ps1")));
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &z : f.readAll().split('\n')) {
        // The split is at single blanks, so a doubled blank yields an empty field, which toInt
        // refuses.
        const QList<QByteArray> teile = z.trimmed().split(' ');
        if (teile.size() < 4)
            continue;
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const int n = teile[i].toInt(&ok);
            if (!ok || n < 0 || n > 255)
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray inhalt(reinterpret_cast<const char *>(data), qsizetype(size));
    TImportedEvtText &w = werk();
    for (const QByteArray &text : {inhalt, ImportKopf() + inhalt}) {
        // The work is shared by both passes and by later runs, so it lets go of its text before
        // the file is rewritten.
        w.close_text();
        {
            QFile f(ordner().filePath(QStringLiteral("Olb150.evt")));
            if (!f.open(QIODevice::WriteOnly))
                return 0;
            f.write(text);
        }
        LoescheFehler();
        w.BaxP1();
        w.close_text();
        zeilenPruefen();
    }
    TShortTextCollection kurz;
    QByteArray s = inhalt.left(40);
    TStelle st;
    kurz.EinzelStAngabe2Liste(s, kStelleUndefiniert, st);
    LoescheFehler();
    return 0;
}
