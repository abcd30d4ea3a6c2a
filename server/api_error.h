#pragma once

#include <QString>

namespace brisko::server {

// Thrown by request handlers to answer with a client error. The dispatcher rolls back the
// request's transaction, answers {"detail": detail} with the status and writes `log` on the
// console line of the request.
struct ApiError
{
    int status;
    QString detail; // for the shop owner, in Lao: the program shows it as it comes
    QString log;    // the same refusal in English, for whoever reads the server's console
    qint64 retryAfterSeconds = 0; // sent as "Retry-After" when set
};

// The refusal while the server is at one of its limits: try again a second later.
inline ApiError serverBusy()
{
    return {503, QStringLiteral("ເຊີບເວີກຳລັງຫຍຸ້ງ, ກະລຸນາລອງໃໝ່ອີກຄັ້ງໃນບໍ່ຊ້າ"), QStringLiteral("The server is busy; try again in a moment"), 1};
}

} // namespace brisko::server
