#pragma once

#include "core/clock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

class Navigator;
class QKeyEvent;
class QQuickItem;
class QQuickWindow;

// Keeps a barcode scanner's keys away from everything but the fields that take scans.
//
// A scanner types a code and Enter far faster than a hand. Whether keys came that fast is
// read from each key event's own time stamp (when the key was pressed), never from when the
// program gets round to it: keys a hand typed while the program was busy arrive together but
// keep their times, and are never taken for a scan.
//
// Characters meant for any other item (a dialog's field, the payment's amounts, a button)
// wait here while they come at a scanner's pace: a run of at least `scanChars` characters
// ended by Enter, or of `longRun` characters without one, is a scanner's and goes nowhere,
// Enter and whatever else follows at that pace included; any other run goes on as typed, in
// order, as soon as a key comes at a hand's pace or the run pauses. A hand's quick roll of
// keys, or a digit followed quickly by Enter, is therefore never lost. A field takes scans
// when it, or an item around it, has the property "acceptsScans" set to true; its keys never
// wait, and it decides from `keyTime` what a scan is. The guard works only while a counter or
// a receipt is open, where a scanner is in use; elsewhere keys go on untouched.
class ScanGuard : public QObject
{
    Q_OBJECT
public:
    // Keys closer together than this belong to one run…
    static constexpr std::chrono::milliseconds burstGap{40};
    // …and a run of this many characters ended by Enter is a scan…
    static constexpr int scanChars = 4;
    // …and so is a run this long without Enter (a scanner set to send no Enter).
    static constexpr int longRun = 8;

    ScanGuard(QQuickWindow *window, Navigator *navigator);
    ~ScanGuard() override;

    // When the key being delivered right now was pressed, in the time of the key events;
    // empty outside the delivery of a key (a paste with the mouse, a call from code).
    static std::optional<qint64> keyTime();
    static bool acceptsScans(const QQuickItem *item);
    // A key a scanner sends: a printable character without Ctrl, Alt or Meta, or Enter.
    static bool isScanKey(int key, const QString &text, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Key
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        qint64 time;
    };
    // Hands the key to the window, with `keyTime` telling when it was pressed.
    void deliver(QKeyEvent *event, qint64 time);
    // Lets the waiting keys go on, in order.
    void release();
    // The run paused: keys the program has not read yet may still belong to it.
    void runPaused();
    bool guarding() const;

    QQuickWindow *m_window;
    Navigator *m_navigator;
    DelayTimer m_wait;
    QList<Key> m_waiting;
    std::optional<qint64> m_last; // when the previous key was pressed
    int m_chars = 0;              // characters in the current run
    bool m_dropping = false;      // the current run is a scan: the rest of it goes too
    QEvent *m_delivered = nullptr; // the key being handed on, which passes this filter
};
