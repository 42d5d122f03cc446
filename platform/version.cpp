#include "platform/version.h"

#ifndef VESK_PROGRAM_VERSION
#define VESK_PROGRAM_VERSION "0.0.0.0"
#endif

namespace platform {

QString programVersion() { return QStringLiteral(VESK_PROGRAM_VERSION); }

} // namespace platform
