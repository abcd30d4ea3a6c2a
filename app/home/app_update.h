#pragma once

#include "config/http_client.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

class AppContext;
class Route;

// The state behind the download's progress dialog: the share received, from 0 to 1. The
// dialog's route owns it; the download updates it while it lasts, and the dialog's one button
// only hides the dialog.
class DownloadProgress : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DownloadProgressState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
public:
    using QObject::QObject;

    double progress() const { return m_progress; }
    // The progress times 100, rounded to a whole number, and "%": "42%".
    QString percentText() const;
    void setProgress(double progress);
    // Called for every piece received: moves the bar when the size is known, leaves it where it
    // is when it is not (`total` -1).
    void onReceived(qint64 received, qint64 total);

Q_SIGNALS:
    void changed();

private:
    double m_progress = 0.0;
};

// The upgrade offered by the server: the dialogs, the download of the installer, its signature
// check, and opening it.
namespace AppUpdate {

// Asks the server which version is current for this platform; when it differs from this
// program's (older or newer), offers the upgrade and, if taken, downloads and opens the
// installer.
QCoro::Task<> checkVersion(AppContext &context);

// Used when the address's last path segment is not a plain file name.
inline const QString kFallbackFileName = QStringLiteral("brisko-setup.exe");

// The name the download is saved under: the decoded last segment of the address's path when it
// is a plain file name that every supported system accepts; otherwise kFallbackFileName.
QString savedFileName(const QUrl &url);

// Downloads `url` into the documents folder with a client of its own (no server address, no
// bearer token, uncompressed bytes, 300 s without data ends it, certificates checked) and
// returns the file's path; empty when the download failed (the reason goes to the console).
QCoro::Task<QString> downloadFile(AppContext &context, QString url, HttpClient::Progress onProgress);

// The upgrade dialog; true when the user chose to upgrade.
QCoro::Task<bool> showUpgradeDialog(AppContext &context, QString latestVersion);

// The progress dialog's route, showing `progress` (which it takes over).
Route *makeProgressDialog(DownloadProgress *progress);
// The message bar of the failure path when no browser takes the address.
void showLaunchFailure(AppContext &context, const QString &downloadUrl);

// Shows the progress dialog and runs the download; returns when the dialog closes (the
// download may go on after a cancel and still ends in one of its outcomes).
QCoro::Task<> showDownloadProgressDialog(AppContext &context, QString downloadUrl);

} // namespace AppUpdate
