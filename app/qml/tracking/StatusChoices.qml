import QtQuick
import "../kit"

// Statuses in order, each with a box checked when it is the current one.
Column {
    id: choices
    property var statuses: []
    property string current
    signal chosen(int index)

    Repeater {
        model: choices.statuses
        delegate: Rectangle {
            required property int index
            required property string modelData
            width: choices.width
            height: 48
            color: area.pressed ? Theme.pressed : Theme.surface
            Row {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: modelData === choices.current ? "check_box" : "check_box_outline_blank"
                    color: modelData === choices.current ? Theme.success : Theme.inactive
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    font.pixelSize: 15
                    color: Theme.text87
                }
            }
            MouseArea { id: area; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: choices.chosen(index) }
        }
    }
}
