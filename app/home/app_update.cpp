#include "home/app_update.h"

#include "services/services.h"
#include "core/console.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "kit/notifier.h"
#include "kit/route_module.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

QString DownloadProgress::percentText() const
{
    return QString::number(std::lround(m_progress * 100.0)) + QLatin1Char('%');
}

void DownloadProgress::setProgress(double progress)
{
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT changed();
}

void DownloadProgress::onReceived(qint64 received, qint64 total)
{
    if (total > 0)
        setProgress(double(received) / double(total));
}

namespace {

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) && !url.host().isEmpty();
}

// A name Windows, macOS and Linux all accept as one file in one folder: no separators, none of
// the characters Windows forbids, no control characters, not "." or "..", not hidden, no
// trailing dot or space, not a device name.
bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.size() > 200 || name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('.'))
        || name.endsWith(QLatin1Char(' ')) || name.trimmed() != name)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == QChar(0x7F) || QStringLiteral("<>:\"/\\|?*").contains(c))
            return false;
    }
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"), QRegularExpression::CaseInsensitiveOption);
    return !device.match(name).hasMatch();
}

QCoro::Task<> downloadTask(QPointer<AppContext> context, QPointer<Route> dialog, QPointer<DownloadProgress> progress, QString downloadUrl)
{
    // The progress callback is built before the co_await: g++ 12 destroys a temporary made
    // inside a co_await expression twice, which here drops a QPointer's count below zero.
    HttpClient::Progress onProgress = [progress](qint64 received, qint64 total) {
        if (progress)
            progress->onReceived(received, total);
    };
    QCoro::Task<QString> download = AppUpdate::downloadFile(*context, downloadUrl, std::move(onProgress));
    const QString path = co_await std::move(download);
    if (!context)
        co_return;
    if (dialog && !dialog->isClosed())
        context->navigator->close(dialog);
    if (!path.isEmpty()) {
        console(QStringLiteral("Download complete: ") + path);
        // Windows asks no separate permission to start an installer: the installer itself asks
        // for elevation.
        InstallerCheck *check = context->platform.installerCheck;
        const QString refusal = check ? check->verify(path) : QStringLiteral("this system has no installer signature check");
        if (refusal.isEmpty() && context->platform.links && context->platform.links->open(QUrl::fromLocalFile(path)))
            co_return;
        console(QStringLiteral("The installer was not opened: ") + (refusal.isEmpty() ? QStringLiteral("no application opens it") : refusal));
        // A file that failed the check is not left where the user could start it by hand.
        if (!refusal.isEmpty())
            QFile::remove(path);
    }
    // The failure path: the download page in the browser, so the user can fetch it there.
    const QUrl address(downloadUrl, QUrl::StrictMode);
    LinkOpener *links = context->platform.links;
    if (isWebAddress(address) && links && links->canOpen(address) && links->open(address))
        co_return;
    AppUpdate::showLaunchFailure(*context, downloadUrl);
}

} // namespace

QString AppUpdate::savedFileName(const QUrl &url)
{
    // The segment is cut from the encoded path, then decoded: an encoded "/" stays inside the
    // name, where it makes the name unusable instead of climbing folders.
    const QString encoded = url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    const QString name = QUrl::fromPercentEncoding(encoded.toUtf8());
    return isPlainFileName(name) ? name : kFallbackFileName;
}

QCoro::Task<QString> AppUpdate::downloadFile(AppContext &context, QString url, HttpClient::Progress onProgress)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(address)) {
        console(QStringLiteral("Download failed: not a web address: ") + url);
        co_return QString();
    }
    QString folder = context.platform.documentsFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        console(QStringLiteral("Download failed: no documents folder"));
        co_return QString();
    }
    const QString destination = QDir(folder).filePath(savedFileName(address));

    // A client of its own: no server address, no bearer token, no error hook.
    HttpClient client;
    HttpRequest request;
    request.path = address.toString(QUrl::FullyEncoded);
    request.headers.insert("accept-encoding", "identity");
    request.timeouts.receive = 300s;
    const HttpResponse response = co_await client.download(std::move(request), destination, std::move(onProgress));
    if (response.failed()) {
        console(QStringLiteral("Download failed: ") + response.message);
        co_return QString();
    }
    co_return destination;
}

QCoro::Task<> AppUpdate::checkVersion(AppContext &context)
{
    QPointer<AppContext> app(&context);
    const std::optional<ApiUser::VersionOffer> offer = co_await context.services->user.offeredVersion();
    if (!offer || !app || !app->notifier)
        co_return;
    const bool upgrade = co_await showUpgradeDialog(*app, offer->latest);
    if (!upgrade || !app)
        co_return;
    co_await showDownloadProgressDialog(*app, offer->downloadUrl);
}

QCoro::Task<bool> AppUpdate::showUpgradeDialog(AppContext &context, QString latestVersion)
{
    auto *content = new DialogContent;
    content->title = QStringLiteral("ລະບົບມີການອັບເກຣດ");
    content->text = QStringLiteral("ກະລຸນາອັບເກຣດລະບົບຂອງທ່ານເປັນເວີຊັນຫຼ້າສຸດ: ເວີຊັນ ") + latestVersion;
    content->textSize = 12;
    content->buttons = {QStringLiteral("ຍົກເລີກ"), QStringLiteral("ອັບເກຣດ")};
    content->primaryButton = 1;
    const QVariant choice = co_await context.notifier->ask(Dialogs::make(QStringLiteral("UpgradeDialog"), content, false));
    co_return choice.isValid() && choice.toInt() == 1;
}

Route *AppUpdate::makeProgressDialog(DownloadProgress *progress)
{
    return new Route(QStringLiteral("DownloadProgressDialog"), Route::Kind::Dialog, progress, RouteModule::qml(QStringLiteral("home/DownloadProgressDialog.qml")), false);
}

void AppUpdate::showLaunchFailure(AppContext &context, const QString &downloadUrl)
{
    auto *bar = new MessageBar;
    bar->text = QStringLiteral("Could not launch: ") + downloadUrl;
    context.notifier->messageBar(bar, 4s);
}

QCoro::Task<> AppUpdate::showDownloadProgressDialog(AppContext &context, QString downloadUrl)
{
    auto *progress = new DownloadProgress;
    progress->setProgress(0.0);
    Route *dialog = makeProgressDialog(progress);
    // The dialog is on the stack before the download starts, so that a download that ends at
    // once still finds it to close.
    QCoro::Task<QVariant> shown = context.notifier->ask(dialog);
    startDetached(downloadTask(&context, dialog, progress, std::move(downloadUrl)), "installer download");
    co_await std::move(shown);
}
