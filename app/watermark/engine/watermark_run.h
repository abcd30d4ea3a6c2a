#pragma once

#include "watermark_engine.h"

#include <QCoroTask>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <memory>

struct WatermarkSaved
{
    int index = -1; // position of the photo in the job
    QString file;   // the PNG written for it
};

// A watermark run on a worker thread, driven from the thread that owns this object (the UI
// thread): the UI never waits for decoding, encoding or writing. Photos are saved and reported
// strictly one after another, in the job's order.
//
// Destroying this object cancels the run without waiting for it: no signal is emitted any more,
// nothing further is read, and a photo not yet being written is not saved. A run() task still
// awaited then completes with what the run reached (Cancelled unless it had already ended).
class WatermarkRun : public QObject
{
    Q_OBJECT
public:
    // `options` sets the clock and PNG settings (tests, benchmark); its cancelled/saved hooks are ignored.
    explicit WatermarkRun(QObject *parent = nullptr, WatermarkEngine::Hooks options = {});
    ~WatermarkRun() override;

    // Starts `job`; false, and nothing started, while a run is under way.
    bool start(WatermarkJob job);
    // Starts `job` and completes when it has stopped: Done, Failed (at which photo, and why) or
    // Cancelled. While a run is under way it completes at once as Failed.
    QCoro::Task<WatermarkOutcome> run(WatermarkJob job);
    // Asks the run to stop before the next photo; finished() follows with Cancelled and the files
    // saved until then.
    void cancel();
    bool isRunning() const { return m_running; }
    // Photos saved so far in the current or last run.
    int savedCount() const { return m_savedCount; }

Q_SIGNALS:
    // The file is complete and closed; `index` counts from 0 in the job's order.
    void photoSaved(int index, const QString &file);
    void finished(const WatermarkOutcome &outcome);

private:
    struct Shared;
    static QCoro::Task<WatermarkOutcome> awaitOutcome(std::shared_ptr<Shared> shared);
    void onResults(int begin, int end);
    void onFinished();

    WatermarkEngine::Hooks m_options;
    std::shared_ptr<Shared> m_shared;
    QFuture<WatermarkSaved> m_future;
    QFutureWatcher<WatermarkSaved> m_watcher;
    bool m_running = false;
    int m_savedCount = 0;
};
