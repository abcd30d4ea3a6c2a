#pragma once

#include <QByteArray>
#include <QString>

// The "Idempotency-Key" of one create (a sale, an order, a parcel): made when the user starts
// it, kept while the request stays the same, so that sending it again after a lost answer
// cannot record it twice; a changed request gets a new key, and so does the next create after
// a success.
class IdempotencyKey
{
public:
    // The key for a request that reads `request` (its body or query): the current key while the
    // request is unchanged, a new one when it changed.
    QString forRequest(const QByteArray &request);
    // The create succeeded: the next one is another create.
    void renew();

private:
    QString m_key;
    QByteArray m_request;
};
