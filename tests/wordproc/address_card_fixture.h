/*
 * Gives each test a fresh data module over folders of its own. SetUp points the process-wide
 * GlobalState at them before it creates and initialises the module, which takes its file names
 * from there. The helpers then lay a packet, an old table or a converter script on disk; a test
 * opens the table through dm and compares files, rows and recorded messages.
 */
#pragma once
// A personal folder, a component program folder and a home of their own in a
// temporary folder, recorded messages and a settings record, for the
// address card's tests.

#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "tests/converter/table_writer.h"
#include "tests/support/test_application.h"
#include "wordproc/addresscard/address_card_module.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace adresskartei {

inline const QString kNorvexOrdner = QStringLiteral(VESK_BINARY_DIR "/apps/Norvex");

// An empty text leaves its column without a value, as does an empty mark: zeile({"", "Bauer"},
// {{}, true}) sets only texts[1] and marks[1]. Entries past the last column are dropped.
inline AddressCardRow zeile(const QStringList &Texte,
                            const std::vector<std::optional<bool>> &M = {})
{
    AddressCardRow r;
    for (int i = 0; i < Texte.size() && i < kAddressTextColumns; ++i)
        if (!Texte[i].isEmpty())
            r.texts[size_t(i)] = Texte[i];
    for (size_t i = 0; i < M.size() && i < size_t(kAddressMarkColumns); ++i)
        r.marks[i] = M[i];
    return r;
}

// A file that does not open reads as empty, so a missing file and an empty one look alike here.
inline QByteArray lesen(const QString &Pfad)
{
    QFile f(Pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool schreiben(const QString &Pfad, const QByteArray &Daten)
{
    QFile f(Pfad);
    // WriteOnly empties an existing file first; a short write counts as failure. The folder must
    // exist.
    return f.open(QIODevice::WriteOnly) && f.write(Daten) == Daten.size();
}

class AdresskarteiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(v, QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        persoenlich = dir.filePath(QStringLiteral("Eigene Dateien/Tavro"));
        kompProg = dir.filePath(QStringLiteral("KompProg"));
        exe = dir.filePath(QStringLiteral("prg"));
        for (const QString &o : {persoenlich, kompProg, exe})
            QDir().mkpath(o);
        // The storage is made once and outlives the test, so its folders are set anew each time.
        if (!GlobalState.F)
            GlobalState.F = std::make_unique<TFolderStorage>();
        GlobalState.F->SetFolder(vt5Personal, persoenlich);
        GlobalState.F->SetFolder(vt3KompProg, kompProg);
        GlobalState.F->SetFolder(vt1Exe, exe);
        // Points into this fixture, so TearDown has to clear it before the fixture goes.
        GlobalState.FKfg = &kfg;
        meldungen = RegistriereAufzeichnendeTaskDialoge();
        dm = std::make_unique<TDataModuleAdresskartei>();
        dm->Initialisieren();
    }
    void TearDown() override
    {
        // The module goes first, while the settings record is still set.
        dm.reset();
        GlobalState.FKfg = nullptr;
    }

    QString datei(const QString &Name) const { return persoenlich + u'/' + Name; }
    QString xml() const { return datei(QStringLiteral("Adresskartei.xml")); }

    // A failed assertion leaves only this helper; the test is marked failed but its body runs on.
    void packet(const QList<AddressCardRow> &Zeilen)
    {
        ASSERT_TRUE(saveAddressPacket(xml(), Zeilen));
    }
    // An old table of the given entries in the personal folder.
    void altesFormat(const std::vector<tw::Record> &Eintraege)
    {
        tw::TableDesign design;
        design.fields = tw::addressCardFields();
        design.records = Eintraege;
        ASSERT_TRUE(tw::writeTable(persoenlich, QStringLiteral("Adresskartei"), design));
    }
    // A program "Norvex" in the component program folder that runs the script.
    void falscherKonverter(const QString &Skript)
    {
        const QString p = kompProg + QStringLiteral("/Norvex");
        ASSERT_TRUE(schreiben(p, "#!/bin/sh\n" + Skript.toUtf8() + "\n"));
        // Without the execute permission the module would not accept the script as a converter.
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The texts of the recorded messages in turn.
    QStringList texte() const
    {
        QStringList t;
        for (const TTskDlgAufruf &a : meldungen->Aufrufe)
            t << a.Msg;
        return t;
    }

    // Declared first and so destroyed last, after everything that may use the folder.
    QTemporaryDir dir;
    QString persoenlich, kompProg, exe;
    TKnfLowData kfg;
    std::shared_ptr<TTskDlgAufzeichnung> meldungen;
    std::unique_ptr<TDataModuleAdresskartei> dm;
};

inline const QString kFrage = QStringLiteral(
    "Es existiert noch keine Datenbank! Soll nun eine angelegt werden?");
inline const QString kFormat = QStringLiteral(
    "Das Format der Datenbank hat sich geändert. Diese wird nun konvertiert.\n"
    "Es sind keine weiteren Eingaben Ihrerseits erforderlich.");
inline const QString kFehlgeschlagen = QStringLiteral(
    "Das Konvertieren ist fehlgeschlagen. Bitte geben Sie Ihre Daten neu ein oder "
    "fragen beim Support an.");

} // namespace adresskartei
