#pragma once
// The life of the main program as one explicit sequence: registrations,
// application set-up, language and fonts, settings and folders, the data
// modules and forms in their order, the message loop and the end.
#include <QStringList>
#include <memory>

class QApplication;
class TDM;
class TDmDialog;
class TVollMainForm;
class IFontCanvas;

struct TProgrammLauf {
    // Measures the display fonts on the screen for the layout, the same
    // metrics the text displays paint with.
    std::unique_ptr<IFontCanvas> FontCanvas;
    std::unique_ptr<TDmDialog> DmDialog;
    std::unique_ptr<TDM> Dm;
    std::unique_ptr<TVollMainForm> MainForm;

    // Unit registrations and the start up to a shown main window.
    void Start(const QStringList &Argumente, const QString &Programmdatei);
    // The end after the loop: settings flushed, factory freed, after-exit
    // program started, forms, language and configuration freed.
    void Ende();
    // Out of line: the font canvas is only declared here.
    TProgrammLauf();
    ~TProgrammLauf();
};

// Registers the widget classes of the shell's kinds in the factory.
void RegistriereShellWidgets();

// The whole program: start, loop, end; returns the exit code.
int MainBlock(QApplication &App, const QStringList &Argumente);
int MainBlock(QApplication &App, const QStringList &Argumente, const QString &Programmdatei);
