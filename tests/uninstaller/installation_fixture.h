#pragma once
// A small installation in a temporary folder: program folder, per-user
// folder with components, fonts, shortcuts and an uninstall entry, with the
// user's folders pointed into the same temporary tree.

#include "uninstaller/deinstall_ops.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <gtest/gtest.h>

// The real file actions; processes, windows and the own exit recorded.
class RecordingOps : public TSystemDeinstallOps {
public:
    bool FindWindowTavro() override { return useChannel ? TSystemDeinstallOps::FindWindowTavro() : false; }
    int64_t FindProcessIdByExeName(const QString &Text) override
    {
        searched << Text;
        return processId;
    }
    void KillProcess(int64_t Id) override { killed.push_back(Id); }
    void DeleteOwnProgramAndExit(const QString &Datei) override { selfDeleted << Datei; }
    void DeleteDir(const QString &Ordner) override
    {
        if (!keepFolders)
            TSystemDeinstallOps::DeleteDir(Ordner);
    }
    bool OpenUninstallKey() override { return !failKey && TSystemDeinstallOps::OpenUninstallKey(); }
    void DeleteFile(const QString &Datei) override
    {
        if (!keepFiles.contains(Datei))
            TSystemDeinstallOps::DeleteFile(Datei);
    }

    bool useChannel = false;
    bool keepFolders = false;
    bool failKey = false;
    QStringList keepFiles; // files whose deletion fails
    int64_t processId = 0;
    QStringList searched;
    std::vector<int64_t> killed;
    QStringList selfDeleted;
};

void writeFile(const QString &path, const QByteArray &bytes = "x");

class Installation : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &rel) const { return root.filePath(rel); }
    // The folders with a trailing "/" as the protocol shows them.
    QString P() const { return prog + u'/'; }
    QString A() const { return appData + u'/'; }
    QString K() const { return appData + QStringLiteral("/KompData/"); }
    QString startMenuEntry() const;
    QString desktopEntry() const;
    // The protocol a run with every option gives on the fresh installation.
    QStringList fullProtocol(bool dryRun) const;

    QTemporaryDir root;
    QString prog;
    QString appData;
    QString komp1, komp2; // two components, in table order
    QByteArray oldEnv[6];
};
