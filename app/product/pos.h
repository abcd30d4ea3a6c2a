#pragma once

#include "records/route_args.h"
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "core/clock.h"
#include "kit/screen.h"
#include "product/cart.h"
#include "product/product_matches.h"
#include "product/product_model.h"

#include <QCoroTask>
#include <QPointer>

class Route;

// The counter: the shop's products in a grid and the cart beside them. A tap adds one unit
// within the stock loaded at open; the pay button hands the cart itself to the payment screen.
// Opened for an online order it keeps the stored order number, so the sale belongs to it.
//
// A search field above the grid narrows it to the products whose name or code holds the text.
// Enter in it takes the product whose code equals the text (what a barcode scanner sends: the
// code and Enter, faster than a hand types); otherwise, for a text typed by hand, the
// highlighted match; otherwise it shows that the code is unknown.
class Pos : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PosState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(bool forOrder READ forOrder CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(ProductModel *products READ products CONSTANT)
    Q_PROPERTY(Cart *cart READ cart CONSTANT)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY quantityTextChanged)
    Q_PROPERTY(ProductMatches *matches READ matches CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchChanged)
    Q_PROPERTY(int highlightedMatch READ highlightedMatch NOTIFY searchChanged)
    Q_PROPERTY(QString matchCountText READ matchCountText NOTIFY searchChanged)
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY searchChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY changed)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY waitingChanged)
public:
    using Args = RouteArgs::Pos;

    explicit Pos(AppContext &context, bool forOrder = false, QObject *parent = nullptr);
    Pos(AppContext &context, const Args &args) : Pos(context, args.forOrder) { m_orderNumber = args.orderNumber; }

    void initState() override;
    // Goods in the cart, which leaving would throw away.
    QString unsavedWork() const override;

    bool forOrder() const { return m_forOrder; }
    bool loading() const { return m_loading; }
    ProductModel *products() { return &m_products; }
    Cart *cart() { return &m_cart; }
    double total() const { return m_cart.total(); }
    QString totalText() const;
    QString quantityText() const { return m_quantityText; }
    void setQuantityText(const QString &text);

    ProductMatches *matches() { return &m_matches; }
    QString searchText() const { return m_searchText; }
    // The match Enter takes when the text is no product's code; -1 without a filter or a match.
    int highlightedMatch() const { return m_searchText.isEmpty() ? -1 : m_highlight; }
    QString matchCountText() const;
    bool noMatch() const;

    // The server could not be reached: the grid shows the catalogue kept from its last answer.
    bool offline() const { return m_offline; }
    QString offlineText() const;
    // Sales made offline that wait to be sent; the badge opens their list.
    int waitingCount() const;
    Q_INVOKABLE void openWaitingSales();

    QCoro::Task<> loadListProduct();
    QCoro::Task<> getListProduct();

    void addCart(const ProductRecord &product);
    // How many of `product` the shop has, for the out-of-stock bar: "ເຫຼືອ 3 ແກ້ວ", or with
    // `allInCart` that they are all in the cart already.
    static QString stockLeftText(const ProductRecord &product, bool allInCart);
    Q_INVOKABLE void addCartAt(int row);
    Q_INVOKABLE void removeFromCart(int id);
    Q_INVOKABLE void removeAllFromCart();

    // The search field: every edit as typed, and Enter.
    Q_INVOKABLE void searchEdited(const QString &text);
    Q_INVOKABLE void searchEntered();
    Q_INVOKABLE void clearSearch();
    // Moves the highlight by `step` matches, within the matches.
    Q_INVOKABLE void moveHighlight(int step);
    // Adds the product shown at `row` of the grid.
    Q_INVOKABLE void addMatchAt(int row);
    Q_INVOKABLE void requestSearchFocus();
    // The newest line (the first): one more within stock, one less down to 1, or away.
    Q_INVOKABLE void raiseLastLine();
    Q_INVOKABLE void lowerLastLine();
    Q_INVOKABLE void removeLastLine();

    // The quantity dialog for the line at `lineIndex`.
    Q_INVOKABLE void _showDialogInputQuantity(int lineIndex);
    // Its two buttons: false when the dialog stays open.
    Q_INVOKABLE bool confirmQuantity();
    Q_INVOKABLE void cancelQuantity();

    // Opens the payment screen on top with the cart; nothing while the cart is empty.
    Q_INVOKABLE void pay();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void changed();
    void quantityTextChanged();
    void waitingChanged();
    void searchChanged();
    // The layout puts the keyboard focus in the search field.
    void focusSearch();

private:
    void setSearch(const QString &text);
    void applyFilter();
    // Whether a key pressed at `time` came as quickly after the last edit as a scanner types.
    bool quickAfterLastEdit(std::optional<qint64> time) const;
    void closeQuantityDialog();

    bool m_forOrder;
    std::optional<QString> m_orderNumber; // the online order sold, handed on to the payment
    bool m_loading = false;
    bool m_offline = false;
    bool m_refreshing = false;
    QDateTime m_storedAt;
    ProductModel m_products;
    ProductMatches m_matches{&m_products};
    Cart m_cart;
    QString m_searchText;
    int m_highlight = -1;
    bool m_highlightMoved = false;
    // Whether the text since the field was last empty came as fast as a scanner types it.
    bool m_quick = false;
    std::optional<qint64> m_lastEdit; // when the key of the last edit was pressed; empty: not by a key
    // Keys as quick as a scanner's narrow the grid only once they pause: a scan's code never
    // reaches the grid, which stays as it is when its Enter clears the field.
    DelayTimer m_filterWait;
    QString m_quantityText;
    QPointer<Route> m_quantityRoute;
    int m_quantityLine = -1;
};

// The state behind the quantity dialog: the counter whose field and buttons it shows.
class QuantityDialog : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DialogAccept", "confirm") // Enter presses it
    QML_NAMED_ELEMENT(QuantityDialogState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(Pos *pos READ pos CONSTANT)
public:
    explicit QuantityDialog(Pos *pos) : m_pos(pos) { }
    Pos *pos() const { return m_pos; }
    Q_INVOKABLE void confirm()
    {
        if (m_pos)
            m_pos->confirmQuantity();
    }

private:
    QPointer<Pos> m_pos;
};
