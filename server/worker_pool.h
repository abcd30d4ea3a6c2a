#pragma once

#include <QObject>
#include <QVariant>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brisko::server {

// Runs slow work (password hashing) on a few threads of its own and hands each result back to
// the thread that owns the pool, as `finished(ticket, result)`. Work and results cross between
// the threads only under the pool's own lock: nothing the work needs is written by one thread
// and read by another through Qt's event queue, so ThreadSanitizer sees every hand-over. Work
// still waiting when the pool goes is dropped; work running is waited for.
class WorkerPool : public QObject
{
    Q_OBJECT
public:
    explicit WorkerPool(int threads, QObject *parent = nullptr);
    ~WorkerPool() override;

    // Queues `work`; its result (invalid when it threw) comes with the ticket returned here.
    quint64 start(std::function<QVariant()> work);

Q_SIGNALS:
    void finished(quint64 ticket, const QVariant &result);

private:
    // Called by name from a worker, queued to the owner's thread: the call is made inside Qt,
    // and carries nothing.
    Q_INVOKABLE void deliver();
    void run();

    struct Job
    {
        quint64 ticket;
        std::function<QVariant()> work;
    };
    struct Done
    {
        quint64 ticket;
        QVariant result;
    };
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::deque<Done> m_done;
    bool m_stopping = false;
    quint64 m_lastTicket = 0;
    std::vector<std::thread> m_threads;
};

} // namespace brisko::server
