#pragma once
// The uninstaller's command line: "x", and the folder after "/call" (the
// form an update starts programs with).

#include <QString>
#include <QStringList>

class IProgPar {
public:
    virtual ~IProgPar() = default;
    virtual QString Exe() const = 0;
    virtual bool IsX() const = 0;
    virtual bool HasDestination() const = 0;
    virtual QString Destination() const = 0;
};

class TProgPar : public IProgPar {
public:
    // `Argumente[0]` is the program.
    explicit TProgPar(const QStringList &Argumente);

    QString Exe() const override { return FExe; }
    bool IsX() const override { return FIsX; }
    bool HasDestination() const override { return FHasDestination; }
    QString Destination() const override { return FDestination; }

private:
    QString FExe;
    bool FIsX = false;
    bool FHasDestination = false;
    QString FDestination;
};

// Writes the command line and the rights of the process to the step log.
void LogStartParameters(const QStringList &Argumente);
