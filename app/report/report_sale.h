#pragma once

#include "kit/paged_loader.h"
#include "records/route_args.h"
#include "records/sale_record.h"

#include "kit/screen.h"
#include "report/sale_rows.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonArray>

// Past sales day by day, ten day groups a page, optionally one day only. From a sale: cancel
// it (after confirming), start its shipment, or look at the shipment made for it.
//
// One report request is in flight at a time: a page is not asked for while another page or a
// reload is on its way, and an answer that a later reload has overtaken is dropped, so that no
// day is appended twice.
class ReportSale : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportSaleState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(SaleRows *rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY changed)
    Q_PROPERTY(int listTopMargin READ listTopMargin NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText WRITE setDateText NOTIFY changed)
public:
    static constexpr int pageSize = 10;

    explicit ReportSale(AppContext &context, QObject *parent = nullptr);

    void initState() override;

    SaleRows *rows() { return &m_rows; }
    bool loading() const { return m_loading; }
    bool searchShown() const { return m_searchShown; }
    int listTopMargin() const { return m_searchShown ? 140 : 0; }
    QString dateText() const { return m_dateText; }
    void setDateText(const QString &text);
    int offset() const { return m_pages.offset(); }
    bool hasMore() const { return !m_pages.atEnd(); }

    QCoro::Task<> open();
    // The next page, appended; nothing while there is no more or a request is on its way.
    QCoro::Task<> getReportSale();
    // The first page again (of the chosen day, if any), replacing the list.
    QCoro::Task<> getSearchListReportSale();
    // The range loaded so far, asked again after a cancellation.
    QCoro::Task<> getReportSaleUpdate();
    QCoro::Task<> confirmCancel(QString paymentCode);

    // The list was scrolled to its very end.
    Q_INVOKABLE void reachedEnd();
    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void search();
    Q_INVOKABLE void pickDate();
    Q_INVOKABLE void cancelSale(int row);
    Q_INVOKABLE void openShipment(int row);
    // The export dialog: a range of days (the chosen day, else this month) and the format.
    Q_INVOKABLE void openExport();

    // What a new shipment of `sale` starts from: its line names, amount to pay and code.
    static RouteArgs::FormTracking formTrackingArgs(const SaleRecord &sale);

Q_SIGNALS:
    void changed();
    void scrollToTop();

private:
    // The report request for the date searched.
    PagedLoader::Fetch reportRequest() const;
    QCoro::Task<> pickDateTask();

    SaleRows m_rows;
    // The day groups come a page at a time; after a search the next page starts after the
    // groups received.
    PagedLoader m_pages{pageSize, PagedLoader::ReloadOffset::Received};
    bool m_loading = false;
    bool m_searchShown = false;
    QString m_dateText;
};
