/*
 * Runs the downloader against a small HTTP server inside the test process and compares result
 * code, target file, progress texts and dialogs. A test puts an answer into server.antworten under
 * a path, then fetches it with laden, or with FtpDownloadFile when the dialog is part of the test.
 * Server and download share one thread, so the server can answer only while the download lets
 * events run. Cancelling goes through the global error: a progress callback that returns true
 * stops the transfer. TearDown clears that error for the next test.
 */
#include "modules/download_file.h"
#include "modules/ui/download_dialog.h"

#include "tests/modules/modules_fixture.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include "core/message_dialogs.h"
#include "core/vocabulary/last_error.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <map>

namespace download_test {

// One canned answer of the test server.
struct DlAntwort {
    DlAntwort(QByteArray Status = "200 OK", QByteArray Body = {}, qint64 Angesagt = -1,
              bool OffenHalten = false)
        : status(std::move(Status)), body(std::move(Body)), angesagt(Angesagt),
          offenHalten(OffenHalten)
    {}
    // Goes into the answer unchanged behind "HTTP/1.1 ", so further header lines can be appended
    // to it after a line break, as the redirect test does with Location.
    QByteArray status;
    QByteArray body;
    qint64 angesagt;  // Content-Length; the body's size when -1
    bool offenHalten; // keep the connection open after the body
};

// Answers each request by its path and keeps the requests it saw.
class DlServer : public QObject {
public:
    DlServer()
    {
        EXPECT_TRUE(srv.listen(QHostAddress::LocalHost));
        connect(&srv, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied.
            while (QTcpSocket *s = srv.nextPendingConnection()) {
                // As children of the DlServer the sockets live until it goes, so their addresses
                // stay unique keys in puffer.
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { lesen(s); });
            }
        });
    }
    QString url(const char *Pfad) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(srv.serverPort())
            .arg(QLatin1String(Pfad));
    }
    std::map<QByteArray, DlAntwort> antworten;
    QList<QByteArray> anfragen;

private:
    void lesen(QTcpSocket *s)
    {
        // A request may arrive in pieces. They are collected per socket until the blank line that
        // ends the headers; until then nothing is answered.
        QByteArray &b = puffer[s];
        b += s->readAll();
        if (!b.contains("\r\n\r\n"))
            return;
        anfragen.append(b);
        // The second word of the request line: "GET /f HTTP/1.1" gives "/f".
        const QByteArray pfad = b.split(' ').value(1);
        const DlAntwort a = antworten.count(pfad)
                                ? antworten[pfad]
                                : DlAntwort{"404 Not Found", "<html>fehlt</html>"};
        // An announced length above the body's size makes the client wait for bytes that do not
        // come: 20000 announced with 6000 sent ends as a broken transfer.
        const qint64 laenge = a.angesagt < 0 ? a.body.size() : a.angesagt;
        s->write("HTTP/1.1 " + a.status + "\r\nContent-Length: " + QByteArray::number(laenge)
                 + "\r\nConnection: close\r\n\r\n" + a.body);
        s->flush();
        // disconnectFromHost still sends what is waiting to be written before it closes, so the
        // body is not cut off here.
        if (!a.offenHalten)
            s->disconnectFromHost();
    }
    QTcpServer srv;
    std::map<QTcpSocket *, QByteArray> puffer;
};

QByteArray dlMuster(qsizetype n)
{
    // The pattern repeats every 23 bytes, which does not divide a power of two, so a block lost,
    // doubled or put in the wrong place changes the content.
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char('a' + i % 23);
    return b;
}

// A port on which nobody listens.
quint16 dlFreierPort()
{
    // The system picks the port. The server closes on return, so a later connection to it is
    // refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

class OnlineDownloadWorld : public ServerModulesWorld {
protected:
    void SetUp() override
    {
        ServerModulesWorld::SetUp();
        dialoge = RegistriereAufzeichnendeTaskDialoge();
        ziel = path("online/datei.bin");
        QDir().mkpath(path("online"));
    }
    void TearDown() override
    {
        // laden cancels as soon as an error is pending, so an error left behind here would stop
        // downloads in the next test.
        LoescheFehler();
        ModulesWorld::TearDown();
    }
    TDownloadErgebnis laden(const char *Pfad, QStringList *Texte = nullptr)
    {
        // Returning true cancels. The texts are recorded before that, so the text of the cancelled
        // block is in the list too.
        return DownloadUrlToFile(server.url(Pfad), ziel, [Texte](const QString &t) {
            if (Texte)
                Texte->append(t);
            return HoleFehler() != 0;
        });
    }
    DlServer server;
    QString ziel;
    std::shared_ptr<TTskDlgAufzeichnung> dialoge;
};

} // namespace download_test

using namespace download_test;

TEST_F(OnlineDownloadWorld, CopiesTheBodyBlockByBlock)
{
    // Sizes are shown in units of 1024 bytes, with halves going to the even number: 1536 is 1.5
    // and 2560 is 2.5, and both give 2, while 10000 gives 10. An empty body reports no progress
    // but still leaves an empty file.
    const std::pair<qsizetype, const char *> faelle[] = {
        {1536, "2KByte"}, {2560, "2KByte"}, {10000, "10KByte"}, {0, nullptr}};
    for (const auto &[groesse, letzter] : faelle) {
        server.antworten["/f"] = DlAntwort{"200 OK", dlMuster(groesse)};
        QStringList texte;
        EXPECT_EQ(laden("/f", &texte), deFertig) << groesse;
        EXPECT_EQ(readFile(ziel), dlMuster(groesse));
        EXPECT_TRUE(QFileInfo(ziel).isFile());
        if (letzter) {
            EXPECT_EQ(texte.value(texte.size() - 1), QString::fromLatin1(letzter));
        } else {
            EXPECT_TRUE(texte.isEmpty());
        }
    }
    // Four cases, four requests: a download asks once, without a request beforehand or a second
    // try.
    EXPECT_EQ(server.anfragen.size(), 4);
    const QByteArray a = server.anfragen.last().toLower();
    EXPECT_TRUE(a.contains("user-agent: tavro\r\n")) << a.constData();
    EXPECT_TRUE(dialoge->Aufrufe.empty());
}

TEST_F(OnlineDownloadWorld, RedirectsAreFollowed)
{
    // The redirect has a body of its own, "weiter", which must not end up in the target.
    server.antworten["/alt"] = DlAntwort{"302 Found\r\nLocation: /neu", "weiter"};
    server.antworten["/neu"] = DlAntwort{"200 OK", dlMuster(5000)};
    EXPECT_EQ(laden("/alt"), deFertig);
    EXPECT_EQ(readFile(ziel), dlMuster(5000));
}

TEST_F(OnlineDownloadWorld, FailuresKeepTheEarlierFile)
{
    struct Fall {
        const char *pfad;
        DlAntwort antwort;
    };
    const Fall faelle[] = {
        {"/fehlt", DlAntwort{"404 Not Found", "<html>nicht da</html>"}},
        {"/kaputt", DlAntwort{"500 Internal DlServer Error", "x"}},
        // The connection ends before the announced length.
        {"/halb", DlAntwort{"200 OK", dlMuster(6000), 20000}},
    };
    for (const Fall &f : faelle) {
        writeFile(ziel, "alt");
        server.antworten[f.pfad] = f.antwort;
        EXPECT_EQ(laden(f.pfad), deFehler) << f.pfad;
        EXPECT_EQ(readFile(ziel), QByteArray("alt")) << f.pfad;
        // Hidden files are listed as well, so a leftover partial file under another name would
        // show.
        EXPECT_EQ(QDir(path("online")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("datei.bin")});
    }
    // DownloadUrlToFile reports a failure through its result alone; the message comes from
    // FtpDownloadFile, as the next test shows.
    EXPECT_TRUE(dialoge->Aufrufe.empty());
}

TEST_F(OnlineDownloadWorld, UnreachableHostIsReported)
{
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(dlFreierPort());
    // True comes back here as it does after Abbruch, so it is no sign of success; the dialog and
    // the absent file tell the outcome.
    EXPECT_TRUE(FtpDownloadFile(nullptr, url, ziel));
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_EQ(dialoge->Aufrufe[0].Msg, QStringLiteral("Host \"%1\" ist nicht verfügbar.").arg(url));
    EXPECT_FALSE(QFileInfo::exists(ziel));
    // Only the web: no local file is fetched through an address of a list.
    EXPECT_EQ(DownloadUrlToFile(QStringLiteral("file:///etc/hostname"), ziel, nullptr), deFehler);
    EXPECT_FALSE(QFileInfo::exists(ziel));
}

TEST_F(OnlineDownloadWorld, UnwritableTargetGivesWriteError)
{
    server.antworten["/f"] = DlAntwort{"200 OK", dlMuster(100)};
    // The missing folders are not created for the download. The error text carries the target
    // path, not the address.
    const QString nirgends = path("gibt/es/nicht/datei.bin");
    EXPECT_EQ(DownloadUrlToFile(server.url("/f"), nirgends, nullptr), deFehler);
    EXPECT_EQ(HoleFehler(), feSchreibfehler);
    EXPECT_EQ(GlobalFehlerText.get(), nirgends);
}

TEST_F(OnlineDownloadWorld, AbbruchInTheDialogRemovesThePartialFile)
{
    // 12000 of 1000000 announced bytes on a connection that stays open: the transfer can neither
    // finish nor break off, so Abbruch is what ends it.
    server.antworten["/lang"] = DlAntwort{"200 OK", dlMuster(12000), 1000000, true};
    QString datei;
    bool gedrueckt = false;
    // Presses Abbruch once the dialog shows that blocks have come.
    QTimer t;
    // FtpDownloadFile does not return before the end, so the click has to come from a timer that
    // fires while events run. The label shows "-" until the first progress, and gedrueckt keeps a
    // later tick from clicking again.
    QObject::connect(&t, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TDownloadDlg *>(w); d && d->LabelNach->text() != u"-") {
                datei = d->LabelDatei->text();
                if (!gedrueckt)
                    d->BitBtnAbbruch->click();
                gedrueckt = true;
            }
    });
    t.start(0);
    EXPECT_TRUE(FtpDownloadFile(nullptr, server.url("/lang"), ziel));
    EXPECT_TRUE(gedrueckt);
    EXPECT_EQ(datei, ziel);
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    EXPECT_FALSE(QFileInfo::exists(ziel));
    EXPECT_TRUE(QDir(path("online")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(OnlineDownloadWorld, PendingErrorCancelsAfterTheFirstBlock)
{
    server.antworten["/f"] = DlAntwort{"200 OK", dlMuster(20000)};
    // The error is set before the start but is looked at in the progress callback, so one block of
    // 4096 bytes arrives and "4KByte" is reported before the cancel. The partial file is removed.
    SetzeFehler(feLesefehler);
    QStringList texte;
    EXPECT_EQ(laden("/f", &texte), deAbgebrochen);
    EXPECT_EQ(texte, QStringList{QStringLiteral("4KByte")});
    EXPECT_FALSE(QFileInfo::exists(ziel));
}

TEST_F(OnlineDownloadWorld, DialogShowsNameAndProgress)
{
    TDownloadDlg d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Download"));
    EXPECT_EQ(d.LabelDatei->text(), QStringLiteral("-"));
    EXPECT_EQ(d.LabelNach->text(), QStringLiteral("-"));
    // Progress answers whether to cancel: false while no error is pending, true at the end of this
    // test, once Esc has set feAbgebrochen.
    EXPECT_FALSE(d.Progress(QStringLiteral("3KByte")));
    EXPECT_EQ(d.LabelNach->text(), QStringLiteral("3KByte"));
    EXPECT_EQ(d.BitBtnAbbruch->toolTip(),
              QStringLiteral("Fenster schließen, ohne Änderungen zu übernehmen"));
    // Esc cancels as the button does.
    d.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    EXPECT_TRUE(d.Progress(QStringLiteral("4KByte")));
}
