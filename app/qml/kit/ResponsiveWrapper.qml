import QtQuick

// Wraps one screen: from 500 logical pixels of window width up the screen is centred in the
// window; below that it is shown unchanged.
Item {
    id: wrapper
    property bool active: true
    property url source
    property var screen

    Loader {
        id: loader
        active: wrapper.active
        width: wrapper.width
        height: wrapper.height
        // Positions are bound rather than anchored: an anchor dropped when the window narrows
        // would leave the screen where the last centring put it.
        x: wrapper.width >= 500 ? (wrapper.width - width) / 2 : 0
        y: wrapper.width >= 500 ? (wrapper.height - height) / 2 : 0
        Component.onCompleted: if (wrapper.active) setSource(wrapper.source, { "screen": wrapper.screen })
    }
}
