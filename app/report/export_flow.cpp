/*
 * Takes a finished table from "where to save it" to "what became of it", as one coroutine that
 * waits twice, for the file chooser and for the closing notice. An empty error text from the
 * writer counts as success and decides the notice's wording, its buttons and the result.
 */
#include "report/export_flow.h"

#include "core/console.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"

#include <QColor>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

QCoro::Task<bool> ExportFlow::run(AppContext &context, ReportTable table, ReportExport::Format format, QString suggestedName)
{
    // With no file chooser, or one left without a path, the run ends quietly with false: nothing
    // is written and no notice appears.
    FileChooser *files = context.platform.files;
    if (!files)
        co_return false;
    const QString extension = ReportExport::extension(format);
    QString path = co_await files->chooseSaveFile(suggestedName + QLatin1Char('.') + extension, extension);
    if (path.isEmpty())
        co_return false;
    // A name typed without the extension gets it, so "march" becomes "march.csv" while "march.CSV"
    // stays as it is.
    if (!path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        path += QLatin1Char('.') + extension;
    const QString error = ReportExport::write(table, format, path);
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
    const QVariant answer = co_await context.navigator->open(Dialogs::make(QStringLiteral("ExportDoneDialog"), content, true));
    // Answer 1 is the second button, which exists only after a successful write.
    if (error.isEmpty() && answer.isValid() && answer.toInt() == 1 && context.platform.links)
        context.platform.links->open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    co_return error.isEmpty();
}
