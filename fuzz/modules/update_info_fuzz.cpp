// The control file "Update.inf" and the member list of a component's ".inf"
// of an update package on arbitrary bytes: the values read, the date and
// the members to extract.
#include "modules/update_package.h"

#include "core/string_routines.h"
#include "textengine/format/file_access.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList zeilen = UpdateTextZeilen(bytes);
    const TUpdateInfo info = UpdateInfAuswerten(zeilen);
    try {
        (void)IsoStrToDate(info.Version);
    } catch (const std::exception &) {
    }
    for (const QString &m : UpdatePaketDateien(zeilen)) {
        // Lines are split at every line break, so no name can hold one.
        if (m.contains(QLatin1Char('\n')) || m.contains(QLatin1Char('\r')))
            __builtin_trap();
        (void)isSafeRelativeName(m);
    }
    return 0;
}
