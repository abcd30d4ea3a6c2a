import QtQuick

// A plain filled button: drawn by itself, so it looks the same with every scene-graph
// back-end (the style's elevation effects need a GPU).
Rectangle {
    id: button
    property string text
    property string leadingIcon
    property string trailingIcon
    property color face: Theme.surface
    property color ink: Theme.accent
    property int fontSize: 16
    property bool bold: true
    signal clicked()

    implicitWidth: row.implicitWidth + 32
    implicitHeight: 48
    radius: 8
    color: area.pressed ? Qt.darker(face, 1.1) : face
    opacity: enabled ? 1 : 0.5
    // A button reached with Tab shows a ring and answers Enter and Space.
    border.width: activeFocus ? 3 : 1
    border.color: activeFocus ? Theme.focusRing : Theme.buttonOutline
    Keys.onReturnPressed: if (enabled) button.clicked()
    Keys.onEnterPressed: if (enabled) button.clicked()
    Keys.onSpacePressed: if (enabled) button.clicked()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Icon {
            visible: button.leadingIcon.length > 0
            name: button.leadingIcon
            color: button.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            color: button.ink
            font.pixelSize: button.fontSize
            font.bold: button.bold
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon {
            visible: button.trailingIcon.length > 0
            name: button.trailingIcon
            color: button.ink
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
