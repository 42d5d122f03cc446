#pragma once
// Lists of Bible numbers and the four translation orders built on them.

#include <array>
#include <cstdint>
#include <memory>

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
