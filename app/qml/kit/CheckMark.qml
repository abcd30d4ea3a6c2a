import QtQuick

// A check box drawn in one colour, for forms on a coloured background.
Item {
    id: box
    property bool checked: false
    property color color: Theme.onColor
    signal toggled(bool checked)
    width: 40
    height: 40

    Rectangle {
        anchors.centerIn: parent
        width: 18
        height: 18
        radius: 2
        color: box.checked ? box.color : "transparent"
        border.width: 2
        border.color: box.color
        Icon {
            anchors.centerIn: parent
            visible: box.checked
            name: "check"
            size: 16
            color: Theme.accent
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: box.toggled(!box.checked)
    }
}
