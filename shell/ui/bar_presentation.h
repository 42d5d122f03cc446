#pragma once
// How bar, ribbon and menu items take their state from their commands after
// every command refresh.
#include "shell/ui/vesk_action.h"

class QToolButton;
namespace platform {
class Ribbon;
}

enum TItemFlag : uint8_t {
    ifDown = 1,
    ifEnabled = 2,
    ifVisibleMenu = 4,
    ifVisibleTool = 8,
    ifVisible = 16,
    ifCaption = 32,
    ifHint = 64,
};

// Applies the flags to one item; an item without a command is left alone.
void ItemAnhandAction(QToolButton *Item, TVeskAction *Action, int Flags);

// The ribbon refresh: every button follows VisibleTool, Enabled, Checked
// and Hint; the caption comes from the command unless the item keeps its
// own, the key tip from its "&" unless the item has one.
void BarsAnhandActions(platform::Ribbon &Ribbon);

struct TMainTbItemHandler {
    TActionhandler *MainActionhandler = nullptr;
    std::function<void(TVeskAction *)> StandardExecute;
    // Every command without a handler gets the standard one, without a change notice.
    void ActionsStandardmethodeZuweisen();
};
