/*
 * Gives each hook an empty but callable body. A call made before the engine installs its own
 * functions then simply returns, whereas calling an empty std::function would throw
 * std::bad_function_call.
 */
#include "core/engine_services.h"

std::function<void(const QString &, QByteArray &)> GlobalTvzDataLesen = [](const QString &,
                                                                           QByteArray &) {};
std::function<void(const QString &, TDateiArt &)> GlobalDateiArtAnhandExtension =
    [](const QString &, TDateiArt &) {};
std::function<bool(const QString &, const QString &, const QString &)> GlobalCopyComponent =
    [](const QString &, const QString &, const QString &) { return false; };
std::function<void(const QString &)> GlobalReadTextausgaben = [](const QString &) {};
std::function<void(IVeskIni &)> GlobalWriteTextausgaben = [](IVeskIni &) {};
