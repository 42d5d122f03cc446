#include "textengine/works/work_factory.h"

std::unique_ptr<TRegistrierbaresWerk> TRegistrierbaresWerkKlasse::Erzeugen(IWerkMgr *AWerkMgr,
                                                                           const QString &Pfad,
                                                                           bool RW,
                                                                           PBibDesc ADesc) const
{
    if (!Neu)
        return nullptr;
    std::unique_ptr<TRegistrierbaresWerk> werk = Neu();
    werk->Create(AWerkMgr, Pfad, RW, ADesc);
    werk->AfterConstruction();
    return werk;
}

void TWerkFabrik::RegisterAct(const TRegistrierbaresWerkKlasse &AAct)
{
    const QString key = AAct.ClassName.toLower();
    if (FDictionary.contains(key))
        throw EDuplicateWerkKlasse(QStringLiteral("Duplicates not allowed: ") + AAct.ClassName);
    FDictionary.insert(key, std::make_shared<const TRegistrierbaresWerkKlasse>(AAct));
}

const TRegistrierbaresWerkKlasse *TWerkFabrik::GetClass(const QString &AName) const
{
    const auto it = FDictionary.constFind(AName.toLower());
    return it == FDictionary.constEnd() ? nullptr : it->get();
}

TWerkFabrik &globalWerkFabrikInstance()
{
    static TWerkFabrik fabrik;
    return fabrik;
}
