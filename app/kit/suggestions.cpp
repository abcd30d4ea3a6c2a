/*
 * Scans the choices once, so duplicates stay; the early return matters because every string
 * contains the empty one.
 */
#include "kit/suggestions.h"

QStringList Suggestions::containing(const QStringList &choices, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    QStringList matches;
    for (const QString &choice : choices)
        if (choice.contains(typed, Qt::CaseSensitive))
            matches.append(choice);
    return matches;
}
