#pragma once
// Text modules made from imported data: an Online Bible export (plain or
// transliterated Greek text), the Treasury of Scripture Knowledge data, or a
// text in the program's tagged source form become the module's coded verse
// text; two drivers then let the text engine build the module's verse index
// and its concordances. Every step writes its progress to GlobalLog, which
// the protocol window shows while it is open, and ends with the closing
// lines; errors go through the last error.

#include "core/vocabulary/work_descriptor.h"
#include "modules/text_generation_writer.h"
#include "textengine/format/file_access.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

// Import types; the numbers are those of a descriptor's import type.
inline constexpr int kOlbTypText = 0;
inline constexpr int kOlbTypGriechisch = 1;
inline constexpr int kOlbTypTsk = 2;
inline constexpr int kOlbTypTags = 3;

// The import type the text-kind flags of a source stand for.
int OlbTypAnhandTextart(uint32_t TextTyp);

class TOlbGen {
public:
    TOlbGen();
    ~TOlbGen();
    TOlbGen(const TOlbGen &) = delete;
    TOlbGen &operator=(const TOlbGen &) = delete;

    // The whole generation of Ziel from Quelle; Typ comes back as the type
    // found in the source.
    void GenerierenDaten(const QString &ExeVerzeichnis, const QString &Quelle, int &Typ,
                         const QString &Ziel);
    // Builds the verse index of work BibNr in Verzeichnis; Durchgaenge are
    // the passes as digits ("123").
    void IndexErzeugen(const QString &Verzeichnis, const QString &Durchgaenge, int Flag,
                       int32_t BibNr);
    // Builds concordance KonNr of work BibNr in Verzeichnis.
    void KonkordanzErzeugen(const QString &Verzeichnis, int32_t BibNr, bool Intern, uint8_t KonNr);
    // "Ohne Fehler Fertig", "Abgebrochen" or "Wegen Fehler beendet", then
    // the control line "###Save###".
    void GenerierungAbschliessen();

    TFileBuffer DateiOlb;
    std::unique_ptr<TEvtDatei> DateiEvt;
    uint8_t TextTyp = 0;
    bool Ascii = false;

private:
    uint8_t liesByte();
    void textLesen(const QString &Quelle, bool Griechisch);
    void tagsUmwandeln(const QString &Quelle);
};

// The drivers' path entry: the settings' generation folder becomes
// Verzeichnis, and the folder table to load with is returned.
TBibPfade GenerierungsPfade(const QString &Verzeichnis);
