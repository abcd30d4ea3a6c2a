#pragma once

#include "core/clock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>

class Navigator;
class QQuickItem;
class QQuickWindow;

// Keeps a barcode scanner's keys away from everything but the fields that take scans. A
// scanner types a code and Enter far faster than a hand. Characters and Enter meant for any
// other item (a dialog's field, the payment's amounts, a button) wait a moment here: when the
// next comes as quickly as a scanner sends it, the whole run, Enter included, goes nowhere;
// otherwise they go on as typed. A field takes scans when it, or an item around it, has the
// property "acceptsScans" set to true; its keys never wait. The guard works only while a
// counter or a receipt is open, where a scanner is in use; elsewhere keys go on untouched.
class ScanGuard : public QObject
{
    Q_OBJECT
public:
    // Keys closer together than this belong to one run…
    static constexpr std::chrono::milliseconds burstGap{40};
    // …and a run of this many keys, or one that ends with Enter, is a scanner's.
    static constexpr int burstKeys = 3;

    ScanGuard(QQuickWindow *window, Navigator *navigator);

    // The program's clock in milliseconds: a test's manual clock, or the time since start.
    static qint64 now();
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
    };
    // Lets the waiting keys go on, in order.
    void release();
    bool guarding() const;

    QQuickWindow *m_window;
    Navigator *m_navigator;
    DelayTimer m_wait;
    QList<Key> m_waiting;
    qint64 m_last = 0;
    int m_run = 0;          // keys in the current run
    bool m_dropping = false; // the current run is a scan: the rest of it goes too
    bool m_releasing = false;
};
