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

size_t qHash(const TWerkFabrik::Name &N, size_t Seed)
{
    // Folded as the comparison folds, so that names equal without case hash
    // alike. Class names are ASCII, which folds without the tables.
    size_t h = Seed;
    for (const QChar c : N.Text) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return qHash(N.Text.toCaseFolded(), Seed);
        h = h * 31 + (u >= 'A' && u <= 'Z' ? u + 0x20 : u);
    }
    return h;
}

void TWerkFabrik::RegisterAct(const TRegistrierbaresWerkKlasse &AAct)
{
    const Name key{AAct.ClassName};
    if (FDictionary.isEmpty())
        FDictionary.reserve(512); // the start's classes without a rehash
    if (FDictionary.contains(key))
        throw EDuplicateWerkKlasse(QStringLiteral("Duplicates not allowed: ") + AAct.ClassName);
    FDictionary.insert(key, std::make_shared<const TRegistrierbaresWerkKlasse>(AAct));
}

const TRegistrierbaresWerkKlasse *TWerkFabrik::GetClass(const QString &AName) const
{
    const auto it = FDictionary.constFind(Name{AName});
    return it == FDictionary.constEnd() ? nullptr : it->get();
}

TWerkFabrik &globalWerkFabrikInstance()
{
    static TWerkFabrik fabrik;
    return fabrik;
}
