/*
 * Worker threads take jobs from one queue in the order they were started and put each result into
 * a second queue, which deliver() empties on the pool's own thread. Both queues, the stop flag and
 * the ticket counter are touched only under m_lock. With several threads a later job may finish
 * first, so the ticket ties a result to its start() call.
 */
#include "worker_pool.h"

namespace brisko::server {

WorkerPool::WorkerPool(int threads, QObject *parent) : QObject(parent)
{
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    {
        // Setting the flag under the lock keeps a worker that has just tested it from falling
        // asleep and missing the wake-up.
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

quint64 WorkerPool::start(std::function<QVariant()> work)
{
    quint64 ticket = 0;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        ticket = ++m_lastTicket;
        m_jobs.push_back(Job{ticket, std::move(work)});
    }
    m_wake.notify_one();
    return ticket;
}

void WorkerPool::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        QVariant result;
        try {
            result = job.work();
        } catch (...) {
            // Left invalid: the receiver treats it as a failure.
        }
        job.work = nullptr; // its captures go on this thread, which made the last use of them
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_done.push_back(Done{job.ticket, std::move(result)});
        }
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    }
}

void WorkerPool::deliver()
{
    std::deque<Done> done;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        done.swap(m_done);
    }
    // Emitted without the lock held, so a slot may call start() without deadlocking.
    for (Done &item : done)
        Q_EMIT finished(item.ticket, item.result);
}

} // namespace brisko::server
