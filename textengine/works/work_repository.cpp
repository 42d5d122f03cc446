#include "textengine/works/work_repository.h"

TWerkRepository::TWerkRepository() = default;

void TWerkRepository::Add(int32_t BibNr, uint8_t U)
{
    // A slot that is given a new number keeps the old number's entry in the
    // dictionary: the old number still maps to the slot.
    BibNrUebersDict[BibNr] = U;
    UebersBibNrArray[U] = BibNr;
}

uint8_t TWerkRepository::Get(int32_t BibNr) const
{
    const auto it = BibNrUebersDict.find(BibNr);
    return it == BibNrUebersDict.end() ? 0 : it->second;
}

int32_t TWerkRepository::Get(uint8_t Uebers) const { return UebersBibNrArray[Uebers]; }

std::shared_ptr<IWerkRepository> NeuesWerkRepository()
{
    return std::make_shared<TWerkRepository>();
}
