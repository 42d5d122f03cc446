#pragma once
// The user-defined text editions of the settings file's section
// [Textausgaben]: changes a user made to the work descriptors of editions
// without a component of their own (names, book range, verse resolution,
// import type). The configuration reads and writes them through
// core/engine_services.h.

#include <QString>

class IVeskIni;

// Reads the section from the settings file on disk, as text and not through
// the settings engine, into private copies of the descriptors. Nothing
// happens while an error is pending or for an empty name.
void ReadTextausgaben(const QString &IniName);
// Writes the section anew from every private descriptor copy that carries a
// name or an import type.
void WriteTextausgaben(IVeskIni &WIni);
