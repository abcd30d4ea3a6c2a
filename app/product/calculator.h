#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QStringList>

class Payment;
class Route;

// The calculator keypad of the payment screen, shown in a bottom sheet. It works like a pocket
// calculator: each operator applies the pending one. Only "=" reaches the payment: the value
// shown becomes the discount and the sheet closes a second later.
class Calculator : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CalculatorState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString display READ display NOTIFY changed)
    Q_PROPERTY(QString expression READ expression NOTIFY changed)
    Q_PROPERTY(QStringList keys READ keys CONSTANT)
    // One tooltip per key of `keys`: what it does and the keyboard's key for it.
    Q_PROPERTY(QStringList keyHints READ keyHints CONSTANT)
public:
    explicit Calculator(Payment *payment, QObject *parent = nullptr);

    static Route *makeRoute(Payment *payment);

    QString display() const;
    QString expression() const { return m_expression; }
    QStringList keys() const;
    QStringList keyHints() const;
    double value() const;

    // One key of the keypad, by its label.
    Q_INVOKABLE void press(const QString &key);
    // A key of the keyboard (digits, + - * / %, Enter, Backspace, Delete): presses the keypad's
    // key it stands for. False when it stands for none, so it goes on (Esc closes the sheet).
    Q_INVOKABLE bool pressKey(int key, const QString &text);

Q_SIGNALS:
    void changed();

private:
    void applyPending();
    void equals();

    QPointer<Payment> m_payment;
    QString m_entry;          // digits being typed; empty when showing the accumulator
    double m_accumulator = 0;
    QString m_pending;        // the operator waiting for its right-hand side
    QString m_expression;     // what was typed, shown above the value
    bool m_error = false;
};
