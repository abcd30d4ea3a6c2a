#pragma once

#include "core/platform.h"

#include <QString>
#include <memory>

// The embedded web browser as the program sees it. The browser engine is large, so it lives in a
// module of its own (web_view_engine, beside this library) that is loaded the first time a page
// or the cookies are needed: a run that never shows a carrier's page never loads it.
class WebViewPlugin : public WebBrowser
{
public:
    // `profileFolder`: where the browser keeps its cookies and site data; empty: the folder of
    // the running application's data.
    explicit WebViewPlugin(QString profileFolder = {});
    ~WebViewPlugin() override;

    WebPage *createPage(QQuickItem *container) override;
    QCoro::Task<bool> clearCookies() override;

    // The profile folder used when none is given.
    static QString defaultProfileFolder();

private:
    WebBrowser *engine();

    QString m_folder;
    std::unique_ptr<WebBrowser> m_engine; // made by the module
    bool m_failed = false;          // the module could not be loaded: not tried again
};
