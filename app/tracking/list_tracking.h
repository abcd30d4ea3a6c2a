#pragma once

#include "kit/export_flow.h"
#include "kit/paged_loader.h"
#include "kit/report_table.h"
#include "records/shipment_record.h"
#include "records/route_args.h"
#include "kit/screen.h"
#include "tracking/bill_printer.h"
#include "tracking/row_actions.h"
#include "tracking/tracking_model.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonArray>
#include <optional>

class Route;

// The shop's shipment list: ten rows at a time with more loaded at the end, a search panel
// (tracking number, status, phone or date), and the actions of each row: edit, delete, status,
// tracking number, telling the customer, the order code and summary, and the carriers' pages;
// with the carrier synchronisation and the shipment report as the two floating buttons.
class ListTracking : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ListTrackingState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(TrackingModel *rows READ rows CONSTANT)
    Q_PROPERTY(BillPrinter *billPrinter READ billPrinter CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int highlightedRow READ highlightedRow NOTIFY changed)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY changed)
    Q_PROPERTY(int panelOffset READ panelOffset NOTIFY changed)
    // The keyword the rows shown were listed with while the search panel is hidden (a list
    // opened from the shipment report with a status), so that the screen can say it shows only
    // those; empty otherwise.
    Q_PROPERTY(QString filterText READ filterText NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QStringList statuses READ statuses CONSTANT)
    Q_PROPERTY(QVariantList rowMenu READ rowMenu CONSTANT)
    Q_PROPERTY(QVariantList notifyPages READ notifyPages CONSTANT)
public:
    using Args = RouteArgs::ListTracking;

    static constexpr int kPageSize = 10;
    static constexpr int kPanelOffset = 140;
    static constexpr int kScrollToTopMs = 300;
    using Page = RowActions::Page;
    using enum RowActions::Page;
    using WebMode = RowActions::WebMode;

    ListTracking(AppContext &context, Args args, QObject *parent = nullptr);

    void initState() override;

    TrackingModel *rows() { return &m_rows; }
    BillPrinter *billPrinter() const { return m_billPrinter; }
    bool loading() const { return m_loading; }
    int highlightedRow() const { return m_highlightedRow; }
    bool panelShown() const { return m_panelShown; }
    int panelOffset() const { return m_panelShown ? kPanelOffset : 0; }
    QString filterText() const { return m_panelShown ? QString() : m_listedKeyword; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QStringList statuses() const;
    int nextOffset() const { return m_pages.offset(); }
    bool moreExpected() const { return !m_pages.atEnd(); }

    // The hidden bill's area: 375 wide on a window wider than 500, else the window's width.
    static int billAreaWidthFor(int windowWidth) { return windowWidth > 500 ? 375 : windowWidth; }
    Q_INVOKABLE int billAreaWidth(int windowWidth) const { return billAreaWidthFor(windowWidth); }

    QCoro::Task<> loadListTracking();
    // The next page, when more is expected and no list request is in flight.
    QCoro::Task<> getListTracking();
    QCoro::Task<> getSearchListTracking();
    // Every row loaded so far, fetched again in one request.
    QCoro::Task<> getListTrackingUpdate();

    // The list's end was reached.
    Q_INVOKABLE void loadMore();
    // The search panel.
    Q_INVOKABLE void toggleSearchPanel();
    Q_INVOKABLE void chooseFilterStatus(int index);
    Q_INVOKABLE void clearSearchText();
    Q_INVOKABLE void pickDate();
    Q_INVOKABLE void search();
    // Lists every shipment again, without the keyword the list was opened with.
    Q_INVOKABLE void clearFilter();

    // The row menu: title, icon, colour and the action rowAction() runs.
    QVariantList rowMenu() const;
    Q_INVOKABLE void rowAction(const QString &action, int row);
    Q_INVOKABLE void printBill(int row);
    Q_INVOKABLE void editTracking(int row);
    Q_INVOKABLE void deleteTracking(int row);
    Q_INVOKABLE void chooseStatus(int row, int index);
    Q_INVOKABLE void enterTrackingNumber(int row);
    Q_INVOKABLE void notifyCustomer(int row, int page);
    QVariantList notifyPages() const;
    Q_INVOKABLE void copyOrderCode(int row);
    Q_INVOKABLE void showOrderSummary(int row);
    Q_INVOKABLE void openWebView(int row, int mode); // a WebMode
    Q_INVOKABLE void synchronise();
    Q_INVOKABLE void openReport();
    // Every shipment of the list's keyword (all of them when there is none), not only the pages
    // loaded: 0: CSV, 1: XLSX, 2: PDF, through the file chooser and the progress dialog.
    Q_INVOKABLE void exportList(int format);
    // Shipments a request asks for while exporting.
    static constexpr int kExportPageSize = 500;
    // The export's header and title for the list of `keyword`, and one shipment's row: order
    // date, tracking number, sale code, customer, phone, address, carrier, goods, status,
    // payment and amount.
    static ReportTable exportTable(const QString &keyword);
    static QVariantList exportRow(const ShipmentRecord &shipment);
    // The file name the chooser suggests: the keyword and today, without characters a file
    // name may not hold.
    static QString exportName(const QString &keyword, const QDate &today);

    // The web view's arguments for a row in a mode; empty when the row's carrier is unknown or
    // has no such page.
    std::optional<RouteArgs::WebViewURL> webViewArgs(int row, WebMode mode) const;

Q_SIGNALS:
    void changed();
    void searchTextChanged();
    // The view animates its list to offset 0 over `durationMs` with an ease-in-out curve.
    void scrollToTopRequested(int durationMs);

private:
    // The list request for the keyword of the rows shown.
    PagedLoader::Fetch listRequest() const;
    QCoro::Task<> confirmDelete(QString paymentCode);
    QCoro::Task<> refuseDelete();
    QCoro::Task<> showStatusError();
    QCoro::Task<> updateStatus(int trackingId, QString status);
    QCoro::Task<> showDialogInputTrackingNumber(int trackingId, QString number);
    QCoro::Task<> openAndReload(QString name, QVariantMap args);
    QCoro::Task<> runSynchronisation();
    QCoro::Task<> askToConnect();
    void highlight(int row);
    bool validRow(int row) const { return row >= 0 && row < m_rows.count(); }

    QString m_initialSearch;
    TrackingModel m_rows;
    BillPrinter *m_billPrinter = nullptr; // owned by the screen
    QString m_searchText;
    QString m_listedKeyword; // the keyword of the rows shown
    PagedLoader m_pages{kPageSize, PagedLoader::ReloadOffset::OnePage};
    bool m_loading = false;
    bool m_panelShown = false;
    int m_highlightedRow = -1;
};
