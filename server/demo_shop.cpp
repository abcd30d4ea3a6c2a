#include "demo_shop.h"

namespace brisko::server {

bool fillDemoShop(const QString &, const QByteArray &, const QDateTime &, QString *)
{
    return true;
}

} // namespace brisko::server
