#pragma once
// The table behind the program's one open and save dialog: the dialog kinds
// (title text, offered file types, save flag), the file-type letters with
// their descriptions, document kinds and default extensions, and how a
// confirmed choice becomes a file name and a document kind. The dialog
// itself is in core/ui/file_dialog.h.

#include <QString>
#include <QStringList>
#include <cstdint>

struct TDateidialogDesc {
    int32_t Titel;          // number of the title text
    const char *Dateitypen; // file-type letters in filter order
    bool Speichern;
};

inline constexpr int kDateidialogAnzahl = 23;
inline constexpr int32_t kDateidialogTitelBasis = 130500000;

// Kinds 1..23; null for any other.
const TDateidialogDesc *DateidialogDesc(int kind);

// Of a file-type letter "A".."Z": the description ("RTF-Datei (*.rtf)"),
// the document kind (-1 for none) and the default extension of a save
// dialog (empty for none).
QString DateitypBeschreibung(QChar letter);
int DateitypDokumentArt(QChar letter);
QString DateitypStandardEndung(QChar letter);

// The document kind of a file-type description; 0 when it is not one of the
// table.
int DateiArtAnhandFilter(const QString &description);

// The filters of a kind as the dialog shows them, one per letter: the
// description with its bracketed pattern in the dialog's form ("*.*"
// becomes "*", ";" a blank).
QStringList DateiDialogFilter(int kind);
QString DateiDialogTitel(int kind);

// The result of a confirmed dialog: for a save kind the letter of the chosen
// filter decides the extension added to a name without one and the document
// kind; for an open kind the document kind follows the file's extension.
// documentKind may be null.
QString DateiDialogErgebnis(int kind, int filterIndex, const QString &chosen, int *documentKind);
