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

namespace {

// The labels in Lao, `accept` on the main button; over the program's window, in its middle.
void prepare(QFileDialog &dialog, const QString &accept, QWindow *over)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("ຊອກໃນ:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ຊື່ໄຟລ໌:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ປະເພດໄຟລ໌:"));
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("ຍົກເລີກ"));
    if (over) {
        dialog.winId();
        dialog.windowHandle()->setTransientParent(over);
        const QSize size = QSize(720, 460).boundedTo(over->size()).expandedTo(dialog.minimumSizeHint());
        dialog.resize(size);
        const QPoint centre = over->geometry().center();
        dialog.move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    }
}

} // namespace

std::unique_ptr<QFileDialog> FileChooserPlugin::makeDialog(const QStringList &extensions, bool many, const QString &folder, QWindow *over)
{
    auto dialog = std::make_unique<QFileDialog>(nullptr, many ? QStringLiteral("ເລືອກໄຟລ໌ (ເລືອກໄດ້ຫຼາຍໄຟລ໌)") : QStringLiteral("ເລືອກໄຟລ໌"), folder,
                                                filterFor(extensions));
    dialog->setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    prepare(*dialog, QStringLiteral("ເປີດ"), over);
    return dialog;
}

std::unique_ptr<QFileDialog> FileChooserPlugin::makeSaveDialog(const QString &suggestedName, const QString &extension, const QString &folder,
                                                               QWindow *over)
{
    auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("ບັນທຶກໄຟລ໌"), folder, filterFor({extension}));
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(extension);
    dialog->selectFile(suggestedName);
    prepare(*dialog, QStringLiteral("ບັນທຶກ"), over);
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
    const QString folder = startFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath());
    const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(suggestedName, extension, folder, programWindow());
    co_return run(*dialog).value(0);
}
