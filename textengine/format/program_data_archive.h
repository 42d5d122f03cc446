#pragma once
// The program data archive "Tavro.tvz": a ZIP archive beside the program
// (or appended to the program file) holding the language tables, the pages
// of the settings assistant, the standard help modules and other program
// data, addressed by plain file names. Core's own readers of the archive
// (the language table, module files) reach TvzDataLesen through
// GlobalTvzDataLesen (core/engine_services.h).

#include <QByteArray>
#include <QString>

// The archive file in the program folder.
inline constexpr char kProgrammDatenArchiv[] = "Tavro.tvz";

// Fills Stream with the entry of that name: from "Tavro.tvz" in the program
// folder, else from the archive appended to the program file. Stream keeps
// what it held when the entry is found nowhere.
void TvzDataLesen(const QString &Name, QByteArray &Stream);
// Closes the archive reader; the next read opens it again.
void TvzDataFreigeben();
