#pragma once
// For the fuzz targets of the plain-text readers: the contents become file Nr
// of the work, and its reader is run verse after verse through the whole
// file. A verse never outgrows its buffer; a read that does not move on ends
// the run (a byte 26 inside the file ends it).

#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_descriptor.h"
#include "textengine/format/verse_text_buffer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

template<class T>
void DateiDurchlesen(T &Werk, int Nr, const QString &Ordner, const QByteArray &Inhalt)
{
    Werk.close_text();
    {
        QFile f(QDir(Ordner).filePath(Werk.GetFileName(Nr)));
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(Inhalt);
    }
    LoescheFehler();
    if (!Werk.OeffneTextDatei(Nr))
        return;
    Werk.Bf.Positioniere(0);
    auto vers = std::make_unique<TTextAnsi>();
    for (int n = 0; n < 100000 && HoleFehler() == 0 && !Werk.Bf.AmEnde(); ++n) {
        const int64_t vorher = Werk.Bf.Position();
        Werk.Get_vers_buf(*vers);
        if (vers->Laenge > vers->Kapazitaet)
            __builtin_trap();
        if (Werk.Bf.Position() <= vorher)
            break;
    }
    LoescheFehler();
}

// The folder the works of a fuzz target read their files from.
inline QTemporaryDir &FuzzOrdner()
{
    static QTemporaryDir dir;
    return dir;
}

// The work of class T over that folder, made once per class.
template<class T> T &FuzzWerk(const QString &Kompname, uint8_t BMax)
{
    static TBibDesc desc = [&] {
        TBibDesc d;
        d.Kompname = Kompname;
        d.BMin = 1;
        d.BMax = BMax;
        return d;
    }();
    static std::unique_ptr<T> werk = [] {
        auto w = std::make_unique<T>();
        w->Create(nullptr, FuzzOrdner().path(), true, &desc);
        return w;
    }();
    return *werk;
}
