/*
 * Hands the shared shortcut table to the help sheet, which reads it as a constant property.
 */
#include "menu/shortcut_help.h"

#include "kit/key_shortcuts.h"

QVariantList ShortcutHelp::groups() const
{
    return KeyShortcuts::help();
}
