import QtQuick
import "../kit"

// A floating button: a white icon on a coloured rounded square with a soft shadow.
Rectangle {
    id: button
    property string icon
    property color face
    signal clicked()
    width: 56; height: 56; radius: 16
    z: 3
    color: area.pressed ? Qt.darker(face, 1.2) : face
    Rectangle { z: -1; y: 3; width: parent.width; height: parent.height; radius: parent.radius; color: Theme.shadow }
    Icon { anchors.centerIn: parent; name: button.icon; color: Theme.onColor }
    MouseArea { id: area; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: button.clicked() }
}
