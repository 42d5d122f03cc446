#pragma once
// Connects the installation services and their windows to the program:
// the protocol service, the product handler, the installer's media and
// windows, the component choice and the import of dropped update packages.
// The program calls it once at start-up, before the main window exists.

void ModuleAnmelden();
