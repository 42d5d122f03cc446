#pragma once
// The desktop's opener replaced, for the object's life, by a script that
// records what it was asked to open in the file Protokoll().

#include "platform/desktop.h"
#include "tests/support/event_waits.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

class TOeffnerAufzeichnung {
public:
    // Anhaengen: every request adds a line with its arguments. Ganz: every
    // request writes the file anew, an argument a line, and whole, so that a
    // waiter never reads half of it.
    enum class Art { Anhaengen, Ganz };

    TOeffnerAufzeichnung(const QString &Ordner, Art art)
        : FAlt(platform::desktopOpener()), FSkript(Ordner + QStringLiteral("/oeffner.sh")),
          FProtokoll(Ordner + QStringLiteral("/geoeffnet"))
    {
        const QByteArray ziel = FProtokoll.toLocal8Bit();
        const QByteArray befehl = art == Art::Anhaengen
                                      ? "echo \"$@\" >> '" + ziel + "'"
                                      : "printf '%s\\n' \"$@\" > '" + ziel + ".tmp' && mv '" + ziel
                                            + ".tmp' '" + ziel + "'";
        QFile f(FSkript);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + befehl + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        platform::setDesktopOpener(FSkript);
    }
    ~TOeffnerAufzeichnung() { platform::setDesktopOpener(FAlt); }
    TOeffnerAufzeichnung(const TOeffnerAufzeichnung &) = delete;
    TOeffnerAufzeichnung &operator=(const TOeffnerAufzeichnung &) = delete;

    QString Skript() const { return FSkript; }
    QString Protokoll() const { return FProtokoll; }

    // What was recorded so far; empty while nothing was.
    QByteArray Inhalt() const
    {
        QFile f(FProtokoll);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The next request of a whole-file recording: waited for, read and
    // removed, so that the next one can be waited for in turn.
    QByteArray Naechstes() const
    {
        waitUntil([&] { return QFileInfo::exists(FProtokoll); });
        const QByteArray s = Inhalt();
        QFile::remove(FProtokoll);
        return s;
    }

private:
    QString FAlt;
    QString FSkript;
    QString FProtokoll;
};
