/*
 * Throws the engine's exceptions out of line, turning std::string texts into the QString that
 * EGException takes.
 */
#include "maps/sdb/sdb_errors.h"

#include <QString>

void sdbAssertFail(const std::string &text) { throw EGSDBAssertion(text); }

void sdbDamaged(const std::string &text) { throw EGException(QString::fromStdString(text)); }

void sdbCorrupt(const std::string &what)
{
    throw EGException(QStringLiteral("SDB file damaged: ") + QString::fromStdString(what));
}
