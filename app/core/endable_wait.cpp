#include "core/endable_wait.h"

#include <QList>
#include <utility>

namespace {
// The waits of this thread that are suspended now; each leaves the list as it resumes.
thread_local QList<std::shared_ptr<void>> t_suspended;
thread_local bool t_ending = false;

void forget(const void *state)
{
    t_suspended.removeIf([state](const std::shared_ptr<void> &wait) { return wait.get() == state; });
}
} // namespace

void EndableWait::State::resume(bool signalled)
{
    if (done || !handle)
        return;
    done = true;
    came = signalled;
    QObject::disconnect(connection);
    forget(this);
    std::exchange(handle, {}).resume();
}

EndableWait::~EndableWait()
{
    if (!m_state)
        return; // moved from
    QObject::disconnect(m_state->connection);
    m_state->done = true;
    forget(m_state.get());
}

bool EndableWait::await_ready() const noexcept
{
    return m_state->done || t_ending;
}

void EndableWait::await_suspend(std::coroutine_handle<> handle)
{
    m_state->handle = handle;
    t_suspended.append(std::static_pointer_cast<void>(m_state));
}

bool EndableWait::ending()
{
    return t_ending;
}

void EndableWait::endAll()
{
    if (t_ending)
        return;
    t_ending = true;
    // A resumed coroutine may end other waits (they are skipped), and the waits it starts
    // meanwhile end at once; the list is taken afresh until nothing is left suspended.
    while (!t_suspended.isEmpty()) {
        const QList<std::shared_ptr<void>> waits = t_suspended;
        for (const std::shared_ptr<void> &wait : waits)
            static_cast<State *>(wait.get())->resume(false);
    }
    t_ending = false;
}
