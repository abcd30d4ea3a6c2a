/*
 * Lists the entries of the home tiles, the side menu and the footer, and carries out the one that
 * was chosen. A table goes to the layouts through toVariant(), and a choice comes back to open()
 * as an index into the same table. The entry's mode then decides whether the screens are replaced,
 * a screen is pushed or the user is signed out. Replacing and signing out go through LeaveGuard,
 * so their actions may run later or not at all.
 */
#include "kit/nav_table.h"

#include "config/preferences.h"
#include "kit/app_context.h"
#include "kit/leave_guard.h"
#include "kit/navigator.h"
#include "kit/route_names.h"
#include "config/preference_keys.h"

#include <QPointer>
#include <QVariantMap>

// The opening mode is not passed on; open() reads it from the table entry.
QVariantMap NavEntry::toVariant() const
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("icon"), icon}, {QStringLiteral("route"), route}};
}

namespace NavTable {

using Open = NavEntry::Open;

const QList<NavEntry> &homeTiles()
{
    // The last two tiles lead back home: their areas are not part of the program.
    static const QList<NavEntry> table{
        {QStringLiteral("ບໍລິຫານສີນຄ້າ"), QStringLiteral("home"), RouteNames::ListProduct, Open::Replace},
        {QStringLiteral("ຂາຍເຄື່ອງ"), QStringLiteral("shopping_cart"), RouteNames::Pos, Open::Replace},
        {QStringLiteral("ຈັດສົ່ງສີນຄ້າ"), QStringLiteral("local_shipping"), RouteNames::ListTracking, Open::Replace},
        {QStringLiteral("ລາຍງານ"), QStringLiteral("settings"), RouteNames::MenuReport, Open::Push},
        {QStringLiteral("ເກັບກໍາລາຍຮັບ"), QStringLiteral("list"), RouteNames::Home, Open::Replace},
        {QStringLiteral("ເກັບກໍາລາຍຈ່າຍ"), QStringLiteral("pie_chart"), RouteNames::Home, Open::Replace},
    };
    return table;
}

// The last entry is the only one in the tables that signs out; its route is the screen shown
// afterwards.
const QList<NavEntry> &sideMenu()
{
    static const QList<NavEntry> table{
        {QStringLiteral("ໜ້າຫຼັກ"), QStringLiteral("home"), RouteNames::Home, Open::Replace},
        {QStringLiteral("ບໍລິຫານສິນຄ້າ"), QStringLiteral("wrap_text"), RouteNames::ListProduct, Open::Replace},
        {QStringLiteral("ຂາຍສິນຄ້າ"), QStringLiteral("point_of_sale"), RouteNames::Pos, Open::Replace},
        {QStringLiteral("ຈັດສົ່ງ"), QStringLiteral("list"), RouteNames::ListTracking, Open::Replace},
        {QStringLiteral("ລາຍງານ"), QStringLiteral("bar_chart"), RouteNames::MenuReport, Open::Push},
        {QStringLiteral("ຕັ້ງຄ່າແອັບ"), QStringLiteral("settings"), RouteNames::ListProfile, Open::Replace},
        {QStringLiteral("ສ້າງລິຂະສິດໃສ່ຮູບພາບ"), QStringLiteral("image"), RouteNames::MultiImageWatermark, Open::Replace},
        {QStringLiteral("ອອກຈາກລະບົບ"), QStringLiteral("logout"), RouteNames::Login, Open::SignOut},
    };
    return table;
}

// The middle entry has an empty title and is known by its icon alone.
const QList<NavEntry> &footer()
{
    static const QList<NavEntry> table{
        {QStringLiteral("ສັ່ງຊື້"), QStringLiteral("shopping_cart"), RouteNames::ListOrder, Open::Replace},
        {QStringLiteral("ຂາຍ"), QStringLiteral("calculate"), RouteNames::Pos, Open::Replace},
        {QString(), QStringLiteral("home"), RouteNames::Home, Open::Replace},
        {QStringLiteral("ຈັດສົ່ງ"), QStringLiteral("list"), RouteNames::ListTracking, Open::Replace},
        {QStringLiteral("ລາຍງານ"), QStringLiteral("list"), RouteNames::MenuReport, Open::PushClosingSheet},
    };
    return table;
}

// Order and length are kept, so a position in this list is also a valid index for open().
QVariantList toVariant(const QList<NavEntry> &entries)
{
    QVariantList list;
    for (const NavEntry &entry : entries)
        list << entry.toVariant();
    return list;
}

// Each route appears once, in the order first met: Home stands in the tables four times but is
// listed once.
QStringList routes()
{
    QStringList names;
    for (const QList<NavEntry> *table : {&homeTiles(), &sideMenu(), &footer()}) {
        for (const NavEntry &entry : *table) {
            if (!names.contains(entry.route))
                names << entry.route;
        }
    }
    return names;
}

void open(AppContext &context, const QList<NavEntry> &entries, int index)
{
    // An index outside the table, such as -1 for no selection, is ignored.
    if (index < 0 || index >= entries.size())
        return;
    const NavEntry &entry = entries.at(index);
    Navigator &nav = *context.navigator;
    switch (entry.open) {
    case Open::Replace:
        // The route is copied and the navigator held weakly because the question may be answered
        // long after this call has returned.
        LeaveGuard::replaceAll(context, [navigator = QPointer<Navigator>(&nav), route = entry.route] {
            if (navigator)
                navigator->replaceAllWith(route);
        });
        break;
    case Open::Push:
        // Pushing leaves the current screens on the stack, so no work is lost and nothing is
        // asked.
        nav.pushNamed(entry.route);
        break;
    case Open::PushClosingSheet:
        // The sheet goes first; otherwise closeTop() would act on the new screen, and the sheet
        // would remain beneath it.
        if (nav.isSheetOpen())
            nav.closeTop();
        nav.pushNamed(entry.route);
        break;
    case Open::SignOut:
        LeaveGuard::signOut(context, [app = QPointer<AppContext>(&context), route = entry.route] {
            if (!app)
                return;
            // The stored user is removed before the sign-in screen replaces the others, so that
            // screen does not start with the old user still in the preferences.
            app->preferences->remove(PrefKeys::user);
            app->navigator->replaceAllWith(route);
        });
        break;
    }
}

} // namespace NavTable
