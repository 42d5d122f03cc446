#pragma once
// Lists of Bible numbers: the list type behind a translation order, and its
// registration so that the configuration can hold orders before the Bible
// handler exists.

#include "core/di_container.h"
#include "core/vocabulary/translation_order.h"

#include <vector>

// The list itself, over either interface.
template<class Interface> class TBibNrListeOf : public Interface {
public:
    // 0 for an index outside the list.
    int32_t GetItems(int Index) const override
    {
        return Index >= 0 && Index < Count() ? FRhx[size_t(Index)] : 0;
    }
    // Ignored for an index outside the list.
    void SetItems(int Index, int32_t Value) override
    {
        if (Index >= 0 && Index < Count())
            FRhx[size_t(Index)] = Value;
    }
    int Count() const override { return int(FRhx.size()); }
    void Clear() override { FRhx.clear(); }
    int IndexOf(int32_t BibNr) const override
    {
        for (size_t i = 0; i < FRhx.size(); ++i)
            if (FRhx[i] == BibNr)
                return int(i);
        return -1;
    }
    // Ignored for an index outside the list.
    void Delete(int Index) override
    {
        if (Index >= 0 && Index < Count())
            FRhx.erase(FRhx.begin() + Index);
    }
    int Add(int32_t BibNr) override
    {
        FRhx.push_back(BibNr);
        return Count() - 1;
    }

private:
    std::vector<int32_t> FRhx;
};

class TBibNrListe : public TBibNrListeOf<IBibNrListe> {};
class TReihenfolge : public TBibNrListeOf<IReihenfolge> {};

// Registers the two list services with the container and builds it.
void RegisterBibNrListe(TDiContainer &container);
