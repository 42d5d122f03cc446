#pragma once
// Failed writes as the system's errors: the file name and the system's
// reason (full disk, no permission, read-only disk), in the pending error,
// its message and the log (SetzeDateiFehler).

#include "core/vocabulary/last_error.h"

#include <QByteArrayView>
#include <QString>

// A failed write that gave no system error number (Qt's writers keep it to
// themselves): error `Nr` with the file name `Datei`, and the reason the
// folder of `path` (else of `Datei`) gives for refusing a new file; the file
// name alone when the folder refuses nothing.
void setWriteError(int32_t Nr, const QString &Datei, const QString &path = QString());

// Replaces the content of `path` safely (platform::replaceFileContent). A
// failure sets error `Nr`, or `NrNotCreated` when the folder refused the new
// file, with `shownName` (else `path`) and the system's reason; false then,
// and the old file is unchanged.
bool writeFileSettingError(const QString &path, QByteArrayView bytes, int32_t Nr = feSchreibfehler,
                           int32_t NrNotCreated = feSchreibfehler,
                           const QString &shownName = QString());
