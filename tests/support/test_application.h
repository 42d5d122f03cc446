#pragma once
// The one application object of a test or fuzz program, made on first use
// and kept to the end of the process. Its kind follows the rule of
// QTEST_MAIN: a program that links Qt Widgets gets a QApplication, one that
// links Qt Gui a QGuiApplication, any other a QCoreApplication. Every file
// of a program sees the same kind, so files that share a program agree on it.

#include <QByteArray>
#include <QCoreApplication>
#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#endif

#include <cstring>

// `name` becomes argv[0] (and so the application name) when this call makes
// the object; an object that already exists is returned as it is.
inline QCoreApplication &testApplication(const char *name = "test")
{
    if (QCoreApplication *existing = QCoreApplication::instance())
        return *existing;
    // Programs started by hand draw nowhere, as under CTest.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[64] = {};
    std::strncpy(arg0, name, sizeof arg0 - 1);
    static char *argv[] = {arg0, nullptr};
#if defined(QT_WIDGETS_LIB)
    return *new QApplication(argc, argv);
#elif defined(QT_GUI_LIB)
    return *new QGuiApplication(argc, argv);
#else
    return *new QCoreApplication(argc, argv);
#endif
}
