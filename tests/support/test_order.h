#pragma once
// The order of works that the configuration keeps needs some list behind
// its interface; tests register this one.

#include "core/vocabulary/translation_order.h"

#include <vector>

class TestOrder : public IReihenfolge {
public:
    int32_t GetItems(int i) const override { return i >= 0 && i < Count() ? v[size_t(i)] : 0; }
    void SetItems(int i, int32_t x) override { v[size_t(i)] = x; }
    int Count() const override { return int(v.size()); }
    void Clear() override { v.clear(); }
    int IndexOf(int32_t x) const override
    {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == x)
                return int(i);
        return -1;
    }
    void Delete(int i) override { v.erase(v.begin() + i); }
    int Add(int32_t x) override
    {
        v.push_back(x);
        return Count() - 1;
    }
    std::vector<int32_t> v;
};
