/*
 * Logs in to the shop and fetches the list of licences, waiting for each answer. TKpvManager::All
 * drives the sequence: it reads the stored login, asks for what is missing, posts the login,
 * checks the answer and then requests the list from the same server. THttpMan sends both requests
 * through one network manager, so they share its proxies and cookies. A THttpResult with an empty
 * ExMessage means that the request succeeded; All relies on this after both requests. Progress and
 * failures go to the protocol, and a failed step ends All with null.
 */
#include "modules/ui/online_shop_client.h"

#include "modules/online_addresses.h"
#include "modules/online_login.h"
#include "modules/online_module_list.h"
#include "modules/protocol.h"
#include "modules/ui/online_login_dialog.h"

#include "core/configuration_record.h"
#include "core/program_state.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace online_sc {

// A server that stops answering ends the request after this long.
constexpr int kStillstandMs = 60000;

// Asks the system for each query instead of keeping one proxy. It is set on this network manager
// only, so the proxy settings of the application stay untouched.
class SystemProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

// Without a protocol the line is dropped, so callers need no test of their own.
void add(const QString &S)
{
    if (GlobalProtokoll)
        GlobalProtokoll->Add(S);
}

void addEx(const QString &D, const QString &C)
{
    if (GlobalProtokoll)
        GlobalProtokoll->AddEx(D, C);
}

// Rebuilds the status line from the reply's attributes; the version is fixed text. Code 401 with
// the reason "Unauthorized" gives "HTTP/1.1 401 Unauthorized", and without a reason it ends after
// the number.
QString statusZeile(const QNetworkReply &R)
{
    const int code = R.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString grund = R.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    QString z = QStringLiteral("HTTP/1.1 %1").arg(code);
    if (!grund.isEmpty())
        z += u' ' + grund;
    return z;
}

// Failures of the connection itself, where a proxy may be missing.
bool verbindungsfehler(QNetworkReply::NetworkError E)
{
    switch (E) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return true;
    default:
        return false;
    }
}

// The value is percent-encoded so that its own '&', '=' or '+' cannot split or alter the form:
// "a&b" becomes "a%26b". The field name is inserted as it is.
QByteArray formFeld(const char *Name, const QString &Wert)
{
    return QByteArray(Name) + '=' + QUrl::toPercentEncoding(Wert);
}

void fehlerBeimAnmelden(const THttpResult &R)
{
    add(QStringLiteral("Es ist ein Fehler aufgetreten beim Anmelden."));
    add(QStringLiteral("  URL: ") + R.Url);
    addEx(QStringLiteral("  Meldung: "), R.ExMessage);
}

} // namespace online_sc

THttpMan::THttpMan() : idHttp(std::make_unique<QNetworkAccessManager>())
{
    // The network manager takes ownership of the factory and deletes it.
    idHttp->setProxyFactory(new online_sc::SystemProxies);
}

THttpMan::~THttpMan() = default;

// The settings shared by both requests; Post and GetLicenses add only their own headers.
QNetworkRequest THttpMan::Anfrage(const QString &AUrl) const
{
    QNetworkRequest req{QUrl(AUrl)};
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // At least TLS 1.2, and the server's certificate must pass verification, otherwise the request
    // ends with an error.
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    req.setSslConfiguration(tls);
    // Keeps the connection on HTTP/1.1, which is also what statusZeile writes.
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Redirects are followed, but not from https to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tavro"));
    req.setTransferTimeout(online_sc::kStillstandMs);
    return req;
}

// Takes ownership of the reply, waits for its end and sorts the outcome into R. R must have been
// cleared before, since each branch sets only its own fields.
void THttpMan::ausfuehren(QNetworkReply *Reply, THttpResult &R)
{
    std::unique_ptr<QNetworkReply> reply(Reply);
    // A reply that has already finished sends no further signal, and the loop would then never
    // end.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The interface waits: no input reaches it during a request.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QByteArray body = reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() == QNetworkReply::NoError) {
        R.Result = QString::fromUtf8(body);
        // ExMessage stays untouched here, which marks the success for the callers.
        R.ResponseText = online_sc::statusZeile(*reply);
    } else if (status.isValid() && status.toInt() >= 300) {
        // The server answered but refused: with 401, ErrorCode is 401, ExMessage holds the status
        // line and ExErrorMessage the body.
        R.ErrorCode = status.toInt();
        R.ExMessage = online_sc::statusZeile(*reply);
        R.ExErrorMessage = QString::fromUtf8(body);
    } else if (online_sc::verbindungsfehler(reply->error())) {
        // Also reached when the connection breaks after a status below 300, such as 200. All
        // searches for the words "Socket Error" to add its hint about a proxy, so both places must
        // keep the same text.
        R.ExMessage = QStringLiteral("Socket Error: ") + reply->errorString();
    } else {
        // Other failures, such as a failed TLS handshake, carry their text only and bring no proxy
        // hint.
        R.ExMessage = reply->errorString();
    }
}

THttpResult THttpMan::Post(const QString &AServer, const QString &AEmail, const QString &APassword)
{
    THttpResult r;
    r.Clear();
    // Server and path are joined as they are; the separating slash comes from the path.
    r.Url = AServer + QStringLiteral("/ov-api/login");
    QNetworkRequest req = Anfrage(r.Url);
    req.setHeader(QNetworkRequest::ContentTypeHeader,
                  QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray form = online_sc::formFeld("email", AEmail) + '&'
                            + online_sc::formFeld("password", APassword);
    ausfuehren(idHttp->post(req, form), r);
    return r;
}

THttpResult THttpMan::GetLicenses(const QString &AServer)
{
    THttpResult r;
    r.Clear();
    r.Url = AServer + QStringLiteral("/ov-api/list-licenses");
    QNetworkRequest req = Anfrage(r.Url);
    req.setRawHeader("Accept", "application/x-www-form-urlencoded");
    req.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    // This user and password come from the configured addresses, not from the login the user
    // typed. Joined with a colon and encoded in Base64, "a:b" would be sent as "Basic YTpi".
    const TOnlineAdressen a = OnlineAdressen();
    // Sent with the first request, not after a challenge.
    req.setRawHeader("Authorization",
                     "Basic " + (a.ListeBenutzer + u':' + a.ListeKennwort).toUtf8().toBase64());
    ausfuehren(idHttp->get(req), r);
    return r;
}

TKpvManager::TKpvManager() : HttpMan(std::make_unique<THttpMan>()) {}

TKpvManager::~TKpvManager() = default;

THttpResult TKpvManager::Login(bool ATestserver, const QString &AEmail, const QString &APassword)
{
    const TOnlineAdressen a = OnlineAdressen();
    const QString server = ATestserver ? a.Testserver : a.Shop;
    if (ATestserver)
        online_sc::add(QStringLiteral("Server: ") + server);
    return HttpMan->Post(server, AEmail, APassword);
}

THttpResult TKpvManager::GetLicenses(bool ATestserver)
{
    const TOnlineAdressen a = OnlineAdressen();
    // Must choose the server by the same rule as Login, so that the list comes from where the user
    // logged in.
    return HttpMan->GetLicenses(ATestserver ? a.Testserver : a.Shop);
}

// Null when there is no configuration record, when the name or password is still missing after
// asking, or when a request or the login fails.
IKpvComponents TKpvManager::All(QObject *AOwner)
{
    TKnfLowData *k = GlobalState.FKfg;
    if (!k)
        return nullptr;
    const bool test = k->GetBool(kbOnlineKpvUseTestServer);
    TLogin l = LoginEntschluesseln(k->GetString(ksOnlineKpvLogin));
    if (l.Name.isEmpty()) {
        online_sc::add(
            QStringLiteral("Es ist keine E-Mail oder Nutzername angegeben. Bitte eintragen."));
        // The result of the dialog is not used; reading the record again below shows whether a
        // name has arrived.
        if (GlobalLoginAbfragen)
            GlobalLoginAbfragen(AOwner);
        l = LoginEntschluesseln(k->GetString(ksOnlineKpvLogin));
        if (l.Name.isEmpty()) {
            online_sc::add(QStringLiteral(
                "Es ist keine E-Mail oder Nutzername angegeben. Breche Vorgang ab."));
            return nullptr;
        }
        online_sc::add(QStringLiteral("E-Mail oder Nutzername ist nun vorhanden."));
    }
    // Tested on the login as read last: when the first dialog stored both name and password, the
    // user is not asked again.
    if (l.Password.isEmpty()) {
        online_sc::add(QStringLiteral("Es ist kein Passwort angegeben. Bitte eintragen."));
        if (GlobalLoginAbfragen)
            GlobalLoginAbfragen(AOwner);
        l = LoginEntschluesseln(k->GetString(ksOnlineKpvLogin));
        if (l.Password.isEmpty()) {
            online_sc::add(QStringLiteral("Es ist kein Passwort angegeben."));
            return nullptr;
        }
        online_sc::add(QStringLiteral("Passwort ist nun vorhanden."));
    }
    // Asking for the password has read the whole login again, so the name may have changed too and
    // is checked once more before sending.
    if (l.Name.isEmpty()) {
        online_sc::add(
            QStringLiteral("Es ist keine E-Mail oder Nutzername angegeben. Breche Vorgang ab."));
        return nullptr;
    }
    const THttpResult r = Login(test, l.Name, l.Password);
    l.Password.fill(u'\0');
    // Must come before the general test, because a 401 fills ExMessage as well. Here the login
    // data were refused, so the text names them and no proxy is mentioned.
    if (r.ErrorCode == 401) {
        online_sc::add(QStringLiteral("Es ist ein Fehler aufgetreten beim Anmelden."));
        online_sc::add(QStringLiteral(
            "Name oder E-Mail ist nicht bekannt oder das Passwort ist nicht gültig."));
        online_sc::add(QStringLiteral("  URL: ") + r.Url);
        online_sc::addEx(QStringLiteral("  Meldung: "), r.ExMessage);
        online_sc::add(ForumZeile());
        return nullptr;
    }
    if (!r.ExMessage.isEmpty()) {
        online_sc::fehlerBeimAnmelden(r);
        if (r.ExMessage.contains(QLatin1String("Socket Error")))
            online_sc::add(QStringLiteral("Möglicherweise muss ein Proxy konfiguriert werden."));
        online_sc::add(ForumZeile());
        return nullptr;
    }
    // A successful request is not yet a successful login: the body must be readable and its status
    // true. An unreadable body gives an empty message text.
    const std::shared_ptr<IKpvResult> s = KpvResultAusJson(r.Result);
    if (!s || !s->Status()) {
        online_sc::add(QStringLiteral("Es ist ein Fehler aufgetreten beim Anmelden:"));
        online_sc::addEx(QStringLiteral("  "), s ? s->ErrorMessages() : QString());
        online_sc::add(ForumZeile());
        return nullptr;
    }
    online_sc::add(QStringLiteral("Die Anmeldung war erfolgreich."));
    const THttpResult liste = GetLicenses(test);
    if (!liste.ExMessage.isEmpty()) {
        online_sc::add(QStringLiteral("Es ist ein Fehler beim Abholen der Produkte aufgetreten."));
        online_sc::add(QStringLiteral("  URL: ") + liste.Url);
        online_sc::add(QStringLiteral("  Meldung: ") + liste.ExMessage);
        return nullptr;
    }
    online_sc::add(QStringLiteral("Das Abholen war erfolgreich."));
    IKpvComponents c = Components(liste.Result);
    const QString ordner = OnlineOrdner();
    // The raw answer is kept as a file beside the result. An empty answer, no folder name or a
    // folder that cannot be created skips this, and the components already read are still
    // returned.
    if (!liste.Result.isEmpty() && !ordner.isEmpty() && QDir().mkpath(ordner)) {
        platform::ReplaceFileOptions o;
        // The list of what the user bought is nobody else's business.
        o.mode = 0600;
        platform::replaceFileContent(ordner + QStringLiteral("webshopdata.log"),
                                     liste.Result.toUtf8(), o);
    }
    return c;
}
