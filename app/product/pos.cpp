#include "product/pos.h"

#include "config/config.h"
#include "config/preferences.h"
#include "core/detached.h"
#include "kit/navigator.h"
#include "product/payment.h"
#include "services/api_product.h"
#include "kit/route_names.h"
#include "config/preference_keys.h"

using namespace std::chrono_literals;

Pos::Pos(AppContext &context, bool forOrder, QObject *parent) : Screen(context, parent), m_forOrder(forOrder)
{
    QObject::connect(&m_cart, &Cart::changed, this, &Pos::changed);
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
    const QJsonArray list = co_await ApiProduct::listProduct();
    if (!self)
        co_return;
    if (!list.isEmpty())
        m_products.setProducts(list);
}

void Pos::addCart(const ProductRecord &product)
{
    const int row = m_cart.indexOf(product.id);
    if (row >= 0) {
        const int quantity = m_cart.lines().at(row).productQuantity;
        if (product.stock > quantity) {
            m_cart.setQuantity(row, quantity + 1);
            m_cart.moveToFront(row);
        } else {
            showWarning(QStringLiteral("ລາຍການສີນຄ້າໝົດແລ້ວ.!"));
        }
    } else if (product.stock < 1) {
        showWarning(QStringLiteral("ລາຍການສີນຄ້າໝົດແລ້ວ.!"));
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
        showWarning(QStringLiteral("ຈໍານວນສີນຄ້າມີບໍ່ພໍ.!"));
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
    navigator().pushNamed(RouteNames::Payment, Payment::Args{&m_cart}.toArgs());
}

void Pos::back()
{
    // The counter opened over the order list closes; the counter as the only screen stays.
    if (navigator().count() > 1)
        closeSelf();
}

void Pos::showWarning(const QString &text)
{
    auto *bar = new MessageBar;
    bar->title = QStringLiteral("ແຈ້ງເຕືອນ");
    bar->text = text;
    bar->icon = QStringLiteral("error");
    bar->background = QColor(0xFFF44336);
    bar->foreground = Qt::white;
    navigator().showMessageBar(bar, 3s);
}
