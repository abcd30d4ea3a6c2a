/*
 * Reads the signed-in user from stored JSON text, parsing it afresh on each call; text that does
 * not parse gives an empty object.
 */
#include "services/session.h"

#include "config/preferences.h"
#include "config/preference_keys.h"

#include <QJsonDocument>

QJsonObject Session::record(Preferences &preferences)
{
    const auto stored = preferences.getString(PrefKeys::user);
    if (!stored)
        return {};
    return QJsonDocument::fromJson(stored->toUtf8()).object();
}

int Session::userId(Preferences &preferences)
{
    const QJsonValue id = record(preferences).value(QStringLiteral("id"));
    // Both 12 and "12" give 12; "abc" gives 0.
    if (id.isDouble())
        return id.toInt();
    if (id.isString())
        return id.toString().toInt();
    return 0;
}

bool Session::hasRecord(Preferences &preferences)
{
    return preferences.getString(PrefKeys::user).has_value();
}
