#pragma once
// What the text generation tests share: a recording protocol, the records
// of a generated verse text read back with the engine's reader, and a world
// with the settings, the folders and the log.

#include "tests/modules/modules_fixture.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "modules/protocol.h"
#include "modules/text_generation_works.h"
#include "tests/modules/protocol_lines_fixture.h"
#include "textengine/works/text_work.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tgtest {

// Keeps what a generation shows; while "created" it receives GlobalLog.
class RecordingProtocol : public ZeilenProtokoll {
public:
    void CreateDialog(QObject *) override
    {
        ++created;
        GlobalLog = [this](const QString &l) { ProtokollDlgLogProcedure(l); };
    }
    void CloseDialog() override { GlobalLog = [](const QString &) {}; }
    void Ende() override
    {
        SetProtokollTitel(QString());
        ++ended;
    }
    void ProtokollDlgLogProcedure(const QString &S) override
    {
        if (S == QLatin1String("###Save###"))
            return;
        QString s = S;
        if (!s.isEmpty() && s.back().unicode() < 32) {
            const bool passing = s.back().unicode() == 1;
            s.chop(1);
            label = s;
            if (passing)
                return;
        }
        Zeilen << s;
    }
    void SaveToFile(const QString &FileName) override
    {
        QFile f(FileName);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(Zeilen.join(QLatin1Char('\n')).toUtf8());
    }
    int ShowModal() override
    {
        ++shownModal;
        return 1;
    }
    void Start(const QString &ACaption, bool) override
    {
        caption = ACaption;
        ++started;
    }
    void SetProtokollTitel(const QString &Value) override
    {
        title = Value;
        if (!Value.isEmpty() && Zeilen.size() > 1)
            Zeilen << QString();
        Zeilen << QStringLiteral("### ") + Value + QStringLiteral(" ###");
    }
    void SetLabelAktCaption(const QString &Value) override { label = Value; }
    void SetVerzeichnis(const QString &Value) override { folder = Value; }
    QString GetProtokollTitel() const override { return title; }
    QString GetLabelAktCaption() const override { return label; }
    QString GetVerzeichnis() const override { return folder; }

    QString caption, title, label, folder;
    int created = 0, started = 0, ended = 0, shownModal = 0;
};

// Reads records with the engine's reader of coded verse text.
class RecordReader : public TTextObjekt {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersKodiert(Daten); }
};

// The records of a coded file from `start` on, up to and with the first
// record that holds the end mark 26.
inline std::vector<QByteArray> records(const QString &file, int64_t start)
{
    std::vector<QByteArray> out;
    RecordReader r;
    if (!r.Bf.Init(file, false))
        return out;
    r.Bf.Positioniere(start);
    auto t = std::make_unique<TTextAnsi>();
    while (!r.Bf.AmEnde()) {
        r.LiesVersKodiert(*t);
        out.emplace_back(t->Puffer.data(), t->Laenge);
        if (out.back().contains('\x1a'))
            break;
    }
    r.Bf.Done();
    return out;
}

// A world with settings and folders whose log lines are kept.
class GenerationWorld : public ModulesWorld {
protected:
    void SetUp() override
    {
        ModulesWorld::SetUp();
        resetEngineHooks();
        GlobalLog = [this](const QString &l) { log << l; };
        LoescheFehler();
    }
    void TearDown() override
    {
        GlobalProtokoll.reset();
        GlobalTextgenerierungWerke.reset();
        resetEngineHooks();
        LoescheFehler();
        ModulesWorld::TearDown();
    }
    QString write(const QString &rel, const QByteArray &bytes)
    {
        const QString p = path(rel);
        writeFile(p, bytes);
        return p;
    }
    QStringList log;
};

} // namespace tgtest
