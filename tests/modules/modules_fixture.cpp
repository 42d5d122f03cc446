/*
 * Builds a throwaway world on disk and points the program's globals at it, so tests of the
 * component code leave the real home folder alone. SetUp redirects the environment first, then
 * creates the folders, starts GlobalState and opens the settings; TearDown goes the other way.
 * openSettings may be called again in the middle of a test to start over with other settings text.
 */
#include "tests/modules/modules_fixture.h"

#include "tests/support/test_application.h"

#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "modules/component_registry.h"
#include "shell/ui/main_form_dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The loops over this table also index oldEnv, which the header declares with five elements, so
// both must grow together.
const char *const kEnv[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                            "XDG_RUNTIME_DIR"};
} // namespace

// A failed assertion here ends only this helper; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

void ModulesWorld::SetUp()
{
    ASSERT_TRUE(root.isValid());
    for (size_t i = 0; i < std::size(kEnv); ++i) {
        oldEnv[i] = qgetenv(kEnv[i]);
        const QString d = path(QString::fromLatin1(kEnv[i]).toLower());
        QDir().mkpath(d);
        qputenv(kEnv[i], QFile::encodeName(d));
    }
    data = path("data");
    alt1 = path("alt1");
    alt2 = path("alt2");
    prog = path("prog");
    medium = path("medium");
    for (const QString &d : {data, alt1, alt2, prog, medium, path("ini")})
        QDir().mkpath(d);
    GlobalState.Init();
    openSettings(QByteArray());
    LoescheFehler();
}

// GlobalEinbIni was built on *kfg and GlobalState holds a raw pointer to it, so both let go before
// kfg is destroyed. Empty text writes nothing: an existing file stays as it is.
void ModulesWorld::openSettings(const QByteArray &ini)
{
    GlobalEinbIni.reset();
    GlobalState.SetKfg(nullptr);
    kfg.reset();
    if (!ini.isEmpty())
        writeFile(path("ini/vesk.ini"), ini);
    kfg = std::make_unique<TKnfData>(path("ini"));
    kfg->Set_BibPfade(exData, data);
    kfg->Set_BibPfade(exAlt1, alt1);
    kfg->Set_BibPfade(exAlt2, alt2);
    kfg->Set_BibPfade(exInst, medium);
    GlobalState.SetKfg(kfg.get());
    GlobalState.F->SetFolder(vt8ZielData, data);
    GlobalState.F->SetFolder(vt3ZielPrg, prog);
    GlobalEinbIni = std::make_unique<TEinbIni>(*kfg);
}

// Reads the file on disk, not the settings object; a missing file gives empty text.
QString ModulesWorld::iniText() const
{
    return QString::fromUtf8(readFile(root.filePath("ini/vesk.ini")));
}

void ModulesWorld::TearDown()
{
    GlobalEinbIni.reset();
    GlobalState.SetKfg(nullptr);
    kfg.reset();
    GlobalState.Done();
    LoescheFehler();
    for (size_t i = 0; i < std::size(kEnv); ++i)
        qputenv(kEnv[i], oldEnv[i]);
}

void WindowModulesWorld::SetUp()
{
    testApplication();
    ModulesWorld::SetUp();
}

void WindowModulesWorld::TearDown()
{
    // A test's replacement may capture its locals by reference, so it must not outlive the test.
    GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
    ModulesWorld::TearDown();
}

// As the first base class this runs before the members of a test class are built; SetUp would come
// too late.
ModulesWorldApp::ModulesWorldApp()
{
    testApplication();
}

void ServerModulesWorld::SetUp()
{
    for (const char *v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(v);
    ModulesWorld::SetUp();
}
