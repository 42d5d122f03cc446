/*
 * Replaces the installer's medium, the protocol, the message dialogs, the downloads and the
 * component choice with recorders that a test can steer. IntegrationWorld hangs them into the
 * program's globals in SetUp and takes them out again in TearDown. A test first lays out files and
 * registry entries with the helpers and sets the answers, then starts the code under test and
 * reads the counters and lists. The callbacks hold a pointer to the fixture, so they must not stay
 * in the globals after it is gone.
 */
#pragma once
// The world of the integration: the components' world with an installer on
// a medium that always has room, one product on the medium, a protocol that
// records, an online folder, and downloads and the component choice answered
// by the test.

#include "tests/modules/modules_fixture.h"
#include "tests/modules/protocol_lines_fixture.h"

#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/work_descriptor.h"
#include "modules/component_installer.h"
#include "modules/component_registry.h"
#include "modules/download_file.h"
#include "modules/integration_model.h"
#include "modules/product_handler.h"
#include "modules/protocol.h"

#include <QDir>

#include <map>
#include <vector>

namespace integration_test {

// A title goes into Titel and also into the inherited Zeilen, so a test can check the order of
// titles and ordinary lines in one list.
class RecordingProtocol : public ZeilenProtokoll {
public:
    QStringList Titel;
    QString Caption;
    int Modal = 0;
    int Dialoge = 0;

    void CreateDialog(QObject *) override { ++Dialoge; }
    // The comma operator counts the call and then yields mrOk, so a run that shows the window
    // modally carries on at once.
    int ShowModal() override { return ++Modal, mrOk; }
    void Start(const QString &C, bool) override { Caption = C; }
    void SetProtokollTitel(const QString &V) override
    {
        Titel << V;
        Zeilen << QStringLiteral("### ") + V + QStringLiteral(" ###");
    }
    // Without a title the index is -1, for which QStringList::value returns an empty string
    // instead of failing.
    QString GetProtokollTitel() const override { return Titel.value(Titel.size() - 1); }
};

struct RoomyMedium : TSystemInstMedium {
    int cdRequests = 0;
    bool cdAnswer = false;
    // The cast must come before the shift: 1 << 40 does not fit a 32-bit int. A test sets a small
    // value to provoke a lack of space.
    int64_t frei = int64_t(1) << 40;
    int64_t FreierPlatz(const QString &) override { return frei; }
    bool VerlangeCD(QObject *, int32_t, int, bool) override
    {
        ++cdRequests;
        return cdAnswer;
    }
};

// The marker file of the test product on the medium root.
inline constexpr char kProduktMarker[] = "KompText\\Bibel1\\Bibel1.inf";
inline constexpr char kProduktName[] = "Testprodukt";

class IntegrationWorld : public ModulesWorld {
protected:
    // The base class goes first, because path() and the folders it prepares are used right after
    // it.
    void SetUp() override
    {
        ModulesWorld::SetUp();
        // The trailing slash matters: tests append file names directly, as in online +
        // "webshopmodules.log".
        online = path("online/");
        GlobalState.F->SetFolder(vt3OnlineI, online);
        GlobalState.F->SetFolder(vt2FontWork, path("fonts"));
        GlobalState.SetDataVerz(data);
        dialogs = RegistriereAufzeichnendeTaskDialoge();
        GlobalInst = std::make_unique<TInst>();
        // The same object stays reachable as medium_, so a change to frei or cdAnswer takes effect
        // in the installer between two runs.
        GlobalInst->Medium = medium_;
        GlobalInst->Anzeige = std::make_shared<TStilleInstAnzeige>();
        // A list of edition numbers ends with 0.
        setProduct({1, 2, 20000, 0});
        protocol = std::make_shared<RecordingProtocol>();
        GlobalProtokoll = protocol;
        // choose and answer are read when the choice is asked for, so a test can change them
        // between two runs. offered holds just the last offer.
        EinbindungsAuswahl = [this](QObject *, TKompListeEx &Liste, const QString &Produkt) {
            offered.clear();
            for (int i = 0; i < Liste.Count(); ++i)
                offered << Liste.GetBibDesc(i)->Kompname;
            offeredProduct = Produkt;
            // The numbers are positions in the offered list: with Bibel1 and Bibel2 on offer, {1}
            // marks Bibel2.
            for (int i : choose)
                Liste.Set_Selected(i, true);
            return answer;
        };
        // The return value true means failure. The address is noted before the lookup, so failed
        // requests appear in loaded too.
        GlobalDownload = [this](QObject *, const QString &Url, const QString &Datei) {
            loaded << Url;
            const auto it = answers.find(Url);
            if (it == answers.end())
                return true;
            writeFile(Datei, it->second);
            return false;
        };
        // Saved before it is overwritten, so that TearDown can restore it. With "OvDeu" the
        // component XLgOvDeu is the language in use.
        oldLanguage = TLowLang::Sprachkuerzel;
        TLowLang::Sprachkuerzel = QStringLiteral("OvDeu");
    }

    // The callbacks point into this object and are replaced before it dies; the download falls
    // back to one that reports failure.
    void TearDown() override
    {
        TLowLang::Sprachkuerzel = oldLanguage;
        GlobalDownload = [](QObject *, const QString &, const QString &) { return true; };
        EinbindungsAuswahl = nullptr;
        GlobalProtokoll.reset();
        GlobalProductHandler.reset();
        GlobalInst.reset();
        GlobalKpvAlle = nullptr;
        ModulesWorld::TearDown();
    }

    // One product whose medium holds the first component's ".inf".
    void setProduct(std::vector<int32_t> Editions, bool CdTypNeu = false)
    {
        // The tables run in parallel: one entry in each gives a single product with the number 0.
        TProduktTabellen t;
        TProduktInfo p;
        p.TxAus = 0;
        p.CdNr = 1;
        // Marker path and product name share one text, separated by '|'.
        p.Chars = QByteArray(kProduktMarker) + '|' + kProduktName;
        if (CdTypNeu)
            p.piFlags.set(CDTypNeu);
        t.Produkte.push_back(p);
        t.Textausgaben.push_back(std::move(Editions));
        t.Ueberfluessig.push_back({0, 0, 0});
        t.Dateimasken.push_back(QString());
        GlobalProductHandler = std::make_shared<TProductHandler>(t);
    }

    // A component folder under Root ("<Root>/<comp>/<comp>.inf" and its files).
    void writeComponent(const QString &Root, const QString &Comp, const QStringList &Files,
                        const QByteArray &Extra = QByteArray())
    {
        // For the files a and b this gives "[Dateien]", "1=a", "2=b". Extra follows at the end and
        // can therefore open a section of its own.
        QByteArray inf = "[Dateien]\r\n";
        int i = 1;
        for (const QString &f : Files) {
            inf += QByteArray::number(i++) + '=' + f.toUtf8() + "\r\n";
            writeFile(Root + QLatin1Char('/') + Comp + QLatin1Char('/') + f,
                      "data of " + f.toUtf8());
        }
        writeFile(Root + QLatin1Char('/') + Comp + QLatin1Char('/') + Comp + QStringLiteral(".inf"),
                  inf + Extra);
    }
    // Writes below KompText, where kProduktMarker points. onMedium("Bibel1", ...) thus also
    // creates the file by which the product is recognised.
    void onMedium(const QString &Comp, const QStringList &Files, const QByteArray &Extra = {})
    {
        writeComponent(medium + QStringLiteral("/KompText"), Comp, Files, Extra);
    }
    // Creates files without registering the component; registerAll does that separately.
    void onDisk(const QString &Comp, const QStringList &Files)
    {
        writeComponent(data, Comp, Files);
    }
    // "Bibel2=v,0" registers Bibel2 with the value "v,0"; an entry without '=' gets "v".
    void registerAll(const QStringList &Entries)
    {
        for (const QString &e : Entries) {
            const QStringList kv = e.split(QLatin1Char('='));
            GlobalEinbIni->WriteComponent(kv[0], kv.value(1, QStringLiteral("v")));
        }
    }
    QString registryValue(const QString &Comp) { return GlobalEinbIni->ReadComponentValue(Comp); }

    QString online;
    // Not to be confused with medium from the base class, which is the path of the medium's root
    // folder.
    std::shared_ptr<RoomyMedium> medium_ = std::make_shared<RoomyMedium>();
    std::shared_ptr<RecordingProtocol> protocol;
    std::shared_ptr<TTskDlgAufzeichnung> dialogs;
    QStringList offered;
    // Stays empty as long as the choice has not been asked for, which tests use as proof.
    QString offeredProduct;
    std::vector<int> choose;
    // mrYes takes the whole offer, mrNo just the marked components, mrCancel nothing.
    int answer = mrYes;
    // Maps an address to the bytes that the download writes; an address without an entry fails.
    std::map<QString, QByteArray> answers;
    QStringList loaded;
    QString oldLanguage;
};

} // namespace integration_test
