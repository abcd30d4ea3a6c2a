/*
 * Keeps the screens, dialogs and sheets as one list model with the last row on top, and the
 * message bars beside it. Routes come ready-made or from factories registered by name, and enter
 * through push, which replaceAll, open and the named variants share. A single route leaves through
 * removeAt, while replaceAll empties the list itself; both finish the route, which hands its
 * result to a task waiting in open, and delete it later.
 */
#include "kit/navigator.h"

#include "core/console.h"
#include "core/delays.h"
#include "core/detached.h"
#include "kit/dialogs.h"
#include "kit/key_shortcuts.h"
#include "kit/screen.h"

#include <QCoroSignal>
#include <QMetaClassInfo>
#include <QTimer>

Route::Route(QString name, Kind kind, QObject *screen, QUrl source, bool dismissible)
    : m_name(std::move(name))
    , m_kind(kind)
    , m_screen(screen)
    , m_source(std::move(source))
    , m_dismissible(dismissible)
{
    // The route becomes the screen's parent, so deleting the route deletes its state object too.
    if (m_screen)
        m_screen->setParent(this);
}

void Route::finish(const QVariant &result)
{
    // Only the first finish counts: a later one neither changes the result nor emits closed again.
    if (m_closed)
        return;
    m_closed = true;
    // Stored before the signal, because open reads it when the route closed before anyone could
    // wait on it.
    m_result = result;
    Q_EMIT closed(result);
}

Navigator::Navigator(QObject *parent) : QAbstractListModel(parent) { }

Navigator::~Navigator()
{
    // Every route is finished before the first is deleted, so handlers of closed run while all of
    // them still exist.
    for (Route *route : std::as_const(m_routes))
        route->finish({});
    qDeleteAll(m_routes);
}

int Navigator::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_routes.size());
}

QVariant Navigator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_routes.size())
        return {};
    Route *route = m_routes.at(index.row());
    switch (role) {
    case RouteRole:
        return QVariant::fromValue<QObject *>(route);
    case KindRole:
        // Named, so the window's layout reads "screen", "dialog" or "sheet".
        return route->kind() == Route::Kind::Screen ? QStringLiteral("screen") : route->kind() == Route::Kind::Dialog ? QStringLiteral("dialog") : QStringLiteral("sheet");
    case SourceRole:
        return route->source();
    case ScreenRole:
        return QVariant::fromValue<QObject *>(route->screen());
    case NameRole:
        return route->name();
    default:
        return {};
    }
}

QHash<int, QByteArray> Navigator::roleNames() const
{
    return {{RouteRole, "route"}, {KindRole, "kind"}, {SourceRole, "source"}, {ScreenRole, "screen"}, {NameRole, "name"}};
}

void Navigator::registerScreen(const QString &name, Factory factory)
{
    // A second registration under the same name replaces the first.
    m_factories.insert(name, std::move(factory));
}

Route *Navigator::make(const QString &name, const QVariantMap &args)
{
    auto it = m_factories.constFind(name);
    if (it != m_factories.constEnd())
        return (*it)(args);
    // A name that no route module registered is a fault of the program, not of the user.
    console(QStringLiteral("Unknown route: ") + name);
    qWarning("Unknown route: %s", qPrintable(name));
    return nullptr;
}

QStringList Navigator::unknownRoutes(const QStringList &names) const
{
    QStringList unknown;
    for (const QString &name : names) {
        // An empty name is skipped: it stands for no route, so it is not reported as unknown.
        if (!name.isEmpty() && !m_factories.contains(name))
            unknown << name;
    }
    return unknown;
}

// Puts a route on top and takes ownership of it. For a screen, initState runs before the row
// exists and may itself change the stack, which the row and generation checks allow for.
void Navigator::push(Route *route)
{
    if (!route)
        return;
    // A screen starts (loads its data, or decides to lead elsewhere) before the window lays it
    // out: one that replaces the whole stack while starting is never built at all.
    int row = int(m_routes.size());
    if (auto *screen = qobject_cast<Screen *>(route->screen())) {
        const int generation = m_generation;
        screen->initState();
        // A changed generation means initState called replaceAll. This route was not in the list
        // then, so replaceAll could not clean it up; it is finished and deleted here instead.
        if (generation != m_generation) {
            route->finish({});
            route->deleteLater();
            return;
        }
        // The row was taken before initState, so whatever that opened stays above the screen. With
        // 2 routes the row is 2; a dialog pushed meanwhile takes row 2 and moves to 3 when the
        // screen goes in. If initState closed a route instead, the size is 1 and the row is
        // lowered to 1.
        row = std::min(row, int(m_routes.size()));
    }
    beginInsertRows({}, row, row);
    m_routes.insert(row, route);
    endInsertRows();
    Q_EMIT stackChanged();
    Q_EMIT routePushed(route);
}

void Navigator::replaceAll(Route *route)
{
    if (!route)
        return;
    // Counted before anything else, so that a push still inside initState notices the replacement.
    ++m_generation;
    const QList<Route *> old = m_routes;
    if (!old.isEmpty()) {
        beginResetModel();
        m_routes.clear();
        endResetModel();
    }
    // Finished only after the list is empty, so handlers of closed no longer find the old routes
    // in it. Deletion is deferred because the call may come from a method of one of the old
    // screens.
    for (Route *r : old) {
        r->finish({});
        r->deleteLater();
    }
    push(route);
}

// Pushes the route and resumes with the result it is closed with; an empty result for a null
// route.
QCoro::Task<QVariant> Navigator::open(Route *route)
{
    if (!route)
        co_return QVariant();
    QPointer<Route> guard(route);
    push(route);
    if (!guard)
        co_return QVariant();
    // The route may already be closed when push returns, for instance by its own initState. Its
    // signal has gone by then, and waiting for it would never end.
    if (guard->isClosed())
        co_return guard->result();
    RouteWaiter waiter;
    connect(route, &Route::closed, &waiter, &RouteWaiter::closed);
    const auto result = co_await qCoro(&waiter, &RouteWaiter::closed);
    co_return result;
}

bool Navigator::replaceAllWith(const QString &name, const QVariantMap &args)
{
    Route *route = make(name, args);
    if (!route)
        return false;
    replaceAll(route);
    return true;
}

bool Navigator::pushNamed(const QString &name, const QVariantMap &args)
{
    Route *route = make(name, args);
    if (!route)
        return false;
    push(route);
    return true;
}

// Matches by the address of the state object. Returning straight after close matters, since close
// changes the list being walked.
bool Navigator::closeRouteOf(const QObject *state, const QVariant &result)
{
    for (Route *route : std::as_const(m_routes)) {
        if (route->screen() == state)
            return close(route, result);
    }
    return false;
}

// The one way a single route leaves the stack; `row` must be valid. The route is out of the model
// before finish runs, so a handler of closed sees the stack without it and can open another.
void Navigator::removeAt(int row, const QVariant &result)
{
    Route *route = m_routes.at(row);
    beginRemoveRows({}, row, row);
    m_routes.removeAt(row);
    endRemoveRows();
    Q_EMIT stackChanged();
    route->finish(result);
    route->deleteLater();
}

void Navigator::closeTop(const QVariant &result)
{
    if (!m_routes.isEmpty())
        removeAt(int(m_routes.size()) - 1, result);
}

// Unlike closeTop, which closes even a screen, this respects the route's dismissible flag.
void Navigator::dismissTop()
{
    if (topDismissible())
        closeTop();
}

bool Navigator::acceptTop()
{
    Route *route = top();
    if (!route || route->kind() != Route::Kind::Dialog || !route->screen())
        return false;
    if (auto *content = qobject_cast<DialogContent *>(route->screen())) {
        // An index outside the buttons, such as -1, means there is no main button to press.
        if (content->primaryButton < 0 || content->primaryButton >= content->buttons.size())
            return false;
        // The result is the button's index: with two buttons and primaryButton 1, the dialog
        // closes with 1.
        close(route, content->primaryButton);
        return true;
    }
    const QMetaObject *meta = route->screen()->metaObject();
    const int info = meta->indexOfClassInfo("DialogAccept");
    if (info < 0)
        return false;
    // The named method decides whether the dialog closes; the answer here only tells whether it
    // could be called.
    return QMetaObject::invokeMethod(route->screen(), meta->classInfo(info).value());
}

QVariantMap Navigator::keys() const
{
    return KeyShortcuts::byName();
}

bool Navigator::topDismissible() const
{
    Route *route = top();
    // A screen is excluded by kind, since its dismissible flag is true by default.
    return route && route->kind() != Route::Kind::Screen && route->dismissible();
}

bool Navigator::close(Route *route, const QVariant &result)
{
    // Only compares pointers, so a route that has already left the stack gives -1 and false.
    const int row = int(m_routes.indexOf(route));
    if (row < 0)
        return false;
    removeAt(row, result);
    return true;
}

bool Navigator::closeTopDialog(const QVariant &result)
{
    Route *route = top();
    if (!route || route->kind() == Route::Kind::Screen)
        return false;
    closeTop(result);
    return true;
}

bool Navigator::isDialogOpen() const
{
    // Looks at the top alone: a dialog with a sheet over it does not count as open.
    Route *route = top();
    return route && route->kind() == Route::Kind::Dialog;
}

bool Navigator::isSheetOpen() const
{
    Route *route = top();
    return route && route->kind() == Route::Kind::Sheet;
}

Route *Navigator::top() const
{
    return m_routes.isEmpty() ? nullptr : m_routes.last();
}

Route *Navigator::topScreen() const
{
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it)
        if ((*it)->kind() == Route::Kind::Screen)
            return *it;
    return nullptr;
}

int Navigator::topScreenIndex() const
{
    for (int i = int(m_routes.size()) - 1; i >= 0; --i)
        if (m_routes.at(i)->kind() == Route::Kind::Screen)
            return i;
    // 0 also when the stack is empty or holds no screen, so a caller cannot tell that from a
    // screen in row 0.
    return 0;
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (Route *route : m_routes)
        names << route->name();
    return names;
}

void Navigator::showMessageBar(MessageBar *bar, std::chrono::milliseconds duration)
{
    // The navigator owns the bar from here on.
    bar->setParent(this);
    m_bars.append(bar);
    Q_EMIT messageBarsChanged();
    QPointer<MessageBar> guard(bar);
    QPointer<Navigator> self(this);
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine; captures would be gone with the lambda after its first suspension. Both pointers
    // are guarded, as either object may be deleted during the wait.
    startDetached([](QPointer<Navigator> nav, QPointer<MessageBar> b, std::chrono::milliseconds d) -> QCoro::Task<> {
        co_await Delays::wait(d);
        if (nav && b)
            nav->dropBar(b);
    }(self, guard, duration), "message bar");
}

void Navigator::dropBar(MessageBar *bar)
{
    if (m_bars.removeOne(bar)) {
        Q_EMIT messageBarsChanged();
        bar->deleteLater();
    }
}

QList<QObject *> Navigator::messageBarObjects() const
{
    QList<QObject *> list;
    for (MessageBar *bar : m_bars)
        list << bar;
    return list;
}
