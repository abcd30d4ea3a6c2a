/*
 * Shows a web page through the platform's browser and works it with scripts once it has loaded.
 * attachPage() creates the page and connects its signals; a finished load starts afterLoad(),
 * which picks the steps from the tracking flag and the carrier, and in fetch mode hands over to
 * fetchNumber() to search, wait, read and store. These steps are detached coroutines and can still
 * be running when the screen is gone. After a suspension they therefore go through a QPointer to
 * the screen, and never touch `this` directly. The script builders are static and hold no state,
 * and a value put into a script passes through javaScriptString().
 */
#include "web/web.h"

#include "core/console.h"
#include "core/delays.h"
#include "core/detached.h"
#include "core/platform.h"
#include "kit/app_context.h"
#include "kit/navigator.h"
#include "kit/route_module.h"
#include "kit/route_names.h"
#include "services/api_tracking.h"
#include "tracking/tracking_writes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>

// The address is judged once, here; attachPage() relies on the stored result and loads nothing
// when it is false.
WebViewURL::WebViewURL(AppContext &context, const Args &args, QObject *parent)
    : Screen(context, parent), m_args(args), m_valid(isValidUrl(args.url))
{
}

WebViewURL::~WebViewURL() = default;

bool WebViewURL::isValidUrl(const QString &address)
{
    if (address.isEmpty())
        return false;
    // StrictMode refuses malformed characters where the default mode would try to correct them.
    // QUrl stores the scheme in lower case, so an address that begins with HTTPS in capitals
    // passes too.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString WebViewURL::javaScriptString(const QString &text)
{
    // QJsonDocument takes only an array or an object at its top, so the text goes in as a
    // one-element array and the brackets are cut off again: ab becomes ["ab"], 6 bytes, and mid(1,
    // 4) leaves "ab" with its quotes. JSON does the escaping of quotes, backslashes and control
    // characters.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    // JSON leaves these as they are: angle brackets would end an HTML script element ("</script>")
    // and the two separators end a line in older JavaScript.
    literal.replace(QLatin1Char('<'), QLatin1String("\\u003C"));
    literal.replace(QLatin1Char('>'), QLatin1String("\\u003E"));
    literal.replace(QChar(0x2028), QLatin1String("\\u2028"));
    literal.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return literal;
}

// Sending the input event is what tells the page's own code that the field changed. The script
// then polls every 400 ms until the field is not blank, presses search, and opens the first result
// icon 1000 ms later. That is about 1.4 seconds at the earliest, within the 3 seconds
// fetchNumber() waits before it reads.
QString WebViewURL::halSearchScript(const QString &phone)
{
    // The literal put in for %1 brings its own quotes, so the script must not add any. A closing
    // parenthesis directly followed by a double quote would end the raw string early, so no script
    // may contain that pair.
    return QStringLiteral(R"((function () {
  document.querySelectorAll('.col-6').forEach(function (el) { el.classList.replace('col-6', 'col-12'); });
  var toolbar = document.querySelector('div.p-toolbar-group-right');
  if (toolbar) toolbar.style.display = 'none';
  var clear = document.querySelector('button.p-button-icon-only .pi-times');
  if (clear && clear.parentElement) clear.parentElement.click();
  var input = document.querySelector('input[placeholder="ຄົ້ນຫາຂໍ້ມູນ"]');
  if (!input) return;
  input.value = %1;
  input.dispatchEvent(new Event('input', { bubbles: true }));
  var check = setInterval(function () {
    if (input.value.trim() === '') return;
    clearInterval(check);
    var search = document.querySelector('button[aria-label="Search"]');
    if (search) search.click();
    setTimeout(function () {
      var icon = document.querySelector('.standard-icon');
      if (icon) icon.click();
    }, 1000);
  }, 400);
})();)")
        .arg(javaScriptString(phone));
}

// The removals come before the lookup, so a label inside a removed element would not be found.
// Without a match the answer is empty, which fetchNumber() takes as nothing to store.
QString WebViewURL::halReadScript()
{
    return QStringLiteral(R"((function () {
  document.querySelectorAll('.nav--shadow, .layout-main, .p-dialog-header, .card-tracking').forEach(function (el) { el.remove(); });
  document.querySelectorAll('.p-dialog').forEach(function (el) { el.style.setProperty('width', '100%', 'important'); });
  document.querySelectorAll('.min-h-screen').forEach(function (el) { el.classList.remove('min-h-screen'); });
  var text = document.querySelector('svg text[text-anchor="middle"]');
  return text ? text.textContent : '';
})();)");
}

// The value is set through the prototype's own setter because frameworks such as React shadow the
// property on the element and would ignore the input event after a plain assignment. The 100 ms
// before the click give the page time to take the value in.
QString WebViewURL::anousithSearchScript(const QString &phone)
{
    return QStringLiteral(R"((function () {
  var top = document.querySelector('.mt-top');
  if (top) top.style.display = 'none';
  var input = document.querySelector('input[placeholder="ປ້ອນເລກພັດສະດຸ ຫຼື ເບີໂທຜູ້ຮັບ"]');
  if (!input) return;
  var setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  setter.call(input, %1);
  input.dispatchEvent(new Event('input', { bubbles: true }));
  setTimeout(function () {
    var search = document.querySelector('button.h-auto.btn-danger.border-0');
    if (search) search.click();
  }, 100);
})();)")
        .arg(javaScriptString(phone));
}

// Only the first run of digits counts: a text such as "AB 1234 / 5" gives "1234", and a text
// without digits gives an empty answer.
QString WebViewURL::anousithReadScript()
{
    return QStringLiteral(R"((function () {
  var element = document.querySelector('.fs-5');
  if (!element) return '';
  var digits = element.innerText.trim().match(/[0-9]+/);
  return digits ? digits[0] : '';
})();)");
}

QString WebViewURL::dimScript()
{
    return QStringLiteral(R"((function () {
  var paper = document.querySelector('.MuiPaper-root');
  if (!paper) return;
  paper.style.opacity = '0.5';
  paper.style.pointerEvents = 'none';
})();)");
}

QString WebViewURL::mixayTidyScript()
{
    return QStringLiteral(R"((function () {
  document.querySelectorAll('.iconStatus img').forEach(function (img) {
    img.style.display = 'block';
    img.style.width = '20px';
    img.style.height = '20px';
    img.classList.add('p-0');
  });
  document.querySelectorAll('.alert').forEach(function (el) { el.style.display = 'none'; });
  document.querySelectorAll('.text-muted, .btn, .d-flex, h1').forEach(function (el) { el.remove(); });
  document.querySelectorAll('ul.events').forEach(function (el) { el.classList.add('p-0'); });
})();)");
}

// The listener is added before the script's own click, so that click starts the widening as well.
// One second after a click it looks every 100 ms for inline styles containing exactly "width:
// 500px", and stops once it has found and widened some.
QString WebViewURL::focusScript()
{
    return QStringLiteral(R"((function () {
  document.querySelectorAll('div.standard-icon').forEach(function (icon) {
    icon.addEventListener('click', function () {
      setTimeout(function () {
        var check = setInterval(function () {
          var wide = Array.prototype.filter.call(document.querySelectorAll('[style]'), function (el) {
            return el.getAttribute('style').indexOf('width: 500px') >= 0;
          });
          if (wide.length === 0) return;
          wide.forEach(function (el) { el.style.width = '100%'; });
          clearInterval(check);
        }, 100);
      }, 1000);
    });
    icon.click();
    var close = document.querySelector('span.p-dialog-header-close-icon');
    if (close) close.click();
  });
})();)");
}

void WebViewURL::attachPage(QQuickItem *area)
{
    // A repeated call while a page exists changes nothing, so the connections below are made once
    // for each page.
    if (!m_valid || m_page || !area)
        return;
    WebBrowser *browser = context().platform.webBrowser;
    m_page = browser ? browser->createPage(area) : nullptr;
    if (!m_page) {
        m_browserMissing = true;
        // m_loading starts out true, and without a page no load signal would ever clear it.
        setLoading(false);
        Q_EMIT changed();
        return;
    }
    connect(m_page, &WebPage::loadStarted, this, [this](const QUrl &address) {
        setLoading(true);
        console(QStringLiteral("Page started loading====================: ") + address.toString());
    });
    connect(m_page, &WebPage::loadProgress, this, [](int percent) {
        console(QStringLiteral("Loading progress: %1%").arg(percent));
    });
    connect(m_page, &WebPage::loadFailed, this, [this](const QString &description) {
        setLoading(false);
        console(QStringLiteral("Page load error: ") + description);
    });
    connect(m_page, &WebPage::loadFinished, this, [this] {
        setLoading(false);
        // Runs after every finished load, so a page that loads again starts the steps again,
        // possibly while earlier ones are still waiting.
        startDetached(afterLoad(), "web page steps");
    });
    connect(m_page, &WebPage::focusGained, this, [this] { startDetached(afterFocus(), "web page focus"); });
    // Loading starts only after the connections are made, so none of its signals is missed.
    m_page->load(QUrl(m_args.url));
}

void WebViewURL::goBack()
{
    if (waiting())
        return;
    if (m_page)
        m_page->stop();
    // Only a screen over another one goes: the program's first screen stays.
    if (navigator().count() > 1)
        closeSelf(true);
}

void WebViewURL::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT changed();
}

// A count rather than a flag, since fetches can overlap: with two running it is 2, the first to
// end leaves 1 and the dialog stays, and the second brings it to 0. Each call with true needs
// exactly one with false.
void WebViewURL::setWaiting(bool waiting)
{
    m_waiting += waiting ? 1 : -1;
    Q_EMIT changed();
}

QCoro::Task<> WebViewURL::afterLoad()
{
    QPointer<WebViewURL> self(this);
    if (m_args.tracking) {
        // Tracking mode never searches or stores; pages of carriers other than Mixay are left as
        // they loaded.
        if (m_args.logisticIndex != Mixay)
            co_return;
        co_await Delays::wait(kBeforeTidying);
        if (self && self->m_page)
            co_await self->m_page->runJavaScript(mixayTidyScript());
        co_return;
    }
    if (m_args.logisticIndex == Hal)
        co_await fetchNumber(halSearchScript(m_args.clientPhone), kHalSearchTime, halReadScript());
    else if (m_args.logisticIndex == Anousith)
        co_await fetchNumber(anousithSearchScript(m_args.clientPhone), kAnousithSearchTime, anousithReadScript());
    // Reached in fetch mode for any carrier, after the fetch if there was one, so the dimming
    // cannot block the clicks of the search.
    if (self && self->m_page)
        co_await self->m_page->runJavaScript(dimScript());
}

// The scripts are taken by value so that the coroutine keeps its own copies across its waits.
QCoro::Task<> WebViewURL::fetchNumber(QString searchScript, std::chrono::milliseconds searchTime, QString readScript)
{
    QPointer<WebViewURL> self(this);
    // Copied before the first wait, because the members are gone if the screen closes meanwhile.
    const int id = m_args.id;
    const bool saving = m_args.saving;
    AppContext &app = context(); // outlives the page
    setWaiting(true);
    co_await Delays::wait(kBeforeSearch);
    if (self && self->m_page)
        co_await self->m_page->runJavaScript(searchScript);
    // Counted from the search script: HAL is read about 500 + 3000 = 3500 ms after the load,
    // Anousith after about 2500 ms. If the screen has gone, the wait is skipped and the value
    // stays empty.
    if (self)
        co_await Delays::wait(searchTime);
    QString value;
    if (self && self->m_page)
        value = (co_await self->m_page->runJavaScript(readScript)).trimmed();
    // The dialog goes whatever the page did; a page that answers nothing stores nothing.
    if (self)
        self->setWaiting(false);
    // Uses nothing of the screen, so a number already read is still stored if the screen closes
    // now.
    if (!value.isEmpty() && saving)
        co_await TrackingWrites::updateNumber(app, id, value);
}

QCoro::Task<> WebViewURL::afterFocus()
{
    QPointer<WebViewURL> self(this);
    co_await Delays::wait(kAfterFocus);
    if (self && self->m_page)
        co_await self->m_page->runJavaScript(focusScript());
}

void WebRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    RouteModule::add<WebViewURL>(navigator, context, RouteNames::WebViewURL, QStringLiteral("web/WebViewURL.qml"));
}
