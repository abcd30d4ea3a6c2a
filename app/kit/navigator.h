#pragma once

#include <QAbstractListModel>
#include <QCoroTask>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <functional>

// One entry of the navigation stack: a screen, a dialog or a bottom sheet. It owns the object
// that holds the route's state (a screen class or a dialog description) and tells when it
// closes, with the result it was closed with.
class Route : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int kind READ kindValue CONSTANT)
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(QObject *screen READ screen CONSTANT)
    Q_PROPERTY(bool dismissible READ dismissible CONSTANT)
public:
    enum class Kind { Screen = 0, Dialog = 1, Sheet = 2 };
    Q_ENUM(Kind)

    Route(QString name, Kind kind, QObject *screen, QUrl source, bool dismissible = true);

    QString name() const { return m_name; }
    Kind kind() const { return m_kind; }
    int kindValue() const { return int(m_kind); }
    QUrl source() const { return m_source; }
    QObject *screen() const { return m_screen; }
    bool dismissible() const { return m_dismissible; }
    bool isClosed() const { return m_closed; }
    QVariant result() const { return m_result; }

Q_SIGNALS:
    void closed(const QVariant &result);

private:
    friend class Navigator;
    void finish(const QVariant &result);

    QString m_name;
    Kind m_kind;
    QObject *m_screen;
    QUrl m_source;
    bool m_dismissible;
    bool m_closed = false;
    QVariant m_result;
};

// What `Navigator::open` waits on: an object of the waiting task's own, told when its route
// closes. The route itself is deleted soon after it closes, and a resumption queued on an
// object that is gone is dropped with it, which would leave the task waiting for ever.
class RouteWaiter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void closed(const QVariant &result);
};

// A transient message bar shown at the top or the bottom of the window for a while.
class MessageBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT)
    Q_PROPERTY(bool top MEMBER top CONSTANT)
public:
    using QObject::QObject;
    QString title;
    QString text;
    QString detail; // an optional line under the text (how many are left, say)
    QString icon;
    QColor background = QColor(0xFF323232);
    QColor foreground = Qt::white;
    bool top = false;
};

// The stack of routes: replace-all, open (awaitable result), close, and the message bars.
// The window lays out every route of this model; only the topmost screen and whatever
// dialogs and sheets lie over it are visible.
class Navigator : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int topScreenIndex READ topScreenIndex NOTIFY stackChanged)
    Q_PROPERTY(int count READ count NOTIFY stackChanged)
    // A dialog or sheet lies on top that a tap outside or Esc may close.
    Q_PROPERTY(bool topDismissible READ topDismissible NOTIFY stackChanged)
    Q_PROPERTY(QList<QObject *> messageBars READ messageBarObjects NOTIFY messageBarsChanged)
    // The keys of dialogs and sheets (KeyShortcuts::byName), for their buttons' tooltips.
    Q_PROPERTY(QVariantMap keys READ keys CONSTANT)
public:
    using Factory = std::function<Route *(const QVariantMap &args)>;

    enum Roles { RouteRole = Qt::UserRole + 1, KindRole, SourceRole, ScreenRole, NameRole };

    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Screens are made by name, so that any part of the program can lead to any screen
    // without depending on its class.
    void registerScreen(const QString &name, Factory factory);
    bool hasScreen(const QString &name) const { return m_factories.contains(name); }
    // The route registered under `name`; null (and a logged error, a warning that fails a
    // test) when no module registered it.
    Route *make(const QString &name, const QVariantMap &args = {});
    // Those of `names` that no module registered.
    QStringList unknownRoutes(const QStringList &names) const;

    void replaceAll(Route *route);
    void push(Route *route);
    QCoro::Task<QVariant> open(Route *route);
    bool replaceAllWith(const QString &name, const QVariantMap &args = {});
    bool pushNamed(const QString &name, const QVariantMap &args = {});

    Q_INVOKABLE void closeTop(const QVariant &result = {});
    Q_INVOKABLE void dismissTop();
    // Enter on a dialog: presses its main button. A dialog's state names the method that
    // button calls with Q_CLASSINFO("DialogAccept", "<method>"); a plain dialog's main button is
    // its primary one. False when the top is no dialog or it has no main button (a
    // confirmation to delete has none, so Enter never deletes).
    Q_INVOKABLE bool acceptTop();
    // Closes `route` wherever it lies in the stack (a dialog's buttons close their own route).
    Q_INVOKABLE bool close(Route *route, const QVariant &result = {});
    // Closes the route that holds `state` (a screen or a dialog's state object).
    bool closeRouteOf(const QObject *state, const QVariant &result = {});
    // Closes the topmost dialog or sheet, if there is one above the top screen.
    bool closeTopDialog(const QVariant &result = {});

    bool isDialogOpen() const;
    bool topDismissible() const;
    bool isSheetOpen() const;
    Route *top() const;
    Route *topScreen() const;
    QList<Route *> routes() const { return m_routes; }
    QStringList routeNames() const;
    int count() const { return int(m_routes.size()); }
    int topScreenIndex() const;
    QVariantMap keys() const;

    void showMessageBar(MessageBar *bar, std::chrono::milliseconds duration);
    QList<MessageBar *> messageBars() const { return m_bars; }
    QList<QObject *> messageBarObjects() const;

Q_SIGNALS:
    void stackChanged();
    void messageBarsChanged();
    void routePushed(Route *route);

private:
    void removeAt(int row, const QVariant &result);
    void dropBar(MessageBar *bar);

    QList<Route *> m_routes;
    QHash<QString, Factory> m_factories;
    QList<MessageBar *> m_bars;
    int m_generation = 0; // counts replace-alls
};
