#pragma once
// The version of our programs as the build set it ("11.0.7.1").

#include <QString>

namespace platform {

QString programVersion();

} // namespace platform
