#include "kit/dialog_state.h"

#include "kit/navigator.h"

DialogState::DialogState(Navigator &navigator, QObject *parent) : QObject(parent), m_navigator(&navigator) { }

bool DialogState::close(const QVariant &result)
{
    auto *route = qobject_cast<Route *>(parent());
    return m_navigator && route && m_navigator->close(route, result);
}
