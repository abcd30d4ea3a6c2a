import QtQuick
import "../kit"

// A titled list of totals, each with a bar as long as its share of the largest.
Column {
    id: list
    property string title
    property var rows: []
    property color barColor: Theme.figureRed
    spacing: 4
    Text {
        text: list.title
        font.pixelSize: 15
        font.bold: true
        color: Theme.textBlack
        bottomPadding: 2
    }
    Repeater {
        model: list.rows
        delegate: Item {
            id: row
            required property var modelData
            width: list.width
            height: 26
            Text {
                id: label
                width: Math.min(170, list.width * 0.35)
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.label
                font.pixelSize: 13
                color: Theme.text87
                elide: Text.ElideRight
            }
            Item {
                id: track
                anchors.left: label.right
                anchors.leftMargin: 8
                anchors.right: value.left
                anchors.rightMargin: 8
                height: parent.height
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(2, track.width * row.modelData.fraction)
                    height: 12
                    radius: 3
                    color: list.barColor
                }
            }
            Text {
                id: value
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.value
                font.pixelSize: 13
                font.bold: true
                color: Theme.text87
            }
        }
    }
}
