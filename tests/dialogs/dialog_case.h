#pragma once

#include "shop_window.h"

#include "kit/dialogs.h"

#include <QQuickItem>
#include <QtTest>
#include <chrono>
#include <functional>

// One row of the dialog-button table: a dialog opened through its real screen, what the user
// presses in it, and what that must have done.
struct DialogCase
{
    QString name;
    // Opens the dialog the way its screen does; false when that failed.
    std::function<bool(ShopWindow &)> open;
    QString dialog; // the route it opens
    // What the user presses, in order: an item's text or objectName, "<outside>" for a tap on
    // the dimmed layer, "<esc>" for the Esc key, "<enter>", "<backspace>" and "<delete>" for
    // those keys, "type:TEXT" for keys typed by hand into the item that has the keyboard,
    // "wait:MS" for time passing.
    QStringList presses;
    bool closes = true; // whether the dialog is gone afterwards
    // That its action ran, or did not (QVERIFY and QCOMPARE inside).
    std::function<void(ShopWindow &)> check;
};

// The success notice `text` comes up on top, and closes by itself `closesAfter` later.
inline void expectNotice(ShopWindow &w, const QString &text, std::chrono::milliseconds closesAfter)
{
    const auto shown = [&w] {
        Route *top = w.t.nav().top();
        auto *content = top && top->name() == QLatin1String("SuccessDialog") ? qobject_cast<DialogContent *>(top->screen()) : nullptr;
        return content ? content->text : QString();
    };
    QTRY_COMPARE(shown(), text);
    w.t.clock->advance(closesAfter - std::chrono::milliseconds(1));
    QCOMPARE(shown(), text);
    w.t.clock->advance(std::chrono::milliseconds(1));
    QCOMPARE(shown(), QString());
}

// The text of the item shown for `key` on top ("" when none is shown).
inline QString shownText(ShopWindow &w, const QString &key)
{
    QQuickItem *item = shownItem(w.window, key);
    return item ? item->property("text").toString() : QString();
}

// The rows, by area of the program.
QList<DialogCase> productCases();
QList<DialogCase> otherCases();
