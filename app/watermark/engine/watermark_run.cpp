/*
 * Moves a run from a worker thread back to the owner's thread. start() launches
 * WatermarkEngine::run through QtConcurrent; saved photos come back as future results to
 * onResults, while the final outcome goes through Shared, which the worker and an awaiting task
 * co-own. The worker stores the outcome before it finishes `done`, so a task woken by `done` finds
 * it there.
 */
#include "watermark_run.h"

#include <QCoroFuture>
#include <QMutex>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

// What the worker leaves for the UI side; outlives the WatermarkRun when that goes first.
struct WatermarkRun::Shared
{
    QMutex mutex;
    bool ended = false;
    WatermarkOutcome outcome;
    QPromise<void> done; // finished by the worker once `outcome` is set, also after a cancel

    WatermarkOutcome take()
    {
        QMutexLocker lock(&mutex);
        // Before the worker has stored anything, `outcome` still holds its default status Done, so
        // a fresh Cancelled is returned instead.
        if (!ended) {
            WatermarkOutcome stopped;
            stopped.status = WatermarkOutcome::Status::Cancelled;
            return stopped;
        }
        return outcome;
    }
};

WatermarkRun::WatermarkRun(QObject *parent, WatermarkEngine::Hooks options) : QObject(parent), m_options(std::move(options))
{
    m_options.cancelled = nullptr;
    m_options.saved = nullptr;
    connect(&m_watcher, &QFutureWatcherBase::resultsReadyAt, this, &WatermarkRun::onResults);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &WatermarkRun::onFinished);
}

WatermarkRun::~WatermarkRun()
{
    // Disconnected before the cancel, so no late notification reaches a half-destroyed object. The
    // cancel only raises a flag that the worker polls.
    m_watcher.disconnect(this);
    m_future.cancel();
}

bool WatermarkRun::start(WatermarkJob job)
{
    if (m_running)
        return false;
    m_running = true;
    m_savedCount = 0;
    m_shared = std::make_shared<Shared>();
    m_shared->done.start();
    WatermarkEngine::Hooks hooks = m_options;
    // The lambda owns the job, the hooks and a share of Shared and never touches this object, so
    // it can outlast it.
    m_future = QtConcurrent::run([job = std::move(job), hooks = std::move(hooks), shared = m_shared](QPromise<WatermarkSaved> &promise) mutable {
        hooks.cancelled = [&promise] { return promise.isCanceled(); };
        hooks.saved = [&promise](int index, const QString &file) { promise.addResult(WatermarkSaved{index, file}); };
        WatermarkOutcome outcome = WatermarkEngine::run(job, hooks);
        QMutexLocker lock(&shared->mutex);
        shared->outcome = std::move(outcome);
        shared->ended = true;
        // Unlocked first: whoever wakes on `done` calls take(), which locks the same mutex.
        lock.unlock();
        shared->done.finish();
    });
    m_watcher.setFuture(m_future);
    return true;
}

QCoro::Task<WatermarkOutcome> WatermarkRun::run(WatermarkJob job)
{
    if (!start(std::move(job))) {
        WatermarkOutcome busy;
        busy.status = WatermarkOutcome::Status::Failed;
        busy.error = QStringLiteral("A watermark run is already under way");
        co_return busy;
    }
    // Nothing of this object is touched after the await: it may be gone by then.
    co_return co_await awaitOutcome(m_shared);
}

void WatermarkRun::cancel()
{
    m_future.cancel();
}

void WatermarkRun::onResults(int begin, int end)
{
    // The range is half open: 2 to 4 reports results 2 and 3 and leaves the count at 4.
    for (int i = begin; i < end; ++i) {
        const WatermarkSaved saved = m_future.resultAt(i);
        m_savedCount = i + 1;
        Q_EMIT photoSaved(saved.index, saved.file);
    }
}

void WatermarkRun::onFinished()
{
    // Cleared before the signal, so a slot on finished() can start the next run.
    m_running = false;
    Q_EMIT finished(m_shared->take());
}

QCoro::Task<WatermarkOutcome> WatermarkRun::awaitOutcome(std::shared_ptr<Shared> shared)
{
    co_await shared->done.future();
    co_return shared->take();
}
