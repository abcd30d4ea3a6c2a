#pragma once

#include <QString>
#include <functional>

class AppContext;
class Screen;

// Asking before work is lost: goods in the counter's cart, a form's changes that are not saved.
// The owner's own ways out of a screen go through here (the menus, the bottom bar, the report
// menu, the back arrows, signing out); what the program itself does (the receipt after a sale,
// sign-in after a refused session) does not ask.
namespace LeaveGuard {

// The line of a form whose fields changed since it opened.
QString unsavedForm();

// What leaving every screen on the stack now would lose, one line per screen that holds
// something, topmost first; "" when nothing would be lost.
QString unsavedWork(AppContext &context);

// Every screen left for another area: `leave` runs at once when nothing would be lost,
// otherwise once the owner chose to leave; staying (or a tap outside) leaves all as it was.
void replaceAll(AppContext &context, std::function<void()> leave);
// Signing out always asks, and says what would be lost with it.
void signOut(AppContext &context, std::function<void()> leave);
// `screen` closed by its back arrow: at once, or after asking when it holds unsaved work.
void closeScreen(Screen &screen);

} // namespace LeaveGuard
