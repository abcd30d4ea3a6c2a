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
        anchors.centerIn: wrapper.width >= 500 ? wrapper : undefined
        Component.onCompleted: if (wrapper.active) setSource(wrapper.source, { "screen": wrapper.screen })
    }
}
