// The counter's search and scans with a large catalogue: 5,000 products with photos.
//   counter_search_bench [products]
// Measures, in one run and on the same keystrokes:
//  - a key typed into the search field to the grid's redrawn frame (the program as it runs,
//    keys a hand's pace apart);
//  - the filter set on the counter's index of precomputed keys to the redrawn frame, against a
//    plain filter model that compares every product's name and code, case-insensitively, at
//    each keystroke (a QSortFilterProxyModel), shown in the same grid;
//  - the filtering alone, both ways;
//  - a scan's Enter to the cart's redrawn frame.
// Measures only; nothing here asserts a time.
#include "quick_helpers.h"
#include "test_app.h"

#include "product/pos.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSortFilterProxyModel>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>

namespace {

QString photo(int seed)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 120, 220));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(seed * 71 % 360, 180, 180));
    painter.drawEllipse(QRect(40, 40, 120, 120));
    painter.end();
    return jpegBase64(image, 80);
}

const QStringList &words()
{
    static const QStringList list{QStringLiteral("ນ້ຳດື່ມ"), QStringLiteral("ເບຍລາວ"), QStringLiteral("ກາເຟ"), QStringLiteral("ເຂົ້າໜຽວ"), QStringLiteral("ໝີ່ກຶ່ງ"),
                                  QStringLiteral("ສະບູ່"), QStringLiteral("ນົມສົດ"), QStringLiteral("Coca Cola"), QStringLiteral("Pepsi"), QStringLiteral("Oishi"),
                                  QStringLiteral("ແຊມພູ"), QStringLiteral("ນ້ຳປາ"), QStringLiteral("ຢາສີຟັນ"), QStringLiteral("Lays"), QStringLiteral("M-150")};
    return list;
}

QString code(int i)
{
    return QStringLiteral("885%1").arg(i + 1, 10, 10, QLatin1Char('0'));
}

QByteArray catalogue(int count)
{
    QList<QString> photos;
    for (int i = 0; i < 40; ++i)
        photos << photo(i);
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("id"), i + 1},
                                {QStringLiteral("product_name"), QStringLiteral("%1 %2 ຂະໜາດ %3").arg(words().at(i % words().size())).arg(i + 1).arg(i % 7 + 1)},
                                {QStringLiteral("product_code"), code(i)},
                                {QStringLiteral("product_quantity"), QStringLiteral("1000")},
                                {QStringLiteral("product_unit"), QStringLiteral("ອັນ")},
                                {QStringLiteral("buy_price"), QString::number(1000 + i)},
                                {QStringLiteral("sale_price"), QString::number(2000 + i * 10)},
                                {QStringLiteral("product_photo"), photos.at(i % photos.size())}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// What a plain implementation does: at each keystroke, every product's name and code compared
// case-insensitively, through a filter model over the product list.
class PlainFilter : public QSortFilterProxyModel
{
public:
    explicit PlainFilter(ProductModel *source) : m_source(source) { setSourceModel(source); }
    void setText(const QString &text)
    {
        m_text = text;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        const ProductRecord &record = m_source->products().at(row);
        return m_text.isEmpty() || record.name.contains(m_text, Qt::CaseInsensitive) || record.code.contains(m_text, Qt::CaseInsensitive);
    }

private:
    ProductModel *m_source;
    QString m_text;
};

struct Times
{
    QList<double> values;
    void add(double ms) { values << ms; }
    void report(const char *name) const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const auto over = std::count_if(values.begin(), values.end(), [](double ms) { return ms > 16.0; });
        std::printf("%-44s n %3lld  median %7.2f ms  max %7.2f ms  over 16 ms: %lld\n", name, qint64(sorted.size()),
                    sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2), sorted.isEmpty() ? 0 : sorted.last(), qint64(over));
    }
};

// Runs `step` and waits for the next drawn frame; the time from the step to the frame.
template<typename Step>
double untilFrame(QQuickWindow *window, Step step)
{
    bool drawn = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; });
    QElapsedTimer timer;
    timer.start();
    step();
    // A step that changes nothing on screen is still followed by a frame: the next one is
    // asked for, so each step is timed to its frame alike.
    window->update();
    while (!drawn && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);
    // Tiles that left the grid go now, as the running program's event loop would let them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;

    std::printf("building %d products with photos...\n", count);
    const QByteArray body = catalogue(count);
    QQmlEngine engine;
    TestApp t(false, TestApp::Time::Real);
    t.signIn();
    t.server.on("GET", QStringLiteral("/product/list"), ScriptedAnswer::raw(200, body, "application/json"));
    QQuickWindow *window = t.app->createWindow(engine);
    if (!window)
        return 1;
    window->resize(1280, 720);
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return 1;
    t.nav().replaceAllWith(QStringLiteral("Pos"));
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    QQuickItem *grid = nullptr;
    QQuickItem *field = nullptr;
    QElapsedTimer wait;
    wait.start();
    while (!(pos->products()->count() == count && grid && field && field->hasActiveFocus() && grid->property("count").toInt() == count)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        grid = findItem(window->contentItem(), QStringLiteral("productGrid"));
        field = findItem(window->contentItem(), QStringLiteral("searchField"));
        if (wait.elapsed() > 120000) {
            std::printf("the counter did not load in 2 minutes\n");
            return 1;
        }
    }
    QTest::qWait(500);

    // Typing a name, taking it back, typing a code: the texts the grid shows one after another.
    const QString name = QStringLiteral("coca cola 12");
    const QString codeStart = code(4321).left(9);
    QStringList texts;
    for (int i = 1; i <= name.size(); ++i)
        texts << name.left(i);
    for (int i = name.size() - 1; i >= 0; --i)
        texts << name.left(i);
    for (int i = 1; i <= codeStart.size(); ++i)
        texts << codeStart.left(i);

    // 1. The program: key events into the search field, at a brisk hand's pace (a key every
    // 100 ms; keys as quick as a scanner's wait for a pause before they filter).
    Times typed;
    QString previous;
    for (const QString &text : std::as_const(texts)) {
        QTest::qWait(100);
        if (text.size() > previous.size())
            typed.add(untilFrame(window, [&] { QTest::keyClick(window, text.back().toLatin1()); }));
        else
            typed.add(untilFrame(window, [&] { QTest::keyClick(window, Qt::Key_Backspace); }));
        previous = text;
    }
    untilFrame(window, [&] { pos->clearSearch(); });

    // 2. The same texts set straight on the two filters, each shown in the grid.
    Times indexFrames;
    Times indexAlone;
    for (const QString &text : std::as_const(texts))
        indexFrames.add(untilFrame(window, [&] { pos->matches()->setFilter(text); }));
    pos->matches()->setFilter(QString());

    PlainFilter plain(pos->products());
    grid->setProperty("model", QVariant::fromValue<QObject *>(&plain));
    untilFrame(window, [] { });
    Times plainFrames;
    Times plainAlone;
    for (const QString &text : std::as_const(texts))
        plainFrames.add(untilFrame(window, [&] { plain.setText(text); }));
    plain.setText(QString());
    grid->setProperty("model", QVariant::fromValue<QObject *>(pos->matches()));
    untilFrame(window, [] { });

    // 3. The filtering alone, no view attached: both models made afresh over the same products.
    {
        ProductMatches index(pos->products());
        PlainFilter filter(pos->products());
        for (int round = 0; round < 5; ++round)
            for (const QString &text : std::as_const(texts)) {
                QElapsedTimer timer;
                timer.start();
                index.setFilter(text);
                indexAlone.add(timer.nsecsElapsed() / 1e6);
                timer.start();
                filter.setText(text);
                filter.rowCount(); // the model filters when it is first asked
                plainAlone.add(timer.nsecsElapsed() / 1e6);
            }
    }

    // 4. Scans: the code typed at once, then Enter to the cart's redrawn frame.
    Times scans;
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(100);
        for (const QChar digit : code((i * 997) % count))
            QTest::keyClick(window, digit.toLatin1());
        scans.add(untilFrame(window, [&] { QTest::keyClick(window, Qt::Key_Return); }));
    }
    const int lines = pos->cart()->count();

    std::printf("%d products; %lld keystrokes (\"%s\", taken back, then \"%s\")\n", count, qint64(texts.size()), qPrintable(name),
                qPrintable(codeStart));
    typed.report("key in the search field -> grid drawn");
    indexFrames.report("index filter set -> grid drawn");
    plainFrames.report("plain filter model set -> grid drawn");
    indexAlone.report("index filter alone, no view (5 rounds)");
    plainAlone.report("plain filter model alone, no view (5 rounds)");
    scans.report("scan Enter -> cart drawn");
    std::printf("cart lines after the scans: %d\n", lines);
    return 0;
}
