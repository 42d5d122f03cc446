/*
 * Parses the argument list into the program name, the "x" flag and the destination folder, and
 * logs the raw arguments.
 */
#include "uninstaller/start_parameters.h"

#include "core/step_log.h"
#include "core/user_data_folder.h"

TProgPar::TProgPar(const QStringList &Argumente)
{
    if (!Argumente.isEmpty())
        FExe = Argumente.first();
    for (qsizetype i = 1; i < Argumente.size(); ++i) {
        const QString &a = Argumente.at(i);
        if (a == u"x") {
            FIsX = true;
        } else if (a.startsWith(QLatin1String("/call="))) {
            FDestination = a.mid(6);
            FHasDestination = true;
        } else if (a == u"/call" && i + 1 < Argumente.size()) {
            FDestination = Argumente.at(++i);
            FHasDestination = true;
        }
    }
    // Removes at most one quote from each end, independently of the other.
    if (FDestination.endsWith(u'"'))
        FDestination.chop(1);
    if (FDestination.startsWith(u'"'))
        FDestination.remove(0, 1);
}

void LogStartParameters(const QStringList &Argumente)
{
    for (qsizetype i = 0; i < Argumente.size(); ++i)
        LogText(QStringLiteral("ParamStr(") + QString::number(i) + QStringLiteral("):")
                + Argumente.at(i));
    LogText(QStringLiteral("CheckAdmin():") + (CheckAdmin() ? QStringLiteral("-1") : QStringLiteral("0")));
    LogText(QStringLiteral("IsAdmin():") + (IsAdmin() ? QStringLiteral("-1") : QStringLiteral("0")));
}
