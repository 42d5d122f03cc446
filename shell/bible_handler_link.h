#pragma once
// What start-up and shut-down need of the Bible handler, behind a small
// interface: the handler installs its own implementation when it exists;
// until then the do-nothing default lets the program start without works.
#include <memory>

class IShellBibHandler {
public:
    virtual ~IShellBibHandler() = default;
    // Loads the works and the notes (FkInitBib).
    virtual void FkInitBib() {}
    // The number of loaded works.
    virtual int AnzBibeln() const { return 0; }
    // Closes the open files of all works (close query of the main window).
    virtual void CloseFiles() {}
    // Saves the notes; False when that failed.
    virtual bool NotizenSpeichern() { return true; }
    // Frees notes, topics and the handler (DoneBibHandler).
    virtual void DoneBibHandler() {}
};

// Never empty: holds the do-nothing handler until another is installed.
IShellBibHandler &ShellBibHandler();
void SetShellBibHandler(std::unique_ptr<IShellBibHandler> Handler);
