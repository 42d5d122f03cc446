#pragma once
// Reading and writing the small files of the tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The file's bytes; empty when it cannot be read.
inline QByteArray lies(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void schreibe(const QString &datei, const QByteArray &b)
{
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// A UTF-8 file with byte-order mark, every line ended by CR LF.
inline QByteArray utf8Datei(const QStringList &zeilen)
{
    QByteArray b("\xEF\xBB\xBF");
    for (const QString &z : zeilen)
        b += z.toUtf8() + "\r\n";
    return b;
}
