#pragma once
// The text displays' way to the main window: the messages they send
// (SendeAnHauptfenster) and the services they call (GlobalTextDisplayHost),
// installed for a main window unless the main window installed its own.
class TMainForm;

void TextfensterVerbinden(TMainForm &MF);
// Removes what TextfensterVerbinden installed for this main window.
void TextfensterTrennen(TMainForm &MF);
