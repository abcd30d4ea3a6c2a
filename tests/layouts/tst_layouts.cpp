// The layouts at 480×800, 1280×720 and 1920×1080: what must be in view is in view, nothing
// floats over what it covers, and wide windows keep content to a readable width.
#include "quick_helpers.h"
#include "shop_window.h"

#include "kit/route_names.h"
#include "product/receipt.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The sizes sit on both sides of the width limits checked below. 480 is under the 760 allowed for
// cards, so there the window itself sets the width; 1280 and 1920 are above both 760 and 1200, so
// only there do the limit and the centring mean something.
const QSize kNarrow(480, 800);
const QSize kOrdinary(1280, 720);
const QSize kWide(1920, 1080);

// Maps the item's own rectangle to scene coordinates, so that items with different parents can be
// compared. The result is a snapshot: after a scroll or a layout change it has to be taken again.
// It is not clipped either, so an item scrolled half out of a list still reports its full height.
QRectF inWindow(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Finds an item whether or not it is visible: filteredShipmentList() gets the hidden filter bar
// this way and then asks for its visibility. Where a test needs the item to be on show it uses
// shownItem() instead.
QQuickItem *named(ShopWindow &w, const QString &name)
{
    return findItem(w.window->contentItem(), name);
}

// Scrolls a flickable to its end, as far as a user can.
void scrollToEnd(QQuickItem *flickable)
{
    // The largest offset is the content's height less the viewport's: 900 of content in a 600 high
    // area ends at 300. Content shorter than the area gives a negative number, which is held at 0,
    // because a contentY set from code is not kept within the bounds as a user's drag is.
    const qreal end = flickable->property("contentHeight").toReal() - flickable->height();
    flickable->setProperty("contentY", qMax<qreal>(0, end));
    settle(50);
}

// One row as "/tracking/list" answers it: the shipment under "Tracking", beside a null "Order".
// The id also makes the payment code, so id 3 gives "PM-3". cardWidths_data() takes the inner
// object alone, since the arrivals list is answered without the wrapper.
QJsonObject shipment(int id, const QString &client)
{
    return QJsonObject{{QStringLiteral("Tracking"),
                        QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("payment_code"), QStringLiteral("PM-%1").arg(id)},
                                    {QStringLiteral("product_detail"), QStringLiteral("ເສື້ອ")},
                                    {QStringLiteral("sale_price"), QStringLiteral("150000")},
                                    {QStringLiteral("client_name"), client},
                                    {QStringLiteral("client_phone"), QStringLiteral("55551234")},
                                    {QStringLiteral("company_logistic"), QStringLiteral("ອານຸສິດ")},
                                    {QStringLiteral("date_order"), QStringLiteral("2024-05-01T14:30:00.000")},
                                    {QStringLiteral("tracking_status"), QStringLiteral("ລໍຖ້າແພັກເຄື່ອງ")},
                                    {QStringLiteral("tracking_number"), QString()}}},
                       {QStringLiteral("Order"), QJsonValue()}};
}

// Opens the shipment list with six rows that differ only in id and payment code. The rows are the
// same whatever the search is, so a test of the filter has to look at the keyword the program
// sent, not at the cards.
bool openShipments(ShopWindow &w, const QString &client = QStringLiteral("ນາງ ແກ້ວ"), const QString &search = QString())
{
    QJsonArray rows;
    for (int id = 1; id <= 6; ++id)
        rows.append(shipment(id, client));
    // The answer has to be in place before the route opens, because opening the list already sends
    // the request.
    w.t.server.onJson("GET", QStringLiteral("/tracking/list"), 200, rows);
    return w.open(RouteNames::ListTracking, {{QStringLiteral("search"), search}}) != nullptr;
}

// The cards the list holds at this moment, in child order, which need not be the order of the
// rows. A list view creates delegates near its viewport and may drop them on scrolling, so the
// result can be fewer than six and should be fetched again after each scroll.
QList<QQuickItem *> cards(ShopWindow &w)
{
    QList<QQuickItem *> found;
    QQuickItem *list = named(w, QStringLiteral("trackingList"));
    if (!list)
        return found;
    // Delegates are children of the view's inner content item, not of the view itself. The class
    // name is compared by its start because the QML engine appends a suffix of its own to the
    // names of types written in QML.
    auto *content = list->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *child : content->childItems())
        if (child->isVisible() && QByteArray(child->metaObject()->className()).startsWith("TrackingCard"))
            found << child;
    return found;
}

// Home with every start-up request answered.
bool openHome(ShopWindow &w)
{
    FakeServer &server = w.t.server;
    server.onJson("GET", QStringLiteral("/user/check-version"), 200, QJsonObject{});
    server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{{QStringLiteral("ok"), true}});
    server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{{QStringLiteral("status"), true}});
    server.onJson("GET", QStringLiteral("/logistics/list-notification-tracking"), 200, QJsonArray());
    server.onJson("GET", QStringLiteral("/tracking/list-notification-tracking-long"), 200, QJsonArray());
    return w.open(RouteNames::Home) != nullptr;
}

} // namespace

// Each test builds its own ShopWindow, so canned answers and request counts do not carry over from
// one test to the next. A slot with a "_data" partner runs once for each row of it.
class TestLayouts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // On a narrow window the last tile scrolls clear of the help button (the tile area ends
    // above the round buttons); on a wide one the tiles keep to a readable width, centred.
    void homeTiles_data()
    {
        QTest::addColumn<QSize>("size");
        // At 480 the limit is the window's own width; on the larger windows the tiles have to stop
        // at 1200.
        QTest::addColumn<qreal>("maxSpan");
        QTest::newRow("480x800") << kNarrow << 480.0;
        QTest::newRow("1280x720") << kOrdinary << 1200.0;
        QTest::newRow("1920x1080") << kWide << 1200.0;
    }
    void homeTiles()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, maxSpan);
        ShopWindow w;
        QVERIFY(w.show(size));
        QVERIFY(openHome(w));
        QQuickItem *area = named(w, QStringLiteral("tileArea"));
        QQuickItem *tiles = named(w, QStringLiteral("tiles"));
        QQuickItem *help = named(w, QStringLiteral("helpButton"));
        QVERIFY(area && tiles && help);
        scrollToEnd(area);
        const QList<QQuickItem *> tileItems = tiles->childItems();
        // Only the first six children are read as tiles. More are accepted, because childItems()
        // also lists helpers such as a Repeater, which is an item itself.
        QVERIFY(tileItems.size() >= 6);
        const QRectF last = inWindow(tileItems.at(5));
        QVERIFY2(inWindow(area).contains(last), "the last tile scrolls fully into view");
        QVERIFY2(!last.intersects(inWindow(help)), "the help button does not cover the last tile");
        // The first and sixth tile together span the whole grid only if the sixth ends a full row,
        // as it does with 1, 2, 3 or 6 columns. With four columns it would stand second in its
        // row, and the span would come out too narrow and off centre.
        const QRectF span = inWindow(tileItems.at(0)).united(inWindow(tileItems.at(5)));
        QVERIFY(span.width() <= maxSpan);
        // Just under two pixels are allowed for rounding: at 1280 the centre must lie between 638
        // and 642.
        QVERIFY(qAbs(span.center().x() - size.width() / 2.0) < 2);
    }

    // The shipment list: no floating button lies over a card, wherever the list is scrolled;
    // on a wide window the cards keep to a readable width, centred.
    void shipmentCards_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("480x800") << kNarrow;
        QTest::newRow("1280x720") << kOrdinary;
        QTest::newRow("1920x1080") << kWide;
    }
    void shipmentCards()
    {
        QFETCH(QSize, size);
        ShopWindow w;
        QVERIFY(w.show(size));
        QVERIFY(openShipments(w));
        QQuickItem *list = named(w, QStringLiteral("trackingList"));
        QVERIFY(list);
        // The buttons are measured once, before any scrolling, since they stand still while the
        // list moves beneath them.
        const QRectF sync = inWindow(named(w, QStringLiteral("syncButton")));
        const QRectF report = inWindow(named(w, QStringLiteral("reportButton")));
        const QRectF listRect = inWindow(list);
        // The top, then two uneven offsets, so that the cards meet the buttons' height at
        // different points.
        for (const qreal y : {0.0, 333.0, 777.0}) {
            list->setProperty("contentY", y);
            settle(50);
            const QList<QQuickItem *> shown = cards(w);
            QVERIFY(!shown.isEmpty());
            for (QQuickItem *card : shown) {
                // Only the part of a card inside the list counts. Without the clipping, a card
                // reaching past the list's edge would be reported as covered by a button that lies
                // outside the list. A card wholly outside gives an empty rectangle, which
                // intersects nothing.
                const QRectF rect = inWindow(card).intersected(listRect);
                QVERIFY2(!rect.intersects(sync) && !rect.intersects(report), "a floating button covers a card");
                QVERIFY(card->width() <= 760);
                // The centre is taken from the unclipped card; scrolling is vertical and does not
                // change its x.
                QVERIFY(qAbs(inWindow(card).center().x() - size.width() / 2.0) < 2);
            }
        }
    }

    // A customer's name too long for the card's two lines is cut; the phone stays in view.
    void longClientName_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("480x800") << kNarrow;
        QTest::newRow("1280x720") << kOrdinary;
    }
    void longClientName()
    {
        QFETCH(QSize, size);
        ShopWindow w;
        QVERIFY(w.show(size));
        // The name is repeated twelve times, far more than two lines hold, and all six rows carry
        // it, so whichever card is found first shows the case.
        QVERIFY(openShipments(w, QStringLiteral("ນາງ ແກ້ວມະນີ ສຸລິຍະວົງ ").repeated(12)));
        QQuickItem *phone = shownItem(w.window, QStringLiteral("clientPhone"));
        QVERIFY2(phone, "the phone stands on its own line");
        // The comma that parts name and phone belongs to the phone's text, and stays there when
        // the phone has a line to itself.
        QCOMPARE(phone->property("text").toString(), QStringLiteral(", 55551234"));
        QVERIFY(inWindow(phone).right() <= size.width());
        QVERIFY(!shownItem(w.window, QStringLiteral("clientWhole")));
    }

    // A list opened from the shipment report with a status says what it shows, and a press on
    // "ສະແດງທັງໝົດ" lists every shipment again; a list opened plainly shows no such bar.
    void filteredShipmentList()
    {
        ShopWindow w;
        QVERIFY(w.show(kNarrow));
        QVERIFY(openShipments(w, QStringLiteral("ນາງ ແກ້ວ"), QStringLiteral("ສົ່ງສຳເລັດ")));
        QVERIFY(shownItem(w.window, QStringLiteral("ສະແດງສະເພາະ: ສົ່ງສຳເລັດ")));
        QQuickItem *bar = named(w, QStringLiteral("filterBar"));
        QVERIFY(!inWindow(bar).intersects(inWindow(cards(w).value(0))));
        QVERIFY(w.press(QStringLiteral("clearFilter")));
        // The first request came from opening the list, the second from clearing the filter.
        QTRY_COMPARE(w.t.server.countTo(QStringLiteral("/tracking/list")), 2);
        // Index 1 is the request after the press. The expected list holds one empty string: the
        // keyword is still sent, but with nothing in it.
        QCOMPARE(w.t.server.requestsTo(QStringLiteral("/tracking/list")).at(1).queryValues(QStringLiteral("keyword")), QStringList{QString()});
        // The bar is hidden, not removed, so the pointer found earlier is still good here.
        QTRY_VERIFY(!bar->isVisible());

        // A second window with a fake server of its own, so the requests counted above play no
        // part.
        ShopWindow plain;
        QVERIFY(plain.show(kNarrow));
        QVERIFY(openShipments(plain));
        QVERIFY(!named(plain, QStringLiteral("filterBar"))->isVisible());
    }

    // A field's message line stays when the message goes: the fields below keep their place.
    void fieldsKeepTheirPlace()
    {
        ShopWindow w;
        // Tall enough for the whole form and its messages, the save button included.
        QVERIFY(w.show(QSize(800, 1200)));
        w.t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, QJsonArray());
        QVERIFY(w.open(RouteNames::FormProduct));
        // A QPointer becomes null if the form rebuilds its fields in between. The check before the
        // last measurement then fails cleanly instead of reading a deleted item.
        QPointer<QQuickItem> below = named(w, QStringLiteral("buyPriceField"));
        QVERIFY(below);
        QVERIFY(w.press(QStringLiteral("ບັນທຶກ")));
        QTRY_VERIFY(shownItem(w.window, QStringLiteral("ກະລຸນາປ້ອນຊື້ສີນຄ້າ")));
        settle(50);
        // Measured while the messages show. Only the name is filled in afterwards, so a field that
        // moved would have moved because of the name's message.
        const qreal withMessages = inWindow(below).y();
        QVERIFY(w.press(QStringLiteral("nameField")));
        w.type(QStringLiteral("ນ້ຳ"));
        QVERIFY(w.press(QStringLiteral("ບັນທຶກ")));
        QTRY_VERIFY(!shownItem(w.window, QStringLiteral("ກະລຸນາປ້ອນຊື້ສີນຄ້າ")));
        settle(50);
        QVERIFY(below);
        QCOMPARE(inWindow(below).y(), withMessages);
    }

    // An edited product's long name shows from its first letter, not scrolled to its end.
    void longNameOpensAtItsStart()
    {
        ShopWindow w;
        QVERIFY(w.show(kNarrow));
        w.t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, QJsonArray());
        const QJsonObject product{{QStringLiteral("id"), 5}, {QStringLiteral("product_name"), QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ 1.5 ລິດ ແພັກ 6 ຕຸກ ລາຄາສົ່ງ ສຳລັບຮ້ານຄ້າ ແລະ ຮ້ານອາຫານ ທົ່ວປະເທດ ລາວ")},
                                  {QStringLiteral("product_code"), QStringLiteral("W-1")}, {QStringLiteral("product_quantity"), QStringLiteral("4")},
                                  {QStringLiteral("product_unit"), QStringLiteral("ແພັກ")}, {QStringLiteral("buy_price"), QStringLiteral("60000")},
                                  {QStringLiteral("sale_price"), QStringLiteral("100000")}, {QStringLiteral("product_photo"), QJsonValue::Null}};
        QVERIFY(w.open(RouteNames::FormProduct, {{QStringLiteral("product"), product}}));
        QQuickItem *input = nullptr;
        // The named item is the whole field; the text input sits somewhere inside it. The class
        // name is compared exactly, so if the input's QML declares properties of its own, its
        // class gets a suffix, nothing is found and the next check fails.
        for (QQuickItem *item : named(w, QStringLiteral("nameField"))->findChildren<QQuickItem *>())
            if (QByteArray(item->metaObject()->className()) == "QQuickTextInput")
                input = item;
        QVERIFY(input);
        QVERIFY(input->property("contentWidth").toReal() > input->width()); // too long to show whole
        QRectF first;
        // Asks the input where the cursor would stand before the first letter, in the input's own
        // coordinates with its scrolling included. A text 700 wide in an input 400 wide, scrolled
        // to its end, would give x = -300.
        QVERIFY(QMetaObject::invokeMethod(input, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0)));
        QVERIFY2(first.x() >= 0 && first.x() < input->width(), "the name's first letter is out of view");
    }

    // The calendar's weekday heads are seven different texts: Friday and Saturday apart.
    void calendarWeekdays()
    {
        ShopWindow w;
        QVERIFY(w.show(kNarrow));
        QVERIFY(openShipments(w));
        QVERIFY(w.press(QStringLiteral("appBarTrailing")));
        QVERIFY(w.press(QStringLiteral("calendar_today")));
        QVERIFY(w.waitForTop(QStringLiteral("DatePicker")));
        QStringList heads;
        // Each of the seven texts is counted at most once, if it is found on show. Were Saturday's
        // head the same as Friday's, one text would be missing and the count would be 6.
        for (const QString &day : {QStringLiteral("ຈ"), QStringLiteral("ອ"), QStringLiteral("ພ"), QStringLiteral("ພຫ"), QStringLiteral("ສຸ"), QStringLiteral("ເສ"), QStringLiteral("ອາ")})
            if (shownItem(w.window, day))
                heads << day;
        QCOMPARE(heads.size(), 7);
        w.escape();
    }

    // A tooltip shown while the pointer rests on a button goes when a dialog or sheet opens
    // over the screen, though the pointer has not moved.
    void noTooltipOverADialog()
    {
        ShopWindow w;
        QVERIFY(w.show(kOrdinary));
        QVERIFY(openHome(w));
        QQuickItem *button = shownItem(w.window, QStringLiteral("byStatusButton"));
        QVERIFY(button);
        QTest::mouseMove(w.window, inWindow(button).center().toPoint());
        // Returns the text of the first visible tooltip, or an empty string if there is none. Both
        // trees are searched because the tooltip shared by attached ToolTip properties can belong
        // to the engine, while a declared one belongs to the window's items.
        const auto tipShown = [&w] {
            for (QObject *object : w.engine.findChildren<QObject *>() + w.window->findChildren<QObject *>())
                if (object->inherits("QQuickToolTip") && object->property("visible").toBool())
                    return object->property("text").toString();
            return QString();
        };
        // Tooltips come after a delay, hence the retry. It has to be seen here first, or the last
        // check would pass without a tooltip ever having been there.
        QTRY_COMPARE(tipShown(), QStringLiteral("ຕາມສະຖານະ"));
        // Opened from code, not by a press: moving the pointer to another button would by itself
        // take the tooltip away.
        w.t.nav().pushNamed(RouteNames::Term);
        QVERIFY(w.waitForTop(RouteNames::Term));
        QTRY_COMPARE(tipShown(), QString());
    }

    // The product form's unit suggestions scroll into view above the bottom bar.
    void unitSuggestionsInView()
    {
        ShopWindow w;
        QVERIFY(w.show(kNarrow));
        QJsonArray units;
        for (const QString &unit : {QStringLiteral("ແກັດ"), QStringLiteral("ກິໂລ"), QStringLiteral("ກັບ"), QStringLiteral("ກ້ອນ"), QStringLiteral("ກະປ໋ອງ")})
            units.append(QJsonObject{{QStringLiteral("product_unit"), unit}});
        w.t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, units);
        QVERIFY(w.open(RouteNames::FormProduct));
        QVERIFY(w.press(QStringLiteral("unitField")));
        w.type(QStringLiteral("ກ"));
        QQuickItem *suggestions = named(w, QStringLiteral("unitSuggestions"));
        QVERIFY(suggestions);
        // Waits until the list has really grown. An empty or still closed list would end above the
        // bottom bar without proving anything.
        QTRY_VERIFY(suggestions->isVisible() && suggestions->height() > 100);
        QQuickItem *footer = shownItem(w.window, QStringLiteral("footerBar"));
        QVERIFY(footer);
        // Both rectangles are measured anew on each try, so the scrolling may still be under way
        // when this begins.
        QTRY_VERIFY2(inWindow(suggestions).bottom() <= inWindow(footer).top(), "the suggestions lie behind the bottom bar");
    }

    // The carrier account dialog grows with its messages: its button stays whole in view.
    void connectDialogButton()
    {
        ShopWindow w;
        QVERIFY(w.show(kNarrow));
        w.t.server.onJson("GET", QStringLiteral("/logistics/7"), 200, QJsonArray());
        QVERIFY(w.open(RouteNames::ListProfile));
        QVERIFY(w.press(QStringLiteral("carrierButton1")));
        QVERIFY(w.waitForTop(RouteNames::FormLogistics));
        // Pressed with both fields empty, which brings up two messages. Both are awaited before
        // measuring, since each adds to the dialog's height.
        QVERIFY(w.press(QStringLiteral("carrierConnect")));
        QTRY_VERIFY(shownItem(w.window, QStringLiteral("ກະລຸນາປ້ອນລະຫັດຜ່ານ")));
        QQuickItem *button = named(w, QStringLiteral("carrierConnect"));
        QQuickItem *scroller = named(w, QStringLiteral("logisticsScroller"));
        QVERIFY(button && scroller);
        QTRY_VERIFY(shownItem(w.window, QStringLiteral("ກະລຸນາປ້ອນຊື່ຜູ້ ຫຼຶ ເບີໂທ ເຂົ້່າລະບົບ")));
        settle(50);
        QVERIFY2(inWindow(scroller).contains(inWindow(button)), "the button is cut off");
        // An offset of 0 shows that the button is in view because the dialog grew, not because its
        // content was scrolled.
        QCOMPARE(scroller->property("contentY").toReal(), 0.0);
    }

    // The watermark grid: two photos a row on a narrow window, more and smaller ones on a
    // wide one.
    void watermarkColumns_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("columns");
        QTest::newRow("480x800") << kNarrow << 2;
        QTest::newRow("1920x1080") << kWide << 6;
    }
    void watermarkColumns()
    {
        QFETCH(QSize, size);
        QFETCH(int, columns);
        ShopWindow w;
        QVERIFY(w.show(size));
        QStringList photos;
        for (int i = 0; i < 8; ++i) {
            QImage image(QSize(40, 30), QImage::Format_RGB32);
            image.fill(Qt::gray);
            photos << w.t.dir.filePath(QStringLiteral("p%1.jpg").arg(i));
            QVERIFY(image.save(photos.last(), "JPEG"));
        }
        // The pictures the next choice of several files will return, set before the button that
        // asks for them is pressed. They are real JPEG files in the test's own folder.
        w.t.files.nextMany = photos;
        QVERIFY(w.open(RouteNames::MultiImageWatermark));
        QVERIFY(w.press(QStringLiteral("ເລືອກຮູບພາບ")));
        QQuickItem *grid = named(w, QStringLiteral("photoGrid"));
        QVERIFY(grid);
        QTRY_VERIFY(grid->isVisible());
        // A grid places as many whole cells in a row as fit, so the quotient is cut, not rounded:
        // 1900 / 300 = 6.33 gives 6 columns.
        QCOMPARE(int(grid->width() / grid->property("cellWidth").toReal()), columns);
    }

    // At 1280 the receipt and the product cards are not stretched edge to edge.
    void receiptWidth()
    {
        ShopWindow w;
        QVERIFY(w.show(kOrdinary));
        // The amounts agree with each other: 2 pieces at 50000 make the total of 100000, with no
        // discount, paid in full, so the change is 0.
        QVariantList items;
        items << QVariantMap{{QStringLiteral("id"), 3}, {QStringLiteral("product_name"), QStringLiteral("ເສື້ອ")}, {QStringLiteral("product_quantity"), 2},
                             {QStringLiteral("buy_price"), 30000.0}, {QStringLiteral("sale_price"), 50000.0}};
        const QVariantMap args{{QStringLiteral("total"), 100000.0}, {QStringLiteral("items"), items}, {QStringLiteral("discount"), 0.0},
                               {QStringLiteral("toPay"), 100000.0}, {QStringLiteral("paid"), 100000.0}, {QStringLiteral("change"), 0.0},
                               {QStringLiteral("payment_code"), QStringLiteral("PAY-77")}, {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}};
        QVERIFY(w.open(RouteNames::Receipt, args));
        QQuickItem *receipt = named(w, QStringLiteral("visibleReceipt"));
        QVERIFY(receipt);
        QVERIFY(receipt->width() <= 760);
        QVERIFY(qAbs(inWindow(receipt).center().x() - 640) < 2);
    }
    // The card lists keep their cards to a readable width, centred, from 1280 up.
    void cardWidths_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonArray>("answer");
        QTest::addColumn<QSize>("size");
        const QJsonObject product{{QStringLiteral("id"), 5}, {QStringLiteral("product_name"), QStringLiteral("ເຂົ້າສານ")}, {QStringLiteral("product_code"), QStringLiteral("R-5")},
                                  {QStringLiteral("product_quantity"), QStringLiteral("4")}, {QStringLiteral("product_unit"), QStringLiteral("ກິໂລ")},
                                  {QStringLiteral("buy_price"), QStringLiteral("60000")}, {QStringLiteral("sale_price"), QStringLiteral("100000")},
                                  {QStringLiteral("product_photo"), QJsonValue::Null}};
        const QJsonObject order{{QStringLiteral("id"), 2}, {QStringLiteral("order_number"), QStringLiteral("OD-0002")},
                                {QStringLiteral("platform_order"), QStringLiteral("Facebook")}, {QStringLiteral("order_date"), QStringLiteral("2024-05-01 13:05:00")}};
        const QJsonObject arrived = shipment(3, QStringLiteral("ນາງ ແກ້ວ")).value(QStringLiteral("Tracking")).toObject();
        for (const QSize &size : {kOrdinary, kWide}) {
            // The width goes into the row's name, which keeps the names of the six rows, three
            // lists at two sizes, distinct.
            const QByteArray at = QByteArray::number(size.width());
            QTest::newRow(QByteArray("products " + at).constData()) << RouteNames::ListProduct << QStringLiteral("productList") << QStringLiteral("/product/list") << QJsonArray{product} << size;
            QTest::newRow(QByteArray("orders " + at).constData()) << RouteNames::ListOrder << QStringLiteral("orderList") << QStringLiteral("/product/list-order") << QJsonArray{order} << size;
            QTest::newRow(QByteArray("arrivals " + at).constData()) << RouteNames::CheckTrackingArrived << QStringLiteral("noticeList") << QStringLiteral("/logistics/list-notification-tracking")
                                            << QJsonArray{arrived} << size;
        }
    }
    void cardWidths()
    {
        QFETCH(QString, route);
        QFETCH(QString, list);
        QFETCH(QString, path);
        QFETCH(QJsonArray, answer);
        QFETCH(QSize, size);
        ShopWindow w;
        QVERIFY(w.show(size));
        w.t.server.onJson("GET", path, 200, answer);
        QVERIFY(w.open(route));
        QQuickItem *view = named(w, list);
        QVERIFY(view);
        auto *content = view->property("contentItem").value<QQuickItem *>();
        QTRY_VERIFY(!content->childItems().isEmpty());
        int cards = 0;
        for (QQuickItem *card : content->childItems()) {
            // A view's content item can also hold children that are not cards, such as a highlight
            // or a footer. The three lists use different delegates, so a card is recognised by
            // being visible and at least 50 high, not by its class as in cards().
            if (!card->isVisible() || card->height() < 50)
                continue;
            ++cards;
            QVERIFY(card->width() <= 760);
            QVERIFY(qAbs(inWindow(card).center().x() - size.width() / 2.0) < 2);
        }
        // Each answer holds one row, so exactly one card is expected. This also keeps the test
        // from passing when the loop skipped everything and measured nothing.
        QCOMPARE(cards, 1);
    }
};

QTEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
