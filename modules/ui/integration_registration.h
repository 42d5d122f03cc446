#pragma once
// Connects the integration dialog to the program: the main window's
// integration run and the shop client behind the model's online step. The
// program calls it once at start-up, after ModuleAnmelden.

void EinbindungAnmelden();
