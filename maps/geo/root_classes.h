#pragma once
// Base classes of the map model: how its objects live (owned by a holder, or
// reference-counted through interfaces), the registry that makes the object
// classes known by name, and the intrusive interface reference.

#include "maps/geo/geo_exception.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

class TGXML_Element;
class TGRoot;

// Delphi's E_NOINTERFACE, returned when an object lacks an interface.
constexpr int32_t GE_NOINTERFACE = static_cast<int32_t>(0x80004002u);

// What a class of the model is: its name and how to make an instance. The
// instance of a reference-counted class comes back with the count 0.
struct TGClassInfo {
    const char *Name;
    TGRoot *(*Create)();
};
using TGRootClass = const TGClassInfo *;

// Every class names itself; classes created by name also carry a class info.
#define G_CLASS_NAME(Cls)                                                                          \
public:                                                                                            \
    QString ClassName() const override { return QStringLiteral(#Cls); }

#define G_CREATABLE_CLASS(Cls)                                                                     \
    G_CLASS_NAME(Cls)                                                                              \
    static TGRootClass StaticClass()                                                               \
    {                                                                                              \
        static const TGClassInfo info{#Cls, []() -> TGRoot * { return TGCreateInstance<Cls>(); }}; \
        return &info;                                                                              \
    }                                                                                              \
    TGRootClass ClassType() const override { return StaticClass(); }

// The basic interface: reference counting.
class IGInterface {
public:
    virtual int32_t _AddRef() = 0;
    virtual int32_t _Release() = 0;

protected:
    virtual ~IGInterface() = default;
};

// A counted reference to an interface or object, as an interface variable
// of the original holds one.
template<class T> class TGRef {
public:
    TGRef() = default;
    TGRef(std::nullptr_t) {}
    TGRef(T *p) : FPtr(p)
    {
        if (FPtr)
            FPtr->_AddRef();
    }
    TGRef(const TGRef &o) : TGRef(o.FPtr) {}
    TGRef(TGRef &&o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
    template<class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    TGRef(const TGRef<U> &o) : TGRef(o.get())
    {}
    ~TGRef() { reset(); }
    TGRef &operator=(const TGRef &o)
    {
        TGRef(o).swap(*this);
        return *this;
    }
    TGRef &operator=(TGRef &&o) noexcept
    {
        TGRef(std::move(o)).swap(*this);
        return *this;
    }
    TGRef &operator=(T *p)
    {
        TGRef(p).swap(*this);
        return *this;
    }
    void reset()
    {
        if (T *p = std::exchange(FPtr, nullptr))
            p->_Release();
    }
    void swap(TGRef &o) noexcept { std::swap(FPtr, o.FPtr); }
    T *get() const { return FPtr; }
    T *operator->() const { return FPtr; }
    T &operator*() const { return *FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    friend bool operator==(const TGRef &a, const TGRef &b) { return a.FPtr == b.FPtr; }
    friend bool operator==(const TGRef &a, std::nullptr_t) { return a.FPtr == nullptr; }

private:
    T *FPtr = nullptr;
};

// Asks an object for an interface: 0 and the reference when it has it,
// else GE_NOINTERFACE and no reference.
template<class I, class Src> int32_t QueryInterface(Src *obj, TGRef<I> &out)
{
    out = obj ? dynamic_cast<I *>(obj) : nullptr;
    return out ? 0 : GE_NOINTERFACE;
}
template<class I, class Src> TGRef<I> Supports(Src *obj)
{
    TGRef<I> r;
    QueryInterface(obj, r);
    return r;
}
template<class I, class Src> TGRef<I> Supports(const TGRef<Src> &obj)
{
    return Supports<I>(obj.get());
}

// Root of all persistent classes of the model.
class TGRoot {
public:
    virtual ~TGRoot();
    virtual QString ClassName() const { return QStringLiteral("TGRoot"); }
    // The class info of classes that can be created by name, else none.
    virtual TGRootClass ClassType() const { return nullptr; }
    // Copies from another object; a source that cannot be assigned raises.
    virtual void Assign(const TGRoot *Source);

protected:
    virtual void AssignTo(TGRoot *Dest) const;
    [[noreturn]] void AssignError(const TGRoot *Source) const;
};

// Root of classes that persist themselves as XML.
class TGENVPersistent : public TGRoot {
    G_CLASS_NAME(TGENVPersistent)
public:
    virtual void LoadFromXML(TGXML_Element *Element) = 0;
    virtual void SaveToXML(TGXML_Element *Element) = 0;
};

// Reference-counted persistent object. It starts with the count 1 while its
// constructors run; AfterConstruction drops it to 0, so that references taken
// and released during construction do not free it. Use TGNew to create one.
class TGInterfacedPersistent : public TGRoot, public virtual IGInterface {
    G_CLASS_NAME(TGInterfacedPersistent)
public:
    TGInterfacedPersistent() = default;
    TGInterfacedPersistent(const TGInterfacedPersistent &) = delete;
    TGInterfacedPersistent &operator=(const TGInterfacedPersistent &) = delete;

    int32_t _AddRef() override { return FRefCount.fetch_add(1) + 1; }
    int32_t _Release() override
    {
        const int32_t r = FRefCount.fetch_sub(1) - 1;
        if (r == 0)
            delete this;
        return r;
    }
    int32_t RefCount() const { return FRefCount.load(); }
    void AfterConstruction() { FRefCount.fetch_sub(1); }
    // Destroys the object directly; refused while references are held.
    void Free();

private:
    std::atomic<int32_t> FRefCount{1};
};

// Hands out interfaces without counting; its owner frees it.
class TGNoRefCountObject : public virtual IGInterface {
public:
    virtual ~TGNoRefCountObject() = default;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
};

// An instance ready for use: reference-counted classes leave their
// construction guard behind (count 0), others are plain.
template<class T, class... A> T *TGCreateInstance(A &&...args)
{
    T *p = new T(std::forward<A>(args)...);
    if constexpr (std::is_base_of_v<TGInterfacedPersistent, T>)
        p->AfterConstruction();
    return p;
}

template<class T, class... A> TGRef<T> TGNew(A &&...args)
{
    return TGRef<T>(TGCreateInstance<T>(std::forward<A>(args)...));
}

// The registered classes: display names, each with its class.
class TGlobeClassList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    QString Strings(int i) const { return FItems.at(static_cast<size_t>(i)).first; }
    TGRootClass Objects(int i) const { return FItems.at(static_cast<size_t>(i)).second; }
    int IndexOf(const QString &displayName) const;
    void Add(const QString &displayName, TGRootClass cls) { FItems.emplace_back(displayName, cls); }

private:
    std::vector<std::pair<QString, TGRootClass>> FItems;
};

// Registers a class under a display name and by its class name.
void RegisterMapClass(TGRootClass cls, const QString &displayName);
const TGlobeClassList &GlobeClassList();
// The class registered under that class name (without regard to case), or none.
TGRootClass FindMapClass(const QString &className);
// A new instance of the class of that name, or none (count 0 for
// reference-counted classes: take a TGRef at once).
TGRoot *CreateMapClassInstance(const QString &className);
