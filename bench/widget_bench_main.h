#pragma once
// The main of the benchmarks that build widgets: an application on the
// offscreen platform, so that no screen is needed.
#include <QApplication>
#include <benchmark/benchmark.h>

inline int widgetBenchMain(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
