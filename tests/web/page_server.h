#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A web server on loopback for the web view's tests: serves the pages it was given, records
// every request with its cookies, and never answers "/hang".
class PageServer : public QObject
{
    Q_OBJECT
public:
    struct Hit
    {
        QString path;
        QByteArray cookie; // the request's Cookie header, empty when none
    };

    PageServer();
    QString url(const QString &path) const;
    void page(const QString &path, const QByteArray &html, const QByteArray &extraHeaders = {});
    QList<Hit> hitsTo(const QString &path) const;

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, std::pair<QByteArray, QByteArray>> m_pages; // path: body, extra headers
    QList<Hit> m_hits;
    QList<QPointer<QTcpSocket>> m_hanging;
};
