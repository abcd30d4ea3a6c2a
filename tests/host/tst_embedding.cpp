// The real program embedded in a window of another program's, as on Windows: the X11 test host
// (xcb_host.cpp) makes the window and hands it to the engine, and this test looks at it from
// outside, as the system and the user do: a capture of the host's window, the window tree, the
// keyboard focus, keys typed through the X server, the close button's request, and the shop
// server the program talks to. The test also plays the desktop's notification area.
//
// Runs under a private X server in a private network (run_isolated.sh), where the shop server
// listens on the program's built-in address.
#include "shop_server_process.h"

#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb kHostBackground = 0xFFFF00FF; // xcb_host.cpp
constexpr int kWait = 30000;

// The test's own connection to the X server: the window manager's, the user's and the
// notification area's part.
struct XServer
{
    xcb_connection_t *connection = nullptr;
    xcb_screen_t *screen = nullptr;

    XServer()
    {
        int number = 0;
        connection = xcb_connect(nullptr, &number);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < number; ++i)
            xcb_screen_next(&screens);
        screen = screens.data;
    }
    ~XServer() { xcb_disconnect(connection); }

    bool ok() const { return connection && !xcb_connection_has_error(connection) && screen; }

    xcb_atom_t atom(const char *name) const
    {
        auto *reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    QSize size(xcb_window_t window) const
    {
        auto *reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        const QSize value = reply ? QSize(reply->width, reply->height) : QSize();
        std::free(reply);
        return value;
    }

    QList<xcb_window_t> children(xcb_window_t window) const
    {
        QList<xcb_window_t> found;
        if (auto *reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr)) {
            const xcb_window_t *list = xcb_query_tree_children(reply);
            found = QList<xcb_window_t>(list, list + xcb_query_tree_children_length(reply));
            std::free(reply);
        }
        return found;
    }

    bool viewable(xcb_window_t window) const
    {
        auto *reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool value = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return value;
    }

    xcb_window_t focus() const
    {
        auto *reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const xcb_window_t value = reply ? reply->focus : xcb_window_t(XCB_NONE);
        std::free(reply);
        return value;
    }

    // What the window shows on the screen, its children's drawing included.
    QImage capture(xcb_window_t window) const
    {
        const QSize frame = size(window);
        auto *reply = xcb_get_image_reply(connection,
                                          xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(frame.width()),
                                                        uint16_t(frame.height()), ~0u),
                                          nullptr);
        if (!reply)
            return {};
        QImage image;
        if (reply->depth == 24 && xcb_get_image_data_length(reply) >= frame.width() * frame.height() * 4)
            image = QImage(xcb_get_image_data(reply), frame.width(), frame.height(), frame.width() * 4, QImage::Format_RGB32).copy();
        std::free(reply);
        return image;
    }

    void focusWindow(xcb_window_t window)
    {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }

    void resize(xcb_window_t window, int width, int height)
    {
        const uint32_t values[] = {uint32_t(width), uint32_t(height)};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(connection);
    }

    // The window manager's close button.
    void requestClose(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(connection);
    }

    // Presses and releases the key of `keysym` (with Shift where the keymap puts it there), as a
    // keyboard does: the X server sends it to the window with the focus.
    bool type(uint32_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *map = xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
        if (!map)
            return false;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        const int perCode = map->keysyms_per_keycode;
        xcb_keycode_t code = 0, shift = 0;
        bool shifted = false;
        for (int i = 0; i < count; ++i) {
            for (int level = 0; level < std::min(perCode, 2); ++level) {
                if (syms[i * perCode + level] == keysym && !code) {
                    code = xcb_keycode_t(setup->min_keycode + i);
                    shifted = level == 1;
                }
            }
            if (syms[i * perCode] == 0xffe1 && !shift) // Shift_L
                shift = xcb_keycode_t(setup->min_keycode + i);
        }
        std::free(map);
        if (!code || (shifted && !shift))
            return false;
        if (shifted)
            xcb_test_fake_input(connection, XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        if (shifted)
            xcb_test_fake_input(connection, XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection);
        return true;
    }

    bool type(const QString &text)
    {
        for (QChar c : text)
            if (!type(uint32_t(c.unicode())))
                return false;
        return true;
    }
};

constexpr uint32_t kTab = 0xff09;
constexpr uint32_t kReturn = 0xff0d;

// The desktop's notification area, as the system tray protocol has it: the owner of the
// "_NET_SYSTEM_TRAY_S<screen>" selection, to which a program sends a dock request for its icon.
struct NotificationArea
{
    XServer &display;
    xcb_window_t window = 0;
    xcb_atom_t opcode = 0;
    QList<xcb_window_t> icons;      // the windows a dock request asked to show in the area
    QList<xcb_window_t> popUps;     // windows mapped on the screen past the window manager

    explicit NotificationArea(XServer &d) : display(d)
    {
        window = xcb_generate_id(display.connection);
        xcb_create_window(display.connection, XCB_COPY_FROM_PARENT, window, display.screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, display.screen->root_visual, 0, nullptr);
        const uint32_t rootEvents[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(display.connection, display.screen->root, XCB_CW_EVENT_MASK, rootEvents);
        opcode = display.atom("_NET_SYSTEM_TRAY_OPCODE");
        xcb_set_selection_owner(display.connection, window, display.atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
        xcb_flush(display.connection);
    }

    void read()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(display.connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                if (message->window == window && message->type == opcode && message->data.data32[1] == 0) // SYSTEM_TRAY_REQUEST_DOCK
                    icons << message->data.data32[2];
            } else if (type == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (map->override_redirect)
                    popUps << map->window;
            }
            std::free(event);
        }
    }

    // Pop-ups other than an icon: a notification's message.
    int messages() const
    {
        int count = 0;
        for (xcb_window_t popUp : popUps)
            count += icons.contains(popUp) ? 0 : 1;
        return count;
    }
};

// The test host with the real program, in a folder of its own for preferences.
struct Program
{
    QTemporaryDir home;
    QProcess process;
    QByteArray output;
    xcb_window_t window = 0;
    xcb_window_t view = 0;

    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        // No session bus: secrets stay in memory and notifications go to the notification area.
        env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(BRISKO_XCB_HOST), {});
        return waitForLine("host-shown");
    }

    bool waitForLine(const QByteArray &line)
    {
        QElapsedTimer timer;
        timer.start();
        while (!output.contains(QByteArray(line + '\n'))) {
            if (timer.elapsed() > kWait || process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
            static const QRegularExpression ids(u"^(host|view)-window (\\d+)$"_s, QRegularExpression::MultilineOption);
            for (auto it = ids.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
                const auto match = it.next();
                (match.captured(1) == u"host"_s ? window : view) = match.captured(2).toUInt();
            }
        }
        return true;
    }

    std::optional<int> exitCode()
    {
        if (!process.waitForFinished(kWait))
            return std::nullopt;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

// The engine's view and the application's window in it: the view's one child.
xcb_window_t screenWindow(const XServer &display, xcb_window_t view)
{
    const QList<xcb_window_t> children = display.children(view);
    return children.size() == 1 ? children.first() : xcb_window_t(XCB_NONE);
}

// A drawn screen: none of the host's own background shows, and there is more than a flat fill.
bool drawnScreen(const QImage &image, const QSize &size)
{
    if (image.size() != size)
        return false;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            if ((line[x] | 0xFF000000) == kHostBackground)
                return false;
            colours.insert(line[x]);
        }
    }
    return colours.size() > 8;
}

// The owner signs in with the keyboard alone: Tab to the first field, the e-mail, Tab, the
// password, Enter.
bool typeSignIn(XServer &display)
{
    return display.type(kTab) && display.type(u"demo@brisko.la"_s) && display.type(kTab) && display.type(u"demo1234"_s)
        && display.type(kReturn);
}

} // namespace

class TestEmbedding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(XServer().ok(), "no X server: run under run_isolated.sh");
    }

    // The sign-in screen is drawn in the host's window and follows its size, the keyboard
    // reaches its fields (through the view, on to the screen, and again after the host lost
    // and regained the focus), and the close button ends the program with 0.
    void drawnInTheHostsWindow()
    {
        ShopServerProcess server;
        QVERIFY2(server.start(QStringLiteral(BRISKO_SERVER_BINARY), {u"--port"_s, u"8750"_s, u"--daily-report-time"_s, u"off"_s}),
                 server.output().constData());
        QCOMPARE(server.baseUrl(), u"http://127.0.0.1:8750/"_s);
        XServer display;
        Program program;
        QVERIFY2(program.start(), program.output.constData());
        QVERIFY(program.window && program.view);

        // The view is a shown child of the host's window, and the screen a shown child of it.
        QCOMPARE(display.children(program.window), QList<xcb_window_t>{program.view});
        QTRY_VERIFY_WITH_TIMEOUT(screenWindow(display, program.view) != XCB_NONE, kWait);
        const xcb_window_t screen = screenWindow(display, program.view);
        QTRY_VERIFY_WITH_TIMEOUT(display.viewable(screen), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(drawnScreen(display.capture(program.window), QSize(1280, 720)), kWait);

        // The user makes the window larger: the view and the screen in it follow, and it is
        // drawn all over.
        display.resize(program.window, 1000, 900);
        QTRY_COMPARE_WITH_TIMEOUT(display.size(program.view), QSize(1000, 900), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(display.size(screen), QSize(1000, 900), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(drawnScreen(display.capture(program.window), QSize(1000, 900)), kWait);

        // The window is activated: the focus goes to the view, which passes it on to the screen.
        display.focusWindow(program.window);
        QTRY_COMPARE_WITH_TIMEOUT(display.focus(), screen, kWait);
        QVERIFY(display.type(kTab) && display.type(u"demo@brisko.la"_s) && display.type(kTab));

        // Another window takes the focus, then the user comes back: the screen has it again.
        display.focusWindow(display.screen->root);
        QTRY_COMPARE_WITH_TIMEOUT(display.focus(), display.screen->root, kWait);
        display.focusWindow(program.window);
        QTRY_COMPARE_WITH_TIMEOUT(display.focus(), screen, kWait);
        QVERIFY(display.type(u"demo1234"_s) && display.type(kReturn));
        QTRY_COMPARE_WITH_TIMEOUT(server.count(u"/user/login 200"_s), 1, kWait);

        display.requestClose(program.window);
        QCOMPARE(program.exitCode(), std::optional<int>(0));
    }

    // The Windows host registers the push plug-in, which has no service to reach here: the
    // program's own channel to the shop server carries the shop's messages instead, and a
    // parcel that arrives shows as a notification. The notification area shows the program's
    // icon only from the first message on.
    void shipmentArrivalIsNotified()
    {
        ShopServerProcess server;
        QVERIFY2(server.start(QStringLiteral(BRISKO_SERVER_BINARY), {u"--port"_s, u"8750"_s, u"--daily-report-time"_s, u"off"_s}),
                 server.output().constData());
        const QString base = server.baseUrl();
        XServer display;
        NotificationArea area(display);
        Program program;
        QVERIFY2(program.start(), program.output.constData());
        const xcb_window_t window = program.window;
        QTRY_VERIFY_WITH_TIMEOUT(screenWindow(display, program.view) != XCB_NONE, kWait);
        const xcb_window_t screen = screenWindow(display, program.view);
        display.focusWindow(window);
        QTRY_COMPARE_WITH_TIMEOUT(display.focus(), screen, kWait);
        QVERIFY(typeSignIn(display));
        QTRY_COMPARE_WITH_TIMEOUT(server.count(u"/user/login 200"_s), 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(server.count(u"/user/events 101"_s) == 1, kWait);
        area.read();
        QVERIFY(area.icons.isEmpty());
        QCOMPARE(area.messages(), 0);

        const QJsonObject signIn = callShopServer(base, "POST", u"/user/login"_s, {{u"email"_s, u"demo@brisko.la"_s}, {u"password"_s, u"demo1234"_s}});
        const QString token = signIn.value(u"access_token"_s).toString();
        const qint64 shop = signIn.value(u"user"_s).toObject().value(u"id"_s).toInteger();
        QVERIFY(!token.isEmpty());
        // The third and the fourth of the program's shipment statuses: sent, and arrived at the
        // branch.
        const QJsonObject created = callShopServer(base, "POST", u"/tracking/create"_s,
                                         {{u"user_id"_s, shop}, {u"product_detail"_s, u"ກາເຟ"_s}, {u"sale_price"_s, u"54000"_s},
                                          {u"client_name"_s, u"ນາງ ແກ້ວ"_s}, {u"client_phone"_s, u"55512399"_s},
                                          {u"client_address"_s, u"ສາຂາ ໂພນຕ້ອງ"_s}, {u"company_logistic"_s, u"ອານຸສິດ"_s},
                                          {u"date_order"_s, u"2024-05-01T14:30:00.000"_s}, {u"pay_option"_s, u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s},
                                          {u"pay_hipping"_s, u"false"_s}, {u"tracking_status"_s, u"ຈັດສົ່ງຕົ້ນທາງແລ້ວ"_s},
                                          {u"date_update"_s, u"2024-05-01T14:30:00.000"_s}, {u"tracking_number"_s, QString()}},
                                         token);
        const qint64 parcel = created.value(u"id"_s).toInteger();
        QVERIFY(parcel > 0);
        QVERIFY(callShopServer(base, "POST", u"/tracking/tracking_status"_s, {{u"tracking_id"_s, parcel}, {u"tracking_status"_s, u"ຮອດໄປທາງແລ້ວ"_s}}, token)
                    .value(u"status"_s).toBool());
        QTRY_VERIFY_WITH_TIMEOUT((area.read(), area.icons.size() == 1 && area.messages() == 1), kWait);

        display.requestClose(window);
        QCOMPARE(program.exitCode(), std::optional<int>(0));
    }
};

QTEST_GUILESS_MAIN(TestEmbedding)
#include "tst_embedding.moc"
