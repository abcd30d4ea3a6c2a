// Pictures of the carrier web view: its bar over a page served on loopback, the waiting dialog
// over a carrier's parcel search while the program reads it, and the panel of an address that
// is not a web page.
#include "quick_helpers.h"
#include "render_shots.h"
#include "test_app.h"

#include "kit/route_names.h"
#include "web/web.h"
#include "web_view/web_view_plugin.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A carrier's parcel search as the program sees it: the search input, a result card in Lao.
const QByteArray kPage = R"(<!doctype html><html><head><meta charset="utf-8">
<style>body { font-family: 'Noto Sans Lao', sans-serif; margin: 0; padding: 72px 16px 16px; background: #fafafa; }
.card { background: white; border-radius: 12px; padding: 16px; box-shadow: 0 1px 4px #0003; margin-bottom: 12px; }
input { width: 100%; box-sizing: border-box; padding: 10px; font-size: 16px; }</style></head><body>
<div class="card"><input placeholder="ຄົ້ນຫາຂໍ້ມູນ" value="2055512345"></div>
<div class="card"><b>ເລກພັດສະດຸ: HAL-7788-01</b><p>ສາຂາ ໂພນທັນ · ຮອດສາຂາແລ້ວ</p></div>
</body></html>)";

WebViewPlugin &browser()
{
    static QTemporaryDir folder;
    static WebViewPlugin instance(folder.path());
    return instance;
}

// The web view on the page, in fetch mode for `carrier` (no such carrier: the page as loaded).
WebViewURL *showPage(TestApp &t, int carrier)
{
    t.app->context().platform.webBrowser = &browser();
    t.signIn();
    t.server.on("GET", QStringLiteral("/carrier/search"), ScriptedAnswer::raw(200, kPage, "text/html; charset=utf-8"));
    WebViewURL::Args args;
    args.url = t.server.baseUrl() + QStringLiteral("carrier/search");
    args.title = QStringLiteral("ຂົນສົ່ງຮຸ່ງອາລຸນ");
    args.logisticIndex = carrier;
    args.clientPhone = QStringLiteral("2055512345");
    args.id = 42;
    t.nav().pushNamed(RouteNames::WebViewURL, args.toArgs());
    auto *screen = qobject_cast<WebViewURL *>(t.nav().topScreen()->screen());
    QTest::qWaitFor([screen] { return screen && !screen->loading(); }, 20000);
    return screen;
}

QList<Shot> webShots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    return {
        {QStringLiteral("web-page"), narrow, [](TestApp &t, QQuickWindow &) { showPage(t, 3); settle(600); }},
        {QStringLiteral("web-page-wide"), wide, [](TestApp &t, QQuickWindow &) { showPage(t, 3); settle(600); }},
        {QStringLiteral("web-waiting"), narrow, [](TestApp &t, QQuickWindow &) { showPage(t, 1); }},
        {QStringLiteral("web-invalid-address"), narrow,
         [](TestApp &t, QQuickWindow &) {
             WebViewURL::Args args;
             args.title = QStringLiteral("ຂົນສົ່ງມີໄຊ");
             args.logisticIndex = 2;
             t.nav().pushNamed(RouteNames::WebViewURL, args.toArgs());
         }},
    };
}

const RenderShots::Register reg(webShots);

} // namespace
