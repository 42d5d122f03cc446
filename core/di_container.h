#pragma once
// The program's service container: each interface is registered with a
// factory once at start-up, and every request yields what the factory makes
// (for the list services a new object each time). Services can so be used by
// code that is built before the subsystem that implements them.

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class TDiContainer {
public:
    template<class I> void RegisterType(std::function<std::shared_ptr<I>()> factory)
    {
        FFactories[std::type_index(typeid(I))] = [factory]() {
            return std::shared_ptr<void>(factory());
        };
    }

    // Null when nothing is registered for the interface.
    template<class I> std::shared_ptr<I> Resolve() const
    {
        const auto it = FFactories.find(std::type_index(typeid(I)));
        if (it == FFactories.end())
            return nullptr;
        return std::static_pointer_cast<I>(it->second());
    }

    template<class I> bool IsRegistered() const
    {
        return FFactories.count(std::type_index(typeid(I))) != 0;
    }

    // Marks the registrations complete.
    void Build() { FBuilt = true; }
    bool Built() const { return FBuilt; }

private:
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>> FFactories;
    bool FBuilt = false;
};

extern TDiContainer GlobalDiContainer;
