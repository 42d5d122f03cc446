/*
 * Looks up the icon file for the current interface language under Verz and, if it is a regular
 * file, makes it the default icon of the application's windows.
 */
#include "core/ui/program_icon.h"

#include "core/language.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

void SetzeProgrammIcon(const QString &Verz)
{
    const QString datei = TLang::DateiSprachkomponentePSP(Verz, QString(), QStringLiteral(".ico"),
                                                          TLang::Sprachkuerzel);
    if (!QFileInfo(datei).isFile())
        return;
    QApplication::setWindowIcon(QIcon(datei));
    // Pending events are handled here, so their handlers can run before this function returns.
    QCoreApplication::processEvents();
}
