/*
 * Reads named entries of the program data through one shared TTavroUnzipper, built and given its
 * password on the first read. The archive in the program folder is tried first, then the one
 * appended to the program file. One mutex guards both public functions, so the reader cannot be
 * released while a read is running.
 */
#include "textengine/format/program_data_archive.h"

#include "core/program_state.h"
#include "core/step_log.h"
#include "platform/paths.h"
#include "textengine/format/module_archive.h"

#include <memory>
#include <mutex>

namespace {

std::mutex gArchivMutex;
// One reader for the whole run, created on first use.
std::unique_ptr<TTavroUnzipper> gUnzipper;

// The caller must hold gArchivMutex and have created gUnzipper. An empty path counts as not found.
bool ausArchiv(const QString &archiv, const QString &name, QByteArray &stream)
{
    if (archiv.isEmpty())
        return false;
    gUnzipper->SetFilename(archiv);
    return gUnzipper->ExtractToStream(name, stream);
}

} // namespace

void TvzDataLesen(const QString &Name, QByteArray &Stream)
{
    std::lock_guard<std::mutex> lock(gArchivMutex);
    if (!gUnzipper) {
        gUnzipper = std::make_unique<TTavroUnzipper>();
        gUnzipper->SetPassword(QString::fromLatin1(kModulArchivPasswort));
    }
    QString ordner;
    // Without F, or with an empty folder, only the appended archive is tried.
    if (GlobalState.F)
        ordner = GlobalState.F->Get_V(vt1Exe);
    if (!ordner.isEmpty()) {
        const QString pfad = platform::findPathCaseInsensitive(
            ordner + platform::kPathDelimiter + QLatin1String(kProgrammDatenArchiv));
        if (ausArchiv(pfad, Name, Stream))
            return;
    }
    // The archive appended to the program file.
    if (ausArchiv(GlobalState.ExeDatei, Name, Stream))
        return;
    LogText(QStringLiteral("#TvzDataLesen: [") + Name + QStringLiteral("] nicht gefunden"));
}

void TvzDataFreigeben()
{
    std::lock_guard<std::mutex> lock(gArchivMutex);
    gUnzipper.reset();
}
