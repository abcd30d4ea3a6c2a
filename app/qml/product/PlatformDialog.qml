import QtQuick
import "../kit"
import Brisko as Brisko

// The choice of the platform an order came from.
Rectangle {
    id: dialog
    required property Brisko.PlatformDialogState screen
    property var route
    width: parent ? parent.width : 360
    implicitHeight: column.implicitHeight + 48
    height: implicitHeight
    radius: 16
    color: Theme.surface

    MouseArea { anchors.fill: parent }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 8

        Text {
            width: parent.width
            text: "ເລືອກຊ່ອງທາງສັ່ງຊື້ມາຈາກ"
            font.pixelSize: 16
            font.bold: true
            color: Theme.text87
            wrapMode: Text.Wrap
        }
        Rectangle { width: parent.width; height: 1; color: Theme.titleRule }
        Repeater {
            model: dialog.screen.platforms
            delegate: Item {
                id: entry
                required property string modelData
                readonly property bool selected: modelData === dialog.screen.chosen
                width: column.width
                height: Math.max(44, entryText.implicitHeight + 12)
                Rectangle {
                    id: radio
                    anchors.verticalCenter: parent.verticalCenter
                    x: 4
                    width: 20; height: 20; radius: 10
                    border.width: 2
                    border.color: entry.selected ? Theme.primary : Theme.text54
                    color: "transparent"
                    Rectangle {
                        visible: entry.selected
                        anchors.centerIn: parent
                        width: 10; height: 10; radius: 5
                        color: Theme.primary
                    }
                }
                Text {
                    id: entryText
                    anchors.left: radio.right
                    anchors.leftMargin: 16
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ສັ່ງມາຈາກ " + modelData
                    font.pixelSize: 15
                    color: Theme.text87
                    wrapMode: Text.Wrap
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: dialog.screen.choose(modelData) }
            }
        }
        Item { width: 1; height: 4 }
        Row {
            anchors.right: parent.right
            spacing: 8
            FilledButton {
                text: "ຍົກເລີກ"
                height: 40
                fontSize: 15
                border.width: 0
                ink: Theme.textAction
                onClicked: dialog.screen.cancel()
            }
            FilledButton {
                text: "ຢຶນຢັນສັ່ງຊື້"
                height: 40
                fontSize: 15
                face: Theme.primary
                ink: Theme.onColor
                border.width: 0
                onClicked: dialog.screen.confirm()
                KeyHint { text: window.navigator.keys.dialogAccept.hint }
            }
        }
    }
}
