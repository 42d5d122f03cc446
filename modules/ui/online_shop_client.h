#pragma once
// The shop client: logs in with the stored login, fetches the list of
// bought articles and returns the component names they contain, writing
// every step to the protocol. Both requests go over TLS 1.2 or later with
// the server's certificate and host name checked, through one client that
// keeps the login's cookies; they block the user interface while they run.
// The password is never written to the protocol or to a file.

#include "modules/online_shop_data.h"

#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;
class QObject;

class THttpMan {
public:
    THttpMan();
    ~THttpMan();
    THttpMan(const THttpMan &) = delete;
    THttpMan &operator=(const THttpMan &) = delete;

    // POST server + "/ov-api/login" with the form fields email and password.
    THttpResult Post(const QString &AServer, const QString &AEmail, const QString &APassword);
    // GET server + "/ov-api/list-licenses" with the list's basic authentication.
    THttpResult GetLicenses(const QString &AServer);

    // The request with the client's TLS rules, as both requests use it.
    QNetworkRequest Anfrage(const QString &AUrl) const;

private:
    void ausfuehren(class QNetworkReply *Reply, THttpResult &R);

    std::unique_ptr<QNetworkAccessManager> idHttp;
};

class TKpvManager {
public:
    TKpvManager();
    ~TKpvManager();

    THttpResult Login(bool ATestserver, const QString &AEmail, const QString &APassword);
    THttpResult GetLicenses(bool ATestserver);
    IKpvComponents Components(const QString &AJson) const { return KpvKomponenten(AJson); }
    // The whole exchange; empty when it stopped before the article list came.
    IKpvComponents All(QObject *AOwner);

    std::unique_ptr<THttpMan> HttpMan;
};
