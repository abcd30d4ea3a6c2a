#pragma once

#include <QJsonObject>

class Preferences;

// The signed-in user's record as stored under "user".
namespace Session {

QJsonObject record(Preferences &preferences);
// Whether a record is stored at all (a visitor has none).
bool hasRecord(Preferences &preferences);
// The record's "id"; 0 when there is no readable record.
int userId(Preferences &preferences);

} // namespace Session
