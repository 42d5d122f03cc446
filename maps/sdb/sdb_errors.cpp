#include "maps/sdb/sdb_errors.h"

#include <QString>

void sdbAssertFail(const std::string &text) { throw EGSDBAssertion(text); }

void sdbCorrupt(const std::string &what)
{
    throw EGException(QStringLiteral("SDB file damaged: ") + QString::fromStdString(what));
}
