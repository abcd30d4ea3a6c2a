/*
 * Keeps the shop's expense categories and the small editor that adds or renames one. Adding,
 * renaming and removing each build a changed copy of the list and pass it to save(), which sends
 * it whole; the list on screen changes when the server has answered. The m_saving flag holds back
 * a further save or removal while one is under way. Work after a wait first tests a QPointer to
 * the screen, which may have been closed meanwhile.
 */
#include "report/expense_categories.h"

#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/leave_guard.h"
#include "kit/navigator.h"
#include "kit/notifier.h"
#include "services/services.h"

#include <QColor>
#include <QPointer>

using namespace std::chrono_literals;

ExpenseCategories::ExpenseCategories(AppContext &context, QObject *parent) : Screen(context, parent) { }

void ExpenseCategories::initState()
{
    startDetached(load(), "expense categories");
}

QString ExpenseCategories::unsavedWork() const
{
    if (!m_editing)
        return {};
    // A new category is compared with empty text, a rename with the name it started from. Opening
    // the editor and changing nothing, or typing just spaces for a new name, therefore does not
    // count as unsaved work.
    const QString before = m_editRow >= 0 ? m_categories.value(m_editRow) : QString();
    return m_editText.trimmed() == before ? QString() : LeaveGuard::unsavedForm();
}

QCoro::Task<> ExpenseCategories::load()
{
    QPointer<ExpenseCategories> self(this);
    m_loading = true;
    Q_EMIT changed();
    const QStringList categories = co_await services().expense.categories();
    if (!self)
        co_return;
    m_loading = false;
    // An empty answer does not replace the names already held.
    if (!categories.isEmpty())
        m_categories = categories;
    Q_EMIT changed();
}

QString ExpenseCategories::editorTitle() const
{
    return m_editRow >= 0 ? QStringLiteral("ປ່ຽນຊື່ໝວດລາຍຈ່າຍ") : QStringLiteral("ເພີ່ມໝວດລາຍຈ່າຍ");
}

void ExpenseCategories::setEditText(const QString &text)
{
    // Setting the same text again keeps the error on show; a real change clears it, since it was
    // about the old text.
    if (text == m_editText)
        return;
    m_editText = text;
    m_editError.clear();
    Q_EMIT editorChanged();
}

void ExpenseCategories::addCategory()
{
    m_editing = true;
    m_editRow = -1;
    m_editText.clear();
    m_editError.clear();
    Q_EMIT editorChanged();
}

void ExpenseCategories::renameCategory(int row)
{
    if (row < 0 || row >= m_categories.size())
        return;
    m_editing = true;
    m_editRow = row;
    m_editText = m_categories.at(row);
    m_editError.clear();
    Q_EMIT editorChanged();
}

void ExpenseCategories::cancelEdit()
{
    // Row and text stay behind; unsavedWork() and saveEdit() look at m_editing first, and the next
    // opening sets both anew.
    m_editing = false;
    m_editError.clear();
    Q_EMIT editorChanged();
}

// Returns the first reason that applies, and needs no screen or server since the list is passed
// in. The name is judged trimmed, which is also how saveEditTask() stores it.
QString ExpenseCategories::refusal(const QStringList &categories, int row, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("ກະລຸນາປ້ອນຊື່ໝວດ");
    // size() counts UTF-16 units, so Lao vowel and tone marks written above or below a letter
    // count too: 60 passes, 61 is refused.
    if (trimmed.size() > maxLength)
        return QStringLiteral("ຊື່ໝວດຍາວບໍ່ເກີນ %1 ຕົວອັກສອນ").arg(maxLength);
    for (int i = 0; i < categories.size(); ++i) {
        // The row being renamed is skipped, otherwise saving a name unchanged would clash with
        // itself. The comparison is case-sensitive.
        if (i != row && categories.at(i).trimmed() == trimmed)
            return QStringLiteral("ມີໝວດນີ້ແລ້ວ");
    }
    // The limit concerns additions: with 20 categories a rename still passes and a 21st is
    // refused.
    if (row < 0 && categories.size() >= maxCategories)
        return QStringLiteral("ມີໄດ້ບໍ່ເກີນ %1 ໝວດ").arg(maxCategories);
    return {};
}

void ExpenseCategories::saveEdit()
{
    // One save at a time: the whole list is sent, so a second one built from the old list would
    // undo the first.
    if (m_editing && !m_saving)
        startDetached(saveEditTask(), "expense category save");
}

QCoro::Task<> ExpenseCategories::saveEditTask()
{
    QPointer<ExpenseCategories> self(this);
    const QString error = refusal(m_categories, m_editRow, m_editText);
    if (!error.isEmpty()) {
        m_editError = error;
        Q_EMIT editorChanged();
        co_return;
    }
    // The change is made on a copy, so m_categories still holds the old names if the save fails.
    QStringList next = m_categories;
    if (m_editRow >= 0)
        next[m_editRow] = m_editText.trimmed();
    else
        next.append(m_editText.trimmed());
    const bool saved = co_await save(next);
    // After a failed save the editor stays open with the typed text, ready for another try.
    if (!self || !saved)
        co_return;
    m_editing = false;
    Q_EMIT editorChanged();
}

void ExpenseCategories::removeCategory(int row)
{
    if (row >= 0 && row < m_categories.size() && !m_saving)
        startDetached(confirmRemove(row), "expense category remove");
}

QCoro::Task<> ExpenseCategories::confirmRemove(int row)
{
    QPointer<ExpenseCategories> self(this);
    const QString name = m_categories.at(row);
    auto *content = new DialogContent;
    content->title = QStringLiteral("ແຈ້ງເຕືອນ");
    content->highlight = name;
    content->text = QStringLiteral("ທ່ານຕ້ອງການລຶບໝວດນີ້ແທ້ບໍ? ລາຍຈ່າຍທີ່ບັນທຶກໄວ້ແລ້ວຍັງຢູ່ໃນໝວດເດີມ.");
    content->buttons = QStringList{QStringLiteral("ບໍ່"), QStringLiteral("ລຶບ")};
    content->buttonColors = QVariantList{QColor(0xFF2196F3), QColor(0xFFF44336)};
    const QVariant answer = co_await navigator().open(Dialogs::make(QStringLiteral("RemoveCategoryDialog"), content, true));
    // 1 is the index of the second button, the one that removes; an invalid answer means none was
    // given.
    if (!self || !answer.isValid() || answer.toInt() != 1)
        co_return;
    // The name, not the row: the list may have changed while the owner was asked.
    QStringList next = m_categories;
    // False when the name is no longer in the list: there is nothing to remove and nothing is
    // sent.
    if (!next.removeOne(name))
        co_return;
    co_await save(next);
}

// Sends the list without checking it, so names must have passed refusal() before. The result is
// true when the server accepted the list.
QCoro::Task<bool> ExpenseCategories::save(QStringList categories)
{
    QPointer<ExpenseCategories> self(this);
    m_saving = true;
    Q_EMIT changed();
    const std::optional<QStringList> saved = co_await services().expense.saveCategories(categories);
    // The screen is gone, so the outcome is returned from the local variable without touching a
    // member.
    if (!self)
        co_return bool(saved);
    m_saving = false;
    if (!saved) {
        // Refused (the error dialog shows the server's reason) or lost: the list the server has.
        Q_EMIT changed();
        // Clearing m_saving before this reload lets the screen show loading instead of saving
        // while the list is fetched again.
        co_await load();
        co_return false;
    }
    // The server's list is taken, not the one sent, so the screen shows what was really stored.
    m_categories = *saved;
    Q_EMIT changed();
    if (QPointer<Notifier> notifier = context().notifier)
        notifier->success(QStringLiteral("ບັນທຶກໝວດລາຍຈ່າຍສຳເລັດ"), 22, Notifier::Then::CloseNotice, 1s);
    co_return true;
}

void ExpenseCategories::back()
{
    LeaveGuard::closeScreen(*this);
}
