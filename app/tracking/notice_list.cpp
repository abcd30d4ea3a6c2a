/*
 * Loads shipments when the screen starts and answers taps on its rows. initState() starts
 * loadList(), which raises the loading flag around getList(); that one awaits the subclass's
 * request() and hands the answer to the row model. Both coroutines check after their wait that the
 * screen still exists before touching a member.
 */
#include "tracking/notice_list.h"

#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/navigator.h"
#include "kit/route_names.h"
#include "tracking/row_actions.h"

#include <QPointer>

namespace {

const QString kCopied = QStringLiteral("ສຳເລັດ");

} // namespace

// Without a config the model gets no status names; value(1) gives a blank when fewer than two
// payment types are set.
NoticeList::NoticeList(AppContext &context, Args args, QObject *parent)
    : Screen(context, parent)
    , m_rows(config() ? config()->trackingStatuses : QStringList(), config() ? config()->paymentTypes.value(1) : QString())
    , m_statuses(std::move(args.statuses))
{
}

void NoticeList::initState()
{
    startDetached(loadList(), "notice list");
}

QCoro::Task<> NoticeList::loadList()
{
    QPointer<NoticeList> self(this);
    m_loading = true;
    Q_EMIT changed();
    co_await getList();
    if (!self)
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> NoticeList::getList()
{
    QPointer<NoticeList> self(this);
    const int generation = ++m_generation;
    const QJsonArray answer = co_await request();
    // If readings 1 and 2 overlap, the answer to 1 finds the counter at 2 and is dropped. The
    // pointer is tested first because the counter belongs to the screen.
    if (!self || generation != m_generation)
        co_return;
    m_rows.setEntries(answer);
    Q_EMIT changed();
}

void NoticeList::copyOrderCode(int row)
{
    if (validRow(row))
        RowActions::copyWithBar(context(), m_rows.record(row).paymentCode(), kCopied,
                                QStringLiteral("Copy ລະຫັດສັ່ງຊື້ແລ້ວ"));
}

void NoticeList::copyTrackingNumber(int row)
{
    if (validRow(row))
        RowActions::copyWithBar(context(), m_rows.record(row).trackingNumber(), kCopied,
                                QStringLiteral("Copy ລະຫັດຂົນສົ່ງແລ້ວ"));
}

void NoticeList::openWebView(int row)
{
    if (!validRow(row) || !config())
        return;
    const std::optional<RouteArgs::WebViewURL> args = RowActions::webViewArgs(*config(), m_rows.record(row), RowActions::WebMode::Tracking);
    if (!args)
        return;
    // The mark moves only once the arguments exist, so a row with an unknown carrier leaves the
    // old one in place.
    highlight(row);
    navigator().pushNamed(RouteNames::WebViewURL, args->toArgs());
}

void NoticeList::back()
{
    navigator().replaceAllWith(RouteNames::Home);
}

void NoticeList::highlight(int row)
{
    if (row == m_highlightedRow)
        return;
    m_highlightedRow = row;
    Q_EMIT changed();
}
