/*
 * Admits TCP connections up to a total and a per-address limit, and frames the bytes of each
 * admitted one before the HTTP parser gets them. On readyRead the bytes are peeked, not taken, so
 * the parser still finds them; two running counts, of bytes framed and bytes consumed, keep the
 * guard's place in the stream. A refused connection enters a last phase in which input is dropped
 * until it closes. The order of slots matters: the guard's first look is connected before the
 * parser, its second after it.
 */
#include "connection_guard.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 422: return "Unprocessable Content";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool leadingBlank(char c)
{
    // Line ends and blanks left over from a previous request are skipped, as the parser does.
    return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\v';
}

} // namespace

// The size of the body decides Content-Length: a length passed in `headers` is skipped whatever
// its case, so the answer carries exactly one and the client can tell where it ends.
QByteArray httpAnswer(int status, const QList<std::pair<QByteArray, QByteArray>> &headers, const QByteArray &body)
{
    QByteArray bytes;
    bytes.reserve(128 + body.size());
    bytes += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto &[name, value] : headers) {
        if (name.compare("content-length", Qt::CaseInsensitive) != 0)
            bytes += name + ": " + value + "\r\n";
    }
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    bytes += body;
    return bytes;
}

QString tooLargeText(qint64 maxBodyBytes)
{
    return u"ຂໍ້ມູນທີ່ສົ່ງມາໃຫຍ່ເກີນ %1 MB"_s.arg(maxBodyBytes / (1024 * 1024));
}

QByteArray closingAnswer(int status, const QString &detail)
{
    return httpAnswer(status, {{"Content-Type", "application/json"}, {"Connection", "close"}},
                      QJsonDocument(QJsonObject{{u"detail"_s, detail}}).toJson(QJsonDocument::Compact));
}

// The guard is a child of the socket, so it goes when the socket goes, and of() finds it there.
// Only the idle timer starts here; the head timer waits for the first byte of a request. Bytes
// written also restart the idle timer, so a long answer still going out does not count as
// idleness.
ConnectionGuard::ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits, std::function<void()> released)
    : QObject(socket)
    , m_socket(socket)
    , m_limits(limits)
    , m_released(std::move(released))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(std::chrono::seconds(m_limits.idleSeconds));
    m_headTimer.setSingleShot(true);
    m_headTimer.setInterval(std::chrono::seconds(m_limits.headSeconds));
    connect(&m_idle, &QTimer::timeout, this, &ConnectionGuard::timedOut);
    connect(&m_headTimer, &QTimer::timeout, this, &ConnectionGuard::timedOut);
    connect(socket, &QTcpSocket::bytesWritten, this, &ConnectionGuard::touch);
    m_idle.start();
}

// `released` runs on destruction, not on disconnect: a closed connection keeps its place in the
// counts until its socket object is deleted.
ConnectionGuard::~ConnectionGuard()
{
    if (m_released)
        m_released();
}

ConnectionGuard *ConnectionGuard::of(QTcpSocket *socket)
{
    return socket ? socket->findChild<ConnectionGuard *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ConnectionGuard::beforeParserReads()
{
    if (!m_socket->isOpen())
        return;
    m_availableBefore = m_socket->bytesAvailable();
    if (m_phase == Phase::Upgraded || m_phase == Phase::Refused)
        return;
    touch();
    // The socket holds stream bytes [m_consumed, m_consumed + available); the guard has framed
    // up to m_parsed already (bytes the parser left for a later request are seen again here).
    const qint64 seen = m_parsed - m_consumed;
    // Example: with 300 bytes framed and 200 consumed, the first 100 bytes in the socket are
    // already framed; if 150 are available, only the last 50 are fed. Feeding the others again
    // would count them twice in the head or the body.
    if (m_availableBefore > seen) {
        const QByteArray bytes = m_socket->peek(m_availableBefore);
        feed(bytes.constData() + seen, bytes.size() - seen);
    }
}

void ConnectionGuard::afterParserReads()
{
    if (m_availableBefore < 0 || !m_socket->isOpen())
        return;
    m_consumed += m_availableBefore - m_socket->bytesAvailable();
    m_availableBefore = -1;
}

// The new bytes may end anywhere in a request or hold several. Example: a 100-byte head declaring
// 50 bytes arrives with 20 bytes of body: the head completes at 100, the body takes min(50, 20) =
// 20, and m_bodyLeft stays at 30 for the next call. After a finished head, `data`, `size` and `at`
// are rebased so that m_parsed does not count those bytes again.
void ConnectionGuard::feed(const char *data, qint64 size)
{
    qint64 at = 0;
    while (at < size && (m_phase == Phase::Head || m_phase == Phase::Body)) {
        if (m_phase == Phase::Body) {
            const qint64 take = std::min(m_bodyLeft, size - at);
            at += take;
            m_bodyLeft -= take;
            if (m_bodyLeft == 0)
                m_phase = Phase::Head;
            continue;
        }
        const char c = data[at++];
        if (m_head.isEmpty() && leadingBlank(c))
            continue;
        // Later bytes do not restart this timer, so a head that trickles in byte by byte still
        // runs into the limit.
        if (m_head.isEmpty())
            m_headTimer.start();
        m_head.append(c);
        if (m_head.size() > m_limits.maxHeadBytes) {
            m_parsed += at;
            refuse(431, u"ຄຳຂໍນີ້ຍາວເກີນໄປ"_s, u"The request line and headers are larger than %1 bytes"_s.arg(m_limits.maxHeadBytes));
            return;
        }
        if (c == '\n' && (m_head.endsWith("\n\r\n") || m_head.endsWith("\n\n"))) {
            m_parsed += at;
            headComplete();
            data += at;
            size -= at;
            at = 0;
        }
    }
    m_parsed += at;
}

// Decides what follows the head: a refusal, an upgrade, a body or the next head. The size checks
// come before the 100-continue answer, so a waiting client is not invited to send a body that is
// then refused. Repeated Transfer-Encoding or Connection lines are joined, so a token in any of
// them is found.
void ConnectionGuard::headComplete()
{
    m_headTimer.stop();
    const QByteArray head = std::exchange(m_head, QByteArray());
    const QList<QByteArray> lines = head.split('\n');
    QByteArray length, transfer, connection, upgrade, expect;
    bool lengthSeen = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // The parser reads the first "Content-Length" and ignores any later one; so does the guard.
        if (name == "content-length" && !lengthSeen) {
            length = value;
            lengthSeen = true;
        } else if (name == "transfer-encoding") {
            transfer += value.toLower();
        } else if (name == "connection") {
            connection += value.toLower();
        } else if (name == "upgrade") {
            upgrade = value.toLower();
        } else if (name == "expect") {
            expect = value.toLower();
        }
    }
    if (transfer.contains("chunked")) {
        refuse(411, u"ຄຳຂໍນີ້ບໍ່ບອກຂະໜາດຂໍ້ມູນ"_s, u"A request body must declare its length (\"Content-Length\")"_s);
        return;
    }
    bool lengthOk = false;
    // Parsed unsigned, then held signed: 9223372036854775808 converts without error but turns
    // negative, and the test below answers it with 400, as it does an empty value. Without the
    // header the body counts as empty.
    const qint64 declared = lengthSeen ? qint64(length.toULongLong(&lengthOk)) : 0;
    if (lengthSeen && (!lengthOk || declared < 0)) {
        refuse(400, u"ຂະໜາດຂໍ້ມູນຂອງຄຳຂໍນີ້ບໍ່ຖືກຕ້ອງ"_s, u"\"Content-Length\" must be a whole number"_s);
        return;
    }
    if (declared > m_limits.maxBodyBytes) {
        refuse(413, tooLargeText(m_limits.maxBodyBytes), u"The request body is larger than %1 bytes"_s.arg(m_limits.maxBodyBytes));
        return;
    }
    if (connection.contains("upgrade") && upgrade == "websocket") {
        // The WebSocket server takes the connection over, with its own handshake time limit.
        m_phase = Phase::Upgraded;
        m_idle.stop();
        return;
    }
    if (declared > 0 && expect == "100-continue")
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_bodyLeft = declared;
    m_phase = declared > 0 ? Phase::Body : Phase::Head;
}

// Once the phase is Refused, feed stops, touch leaves the idle timer alone and answer drops what
// the server still delivers. The idle timer becomes the deadline for closing: with the default 30
// seconds, min(5, 30) gives 5, after which timedOut aborts.
void ConnectionGuard::refuse(int status, const QString &detail, const QString &log)
{
    QTextStream(stdout) << "connection refused " << status << ": " << log << Qt::endl;
    m_phase = Phase::Refused;
    m_headTimer.stop();
    m_waiting.clear();
    // The parser reads no more of this connection. What the client still sends is read and
    // dropped, so that it gets to read the answer (closing with unread bytes would reset the
    // connection under it), until it closes or a short while has passed.
    QObject::disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    connect(m_socket, &QTcpSocket::readyRead, this, &ConnectionGuard::drain);
    m_socket->write(closingAnswer(status, detail));
    m_idle.start(std::chrono::seconds(std::min(5, m_limits.idleSeconds)));
    QMetaObject::invokeMethod(this, &ConnectionGuard::drain, Qt::QueuedConnection);
}

void ConnectionGuard::drain()
{
    // Bytes skipped inside a read transaction would stay in the socket's buffer, so one left open
    // by a reader is ended first.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->skip(m_socket->bytesAvailable());
}

void ConnectionGuard::timedOut()
{
    if (m_phase == Phase::Refused) {
        m_socket->abort();
        return;
    }
    // A ticket handed out but not yet written means the wait is on the server's side, so the
    // connection gets another idle period.
    if (m_nextToWrite < m_nextTicket) {
        // The server is still working on an answer for this connection.
        m_idle.start();
        return;
    }
    if (!m_head.isEmpty() || m_bodyLeft > 0)
        refuse(408, u"ຄຳຂໍມາຊ້າເກີນໄປ, ກະລຸນາລອງໃໝ່ອີກຄັ້ງ"_s, u"The request did not arrive in time"_s);
    else
        m_socket->disconnectFromHost();
}

void ConnectionGuard::touch()
{
    if (m_phase != Phase::Upgraded && m_phase != Phase::Refused)
        m_idle.start();
}

// Example: ticket 1 is answered before ticket 0. It stays in m_waiting, because the first key 1 is
// not m_nextToWrite 0; when ticket 0 is answered, both go out in order. A ticket that is taken
// must therefore be answered, or it holds back the later ones.
void ConnectionGuard::answer(quint64 ticket, const QByteArray &bytes)
{
    if (m_phase == Phase::Refused)
        return;
    m_waiting.insert(ticket, bytes);
    while (!m_waiting.isEmpty() && m_waiting.firstKey() == m_nextToWrite) {
        m_socket->write(m_waiting.take(m_nextToWrite));
        ++m_nextToWrite;
    }
    touch();
}

GuardedTcpServer::GuardedTcpServer(const ConnectionLimits &limits, QObject *parent)
    : QTcpServer(parent)
    , m_limits(limits)
{
}

// The guard's slot is connected before addPendingConnection hands the socket on, because Qt calls
// slots in the order of their connection. A connection over a limit is answered and closed without
// being counted, and value() looks up its address without creating an entry.
void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QHostAddress peer = socket->peerAddress();
    if (m_counts->total >= m_limits.maxConnections || m_counts->perAddress.value(peer) >= m_limits.maxPerAddress) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTextStream(stdout) << "connection refused 503: Too many open connections" << Qt::endl;
        socket->write(closingAnswer(503, u"ເຊີບເວີມີການເຊື່ອມຕໍ່ຫຼາຍເກີນໄປ, ກະລຸນາລອງໃໝ່ອີກຄັ້ງໃນບໍ່ຊ້າ"_s));
        socket->disconnectFromHost();
        QTimer::singleShot(std::chrono::seconds(2), socket, [socket] { socket->abort(); });
        return;
    }
    ++m_counts->total;
    ++m_counts->perAddress[peer];
    // The callback holds its own share of the counts: sockets are children of this server and can
    // be deleted after its members are gone, when their guards still count down. An address that
    // reaches 0 is removed, so the hash does not grow with past visitors.
    auto *guard = new ConnectionGuard(socket, m_limits, [counts = m_counts, peer] {
        --counts->total;
        if (--counts->perAddress[peer] <= 0)
            counts->perAddress.remove(peer);
    });
    connect(socket, &QTcpSocket::readyRead, guard, &ConnectionGuard::beforeParserReads);
    m_fresh.append(socket);
    addPendingConnection(socket);
}

// Taking the list empties it, so a socket gets its second look connected once; one that has died
// in the meantime yields no guard and is passed over.
void GuardedTcpServer::hookAfterParser()
{
    for (const QPointer<QTcpSocket> &socket : std::exchange(m_fresh, {})) {
        if (ConnectionGuard *guard = ConnectionGuard::of(socket))
            connect(socket, &QTcpSocket::readyRead, guard, &ConnectionGuard::afterParserReads);
    }
}

} // namespace brisko::server
