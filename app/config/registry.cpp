/*
 * Holds the one shared map, built on first use.
 */
#include "config/registry.h"

std::map<std::type_index, QPointer<QObject>> &Registry::objects()
{
    static std::map<std::type_index, QPointer<QObject>> s_objects;
    return s_objects;
}
