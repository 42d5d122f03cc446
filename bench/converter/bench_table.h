#pragma once
// The address-card table the converter benchmarks read: 100,000 records
// (2,000 with VESK_BENCH_SMOKE=1), every fiftieth deleted, written once per
// process with the tests' table writer.

#include "tests/converter/table_writer.h"

#include <QTemporaryDir>
#include <cstdlib>

inline int benchRecordCount() { return std::getenv("VESK_BENCH_SMOKE") ? 2000 : 100000; }

inline const QString &benchTableFolder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        tw::TableDesign design;
        design.fields = tw::addressCardFields();
        const int n = benchRecordCount();
        design.records.reserve(n);
        for (int i = 0; i < n; ++i) {
            design.records.push_back(tw::addressRecord(
                {"Herr", "Mustermann " + QByteArray::number(i), "Max", "Kirchenmusiker",
                 "Hauptstr. 1", "12345 Musterstadt", "0123/456789", std::nullopt, "St. Nikolai"},
                {i % 2 == 0, i % 3 == 0, false}));
            design.records.back().deleted = i % 50 == 7;
        }
        return tw::writeTable(dir.path(), "Adresskartei", design);
    }();
    if (!written)
        std::abort();
    static const QString path = dir.path();
    return path;
}
