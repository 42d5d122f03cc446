#pragma once
// A temporary world for the component code: home and XDG folders, a
// settings folder with "vesk.ini", a data folder, two alternative data
// folders, a program folder and an installation medium, with the folder
// table, the settings object and GlobalEinbIni pointed at them.

#include "core/configuration_io.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

void writeFile(const QString &path, const QByteArray &bytes = "x");
QByteArray readFile(const QString &path);
void setModified(const QString &path, const QDateTime &when);

class ModulesWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &rel) const { return root.filePath(rel); }
    // Writes "vesk.ini" and opens the settings object on it again.
    void openSettings(const QByteArray &ini);
    QString iniText() const;

    QTemporaryDir root;
    QString data, alt1, alt2, prog, medium;
    std::unique_ptr<TKnfData> kfg;

private:
    QByteArray oldEnv[5];
};

// A modules world for windows: the application is there, and the dialogs
// run modally again afterwards.
class WindowModulesWorld : public ModulesWorld {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The application comes before a local test server, whose socket needs it.
struct ModulesWorldApp {
    ModulesWorldApp();
};

// A modules world with a local test server, reached directly whatever
// proxy the machine names.
class ServerModulesWorld : public ModulesWorldApp, public ModulesWorld {
protected:
    void SetUp() override;
};
