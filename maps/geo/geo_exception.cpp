/*
 * Keeps the message as UTF-8 too, so what() returns a pointer that stays valid while the exception
 * lives.
 */
#include "maps/geo/geo_exception.h"

EGException::EGException(const QString &message) : FMessage(message), FUtf8(message.toUtf8()) {}
