#pragma once

#include "kit/screen.h"
#include "product/catalogue_model.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The catalogue: every active product with its photo, code, stock, unit and prices; where
// products are added, edited, given a new photo, deleted and restocked.
class ListProduct : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ListProductState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QVariantList rowMenu READ rowMenu CONSTANT)
    Q_PROPERTY(CatalogueModel *products READ products CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY changed)
public:
    // How long the list takes to scroll back to its top after an add.
    static constexpr int kScrollToTopMs = 400;

    explicit ListProduct(AppContext &context, QObject *parent = nullptr);

    void initState() override;

    CatalogueModel *products() { return &m_products; }
    bool loading() const { return m_loading; }
    int selectedRow() const { return m_selectedRow; }

    QCoro::Task<> loadListProduct();
    QCoro::Task<> getListProduct();
    QCoro::Task<> uploadImage(QString productId);
    QCoro::Task<> _showDialogInputProductQuantity(int row);
    void _scrollToTop();

    // What the card and the floating button do.
    Q_INVOKABLE void addProduct();
    Q_INVOKABLE void editProduct(int row);
    Q_INVOKABLE void changePhoto(int row);
    Q_INVOKABLE void changeStock(int row);
    Q_INVOKABLE void deleteProduct(int row);
    // The row menu: title, icon, colour and the name of the action rowAction() runs.
    QVariantList rowMenu() const;
    Q_INVOKABLE void rowAction(const QString &action, int row);

Q_SIGNALS:
    void changed();
    // The view animates its list to offset 0 over `durationMs` with an ease-in-out curve.
    void scrollToTopRequested(int durationMs);

private:
    QCoro::Task<> openForm(QVariantMap args, bool scrollAfter);
    QCoro::Task<> confirmDelete(int productId);
    void select(int row);

    CatalogueModel m_products;
    bool m_loading = false;
    int m_selectedRow = -1;
};
