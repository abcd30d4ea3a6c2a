#pragma once

#include "core/platform.h"

// Push messaging. This desktop build has no push-messaging service to talk to, so every
// operation reports that, and the service reports itself unavailable: the program then carries
// the shop's messages over its own channel to the shop server.
class FirebaseCorePlugin : public PushService
{
public:
    QCoro::Task<QString> initialize() override;
    QCoro::Task<QString> requestPermission() override;
    QCoro::Task<PushToken> token() override;
    QString setBackgroundHandler(BackgroundHandler handler) override;
    QCoro::Task<InitialMessage> initialMessage() override;
    bool isAvailable() const override { return false; }

    static QString unavailable();
};
