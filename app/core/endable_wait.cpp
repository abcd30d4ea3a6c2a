#include "core/endable_wait.h"

#include <QList>
#include <utility>

namespace {
// The waits of this thread that are suspended now.
thread_local QList<std::weak_ptr<void>> t_suspended;
thread_local bool t_ending = false;
} // namespace

void EndableWait::State::resume(bool signalled)
{
    if (done || !handle)
        return;
    done = true;
    came = signalled;
    QObject::disconnect(connection);
    std::exchange(handle, {}).resume();
}

EndableWait::~EndableWait()
{
    if (!m_state)
        return; // moved from
    QObject::disconnect(m_state->connection);
    m_state->done = true;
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
    // A resumed coroutine may end other waits, or start new ones that end at once; the list is
    // taken afresh until nothing is left suspended.
    while (!t_suspended.isEmpty()) {
        const QList<std::weak_ptr<void>> waits = std::exchange(t_suspended, {});
        for (const std::weak_ptr<void> &wait : waits)
            if (const std::shared_ptr<void> state = wait.lock())
                static_cast<State *>(state.get())->resume(false);
    }
    t_ending = false;
}
