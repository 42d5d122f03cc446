/*
 * Implements copying between model objects and the registry that finds and creates classes by
 * name. Assign hands the work to the source's AssignTo, whose base version raises an error. The
 * registry fills itself with the built-in classes on first use, whichever function asks first.
 */
#include "maps/geo/root_classes.h"

#include <memory>

// Defined beside the map objects: registers the model's own classes.
void RegisterGeoObjectClasses();

TGRoot::~TGRoot() = default;

void TGRoot::Assign(const TGRoot *Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

void TGRoot::AssignTo(TGRoot *Dest) const { Dest->AssignError(this); }

void TGRoot::AssignError(const TGRoot *Source) const
{
    const QString src = Source ? Source->ClassName() : QStringLiteral("nil");
    throw EGException(QStringLiteral("Cannot assign a %1 to a %2").arg(src, ClassName()));
}

void TGInterfacedPersistent::Free()
{
    // An object still under its construction guard has count 1 and is refused as well.
    if (FRefCount.load() != 0)
        throw EGException(QStringLiteral("TGInterfacedPersistent: Invalid Pointer"));
    delete this;
}

int TGlobeClassList::IndexOf(const QString &displayName) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].first.compare(displayName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

namespace {

struct Registry {
    TGlobeClassList list;
    std::vector<TGRootClass> byName;
};

Registry &registry()
{
    // Created on first use, freed at program end.
    static std::unique_ptr<Registry> reg;
    static bool builtInsDone = false;
    if (!reg)
        reg = std::make_unique<Registry>();
    if (!builtInsDone) {
        // Set before the call, because RegisterMapClass comes back into registry() and would
        // otherwise start the registration again without end.
        builtInsDone = true;
        RegisterGeoObjectClasses();
    }
    return *reg;
}

} // namespace

void RegisterMapClass(TGRootClass cls, const QString &displayName)
{
    if (!cls)
        return;
    Registry &reg = registry();
    // A class may be listed under several display names, but enters the class name lookup only
    // once.
    reg.list.Add(displayName, cls);
    for (TGRootClass c : reg.byName)
        if (c == cls)
            return;
    reg.byName.push_back(cls);
}

const TGlobeClassList &GlobeClassList() { return registry().list; }

TGRootClass FindMapClass(const QString &className)
{
    for (TGRootClass c : registry().byName)
        if (className.compare(QLatin1String(c->Name), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

TGRoot *CreateMapClassInstance(const QString &className)
{
    TGRootClass c = FindMapClass(className);
    return c ? c->Create() : nullptr;
}
