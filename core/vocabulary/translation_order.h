#pragma once
// Lists of Bible numbers and the four translation orders built on them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A list of Bible numbers.
class IBibNrListe {
public:
    virtual ~IBibNrListe() = default;
    virtual int32_t GetItems(int Index) const = 0;
    virtual void SetItems(int Index, int32_t Value) = 0;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual int IndexOf(int32_t BibNr) const = 0;
    virtual void Delete(int Index) = 0;
    virtual int Add(int32_t BibNr) = 0;
};

// A translation order.
class IReihenfolge : public IBibNrListe {};

using TReihenfolgen = std::array<std::shared_ptr<IReihenfolge>, 4>;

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

