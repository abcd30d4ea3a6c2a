#pragma once

#include "core/console.h"

#include <QCoroTask>
#include <exception>
#include <utility>

// Starts an asynchronous operation without waiting for it. The coroutine frame outlives the
// returned task and frees itself when it finishes; an escaping exception is written to the
// console instead of ending the program.
template<typename T>
void startDetached(QCoro::Task<T> &&task, const char *what)
{
    [](QCoro::Task<T> t, const char *name) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception &e) {
            console(QString::fromUtf8(name) + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            console(QString::fromUtf8(name) + QStringLiteral(" failed"));
        }
    }(std::move(task), what);
}
