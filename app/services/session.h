#pragma once

#include <QJsonObject>

class Preferences;

// The signed-in user's record as stored under "user".
namespace Session {

QJsonObject record(Preferences &preferences);
// The record's "id"; 0 when there is no readable record.
int userId(Preferences &preferences);

} // namespace Session
