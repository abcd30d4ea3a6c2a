#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of a test's own: cupsd started as a child process with its configuration,
// spool and logs in a temporary folder, listening only on a local socket there, never on a
// network port, and never touching the machine's own printers. Its queues print to files in
// that folder: every job's bytes reach the queue's file unchanged (a pass-through filter feeds
// the scheduler's file: device, which writes only what a filter hands it). Works as root (the
// filters then run as "lp") and as an ordinary user.
class CupsScheduler
{
public:
    CupsScheduler();
    ~CupsScheduler();

    // Declares a queue before start(); its jobs are written to outputPath(name).
    void addQueue(const QString &name);
    // Starts the scheduler and waits until it answers; false, with error() telling why, when it
    // cannot start.
    bool start();
    QString error() const { return m_error; }

    // What a libcups client passes as the server: the scheduler's socket.
    QString server() const;
    QString outputPath(const QString &name) const;
    // The bytes written to `name`'s file by its last job.
    QByteArray output(const QString &name) const;
    // Jobs the queue has had, in any state.
    int jobCount(const QString &name) const;
    // Whether every job of the queue has finished (completed, cancelled or aborted).
    bool idle(const QString &name) const;

    // Operations an administrator would do while the program runs; false when refused.
    bool removeQueue(const QString &name);
    bool rejectJobs(const QString &name);
    bool pause(const QString &name);

private:
    bool adminRequest(int operation, const QString &name);

    QTemporaryDir m_dir;
    QStringList m_queues;
    QProcess m_process;
    QString m_error;
};
