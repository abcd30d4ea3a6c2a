#pragma once

#include "config/config.h"
#include "kit/app_context.h"

#include <QPointer>

// What every service sends its requests with, handed to it once by the application: the
// client's environment (server addresses, the token store, the error hook), from which a fresh
// client is prepared for each request, and the application context, whose end ends the
// requests (an answer that comes after it is dropped). Small and copied by value.
class ServiceClient
{
public:
    ServiceClient() = default;
    ServiceClient(AppContext *context, ClientEnvironment *environment);

    AppContext *context() const;
    ClientEnvironment *environment() const;
    // The preference store; null once the program has gone away.
    Preferences *preferences() const;

private:
    QPointer<AppContext> m_context;
    QPointer<ClientEnvironment> m_environment;
};
