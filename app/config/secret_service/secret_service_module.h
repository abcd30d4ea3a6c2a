#pragma once

#include <string>

// The desktop's Secret Service (libsecret) as a module of its own, secret_service, which the
// secret store loads the first time it reaches for a secret: libsecret and the GLib, GIO and
// gcrypt libraries under it are then loaded after the first frame, not with the application.
// Plain C++, so that nothing of Qt crosses between the module and the program.
#define BRISKO_SECRET_SERVICE_ENTRY "brisko_secret_service"

namespace brisko::secret_service {

struct Lookup
{
    bool found = false;
    std::string value;
    std::string error; // empty when the service answered
};

// The module's operations on the secrets of `service`, each under its `key`; a write or a removal
// answers the service's error, empty when it succeeded. The entry hands out the one table of them
// (`const Operations *brisko_secret_service()`).
struct Operations
{
    Lookup (*lookup)(const std::string &service, const std::string &key);
    std::string (*store)(const std::string &service, const std::string &key, const std::string &label, const std::string &value);
    std::string (*clear)(const std::string &service, const std::string &key);
};

} // namespace brisko::secret_service
