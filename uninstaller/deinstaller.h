#pragma once
// The uninstaller's work: the filler writes down what is to be removed, the
// runner carries it out (or, in a dry run, only writes the protocol), and
// TDeinstaller ties both to the options and the folders of the installation.

#include "uninstaller/deinstall_ops.h"
#include "uninstaller/deinstall_todo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

class TKnfData;

// Shows a status text.
using TStringProc = std::function<void(const QString &)>;

// Ends a run at the item that raised it.
class EDeinstallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The interface-language components an installation may hold.
inline constexpr int kSprachkomponentenAnzahl = 30;
extern const std::array<const char *, kSprachkomponentenAnzahl> kSprachkomponentenOrdner;

class TDeinstallBase {
public:
    explicit TDeinstallBase(IDeinstallOps &AOps) : Ops(AOps) {}

protected:
    IDeinstallOps &Ops;
};

class TDeinstallFiller : public TDeinstallBase {
public:
    using TDeinstallBase::TDeinstallBase;
    void Fill(TDeinstallList &AToDoList, const TDeinstallOptions &AOptions);
};

class TDeinstallRunner : public TDeinstallBase {
public:
    using TDeinstallBase::TDeinstallBase;
    // Raises EDeinstallError when the uninstall key cannot be opened.
    void RunToDos(const TDeinstallList &AToDoList, TDeinstallLogList &ALogList, bool ADryRun);

private:
    void deleteFile(const QString &Datei, TDeinstallLogList &Log);
    void deleteDir(const QString &Ordner, TDeinstallLogList &Log, bool DryRun);
    void symbol(const TDeinstallItem &Item, TDeinstallLogList &Log, bool DryRun);
};

class TDeinstaller {
public:
    // `AOps` null: the real actions. `AProgrammOrdner` empty: the folder of
    // the running program.
    explicit TDeinstaller(std::shared_ptr<IDeinstallOps> AOps = nullptr,
                          const QString &AProgrammOrdner = QString());
    ~TDeinstaller();
    TDeinstaller(const TDeinstaller &) = delete;
    TDeinstaller &operator=(const TDeinstaller &) = delete;

    // The main program's file in the uninstaller's folder (program files
    // here carry no extension).
    QString ExeFile() const;
    bool FindWindowTavro() { return FOps->FindWindowTavro(); }
    void DoAll();
    QString LogAsText() const { return LogList.join(u'\n'); }
    // After a real run only: deletes the uninstaller's own file and ends the process.
    void DeleteSelf();

    IDeinstallOps &Ops() { return *FOps; }

    TDeinstallList ToDoList;
    TDeinstallLogList LogList;
    TDeinstallOptions Options;
    bool Stop = false;
    bool ToDoDeleteSelf = false;
    TStringProc Todo;
    TStringProc Doing;

private:
    std::shared_ptr<IDeinstallOps> FOps;
    QString FProgrammOrdner;
    std::unique_ptr<TKnfData> FKfg;
};
