#include "maps/front/map_model.h"

#include "core/string_routines.h"

#include <cstdlib>

// Any dataset text or place list must read without harm; what is written
// from it must read back to the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    GlobalMapHandler = std::make_unique<TMapHandler>();
    GlobalMapHandler->AttributesTemplates.LoadFromStrings(MapBuiltInTemplateLines());
    GlobalMapHandler->ReadLocalsFromStream(bytes);
    const QStringList zeilen = MapDatasetLines(bytes);
    try {
        TMapLayer l;
        int i = 0;
        l.ReadFromStrings(zeilen, i);
        if (i > zeilen.size())
            std::abort();
        QStringList erste;
        l.WriteToStrings(erste, GlobalMapHandler->MapLayerSaveList);
        TMapLayer zurueck;
        i = 0;
        zurueck.ReadFromStrings(erste, i);
        QStringList zweite;
        zurueck.WriteToStrings(zweite, GlobalMapHandler->MapLayerSaveList);
        if (erste != zweite)
            std::abort();
        if (l.Attributes) {
            TMapAttributesPrim a;
            GlobalMapHandler->ApplyToOther(a, *l.Attributes);
        }
    } catch (const EConvertError &) {
        // A bad escape in an attribute text is reported to the caller.
    }
    for (const QString &z : zeilen)
        (void)MapVerweisZerlegen(z, z.size() % 2 == 0);
    GlobalMapHandler.reset();
    return 0;
}
