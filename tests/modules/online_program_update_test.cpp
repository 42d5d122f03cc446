/*
 * Drives the program update check from end to end without a network or a real dialog. The fixture
 * replaces the global download function with a fake that writes a file of a chosen size and, if
 * asked, signs it with a key pair made for the test, whose public half stands in the settings.
 * Each fixture test hands a small version list to CheckProgramUpdate and then judges the logged
 * lines, the recorded dialogs, the URLs asked for and the program registered to start after exit.
 * The last test calls SignaturGueltig directly, without the fixture.
 */
#include "modules/download_file.h"
#include "modules/online_program_update.h"
#include "modules/protocol.h"

#include "tests/modules/modules_fixture.h"
#include "tests/modules/protocol_lines_fixture.h"

#include "core/message_dialogs.h"
#include "core/program_state.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <map>

namespace online_update_test {

using UpdateZeilen = ZeilenProtokoll;

// Makes a fresh P-256 key and owns it until destruction. The public half is kept as Base64 of its
// DER form, which is how the settings entry and SignaturGueltig take it; signiere() signs a file's
// content with the private half using SHA-256.
struct UpdateSchluesselPaar {
    UpdateSchluesselPaar() : key(EVP_EC_gen("P-256"))
    {
        // With a null pointer passed in, i2d_PUBKEY allocates the buffer itself, so it has to be
        // released with OPENSSL_free, after the Base64 copy has been taken.
        unsigned char *der = nullptr;
        const int n = i2d_PUBKEY(key, &der);
        oeffentlich = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(der), n).toBase64());
        OPENSSL_free(der);
    }
    ~UpdateSchluesselPaar() { EVP_PKEY_free(key); }
    QByteArray signiere(const QString &Datei) const
    {
        QFile f(Datei);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key);
        // Feeding the digest in pieces of 1 MiB keeps memory use small even for a file of the
        // minimum update size.
        while (!f.atEnd()) {
            const QByteArray b = f.read(1 << 20);
            EVP_DigestSignUpdate(ctx, b.constData(), size_t(b.size()));
        }
        // The first call, without a buffer, only yields the largest possible length. An ECDSA
        // signature in DER form varies in length, so the second call sets n to the real one and
        // the array is cut to it; for P-256 that may be 70 bytes out of a possible 72.
        size_t n = 0;
        EVP_DigestSignFinal(ctx, nullptr, &n);
        QByteArray sig(qsizetype(n), '\0');
        EVP_DigestSignFinal(ctx, reinterpret_cast<unsigned char *>(sig.data()), &n);
        EVP_MD_CTX_free(ctx);
        sig.resize(qsizetype(n));
        return sig;
    }
    EVP_PKEY *key;
    QString oeffentlich;
};

const char kUpdateForum[] = "Hilfe können Sie erhalten über das Forum https://forum.test/";
// Its last path segment, Tavro-Setup.exe, is the name under which the tests expect the file in the
// online folder. The fake download only compares the URL, so nothing connects to it.
const char kUpdateUrl[] = "http://127.0.0.1:9/download/Tavro-Setup.exe";

class OnlineProgramUpdateWorld : public ModulesWorld {
protected:
    void SetUp() override
    {
        ModulesWorld::SetUp();
        // The key pair is a member and therefore already exists here, so its public half can be
        // written into the settings that the signature check reads.
        openSettings(QByteArray("[Online]\nForum=https://forum.test/\nUpdateSchluessel=")
                     + s.oeffentlich.toLatin1() + '\n');
        online = path("online/");
        GlobalState.F->SetFolder(vt3OnlineI, online);
        GlobalState.F->SetFolder(vt1Exe, prog);
        GlobalState.ExeVersion = QStringLiteral("11.00.07.01");
        GlobalState.AppNachPrgEnde.clear();
        GlobalState.ParNachPrgEnde.clear();
        protokoll = std::make_shared<UpdateZeilen>();
        GlobalProtokoll = protokoll;
        dialoge = RegistriereAufzeichnendeTaskDialoge();
        // Stands in for the real download and keeps its convention: true means failure, false
        // means the file is there. Every URL asked for is recorded first, so a test can also prove
        // that nothing was requested.
        GlobalDownload = [this](QObject *, const QString &Url, const QString &Datei) {
            geladen.push_back(Url);
            // The signature file was already written along with the program below, so this request
            // only reports whether it exists. That is how an unsigned offer turns into a failed
            // signature download.
            if (Url.endsWith(QStringLiteral(".sig")))
                return !QFileInfo::exists(Datei);
            // A URL that no test has offered through anbieten() counts as a failed download.
            const auto it = groessen.find(Url);
            if (it == groessen.end())
                return true;
            QDir().mkpath(QFileInfo(Datei).absolutePath());
            QFile f(Datei);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("MZ update");
            // Growing the file by resize reaches the wanted size to the byte without writing it
            // all out; the added part reads as zeros.
            f.resize(it->second);
            f.close();
            // Signing has to follow resize and close, since the signature must cover the final
            // content.
            if (signieren)
                writeFile(Datei + QStringLiteral(".sig"), s.signiere(Datei));
            return false;
        };
    }
    void TearDown() override
    {
        // The fake captures the fixture, which is about to go away, so it is replaced by one that
        // fails every download and refers to nothing.
        GlobalDownload = [](QObject *, const QString &, const QString &) { return true; };
        GlobalProtokoll.reset();
        GlobalState.AppNachPrgEnde.clear();
        GlobalState.ParNachPrgEnde.clear();
        ModulesWorld::TearDown();
    }
    // Builds the version list in memory; by default it offers a newer version at kUpdateUrl.
    TModuleInf liste(const char *Version = "11.00.08.00", const char *Url = kUpdateUrl)
    {
        return TModuleInf(
            CreateStringIni(QStringLiteral("[ProgUpdate]\nversion-main=%1\nurl-main=%2\n")
                                .arg(QLatin1String(Version), QLatin1String(Url))));
    }
    // The signature is served beside the program; it is fetched only for a
    // program large enough.
    void anbieten(int64_t Groesse, bool MitSignatur = true)
    {
        groessen[QString::fromLatin1(kUpdateUrl)] = Groesse;
        signieren = MitSignatur;
        // A signature left over from an earlier case would make an unsigned offer look signed.
        QFile::remove(online + QStringLiteral("Tavro-Setup.exe.sig"));
    }
    bool pruefen(const TModuleInf &m)
    {
        // Starts as true, so a false result shows that CheckProgramUpdate has set it and not
        // merely left it alone.
        bool registriert = true;
        CheckProgramUpdate(nullptr, m, registriert);
        return registriert;
    }

    UpdateSchluesselPaar s;
    QString online;
    std::shared_ptr<UpdateZeilen> protokoll;
    std::shared_ptr<TTskDlgAufzeichnung> dialoge;
    std::map<QString, int64_t> groessen;
    std::vector<QString> geladen;
    bool signieren = true;
};

} // namespace online_update_test

using namespace online_update_test;

TEST_F(OnlineProgramUpdateWorld, NothingNewerOrDeclined)
{
    // The same version as the installed one is not an update, so no dialog may appear.
    EXPECT_FALSE(pruefen(liste("11.00.07.01")));
    EXPECT_EQ(protokoll->Zeilen,
              QStringList{QStringLiteral(
                  "Suche Updates für das Programm ... kein neueres Update verfügbar.")});
    EXPECT_TRUE(dialoge->Aufrufe.empty());

    // Now a newer version is offered and the user says no: one dialog showing the new version, and
    // no download in either half of the test.
    protokoll->Zeilen.clear();
    dialoge->Antworten = {mrNo};
    EXPECT_FALSE(pruefen(liste()));
    EXPECT_EQ(protokoll->Zeilen, QStringList{QStringLiteral(
                                "Suche Updates für das Programm ... Update wird nicht geladen.")});
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_EQ(dialoge->Aufrufe[0].Was, TTskDlgAufruf::ProgrammUpdate);
    EXPECT_EQ(dialoge->Aufrufe[0].Text2, QStringLiteral("11.00.08.00"));
    EXPECT_TRUE(geladen.empty());
}

TEST_F(OnlineProgramUpdateWorld, LargeSignedProgramIsRegistered)
{
    // Exactly the minimum size must pass; the next test shows that one byte less does not.
    anbieten(kProgrammUpdateMindestgroesse);
    dialoge->Antworten = {mrYes};
    EXPECT_TRUE(pruefen(liste()));
    const QString ziel = online + QStringLiteral("Tavro-Setup.exe");
    EXPECT_EQ(GlobalState.AppNachPrgEnde, ziel);
    // The path of the running program is passed on in quotes, which keeps it one argument even if
    // it contains spaces.
    EXPECT_EQ(GlobalState.ParNachPrgEnde, QStringLiteral("/call \"") + prog + u'"');
    EXPECT_TRUE(QFileInfo(ziel).isExecutable());
    EXPECT_EQ(
        protokoll->Zeilen,
        (QStringList{
            QStringLiteral("Suche Updates für das Programm ... Update verfügbar."),
            QStringLiteral("Lade Programm-Update."),
            QStringLiteral("Das Programm-Update wurde geladen. Sobald Sie das Programm "
                           "beenden wird dieses gestartet. Wir empfehlen Ihnen nach dem Start "
                           "mit der neuen Version nochmals die Funktion \"Online\" zu benutzen."),
            QStringLiteral("Bei Probleme können Sie Hilfe erhalten über das Forum "
                           "https://forum.test/")}));
}

TEST_F(OnlineProgramUpdateWorld, SmallOrUnsignedProgramIsRefused)
{
    const QStringList fehlgeschlagen{
        QStringLiteral("Suche Updates für das Programm ... Update verfügbar."),
        QStringLiteral("Lade Programm-Update."),
        QStringLiteral("Das Laden des Programm-Updates ist fehlgeschlagen."),
        QStringLiteral("url:") + QLatin1String(kUpdateUrl), QString::fromUtf8(kUpdateForum)};
    // groesse and signiert shape the offer, fremderSchluessel puts another public key into the
    // settings, and zuKlein selects the longer message expected for a file below the minimum.
    struct Fall {
        int64_t groesse;
        bool signiert;
        bool fremderSchluessel;
        bool zuKlein;
    };
    // Each case breaks one condition: one byte too short, no signature, and a signature made with
    // a key other than the one in the settings.
    const Fall faelle[] = {
        {kProgrammUpdateMindestgroesse - 1, true, false, true},
        {kProgrammUpdateMindestgroesse, false, false, false},
        {kProgrammUpdateMindestgroesse, true, true, false},
    };
    for (const Fall &f : faelle) {
        protokoll->Zeilen.clear();
        groessen.clear();
        // The download still signs with s, so the signature itself is sound but does not fit the
        // configured key. The new settings stay in force for the rest of the test, which is why
        // this case comes last.
        if (f.fremderSchluessel) {
            const UpdateSchluesselPaar anderer;
            openSettings(QByteArray("[Online]\nForum=https://forum.test/\nUpdateSchluessel=")
                         + anderer.oeffentlich.toLatin1() + '\n');
            GlobalState.F->SetFolder(vt3OnlineI, online);
        }
        anbieten(f.groesse, f.signiert);
        dialoge->Antworten = {mrYes};
        EXPECT_FALSE(pruefen(liste())) << f.groesse;
        EXPECT_TRUE(GlobalState.AppNachPrgEnde.isEmpty());
        // Only the size failure has wording of its own. A missing signature and a wrong one give
        // the same lines, so the log does not tell them apart.
        if (f.zuKlein) {
            EXPECT_EQ(
                protokoll->Zeilen,
                (QStringList{fehlgeschlagen[0], fehlgeschlagen[1],
                             QStringLiteral("Das Laden des Programm-Updates ist "
                                            "fehlgeschlagen. Die geladene Datei ist zu klein "
                                            "oder existiert. Sie können versuchen das Updates "
                                            "selber zu laden."),
                             fehlgeschlagen[3], fehlgeschlagen[4]}));
        } else {
            EXPECT_EQ(protokoll->Zeilen, fehlgeschlagen) << f.signiert;
        }
        // The file stays in the online folder, but it is never made runnable.
        EXPECT_FALSE(QFileInfo(online + QStringLiteral("Tavro-Setup.exe")).isExecutable());
    }
}

TEST_F(OnlineProgramUpdateWorld, NameOutsideTheOnlineFolderIsNotLoaded)
{
    dialoge->Antworten = {mrYes};
    // The two ".." steps lead out of the folder, so the URL must be turned down before any
    // download starts.
    const char url[] = "http://127.0.0.1:9/Tavro-x/../../boese.exe";
    EXPECT_FALSE(pruefen(liste("11.00.08.00", url)));
    EXPECT_TRUE(geladen.empty());
    // Only the first line, from the search, is left out. The line "Lade Programm-Update." is
    // absent from the rest, so the refusal comes before loading is even announced.
    EXPECT_EQ(protokoll->Zeilen.mid(1), (QStringList{QStringLiteral("Das Laden des Programm-Updates ist "
                                                               "fehlgeschlagen."),
                                                QStringLiteral("url:") + QLatin1String(url),
                                                QString::fromUtf8(kUpdateForum)}));
}

TEST_F(OnlineProgramUpdateWorld, EmptySeriesOfferedOnlyWhenOlderAreIgnored)
{
    // Version and URL are both empty here. With this setting on, the run still gets as far as the
    // closing forum line of a failed load, and nothing is registered.
    kfg->SetBool(kbBetaIgnoreOlder, true);
    dialoge->Antworten = {mrYes};
    EXPECT_FALSE(pruefen(liste("", "")));
    EXPECT_EQ(protokoll->Zeilen.last(), QString::fromUtf8(kUpdateForum));
    EXPECT_TRUE(GlobalState.AppNachPrgEnde.isEmpty());
}

TEST(ProgramUpdateSignature, ChangedFileOrKey)
{
    QTemporaryDir d;
    const QString datei = d.filePath(QStringLiteral("p.exe"));
    writeFile(datei, QByteArray(100000, 'x'));
    const UpdateSchluesselPaar s;
    const QByteArray sig = s.signiere(datei);
    // This accepted combination is the baseline; each check below changes one part of it and must
    // be refused, including a key that is not Base64 of a key and a file that does not exist.
    EXPECT_TRUE(SignaturGueltig(datei, sig, s.oeffentlich));
    EXPECT_FALSE(SignaturGueltig(datei, QByteArray(), s.oeffentlich));
    EXPECT_FALSE(SignaturGueltig(datei, sig, QStringLiteral("kein Schlüssel")));
    EXPECT_FALSE(SignaturGueltig(d.filePath(QStringLiteral("fehlt.exe")), sig, s.oeffentlich));
    // The length stays at 100000 bytes, so only the changed content can make the old signature
    // fail.
    writeFile(datei, QByteArray(100000, 'y'));
    EXPECT_FALSE(SignaturGueltig(datei, sig, s.oeffentlich));
}
