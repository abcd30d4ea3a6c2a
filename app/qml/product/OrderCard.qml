import QtQuick
import "../kit"
import Brisko as Brisko

// One online order: its code, running number, platform, day and time, the sale button and the
// three share buttons.
Item {
    id: card
    required property int index
    required property string orderNumber
    required property string platform
    required property bool hasPlatform
    required property string time
    required property string date
    required property int runningNumber
    property Brisko.ListOrderState screen
    height: face.height

    Rectangle {
        id: face
        x: 12
        width: card.width - 24
        height: column.implicitHeight + 16
        radius: 8
        color: Theme.surface
        border.width: 1
        border.color: Theme.divider

        Column {
            id: column
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 6

            Item {
                width: parent.width
                height: Math.max(32, title.implicitHeight)
                Text {
                    id: title
                    anchors.left: parent.left
                    anchors.right: removeButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ລະຫັດສັ່ງຊື້: " + card.orderNumber
                    font.pixelSize: 15
                    font.bold: true
                    color: Theme.text87
                    elide: Text.ElideRight
                }
                Item {
                    id: removeButton
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32; height: 32
                    Icon { anchors.centerIn: parent; name: "remove_circle"; color: Theme.alert }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: card.screen.deleteOrder(card.index) }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.titleRule }

            Item {
                width: parent.width
                height: Math.max(details.implicitHeight, sellRow.implicitHeight)
                Text {
                    id: running
                    width: 40
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.runningNumber
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.highlightDark
                    horizontalAlignment: Text.AlignHCenter
                }
                Column {
                    id: details
                    anchors.left: running.right
                    anchors.leftMargin: 8
                    anchors.right: sellRow.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text { width: parent.width; text: "ລະຫັດ: " + card.orderNumber; font.pixelSize: 13; color: Theme.text87; elide: Text.ElideRight }
                    Text {
                        visible: card.hasPlatform
                        width: parent.width
                        text: "ສັ່ງຊື້ມາຈາກ: " + card.platform
                        font.pixelSize: 13
                        color: Theme.highlight
                        elide: Text.ElideRight
                    }
                    Text { visible: card.date.length > 0; width: parent.width; text: "ວັນທີສັ່ງຊື້: " + card.date; font.pixelSize: 13; color: Theme.text87; elide: Text.ElideRight }
                    Text { width: parent.width; text: "ເວລາສັ່ງຊື້: " + card.time; font.pixelSize: 13; color: Theme.text87; elide: Text.ElideRight }
                }
                MouseArea {
                    anchors.fill: details
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.screen.copyOrder(card.index)
                }
                Row {
                    id: sellRow
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Icon { name: "more_vert"; size: 20; color: Theme.infoDark; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: "ຂາຍແລະຈັດສົ່ງ"; font.pixelSize: 14; font.bold: true; color: Theme.infoDark; anchors.verticalCenter: parent.verticalCenter }
                }
                MouseArea {
                    anchors.fill: sellRow
                    anchors.margins: -6
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.screen.sell(card.index)
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }

            Row {
                width: parent.width
                Repeater {
                    model: card.screen.sharePages
                    delegate: Item {
                        required property var modelData
                        width: column.width / 3
                        height: share.implicitHeight + 4
                        Column {
                            id: share
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 2
                            Image {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 24; height: 24
                                sourceSize.width: 48
                                sourceSize.height: 48
                                source: modelData.image
                            }
                            Text { text: "ແຈ້ງລະຫັດສັ່ງຊື້"; font.pixelSize: 12; color: Theme.text87; anchors.horizontalCenter: parent.horizontalCenter }
                        }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: card.screen.share(card.index, modelData.page) }
                    }
                }
            }
        }
    }
}
