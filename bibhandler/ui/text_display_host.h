#pragma once
// What a text display needs of the main window besides its messages: showing
// a reference, the side widgets' info references, the text information, the
// history side window and whether a form is the active MDI child. The main
// window implements it and installs itself in GlobalTextDisplayHost; until
// then the displays show nothing elsewhere. Results go to the main window as
// messages (SendeAnHauptfenster, WM_USER + 1, + 2, + 21, + 22 with the
// address of a std::shared_ptr<IErgebnis> as LParam, valid during the call);
// the synchronise message WM_USER + 3 is posted with the sending display
// (a TMoveTextAnzeige *) as LParam, and the main window hands it to every
// display's WMUser_Syncronize.

#include "core/vocabulary/link_info.h"
#include "core/vocabulary/verse_address.h"
#include "textengine/lists/search_result.h"

#include <memory>

class QWidget;

class TextDisplayHost {
public:
    virtual ~TextDisplayHost() = default;
    // Shows the reference where it suits; true when something was shown.
    virtual bool FkParallel(TVerweisInfo Info) = 0;
    virtual bool FkSendAppInfo(TVerweisInfo &Info) = 0;
    virtual bool FkTextinfo(TTextinfoParameter &Info) = 0;
    virtual void FkAddVerlauf(const std::shared_ptr<IErgebnis> &Erg) = 0;
    // True when Form is the main window's active MDI child.
    virtual bool IstAktivesMdiKind(const QWidget *Form) = 0;
};

// Not owned; null while no main window exists.
extern TextDisplayHost *GlobalTextDisplayHost;

// Raised while components are being integrated; the displays paint nothing
// while it is above 0.
extern int GlobalKomponentenEinbindung;
