/*
 * Wraps libsecret's blocking password calls in a table of plain function pointers, which the
 * exported C function hands to the program. Each operation finds its item by the pair of service
 * and key and turns a GError into a string, so no GLib type or allocation reaches the caller.
 */
#include "secret_service_module.h"

#include <libsecret/secret.h>

namespace {

namespace ss = brisko::secret_service;

const SecretSchema *schema()
{
    // The schema name takes part in matching, so items stored under another name would no longer
    // be found.
    static const SecretSchema s_schema = {
        "app.brisko.Secret",
        SECRET_SCHEMA_NONE,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s_schema;
}

// The error's message, and the error freed; empty without one.
std::string taken(GError *error)
{
    if (!error)
        return {};
    std::string message = error->message ? error->message : "unknown error";
    g_error_free(error);
    return message;
}

ss::Lookup lookup(const std::string &service, const std::string &key)
{
    GError *error = nullptr;
    // With nothing stored the result is null and no error is set, so `found` stays false and
    // `error` empty; the last nullptr ends the attribute list.
    gchar *value = secret_password_lookup_sync(schema(), nullptr, &error, "service", service.c_str(), "key", key.c_str(), nullptr);
    ss::Lookup answer;
    if (value) {
        answer.found = true;
        answer.value = value;
        secret_password_free(value);
    }
    answer.error = taken(error);
    return answer;
}

std::string store(const std::string &service, const std::string &key, const std::string &label, const std::string &value)
{
    GError *error = nullptr;
    // An item with the same service and key is replaced, not duplicated.
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                               "service", service.c_str(), "key", key.c_str(), nullptr);
    return taken(error);
}

std::string clear(const std::string &service, const std::string &key)
{
    GError *error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", service.c_str(), "key", key.c_str(), nullptr);
    return taken(error);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const ss::Operations *brisko_secret_service()
{
    static const ss::Operations s_operations{&lookup, &store, &clear};
    return &s_operations;
}
