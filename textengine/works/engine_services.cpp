/*
 * Sets five global hooks by plain assignment: what a hook held before is replaced, and a repeated
 * call just stores the same functions again.
 */
#include "textengine/works/engine_services.h"

#include "core/engine_services.h"
#include "textengine/format/file_access.h"
#include "textengine/format/program_data_archive.h"
#include "textengine/works/text_editions.h"

void installTextEngineServices()
{
    GlobalTvzDataLesen = TvzDataLesen;
    GlobalDateiArtAnhandExtension = DateiArtAnhandExtension;
    GlobalCopyComponent = TKomponenteFileHelper::CopyComponent;
    GlobalReadTextausgaben = ReadTextausgaben;
    GlobalWriteTextausgaben = WriteTextausgaben;
}
