#pragma once
// Errors of the spatial database engine.
//
// Refusals a caller can expect are EGException. A key that does not fit an
// enciphered file is EGCryptException. A broken invariant inside the engine
// is EGSDBAssertion, carrying the engine's own text; it is not caught by the
// engine. A damaged or hostile file never reaches an invariant: a bad magic
// or version of a stored header raises EGException with the engine's own
// text, and every page number, offset and count read from the file is
// checked first, a bad one raising EGException with a "SDB file damaged" text.

#include "maps/geo/geo_exception.h"

#include <stdexcept>
#include <string>

class EGCryptException : public EGException {
public:
    using EGException::EGException;
};

class EGSDBAssertion : public std::logic_error {
public:
    explicit EGSDBAssertion(const std::string &text) : std::logic_error(text) {}
};

[[noreturn]] void sdbAssertFail(const std::string &text);
[[noreturn]] void sdbDamaged(const std::string &text);
[[noreturn]] void sdbCorrupt(const std::string &what);

inline void sdbAssert(bool condition, const char *text)
{
    if (!condition)
        sdbAssertFail(text);
}
