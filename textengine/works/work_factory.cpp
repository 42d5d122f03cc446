#include "textengine/works/work_factory.h"

#include <algorithm>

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

namespace {

// A-Z lowered, every other unit as it stands: all the folding ASCII needs.
size_t gefaltetHashen(const QString &S, size_t h)
{
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        h = h * 31 + (u >= 'A' && u <= 'Z' ? u + 0x20 : u);
    }
    return h;
}

} // namespace

size_t qHash(const TWerkFabrik::Name &N, size_t Seed)
{
    // One formula over the text folded as the comparison folds, so that names
    // equal without case hash alike, also where a letter beyond ASCII folds to
    // an ASCII one. Class names are ASCII, which folds in place.
    const bool ascii = std::all_of(N.Text.cbegin(), N.Text.cend(),
                                   [](QChar c) { return c.unicode() < 0x80; });
    return gefaltetHashen(ascii ? N.Text : N.Text.toCaseFolded(), Seed);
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
