/*
 * Takes a report from the file chooser to a written file and a closing notice, as a chain of
 * coroutines. Both run() forms ask for the path first, write on a worker thread and end in tell();
 * the collecting form also gathers its rows under a progress dialog, usually with readPages(). The
 * context or the dialog can go away during a wait, so guarded pointers are tested after it.
 * Cancelling travels through one shared atomic flag that the dialog, the flow and the writer hold
 * together.
 */
#include "kit/export_flow.h"

#include "core/console.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "kit/route_module.h"

#include <QColor>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The chosen path with the format's extension; empty when the chooser was cancelled.
QCoro::Task<QString> choosePath(AppContext &context, ReportExport::Format format, QString suggestedName)
{
    FileChooser *files = context.platform.files;
    // Without a chooser the result is the same empty path as a cancelled choice, so run() ends
    // with false and no notice.
    if (!files)
        co_return QString();
    const QString extension = ReportExport::extension(format);
    QString path = co_await files->chooseSaveFile(suggestedName + QLatin1Char('.') + extension, extension);
    // The user may have retyped the name: if the extension were "csv", "sales" would become
    // "sales.csv" and "sales.CSV" would stay.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        path += QLatin1Char('.') + extension;
    co_return path;
}

// The table written on a worker thread, so that the window goes on drawing (and the cancel
// button answers) while a long file is made.
QCoro::Task<QString> writeAside(ReportTable table, ReportExport::Format format, QString path, std::shared_ptr<std::atomic_bool> cancel)
{
    // The lambda owns the table and a share of the flag, so both outlast the worker's use of them.
    QFuture<QString> written = QtConcurrent::run([table = std::move(table), format, path, cancel] { return ReportExport::write(table, format, path, cancel.get()); });
    co_return co_await written;
}

// The notice after writing: the file's name and "open folder", or why it failed.
QCoro::Task<bool> tell(AppContext &context, QString path, QString error)
{
    auto *content = new DialogContent;
    content->title = error.isEmpty() ? QStringLiteral("ບັນທຶກໄຟລ໌ແລ້ວ") : QStringLiteral("ບັນທຶກໄຟລ໌ບໍ່ສຳເລັດ");
    content->text = error.isEmpty() ? QFileInfo(path).fileName() : error;
    if (error.isEmpty()) {
        content->buttons = QStringList{QStringLiteral("ປິດ"), QStringLiteral("ເປີດໂຟນເດີ")};
        content->buttonColors = QVariantList{QColor(0xFF2196F3), QColor(0xFF2E7D32)};
    } else {
        console(QStringLiteral("Export failed: ") + error);
        content->buttons = QStringList{QStringLiteral("ປິດ")};
        content->buttonColors = QVariantList{QColor(0xFF2196F3)};
    }
    QPointer<AppContext> alive(&context);
    const QVariant answer = co_await context.navigator->open(Dialogs::make(QStringLiteral("ExportDoneDialog"), content, true));
    // Button 1 opens the folder. The guard is tested first, because the context may have gone
    // while the notice was open.
    if (alive && error.isEmpty() && answer.isValid() && answer.toInt() == 1 && context.platform.links)
        context.platform.links->open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    // Tells whether the file was written, whichever button was pressed.
    co_return error.isEmpty();
}

} // namespace

QCoro::Task<bool> ExportFlow::run(AppContext &context, ReportTable table, ReportExport::Format format, QString suggestedName)
{
    QPointer<AppContext> alive(&context);
    const QString path = co_await choosePath(context, format, suggestedName);
    if (!alive || path.isEmpty())
        co_return false;
    // This form has no cancel button; the flag only satisfies the writer and stays false.
    auto never = std::make_shared<std::atomic_bool>(false);
    const QString error = co_await writeAside(std::move(table), format, path, never);
    if (!alive)
        co_return false;
    co_return co_await tell(context, path, error);
}

QCoro::Task<bool> ExportFlow::run(AppContext &context, Collect collect, ReportExport::Format format, QString suggestedName)
{
    QPointer<AppContext> alive(&context);
    const QString path = co_await choosePath(context, format, suggestedName);
    if (!alive || path.isEmpty())
        co_return false;
    auto *state = new ExportProgress(*context.navigator, QStringLiteral("ກຳລັງສົ່ງອອກ ") + QFileInfo(path).fileName());
    QPointer<ExportProgress> progress(state);
    // Taken before the wait, so that a cancel can still be read once the dialog is gone.
    const std::shared_ptr<std::atomic_bool> cancel = state->cancelFlag();
    context.navigator->push(new Route(QStringLiteral("ExportProgressDialog"), Route::Kind::Dialog, state,
                                      RouteModule::qml(QStringLiteral("kit/ExportProgressDialog.qml")), false));
    const std::optional<ReportTable> table = co_await collect(progress);
    // Tested before the missing table: a cancelled collector also answers nothing, and that must
    // not be announced as a failed download.
    if (!alive || cancel->load())
        co_return false;
    if (!table) {
        if (progress)
            context.navigator->closeRouteOf(progress);
        co_return co_await tell(context, path, QStringLiteral("ໂຫຼດຂໍ້ມູນຈາກເຊີບເວີບໍ່ຄົບ, ບໍ່ໄດ້ບັນທຶກໄຟລ໌"));
    }
    if (progress)
        progress->writing(int(table->rows.size()));
    const QString error = co_await writeAside(*table, format, path, cancel);
    if (!alive || cancel->load()) {
        // Cancelled just as the file was finished: the owner asked for none.
        if (error.isEmpty())
            QFile::remove(path);
        co_return false;
    }
    // The progress dialog closes before the notice opens in its place.
    if (progress)
        context.navigator->closeRouteOf(progress);
    co_return co_await tell(context, path, error);
}

// The callables are taken by value, so the coroutine keeps its own copies across the waits.
// `pageSize` must be above zero, or no page would ever count as short.
QCoro::Task<bool> ExportFlow::readPages(PageFetch fetch, int pageSize, QPointer<ExportProgress> progress, std::function<int(const QJsonArray &page)> add)
{
    int offset = 0;
    int rows = 0;
    for (;;) {
        if (!progress || progress->isCancelled())
            co_return false;
        const std::optional<QJsonArray> page = co_await fetch(offset, pageSize);
        if (!page || !progress || progress->isCancelled())
            co_return false;
        rows += add(*page);
        progress->fetched(rows);
        // With 100 a page, 250 entries end at the third page of 50; exactly 200 take a third,
        // empty page to end.
        if (page->size() < pageSize)
            co_return true;
        // Advances by entries received, not by rows, since `add` may make more or fewer rows than
        // entries.
        offset += int(page->size());
    }
}
