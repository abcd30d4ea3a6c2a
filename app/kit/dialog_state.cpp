/*
 * Closes a dialog through its navigator, and gives false once that navigator is destroyed.
 */
#include "kit/dialog_state.h"

#include "kit/navigator.h"

DialogState::DialogState(Navigator &navigator, QObject *parent) : QObject(parent), m_navigator(&navigator) { }

bool DialogState::close(const QVariant &result)
{
    return m_navigator && m_navigator->closeRouteOf(this, result);
}
