#pragma once

#include "core/platform.h"
#include "services/api_user.h"

#include <QCoroTask>
#include <QString>

// Replacing the shop logo: a picture picked (camera first, then a file) and sent to the
// server, which answers with the new session record. Used by the side menu and the shop
// profile.
namespace LogoUpload {

// 1 when the logo was replaced, 0 when nothing was picked or the server refused it.
QCoro::Task<int> run(PlatformServices platform, ApiUser user, QString userId);

} // namespace LogoUpload
