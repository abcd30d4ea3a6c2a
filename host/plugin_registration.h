#pragma once

#include "engine_api.h"

#include <cstdio>
#include <span>

// Registers the native plug-ins `names` with `engine`, in order. False at the first one the
// engine does not know or refuses, after one line on standard error naming it.
inline bool registerPlugins(BriskoEngine engine, std::span<const char *const> names)
{
    for (const char *name : names) {
        BriskoPluginRegistrar registrar = brisko_engine_get_registrar(engine, name);
        if (!registrar || !brisko_registrar_register_plugin(registrar)) {
            std::fprintf(stderr, "The native plug-in %s could not be registered.\n", name);
            return false;
        }
    }
    return true;
}
