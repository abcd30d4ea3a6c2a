import QtQuick

// The face of a pop-up menu: white, outlined, over a soft shadow, so that it stands apart from
// the white cards behind it.
Rectangle {
    color: Theme.surface
    radius: 4
    border.width: 1
    border.color: Theme.menuEdge
    Rectangle {
        z: -1
        x: 1
        y: 3
        width: parent.width
        height: parent.height
        radius: parent.radius + 1
        color: Theme.shadow
    }
}
