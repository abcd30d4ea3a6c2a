/*
 * Turns Qt's asynchronous network call into a blocking one, so that a benchmark can send JSON
 * requests in sequence and look at each answer.
 */
#pragma once

// One request of a load benchmark's client, waited for in a local event loop: the status and body.
#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <utility>

namespace BenchRequest {

inline std::pair<int, QByteArray> send(QNetworkAccessManager &network, const QByteArray &verb, const QUrl &url, const QByteArray &body,
                                       const QString &token, const QByteArray &idempotencyKey = {})
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    if (!idempotencyKey.isEmpty())
        request.setRawHeader("Idempotency-Key", idempotencyKey);
    // A reply stalled for 30 seconds is aborted, which also emits finished(), so the loop below
    // ends.
    request.setTransferTimeout(30000);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Without an HTTP response the attribute is not set and the status comes out as 0, which tells
    // a failed connection from an error status.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return {status, answer};
}

} // namespace BenchRequest
