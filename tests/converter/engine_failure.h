#pragma once
// The table engine's failures as the tests compare them.

#include "converter/engine/engine_errors.h"

#include <QString>
#include <functional>

// The engine's message number of a failure, or -1 when none was raised.
inline int failureCode(const std::function<void()> &f, QString *message = nullptr)
{
    try {
        f();
    } catch (const TableEngineError &e) {
        if (message)
            *message = e.message();
        return e.code();
    }
    return -1;
}
