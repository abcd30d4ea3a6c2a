import QtQuick
import QtQuick.Controls
import QtQuick.Window
import "../kit"
import Brisko as Brisko

// One product of the catalogue: photo, name, code, stock (tap to change it), prices and the
// card's menu.
Item {
    id: card
    required property int index
    required property string name
    required property string code
    required property string quantity
    required property string unit
    required property string buyPrice
    required property string salePrice
    required property string photo
    property Brisko.ListProductState screen
    height: face.height

    Rectangle {
        id: face
        x: 12
        width: card.width - 24
        height: Math.max(84, info.implicitHeight + 24)
        radius: 8
        color: card.index === card.screen.selectedRow ? Theme.selectedRow : Theme.surface
        border.width: 1
        border.color: Theme.divider

        Item {
            id: photoBox
            x: 12
            y: 12
            width: 60
            height: 60
            Image {
                id: picture
                anchors.fill: parent
                visible: status === Image.Ready
                source: card.photo.length > 0 ? card.photo + "?radius=10" : ""
                // Decoded at the size it is drawn at (in device pixels), so thousands stay cached.
                sourceSize.width: 60 * Screen.devicePixelRatio
                sourceSize.height: 60 * Screen.devicePixelRatio
                asynchronous: true
                fillMode: Image.Stretch
            }
            Icon {
                anchors.centerIn: parent
                visible: picture.status !== Image.Ready
                name: "image_not_supported"
                size: 60
                color: Theme.inactive
            }
        }

        Column {
            id: info
            anchors.left: photoBox.right
            anchors.leftMargin: 12
            anchors.right: menuButton.left
            anchors.rightMargin: 4
            y: 12
            spacing: 2
            Text {
                width: parent.width
                text: "ສີນຄ້າ: " + card.name
                font.pixelSize: 16
                font.bold: true
                color: Theme.text87
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: "ລະຫັດ: " + card.code
                font.pixelSize: 14
                color: Theme.text87
                elide: Text.ElideRight
            }
            Row {
                width: parent.width
                Text { text: "ຈຳນວນ: "; font.pixelSize: 14; color: Theme.text87 }
                Text {
                    objectName: "stockFigure"
                    text: card.quantity
                    font.pixelSize: 14
                    font.bold: true
                    font.underline: true
                    color: Theme.text87
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        cursorShape: Qt.PointingHandCursor
                        onClicked: card.screen.changeStock(card.index)
                    }
                }
                Text { text: " " + card.unit; font.pixelSize: 14; color: Theme.text87 }
            }
            Text {
                width: parent.width
                text: "ລາຄາຊື້: " + card.buyPrice + " ກີບ/" + card.unit
                font.pixelSize: 14
                color: Theme.text87
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: "ລາຄາຂາຍ: " + card.salePrice + " ກີບ/" + card.unit
                font.pixelSize: 14
                color: Theme.text87
                elide: Text.ElideRight
            }
        }

        Item {
            id: menuButton
            objectName: "cardMenuButton"
            anchors.right: parent.right
            anchors.top: parent.top
            width: 40
            height: 40
            Icon { anchors.centerIn: parent; name: "more_vert"; color: Theme.text54 }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: menu.open() }
        }

        Popup {
            id: menu
            objectName: "cardMenu"
            x: face.width - width - 8
            y: 8
            padding: 0
            modal: false
            width: 180
            background: MenuBackground { }
            contentItem: Column {
                Repeater {
                    model: card.screen.rowMenu
                    delegate: Rectangle {
                        required property var modelData
                        width: 180
                        height: 48
                        color: entryArea.pressed ? Theme.pressed : Theme.surface
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 16
                            spacing: 12
                            Icon { name: modelData.icon; size: 18; color: modelData.ink; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: modelData.title; font.pixelSize: 15; color: Theme.text87; anchors.verticalCenter: parent.verticalCenter }
                        }
                        MouseArea {
                            id: entryArea
                            anchors.fill: parent
                            onClicked: {
                                menu.close();
                                card.screen.rowAction(modelData.action, card.index);
                            }
                        }
                    }
                }
            }
        }
    }
}
