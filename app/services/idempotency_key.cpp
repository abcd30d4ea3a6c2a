/*
 * Keeps one UUID beside the request bytes it was made for, and replaces it when those bytes
 * differ.
 */
#include "services/idempotency_key.h"

#include <QUuid>

QString IdempotencyKey::forRequest(const QByteArray &request)
{
    if (m_key.isEmpty() || request != m_request) {
        m_key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_request = request;
    }
    return m_key;
}

void IdempotencyKey::renew()
{
    m_key.clear();
    m_request.clear();
}
