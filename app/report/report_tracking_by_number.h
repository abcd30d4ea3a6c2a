#pragma once

#include "records/route_args.h"
#include "kit/screen.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonObject>
#include <QVariantList>

// The money of one order, in a bottom sheet: its sale code and date as the caller gives them,
// and the sales, cost and profit amounts the server computes.
class ReportTrackingByNumber : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportTrackingByNumberState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    using Args = RouteArgs::ReportTrackingByNumber;

    ReportTrackingByNumber(AppContext &context, const Args &args);

    void initState() override;

    bool loading() const { return m_loading; }
    // The answer was empty (the request failed, or the server has nothing): the amounts are
    // not known, and the sheet says so instead of showing them.
    bool failed() const { return !m_loading && m_totals.isEmpty(); }
    // {"label", "value", "color"}: the code and the date, then the three amounts when known.
    QVariantList rows() const;

    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    Args m_args;
    bool m_loading = true;
    QJsonObject m_totals;
};
