import QtQuick

// The suggestions under a text field: one row per suggestion; a tap picks it.
Rectangle {
    id: list
    property var suggestions: []
    signal picked(string value)
    height: column.implicitHeight
    color: Theme.surface
    border.width: 1
    border.color: Theme.menuOutline
    radius: 4

    Column {
        id: column
        width: parent.width
        Repeater {
            model: list.visible ? list.suggestions : []
            delegate: Rectangle {
                required property string modelData
                width: column.width
                height: Math.max(44, label.implicitHeight + 16)
                color: pickArea.pressed ? Theme.pressed : "transparent"
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    x: 16
                    width: parent.width - 32
                    text: modelData
                    font.pixelSize: 15
                    color: Theme.text87
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                MouseArea { id: pickArea; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: list.picked(modelData) }
            }
        }
    }
}
