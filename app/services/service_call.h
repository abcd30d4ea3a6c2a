#pragma once

#include "config/http_client.h"

#include <QJsonArray>

class Preferences;

// What every service operation does with an answer: 200 is success, anything else gives the
// operation's neutral default, and a transport failure's message goes to the console.
namespace ServiceCall {

bool succeeded(const HttpResponse &response);
// The array of a 200 answer; an empty list for anything else (also a 200 that is not a list).
QJsonArray listOf(const HttpResponse &response);
// The query that names the signed-in shop: "user_id" from the stored session record.
QueryList userQuery(Preferences &preferences);

} // namespace ServiceCall
