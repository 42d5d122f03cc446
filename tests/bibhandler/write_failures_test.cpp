// Notes and topic index on a disk that refuses the write: the old file stays
// whole, and the error names the file and says why, in the message shown to
// the user and in the log.
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/notes/topics.h"
#include "core/code_pages.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/step_log.h"
#include "core/vocabulary/last_error.h"
#include "tests/support/faulty_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using faultyfolder::Fault;

namespace writefailures {

// A file that cannot be opened reads as a marker text, so a lost old file shows in the comparison
// and differs from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeOld(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("alt\r\n");
}

// errnum is the errno value that must end up in GlobalFehlerIo. reason is only looked for inside
// the real text, which can be longer: for a full disk it goes on with a bracketed remark.
struct Case {
    Fault fault;
    int errnum;
    const char *reason;
};

// What a failed save left: "nr|io|text|reason|old content|files|message|log".
std::string afterFailedSave(const QString &folder, const QString &file,
                            const std::function<void()> &save)
{
    // The log gets a folder of its own, so it does not turn up in the list of files left in
    // folder.
    QTemporaryDir logs;
    TLang lang;
    GlobalLangStrings->SetText(QStringLiteral("002000020Fehler beim Schreiben der Datei '%s'\r\n"));
    InstalliereSprachTextHook();
    SetLogFolder(logs.path());
    StartLog();
    auto dialoge = RegistriereAufzeichnendeTaskDialoge();
    // Clears what earlier code left, so that the values read below come from save alone.
    FehlerZuruecksetzen();
    save();
    // Read before ZeigeFehler runs, so the values are those that save left, whatever showing the
    // error does to them.
    const std::string state = std::to_string(HoleFehler()) + "|"
                              + std::to_string(int32_t(GlobalFehlerIo)) + "|"
                              + GlobalFehlerText.get().toStdString() + "|"
                              + FehlerGrund().toStdString() + "|" + readAll(file).toStdString()
                              + "|" + QDir(folder).entryList(QDir::Files).join(',').toStdString();
    ZeigeFehler(nullptr);
    // Without a dialog the message is empty, which still leaves the caller eight fields to split.
    const QString message = dialoge->Aufrufe.empty() ? QString() : dialoge->Aufrufe.back().Msg;
    // The log is written in the ANSI code page.
    const QString log = ansiToUnicode(readAll(LogFileName()));
    SetLogFolder(QString());
    return state + "|" + message.toStdString() + "|" + log.toStdString();
}

class NotesOnAFaultyDisk : public ::testing::TestWithParam<Case> {};

} // namespace writefailures

using namespace writefailures;

TEST_P(NotesOnAFaultyDisk, NotesAndTopicsSayWhyTheWriteFailed)
{
    const Case c = GetParam();
    for (const char *kind : {"notes", "topics"}) {
        const bool notes = QByteArray(kind) == "notes";
        const QString name = notes ? QStringLiteral("vesk.anm") : QStringLiteral("vesk.thn");
        // The first callback lays down the old file; the second runs the save and returns all it
        // saw as one string.
        const std::string got = faultyfolder::inFaultyFolder(
            c.fault, [&](const QString &folder) { writeOld(folder + u'/' + name); },
            [&](const QString &folder) {
                const QString file = folder + u'/' + name;
                return afterFailedSave(folder, file, [&] {
                    if (notes) {
                        NotizDateiSchreiben(file, QByteArray(30000, 'n'));
                    } else {
                        TThemenFile t;
                        // Export takes no path, so the folder and base name have to come from this
                        // call first.
                        t.Import(folder, QStringLiteral("vesk"));
                        for (int i = 0; i < 500; ++i)
                            t.Coll->AddThema(QStringLiteral("Thema%1").arg(i),
                                             QStringLiteral("Beschreibung"), i);
                        t.Export();
                    }
                });
            });
        // rfind with position 0 matches only at the very start, so this is a test for a prefix.
        ASSERT_EQ(got.rfind("set-up failed", 0), std::string::npos) << got;
        const QStringList p = QString::fromStdString(got).split(u'|');
        // The checks below index p up to 7, so a wrong count has to stop the test here.
        ASSERT_EQ(p.size(), 8) << got;
        EXPECT_EQ(p[0], "20") << kind;
        EXPECT_EQ(p[1].toInt(), c.errnum) << kind;
        EXPECT_TRUE(p[2].endsWith(u'/' + name)) << got;
        EXPECT_TRUE(p[3].contains(QString::fromUtf8(c.reason))) << got;
        EXPECT_EQ(p[4], "alt\r\n") << "the old file is kept whole";
        // The names are joined with commas, so a leftover temporary file would make this differ
        // from the bare name.
        EXPECT_EQ(p[5], name) << "no other file is left";
        // The message: the system's text of error 20 with the file, then why.
        EXPECT_TRUE(p[6].startsWith("Fehler beim Schreiben der Datei '")) << got;
        EXPECT_TRUE(p[6].contains(name + "'\r\n" + QString::fromUtf8(c.reason))) << got;
        EXPECT_TRUE(p[7].contains("Fehler 20: " + p[2] + ": " + QString::fromUtf8(c.reason)))
            << got;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Notes, NotesOnAFaultyDisk,
    ::testing::Values(Case{Fault::DiskFull, ENOSPC, "Der Datenträger ist voll"},
                      Case{Fault::ReadOnly, EROFS, "Der Datenträger ist schreibgeschützt"},
                      Case{Fault::NoPermission, EACCES, "Keine Berechtigung"}));

TEST(WriteFailures, AReasonBelongsToItsErrorOnly)
{
    // The reason is derived from the errno value given here. The next error is set without one, so
    // its reason must be empty and not the text left from the full disk.
    SetzeDateiFehler(feSchreibfehler, QStringLiteral("/x/vesk.anm"), ENOSPC);
    EXPECT_EQ(FehlerGrund(), "Der Datenträger ist voll (kein Speicherplatz mehr frei)");
    SetzeFehlerMitText(feLesefehler, QStringLiteral("/x/andere.anm"));
    EXPECT_EQ(FehlerGrund(), "");
    SetzeDateiFehler(feSchreibfehler, QStringLiteral("/x/vesk.anm"), ENOSPC);
    LoescheFehler();
    EXPECT_EQ(FehlerGrund(), "");
    EXPECT_EQ(int32_t(GlobalFehlerIo), 0);
}
