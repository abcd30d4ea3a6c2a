/*
 * Runs a leaving action at once or after a question, depending on what the open screens report as
 * unsaved. The text of the loss is collected first and passed with the action to a detached
 * coroutine, which opens the dialog and waits. The caller therefore returns before the answer, and
 * whatever the action uses must still be valid, or be checked, when it runs.
 */
#include "kit/leave_guard.h"

#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "kit/screen.h"

#include <QCoroTask>
#include <QPointer>

namespace {

// Chooses the wording, the label of the second button and the name of the dialog route.
enum class Question { Leave, SignOut };

// Asks, with what would be lost above the question, and runs `leave` when the owner chose to
// leave.
QCoro::Task<> leaveAfterAsking(QPointer<Navigator> navigator, QString work, Question question, std::function<void()> leave)
{
    if (!navigator)
        co_return;
    const bool signOut = question == Question::SignOut;
    auto *spec = new DialogContent;
    spec->title = QStringLiteral("ແຈ້ງເຕືອນ");
    const QString asked = signOut ? QStringLiteral("ທ່ານຕ້ອງການອອກຈາກລະບົບແທ້ບໍ?") : QStringLiteral("ທ່ານຕ້ອງການອອກຈາກໜ້ານີ້ແທ້ບໍ?");
    spec->text = work.isEmpty() ? asked : work + QLatin1Char('\n') + asked;
    spec->buttons = QStringList{QStringLiteral("ຍົກເລີກ"), signOut ? QStringLiteral("ອອກຈາກລະບົບ") : QStringLiteral("ອອກ")};
    spec->buttonColors = QVariantList{QColor(0xFF2196F3), QColor(0xFFF44336)};
    Route *dialog = Dialogs::make(signOut ? QStringLiteral("SignOutDialog") : QStringLiteral("LeaveDialog"), spec, true);
    const QVariant answer = co_await navigator->open(dialog);
    // The buttons count from 0, so 1 is the leaving one. A dialog closed without a choice gives an
    // invalid answer and nothing runs.
    if (answer.isValid() && answer.toInt() == 1)
        leave();
}

} // namespace

namespace LeaveGuard {

QString unsavedForm()
{
    return QStringLiteral("ການແກ້ໄຂໃນຟອມນີ້ຍັງບໍ່ໄດ້ບັນທຶກ, ຈະເສຍໄປ.");
}

QString unsavedWork(AppContext &context)
{
    QStringList lines;
    const QList<Route *> routes = context.navigator->routes();
    for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
        // Routes whose content is not a Screen are passed over, as the cast gives null for them.
        if (const auto *screen = qobject_cast<const Screen *>((*it)->screen())) {
            const QString work = screen->unsavedWork();
            if (!work.isEmpty())
                lines << work;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void replaceAll(AppContext &context, std::function<void()> leave)
{
    const QString work = unsavedWork(context);
    if (work.isEmpty()) {
        leave();
        return;
    }
    QPointer<Navigator> navigator(context.navigator);
    startDetached(leaveAfterAsking(navigator, work, Question::Leave, std::move(leave)), "leave question");
}

void signOut(AppContext &context, std::function<void()> leave)
{
    QPointer<Navigator> navigator(context.navigator);
    // Passes the unsaved work even when it is empty; the dialog then shows the question alone.
    startDetached(leaveAfterAsking(navigator, unsavedWork(context), Question::SignOut, std::move(leave)), "sign-out question");
}

void closeScreen(Screen &screen)
{
    const QString work = screen.unsavedWork();
    if (work.isEmpty()) {
        screen.closeSelf();
        return;
    }
    // The screen may be destroyed while the question is open, so the action holds it weakly and
    // does nothing once it is gone.
    QPointer<Screen> guard(&screen);
    QPointer<Navigator> navigator(&screen.navigator());
    std::function<void()> close = [guard] {
        if (guard)
            guard->closeSelf();
    };
    startDetached(leaveAfterAsking(navigator, work, Question::Leave, std::move(close)), "leave question");
}

} // namespace LeaveGuard
