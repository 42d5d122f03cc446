#pragma once
// Puts the text engine's services into the hooks through which core reaches
// them (core/engine_services.h): the program data archive, the document
// kinds of extensions, component copies and the text editions of the
// settings file. The program calls it once at start-up, before the settings
// and the language are read; tests of core call it in their set-up.

void installTextEngineServices();
