#pragma once

#include <QStringList>

// Suggestions for a text field: the choices that contain what was typed.
namespace Suggestions {

// The choices containing `typed` (exact, case-sensitive), in their order; none for an empty text.
QStringList containing(const QStringList &choices, const QString &typed);

} // namespace Suggestions
