#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <chrono>
#include <functional>
#include <utility>

class QTcpSocket;

// One request as the fake server saw it.
struct RecordedRequest
{
    QByteArray method;
    QString path;
    QList<std::pair<QString, QString>> query; // in order, repeats kept
    QHash<QByteArray, QByteArray> headers;    // names in lower case
    QByteArray body;

    QJsonValue json() const;
    QStringList queryValues(const QString &key) const;
    QStringList queryKeys() const;
    // The query as sent, one "key=value" a pair, in order.
    QStringList queryLines() const;
};

// What the fake server does with a request.
struct ScriptedAnswer
{
    enum class Action { Answer, Drop, Silent };
    int status = 200;
    QByteArray body;
    std::chrono::milliseconds delay{0};
    Action action = Action::Answer;
    QByteArray contentType = "application/json";

    static ScriptedAnswer json(int status, const QJsonValue &value);
    static ScriptedAnswer raw(int status, QByteArray body, QByteArray contentType = "text/html");
    static ScriptedAnswer drop();
    static ScriptedAnswer silent();
};

// A scriptable shop server on loopback: it records every request and answers each path with
// the answers queued for it (the last one repeats), or with a handler.
class FakeServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<ScriptedAnswer(const RecordedRequest &)>;

    explicit FakeServer(QObject *parent = nullptr);
    ~FakeServer() override;

    bool listen();
    QString baseUrl() const;
    quint16 port() const { return m_server.serverPort(); }

    // Queues answers for "METHOD /path"; each request takes the next, the last one repeats.
    void on(const QByteArray &method, const QString &path, ScriptedAnswer answer);
    void onJson(const QByteArray &method, const QString &path, int status, const QJsonValue &value);
    void handle(const QByteArray &method, const QString &path, Handler handler);
    // The answer for "METHOD /path" when a test scripted nothing for it (instead of 404); kept
    // by clearScript.
    void fallback(const QByteArray &method, const QString &path, Handler handler);
    void clearScript();

    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    int countTo(const QString &path) const { return int(requestsTo(path).size()); }
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived(const RecordedRequest &request);

private:
    void onConnection();
    void readFrom(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const RecordedRequest &request);
    static QByteArray reason(int status);

    QTcpServer m_server;
    QHash<QString, QList<ScriptedAnswer>> m_answers;
    QHash<QString, Handler> m_handlers;
    QHash<QString, Handler> m_fallbacks;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_sockets;
};
