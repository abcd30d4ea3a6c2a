/*
 * Keeps two states apart: the listed expenses with their totals, and the editor's draft. reload()
 * fills the list and the totals, and nextPage() extends the list from the range it was read with;
 * both drop an answer that a newer reload has overtaken. The setters touch only the draft, save()
 * checks and sends it, and a successful save or delete goes through reload() instead of patching
 * the list. The member coroutines hold a QPointer to the screen and test it after a wait before
 * using members, since the screen may be gone by then.
 */
#include "report/report_expense.h"

#include "core/detached.h"
#include "kit/amount_format.h"
#include "kit/app_context.h"
#include "kit/date_picker.h"
#include "kit/dialogs.h"
#include "kit/digit_grouping.h"
#include "kit/navigator.h"
#include "kit/route_names.h"
#include "kit/notifier.h"
#include "records/record_field.h"
#include "kit/export_flow.h"
#include "report/report_text.h"
#include "services/services.h"

#include <QColor>
#include <QDate>
#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

const QString kip = QStringLiteral(" ກີບ");

} // namespace

ReportExpense::ReportExpense(AppContext &context, QObject *parent) : Screen(context, parent), m_range(new DateRange(navigator(), this)) { }

// The two reads run independently, so the list does not wait for the categories.
void ReportExpense::initState()
{
    startDetached(loadCategories(), "expense categories");
    startDetached(reload(), "expenses");
}

QCoro::Task<> ReportExpense::loadCategories()
{
    QPointer<ReportExpense> self(this);
    const QStringList categories = co_await services().expense.categories();
    // An empty answer changes nothing, so categories already on offer stay.
    if (!self || categories.isEmpty())
        co_return;
    m_categories = categories;
    Q_EMIT categoriesChanged();
}

QCoro::Task<> ReportExpense::reload()
{
    QPointer<ReportExpense> self(this);
    m_loading = true;
    // With reloads 4 and 5 both under way, the answer to 4 finds m_listTicket at 5 and is dropped.
    // It leaves m_loading set, which reload 5 clears when it ends.
    const int ticket = ++m_listTicket;
    Q_EMIT changed();
    // Read once before waiting, so both requests and the remembered range agree even if the user
    // changes the dates meanwhile.
    const QString start = m_range->startText();
    const QString end = m_range->endText();
    const std::optional<QList<ExpenseRecord>> expenses = co_await services().expense.list(start, end, pageSize, 0);
    if (!self)
        co_return;
    const QJsonObject summary = co_await services().expense.summary(start, end);
    if (!self || ticket != m_listTicket)
        co_return;
    m_loading = false;
    // A failed request keeps what was shown.
    if (expenses) {
        m_expenses = *expenses;
        // A full page is taken to mean there may be more: 100 rows keep hasMore on, 37 end it.
        // With exactly 100 expenses the next page comes back empty and turns it off.
        m_more = expenses->size() >= pageSize;
        // Set only along with the rows, so that paging and the export follow the list on screen
        // and not a range whose read failed.
        m_listedStart = start;
        m_listedEnd = end;
    }
    if (!summary.isEmpty())
        m_summary = summary;
    Q_EMIT changed();
}

QCoro::Task<> ReportExpense::nextPage()
{
    // A second request during the first would ask for the same offset and double its rows; during
    // a reload the list is about to be replaced.
    if (!m_more || m_pageInFlight || m_loading)
        co_return;
    QPointer<ReportExpense> self(this);
    m_pageInFlight = true;
    const int ticket = m_listTicket;
    // The rows already held are the offset: with 200 listed, the page starts after the first 200.
    const std::optional<QList<ExpenseRecord>> page = co_await services().expense.list(m_listedStart, m_listedEnd, pageSize, int(m_expenses.size()));
    if (!self)
        co_return;
    // Cleared before the ticket is compared; otherwise a dropped page would block every later one.
    m_pageInFlight = false;
    // A failed page leaves the list as it was, to be asked again.
    if (!page || ticket != m_listTicket)
        co_return;
    m_expenses += *page;
    m_more = page->size() >= pageSize;
    Q_EMIT changed();
}

void ReportExpense::search()
{
    startDetached(reload(), "expenses");
}

void ReportExpense::loadMore()
{
    startDetached(nextPage(), "expense page");
}

void ReportExpense::editCategories()
{
    startDetached(editCategoriesTask(), "expense categories");
}

QCoro::Task<> ReportExpense::editCategoriesTask()
{
    QPointer<ReportExpense> self(this);
    Route *route = navigator().make(RouteNames::ExpenseCategories);
    if (!route)
        co_return;
    co_await navigator().open(route);
    if (!self)
        co_return;
    co_await loadCategories();
    if (!self)
        co_return;
    // The totals list the categories in the shop's order.
    co_await reload();
}

QVariantList ReportExpense::rows() const
{
    QVariantList rows;
    for (const ExpenseRecord &expense : m_expenses) {
        // The amount is wrapped in QString because, with Qt's string builder enabled, the sum is a
        // temporary expression type and not a string for the map.
        rows.append(QVariantMap{{QStringLiteral("id"), expense.id},
                                {QStringLiteral("date"), ReportText::day(expense.date)},
                                {QStringLiteral("amount"), QString(ReportText::count(expense.amount) + kip)},
                                {QStringLiteral("category"), expense.category},
                                {QStringLiteral("note"), expense.note}});
    }
    return rows;
}

QString ReportExpense::totalText() const
{
    return ReportText::count(m_summary.value(QStringLiteral("total"))) + kip;
}

QVariantList ReportExpense::categoryTotals() const
{
    return ReportText::shareRows(RecordField::list(m_summary, QStringLiteral("by_category")), QStringLiteral("category"), [](const QString &name) { return name; });
}

QVariantList ReportExpense::monthTotals() const
{
    // A month such as "2024-03" is completed to "2024-03-01" to be parsed and shown as "03/2024".
    // A text that gives no valid date is shown unchanged.
    return ReportText::shareRows(RecordField::list(m_summary, QStringLiteral("by_month")), QStringLiteral("month"), [](const QString &month) {
        const QDate first = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        return first.isValid() ? first.toString(QStringLiteral("MM/yyyy")) : month;
    });
}

QString ReportExpense::editorTitle() const
{
    return m_editId > 0 ? QStringLiteral("ແກ້ໄຂລາຍຈ່າຍ") : QStringLiteral("ເພີ່ມລາຍຈ່າຍ");
}

void ReportExpense::setEditDate(const QString &text)
{
    if (text == m_editDate)
        return;
    m_editDate = text;
    Q_EMIT editorChanged();
}

void ReportExpense::setEditAmount(const QString &text)
{
    // Grouped before it is compared, so input that differs only in its grouping signals nothing.
    const QString grouped = DigitGrouping::group(text);
    if (grouped == m_editAmount)
        return;
    m_editAmount = grouped;
    Q_EMIT editorChanged();
}

// The index is stored unchecked; save() tests it against m_categories before using it.
void ReportExpense::setEditCategory(int index)
{
    if (index == m_editCategory)
        return;
    m_editCategory = index;
    Q_EMIT editorChanged();
}

void ReportExpense::setEditNote(const QString &text)
{
    if (text == m_editNote)
        return;
    m_editNote = text;
    Q_EMIT editorChanged();
}

// Fills the whole draft, so nothing of an earlier edit remains. An unknown category is added to
// the choices: with three listed, indexOf gives -1, the name is appended and index 3 is selected.
// An empty category stays at -1, which save() refuses.
void ReportExpense::openEditor(int id, const QString &date, const QString &amount, const QString &category, const QString &note)
{
    m_editing = true;
    m_editId = id;
    m_editDate = date;
    m_editAmount = DigitGrouping::group(amount);
    m_editCategory = int(m_categories.indexOf(category));
    if (m_editCategory < 0 && !category.isEmpty()) {
        // A category the shop no longer lists stays the expense's own.
        m_categories.append(category);
        m_editCategory = int(m_categories.size() - 1);
        Q_EMIT categoriesChanged();
    }
    m_editNote = note;
    m_editError.clear();
    Q_EMIT editorChanged();
}

void ReportExpense::addExpense()
{
    // value(0) gives an empty text when no categories are loaded, so the editor then opens with
    // none selected.
    openEditor(0, DatePicker::fieldText(QDate::currentDate()), QString(), m_categories.value(0), QString());
}

void ReportExpense::editExpense(int row)
{
    if (row < 0 || row >= m_expenses.size())
        return;
    const ExpenseRecord &expense = m_expenses.at(row);
    // The cast selects the integer form of number(), so 1250000 is written in plain digits and
    // never with an exponent.
    openEditor(expense.id, expense.date, QString::number(qint64(expense.amount)), expense.category, expense.note);
}

// The draft's fields may stay as they are, since openEditor() sets each of them again.
void ReportExpense::cancelEdit()
{
    m_editing = false;
    m_editError.clear();
    Q_EMIT editorChanged();
}

// save() sets m_saving before its first wait, so a second press while a request is out cannot
// record the expense twice.
void ReportExpense::saveExpense()
{
    if (!m_saving)
        startDetached(save(), "expense save");
}

// Answers true only when the server took the expense. The checks run as date, amount, category,
// and only the first failure is shown.
QCoro::Task<bool> ReportExpense::save()
{
    QPointer<ReportExpense> self(this);
    const QDate date = QDate::fromString(m_editDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // The grouping is stripped before parsing. The later test looks at the optional before its
    // value, then refuses 0.
    const std::optional<qint64> amount = DigitGrouping::wholeNumber(DigitGrouping::digitsOnly(m_editAmount));
    QString error;
    if (!date.isValid())
        error = QStringLiteral("ກະລຸນາເລືອກວັນທີ (yyyy-MM-dd)");
    else if (!amount || *amount < 1)
        error = QStringLiteral("ກະລຸນາປ້ອນຈຳນວນເງິນ");
    else if (m_editCategory < 0 || m_editCategory >= m_categories.size())
        error = QStringLiteral("ກະລຸນາເລືອກປະເພດລາຍຈ່າຍ");
    if (!error.isEmpty()) {
        m_editError = error;
        Q_EMIT editorChanged();
        co_return false;
    }
    // The entry, and the id below, are copied before the request, so later changes to the draft do
    // not alter what is sent.
    ApiExpense::Entry entry{DatePicker::fieldText(date), *amount, m_categories.at(m_editCategory), m_editNote.trimmed()};
    m_saving = true;
    m_editError.clear();
    Q_EMIT editorChanged();
    const int id = m_editId;
    // Two statements: g++ 12 mishandles a co_await inside a conditional expression.
    WriteResult result;
    if (id > 0)
        result = co_await services().expense.update(id, entry);
    else
        result = co_await services().expense.create(entry, &m_createKey);
    // The screen has closed but the write still has its result, so that is returned without
    // touching members.
    if (!self)
        co_return result.ok;
    // Cleared on failure too, or the save button would stay blocked after one refused attempt.
    m_saving = false;
    if (!result.ok) {
        // The error dialog has said why; the editor keeps what was typed.
        Q_EMIT editorChanged();
        co_return false;
    }
    // The editor closes before the list is read again, so it does not stay open for that request.
    m_editing = false;
    Q_EMIT editorChanged();
    if (QPointer<Notifier> notifier = context().notifier)
        notifier->success(QStringLiteral("ບັນທຶກລາຍຈ່າຍສຳເລັດ"), 22, Notifier::Then::CloseNotice, 1s);
    co_await reload();
    co_return true;
}

void ReportExpense::deleteExpense(int row)
{
    // The id is taken now because a reload during the confirmation could put another expense in
    // that row.
    if (row >= 0 && row < m_expenses.size())
        startDetached(confirmDelete(m_expenses.at(row).id), "expense delete");
}

QCoro::Task<> ReportExpense::confirmDelete(int id)
{
    QPointer<ReportExpense> self(this);
    auto *content = new DialogContent;
    content->title = QStringLiteral("ແຈ້ງເຕືອນ");
    content->text = QStringLiteral("ທ່ານຕ້ອງການລຶບລາຍຈ່າຍນີ້ແທ້ບໍ?");
    content->buttons = QStringList{QStringLiteral("ບໍ່"), QStringLiteral("ແມ່ນ")};
    content->buttonColors = QVariantList{QColor(0xFF2196F3), QColor(0xFFF44336)};
    const QVariant answer = co_await navigator().open(Dialogs::make(QStringLiteral("DeleteExpenseDialog"), content, true));
    // Only button 1, the second one, deletes. Closing the dialog without a valid answer counts as
    // no.
    if (!self || !answer.isValid() || answer.toInt() != 1)
        co_return;
    const WriteResult result = co_await services().expense.remove(id);
    if (!self || !result.ok)
        co_return;
    co_await reload();
}

void ReportExpense::pickEditDate()
{
    startDetached(pickEditDateTask(), "expense date");
}

QCoro::Task<> ReportExpense::pickEditDateTask()
{
    QPointer<ReportExpense> self(this);
    const std::optional<QDate> date = co_await DatePicker::pick(navigator());
    if (self && date)
        setEditDate(DatePicker::fieldText(*date));
}

// The column order is a contract with exportReport(), which appends each row's values by position.
ReportTable ReportExpense::table(const QString &start, const QString &end)
{
    using Kind = ReportTable::Kind;
    ReportTable table;
    table.title = QStringLiteral("ລາຍງານລາຍຈ່າຍ ") + start + QStringLiteral(" ຫາ ") + end;
    table.columns = {{QStringLiteral("ວັນທີ"), Kind::Day, 12},
                     {QStringLiteral("ປະເພດ"), Kind::Text, 20},
                     {QStringLiteral("ຈຳນວນເງິນ (ກີບ)"), Kind::Money, 16},
                     {QStringLiteral("ໝາຍເຫດ"), Kind::Text, 36}};
    return table;
}

void ReportExpense::exportReport(int format)
{
    // The bounds match the three values of ReportExport::Format, to which the number is cast
    // below.
    if (format < 0 || format > 2)
        return;
    const QString start = m_listedStart;
    const QString end = m_listedEnd;
    const QString name = QStringLiteral("ລາຍຈ່າຍ_") + start + QLatin1Char('_') + end;
    // The collector captures copies and not the screen, and table() is static, so collecting does
    // not depend on this object staying alive.
    ExportFlow::Collect collect = [expense = services().expense, start, end](QPointer<ExportProgress> progress) -> QCoro::Task<std::optional<ReportTable>> {
        ReportTable expenses = table(start, end);
        // The fetch is called with offset first, while listPage() takes the limit first.
        ExportFlow::PageFetch fetch = [expense, start, end](int offset, int limit) { return expense.listPage(start, end, limit, offset); };
        // Appends to the collector's local table by reference, which holds because that coroutine
        // waits for readPages() to end. Days go in as QDate for the Day column.
        std::function<int(const QJsonArray &)> add = [&expenses](const QJsonArray &page) {
            for (const QJsonValue &value : page) {
                const ExpenseRecord record = ExpenseRecord::fromJson(value);
                expenses.rows.append(QVariantList{QDate::fromString(record.date, QStringLiteral("yyyy-MM-dd")), record.category, record.amount, record.note});
            }
            return int(page.size());
        };
        const bool complete = co_await ExportFlow::readPages(std::move(fetch), exportPageSize, progress, std::move(add));
        // An incomplete read gives no table at all, so a file is not made from part of the range.
        if (!complete)
            co_return std::nullopt;
        co_return expenses;
    };
    startDetached(ExportFlow::run(context(), std::move(collect), ReportExport::Format(format), name), "expense export");
}
