/*
 * Loads one file by HTTP while the user interface stays alive, without a thread of its own.
 * DownloadUrlToFile waits for the final answer head, then copies block by block into a
 * TDownloadZiel and runs the event loop in between. Cancelling goes through the program-wide last
 * error: the dialog's button sets it, and the transfer reads it directly or through the progress
 * callback. Nothing here clears that error, so it must be 0 before a transfer with the dialog
 * starts.
 */
#include "modules/ui/download_dialog.h"

#include "core/message_dialogs.h"
#include "core/vocabulary/last_error.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace online_dl {

constexpr qint64 kBlock = 4096;
// A server that stops sending ends the transfer after this long.
constexpr int kStillstandMs = 60000;

// Asks the system for the proxy on each query, so the transfer follows the proxy settings of the
// platform.
class SystemProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

// Without an HTTP status, for example when no connection came about, the answer counts as no
// success.
bool erfolgsStatus(const QNetworkReply &r)
{
    const QVariant s = r.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return s.isValid() && s.toInt() >= 200 && s.toInt() < 300;
}

// The head of the final answer is there; a redirection on the way is
// followed first.
bool kopfDa(const QNetworkReply &r)
{
    // A finished reply ends the wait in any case, also after a network error or a redirection that
    // was not followed; otherwise the caller would wait for ever.
    if (r.isFinished())
        return true;
    const QVariant s = r.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 200 and 404 both end the wait, the latter being sorted out by erfolgsStatus; 302 does not,
    // because the answer of the new address is still to come.
    return s.isValid() && (s.toInt() < 300 || s.toInt() >= 400);
}

} // namespace online_dl

TDownloadDlg::TDownloadDlg(QWidget *AOwner) : TDialogForm(AOwner)
{
    setObjectName(QStringLiteral("DownloadDlg"));
    setWindowTitle(QStringLiteral("Download"));
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Laden der Datei"), this), 0, 0);
    LabelDatei = new QLabel(QStringLiteral("-"), this);
    LabelDatei->setObjectName(QStringLiteral("LabelDatei"));
    g->addWidget(LabelDatei, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Geladen"), this), 1, 0);
    LabelNach = new QLabel(QStringLiteral("-"), this);
    LabelNach->setObjectName(QStringLiteral("LabelNach"));
    g->addWidget(LabelNach, 1, 1);
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    BitBtnAbbruch = new QPushButton(QStringLiteral("Abbruch"), panel);
    BitBtnAbbruch->setObjectName(QStringLiteral("BitBtnAbbruch"));
    BitBtnAbbruch->setToolTip(QStringLiteral("Fenster schließen, ohne Änderungen zu übernehmen"));
    BitBtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), panel);
    BitBtnHilfe->setObjectName(QStringLiteral("BitBtnHilfe"));
    BitBtnHilfe->setToolTip(QStringLiteral("Hilfe zu diesem Dialogfenster anzeigen"));
    row->addWidget(BitBtnAbbruch);
    row->addWidget(BitBtnHilfe);
    g->addWidget(panel, 2, 0, 1, 2);
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &TDownloadDlg::CancelBtnClick);
    connect(BitBtnHilfe, &QPushButton::clicked, this, &TDownloadDlg::HelpBtnClick);
}

// Any pending error stops the transfer, not only a cancellation, so an error set elsewhere while
// events are handled ends it too.
bool TDownloadDlg::Progress(const QString &AInfo)
{
    LabelNach->setText(AInfo);
    return HoleFehler() != 0;
}

// Only leaves the mark; the transfer loop finds it after the event has been handled and returns by
// itself.
void TDownloadDlg::CancelBtnClick() { SetzeFehler(feAbgebrochen); }

void TDownloadDlg::HelpBtnClick() { Hilfe(); }

// The base method is not called, since it would hide the dialog while the transfer is still
// running.
void TDownloadDlg::reject() { CancelBtnClick(); }

TDownloadErgebnis DownloadUrlToFile(const QString &AUrl, const QString &ADatei,
                                    const TDownloadProgress &AProgress)
{
    const QUrl url(AUrl);
    // Only the web: an address from a list must not reach local files.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        MeldungFehler(QStringLiteral("Host \"%1\" ist nicht verfügbar.").arg(AUrl));
        return deFehler;
    }
    // Must be declared before the reply: locals are destroyed in reverse order, and the manager,
    // as parent of the reply, would otherwise delete it first and leave the unique_ptr to delete
    // it again.
    QNetworkAccessManager nam;
    // The manager takes ownership of the factory.
    nam.setProxyFactory(new online_dl::SystemProxies);
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tavro"));
    // Always the server's current file, and no copy kept.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setTransferTimeout(online_dl::kStillstandMs);
    std::unique_ptr<QNetworkReply> reply(nam.get(req));
    // The answer waits in the socket, not in memory.
    reply->setReadBufferSize(16 * online_dl::kBlock);

    auto abgebrochen = [] { return HoleFehler() == feAbgebrochen; };
    while (!online_dl::kopfDa(*reply)) {
        if (abgebrochen()) {
            reply->abort();
            return deAbgebrochen;
        }
        // Sleeps until an event arrives, be it network data, the timeout or a click, and so avoids
        // a busy loop.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // An error without a status means that no server answered, and only this case gets the
    // message. An answer such as 404 has a status and ends below without one.
    if (reply->error() != QNetworkReply::NoError
        && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        MeldungFehler(QStringLiteral("Host \"%1\" ist nicht verfügbar.").arg(AUrl));
        return deFehler;
    }
    // An error page is no file.
    if (!online_dl::erfolgsStatus(*reply))
        return deFehler;

    // The returns between here and Uebernehmen leave the target name untouched, so a partial file
    // does not replace an existing one.
    TDownloadZiel ziel(ADatei);
    if (!ziel.Oeffnen())
        return deFehler;
    int64_t gesamt = 0;
    QByteArray block(online_dl::kBlock, Qt::Uninitialized);
    // Arriving blocks report the running total: 10000 bytes read in full blocks give 4096, 8192
    // and 10000. A read may also return less than a block.
    for (;;) {
        QCoreApplication::processEvents();
        const qint64 n = reply->read(block.data(), online_dl::kBlock);
        if (n <= 0) {
            // A finished answer reads as -1 at its end.
            if (reply->isFinished() && reply->bytesAvailable() == 0)
                break;
            if (n < 0)
                return deFehler;
            // In a gap between data no progress is reported, so the cancellation has to be looked
            // up here.
            if (abgebrochen())
                return deAbgebrochen;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            continue;
        }
        if (!ziel.Schreiben(block.constData(), n))
            return deFehler;
        gesamt += n;
        if (AProgress && AProgress(DownloadFortschrittText(gesamt)))
            return deAbgebrochen;
    }
    // A transfer broken off in the middle leaves only part of the file.
    if (reply->error() != QNetworkReply::NoError || !ziel.Uebernehmen())
        return deFehler;
    return deFertig;
}

bool FtpDownloadFile(QObject *AOwner, const QString &AUrl, const QString &ADatei)
{
    auto dlg = std::make_unique<TDownloadDlg>(qobject_cast<QWidget *>(AOwner));
    dlg->LabelDatei->setText(ADatei);
    dlg->show();
    // The callback holds a QPointer, as events handled during the transfer may reach the dialog's
    // owner.
    QPointer<TDownloadDlg> d = dlg.get();
    const TDownloadProgress progress = [d](const QString &AInfo) {
        return d ? d->Progress(AInfo) : HoleFehler() != 0;
    };
    // The result is inverted: false means the file is there, true stands for a failure and a
    // cancellation alike.
    return DownloadUrlToFile(AUrl, ADatei, progress) != deFertig;
}

bool DownloadDatei(QObject *AOwner, const QString &AUrl, const QString &ADatei)
{
    return FtpDownloadFile(AOwner, AUrl, ADatei);
}
