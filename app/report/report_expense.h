#pragma once

#include "kit/screen.h"
#include "records/expense_record.h"
#include "report/date_range.h"
#include "kit/report_table.h"
#include "services/idempotency_key.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The shop's expenses: those of a range of days (this month when it opens) with their totals
// per category and per month; an expense is added or changed in the editor over the list, and
// deleted after a confirmation.
class ReportExpense : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportExpenseState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(DateRange *range READ range CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // More expenses of the range than the list holds are on the server.
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QVariantList categoryTotals READ categoryTotals NOTIFY changed)
    Q_PROPERTY(QVariantList monthTotals READ monthTotals NOTIFY changed)
    Q_PROPERTY(QStringList categories READ categories NOTIFY categoriesChanged)
    // The editor.
    Q_PROPERTY(bool editing READ editing NOTIFY editorChanged)
    Q_PROPERTY(QString editorTitle READ editorTitle NOTIFY editorChanged)
    Q_PROPERTY(QString editDate READ editDate WRITE setEditDate NOTIFY editorChanged)
    Q_PROPERTY(QString editAmount READ editAmount WRITE setEditAmount NOTIFY editorChanged)
    Q_PROPERTY(int editCategory READ editCategory WRITE setEditCategory NOTIFY editorChanged)
    Q_PROPERTY(QString editNote READ editNote WRITE setEditNote NOTIFY editorChanged)
    Q_PROPERTY(QString editError READ editError NOTIFY editorChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY editorChanged)
public:
    explicit ReportExpense(AppContext &context, QObject *parent = nullptr);

    void initState() override;

    DateRange *range() const { return m_range; }
    bool loading() const { return m_loading; }
    bool hasMore() const { return m_more; }
    // {"id", "date" (dd/MM/yyyy), "amount" ("#,##0 ກີບ"), "category", "note"} newest first.
    QVariantList rows() const;
    QString totalText() const;
    // {"label", "value", "fraction" (of the largest, 0 to 1)}.
    QVariantList categoryTotals() const;
    QVariantList monthTotals() const;
    QStringList categories() const { return m_categories; }

    bool editing() const { return m_editing; }
    QString editorTitle() const;
    QString editDate() const { return m_editDate; }
    void setEditDate(const QString &text);
    QString editAmount() const { return m_editAmount; }
    // Typed digits only, grouped by thousands.
    void setEditAmount(const QString &text);
    int editCategory() const { return m_editCategory; }
    void setEditCategory(int index);
    QString editNote() const { return m_editNote; }
    void setEditNote(const QString &text);
    QString editError() const { return m_editError; }
    bool saving() const { return m_saving; }

    // The first page of the range's expenses and its totals.
    QCoro::Task<> reload();
    // The next page of the range listed, appended; nothing while one is on its way.
    QCoro::Task<> nextPage();
    Q_INVOKABLE void search();
    Q_INVOKABLE void loadMore();
    // The shop's categories: added, renamed, removed on their own screen; read again after.
    Q_INVOKABLE void editCategories();
    // The editor's date from the picker.
    Q_INVOKABLE void pickEditDate();
    Q_INVOKABLE void addExpense();
    Q_INVOKABLE void editExpense(int row);
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void saveExpense();
    Q_INVOKABLE void deleteExpense(int row);

    // The export's columns for a range: date, category, amount, note.
    static ReportTable table(const QString &start, const QString &end);
    // Every expense of the range listed (not only the pages shown): 0: CSV, 1: XLSX, 2: PDF,
    // through the file chooser and the progress dialog.
    Q_INVOKABLE void exportReport(int format);

    QCoro::Task<bool> save();
    QCoro::Task<> confirmDelete(int id);

    // Expenses a page lists; the next page comes with loadMore().
    static constexpr int pageSize = 100;
    // Expenses a request of the export asks for.
    static constexpr int exportPageSize = 1000;

Q_SIGNALS:
    // Apart, so that pressing a choice in the editor or typing a date does not make the lists
    // again (and the item pressed with them).
    void changed();
    void editorChanged();
    void categoriesChanged();

private:
    QCoro::Task<> pickEditDateTask();
    QCoro::Task<> loadCategories();
    QCoro::Task<> editCategoriesTask();
    void openEditor(int id, const QString &date, const QString &amount, const QString &category, const QString &note);

    DateRange *m_range;
    bool m_loading = false;
    bool m_more = false;
    bool m_pageInFlight = false;
    int m_listTicket = 0; // the latest reload; a page asked for before it is dropped
    // The range the list shows, as it was searched.
    QString m_listedStart;
    QString m_listedEnd;
    QList<ExpenseRecord> m_expenses;
    QJsonObject m_summary;
    QStringList m_categories;

    bool m_editing = false;
    int m_editId = 0; // 0: a new expense
    QString m_editDate;
    QString m_editAmount;
    int m_editCategory = -1;
    QString m_editNote;
    QString m_editError;
    bool m_saving = false;
    IdempotencyKey m_createKey;
};
