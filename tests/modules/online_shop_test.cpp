/*
 * Tests the shop client against a small HTTP server running inside the test process. TestShop
 * gives canned answers by path and records each request, while the fixture points the settings at
 * it, stores an encrypted login and replaces the login dialog with a counter. TKpvManager::All
 * then logs in, fetches the article list and returns the components, or null on failure, and the
 * tests compare the log lines and the raw requests. Further tests cover the JSON readers alone and
 * the TLS checks, for which certificates are made on the spot.
 */
#include "modules/online_login.h"
#include "modules/online_shop_data.h"
#include "modules/protocol.h"
#include "modules/ui/online_login_dialog.h"
#include "modules/ui/online_shop_client.h"

#include "tests/modules/modules_fixture.h"
#include "tests/modules/protocol_lines_fixture.h"
#include "tests/support/test_application.h"

#include "core/program_state.h"

#include <QDir>
#include <QDirIterator>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <map>

namespace online_shop_test {

// Every replacement stays as a line of its own.
class ShopZeilen : public ZeilenProtokoll {
public:
    void Replace(const QString &S) override { Zeilen << S; }
};

struct ShopAntwort {
    // All parameters have defaults because std::map creates an empty entry before a test assigns
    // to antworten[path].
    ShopAntwort(QByteArray Status = "200 OK", QByteArray Body = {}, QByteArray Kopf = {})
        : status(std::move(Status)), body(std::move(Body)), kopf(std::move(Kopf))
    {}
    QByteArray status;
    QByteArray body;
    QByteArray kopf; // further header lines, each ending in CR LF
};

// The shop as far as the client sees it: canned answers by path, and every
// request as it came.
class TestShop : public QObject {
public:
    // With a TLS configuration the shop answers over TLS only.
    explicit TestShop(const QSslConfiguration *Tls = nullptr)
    {
        // QSslServer is a QTcpServer, so both kinds share srv and the code that reads from it.
        if (Tls) {
            auto *t = new QSslServer(this);
            t->setSslConfiguration(*Tls);
            srv = t;
        } else {
            srv = new QTcpServer(this);
        }
        // No port is given, so the system picks a free one and basis() reads it back; test runs
        // side by side do not collide.
        EXPECT_TRUE(srv->listen(QHostAddress::LocalHost));
        connect(srv, &QTcpServer::pendingConnectionAvailable, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *s = srv->nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { lesen(s); });
            }
        });
    }
    QString basis(const char *Host = "127.0.0.1") const
    {
        // The scheme follows from the kind of server. The port has its own arg call because it is
        // a number and the first call takes strings only.
        return QStringLiteral("%1://%2:%3")
            .arg(qobject_cast<QSslServer *>(srv) ? QStringLiteral("https") : QStringLiteral("http"),
                 QLatin1String(Host))
            .arg(srv->serverPort());
    }
    std::map<QByteArray, ShopAntwort> antworten;
    QList<QByteArray> anfragen;

private:
    // Collects what a socket delivers until one whole request is there, then records and answers
    // it. A request may arrive in several pieces, so each socket has its own buffer, kept between
    // calls.
    void lesen(QTcpSocket *s)
    {
        QByteArray &b = puffer[s];
        b += s->readAll();
        const qsizetype ende = b.indexOf("\r\n\r\n");
        if (ende < 0)
            return;
        qsizetype laenge = 0;
        // The 15 is the length of "content-length:", and trimming removes the space and the CR
        // left by splitting at LF. The login of the first manager test has a body of 51 bytes, so
        // it is complete 51 bytes after the blank line. Without this header, as is usual for a
        // GET, the length stays 0.
        for (const QByteArray &z : b.left(ende).split('\n'))
            if (z.toLower().startsWith("content-length:"))
                laenge = z.mid(15).trimmed().toLongLong();
        // The 4 counts the CR LF CR LF that ends the header.
        if (b.size() < ende + 4 + laenge)
            return;
        anfragen.append(b);
        // The second word of the request line is the path: "POST /ov-api/login HTTP/1.1" gives
        // "/ov-api/login". It is taken before the buffer is emptied for the next request on the
        // same connection.
        const QByteArray pfad = b.split(' ').value(1);
        b.clear();
        // Looking up an unknown path with [] alone would add a default entry and answer 200 OK, so
        // count() is asked first and such a path gets a 404.
        const ShopAntwort a = antworten.count(pfad) ? antworten[pfad]
                                                    : ShopAntwort{"404 Not Found", ""};
        s->write("HTTP/1.1 " + a.status + "\r\nContent-Length: " + QByteArray::number(a.body.size())
                 + "\r\n" + a.kopf + "\r\n" + a.body);
    }
    QTcpServer *srv;
    std::map<QTcpSocket *, QByteArray> puffer;
};

const char kShopForum[] = "Hilfe können Sie erhalten über das Forum https://forum.test/";
// Two articles with awkward parts on purpose: a component with spaces around it, an empty one, one
// that occurs in both articles, and a second article without a name.
const char kShopListe[] =
    R"([{"articleID":"7","articleordernumber":"SW7","name":"Bibel","download":"d",)"
    R"("components":[" XYZ ","","ABC"]},{"articleID":"8","components":["XYZ"]}])";

// A certificate made for the test, signed by its own key, for a host name
// or an address.
struct TestZertifikat {
    explicit TestZertifikat(const char *San)
    {
        EVP_PKEY *key = EVP_EC_gen("P-256");
        X509 *x = X509_new();
        // The value 2 stands for X.509 version 3, which is needed for the extension added below.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from an hour ago until an hour from now, which leaves room for small clock
        // differences.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_NAME *n = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("Testshop"), -1, -1, 0);
        // Issuer and subject are the same, so a client can only trust this certificate if it is
        // added as a CA itself.
        X509_set_issuer_name(x, n);
        X509_set_pubkey(x, key);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        if (X509_EXTENSION *e = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, San)) {
            X509_add_ext(x, e, -1);
            X509_EXTENSION_free(e);
        }
        // The signature covers all fields, so it has to come after the last change to the
        // certificate.
        X509_sign(x, key, EVP_sha256());
        BIO *b = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(b, x);
        PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
        char *daten = nullptr;
        // The pointer leads into the BIO's own memory, so the bytes are copied before the BIO is
        // freed.
        const long laenge = BIO_get_mem_data(b, &daten);
        const QByteArray pem(daten, laenge);
        BIO_free(b);
        X509_free(x);
        EVP_PKEY_free(key);
        // The same PEM text holds both the certificate and the private key; each Qt class picks
        // out its own block.
        zertifikat = QSslCertificate(pem);
        tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(zertifikat);
        tls.setPrivateKey(QSslKey(pem, QSsl::Ec));
        // Concerns the server side only: the test shop asks no certificate of its clients.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    }
    QSslCertificate zertifikat;
    QSslConfiguration tls;
};

// Connects TKpvManager with the test shop. The shop is a member and already listens when SetUp
// runs, so its address can go into the settings.
class OnlineShopWorld : public ServerModulesWorld {
protected:
    void SetUp() override
    {
        ServerModulesWorld::SetUp();
        einstellen(shop.basis());
        protokoll = std::make_shared<ShopZeilen>();
        GlobalProtokoll = protokoll;
        // Acts like a user who cancels the dialog, and counts how often it was opened.
        GlobalLoginAbfragen = [this](QObject *) {
            ++gefragt;
            return false;
        };
        // The characters &, + and = would break a form body if sent as they are, so this password
        // also tests the encoding.
        anmelden("nutzer@example.org", "Gehe1m&+=");
        shop.antworten["/ov-api/login"] = ShopAntwort{"200 OK", R"({"sStatus":"ok"})",
                                                      "Set-Cookie: sitzung=abc123; Path=/\r\n"};
        shop.antworten["/ov-api/list-licenses"] = ShopAntwort{"200 OK", kShopListe};
    }
    void TearDown() override
    {
        GlobalProtokoll.reset();
        // The replacement captures the fixture and must not outlive it, so the real function is
        // put back.
        GlobalLoginAbfragen = LoginAbfragen;
        ModulesWorld::TearDown();
    }
    // Points the settings at a server address. Test selects both the entry that holds it and the
    // switch that makes the client use the test server, so the two always agree.
    void einstellen(const QString &Basis, bool Test = false)
    {
        openSettings(QStringLiteral("[Online]\nForum=https://forum.test/\n[OnlineKpv]\n%1=%2\n")
                         .arg(Test ? QStringLiteral("Testserver") : QStringLiteral("Shop"), Basis)
                         .toUtf8());
        online = path("online/");
        GlobalState.F->SetFolder(vt3OnlineI, online);
        kfg->SetBool(kbOnlineKpvUseTestServer, Test);
    }
    void anmelden(const char *Name, const char *Passwort)
    {
        kfg->SetString(ksOnlineKpvLogin,
                       LoginVerschluesseln(QString::fromUtf8(Name), QString::fromUtf8(Passwort)));
    }
    // The lines for a login that failed at HTTP level. The closing forum line is left to the
    // caller, because the 401 case first inserts a line of its own.
    QStringList fehlerZeilen(const char *Meldung) const
    {
        return {QStringLiteral("Es ist ein Fehler aufgetreten beim Anmelden."),
                QStringLiteral("  URL: ") + shop.basis() + QStringLiteral("/ov-api/login"),
                QStringLiteral("  Meldung: \"%1\"").arg(QString::fromUtf8(Meldung))};
    }

    TestShop shop;
    QString online;
    std::shared_ptr<ShopZeilen> protokoll;
    int gefragt = 0;
};

} // namespace online_shop_test

using namespace online_shop_test;

TEST(OnlineShopJson, Readers)
{
    struct Fall {
        const char *json;
        bool status;
        const char *meldung;
    };
    // Only a lower-case "ok" counts as success, and of several messages the first is taken. Text
    // that is not JSON or not an object still yields a result, with status false and no message.
    const Fall faelle[] = {
        {R"({"sStatus":"ok"})", true, ""},
        {R"({"sStatus":"OK","sErrorMessages":["Falsch","Zweite"]})", false, "Falsch"},
        {R"({"sStatus":"fehler","sErrorMessages":[]})", false, ""},
        {R"({})", false, ""},
        {"kein json", false, ""},
        {R"(["ok"])", false, ""},
    };
    for (const Fall &f : faelle) {
        const std::shared_ptr<IKpvResult> r = KpvResultAusJson(QString::fromUtf8(f.json));
        ASSERT_TRUE(r) << f.json;
        EXPECT_EQ(r->Status(), f.status) << f.json;
        EXPECT_EQ(r->ErrorMessages(), QString::fromUtf8(f.meldung)) << f.json;
        EXPECT_TRUE(r->ErrorFlag().isEmpty());
    }
    const IKpvArticles a = KpvArticlesAusJson(QString::fromUtf8(kShopListe));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 2u);
    EXPECT_EQ((*a)[0]->ArticleID(), QStringLiteral("7"));
    EXPECT_EQ((*a)[0]->Articleordernumber(), QStringLiteral("SW7"));
    EXPECT_EQ((*a)[0]->Name(), QStringLiteral("Bibel"));
    EXPECT_EQ((*a)[0]->Download(), QStringLiteral("d"));
    // Spaces are trimmed but the empty entry stays in the article; it is dropped only when
    // KpvKomponenten joins all articles, which keeps order and duplicates: XYZ, ABC, XYZ.
    EXPECT_EQ((*a)[0]->Components(), (QStringList{"XYZ", "", "ABC"}));
    EXPECT_TRUE((*a)[1]->Name().isEmpty());
    EXPECT_EQ(*KpvKomponenten(QString::fromUtf8(kShopListe)), (QStringList{"XYZ", "ABC", "XYZ"}));
    // Null means the text was no readable list, whereas a list without components gives an empty
    // result. Callers rely on the difference, since null stands for failure.
    for (const char *keineListe : {R"({"a":1})", "", "[1,"})
        EXPECT_FALSE(KpvArticlesAusJson(QString::fromUtf8(keineListe))) << keineListe;
    EXPECT_TRUE(KpvKomponenten(QStringLiteral("[{}]"))->isEmpty());
}

TEST_F(OnlineShopWorld, LoginAndArticleList)
{
    TKpvManager m;
    const IKpvComponents k = m.All(nullptr);
    ASSERT_TRUE(k);
    EXPECT_EQ(*k, (QStringList{"XYZ", "ABC", "XYZ"}));
    EXPECT_EQ(protokoll->Zeilen, (QStringList{QStringLiteral("Die Anmeldung war erfolgreich."),
                                         QStringLiteral("Das Abholen war erfolgreich.")}));
    EXPECT_EQ(gefragt, 0);
    ASSERT_EQ(shop.anfragen.size(), 2);
    const QByteArray login = shop.anfragen[0];
    EXPECT_TRUE(login.startsWith("POST /ov-api/login HTTP/1.1\r\n"));
    EXPECT_TRUE(login.toLower().contains("content-type: application/x-www-form-urlencoded"));
    // Comparing from the blank line on fixes the whole body: @ becomes %40, & becomes %26, +
    // becomes %2B and = becomes %3D.
    EXPECT_TRUE(login.endsWith("\r\n\r\nemail=nutzer%40example.org&password=Gehe1m%26%2B%3D"))
        << login.constData();
    const QByteArray liste = shop.anfragen[1];
    EXPECT_TRUE(liste.startsWith("GET /ov-api/list-licenses HTTP/1.1\r\n"));
    EXPECT_TRUE(liste.contains("Authorization: Basic cXVpYjpxdWli\r\n")) << liste.constData();
    EXPECT_TRUE(liste.contains("Accept: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(liste.contains("Content-Type: application/x-www-form-urlencoded\r\n"));
    // The cookie set by the login answer has to come back with the list request, so both must
    // share one cookie store.
    EXPECT_TRUE(liste.contains("sitzung=abc123"));
    // The shop's answer is kept for the user alone.
    const QString log = online + QStringLiteral("webshopdata.log");
    EXPECT_EQ(readFile(log), QByteArray(kShopListe));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const QString &z : protokoll->Zeilen)
        EXPECT_FALSE(z.contains(QStringLiteral("Gehe1m")));
    // Nor is it in any file, the settings with the stored login among them.
    kfg->WriteToIni(*kfg->KfgIni());
    kfg->KfgIni()->FlushFile();
    // Makes sure the stored login really is on disk; otherwise the search below could pass just
    // because there was nothing to find.
    EXPECT_TRUE(iniText().contains(QStringLiteral("Login=")));
    // Hidden files are included, so a password left in one of those would be found too.
    QDirIterator alle(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (alle.hasNext())
        EXPECT_FALSE(readFile(alle.next()).contains("Gehe1m")) << alle.filePath().toStdString();
}

// A customer without articles is a success: the result is empty but not null, and the answer is
// still logged.
TEST_F(OnlineShopWorld, EmptyArticleListStillWritesTheLog)
{
    shop.antworten["/ov-api/list-licenses"] = ShopAntwort{"200 OK", "[]"};
    TKpvManager m;
    const IKpvComponents k = m.All(nullptr);
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->isEmpty());
    EXPECT_EQ(readFile(online + QStringLiteral("webshopdata.log")), QByteArray("[]"));
}

TEST_F(OnlineShopWorld, LoginFailures)
{
    struct Fall {
        ShopAntwort antwort;
        QStringList zeilen;
    };
    const QString forum = QString::fromUtf8(kShopForum);
    // A 401 gets the same lines as other HTTP errors, plus a plain explanation right after the
    // heading.
    QStringList unbekannt = fehlerZeilen("HTTP/1.1 401 Unauthorized");
    unbekannt.insert(
        1,
        QStringLiteral("Name oder E-Mail ist nicht bekannt oder das Passwort ist nicht gültig."));
    // The first two cases are refused in the JSON although HTTP reports 200; the upper-case "OK"
    // is one of them, and with no message its line is left out. The other two fail at HTTP level
    // and name the URL and the status.
    const Fall faelle[] = {
        {ShopAntwort{"200 OK", R"({"sStatus":"OK"})"},
         {QStringLiteral("Es ist ein Fehler aufgetreten beim Anmelden:"), forum}},
        {ShopAntwort{"200 OK", R"({"sStatus":"no","sErrorMessages":["Konto gesperrt"]})"},
         {QStringLiteral("Es ist ein Fehler aufgetreten beim Anmelden:"),
          QStringLiteral("  \"Konto gesperrt\""), forum}},
        {ShopAntwort{"401 Unauthorized", "{}"}, unbekannt + QStringList{forum}},
        {ShopAntwort{"500 Internal Server Error", "x"},
         fehlerZeilen("HTTP/1.1 500 Internal Server Error") + QStringList{forum}},
    };
    for (const Fall &f : faelle) {
        protokoll->Zeilen.clear();
        shop.anfragen.clear();
        shop.antworten["/ov-api/login"] = f.antwort;
        TKpvManager m;
        EXPECT_FALSE(m.All(nullptr)) << f.antwort.status.constData();
        EXPECT_EQ(protokoll->Zeilen, f.zeilen) << f.antwort.status.constData();
        // One request only: after a failed login the article list is not asked for, and so no log
        // file appears either.
        EXPECT_EQ(shop.anfragen.size(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(online + QStringLiteral("webshopdata.log")));
}

TEST_F(OnlineShopWorld, UnreachableShopSuggestsAProxy)
{
    // Listening briefly and closing again yields a port on which most likely nobody answers, so
    // the connection is refused at once.
    QTcpServer frei;
    frei.listen(QHostAddress::LocalHost);
    const QString basis = QStringLiteral("http://127.0.0.1:%1").arg(frei.serverPort());
    frei.close();
    // With the test server switched on, the log begins with a line naming the server.
    einstellen(basis, true);
    anmelden("n", "p");
    TKpvManager m;
    EXPECT_FALSE(m.All(nullptr));
    ASSERT_EQ(protokoll->Zeilen.size(), 6);
    EXPECT_EQ(protokoll->Zeilen[0], QStringLiteral("Server: ") + basis);
    EXPECT_EQ(protokoll->Zeilen[1], QStringLiteral("Es ist ein Fehler aufgetreten beim Anmelden."));
    EXPECT_EQ(protokoll->Zeilen[2], QStringLiteral("  URL: ") + basis + QStringLiteral("/ov-api/login"));
    // The rest of the message depends on the system, so only its beginning is compared.
    EXPECT_TRUE(protokoll->Zeilen[3].startsWith(QStringLiteral("  Meldung: \"Socket Error")));
    EXPECT_EQ(protokoll->Zeilen[4],
              QStringLiteral("Möglicherweise muss ein Proxy konfiguriert werden."));
    EXPECT_EQ(protokoll->Zeilen[5], QString::fromUtf8(kShopForum));
}

// The login works and only the second request fails. These messages differ from the login's: the
// status stands without quotes and no forum line follows.
TEST_F(OnlineShopWorld, ArticleListFailure)
{
    shop.antworten["/ov-api/list-licenses"] = ShopAntwort{"403 Forbidden", "nein"};
    TKpvManager m;
    EXPECT_FALSE(m.All(nullptr));
    EXPECT_EQ(
        protokoll->Zeilen,
        (QStringList{QStringLiteral("Die Anmeldung war erfolgreich."),
                     QStringLiteral("Es ist ein Fehler beim Abholen der Produkte aufgetreten."),
                     QStringLiteral("  URL: ") + shop.basis()
                         + QStringLiteral("/ov-api/list-licenses"),
                     QStringLiteral("  Meldung: HTTP/1.1 403 Forbidden")}));
}

TEST_F(OnlineShopWorld, MissingLoginAsksOnce)
{
    struct Fall {
        const char *name;
        const char *passwort;
        QStringList zeilen;
    };
    // In the first case both parts are missing but only the name is reported, so the name is
    // checked before the password. Each case logs one line before the dialog and one after it was
    // cancelled.
    const Fall faelle[] = {
        {"",
         "",
         {QStringLiteral("Es ist keine E-Mail oder Nutzername angegeben. Bitte eintragen."),
          QStringLiteral("Es ist keine E-Mail oder Nutzername angegeben. Breche Vorgang ab.")}},
        {"n",
         "",
         {QStringLiteral("Es ist kein Passwort angegeben. Bitte eintragen."),
          QStringLiteral("Es ist kein Passwort angegeben.")}},
    };
    for (const Fall &f : faelle) {
        protokoll->Zeilen.clear();
        gefragt = 0;
        anmelden(f.name, f.passwort);
        TKpvManager m;
        EXPECT_FALSE(m.All(nullptr));
        EXPECT_EQ(protokoll->Zeilen, f.zeilen);
        EXPECT_EQ(gefragt, 1);
    }
    // Without a complete login nothing may be sent to the shop.
    EXPECT_TRUE(shop.anfragen.isEmpty());

    // The dialog supplies what was missing.
    protokoll->Zeilen.clear();
    kfg->SetString(ksOnlineKpvLogin, QString());
    // The dialog hands over nothing directly; it stores the login in the settings and returns
    // true. The manager therefore has to read the settings again afterwards.
    GlobalLoginAbfragen = [this](QObject *) {
        anmelden("neu", "pw");
        return true;
    };
    TKpvManager m;
    EXPECT_TRUE(m.All(nullptr));
    EXPECT_EQ(protokoll->Zeilen.mid(0, 2),
              (QStringList{
                  QStringLiteral("Es ist keine E-Mail oder Nutzername angegeben. Bitte eintragen."),
                  QStringLiteral("E-Mail oder Nutzername ist nun vorhanden.")}));
}

TEST(OnlineShopTls, RequestsCheckTheServer)
{
    testApplication();
    THttpMan h;
    // Only the finished request is examined, nothing is sent: at least TLS 1.2, the server's
    // certificate checked, and HTTP/2 switched off.
    const QNetworkRequest r = h.Anfrage(QStringLiteral("https://shop.example/ov-api/login"));
    const QSslConfiguration c = r.sslConfiguration();
    EXPECT_EQ(c.protocol(), QSsl::TlsV1_2OrLater);
    EXPECT_EQ(c.peerVerifyMode(), QSslSocket::VerifyPeer);
    EXPECT_FALSE(r.attribute(QNetworkRequest::Http2AllowedAttribute).toBool());
}

TEST_F(OnlineShopWorld, TlsChecksChainAndHostName)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const TestZertifikat fuerAdresse("IP:127.0.0.1");
    const TestZertifikat fuerAndere("DNS:andere.example");
    // The default configuration holds for the whole process, so it is kept and restored at the
    // end; later tests would otherwise trust these certificates.
    const QSslConfiguration vorher = QSslConfiguration::defaultConfiguration();
    struct Fall {
        const TestZertifikat *zertifikat;
        bool vertraut;
        bool erfolg;
    };
    const Fall faelle[] = {
        {&fuerAdresse, false, false}, // nobody vouches for it
        {&fuerAndere, true, false},   // trusted, but for another host
        {&fuerAdresse, true, true},
    };
    for (const Fall &f : faelle) {
        // Every round starts from the saved configuration, so trust granted in one case does not
        // carry over to the next.
        QSslConfiguration c = vorher;
        if (f.vertraut)
            c.addCaCertificate(f.zertifikat->zertifikat);
        // The client takes its trusted certificates from the default, so this must be set before
        // it builds its request.
        QSslConfiguration::setDefaultConfiguration(c);
        TestShop sicher(&f.zertifikat->tls);
        sicher.antworten["/ov-api/login"] = ShopAntwort{"200 OK", R"({"sStatus":"ok"})"};
        THttpMan h;
        // Only the base address is passed; Post adds the login path itself, as the answer
        // registered above shows.
        const THttpResult r = h.Post(sicher.basis(), QStringLiteral("n"), QStringLiteral("p"));
        EXPECT_EQ(r.ExMessage.isEmpty(), f.erfolg) << r.ExMessage.toStdString();
        // "Socket Error" is the message that comes with the proxy hint, which would mislead when a
        // certificate was refused.
        EXPECT_FALSE(r.ExMessage.contains(QLatin1String("Socket Error")));
        EXPECT_EQ(r.Result, f.erfolg ? QStringLiteral(R"({"sStatus":"ok"})") : QString());
        // When the check fails, no request arrives at all, so name and password have not left the
        // client.
        EXPECT_EQ(sicher.anfragen.size(), f.erfolg ? 1 : 0);
    }
    QSslConfiguration::setDefaultConfiguration(vorher);
}
