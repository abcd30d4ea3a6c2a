/*
 * Makes repeatable print jobs and takes them in over loopback, on a port the system picks. Each
 * accepted connection gathers its bytes in a buffer of its own, which becomes a job when the
 * sender disconnects.
 */
#include "print_listener.h"

#include <QRandomGenerator>
#include <QTcpSocket>

QByteArray binaryJob(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed repeats the same bytes on each run. The reset command comes on top of size:
    // binaryJob(10) is 12 bytes long.
    QRandomGenerator generator(7);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    bytes.prepend("\x1b\x40", 2);
    return bytes;
}

PrintListener::PrintListener(Mode mode, qint64 closeAfter) : m_mode(mode), m_closeAfter(closeAfter)
{
    m_server.listen(QHostAddress::LocalHost);
    if (m_mode == Mode::NeverReads) {
        // The system still completes the connections into the backlog and holds what fits in
        // their buffers; nobody ever takes them.
        m_server.pauseAccepting();
        return;
    }
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            take(socket);
    });
}

void PrintListener::take(QTcpSocket *socket)
{
    auto *job = new QByteArray;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, job] {
        const QByteArray bytes = socket->readAll();
        m_received += bytes.size();
        job->append(bytes);
        // The check follows each read, so reads of 40000 and 30000 bytes close at 70000 with a
        // limit of 65536. abort() runs the disconnected handler at once, which frees job, so
        // nothing may use job after it.
        if (m_mode == Mode::ClosesMidJob && job->size() >= m_closeAfter)
            socket->abort();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, job] {
        if (socket->isReadable())
            job->append(socket->readAll());
        if (!job->isEmpty() && m_mode == Mode::Reads)
            m_jobs.append(*job);
        delete job;
        socket->deleteLater();
    });
}
