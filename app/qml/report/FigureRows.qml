import QtQuick

// Labelled figures, one a row: a bold label at the left, a bold coloured value at the right.
Column {
    id: rows
    property var model: []
    property int fontSize: 15
    spacing: 6
    Repeater {
        model: rows.model
        delegate: Item {
            required property var modelData
            width: rows.width
            height: Math.max(label.implicitHeight, value.implicitHeight) + 4
            Text {
                id: label
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.label
                font.pixelSize: rows.fontSize
                font.bold: true
            }
            Text {
                id: value
                anchors.left: label.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: modelData.value
                font.pixelSize: rows.fontSize
                font.bold: true
                color: modelData.color
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
            }
        }
    }
}
