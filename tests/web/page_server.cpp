/*
 * Answers HTTP requests from a table of pages that page() fills. An accepted connection feeds
 * serve() as its bytes arrive; serve() keeps the partial request on the socket until the headers
 * end, logs it, then answers and closes. It all runs on the owner's event loop, so a test has to
 * keep that loop turning while a page loads.
 */
#include "page_server.h"

#include <QHostAddress>

PageServer::PageServer()
{
    // No port is named, so the system picks a free one; url() reads it back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QString PageServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void PageServer::page(const QString &path, const QByteArray &html, const QByteArray &extraHeaders)
{
    m_pages.insert(path, {html, extraHeaders});
}

QList<PageServer::Hit> PageServer::hitsTo(const QString &path) const
{
    QList<Hit> hits;
    for (const Hit &hit : m_hits)
        if (hit.path == path)
            hits << hit;
    return hits;
}

void PageServer::serve(QTcpSocket *socket)
{
    // A request may arrive in several pieces, so the earlier ones are kept in a socket property
    // and joined here.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0 || socket->property("served").toBool())
        return;
    socket->setProperty("served", true);
    const QList<QByteArray> lines = request.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // The query is cut off, so "/echo?again" is served and recorded as "/echo".
    const QString path = QString::fromUtf8(first.value(1).split('?').value(0));
    Hit hit{path, {}};
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("cookie:"))
            hit.cookie = line.mid(7).trimmed();
    }
    // Recorded before the answer is written, so a test that saw the page load finds its hit.
    m_hits << hit;
    if (path == QLatin1String("/hang")) {
        m_hanging << socket; // answered never; closed with the server
        return;
    }
    QByteArray response;
    if (m_pages.contains(path)) {
        const auto &[body, headers] = m_pages.value(path);
        response = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n" + headers
                   + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    } else {
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    socket->write(response);
    socket->disconnectFromHost();
}
