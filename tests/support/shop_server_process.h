#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// One request to a shop server from outside the program, as another computer would send it: the
// answer's JSON object (empty when it is not one).
QJsonObject callShopServer(const QString &baseUrl, const QByteArray &verb, const QString &path, const QJsonObject &body,
                           const QString &token = {});

// The real brisko-server program on a free loopback port with the demo shop, in a temporary
// folder of its own, stopped with the test.
class ShopServerProcess
{
public:
    ~ShopServerProcess();

    // Starts `binary` with `arguments` added; false when it did not come up.
    bool start(const QString &binary, const QStringList &arguments = {});
    // Stops the server (SIGTERM, as a shop's server is shut down), and starts it again on the
    // same port with the same database.
    void stop();
    bool restart();
    QString baseUrl() const { return m_baseUrl; }
    // Everything the server printed so far (one line per request: path and status).
    QByteArray output();
    // How often `text` stands in the server's output.
    int count(const QString &text);
    qint64 processId() const { return m_process.processId(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_output;
    QString m_baseUrl;
    QString m_binary;
    QStringList m_arguments;
};

// A loopback proxy in front of a server that passes everything through, except that the
// answer to the next request whose request line starts with `target` is swallowed: the request
// reaches the server and is carried out, and the client either loses its connection (Drop) or
// hears nothing until its own time limit ends the wait (Silence). Qt's network layer answers a
// dropped connection by sending the request once more on a new one by itself, so only Silence
// is sure to leave the outcome unknown to the program.
class LosingProxy
{
public:
    enum class Mode { Drop, Silence };

    explicit LosingProxy(QString upstreamBaseUrl);
    ~LosingProxy();

    QString baseUrl() const;
    void loseNextAnswerTo(const QByteArray &target, Mode mode);
    // Whether the planned loss has happened (the server answered and the answer was lost).
    bool lost() const;

private:
    struct Private;
    Private *d;
};
