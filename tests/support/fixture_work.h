#pragma once
// Builds a small text work for tests: a verse text (".evt") made from import
// text with the project's converter and scrambler, and its verse index
// (".bax") made with the project's index writer.

#include "core/vocabulary/work_descriptor.h"
#include "textengine/works/text_work.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// One verse in the import notation ("|" escapes of the import converter); the
// text "=" shares the record of the verse before.
struct FixtureVerse {
    uint8_t B = 0;
    uint8_t K = 0;
    uint8_t V = 0;
    QString text;
};

struct FixtureWork {
    QString folder;
    QString kompname;
    QString evt;
    QString bax;
    QString passFile;
    std::vector<FixtureVerse> verses;
    // The converted record of each verse (what a reader must give back).
    std::vector<QByteArray> records;
    std::vector<int32_t> positions;
};

// Reads a fixture text (UTF-8): lines "B K V<TAB>text"; a line "Kopf<TAB>text"
// gives the header record; empty lines and lines beginning with "#" are
// skipped. False with a message for a malformed line.
bool readFixtureText(const QString &fileName, QString &header, std::vector<FixtureVerse> &verses,
                     QString *error = nullptr);

// Writes the import text to <base>.txt and converts it into <base>.ebt, whose
// bytes come back in `plain`. False with a message when a step fails.
bool convertFixtureImport(const QString &base, const QByteArray &import, QByteArray &plain,
                          QString *error = nullptr);

// Writes <folder>/<kompname>.evt and .bax (and the pass file .ps2). The header
// record holds "Version=1" so that the current import table is used; verse
// texts go to the converter in the ANSI code page. False with a message when
// a step fails.
bool buildFixtureWork(const QString &folder, const QString &kompname, const QString &header,
                      const std::vector<FixtureVerse> &verses, FixtureWork &out,
                      QString *error = nullptr);

// The steps every builder of a fixture text shares. The start resets `out` to
// the work <folder>/<kompname> with its verses and the names of its .evt and
// .bax, and gives the import text's header record, to which the builder
// appends a record per verse. The finish scrambles the converted
// <folder>/<kompname>.ebt into out.evt and removes the import and converted
// files; false with a message when that fails.
QByteArray startFixtureImport(const QString &folder, const QString &kompname, const QString &header,
                              const std::vector<FixtureVerse> &verses, FixtureWork &out);
bool finishFixtureText(const FixtureWork &out, QString *error = nullptr);

// A descriptor for a fixture work: 8-bit ANSI text with a header record.
TBibDesc fixtureDescriptor(const QString &kompname, int32_t bibNr, uint8_t bmin, uint8_t bmax);

// The text work used on fixtures: reads the current coded records.
class FixtureTextWork : public TTextObjekt {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersKodiert(Daten); }
};

std::unique_ptr<FixtureTextWork> openFixtureWork(const QString &folder, TBibDesc *desc,
                                                 bool readWrite = false);

// A synthetic Bible-sized work in standard numbering: books 1-39 and 50-76
// (66 books, 1,189 chapters) with `verseCount` verses of German-like text,
// the same for the same seed.
std::vector<FixtureVerse> syntheticBible(int verseCount = 31102, uint32_t seed = 1);
