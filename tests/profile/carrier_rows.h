#pragma once

#include "profile/list_profile.h"

#include <QStringList>

// The carriers whose row on the profile shows "connected".
inline QStringList connectedCarriers(const ListProfile *profile)
{
    QStringList names;
    for (const QVariant &row : profile->carriers())
        if (row.toMap().value(QStringLiteral("connected")).toBool())
            names << row.toMap().value(QStringLiteral("name")).toString();
    return names;
}
