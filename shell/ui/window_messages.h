#pragma once
// The window messages of the main window and the one it posts on to widgets.
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdint>

// The messages the main window answers, by their window-message numbers. A
// sent message is a direct call of its handler, a posted one a queued call.
enum TMainFormNachricht : uint32_t {
    WM_USER_BASIS = 1024,
    WMUSER_PROGRAMMPARAMETER = WM_USER_BASIS + 0,
    WMUSER_LIST2PARANZEIGE = WM_USER_BASIS + 1,
    WMUSER_LIST2ANMANZEIGE = WM_USER_BASIS + 2,
    WMUSER_SYNCRONIZE = WM_USER_BASIS + 3,
    WMUSER_REPAINTANZEIGEN = WM_USER_BASIS + 4,
    WMUSER_DIAGRAMM = WM_USER_BASIS + 6,
    WMUSER_FILEOPEN = WM_USER_BASIS + 7,
    WMUSER_ZUAKTIVIERENTEXTV = WM_USER_BASIS + 9,
    WMUSER_COMBOBOXEINGABEZEILE = WM_USER_BASIS + 10,
    WMUSER_TEXTINFO = WM_USER_BASIS + 11,
    CMDOCKPANELRESET = WM_USER_BASIS + 12,
    WMUSER_SETZELATGRIHEBRSYMBOLE = WM_USER_BASIS + 13,
    WMUSER_LIST2INTTEXTV = WM_USER_BASIS + 21,
    WMUSER_LIST2EXTTEXTV = WM_USER_BASIS + 22,
    WM_COPYDATA_NR = 0x004A,
    WM_DROPFILES_NR = 0x0233,
    WM_QUERYENDSESSION_NR = 0x0011,
    WM_HELP_NR = 0x0053,
};

// A window message posted on to a widget: its number, the word parameter and
// the widget that sent it. The text display handles the synchronisation.
class TFensterNachricht : public QEvent {
public:
    TFensterNachricht(uint32_t ANr, uintptr_t AWParam, QWidget *ASender);
    static QEvent::Type Typ();
    uint32_t Nr;
    uintptr_t WParam;
    QPointer<QWidget> Sender;
};
