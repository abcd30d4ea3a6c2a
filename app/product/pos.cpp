#include "product/pos.h"

#include "config/config.h"
#include "config/preference_keys.h"
#include "config/preferences.h"
#include "core/detached.h"
#include "core/freed_memory.h"
#include "kit/app_context.h"
#include "kit/leave_guard.h"
#include "kit/navigator.h"
#include "kit/route_names.h"
#include "kit/scan_guard.h"
#include "product/payment.h"
#include "services/services.h"

#include <algorithm>

using namespace std::chrono_literals;

Pos::Pos(AppContext &context, bool forOrder, QObject *parent) : Screen(context, parent), m_forOrder(forOrder), m_products(*context.images)
{
    QObject::connect(&m_cart, &Cart::changed, this, &Pos::changed);
    // Back on top (a dialog closed, the payment left): the keyboard goes back to the search.
    QObject::connect(this, &Screen::onTopChanged, this, [this] {
        if (onTop())
            Q_EMIT focusSearch();
    });
    QObject::connect(&m_filterWait, &DelayTimer::timeout, this, &Pos::applyFilter);
    QObject::connect(&context.services->outbox, &Outbox::changed, this, &Pos::waitingChanged);
    // Opened from the kept catalogue: the server's list as soon as the server answers again.
    QObject::connect(&context.services->outbox, &Outbox::reachable, this, [this] {
        if (m_offline && !m_loading && !m_refreshing)
            startDetached(getListProduct(), "product list");
    });
    QObject::connect(&m_matches, &QAbstractItemModel::modelReset, this, [this] { m_highlight = m_matches.count() > 0 ? 0 : -1; });
    // Matches that came with the rows read after the first screenful: a highlight moved stays.
    QObject::connect(&m_matches, &ProductMatches::countChanged, this, [this] {
        if (m_highlight < 0 && m_matches.count() > 0)
            m_highlight = 0;
        Q_EMIT searchChanged();
    });
    // What the list's parse freed is given back once its last row is read: with thousands of
    // photos it is several times what the grid keeps.
    QObject::connect(&m_products, &ProductModel::listRead, this, [this] {
        FreedMemory::release();
        Q_EMIT searchChanged(); // "no match" is said only now
    });
}

void Pos::initState()
{
    startDetached(loadListProduct(), "product list");
}

QString Pos::totalText() const
{
    return Config::currencyFormat(total()) + QStringLiteral(" ກີບ");
}

void Pos::setQuantityText(const QString &text)
{
    if (m_quantityText == text)
        return;
    m_quantityText = text;
    Q_EMIT quantityTextChanged();
}

QCoro::Task<> Pos::loadListProduct()
{
    QPointer<Pos> self(this);
    // A sale from the menus belongs to no order.
    if (!m_forOrder)
        preferences().remove(PrefKeys::orderNumber);
    m_loading = true;
    Q_EMIT changed();
    try {
        co_await getListProduct();
    } catch (...) {
        if (self) {
            self->m_loading = false;
            Q_EMIT self->changed();
        }
        throw;
    }
    if (!self)
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> Pos::getListProduct()
{
    QPointer<Pos> self(this);
    m_refreshing = true;
    StoredCatalogue::Listing listing = co_await services().catalogue.listProduct();
    if (!self)
        co_return;
    m_refreshing = false;
    m_offline = listing.stored;
    m_storedAt = listing.savedAt;
    // The answer's parse goes with the model's reading of it.
    if (!listing.products.isEmpty())
        m_products.setProducts(std::move(listing.products));
    Q_EMIT changed();
}

QString Pos::offlineText() const
{
    if (!m_offline)
        return QString();
    const QString when = m_storedAt.isValid() ? m_storedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    return QStringLiteral("ບໍ່ມີການເຊື່ອມຕໍ່: ສະແດງລາຍການສິນຄ້າທີ່ບັນທຶກໄວ້ ") + when;
}

int Pos::waitingCount() const
{
    return services().outbox.count();
}

void Pos::openWaitingSales()
{
    navigator().pushNamed(RouteNames::WaitingSales);
}

QString Pos::stockLeftText(const ProductRecord &product, bool allInCart)
{
    QString count = QString::number(std::max(0, product.stock));
    if (!product.unit.trimmed().isEmpty())
        count += QLatin1Char(' ') + product.unit.trimmed();
    // "There are 3, all in the cart already", or "3 left".
    if (allInCart && product.stock > 0)
        return QStringLiteral("ມີ %1, ຢູ່ໃນກະຕ່າແລ້ວທັງໝົດ").arg(count);
    return QStringLiteral("ເຫຼືອ %1").arg(count);
}

void Pos::addCart(const ProductRecord &product)
{
    const QColor red(0xFFF44336);
    const int row = m_cart.indexOf(product.id);
    if (row >= 0) {
        const int quantity = m_cart.lines().at(row).productQuantity;
        if (product.stock > quantity) {
            m_cart.setQuantity(row, quantity + 1);
            m_cart.moveToFront(row);
        } else {
            showWarning(QStringLiteral("ລາຍການສີນຄ້າໝົດແລ້ວ.!"), red, stockLeftText(product, true));
        }
    } else if (product.stock < 1) {
        showWarning(QStringLiteral("ລາຍການສີນຄ້າໝົດແລ້ວ.!"), red, stockLeftText(product, false));
    } else {
        CartLine line;
        line.id = product.id;
        line.productName = product.name;
        line.productQuantity = 1;
        line.buyPrice = product.buyPrice;
        line.salePrice = product.salePrice;
        m_cart.insertFront(line);
    }
    Q_EMIT changed();
}

void Pos::addCartAt(int row)
{
    if (row >= 0 && row < m_products.count())
        addCart(m_products.products().at(row));
}

QString Pos::matchCountText() const
{
    if (m_searchText.isEmpty())
        return QStringLiteral("ທັງໝົດ %1 ລາຍການ").arg(m_products.total());
    return QStringLiteral("ພົບ %1 ລາຍການ").arg(m_matches.count());
}

bool Pos::noMatch() const
{
    // Not while the list is still read: its later rows may match.
    return !m_searchText.isEmpty() && m_matches.count() == 0 && m_products.count() > 0 && !m_products.reading();
}

void Pos::setSearch(const QString &text)
{
    // Quick or not by when the keys were pressed, not when they are read: keys typed by hand
    // while the program was busy are still a hand's.
    const std::optional<qint64> time = ScanGuard::keyTime();
    const bool quickEdit = !m_searchText.isEmpty() && quickAfterLastEdit(time);
    if (m_searchText.isEmpty())
        m_quick = time.has_value(); // a new entry from a key: quick until a pause says a hand types it
    else if (!quickEdit)
        m_quick = false;
    m_lastEdit = time;
    m_searchText = text;
    if (quickEdit && !text.isEmpty()) {
        m_filterWait.start(ScanGuard::burstGap);
        Q_EMIT searchChanged();
        return;
    }
    applyFilter();
}

bool Pos::quickAfterLastEdit(std::optional<qint64> time) const
{
    return time && m_lastEdit && *time >= *m_lastEdit && *time - *m_lastEdit < ScanGuard::burstGap.count();
}

void Pos::applyFilter()
{
    m_filterWait.stop();
    m_matches.setFilter(m_searchText);
    m_highlight = m_matches.count() > 0 ? 0 : -1;
    m_highlightMoved = false;
    Q_EMIT searchChanged();
}

void Pos::searchEdited(const QString &text)
{
    // A scanner that ends the code with a carriage return or a line feed the field took as
    // text: the code ends there.
    qsizetype end = text.size();
    for (const QLatin1Char stop : {QLatin1Char('\r'), QLatin1Char('\n')})
        if (const qsizetype at = text.indexOf(stop); at >= 0)
            end = std::min(end, at);
    if (end < text.size()) {
        setSearch(text.left(end));
        searchEntered();
        return;
    }
    setSearch(text);
}

void Pos::searchEntered()
{
    const bool scanned = m_quick && quickAfterLastEdit(ScanGuard::keyTime());
    if (m_filterWait.isActive() && !scanned)
        applyFilter(); // typed by hand, quickly: the matches Enter chooses from
    const QString code = m_searchText.trimmed();
    if (code.isEmpty())
        return;
    // A code may be on a row not read yet.
    m_products.readAll();
    // A match chosen with the arrows wins over a code typed by hand.
    const bool chosen = m_highlightMoved && !scanned;
    if (!chosen) {
        QList<const ProductRecord *> same;
        for (const ProductRecord &record : m_products.products())
            if (record.code == code)
                same << &record;
        if (!same.isEmpty()) {
            const ProductRecord product = *same.first();
            setSearch(QString());
            addCart(product);
            if (same.size() > 1)
                showWarning(QStringLiteral("ລະຫັດ %1 ມີຫຼາຍສິນຄ້າ, ເພີ່ມລາຍການທຳອິດ").arg(code), QColor(0xFFEF6C00));
            return;
        }
    }
    if (!scanned && m_highlight >= 0) {
        // Typed by hand: the highlighted match.
        const int row = m_matches.sourceRow(m_highlight);
        setSearch(QString());
        addCartAt(row);
        return;
    }
    // A code no product has: said, and the cart left alone. A scan's text goes, so that the
    // next scan starts afresh; a typed one stays to be corrected.
    if (scanned)
        setSearch(QString());
    showWarning(QStringLiteral("ບໍ່ພົບລະຫັດສິນຄ້າ: %1").arg(code));
}

void Pos::clearSearch()
{
    setSearch(QString());
    Q_EMIT focusSearch();
}

void Pos::moveHighlight(int step)
{
    if (m_searchText.isEmpty() || m_matches.count() == 0)
        return;
    m_highlight = std::clamp(m_highlight + step, 0, m_matches.count() - 1);
    m_highlightMoved = true;
    Q_EMIT searchChanged();
}

void Pos::addMatchAt(int row)
{
    addCartAt(m_matches.sourceRow(row));
}

void Pos::requestSearchFocus()
{
    Q_EMIT focusSearch();
}

void Pos::raiseLastLine()
{
    if (m_cart.isEmpty())
        return;
    if (const ProductRecord *product = m_products.find(m_cart.lines().constFirst().id))
        addCart(*product);
}

void Pos::lowerLastLine()
{
    if (m_cart.isEmpty())
        return;
    const int quantity = m_cart.lines().constFirst().productQuantity;
    if (quantity > 1)
        m_cart.setQuantity(0, quantity - 1);
}

void Pos::removeLastLine()
{
    if (!m_cart.isEmpty())
        removeFromCart(m_cart.lines().constFirst().id);
}

void Pos::removeFromCart(int id)
{
    m_cart.removeId(id);
}

void Pos::removeAllFromCart()
{
    m_cart.clear();
}

void Pos::_showDialogInputQuantity(int lineIndex)
{
    if (lineIndex < 0 || lineIndex >= m_cart.count() || m_quantityRoute)
        return;
    m_quantityLine = lineIndex;
    auto *route = new Route(QStringLiteral("QuantityDialog"), Route::Kind::Dialog, new QuantityDialog(this),
                            QUrl(QStringLiteral("qrc:/qt/qml/Brisko/product/QuantityDialog.qml")), false);
    m_quantityRoute = route;
    navigator().push(route);
}

bool Pos::confirmQuantity()
{
    const QString typed = m_quantityText.trimmed();
    if (typed.isEmpty())
        return false;
    bool ok = false;
    const int quantity = typed.toInt(&ok);
    // Not a whole number, or no unit at all: the line is left as it is. Taking a line away is
    // the minus icon's work.
    if (!ok || quantity < 1)
        return false;
    if (m_quantityLine < 0 || m_quantityLine >= m_cart.count()) {
        closeQuantityDialog();
        return true;
    }
    const ProductRecord *product = m_products.find(m_cart.lines().at(m_quantityLine).id);
    if (!product || product->stock < quantity) {
        showWarning(QStringLiteral("ຈໍານວນສີນຄ້າມີບໍ່ພໍ.!"), QColor(0xFFF44336), product ? stockLeftText(*product, false) : QString());
        return false;
    }
    m_cart.setQuantity(m_quantityLine, quantity);
    closeQuantityDialog();
    return true;
}

void Pos::cancelQuantity()
{
    closeQuantityDialog();
}

void Pos::closeQuantityDialog()
{
    if (m_quantityRoute)
        navigator().close(m_quantityRoute);
    m_quantityRoute.clear();
    m_quantityLine = -1;
    setQuantityText(QString());
}

void Pos::pay()
{
    if (m_cart.isEmpty())
        return;
    navigator().pushNamed(RouteNames::Payment, Payment::Args{&m_cart, m_orderNumber}.toArgs());
}

void Pos::back()
{
    // The counter opened over the order list closes; the counter as the only screen stays.
    if (navigator().count() > 1)
        LeaveGuard::closeScreen(*this);
}

QString Pos::unsavedWork() const
{
    if (m_cart.isEmpty())
        return {};
    return QStringLiteral("ໃນກະຕ່າຍັງມີສິນຄ້າ %1 ລາຍການ, ຈະຖືກລ້າງອອກ.").arg(m_cart.count());
}

