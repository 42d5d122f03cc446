/*
 * Defines the hooks, which are empty until assigned and must be tested before a call, and words
 * the notice for external help.
 */
#include "shell/ui/help_hooks.h"

#include "core/message_dialogs.h"

std::function<bool(const QString &)> GlobalHilfeAufrufenTitel;
std::function<bool(const QString &)> GlobalHilfeAufrufenTextausgabe;
std::function<void(QWidget *)> GlobalPrgInfoDlgZeigen;

void ExterneHilfeNichtVerfuegbar(const QString &Name)
{
    // HELP.EXE counts as a program too, since case is ignored.
    const bool programm = Name.contains(QLatin1String(".exe"), Qt::CaseInsensitive);
    MeldungInfo((programm ? QStringLiteral("Das Programm \"") : QStringLiteral("Die Hilfedatei \""))
                + Name + QStringLiteral("\" ist nicht verfügbar."));
}
