#pragma once

#include <QString>

namespace brisko::server {

// Thrown by request handlers to answer with a client error. The dispatcher rolls back the
// request's transaction and answers {"detail": detail} with the status.
struct ApiError
{
    int status;
    QString detail;
    qint64 retryAfterSeconds = 0; // sent as "Retry-After" when set
};

} // namespace brisko::server
