import QtQuick
import QtQuick.Controls

// A circular floating button with a white face, an icon, a tooltip and an optional badge.
Item {
    id: button
    property string iconName
    property string tip
    // False while a dialog or a sheet lies over the screen: no tooltip floats over it.
    property bool tipShown: true
    property int count: 0
    property color iconColor: Theme.accent
    signal activated()
    width: 56
    height: 56
    opacity: enabled ? 1.0 : 0.6

    // A soft shadow under the face.
    Rectangle {
        x: 0; y: 3
        width: parent.width; height: parent.height
        radius: width / 2
        color: Theme.shadow
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: area.pressed ? Theme.pressed : Theme.surface
        Icon { anchors.centerIn: parent; name: button.iconName; color: button.iconColor }
    }
    Badge {
        count: button.count
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: -4
        anchors.rightMargin: -4
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
    ToolTip.visible: area.containsMouse && tipShown && tip.length > 0
    ToolTip.text: tip
}
