#include "kit/date_text.h"

QDateTime DateText::read(const QJsonValue &value)
{
    if (!value.isString())
        return {};
    QString iso = value.toString().trimmed();
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!time.isValid())
        return {};
    // A time written with a zone is shown and sent in this machine's local time.
    return time.toLocalTime();
}

QString DateText::iso(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}
