#pragma once
// Fixture works whose verse index is built the way the program builds a
// missing one: from verse text that carries book titles, chapter and verse
// labels, through the index-generation passes.

#include "tests/support/fixture_work.h"
#include "textengine/references/reference_parser.h"

#include <QString>

#include <memory>
#include <vector>

// The work the passes run on: reads the current coded records.
class FixturePassWork : public TIpretTextObjekt {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersKodiert(Daten); }
};

// Writes <folder>/<kompname>.evt: one record per verse, the first verse of a
// book with the book's long name as title (attribute 7), the first verse of
// a chapter with the chapter number (attribute 8), every verse with its
// verse number (attribute 9) before the text. A verse whose text is "="
// gets no record: the passes give it the text of the verse before. A verse
// listed twice gets two records. `out.positions` holds the record position
// of every verse, `out.records` its converted record.
bool writeLabelledVerseText(const QString &folder, const QString &kompname, const QString &header,
                            const std::vector<FixtureVerse> &verses, FixtureWork &out,
                            QString *error = nullptr);

std::unique_ptr<FixturePassWork> openFixturePassWork(const QString &folder, TBibDesc *desc,
                                                     bool readWrite);

// writeLabelledVerseText, then the passes ("" = 1 to 3) on a work opened
// for generation with `desc`; the pass files stay when keepFiles. False with
// a message (the error number and text of a failing pass) otherwise.
bool buildFixtureWorkWithPasses(const QString &folder, const QString &kompname,
                                const QString &header, const std::vector<FixtureVerse> &verses,
                                TBibDesc &desc, FixtureWork &out, QString *error = nullptr,
                                bool keepFiles = false);
