/*
 * Gives the main-window sources short access to settings, folders and widgets, passing on null
 * where the settings object, its file or the widget is absent.
 */
#pragma once
// Helpers shared by the source files of TMainForm (main_form_*.cpp) only.
#include "core/configuration_io.h"
#include "core/program_state.h"
#include "shell/startup.h"
#include "shell/ui/widget_framework.h"

#include <QMdiSubWindow>
#include <QString>

namespace main_form {

inline TKnfData *settings() { return GlobalKfgObjekt.get(); }

inline IVeskIni *settingsFile()
{
    return GlobalKfgObjekt && GlobalKfgObjekt->KfgIni() ? GlobalKfgObjekt->KfgIni().get() : nullptr;
}

inline QString folder(TVerzeichnistyp Typ) { return GlobalState.folder(Typ); }

inline QString appendName(const QString &Ordner, const QString &Name)
{
    // Avoids a doubled slash: "a/" and "a" with the name "b" both give "a/b".
    return Ordner.endsWith(QLatin1Char('/')) ? Ordner + Name : Ordner + QLatin1Char('/') + Name;
}

inline IWidget *widgetOf(QMdiSubWindow *w)
{
    return w ? dynamic_cast<IWidget *>(w->widget()) : nullptr;
}

} // namespace main_form
