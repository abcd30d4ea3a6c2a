/*
 * Runs the real shop server as a child process and places a TCP relay in front of it that can lose
 * an answer. Server output gathers in one buffer, which start() searches for the listening address
 * and count() searches for request lines. The relay pairs each client socket with an upstream
 * socket and keeps its arming state in Private, shared by the socket callbacks, so it works only
 * while the event loop runs.
 */
#include "shop_server_process.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

QJsonObject callShopServer(const QString &baseUrl, const QByteArray &verb, const QString &path, const QJsonObject &body, const QString &token)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl + path.mid(1)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply *reply = network.sendCustomRequest(request, verb, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Blocks the caller but keeps events running, so a proxy in the same thread can still relay
    // this request.
    loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    delete reply;
    return answer;
}

ShopServerProcess::~ShopServerProcess()
{
    // The wait lets the server exit before the members are destroyed, as its database lies in
    // m_dir.
    m_process.terminate();
    m_process.waitForFinished(5000);
}

bool ShopServerProcess::start(const QString &binary, const QStringList &arguments)
{
    m_binary = binary;
    m_arguments = arguments;
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system choose on the first start; later starts reuse the port in m_baseUrl,
    // so clients keep a valid address.
    const QString port = m_baseUrl.isEmpty() ? QStringLiteral("0") : QString::number(QUrl(m_baseUrl).port());
    m_process.start(binary, QStringList{QStringLiteral("--port"), port, QStringLiteral("--demo"), QStringLiteral("--database"),
                                        m_dir.filePath(QStringLiteral("shop.sqlite"))}
                                + arguments);
    const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+/)"));
    // The line may arrive in pieces, so the whole buffer is matched after each read. The 30
    // seconds apply to each wait, not to the whole start; a wait that fails, as when the process
    // exits, ends the loop.
    while (m_process.waitForReadyRead(30000)) {
        m_output += m_process.readAll();
        const auto match = listening.match(QString::fromUtf8(m_output));
        if (match.hasMatch()) {
            m_baseUrl = match.captured(1);
            return true;
        }
    }
    return false;
}

void ShopServerProcess::stop()
{
    output();
    m_process.terminate();
    m_process.waitForFinished(10000);
    m_output += m_process.readAll();
}

bool ShopServerProcess::restart()
{
    stop();
    const QByteArray before = m_output;
    // start() must not find the previous run's listening line and return before the new process is
    // ready. The old output is put back in front afterwards, so count() covers both runs.
    m_output.clear();
    const bool started = start(m_binary, m_arguments);
    m_output = before + m_output;
    return started;
}

QByteArray ShopServerProcess::output()
{
    m_output += m_process.readAll();
    return m_output;
}

int ShopServerProcess::count(const QString &text)
{
    return int(QString::fromUtf8(output()).count(text));
}

struct LosingProxy::Private
{
    QUrl upstream;
    QTcpServer server;
    QByteArray target;
    Mode mode = Mode::Drop;
    bool armed = false;
    bool lost = false;
};

LosingProxy::LosingProxy(QString upstreamBaseUrl) : d(new Private)
{
    d->upstream = QUrl(upstreamBaseUrl);
    d->server.listen(QHostAddress::LocalHost, 0);
    Private *p = d;
    QObject::connect(&d->server, &QTcpServer::newConnection, &d->server, [p] {
        while (QTcpSocket *client = p->server.nextPendingConnection()) {
            // As a child of `client`, the upstream socket is deleted along with it.
            auto *upstream = new QTcpSocket(client);
            upstream->connectToHost(p->upstream.host(), quint16(p->upstream.port()));
            // Set when this connection carries the request whose answer is to be lost.
            auto losing = std::make_shared<bool>(false);
            QObject::connect(client, &QTcpSocket::readyRead, client, [p, client, upstream, losing] {
                const QByteArray bytes = client->readAll();
                if (p->armed && bytes.startsWith(p->target)) {
                    // Disarmed at the first match, so a repeat of the request on a new connection
                    // passes through. `losing` stays set for this connection, and later answer
                    // bytes on it are swallowed too.
                    p->armed = false;
                    *losing = true;
                }
                // Bytes written before the upstream connection is made wait in the socket's
                // buffer.
                upstream->write(bytes);
            });
            QObject::connect(upstream, &QTcpSocket::readyRead, client, [p, client, upstream, losing] {
                const QByteArray bytes = upstream->readAll();
                if (!*losing) {
                    client->write(bytes);
                    return;
                }
                // The server has carried the request out and answered; the client never hears it.
                if (p->lost)
                    return;
                p->lost = true;
                // In Silence mode the client's connection stays open, with nothing written to it.
                if (p->mode == Mode::Drop)
                    client->abort();
            });
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            // disconnectFromHost() sends what is still buffered before closing, so the end of a
            // passed-on answer is not cut off.
            QObject::connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        }
    });
}

LosingProxy::~LosingProxy()
{
    delete d;
}

QString LosingProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(d->server.serverPort());
}

void LosingProxy::loseNextAnswerTo(const QByteArray &target, Mode mode)
{
    d->target = target;
    d->mode = mode;
    d->armed = true;
}

bool LosingProxy::lost() const
{
    return d->lost;
}
