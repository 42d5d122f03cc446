/*
 * Finds the sample folder through the environment and holds the global handler for the lifetime of
 * one object. Construction fills the orders, creates the handler on them, loads the work and then
 * looks up its slot.
 */
#include "tests/support/sample_work.h"

#include "bibhandler/handler/bible_number_list.h"

#include <QFileInfo>

#include <memory>

QString sampleWorkFolder(const QString &probe)
{
    const QString folder = qEnvironmentVariable("VESK_SAMPLE_DIR");
    if (folder.isEmpty() || !QFileInfo::exists(folder + QLatin1Char('/') + probe))
        return QString();
    return folder;
}

SampleWork::SampleWork(const QString &folder, bool finishLoading)
{
    for (auto &o : orders)
        o = std::make_shared<TReihenfolge>();
    // The sample folder stands in the list of further edition folders.
    TBibPfade paths;
    paths[size_t(exAndere)] = folder;
    handler = InitBibHandler(false, false, &orders);
    handler->CreateOne(400, exAndere, paths);
    if (finishLoading)
        handler->CreateAbschluss(false);
    slot = handler->SucheUebersAnhandBibNr(400);
}

// The destructor body runs before members are destroyed, so the handler is gone before the orders
// it points to.
SampleWork::~SampleWork() { DoneBibHandler(); }
