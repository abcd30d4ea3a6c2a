#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

// A printer job of `size` bytes after the reset command, with every byte value in it as a
// picture's raster has; the same bytes for the same size.
QByteArray binaryJob(int size);

// A network printer on loopback for the tests: it records the jobs that arrive, one per
// connection the sender closed, or misbehaves as told.
class PrintListener : public QObject
{
public:
    enum class Mode {
        Reads,        // reads every byte
        NeverReads,   // lets connections in (the system completes them) and never reads
        ClosesMidJob, // reads `closeAfter` bytes, then drops the connection
    };

    explicit PrintListener(Mode mode = Mode::Reads, qint64 closeAfter = 64 * 1024);

    quint16 port() const { return m_server.serverPort(); }
    // The jobs whose sender closed the connection, empty connections (a printer check) left out.
    const QList<QByteArray> &jobs() const { return m_jobs; }
    // Bytes read so far over all connections.
    qint64 received() const { return m_received; }

private:
    void take(QTcpSocket *socket);

    Mode m_mode;
    qint64 m_closeAfter;
    QTcpServer m_server;
    QList<QByteArray> m_jobs;
    qint64 m_received = 0;
};
