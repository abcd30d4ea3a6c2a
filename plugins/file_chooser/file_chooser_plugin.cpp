#include "file_chooser_plugin.h"

#include <QFileDialog>
#include <QStandardPaths>

QCoro::Task<QString> FileChooserPlugin::chooseFile(QStringList extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    const QString filter = QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
    co_return QFileDialog::getOpenFileName(nullptr, QString(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), filter);
}
