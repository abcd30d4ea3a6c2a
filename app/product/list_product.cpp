/*
 * Runs the catalogue screen. A change follows one path: a handler starts a coroutine, which asks
 * the user through a dialog, form or picker, and once the change has gone to the product service
 * the list is loaded again with getListProduct(). Rows are checked before use, and across a wait a
 * product is known by its id, because its row may shift. After waiting, a coroutine tests its weak
 * pointer before it touches the screen.
 */
#include "product/list_product.h"

#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "kit/notifier.h"
#include "kit/picture_picking.h"
#include "kit/route_names.h"
#include "product/stock_dialog.h"
#include "records/route_args.h"
#include "services/services.h"

#include <QFile>
#include <QPointer>

using namespace std::chrono_literals;

// context.images is dereferenced here, so it must be set before this screen is created.
ListProduct::ListProduct(AppContext &context, QObject *parent) : Screen(context, parent), m_products(*context.images) { }

void ListProduct::initState()
{
    startDetached(loadListProduct(), "product list");
}

QCoro::Task<> ListProduct::loadListProduct()
{
    QPointer<ListProduct> self(this);
    // The reloads after a change call getListProduct() directly, so they do not raise this flag.
    m_loading = true;
    Q_EMIT changed();
    co_await getListProduct();
    if (!self)
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> ListProduct::getListProduct()
{
    QPointer<ListProduct> self(this);
    const QJsonArray products = co_await services().product.listProduct();
    if (!self)
        co_return;
    // An empty answer cannot be told apart from a failed load, so it keeps what is shown; a
    // confirmed delete takes its card away itself (confirmDelete), so the last product does
    // not linger.
    if (!products.isEmpty())
        m_products.setProducts(products);
    Q_EMIT changed();
}

QCoro::Task<> ListProduct::uploadImage(QString productId)
{
    QPointer<ListProduct> self(this);
    const PlatformServices platform = context().platform;
    QString photo;
    if (platform.camera) {
        const CameraResult shot = co_await platform.camera->takePhoto();
        if (!self)
            co_return;
        // A shot without a path, or a file that cannot be opened, leaves the photo empty, which
        // leads on to the file chooser below.
        if (!shot.path.isEmpty()) {
            QFile file(shot.path);
            if (file.open(QIODevice::ReadOnly))
                photo = QString::fromLatin1(file.readAll().toBase64());
        }
    }
    // No camera (always so on the desktop) or no photo from it: a picture file instead.
    if (photo.isEmpty() && platform.files) {
        const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("gif")};
        const QString path = co_await platform.files->chooseFile(extensions);
        if (!self)
            co_return;
        if (!path.isEmpty()) {
            photo = PicturePicking::encodeFile(path);
            // A file that is no picture sends nothing, and says so: otherwise nothing would show.
            if (photo.isEmpty())
                showWarning(QStringLiteral("ໄຟລ໌ທີ່ເລືອກບໍ່ແມ່ນຮູບພາບ: ກະລຸນາເລືອກຮູບ JPG, PNG ຫຼື GIF"));
        }
    }
    if (!photo.isEmpty()) {
        co_await services().product.editImage(productId, photo);
        if (!self)
            co_return;
    }
    // The reload does not depend on the upload's answer, and it also runs when no picture was
    // chosen.
    co_await getListProduct();
}

QCoro::Task<> ListProduct::_showDialogInputProductQuantity(int row)
{
    QPointer<ListProduct> self(this);
    if (row < 0 || row >= m_products.count())
        co_return;
    select(row);
    // A copy taken before the dialog opens: the id and the stock text stay those of the pressed
    // product even if the list is reloaded meanwhile.
    const ProductRecord product = m_products.record(row);
    auto *dialog = new StockDialog(navigator(), product.stockText);
    auto *route = new Route(QStringLiteral("StockDialog"), Route::Kind::Dialog, dialog, QUrl(QStringLiteral("qrc:/qt/qml/Brisko/product/StockDialog.qml")), false);
    const QVariant change = co_await navigator().open(route);
    // A null result means that no change was entered, so nothing is sent.
    if (!self || change.isNull())
        co_return;
    QPointer<Notifier> notifier = context().notifier;
    // Only the answer 1 brings the notice, while the reload below follows other answers too.
    if (co_await services().product.updateProductQuantity(product.id, change.toString()) == 1 && notifier)
        notifier->success(QStringLiteral("ແກ້ໄຂຈຳນວນສີນຄ້າສຳເລັດແລ້ວ"), 14, Notifier::Then::CloseNotice, 1s, true);
    if (!self)
        co_return;
    co_await getListProduct();
}

void ListProduct::_scrollToTop()
{
    Q_EMIT scrollToTopRequested(kScrollToTopMs);
}

void ListProduct::addProduct()
{
    // Empty arguments carry no product to edit, and true asks for the scroll to the top after a
    // save.
    startDetached(openForm({}, true), "product form");
}

void ListProduct::editProduct(int row)
{
    if (row < 0 || row >= m_products.count())
        return;
    select(row);
    // The form is handed the whole product object, and false leaves the list where it is
    // afterwards.
    startDetached(openForm(RouteArgs::FormProduct{m_products.product(row)}.toArgs(), false), "product form");
}

void ListProduct::changePhoto(int row)
{
    if (row < 0 || row >= m_products.count())
        return;
    select(row);
    startDetached(uploadImage(QString::number(m_products.record(row).id)), "product photo");
}

void ListProduct::changeStock(int row)
{
    // The row is checked inside the coroutine, before it is used.
    startDetached(_showDialogInputProductQuantity(row), "stock change");
}

void ListProduct::deleteProduct(int row)
{
    if (row < 0 || row >= m_products.count())
        return;
    startDetached(confirmDelete(m_products.record(row).id), "product delete");
}

QCoro::Task<> ListProduct::openForm(QVariantMap args, bool scrollAfter)
{
    QPointer<ListProduct> self(this);
    const QVariant saved = co_await navigator().open(navigator().make(RouteNames::FormProduct, args));
    // The type is tested as well, because toBool() alone would also accept the number 1. A form
    // closed without a result stops here too.
    if (!self || saved.typeId() != QMetaType::Bool || !saved.toBool())
        co_return;
    co_await getListProduct();
    // The reload was a second wait, so the screen is tested again. Scrolling comes last, when the
    // new rows are in place.
    if (self && scrollAfter)
        self->_scrollToTop();
}

QCoro::Task<> ListProduct::confirmDelete(int productId)
{
    QPointer<ListProduct> self(this);
    auto *spec = new DialogContent;
    spec->title = QStringLiteral("ແຈ້ງເຕືອນ");
    spec->text = QStringLiteral("ທ່ານຕ້ອງການລຶບສີນຄ້ານີ້ແທ້ບໍ?");
    spec->buttons = QStringList{QStringLiteral("ຍົກເລີກ"), QStringLiteral("ລຶບ")};
    spec->buttonColors = QVariantList{QColor(0xFF2196F3), QColor(0xFFF44336)};
    const QVariant answer = co_await navigator().open(Dialogs::make(QStringLiteral("DeleteProductDialog"), spec, true));
    if (!self || !answer.isValid() || answer.toInt() != 1)
        co_return;
    QPointer<Notifier> notifier = context().notifier;
    // Kept because it is needed twice: for the notice, which can appear without the screen, and
    // for taking the card away, which cannot.
    const int deleted = co_await services().product.deleteProduct(productId);
    if (deleted == 1 && notifier)
        notifier->success(QStringLiteral("ສີນຄ້າຖືກລຶບສຳເລັດແລ້ວ"), 14, Notifier::Then::CloseNotice, 1s);
    if (!self)
        co_return;
    // Must come before the reload. With one product left, the answer 1 empties the model here; the
    // empty list that then arrives would change nothing by itself.
    if (deleted == 1)
        m_products.removeProduct(productId);
    co_await getListProduct();
}

void ListProduct::select(int row)
{
    m_selectedRow = row;
    Q_EMIT changed();
}

QVariantList ListProduct::rowMenu() const
{
    // The action texts must match those rowAction() compares with, or the menu entry does nothing.
    auto entry = [](const QString &title, const QString &icon, const QString &ink, const QString &action) {
        return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("icon"), icon}, {QStringLiteral("ink"), ink}, {QStringLiteral("action"), action}};
    };
    return {
        entry(QStringLiteral("ແກ້ໄຂຮູບ"), QStringLiteral("image"), QStringLiteral("#DE000000"), QStringLiteral("changePhoto")),
        entry(QStringLiteral("ແກ້ໄຂ"), QStringLiteral("edit"), QStringLiteral("#DE000000"), QStringLiteral("editProduct")),
        entry(QStringLiteral("ລຶບ"), QStringLiteral("delete"), QStringLiteral("#F44336"), QStringLiteral("deleteProduct")),
    };
}

void ListProduct::rowAction(const QString &action, int row)
{
    if (action == QLatin1String("changePhoto"))
        changePhoto(row);
    else if (action == QLatin1String("editProduct"))
        editProduct(row);
    else if (action == QLatin1String("deleteProduct"))
        deleteProduct(row);
}
