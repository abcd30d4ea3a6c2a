/*
 * Turns the server's counts into display text and packs labelled figures for the view.
 */
#include "report/report_text.h"

#include "config/config.h"
#include "kit/amount_format.h"

#include <QLocale>
#include <cmath>

namespace {

const QString nothing = QStringLiteral("-");

} // namespace

QString ReportText::count(const QJsonValue &value)
{
    const std::optional<double> read = AmountFormat::fromJson(value);
    // Text that is not a number is shown as received; only empty or other unreadable values become
    // "-".
    if (!read)
        return value.isString() && !value.toString().isEmpty() ? value.toString() : nothing;
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Below this bound a rounded double fits qint64 exactly: 1234.5 gives "1,235".
    if (std::fabs(*read) < 9e15)
        return locale.toString(qint64(std::llround(*read)));
    return locale.toString(*read, 'f', 0);
}

QVariantMap ReportText::row(const QString &label, const QString &value, const QString &colour)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("color"), colour}};
}
