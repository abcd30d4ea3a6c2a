#pragma once

#include "core/platform.h"
#include "kit/screen.h"
#include "records/route_args.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <chrono>

class AppContext;
class Navigator;

// A carrier's own web page inside the program. In tracking mode it opens the carrier's public
// tracking page, tidied for a narrow window (Mixay). In fetch mode (Anousith, HAL) it types the
// customer's phone into the carrier's parcel search, presses search, reads the tracking number
// the page then shows and, when asked to, stores it on the shipment. The program's part is the
// scripts it runs in the page after each finished load; the page itself is the browser's.
class WebViewURL : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WebViewURLState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(bool validUrl READ validUrl CONSTANT)
    // A valid address, but this build of the program has no browser to show it in (the MinGW
    // build for Windows has no Qt WebEngine): the screen says so instead of an empty page.
    Q_PROPERTY(bool browserMissing READ browserMissing NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
public:
    // The carriers scripted here, by their position in Config's carrier list.
    enum Carrier { Anousith = 0, Hal = 1, Mixay = 2 };

    using Args = RouteArgs::WebViewURL;

    // The program's own waits around the page's scripts.
    static constexpr std::chrono::milliseconds kBeforeSearch{500};
    static constexpr std::chrono::milliseconds kHalSearchTime{3000};
    static constexpr std::chrono::milliseconds kAnousithSearchTime{2000};
    static constexpr std::chrono::milliseconds kBeforeTidying{1000};
    static constexpr std::chrono::milliseconds kAfterFocus{300};

    WebViewURL(AppContext &context, const Args &args, QObject *parent = nullptr);
    ~WebViewURL() override;

    // True when `address` parses as an address with the scheme http or https; false otherwise,
    // also when it is empty or does not parse.
    static bool isValidUrl(const QString &address);

    // `text` as a JavaScript string literal that stays one piece of data wherever it is put in
    // a script, also inside an HTML script element.
    static QString javaScriptString(const QString &text);
    // The scripts run in the carriers' pages.
    static QString halSearchScript(const QString &phone);
    static QString halReadScript();
    static QString anousithSearchScript(const QString &phone);
    static QString anousithReadScript();
    static QString dimScript();
    static QString mixayTidyScript();
    static QString focusScript();

    QString title() const { return m_args.title; }
    QString url() const { return m_args.url; }
    bool validUrl() const { return m_valid; }
    bool browserMissing() const { return m_browserMissing; }
    bool loading() const { return m_loading; }
    bool waiting() const { return m_waiting > 0; }
    const Args &args() const { return m_args; }
    WebPage *page() const { return m_page; }

    // The layout hands over the item the page fills, once it exists.
    Q_INVOKABLE void attachPage(QQuickItem *area);
    // The bar's back arrow and the system's back action: nothing while the waiting dialog is
    // up; otherwise stops the page and, when a screen lies below, closes with true.
    Q_INVOKABLE void goBack();

Q_SIGNALS:
    void changed();

private:
    void setLoading(bool loading);
    void setWaiting(bool waiting);
    QCoro::Task<> afterLoad();
    QCoro::Task<> fetchNumber(QString searchScript, std::chrono::milliseconds searchTime, QString readScript);
    QCoro::Task<> afterFocus();

    Args m_args;
    bool m_valid = false;
    bool m_browserMissing = false;
    bool m_loading = true;
    int m_waiting = 0; // runs of the fetch steps showing the waiting dialog
    QPointer<WebPage> m_page;
};

namespace WebRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
