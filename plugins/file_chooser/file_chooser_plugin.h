#pragma once

#include "core/platform.h"

#include <QStringList>
#include <memory>

class QFileDialog;
class QWindow;

// The system's file chooser, limited to the given extensions.
class FileChooserPlugin : public FileChooser
{
public:
    QCoro::Task<QString> chooseFile(QStringList extensions) override;
    QCoro::Task<QStringList> chooseFiles(QStringList extensions) override;
    QCoro::Task<QString> chooseSaveFile(QString suggestedName, QString extension) override;

    // The chooser, before it is shown: a Lao title and labels, one file or several, opening in
    // `startFolder`, centred over `over` (the program's window; none centres it on the
    // screen).
    static std::unique_ptr<QFileDialog> makeDialog(const QStringList &extensions, bool many, const QString &startFolder, QWindow *over);
    // The same for saving: the suggested name filled in, the extension added when it is typed
    // without one.
    static std::unique_ptr<QFileDialog> makeSaveDialog(const QString &suggestedName, const QString &extension, const QString &startFolder,
                                                       QWindow *over);
    // Where it opens: the pictures (or, to save, the documents) folder when there is one, else the
    // home folder. A folder
    // that does not exist would otherwise be typed into the file name as a name.
    static QString startFolder(const QString &pictures, const QString &home);
};
