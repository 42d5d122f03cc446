#pragma once
// The uninstaller's to-do list: what a run is going to do, item by item,
// and the protocol lines a run writes.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

enum TDeinstallAction {
    daInfo,
    daDeleteFile,
    daDeleteDir,
    daUnregister,
    daGroup,
    daSymbol,
    daRegistry,
    daDummy, // never produced
};

struct TDeinstallItem {
    TDeinstallAction Action = daDummy;
    QString Param;
    QString Param2;

    bool operator==(const TDeinstallItem &) const = default;
};

class TDeinstallList {
public:
    void Add(TDeinstallAction Action, const QString &Param, const QString &Param2 = QString())
    {
        FItems.push_back({Action, Param, Param2});
    }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TDeinstallItem &operator[](int i) const { return FItems[size_t(i)]; }
    std::vector<TDeinstallItem>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TDeinstallItem>::const_iterator end() const { return FItems.end(); }

private:
    std::vector<TDeinstallItem> FItems;
};
using IDeinstallList = std::shared_ptr<TDeinstallList>;

// The protocol, one text per line.
using TDeinstallLogList = QStringList;

struct TDeinstallOptions {
    bool DryRun = false;     // nothing is changed, the protocol is still written
    bool DryRunInfo = false; // the protocol starts with the dry-run banner
    bool Programfiles = false;
    bool TxTextcontrol = false;
    bool Fonts = false;
    bool Appdata = false;
    bool Userdata = false;
    bool Symbol = false;
};
