import QtQuick

// The suggestions under a text field: one row per suggestion; a tap picks it.
Rectangle {
    id: list
    property var suggestions: []
    signal picked(string value)
    height: column.implicitHeight
    color: "white"
    border.width: 1
    border.color: "#33000000"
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
                color: pickArea.pressed ? "#EEEEEE" : "transparent"
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    x: 16
                    width: parent.width - 32
                    text: modelData
                    font.pixelSize: 15
                    color: "#DE000000"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                MouseArea { id: pickArea; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: list.picked(modelData) }
            }
        }
    }
}
