#pragma once
// Puts the text-analysis widgets into the widget factory and connects the
// shell's and the handler's hooks to the text analysis; the program calls it
// once at start, before the main window exists.
void TextanalyseAnbinden();
