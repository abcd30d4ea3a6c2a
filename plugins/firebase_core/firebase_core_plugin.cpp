/*
 * Answers every push operation at once with the one text from unavailable(), without contacting
 * anything. Results with room for a value leave it empty beside that text, and a background
 * handler is dropped, never called.
 */
#include "firebase_core_plugin.h"

QString FirebaseCorePlugin::unavailable()
{
    return QStringLiteral("[core/not-supported] no push-messaging service is available on this platform");
}

QCoro::Task<QString> FirebaseCorePlugin::initialize()
{
    co_return unavailable();
}

QCoro::Task<QString> FirebaseCorePlugin::requestPermission()
{
    co_return unavailable();
}

QCoro::Task<PushToken> FirebaseCorePlugin::token()
{
    co_return PushToken{QString(), unavailable()};
}

QString FirebaseCorePlugin::setBackgroundHandler(BackgroundHandler handler)
{
    Q_UNUSED(handler);
    return unavailable();
}

QCoro::Task<InitialMessage> FirebaseCorePlugin::initialMessage()
{
    co_return InitialMessage{std::nullopt, unavailable()};
}
