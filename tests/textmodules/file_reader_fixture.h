#pragma once
// A work of a reader class over files the test writes into a folder: the
// verse text the class's own reader makes from a file at a position, and
// where the next read starts.

#include "tests/textmodules/adapter_fixture.h"

#include "core/vocabulary/last_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A work of the reader class T over files written into a folder.
template<class T> struct DateiLeseWerk {
    explicit DateiLeseWerk(const char *Kompname)
    {
        desc = katalogDesc(QString::fromLatin1(Kompname));
        // Opened for writing: no verse index is needed.
        werk.Create(nullptr, dir.path(), true, &desc);
        LoescheFehler();
    }
    void datei(const QString &Name, const QByteArray &Inhalt)
    {
        werk.close_text();
        QFile f(dir.filePath(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Inhalt);
    }
    // The unit character of the verse index that the readers take their
    // flags from.
    void einheit(uint8_t U)
    {
        werk.FBax = std::make_unique<TBax>();
        werk.FBax->SetAkt_U(U);
    }
    // The verse the reader makes from file Nr at Pos; Danach is where the
    // next read starts.
    QByteArray lies(int Nr, int64_t Pos, int64_t *Danach = nullptr)
    {
        LoescheFehler();
        EXPECT_TRUE(werk.OeffneTextDatei(Nr)) << Nr;
        werk.Bf.Positioniere(Pos);
        auto t = std::make_unique<TTextAnsi>();
        werk.Get_vers_buf(*t);
        EXPECT_EQ(HoleFehler(), 0);
        if (Danach)
            *Danach = werk.Bf.Position();
        return t->Text().toByteArray();
    }
    QTemporaryDir dir;
    TBibDesc desc;
    T werk;
};
