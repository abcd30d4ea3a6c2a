#pragma once

#include "kit/screen.h"

#include <QCoroTask>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The shop's expense categories, in the order the expense editor offers them: a name added,
// renamed or removed (after asking) is saved on the server at once as the whole list. Expenses
// already recorded keep the category they were filed under; whatever the server answers to a
// change it refuses is shown by the error dialog, and the list stays as the server has it.
class ExpenseCategories : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ExpenseCategoriesState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QStringList categories READ categories NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    // The name field: shown while adding (editRow -1) or renaming a row.
    Q_PROPERTY(bool editing READ editing NOTIFY editorChanged)
    Q_PROPERTY(int editRow READ editRow NOTIFY editorChanged)
    Q_PROPERTY(QString editorTitle READ editorTitle NOTIFY editorChanged)
    Q_PROPERTY(QString editText READ editText WRITE setEditText NOTIFY editorChanged)
    Q_PROPERTY(QString editError READ editError NOTIFY editorChanged)
public:
    // What the server keeps.
    static constexpr int maxCategories = 20;
    static constexpr int maxLength = 60;

    explicit ExpenseCategories(AppContext &context, QObject *parent = nullptr);

    void initState() override;
    QString unsavedWork() const override;

    QStringList categories() const { return m_categories; }
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    bool editing() const { return m_editing; }
    int editRow() const { return m_editRow; }
    QString editorTitle() const;
    QString editText() const { return m_editText; }
    void setEditText(const QString &text);
    QString editError() const { return m_editError; }

    QCoro::Task<> load();
    Q_INVOKABLE void addCategory();
    Q_INVOKABLE void renameCategory(int row);
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void saveEdit();
    Q_INVOKABLE void removeCategory(int row);
    Q_INVOKABLE void back();

    // Why `name` cannot stand at `row` (-1: a new one) of `categories`; empty when it can.
    static QString refusal(const QStringList &categories, int row, const QString &name);

    QCoro::Task<bool> save(QStringList categories);
    QCoro::Task<> confirmRemove(int row);

Q_SIGNALS:
    void changed();
    void editorChanged();

private:
    QCoro::Task<> saveEditTask();

    QStringList m_categories;
    bool m_loading = false;
    bool m_saving = false;
    bool m_editing = false;
    int m_editRow = -1;
    QString m_editText;
    QString m_editError;
};
