#pragma once
// The main of the song benchmarks: offscreen Qt with the notation font, so
// that the painter surface measures with the real fonts.
#include "songs/ui/notation_font.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

inline int songBenchMain(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerNotationFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
