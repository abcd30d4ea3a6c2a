// Product, order and sale requests: what is sent, what comes back, and the notices.
#include "test_app.h"

#include "kit/dialogs.h"
#include "services/api_product.h"

#include <QJsonArray>
#include <QtTest>
#include <functional>

using namespace std::chrono_literals;

// Each test slot builds its own TestApp, so scripted answers, recorded requests and routes never
// carry over from one test or data row to the next. The services are coroutines, and
// QCoro::waitFor runs each one to its end before the checks that follow.
class TestApiProduct : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void changes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Holding the call as a std::function lets one test body drive methods with different
        // arguments. The type has to be spelled the same here, in the rows and in QFETCH, because
        // Qt Test compares the column's type when fetching.
        QTest::addColumn<std::function<int(Services &)>>("call");
        // The caller passes only the id; the product_status of 0 has to be added by
        // deleteProduct() itself.
        QTest::newRow("delete product") << QStringLiteral("/product/inactive") << QByteArray(R"({"product_id":12,"product_status":0})")
                                        << std::function<int(Services &)>([](Services &services) { return QCoro::waitFor(services.product.deleteProduct(12)); });
        // The quantity goes out as the string it came in, sign included, while the id is a number.
        // Turning it into an integer on the way would send -5 without quotes and fail the
        // comparison.
        QTest::newRow("stock reduction as typed") << QStringLiteral("/product/update-quantity") << QByteArray(R"({"product_id":12,"product_quantity":"-5"})")
                                                  << std::function<int(Services &)>([](Services &services) { return QCoro::waitFor(services.product.updateProductQuantity(12, QStringLiteral("-5"))); });
        // This method takes its id as a string, so the body holds "12" in quotes where the rows
        // above hold a bare 12.
        QTest::newRow("photo") << QStringLiteral("/product/edit_image") << QByteArray(R"({"product_id":"12","product_photo":"QUJD"})") << std::function<int(Services &)>([](Services &services) { return QCoro::waitFor(services.product.editImage(QStringLiteral("12"), QStringLiteral("QUJD"))); });
        QTest::newRow("delete order") << QStringLiteral("/product/delete-order") << QByteArray(R"({"order_id":3})")
                                      << std::function<int(Services &)>([](Services &services) { return QCoro::waitFor(services.product.deleteOrder(3)); });
    }

    // Runs once per row and makes the same call twice: the first meets the 400 and must return 0,
    // the second meets the 200 and must return 1.
    void changes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(std::function<int(Services &)>, call);
        TestApp t;
        t.signIn();
        // Puts one known route on the stack, so that the last check can tell whether the service
        // navigated anywhere.
        t.nav().replaceAllWith(QStringLiteral("Login"));

        // A refused change returns 0; the error hook shows the failure.
        t.server.onJson("POST", path, 400, QJsonObject{{QStringLiteral("detail"), QStringLiteral("no")}});
        // Answers for one path are used in the order they were added, so this one waits until the
        // 400 has been given out.
        t.server.onJson("POST", path, 200, QJsonObject{{QStringLiteral("status"), true}});
        QCOMPARE(call(t.services()), 0);
        QVERIFY(t.nav().isDialogOpen());
        t.clock->advance(2s); // the error dialog closes by itself
        QVERIFY(!t.nav().isDialogOpen());
        QCOMPARE(call(t.services()), 1);
        // Both calls were recorded, so last() picks the accepted one. The bodies are compared byte
        // for byte, which makes key order and the difference between 12 and "12" count.
        QCOMPARE(t.server.requestsTo(path).last().body, body);
        // The service only answers: the screens show the notice (tst_dialog_buttons).
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
    }

    void saveProduct()
    {
        TestApp t;
        t.signIn();
        t.nav().replaceAllWith(QStringLiteral("Login"));
        // Any body counts as success.
        t.server.on("POST", QStringLiteral("/product/create"), ScriptedAnswer::raw(200, "not json"));
        // OrderedJson keeps the keys in the order they are added. A QJsonObject sorts its keys and
        // would put buy_price first, which the expected text below would not match.
        OrderedJson product;
        product.add(QStringLiteral("user_id"), 7).add(QStringLiteral("product_name"), QStringLiteral("ນ້ຳ")).add(QStringLiteral("buy_price"), QStringLiteral("1000"));
        // The body "not json" cannot be parsed, so a result of size 1 shows that creation is
        // judged by the status and not by the content.
        QCOMPARE(QCoro::waitFor(t.services().product.createProduct(product)).size(), 1);
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/create")).value(0).body,
                 QStringLiteral(R"({"user_id":7,"product_name":"ນ້ຳ","buy_price":"1000"})").toUtf8());
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});

        // Here the request gets no usable answer at all, and updateProduct() has to come back
        // false instead of leaving the caller waiting.
        t.server.on("POST", QStringLiteral("/product/update"), ScriptedAnswer::drop());
        QVERIFY(!QCoro::waitFor(t.services().product.updateProduct(product)));
        // Lets whatever the failed update left pending finish before the next call is set up.
        t.runAll();
        // The dropped answer is removed so that the next call meets the 200 scripted below.
        t.server.clearScript();
        t.server.onJson("POST", QStringLiteral("/product/update"), 200, QJsonObject{});
        QVERIFY(QCoro::waitFor(t.services().product.updateProduct(product)));
    }

    void lists()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{QJsonObject{{QStringLiteral("id"), 1}}});
        t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, QJsonObject{{QStringLiteral("product_unit"), QStringLiteral("ກັບ")}});
        QCOMPARE(QCoro::waitFor(t.services().product.listProduct()).size(), 1);
        // listProduct() takes no argument, so the 7 has to come from the signed-in user.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/list")).value(0).queryValues(QStringLiteral("user_id")), QStringList{QStringLiteral("7")});
        QCOMPARE(QCoro::waitFor(t.services().product.getUnitProduct()).size(), 0); // an object where a list belongs
        // No answer was scripted for the order list. The failure reaches the caller as an empty
        // list, just like the wrong type above.
        QCOMPARE(QCoro::waitFor(t.services().product.listOrder()).size(), 0);      // 404
    }

    void createOrder()
    {
        TestApp t;
        t.signIn();
        t.nav().replaceAllWith(QStringLiteral("Login"));
        t.server.onJson("GET", QStringLiteral("/product/create-order"), 200, QJsonObject{{QStringLiteral("order_number"), QStringLiteral("OD-0042")}});
        const QJsonObject order = QCoro::waitFor(t.services().product.createOrder(QString()));
        QCOMPARE(order.value(QStringLiteral("order_number")).toString(), QStringLiteral("OD-0042"));
        const RecordedRequest request = t.server.requestsTo(QStringLiteral("/product/create-order")).value(0);
        // The keys are compared as a list, so user_id has to come before platform_order.
        QCOMPARE(request.queryKeys(), (QStringList{QStringLiteral("user_id"), QStringLiteral("platform_order")}));
        // A list holding one empty string means that the key was sent with no value. If the
        // service left the parameter out for an empty platform, the list itself would be empty.
        QCOMPARE(request.queryValues(QStringLiteral("platform_order")), QStringList{QString()});

        // The service only answers: the order list shows the notice (tst_list_order).
        t.runAll();
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
        // The order number comes back to the caller only; the service must not put it on the
        // clipboard.
        QVERIFY(t.clipboard.text.isEmpty());
    }

    void cancelSale()
    {
        TestApp t;
        t.signIn();
        t.nav().replaceAllWith(QStringLiteral("Login"));
        t.server.onJson("POST", QStringLiteral("/product/cancle-order"), 200, QJsonObject{{QStringLiteral("status"), true}});
        QCOMPARE(QCoro::waitFor(t.services().product.cancleOrder(QStringLiteral("PAY-1"))).answer.value(QStringLiteral("status")).toBool(), true);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")}); // the report shows the notice
        t.server.clearScript();
        t.server.onJson("POST", QStringLiteral("/product/cancle-order"), 500, QJsonObject{});
        // The scripted body is an empty object, so the false status cannot come from the server:
        // the service supplies it when the request fails.
        QCOMPARE(QCoro::waitFor(t.services().product.cancleOrder(QStringLiteral("PAY-1"))).answer, (QJsonObject{{QStringLiteral("status"), false}}));
    }

    void payment()
    {
        TestApp t;
        t.signIn();
        OrderedJson line;
        // The prices are doubles, yet 1500.0 is expected in the body as 1500 while 2500.5 keeps
        // its fraction. The line is an OrderedJson too, so the key order also holds inside the
        // items array.
        line.add(QStringLiteral("id"), 5).add(QStringLiteral("product_name"), QStringLiteral("ເຂົ້າ")).add(QStringLiteral("product_quantity"), 2)
            .add(QStringLiteral("buy_price"), 1500.0).add(QStringLiteral("sale_price"), 2500.5);
        OrderedJson body;
        // The discount stays a string because it was given as one, and the null QString is
        // expected as "", neither as null nor left out.
        body.add(QStringLiteral("user_id"), 7).add(QStringLiteral("items"), QList<OrderedJson>{line}).add(QStringLiteral("discount_amount"), QStringLiteral("10"))
            .add(QStringLiteral("payment_code"), QString());
        t.server.onJson("POST", QStringLiteral("/payment/create"), 200,
                        QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("payment_code"), QStringLiteral("P1")}});
        QCOMPARE(QCoro::waitFor(t.services().payment.createPayment(body)).value(QStringLiteral("payment_code")).toString(), QStringLiteral("P1"));
        QCOMPARE(t.server.requestsTo(QStringLiteral("/payment/create")).value(0).body,
                 QStringLiteral(R"({"user_id":7,"items":[{"id":5,"product_name":"ເຂົ້າ","product_quantity":2,"buy_price":1500,"sale_price":2500.5}],"discount_amount":"10","payment_code":""})")
                     .toUtf8());
        // A list where an object belongs, and a refused sale, both give {"status": false}.
        t.server.clearScript();
        t.server.onJson("POST", QStringLiteral("/payment/create"), 200, QJsonArray{1});
        QCOMPARE(QCoro::waitFor(t.services().payment.createPayment(body)), (QJsonObject{{QStringLiteral("status"), false}}));
        t.server.clearScript();
        t.server.onJson("POST", QStringLiteral("/payment/create"), 409, QJsonObject{{QStringLiteral("detail"), QStringLiteral("stock")}});
        // The whole object is compared, so the server's detail text must not leak into what the
        // caller gets.
        QCOMPARE(QCoro::waitFor(t.services().payment.createPayment(body)), (QJsonObject{{QStringLiteral("status"), false}}));
    }
};

// Generates main(), which runs the private slots and pairs each test with its _data slot by name.
// The moc file is included after it because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestApiProduct)
#include "tst_api_product.moc"
