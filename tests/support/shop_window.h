#pragma once

#include "quick_helpers.h"
#include "test_app.h"

#include "kit/navigator.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <functional>

// The program in its real window, signed in, for tests that press what a user presses.
struct ShopWindow
{
    QQmlEngine engine; // outlives the program and its window
    TestApp t;
    QQuickWindow *window = nullptr;

    // Signs in and shows the window; false when the window could not be made.
    bool show(const QSize &size = QSize(1280, 720));
    // Opens the screen `name` as the only one and waits until its layout is shown.
    QObject *open(const QString &name, const QVariantMap &args = {});
    template<typename T>
    T *top()
    {
        return t.nav().top() ? qobject_cast<T *>(t.nav().top()->screen()) : nullptr;
    }
    template<typename T>
    T *topScreen()
    {
        return t.nav().topScreen() ? qobject_cast<T *>(t.nav().topScreen()->screen()) : nullptr;
    }
    QString topName() { return t.nav().top() ? t.nav().top()->name() : QString(); }
    // Waits until the route `name` is on top and laid out.
    bool waitForTop(const QString &name);
    // Presses the item shown for `key` (its objectName or its text), on top of everything else,
    // once it is shown.
    bool press(const QString &key);
    // A tap on the dimmed layer beside a dialog, or above a sheet.
    void tapOutside();
    // Esc, as the keyboard sends it.
    void escape();
    // One key with no text (Enter, Backspace, Delete…), as the keyboard sends it, at a hand's pace.
    void key(int code);
    // Types `text` into the item that has the keyboard, at a hand's pace on the test's clock.
    void type(const QString &text);
};
