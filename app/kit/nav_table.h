#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class AppContext;

// One entry of the program's menus: the home tiles, the side menu and the bottom bar all come
// from the tables below, which the C++ menus act on and their QML lays out.
struct NavEntry
{
    enum class Open {
        Replace,        // every screen replaced by the route
        Push,           // the route opened over the current screen
        PushClosingSheet, // an open bottom sheet closed first, then the route opened
        SignOut,        // the stored user removed, then sign-in
    };

    QString title;
    QString icon;
    QString route;
    Open open = Open::Replace;

    QVariantMap toVariant() const;
};

namespace NavTable {

const QList<NavEntry> &homeTiles();
const QList<NavEntry> &sideMenu();
const QList<NavEntry> &footer();
// The index of the footer's highlighted item (home).
constexpr int footerHomeIndex = 2;

QVariantList toVariant(const QList<NavEntry> &entries);
// Every route the tables lead to.
QStringList routes();
// Acts on entry `index` of `entries`; nothing for an index outside the table.
void open(AppContext &context, const QList<NavEntry> &entries, int index);

} // namespace NavTable
