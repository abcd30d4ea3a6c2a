#pragma once

#include "core/platform.h"

// The system's file chooser, limited to the given extensions.
class FileChooserPlugin : public FileChooser
{
public:
    QCoro::Task<QString> chooseFile(QStringList extensions) override;
    QCoro::Task<QStringList> chooseFiles(QStringList extensions) override;
    QCoro::Task<QString> chooseSaveFile(QString suggestedName, QString extension) override;
};
