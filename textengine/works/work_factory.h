#pragma once
// Text-work classes registered by name and created through one program-wide
// factory. Adapters register their classes at start-up; the Bible handler
// looks a class up by "T" + the work's component name.

#include "core/vocabulary/base_object.h"
#include "core/vocabulary/work_descriptor.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class IWerkMgr;

// The root of every text-work class.
class TRegistrierbaresWerk : public TTavroInterfacedObject {
public:
    // The construction step of the work chain, run by the factory right after
    // the C++ constructor so that every level's overrides take part.
    virtual void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) {}
};

// A class reference: the class name and how to construct an instance.
struct TRegistrierbaresWerkKlasse {
    QString ClassName;
    std::function<std::unique_ptr<TRegistrierbaresWerk>()> Neu;

    // The virtual constructor: construct, run Create, then AfterConstruction.
    std::unique_ptr<TRegistrierbaresWerk> Erzeugen(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW,
                                                   PBibDesc ADesc) const;
};

template<class T> TRegistrierbaresWerkKlasse werkKlasse(const QString &className)
{
    static_assert(std::is_base_of_v<TRegistrierbaresWerk, T>);
    return {className, [] { return std::unique_ptr<TRegistrierbaresWerk>(std::make_unique<T>()); }};
}

// Raised by RegisterAct for a name that is registered already.
class EDuplicateWerkKlasse : public ETavroException {
public:
    using ETavroException::ETavroException;
};

class TWerkFabrik {
public:
    // Adds the class under its name, whatever its case; a second
    // registration of the same name raises EDuplicateWerkKlasse.
    void RegisterAct(const TRegistrierbaresWerkKlasse &AAct);
    // The class registered under the name in any case; nullptr when none.
    const TRegistrierbaresWerkKlasse *GetClass(const QString &AName) const;

    // A name that hashes and compares without case, so that neither a
    // registration nor a lookup makes a lower-cased copy: a start registers
    // some three hundred classes.
    struct Name {
        QString Text;
        friend bool operator==(const Name &a, const Name &b)
        {
            return a.Text.compare(b.Text, Qt::CaseInsensitive) == 0;
        }
    };

private:
    QHash<Name, std::shared_ptr<const TRegistrierbaresWerkKlasse>> FDictionary;
};

size_t qHash(const TWerkFabrik::Name &N, size_t Seed = 0);

// The one factory, created on first use so that registrations from any
// initialisation order find it. Filled during start-up before a second thread
// exists, only read afterwards: it has no lock.
TWerkFabrik &globalWerkFabrikInstance();

struct GlobalWerkFabrikAccess {
    TWerkFabrik *operator->() const { return &globalWerkFabrikInstance(); }
    TWerkFabrik &operator*() const { return globalWerkFabrikInstance(); }
};
inline constexpr GlobalWerkFabrikAccess GlobalWerkFabrik{};
