#pragma once

#include "kit/app_context.h"
#include "kit/navigator.h"

#include <QUrl>

// What an area's route module uses to register its screens: a screen class made for each
// route, with the route's arguments read by the screen's own argument struct (`S::Args` with
// `fromArgs`), and its QML layout in the application's module.
namespace RouteModule {

inline QUrl qml(const QString &file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brisko/") + file);
}

template<typename S>
void add(Navigator &navigator, AppContext &context, const QString &name, const QString &qmlFile, Route::Kind kind = Route::Kind::Screen)
{
    AppContext *ctx = &context;
    navigator.registerScreen(name, [ctx, name, qmlFile, kind](const QVariantMap &args) {
        QObject *screen = nullptr;
        if constexpr (requires { S::Args::fromArgs(args); })
            screen = new S(*ctx, S::Args::fromArgs(args));
        else
            screen = new S(*ctx);
        return new Route(name, kind, screen, qml(qmlFile));
    });
}

} // namespace RouteModule
