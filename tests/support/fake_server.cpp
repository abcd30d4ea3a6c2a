/*
 * Speaks just enough HTTP/1.1 over a loopback socket to record requests and play back scripted
 * answers. Bytes from each connection gather in that socket's own buffer until a whole request is
 * there; it is then parsed, recorded, announced by signal and answered. Scripts are looked up by a
 * "METHOD /path" key, which leaves the query out, so requests that differ only in their query
 * share one script. listen() has to succeed before baseUrl() names a usable port.
 */
#include "fake_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

// An empty or malformed body gives Undefined, which a test can tell from an empty object or array.
QJsonValue RecordedRequest::json() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Undefined);
}

QStringList RecordedRequest::queryValues(const QString &key) const
{
    QStringList values;
    for (const auto &[k, v] : query)
        if (k == key)
            values << v;
    return values;
}

QStringList RecordedRequest::queryKeys() const
{
    QStringList keys;
    for (const auto &[k, v] : query)
        keys << k;
    return keys;
}

QStringList RecordedRequest::queryLines() const
{
    QStringList lines;
    for (const auto &[key, value] : query)
        lines << key + QLatin1Char('=') + value;
    return lines;
}

// QJsonDocument holds only an object or an array at the top, so any other value is written inside
// an array and the brackets are cut off: 5 becomes "[5]", then "5".
ScriptedAnswer ScriptedAnswer::json(int status, const QJsonValue &value)
{
    ScriptedAnswer answer;
    answer.status = status;
    if (value.isObject())
        answer.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        answer.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        answer.body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    return answer;
}

ScriptedAnswer ScriptedAnswer::raw(int status, QByteArray body, QByteArray contentType)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

ScriptedAnswer ScriptedAnswer::drop()
{
    ScriptedAnswer answer;
    answer.action = Action::Drop;
    return answer;
}

ScriptedAnswer ScriptedAnswer::silent()
{
    ScriptedAnswer answer;
    answer.action = Action::Silent;
    return answer;
}

FakeServer::FakeServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeServer::onConnection);
}

FakeServer::~FakeServer()
{
    // m_server owns the sockets and is destroyed after m_buffers. Aborting them here makes their
    // disconnected handlers run while the buffers still exist.
    for (const auto &socket : std::as_const(m_sockets))
        if (socket)
            socket->abort();
}

bool FakeServer::listen()
{
    // Port 0 lets the system choose a free port, so servers running at the same time do not
    // collide.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString FakeServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

// Answers add up over calls; a second call for the same key does not replace the first.
void FakeServer::on(const QByteArray &method, const QString &path, ScriptedAnswer answer)
{
    m_answers[QString::fromLatin1(method) + QLatin1Char(' ') + path].append(std::move(answer));
}

void FakeServer::onJson(const QByteArray &method, const QString &path, int status, const QJsonValue &value)
{
    on(method, path, ScriptedAnswer::json(status, value));
}

void FakeServer::handle(const QByteArray &method, const QString &path, Handler handler)
{
    m_handlers.insert(QString::fromLatin1(method) + QLatin1Char(' ') + path, std::move(handler));
}

void FakeServer::fallback(const QByteArray &method, const QString &path, Handler handler)
{
    m_fallbacks.insert(QString::fromLatin1(method) + QLatin1Char(' ') + path, std::move(handler));
}

// Requests already recorded stay; clearRequests() drops those.
void FakeServer::clearScript()
{
    m_answers.clear();
    m_handlers.clear();
}

QList<RecordedRequest> FakeServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : m_requests)
        if (request.path == path)
            found << request;
    return found;
}

void FakeServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_sockets << socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// One read may bring part of a request or several at once, so the loop takes whole requests off
// the front of the buffer and leaves the rest for the next readyRead.
void FakeServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        const QUrl url(QString::fromUtf8(start.value(1)));
        request.path = url.path();
        for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
            request.query.append({key, value});
        // Without a Content-Length header the body counts as empty.
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            // Header names ignore case in HTTP, so lower case gives tests one spelling to look up.
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.insert(name, value);
            if (name == "content-length")
                length = value.toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n": with headerEnd 100 and length 20, the request is
        // whole at 124 bytes. Until then nothing is removed, and the headers are parsed afresh
        // when more arrives.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Recording comes before answering, so requests that are dropped or left silent count too.
        // A slot connected directly to the signal can still script the answer to this very
        // request.
        m_requests.append(request);
        Q_EMIT requestReceived(request);
        respond(socket, request);
    }
}

// A handler wins over queued answers, those win over a fallback, and a key with none of them gets
// a 404.
void FakeServer::respond(QTcpSocket *socket, const RecordedRequest &request)
{
    const QString key = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    ScriptedAnswer answer;
    if (auto handler = m_handlers.constFind(key); handler != m_handlers.constEnd()) {
        answer = (*handler)(request);
    } else if (auto queued = m_answers.find(key); queued != m_answers.end() && !queued->isEmpty()) {
        // The last answer stays in the queue: with 500 and then 200 queued, the first request gets
        // 500 and every later one 200.
        answer = queued->size() > 1 ? queued->takeFirst() : queued->first();
    } else if (auto fallback = m_fallbacks.constFind(key); fallback != m_fallbacks.constEnd()) {
        answer = (*fallback)(request);
    } else {
        answer = ScriptedAnswer::json(404, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not Found")}});
    }

    // The connection stays open with nothing written, so the client is left waiting; a delay has
    // no effect here.
    if (answer.action == ScriptedAnswer::Action::Silent)
        return;
    // The client may hang up during the delay, which deletes the socket; the guard then turns null
    // and the answer is skipped.
    QPointer<QTcpSocket> guard(socket);
    auto send = [guard, answer] {
        if (!guard)
            return;
        if (answer.action == ScriptedAnswer::Action::Drop) {
            guard->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
        out += "Content-Type: " + answer.contentType + "\r\n";
        // The connection is kept open after an answer, so this length is what tells the client
        // where the body ends.
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        out += "Connection: keep-alive\r\n\r\n";
        out += answer.body;
        guard->write(out);
    };
    // The delay applies to a drop as well. With this object as the timer's context, nothing is
    // sent once the server is destroyed.
    if (answer.delay.count() > 0)
        QTimer::singleShot(answer.delay, this, send);
    else
        send();
}

QByteArray FakeServer::reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
