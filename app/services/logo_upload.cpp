/*
 * Chains picking and sending: an empty pick ends with 0 before any request is made.
 */
#include "services/logo_upload.h"

#include "kit/picture_picking.h"

QCoro::Task<int> LogoUpload::run(PlatformServices platform, ApiUser user, QString userId)
{
    const QString logo = co_await PicturePicking::pickLogo(platform);
    if (logo.isEmpty())
        co_return 0;
    co_return co_await user.editLogo(userId, logo);
}
