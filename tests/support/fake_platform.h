#pragma once

#include "core/platform.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUrl>

// Fakes of the machine's services, scripted by tests.

class FakeLinks : public LinkOpener
{
public:
    QSet<QString> openableSchemes{QStringLiteral("http"), QStringLiteral("https")};
    QList<QUrl> checked;
    QList<QUrl> opened;
    bool canOpen(const QUrl &url) override
    {
        checked << url;
        return openableSchemes.contains(url.scheme());
    }
    bool open(const QUrl &url) override
    {
        opened << url;
        return true;
    }
};

class FakeFiles : public FileChooser
{
public:
    QString next;
    QStringList nextMany; // what chooseFiles() answers; empty: the user cancelled
    QStringList lastExtensions;
    int calls = 0;     // chooseFile()
    int manyCalls = 0; // chooseFiles()
    QCoro::Task<QString> chooseFile(QStringList extensions) override
    {
        ++calls;
        lastExtensions = extensions;
        co_return decltype(next)(next); // a copy: QCoro moves from what co_return names
    }
    QCoro::Task<QStringList> chooseFiles(QStringList extensions) override
    {
        ++manyCalls;
        lastExtensions = extensions;
        co_return decltype(nextMany)(nextMany);
    }
    QString nextSave; // what chooseSaveFile() answers; empty: the user cancelled
    QString lastSuggested;
    QCoro::Task<QString> chooseSaveFile(QString suggestedName, QString extension) override
    {
        lastSuggested = suggestedName;
        lastExtensions = QStringList{extension};
        co_return decltype(nextSave)(nextSave);
    }
};

class FakeCamera : public ImagePicker
{
public:
    CameraResult next{QString(), QStringLiteral("no camera service on this platform")};
    int calls = 0;
    QCoro::Task<CameraResult> takePhoto() override
    {
        ++calls;
        co_return decltype(next)(next); // a copy: QCoro moves from what co_return names
    }
};

class FakePush : public PushService
{
public:
    QString error = QStringLiteral("no push-messaging service");
    QString tokenValue;
    InitialMessage initial{std::nullopt, QStringLiteral("no push-messaging service")};
    BackgroundHandler background; // what the program registered
    QCoro::Task<QString> initialize() override { co_return QString(error); }
    QCoro::Task<QString> requestPermission() override { co_return QString(error); }
    QCoro::Task<PushToken> token() override { co_return PushToken{tokenValue, error}; }
    QString setBackgroundHandler(BackgroundHandler handler) override
    {
        if (!error.isEmpty())
            return error;
        background = std::move(handler);
        return QString();
    }
    QCoro::Task<InitialMessage> initialMessage() override { co_return decltype(initial)(initial); }
};

class FakeNotifications : public LocalNotifications
{
public:
    struct Shown
    {
        int id;
        QString title;
        QString body;
        QString payload;
    };
    QString error; // what initialize() answers
    int initialized = 0;
    QList<Shown> shown;
    QString initialize() override
    {
        ++initialized;
        return error;
    }
    void show(int id, const QString &title, const QString &body, const QString &payload) override { shown << Shown{id, title, body, payload}; }
    // The user opens the notification shown `index`-th.
    void click(int index) { Q_EMIT clicked(shown.at(index).id, shown.at(index).payload); }
};

class FakeInstallerCheck : public InstallerCheck
{
public:
    QString refusal; // what verify() answers: empty passes the file
    QStringList checked;
    QList<QByteArray> contents; // each checked file as it was when checked
    QString verify(const QString &path) override
    {
        checked << path;
        QFile file(path);
        contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        return refusal;
    }
};

class FakePermissions : public PermissionService
{
public:
    QHash<QString, Status> answers; // missing: granted
    int settingsOpened = 0;
    QCoro::Task<QHash<QString, Status>> request(QStringList permissions) override
    {
        QHash<QString, Status> result;
        for (const QString &permission : permissions)
            result.insert(permission, answers.value(permission, Status::Granted));
        co_return result;
    }
    void openAppSettings() override { ++settingsOpened; }
};

class FakeClipboard : public Clipboard
{
public:
    QString text;
    void setText(const QString &value) override { text = value; }
};

class FakeBluetoothPrinter : public BluetoothPrinter
{
public:
    QList<BluetoothDevice> paired;
    QSet<QString> reachable; // addresses that accept a connection
    bool writeResult = true;
    QString connectedAddress; // "" when none
    QStringList connectAttempts;
    QList<QByteArray> written; // one entry per successful write
    int disconnects = 0;

    bool isConnected() override { return !connectedAddress.isEmpty(); }
    QCoro::Task<QList<BluetoothDevice>> pairedDevices() override
    {
        co_return decltype(paired)(paired); // a copy: QCoro moves from what co_return names
    }
    QCoro::Task<bool> connect(QString address) override
    {
        connectAttempts << address;
        connectedAddress = reachable.contains(address) ? address : QString();
        co_return !connectedAddress.isEmpty();
    }
    void disconnect() override
    {
        ++disconnects;
        connectedAddress.clear();
    }
    QCoro::Task<bool> write(QByteArray bytes) override
    {
        if (!isConnected() || !writeResult)
            co_return false;
        written << bytes;
        co_return true;
    }
};

// A browser that shows no page (the web view's own tests use the real one) and counts the
// deletions of its cookies.
class FakeWebBrowser : public WebBrowser
{
public:
    int clears = 0;
    WebPage *createPage(QQuickItem *) override { return nullptr; }
    QCoro::Task<bool> clearCookies() override
    {
        ++clears;
        co_return true;
    }
};

class FakeUsbPrinter : public UsbPrinter
{
public:
    QStringList printers;    // what discovery finds
    QSet<QString> refusing;  // printers that exist but take no jobs (paused or refusing)
    bool sendResult = true;
    QString connectedName;   // "" when none
    QStringList connectAttempts;
    QList<QByteArray> sent;  // one entry per successful send
    int disconnects = 0;

    QCoro::Task<QStringList> discover() override { co_return decltype(printers)(printers); }
    // As the machine's channel does, connecting lets go of the printer connected before.
    QCoro::Task<bool> connect(QString name) override
    {
        connectAttempts << name;
        if (!connectedName.isEmpty())
            disconnect();
        connectedName = printers.contains(name) && !refusing.contains(name) ? name : QString();
        co_return !connectedName.isEmpty();
    }
    QCoro::Task<bool> send(QByteArray bytes) override
    {
        if (connectedName.isEmpty() || !sendResult)
            co_return false;
        sent << bytes;
        co_return true;
    }
    void disconnect() override
    {
        ++disconnects;
        connectedName.clear();
    }
};
