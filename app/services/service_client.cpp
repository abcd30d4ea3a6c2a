/*
 * Holds weak pointers to the application context and the client environment, so a copied client
 * reads null once either object is destroyed.
 */
#include "services/service_client.h"


ServiceClient::ServiceClient(AppContext *context, ClientEnvironment *environment) : m_context(context), m_environment(environment) { }

AppContext *ServiceClient::context() const
{
    return m_context.data();
}

ClientEnvironment *ServiceClient::environment() const
{
    return m_environment.data();
}

Preferences *ServiceClient::preferences() const
{
    return m_context ? m_context->preferences : nullptr;
}
