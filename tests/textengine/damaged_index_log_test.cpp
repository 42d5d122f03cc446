// A damaged verse index: the work does not open, and the log keeps the
// reader's own error number and the file, not only the general one.
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "tests/support/fixture_works.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace damagedindexlog {

struct Damage {
    const char *what;
    qint64 keep; // bytes of the index left; -1 keeps it whole
};

class DamagedVerseIndex : public ::testing::TestWithParam<Damage> {};

} // namespace damagedindexlog

using namespace damagedindexlog;

// Builds a whole two-verse work, cuts only its index file to the given length and opens it with a
// log in place. Text and descriptor stay as built, so the cases differ in nothing but the index
// length.
TEST_P(DamagedVerseIndex, IsLoggedWithItsOwnErrorNumber)
{
    QTemporaryDir dir;
    TBibDesc desc = fixtureDescriptor(QStringLiteral("kaputt"), 402, 1, 1);
    QString error;
    ASSERT_TRUE(buildFixtureWorks(
        dir.path(), QStringLiteral("x"),
        {{1, 1, 1, QStringLiteral("Im Anfang")}, {1, 1, 2, QStringLiteral("und die Erde")}}, desc,
        &error))
        << error.toStdString();
    const QString bax = dir.filePath(QStringLiteral("kaputt.bax"));
    QFile f(bax);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(GetParam().keep));
    f.close();

    QStringList log;
    // Set only after building, so the log holds what opening wrote. The hook keeps a reference to
    // the local log, hence resetEngineHooks before the first expectation.
    GlobalLog = [&](const QString &l) { log << l; };
    LoescheFehler();
    const auto werk = openFixtureBibel(dir.path(), desc, false, &error);
    resetEngineHooks();
    LoescheFehler();
    EXPECT_FALSE(werk) << GetParam().what;
    bool found = false;
    // One line has to carry both the number and the file name. Either 17 or 19 passes for each
    // length, and what stands between number and name is left open.
    for (const QString &l : log)
        found = found
                || ((l.startsWith("Versindex nicht geöffnet: Fehler 17")
                     || l.startsWith("Versindex nicht geöffnet: Fehler 19"))
                    && l.endsWith("kaputt.bax"));
    EXPECT_TRUE(found) << GetParam().what << ": " << log.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Index, DamagedVerseIndex,
                         ::testing::Values(Damage{"empty", 0}, Damage{"one byte", 1},
                                           Damage{"cut in the header", 270},
                                           Damage{"cut after the header", 300}));
