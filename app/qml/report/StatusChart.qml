import QtQuick
import "../kit"

// Shipments per status: one bar a status, in the lists' colours, its count at the end.
Rectangle {
    id: panel
    property var bars: []
    readonly property int labelWidth: 170
    implicitHeight: column.implicitHeight + 20
    radius: 8
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: column
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 4
        Text {
            text: "ຈຳນວນອໍເດີຕາມສະຖານະ"
            font.pixelSize: 15
            font.bold: true
            color: Theme.textBlack
            bottomPadding: 4
        }
        Repeater {
            model: panel.bars
            delegate: Item {
                id: row
                required property int index
                required property var modelData
                objectName: "statusBar" + index
                width: column.width
                height: 24
                Text {
                    id: label
                    width: panel.labelWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.status
                    font.pixelSize: 13
                    color: Theme.text87
                    elide: Text.ElideRight
                }
                Item {
                    id: track
                    anchors.left: label.right
                    anchors.leftMargin: 8
                    anchors.right: count.left
                    anchors.rightMargin: 8
                    height: parent.height
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(2, track.width * row.modelData.fraction)
                        height: 14
                        radius: 3
                        color: row.modelData.done ? Theme.success : Theme.alert
                    }
                }
                Text {
                    id: count
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 56
                    horizontalAlignment: Text.AlignRight
                    text: row.modelData.count
                    font.pixelSize: 13
                    font.bold: true
                    color: Theme.text87
                }
            }
        }
    }
}
