#include "file_chooser_plugin.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QWindow>

namespace {

// "ຮູບພາບ ແລະ ໄຟລ໌ (*.jpg *.JPG *.png *.PNG)" for {"jpg", "png"}.
QString filterFor(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    return QStringLiteral("ໄຟລ໌ (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

// The window the chooser belongs to: the program's, whichever has the keyboard or is shown.
QWindow *programWindow()
{
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows)
        if (window->isVisible())
            return window;
    return nullptr;
}

QStringList run(QFileDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

} // namespace

QString FileChooserPlugin::startFolder(const QString &pictures, const QString &home)
{
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : home;
}

std::unique_ptr<QFileDialog> FileChooserPlugin::makeDialog(const QStringList &extensions, bool many, const QString &folder, QWindow *over)
{
    auto dialog = std::make_unique<QFileDialog>(nullptr, many ? QStringLiteral("ເລືອກໄຟລ໌ (ເລືອກໄດ້ຫຼາຍໄຟລ໌)") : QStringLiteral("ເລືອກໄຟລ໌"), folder,
                                                filterFor(extensions));
    dialog->setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("ຊອກໃນ:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("ຊື່ໄຟລ໌:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("ປະເພດໄຟລ໌:"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("ເປີດ"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("ຍົກເລີກ"));
    if (over) {
        // Over the program's window, in its middle.
        dialog->winId();
        dialog->windowHandle()->setTransientParent(over);
        const QSize size = QSize(720, 460).boundedTo(over->size()).expandedTo(dialog->minimumSizeHint());
        dialog->resize(size);
        const QPoint centre = over->geometry().center();
        dialog->move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    }
    return dialog;
}

QCoro::Task<QString> FileChooserPlugin::chooseFile(QStringList extensions)
{
    const QString folder = startFolder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath());
    const std::unique_ptr<QFileDialog> dialog = makeDialog(extensions, false, folder, programWindow());
    co_return run(*dialog).value(0);
}

QCoro::Task<QStringList> FileChooserPlugin::chooseFiles(QStringList extensions)
{
    const QString folder = startFolder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath());
    const std::unique_ptr<QFileDialog> dialog = makeDialog(extensions, true, folder, programWindow());
    co_return run(*dialog);
}

QCoro::Task<QString> FileChooserPlugin::chooseSaveFile(QString suggestedName, QString extension)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    co_return QFileDialog::getSaveFileName(nullptr, QString(), folder + QLatin1Char('/') + suggestedName, filterFor({extension}));
}
