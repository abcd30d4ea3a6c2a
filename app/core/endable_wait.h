#pragma once

#include <QObject>
#include <coroutine>
#include <memory>

// One coroutine's wait for a signal that may never come because the program is ending: a delay
// whose timer will not fire once the event loop has stopped, a request whose answer will not
// come. Resumed from the event loop when the signal comes, as QCoro's own waits are, or at once
// by endAll() when the program ends, so that the coroutine finishes and its frame is freed
// instead of waiting for ever.
//
//     const bool came = co_await EndableWait(timer, &DelayTimer::timeout);
//
// co_await yields true when the signal came, false when the wait was ended. While endAll() runs,
// a new wait ends at once without suspending, so what a resumed coroutine starts finishes too.
class EndableWait
{
public:
    template<typename T, typename Signal>
    EndableWait(T *sender, Signal signal) : m_state(std::make_shared<State>())
    {
        if (!sender) {
            m_state->done = true;
            return;
        }
        // Queued, and through the shared state: the wait may have ended (and its frame gone)
        // before the signal's call is delivered.
        std::shared_ptr<State> state = m_state;
        m_state->connection = QObject::connect(
            sender, signal, sender, [state] { state->resume(true); }, Qt::QueuedConnection);
    }
    ~EndableWait();
    EndableWait(EndableWait &&) noexcept = default; // co_await may take it by value
    EndableWait &operator=(EndableWait &&) = delete;
    EndableWait(const EndableWait &) = delete;
    EndableWait &operator=(const EndableWait &) = delete;

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    bool await_resume() const noexcept { return m_state->came; }

    // Ends every wait of this thread that is still suspended, resuming each coroutine now (its
    // wait yields false), and every wait those coroutines start meanwhile, until none is left.
    // The application calls it as it ends, while the objects the coroutines return to are
    // still there.
    static void endAll();
    // True while endAll() runs: what starts now is ended at once.
    static bool ending();

private:
    struct State
    {
        std::coroutine_handle<> handle;
        QMetaObject::Connection connection;
        bool done = false;
        bool came = false;
        void resume(bool signalled);
    };
    std::shared_ptr<State> m_state;
};
