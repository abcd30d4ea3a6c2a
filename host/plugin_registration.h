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

// For the hosts that start from "data" beside the program with POSIX paths (the Linux program and
// the tests' X11 host): the engine for `arguments`, taken over by a view of `width` x `height`
// physical pixels, with `plugins` registered in order. The view controller, or nullptr when a step
// failed (the engine or registerPlugins says which on standard error).
inline BriskoViewController startView(std::span<const char *const> arguments, int width, int height, std::span<const char *const> plugins)
{
    const BriskoEngineProject project{"data/assets", "data/icudtl.dat", "data/app.so", nullptr, int(arguments.size()), arguments.data()};
    BriskoEngine engine = brisko_engine_create(&project);
    if (!engine)
        return nullptr;
    BriskoViewController controller = brisko_view_controller_create(width, height, engine);
    if (!controller)
        return nullptr;
    engine = brisko_view_controller_get_engine(controller);
    if (!engine || !registerPlugins(engine, plugins)) {
        brisko_view_controller_destroy(controller);
        return nullptr;
    }
    return controller;
}
