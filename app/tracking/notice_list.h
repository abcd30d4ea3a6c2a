#pragma once

#include "records/route_args.h"
#include "kit/screen.h"
#include "tracking/tracking_model.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonArray>
#include <QStringList>

// What the arrival check, the pick-up check and the long-pending notices share: the shipments
// the server raised a notice about for some statuses, read when the screen opens; a tap on the
// order code or the tracking number copies it; the forward arrow opens the carrier's tracking
// page; the back arrow leads home.
class NoticeList : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NoticeListState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(TrackingModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int highlightedRow READ highlightedRow NOTIFY changed)
public:
    using Args = RouteArgs::NoticeList;

    NoticeList(AppContext &context, Args args, QObject *parent = nullptr);

    void initState() override;

    TrackingModel *rows() { return &m_rows; }
    bool loading() const { return m_loading; }
    int highlightedRow() const { return m_highlightedRow; }
    const QStringList &listedStatuses() const { return m_statuses; }

    // Reads the list with the loading indicator shown meanwhile.
    QCoro::Task<> loadList();
    // Reads the list again; the rows become the answer, an empty answer or a failure empties
    // them. When several readings overlap, the last one started wins.
    QCoro::Task<> getList();

    Q_INVOKABLE void copyOrderCode(int row);
    Q_INVOKABLE void copyTrackingNumber(int row);
    // Marks the row and opens its carrier's tracking page in the web view, without waiting;
    // nothing for a carrier the program does not know.
    Q_INVOKABLE void openWebView(int row);
    // Home, in place of every screen.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void changed();

protected:
    // The screen's list request.
    virtual QCoro::Task<QJsonArray> request() = 0;
    void highlight(int row);
    bool validRow(int row) const { return row >= 0 && row < m_rows.count(); }

    TrackingModel m_rows;

private:
    QStringList m_statuses;
    bool m_loading = false;
    int m_highlightedRow = -1;
    int m_generation = 0; // counts the readings started
};
