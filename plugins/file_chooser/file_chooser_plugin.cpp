#include "file_chooser_plugin.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace {

// "(*.jpg *.JPG *.png *.PNG)" for {"jpg", "png"}.
QString filterFor(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    return QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

QString startFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace

QCoro::Task<QString> FileChooserPlugin::chooseFile(QStringList extensions)
{
    co_return QFileDialog::getOpenFileName(nullptr, QString(), startFolder(), filterFor(extensions));
}

QCoro::Task<QStringList> FileChooserPlugin::chooseFiles(QStringList extensions)
{
    co_return QFileDialog::getOpenFileNames(nullptr, QString(), startFolder(), filterFor(extensions));
}

QCoro::Task<QString> FileChooserPlugin::chooseSaveFile(QString suggestedName, QString extension)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    co_return QFileDialog::getSaveFileName(nullptr, QString(), folder + QLatin1Char('/') + suggestedName, filterFor({extension}));
}
