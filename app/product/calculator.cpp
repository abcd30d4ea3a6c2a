/*
 * Turns key presses into running arithmetic and hands the result to the payment. Keypad labels
 * enter through press(), and pressKey() translates keyboard input into the same labels. Digits
 * build text in m_entry, an operator folds that text into m_accumulator through applyPending(),
 * and equals() finishes the sum. An empty m_entry means that the accumulator is the value shown.
 */
#include "product/calculator.h"

#include "kit/amount_format.h"
#include "core/delays.h"
#include "core/detached.h"
#include "kit/key_shortcuts.h"
#include "kit/navigator.h"
#include "product/payment.h"

#include <cmath>

using namespace std::chrono_literals;

namespace {
// These labels are also what m_pending stores and compares. The minus is the typographic sign, not
// the ASCII hyphen that marks a negative m_entry, so the two are not interchangeable.
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("−");
const QString kTimes = QStringLiteral("×");
const QString kDivide = QStringLiteral("÷");
} // namespace

Calculator::Calculator(Payment *payment, QObject *parent) : QObject(parent), m_payment(payment) { }

Route *Calculator::makeRoute(Payment *payment)
{
    return new Route(QStringLiteral("Calculator"), Route::Kind::Sheet, new Calculator(payment),
                     QUrl(QStringLiteral("qrc:/qt/qml/Brisko/product/Calculator.qml")));
}

QStringList Calculator::keys() const
{
    return {QStringLiteral("C"), QStringLiteral("⌫"), QStringLiteral("%"), kDivide,
            QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), kTimes,
            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), kMinus,
            QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), kPlus,
            QStringLiteral("±"), QStringLiteral("0"), QStringLiteral("."), QStringLiteral("=")};
}

QStringList Calculator::keyHints() const
{
    QStringList hints;
    for (const QString &key : keys())
        hints << KeyShortcuts::calculatorHint(key);
    return hints;
}

bool Calculator::pressKey(int key, const QString &text)
{
    const QString button = KeyShortcuts::calculatorKey(key, text);
    if (button.isEmpty())
        return false;
    press(button);
    return true;
}

double Calculator::value() const
{
    // After an error equals() still passes a number on: 5 ÷ 0 = gives the payment 0.
    if (m_error)
        return 0;
    return m_entry.isEmpty() ? m_accumulator : AmountFormat::read(m_entry);
}

QString Calculator::display() const
{
    if (m_error)
        return QStringLiteral("Error");
    if (m_entry.isEmpty())
        return AmountFormat::format(m_accumulator);
    // While typing, the digits are grouped but a trailing point or zeros stay visible.
    const qsizetype point = m_entry.indexOf(QLatin1Char('.'));
    // For 1234.50 only 1234 goes through the formatter; .50 is appended as typed.
    const QString whole = point < 0 ? m_entry : m_entry.left(point);
    QString grouped = AmountFormat::format(std::trunc(AmountFormat::read(whole)));
    // Truncating -0.5 leaves a zero whose sign the formatter may drop, so the typed minus is put
    // back.
    if (whole.startsWith(QLatin1Char('-')) && !grouped.startsWith(QLatin1Char('-')))
        grouped.prepend(QLatin1Char('-'));
    return point < 0 ? grouped : grouped + m_entry.mid(point);
}

// Works strictly left to right, without precedence: 2 + 3 × 4 = stores 2, then 5, then 20. The
// entry is used up here, but m_pending is left for the caller to replace or clear.
void Calculator::applyPending()
{
    const double right = AmountFormat::read(m_entry);
    if (m_pending.isEmpty())
        m_accumulator = m_entry.isEmpty() ? m_accumulator : right;
    else if (m_pending == kPlus)
        m_accumulator += right;
    else if (m_pending == kMinus)
        m_accumulator -= right;
    else if (m_pending == kTimes)
        m_accumulator *= right;
    else if (m_pending == kDivide) {
        if (right == 0)
            m_error = true;
        else
            m_accumulator /= right;
    }
    // Catches results too large for a double, such as a product that overflows to infinity.
    if (!std::isfinite(m_accumulator))
        m_error = true;
    m_entry.clear();
}

void Calculator::equals()
{
    if (!m_entry.isEmpty() || !m_pending.isEmpty())
        applyPending();
    // The result stays in the accumulator, so an operator pressed next continues from it, while a
    // digit starts a new number.
    m_pending.clear();
    m_expression.clear();
    Q_EMIT changed();
    if (m_payment)
        m_payment->calculateChange(value());
    // The sheet goes a second after the result is shown.
    auto *route = qobject_cast<Route *>(parent());
    if (!route || !m_payment)
        return;
    // The pointers are parameters, not captures, because a coroutine keeps its parameters while
    // the temporary lambda is gone after the call. Either object may vanish during the wait, or
    // the sheet may already be closed by hand or by an earlier "=".
    startDetached([](QPointer<Navigator> nav, QPointer<Route> sheet) -> QCoro::Task<> {
        co_await Delays::wait(1s);
        if (nav && sheet && !sheet->isClosed())
            nav->close(sheet);
    }(&m_payment->navigator(), route), "calculator close");
}

void Calculator::press(const QString &key)
{
    if (key == QStringLiteral("=")) {
        equals();
        return;
    }
    // Handled before the error test below, since C is the one key that clears m_error.
    if (key == QStringLiteral("C")) {
        m_entry.clear();
        m_accumulator = 0;
        m_pending.clear();
        m_expression.clear();
        m_error = false;
    } else if (m_error) {
        return;
    } else if (key.size() == 1 && key.at(0).isDigit()) {
        // A lone zero is replaced, so 0 then 7 reads 7 and not 07.
        if (m_entry == QStringLiteral("0"))
            m_entry.clear();
        if (m_entry.size() < 15)
            m_entry += key;
        m_expression += key;
    } else if (key == QStringLiteral(".")) {
        if (!m_entry.contains(QLatin1Char('.'))) {
            m_entry += m_entry.isEmpty() ? QStringLiteral("0.") : QStringLiteral(".");
            m_expression += key;
        }
    } else if (key == QStringLiteral("⌫")) {
        m_entry.chop(1);
        m_expression.chop(1);
    } else if (key == QStringLiteral("±")) {
        if (m_entry.isEmpty())
            m_accumulator = -m_accumulator;
        else if (m_entry.startsWith(QLatin1Char('-')))
            m_entry.remove(0, 1);
        else
            m_entry.prepend(QLatin1Char('-'));
    } else if (key == QStringLiteral("%")) {
        // A plain hundredth of the value shown, not a share of the left-hand side: 200 + 10 % =
        // gives 200.1.
        const double percent = value() / 100;
        m_entry = QString::number(percent, 'g', 15);
    } else if (key == kPlus || key == kMinus || key == kTimes || key == kDivide) {
        // With two operators in a row nothing is applied the second time; 8 + × only changes the
        // pending + to ×.
        if (!m_entry.isEmpty() || m_pending.isEmpty())
            applyPending();
        m_pending = key;
        if (m_expression.isEmpty())
            m_expression = AmountFormat::format(m_accumulator);
        if (!m_expression.isEmpty() && QStringList{kPlus, kMinus, kTimes, kDivide}.contains(m_expression.right(1)))
            m_expression.chop(1);
        m_expression += key;
    }
    Q_EMIT changed();
}
