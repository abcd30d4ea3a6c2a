#pragma once

#include <QObject>
#include <QPointer>
#include <map>
#include <typeindex>

// The process-wide holder of the one shared Config, which the program's entry creates and every
// screen reads. Everything else reaches the screens and services through the application context.
// Keyed by type; it does not own what it holds.
class Registry
{
public:
    template<typename T>
    static void put(T *object)
    {
        objects()[std::type_index(typeid(T))] = object;
    }

    template<typename T>
    static T *get()
    {
        auto it = objects().find(std::type_index(typeid(T)));
        return it == objects().end() ? nullptr : static_cast<T *>(it->second.data());
    }

    template<typename T>
    static void remove()
    {
        objects().erase(std::type_index(typeid(T)));
    }

    static void clear() { objects().clear(); }

private:
    static std::map<std::type_index, QPointer<QObject>> &objects();
};
