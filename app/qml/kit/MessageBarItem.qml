import QtQuick

Rectangle {
    id: item
    property var bar
    height: content.implicitHeight + 24
    radius: 8
    color: bar.background

    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 12
        spacing: 12
        Icon {
            visible: item.bar.icon.length > 0
            name: item.bar.icon
            color: item.bar.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            width: parent.width - 48
            Text {
                visible: item.bar.title.length > 0
                width: parent.width
                text: item.bar.title
                color: item.bar.foreground
                font.bold: true
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: item.bar.text
                color: item.bar.foreground
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Text {
                visible: item.bar.detail.length > 0
                width: parent.width
                text: item.bar.detail
                color: item.bar.foreground
                font.pixelSize: 14
                font.bold: true
                wrapMode: Text.Wrap
            }
        }
    }
}
