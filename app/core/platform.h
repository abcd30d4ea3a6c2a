#pragma once

#include <QCoroTask>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// What the program asks of the machine it runs on. The host registers the real implementations
// (the plug-ins); tests register fakes.

class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    // Whether some application on this machine handles the address's scheme.
    virtual bool canOpen(const QUrl &url) = 0;
    // Opens the address in an external application; false when that failed.
    virtual bool open(const QUrl &url) = 0;
};

class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // Lets the user pick one file with one of `extensions` (without dots); empty when cancelled.
    virtual QCoro::Task<QString> chooseFile(QStringList extensions) = 0;
    // Lets the user pick any number of files with one of `extensions`, in the order the
    // chooser returns them; empty when cancelled.
    virtual QCoro::Task<QStringList> chooseFiles(QStringList extensions) = 0;
    // Lets the user choose where to save a file of `extension`, starting from `suggestedName` in
    // the documents folder; empty when cancelled (or where no chooser can save).
    virtual QCoro::Task<QString> chooseSaveFile(QString suggestedName, QString extension)
    {
        Q_UNUSED(suggestedName);
        Q_UNUSED(extension);
        co_return QString();
    }
};

struct CameraResult
{
    QString path;  // the photo taken, empty when none
    QString error; // why there is none, empty when the user simply cancelled
};

class ImagePicker
{
public:
    virtual ~ImagePicker() = default;
    virtual QCoro::Task<CameraResult> takePhoto() = 0;
};

struct PushToken
{
    QString token;
    QString error;
};

// A push message as the program reads it.
struct PushMessage
{
    QString messageId;
    bool hasNotification = false; // whether it carries a notification part (title and body)
    QString title;
    QString body;
    QHash<QString, QString> data; // "type", "id", ...

    // The identifier of the local notification shown for it: a hash of the whole message.
    int notificationId() const;
};

struct InitialMessage
{
    std::optional<PushMessage> message; // the message whose notification started the program
    QString error;                      // why the service could not tell
};

// Push messaging: registration, permission, token, and the messages. Messages that arrive while
// the program runs come as messageReceived; a notification of this service that the user opens
// while the program runs comes as messageOpened.
class PushService : public QObject
{
    Q_OBJECT
public:
    using BackgroundHandler = std::function<QCoro::Task<>(PushMessage)>;

    // Empty text on success, otherwise why the service cannot be used.
    virtual QCoro::Task<QString> initialize() = 0;
    virtual QCoro::Task<QString> requestPermission() = 0;
    virtual QCoro::Task<PushToken> token() = 0;
    // The handler of messages that arrive while the program is in the background. Empty text on
    // success, otherwise why it could not be registered.
    virtual QString setBackgroundHandler(BackgroundHandler handler) = 0;
    virtual QCoro::Task<InitialMessage> initialMessage() = 0;
    // False for a service with nothing to reach on this machine, whose every operation fails:
    // the program counts it as absent.
    virtual bool isAvailable() const { return true; }

Q_SIGNALS:
    void messageReceived(const PushMessage &message);
    void messageOpened(const PushMessage &message);
};

// The system's notifications, shown by the program itself. `clicked` tells which one the user
// opened.
class LocalNotifications : public QObject
{
    Q_OBJECT
public:
    // Empty text on success, otherwise why notifications cannot be shown.
    virtual QString initialize() = 0;
    virtual void show(int id, const QString &title, const QString &body, const QString &payload) = 0;

Q_SIGNALS:
    void clicked(int id, const QString &payload);
};

class PermissionService
{
public:
    enum class Status { Granted, Denied, PermanentlyDenied };
    virtual ~PermissionService() = default;
    virtual QCoro::Task<QHash<QString, Status>> request(QStringList permissions) = 0;
    virtual void openAppSettings() = 0;
};

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
};

// The system clipboard of the running GUI application.
class SystemClipboard : public Clipboard
{
public:
    void setText(const QString &text) override;
};

struct BluetoothDevice
{
    QString name;
    QString address; // "00:11:22:AA:BB:CC"
};

// The channel to a Bluetooth thermal printer: a serial-port (RFCOMM) connection to one paired
// device at a time. Every operation fails quickly, never hangs, when the machine has no adapter.
class BluetoothPrinter
{
public:
    virtual ~BluetoothPrinter() = default;
    // True while a printer is connected now (a printer switched off reads false).
    virtual bool isConnected() = 0;
    // The devices paired with this machine; empty when there are none or no adapter.
    virtual QCoro::Task<QList<BluetoothDevice>> pairedDevices() = 0;
    // Drops any current connection, then connects to `address`; false when that failed.
    virtual QCoro::Task<bool> connect(QString address) = 0;
    virtual void disconnect() = 0;
    // Sends `bytes` and waits until they have left this machine; false when not connected or
    // the connection failed on the way.
    virtual QCoro::Task<bool> write(QByteArray bytes) = 0;
};

class QQuickItem;

// One page of the embedded web browser, shown inside an item of the program's window. It goes
// with that item.
class WebPage : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void load(const QUrl &url) = 0;
    virtual void stop() = 0;
    // Runs `script` in the page and gives its value as text: "" when it has none (undefined,
    // null), when it throws, or when the page goes away first.
    virtual QCoro::Task<QString> runJavaScript(QString script) = 0;

Q_SIGNALS:
    void loadStarted(const QUrl &url);
    void loadProgress(int percent);
    void loadFinished(const QUrl &url);
    void loadFailed(const QString &description);
    // The page's window received the focus.
    void focusGained();
};

// The embedded web browser: pages inside the program's window, and the cookies of its one
// persistent profile, which keeps the shop's sessions at the carriers' pages across runs.
class WebBrowser
{
public:
    virtual ~WebBrowser() = default;
    // A page filling `container` and owned by it; null (and a console line) when the browser
    // cannot be started on this machine.
    virtual WebPage *createPage(QQuickItem *container) = 0;
    // Deletes every cookie of the profile, also when no page was opened in this run, and waits
    // until that is done; true when it was.
    virtual QCoro::Task<bool> clearCookies() = 0;
};

// The channel to USB thermal printers, through the machine's print service: each printer set
// up on the machine is a print queue known by its name, and a job reaches the printer as the
// bytes given, untouched by any driver. Every operation ends within a time limit, never hangs,
// when the print service does not answer.
class UsbPrinter
{
public:
    virtual ~UsbPrinter() = default;
    // The names of the printers set up on this machine; empty when there are none or the print
    // service cannot be reached.
    virtual QCoro::Task<QStringList> discover() = 0;
    // Makes `name` the printer that send() uses when it exists and takes jobs now (not paused,
    // not refusing jobs); false otherwise, and nothing is connected.
    virtual QCoro::Task<bool> connect(QString name) = 0;
    // Sends `bytes` to the connected printer as one job; true once the print service holds the
    // whole job, false when nothing is connected or the job was refused or cut short.
    virtual QCoro::Task<bool> send(QByteArray bytes) = 0;
    virtual void disconnect() = 0;
};

// The operating system's code-signing check of a downloaded installer. It fails closed: only a
// file the system trusts, signed by the publisher this build names, passes.
class InstallerCheck
{
public:
    virtual ~InstallerCheck() = default;
    // Empty text when the file at `path` may be opened; otherwise why it may not.
    virtual QString verify(const QString &path) = 0;
};

struct PlatformServices
{
    LinkOpener *links = nullptr;
    FileChooser *files = nullptr;
    ImagePicker *camera = nullptr;
    PushService *push = nullptr;
    LocalNotifications *notifications = nullptr;
    PermissionService *permissions = nullptr;
    Clipboard *clipboard = nullptr;
    BluetoothPrinter *bluetoothPrinter = nullptr;
    WebBrowser *webBrowser = nullptr; // none: the web view shows no page
    UsbPrinter *usbPrinter = nullptr;
    InstallerCheck *installerCheck = nullptr; // none: no installer is ever opened
    QString documentsFolder;                   // empty: the user's documents folder
};
