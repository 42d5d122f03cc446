#pragma once
// Root classes of the engine's objects and the program's own exceptions.
//
// Objects handed out through interfaces are owned by exactly one holder
// (std::unique_ptr); interface references never free them. The reference
// count is kept only for diagnostics, started high so that it can never reach
// zero by releases.

#include <QString>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <type_traits>

class ETavroException : public std::runtime_error {
public:
    explicit ETavroException(const QString &message);
    explicit ETavroException(const char *message) : std::runtime_error(message) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

class EIntfException : public std::runtime_error {
public:
    explicit EIntfException(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

enum class TConstructionType { ctUndef, ctAfterConstruction, ctBeforeDestruction, ctDestroy };
using enum TConstructionType;

class TNonInterfacedObject {
public:
    TNonInterfacedObject() = default;
    TNonInterfacedObject(const TNonInterfacedObject &) = delete;
    TNonInterfacedObject &operator=(const TNonInterfacedObject &) = delete;
    virtual ~TNonInterfacedObject();

    // Called by the owner right after construction (see makeOwned).
    virtual void AfterConstruction();
    // Called by the owner (or FreeNNil) right before the object is destroyed.
    virtual void BeforeDestruction();

    // Counted, never freeing: both return -1 as interface references do not
    // own the object.
    int32_t _AddRef();
    int32_t _Release();
    int32_t RefCount() const { return FRefCount.load(); }

    TConstructionType ConstructionType = ctUndef;

private:
    std::atomic<int32_t> FRefCount{10000};
};

class TTavroBaseObject : public TNonInterfacedObject {};

class TTavroInterfacedObject : public TNonInterfacedObject {};

// Constructs an owner-freed object and runs its after-construction step, so
// that overrides of the most-derived class take part.
template<class T, class... Args> std::unique_ptr<T> makeOwned(Args &&...args)
{
    auto p = std::make_unique<T>(std::forward<Args>(args)...);
    p->AfterConstruction();
    return p;
}

namespace detail {
QString demangledClassName(const std::type_info &ti);
}

// Frees an owned object and clears the variable: the variable is empty before
// the object's destructor runs.
template<class T> void FreeNNil(std::unique_ptr<T> &obj)
{
    if (!obj)
        return;
    std::unique_ptr<T> tmp = std::move(obj);
    if constexpr (std::is_base_of_v<TNonInterfacedObject, T>)
        tmp->BeforeDestruction();
    tmp.reset();
}

// A shared (reference-counted) object is not the holder's to free: refuse it
// and keep the variable.
template<class T> void FreeNNil(std::shared_ptr<T> &obj)
{
    if (!obj)
        return;
    throw EIntfException(QStringLiteral("FreeNNil with TInterfacedObject: ")
                         + detail::demangledClassName(typeid(*obj)));
}
