#include "core/ini_engine.h"
#include "core/text_codec.h"
#include "modules/online_module_list.h"

#include <cstdlib>

// Any module list must read without harm: the newest entry of a component
// is a line of that list that carries a 10-character version.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = decodeText(bytes, TextEncoding::Ansi);
    const TModuleInf m(CreateStringIni(text));
    QStringList namen{QString(), QStringLiteral("ABC")};
    for (const QString &z : *m.Modules())
        namen.append(z.left(z.size() - 15));
    for (const QString &n : namen) {
        const QString v = m.NewestVersion(n);
        const QString z = m.NewestUpdateFile(n);
        if (v.isEmpty() != z.isEmpty() || (!v.isEmpty() && (v.size() != 10 || !z.contains(v))))
            std::abort();
        if (!z.isEmpty() && !m.Modules()->contains(z))
            std::abort();
    }
    for (TBeta b : {TBeta::Main, TBeta::Next, TBeta::Beta, TBeta::Dev}) {
        const QString name = m.ProgramName(b);
        if (!m.ProgramUrl(b).endsWith(name))
            std::abort();
        (void)m.ProgramVersion(b);
    }
    (void)m.VersionOk();
    TStringIni ini(text);
    (void)ZuAltFuer(ini);
    return 0;
}
