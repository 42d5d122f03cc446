/*
 * Implements the exceptions' text conversion, the lifetime marks of the root class and readable
 * class names. Messages are stored as UTF-8, which Message() relies on when it converts them back.
 * The lifetime steps only record the stage reached, and the reference count never triggers a
 * deletion.
 */
#include "core/vocabulary/base_object.h"

#include <cxxabi.h>

#include <cstdlib>

ETavroException::ETavroException(const QString &message)
    : std::runtime_error(message.toUtf8().toStdString())
{}

EIntfException::EIntfException(const QString &message)
    : std::runtime_error(message.toUtf8().toStdString())
{}

TNonInterfacedObject::~TNonInterfacedObject() { ConstructionType = ctDestroy; }

void TNonInterfacedObject::AfterConstruction() { ConstructionType = ctAfterConstruction; }

void TNonInterfacedObject::BeforeDestruction() { ConstructionType = ctBeforeDestruction; }

int32_t TNonInterfacedObject::_AddRef()
{
    FRefCount.fetch_add(1);
    return -1;
}

int32_t TNonInterfacedObject::_Release()
{
    FRefCount.fetch_sub(1);
    return -1;
}

namespace detail {
QString demangledClassName(const std::type_info &ti)
{
    int status = 0;
    char *name = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
    QString result = (status == 0 && name) ? QString::fromUtf8(name) : QString::fromUtf8(ti.name());
    // The demangled name is allocated with malloc, so free must release it, after the copy into
    // result; free accepts null when demangling failed.
    std::free(name);
    return result;
}
} // namespace detail
